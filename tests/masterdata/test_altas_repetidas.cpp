// Two stations adding the same client (or supplier) at the same moment: both
// pass the window's duplicate test, one stores the row and the insert of the
// other, which tests again inside its own transaction, is refused with the
// window's message.
#include "platform/BaseDatos.h"
#include "core/Sesion.h"
#include "masterdata/Clientes.h"
#include "masterdata/EscrituraMaestros.h"
#include "masterdata/Proveedores.h"
#include "platform/ConsultaSQLite.h"
#include "support/Apoyo.h"

#include <QTest>
#include <optional>

namespace {

const QDateTime kMomento(QDate(2024, 3, 15), QTime(10, 0));

// The window's test of a new row, as the window makes it before it inserts.
QString PruebaVentana(const QString& tabla, const QVariantMap& v) {
    auto texto = [&v](const char* campo) { return v.value(QString::fromUtf8(campo)).toString(); };
    if (tabla == QLatin1String("Clientes"))
        return DuplicadoCliente({texto("Nombre"), texto("RIF"), texto("Nit"), texto("COD_CLI"), true});
    return DuplicadoProveedor({texto("Nombre"), texto("RIF"), texto("Nit"), texto("COD_PROV")});
}

}  // namespace

class PruebaAltasRepetidas : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() { escena.emplace(kMomento, 4); }
    void cleanup() { escena.reset(); }

    void mismaAltaEnDosEstaciones_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");  // the value both stations type alike
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("cliente, RIF") << "Clientes" << "RIF" << kClienteRifRepetido;
        QTest::newRow("cliente, código") << "Clientes" << "COD_CLI" << kClienteCodRepetido;
        QTest::newRow("proveedor, RIF") << "Proveedores" << "RIF" << kProveedorRifRepetido;
        QTest::newRow("proveedor, código") << "Proveedores" << "COD_PROV" << kProveedorCodRepetido;
    }
    void mismaAltaEnDosEstaciones() {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QString, mensaje);
        const QString código = tabla == QLatin1String("Clientes") ? QStringLiteral("COD_CLI") : QStringLiteral("COD_PROV");
        // Different names (a natural person may share one), the repeated value
        // alone alike.
        QVariantMap nuestra{{QStringLiteral("Nombre"), QStringLiteral("GRANJA NORTE")},
                            {QStringLiteral("RIF"), QStringLiteral("J-30000001-0")},
                            {código, QStringLiteral("N-1")}};
        QVariantMap suya{{QStringLiteral("Nombre"), QStringLiteral("GRANJA SUR")},
                         {QStringLiteral("RIF"), QStringLiteral("J-30000002-0")},
                         {código, QStringLiteral("S-1")}};
        suya[campo] = nuestra[campo];
        if (tabla == QLatin1String("Clientes")) nuestra[QStringLiteral("JurídicoNatural")] = 1;

        // The other station has begun its insert; ours passes the window's test.
        OtroProceso otra(Sesión.RutaBDPrincipal);
        QCOMPARE(otra.Ejecuto(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO %1 (Nombre, RIF, %2) VALUES ('%3', '%4', '%5');")
                                  .arg(tabla, código, suya[QStringLiteral("Nombre")].toString(), suya[QStringLiteral("RIF")].toString(),
                                       suya[código].toString())),
                 QString());
        QCOMPARE(PruebaVentana(tabla, nuestra), QString());
        // It stores its row; our insert is refused with the window's message.
        QCOMPARE(otra.Ejecuto(QStringLiteral("COMMIT;")), QString());
        try {
            ReglasMaestros()->Alta(tabla, nuestra);
            QFAIL("stored twice");
        } catch (const ErrorDatos& e) {
            QCOMPARE(e.Número(), kErrRepetido);
            QCOMPARE(e.Descripción(), mensaje);
        }
        QCOMPARE(Valor(Conexión(BD::Principal), QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?").arg(tabla, campo),
                       {nuestra[campo]})
                     .toInt(),
                 1);
        // With nothing repeated the same insert is stored.
        nuestra[campo] = QStringLiteral("X-9");
        QVERIFY(ReglasMaestros()->Alta(tabla, nuestra).toLongLong() > 0);
    }
};

QTEST_GUILESS_MAIN(PruebaAltasRepetidas)
#include "test_altas_repetidas.moc"
