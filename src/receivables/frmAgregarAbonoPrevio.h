#pragma once
// "Agregando Abono Previo...": the modal dialog where a payment received
// without documents is entered. A confirmed entry sets Listo and the results
// and closes the dialog; nothing is written here but through Registrar.
#include "platform/numeros/Numeros.h"
#include "platform/controles/Ventana.h"

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QPushButton;

class frmAgregarAbonoPrevio : public Ventana {
public:
    explicit frmAgregarAbonoPrevio(QWidget* parent = nullptr);

    // ---- Results.
    bool Listo = false;
    Dinero ElMonto;
    QString ElNumero;
    QString ElBanco;
    std::int32_t ElMedio = 0;
    QString Nota;
    // in: books the confirmed entry while the dialog is still open; false
    // when the write failed: the dialog stays open with what was typed.
    std::function<bool()> Registrar;

    // ---- Controls: amount T(0), number T(1), bank T(2), note T(3).
    QWidget* T(int i) const { return t_[i]; }
    QString Texto(int i) const;
    void FijoTexto(int i, const QString& texto);
    QComboBox* Combo2;
    QPushButton* Aceptar;

    void Aceptar_Click();

private:
    std::array<QWidget*, 4> t_{};
};
