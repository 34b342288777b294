#pragma once
// "Autorización": a supervisor lifts the weight-difference flag of an order
// by picking a user, typing its password and a justification.
#include "platform/controles/Ventana.h"

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmAutorizacion : public Ventana {
public:
    explicit frmAutorizacion(QWidget* parent = nullptr);

    // ---- Inputs (set before showing).
    std::int32_t Funcion = 0;  // 1: authorize the difference of Pedido
    std::int32_t Pedido = 0;   // `PedidoCliente.Código`
    // The difference the caption shows, as it was read: the order is
    // released only while it still holds it (none: nothing is released).
    std::optional<double> Diferencia;
    // ---- Results (read after it closes).
    bool Listo = false;
    std::int32_t ElUsuario = 0;

    // ---- Controls.
    QLabel* Label1;          // "Usuario"
    QLineEdit* T0;           // user name: locked, a click picks the user
    QLabel* Label2;          // "Clave"
    QLineEdit* T1;           // password
    QLabel* Label3;          // "Informe"
    QPlainTextEdit* T2;      // justification
    QPushButton* Aceptar;

    // ---- Event handlers (public so that tests can run them).
    void T0_Click();
    void Aceptar_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Shows the authorization for an order modally, with the caption
// "Autorizar diferencia <diferencia> Kg." (the difference as NumeroPlano
// writes it), and returns whether it was recorded; the order is released
// only while it still holds `diferencia`, the difference as the caller read
// it. The caller refuses the print when it returns false.
bool MuestroAutorizacionDiferencia(std::int32_t pedido, double diferencia, QWidget* padre = nullptr);

// For a print of the consolidated ticket of an order: when the stored order
// is flagged beyond the tolerance (`NoImprimir` and more than 30 kg), shows
// the authorization and, when it is closed without authorizing, the refusal
// "El pedido seleccionado no podrá originar impresión de ticket hasta que sea
// autorizado.". Returns whether the ticket may be printed.
bool AutorizoImpresionConsolidado(std::int32_t pedido, QWidget* padre = nullptr);
