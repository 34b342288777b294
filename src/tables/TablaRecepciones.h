#pragma once
// The receptions (`Recepciones`) and their sack items (`RecepcionesDetalle`),
// module file: the typed row a window keeps as it read it, and the
// compare-and-set write of the items. Each runs on the caller's connection,
// inside the caller's transaction; `esquema` names the module file on that
// connection ("main" on its own connection, kEsquemaMódulo on the joint one).
#include "platform/sqlite/RecorridoFilas.h"
#include "tables/Comparacion.h"
#include "tables/TablaPedidoClienteDetalle.h"

#include <QSqlDatabase>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace TablaRecepciones {

// One sack item: product, sacks and kilograms in grams. An item read keeps
// its columns as stored (`guardada`), which it is compared by; a new item
// that carries them (one the clerk left as it was) is written with them.
struct Item {
    qint64 producto = 0;
    qint64 sacos = 0;
    qint64 gramos = 0;
    std::optional<TablaPedidoClienteDetalle::Valores> guardada;
};

// A reception as a window shows it, with its items in stored order.
struct Recepcion {
    qint64 codigo = 0;
    qint64 numero = 0;
    qint64 proveedor = 0;
    bool anulada = false;
    bool pesadaEntrada = false;  // FechaInicial holds a moment
    bool pesadaSalida = false;   // FechaFinal holds a moment
    QVector<Item> items;
    // Its sack items can still be replaced: not annulled, not weighed in.
    bool SacosEditables() const { return !anulada && !pesadaEntrada; }
    // "La recepción 194", as refusals name it.
    Comparacion::Registro Registro() const;
};

// Nothing when there is no such reception.
std::optional<Recepcion> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo);

// The columns the received-sacks editor shows or depends on: number,
// supplier, annulment and weighings; and of each item its product, sacks
// and kilograms, compared with them as one row (kCuentaÍtems names a change
// of their count). The supplier and the products a refusal names by their
// names as stored now, read on `db` (the write's connection).
QVector<Comparacion::Columna<Recepcion>> ColumnasSacos(QSqlDatabase db);
QVector<Comparacion::Columna<Item>> ColumnasItem(QSqlDatabase db);
inline const QString kCuentaItems = QStringLiteral("el número de sus items");

// Replaces the items of the reception the window read by `nuevos`
// (Posición = `posiciones`, one per item) and sets its Unidades and
// Producto. Re-reads the whole row first: when it is gone or anything the
// window showed changed, writes nothing and throws
// Comparacion::RegistroModificado naming the reception and every column and
// item that changed. Returns the row as written.
Recepcion ReemplazoItems(QSqlDatabase db, const QString& esquema, const Recepcion& leida, const QVector<Item>& nuevos,
                         const QVector<int>& posiciones, qint64 unidades, qint64 producto);

}  // namespace TablaRecepciones

