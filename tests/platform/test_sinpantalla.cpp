// The rules without the windows library: a program of rules alone (this
// test links no Qt Widgets) runs a report and writes its PDF, a preview or a
// print is refused with a failure instead of opening a window, and a message
// or a question goes to the error output, the question answered No.
#include "platform/controles/Mensajes.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/reportes/PlantillaReporte.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class PruebaSinPantalla : public QObject {
    Q_OBJECT
private slots:
    void mensajesSinPantalla() {
        QTest::ignoreMessage(QtWarningMsg, "Halvenda: Primera línea\nsegunda");
        MsgBox(QStringLiteral("Primera línea") + QChar(13) + QStringLiteral("segunda"));
        QTest::ignoreMessage(QtWarningMsg, "Atención...: ¿Borrar el pedido?");
        QVERIFY(!Pregunta(QStringLiteral("¿Borrar el pedido?")));
    }

    void reporteSinPantalla() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("semilla"));
            db.setDatabaseName(dir.filePath(ArchivoBaseReporte(QStringLiteral("módulo"))));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Prueba (Código INTEGER, Nombre TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Prueba VALUES (1, 'ÁVILA'), (2, 'PEÑA')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("semilla"));
        QFile plantilla(dir.filePath(QStringLiteral("lista.rpt")));
        QVERIFY(plantilla.open(QIODevice::WriteOnly));
        plantilla.write(R"({"origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Código"]},
            "detalle": {"columnas": [{"campo": "Código", "ancho": 20}, {"campo": "Nombre", "ancho": 60}]}})");
        plantilla.close();

        QObject dueno;
        auto* control = new ControlReporte(&dueno);
        control->ReportFileName = plantilla.fileName();
        const ResultadoReporte vista = control->Action(kAccionVistaPrevia);
        QCOMPARE(vista.numero, FallaReporte::kErrorSalida);
        QCOMPARE(vista.descripcion, QStringLiteral("No hay pantalla para mostrar el reporte."));
        QVERIFY(!control->Vista());
        const ResultadoReporte impresa = control->Action(kAccionImprimir);
        QCOMPARE(impresa.numero, FallaReporte::kSinImpresora);
        QCOMPARE(impresa.descripcion, TextoSinImpresora());
        // The rows were read all the same, and the PDF needs no window.
        QCOMPARE(control->Trabajo()->datos.filas.size(), 2);
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        const ResultadoReporte escrito = control->GuardoPdf(pdf);
        QVERIFY2(escrito.Bien(), qPrintable(escrito.descripcion));
        QFile archivo(pdf);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QVERIFY(archivo.readAll().startsWith("%PDF-1.4"));
        for (const QString& n : QSqlDatabase::connectionNames())
            if (n.startsWith(QStringLiteral("halvenda-reporte:"))) {
                QSqlDatabase::database(n, false).close();
                QSqlDatabase::removeDatabase(n);
            }
    }
};

QTEST_MAIN(PruebaSinPantalla)
#include "test_sinpantalla.moc"
