// The windows as a window manager frames them: on a display of its own
// (Xvfb at 1366 × 768 with openbox, started here on a free display unless
// HALVENDA_PANTALLA names one that has a manager), every window and dialog
// the menus open is read back from the manager (where the client sits and
// the frame extents the manager gives it) and fails when its frame covers
// the main window's menu bar or leaves the screen; after each dialog
// closes, the window that opened it is the one in front, for the manager
// (the active window) and inside the main window (its active child), with
// the focus in it; a preview opened right after a dialog, or after a
// message, stays in front until it closes, and once it closes the window
// it came from is in front with the focus. Every dialog and child window
// opens with the focus on one of its controls.
#include "admin/RegistroAdministracion.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmBuscador.h"
#include "core/frmLogin.h"
#include "platform/sqlite/BaseDatos.h"
#include "invoicing/RegistroFacturacion.h"
#include "invoicing/frmFacturandoPedido.h"
#include "masterdata/RegistroMaestros.h"
#include "orders/RegistroPedidos.h"
#include "orders/frmBuscarPedido.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Grilla.h"
#include "platform/reportes/HojaCalculo.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/Ventana.h"
#include "receivables/RegistroCuentasPorCobrar.h"
#include "receivables/frmCuentasPorCobrar.h"
#include "receptions/RegistroRecepciones.h"
#include "reports/RegistroReportes.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"
#include "support/PantallaX.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/Ventanas.h"
#include "weighing/RegistroPesaje.h"
#include "weighing/frmAutorizacionCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Waits until `condición` holds, at most `ms` milliseconds; what was waited
// for is checked after.
template <typename F>
void EsperoQue(F condicion, int ms) {
    static_cast<void>(QTest::qWaitFor(condicion, ms));
}

