#pragma once
// "Elaborar Nota de Débito": the amounts, number, control number and remark
// of a debit note on one invoice. The number and the control number are
// proposed each time it opens. The caller sets the caption, CódigoVenta and
// Listo = false, shows it modally and reads the results when Listo is true.
// There is no cancel button: the close box leaves without a note.
#include "invoicing/NotasDebito.h"
#include "platform/controles/Ventana.h"

#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmNotaDebito : public Ventana {
public:
    explicit frmNotaDebito(QWidget* parent = nullptr);

    bool Listo = false;
    qint64 CodigoVenta = 0;     // the invoice row (not used by the dialog)
    std::int32_t ElTipo = 0;    // 6 on confirmation
    Dinero ElMonto;             // taxable increase, as read from its box
    Dinero ElMontoExento;       // exempt increase, as read from its box
    QString ElNumero;
    QString ElBanco;            // the control number
    QString Nota;
    // What the boxes proposed when it opened.
    PropuestaNotaDebito Propuesta;

    QLabel* Label36;   // "Aumento Base"
    QLineEdit* T17 = nullptr;
    QLabel* Label37;   // "Aumenento Exento"
    QLineEdit* T18 = nullptr;
    QLabel* Label38;   // "Número de Nota"
    QLineEdit* T19 = nullptr;
    QLabel* Label39;   // "Número de Control"
    QLineEdit* T20 = nullptr;
    QLabel* Label40;   // "Observación"
    QPlainTextEdit* T21;
    QPushButton* Aceptar;

    void Aceptar_Click();
    // The proposals of the number and the control number.
    void MontoValoresIniciales();

protected:
    void PrimeraActivacion() override;
};
