// The shared statements of the invoices', orders' and settings tables: what
// they read from values another program may have stored (NULL, text, more
// decimals than the field keeps), and the same rows on the file's own
// connection and on the joint one.
#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaVentas.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QTest>
#include <optional>

namespace {

QSqlDatabase Pri() { return Conexion(BD::Principal); }
QSqlDatabase Mod() { return Conexion(BD::Modulo); }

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
        for (QSqlDatabase db : {Pri(), ConexionConjunta()}) {
            const auto t = TablaConfiguracion::LeoTasa(db);
            QCOMPARE(t.has_value(), registro);
            if (!t) continue;
            QCOMPARE(t->nula, nula);
            QCOMPARE(t->real, real);
            QCOMPARE(t->centavos, centavos < 0 ? std::nullopt : std::optional<Centavos>(centavos));
        }
        // The write says whether there was a row to store the rate in.
        QCOMPARE(TablaConfiguracion::GuardoTasa(ConexionConjunta(), Dinero::EnCentavos(4050)), registro ? 1 : 0);
        if (registro) QCOMPARE(Valor(Pri(), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble(), 40.5);
    }

    // One order read and written through the module file's own connection
    // and through the joint one: the same row, and a flag that another
    // program stored as -1 (its Yes) reads as Yes.
    void pedidoEnAmbasConexiones() {
        CarpetaPrueba c;
        const int pedido = AgregarPedido({.fecha = QDate(2024, 3, 4), .numero = 77, .local = true});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = -1, Diferencia = 12.5 WHERE Código = ?"),
                 {pedido});
        const auto propia = TablaPedidoCliente::Leo(Mod(), kEsquemaPrincipal, pedido);
        const auto conjunta = TablaPedidoCliente::Leo(ConexionConjunta(), kEsquemaModulo, pedido);
        QVERIFY(propia && conjunta);
        QVERIFY(*conjunta == *propia);
        QCOMPARE(propia->numero, qint64(77));
        QVERIFY(propia->noImprimir);
        QCOMPARE(propia->gramosDiferencia, qint64(12500));
        QVERIFY(!TablaPedidoCliente::Leo(Mod(), kEsquemaPrincipal, pedido + 1));

        for (const auto& [db, esquema] : {std::pair{Mod(), kEsquemaPrincipal}, std::pair{ConexionConjunta(), kEsquemaModulo}}) {
            const auto m = TablaPedidoCliente::LeoMarcas(db, esquema, pedido);
            QVERIFY(m);
            QCOMPARE(m->numero, qint64(77));
            QVERIFY(m->local);
            QCOMPARE(m->fecha, QDate(2024, 3, 4));
            QVERIFY(!m->pesado && !m->facturado && !m->anulado);
            QVERIFY(m->noImprimir);
            QCOMPARE(m->diferencia, 12.5);
        }

