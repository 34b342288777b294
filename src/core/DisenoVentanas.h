#pragma once
// Small builders of the windows' controls: places given in twips, as the
// windows were designed, and named labels, buttons and date pickers.
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class SelectorFecha;

// A rectangle given in twips (15 per pixel).
QRect Lugar(int x, int y, int ancho, int alto);
// A label named `nombre` at `lugar`; centrada: its text centred.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, QRect lugar, bool centrada = false);
// A button named `nombre` with its tool tip, never the default button.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda, QRect lugar);
// A date picker named `nombre` at `lugar`.
SelectorFecha* NuevaFecha(QWidget* padre, const char* nombre, QRect lugar);
