// The keys every window has from the shared window layer, walked over every
// window and dialog the main window's menus open: Tab reaches each enabled
// box and button, the menu letters open their menu from each child window,
// Esc, Ctrl+F4 and Ctrl+W close each child window and Esc each dialog, and
// after each close a window is active. Beside it, Enter and Space press a
// focused button of each kind, a key filter lets Tab through, and Ctrl+F4 on
// a dialog closes it.
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/VentanaPrincipal.h"
#include "invoicing/frmFacturandoPedido.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/Ventana.h"
#include "platform/reportes/HojaCalculo.h"
#include "support/Apoyo.h"
#include "support/ApoyoVentanas.h"
#include "support/PantallaX.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/Ventanas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <unistd.h>

namespace {

// The window shown and active, under load too: the window manager may be
// slow to activate it, or give the activation to nothing while another
// window is closing, so it is asked again until it is active (30 s at most).
bool ActivaYEspero(QWidget& ventana) {
    if (!ventana.isVisible()) ventana.show();
    for (int vuelta = 0; vuelta < 15; ++vuelta) {
        if (QTest::qWaitFor([&] { return ventana.isActiveWindow(); }, 2000)) return true;
        ventana.raise();
        ventana.activateWindow();
    }
    return ventana.isActiveWindow();
}

QString NombreDe(const QWidget* w) {
    if (!w) return QStringLiteral("ninguna");
    const QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return w->windowTitle().isEmpty() || !w->isWindow() ? n : n + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
}

// A key pressed where the focus is, as the clerk presses it.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco) foco = QApplication::activeWindow();
    if (foco) QTest::keyClick(foco, tecla, mod);
}

// An option of an exclusive group that is not the chosen one: Tab reaches
// the group by its chosen option.
bool OpcionNoElegida(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable() || b->isChecked()) return false;
    if (const QButtonGroup* g = b->group()) return g->exclusive() && g->checkedButton();
    if (!b->autoExclusive() || !b->parentWidget()) return false;
    for (const QAbstractButton* otro : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (otro != b && otro->autoExclusive() && !otro->group() && otro->isChecked()) return true;
    return false;
}

// The boxes and buttons of a window the clerk reaches by Tab.
QList<QWidget*> Alcanzables(QWidget* ventana) {
    QList<QWidget*> r;
    for (QWidget* w : ventana->findChildren<QWidget*>())
        if (w->isEnabled() && w->isVisibleTo(ventana) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            !OpcionNoElegida(w) && w->window() == ventana->window())
            r << w;
    return r;
}

// Tab, then Shift+Tab, around the window: every box and button reached, the
// focus never out of it. Empty when so.
QString RevisoTab(QWidget* ventana) {
    const QList<QWidget*> esperados = Alcanzables(ventana);
    if (esperados.isEmpty()) return {};
    QSet<QWidget*> vistos;
    auto anoto = [&] {
        for (QWidget* w = QApplication::focusWidget(); w && w != ventana; w = w->parentWidget()) vistos << w;
    };
    QString fuera;
    for (Qt::KeyboardModifiers mod : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        for (int i = 0; i < esperados.size() + 3 && ventana->isVisible(); ++i) {
            Tecla(Qt::Key_Tab, mod);
            if (!ventana->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != ventana)
                fuera = QStringLiteral("; Tab lleva el foco a ") + NombreDe(QApplication::focusWidget());
            anoto();
        }
    }
    // An exclusive group of options is one stop, by any of its options.
    auto grupo = [](QWidget* w) {
        QList<QWidget*> r{w};
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            if (QButtonGroup* g = b->group(); g && g->exclusive())
                for (QAbstractButton* o : g->buttons()) r << o;
            else if (b->autoExclusive() && b->parentWidget())
                for (QAbstractButton* o : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                    if (o->autoExclusive() && !o->group()) r << o;
        }
        return r;
    };
    QStringList faltan;
    for (QWidget* w : esperados) {
        bool visto = false;
        for (QWidget* o : grupo(w)) visto = visto || vistos.contains(o);
        if (!visto) faltan << NombreDe(w);
    }
    if (faltan.isEmpty() && fuera.isEmpty()) return {};
    return QStringLiteral("%1: Tab no llega a %2%3").arg(NombreDe(ventana), faltan.join(u", "), fuera);
}

