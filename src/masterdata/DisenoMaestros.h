#pragma once
// Layout helpers of the master-data windows: places given in twips, as the
// windows were designed, and their common look.
#include "core/DisenoVentanas.h"

#include <QRect>
#include <QString>
#include <initializer_list>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// Fixed size in twips, font Arial 8.25, light grey background, fixed border.
void AplicoEstiloMaestro(QWidget* ventana, int ancho = 0, int alto = 0);
// A button that Enter in a box never presses (no default button).
QPushButton* NuevoBoton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = QString());
// A label named `nombre` at a place (twips); con borde: a single border.
QLabel* NuevaEtiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& lugar, bool conBorde = false);
// An option button named `nombre` at a place (twips), disabled until an edit begins.
QRadioButton* NuevaOpcion(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar);
// The contributor-type list (TiposContribuyente), nothing chosen, disabled until an edit begins.
QComboBox* NuevoTipoContribuyente(QWidget* padre, const char* nombre, const QRect& lugar);
// A titled frame named `nombre`.
QGroupBox* NuevoMarco(QWidget* padre, const char* nombre, const QString& titulo, const QRect& lugar);
// The option buttons in each frame exclude one another.
void AgrupoOpciones(std::initializer_list<QGroupBox*> marcos);
// Ctrl+PgDown and Ctrl+PgUp anywhere in the window show the next and the
// previous visible page of `pestanas`, as a click on its tab does (the tab
// widget alone takes them only while a box of its own has the focus).
void TeclasPestanas(QWidget* ventana, QTabWidget* pestanas);
