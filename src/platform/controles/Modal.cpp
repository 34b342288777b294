#include "platform/controles/Modal.h"

#include "platform/controles/Ventana.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {
ManejadorModal& Manejador() {
    static ManejadorModal m;
    return m;
}
}  // namespace

namespace {

// The windows of the program a clerk sees as windows (not menus, tooltips or
// combo lists), shown now.
QList<QPointer<QWidget>> VentanasAbiertas() {
    QList<QPointer<QWidget>> abiertas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType tipo = w->windowType();
        if (w->isVisible() && (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet)) abiertas << w;
    }
    return abiertas;
}

// The child window the clerk acted in: the active one, unless the child
// window active just before it is disabled now (the program disables a
// window while it works; Qt then moves the focus out of it, into another
// child window, which becomes the active one without the clerk's doing).
QMdiSubWindow* HijaDelEmpleado(QMdiArea* area) {
    QMdiSubWindow* activa = area->activeSubWindow();
    const QList<QMdiSubWindow*> historia = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (activa && historia.size() >= 2 && historia.last() == activa) {
        QMdiSubWindow* anterior = historia.at(historia.size() - 2);
        if (anterior->isVisible() && anterior->widget() && !anterior->widget()->isEnabled()) return anterior;
    }
    return activa;
}

// The main window while it is shown.
QWidget* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

FrenteAlCerrar::FrenteAlCerrar(QWidget* dueno) {
    if (!dueno) dueno = QApplication::activeWindow();
    // Right after another dialog closed the manager may not have activated
    // any window yet: a message then belongs to the main window.
    if (!dueno) dueno = Principal();
    if (!dueno) return;
    ventana_ = dueno->window();
    abiertas_ = VentanasAbiertas();
    for (QWidget* w = dueno; w && !w->isWindow(); w = w->parentWidget())
        if (auto* m = qobject_cast<QMdiSubWindow*>(w)) {
            hija_ = m;
            break;
        }
    // Owned by the main window itself (a message): the child window the clerk acted in.
    if (auto* principal = qobject_cast<QMainWindow*>(ventana_.data()); principal && !hija_)
        if (auto* area = qobject_cast<QMdiArea*>(principal->centralWidget())) hija_ = HijaDelEmpleado(area);
}

namespace {

// A window shown now that was not shown when the dialog opened: one the
// caller opened since (a preview, a message of its own).
bool AbiertaDespues(const QList<QPointer<QWidget>>& abiertas, const QWidget* ventana) {
    for (const QPointer<QWidget>& w : VentanasAbiertas())
        if (w != ventana && !abiertas.contains(w)) return true;
    return false;
}

// True once the window that opened a dialog is in front again: active, and
// its child window the main window's active one with the focus in it; or
// once the caller opened another window, which keeps the front.
bool Devuelvo(const QPointer<QWidget>& ventana, const QPointer<QMdiSubWindow>& hija,
              const QList<QPointer<QWidget>>& abiertas) {
    // A window of its own is brought back by the manager (the dialog is its
    // transient); a child window of the main window is the program's to bring back.
    if (!ventana || !ventana->isVisible() || !hija) return true;
    // Another dialog the window opened since is the one in front.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != ventana) return true;
    const bool otra = AbiertaDespues(abiertas, ventana);
    bool hecho = true;
    // The child window that opened the dialog is the main window's active one,
    // and the focus goes back into it (given when the manager activates the
    // main window again, not to a widget of another child window).
    if (hija->isVisible() && hija->mdiArea()) {
        if (hija->mdiArea()->activeSubWindow() != hija) hija->mdiArea()->setActiveSubWindow(hija);
        QWidget* w = hija->widget();
        if (w && !w->isAncestorOf(ventana->focusWidget())) {
            // A window disabled while its dialog was up takes the focus once enabled again.
            if (w->isEnabled()) {
                // The control the clerk was in, not one Qt moved the focus to.
                QWidget* destino = nullptr;
                if (auto* v = qobject_cast<Ventana*>(w)) destino = v->FocoEmpleado();
                if (!destino) destino = w->focusWidget() ? w->focusWidget() : w;
                destino->setFocus(Qt::OtherFocusReason);
            }
            hecho = w->isAncestorOf(ventana->focusWidget());
        }
    }
    // A window opened since keeps the front; the child window is the main
    // window's active one, with the focus, when the clerk comes back to it.
    if (otra) return hecho;
    if (!ventana->isActiveWindow()) {
        ventana->raise();
        ventana->activateWindow();
    }
    return hecho && ventana->isActiveWindow() && hija->mdiArea() && hija->mdiArea()->activeSubWindow() == hija;
}

// Watches, for a moment after a dialog or a preview closed, the window that
// opened it: until the manager has activated it again and its child window
// has the focus back. The caller may keep that window disabled a while
// after the dialog (a print waits seconds before and after its preview):
// the moment counts from when it is enabled again, so the focus goes back
// into it then, not into the child window Qt moved it to.
class Regreso : public QObject {
public:
    Regreso(QWidget* ventana, QMdiSubWindow* hija, QList<QPointer<QWidget>> abiertas)
        : QObject(ventana), ventana_(ventana), hija_(hija), contenido_(hija ? hija->widget() : nullptr),
          abiertas_(std::move(abiertas)) {
        setObjectName(QStringLiteral("RegresoAlFrente"));
        ventana->installEventFilter(this);
        if (hija && hija->widget()) hija->widget()->installEventFilter(this);
        if (hija) QObject::connect(hija, &QObject::destroyed, this, &QObject::deleteLater);
        plazo_.setSingleShot(true);
        plazo_.setInterval(2000);
        QObject::connect(&plazo_, &QTimer::timeout, this, [this] {
            if (!Deshabilitada()) deleteLater();
        });
        plazo_.start();
        QTimer::singleShot(0, this, [this] { Miro(); });
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::EnabledChange) {
            if (evento->type() == QEvent::EnabledChange && !Deshabilitada()) plazo_.start();
            QTimer::singleShot(0, this, [this] { Miro(); });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool Deshabilitada() const { return contenido_ && !contenido_->isEnabled(); }
    void Miro() {
        if (Devuelvo(ventana_, hija_, abiertas_)) deleteLater();
    }
    QPointer<QWidget> ventana_;
    QPointer<QMdiSubWindow> hija_;
    QPointer<QWidget> contenido_;  // the child window's own window
    QList<QPointer<QWidget>> abiertas_;
    QTimer plazo_;
};

}  // namespace

FrenteAlCerrar::~FrenteAlCerrar() {
    // Once the caller is done with what the dialog returned (it may focus a
    // control of its own, or keep itself disabled a while), not before.
    if (ventana_ && hija_) new Regreso(ventana_, hija_, abiertas_);
}

int MostrarModal(QDialog& dialogo) {
    // When it closes, the window that opened it comes back to the front.
    FrenteAlCerrar frente(dialogo.parentWidget());
    if (Manejador()) {
        // The handler gets the dialog as it is when shown: run its first activation.
        if (auto* v = qobject_cast<Ventana*>(&dialogo)) v->Activar();
        ManejadorModal m = Manejador();
        return m(dialogo);
    }
    return dialogo.exec();
}

ManejadorModal FijarManejadorModal(ManejadorModal manejador) {
    ManejadorModal anterior = std::move(Manejador());
    Manejador() = std::move(manejador);
    return anterior;
}
