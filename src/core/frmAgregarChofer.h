#pragma once
// Quick-add dialogs "Agregando Chofer" and "Agregando Vehículo": add one
// driver or vehicle and give back its code and display text.
#include "platform/controles/Ventana.h"

#include <QVector>
#include <cstdint>

class QLineEdit;
class QPushButton;

class frmAgregarChofer : public Ventana {
public:
    explicit frmAgregarChofer(QWidget* parent = nullptr);

    // Out: the new row's Código (left as the caller set it when nothing was added).
    std::int32_t RegistroAgregado = 0;
    // Out: "NAME (IDENTITY)" of the new driver.
    QString NombreAgregado;

    QVector<QLineEdit*> T;  // 0 Nombre, 1 Cédula, 2 Teléfono, 3 Email
    QPushButton* Aceptar;

    void Aceptar_Click();
};

class frmAgregarVehiculo : public Ventana {
public:
    explicit frmAgregarVehiculo(QWidget* parent = nullptr);

    std::int32_t RegistroAgregado = 0;
    // Out: "PLATES KIND MAKE MODEL  CAP: capacity".
    QString NombreAgregado;

    QVector<QLineEdit*> T;  // 0 Placas, 1 Tipo, 2 Marca, 3 Modelo, 4 Año, 5 Color, 6 Capacidad
    QPushButton* Aceptar;

    void Aceptar_Click();
};