        // The joint connection writes the module file, inside its transaction.
        {
            QSqlDatabase db = ConexionConjunta();
            Transaccion t(db);
            TablaPedidoCliente::MarcoFacturado(db, kEsquemaModulo, pedido, 31);
            TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaModulo, pedido, 32);
            TablaPedidoCliente::MarcoAnulado(db, kEsquemaModulo, pedido, true);
            // Rolled back: nothing written.
        }
        QVERIFY(!TablaPedidoCliente::LeoMarcas(Mod(), kEsquemaPrincipal, pedido)->facturado);
        {
            QSqlDatabase db = ConexionConjunta();
            Transaccion t(db);
            TablaPedidoCliente::MarcoFacturado(db, kEsquemaModulo, pedido, 31);
            TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaModulo, pedido, 32);
            TablaPedidoCliente::MarcoAnulado(db, kEsquemaModulo, pedido, true);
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

    // An order's lines as the order window takes them, and the product a line
    // names: what another program may have stored (NULL, text, a number too
    // big, more decimals, a product gone) reads as a whole number or as
    // nothing, never as another number.
    void lineasConProducto_data() {
        QTest::addColumn<QVariant>("sacos");
        QTest::addColumn<QVariant>("kilos");
        QTest::addColumn<QVariant>("lote");
        QTest::addColumn<bool>("hallado");
        // -1: nothing read.
        QTest::addColumn<qint64>("sacosLeidos");
        QTest::addColumn<qint64>("gramosLeidos");
        QTest::addColumn<qint64>("loteLeido");
        QTest::newRow("sacos") << QVariant(3) << QVariant(120.0) << QVariant(40.0) << true << qint64(3) << qint64(120000) << qint64(40000);
        // Halves to even, on the decimal text: 12,3445 is 12,344 kg, 24,5005 kg a sack 24,500.
        QTest::newRow("mitades") << QVariant(0) << QVariant(12.3445) << QVariant(24.5005) << true << qint64(0) << qint64(12344)
                                 << qint64(24500);
        QTest::newRow("nulos") << QVariant() << QVariant() << QVariant() << true << qint64(0) << qint64(0) << qint64(-1);
        QTest::newRow("texto") << QVariant(QStringLiteral("tres")) << QVariant(10.0) << QVariant(QStringLiteral("x")) << true << qint64(-1)
                               << qint64(10000) << qint64(-1);
        QTest::newRow("enorme") << QVariant(5) << QVariant(1e300) << QVariant(40.0) << true << qint64(5) << qint64(-1) << qint64(40000);
        QTest::newRow("producto eliminado") << QVariant(2) << QVariant(80.0) << QVariant(40.0) << false << qint64(2) << qint64(80000)
                                            << qint64(-1);
    }
    void lineasConProducto() {
        QFETCH(QVariant, sacos);
        QFETCH(QVariant, kilos);
        QFETCH(QVariant, lote);
        QFETCH(bool, hallado);
        QFETCH(qint64, sacosLeidos);
        QFETCH(qint64, gramosLeidos);
        QFETCH(qint64, loteLeido);
        CarpetaPrueba c;
        const int producto = AgregarProducto({.nombre = QStringLiteral("INICIADOR"), .tamanoLote = 40});
        const int pedido = AgregarPedido({.lineas = {Sacos(producto, 1)}});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoClienteDetalle SET Cantidad = ?, CantidadDecimal = ? WHERE Pedido = ?"),
                 {sacos, kilos, pedido});
        Ejecutar(Pri(), QStringLiteral("UPDATE Productos SET \"TamañoLote\" = ? WHERE Código = ?"), {lote, producto});
        if (!hallado) Ejecutar(Pri(), QStringLiteral("DELETE FROM Productos WHERE Código = ?"), {producto});

        const auto lineas = TablaPedidoClienteDetalle::LeoLineasConProducto(ConexionConjunta(), pedido);
        QCOMPARE(lineas.size(), 1);
        const TablaPedidoClienteDetalle::LineaConProducto& l = lineas[0];
        QCOMPARE(l.producto, qint64(producto));
        QCOMPARE(l.sacos.value_or(-1), sacosLeidos);
        QCOMPARE(l.gramos.value_or(-1), gramosLeidos);
        QCOMPARE(l.lote.value_or(-1), loteLeido);
        QCOMPARE(l.productoHallado, hallado);
        QCOMPARE(l.nombre, hallado ? QStringLiteral("INICIADOR") : QString());

        const auto p = TablaPedidoClienteDetalle::LeoProducto(Pri(), QString(), producto);
        QCOMPARE(p.has_value(), hallado);
        if (p) QCOMPARE(p->lote.value_or(-1), loteLeido);
    }

    // The master cards: a year, a capacity or a user left NULL reads as
    // nothing, not as 0.
    void nulosDeMaestros() {
        CarpetaPrueba c;
        const int vehiculo = AgregarVehiculo();
        auto v = TablaMaestros::LeoVehiculo(vehiculo);
        QVERIFY(v);
        QCOMPARE(v->capacidad, std::optional<qint64>(30000));
        QCOMPARE(v->ano, std::optional<qint64>(2020));
        Ejecutar(Mod(), QStringLiteral("UPDATE Vehículos SET Capacidad = NULL, Año = NULL WHERE Código = ?"), {vehiculo});
        v = TablaMaestros::LeoVehiculo(vehiculo);
        QVERIFY(v && !v->capacidad && !v->ano);
        QVERIFY(!TablaMaestros::LeoVehiculo(vehiculo + 1));

        const int pedido = AgregarPedido();
        auto n = TablaPedidoCliente::LeoNotaDiferencia(Mod(), pedido);
        QVERIFY(n && n->nota.isEmpty() && !n->autorizador);
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET ObservaciónDiferencia = 'PESO OK', UsuarioAutorizadorDiferencia = 0 "
                                       "WHERE Código = ?"),
                 {pedido});
        n = TablaPedidoCliente::LeoNotaDiferencia(Mod(), pedido);
        QVERIFY(n && n->autorizador);
        QCOMPARE(n->nota, QStringLiteral("PESO OK"));
        QCOMPARE(*n->autorizador, qint64(0));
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
        QCOMPARE(TablaVentas::OtraFilaDocumento(ConexionConjunta(), otra), qint64(0));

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
        const auto e = TablaVentas::LeoEstado(ConexionConjunta(), otra);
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
