/*
 * Reads a product from the main database and turns its stored lot into a LoteProducto.
 */
#include "orders/BusquedasPedidos.h"

#include "platform/sqlite/BaseDatos.h"

LoteProducto LoteDeProducto(qint64 producto) {
    const auto p = TablaPedidoClienteDetalle::LeoProducto(Conexion(BD::Principal), QString(), producto);
    return LoteProducto::DeMilesimas(p ? p->lote : std::nullopt);
}
