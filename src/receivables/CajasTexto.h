#pragma once
// The text boxes of the entry dialogs: one-line boxes and note boxes of
// several lines, addressed alike, with the key filters of amount and digit
// boxes.
#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

// A note box: several lines, a vertical scroll bar, at most `máximo` characters.
class CajaNota : public QPlainTextEdit {
public:
    explicit CajaNota(QWidget* padre, int máximo = 200);
    int Máximo() const { return máximo_; }

private:
    int máximo_;
};

enum class TeclasCaja {
    Monto,      // digits, ",", "." and Backspace
    Dígitos,    // digits and Backspace
    Cualquiera, // nothing filtered
};

// Drops the typed, pasted or dropped text that the class does not take.
// Navigation and editing keys and shortcuts pass (Tab, Shift+Tab, arrows,
// Home, End, Delete, Backspace, Ctrl+A/C/V/X/Z); typing over a selection
// replaces it.
void FiltroTeclas(QWidget* caja, TeclasCaja clase);
// Whether a typed character passes a class (Backspace is character 8).
bool TeclaAceptada(TeclasCaja clase, QChar c);

// The text of a box of either kind, and setting it.
QString TextoDeCaja(const QWidget* caja);
void FijoTextoDeCaja(QWidget* caja, const QString& texto);
