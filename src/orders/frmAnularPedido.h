#pragma once
// "Estatus de Pedidos": the orders of a date range with their status; a
// double click annuls an order with all its scale tickets, or reactivates an
// annulled one, within the user's rights.
#include "tables/TablaPedidoCliente.h"
#include "orders/VentanaListaPedidos.h"

// Columns of the status list.
namespace ColEstado {
enum { CodigoRegistro = 0, Fecha, Numero, Estado, Cliente, Rif, Col6, Col7, Sacos, Kilos, Direccion, Total };
}

class frmAnularPedido : public VentanaListaPedidos {
public:
    explicit frmAnularPedido(QWidget* parent = nullptr);

    // The status change of the current row.
    void CambioEstadoPedido();

protected:
    QVector<PedidoListado> Pedidos(const FiltroListaPedidos& filtro) override;
    QStringList Celdas(const PedidoListado& p) const override;
    void CambioFila() override;

private:
    // Beside each listed row (row r at r - 1): the status computed from the
    // order's stored flags as the list read them, then as changed here.
    QVector<TablaPedidoCliente::Estado> estados_;
};
