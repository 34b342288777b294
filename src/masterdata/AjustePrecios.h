#pragma once
// The rules of the price adjuster: the price levels, the product list of a
// search with the texts of each grid row, and what an entry typed into a
// cell changes in the row and in the product.
//
// Amounts on screen are in the plant's format ("1.234,50"). Every field name
// written comes from the tables below; values are bound.
#include "platform/numeros/Numeros.h"
#include "tables/TablaProductos.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The five price levels of the adjuster.
const QStringList& NivelesAjuste();
// The local price field (P) and the dollar price field (D) of a level; a
// position outside 0 to 4 is "Precio Normal".
QString CampoPrecioNivel(int nivel);
QString CampoDolarNivel(int nivel);
// The field the "Costo Dollar" column writes (the list reads it as `Costo2`).
inline const QString kCampoCostoDolar = QStringLiteral("Costo3");

// The number text of an amount as the adjuster compares and stores it: the
// magnitude rounded to two decimals, "." as decimal point, a trailing ".00"
// dropped (1234.5 -> "1234.50", -7.25 -> "7.25", 2.999 -> "3", 0.004 -> "0").
QString NumeroParaSQL(double valor);

// Which products a search lists by their import flag.
enum class FiltroImportado { Todos, Nacionales, Importados };
// The filter of the current tab and check boxes: on the national tab only
// "No mostrar importados" counts; on the imported tab "Solo mostrar
// importados" wins, else "No mostrar importados" of the other tab applies.
FiltroImportado FiltroDe(bool pestanaNacional, bool noMostrarImportados, bool soloImportados);

// One product of the list, with the two prices of the chosen level, its
// amounts and marks as stored.
class ControlSentencia;
using ProductoAjuste = TablaProductos::Ajuste;
struct ListaAjuste {
    double tasa = 0;  // local currency per dollar, read once per search (Null is 0)
    QVector<ProductoAjuste> productos;
};
// The enabled products with a lot size above zero whose `Cadena` holds the
// text (taken literally, letter case ignored), by name.
ListaAjuste BuscoProductos(const QString& texto, FiltroImportado filtro, int nivel);
// The same on a connection of the calling thread's own (the adjuster runs
// it apart), under the stop and the time bound of `control`. Throws
// ErrorDatos; a stopped search throws it as well, and the control says why.
ListaAjuste BuscoProductos(const QString& texto, FiltroImportado filtro, int nivel, ControlSentencia& control);
// One product of the list as it is stored now (enabled or not); nothing
// when it is gone.
std::optional<ProductoAjuste> LeoProductoAjuste(qint64 codigo, int nivel);
// The day's rate as a search reads it (Null is 0).
double TasaAjuste();
// The product's row and the rate, read in one state of the file (a row shown
// again after its save).
struct ProductoConTasa {
    std::optional<ProductoAjuste> producto;
    double tasa = 0;
};
ProductoConTasa LeoProductoConTasa(qint64 codigo, int nivel);

// Columns of the national grid.
namespace ColNacional {
enum {
    CodigoRegistro = 0, CodProd = 1, Nombre = 2, Costo = 4, Ganancia = 6, Precio = 8, PrecioIVA = 10, Exento = 12,
    BaseSaco = 13, TotalSaco = 15, IVA = 17, Lote = 18, Total = 19
};
}
// Columns of the imported grid.
namespace ColImportado {
enum { CodigoRegistro = 0, CodProd = 1, Nombre = 2, CostoDolar = 4, PrecioDolar = 6, Total = 7 };
}

// The VAT rate of a product: 0.08 with the reduced-VAT mark, else 0.16.
double IVADe(const ProductoAjuste& p);

// What a row's product held when the grid read it (or last wrote it), as
// stored: the fields its figures come from. A write compares them exactly
// with the product as it is then.
using LeidoAjuste = TablaProductos::Precios;
// The values of one grid row, kept beside its texts. Cost and price are the
// product's as stored, which their cells show whole (on the imported grid
// the dollar cost and the dollar price); the price of a product priced in
// dollars is computed at the day's rate and shown at two decimals, as are
// the gain and the price with VAT.
struct FilaAjuste {
    qint64 codigo = 0;
    QString nombre;
    LeidoAjuste leido;
    QVariant costo;
    QVariant precio;
    bool precioCalculado = false;
    double ganancia = 0;               // 0 where it has no value
    std::optional<double> precioIVA;   // nothing when the price is no number
    double iva = 0.16;
    bool exento = false;
    double lote = 0;
};
FilaAjuste ValoresNacional(const ProductoAjuste& p, double tasa, bool markup);
FilaAjuste ValoresImportado(const ProductoAjuste& p);

// The box of an entry in a cell editor, named as its column: the plant's
// format, no sign, at most six decimals. What it reads is in millionths.
ReglaCaja CajaAjuste(const QString& nombre);
// The texts of a national row (19 columns); markup selects the gain as a
// markup on the cost, else as a margin on the price.
QStringList FilaNacional(const ProductoAjuste& p, double tasa, bool markup);
// The texts of an imported row (7 columns).
QStringList FilaImportada(const ProductoAjuste& p);

// What an entry in a cell editor changes.
struct CambioCelda {
    bool escribir = false;                       // false: nothing is written, the row stays
    QVector<QPair<QString, Dinero>> campos;      // fields of `Productos` and their amounts
    // Columns and their new texts, in order. With `tecleado` the edited
    // column's text is empty here: the cell shows the text as typed.
    QVector<QPair<int, QString>> celdas;
    bool tecleado = false;
    QVector<int> marcas;                         // columns to mark as changed
    FilaAjuste fila;                             // the row's values after the change
    // Why an entry was refused, naming its column; empty when it was taken
    // or left the value as it was.
    QString rechazo;
};
struct OpcionesAjuste {
    bool markup = false;            // "Ganancia x Porcentaje"; else "Ganancia / factor"
    bool mantenerGanancia = true;   // "Mantener la ganancia"
    int nivel = 0;                  // the price level of the grids
};
// Enter in the national grid's editor over column columna (4, 6, 8 or 10) of
// a row, with the entry as read by CajaAjuste (in millionths, not negative).
// An entry that leaves the cell's value as it is changes nothing: the stored
// cost or price is the entry or what it would store (at the cent); a
// computed value is the same at two decimals. One that would store a price
// that is not above zero or above 99.999.999,99 (a margin of 100 or more, a
// fraction of a cent, a gain that makes the price too large), or a cost
// above that, changes nothing and is refused with a message naming the
// column. The edited cell shows the typing, or the stored amount when the
// typing had more than two decimals.
CambioCelda CambioNacional(const FilaAjuste& fila, int columna, qint64 millonesimas, const OpcionesAjuste& o);
// Enter in the imported grid's editor over column 4 or 6: an entry that
// stores an amount above zero and within a price, and would change the
// stored value (as above), writes the dollar cost or the dollar price; one
// out of that range is refused.
CambioCelda CambioImportado(const FilaAjuste& fila, int columna, qint64 millonesimas, int nivel);

// Writes the fields of the row's product, with the moment of the change,
// after reading the product again in the same transaction: when its cost,
// dollar cost, the level's two prices or its tax marks no longer hold what
// the row read (`fila.leído`), or it is gone, nothing is written and
// Comparacion::RegistroModificado names the product and what changed.
void GuardoProducto(const FilaAjuste& fila, int nivel, const QVector<QPair<QString, Dinero>>& campos);
