#include "receivables/CajasTexto.h"

#include "platform/FiltroCajas.h"

#include <QLineEdit>

CajaNota::CajaNota(QWidget* padre, int máximo) : QPlainTextEdit(padre), máximo_(máximo) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = toPlainText();
        if (t.size() <= máximo_) return;
        const QSignalBlocker b(this);
        setPlainText(t.left(máximo_));
        moveCursor(QTextCursor::End);
    });
}

bool TeclaAceptada(TeclasCaja clase, QChar c) {
    switch (clase) {
    case TeclasCaja::Cualquiera:
        return true;
    case TeclasCaja::Monto:
        return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.') || c == QChar(8);
    case TeclasCaja::Dígitos:
        return c.isDigit() || c == QChar(8);
    }
    return true;
}

void FiltroTeclas(QWidget* caja, TeclasCaja clase) {
    if (!caja || clase == TeclasCaja::Cualquiera) return;
    filtro_cajas::Instalar(caja, clase == TeclasCaja::Monto ? filtro_cajas::kMonto : filtro_cajas::kDígitos);
}

QString TextoDeCaja(const QWidget* caja) {
    if (auto* l = qobject_cast<const QLineEdit*>(caja)) return l->text();
    if (auto* n = qobject_cast<const QPlainTextEdit*>(caja)) return n->toPlainText();
    return {};
}

void FijoTextoDeCaja(QWidget* caja, const QString& texto) {
    if (auto* l = qobject_cast<QLineEdit*>(caja))
        l->setText(texto);
    else if (auto* n = qobject_cast<QPlainTextEdit*>(caja))
        n->setPlainText(texto);
}
