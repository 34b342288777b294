#pragma once
// Orders without widgets: the rules of the order lines (line kinds,
// kilograms from sacks, their bounds) and the two saves of the order window,
// each in one transaction. They take numbers; the window reads what was typed.
#include "platform/sqlite/BaseDatos.h"
#include "tables/Numeracion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <optional>

// Messages of the saves.
inline const QString kFallaPedido = QStringLiteral("No se pudo crear el pedido. Por favor verifique.");
inline const QString kPedidoRealizado = QStringLiteral("Listo. Pedido realizado con éxito.");
inline const QString kEdicionRealizada = QStringLiteral("Listo. Edición realizada con éxito.");

// ---- Lines and flags ------------------------------------------------------
// Largest kilograms of one order line: the largest weight a ticket, an
// invoice line and the reports take.
constexpr qint64 kKilosLineaMaximos = 9'999'999;

// A product's lot size (TamañoLote, kilograms per sack) in thousandths of a
// kilogram.
struct LoteProducto {
    bool conocido = false;  // false: the product's lot size is not known
    qint64 milesimas = 0;
    // Not known, 0 or 1: a bulk product, typed in kilograms.
    bool Granel() const { return !conocido || milesimas == 0 || milesimas == 1000; }
    // Kilograms per sack: the lot size rounded to a whole number, halves to
    // the even number (24,5 counts as 24 and 25,5 as 26).
    qint64 KilosPorSaco() const;
    // The stored field; NULL or a value that is not a finite number is not known.
    static LoteProducto DeCampo(const QVariant& campo);
    // The lot size as the table layer reads it: thousandths, nothing when not known.
    static LoteProducto DeMilesimas(const std::optional<qint64>& milesimas) { return {milesimas.has_value(), milesimas.value_or(0)}; }
    // A known lot size of whole kilograms.
    static LoteProducto DeKilos(qint64 kilos) { return {true, kilos * 1000}; }
};

// Whole kilograms of `sacos` sacks of the lot; nothing when the product does
// not fit 64 bits.
std::optional<qint64> KilosDeSacos(const LoteProducto& lote, std::int32_t sacos);

// One item row of the order grid as numbers. A row whose product is 0 holds
// no product and is skipped.
struct FilaPedido {
    std::int32_t Producto = 0;  // the product's Código
    std::int32_t Sacos = 0;     // 0 marks a bulk line
    qint64 Gramos = 0;          // the kilograms, in thousandths
    LoteProducto Lote;          // the product's lot size as the row was filled
    // A stored line the clerk left as it was: written back as stored, not
    // checked (its numbers above are those of the stored values that fit,
    // else 0). An order as read keeps its lines' stored values here too.
    std::optional<TablaPedidoClienteDetalle::Valores> guardada;
};

// The cell of an item row that a refusal names.
enum class CeldaFila { Ninguna, Producto, Sacos, Kilos };

// A refused save that names an item row (counted from 1) and its cell, so
// that the window can put the clerk there with every row as typed.
class RechazoFila : public ErrorBD {
public:
    RechazoFila(const QString& descripcion, int fila, CeldaFila celda)
        : ErrorBD(descripcion), fila_(fila), celda_(celda) {}
    int Fila() const { return fila_; }
    CeldaFila Celda() const { return celda_; }

private:
    int fila_;
    CeldaFila celda_;
};

// The checks of the lines before they are written: no negative quantity;
// every sack line (a sack product's lot size and sacks above 0) holds the
// kilograms its sacks give; no line above kKilosLíneaMáximos kilograms.
// Returns the refusal naming the first row (counted from 1) that fails, or
// an empty text; `fila` and `celda`, when given, take that row and cell.
QString RevisoLineasPedido(const QVector<FilaPedido>& filas, int* fila = nullptr, CeldaFila* celda = nullptr);
// The same without the bound of an order line (received and produced sacks,
// whose kilograms are bounded by the scale's range where they are saved).
QString RevisoKilosDeSacos(const QVector<FilaPedido>& filas, int* fila = nullptr, CeldaFila* celda = nullptr);
// The sacks produced: a line of a sack product holds sacks (not 0), one of
// a bulk product none (its kilograms typed), then RevisoKilosDeSacos. The
// refusal names the row and the column to correct.
QString RevisoSacosProducidos(const QVector<FilaPedido>& filas, int* fila = nullptr, CeldaFila* celda = nullptr);

