#pragma once
// The order lines' table (`PedidoClienteDetalle`, module file): its typed
// line and the statements that several rules share. Each runs on the
// caller's connection, inside the caller's transaction; `esquema` names the
// module file on that connection ("main" on its own connection,
// kEsquemaMódulo on the joint one).
#include "tables/Comparacion.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QVector>
#include <optional>

namespace TablaPedidoClienteDetalle {

// A line's product, sacks and kilograms as stored, whatever they hold (a
// fraction, a text, NULL, a number no box takes): what a save writes back
// for a line the clerk left as it was.
struct Valores {
    QVariant producto;
    QVariant cantidad;         // Cantidad
    QVariant cantidadDecimal;  // CantidadDecimal
};

// A stored line: its product's code, and its sacks and kilograms as stored.
struct Linea {
    qint64 codigo = 0;
    qint64 producto = 0;
    QVariant sacos;   // Cantidad
    QVariant kilos;   // CantidadDecimal
};
// The lines of the order, in code order.
QVector<Linea> LeoLineas(QSqlDatabase db, const QString& esquema, qint64 pedido);

// A new line: product, sacks (0 for bulk) and kilograms in grams; a line
// kept as stored is written with `guardada` instead.
struct LineaNueva {
    qint64 producto = 0;
    qint64 sacos = 0;
    qint64 gramos = 0;
    std::optional<Valores> guardada;
};
// Writes the lines of the order after those it has.
void AgregoLineas(QSqlDatabase db, const QString& esquema, qint64 pedido, const QVector<LineaNueva>& lineas);
// The line's place among the order's lines weighed (Posición); the number
// of rows changed (0: no such line).
int FijoPosicion(QSqlDatabase db, const QString& esquema, qint64 linea, qint64 posicion);
// Deletes every line of the order.
void BorroLineas(QSqlDatabase db, const QString& esquema, qint64 pedido);

// The columns of a line the order window shows, compared with the order's
// head as one row (Comparacion::ComprueboConLíneas): product, sacks and
// kilograms (the code of a line is not compared; a stored value compared as
// stored, ValorGuardado::Igual), labelled with the line's
// number; kCuentaLíneas names a change of their count. The product a
// refusal names by its name as stored now on `db`.
QVector<Comparacion::Columna<Linea>> ColumnasLinea(QSqlDatabase db);
inline const QString kCuentaLineas = QStringLiteral("el número de sus líneas");

}  // namespace TablaPedidoClienteDetalle

#include <QVariant>
#include <optional>

namespace TablaPedidoClienteDetalle {

// ---- The dispatch weighing's re-reads of the lines, inside its transaction.

// A line as a weighing re-reads it: its order, product and sacks as stored
// (Cantidad; 0 on a bulk line).
struct LineaPesaje {
    qint64 pedido = 0;
    qint64 producto = 0;
    double sacos = 0;
};
// The columns of a bulk line the weighing window shows: its product, and
// its sacks (0 on a bulk line); the product named as stored now on `db`.
QVector<Comparacion::Columna<LineaPesaje>> ColumnasLineaPesaje(QSqlDatabase db);
// Nothing when there is no such line.
std::optional<LineaPesaje> LeoLineaPesaje(QSqlDatabase db, const QString& esquema, qint64 linea);

// A sack line (Cantidad above 0) of the order: its code, product and
// kilograms as stored.
struct LineaSacos {
    qint64 codigo = 0;
    qint64 producto = 0;
    double kilos = 0;
};
QVector<LineaSacos> LeoLineasSacos(QSqlDatabase db, const QString& esquema, qint64 pedido);

// ---- The order replication's read of the lines.

// A line as stored. Each is nothing when the stored value is NULL; sacks
// whole and kilograms in grams (halves to even; a text reads as 0), each also
// nothing when it does not fit.
struct LineaCopiada {
    std::optional<qint64> producto;
    std::optional<qint64> sacos;       // Cantidad
    std::optional<qint64> gramos;      // CantidadDecimal
};
// The order's lines in the order of their keys.
QVector<LineaCopiada> LeoLineasCopiadas(QSqlDatabase db, const QString& esquema, qint64 pedido);

// ---- The dispatch weighing window's lines.

// A line of the kind being weighed with its product's code and name (main
// file's `Productos`, reached as "main" on the joint connection).
struct LineaApertura {
    qint64 codigo = 0;
    qint64 producto = 0;
    double sacos = 0;
    double kilos = 0;
    bool productoHallado = false;
    QString codProd;
    QString nombre;
};
// The order's bulk lines (`granel`: Cantidad 0) or sack lines (Cantidad
// above 0), by their place among the lines weighed, then by code.
QVector<LineaApertura> LeoLineasApertura(QSqlDatabase db, const QString& esquema, qint64 pedido, bool granel);

}  // namespace TablaPedidoClienteDetalle

