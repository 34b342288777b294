#pragma once
// The login dialog "Identifíquese...": the user picks a name from the user
// directory and types the password.
#include "platform/controles/Ventana.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmLogin : public Ventana {
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // Results, read after the dialog closes.
    bool Listo = false;
    std::int32_t ElUsuario = 0;

    QComboBox* Combo1;
    QLineEdit* Clave;
    QPushButton* Aceptar;

    // Fills the user list from the user directory.
    void MontoUsuarios();

protected:
    void PrimeraActivacion() override;

private:
    void Aceptar_Click();
};
