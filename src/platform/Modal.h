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

// Held while a dialog is shown: when it ends, the window that opened the
// dialog (`dueño`'s window, or the active one when there is no owner) is
// the one in front, and a child window of the main window that opened it
// is the main window's active child, whatever the window manager chose.
class FrenteAlCerrar {
public:
    explicit FrenteAlCerrar(QWidget* dueño);
    ~FrenteAlCerrar();
    FrenteAlCerrar(const FrenteAlCerrar&) = delete;
    FrenteAlCerrar& operator=(const FrenteAlCerrar&) = delete;

private:
    QPointer<QWidget> ventana_;
    QPointer<QMdiSubWindow> hija_;
};
