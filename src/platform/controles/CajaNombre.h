#pragma once
// A name in a one-line box shows from its first character whenever it is
// not being typed in, and while the box is too narrow to hold it the whole
// name is the box's tooltip. The windows apply it to every box once they are
// first shown; MuestroNombre sets a name into a box at any time.
#include <QString>

class QLineEdit;
class QWidget;

// Sets `nombre` into the box, shown from its start, with its tooltip kept.
void MuestroNombre(QLineEdit* caja, const QString& nombre);

// Keeps every one-line box under `raíz` so: a text the program sets shows
// from its start, focus or not (unless it answers a key the user pressed in
// the box), as does the box's text when the focus leaves it (not for a
// message or a popup) and when the keyboard brings the focus to it (its
// text selected as Qt does, seen from its start), and the tooltip holds the
// whole text while the box cuts it, as its first line (the box's own tooltip
// follows it, and is the whole tooltip while the text fits). Boxes
// that already have it are skipped, so it can run again.
void NombresEnteros(QWidget* raiz);

// True when the box shows its whole text at its present width.
bool CabeEnCaja(const QLineEdit* caja);
