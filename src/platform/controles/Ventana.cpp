#include "platform/controles/Ventana.h"

#include "platform/controles/CajaNombre.h"
#include "platform/controles/TextoCajas.h"
#include "platform/sqlite/ConsultaSQLite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The program's main window while it is shown, with its menu bar.
QMainWindow* Principal(const QWidget* salvo) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* m = qobject_cast<QMainWindow*>(w);
        if (m && m != salvo && m->isVisible() && !m->isMinimized()) return m;
    }
    return nullptr;
}

// The frame the window manager puts around a window: the real one once the
// window is framed; before, that of the main window, which the same manager
// framed (its title bar, and at least a border of one pixel).
QMargins Marco(const QWidget* w, const QMainWindow* principal) {
    if (const QWindow* v = w->windowHandle(); v && !v->frameMargins().isNull()) return v->frameMargins();
    if (!principal || !principal->windowHandle()) return {};
    const QMargins m = principal->windowHandle()->frameMargins();
    if (m.isNull()) return {};
    const int borde = std::max({1, m.left(), m.right(), m.bottom()});
    return QMargins(borde, std::max(m.top(), borde), borde, borde);
}

bool SeColoca(const QWidget* w) {
    if (!w->isWindow() || qobject_cast<const QMainWindow*>(w)) return false;
    const Qt::WindowType tipo = w->windowType();
    if (tipo != Qt::Window && tipo != Qt::Dialog) return false;
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// Places every top-level window of the program as it is shown, and again
// once the window manager has framed it.
class VigiaColocacion : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            if (SeColoca(w) && !static_cast<QShowEvent*>(evento)->spontaneous()) {
                // A dialog that did not place itself is centred on its owner by
                // Qt as it handles this event: placed once that is done.
                if (!qobject_cast<QDialog*>(w) || w->testAttribute(Qt::WA_Moved)) ColocoVentana(w);
                // The manager frames the window a moment after it is shown: its
                // real frame is placed again (a few looks, then no more).
                QPointer<QWidget> viva(w);
                for (int ms : {0, 60, 200, 500, 1200})
                    QTimer::singleShot(ms, w, [viva] {
                        if (viva && viva->isVisible()) ColocoVentana(viva);
                    });
            }
        }
        return QObject::eventFilter(objeto, evento);
    }
};

}  // namespace

void VigiloColocacion() {
    static QPointer<VigiaColocacion> vigia;
    if (vigia || !qApp) return;
    vigia = new VigiaColocacion(qApp);
    qApp->installEventFilter(vigia);
}

void ColocoVentana(QWidget* w) {
    if (!w || !SeColoca(w)) return;
    const QScreen* pantalla = w->screen();
    if (!pantalla) return;
    QMainWindow* principal = Principal(w);
    const QRect libre = pantalla->availableGeometry();
    const QMargins m = Marco(w, principal);
    const QRect cliente = w->geometry();
    const QRect marco = cliente.marginsAdded(m);
    QPoint p = marco.topLeft();
    // The main window's work area starts below its menu bar: a window
    // placed higher opens at that point of the work area instead.
    int techo = libre.top();
    if (principal) {
        if (const QWidget* menuPrincipal = principal->menuWidget(); menuPrincipal && menuPrincipal->isVisible())
            techo = std::max(techo, menuPrincipal->mapToGlobal(QPoint(0, menuPrincipal->height())).y());
        if (marco.top() < techo)
            p = QPoint(p.x(), techo + std::max(0, p.y() - libre.top()));
    }
    // Whole inside the screen's free area and below the menu bar where it fits.
    p.setX(std::max(libre.left(), std::min(p.x(), libre.right() + 1 - marco.width())));
    p.setY(std::max(techo, std::min(p.y(), libre.bottom() + 1 - marco.height())));
    if (p.y() + marco.height() > libre.bottom() + 1) {
        // Taller than the room below the menu bar: made shorter where it can
        // be; otherwise whole on the screen, its buttons in reach.
        const int alto = libre.bottom() + 1 - p.y() - m.top() - m.bottom();
        if (w->minimumHeight() <= alto) {
            w->setGeometry(QRect(p + QPoint(m.left(), m.top()), QSize(cliente.width(), alto)));
            return;
        }
        p.setY(std::max(libre.top(), libre.bottom() + 1 - marco.height()));
    }
    if (p != marco.topLeft()) w->setGeometry(QRect(p + QPoint(m.left(), m.top()), cliente.size()));
}

namespace {

// The timer of the trim: started again by every window that goes, and by
// every window that opens while it runs.
QTimer* Reposo() {
    static QPointer<QTimer> t;
    if (!t && QCoreApplication::instance()) {
        t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setInterval(kReposoMemoriaMs);
#ifdef __GLIBC__
        // SQLite's pages of the files go first, so their memory goes back
        // too, and the pixmaps Qt's style caches as windows paint (new ones
        // for each window opened, kept up to Qt's 10 MB): each is a small
        // block left among the rows the window freed, and keeps its pages.
        QObject::connect(t, &QTimer::timeout, [] {
            SueltoCachesConexiones();
            QPixmapCache::clear();
            malloc_trim(0);
        });
#endif
    }
    return t;
}

}  // namespace