const QDateTime kAhora(QDate(2024, 12, 28), QTime(10, 30));

struct Entorno {
    CarpetaPrueba carpeta;
    MensajesGuionados mensajes;
    RelojFijo reloj{kAhora};
    Entorno() {
        RegistrarTodasLasVentanas();
        const int cliente = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA EL MORRO")});
        const int producto = AgregarProducto({.nombre = QStringLiteral("ALIMENTO PARA POLLOS 40 KG")});
        AgregarPedido({.cliente = cliente, .numero = 12345678, .lineas = {Granel(producto, 1000)}});
        AgregarFactura({.cliente = cliente, .fecha = kAhora.date().addDays(-2), .factura = 12345679, .control = 12345679,
                        .lineas = {{.producto = producto, .kilos = 1234, .precio = 10}}});
        CopioPlantillas();
    }
    ~Entorno() { LimpiarRegistro(); }
};

// Entries that open no window.
bool AbreVentana(const QString& nombre) {
    return nombre != QLatin1String("mnuSistSalir") && nombre != QLatin1String("mnuCerrarSesion");
}

}  // namespace

class PruebaTeclasVentanas : public QObject {
    Q_OBJECT
public:
    // Before the application exists: the display with its window manager.
    static void initMain() { TomoPantallaConManejador(); }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "sin pantalla con manejador de ventanas (Xvfb y openbox, o HALVENDA_PANTALLA)");
    }
    void init() {
        FijarTerminador([] {});
        FijarEscalaEspera(0);
    }
    void cleanup() {
        FijarTerminador({});
        FijarEscalaEspera(1);
    }

    // Enter and Space press a focused button of every kind, in a window with
    // a default button elsewhere and in one without.
    void botonesPorTeclas_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("conDefecto");
        const char* tipos[] = {"botón", "botón de figura", "botón de barra"};
        for (int t = 0; t < 3; ++t)
            for (bool d : {false, true})
                QTest::newRow(qPrintable(QString::fromUtf8(tipos[t]) + (d ? QStringLiteral(", con botón por defecto") : QString())))
                    << t << d;
    }
    void botonesPorTeclas() {
        QFETCH(int, tipo);
        QFETCH(bool, conDefecto);
        Ventana v;
        auto* capa = new QVBoxLayout(&v);
        auto* caja = new QLineEdit(&v);
        capa->addWidget(caja);
        QAbstractButton* boton = nullptr;
        if (tipo == 0) boton = new QPushButton(QStringLiteral("Uno"), &v);
        else if (tipo == 1) boton = BotonImagen(&v, QStringLiteral("Aceptar"), Figura::Aceptar);
        else {
            auto* t = new QToolButton(&v);
            t->setFocusPolicy(Qt::StrongFocus);
            boton = t;
        }
        capa->addWidget(boton);
        int pulsado = 0, otro = 0;
        connect(boton, &QAbstractButton::clicked, &v, [&] { ++pulsado; });
        if (conDefecto) {
            auto* defecto = new QPushButton(QStringLiteral("Otro"), &v);
            defecto->setDefault(true);
            capa->addWidget(defecto);
            connect(defecto, &QPushButton::clicked, &v, [&] { ++otro; });
        }
        v.show();
        QVERIFY(ActivaYEspero(v));
        boton->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(boton->hasFocus());
        QTest::keyClick(boton, Qt::Key_Return);
        QCOMPARE(pulsado, 1);
        QTest::keyClick(boton, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(pulsado, 2);
        QTest::keyClick(boton, Qt::Key_Space);
        QCOMPARE(pulsado, 3);
        QCOMPARE(otro, 0);
        // Enter in a box still presses the default button.
        if (conDefecto) {
            caja->setFocus();
            QTest::keyClick(caja, Qt::Key_Return);
            QCOMPARE(otro, 1);
            QCOMPARE(pulsado, 3);
        }
    }

    // Tab and Shift+Tab in an open list box's list take the item marked, as
    // Enter does, and move on from the box.
    void tabEnListaAbierta_data() {
        QTest::addColumn<bool>("atras");
        QTest::newRow("Tab") << false;
        QTest::newRow("Mayús+Tab") << true;
    }
    void tabEnListaAbierta() {
        QFETCH(bool, atras);
        Ventana v;
        auto* capa = new QVBoxLayout(&v);
        auto* antes = new QLineEdit(&v);
        auto* lista = new QComboBox(&v);
        auto* despues = new QLineEdit(&v);
        for (QWidget* w : {static_cast<QWidget*>(antes), static_cast<QWidget*>(lista), static_cast<QWidget*>(despues)}) capa->addWidget(w);
        lista->addItems({QStringLiteral("ANA"), QStringLiteral("MARÍA PEÑA"), QStringLiteral("PEDRO")});
        lista->setCurrentIndex(-1);
        QStringList tomados;
        connect(lista, &QComboBox::textActivated, &v, [&](const QString& t) { tomados << t; });
        v.show();
        QVERIFY(ActivaYEspero(v));
        lista->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(lista->hasFocus());
        // A blank opens the list, as the pick boxes open on Space.
        QTest::keyClick(lista, Qt::Key_Space);
        QTRY_VERIFY(lista->view()->isVisible());
        // The keys go to the open list (the window the display gives them to).
        QWidget* enLista = lista->view();
        QTest::keyClick(enLista, Qt::Key_Home);
        QTest::keyClick(enLista, Qt::Key_Down);
        QTest::keyClick(enLista, atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY(!lista->view()->isVisible());
        QCOMPARE(lista->currentText(), QStringLiteral("MARÍA PEÑA"));
        QCOMPARE(tomados, QStringList{QStringLiteral("MARÍA PEÑA")});
        QTRY_VERIFY((atras ? antes : despues)->hasFocus());
    }

    // Enter on a question on screen gives its default answer: "No" for a
    // question asked with No as its default, "Sí" for any other.
    void enterEnPreguntas() {
        ServicioMensajes* anterior = FijarServicioMensajes(nullptr);
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (caja && caja->isVisible() && QApplication::activeWindow() == caja) Tecla(Qt::Key_Return);
        });
        reloj.start(20);
        const bool no = PreguntaNo(QStringLiteral("¿Está seguro de querer eliminar el registro?"));
        const bool si = Pregunta(QStringLiteral("¿Está seguro de querer registrar el Pedido?"));
        reloj.stop();
        FijarServicioMensajes(anterior);
        QVERIFY(!no);
        QVERIFY(si);
    }

    // Esc and Ctrl+F4 close a dialog shown on its own (Esc asks the window
    // first: one that refuses to close stays), and a window may keep Esc.
    void cierreDeDialogos() {
        for (int caso = 0; caso < 3; ++caso) {
            Ventana v;
            auto* caja = new QLineEdit(&v);
            new QVBoxLayout(&v);
            v.layout()->addWidget(caja);
            int rechazos = 0;
            connect(&v, &QDialog::rejected, &v, [&] { ++rechazos; });
            v.show();
            QVERIFY(ActivaYEspero(v));
            caja->setFocus();
            if (caso == 0) QTest::keyClick(caja, Qt::Key_Escape);
            else if (caso == 1) QTest::keyClick(caja, Qt::Key_F4, Qt::ControlModifier);
            else QTest::keyClick(caja, Qt::Key_W, Qt::ControlModifier);
            QTRY_VERIFY2(!v.isVisible(), qPrintable(QString::number(caso)));
            QCOMPARE(rechazos, 1);
        }
        Ventana queda;
        queda.CerrarConEscape = false;
        queda.show();
        QVERIFY(ActivaYEspero(queda));
        QTest::keyClick(&queda, Qt::Key_Escape);
        QVERIFY(queda.isVisible());
    }

    // "Facturando Pedido": Tab leaves the control number for "Forma de Pago",
    // letters stay out of it, Enter accepts.
    void facturandoPedidoPorTeclas() {
        Entorno e;
        frmFacturandoPedido d;
        d.show();
        QVERIFY(ActivaYEspero(d));
        d.T0->setFocus();
        QTRY_VERIFY(d.T0->hasFocus());
        QTest::keyClick(d.T0, Qt::Key_Tab);
        QVERIFY2(d.Combo1->hasFocus(), qPrintable(NombreDe(QApplication::focusWidget())));
        QTest::keyClick(d.Combo1, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(d.T0->hasFocus());
        const QString antes = d.T0->text();
        QTest::keyClick(d.T0, Qt::Key_End);
        QTest::keyClicks(d.T0, QStringLiteral("x"));
        QCOMPARE(d.T0->text(), antes);
        QTest::keyClick(d.T0, Qt::Key_Return);
        QVERIFY(d.Listo);
    }

    // Every entry of the menus: each dialog walked by Tab and closed by Esc;
    // each child window walked by Tab, its menu letters tried, then closed by
    // Esc, by Ctrl+F4 and by Ctrl+W, a window active after each close.
    void cadaVentanaPorTeclas() {
        Entorno e;
        const AbridorEscritorio abridor = FijarAbridorEscritorio([](const QString&) { return true; });
        QStringList fallas;
        const bool traza = qEnvironmentVariableIsSet("HALVENDA_TRAZA");
        auto paso = [&](const QString& que) {
            if (traza) qInfo().noquote() << que << (fallas.isEmpty() ? QString() : fallas.last());
        };
        QSet<QString> dialogos, hijas;
        bool ocupado = false;
        frmMain principal;
        ModalGuionado guion([&](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            // A dialog opened while another is walked (a pick on leaving a box): left.
            if (ocupado) return int(QDialog::Rejected);
            QPointer<QDialog> dialogo(&d);
            auto* reloj = new QTimer(&d);
            auto vueltas = std::make_shared<int>(0);
            QObject::connect(reloj, &QTimer::timeout, &d, [&, dialogo, reloj, vueltas] {
                if (!dialogo) return;
                // A dialog that never comes up active is left, and fails.
                if (++*vueltas > 250) {
                    reloj->stop();
                    fallas << NombreDe(dialogo) + QStringLiteral(": no queda activo con el foco");
                    dialogo->reject();
                    return;
                }
                if (!dialogo->isVisible() || QApplication::activeModalWidget() != dialogo ||
                    QApplication::activeWindow() != dialogo)
                    return;
                reloj->stop();
                ocupado = true;
                dialogos << dialogo->objectName();
                if (qEnvironmentVariableIsSet("HALVENDA_TRAZA")) qInfo().noquote() << "diálogo" << NombreDe(dialogo);
                if (const QString f = RevisoTab(dialogo); !f.isEmpty()) fallas << f;
                if (dialogo && dialogo->isVisible()) Tecla(Qt::Key_Escape);
                ocupado = false;
                if (dialogo && dialogo->isVisible()) {
                    fallas << NombreDe(dialogo) + QStringLiteral(": Esc no lo cierra");
                    dialogo->reject();
                }
            });
            reloj->start(20);
            return d.exec();
        });
        principal.showMaximized();
        QVERIFY(ActivaYEspero(principal));
        TodosLosDerechos();
        // Every menu open to the clerk, as his rights leave them.
        for (const QString& n : principal.NombresEntradas())
            if (QAction* a = principal.Entrada(n)) a->setEnabled(true);
        auto abro = [&](QAction* a) -> QMdiSubWindow* {
            const QList<QMdiSubWindow*> antes = principal.Area()->subWindowList();
            a->setEnabled(true);
            a->trigger();
            QMdiSubWindow* nueva = nullptr;
            static_cast<void>(QTest::qWaitFor([&] {
                QMdiSubWindow* activa = principal.Area()->activeSubWindow();
                nueva = activa && !antes.contains(activa) ? activa : nullptr;
                auto* v = nueva ? dynamic_cast<Ventana*>(nueva->widget()) : nullptr;
                return v && v->YaActivada() && v->isAncestorOf(QApplication::focusWidget());
            }, 1000));
            return nueva;
        };
        for (const QString& n : principal.NombresEntradas()) {
            QAction* a = principal.Entrada(n);
            if (!a || a->menu() || a->isSeparator() || !AbreVentana(n)) continue;
            if (qEnvironmentVariableIsSet("HALVENDA_TRAZA")) qInfo().noquote() << "entrada" << n;
            QMdiSubWindow* marco = abro(a);
            if (!marco) continue;
            QWidget* hija = marco->widget();
            const QString nombre = n + QStringLiteral(" (") + NombreDe(hija) + QLatin1Char(')');
            hijas << hija->objectName();
            paso(QStringLiteral("abierta"));
            if (const QString f = RevisoTab(hija); !f.isEmpty()) fallas << nombre + QStringLiteral(": ") + f;
            paso(QStringLiteral("tab"));
            // The menu letters from the child window.
            QPointer<QMdiSubWindow> vivo(marco);
            if (!hija->isAncestorOf(QApplication::focusWidget())) hija->setFocus();
            Tecla(Qt::Key_A, Qt::AltModifier);
            if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 1000))
                fallas << nombre + QStringLiteral(": Alt+A no abre el menú \"Archivos\"");
            else {
                QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuArch"));
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
                if (QApplication::activePopupWidget()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
                QTRY_VERIFY(!QApplication::activePopupWidget());
                // Esc on the menu bar gives the keyboard back to the window.
                if (!hija->isAncestorOf(QApplication::focusWidget())) Tecla(Qt::Key_Escape);
            }
            paso(QStringLiteral("menú"));
            // Esc, Ctrl+F4 and Ctrl+W each close it; a window is active after.
            const std::pair<Qt::Key, Qt::KeyboardModifiers> cierres[] = {
                {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_F4, Qt::ControlModifier}, {Qt::Key_W, Qt::ControlModifier}};
            for (const auto& [tecla, mod] : cierres) {
                const QString como = QKeySequence(int(mod) | int(tecla)).toString();
                if (!vivo) vivo = abro(a);
                if (!vivo) {
                    fallas << nombre + QStringLiteral(": no vuelve a abrir");
                    break;
                }
                if (!vivo->widget()->isAncestorOf(QApplication::focusWidget())) vivo->widget()->setFocus();
                Tecla(tecla, mod);
                if (!QTest::qWaitFor([&] { return vivo.isNull() || !vivo->isVisible(); }, 2000)) {
                    fallas << nombre + QStringLiteral(": ") + como + QStringLiteral(" no la cierra");
                    vivo->close();
                    static_cast<void>(QTest::qWaitFor([&] { return vivo.isNull(); }, 2000));
                }
                if (!QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 2000))
                    fallas << nombre + QStringLiteral(": tras ") + como + QStringLiteral(" no queda ventana activa");
                paso(como);
            }
            principal.Area()->closeAllSubWindows();
            static_cast<void>(QTest::qWaitFor([&] { return principal.Area()->subWindowList().isEmpty(); }, 2000));
        }
        FijarAbridorEscritorio(abridor);
        qInfo().noquote() << "Diálogos:" << QStringList(dialogos.values()).join(u", ");
        qInfo().noquote() << "Ventanas hijas:" << QStringList(hijas.values()).join(u", ");
        for (const char* v : {"frmCuentasPorCobrar", "frmBuscarPedido", "frmParámetros", "frmRegProducción", "frmPedidos", "frmCambiarTasaDollar"})
            QVERIFY2(hijas.contains(QString::fromUtf8(v)) || dialogos.contains(QString::fromUtf8(v)), v);
        fallas.removeDuplicates();
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        principal.close();
    }
};

QTEST_MAIN(PruebaTeclasVentanas)
#include "test_teclas_ventanas.moc"
