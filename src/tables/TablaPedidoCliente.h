#pragma once
// The orders' table (`PedidoCliente`, module file): its typed row, its
// status, its compare-and-set writes and the statements that several rules
// share. Each runs on the caller's connection, inside the caller's
// transaction when it has one; `esquema` names the module file on that
// connection: "main" on the module file's own connection, kEsquemaMódulo on
// the joint one.
#include "tables/Comparacion.h"
#include "tables/Numeracion.h"
#include "tables/TablaPedidoClienteDetalle.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace TablaPedidoCliente {

// An order's status as the lists show it.
enum class Estado { Activo, Vencido, Despachado, Facturado, NotaEntrega, Anulado };
// "Activo", "Vencido", "Despachado", "Facturado", "Nota Entrega", "Anulado".
QString TextoEstado(Estado e);
// Annulled first, then invoiced (a delivery note in the local series), then
// weighed, then expired (`vencido`: PedidoVencido of the order's date), else active.
Estado EstadoDe(bool anulado, bool facturado, bool local, bool pesado, bool vencido);

// The stored row of an order, typed: codes as numbers, dates as QDate,
// weights in grams, flags as bool.
struct Fila {
    qint64 codigo = 0;
    qint64 numero = 0;
    bool local = false;
    qint64 cliente = 0;
    QDate fecha;
    QString observacion;
    qint64 vendedor = 0;
    qint64 cantidadItems = 0;
    bool tieneGranel = false;
    bool tieneSacos = false;
    bool anulado = false;
    bool autorizado = false;
    qint64 usuarioAutorizacion = 0;
    QDate fechaCargar;
    qint64 chofer = 0;
    qint64 vehiculo = 0;
    qint64 gramosIniciales = 0;   // PesoInicial
    QVariant pesoInicial;         // PesoInicial as stored (what its box shows)
    // Chofer, Vehiculo and FechaCargar as stored (NULL: invalid): what the
    // authorization's boxes show and its write compares.
    QVariant choferGuardado;
    QVariant vehiculoGuardado;
    QVariant clienteGuardado;     // Cliente as stored: what a weighing's tickets copy
    QVariant fechaCargarGuardada;
    qint64 gramosFinales = 0;     // PesoFinal
    QString guia;                 // GuiaTraslado (NULL reads as empty)
    qint64 contadorItemPesado = 0;
    qint64 numeroControlPesado = 0;
    bool pesadoGranel = false;
    bool pesadoSacos = false;
    bool pesado = false;
    bool noImprimir = false;
    qint64 gramosDiferencia = 0;  // Diferencia
    bool facturado = false;
    qint64 venta = 0;
    // "El pedido 00000482" ("-00000012" in the local series), as refusals name it.
    Comparacion::Registro Registro() const;
    bool operator==(const Fila&) const = default;
};
// The order numbered `número` of the series `local` as refusals name it.
Comparacion::Registro RegistroPedido(qint64 numero, bool local);
// The whole row; nothing when there is no such order.
std::optional<Fila> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo);

// The columns a load authorization (new or edit of the initial weight)
// shows or depends on: number and series, client, date, annulled, invoiced,
// authorized, driver, vehicle, initial weight, load date, guide and the
// weighing flags. The client, driver and vehicle a refusal names by their
// names as stored now, read on `db` (the write's connection).
QVector<Comparacion::Columna<Fila>> ColumnasAutorizacion(QSqlDatabase db);
// The columns the order edit shows of the head: number and series, client,
// date and observation (its lines, TablaPedidoClienteDetalle::ColumnasLínea,
// are compared with them as one row); the client named as stored now on `db`.
QVector<Comparacion::Columna<Fila>> ColumnasEdicion(QSqlDatabase db);
// The columns the dispatch weighing window shows and its tickets carry:
// client, driver and vehicle, the truck's running weight a line starts from
// and the guide it read. The weighing compares the stored row with the same
// row holding the window's values, so a column the write does not start
// from is equal on both sides. The client, driver and vehicle named as
// stored now on `db`.
QVector<Comparacion::Columna<Fila>> ColumnasPesaje(QSqlDatabase db);

// Re-reads the order inside the caller's transaction and refuses
// (Comparacion::RegistroModificado, nothing written) when it is gone or
// differs from `leída` on `columnas`; returns the row as stored now.
Fila Compruebo(QSqlDatabase db, const QString& esquema, const Fila& leida,
               const QVector<Comparacion::Columna<Fila>>& columnas);

