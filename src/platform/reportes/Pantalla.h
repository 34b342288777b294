#pragma once
// The platform's services on screen: the message boxes (Mensajes.h), the
// report engine's preview, printer and progress windows (MotorReportes.h)
// and the windows' font. The rules reach them only through those two
// interfaces; this library installs them when it is loaded, and main.cpp
// calls InstaloPantalla as well, so a static build links them in.
void InstaloPantalla();

// Makes the program's font (Letra.h) the windows' font, with the same
// substitutions of "Arial" and "MS Sans Serif". Call once the QApplication
// exists (main and the tests).
void FijarLetraPrograma();
