#include "orders/BusquedasPedidos.h"

#include "platform/BaseDatos.h"

LoteProducto LoteDeProducto(qint64 producto) {
    return LoteProducto::DeCampo(
        Valor(Conexión(BD::Principal), QStringLiteral("Select TamañoLote from Productos Where Código=?"), {producto}));
}
