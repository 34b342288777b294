// The template installer of scripts/ejecutar and of the build: shipped
// templates replace older copies in the program folder, a copy the plant
// changed is kept as a backup first, and the company heading file stays the
// plant's own.
#include "support/Apoyo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

void Escribo(const QString& ruta, const QByteArray& texto) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

QByteArray Leo(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
}

int Instalo(const QString& origen, const QString& destino) {
    QProcess p;
    p.start(QStringLiteral("bash"), {CarpetaFuentes() + QStringLiteral("/scripts/instalar-plantillas"), origen, destino});
    p.waitForFinished(30000);
    return p.exitCode();
}

QStringList Respaldos(const QString& carpeta, const QString& nombre) {
    return QDir(carpeta).entryList({nombre + QStringLiteral(".respaldo-*")}, QDir::Files);
}

}  // namespace

class PruebaInstalarPlantillas : public QObject {
    Q_OBJECT
private slots:
    void nuevaVersion() {
        QTemporaryDir version, programa;
        const QString o = version.path(), d = programa.path();
        Escribo(o + QStringLiteral("/factura.rpt"), "factura 1");
        Escribo(o + QStringLiteral("/ticket.rpt"), "ticket 1");
        Escribo(o + QStringLiteral("/empresa.json"), R"({"Empresa": "ALIMENTOS BALANCEADOS, C.A."})");

        // First install: everything is copied.
        QCOMPARE(Instalo(o, d), 0);
        QCOMPARE(Leo(d + QStringLiteral("/factura.rpt")), QByteArray("factura 1"));
        QCOMPARE(Leo(d + QStringLiteral("/ticket.rpt")), QByteArray("ticket 1"));
        QVERIFY(Leo(d + QStringLiteral("/empresa.json")).contains("ALIMENTOS"));

        // The plant writes its heading and changes the invoice; a newer version ships both templates changed.
        Escribo(d + QStringLiteral("/empresa.json"), R"({"Empresa": "PLANTA EL SAMÁN"})");
        Escribo(d + QStringLiteral("/factura.rpt"), "factura de la planta");
        Escribo(o + QStringLiteral("/factura.rpt"), "factura 2");
        Escribo(o + QStringLiteral("/ticket.rpt"), "ticket 2");
        QCOMPARE(Instalo(o, d), 0);
        QCOMPARE(Leo(d + QStringLiteral("/factura.rpt")), QByteArray("factura 2"));
        QCOMPARE(Leo(d + QStringLiteral("/ticket.rpt")), QByteArray("ticket 2"));
        QVERIFY(Leo(d + QStringLiteral("/empresa.json")).contains("PLANTA EL SAMÁN"));
        const QStringList respaldos = Respaldos(d, QStringLiteral("factura.rpt"));
        QCOMPARE(respaldos.size(), 1);
        QCOMPARE(Leo(d + QLatin1Char('/') + respaldos[0]), QByteArray("factura de la planta"));
        QVERIFY(Respaldos(d, QStringLiteral("ticket.rpt")).isEmpty());

        // Installing the same version again changes nothing and backs nothing up.
        QCOMPARE(Instalo(o, d), 0);
        QCOMPARE(Respaldos(d, QStringLiteral("factura.rpt")).size(), 1);
        QVERIFY(Respaldos(d, QStringLiteral("ticket.rpt")).isEmpty());
    }

    // A folder filled before the installer kept checksums: a copy that is not
    // the shipped one may be the plant's, so it is kept before it is replaced.
    void carpetaAntigua() {
        QTemporaryDir version, programa;
        const QString o = version.path(), d = programa.path();
        Escribo(o + QStringLiteral("/factura.rpt"), "factura 2");
        Escribo(o + QStringLiteral("/igual.rpt"), "igual");
        Escribo(d + QStringLiteral("/factura.rpt"), "factura vieja");
        Escribo(d + QStringLiteral("/igual.rpt"), "igual");
        QCOMPARE(Instalo(o, d), 0);
        QCOMPARE(Leo(d + QStringLiteral("/factura.rpt")), QByteArray("factura 2"));
        QCOMPARE(Respaldos(d, QStringLiteral("factura.rpt")).size(), 1);
        QVERIFY(Respaldos(d, QStringLiteral("igual.rpt")).isEmpty());
        // Without a heading file in the version, none appears.
        QVERIFY(!QFile::exists(d + QStringLiteral("/empresa.json")));
    }
};

QTEST_GUILESS_MAIN(PruebaInstalarPlantillas)
#include "test_instalarplantillas.moc"
