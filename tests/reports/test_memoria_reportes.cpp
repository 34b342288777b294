// A session that runs a long report again and again holds the rows of the
// previews it has open, not of every run it made: a year of report 8 run
// five times from one report dialog, each preview closed with Escape before
// the next "Aceptar", as the clerk does. The files are a year of a plant made
// by the data generator in a child process, so the generator's own memory is
// not in this process's heap, where it would hide what the runs keep.
#include "Generador.h"

#include "platform/BaseDatos.h"
#include "core/PasosEsquema.h"
#include "core/Sesion.h"
#include "platform/Espera.h"
#include "platform/Reloj.h"
#include "support/ReportesGrabados.h"
#include "platform/SelectorFecha.h"
#include "platform/VistaPreviaReporte.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

// Under AddressSanitizer a freed block waits in a quarantine of a few hundred
// megabytes before it is used again, so a run would not reuse the memory the
// run before let go. This program measures reuse: freed blocks go back at once.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

namespace {

// A figure of /proc/self/status, in megabytes.
double MemoriaMB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray nombre = QByteArray(campo) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(nombre)) return l.mid(nombre.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Generates the files in a child process; false when it failed.
bool GeneroEnOtroProceso(const OpcionesGenerador& o) {
    const pid_t hijo = fork();
    if (hijo < 0) return false;
    if (hijo == 0) {
        int estado = 0;
        try {
            GenerarDatos(o);
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            estado = 1;
        }
        // No destructors, no leak report: the parent owns everything else.
        _exit(estado);
    }
    int estado = 0;
    if (waitpid(hijo, &estado, 0) != hijo) return false;
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

}  // namespace

class PruebaMemoriaReportes : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        OpcionesGenerador o;
        o.carpeta = dir_.path();
        o.años = 1;
        // Half a busy plant: some 60,000 rows in the year's report, so each
        // run's rows weigh tens of megabytes, well above the margin.
        o.escala = 0.5;
        QVERIFY(GeneroEnOtroProceso(o));
    }

    void cincoCorridasNoAcumulanFilas() {
        CerrarConexiones();
        Sesión = EstadoSesión{};
        FijoRutas(dir_.path());
        Sesión.UsuarioActual = 1;
        Sesión.PuedeImprimirLocales = true;
        FijarEscalaEspera(0);
        CopioPlantillas();
        MensajesGuionados m;
        const QDateTime ahora =
            MomentoDeTexto(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT max(ElaboradoEl) FROM PedidoCliente")).toString()).addSecs(60);
        QVERIFY(ahora.isValid());
        RelojFijo reloj(ahora);
        PongoAlDíaEsquema();

        frmParámetros f;
        f.AplicoPreajustes(8);
        f.Desde->SetValue(ahora.date().addYears(-1));
        f.Hasta->SetValue(ahora.date());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        double picoPrimera = 0;
        int filas = 0;
        for (int corrida = 1; corrida <= 5; ++corrida) {
            f.Aceptar->click();
            QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
            ControlReporte* c = f.Anillo().Último();
            QVERIFY(c);
            QPointer<QWidget> vista = qobject_cast<QWidget*>(c->Vista());
            QVERIFY(vista);
            QVERIFY(c->Trabajo());
            if (corrida == 1) {
                filas = static_cast<int>(c->Trabajo()->datos.filas.size());
                QVERIFY2(filas > 10000, qPrintable(QString::number(filas)));
            } else {
                QCOMPARE(static_cast<int>(c->Trabajo()->datos.filas.size()), filas);
            }
            // The clerk closes the preview with Escape.
            QTest::keyClick(vista.data(), Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QVERIFY(vista.isNull());
            // The control stays in the ring, without the rows.
            QCOMPARE(f.Anillo().Último(), c);
            QVERIFY(!c->Trabajo());
            if (corrida == 1) picoPrimera = MemoriaMB("VmHWM");
        }
        const double residente = MemoriaMB("VmRSS"), pico = MemoriaMB("VmHWM");
        QVERIFY(picoPrimera > 0);
        const QString cifras = QStringLiteral("primera corrida: pico %1 MB; tras la quinta: residente %2 MB, pico %3 MB")
                                   .arg(picoPrimera, 0, 'f', 0).arg(residente, 0, 'f', 0).arg(pico, 0, 'f', 0);
        qInfo().noquote() << cifras;
        QVERIFY2(residente <= picoPrimera + 50, qPrintable(cifras));
        QVERIFY2(pico <= picoPrimera + 50, qPrintable(cifras));
        f.close();
        CerrarConexiones();
        Sesión = EstadoSesión{};
    }
};

QTEST_MAIN(PruebaMemoriaReportes)
#include "test_memoria_reportes.moc"