// ---- The lines of an order as invoicing it takes them, inside its
// transaction.

namespace TablaPedidoClienteDetalle {

// The values invoicing copies as stored, each read through the typed
// readers of the write (ValorGuardado) so that one it cannot take is
// refused by name, never billed as bulk, 0 or another product.
struct LineaFactura {
    qint64 codigo = 0;
    QVariant producto;                       // Producto
    QVariant cantidad;                       // Cantidad: sacks; 0 for bulk
    QVariant cantidadDecimal;                // CantidadDecimal: kilograms
    std::optional<qint64> posicion;          // nothing when NULL or not a number
};
// The lines of the order, in code order.
QVector<LineaFactura> LeoLineasFactura(QSqlDatabase db, const QString& esquema, qint64 pedido);
// The line took its place on invoice row `venta` (CódigoVenta).
void AnotoVenta(QSqlDatabase db, const QString& esquema, qint64 linea, qint64 venta);
// Every line of the order that a row of the document `venta` (or of its
// second row `segunda`, 0 when none) names takes the first such row's
// document. Joint connection (the main file's VentasDetalles).
void AnotoVentaDeDocumento(QSqlDatabase db, qint64 pedido, qint64 venta, qint64 segunda);

}  // namespace TablaPedidoClienteDetalle

// ---- The lines as the order lists and the order window read them: the
// lines' totals per order, an order's lines with their products, and the
// product a line names (the main file's `Productos`) with its pick.
#include <QString>
#include <functional>

namespace TablaPedidoClienteDetalle {

// The lines' totals of an order: the sacks and kilograms of the lines that
// hold a number the program reads there (NULL reads as 0), and how many
// lines hold one it does not (a text, a fraction of a sack, an infinity,
// beyond the ledger's range): those are counted apart, never summed as 0.
struct TotalesPedido {
    qint64 pedido = 0;
    qint64 sacos = 0;   // Cantidad, whole
    double kilos = 0;   // CantidadDecimal
    qint64 sacosSinSumar = 0;
    qint64 kilosSinSumar = 0;
};
// SQL conditions on a line's stored sacks and kilograms (`x`, an expression
// of program constants naming the line's Cantidad or CantidadDecimal, columns
// of a numeric type): true when TotalesPedido sums them.
QString SacosSumables(const QString& x);
QString KilosSumables(const QString& x);
// A total as the lists show it: the figure, and " (n sin sumar)" after it
// when n lines could not be summed.
QString TextoTotal(const QString& cifra, qint64 sinSumar);
// The totals of each order whose Código lies in [menor, mayor] and has
// lines, streamed on the joint connection.
void RecorroTotales(QSqlDatabase db, qint64 menor, qint64 mayor, const std::function<void(const TotalesPedido&)>& porPedido);

// A product's lot size (TamañoLote) in thousandths of a kilogram, halves to
// even; nothing when it is NULL or not a number that fits.
using Lote = std::optional<qint64>;

// A line with its product, as the order window shows it. Sacks whole and
// kilograms in grams (halves to even), each nothing when the stored value is
// not a number that fits (NULL reads as 0).
struct LineaConProducto {
    qint64 producto = 0;
    std::optional<qint64> sacos;   // Cantidad
    std::optional<qint64> gramos;  // CantidadDecimal
    bool productoHallado = false;  // false: the product is gone, the texts are empty
    QString codProd;
    QString nombre;
    Lote lote;
    Valores guardada;              // the line's columns as stored
};
// The order's lines by their Código, on the joint connection.
QVector<LineaConProducto> LeoLineasConProducto(QSqlDatabase db, qint64 pedido);

// A product's name and lot size.
struct Producto {
    QString nombre;
    Lote lote;
};
// `prefijo` is the main file's schema with its dot ("main.") on a connection
// with more files, or empty. Nothing when the product is gone.
std::optional<Producto> LeoProducto(QSqlDatabase db, const QString& prefijo, qint64 producto);

// The product picks of the order grid (main file): the enabled finished
// products, and those of them sold in sacks; the pick dialog's query and
// its order.
namespace BusquedaProducto {
inline const QString Qwery = QStringLiteral(
    "Select Código, Nombre, COD_PROD, TamañoLote From Productos Where Categoría=2 and Inhabilitado<>true and Código>0 ");
inline const QString QwerySacos = QStringLiteral(
    "Select Código, Nombre, COD_PROD, TamañoLote From Productos Where Categoría=2 and Inhabilitado<>true and "
    "TamañoLote>1 and Código>0 ");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaProducto

}  // namespace TablaPedidoClienteDetalle
