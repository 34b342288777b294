#pragma once
// The dialog "Cambiar Tasa de Dollar": shows the stored US-dollar rate and
// stores a new one with its history row and audit record.
#include "core/EnlaceRegistro.h"
#include "platform/controles/Ventana.h"
#include "tables/TablaConfiguracion.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmCambiarTasaDollar : public Ventana {
public:
    explicit frmCambiarTasaDollar(QWidget* parent = nullptr);

    QLabel* Label1;
    std::array<QLineEdit*, 1> T{};  // T(0): the rate
    QPushButton* Aceptar;

    void Aceptar_Click();

protected:
    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontoTasa();

    // The stored rate as the window read it: a change refuses when another
    // station changed it since.
    // The rate box bound to the rate as read (or as stored at a refusal).
    EnlaceRegistro<TablaConfiguracion::Tasa> enlace_{this};
};
