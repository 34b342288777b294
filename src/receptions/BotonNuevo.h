#pragma once
// The "+" button of the register windows, and the wiring of their controls.
#include <QString>

#include <functional>

class Grilla;
class QLineEdit;
class QPushButton;
class QWidget;
class SelectorFecha;

// The light blue "+" button named Command1 (a green plus picture), with its
// tool tip, never the default button; Insert presses it.
QPushButton* BotonNuevo(QWidget* padre, const QString& ayuda);

// The look of a register window: a resizable dialog with the minimize and
// maximize buttons, Arial 8.25 on light gray, tracking the mouse.
void AspectoRegistro(QWidget* ventana);

// The controls every register window has: the list, the edit box over it,
// the two dates and the "+" button.
struct ControlesRegistro {
    Grilla* grilla;
    QLineEdit* casilla;
    SelectorFecha* desde;
    SelectorFecha* hasta;
    QPushButton* nuevo;
};
// What the window does on them: hide the edit box, act on a clicked row,
// "+", and list the dates again.
struct AccionesRegistro {
    std::function<void()> ocultoCasilla;
    std::function<void()> clickFila;
    std::function<void()> clickNuevo;
    std::function<void()> monto;
};
// Sends the keys of the edit box and dates to `ventana`'s event filter; a
// click on the header row acts on no row (it only hides the edit box), Enter
// on a data row acts as a click on its current cell, a scroll hides the edit
// box, and Enter in a date lists again.
void ConectoRegistro(QWidget* ventana, const ControlesRegistro& c, const AccionesRegistro& a);
