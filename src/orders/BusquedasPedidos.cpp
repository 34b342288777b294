#include "orders/BusquedasPedidos.h"

#include "platform/sqlite/BaseDatos.h"

LoteProducto LoteDeProducto(qint64 producto) {
    const auto p = TablaPedidoClienteDetalle::LeoProducto(Conexión(BD::Principal), QString(), producto);
    return LoteProducto::DeMilésimas(p ? p->lote : std::nullopt);
}
