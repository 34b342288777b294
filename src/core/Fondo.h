#pragma once
// The main window's background picture and the program's icon, drawn in code.
#include <QIcon>
#include <QImage>

// The main window's decorative background (2550 x 1650 pixels).
QImage FondoPrincipal();
// The application icon.
QIcon IconoPrograma();