// A window's frame as the manager has it: the client's place on the screen
// and the extents of the frame around it. Empty while not framed.
QRect MarcoDelManejador(const QWidget* w) {
    const QString id = QString::number(w->winId());
    const QString info = SalidaX(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extension = SalidaX(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    static const QRegularExpression cifras(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch m = cifras.match(extension);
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
    const QString t = SalidaX(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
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
    EsperoQue([&] { return w->isVisible() && !(marco = MarcoDelManejador(w)).isEmpty(); }, 5000);
    if (marco.isEmpty()) return {NombreDe(w) + QStringLiteral(": sin marco del manejador")};
    QStringList fallas;
    // The program places a window again once it is framed: the frame is
    // read until it is where it belongs (or the wait ends with the fault).
    EsperoQue(
        [&] {
            fallas.clear();
            marco = MarcoDelManejador(w);
            // A window that maximises itself (the reception register) takes the whole screen by design.
            const QString estado =
                SalidaX(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_STATE")});
            if ((w->windowState() & Qt::WindowMaximized) && estado.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")))
                return true;
            const QRect pantalla = w->screen()->geometry();
            QMenuBar* menuPrincipal = principal.menuBar();
            const QRect barra(menuPrincipal->mapToGlobal(QPoint(0, 0)), menuPrincipal->size());
            const QString donde = QStringLiteral("%1,%2 %3x%4").arg(marco.x()).arg(marco.y()).arg(marco.width()).arg(marco.height());
            if (marco.isEmpty()) fallas << NombreDe(w) + QStringLiteral(": sin marco del manejador");
            else if (marco.intersects(barra))
                fallas << QStringLiteral("%1: marco en %2 sobre la barra de menú (hasta y=%3)").arg(NombreDe(w), donde).arg(barra.bottom());
            if (!marco.isEmpty() && !pantalla.contains(marco))
                fallas << QStringLiteral("%1: marco en %2, fuera de la pantalla").arg(NombreDe(w), donde);
            return fallas.isEmpty();
        },
        3000);
    return fallas;
}

// Who should be in front once a dialog closes: the window of its owner
// (or the one active before it opened) and, inside the main window, the
// child window its owner lies in.
struct Frente {
    QPointer<QWidget> ventana;
    QPointer<QMdiSubWindow> hija;
    QString dialogo;
};

Frente FrenteDe(const QDialog& d) {
    Frente f;
    f.dialogo = NombreDe(&d);
    QWidget* dueno = d.parentWidget() ? d.parentWidget() : QApplication::activeWindow();
    if (!dueno) return f;
    f.ventana = dueno->window();
    for (QWidget* w = dueno; w && !w->isWindow(); w = w->parentWidget())
        if (auto* m = qobject_cast<QMdiSubWindow*>(w)) {
            f.hija = m;
            break;
        }
    return f;
}

// Empty when the expected window is in front, with the focus in it
// (waiting for the manager and the program a moment).
QString RevisoFrente(const Frente& f) {
    if (!f.ventana || !f.ventana->isVisible()) return {};
    QString falla;
    EsperoQue([&] {
        falla.clear();
        if (!f.ventana || (QApplication::activeModalWidget() && QApplication::activeModalWidget() != f.ventana)) return true;
        const quint64 activa = VentanaActiva();
        if (activa != f.ventana->winId())
            falla = QStringLiteral("tras cerrar %1 la ventana activa es 0x%2, no %3").arg(f.dialogo).arg(activa, 0, 16).arg(NombreDe(f.ventana));
        else if (QApplication::activeWindow() != f.ventana)
            falla = QStringLiteral("tras cerrar %1 el programa tiene activa otra ventana que %2").arg(f.dialogo, NombreDe(f.ventana));
        else if (f.hija && f.hija->mdiArea() && f.hija->mdiArea()->activeSubWindow() != f.hija)
            falla = QStringLiteral("tras cerrar %1 queda al frente %2, no %3")
                        .arg(f.dialogo,
                             f.hija->mdiArea()->activeSubWindow() && f.hija->mdiArea()->activeSubWindow()->widget()
                                 ? NombreDe(f.hija->mdiArea()->activeSubWindow()->widget())
                                 : QStringLiteral("ninguna"),
                             f.hija->widget() ? NombreDe(f.hija->widget()) : QString());
        // The focus in the window in front (the main window without a child
        // window has no control to hold it).
        else if (QWidget* duena = f.hija ? f.hija->widget() : f.ventana.data();
                 duena && duena->isEnabled() && (f.hija || QApplication::focusWidget()) &&
                 !(QApplication::focusWidget() == duena || duena->isAncestorOf(QApplication::focusWidget())))
            falla = QStringLiteral("tras cerrar %1 el foco está en %2, fuera de %3")
                        .arg(f.dialogo,
                             QApplication::focusWidget() ? NombreDe(QApplication::focusWidget()) : QStringLiteral("ninguna parte"),
                             NombreDe(duena));
        return falla.isEmpty();
    }, 5000);
    return falla;
}

// Empty when a window that just opened has the focus in it, on its first
// usable control unless it gave the focus to another of its own (waiting
// for the manager and the program a moment).
QString RevisoFocoInicial(QWidget* w) {
    auto* v = dynamic_cast<Ventana*>(w);
    if (!v || !v->PrimerControl()) return {};
    EsperoQue([&] { return !v->isVisible() || v->YaActivada(); }, 5000);
    EsperoQue([&] { return !v->isVisible() || v->isAncestorOf(QApplication::focusWidget()); }, 5000);
    if (!v->isVisible() || v->isAncestorOf(QApplication::focusWidget())) return {};
    return QStringLiteral("%1 abre con el foco en %2, no en %3")
        .arg(NombreDe(v), QApplication::focusWidget() ? NombreDe(QApplication::focusWidget()) : QStringLiteral("ninguna parte"),
             NombreDe(v->PrimerControl()));
}

// The preview window shown now, if any.
QWidget* VistaPrevia() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VistaPreviaReporte") && w->isVisible()) return w;
    return nullptr;
}

// Once the program is done bringing a window back after a dialog (it
// watches a moment for the manager): what is in front then stays.
bool SinRegresoPendiente(const frmMain& principal) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->findChild<QObject*>(QStringLiteral("RegresoAlFrente"))) return false;
    return principal.findChild<QObject*>(QStringLiteral("RegresoAlFrente")) == nullptr;
}

// Empty when `w` is the window the manager and the program have active.
QString RevisoActiva(QWidget* w, const QString& cuando) {
    QString falla;
    EsperoQue([&] {
        falla.clear();
        const quint64 activa = VentanaActiva();
        if (activa != w->winId())
            falla = QStringLiteral("%1 la ventana activa es 0x%2, no %3").arg(cuando).arg(activa, 0, 16).arg(NombreDe(w));
        else if (QApplication::activeWindow() != w)
            falla = QStringLiteral("%1 el programa tiene activa otra ventana que %2").arg(cuando, NombreDe(w));
        return falla.isEmpty();
    }, 5000);
    return falla;
}



const QString kCliente = QStringLiteral("DISTRIBUIDORA AGROPECUARIA DE ALIMENTOS BALANCEADOS EL MORRO");
const QDateTime kAhora(QDate(2024, 12, 28), QTime(10, 30));
constexpr int kPedidoAutorizar = 12345678;
constexpr int kPedidoFacturar = 12345690;

struct Entorno {
    CarpetaPrueba carpeta;
    MensajesGuionados mensajes;
    RelojFijo reloj{kAhora};
    int cliente = 0;
    int pedidoAutorizar = 0;  // listed for the initial weight
    int pedidoPesar = 0;      // authorized, listed for the bulk weighing
    int pedidoFacturar = 0;   // weighed whole, listed for invoicing
    int chofer = 0;
    int vehiculo = 0;
    Entorno() {
        RegistrarTodasLasVentanas();
        cliente = AgregarCliente({.nombre = kCliente});
        const int producto = AgregarProducto({.nombre = QStringLiteral("ALIMENTO CONCENTRADO PARA POLLOS DE ENGORDE FASE FINAL 40 KG")});
        chofer = AgregarChofer(QStringLiteral("JOSÉ GREGORIO MONTERO"), QStringLiteral("V-12345678"));
        vehiculo = AgregarVehiculo({.placas = QStringLiteral("A12BC3D")});
        pedidoAutorizar = AgregarPedido({.cliente = cliente, .numero = kPedidoAutorizar, .lineas = {Granel(producto, 9999999)}});
        pedidoPesar = AgregarPedido({.cliente = cliente, .numero = 12345681, .lineas = {Granel(producto, 9999999)},
                                     .autorizado = true, .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 1234567});
        AgregarFactura({.cliente = cliente, .fecha = kAhora.date().addDays(-2), .factura = 12345679, .control = 12345679,
                        .lineas = {{.producto = producto, .kilos = 1234, .precio = 10}}});
        // An order weighed whole, for the invoicing list.
        pedidoFacturar = AgregarPedido({.cliente = cliente, .numero = kPedidoFacturar, .lineas = {Granel(producto, 1000)},
                                        .pesado = true, .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 10000});
        AgregarTicket({.pedido = pedidoFacturar, .pedidoDetalle = LineasDePedido(pedidoFacturar).value(0), .pesoInicial = 10000,
                       .pesoFinal = 11000});
        CopioPlantillas();
    }
    ~Entorno() { LimpiarRegistro(); }
};

// Entries that open no window.
bool AbreVentana(const QString& nombre) {
    return nombre != QLatin1String("mnuSistSalir") && nombre != QLatin1String("mnuCerrarSesion");
}

// The main window shown as the clerk has it, with every right.
void MuestroPrincipal(frmMain& principal) {
    principal.showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(&principal, 10000));
    TodosLosDerechos();
}

// Opens a menu entry's window inside the main window; the child window it opened.
template <typename T>
T* AbroHija(frmMain& principal, const char* entrada) {
    QAction* a = principal.Entrada(QString::fromUtf8(entrada));
    a->setEnabled(true);
    a->trigger();
    T* hija = nullptr;
    EsperoQue([&] {
        QMdiSubWindow* activa = principal.Area()->activeSubWindow();
        hija = activa ? dynamic_cast<T*>(activa->widget()) : nullptr;
        return hija && hija->isVisible() && hija->YaActivada();
    }, 5000);
    return hija;
}

// The picker's row of an order.
int FilaDelPedido(frmBuscarPedido& w, int pedido) {
    for (int f = 1; f < w.Grid1->Rows(); ++f)
        if (w.Grid1->TextMatrix(f, ColBuscar::CodigoRegistro).toInt() == pedido) return f;
    return -1;
}

// The messages on screen (not the scripted ones) while it lives: each box,
// once the manager shows it active, is answered Yes (or No), or OK, as the
// clerk clicks it; the texts are kept, and `alCerrar` gets who should be in
// front once it is closed: the window it belongs to and, in the main
// window, the child window in front when it came up.
class MensajesEnPantalla {
public:
    explicit MensajesEnPantalla(bool si = true) : anterior_(FijarServicioMensajes(nullptr)) {
        QObject::connect(&reloj_, &QTimer::timeout, [this, si] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible() || QApplication::activeWindow() != caja || VentanaActiva() != caja->winId()) return;
            textos << caja->text();
            Frente f;
            f.dialogo = QStringLiteral("el mensaje \"%1\"").arg(caja->text().left(60));
            f.ventana = caja->parentWidget() ? caja->parentWidget()->window() : nullptr;
            if (!f.ventana)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (dynamic_cast<frmMain*>(w) && w->isVisible()) f.ventana = w;
            if (auto* principal = dynamic_cast<frmMain*>(f.ventana.data())) f.hija = principal->Area()->activeSubWindow();
            if (conTeclas) {
                // Enter: the box's default button.
                QTest::keyClick(caja, Qt::Key_Return);
            } else {
                QAbstractButton* respuesta = caja->button(si ? QMessageBox::Yes : QMessageBox::No);
                (respuesta ? respuesta : caja->button(QMessageBox::Ok))->click();
            }
            if (alCerrar) alCerrar(f);
        });
        reloj_.start(40);
    }
    ~MensajesEnPantalla() { FijarServicioMensajes(anterior_); }
    QStringList textos;
    std::function<void(const Frente&)> alCerrar;
    bool conTeclas = false;  // answered with Enter instead of a click

private:
    ServicioMensajes* anterior_;
    QTimer reloj_;
};

