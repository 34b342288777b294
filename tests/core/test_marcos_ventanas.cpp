// The windows as a window manager frames them: on a display of its own
// (Xvfb at 1366 × 768 with openbox, started here on a free display unless
// HALVENDA_PANTALLA names one that has a manager), every window and dialog
// the menus open is read back from the manager (where the client sits and
// the frame extents the manager gives it) and fails when its frame covers
// the main window's menu bar or leaves the screen; after each dialog
// closes, the window that opened it is the one in front, for the manager
// (the active window) and inside the main window (its active child).
#include "admin/RegistroAdministracion.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmBuscador.h"
#include "core/frmLogin.h"
#include "invoicing/RegistroFacturacion.h"
#include "masterdata/RegistroMaestros.h"
#include "orders/RegistroPedidos.h"
#include "orders/frmPedidos.h"
#include "platform/Modal.h"
#include "receivables/RegistroCuentasPorCobrar.h"
#include "receivables/frmCuentasPorCobrar.h"
#include "receptions/RegistroRecepciones.h"
#include "reports/RegistroReportes.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/Ventanas.h"
#include "weighing/RegistroPesaje.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

namespace {

// One command of the X utilities on the test's display; its output.
QString X(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool HayManejador(const QString& pantalla) {
    return X(QStringLiteral("xprop"), {QStringLiteral("-display"), pantalla, QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QLatin1String("window id"));
}

// Xvfb and openbox on the first free display, ended by a watcher when this
// process ends (however it ends). The display's name, or empty.
QString ArrancoPantalla() {
    for (int n = 71; n < 250; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) continue;
        const QString pantalla = QStringLiteral(":%1").arg(n);
        const QString guion =
            QStringLiteral("Xvfb %1 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 & x=$!; "
                           "for i in $(seq 200); do [ -e /tmp/.X11-unix/X%2 ] && break; sleep 0.05; done; "
                           "DISPLAY=%1 openbox >/dev/null 2>&1 & o=$!; "
                           "while kill -0 %3 2>/dev/null; do sleep 0.5; done; kill $o $x 2>/dev/null")
                .arg(pantalla).arg(n).arg(getpid());
        if (!QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), guion})) return {};
        for (int i = 0; i < 200; ++i) {
            if (HayManejador(pantalla)) return pantalla;
            usleep(50000);
        }
    }
    return {};
}

