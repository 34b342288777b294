#pragma once
// The pictures of the core windows, drawn in code.
#include <QIcon>
#include <QImage>

// The main window's decorative background (2550 x 1650 pixels).
QImage FondoPrincipal();
// The application icon.
QIcon IconoPrograma();
// The picture of an accept button (a check mark).
QIcon IconoAceptar();
