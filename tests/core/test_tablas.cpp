// The shared statements of the invoices', orders' and settings tables: what
// they read from values another program may have stored (NULL, text, more
// decimals than the field keeps), and the same rows on the file's own
// connection and on the joint one.
#include "platform/BaseDatos.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaVentas.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QTest>
#include <optional>

namespace {

QSqlDatabase Pri() { return Conexión(BD::Principal); }
QSqlDatabase Mod() { return Conexión(BD::Módulo); }

}  // namespace

class PruebaTablas : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CerrarConexiones(); }

    // The rate as stored: the window shows what the field holds, the
    // re-checks compare cents, and a missing settings row is told apart.
    void tasaGuardada_data() {
        QTest::addColumn<QString>("valor");  // SQL of the stored value; empty: no settings row
        QTest::addColumn<bool>("registro");
        QTest::addColumn<bool>("nula");
        QTest::addColumn<double>("real");
        QTest::addColumn<qint64>("centavos");  // -1: not an amount
        QTest::newRow("tasa") << "36.13" << true << false << 36.13 << qint64(3613);
        QTest::newRow("más decimales") << "36.1349" << true << false << 36.1349 << qint64(3613);
        QTest::newRow("nula") << "NULL" << true << true << 0.0 << qint64(-1);
        QTest::newRow("texto") << "'abc'" << true << false << 0.0 << qint64(-1);
        QTest::newRow("sin registro") << "" << false << true << 0.0 << qint64(-1);
    }
    void tasaGuardada() {
        QFETCH(QString, valor);
        QFETCH(bool, registro);
        QFETCH(bool, nula);
        QFETCH(double, real);
        QFETCH(qint64, centavos);
        CarpetaPrueba c;
        if (valor.isEmpty())
            Ejecutar(Pri(), QStringLiteral("DELETE FROM Configuración"));
        else
            Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = %1").arg(valor));
        for (QSqlDatabase db : {Pri(), ConexiónConjunta()}) {
            const auto t = TablaConfiguracion::LeoTasa(db);
            QCOMPARE(t.has_value(), registro);
            if (!t) continue;
            QCOMPARE(t->nula, nula);
            QCOMPARE(t->real, real);
            QCOMPARE(t->centavos, centavos < 0 ? std::nullopt : std::optional<Centavos>(centavos));
        }
        // The write says whether there was a row to store the rate in.
        QCOMPARE(TablaConfiguracion::GuardoTasa(ConexiónConjunta(), Dinero::EnCentavos(4050)), registro ? 1 : 0);
        if (registro) QCOMPARE(Valor(Pri(), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble(), 40.5);
    }

    // One order read and written through the module file's own connection
    // and through the joint one: the same row, and a flag that another
    // program stored as -1 (its Yes) reads as Yes.
    void pedidoEnAmbasConexiones() {
        CarpetaPrueba c;
        const int pedido = AgregarPedido({.fecha = QDate(2024, 3, 4), .número = 77, .local = true});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = -1, Diferencia = 12.5 WHERE Código = ?"),
                 {pedido});
        const auto propia = TablaPedidoCliente::Leo(Mod(), kEsquemaPrincipal, pedido);
        const auto conjunta = TablaPedidoCliente::Leo(ConexiónConjunta(), kEsquemaMódulo, pedido);
        QVERIFY(propia && conjunta);
        QVERIFY(*conjunta == *propia);
        QCOMPARE(propia->número, qint64(77));
        QVERIFY(propia->noImprimir);
        QCOMPARE(propia->gramosDiferencia, qint64(12500));
        QVERIFY(!TablaPedidoCliente::Leo(Mod(), kEsquemaPrincipal, pedido + 1));

        for (const auto& [db, esquema] : {std::pair{Mod(), kEsquemaPrincipal}, std::pair{ConexiónConjunta(), kEsquemaMódulo}}) {
            const auto m = TablaPedidoCliente::LeoMarcas(db, esquema, pedido);
            QVERIFY(m);
            QCOMPARE(m->número, qint64(77));
            QVERIFY(m->local);
            QCOMPARE(m->fecha, QDate(2024, 3, 4));
            QVERIFY(!m->pesado && !m->facturado && !m->anulado);
            QVERIFY(m->noImprimir);
            QCOMPARE(m->diferencia, 12.5);
        }

        // The joint connection writes the module file, inside its transaction.
        {
            QSqlDatabase db = ConexiónConjunta();
            Transacción t(db);
            TablaPedidoCliente::MarcoFacturado(db, kEsquemaMódulo, pedido, 31);
            TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaMódulo, pedido, 32);
            TablaPedidoCliente::MarcoAnulado(db, kEsquemaMódulo, pedido, true);
            // Rolled back: nothing written.
        }
        QVERIFY(!TablaPedidoCliente::LeoMarcas(Mod(), kEsquemaPrincipal, pedido)->facturado);
        {
            QSqlDatabase db = ConexiónConjunta();
            Transacción t(db);
            TablaPedidoCliente::MarcoFacturado(db, kEsquemaMódulo, pedido, 31);
            TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaMódulo, pedido, 32);
            TablaPedidoCliente::MarcoAnulado(db, kEsquemaMódulo, pedido, true);
            t.Confirmar();
        }
        const auto f = Fila(Mod(), QStringLiteral("SELECT Venta, VentaSecundaria, Facturado, Anulado FROM PedidoCliente WHERE Código = ?"),
                            {pedido});
        QCOMPARE(f->value(0).toLongLong(), qint64(31));
        QCOMPARE(f->value(1).toLongLong(), qint64(32));
        QCOMPARE(f->value(2).toLongLong(), qint64(1));
        QCOMPARE(f->value(3).toLongLong(), qint64(1));
        TablaPedidoCliente::MarcoAnulado(Mod(), kEsquemaPrincipal, pedido, false);
        QVERIFY(!TablaPedidoCliente::LeoMarcas(Mod(), kEsquemaPrincipal, pedido)->anulado);
    }

    // A split invoice is two rows of one document: the flags reach those
    // rows and no other, and the clearing that marks printed marks only the
    // flagged rows.
    void documentoDeDosFilas() {
        CarpetaPrueba c;
        const int primera = AgregarFactura();
        const int segunda = AgregarFactura({.modelo = primera});
        const int otra = AgregarFactura({.indicador = true});
        QCOMPARE(TablaVentas::FilasDocumento(Pri(), primera), (QVector<qint64>{primera, segunda}));
        QCOMPARE(TablaVentas::OtraFilaDocumento(Pri(), primera), qint64(segunda));
        QCOMPARE(TablaVentas::OtraFilaDocumento(ConexiónConjunta(), otra), qint64(0));

        const auto marcadas = [] {
            QVector<qint64> r;
            for (const QSqlRecord& f : Filas(Pri(), QStringLiteral("SELECT Código FROM Ventas WHERE Indicador <> 0 ORDER BY Código")))
                r << f.value(0).toLongLong();
            return r;
        };
        TablaVentas::LimpioIndicador(Pri());
        TablaVentas::MarcoIndicador(Pri(), primera);
        QCOMPARE(marcadas(), (QVector<qint64>{primera, segunda}));
        TablaVentas::LimpioIndicadorMarcoImpresas(Pri());
        QCOMPARE(marcadas(), QVector<qint64>{});
        QCOMPARE(Filas(Pri(), QStringLiteral("SELECT Código FROM Ventas WHERE Impresa <> 0")).size(), 2);
        TablaVentas::MarcoIndicador(Pri(), otra);
        TablaVentas::LimpioIndicadorVista(Pri());
        QCOMPARE(marcadas(), QVector<qint64>{});

        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Local = -1 WHERE Código = ?"), {otra});
        const auto e = TablaVentas::LeoEstado(ConexiónConjunta(), otra);
        QVERIFY(e);
        QCOMPARE(e->modelo, qint64(otra));
        QVERIFY(!e->anulada);
        QVERIFY(e->local);
        QVERIFY(!TablaVentas::LeoEstado(Pri(), otra + 1));

        TablaVentas::MarcoCancelada(Pri(), segunda, QDate(2024, 5, 6));
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT FechaCancelación FROM Ventas WHERE Código = ? AND Cancelada = 1"), {segunda}).toString(),
                 QStringLiteral("2024-05-06"));
    }
};

QTEST_GUILESS_MAIN(PruebaTablas)
#include "test_tablas.moc"
