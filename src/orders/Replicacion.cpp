#include "orders/Replicacion.h"

#include "core/BaseDatos.h"
#include "core/Procedimientos.h"
#include "orders/CampoSiNo.h"
#include "orders/Pedidos.h"
#include "platform/Numeros.h"

#include <QSqlRecord>

using CampoSiNo::Sí;

namespace {

// The table's columns except its key, quoted, and the same list with the
// given columns replaced by "?" (for INSERT ... SELECT).
struct Copia {
    QString destino;
    QString origen;
};

Copia ColumnasCopia(QSqlDatabase db, const QString& tabla, const QStringList& reemplazadas) {
    Copia c;
    for (const QString& col : Columnas(db, tabla)) {
        if (col == QStringLiteral("Código")) continue;
        if (!c.destino.isEmpty()) {
            c.destino += QStringLiteral(", ");
            c.origen += QStringLiteral(", ");
        }
        c.destino += Nombre(col);
        c.origen += reemplazadas.contains(col) ? QStringLiteral("?") : Nombre(col);
    }
    return c;
}

}  // namespace

qint64 ReplicarPedido(qint64 código, bool esLocal, bool anular) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);

    const auto pedido = Fila(db, QStringLiteral("SELECT * FROM PedidoCliente WHERE \"Código\" = ?"), {código});
    if (!pedido) throw ErrorBD(QStringLiteral("El pedido ya no existe."));
    const bool tickets =
        Valor(db, QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Pedido = ?"), {código}, 0).toLongLong() > 0;
    if (Sí(*pedido, "Anulado") || Sí(*pedido, "PesadoGranel") || Sí(*pedido, "PesadoSacos") || Sí(*pedido, "Pesado") ||
        Sí(*pedido, "Facturado") || tickets)
        throw ErrorBD(QStringLiteral("El pedido ya no puede replicarse: está anulado, pesado o facturado, o tiene tickets de romana."));

    // The copied lines are order lines born again: each within the largest
    // kilograms of an order line.
    const qint64 fuera = Valor(db,
                               QStringLiteral("SELECT count(*) FROM PedidoClienteDetalle WHERE Pedido = ? AND "
                                              "(CantidadDecimal > ? OR CantidadDecimal < 0 OR Cantidad < 0)"),
                               {código, kKilosLíneaMáximos}, 0)
                             .toLongLong();
    if (fuera > 0)
        throw ErrorBD(QStringLiteral("El pedido tiene una línea de más de %1 kg o con cantidades negativas: no puede "
                                     "replicarse. Por favor verifique.")
                          .arg(FormatoUnidades(kKilosLíneaMáximos, 0)));

    // The next free number of the chosen series, taken inside this transaction.
    const qint64 número = Numeracion::TomoNúmeroLibre(db, SeriePedidos(esLocal, false));

    // The header: every column of the source row but the key.
    const Copia cabecera = ColumnasCopia(db, QStringLiteral("PedidoCliente"), {QStringLiteral("Número"), QStringLiteral("Local")});
    QVariantList valores;
    for (const QString& col : Columnas(db, QStringLiteral("PedidoCliente"))) {
        if (col == QStringLiteral("Número")) valores << número;
        else if (col == QLatin1String("Local")) valores << (esLocal ? 1 : 0);
    }
    valores << código;
    const qint64 nuevo = Insertar(db,
                                  QStringLiteral("INSERT INTO PedidoCliente (%1) SELECT %2 FROM PedidoCliente WHERE \"Código\" = ?")
                                      .arg(cabecera.destino, cabecera.origen),
                                  valores);

    // The lines, in the order of their keys.
    const Copia líneas = ColumnasCopia(db, QStringLiteral("PedidoClienteDetalle"), {QStringLiteral("Pedido")});
    Ejecutar(db,
             QStringLiteral("INSERT INTO PedidoClienteDetalle (%1) SELECT %2 FROM PedidoClienteDetalle WHERE Pedido = ? "
                            "ORDER BY \"Código\"")
                 .arg(líneas.destino, líneas.origen),
             {nuevo, código});

    if (anular) Ejecutar(db, QStringLiteral("UPDATE PedidoCliente SET Anulado = 1 WHERE \"Código\" = ?"), {código});
    t.Confirmar();
    return nuevo;
}
