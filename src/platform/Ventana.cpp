#include "platform/Ventana.h"

#include "platform/CajaNombre.h"
#include "platform/TextoCajas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

Ventana::Ventana(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Ventana::Activar() {
    if (activada_) return;
    activada_ = true;
    // Typed and pasted texts reach the program without control characters.
    TextoCajas::LimpioCajas(this);
    PrimeraActivación();
    TextoCajas::LimpioCajas(this);
    // Names show from their start, whole in a tooltip where their box cuts them.
    NombresEnteros(this);
}

void Ventana::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (isWindow() && !e->spontaneous()) ColocoEnPantalla();
    if (!activada_) {
        QPointer<Ventana> yo(this);
        QTimer::singleShot(0, this, [yo] {
            if (yo) yo->Activar();
        });
    }
}

void Ventana::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && !CerrarConEscape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Ventana::ColocoEnPantalla() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen* pantalla = screen();
    if (!pantalla) return;
    const QRect libre = pantalla->availableGeometry();
    const QRect marco = frameGeometry();
    QPoint p = marco.topLeft();
    // A window placed at a point of its own opens at that point of the main
    // window's work area, clear of its menu and tool bars.
    auto* dueño = parentWidget() ? qobject_cast<QMainWindow*>(parentWidget()->window()) : nullptr;
    if (dueño && dueño->isVisible() && dueño->centralWidget()) {
        QRect trabajo(dueño->centralWidget()->mapToGlobal(QPoint(0, 0)), dueño->centralWidget()->size());
        if (const QWidget* menú = dueño->menuWidget(); menú && menú->isVisible())
            trabajo.setTop(std::max(trabajo.top(), menú->mapToGlobal(QPoint(0, menú->height())).y()));
        if (marco.top() < trabajo.top())
            p = trabajo.topLeft() + QPoint(std::max(0, p.x() - libre.left()), std::max(0, p.y() - libre.top()));
    }
    // Whole inside the screen's free area where it fits, its title bar always in sight.
    p.setX(std::max(libre.left(), std::min(p.x(), libre.right() + 1 - marco.width())));
    p.setY(std::max(libre.top(), std::min(p.y(), libre.bottom() + 1 - marco.height())));
    if (p != marco.topLeft()) move(p);
}

void Ventana::CentroEnPantalla() {
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) move(pantalla->availableGeometry().center() - rect().center());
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
        const bool mía = w == this || isAncestorOf(w);
        if (mía && w == (foco ? foco : static_cast<QWidget*>(this))) {
            if (TeclaPrevia(static_cast<QKeyEvent*>(evento))) return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
