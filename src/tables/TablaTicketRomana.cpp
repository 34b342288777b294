#include "tables/TablaTicketRomana.h"

#include "platform/BaseDatos.h"
#include "platform/IdentificadorSQL.h"

namespace TablaTicketRomana {

qint64 CuentoDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    const QString e = IdentificadorSQL(esquema);
    return Valor(db,
                 QStringLiteral("SELECT count(*) FROM %1.TicketRomana WHERE Pedido = ? OR PedidoDetalle IN "
                                "(SELECT Código FROM %1.PedidoClienteDetalle WHERE Pedido = ?)")
                     .arg(e),
                 {pedido, pedido}, 0)
        .toLongLong();
}

}  // namespace TablaTicketRomana