void DevuelvoMemoriaEnReposo() {
    if (QTimer* t = Reposo()) t->start();
}

Ventana::Ventana(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    VigiloColocacion();
    InstaloTeclasComunes();
    // The rows a window held (a month of tickets, a ledger) go back to the
    // system once the program has rested after it is gone; a window opened
    // meanwhile puts the trim off, so it finds the freed memory still there.
    if (QTimer* t = Reposo(); t && t->isActive()) t->start();
    connect(this, &QObject::destroyed, QCoreApplication::instance(), [] { DevuelvoMemoriaEnReposo(); });
    // The clerk's control: where the focus goes inside the enabled window,
    // not where Qt moves it from a control just disabled.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        if (!ahora || !isEnabled() || !isAncestorOf(ahora) || !ahora->isEnabled()) return;
        if (antes && isAncestorOf(antes) && !antes->isEnabled()) return;
        focoEmpleado_ = ahora;
    });
}

QWidget* Ventana::FocoEmpleado() const {
    QWidget* w = focoEmpleado_;
    return w && isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) ? w : nullptr;
}

void Ventana::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::EnabledChange && isEnabled()) DevuelvoFoco();
}

void Ventana::DevuelvoFoco() {
    QWidget* destino = FocoEmpleado();
    if (!destino) return;
    QWidget* actual = QApplication::focusWidget();
    if (actual == destino) return;
    // Focus in another child window of the same main window: the clerk's
    // (or the dialog's owner brings this one back, FrenteAlCerrar).
    if (actual && actual != this && !isAncestorOf(actual) && actual->window() == window()) return;
    // In an inactive window this only marks the control that takes the
    // focus when the window is active again.
    destino->setFocus(Qt::OtherFocusReason);
}

void Ventana::Activar() {
    if (activada_) return;
    activada_ = true;
    // Typed and pasted texts reach the program without control characters.
    TextoCajas::LimpioCajas(this);
    // A window may close and be deleted during its first activation (a
    // nested event loop runs the deferred deletion): then nothing is left to do.
    QPointer<Ventana> yo(this);
    PrimeraActivacion();
    if (!yo) return;
    DoyFocoInicial();
    TextoCajas::LimpioCajas(this);
    // Names show from their start, whole in a tooltip where their box cuts them.
    NombresEnteros(this);
}

namespace {

// A control the clerk can reach with Tab: enabled, shown with the window,
// taking the focus by Tab, and not the inner part of another control (the
// box inside a date box or a list).
bool Alcanzable(const QWidget* w, const QWidget* ventana) {
    return w->isEnabled() && w->isVisibleTo(ventana) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// An option the clerk reaches through the chosen one of its group: an
// unchecked button of an exclusive group that has a chosen button (the
// focus on it, Space would change the choice).
bool OpcionNoElegida(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable() || b->isChecked()) return false;
    if (const QButtonGroup* g = b->group()) return g->exclusive() && g->checkedButton();
    if (!b->autoExclusive() || !b->parentWidget()) return false;
    for (const QAbstractButton* otro : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (otro != b && otro->autoExclusive() && !otro->group() && otro->isChecked()) return true;
    return false;
}

}  // namespace

QWidget* Ventana::PrimerControl() const {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && Alcanzable(w, this) && !OpcionNoElegida(w)) return w;
    return nullptr;
}

void Ventana::DoyFocoInicial() {
    // A control the window gave the focus to itself keeps it.
    if (QWidget* f = focusWidget(); f && f != this && isAncestorOf(f) && f->isEnabled() && f->isVisibleTo(this)) return;
    // A child window of the main window opened behind the active one does
    // not take the focus from it: it gets it when the clerk brings it up.
    for (QWidget* w = parentWidget(); w && !isWindow(); w = w->parentWidget())
        if (auto* marco = qobject_cast<QMdiSubWindow*>(w)) {
            if (marco->mdiArea() && marco->mdiArea()->activeSubWindow() != marco) return;
            break;
        }
    if (QWidget* primero = PrimerControl()) primero->setFocus(Qt::TabFocusReason);
}

void Ventana::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!activada_) {
        QPointer<Ventana> yo(this);
        QTimer::singleShot(0, this, [yo] {
            if (yo) yo->Activar();
        });
    }
}

void Ventana::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!CerrarConEscape) {
            e->ignore();
            return;
        }
        // As the close button: the window's own close handling runs first.
        e->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Ventana::CentroEnPantalla() {
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) move(pantalla->availableGeometry().center() - rect().center());
}

int Ventana::AnchoTitulo() const {
    QFont negrita = font();
    negrita.setBold(true);
    return QFontMetrics(negrita).horizontalAdvance(windowTitle()) + 150;
}

