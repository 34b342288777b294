// Two stations adding the same client (or supplier) at the same moment: both
// pass the window's duplicate test, one stores the row and the insert of the
// other, which tests again inside its own transaction, is refused with the
// window's message.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "masterdata/Clientes.h"
#include "masterdata/EscrituraMaestros.h"
#include "masterdata/Proveedores.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "support/Apoyo.h"

#include <QTest>
#include <optional>

namespace {

// The fixed moment each scene is built with; init passes it to Escena together with 4.
const QDateTime kMomento(QDate(2024, 3, 15), QTime(10, 0));

// The window's test of a new row, as the window makes it before it inserts.
QString PruebaVentana(const QString& tabla, const QVariantMap& v) {
    // Reads one field of the row as text; a key the map lacks yields an empty string, so a row
    // without a NIT is tested with an empty NIT.
    auto texto = [&v](const char* campo) { return v.value(QString::fromUtf8(campo)).toString(); };
    // Any table other than "Clientes" is tested as a supplier row, with COD_PROV as its code
    // field.
    if (tabla == QLatin1String("Clientes"))
        return DuplicadoCliente({texto("Nombre"), texto("RIF"), texto("Nit"), texto("COD_CLI"), true});
    return DuplicadoProveedor({texto("Nombre"), texto("RIF"), texto("Nit"), texto("COD_PROV")});
}

}  // namespace

