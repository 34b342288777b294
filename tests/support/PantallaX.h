#pragma once
// A display of its own for the tests that need a window manager (Xvfb and
// openbox), and the X utilities run on it.
#include <QString>
#include <QStringList>

// One command of the X utilities (xprop, xwininfo) on the test's display;
// its output (empty when it could not be run).
QString SalidaX(const QString& programa, const QStringList& argumentos);

// Whether a window manager runs on the display.
bool HayManejador(const QString& pantalla);

// Xvfb (1366 x 768) and openbox on a display Xvfb finds free, ended by a
// watcher when this process ends (however it ends): the window manager
// frames and activates windows as the clerk's desktop does. The display's
// name, or empty (with the two programs' output as a warning).
QString ArrancoPantalla();

// Before the application exists: the display HALVENDA_PANTALLA names, or one
// of its own (ArrancoPantalla), becomes the test's, on Qt's xcb platform.
// Without one the test runs where it is and says so in its first case.
void TomoPantallaConManejador();