// ---- The reception register's row and its compare-and-set writes.
namespace TablaRecepciones {

// The stored row of a reception as the register lists it: codes as numbers,
// the weights, the weighing moments and the date as stored (empty: not
// weighed); a stored value read twice compares equal.
struct FilaRecepcion {
    qint64 codigo = 0;
    qint64 numero = 0;
    QString fecha;
    qint64 tipo = 0;
    qint64 proveedor = 0;
    qint64 producto = 0;
    qint64 chofer = 0;
    qint64 vehiculo = 0;
    qint64 lugar = 0;
    QVariant pesoExt;             // PesoExt as stored: NULL, a fraction or a text another program left stays as it is
    QString guia;                 // GuiaTraslado (NULL reads as empty)
    double pesoInicial = 0;       // PesoInicial, kilograms as stored
    double pesoFinal = 0;         // PesoFinal
    QString fechaInicial;         // FechaInicial, trimmed
    QString fechaFinal;           // FechaFinal, trimmed
    qint64 ticket = 0;            // TicketRomana
    qint64 unidades = 0;
    bool anulado = false;
    // The numbers above as stored, which the writes compare exactly and the
    // list shows whole; the numbers are what lookups and checks read. Kept
    // only when one is not stored as its plain kind (a whole number for the
    // codes and counts, a real for the weights): NULL, a fraction, a text or
    // a number past 64 bits another program left. Otherwise (null) the
    // numbers are the stored values, and a long list keeps its rows small.
    struct Guardados {
        QVariant numero, tipo, proveedor, producto, chofer, vehiculo, lugar, ticket, unidades, pesoInicial, pesoFinal;
    };
    std::shared_ptr<const Guardados> guardada;
    // The stored values, kept or from the numbers.
    Guardados Valores() const;
    bool PesadaEntrada() const { return !fechaInicial.isEmpty(); }
    bool PesadaSalida() const { return !fechaFinal.isEmpty(); }
    // "La recepción 194", as refusals name it.
    Comparacion::Registro Registro() const;
};
// The row from its stored values (NULL texts read as empty).
FilaRecepcion DeValores(qint64 codigo, const QVariant& fecha, const QVariant& pesoExt, const QVariant& guia, const QVariant& fechaInicial,
                        const QVariant& fechaFinal, bool anulado, FilaRecepcion::Guardados guardada);
// The whole row; nothing when there is no such reception.
std::optional<FilaRecepcion> LeoFila(QSqlDatabase db, const QString& esquema, qint64 codigo);

// The writes of the register: a picked code, the product of a bulk
// reception, the in-cell editor, the weighings, the deletion and the
// annulment. Each compares every column the list's row shows. (Names
// without accents: moc reads this header.) The supplier, driver, vehicle,
// product and place a refusal names by their names as stored now on `db`.
enum class Escritura { Proveedor, Chofer, Vehiculo, Lugar, Material, PesoExterno, GuiaTraslado, PesoEntrada, PesoSalida, Borrado, Anulado };
QVector<Comparacion::Columna<FilaRecepcion>> Columnas(QSqlDatabase db, Escritura e);

// A new empty reception; returns its Código.
qint64 InsertoNueva(QSqlDatabase db, const QString& esquema, qint64 numero, const QString& dia, qint64 tipo, qint64 usuario);
// One data column of the reception set to `valor`.
enum class Campo { Proveedor, Chofer, Vehiculo, Lugar, Producto, PesoExt, GuiaTraslado };
void Fijo(QSqlDatabase db, const QString& esquema, qint64 codigo, Campo campo, const QVariant& valor);
// The entry weighing, only on a reception not annulled and not weighed in;
// the rows changed (0 or 1).
int AnotoEntrada(QSqlDatabase db, const QString& esquema, qint64 codigo, const QString& momento, double kilos);
// The exit weighing with its ticket.
void AnotoSalida(QSqlDatabase db, const QString& esquema, qint64 codigo, const QString& momento, double kilos, qint64 ticket);
// The reception and its items deleted.
void Borro(QSqlDatabase db, const QString& esquema, qint64 codigo);
// The reception annulled.
void MarcoAnulada(QSqlDatabase db, const QString& esquema, qint64 codigo);
// A reception not annulled whose tickets' stock entries (main file) are
// annulled: an annulment a crash cut short after the entries.
struct AnulacionCortada {
    qint64 codigo = 0;
    qint64 numero = 0;
};
// Those with a ticket dated from the day `desde` on (any shape), by code, at
// most `límite` (all with -1). Joint connection.
QVector<AnulacionCortada> LeoAnulacionesCortadas(QSqlDatabase db, const QDate& desde, int limite);

// ---- Reads with the names of what the reception points to (joint
// connection: the products and suppliers are in the main file).

// A sack item with its product's code and name when the product exists.
struct ItemNombrado {
    qint64 codigo = 0;
    qint64 producto = 0;
    qint64 sacos = 0;
    double kilos = 0;
    bool hallado = false;      // the product exists
    QString codProd;
    QString nombre;
    QVariant tamanoLote;       // the product's lot size (NULL when not found)
    TablaPedidoClienteDetalle::Valores guardada;  // Producto, Cantidad and CantidadDecimal as stored
};
// The items of the reception in the order read (by Código); with
// `conSacosPorPosición` only those with sacks, by Posición then Código.
QVector<ItemNombrado> LeoItemsNombrados(QSqlDatabase db, qint64 codigo, bool conSacosPorPosicion);

// The reception's number, date, codes with their names (empty when the row
// named is gone) and stored entry weight.
struct Nombrada {
    qint64 numero = 0;
    QString fecha;
    qint64 proveedor = 0;
    QString nombreProveedor;
    qint64 chofer = 0;
    QString nombreChofer;
    qint64 vehiculo = 0;
    QString placas;
    double pesoInicial = 0;
};
std::optional<Nombrada> LeoNombrada(QSqlDatabase db, qint64 codigo);

// ---- The register's list.

// A reception as the register lists it: its row, its stock entry, the
// names of what it points to (empty when none is set or the row named is
// gone) and its ticket's number when the ticket is dated inside the period.
struct FilaListada {
    FilaRecepcion fila;
    qint64 entrada = 0;
    QString proveedor, producto, chofer, placas, lugar;
    // Whether the row each points at was found (its name above is that row's).
    bool proveedorHallado = false, productoHallado = false, choferHallado = false, vehiculoHallado = false, lugarHallado = false;
    std::optional<qint64> numeroTicket;
    // A reception with no ticket of its own (`TicketRomana` not above 0): the
    // live tickets that name it (a sacks exit writes one per item), by
    // Código, each with its number (0 when not a whole number).
    QVector<QPair<qint64, qint64>> ticketsSalida;
};
// The receptions dated from `desde` to `hasta` (included), in any shape a
// date is stored in, of the type `tipo`, not annulled, or with `tipo` 0 every
// one with a ticket, newest first (joint connection). Up to three statements
// (whether the period has days in other shapes, the rows, the exit tickets):
// the caller reads them in one read transaction.
void RecorroRegistro(QSqlDatabase db, int tipo, const QDate& desde, const QDate& hasta,
                     const std::function<void(const FilaListada&)>& cada);
// The same row of one reception, whatever its type and annulment (nothing
// handed when it is gone).
void RecorroRecepcion(QSqlDatabase db, qint64 codigo, const QDate& desde, const QDate& hasta,
                      const std::function<void(const FilaListada&)>& cada);

// The reception counter (ConfiguraciónMódulo.NúmeroRecepción) read and set;
// ErrorBD when the module settings have no row.
qint64 LeoContador(QSqlDatabase db, const QString& esquema);
void FijoContador(QSqlDatabase db, const QString& esquema, qint64 valor);

}  // namespace TablaRecepciones

