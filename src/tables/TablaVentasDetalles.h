#pragma once
// The invoice lines' table (`VentasDetalles`, main file): the lines a new
// document writes and the copy of a document's lines. Each runs on the
// caller's connection (the main file's own or the joint one: the table is
// named in `main`), inside the caller's transaction.
#include <QSqlDatabase>
#include <QVariant>
#include <optional>

namespace TablaVentasDetalles {

// A line of a new document. A field left without a value is not written
// (the table's default stays).
struct LineaNueva {
    qint64 venta = 0;
    qint64 producto = 0;
    std::optional<QVariant> cantidad;         // sacks
    std::optional<QVariant> cantidadDecimal;  // kilograms
    std::optional<QVariant> precio;
    std::optional<QVariant> costo;
    std::optional<QVariant> precioDollar;
    QVariant ordenar;                         // the order line's position
    qint64 codigoSincronizacion = 0;          // the order line
};
void Inserto(QSqlDatabase db, const LineaNueva& l);

// Copies the lines of row `origen` onto row `copia`, in code order, with
// the fields a replicated document keeps (an empty third-party share or
// dollar price becomes 0).
void CopioLineas(QSqlDatabase db, qint64 origen, qint64 copia);

}  // namespace TablaVentasDetalles
