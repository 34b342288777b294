#pragma once
// The statements on the orders' table (`PedidoCliente`, module file) that
// several rules share. Each runs on the caller's connection, inside the
// caller's transaction when it has one; `esquema` names the module file on
// that connection: "main" on the module file's own connection,
// kEsquemaMódulo on the joint one.
#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace TablaPedidoCliente {

// The whole stored row of an order; nothing when there is no such order.
std::optional<QSqlRecord> LeoPedido(QSqlDatabase db, const QString& esquema, qint64 código);

// An order's number and the flags its writes re-read.
struct Marcas {
    qint64 número = 0;
    bool local = false;
    QDate fecha;
    bool facturado = false;
    bool pesado = false;
    bool anulado = false;
    bool noImprimir = false;  // held for an unauthorized weight difference
    double diferencia = 0;    // the weight difference as stored
};
// Nothing when there is no such order.
std::optional<Marcas> LeoMarcas(QSqlDatabase db, const QString& esquema, qint64 código);

// The order invoiced by the document whose first row is `venta`.
void MarcoFacturado(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta);
// The second row of a split invoice of the order.
void AnotoVentaSecundaria(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta);
// The order annulled, or reactivated.
void MarcoAnulado(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado);

}  // namespace TablaPedidoCliente
