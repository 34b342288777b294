#pragma once
// The writes of the dispatch weighing window, without widgets: the ticket of
// a bulk line, the revert of the newest ticket, and the confirmation of a
// load (order dispatch or the second weighing of a sacks reception). Each runs
// in one transaction and either all of it is stored or nothing; a failure
// throws ErrorBD after the rollback.
//
// Each write first re-reads, inside its transaction, what the window read
// when it opened: the order still authorized, not annulled and not invoiced,
// the line still without a ticket, the load not confirmed yet, the reception
// still weighed in and open. When another window or workstation changed its
// state, the write throws PesajeCambiado with the message to show; when it
// changed what the window shows (client, driver, vehicle, the truck's
// weight, the guide, the sack lines or items), Comparacion::RegistroModificado
// naming every column and line that changed. Either writes nothing.
#include "platform/sqlite/BaseDatos.h"
#include "tables/Comparacion.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// A refused write: the order or reception is no longer as the window read it.
class PesajeCambiado : public ErrorBD {
public:
    using ErrorBD::ErrorBD;
};

// The weighing window's state that the writes use.
struct EstadoPesaje {
    qint64 pedido = 0;        // PedidoAutorizado: order (mode 1) or reception (mode 2) Código
    qint64 cliente = 0;       // ElCliente: client (mode 1) or supplier (mode 2)
    qint64 chofer = 0;        // ElChofer
    qint64 vehiculo = 0;      // ElVehiculo
    qint64 operador = 0;      // ElOperador
    bool esLocal = false;     // local ticket and control-number series
    QDateTime horaFinal;      // the truck's previous weighing: entry moment of the ticket(s)
    qint64 contadorItemPesado = 0;
};

// ---- A bulk line.
struct LineaGranel {
    qint64 linea = 0;         // PedidoClienteDetalle.Código (column 0)
    qint64 producto = 0;      // column 10
    double pesoAnterior = 0;  // the truck before the line (the running weight)
    double peso = 0;          // the accepted reading
};
struct TicketGranel {
    qint64 codigo = 0;        // the ticket's Código
    qint64 numero = 0;        // its Número
    qint64 contador = 0;      // the order's ContadorItemPesado after it
};
// Writes the line's ticket, advances the series counter, the order's truck
// weight, time and counter and the line's position, at `momento`. A reading
// outside the scale's range fails (ErrorBD); an order whose bulk lines were
// confirmed meanwhile is refused (PesajeCambiado).
TicketGranel PesoLineaGranel(const EstadoPesaje& e, const LineaGranel& l, const QDateTime& momento);

// ---- The revert of a bulk line's ticket.
struct Reversion {
    bool hecha = false;       // false: the ticket is not the newest of its series; nothing written
    qint64 contador = 0;      // the order's ContadorItemPesado after it
    double pesoFinal = 0;     // the order's truck weight after it: the ticket's entry weight
};
// Deletes the ticket when it is the newest of the window's series, steps the
// counter back, returns the order's truck weight to the ticket's stored entry
// weight and its time to `momento`, and the order's and line's count one
// back. Only the newest number goes back, so a number returns to its series
// only when nothing else took a number after it. Refused (PesajeCambiado)
// when the order is gone, annulled, invoiced or its bulk lines confirmed (its
// tickets were printed with it), when the ticket is no longer the line's
// (reverted elsewhere), and when another window weighed or reverted a line
// of the order since this one read it.
Reversion RevierteTicket(const EstadoPesaje& e, qint64 ticket, qint64 linea, const QDateTime& momento);

// ---- The confirmation of a load.
struct FilaCarga {
    qint64 linea = 0;         // column 0: order line or reception item
    double entrada = 0;       // column 6
    double salida = 0;        // column 7
    qint64 producto = 0;      // column 10
};
struct DatosConfirmacion {
    int funcion = 1;          // 1 order dispatch, 2 sacks reception
    bool esGranel = false;    // mode 1: the bulk side (no tickets written)
    EstadoPesaje estado;
    bool noImprimir = false;  // the window's NoImprimir (mode 1, sacks)
    double diferencia = 0;    // measured minus expected (mode 1, sacks)
    double pesoMedido = 0;    // the PesoFinal box (sacks)
    std::optional<QString> guia;  // the Guía box when it is shown and not empty (mode 1)
    std::optional<QString> guiaLeida;  // the order's guide as the window read it; a guide
                                       // stored since by another station is not written over
    QVector<FilaCarga> filas; // sacks: one ticket per row
    QDateTime momento;        // the confirmation moment
};
struct ResultadoConfirmacion {
    bool pedidoFuePesado = false;
    bool pesadoParcial = false;
    qint64 numeroTicket = 0;       // Número of the last ticket written; 0 when none
    QVector<qint64> tickets;       // Códigos of the tickets written, in row order
    qint64 contador = 0;           // ContadorItemPesado after it
    qint64 controlPesado = 0;      // mode 1: the order's weighing control number
};
// The sacks' weights (the measured one and each row's) must be within the
// scale's range (ErrorBD). A bulk confirmation is refused (PesajeCambiado)
// while any bulk line of the order lacks its ticket as stored now.
ResultadoConfirmacion ConfirmoCarga(const DatosConfirmacion& d);
