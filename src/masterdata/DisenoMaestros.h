#pragma once
// Layout helpers of the master-data windows: places given in twips, as the
// windows were designed, and their common look.
#include "core/DisenoVentanas.h"

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// Fixed size in twips, font Arial 8.25, light grey background, fixed border.
void AplicoEstiloMaestro(QWidget* ventana, int ancho = 0, int alto = 0);
// A button that Enter in a box never presses (no default button).
QPushButton* NuevoBotón(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = QString());
// A label named `nombre` at a place (twips); con borde: a single border.
QLabel* NuevaEtiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& lugar, bool conBorde = false);
// An option button named `nombre` at a place (twips), disabled until an edit begins.
QRadioButton* NuevaOpción(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar);