// ---- The sacks exit weighing of a reception: its re-reads and writes,
// inside the weighing's transaction.
#include "tables/Comparacion.h"

#include <QDateTime>

namespace TablaRecepciones {

// A reception as the exit weighing reads it: codes as numbers, the entry
// weight in kilograms as stored.
struct FilaPesaje {
    qint64 codigo = 0;
    qint64 numero = 0;
    qint64 tipo = 0;
    bool anulada = false;
    bool pesadaEntrada = false;  // FechaInicial holds a moment
    bool pesadaSalida = false;   // FechaFinal holds a moment
    qint64 proveedor = 0;
    qint64 chofer = 0;
    qint64 vehiculo = 0;
    double kilosIniciales = 0;   // PesoInicial
    // "La recepción 194", as refusals name it.
    Comparacion::Registro Registro() const;
};
// Nothing when there is no such reception.
std::optional<FilaPesaje> LeoPesaje(QSqlDatabase db, const QString& esquema, qint64 codigo);
// The columns the exit weighing window shows and its tickets carry:
// supplier, driver and vehicle, named as stored now on `db`.
QVector<Comparacion::Columna<FilaPesaje>> ColumnasPesaje(QSqlDatabase db);

// A sack item (Cantidad above 0): its code, product and kilograms as stored.
struct ItemSacos {
    qint64 codigo = 0;
    qint64 producto = 0;
    double kilos = 0;
};
QVector<ItemSacos> LeoItemsSacos(QSqlDatabase db, const QString& esquema, qint64 recepcion);

// The item's place among the items weighed (Posición); the number of rows
// changed (0: no such item).
int FijoPosicionItem(QSqlDatabase db, const QString& esquema, qint64 itemRecepcion, qint64 posicion);
// The exit weighing: the truck's weight out and its moment; the number of
// rows changed (0: no such reception).
int AnotoSalida(QSqlDatabase db, const QString& esquema, qint64 codigo, double kilosFinales, const QDateTime& momento);

}  // namespace TablaRecepciones

// ---- The document stagings' reads.
namespace TablaRecepciones {

// What a reception's scale ticket prints of it: the weight its guide states
// (PesoExt, kilograms; nothing when NULL or not a number) and the name of
// its place (`Lugares`; empty when NULL or the reception names no stored
// place).
struct ParaTicket {
    std::optional<double> kilosGuia;
    QString lugar;
};
// Reception `código`, on the module file's own connection; nothing when
// there is no such reception.
std::optional<ParaTicket> LeoParaTicket(QSqlDatabase db, qint64 codigo);

}  // namespace TablaRecepciones
