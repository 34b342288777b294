#pragma once
// The text boxes of the entry dialogs: one-line boxes and note boxes of
// several lines, addressed alike. Amount and digit boxes keep what was typed
// or pasted as it was: their text is judged whole when the entry is
// confirmed, and refused there with a message that names the box, so a
// dropped sign, letter or mark never turns the text into another number.
#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

// A note box: several lines, a vertical scroll bar, at most `máximo` characters.
class CajaNota : public QPlainTextEdit {
public:
    explicit CajaNota(QWidget* padre, int maximo = 200);
    int Maximo() const { return maximo_; }

private:
    int maximo_;
};

// The text of a box of either kind, and setting it.
QString TextoDeCaja(const QWidget* caja);
void FijoTextoDeCaja(QWidget* caja, const QString& texto);
