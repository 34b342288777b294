#pragma once
// The products of the main file (`Productos`, listed through the saved query
// "Consulta Productos") as the price adjuster reads and writes them: a
// product with the two prices of one price level, and the compare-and-set
// write of its prices. Each runs on the caller's connection to the main
// file, inside the caller's transaction when it has one. The price fields
// are named by the caller (program constants).
#include "tables/Comparacion.h"
#include "platform/numeros/Numeros.h"

#include <QDateTime>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace TablaProductos {

// What a price write depends on, as stored (a file another program wrote
// may hold Null, a text or any number there): the fields the row's figures
// come from, compared exactly (ValorGuardado::Igual).
struct Precios {
    QVariant costo;    // CostoPrevisto
    QVariant costo2;   // Costo3, the cost in dollars (which the list reads as Costo2)
    QVariant precio;   // the level's local price
    QVariant dolar;    // the level's dollar price
    QVariant exento;   // ExcentoImpuesto
    QVariant marca01;  // Marca01, the reduced VAT
};

// A product as the adjuster lists it: its amounts and marks as stored.
struct Ajuste {
    QString codigo;
    QString codProd;
    QString nombre;
    bool importado = false;
    bool exento = false;   // ExcentoImpuesto set
    bool marca01 = false;  // Marca01 set: the reduced VAT
    Precios guardados;
    double lote = 0;       // TamañoLote
};

// Which products a search lists: the enabled ones with a lot size above
// zero whose `Cadena` holds `texto` (taken literally, letter case ignored;
// every one when it is empty), of the import flag given (nothing: both),
// by name.
QVector<Ajuste> Busco(QSqlDatabase db, const QString& texto, std::optional<bool> importado, const QString& campoPrecio,
                      const QString& campoDolar);
// One product as it is stored now (enabled or not); nothing when it is gone.
std::optional<Ajuste> Leo(QSqlDatabase db, qint64 codigo, const QString& campoPrecio, const QString& campoDolar);

// The columns a price write compares, with their labels.
const QVector<Comparacion::Columna<Precios>>& ColumnasPrecios();
// Writes `campos` (fields of `Productos` and their amounts) and the moment
// of the change on the product, after reading it again: when it no longer
// holds `leídos` (the level's prices named by campoPrecio and campoDólar),
// or is gone, nothing is written and Comparacion::RegistroModificado names
// the product ("El producto `nombre`") and what changed.
void GuardoPrecios(QSqlDatabase db, qint64 codigo, const QString& nombre, const QString& campoPrecio, const QString& campoDolar,
                   const Precios& leidos, const QVector<QPair<QString, Dinero>>& campos, const QDateTime& momento);

}  // namespace TablaProductos

// ---- A product as the lines of an invoiced order take it (main file, on
// the caller's connection).
#include <QStringList>
#include <QVariant>

namespace TablaProductos {

struct ParaFactura {
    double precio = 0;    // PrecioSugerido, as stored
    double costo = 0;     // CostoPrevisto, as stored
    bool exento = true;   // ExcentoImpuesto (Null: exempt)
    bool marca01 = false; // Marca01: the reduced rate
};
// The product's values a line copies, each read as its kind
// (ValorGuardado::MontoCopiado, MarcaCopiada): nothing when there is no such
// product, or when one cannot be taken (a price or cost empty, a text or
// negative, a mark that is no number), each then a sentence in `rechazos`
// naming the product ("El precio del producto MAÍZ es 'abc', que no es un monto.").
std::optional<ParaFactura> LeoParaFactura(QSqlDatabase db, qint64 codigo, QStringList* rechazos);

}  // namespace TablaProductos

// ---- The lot size a production or reception line is checked against.
#include <QVariant>

namespace TablaProductos {

// The stored "TamañoLote" of product `código`, read on `db` (inside the
// caller's transaction) from the products of `prefijo` (a schema name with
// its dot, or empty); nothing when there is no such product.
std::optional<QVariant> LeoTamanoLote(QSqlDatabase db, const QString& prefijo, qint64 codigo);
// Whether product `código` is stored, read the same way (an order's lines
// are checked with it inside the order's transaction).
bool Existe(QSqlDatabase db, const QString& prefijo, qint64 codigo);

}  // namespace TablaProductos

// ---- A product's card.
namespace TablaProductos {

// Product `código` as its card shows it, from the "Consulta Productos"
// query (its category, subcategory and unit named): its texts as stored and
// its lot size as a number (the card prints it its own way), on the main
// file's own connection; nothing when there is no such product.
struct Ficha {
    qint64 codigo = 0;
    QString codProd;                    // each text: NULL reads as empty
    QString nombre;
    QString categoria;
    QString subcategoria;
    QString unidad;
    std::optional<double> tamanoLote;   // kilograms; nothing when NULL or not a number
    QString foto;                       // the photo's path
};
std::optional<Ficha> LeoFicha(QSqlDatabase db, qint64 codigo);

}  // namespace TablaProductos

// ---- The document stagings' reads.
namespace TablaProductos {

// A product as the order and scale-ticket documents print it: its code and
// name (NULL reads as empty) and its lot size as stored, copied into the
// document as it is.
struct ParaDocumento {
    QString codProd;
    QString nombre;
    QVariant tamanoLote;
};
// Product `código` on the main file's own connection; nothing when there is
// no such product.
std::optional<ParaDocumento> LeoParaDocumento(QSqlDatabase db, qint64 codigo);

}  // namespace TablaProductos
