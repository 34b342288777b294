#pragma once
// The key filter of number boxes (amounts, digits): typed, pasted and
// dropped text all pass the same check. Only printable characters are
// filtered; navigation and editing keys (Tab, Shift+Tab, arrows, Home, End,
// Delete, Backspace) and shortcuts (Ctrl+A/C/V/X/Z) reach the box, so a
// clerk can leave it by keyboard and type over a selection.
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace filtro_cajas {

// The characters an amount box takes: digits, "," and ".".
inline const QString kMonto = QStringLiteral("0123456789,.");
// The characters a digit box takes.
inline const QString kDigitos = QStringLiteral("0123456789");

// Whether a key press types text that the filter judges: false for keys that
// type nothing or a control character (Enter, Tab, Esc), and for shortcuts.
// A line box's filter lets Enter through (it accepts the window); a note
// box's refuses the line break it would type.
bool EscribeTexto(const QKeyEvent& e);
// Whether every character of a text is among the admitted ones.
bool TextoAdmitido(const QString& texto, const QString& admitidos);

// Installs the filter on a line box (typed, pasted and dropped text) or a
// note box (typed text). A refused key or paste changes nothing and calls
// `alRechazar` when one is given.
void Instalar(QWidget* caja, const QString& admitidos, std::function<void()> alRechazar = {});

}  // namespace filtro_cajas
