#include "platform/controles/SelectorFecha.h"

#include "platform/controles/Mensajes.h"
#include "platform/serie/Reloj.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSignalBlocker>

namespace {

int CodigoTecla(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default:
        if (!e->text().isEmpty()) return e->text().at(0).unicode();
        return e->key() & 0xFFFF;
    }
}

constexpr int kLargoMaximo = 10;  // "dd/MM/yyyy"

bool EsTecleable(QChar c) { return c.isDigit() && c.unicode() < 0x80 ? true : c == QLatin1Char('/'); }

// The date of a typed text, or an invalid date.
QDate FechaTecleada(const QString& t) {
    if (t.contains(QLatin1Char('/'))) {
        const QStringList partes = t.split(QLatin1Char('/'));
        if (partes.size() != 3 || partes[2].size() != 4 || partes[0].isEmpty() || partes[0].size() > 2 ||
            partes[1].isEmpty() || partes[1].size() > 2)
            return {};
        return QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    }
    if (t.size() != 8) return {};
    return QDate::fromString(t, QStringLiteral("ddMMyyyy"));
}

// A refused text as the message quotes it: short, without control characters.
QString Mostrable(const QString& t) {
    QString r;
    for (QChar c : t.left(kLargoMaximo * 2)) r += c.isPrint() ? c : QLatin1Char('?');
    if (t.size() > kLargoMaximo * 2) r += QStringLiteral("...");
    return r;
}

}  // namespace

SelectorFecha::SelectorFecha(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setDate(Hoy());
    // Dropped text would skip the check of typed text.
    lineEdit()->setAcceptDrops(false);
    setAcceptDrops(false);
}

void SelectorFecha::SetValue(const QDate& fecha) {
    if (!fecha.isValid()) return;
    setSpecialValueText(QString());
    setDate(fecha);
}

void SelectorFecha::MostrarTexto(const QString& texto) {
    // The box shows its special text while it holds its least date.
    setSpecialValueText(texto.isEmpty() ? QStringLiteral(" ") : texto);
    setDate(minimumDate());
}

void SelectorFecha::SetValue(const QString& texto) {
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
    if (d.isValid()) setDate(d);
}

QString SelectorFecha::Texto() const { return date().toString(QStringLiteral("dd/MM/yyyy")); }

bool SelectorFecha::TomarTexto(const QString& texto) {
    tecleado_ = texto.trimmed();
    if (tecleado_.isEmpty()) return false;
    return TerminoTecleo();
}

namespace {
// Where each part of "dd/MM/yyyy" starts, and its length.
constexpr int kInicioParte[3] = {0, 3, 6};
constexpr int kLargoParte[3] = {2, 2, 4};
}  // namespace

int SelectorFecha::ParteSeleccionada() const {
    const QLineEdit* caja = lineEdit();
    if (!caja->hasSelectedText()) return -1;
    for (int p = 0; p < 3; ++p)
        if (caja->selectionStart() == kInicioParte[p] && caja->selectedText().size() == kLargoParte[p]) return p;
    return -1;
}

void SelectorFecha::MuestroPartes(bool marcar) {
    QStringList mostradas = partes_;
    if (!digitosParte_.isEmpty()) mostradas[parte_] = digitosParte_;
    const QString texto = mostradas.join(QLatin1Char('/'));
    const QSignalBlocker b(lineEdit());
    lineEdit()->setText(texto);
    int inicio = 0;
    for (int p = 0; p < parte_; ++p) inicio += mostradas[p].size() + 1;
    if (marcar)
        lineEdit()->setSelection(inicio, mostradas[parte_].size());
    else
        lineEdit()->setCursorPosition(inicio + mostradas[parte_].size());
}

void SelectorFecha::CierroParte() {
    if (!digitosParte_.isEmpty()) {
        // A day or month of one digit is that number.
        partes_[parte_] = parte_ < 2 ? digitosParte_.rightJustified(2, QLatin1Char('0')) : digitosParte_;
        digitosParte_.clear();
    }
    if (parte_ < 2) ++parte_;
    MuestroPartes(true);
}

void SelectorFecha::MuestroTecleado() {
    QString mostrado = tecleado_;
    if (!tecleado_.contains(QLatin1Char('/'))) {
        // Digits alone fill the day, the month and the year in order.
        if (mostrado.size() > 4) mostrado.insert(4, QLatin1Char('/'));
        if (mostrado.size() > 2) mostrado.insert(2, QLatin1Char('/'));
    }
    const QSignalBlocker b(lineEdit());
    lineEdit()->setText(mostrado);
    lineEdit()->setCursorPosition(mostrado.size());
}

void SelectorFecha::MuestroFecha() {
    // The box's own parser may have kept parts of a typed text shown: the
    // date is set afresh (without a change reported), then written.
    const QDate fecha = date();
    {
        const QSignalBlocker senales(this);
        setDate(fecha == maximumDate() ? fecha.addDays(-1) : fecha.addDays(1));
        setDate(fecha);
    }
    const QSignalBlocker b(lineEdit());
    lineEdit()->setText(fecha.toString(displayFormat()));
}