// A key pressed where the focus is, as the clerk presses it.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco) foco = QApplication::activeWindow();
    if (foco) QTest::keyClick(foco, tecla, mod);
}

// Tab, as the clerk presses it, until `control` has the focus (at most 20
// times), once its window is active again with the focus in it (after a
// dialog it opened, the manager activates it a moment later).
bool TabHasta(QWidget* control) {
    QWidget* ventana = control->window();
    EsperoQue([&] { return QApplication::activeWindow() == ventana && ventana->isAncestorOf(QApplication::focusWidget()); }, 5000);
    for (int i = 0; i < 20 && QApplication::focusWidget() != control; ++i) Tecla(Qt::Key_Tab);
    return QApplication::focusWidget() == control;
}

// Text typed where the focus is, key by key.
void Escribo(const QString& texto) {
    for (QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        if (foco) QTest::keyClick(foco, c.toLatin1());
    }
}

// With HALVENDA_CAPTURAS naming a folder, the whole screen as the clerk sees it, saved there.
void Capturo(const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("HALVENDA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

}  // namespace

class PruebaMarcosVentanas : public QObject {
    Q_OBJECT
public:
    // Before the application exists: the display with its window manager.
    static void initMain() { TomoPantallaConManejador(); }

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
        int frentes = 0, cerrados = 0, vistasPrevias = 0;
        // A workbook is written, not opened on the desktop.
        const AbridorEscritorio abridor = FijarAbridorEscritorio([](const QString&) { return true; });
        QSet<QString> vistas;
        frmMain principal;
        // The messages on screen, each answered No (or OK), then the window in front.
        MensajesEnPantalla cajas(false);
        cajas.alCerrar = [&](const Frente& frente) {
            ++cerrados;
            QTimer::singleShot(0, &principal, [&, frente] {
                const QString falla = RevisoFrente(frente);
                if (!falla.isEmpty()) fallas << falla;
                ++frentes;
            });
        };
        ModalGuionado guion([&](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            const Frente frente = FrenteDe(d);
            QPointer<QDialog> dialogo(&d);
            // Once shown and framed (and no dialog of its own over it): read, then close.
            auto* reloj = new QTimer(&d);
            reloj->setInterval(40);
            QObject::connect(reloj, &QTimer::timeout, &d, [&, dialogo, reloj] {
                if (!dialogo || !dialogo->isVisible() || QApplication::activeModalWidget() != dialogo) return;
                reloj->stop();
                vistas << dialogo->objectName();
                fallas << RevisoMarco(dialogo, principal);
                if (const QString falla = RevisoFocoInicial(dialogo); !falla.isEmpty()) fallas << falla;
                if (dialogo) dialogo->reject();
            });
            reloj->start();
            const int r = d.exec();
            ++cerrados;
            // The window that opened it in front, once the program has put it there.
            QTimer::singleShot(0, &principal, [&, frente] {
                const QString falla = RevisoFrente(frente);
                if (!falla.isEmpty()) fallas << falla;
                ++frentes;
            });
            return r;
        });
        MuestroPrincipal(principal);
        fallas << RevisoMarco(&principal, principal).filter(QStringLiteral("fuera de la pantalla"));
        for (const QString& n : principal.NombresEntradas()) {
            QAction* a = principal.Entrada(n);
            if (!a || a->menu() || !AbreVentana(n)) continue;
            a->setEnabled(true);
            a->trigger();
            // Each dialog that opened is closed and its front checked.
            EsperoQue([&] { return frentes == cerrados; }, 10000);
            // A child window the entry opened has the keyboard.
            if (QMdiSubWindow* activa = principal.Area()->activeSubWindow(); activa && activa->widget())
                if (const QString falla = RevisoFocoInicial(activa->widget()); !falla.isEmpty()) fallas << n + QStringLiteral(": ") + falla;
            // A report dialog runs its report into the preview, a window of
            // its own: framed, in front once the program is done bringing
            // windows back, and after Esc the report dialog in front.
            for (QMdiSubWindow* marco : principal.Area()->subWindowList())
                if (auto* parametros = dynamic_cast<frmParametros*>(marco->widget())) {
                    const qsizetype avisos = cajas.textos.size();
                    // The clerk is in the window when he accepts it.
                    if (!parametros->isAncestorOf(QApplication::focusWidget()))
                        for (QWidget* c : parametros->findChildren<QWidget*>())
                            if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
                                c->setFocus(Qt::MouseFocusReason);
                                break;
                            }
                    EsperoQue([&] { return parametros->isAncestorOf(QApplication::focusWidget()); }, 5000);
                    parametros->Aceptar_Click();
                    // A preview, or the message that there is none (or a workbook written instead).
                    EsperoQue([&] { return VistaPrevia() != nullptr || cajas.textos.size() > avisos; }, 10000);
                    if (QWidget* w = VistaPrevia()) {
                        vistas << w->objectName();
                        ++vistasPrevias;
                        if (n == QLatin1String("mnuRepPedPerGeneral")) fallas << RevisoMarco(w, principal);
                        EsperoQue([&] { return SinRegresoPendiente(principal); }, 10000);
                        if (const QString falla = RevisoActiva(w, QStringLiteral("tras abrir el reporte de ") + n); !falla.isEmpty())
                            fallas << falla;
                        QTest::keyClick(w, Qt::Key_Escape);
                        EsperoQue([] { return VistaPrevia() == nullptr; }, 10000);
                        Frente f;
                        f.ventana = &principal;
                        f.hija = marco;
                        f.dialogo = QStringLiteral("la vista previa del reporte de ") + n;
                        if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
                    }
                }
            principal.Area()->closeAllSubWindows();
            EsperoQue([&] { return principal.Area()->subWindowList().isEmpty() && frentes == cerrados; }, 10000);
        }
        QVERIFY(QTest::qWaitFor([&] { return frentes == cerrados; }, 10000));
        fallas.removeDuplicates();
        qInfo().noquote() << "Ventanas revisadas:" << QStringList(vistas.values()).join(u", ");
        for (const QString& f : fallas) qWarning().noquote() << f;
        for (const char* v : {"frmPedidos", "frmRegistroEntrada", "frmImprimirFactura", "VistaPreviaReporte", "frmUsuarios"})
            QVERIFY2(vistas.contains(QString::fromUtf8(v)), v);
        QVERIFY(frentes >= 8);
        qInfo().noquote() << "Vistas previas revisadas:" << vistasPrevias;
        qInfo().noquote() << "Mensajes revisados:" << cajas.textos.join(u" | ");
        QVERIFY(vistasPrevias >= 1);
        FijarAbridorEscritorio(abridor);
        QVERIFY2(fallas.isEmpty(), qPrintable(QString::number(fallas.size()) + QStringLiteral(" fallas")));
        principal.close();
    }

    // After each dialog of a sequence the clerk runs, the window in front
    // and the focus, one row per dialog:
    // - a pick dialog of the receivables window, opened while an older child
    //   window (an order picker) is open: when it closes, the receivables
    //   window is in front, whether a client was picked or the pick was left
    //   with Esc;
    // - the order window, a window of its own, and its client pick, whose
    //   client box then shows the name from its start;
    // - the load authorization window itself (its question and message
    //   answered on screen), then the preview of the authorization the
    //   picker opens at once, titled with the order's number: the preview
    //   stays in front, and once it is closed with Esc the picker is; the
    //   same for a weighing and the preview of the order's consolidated
    //   tickets; each with the print's real waits;
    // - with "Tomar Peso Inicial", "Pesar Pedido Granel" and "Pesar Pedido
    //   Sacos" open, an order invoiced from "Facturar Pedido", its data
    //   dialog accepted and "Sí" to the print: the preview of the invoice in
    //   front, and after Esc the invoicing list, not an older list.
    void frenteTrasLosDialogos_data() {
        QTest::addColumn<QString>("secuencia");
        for (const char* s : {"búsqueda de cliente (elegido)", "búsqueda de cliente (Esc)", "búsquedas de la ventana de pedidos",
                              "autorización de carga y su vista previa", "pesaje y su consolidado de tickets",
                              "facturación con tres listas abiertas, Sí y Esc"})
            QTest::newRow(s) << QString::fromUtf8(s);
    }
    void frenteTrasLosDialogos() {
        QFETCH(QString, secuencia);
        Entorno e;
        QStringList fallas;
        bool elige = false;
        QStringList dialogos;
        frmMain principal;
        ModalGuionado guion([&](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            QPointer<QDialog> dialogo(&d);
            dialogos << NombreDe(&d);
            // Once the dialog is shown and active, as the clerk finds it.
            auto* reloj = new QTimer(&d);
            QObject::connect(reloj, &QTimer::timeout, &d, [&, dialogo, reloj] {
                if (!dialogo || !dialogo->isVisible() || QApplication::activeModalWidget() != dialogo ||
                    QApplication::activeWindow() != dialogo)
                    return;
                reloj->stop();
                auto* b = dynamic_cast<frmBuscador*>(dialogo.data());
                if (b && elige && b->windowTitle() == QLatin1String("Buscando Cliente...")) {
                    b->LlenoLista(e.cliente);
                    EsperoQue([&] { return b->FilasListadas() > 0; }, 5000);
                    if (b->FilasListadas() > 0) b->ResaltoFila(0);
                    b->Aceptar_Click();
                    return;
                }
                if (auto* datos = dynamic_cast<frmFacturandoPedido*>(dialogo.data())) {
                    datos->Aceptar_Click();
                    return;
                }
                // The load authorization: driver, vehicle and weight given, accepted.
                if (auto* carga = dynamic_cast<frmAutorizacionCarga*>(dialogo.data())) {
                    carga->ElChofer = QString::number(e.chofer);
                    carga->Chofer->setText(QStringLiteral("JOSÉ GREGORIO MONTERO"));
                    carga->ElVehiculo = QString::number(e.vehiculo);
                    carga->Vehiculos->setText(QStringLiteral("A12BC3D"));
                    carga->PesoInicial->setText(QStringLiteral("10480"));
                    carga->Aceptar_Click();
                    return;
                }
                if (dialogo->objectName() == QLatin1String("DialogoGuionado")) {
                    dialogo->accept();
                    return;
                }
                // Left as the clerk leaves it: Esc where the focus is.
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco && foco->window() == dialogo ? foco : dialogo.data(), Qt::Key_Escape);
                if (dialogo && dialogo->isVisible()) dialogo->reject();
            });
            reloj->start(40);
            return d.exec();
        });
        MuestroPrincipal(principal);

        if (secuencia.startsWith(QStringLiteral("búsqueda de cliente"))) {
            QVERIFY(AbroHija<frmBuscarPedido>(principal, "mnuOperAutorizarCarga"));
            frmCuentasPorCobrar* cuentas = AbroHija<frmCuentasPorCobrar>(principal, "mnuOperCxC");
            QVERIFY(cuentas);
            auto* marcoCuentas = qobject_cast<QMdiSubWindow*>(cuentas->parentWidget());
            // The focus stays where the clerk left it, in the order picker.
            for (QMdiSubWindow* marco : principal.Area()->subWindowList())
                if (marco->widget() != cuentas && marco->widget()) marco->widget()->setFocus();
            principal.Area()->setActiveSubWindow(marcoCuentas);
            QVERIFY(QTest::qWaitFor([&] { return principal.Area()->activeSubWindow() == marcoCuentas; }, 5000));
            Frente f;
            f.ventana = &principal;
            f.hija = marcoCuentas;
            f.dialogo = secuencia;
            elige = secuencia == QStringLiteral("búsqueda de cliente (elegido)");
            cuentas->Cliente_Click();
            if (elige) QCOMPARE(cuentas->Cliente->text().isEmpty(), false);
            if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
        } else if (secuencia == QStringLiteral("búsquedas de la ventana de pedidos")) {
            // The order window, a window of its own: its client pick, then the product pick left with Esc.
            Sesion.UsuarioActual = 1;
            frmPedidos pedidos(&principal);
            pedidos.Funcion = 1;
            pedidos.setWindowModality(Qt::ApplicationModal);
            pedidos.show();
            QVERIFY(QTest::qWaitForWindowActive(&pedidos, 10000));
            QVERIFY(QTest::qWaitFor([&] { return pedidos.YaActivada(); }, 5000));
            Frente f;
            f.ventana = &pedidos;
            f.dialogo = secuencia;
            elige = true;
            pedidos.Cliente_Click();
            elige = false;
            if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
            QVERIFY2(pedidos.Cliente->text().startsWith(kCliente), qPrintable(pedidos.Cliente->text()));
            QCOMPARE(pedidos.Cliente->cursorPosition(), 0);
            // Back in the box with the keyboard: its name still seen from its start.
            pedidos.Observacion->setFocus();
            pedidos.Cliente->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY_WITH_TIMEOUT(pedidos.Cliente->hasFocus(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(pedidos.Cliente->cursorPosition(), 0, 5000);
            pedidos.close();
        } else if (secuencia == QStringLiteral("autorización de carga y su vista previa") ||
                   secuencia == QStringLiteral("pesaje y su consolidado de tickets")) {
            // The dialog of the operation as the picker calls it, accepted:
            // the picker prints the authorization (the consolidated tickets) at once.
            // The authorization is the real window, its question and message
            // answered on screen; the weighing a stand-in dialog.
            const bool autorizacion = secuencia.startsWith(QStringLiteral("autorización"));
            const QString titulo = autorizacion ? QStringLiteral("frmAutorizaciónCarga") : QStringLiteral("DialogoGuionado");
            if (!autorizacion)
                RegistrarOperacion(kOperAbroPesaje, [](QWidget* llamador, const QVariantList&) {
                    QDialog d(llamador);
                    d.setObjectName(QStringLiteral("DialogoGuionado"));
                    d.setWindowTitle(QStringLiteral("Pesaje del Pedido"));
                    d.resize(400, 200);
                    const bool aceptado = MostrarModal(d) == QDialog::Accepted;
                    return QVariant(QVariantMap{{QStringLiteral("PedidoFuePesado"), aceptado}});
                });
            // An older list open behind it.
            QVERIFY(AbroHija<frmBuscarPedido>(principal, autorizacion ? "mnuOperPesarPedidoGranel" : "mnuOperAutorizarCarga"));
            frmBuscarPedido* picker =
                AbroHija<frmBuscarPedido>(principal, autorizacion ? "mnuOperAutorizarCarga" : "mnuOperPesarPedidoGranel");
            QVERIFY(picker);
            const int fila = FilaDelPedido(*picker, autorizacion ? e.pedidoAutorizar : e.pedidoPesar);
            QVERIFY(fila > 0);
            picker->Grid1->SetRow(fila);
            picker->Grid1->setFocus();
            {
                MensajesEnPantalla cajas;
                FijarEscalaEspera(1);
                picker->Grid1_DblClick();
                FijarEscalaEspera(0);
                if (autorizacion)
                    QVERIFY2(cajas.textos.join(u'|').contains(QStringLiteral("autorizado con éxito")), qPrintable(cajas.textos.join(u'|')));
            }
            QVERIFY2(!dialogos.filter(titulo).isEmpty(), qPrintable(dialogos.join(u',')));
            QVERIFY(QTest::qWaitFor([] { return VistaPrevia() != nullptr; }, 10000));
            QWidget* vista = VistaPrevia();
            QVERIFY(QTest::qWaitFor([&] { return SinRegresoPendiente(principal); }, 10000));
            if (const QString falla = RevisoActiva(vista, QStringLiteral("tras cerrar ") + titulo); !falla.isEmpty()) fallas << falla;
            if (autorizacion)
                QCOMPARE(vista->windowTitle(), QStringLiteral("Impresión de Autorización de Carga %1").arg(kPedidoAutorizar));
            QTest::keyClick(vista, Qt::Key_Escape);
            QVERIFY(QTest::qWaitFor([] { return VistaPrevia() == nullptr; }, 10000));
            Frente f;
            f.ventana = &principal;
            f.hija = qobject_cast<QMdiSubWindow*>(picker->parentWidget());
            f.dialogo = QStringLiteral("la vista previa (Esc)");
            if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
        } else {
            for (const char* lista : {"mnuOperAutorizarCarga", "mnuOperPesarPedidoGranel", "mnuOperPesarPedidoSacos"})
                QVERIFY(AbroHija<frmBuscarPedido>(principal, lista));
            frmBuscarPedido* facturar = AbroHija<frmBuscarPedido>(principal, "mnuOperFacturarPedido");
            QVERIFY(facturar);
            auto* marco = qobject_cast<QMdiSubWindow*>(facturar->parentWidget());
            const int fila = FilaDelPedido(*facturar, e.pedidoFacturar);
            QVERIFY(fila > 0);
            facturar->Grid1->SetRow(fila);
            facturar->Grid1->setFocus();
            QVERIFY(QTest::qWaitFor([&] { return facturar->Grid1->hasFocus(); }, 5000));
            {
                // The print question on screen, answered "Sí"; the print's waits as long as they are.
                FijarEscalaEspera(1);
                MensajesEnPantalla cajas;
                facturar->Grid1_DblClick();
                FijarEscalaEspera(0);
                QVERIFY2(cajas.textos.value(0).contains(QStringLiteral("facturado con éxito")), qPrintable(cajas.textos.join(u'|')));
            }
            QVERIFY2(dialogos.value(0).startsWith(QStringLiteral("frmFacturandoPedido")), qPrintable(dialogos.join(u',')));
            QVERIFY(QTest::qWaitFor([] { return VistaPrevia() != nullptr; }, 10000));
            QWidget* vista = VistaPrevia();
            QVERIFY(QTest::qWaitFor([&] { return SinRegresoPendiente(principal); }, 10000));
            if (const QString falla = RevisoActiva(vista, QStringLiteral("tras \"Sí\" a imprimir la factura")); !falla.isEmpty())
                fallas << falla;
            if (principal.Area()->activeSubWindow() != marco)
                fallas << QStringLiteral("tras \"Sí\" a imprimir la factura la ventana hija activa es %1")
                              .arg(principal.Area()->activeSubWindow() ? NombreDe(principal.Area()->activeSubWindow()->widget())
                                                                      : QStringLiteral("ninguna"));
            QTest::keyClick(vista, Qt::Key_Escape);
            QVERIFY(QTest::qWaitFor([] { return VistaPrevia() == nullptr; }, 10000));
            Frente f;
            f.ventana = &principal;
            f.hija = marco;
            f.dialogo = QStringLiteral("la vista previa de la factura (Esc)");
            if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
        }
        principal.Area()->closeAllSubWindows();
        for (const QString& falla : fallas) qWarning().noquote() << falla;
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        principal.close();
    }

    // A clerk's day with the keyboard alone, one row per step:
    // - in each order picker ("Tomar Peso Inicial", "Pesar Pedido Granel",
    //   "Facturar Pedido"), Enter on the order's row opens its window;
    // - the load authorization filled and accepted with keys: the driver's
    //   pick opened with Enter, the vehicle's with F4, the scale dialog with
    //   Space, each pick by typing and Enter, the weight typed and taken
    //   with Enter, the window accepted with Enter, its question and
    //   message answered with Enter;
    // - the receivables window's client picked by keys (Alt+Down);
    // - after closing a report dialog (25 and 30 over "Facturar Pedido",
    //   with an older list open, and 31 over "Cuentas por Cobrar"), the
    //   window it was opened from is in front, with the focus.
    void diaConTeclado_data() {
        QTest::addColumn<QString>("paso");
        for (const char* s : {"Enter en Tomar Peso Inicial: la autorización con teclas", "Enter en Pesar Pedido Granel",
                              "Enter en Facturar Pedido", "cliente de Cuentas por Cobrar con teclas",
                              "reportes 25 y 30 sobre Facturar Pedido", "reporte 31 sobre Cuentas por Cobrar"})
            QTest::newRow(s) << QString::fromUtf8(s);
    }
    void diaConTeclado() {
        QFETCH(QString, paso);
        Entorno e;
        QStringList fallas;
        QStringList dialogos;
        // What the clerk types in each pick dialog, in the order they open.
        QStringList busquedas;
        frmMain principal;
        ModalGuionado guion([&](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            QPointer<QDialog> dialogo(&d);
            dialogos << d.objectName();
            auto* reloj = new QTimer(&d);
            auto vueltas = std::make_shared<int>(0);
            QObject::connect(reloj, &QTimer::timeout, &d, [&, dialogo, reloj, vueltas] {
                // Shown, active and with the keyboard, as the clerk finds it (a window
                // that never takes the focus is driven after 5 s all the same).
                if (!dialogo || !dialogo->isVisible() || QApplication::activeModalWidget() != dialogo ||
                    QApplication::activeWindow() != dialogo ||
                    (!dialogo->isAncestorOf(QApplication::focusWidget()) && ++*vueltas < 125))
                    return;
                reloj->stop();
                Capturo(QStringLiteral("teclado-") + dialogo->objectName());
                // A step the keys could not take leaves the window (the test then fails on what is missing).
                const auto dejo = [dialogo](const QString& falla) {
                    qWarning().noquote() << falla;
                    if (dialogo) dialogo->reject();
                };
                if (auto* b = dynamic_cast<frmBuscador*>(dialogo.data())) {
                    // Typed into the search box, Enter searches, Enter on the highlighted row picks.
                    Escribo(busquedas.isEmpty() ? QString() : busquedas.takeFirst());
                    Tecla(Qt::Key_Return);
                    if (!QTest::qWaitFor([&] { return b->FilasListadas() > 0; }, 5000))
                        return dejo(QStringLiteral("la búsqueda no halló filas"));
                    Capturo(QStringLiteral("teclado-busqueda-") + b->windowTitle().left(14));
                    Tecla(Qt::Key_Return);
                    return;
                }
                if (auto* romana = dynamic_cast<frmTomaPesoRomana*>(dialogo.data())) {
                    if (!TabHasta(romana->Peso)) return dejo(QStringLiteral("Tab no llega al peso"));
                    Escribo(QStringLiteral("10480"));
                    Tecla(Qt::Key_Return);
                    return;
                }
                if (auto* carga = dynamic_cast<frmAutorizacionCarga*>(dialogo.data())) {
                    busquedas = {QStringLiteral("MONTERO"), QStringLiteral("A12")};
                    if (!TabHasta(carga->Chofer)) return dejo(QStringLiteral("Tab no llega al chofer"));
                    Tecla(Qt::Key_Return);
                    if (!TabHasta(carga->Vehiculos)) return dejo(QStringLiteral("Tab no llega al vehículo"));
                    Tecla(Qt::Key_F4);
                    if (!TabHasta(carga->PesoInicial)) return dejo(QStringLiteral("Tab no llega al peso inicial"));
                    Tecla(Qt::Key_Space);
                    Capturo(QStringLiteral("teclado-autorizacion-llena"));
                    if (!TabHasta(carga->Guia)) return dejo(QStringLiteral("Tab no llega a la guía"));
                    Tecla(Qt::Key_Return);
                    // Not accepted by Enter: left, and the test fails on what is missing.
                    if (dialogo && dialogo->isVisible()) dejo(QStringLiteral("Enter no acepta la autorización"));
                    return;
                }
                // Any other window the day opens: seen, then left with Esc (or closed).
                Tecla(Qt::Key_Escape);
                if (dialogo && dialogo->isVisible()) dialogo->reject();
            });
            reloj->start(40);
            return d.exec();
        });
        MuestroPrincipal(principal);
        MensajesEnPantalla cajas;
        cajas.conTeclas = true;

        // A picker with the order's row current and the keyboard in the list: Enter.
        auto enterEnFila = [&](const char* entrada, int pedido) -> frmBuscarPedido* {
            frmBuscarPedido* picker = AbroHija<frmBuscarPedido>(principal, entrada);
            if (!picker) return nullptr;
            const int fila = FilaDelPedido(*picker, pedido);
            if (fila < 1) return nullptr;
            picker->Grid1->SetRow(fila);
            picker->Grid1->setFocus();
            if (!QTest::qWaitFor([&] { return picker->Grid1->hasFocus(); }, 5000)) return nullptr;
            Capturo(QStringLiteral("teclado-lista-") + QString::fromUtf8(entrada));
            FijarEscalaEspera(1);
            QTest::keyClick(picker->Grid1, Qt::Key_Return);
            FijarEscalaEspera(0);
            return picker;
        };
        // Closes the preview in front with Esc, once the program is done bringing windows back.
        auto cierroVistaPrevia = [&] {
            if (!QTest::qWaitFor([] { return VistaPrevia() != nullptr; }, 10000)) return false;
            EsperoQue([&] { return SinRegresoPendiente(principal); }, 10000);
            Capturo(QStringLiteral("teclado-vista-previa"));
            QTest::keyClick(VistaPrevia(), Qt::Key_Escape);
            return QTest::qWaitFor([] { return VistaPrevia() == nullptr; }, 10000);
        };
        auto marcoDe = [](QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; };

        if (paso.startsWith(QStringLiteral("Enter en Tomar Peso Inicial"))) {
            frmBuscarPedido* picker = enterEnFila("mnuOperAutorizarCarga", e.pedidoAutorizar);
            QVERIFY(picker);
            QVERIFY2(dialogos.contains(QStringLiteral("frmAutorizaciónCarga")), qPrintable(dialogos.join(u',')));
            for (const char* d : {"frmBuscador", "frmTomaPesoRomana"})
                QVERIFY2(dialogos.contains(QString::fromUtf8(d)), qPrintable(dialogos.join(u',')));
            QVERIFY2(cajas.textos.join(u'|').contains(QStringLiteral("autorizado con éxito")), qPrintable(cajas.textos.join(u'|')));
            const QVariant autorizado = Valor(Conexion(BD::Modulo),
                                              QStringLiteral("SELECT Autorizado FROM PedidoCliente WHERE Código = ?"), {e.pedidoAutorizar});
            QCOMPARE(autorizado.toInt(), 1);
            QVERIFY(cierroVistaPrevia());
            Frente f{&principal, marcoDe(picker), QStringLiteral("la vista previa de la autorización")};
            if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
        } else if (paso == QStringLiteral("Enter en Pesar Pedido Granel")) {
            QVERIFY(enterEnFila("mnuOperPesarPedidoGranel", e.pedidoPesar));
            QVERIFY2(dialogos.contains(QStringLiteral("frmPesarCarga")), qPrintable(dialogos.join(u',')));
        } else if (paso == QStringLiteral("Enter en Facturar Pedido")) {
            QVERIFY(enterEnFila("mnuOperFacturarPedido", e.pedidoFacturar));
            QVERIFY2(dialogos.contains(QStringLiteral("frmFacturandoPedido")), qPrintable(dialogos.join(u',')));
        } else if (paso == QStringLiteral("cliente de Cuentas por Cobrar con teclas")) {
            frmCuentasPorCobrar* cuentas = AbroHija<frmCuentasPorCobrar>(principal, "mnuOperCxC");
            QVERIFY(cuentas);
            busquedas = {QStringLiteral("MORRO")};
            QVERIFY(TabHasta(cuentas->Cliente));
            Tecla(Qt::Key_Down, Qt::AltModifier);
            QVERIFY2(dialogos.contains(QStringLiteral("frmBuscador")), qPrintable(dialogos.join(u',')));
            QVERIFY2(cuentas->Cliente->text().startsWith(kCliente), qPrintable(cuentas->Cliente->text()));
            Capturo(QStringLiteral("teclado-cuentas-por-cobrar"));
        } else {
            // The window the report is opened from, with an older list open behind it.
            const bool sobreCuentas = paso.contains(QStringLiteral("Cuentas por Cobrar"));
            QVERIFY(AbroHija<frmBuscarPedido>(principal, "mnuOperAutorizarCarga"));
            QWidget* origen = sobreCuentas ? static_cast<QWidget*>(AbroHija<frmCuentasPorCobrar>(principal, "mnuOperCxC"))
                                           : static_cast<QWidget*>(AbroHija<frmBuscarPedido>(principal, "mnuOperFacturarPedido"));
            QVERIFY(origen);
            for (const char* entrada : sobreCuentas ? std::vector<const char*>{"mnuRepCuentasCxCdetalladoSaldo"}
                                                    : std::vector<const char*>{"mnuRepCuentasCxCresumen", "mnuRepCuentasListAbonPer"}) {
                auto* parametros = AbroHija<frmParametros>(principal, entrada);
                QVERIFY2(parametros, entrada);
                Capturo(QStringLiteral("teclado-") + QString::fromUtf8(entrada));
                auto* marco = marcoDe(parametros);
                QVERIFY(marco);
                marco->close();
                Frente f{&principal, marcoDe(origen), QStringLiteral("el diálogo del reporte ") + QString::fromUtf8(entrada)};
                if (const QString falla = RevisoFrente(f); !falla.isEmpty()) fallas << falla;
                Capturo(QStringLiteral("teclado-tras-") + QString::fromUtf8(entrada));
            }
        }
        principal.Area()->closeAllSubWindows();
        for (const QString& falla : fallas) qWarning().noquote() << falla;
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        principal.close();
    }
};

QTEST_MAIN(PruebaMarcosVentanas)
#include "test_marcos_ventanas.moc"
