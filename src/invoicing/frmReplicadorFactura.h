#pragma once
// " Replicador de Facturas": the documents of a date range; the picture
// button copies the chosen one under the next number of its series (and,
// with "Anular Factura Replicada y reenlazar pedido", swaps the numbers and
// annuls the copy); "Vista Previa", reached with the keyboard, previews it.
#include "platform/controles/Ventana.h"
#include "tables/TablaVentas.h"

#include <cstdint>

class ControlDatos;
class ControlReporte;
class ListaEnlazada;
class QCheckBox;
class QLabel;
class QPushButton;
class SelectorFecha;

class frmReplicadorFactura : public Ventana {
public:
    explicit frmReplicadorFactura(QWidget* parent = nullptr);

    QLabel* Label1;          // "Listado de Facturas"
    QLabel* lblLabels0;      // "Desde..."
    QLabel* lblLabels1;      // "Hasta..."
    SelectorFecha* FF;
    SelectorFecha* FFF;
    ListaEnlazada* DBList1 = nullptr;  // the documents (Vista1)
    QCheckBox* Check1;       // "Anular Factura Replicada y reenlazar pedido"
    QPushButton* Command2;   // replication
    QPushButton* Command1;   // "Vista Previa" (below the visible area)
    QPushButton* cmdCerrar;  // "Cerrar" (below the visible area; also Esc)
    ControlDatos* Data1;     // the list; its current row is the chosen document
    ControlReporte* Cr;      // the preview's report control

    std::int16_t ModeloReporte = 0;

    void MontoFacturas();
    void DBList1_Click();
    void Command1_Click();
    void Command2_Click();
    // The chosen row as the list read it.
    TablaVentas::FilaControl FilaElegida() const;
    // The list read again, with the row `código` chosen when it is still listed.
    void ReleoFila(qint64 codigo);

protected:
    void PrimeraActivacion() override;
    bool TeclaPrevia(QKeyEvent* e) override;
};