// A new order: its head, with no weighing, invoice or totals yet. Returns
// its Código.
struct Nuevo {
    qint64 numero = 0;
    bool local = false;
    qint64 cliente = 0;
    QDate fecha;
    QDateTime elaborado;     // ElaboradoEl
    qint64 usuario = 0;
    qint64 vendedor = 0;
    qint64 cantidadItems = 0;
    bool tieneGranel = false;
    bool tieneSacos = false;
    QString observacion;     // stored when not empty
};
qint64 Inserto(QSqlDatabase db, const QString& esquema, const Nuevo& n);

// A load authorization: the order becomes authorized with its driver,
// vehicle, initial weight (also its running truck weight), load date and
// guide. Compare-and-set on ColumnasAutorización against `leída`.
struct Autorizacion {
    qint64 chofer = 0;
    qint64 vehiculo = 0;
    // The stored driver, vehicle and load date stay as stored (an edit whose
    // boxes the clerk left as they showed them): chofer, vehiculo and
    // fechaCarga are not written.
    bool choferGuardado = false;
    bool vehiculoGuardado = false;
    bool fechaGuardada = false;
    // Nothing: the stored initial weight stays as stored (an edit that did
    // not take the weight again) and the truck's current weight takes it.
    std::optional<qint64> gramosIniciales;
    QDate fechaCarga;              // invalid: NULL; the stored day stays as stored
    std::optional<QString> guia;   // nothing: the stored guide stays; an empty text clears it
    qint64 usuario = 0;
    QDateTime momento;             // authorization day and time, first and last weighing time
};
void Autorizo(QSqlDatabase db, const QString& esquema, const Fila& leida, const Autorizacion& a);

// An order edit's head: client and date (the former ones kept in
// ClienteAnterior and FechaAnterior), line flags, who and when, and the
// observation. Compare-and-set on ColumnasEdición against `leída` and on
// the lines against `leídas`, as one row: the refusal names every head
// column and every line that changed.
struct Edicion {
    qint64 cliente = 0;
    QDate fecha;
    bool tieneGranel = false;
    bool tieneSacos = false;
    std::optional<QString> observacion;  // nothing: the stored observation stays
    qint64 usuario = 0;
    QDateTime momento;
};
void GuardoEdicion(QSqlDatabase db, const QString& esquema, const Fila& leida,
                   const QVector<TablaPedidoClienteDetalle::Linea>& leidas, const Edicion& e);
// The weighing of the order. Each returns the number of rows changed (0:
// no such order).
// The truck's running weight (PesoFinal, kilograms as the scale gave them),
// its time and the count of lines weighed; with `diferencia` also the
// weight difference and whether it holds the printing.
struct Diferencia {
    bool noImprimir = false;
    double kilos = 0;
};
int AnotoPesoCamion(QSqlDatabase db, const QString& esquema, qint64 pedido, double kilos, const QDateTime& momento,
                    qint64 contador, const std::optional<Diferencia>& diferencia = std::nullopt);
// One side confirmed as weighed (bulk or sacks), the whole order when
// `completo`, with its weighing control number and, when given, its guide.
int MarcoPesado(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 control, bool granel, bool completo,
                const std::optional<QString>& guia);

// Sets the order's line count (CantidadItems) to its lines as stored.
void CuentoLineas(QSqlDatabase db, const QString& esquema, qint64 pedido);

// An order's number and the flags its writes re-read.
struct Marcas {
    qint64 numero = 0;
    bool local = false;
    QDate fecha;
    bool facturado = false;
    bool pesado = false;
    bool anulado = false;
    bool noImprimir = false;  // held for an unauthorized weight difference
    double diferencia = 0;    // the weight difference as stored
};
// Nothing when there is no such order.
std::optional<Marcas> LeoMarcas(QSqlDatabase db, const QString& esquema, qint64 codigo);
// The compare of a status change from a list of orders (annul or
// reactivate), which keeps the status it showed: the annulled flag, named as
// the status and shown as the status now ("cambió su estado (ahora
// Anulado)"); `estado` words the flags as the list does.
Comparacion::Columna<Marcas> ColumnaEstado(std::function<QString(const Marcas&)> estado);

// The weighing control numbers of the general or the local series, given
// once per order by the first of its loads confirmed (bulk or sacks).
Numeracion::Serie SerieControlPesado(const QString& esquema, bool local);

