#pragma once
// Orders without widgets: the rules of the order grid (line kinds, kilograms
// from sacks, reading the cells) and the two saves of the order window, each
// in one transaction.
#include "core/Numeracion.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

// Messages of the saves.
inline const QString kFallaPedido = QStringLiteral("No se pudo crear el pedido. Por favor verifique.");
inline const QString kPedidoRealizado = QStringLiteral("Listo. Pedido realizado con éxito.");
inline const QString kEdiciónRealizada = QStringLiteral("Listo. Edición realizada con éxito.");

// ---- Grid cells ----------------------------------------------------------
// The cells of the order grid hold plain numbers: whole numbers typed in the
// editor or computed, and the kilograms a caller copies from a stored line
// ("10.4", or "10,4" in the plant's format); never thousands separators.

// Reads a cell as a number. Empty or unreadable text gives 0 and *ok false.
double LeoNúmeroCelda(const QString& texto, bool* ok = nullptr);
// Reads a cell as a whole number of 32 bits (halves to the even number).
// Returns nullopt and the reason in *error when the text is not a number or
// does not fit.
std::optional<std::int32_t> LeoEnteroCelda(const QString& texto, QString* error = nullptr);

// The lot-size text of a product (grid column 10): "1", "0" or empty (or the
// same values written otherwise, "1.0") mark a bulk product, typed in kilograms.
bool LoteEsGranel(const QString& lote);
// Kilograms of a sack line: the lot size rounded to a whole number (halves
// to the even number) times the sacks, as the grid writes them ("480").
QString KilosDeSacos(const QString& lote, const QString& sacos);

// ---- Lines and flags ------------------------------------------------------
// One grid row as the saves read it: columns 0 (product Código), 4 (sacks),
// 5 (kilograms) and 10 (lot size), as text.
struct FilaPedido {
    QString Producto;
    QString Sacos;
    QString Kilos;
    QString Lote;  // column 10, the product's lot size; empty when not known
};

// Every sack line (a lot size of a sack product and sacks above 0) must hold
// the kilograms its sacks give (KilosDeSacos). Returns the refusal naming
// the first row (counted from 1) that does not, or an empty text.
QString RevisoKilosDeSacos(const QVector<FilaPedido>& filas);

// A grid row read as numbers.
struct NúmerosFila {
    std::int32_t producto = 0;
    std::int32_t sacos = 0;
    double kilos = 0;
};
// Reads the product, sacks and kilograms of a row, in that order; a cell that
// is not a number throws ErrorBD with the conversion's reason.
NúmerosFila LeoNúmerosFila(const FilaPedido& f);

struct BanderasPedido {
    bool TieneGranel = false;  // a row whose sacks read 0
    bool TieneSacos = false;   // a row whose sacks are above 0
};
// Computed over the rows whose sacks cell is not empty.
BanderasPedido CalculoBanderas(const QVector<FilaPedido>& filas);

// ---- Saves ------------------------------------------------------------------
struct ContenidoPedido {
    std::int32_t Cliente = 0;      // 0: no client picked
    QDate Fecha;
    QString Observación;           // written only when not empty
    bool Local = false;
    qint64 NúmeroMostrado = 0;     // general series: the number the window shows
    QVector<FilaPedido> Filas;     // every grid row; rows without a product are skipped
};

struct PedidoCreado {
    qint64 Código = 0;
    qint64 Número = 0;
};

// Creates the order, its lines and the counter step of its series in one
// transaction. A general-series number already taken meanwhile is replaced
// by the next free one after the counter. On failure rolls back, shows the
// failure message with the error's description and returns false.
bool CreoPedido(const ContenidoPedido& datos, PedidoCreado* creado = nullptr);

// The message after a creation: kPedidoRealizado, and the number saved
// when it is not the general-series number the window showed.
QString MensajePedidoCreado(const ContenidoPedido& datos, const PedidoCreado& creado);

// Saves the order `pedido` from the data (client, date, remark, lines; the
// number and the series are not touched): the former client and date are
// kept in ClienteAnterior and FechaAnterior and every line is written again.
// Refused, inside the transaction, when the order is gone, weighed,
// invoiced or annulled, or has a scale ticket. On failure rolls back, shows
// the failure message with the error's description and returns false.
bool GuardoPedidoEditado(std::int32_t pedido, const ContenidoPedido& datos);

// The order series (general, or local with `local`) for the next free
// number. `conjunta`: on the joined connection, where the module file's
// tables are named "modulo.".
Numeracion::Serie SeriePedidos(bool local, bool conjunta);

// The last general order number (ConfiguraciónMódulo.NúmeroPedido), 0 when
// the table has no row.
qint64 LeoNúmeroPedido();
