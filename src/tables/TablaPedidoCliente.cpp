#include "tables/TablaPedidoCliente.h"

#include "platform/BaseDatos.h"
#include "platform/IdentificadorSQL.h"
#include "platform/Reloj.h"

namespace TablaPedidoCliente {

namespace {

// The table in the schema the caller named (a program constant).
QString Tabla(const QString& esquema) { return IdentificadorSQL(esquema) + QStringLiteral(".PedidoCliente"); }

bool Sí(const QVariant& v) { return v.toLongLong() != 0; }

}  // namespace

std::optional<QSqlRecord> LeoPedido(QSqlDatabase db, const QString& esquema, qint64 código) {
    return Fila(db, QStringLiteral("SELECT * FROM %1 WHERE Código = ?").arg(Tabla(esquema)), {código});
}

std::optional<Marcas> LeoMarcas(QSqlDatabase db, const QString& esquema, qint64 código) {
    const auto f = Fila(db, QStringLiteral("SELECT Número, Local, Fecha, Facturado, Pesado, Anulado, NoImprimir, Diferencia "
                                           "FROM %1 WHERE Código = ?")
                                .arg(Tabla(esquema)),
                        {código});
    if (!f) return std::nullopt;
    Marcas m;
    m.número = f->value(0).toLongLong();
    m.local = Sí(f->value(1));
    m.fecha = DíaDeTexto(f->value(2).toString());
    m.facturado = Sí(f->value(3));
    m.pesado = Sí(f->value(4));
    m.anulado = Sí(f->value(5));
    m.noImprimir = Sí(f->value(6));
    m.diferencia = f->value(7).toDouble();
    return m;
}

void MarcoFacturado(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Venta = ?, Facturado = 1 WHERE Código = ?").arg(Tabla(esquema)), {venta, pedido});
}

void AnotoVentaSecundaria(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET VentaSecundaria = ? WHERE Código = ?").arg(Tabla(esquema)), {venta, pedido});
}

void MarcoAnulado(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Anulado = ? WHERE Código = ?").arg(Tabla(esquema)), {anulado ? 1 : 0, pedido});
}

}  // namespace TablaPedidoCliente