void Ventana::TituloEntero(QLayout* disposicion) const {
    disposicion->addItem(new QSpacerItem(AnchoTitulo(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

void Ventana::FijarVistaPreviaTeclas(bool activa) {
    if (activa == vistaPrevia_) return;
    vistaPrevia_ = activa;
    if (activa)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Ventana::eventFilter(QObject* objeto, QEvent* evento) {
    if (vistaPrevia_ && evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto* w = static_cast<QWidget*>(objeto);
        // The key is seen once, where it is first delivered: the window's
        // focus widget (or the window itself when nothing in it has the focus),
        // not again as it climbs to the parents. A window shown inside the
        // main window is not a top-level window of its own: what counts is
        // that the widget lies in it (a dialog it opens is a window apart).
        QWidget* foco = focusWidget();
        const bool mia = w == this || isAncestorOf(w);
        if (mia && w == (foco ? foco : static_cast<QWidget*>(this))) {
            if (TeclaPrevia(static_cast<QKeyEvent*>(evento))) return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

namespace {

bool CierraHija(const QKeyEvent* k) {
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    return m == Qt::ControlModifier && (k->key() == Qt::Key_F4 || k->key() == Qt::Key_W);
}

bool PulsaBoton(const QKeyEvent* k) {
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    return m == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter);
}

// A button the focus is on that Enter presses: a push or tool button (not a
// check box or an option, which Space changes).
QAbstractButton* BotonPulsable(QObject* objeto) {
    auto* b = qobject_cast<QAbstractButton*>(objeto);
    if (!b || b->isCheckable() || !b->hasFocus() || !b->isEnabled() || !b->isVisible()) return nullptr;
    return b;
}

// What Ctrl+F4 and Ctrl+W close: the active child window of the main window
// in front, or the dialog or window of the program in front (never the main
// window itself).
QWidget* HijaACerrar() {
    QWidget* activa = QApplication::activeWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) activa = modal;
    if (!activa) return nullptr;
    if (auto* principal = qobject_cast<QMainWindow*>(activa)) {
        if (auto* area = qobject_cast<QMdiArea*>(principal->centralWidget())) return area->activeSubWindow();
        return nullptr;
    }
    const Qt::WindowType tipo = activa->windowType();
    if (tipo != Qt::Window && tipo != Qt::Dialog) return nullptr;
    return activa;
}

// The list box whose open list `objeto` lies in (the list is a window of
// its own, a child of the box); null when it lies in none.
QComboBox* ListaAbiertaDe(QObject* objeto) {
    for (QWidget* w = qobject_cast<QWidget*>(objeto); w; w = w->parentWidget())
        if (auto* c = qobject_cast<QComboBox*>(w)) return w != objeto && c->view() && c->view()->isVisible() ? c : nullptr;
    return nullptr;
}

// Tab and Shift+Tab in an open list box's list: the item marked is taken as
// Enter takes it, and the focus moves on from the box (the list would keep
// them otherwise).
bool TabEnListaAbierta(QObject* objeto, const QKeyEvent* k) {
    if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) return false;
    QComboBox* c = ListaAbiertaDe(objeto);
    if (!c) return false;
    const QModelIndex marcado = c->view()->currentIndex();
    c->hidePopup();
    if (marcado.isValid() && (marcado.flags() & Qt::ItemIsEnabled)) {
        c->setCurrentIndex(marcado.row());
        emit c->activated(marcado.row());
        emit c->textActivated(c->itemText(marcado.row()));
    }
    QKeyEvent tab(QEvent::KeyPress, k->key(), k->modifiers());
    QApplication::sendEvent(c, &tab);
    return true;
}

class TeclasComunes : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride) || !objeto->isWidgetType())
            return QObject::eventFilter(objeto, evento);
        auto* k = static_cast<QKeyEvent*>(evento);
        if (tipo == QEvent::KeyPress && TabEnListaAbierta(objeto, k)) return true;
        // The key goes to the widget with the focus: seen there once, not as
        // it climbs to the parents.
        if (objeto != QApplication::focusWidget() && !(QApplication::focusWidget() == nullptr && static_cast<QWidget*>(objeto)->isWindow()))
            return QObject::eventFilter(objeto, evento);
        if (CierraHija(k)) {
            // Taken before any shortcut of a frame or a control.
            if (tipo == QEvent::ShortcutOverride) {
                k->accept();
                return true;
            }
            if (QWidget* hija = HijaACerrar()) {
                QPointer<QWidget> viva(hija);
                QTimer::singleShot(0, hija, [viva] {
                    if (viva) viva->close();
                });
            }
            return true;
        }
        if (tipo == QEvent::KeyPress && PulsaBoton(k) && !k->isAutoRepeat())
            if (QAbstractButton* b = BotonPulsable(objeto)) {
                b->click();
                return true;
            }
        return QObject::eventFilter(objeto, evento);
    }
};

}  // namespace

void InstaloTeclasComunes() {
    static QPointer<TeclasComunes> teclas;
    if (teclas || !qApp) return;
    teclas = new TeclasComunes(qApp);
    qApp->installEventFilter(teclas);
}

bool PideEleccion(const QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease)
        return static_cast<const QMouseEvent*>(evento)->button() == Qt::LeftButton;
    if (evento->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<const QKeyEvent*>(evento);
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
    case Qt::Key_Space: return m == Qt::NoModifier;
    case Qt::Key_Down: return m == Qt::AltModifier;
    default: return false;
    }
}
