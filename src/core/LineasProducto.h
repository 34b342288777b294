#pragma once
// The rules of the product lines that orders, receptions and production
// share: a product's lot size, kilograms from sacks and their bounds, the
// line as numbers and the refusal that names a line and its cell.
#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <optional>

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
