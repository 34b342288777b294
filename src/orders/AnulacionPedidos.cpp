#include "orders/AnulacionPedidos.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/Mensajes.h"

#include <QSqlRecord>

QString CambioEstadoPedido(qint64 código, const QString& estado) {
    try {
        QSqlDatabase db = Conexión(BD::Módulo);
        // The order is read inside the transaction, so that the rights are
        // checked on what is written.
        Transacción t(db);
        const auto pedido = Fila(db, QStringLiteral("SELECT Código, Facturado, Pesado, Local FROM PedidoCliente WHERE Código = ?"),
                                 {código});
        if (!pedido) throw ErrorBD(QStringLiteral("No se encontró el pedido."));
        const bool facturado = pedido->value(1).toInt() != 0;
        const bool pesado = pedido->value(2).toInt() != 0;
        const bool local = pedido->value(3).toInt() != 0;

        if ((pesado || facturado) && !Sesión.PuedeAnularPedidoFacturado) {
            if (facturado) {
                MsgBox(kNoAnularDespachado);
                return {};
            }
            if (!Sesión.PuedeAnularPedidoPesado) {
                MsgBox(kNoAnularPesado);
                return {};
            }
        }
        if (estado == QStringLiteral("Vencido")) return {};

        const bool reactivo = estado == QStringLiteral("Anulado") && Sesión.PuedeReactivarPedidos;
        const int anulado = reactivo ? 0 : 1;
        Ejecutar(db, QStringLiteral("UPDATE TicketRomana SET Anulado = ? WHERE Pedido = ?"), {anulado, código});
        Ejecutar(db, QStringLiteral("UPDATE PedidoCliente SET Anulado = ? WHERE Código = ?"), {anulado, código});
        t.Confirmar();
        if (!reactivo) return QStringLiteral("Anulado");
        // The reactivated row shows the status of its flags; an expired order
        // shows "Vencido" only at the next rebuild of the list.
        if (facturado) return local ? QStringLiteral("Nota Entrega") : QStringLiteral("Facturado");
        if (pesado) return QStringLiteral("Despachado");
        return QStringLiteral("Activo");
    } catch (const ErrorBD& e) {
        MsgBox(kFallaCambioEstado + QLatin1Char('\r') + e.Descripción());
        return {};
    }
}
