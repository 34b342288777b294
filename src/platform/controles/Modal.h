#pragma once
// Every window the program shows modally goes through MostrarModal, so a
// test can stand in for the user: it gets the real dialog, fills or clicks
// it, and returns what exec() would have returned.
#include <QDialog>
#include <QPointer>
#include <functional>

class QMdiSubWindow;

using ManejadorModal = std::function<int(QDialog&)>;

// Shows the dialog modally (exec()) unless a test replaced the handler.
int MostrarModal(QDialog& dialogo);
// Replaces the handler (an empty function restores exec()). Returns the old one.
ManejadorModal FijarManejadorModal(ManejadorModal manejador);

// Held while a dialog or a report preview is shown (the one rule of what is
// in front after either closes): when it ends, a child window of the main
// window that opened it (`dueño`, or the active window when there is no
// owner) is the main window's active child again, with the focus, once the
// window manager has activated the main window, not an older child window
// that held the main window's focus before (a window of its own is brought
// back by the manager, whose transient the dialog is). A dialog owned by the
// main window itself (a message) brings back the child window the clerk
// acted in: the one the program disabled while it works, when Qt moved the
// focus from it to another child. A window the caller opens meanwhile (a
// preview, another message) stays in front: the main window is not raised
// over it. A child window the caller keeps disabled a while (a print's waits)
// gets the focus back once it is enabled again.
class FrenteAlCerrar {
public:
    explicit FrenteAlCerrar(QWidget* dueno);
    ~FrenteAlCerrar();
    FrenteAlCerrar(const FrenteAlCerrar&) = delete;
    FrenteAlCerrar& operator=(const FrenteAlCerrar&) = delete;

private:
    QPointer<QWidget> ventana_;
    QPointer<QMdiSubWindow> hija_;
    QList<QPointer<QWidget>> abiertas_;  // the windows shown when the dialog opened
};
