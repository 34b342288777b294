// A session that runs a long report again and again holds the rows of the
// previews it has open, not of every run it made: a year of report 8 run
// five times from one report dialog, each preview closed with Escape before
// the next "Aceptar", as the clerk does; and a PDF of it written from the
// preview gives back what its writing took. The files are a year of a plant made
// by the data generator in a child process, so the generator's own memory is
// not in this process's heap, where it would hide what the runs keep.
#include "Generador.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/PasosEsquema.h"
#include "core/Sesion.h"
#include "platform/controles/Espera.h"
#include "platform/serie/Reloj.h"
#include "support/ReportesGrabados.h"
#include "platform/controles/SelectorFecha.h"
#include "platform/reportes/VistaPreviaReporte.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"
#include "support/ApoyoVentanas.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include "support/Sanitizadores.h"

#ifdef CON_ASAN
// AddressSanitizer's count of the bytes its allocator has handed out and not
// had back (its interface header is not installed with GCC).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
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

// What the process holds of the memory it took: its resident memory; under
// AddressSanitizer, whose allocator keeps freed memory its own way (glibc's
// heap settings and trims do not reach it), the bytes still allocated.
double RetenidaMB() {
#ifdef CON_ASAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    return MemoriaMB("VmRSS");
#endif
}

// What the process's heaps hold: its anonymous resident memory (the code of
// the libraries a PDF loads, the print dialog's among them, and the font
// files it reads are file pages, shared with the system and loaded once per
// session); under AddressSanitizer, the bytes still allocated.
double AnonimaMB() {
#ifdef CON_ASAN
    return RetenidaMB();
#else
    return MemoriaMB("RssAnon");
#endif
}

// The peak resident memory starts again from the resident memory now, so a
// test's peaks are its own, not those of the tests before it in this process.
bool ReinicioPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Generates the files in a child process; false when it failed. Where the
// build has the generator program built without the sanitizers (the program
// named by HALVENDA_GENERADOR), that program makes the same files, some times
// faster.
bool GeneroEnOtroProceso(const OpcionesGenerador& o) {
    const QString programa = qEnvironmentVariable("HALVENDA_GENERADOR");
    if (!programa.isEmpty()) {
        QProcess p;
        p.start(programa, {o.carpeta, QStringLiteral("--años"), QString::number(o.anos), QStringLiteral("--escala"),
                           QString::number(o.escala), QStringLiteral("--semilla"), QString::number(o.semilla),
                           QStringLiteral("--sin-comprobar")});
        const bool bien = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!bien) qWarning().noquote() << programa << p.errorString() << p.readAllStandardError();
        return bien;
    }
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

// The report dialog of a year of report 8 over the generated files, with
// the program clock just after their last order.
struct DialogoDelAno {
    MensajesGuionados m;
    QDateTime ahora;
    std::unique_ptr<RelojFijo> reloj;
    std::unique_ptr<frmParametros> f;

    explicit DialogoDelAno(const QString& carpeta) {
        CerrarConexiones();
        Sesion = EstadoSesion{};
        FijoRutas(carpeta);
        Sesion.UsuarioActual = 1;
        Sesion.PuedeImprimirLocales = true;
        FijarEscalaEspera(0);
        CopioPlantillas();
        ahora = MomentoDeTexto(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT max(ElaboradoEl) FROM PedidoCliente")).toString())
                    .addSecs(60);
        reloj = std::make_unique<RelojFijo>(ahora);
        PongoAlDiaEsquema();
        f = std::make_unique<frmParametros>();
        f->AplicoPreajustes(8);
        f->Desde->SetValue(ahora.date().addYears(-1));
        f->Hasta->SetValue(ahora.date());
        f->show();
    }
    ~DialogoDelAno() {
        f.reset();
        reloj.reset();
        CerrarConexiones();
        Sesion = EstadoSesion{};
    }

    // "Aceptar": the run's control, its preview open.
    ControlReporte* Corro() {
        f->Aceptar->click();
        if (!m.mensajes.isEmpty()) qWarning().noquote() << m.mensajes.join(QLatin1Char('|'));
        ControlReporte* c = m.mensajes.isEmpty() ? f->Anillo().Ultimo() : nullptr;
        return c && c->Vista() && c->Trabajo() ? c : nullptr;
    }

    // The clerk closes the preview with Escape: its rows go with it.
    static bool Cierro(ControlReporte* c) {
        QPointer<QWidget> vista = qobject_cast<QWidget*>(c->Vista());
        if (!vista) return false;
        QTest::keyClick(vista.data(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return vista.isNull() && !c->Trabajo();
    }
};

// The preview's "Imprimir", the print dialog sending it to a PDF file; true
// when the file was written.
bool ImprimoPdf(ControlReporte* c, const QString& ruta) {
    ModalGuionado guion([&ruta](QDialog& dialogo) {
        auto* impresion = qobject_cast<QPrintDialog*>(&dialogo);
        if (!impresion) return int(QDialog::Rejected);
        impresion->printer()->setOutputFormat(QPrinter::PdfFormat);
        impresion->printer()->setOutputFileName(ruta);
        return int(QDialog::Accepted);
    });
    auto* imprimir = c->Vista()->findChild<QAction*>(QStringLiteral("imprimir"));
    if (!imprimir) return false;
    imprimir->trigger();
    return QFileInfo(ruta).size() > 100000;
}

QString Cifras(double picoPrimera, double residente, double pico) {
    return QStringLiteral("primera corrida: pico %1 MB; tras la quinta: residente %2 MB, pico %3 MB")
        .arg(picoPrimera, 0, 'f', 0)
        .arg(residente, 0, 'f', 0)
        .arg(pico, 0, 'f', 0);
}

}  // namespace

class PruebaMemoriaReportes : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // What the process's heaps hold after the five runs without a PDF (-1: not run).
    double sinPdf_ = -1;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        OpcionesGenerador o;
        o.carpeta = dir_.path();
        o.anos = 1;
        // Half a busy plant: some 60,000 rows in the year's report, so each
        // run's rows weigh tens of megabytes, well above the margin.
        o.escala = 0.5;
        QVERIFY(GeneroEnOtroProceso(o));
    }

