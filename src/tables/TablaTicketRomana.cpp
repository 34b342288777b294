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

void MarcoAnuladosDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado) {
    Ejecutar(db, QStringLiteral("UPDATE %1.TicketRomana SET Anulado = ? WHERE Pedido = ?").arg(IdentificadorSQL(esquema)),
             {anulado ? 1 : 0, pedido});
}

}  // namespace TablaTicketRomana
