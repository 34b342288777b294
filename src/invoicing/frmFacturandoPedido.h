#pragma once
// "Facturando Pedido": the control number (proposed as the next one) and the
// payment form of a new invoice. The caller sets Listo to false, shows it
// modally and, when Listo is true, reads NúmeroGeneralFacturaControl and
// FormaPago. Closing it by its close box is the cancel. The control-number
// change uses it too, with the payment form hidden.
#include "platform/controles/Ventana.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmFacturandoPedido : public Ventana {
public:
    explicit frmFacturandoPedido(QWidget* parent = nullptr);

    // ---- Results.
    qint64 NumeroGeneralFacturaControl = 0;
    bool Listo = false;
    qint64 FormaPago = 0;
    // The number the box proposed when the dialog loaded (-1 when none).
    qint64 ControlPropuesto = -1;

    // ---- Controls.
    QLabel* Label2;       // "Número de Control"
    QLineEdit* T0 = nullptr;  // T(0): the control number, digits only
    QLabel* Label1;       // "Forma de Pago"
    QComboBox* Combo1;    // payment forms; item data: Formas_Pago.Código
    QPushButton* Aceptar;

    void Aceptar_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
