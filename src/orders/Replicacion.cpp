#include "orders/Replicacion.h"

#include "platform/BaseDatos.h"
#include "core/Procedimientos.h"
#include "tables/TablaPedidoCliente.h"
#include "orders/CampoSiNo.h"
#include "orders/Pedidos.h"
#include "platform/Numeros.h"

#include <QSqlRecord>
#include <limits>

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
    for (const QString& col : Columnas(db, tabla, kEsquemaMódulo)) {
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
    // Both files: the order in the module file, its products' lot sizes in the main one.
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);

    const auto pedido = TablaPedidoCliente::LeoPedido(db, kEsquemaMódulo, código);
    if (!pedido) throw ErrorBD(QStringLiteral("El pedido ya no existe."));
    const QString númeroPedido = NúmeroDocumento(pedido->value(QStringLiteral("Número")).toLongLong(), Sí(*pedido, "Local"));
    const bool tickets =
        Valor(db, QStringLiteral("SELECT count(*) FROM modulo.TicketRomana WHERE Pedido = ?"), {código}, 0).toLongLong() > 0;
    if (Sí(*pedido, "Anulado") || Sí(*pedido, "PesadoGranel") || Sí(*pedido, "PesadoSacos") || Sí(*pedido, "Pesado") ||
        Sí(*pedido, "Facturado") || tickets)
        throw ErrorBD(QStringLiteral("El pedido ya no puede replicarse: está anulado, pesado o facturado, o tiene tickets de romana."));

    // The copied lines are order lines born again: each as an order line is
    // saved, with its sacks and kilograms stored and whole, within the
    // largest kilograms of a line, and a sack line holding the kilograms its
    // sacks give at its product's lot size as stored now.
    QVector<FilaPedido> filas;
    for (const QSqlRecord& l : Filas(db, QStringLiteral(
             "SELECT D.Producto, D.Cantidad, D.CantidadDecimal, P.\"TamañoLote\" FROM modulo.PedidoClienteDetalle D "
             "LEFT JOIN main.Productos P ON P.\"Código\" = D.Producto WHERE D.Pedido = ? ORDER BY D.\"Código\""),
             {código})) {
        FilaPedido f;
        qint64 sacos = 0, gramos = 0;
        const bool legible = !l.isNull(0) && !l.isNull(1) && !l.isNull(2) &&
                             AUnidades(l.value(1).toDouble(), 0, &sacos, Mitad::APar) &&
                             AUnidades(l.value(2).toDouble(), 3, &gramos, Mitad::APar) &&
                             sacos <= std::numeric_limits<std::int32_t>::max() && sacos >= std::numeric_limits<std::int32_t>::min();
        if (!legible)
            throw ErrorBD(QStringLiteral("La línea %1 del pedido %2 no tiene producto, sacos o kilos válidos: no puede "
                                         "replicarse. Por favor verifique.")
                              .arg(filas.size() + 1)
                              .arg(númeroPedido));
        f.Producto = static_cast<std::int32_t>(l.value(0).toLongLong());
        f.Sacos = static_cast<std::int32_t>(sacos);
        f.Gramos = gramos;
        f.Lote = LoteProducto::DeCampo(l.value(3));
        // A line whose product is gone is copied as it is; only its kilograms are bounded.
        if (f.Producto == 0) f.Producto = -1;
        filas.push_back(f);
    }
    if (const QString e = RevisoLíneasPedido(filas); !e.isEmpty())
        throw ErrorBD(QStringLiteral("El pedido %1 no puede replicarse: ").arg(númeroPedido) + e);

    // The next free number of the chosen series, taken inside this transaction.
    const qint64 número = Numeracion::TomoNúmeroLibre(db, SeriePedidos(esLocal, true));

    // The header: every column of the source row but the key.
    const Copia cabecera = ColumnasCopia(db, QStringLiteral("PedidoCliente"), {QStringLiteral("Número"), QStringLiteral("Local")});
    QVariantList valores;
    for (const QString& col : Columnas(db, QStringLiteral("PedidoCliente"), kEsquemaMódulo)) {
        if (col == QStringLiteral("Número")) valores << número;
        else if (col == QLatin1String("Local")) valores << (esLocal ? 1 : 0);
    }
    valores << código;
    const qint64 nuevo = Insertar(db,
                                  QStringLiteral("INSERT INTO modulo.PedidoCliente (%1) SELECT %2 FROM modulo.PedidoCliente "
                                                 "WHERE \"Código\" = ?")
                                      .arg(cabecera.destino, cabecera.origen),
                                  valores);

    // The lines, in the order of their keys.
    const Copia líneas = ColumnasCopia(db, QStringLiteral("PedidoClienteDetalle"), {QStringLiteral("Pedido")});
    Ejecutar(db,
             QStringLiteral("INSERT INTO modulo.PedidoClienteDetalle (%1) SELECT %2 FROM modulo.PedidoClienteDetalle "
                            "WHERE Pedido = ? ORDER BY \"Código\"")
                 .arg(líneas.destino, líneas.origen),
             {nuevo, código});

    if (anular) TablaPedidoCliente::MarcoAnulado(db, kEsquemaMódulo, código, true);
    t.Confirmar();
    return nuevo;
}
