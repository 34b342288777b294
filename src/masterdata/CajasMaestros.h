#pragma once
// Boxes of the master-data windows: the filter and finder box with its
// "Buscar..." prompt, and the key filters of the record boxes.
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;

// A filter or finder box: shows "Buscar...", selects its whole text when it
// gets the focus or is clicked, shows "Buscar..." again when it loses the
// focus, turns a typed apostrophe into a backquote and reports Enter.
class CajaBuscar : public QLineEdit {
public:
    explicit CajaBuscar(QWidget* parent = nullptr);

    // Enter was pressed (the key goes no further).
    std::function<void()> AlEnter;
    // Runs first on the focus, on a click and on every key.
    std::function<void()> AlTocar;

    // Gives the box the focus with its whole text selected.
    void Enfocar();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// How a record box filters the keys typed into it.
enum class FiltroTeclas {
    Apostrofo,  // an apostrophe becomes a backquote
    Digitos,    // only digits and Backspace; any other key is refused with a message
    Descuento,  // digits, ",", "." and Backspace; any other key is refused with a message
};
// Installs the filter on a line or multi-line box.
void FiltroCaja(QWidget* caja, FiltroTeclas filtro);

// Whether a key typed into a digit box passes (digits, Backspace, and the
// extra characters given); keys that type nothing (arrows, Delete, Tab, Esc)
// always pass.
bool TeclaNumerica(const QKeyEvent& e, const QString& extra = QString());

// Fields a master window shows in its own way, bound to its data control
// like its boxes: shown with the record, written when the clerk changed them,
// and after a refused save kept when typed or showing the record as stored.
class ControlDatos;
class QComboBox;
class QRadioButton;
class SelectorFecha;
// A 0/1 field as a pair of option buttons: `uno` checked is 1, `cero` 0.
void EnlazoOpciones(ControlDatos* datos, const QString& campo, QRadioButton* uno, QRadioButton* cero,
                    std::function<void()> alMostrar = {});
// Shows a stored flag on the pair: any number but 0 checks `uno`; 0, NULL
// and '' check `cero`; a text that is no number checks neither.
void MuestroOpciones(const QVariant& valor, QRadioButton* uno, QRadioButton* cero);
// A field holding a combo's position (another value selects nothing).
void EnlazoPosicion(ControlDatos* datos, const QString& campo, QComboBox* combo);
// The entry of a combo of `cuantas` entries whose position (counted from
// `primera`) a field holds; -1 for any other value (2.5, 7, a text, NULL).
int PosicionGuardada(const QVariant& valor, int cuantas, int primera = 0);
// A day field ("YYYY-MM-DD") as a date box: a stored day shows (without
// its time), an empty field shows today, any other value shows as stored.
void EnlazoFecha(ControlDatos* datos, const QString& campo, SelectorFecha* fecha);
