#pragma once
// Orders without widgets: the line flags and the two saves of the order
// window, each in one transaction (the line rules are core/LineasProducto.h).
// They take numbers; the window reads what was typed.
#include "platform/sqlite/BaseDatos.h"
#include "tables/Numeracion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "core/LineasProducto.h"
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

// ---- Flags --------------------------------------------------------------------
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
    QString TextoObservacion;      // a new order: written when not empty; an edit: written when not
                                   // empty and it differs from the one read (an empty box keeps the stored one)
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
