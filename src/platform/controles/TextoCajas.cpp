/*
 * Strips control characters from text as the user edits the boxes of a window. LimpioCajas walks
 * every line edit, plain-text edit and rich-text edit under a root, marks each with a property and
 * connects a cleaner. One-line boxes clean on textEdited, so only user edits are touched;
 * multi-line boxes clean on any textChanged, keeping line breaks.
 */
#include "platform/controles/TextoCajas.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextoCajas {

namespace {

// Name of the dynamic property that marks a box as already connected.
const char* const kMarca = "halvendaSinControles";

bool Control(char16_t u) { return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029; }

// A one-line box is cleaned after each edit of the user (typing, pasting,
// dropping); text the program puts in it (a raw scale reading) is left alone.
void LimpioAlEditar(QLineEdit* caja) {
    QObject::connect(caja, &QLineEdit::textEdited, caja, [caja](const QString& texto) {
        const QString limpio = SinControles(texto);
        if (limpio == texto) return;
        const int posicion = caja->cursorPosition();
        // The cursor moves back by the characters dropped before it: "a\x01b" with the cursor at 3
        // cleans to "ab", antes is 1, so the cursor lands at 2.
        const int antes = int(texto.left(posicion).size() - SinControles(texto.left(posicion)).size());
        caja->setText(limpio);
        caja->setCursorPosition(qMax(0, posicion - antes));
    });
}

template <class Caja>
void LimpioVariasLineas(Caja* caja) {
    QObject::connect(caja, &Caja::textChanged, caja, [caja] {
        const QString texto = caja->toPlainText();
        const QString limpio = SinControles(texto, true);
        if (limpio == texto) return;
        // setPlainText emits textChanged again, but the text is clean by then, so the nested call
        // returns at once; the cursor goes to the end wherever the edit was.
        caja->setPlainText(limpio);
        auto cursor = caja->textCursor();
        cursor.movePosition(QTextCursor::End);
        caja->setTextCursor(cursor);
    });
}

bool Marco(QObject* caja) {
    // A marked box returns false, so running LimpioCajas again never connects a second cleaner.
    if (caja->property(kMarca).toBool()) return false;
    caja->setProperty(kMarca, true);
    return true;
}

}  // namespace

QString SinControles(const QString& texto, bool variasLineas) {
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        const bool salto = u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
        if (salto) {
            // "\r\n" is one break: the "\n" is skipped, so it yields a single blank or newline.
            if (u == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') ++i;
            r += variasLineas ? QChar(u'\n') : QChar(u' ');
        } else if (u == u'\t') {
            r += QChar(u' ');
        } else if (!Control(u)) {
            r += texto[i];
        }
    }
    return r;
}

void LimpioCajas(QWidget* raiz) {
    if (!raiz) return;
    for (QLineEdit* caja : raiz->findChildren<QLineEdit*>()) {
        // The inner box of a date or number spinner keeps its own rules.
        if (qobject_cast<QAbstractSpinBox*>(caja->parentWidget()) || !Marco(caja)) continue;
        LimpioAlEditar(caja);
    }
    for (QPlainTextEdit* caja : raiz->findChildren<QPlainTextEdit*>())
        if (Marco(caja)) LimpioVariasLineas(caja);
    for (QTextEdit* caja : raiz->findChildren<QTextEdit*>())
        if (Marco(caja)) LimpioVariasLineas(caja);
}

}  // namespace TextoCajas
