/*
 * Cuts a note box's text back to its maximum after every change, and reads or sets the text of a
 * one-line box or a note box alike.
 */
#include "receivables/CajasTexto.h"

#include <QLineEdit>

CajaNota::CajaNota(QWidget* padre, int maximo) : QPlainTextEdit(padre), maximo_(maximo) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = toPlainText();
        if (t.size() <= maximo_) return;
        // Blocked so the cut text does not raise textChanged again and re-enter this handler.
        const QSignalBlocker b(this);
        setPlainText(t.left(maximo_));
        moveCursor(QTextCursor::End);
    });
}

QString TextoDeCaja(const QWidget* caja) {
    if (auto* l = qobject_cast<const QLineEdit*>(caja)) return l->text();
    if (auto* n = qobject_cast<const QPlainTextEdit*>(caja)) return n->toPlainText();
    // A widget of neither kind gives empty text.
    return {};
}

void FijoTextoDeCaja(QWidget* caja, const QString& texto) {
    if (auto* l = qobject_cast<QLineEdit*>(caja))
        l->setText(texto);
    else if (auto* n = qobject_cast<QPlainTextEdit*>(caja))
        n->setPlainText(texto);
}
