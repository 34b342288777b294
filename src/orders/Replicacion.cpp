#include "orders/Replicacion.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaTicketRomana.h"
#include "orders/Pedidos.h"
#include "platform/numeros/Numeros.h"

#include <limits>

qint64 ReplicarPedido(const PedidoElegible& listado, bool esLocal, bool anular) {
    // Both files: the order in the module file, the numbering's series on the joined connection.
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);

    const qint64 codigo = listado.codigo;
    const auto pedido = TablaPedidoCliente::Leo(db, kEsquemaModulo, codigo);
    if (!pedido) throw ErrorBD(QStringLiteral("El pedido ya no existe."));
    const QString numeroPedido = NumeroDocumento(pedido->numero, pedido->local);
    const bool tickets = TablaTicketRomana::CuentoConPedido(db, kEsquemaModulo, codigo) > 0;
    if (pedido->anulado || pedido->pesadoGranel || pedido->pesadoSacos || pedido->pesado || pedido->facturado || tickets)
        throw ErrorBD(QStringLiteral("El pedido ya no puede replicarse: está anulado, pesado o facturado, o tiene tickets de romana."));
    // The order is still the one the picker's row showed (its client as the
    // main file names it now, in this same transaction).
    ComprueboElegible(db, listado);

    // The lines are copied unchanged: each with its product, sacks and
    // kilograms stored and whole, no quantity negative and within the
    // largest kilograms of a line. A sack line keeps the kilograms it was
    // saved with, whatever its product's lot size is now.
    QVector<FilaPedido> filas;
    for (const TablaPedidoClienteDetalle::LineaCopiada& l : TablaPedidoClienteDetalle::LeoLineasCopiadas(db, kEsquemaModulo, codigo)) {
        FilaPedido f;
        const bool legible = l.producto && l.sacos && l.gramos && *l.sacos <= std::numeric_limits<std::int32_t>::max() &&
                             *l.sacos >= std::numeric_limits<std::int32_t>::min();
        if (!legible)
            throw ErrorBD(QStringLiteral("La línea %1 del pedido %2 no tiene producto, sacos o kilos válidos: no puede "
                                         "replicarse. Por favor verifique.")
                              .arg(filas.size() + 1)
                              .arg(numeroPedido));
        f.Producto = static_cast<std::int32_t>(*l.producto);
        f.Sacos = static_cast<std::int32_t>(*l.sacos);
        f.Gramos = *l.gramos;
        // A line whose product is gone is copied as it is; only its kilograms are bounded.
        if (f.Producto == 0) f.Producto = -1;
        filas.push_back(f);
    }
    if (const QString e = RevisoLineasPedido(filas); !e.isEmpty())
        throw ErrorBD(QStringLiteral("El pedido %1 no puede replicarse: ").arg(numeroPedido) + e);

    // The next free number of the chosen series, taken inside this transaction.
    const qint64 numero = Numeracion::TomoNumeroLibre(db, SeriePedidos(esLocal, true));

    // Every column of the source row but the key, and its lines.
    const qint64 nuevo = TablaPedidoCliente::Replico(db, kEsquemaModulo, codigo, numero, esLocal);

    if (anular) TablaPedidoCliente::MarcoAnulado(db, kEsquemaModulo, codigo, true);
    t.Confirmar();
    return nuevo;
}