// A window's frame as the manager has it: the client's place on the screen
// and the extents of the frame around it. Empty while not framed.
QRect MarcoDelManejador(const QWidget* w) {
    const QString id = QString::number(w->winId());
    const QString info = X(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extensión = X(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    static const QRegularExpression cifras(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch m = cifras.match(extensión);
    if (!m.hasMatch()) return {};
    auto dato = [&](const char* clave) {
        const QRegularExpression r(QString::fromLatin1(clave) + QStringLiteral(":\\s*(-?\\d+)"));
        return r.match(info).captured(1).toInt();
    };
    const QRect cliente(dato("Absolute upper-left X"), dato("Absolute upper-left Y"), dato("Width"), dato("Height"));
    return cliente.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

// The window the manager has active.
quint64 VentanaActiva() {
    const QString t = X(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    return id.match(t).captured().toULongLong(nullptr, 16);
}

QString NombreDe(const QWidget* w) {
    const QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return w->windowTitle().isEmpty() ? n : n + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
}

// The frame of a shown window, once the manager framed it and the program
// placed it: over the menu bar, or out of the screen, is a fault.
QStringList RevisoMarco(QWidget* w, frmMain& principal) {
    QRect marco;
    for (int i = 0; i < 100 && marco.isEmpty(); ++i) {
        QTest::qWait(30);
        if (w->isVisible()) marco = MarcoDelManejador(w);
    }
    if (marco.isEmpty()) return {NombreDe(w) + QStringLiteral(": sin marco del manejador")};
    // The program places a window again once it is framed.
    QTest::qWait(300);
    marco = MarcoDelManejador(w);
    // A window that maximises itself (the reception register) takes the whole screen by design.
    const QString estado = X(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_STATE")});
    if ((w->windowState() & Qt::WindowMaximized) && estado.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))) return {};
    QStringList fallas;
    const QRect pantalla = w->screen()->geometry();
    QMenuBar* menú = principal.menuBar();
    const QRect barra(menú->mapToGlobal(QPoint(0, 0)), menú->size());
    const QString dónde = QStringLiteral("%1,%2 %3x%4").arg(marco.x()).arg(marco.y()).arg(marco.width()).arg(marco.height());
    if (marco.intersects(barra))
        fallas << QStringLiteral("%1: marco en %2 sobre la barra de menú (hasta y=%3)").arg(NombreDe(w), dónde).arg(barra.bottom());
    if (!pantalla.contains(marco)) fallas << QStringLiteral("%1: marco en %2, fuera de la pantalla").arg(NombreDe(w), dónde);
    return fallas;
}

// Who should be in front once a dialog closes: the window of its owner
// (or the one active before it opened) and, inside the main window, the
// child window its owner lies in.
struct Frente {
    QPointer<QWidget> ventana;
    QPointer<QMdiSubWindow> hija;
    QString diálogo;
};

Frente FrenteDe(const QDialog& d) {
    Frente f;
    f.diálogo = NombreDe(&d);
    QWidget* dueño = d.parentWidget() ? d.parentWidget() : QApplication::activeWindow();
    if (!dueño) return f;
    f.ventana = dueño->window();
    for (QWidget* w = dueño; w && !w->isWindow(); w = w->parentWidget())
        if (auto* m = qobject_cast<QMdiSubWindow*>(w)) {
            f.hija = m;
            break;
        }
    return f;
}

// Empty when the expected window is in front (waiting for the manager a moment).
QString RevisoFrente(const Frente& f) {
    if (!f.ventana || !f.ventana->isVisible()) return {};
    QString falla;
    for (int i = 0; i < 60; ++i) {
        falla.clear();
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != f.ventana) return {};
        const quint64 activa = VentanaActiva();
        if (activa != f.ventana->winId())
            falla = QStringLiteral("tras cerrar %1 la ventana activa es 0x%2, no %3").arg(f.diálogo).arg(activa, 0, 16).arg(NombreDe(f.ventana));
        else if (QApplication::activeWindow() != f.ventana)
            falla = QStringLiteral("tras cerrar %1 el programa tiene activa otra ventana que %2").arg(f.diálogo, NombreDe(f.ventana));
        else if (f.hija && f.hija->mdiArea() && f.hija->mdiArea()->activeSubWindow() != f.hija)
            falla = QStringLiteral("tras cerrar %1 queda al frente %2, no %3")
                        .arg(f.diálogo,
                             f.hija->mdiArea()->activeSubWindow() && f.hija->mdiArea()->activeSubWindow()->widget()
                                 ? NombreDe(f.hija->mdiArea()->activeSubWindow()->widget())
                                 : QStringLiteral("ninguna"),
                             f.hija->widget() ? NombreDe(f.hija->widget()) : QString());
        if (falla.isEmpty()) return {};
        QTest::qWait(50);
    }
    return falla;
}



const QString kCliente = QStringLiteral("DISTRIBUIDORA AGROPECUARIA DE ALIMENTOS BALANCEADOS EL MORRO");
const QDateTime kAhora(QDate(2024, 12, 28), QTime(10, 30));

struct Entorno {
    CarpetaPrueba carpeta;
    MensajesGuionados mensajes;
    RelojFijo reloj{kAhora};
    int cliente = 0;
    Entorno() {
        RegistrarTodasLasVentanas();
        cliente = AgregarCliente({.nombre = kCliente});
        const int producto = AgregarProducto({.nombre = QStringLiteral("ALIMENTO CONCENTRADO PARA POLLOS DE ENGORDE FASE FINAL 40 KG")});
        const int chofer = AgregarChofer(QStringLiteral("JOSÉ GREGORIO MONTERO"), QStringLiteral("V-12345678"));
        const int vehículo = AgregarVehículo({.placas = QStringLiteral("A12BC3D")});
        AgregarPedido({.cliente = cliente, .número = 12345678, .líneas = {Granel(producto, 9999999)}});
        AgregarPedido({.cliente = cliente, .número = 12345681, .líneas = {Granel(producto, 9999999)}, .autorizado = true,
                       .chofer = chofer, .vehiculo = vehículo, .pesoInicial = 1234567});
        AgregarFactura({.cliente = cliente, .fecha = kAhora.date().addDays(-2), .factura = 12345679, .control = 12345679,
                        .líneas = {{.producto = producto, .kilos = 1234, .precio = 10}}});
        CopioPlantillas();
    }
    ~Entorno() { LimpiarRegistro(); }
};

// Entries that open no window.
bool AbreVentana(const QString& nombre) {
    return nombre != QLatin1String("mnuSistSalir") && nombre != QLatin1String("mnuCerrarSesion");
}

}  // namespace

class PruebaMarcosVentanas : public QObject {
    Q_OBJECT
public:
    // Before the application exists: the display with its window manager.
    static void initMain() {
        QString pantalla = qEnvironmentVariable("HALVENDA_PANTALLA");
        if (pantalla.isEmpty()) pantalla = ArrancoPantalla();
        if (pantalla.isEmpty()) return;
        qputenv("DISPLAY", pantalla.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "sin pantalla con manejador de ventanas (Xvfb y openbox, o HALVENDA_PANTALLA)");
        QVERIFY(HayManejador(qEnvironmentVariable("DISPLAY")));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    }
    void init() { FijarTerminador([] {}); }
    void cleanup() { FijarTerminador({}); }

    // Every entry of the menus: the windows and dialogs it opens, each read
    // back from the manager, and after each dialog the window in front.
    void marcosDeLasVentanasDelMenu() {
        Entorno e;
        QStringList fallas;
        int frentes = 0;
        QSet<QString> vistas;
        frmMain principal;
        ModalGuionado guion([&](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            const Frente frente = FrenteDe(d);
            QPointer<QDialog> diálogo(&d);
            // Once shown and framed (and no dialog of its own over it): read, then close.
            auto* reloj = new QTimer(&d);
            reloj->setInterval(40);
            QObject::connect(reloj, &QTimer::timeout, &d, [&, diálogo, reloj] {
                if (!diálogo || !diálogo->isVisible() || QApplication::activeModalWidget() != diálogo) return;
                reloj->stop();
                vistas << diálogo->objectName();
                fallas << RevisoMarco(diálogo, principal);
                if (diálogo) diálogo->reject();
            });
            reloj->start();
            const int r = d.exec();
            // The window that opened it in front, once the program has put it there.
            QTimer::singleShot(0, &principal, [&, frente] {
                const QString falla = RevisoFrente(frente);
                if (!falla.isEmpty()) fallas << falla;
                ++frentes;
            });
            return r;
        });
        principal.showMaximized();
        QTest::qWait(500);
        TodosLosDerechos();
        fallas << RevisoMarco(&principal, principal).filter(QStringLiteral("fuera de la pantalla"));
        for (const QString& n : principal.NombresEntradas()) {
            QAction* a = principal.Entrada(n);
            if (!a || a->menu() || !AbreVentana(n)) continue;
            a->setEnabled(true);
            a->trigger();
            QTest::qWait(100);
            // A report dialog runs its report into the preview, a window of its own.
            for (QMdiSubWindow* marco : principal.Área()->subWindowList())
                if (auto* parámetros = dynamic_cast<frmParámetros*>(marco->widget()); parámetros && n == QLatin1String("mnuRepPedPerGeneral")) {
                    parámetros->Aceptar_Click();
                    QTest::qWait(100);
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->objectName() == QLatin1String("VistaPreviaReporte") && w->isVisible()) {
                            vistas << w->objectName();
                            fallas << RevisoMarco(w, principal);
                            w->close();
                        }
                }
            principal.Área()->closeAllSubWindows();
            QTest::qWait(50);
        }
        QTest::qWait(200);
        fallas.removeDuplicates();
        qInfo().noquote() << "Ventanas revisadas:" << QStringList(vistas.values()).join(u", ");
        for (const QString& f : fallas) qWarning().noquote() << f;
        for (const char* v : {"frmPedidos", "frmRegistroEntrada", "frmImprimirFactura", "VistaPreviaReporte", "frmUsuarios"})
            QVERIFY2(vistas.contains(QString::fromUtf8(v)), v);
        QVERIFY(frentes >= 8);
        QVERIFY2(fallas.isEmpty(), qPrintable(QString::number(fallas.size()) + QStringLiteral(" fallas")));
        principal.close();
        QTest::qWait(50);
    }

    // A pick dialog of the receivables window, opened while an older child
    // window (an order picker) is open: when it closes, the receivables
    // window is in front, whether a client was picked or the pick was left
    // with Esc; the same for a dialog of a window of its own (the order
    // window and its client pick), whose client box shows the name from its
    // start after the product pick is left with Esc.
    void frenteTrasLosDialogos() {
        Entorno e;
        QStringList fallas;
        bool elige = false;
        frmMain principal;
        ModalGuionado guion([&](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            QPointer<QDialog> diálogo(&d);
            QTimer::singleShot(300, &d, [&, diálogo] {
                if (!diálogo) return;
                auto* b = dynamic_cast<frmBuscador*>(diálogo.data());
                if (b && elige && b->windowTitle() == QLatin1String("Buscando Cliente...")) {
                    b->LlenoLista(e.cliente);
                    QTest::qWait(50);
                    if (b->FilasListadas() > 0) b->ResaltoFila(0);
                    b->Aceptar_Click();
                    return;
                }
                // Left as the clerk leaves it: Esc where the focus is.
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco && foco->window() == diálogo ? foco : diálogo.data(), Qt::Key_Escape);
                if (diálogo && diálogo->isVisible()) diálogo->reject();
            });
            return d.exec();
        });
        principal.showMaximized();
        QTest::qWait(500);
        TodosLosDerechos();
        auto abro = [&](const char* entrada) {
            principal.Entrada(QString::fromUtf8(entrada))->setEnabled(true);
            principal.Entrada(QString::fromUtf8(entrada))->trigger();
            QTest::qWait(200);
        };
        abro("mnuOperAutorizarCarga");
        abro("mnuOperCxC");
        frmCuentasPorCobrar* cuentas = nullptr;
        for (QMdiSubWindow* marco : principal.Área()->subWindowList())
            if (auto* c = dynamic_cast<frmCuentasPorCobrar*>(marco->widget())) cuentas = c;
        QVERIFY(cuentas);
        // The focus stays where the clerk left it, in the order picker.
        for (QMdiSubWindow* marco : principal.Área()->subWindowList())
            if (marco->widget() != cuentas && marco->widget()) marco->widget()->setFocus();
        principal.Área()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(cuentas->parentWidget()));
        QTest::qWait(100);
        for (bool conCliente : {true, false}) {
            Frente f;
            f.ventana = &principal;
            f.hija = qobject_cast<QMdiSubWindow*>(cuentas->parentWidget());
            f.diálogo = conCliente ? QStringLiteral("la búsqueda de cliente (elegido)") : QStringLiteral("la búsqueda de cliente (Esc)");
            elige = conCliente;
            cuentas->Cliente_Click();
            elige = false;
            if (conCliente) QCOMPARE(cuentas->Cliente->text().isEmpty(), false);
            if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
        }
        principal.Área()->closeAllSubWindows();
        QTest::qWait(100);

        // The order window, a window of its own: its client pick, then the product pick left with Esc.
        Sesión.UsuarioActual = 1;
        frmPedidos pedidos(&principal);
        pedidos.Funcion = 1;
        pedidos.setWindowModality(Qt::ApplicationModal);
        pedidos.show();
        QTest::qWait(400);
        Frente f;
        f.ventana = &pedidos;
        f.diálogo = QStringLiteral("las búsquedas de la ventana de pedidos");
        elige = true;
        pedidos.Cliente_Click();
        elige = false;
        QTest::qWait(400);
        if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
        QVERIFY2(pedidos.Cliente->text().startsWith(kCliente), qPrintable(pedidos.Cliente->text()));
        QCOMPARE(pedidos.Cliente->cursorPosition(), 0);
        // Back in the box with the keyboard: its name still seen from its start.
        pedidos.Observacion->setFocus();
        pedidos.Cliente->setFocus(Qt::TabFocusReason);
        QTest::qWait(100);
        QCOMPARE(pedidos.Cliente->cursorPosition(), 0);
        pedidos.close();
        QTest::qWait(100);

        for (const QString& falla : fallas) qWarning().noquote() << falla;
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        principal.close();
        QTest::qWait(50);
    }
};

QTEST_MAIN(PruebaMarcosVentanas)
#include "test_marcos_ventanas.moc"
