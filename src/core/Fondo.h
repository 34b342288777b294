#pragma once
// The main window's background picture and the program's icon, drawn in code.
#include <QIcon>
#include <QImage>

// The main window's decorative background, drawn at `tamano` (its design is
// 2550 x 1650 pixels, TamanoFondoPrincipal; shown keeping that proportion).
QSize TamanoFondoPrincipal();
QImage FondoPrincipal(const QSize& tamano);
// The application icon.
QIcon IconoPrograma();
