#pragma once
// The scale tickets' table (`TicketRomana`, module file): its typed row and
// the statements that several rules share. Each runs on the caller's
// connection, inside the caller's transaction; `esquema` names the module
// file on that connection ("main" on its own connection, kEsquemaMódulo on
// the joint one).
#include "tables/Numeracion.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace TablaTicketRomana {

// A ticket: codes as numbers, the truck's weights in grams.
struct Ticket {
    qint64 codigo = 0;
    qint64 numero = 0;
    QDate fecha;
    qint64 cliente = 0;
    qint64 proveedor = 0;
    qint64 chofer = 0;
    qint64 vehiculo = 0;
    qint64 producto = 0;
    qint64 operador = 0;
    qint64 gramosIniciales = 0;  // PesoInicial: the truck before
    qint64 gramosFinales = 0;    // PesoFinal: the truck after
    QDateTime entrada;           // HoraEntrada
    QDateTime salida;            // HoraSalida
    qint64 usuario = 0;
    qint64 pedido = 0;
    qint64 pedidoDetalle = 0;
    qint64 recepcion = 0;
    qint64 recepcionDetalle = 0;
    bool local = false;
    bool anulado = false;
};

// Kilograms as a scale reading holds them, in whole grams (halves to even).
qint64 Gramos(double kilos);
double Kilos(qint64 gramos);

// The ticket numbers of the general or the local series.
Numeracion::Serie Serie(const QString& esquema, bool local);

// The ticket; nothing when there is no such ticket.
std::optional<Ticket> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo);
// Writes a new ticket (its código is ignored); returns its Código.
qint64 Inserto(QSqlDatabase db, const QString& esquema, const Ticket& t);
// Deletes the ticket; false when there was no such ticket.
bool Borro(QSqlDatabase db, const QString& esquema, qint64 codigo);

// The tickets of the order: written against it or against one of its lines.
qint64 CuentoDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido);
// Whether the order's line has a ticket.
bool LineaConTicket(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 linea);
// Every ticket written against the order annulled, or reactivated.
void MarcoAnuladosDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado);

}  // namespace TablaTicketRomana

// ---- The sack rows of a weighing, each of which becomes a ticket.
#include "tables/Comparacion.h"

namespace TablaTicketRomana {

// A sack row: the order line or reception item it tickets, its product and
// the truck's weight before and after its kilograms, in grams. The window's
// rows are compared, row by row, with the rows the stored lines give
// (Comparacion::ComprueboConLíneas), on these columns; `recepción` names
// them items.
struct FilaSacos {
    qint64 linea = 0;
    qint64 producto = 0;
    qint64 gramosEntrada = 0;
    qint64 gramosSalida = 0;
};
// The product a refusal names by its name as stored now on `db`.
QVector<Comparacion::Columna<FilaSacos>> ColumnasSacos(QSqlDatabase db, bool recepcion);
QString CuentaSacos(bool recepcion);

}  // namespace TablaTicketRomana

// ---- The tickets of the receptions.
#include <QVector>

namespace TablaTicketRomana {

// The ticket of a reception's exit weighing: every field of `t` but Cliente,
// Operador, Local and Anulado, which keep the table's defaults. Returns its Código.
qint64 InsertoDeRecepcion(QSqlDatabase db, const QString& esquema, const Ticket& t);
// The reception's tickets take the product.
void CambioProductoDeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion, qint64 producto);
// The reception's tickets not annulled.
qint64 CuentoVigentesDeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion);
// The reception's tickets annulled.
void MarcoAnuladosDeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion);
// The Código and Número of each ticket of the reception.
struct Clave {
    qint64 codigo = 0;
    qint64 numero = 0;
};
QVector<Clave> DeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion);

// Whether any ticket is dated from `desde` to `hasta` (included), in any
// shape a date is stored in.
bool HayEntre(QSqlDatabase db, const QString& esquema, const QDate& desde, const QDate& hasta);

}  // namespace TablaTicketRomana

#include <QVector>

// ---- The start-up check's reads of the receptions' tickets.

namespace TablaTicketRomana {

// The one text that names a ticket by its number wherever the program
// writes it or looks for it (its stock entry's `Observación`, the start-up
// check and its messages, an annulment): a whole number as eight digits at
// least, with its sign ("00000042"), Null as "00000000", any other value
// as stored ("4.5"), never rounded or cut to another ticket's number. The
// SQL expression over the column `columna` (`t."Número"`).
QString NumeroTextoSQL(const QString& columna);

// A ticket of a weighed-out reception (neither annulled) without its stock
// entry (main file).
struct SinEntrada {
    qint64 codigo = 0;
    QString numero;                     // NúmeroTextoSQL
    qint64 recepcion = 0;               // the reception's Número
    std::optional<double> pesoInicial;  // the weights, when stored as numbers
    std::optional<double> pesoFinal;
};
// Those dated from the day `desde` on (any shape), by code, at most
// `límite` (all with -1); with `sinNota`, only those without a note of an exit left
// half way (EscriturasEnCurso, which the module file must hold). Joint
// connection.
QVector<SinEntrada> LeoSinEntrada(QSqlDatabase db, const QDate& desde, bool sinNota, int limite);

// What a ticket's stock entry and its note take of the ticket: its weights
// in kilograms (0 for a value that is not a number) and the exit its
// reception ends at (FechaFinal as stored; nothing for NULL or no
// reception). Nothing when there is no such ticket. Joint connection.
struct ParaEntrada {
    double pesoInicial = 0;
    double pesoFinal = 0;
    std::optional<QString> salida;
};
std::optional<ParaEntrada> LeoParaEntrada(QSqlDatabase db, qint64 ticket);

}  // namespace TablaTicketRomana