// The order invoiced by the document whose first row is `venta`.
void MarcoFacturado(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta);
// The second row of a split invoice of the order.
void AnotoVentaSecundaria(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta);
// The order annulled, or reactivated.
void MarcoAnulado(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado);
// A copy of the order as stored, under `número` of the series `local`:
// every column of its row but the key, and its lines in the order of their
// keys. Returns the copy's Código.
qint64 Replico(QSqlDatabase db, const QString& esquema, qint64 codigo, qint64 numero, bool local);
// The weight difference of the order authorized: it may print again, with
// the justification and the authorizing user. Written only while the order
// is still held for its difference and not annulled, so that an
// authorization stored meanwhile keeps its own justification and user;
// returns the number of rows changed (0: nothing to release).
int LiberoDiferencia(QSqlDatabase db, const QString& esquema, qint64 pedido, const QString& informe, qint64 usuario);
// LiberoDiferencia while the order still holds the difference `diferencia`
// its authorization showed, read as the lists and LeoMarcas read it (the
// stored kilograms, not rounded) and compared exactly, so that a
// justification is never stored for another amount (the order weighed
// again at another station). Inside the caller's write transaction, which
// keeps the compare and the write one state; returns the number of rows
// changed (0: nothing released).
int LiberoDiferenciaMostrada(QSqlDatabase db, const QString& esquema, qint64 pedido, double diferencia,
                             const QString& informe, qint64 usuario);

// The order as the dispatch weighing window opens it, read on the joint
// connection with its driver, vehicle and client (main file's client view)
// in one statement; codes looked up as numbers (a NULL as 0).
struct Apertura {
    bool facturado = false;
    bool anulado = false;
    bool pesado = false;
    bool pesadoParte = false;      // PesadoGranel or PesadoSacos, whichever this weighing sets
    qint64 cliente = 0;
    bool noImprimir = false;
    double pesoFinal = 0;          // kilograms as stored
    qint64 contadorItemPesado = 0;
    QString horaFinal;             // as stored
    bool tieneSacos = false;
    bool pesadoSacos = false;
    qint64 cantidadItems = 0;
    bool choferHallado = false;
    QString chofer;                // the driver's Código as text
    QString nombreChofer;
    bool vehiculoHallado = false;
    QString vehiculo;              // the vehicle's Código as text
    QString placas, tipo, marca, modelo;
    std::optional<double> capacidad;  // kilograms as stored; nothing when NULL
    bool clienteHallado = false;
    QString nombreRif;
    qint64 numero = 0;
    bool local = false;
    QDate fecha;
    QString guia;
};
// Nothing when there is no such order.
std::optional<Apertura> LeoApertura(QSqlDatabase db, qint64 pedido, bool granel);

}  // namespace TablaPedidoCliente

// ---- The order lists: the picker's and those of the printing and status
// windows, each streamed row by row (no record per row) on the joint
// connection, the client joined from the main file, and handed over typed.
// The status conditions are the callers' program constants over the order
// table.
#include <functional>

