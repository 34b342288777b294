#pragma once
// The module settings window "Configuración de Módulo": the document
// counters and the scale's serial settings of ConfiguraciónMódulo, and the
// box that applies database revision 8 instead of saving.
#include "core/EnlaceRegistro.h"
#include "tables/TablaConfiguracionModulo.h"
#include "platform/controles/Ventana.h"

#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmConfiguracionModulo : public Ventana {
public:
    explicit frmConfiguracionModulo(QWidget* parent = nullptr);

    // T(0) NúmeroPedido, T(1) NúmeroTicketRomana, T(2) NúmeroControlPesado,
    // T(3) Puerto, T(4) Metodo, T(5) Baudios, T(6) BitDatos, T(7) BitParada,
    // T(8) Paridad, T(9) NúmeroRecepción.
    std::array<QLineEdit*, 10> T{};
    QCheckBox* Check1;
    QPushButton* Aceptar;

    // Loads the settings row into the boxes.
    void MontoConfiguracion();

protected:
    void PrimeraActivacion() override;

private:
    void Aceptar_Click();

    // The boxes bound to the settings row as read (or as stored at a refusal).
    EnlaceRegistro<TablaConfiguracionModulo::Ajustes> enlace_{this};
    // Whether the window read a settings row (a row deleted since is told on Aceptar).
    bool filaLeida_ = false;
};
