/*
 * Gives the master-data windows their finder box and their key filters, and binds option pairs,
 * combos and date selectors to the record of a ControlDatos. Each binding builds an EnlazadoPor
 * from two parts: a reader that turns the widget into the value to store, and a shower that puts a
 * stored value on the widget. It then follows the widget's change signals so an edit is noticed,
 * and attaches the data control last. A value the widget cannot hold is shown as no selection or
 * as text rather than forced into a valid one.
 */
#include "masterdata/CajasMaestros.h"

#include "masterdata/Catalogos.h"
#include "platform/controles/Colores.h"
#include "platform/controles/FiltroCajas.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QRadioButton>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

bool EsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Key filter for FiltroTeclas::Apostrofo: it swallows an apostrophe and types a backquote in its
// place in a line or multi-line box. Every other key and event passes on untouched.
class Filtro : public QObject {
public:
    Filtro(QObject* padre, FiltroTeclas tipo) : QObject(padre), tipo_(tipo) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        switch (tipo_) {
        case FiltroTeclas::Apostrofo:
            if (k->text() != QLatin1String("'")) return false;
            if (auto* l = qobject_cast<QLineEdit*>(o)) l->insert(QStringLiteral("`"));
            if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->insertPlainText(QStringLiteral("`"));
            return true;
        case FiltroTeclas::Digitos:
        case FiltroTeclas::Descuento:
            return false;  // filtro_cajas judges these
        }
        return false;
    }

private:
    FiltroTeclas tipo_;
};

}  // namespace

// The box starts with the prompt kBuscar as its text. EsTextoBusqueda treats that prompt as no
// search text, so a search taken before any typing lists every row.
CajaBuscar::CajaBuscar(QWidget* parent) : QLineEdit(kBuscar, parent) {
    setMaxLength(255);
    setToolTip(kAyudaBuscar);
    setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; }")
                      .arg(ColorBGR(0xFFFFD0).name(), ColorBGR(0x400000).name()));
}

void CajaBuscar::Enfocar() {
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

// AlTocar runs after the base handler. The whole text is then selected, so typing replaces the
// prompt or the last search.
void CajaBuscar::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (AlTocar) AlTocar();
    selectAll();
}

void CajaBuscar::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A context menu or another program taking the focus is no leaving.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    // Any other way of leaving restores the prompt and drops what was typed.
    setText(kBuscar);
}

// Selecting after the base release overrides where the click placed the cursor, so a click leaves
// the whole text selected, as focusing does.
void CajaBuscar::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (AlTocar) AlTocar();
    selectAll();
}