bool SelectorFecha::TerminoTecleo() {
    if (porPartes_) {
        // The date the day, month and year make, taken or refused whole.
        porPartes_ = false;
        if (!digitosParte_.isEmpty()) partes_[parte_] = parte_ < 2 ? digitosParte_.rightJustified(2, QLatin1Char('0')) : digitosParte_;
        digitosParte_.clear();
        tecleado_ = partes_.join(QLatin1Char('/'));
    }
    if (tecleado_.isEmpty()) return true;
    const QString t = tecleado_;
    tecleado_.clear();
    bool legible = t.size() <= kLargoMaximo;
    for (QChar c : t) legible = legible && EsTecleable(c);
    const QDate d = legible ? FechaTecleada(t) : QDate();
    if (d.isValid() && d >= minimumDate() && d <= maximumDate()) {
        setDate(d);
        MuestroFecha();
        return true;
    }
    MuestroFecha();
    MsgBox(QStringLiteral("La fecha \"%1\" no es válida. Por favor indíquela como día, mes y año: dd/mm/aaaa.")
               .arg(Mostrable(t)));
    return false;
}

void SelectorFecha::focusOutEvent(QFocusEvent* e) {
    TerminoTecleo();
    QDateEdit::focusOutEvent(e);
}

void SelectorFecha::ConectoCalendario() {
    if (calendarioConectado_) return;
    calendarioConectado_ = true;
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] { emit Aviso(); });
}

// Only a click on the box's arrow opens the calendar.
void SelectorFecha::mousePressEvent(QMouseEvent* e) {
    ConectoCalendario();
    const bool texto = MuestraTexto();
    QDateEdit::mousePressEvent(e);
    // Over a stored text the calendar opens on this month, not on the box's least date.
    if (texto && calendarWidget()->isVisible()) calendarWidget()->setCurrentPage(Hoy().year(), Hoy().month());
}

void SelectorFecha::keyPressEvent(QKeyEvent* e) {
    const int codigo = CodigoTecla(e);
    if (e->matches(QKeySequence::Paste)) {
        emit Tecla(codigo);
        if (const QClipboard* p = QGuiApplication::clipboard()) TomarTexto(p->text());
        e->accept();
        return;
    }
    const QString texto = e->text();
    const bool tecleable = texto.size() == 1 && EsTecleable(texto[0]) &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (tecleable) {
        emit Tecla(codigo);
        // Over a selected part the digits go into that part alone.
        if (!porPartes_ && tecleado_.isEmpty())
            if (const int parte = ParteSeleccionada(); parte >= 0) {
                porPartes_ = true;
                partes_ = date().toString(displayFormat()).split(QLatin1Char('/'));
                parte_ = parte;
                digitosParte_.clear();
            }
        if (porPartes_) {
            if (texto == QLatin1String("/")) {
                CierroParte();
            } else {
                digitosParte_ += texto;
                if (digitosParte_.size() >= kLargoParte[parte_]) {
                    // The year is the last part: once full, the date is taken.
                    if (parte_ == 2) {
                        if (TerminoTecleo()) setSelectedSection(YearSection);
                    } else {
                        CierroParte();
                    }
                } else {
                    MuestroPartes(false);
                }
            }
            e->accept();
            return;
        }
        // Otherwise the typed date is taken whole.
        if (tecleado_.size() < kLargoMaximo) tecleado_ += texto;
        MuestroTecleado();
        e->accept();
        return;
    }
    if (texto.size() == 1 && texto[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Any other character has no place in a date: it is left out.
        emit Tecla(codigo);
        e->accept();
        return;
    }
    if (porPartes_ && (codigo == 8 || codigo == 27)) {
        emit Tecla(codigo);
        if (codigo == 27) {
            porPartes_ = false;
            digitosParte_.clear();
            MuestroFecha();
        } else {
            digitosParte_.chop(1);
            MuestroPartes(digitosParte_.isEmpty());
        }
        e->accept();
        return;
    }
    if (!tecleado_.isEmpty() || porPartes_) {
        if (codigo == 8) {
            emit Tecla(codigo);
            tecleado_.chop(1);
            if (tecleado_.isEmpty())
                MuestroFecha();
            else
                MuestroTecleado();
            e->accept();
            return;
        }
        if (codigo == 27) {
            emit Tecla(codigo);
            tecleado_.clear();
            MuestroFecha();
            e->accept();
            return;
        }
        // Any other key ends the typing first; a refused date keeps the key.
        if (!TerminoTecleo()) {
            e->accept();
            return;
        }
    }
    if (codigo == 9) {  // reported by event()
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (codigo == 13) {
        // The typed date counts before the window hears Enter. Enter belongs
        // to the window's handler of the box's keys where it has one; a
        // window without one gets it as from any other box (its default button).
        interpretText();
        emit Tecla(13);
        if (isSignalConnected(QMetaMethod::fromSignal(&SelectorFecha::Tecla)))
            e->accept();
        else
            e->ignore();
        return;
    }
    emit Tecla(codigo);
    QDateEdit::keyPressEvent(e);
}

bool SelectorFecha::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void SelectorFecha::keyReleaseEvent(QKeyEvent* e) {
    emit Tecla2(CodigoTecla(e));
    QDateEdit::keyReleaseEvent(e);
}

bool SelectorFecha::event(QEvent* e) {
    // Tab moves the focus before keyPressEvent would see it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !TerminoTecleo()) {
            // A refused date keeps the focus in the box.
            e->accept();
            return true;
        }
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            emit Tecla(9);
            emit Salto();
        }
    }
    return QDateEdit::event(e);
}
