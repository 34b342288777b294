#pragma once
// The supplier window: the suppliers of goods of the main database's
// `Proveedores`, the list on the left, the current supplier on the tab
// "General", a finder by supplier code, and two buttons that copy the
// stored supplier into the service suppliers ("Replicar") or into the
// clients ("es Cliente"). One window for the run.
#include "masterdata/VentanaPersona.h"

#include <QVariantMap>

class QComboBox;
class QRadioButton;
class QTabWidget;

class frmProveedores : public VentanaPersona {
public:
    explicit frmProveedores(QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    QComboBox* Combo1;       // contributor type
    QRadioButton* Option1;   // "Natural"
    QRadioButton* Option2;   // "Jurídica"
    QRadioButton* Option3;   // "Residente" / "Domiciliado"
    QRadioButton* Option4;   // "No Residente" / "No Domiciliado"
    QPushButton* Command1;   // "Replicar"
    QPushButton* Command2;   // "es Cliente"

    void RefrescoRegistro() override;
    void cmdAdd_Click() override;
    void Cancel_Click() override;
    void cmdUpdate_Click() override;
    void Command1_Click();
    void Command2_Click();

protected:
    void PrimeraActivacion() override;

private:
    void RotuloDomicilio();
    void EstadoControles(bool navegando) override;
    // Copies the stored current supplier after a Yes to the question.
    void Copio(const QString& pregunta, int destino);
    // A code picked in the pick dialog over `consulta`; below 1 when none was.
    std::int32_t Elijo(const QString& titulo, const QString& consulta);
    // The supplier's fields a copy takes, as the window read and shows them.
    QVariantMap Mostrado() const;

    QString tabla_;
};
