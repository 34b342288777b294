#pragma once
// "Reportes": the parameters of one management report (its number in
// StruLocal) and its run. Each menu entry opens a new dialog, a child of the
// main window; several may be open at once, each with its own report-control
// ring. The rules of a run live in CorridaReportes.
#include "core/AnilloReportes.h"
#include "platform/controles/Ventana.h"

#include <QVariant>
#include <cstdint>

class ControlDatos;
class PanelTapa;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SelectorFecha;

class frmParametros : public Ventana {
public:
    explicit frmParametros(QWidget* parent = nullptr);
    ~frmParametros() override;

    // The report number 1 to 31, set by the opener before the window is shown.
    std::int32_t StruLocal = 0;

    // ---- Controls.
    QLabel* Label4;          // "Desde"
    SelectorFecha* Desde;
    QLabel* Label1;          // "Hasta"
    SelectorFecha* Hasta;
    QRadioButton* Option1;   // "Todas"
    QRadioButton* Option2;   // "General"
    QRadioButton* Option3;   // "Local"
    QCheckBox* Check1;       // "Pendientes"
    QLabel* Label2;          // "Vendedor"
    QComboBox* Combo1;
    QLabel* Label3;          // "Cliente", "Proveedor", "Chofer" or "Vehículo"
    QLineEdit* Cliente;
    QPushButton* Aceptar;
    ControlDatos* Data2;     // the invoices of number 11
    PanelTapa* Tapa;         // covers the window with a bar while a report stages
    QPushButton* Cancelar;   // on the panel: stops the run (as Esc does)

    // Fills the seller list (every seller of the main file, by name; each
    // item carries the seller's code). Nothing is preselected.
    void MontoCombos();

    // A setting of the opener, by its name in the menu entry's descriptor:
    // "StruLocal", "Caption", "MontoCombos", or "Control.Propiedad" with
    // Visible, Enabled, Caption or Valor (a date picker's date).
    void AplicoAjuste(const QString& nombre, const QVariant& valor);
    // The opening presets of the catalogue for a report number: number,
    // caption and the settings of its row.
    void AplicoPreajustes(int numero);

    // ---- Event handlers (public so that tests can run them).
    void Cliente_Click();
    void Aceptar_Click();

    AnilloReportes& Anillo() { return anillo_; }

protected:
    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int Opcion() const;
    void MuestroFacturas();

    QButtonGroup* opciones_;
    AnilloReportes anillo_;
};