namespace TablaTicketRomana {

// ---- The dispatch weighing's re-reads and the revert of its newest number.

// The order's bulk lines (Cantidad 0) that hold no ticket that is not annulled.
qint64 CuentoLineasGranelSinTicket(QSqlDatabase db, const QString& esquema, qint64 pedido);
// Steps the series' counter back from `número` when the counter still holds
// it (nothing took a number after it); false, with nothing written,
// otherwise. Throws ErrorBD when the settings row is missing.
bool DevuelvoNumero(QSqlDatabase db, const QString& esquema, bool local, qint64 numero);

// The tickets written against the order itself (Pedido).
qint64 CuentoConPedido(QSqlDatabase db, const QString& esquema, qint64 pedido);

// A ticket of the order as the dispatch weighing window lists it: its code,
// number, the truck's weights in kilograms as stored and its order line.
struct TicketDePedido {
    qint64 codigo = 0;
    qint64 numero = 0;
    double entrada = 0;   // PesoInicial
    double salida = 0;    // PesoFinal
    QVariant entradaGuardada, salidaGuardada;  // both as stored: what a copy of them checks
    qint64 linea = 0;     // PedidoDetalle
    std::optional<qint64> usuario;  // who weighed it; nothing when NULL or not a whole number
};
// The tickets written against the order, in code order.
QVector<TicketDePedido> LeoTicketsDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido);

}  // namespace TablaTicketRomana

// ---- The scale monitor's list and a ticket's card.
#include <functional>

namespace TablaTicketRomana {

// A weighed ticket as the scale monitor lists it, with every name and
// document joined by its keys (nothing where the ticket names none or the
// row is not found).
struct DelMonitor {
    qint64 codigo = 0;
    QDate fecha;
    qint64 numero = 0;
    bool local = false;
    bool anulado = false;
    double inicial = 0;  // PesoInicial, kilograms as stored
    double final = 0;    // PesoFinal
    struct Nombrado {
        qint64 codigo = 0;
        QString nombre;
    };
    std::optional<Nombrado> proveedor, cliente, chofer, producto;
    struct Vehiculo {
        qint64 codigo = 0;
        QString marca, modelo, color;
        QString capacidad;  // as stored
    };
    std::optional<Vehiculo> vehiculo;
    // The order, joined only when dated inside the period.
    struct Pedido {
        qint64 codigo = 0;
        qint64 numero = 0;
        qint64 venta = 0;
        std::optional<QString> ventaSecundaria;  // as stored
        std::optional<QString> guia;
        double diferencia = 0;                   // NULL reads as 0
    };
    std::optional<Pedido> pedido;
    // The order's invoice, joined only when dated from the period's start on.
    struct Factura {
        qint64 factura = 0;
        qint64 control = 0;
        QString modelo;  // ModeloFactura as stored
    };
    std::optional<Factura> factura;
    // The reception, joined only when dated inside the period.
    struct Recepcion {
        qint64 codigo = 0;
        qint64 numero = 0;
        std::optional<QString> guia;
    };
    std::optional<Recepcion> recepcion;
};

// Streams to `porTicket` the weighed tickets dated on the days from `desde`
// to `hasta` (CondicionDias), the general series only with `soloGeneral`,
// latest first. An order or a reception is joined only when dated inside
// the period (orders of the general series only with `soloGeneral`); an
// invoice only when dated from `desde` on. `db` is the connection with
// both files attached (main and modulo).
void RecorroMonitor(QSqlDatabase db, const QDate& desde, const QDate& hasta, bool soloGeneral,
                    const std::function<void(const DelMonitor&)>& porTicket);

// The entry and exit moments (HoraEntrada, HoraSalida) of ticket `código`, as
// stored (a null text for NULL), on the module file's own connection.
struct Horas {
    QString entrada;
    QString salida;
};
std::optional<Horas> LeoHoras(QSqlDatabase db, qint64 codigo);

}  // namespace TablaTicketRomana

// ---- The document stagings' reads.
#include <QTime>
#include <QVariant>

namespace TablaTicketRomana {

// A ticket as its printed document shows it: number, client, supplier and
// reception as whole numbers (0 when NULL or not a number), the series as
// bool; driver, vehicle, product and user as keys (nothing when NULL or not
// a whole number); the truck's weights in kilograms (nothing when NULL or
// not a number); the times of day of the entry and exit (invalid when the
// stored value holds none); the date as stored, copied into the document as
// it is.
struct Documento {
    QVariant fecha;
    qint64 numero = 0;
    bool local = false;
    qint64 cliente = 0;
    qint64 proveedor = 0;
    qint64 recepcion = 0;
    std::optional<qint64> chofer;
    std::optional<qint64> vehiculo;
    std::optional<qint64> producto;
    std::optional<qint64> usuario;
    std::optional<double> kilosIniciales;  // PesoInicial
    std::optional<double> kilosFinales;    // PesoFinal
    QTime entrada;                         // HoraEntrada
    QTime salida;                          // HoraSalida
};
// Ticket `código` when it is not annulled, on the module file's own
// connection; nothing otherwise.
std::optional<Documento> LeoDocumento(QSqlDatabase db, qint64 codigo);

}  // namespace TablaTicketRomana