// AlTocar runs before the key is handled, even for the apostrophe and Enter, which are swallowed
// below.
void CajaBuscar::keyPressEvent(QKeyEvent* e) {
    if (AlTocar) AlTocar();
    if (e->text() == QLatin1String("'")) {
        insert(QStringLiteral("`"));
        return;
    }
    // Enter is accepted and never reaches QLineEdit, so only AlEnter reacts to it.
    if (EsEnter(e)) {
        e->accept();
        if (AlEnter) AlEnter();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void FiltroCaja(QWidget* caja, FiltroTeclas filtro) {
    switch (filtro) {
    // The filter is parented to the box, so it is deleted with the box.
    case FiltroTeclas::Apostrofo: caja->installEventFilter(new Filtro(caja, filtro)); return;
    // Digit and amount boxes are handled by filtro_cajas, which is given the lambda that shows
    // kSoloNumeros.
    case FiltroTeclas::Digitos: filtro_cajas::Instalar(caja, filtro_cajas::kDigitos, [] { MsgBox(kSoloNumeros); }); return;
    case FiltroTeclas::Descuento: filtro_cajas::Instalar(caja, filtro_cajas::kMonto, [] { MsgBox(kSoloNumeros); }); return;
    }
}

// Backspace, Tab, Backtab, Esc and Delete pass by key code. Any other key passes when it types no
// text, or when every character it types is a digit or in extra. With extra ",." the keys "5" and
// "," pass and "a" is refused.
bool TeclaNumerica(const QKeyEvent& e, const QString& extra) {
    switch (e.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete: return true;
    default: break;
    }
    const QString t = e.text();
    if (t.isEmpty()) return true;
    for (QChar c : t)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !extra.contains(c)) return false;
    return true;
}


void MuestroOpciones(const QVariant& valor, QRadioButton* uno, QRadioButton* cero) {
    const std::optional<bool> marca = MarcaGuardada(valor);
    if (marca) {
        (*marca ? uno : cero)->setChecked(true);
        return;
    }
    // Neither: the group lets both go for a moment.
    QButtonGroup* grupo = uno->group();
    // A checked button in an exclusive group, or one with auto-exclusivity, cannot be unchecked by
    // setChecked(false). Both settings are lifted while unchecking, and each button gets its own
    // setting back.
    const bool exclusivo = grupo && grupo->exclusive();
    if (exclusivo) grupo->setExclusive(false);
    for (QRadioButton* b : {uno, cero}) {
        const bool propia = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(propia);
    }
    if (exclusivo) grupo->setExclusive(true);
}

void EnlazoOpciones(ControlDatos* datos, const QString& campo, QRadioButton* uno, QRadioButton* cero, std::function<void()> alMostrar) {
    auto* e = new EnlazadoPor(
        uno, campo,
        [uno, cero]() -> QVariant {
            // The reader stores 1 or 0, or an invalid value when neither button is checked.
            if (uno->isChecked()) return 1;
            if (cero->isChecked()) return 0;
            return {};
        },
        [uno, cero, alMostrar](const QVariant& v) {
            // No record shown (none, or a new one): the window sets the options.
            if (!v.isValid()) return;
            // NULL or '' shows as 0, as the window shows a record: so shown,
            // the stored value counts as untouched and is not written.
            MuestroOpciones(v, uno, cero);
            if (alMostrar) alMostrar();
        });
    // Following both buttons' toggled signals lets EnlazadoPor see a change made from either side.
    for (QRadioButton* b : {uno, cero}) e->Sigo(b, &QRadioButton::toggled);
    e->SetDataSource(datos);
}

// The stored integer must lie from primera up to, but not including, primera + cuantas. The bound
// is summed in 64 bits, so it cannot overflow an int. With cuantas 3 and primera 1: 1 gives 0, 3
// gives 2, and 0 or 4 give -1.
int PosicionGuardada(const QVariant& valor, int cuantas, int primera) {
    const std::optional<qint64> n = EnteroGuardado(valor);
    if (!n || *n < primera || *n >= qint64(primera) + cuantas) return -1;
    return int(*n - primera);
}

void EnlazoPosicion(ControlDatos* datos, const QString& campo, QComboBox* combo) {
    auto* e = new EnlazadoPor(
        combo, campo, [combo]() -> QVariant { return combo->currentIndex() < 0 ? QVariant() : QVariant(combo->currentIndex()); },
        [combo](const QVariant& v) {
            // No record shown (none, or a new one): the window sets the list.
            if (!v.isValid()) return;
            // An unknown value yields -1, which leaves the combo with nothing selected.
            combo->setCurrentIndex(PosicionGuardada(v, combo->count()));
        });
    e->Sigo(combo, &QComboBox::currentIndexChanged);
    e->SetDataSource(datos);
}

void EnlazoFecha(ControlDatos* datos, const QString& campo, SelectorFecha* fecha) {
    auto* e = new EnlazadoPor(
        fecha, campo,
        [fecha]() -> QVariant { return fecha->MuestraTexto() ? QVariant(fecha->TextoMostrado()) : QVariant(TextoDia(fecha->Value())); },
        [fecha](const QVariant& v) {
            // No record, NULL or '': today. A day stored with a time, or as
            // "14/12/2026", shows its day; a value that holds no day shows as stored.
            if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) {
                fecha->SetValue(Hoy());
                return;
            }
            const QDate d = DiaGuardado(v);
            // Only a day after the selector's minimum and no later than its maximum becomes the
            // date. A day equal to the minimum, or out of range, is shown as text.
            if (d.isValid() && d > fecha->minimumDate() && d <= fecha->maximumDate())
                fecha->SetValue(d);
            else
                fecha->MostrarTexto(TextoDeValor(v, ClaseValor::Fecha));
        });
    e->Sigo(fecha, &QDateEdit::dateChanged);
    e->SetDataSource(datos);
}