    void cincoCorridasNoAcumulanFilas() {
        DialogoDelAno d(dir_.path());
        QVERIFY(QTest::qWaitForWindowExposed(d.f.get()));
        QVERIFY(ReinicioPico());
        double picoPrimera = 0;
        int filas = 0;
        for (int corrida = 1; corrida <= 5; ++corrida) {
            ControlReporte* c = d.Corro();
            QVERIFY(c);
            if (corrida == 1) {
                filas = static_cast<int>(c->Trabajo()->datos.filas.size());
                QVERIFY2(filas > 10000, qPrintable(QString::number(filas)));
            } else {
                QCOMPARE(static_cast<int>(c->Trabajo()->datos.filas.size()), filas);
            }
            QVERIFY(DialogoDelAno::Cierro(c));
            // The control stays in the ring, without the rows.
            QCOMPARE(d.f->Anillo().Ultimo(), c);
            if (corrida == 1) picoPrimera = MemoriaMB("VmHWM");
        }
        const double residente = MemoriaMB("VmRSS"), pico = MemoriaMB("VmHWM");
        sinPdf_ = AnonimaMB();
        QVERIFY(picoPrimera > 0);
        const QString cifras = Cifras(picoPrimera, residente, pico);
        qInfo().noquote() << cifras;
        QVERIFY2(residente <= picoPrimera + 50, qPrintable(cifras));
        QVERIFY2(pico <= picoPrimera + 50, qPrintable(cifras));
    }

    // A PDF of the year from the preview's "Imprimir" (the print dialog
    // writing to a file), then five more runs: what the PDF's writing took
    // goes back when the file is written, so the session after it holds what
    // a session without it holds. The first run's peak is its preview's,
    // before the PDF. The heap that glibc keeps is resident memory in a
    // Release build; under AddressSanitizer, whose allocator ignores glibc's
    // settings, resident memory does not show it, and the check after the
    // PDF holds the bytes still allocated instead.
    void pdfNoDejaMemoriaRetenida() {
        DialogoDelAno d(dir_.path());
        QVERIFY(QTest::qWaitForWindowExposed(d.f.get()));
        QVERIFY(ReinicioPico());
        ControlReporte* c = d.Corro();
        QVERIFY(c);
        const double picoPrimera = MemoriaMB("VmHWM"), antesPdf = RetenidaMB();
        const QString ruta = QDir(dir_.path()).filePath(QStringLiteral("año.pdf"));
        QVERIFY(ImprimoPdf(c, ruta));
        QCOMPARE(d.m.mensajes, QStringList{TextoPdfEscrito(ruta)});
        d.m.mensajes.clear();
        QVERIFY(DialogoDelAno::Cierro(c));
        const double trasPdf = RetenidaMB();
        for (int corrida = 2; corrida <= 6; ++corrida) {
            c = d.Corro();
            QVERIFY(c);
            QVERIFY(DialogoDelAno::Cierro(c));
        }
        const double residente = MemoriaMB("VmRSS"), pico = MemoriaMB("VmHWM"), conPdf = AnonimaMB();
        const QString cifras = Cifras(picoPrimera, residente, pico) +
                               QStringLiteral("; retenida con la vista previa, antes del PDF: %1 MB; tras el PDF, cerrada: %2 MB; "
                                              "tras cinco corridas, memoria anónima: %3 MB sin PDF, %4 MB tras el PDF")
                                   .arg(antesPdf, 0, 'f', 0)
                                   .arg(trasPdf, 0, 'f', 0)
                                   .arg(sinPdf_, 0, 'f', 1)
                                   .arg(conPdf, 0, 'f', 1);
        qInfo().noquote() << cifras;
#ifndef CON_ASAN
        // Under AddressSanitizer the resident memory holds the allocator's
        // regions and their shadow for every block size the PDF's writing
        // used, kept or given back as the runtime's version decides (clang
        // 14's kept 53 MB over the first run's peak); the bytes still
        // allocated, below, are the check there.
        QVERIFY2(residente <= picoPrimera + 50, qPrintable(cifras));
#endif
        // Five runs after the PDF hold what the five runs without it held
        // (the test before, in this process): the writing left the allocator
        // as it found it and gave back the heap it freed.
        if (sinPdf_ > 0) QVERIFY2(conPdf <= sinPdf_ + 5, qPrintable(cifras));
        // The PDF's writing took tens of megabytes (its pages, its threads'
        // buffers) and keeps none of them once the file is written.
        QVERIFY2(trasPdf <= antesPdf + 15, qPrintable(cifras));
    }
};

QTEST_MAIN(PruebaMemoriaReportes)
#include "test_memoria_reportes.moc"
