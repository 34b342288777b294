#pragma once
// What the order-printing window and the order-status window share: the
// date range, the client and word filters, the series box, the order list
// with its life cycle, and the report-control ring of the window.
#include "core/AnilloReportes.h"
#include "orders/FiltrosLista.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/controles/Ventana.h"

#include <QStringList>
#include <cstdint>

class Grilla;
class QCheckBox;
class SelectorFecha;
class QLabel;
class QLineEdit;

class VentanaListaPedidos : public Ventana {
public:
    ~VentanaListaPedidos() override;

    // ---- Controls.
    QLabel* Label3;          // "Listado de Registros"
    QLabel* Label1;          // "Desde"
    SelectorFecha* FF;
    QLabel* Label2;          // "Hasta"
    SelectorFecha* FFF;
    QLabel* lblLabels1;      // "Cliente"
    QLineEdit* Cliente;
    QLabel* Label4;          // "Filtro de Identificación"
    QLineEdit* BuscarPalabra;
    Grilla* Grid1;
    QCheckBox* Check1;       // "Local"

    // `Código` of the client picked in the Cliente box; 0 = every client.
    std::int32_t ClienteBuscado = 0;
    // True from loading until the first activation has built the list.
    bool PrimeraVez = true;

    // Empties the list: only the header row remains.
    void LimpioLista();
    // Rebuilds the list from the filters.
    void MontoLista();
    // The filters as the user left them.
    FiltroListaPedidos Filtro() const;
    // The orders listed now (rows less the header).
    int FilasListadas() const;
    // The order kept beside the current row, as listed; nothing on the header
    // row or once the list was emptied.
    PedidoListado* PedidoActual();

    // ---- Event handlers (public so that tests can run them).
    void BuscarPalabra_KeyPress(int keyAscii);
    void Check1_Click();
    void Cliente_Click();
    void Grid1_DblClick();

    AnilloReportes& Anillo() { return anillo_; }

protected:
    VentanaListaPedidos(const QString& nombre, const QStringList& titulos, const QList<int>& anchos, QWidget* parent);

    // The orders of the list for the filters, and the texts of a row.
    virtual QVector<PedidoListado> Pedidos(const FiltroListaPedidos& filtro) = 0;
    virtual QStringList Celdas(const PedidoListado& p) const = 0;
    // The double click on an order row.
    virtual void CambioFila() = 0;

    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void MontoEncabezado();

    QVector<PedidoListado> pedidos_;  // row r's order at r - 1
    QStringList titulos_;
    QList<int> anchos_;
    AnilloReportes anillo_;
};
