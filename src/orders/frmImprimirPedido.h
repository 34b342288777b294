#pragma once
// "Imprimir Pedidos", "Imprimir Autorización", "Imprimir Consolidado de
// Tickets": the orders of a date range that are neither annulled nor expired;
// a double click prints the document of the window's mode: the order sheet
// (1), the load authorization (2) or the consolidated weighing ticket (3).
#include "orders/VentanaListaPedidos.h"

// Columns of the printing list.
namespace ColImprimir {
enum {
    CodigoRegistro = 0, Fecha, Numero, CodCli, Cliente, Rif, Col6, Col7, Sacos, Kilos, Direccion, Marca, Diferencia, Total
};
}

class frmImprimirPedido : public VentanaListaPedidos {
public:
    explicit frmImprimirPedido(QWidget* parent = nullptr);

    // Mode 1 to 3, set before the window is shown.
    std::int32_t Funcion = 1;

    // The prints of the current row.
    void ImprimoPedido();
    void ImprimoAutorizacion(std::int32_t CodigoRegistro, const QString& Numero);
    void ImprimoConsolidado(std::int32_t CodigoRegistro, const QString& Numero);

protected:
    void PrimeraActivacion() override;
    QVector<PedidoListado> Pedidos(const FiltroListaPedidos& filtro) override;
    QStringList Celdas(const PedidoListado& p) const override;
    void CambioFila() override;
};