class PruebaAltasRepetidas : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    // QtTest calls init before every test function and every data row, so each row of
    // mismaAltaEnDosEstaciones starts from a fresh scene; cleanup drops it afterwards.
    void init() { escena.emplace(kMomento, 4); }
    void cleanup() { escena.reset(); }

    // The messages of a repeated field and of a refused deletion, word for
    // word as the clerk reads them.
    void mensajesArmados_data() {
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("texto");
        const struct {
            const char* fila;
            QString mensaje;
            const char* texto;
        } casos[] = {
            {"cliente, nombre", kClienteRepetido.nombre, "Disculpe, ya existe un cliente con ese nombre. Por favor verifique."},
            {"cliente, RIF", kClienteRepetido.rif, "Disculpe, ya existe un cliente con ese RIF. Por favor verifique."},
            {"cliente, NIT", kClienteRepetido.nit, "Disculpe, ya existe un cliente con ese NIT. Por favor verifique."},
            {"cliente, código", kClienteRepetido.codigo, "Disculpe, ya existe un cliente con ese COD_CLI. Por favor verifique."},
            {"proveedor, nombre", kProveedorRepetido.nombre, "Disculpe, ya existe un proveedor con ese nombre. Por favor verifique."},
            {"proveedor, RIF", kProveedorRepetido.rif, "Disculpe, ya existe un proveedor con ese RIF. Por favor verifique."},
            {"proveedor, NIT", kProveedorRepetido.nit, "Disculpe, ya existe un proveedor con ese NIT. Por favor verifique."},
            {"proveedor, código", kProveedorRepetido.codigo, "Disculpe, ya existe un proveedor con ese COD_PROV. Por favor verifique."},
            {"cliente con ventas", kClienteConVentas,
             "Existe una o varias ventas registradas a este cliente por lo que no podrá eliminarse. Por favor verifique."},
            {"cliente con presupuestos", kClienteConPresupuestos,
             "Existe uno o varios Presupuestos registrados a este cliente por lo que no podrá eliminarse. Por favor verifique."},
            {"cliente con notas de entrega", kClienteConNotasEntrega,
             "Existe una o varias notas de entrega registradas a este cliente por lo que no podrá eliminarse. Por favor verifique."},
            {"cliente con pedidos", kClienteConPedidos,
             "Existe uno o varios pedidos registrados a este cliente por lo que no podrá eliminarse. Por favor verifique."},
            {"cliente con abonos previos", kClienteConAbonosPrevios,
             "Existe uno o varios abonos previos registrados a este cliente por lo que no podrá eliminarse. Por favor verifique."},
            {"proveedor con compras", kProveedorConCompras,
             "Existe una o varias compras registradas a este proveedor por lo que no podrá eliminarse. Por favor verifique."},
            {"proveedor con recepciones", kProveedorConRecepciones,
             "Existe una o varias recepciones registradas a este proveedor por lo que no podrá eliminarse. Por favor verifique."},
            {"proveedor con tickets", kProveedorConTickets,
             "Existe uno o varios tickets de romana registrados a este proveedor por lo que no podrá eliminarse. Por favor verifique."},
        };
        // Each case becomes one named data row; the expected text is read as UTF-8 so that the
        // accented words compare equal to the QString constants.
        for (const auto& c : casos) QTest::newRow(c.fila) << c.mensaje << QString::fromUtf8(c.texto);
    }
    void mensajesArmados() {
        QFETCH(QString, mensaje);
        QFETCH(QString, texto);
        // The assembled constant must match the literal text character for character, accents and
        // closing sentence included.
        QCOMPARE(mensaje, texto);
    }

    void mismaAltaEnDosEstaciones_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");  // the value both stations type alike
        QTest::addColumn<QString>("mensaje");
        // Each row names the table, the single field both stations type alike, and the message the
        // refused insert must carry.
        QTest::newRow("cliente, RIF") << "Clientes" << "RIF" << kClienteRepetido.rif;
        QTest::newRow("cliente, código") << "Clientes" << "COD_CLI" << kClienteRepetido.codigo;
        QTest::newRow("proveedor, RIF") << "Proveedores" << "RIF" << kProveedorRepetido.rif;
        QTest::newRow("proveedor, código") << "Proveedores" << "COD_PROV" << kProveedorRepetido.codigo;
    }
    void mismaAltaEnDosEstaciones() {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QString, mensaje);
        // The code column differs by table, so the rows and the other station's SQL use COD_CLI
        // for clients and COD_PROV for suppliers.
        const QString codigo = tabla == QLatin1String("Clientes") ? QStringLiteral("COD_CLI") : QStringLiteral("COD_PROV");
        // Different names (a natural person may share one), the repeated value
        // alone alike.
        QVariantMap nuestra{{QStringLiteral("Nombre"), QStringLiteral("GRANJA NORTE")},
                            {QStringLiteral("RIF"), QStringLiteral("J-30000001-0")},
                            {codigo, QStringLiteral("N-1")}};
        QVariantMap suya{{QStringLiteral("Nombre"), QStringLiteral("GRANJA SUR")},
                         {QStringLiteral("RIF"), QStringLiteral("J-30000002-0")},
                         {codigo, QStringLiteral("S-1")}};
        // Only the chosen field is made equal. For the "RIF" row both maps then hold J-30000001-0,
        // while the names (GRANJA NORTE and GRANJA SUR) and the codes (N-1 and S-1) still differ,
        // so only that one field can collide.
        suya[campo] = nuestra[campo];
        if (tabla == QLatin1String("Clientes")) nuestra[QStringLiteral("JurídicoNatural")] = 1;

        // The other station has begun its insert; ours passes the window's test.
        OtroProceso otra(Sesion.RutaBDPrincipal);
        // The other station opens an immediate transaction and inserts its row without committing;
        // Ejecuto returns an empty string when the statements succeed.
        QCOMPARE(otra.Ejecuto(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO %1 (Nombre, RIF, %2) VALUES ('%3', '%4', '%5');")
                                  .arg(tabla, codigo, suya[QStringLiteral("Nombre")].toString(), suya[QStringLiteral("RIF")].toString(),
                                       suya[codigo].toString())),
                 QString());
        // Our connection cannot see the other station's uncommitted row yet, so the window's
        // duplicate test still finds nothing repeated.
        QCOMPARE(PruebaVentana(tabla, nuestra), QString());
        // It stores its row; our insert is refused with the window's message.
        QCOMPARE(otra.Ejecuto(QStringLiteral("COMMIT;")), QString());
        try {
            // Alta must throw; if the call returns normally, the row was stored a second time and
            // the test fails.
            ReglasMaestros()->Alta(tabla, nuestra);
            QFAIL("stored twice");
        } catch (const ErrorDatos& e) {
            // The refusal carries the repeated-field number and the same text the window shows for
            // that field.
            QCOMPARE(e.Numero(), kErrRepetido);
            QCOMPARE(e.Descripcion(), mensaje);
        }
        // Exactly one row holds the shared value, the other station's, which proves our refused
        // insert left nothing behind.
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?").arg(tabla, campo),
                       {nuestra[campo]})
                     .toInt(),
                 1);
        // With nothing repeated the same insert is stored.
        nuestra[campo] = QStringLiteral("X-9");
        // With the shared field changed to X-9 nothing collides any more, and Alta returns the new
        // row's key, which must be positive.
        QVERIFY(ReglasMaestros()->Alta(tabla, nuestra).toLongLong() > 0);
    }
};

// Runs the tests without a GUI application object, since this file opens no windows.
QTEST_GUILESS_MAIN(PruebaAltasRepetidas)
#include "test_altas_repetidas.moc"
