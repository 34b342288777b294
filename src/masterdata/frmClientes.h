#pragma once
// The client window: the clients of the main database's `Clientes`, the list
// on the left and the current client's record on the tabs "Generales" and
// "en Ventas"; a finder that jumps to a client by its code and a filter that
// narrows the list. One window for the run.
//
// Codes and names: the payment form, seller, zone and group are held by
// invisible bound boxes (txtFields 12, 16, 17, 29) while the combos show
// names; the price level is held by txtFields(11) while Combo1 shows it.
// The unbound controls (price level, contributor type, person kind,
// residence, dates) follow the current client through the record-change
// refresh, which runs whenever the code box txtFields(0) changes.
#include "masterdata/VentanaPersona.h"

class CasillaEnlazada;
class ComboEnlazado;
class SelectorFecha;
class QComboBox;
class QRadioButton;
class QTabWidget;

class frmClientes : public VentanaPersona {
public:
    explicit frmClientes(QWidget* parent = nullptr);

    ControlDatos* Data2;  // payment forms
    ControlDatos* Data3;  // enabled sellers
    ControlDatos* Data4;  // zones
    ControlDatos* Data6;  // client groups
    QTabWidget* SSTab;
    QComboBox* Combo1;    // price level
    QComboBox* Combo2;    // contributor type
    ComboEnlazado* DBCombo1;
    ComboEnlazado* DBCombo2;
    ComboEnlazado* DBCombo3;
    ComboEnlazado* DBCombo4;
    QRadioButton* Option3;  // "Jurídica"
    QRadioButton* Option4;  // "Natural"
    QRadioButton* Option5;  // "Residente" / "Domiciliado"
    QRadioButton* Option6;  // "No Residente" / "No Domiciliado"
    CasillaEnlazada* Check1;  // VIP
    CasillaEnlazada* Check2;  // CompraAlCosto
    CasillaEnlazada* Check3;  // Mayorista
    CasillaEnlazada* Check4;  // BloqueoVendedor
    CasillaEnlazada* Check5;  // Inactivo
    QPushButton* Command17;   // "*", the address helper: no action
    QPushButton* Command1;    // "?", the tax-id search: no action
    SelectorFecha* FechaCumpleanos;
    SelectorFecha* FechaRegistro;

    void RefrescoRegistro() override;
    void cmdAdd_Click() override;
    void Cancel_Click() override;
    void cmdUpdate_Click() override;

protected:
    void PrimeraActivacion() override;

private:
    // Combo1 shows a level (0 to 4) and its box holds the level's number.
    void SeleccionoNivel(int posicion);
    // The combo's row becomes current in its data control and its code goes into the box.
    void EligoBuscado(ComboEnlazado* combo, ControlDatos* datos, int caja);
    void MuestroBuscado(int caja, ControlDatos* datos, const QString& campo, ComboEnlazado* combo, bool hayFilas);
    void RotuloDomicilio();
    // The lists and the price level as their hidden code boxes hold them, marked where those are.
    void MuestroCodigos();
    void QuitoMarcasCodigos();
    // The lookup lists, the tab and the window grow (never shrink) so that
    // the text a list shows fits whole (a long name, "(inhabilitado)").
    void AnchoBuscados();
    // The dates of "no client": today in both boxes.
    void FechasDelCliente();
    // Combo1 shows the current client's stored level; the box is not written.
    void MuestroNivel();
    void EstadoControles(bool navegando) override;
};
