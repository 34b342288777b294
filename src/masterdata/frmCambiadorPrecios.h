#pragma once
// The price adjuster: the products with a lot size above zero, with cost,
// gain and prices of one price level in local currency ("Nacional por
// Kilo", Grid1) or in dollars ("Importado por Kilo", Grid2). A click on an
// editable cell lays an editor over it; Enter stores the value typed,
// recomputes the row and moves the editor one row down. Modal; a new window
// for each opening.
#include "core/EnlaceRegistro.h"
#include "masterdata/AjustePrecios.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/controles/Ventana.h"

#include <QVector>

class CajaBuscar;
class ControlSentencia;
class QPushButton;
class Grilla;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

class frmCambiadorPrecios : public Ventana {
public:
    explicit frmCambiadorPrecios(QWidget* parent = nullptr);
    ~frmCambiadorPrecios() override;

    QLabel* Label1;
    CajaBuscar* BuscarPalabra;
    QComboBox* Combo1;        // price level
    QTabWidget* SSTab1;       // 0 "Nacional por Kilo", 1 "Importado por Kilo"
    QCheckBox* Check3;        // "No mostrar importados"
    QRadioButton* Option1;    // "Ganancia x Porcentaje"
    QRadioButton* Option2;    // "Ganancia / factor"
    QCheckBox* Check4;        // "Mantener la ganancia"
    QCheckBox* Check5;        // "Solo mostrar importados"
    Grilla* Grid1;
    Grilla* Grid2;
    QLineEdit* Casilla;       // the editor over Grid1
    QLineEdit* Casilla2;      // the editor over Grid2
    // Shown over the grid while a search reads apart: what is read and since
    // when, and "Cancelar" (Esc too), which stops it (the grid stays empty).
    PanelTrabajo* picBuscando;
    QLabel* lblBuscando;
    QPushButton* cmdCancelarBusqueda;
    bool Buscando() const { return picBuscando->Trabajando(); }
    void CancelarBusqueda();

    void MontoNiveles();
    void MontoGrid1();
    void MontoGrid2();
    // Hides both cell editors; they keep their text.
    void OcultoCasillas();
    // Enter in the search box: fills the grid of the current tab.
    void Busco();
    void Grid1_Click();
    void Grid2_Click();
    // Opens the editor over the current cell when its column is editable.
    void ColocoCasilla1();
    void ColocoCasilla2();
    // Enter in an editor.
    void Casilla_Enter();
    void Casilla2_Enter();

protected:
    void PrimeraActivacion() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Enter in an editor over grid g: reads the typed text once, hands the
    // rule the row's values, stores and shows the change. False when the
    // entry was refused or the store failed: the editor stays on its cell.
    bool Entro(Grilla* g, QLineEdit* casilla, QVector<FilaAjuste>& valores, bool nacional);
    // The row's texts and values from its product as it is stored now.
    void RefrescoFila(Grilla* g, int fila, QVector<FilaAjuste>& valores, bool nacional);
    // The cells marked after a refused write lose the mark (a write went through, a new search).
    void QuitoMarcasFilas();

    // The values of each data row of Grid1 and Grid2, beside their texts.
    QVector<FilaAjuste> valores1_;
    QVector<EnlaceCajas::Acceso> marcadas_;
    QVector<FilaAjuste> valores2_;
};