namespace TablaPedidoCliente {

// What the order picker lists.
struct FiltroElegir {
    QString condicion;  // the mode's status condition over the order table aliased P
    QDate desde;        // the first day listed (the caller's one lower bound)
    QDate hasta;        // the last day listed
    QString numero;     // digits the order number holds; empty: any
    qint64 cliente = 0; // 1 or more: that client's orders only
    bool local = false;
};
// An order as the picker lists it, with its client (from "Consulta Clientes
// Completo") and its lines' totals.
struct ParaElegir {
    qint64 codigo = 0;
    QDate fecha;
    qint64 numero = 0;
    bool local = false;
    bool noImprimir = false;
    double diferencia = 0;        // the weight difference (NULL reads as 0)
    QString guia;                 // GuiaTraslado (NULL reads as empty)
    bool clienteHallado = false;  // false: the client is not listed, its texts are empty
    QString codCli, nombreRif, rif, direccion;
    // The lines' sacks total (a NULL quantity adds 0); nothing for an order
    // without lines.
    std::optional<double> sacos;
    double kilos = 0;             // the lines' kilograms total (all NULL reads as 0)
    // Lines whose sacks or kilograms hold a value the totals cannot read,
    // left out of them (TablaPedidoClienteDetalle::TotalesPedido).
    qint64 sacosSinSumar = 0;
    qint64 kilosSinSumar = 0;
};
// The picker's orders, newest Código first, each handed over to be taken.
// It asks a question of the period's days before its rows: the caller reads
// both in one read transaction (TramoLectura).
void RecorroParaElegir(QSqlDatabase db, const FiltroElegir& f, const std::function<void(ParaElegir&&)>& porPedido);
// Order `código` as the picker lists it: its row's columns and client read
// as RecorroParaElegir reads them (its lines' totals are not read), on the
// joint connection, inside the caller's transaction; nothing when there is
// no such order.
std::optional<ParaElegir> LeoParaElegir(QSqlDatabase db, qint64 codigo);

// What the printing and status lists list.
struct FiltroFechas {
    QString condicion;  // more conditions over the order table aliased p, each
                        // starting with " AND"; empty: none
    QDate desde;
    QDate hasta;
    bool local = false;
    std::optional<QString> patronNumero;  // LIKE pattern ("\" escapes) over the eight-digit number
    qint64 cliente = 0;  // 1 or more: that client's orders only
};
// An order as the printing and status lists list it, with its client
// (from "Consulta Clientes").
struct DeFechas {
    qint64 codigo = 0;
    QDate fecha;
    qint64 numero = 0;
    bool local = false;
    qint64 cliente = 0;
    bool anulado = false;
    bool pesado = false;
    bool facturado = false;
    bool noImprimir = false;
    double diferencia = 0;        // NULL reads as 0
    bool clienteHallado = false;  // false: the client is not listed, its texts are empty
    QString codCli, nombre, rif, direccion;
};
// The orders of the printing and status lists, newest Código first, each
// handed over to be taken.
void RecorroDeFechas(QSqlDatabase db, const FiltroFechas& f, const std::function<void(DeFechas&&)>& porPedido);

}  // namespace TablaPedidoCliente

// ---- Reads of receivables and the scale monitor.

namespace TablaPedidoCliente {

// The code of the order numbered `número` in the local series (`local`) or
// the general one, the latest when several; 0 when none. `db` is the module
// file's own connection.
qint64 CodigoDeNumero(QSqlDatabase db, qint64 numero, bool local);

// The difference note of an order and the user who authorized it.
struct NotaDiferencia {
    QString nota;            // ObservaciónDiferencia (NULL reads as empty)
    std::optional<qint64> autorizador;  // UsuarioAutorizadorDiferencia; nothing when NULL
};
// Order `código`'s note, on the module file's own connection; nothing when
// there is no such order.
std::optional<NotaDiferencia> LeoNotaDiferencia(QSqlDatabase db, qint64 codigo);

}  // namespace TablaPedidoCliente

// ---- The document stagings' reads.
#include <QTime>
#include <QVariant>
#include <QVector>

namespace TablaPedidoCliente {

// An order line as the order documents print it: its product (nothing when
// the stored key is NULL or not a whole number), and its sacks, kilograms and
// place among the lines weighed as stored, copied into the document as they
// are.
struct LineaDocumento {
    qint64 codigo = 0;
    std::optional<qint64> producto;
    QVariant sacos;     // Cantidad
    QVariant kilos;     // CantidadDecimal
    QVariant posicion;  // Posición
};
// An order as its documents (the order sheet, the load authorization, the
// consolidated ticket) print it. Number and client as whole numbers (0 when
// NULL or not a number), flags as bool; driver and vehicle as keys (nothing
// when NULL or not a whole number); the times of day of the authorization
// and of the first and last weighing (invalid when the stored value holds
// none); the dates, the truck's weights, the difference and its note as
// stored, copied into the document as they are.
struct Documento {
    qint64 numero = 0;
    bool local = false;
    qint64 cliente = 0;
    QVariant fecha;
    bool autorizado = false;
    QVariant fechaAutorizacion;
    QVariant fechaCargar;
    QTime horaAutorizacion;
    std::optional<qint64> chofer;
    std::optional<qint64> vehiculo;
    QVariant pesoInicial;
    QVariant pesoFinal;
    QVariant diferencia;
    QVariant observacionDiferencia;
    bool pesado = false;
    qint64 numeroControlPesado = 0;
    QTime horaInicial;
    QTime horaFinal;
    QVector<LineaDocumento> lineas;  // in the order of their Código
};
// Order `pedido` with its lines, on the module file's own connection;
// nothing when it is annulled, missing or has no lines.
std::optional<Documento> LeoDocumento(QSqlDatabase db, qint64 pedido);

}  // namespace TablaPedidoCliente
