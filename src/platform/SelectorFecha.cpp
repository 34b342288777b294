/*
 * A date box that reports keys to its windows as numeric codes. event() reports a plain Tab before
 * Qt moves the focus. keyPressEvent reports the other keys, and it consumes Enter after committing
 * the typed text. keyReleaseEvent reports releases through Tecla2. It starts on Hoy() and shows
 * the calendar popup.
 */
#include "platform/SelectorFecha.h"

#include "platform/Reloj.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace {

int CódigoTecla(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default:
        if (!e->text().isEmpty()) return e->text().at(0).unicode();
        // Keys with no text report their Qt key code cut to its low 16 bits.
        return e->key() & 0xFFFF;
    }
}

}  // namespace

SelectorFecha::SelectorFecha(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setDate(Hoy());
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] { emit Aviso(); });
}

void SelectorFecha::SetValue(const QDate& fecha) {
    if (fecha.isValid()) setDate(fecha);
}

void SelectorFecha::SetValue(const QString& texto) {
    // "d/M/yyyy" accepts one- or two-digit days and months; the year must have four digits.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
    if (d.isValid()) setDate(d);
}

QString SelectorFecha::Texto() const { return date().toString(QStringLiteral("dd/MM/yyyy")); }

void SelectorFecha::keyPressEvent(QKeyEvent* e) {
    const int código = CódigoTecla(e);
    if (código == 9) {  // reported by event()
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (código == 13) {
        // The typed date counts before the window hears Enter; Enter belongs
        // to the window's handler and never presses a default button.
        interpretText();
        emit Tecla(13);
        e->accept();
        return;
    }
    emit Tecla(código);
    QDateEdit::keyPressEvent(e);
}

void SelectorFecha::keyReleaseEvent(QKeyEvent* e) {
    emit Tecla2(CódigoTecla(e));
    QDateEdit::keyReleaseEvent(e);
}

bool SelectorFecha::event(QEvent* e) {
    // Tab moves the focus before keyPressEvent would see it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift+Tab and Ctrl+Tab are passed on unreported.
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            emit Tecla(9);
            emit Salto();
        }
    }
    return QDateEdit::event(e);
}