// Inside the caller's transaction: every row with sacks whose product is
// stored (`main` is the main file's schema on the connection, "main.") still
// has the kilograms per sack its kilograms were computed from. Throws
// RechazoFila naming the row and the product when not.
void RevisoLotesActuales(QSqlDatabase db, const QString& main, const QVector<FilaPedido>& filas);

struct BanderasPedido {
    bool TieneGranel = false;  // a line whose sacks are 0
    bool TieneSacos = false;   // a line whose sacks are above 0
};
// Computed over the rows that hold a product.
BanderasPedido CalculoBanderas(const QVector<FilaPedido>& filas);

// ---- Saves ------------------------------------------------------------------
// An order as the edit window read it when it opened: what the save
// compares, inside its transaction, with the order as stored then.
struct PedidoLeido {
    bool leido = false;               // false: nothing to compare (a new order)
    TablaPedidoCliente::Fila Pedido;  // the order's row as read
    QVector<FilaPedido> Lineas;       // product, sacks and kilograms of each line, in order
};

struct ContenidoPedido {
    std::int32_t Cliente = 0;      // 0: no client picked
    QDate Fecha;
    QString TextoObservacion;           // a new order: written when not empty; an edit: written when
                                   // it differs from the one read (an empty box clears it)
    bool Local = false;
    qint64 NumeroMostrado = 0;     // general series: the number the window shows
    QVector<FilaPedido> Filas;     // every grid row; rows without a product are skipped
    PedidoLeido Leido;             // edit: the order as the window read it
};

struct PedidoCreado {
    qint64 CodigoRegistro = 0;
    qint64 Numero = 0;
};

// Where a refused save points the clerk: the item row (from 1, 0 for none)
// and its cell.
struct UbicacionRechazo {
    int fila = 0;
    CeldaFila celda = CeldaFila::Ninguna;
};

// Creates the order, its lines and the counter step of its series in one
// transaction. A general-series number already taken meanwhile is replaced
// by the next free one after the counter; a sack line whose product's lot
// size changed since it was picked is refused, and so is a client picked,
// its seller or a line's product that another station deleted. On failure rolls back, shows
// the failure message with the error's description, fills `dónde` when the
// refusal names a row, and returns false.
bool CreoPedido(const ContenidoPedido& datos, PedidoCreado* creado = nullptr, UbicacionRechazo* donde = nullptr);

// The message after a creation: kPedidoRealizado, and the number saved
// when it is not the general-series number the window showed.
QString MensajePedidoCreado(const ContenidoPedido& datos, const PedidoCreado& creado);

// Saves the order `pedido` from the data (client, date, remark, lines; the
// number and the series are not touched): the former client and date are
// kept in ClienteAnterior and FechaAnterior and every line is written again.
// Refused, inside the transaction, when the order is gone, weighed,
// invoiced or annulled, or has a scale ticket, when what the window showed
// (number, series, client, date, observation, lines) is no longer as in
// datos.Leído (another station changed it: the refusal names what), when
// the client picked or a line's product was deleted, and when a sack line's
// lot size changed. On failure rolls back, shows
// the failure message with the error's description and returns false.
// When another station changed or deleted the order since datos.Leído,
// nothing is shown: Comparacion::RegistroModificado passes to the window,
// whose binding tells the clerk and takes the order as stored now. An order
// the window read and that was annulled, invoiced or weighed meanwhile is
// not shown either: PedidoCerrado names it by its number, and the window
// offers to close.
class PedidoCerrado : public ErrorBD {
public:
    using ErrorBD::ErrorBD;
};
bool GuardoPedidoEditado(std::int32_t pedido, const ContenidoPedido& datos, UbicacionRechazo* donde = nullptr);

// The order series (general, or local with `local`) for the next free
// number. `conjunta`: on the joined connection, where the module file's
// tables are named "modulo.".
Numeracion::Serie SeriePedidos(bool local, bool conjunta);

// The last general order number (ConfiguraciónMódulo.NúmeroPedido), 0 when
// the table has no row.
qint64 LeoNumeroPedido();
