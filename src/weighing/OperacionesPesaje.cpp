#include "weighing/OperacionesPesaje.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ComparacionLineas.h"
#include "tables/Numeracion.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaRecepciones.h"
#include "tables/TablaTicketRomana.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "weighing/Pesaje.h"

#include <QHash>
#include <cmath>

using FilaPedido = TablaPedidoCliente::Fila;

namespace {

const QString kSinPedido = QStringLiteral("No se encontró el pedido.");
const QString kSinLínea = QStringLiteral("No se encontró el item del pedido.");
const QString kSinItem = QStringLiteral("No se encontró el item de la recepción.");
const QString kSinRecepción = QStringLiteral("No se encontró la recepción.");
const QString kSinTicket = QStringLiteral("No se encontró el ticket.");

// An update that must reach exactly its one row.
void UnaFila(int filas, const QString& falta) {
    if (filas != 1) throw ErrorBD(falta);
}

// The order as the window shows it: the stored row with, where the write
// depends on them, the client, driver and vehicle its tickets carry
// (`códigos`), the truck's weight they start from and the guide the window
// read. Refused (Comparacion::RegistroModificado) naming every column that
// differs.
void ComparoPedido(const FilaPedido& actual, const EstadoPesaje& e, bool códigos,
                   const std::optional<double>& pesoCamión = std::nullopt, const std::optional<QString>& guía = std::nullopt) {
    FilaPedido ventana = actual;
    if (códigos) {
        ventana.cliente = e.cliente;
        ventana.chofer = e.chofer;
        ventana.vehículo = e.vehículo;
    }
    if (pesoCamión) ventana.gramosFinales = TablaTicketRomana::Gramos(*pesoCamión);
    if (guía) ventana.guía = *guía;
    Comparacion::Compruebo(actual.Registro(), TablaPedidoCliente::ColumnasPesaje(), ventana, actual);
}

// The window's sack rows as its tickets would carry them.
QVector<TablaTicketRomana::FilaSacos> FilasVentana(const QVector<FilaCarga>& filas) {
    QVector<TablaTicketRomana::FilaSacos> r;
    for (const FilaCarga& f : filas)
        r.push_back({f.línea, f.producto, TablaTicketRomana::Gramos(f.entrada), TablaTicketRomana::Gramos(f.salida)});
    return r;
}

// The sack rows the lines as stored now give, in the window's row order: each
// row its line with its product, the rows one after the other from the
// truck's weight `desde` (loading adds each line's kilograms, unloading takes
// them off); a row whose line is gone holds none, and the lines the window
// lacks follow.
template <class Línea>
QVector<TablaTicketRomana::FilaSacos> FilasGuardadas(const QVector<Línea>& líneas, const QVector<FilaCarga>& filas, bool recepción,
                                                     double desde) {
    QHash<qint64, const Línea*> porCódigo;
    for (const Línea& l : líneas) porCódigo.insert(l.código, &l);
    QVector<TablaTicketRomana::FilaSacos> r;
    qint64 corriente = TablaTicketRomana::Gramos(desde);
    for (const FilaCarga& f : filas) {
        const Línea* l = porCódigo.take(f.línea);
        if (!l) {
            r.push_back({});
            continue;
        }
        const qint64 gramos = TablaTicketRomana::Gramos(l->kilos);
        const qint64 salida = recepción ? corriente - gramos : corriente + gramos;
        r.push_back({l->código, l->producto, corriente, salida});
        corriente = salida;
    }
    for (const Línea& l : líneas)
        if (porCódigo.contains(l.código)) r.push_back({l.código, l.producto, 0, 0});
    return r;
}

// The order re-read inside the caller's transaction: refused when it is gone,
// no longer authorized, annulled or invoiced, or, for a write that numbers
// lines from the window's count (`conContador`), when another window weighed
// a line of it since this one read it (the count, and with it the truck's
// running weight, moved on).
FilaPedido PedidoPesable(QSqlDatabase db, const QString& esquema, const EstadoPesaje& e, bool conContador) {
    const auto fila = TablaPedidoCliente::Leo(db, esquema, e.pedido);
    if (!fila) throw PesajeCambiado(MensajePesaje::NoExiste);
    if (!fila->autorizado || fila->anulado || fila->facturado) throw PesajeCambiado(MensajePesaje::NoPesable);
    if (conContador && fila->contadorItemPesado != e.contadorItemPesado) throw PesajeCambiado(MensajePesaje::PedidoPesadoAfuera);
    return *fila;
}

// A new ticket of the window's weighing at `momento`: the window's driver,
// vehicle, operator and series, entering at the truck's previous weighing.
TablaTicketRomana::Ticket Ticket(const EstadoPesaje& e, const QDateTime& momento) {
    TablaTicketRomana::Ticket t;
    t.fecha = momento.date();
    t.chofer = e.chofer;
    t.vehículo = e.vehículo;
    t.operador = e.operador;
    t.entrada = e.horaFinal;
    t.salida = momento;
    t.usuario = Sesión.UsuarioActual;
    t.local = e.esLocal;
    return t;
}

// The bulk lines of the order confirmed as weighed (or the whole order).
bool GranelConfirmado(const FilaPedido& pedido) { return pedido.pesadoGranel || pedido.pesado; }

// The line still belongs to the order, is still a bulk line of the product
// the window shows, and has no ticket.
void LíneaSinPesar(QSqlDatabase db, qint64 pedido, qint64 línea, qint64 producto) {
    const auto fila = TablaPedidoClienteDetalle::LeoLíneaPesaje(db, kEsquemaPrincipal, línea);
    if (!fila || fila->pedido != pedido) throw PesajeCambiado(MensajePesaje::NoExiste);
    // The window shows a bulk line of its product.
    TablaPedidoClienteDetalle::LíneaPesaje ventana = *fila;
    ventana.producto = producto;
    ventana.sacos = 0;
    if (const auto p = TablaPedidoCliente::Leo(db, kEsquemaPrincipal, pedido))
        Comparacion::Compruebo(p->Registro(), TablaPedidoClienteDetalle::ColumnasLíneaPesaje(), ventana, *fila);
    if (TablaTicketRomana::LíneaConTicket(db, kEsquemaPrincipal, pedido, línea)) throw PesajeCambiado(MensajePesaje::ItemYaPesado);
}

// The reception of a sacks exit: still there, not annulled, of sacks, weighed
// in and not yet weighed out.
TablaRecepciones::FilaPesaje RecepciónAbierta(QSqlDatabase db, qint64 recepción) {
    const auto fila = TablaRecepciones::LeoPesaje(db, kEsquemaMódulo, recepción);
    if (!fila || fila->tipo != 3 || fila->anulada || !fila->pesadaEntrada || fila->pesadaSalida)
        throw PesajeCambiado(MensajePesaje::RecepciónCambiada);
    return *fila;
}

}  // namespace

TicketGranel PesoLíneaGranel(const EstadoPesaje& e, const LíneaGranel& l, const QDateTime& momento) {
    RevisoPesoRomana(l.peso, QStringLiteral("leído"));
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    LíneaSinPesar(db, e.pedido, l.línea, l.producto);
    // A line is weighed only while its bulk lines are not confirmed: the
    // confirmation printed the order's tickets as they stood.
    const FilaPedido pedido = PedidoPesable(db, kEsquemaPrincipal, e, true);
    if (GranelConfirmado(pedido)) throw PesajeCambiado(MensajePesaje::NoPesable);
    // The ticket carries the stored codes and starts from the stored truck weight.
    ComparoPedido(pedido, e, true, l.pesoAnterior);
    TicketGranel r;
    // The next free ticket number of the order's series (the counter follows it).
    r.número = Numeracion::TomoNúmeroLibre(db, TablaTicketRomana::Serie(kEsquemaPrincipal, e.esLocal));
    TablaTicketRomana::Ticket ticket = Ticket(e, momento);
    ticket.número = r.número;
    ticket.cliente = e.cliente;
    ticket.producto = l.producto;
    ticket.gramosIniciales = TablaTicketRomana::Gramos(l.pesoAnterior);
    ticket.gramosFinales = TablaTicketRomana::Gramos(l.peso);
    ticket.pedido = e.pedido;
    ticket.pedidoDetalle = l.línea;
    r.código = TablaTicketRomana::Inserto(db, kEsquemaPrincipal, ticket);
    r.contador = e.contadorItemPesado + 1;
    UnaFila(TablaPedidoCliente::AnotoPesoCamión(db, kEsquemaPrincipal, e.pedido, l.peso, momento, r.contador), kSinPedido);
    UnaFila(TablaPedidoClienteDetalle::FijoPosición(db, kEsquemaPrincipal, l.línea, r.contador), kSinLínea);
    t.Confirmar();
    return r;
}

Reversión RevierteTicket(const EstadoPesaje& e, qint64 ticket, qint64 línea, const QDateTime& momento) {
    QSqlDatabase db = Conexión(BD::Módulo);
    // The counter is compared inside the transaction, so no other weighing
    // can take a number between the check and the revert.
    Transacción t(db);
    // The order as stored now: a ticket of an annulled, invoiced or confirmed
    // order was printed with it and stays.
    const auto pedido = TablaPedidoCliente::Leo(db, kEsquemaPrincipal, e.pedido);
    if (!pedido) throw PesajeCambiado(MensajePesaje::NoExiste);
    if (pedido->anulado) throw PesajeCambiado(MensajePesaje::RevertirAnulado);
    if (pedido->facturado) throw PesajeCambiado(MensajePesaje::RevertirFacturado);
    if (GranelConfirmado(*pedido)) throw PesajeCambiado(MensajePesaje::RevertirConfirmado);
    const auto fila = TablaTicketRomana::Leo(db, kEsquemaPrincipal, ticket);
    if (!fila || fila->pedido != e.pedido || fila->pedidoDetalle != línea) throw PesajeCambiado(MensajePesaje::TicketYaRevertido);
    // Another window weighed or reverted a line of the order since this one read it.
    if (pedido->contadorItemPesado != e.contadorItemPesado) throw PesajeCambiado(MensajePesaje::PedidoPesadoAfuera);
    // Only the newest number of the series goes back, so the number returns
    // to the counter only when nothing else took a number after it.
    Reversión r;
    if (!TablaTicketRomana::DevuelvoNúmero(db, kEsquemaPrincipal, e.esLocal, fila->número)) return r;
    r.contador = e.contadorItemPesado - 1;
    // The truck goes back to the weight the ticket started from, as stored.
    r.pesoFinal = TablaTicketRomana::Kilos(fila->gramosIniciales);
    UnaFila(TablaPedidoCliente::AnotoPesoCamión(db, kEsquemaPrincipal, e.pedido, r.pesoFinal, momento, r.contador), kSinPedido);
    UnaFila(TablaPedidoClienteDetalle::FijoPosición(db, kEsquemaPrincipal, línea, r.contador), kSinLínea);
    if (!TablaTicketRomana::Borro(db, kEsquemaPrincipal, ticket)) throw ErrorBD(kSinTicket);
    t.Confirmar();
    r.hecha = true;
    return r;
}

ResultadoConfirmación ConfirmoCarga(const DatosConfirmación& d) {
    const EstadoPesaje& e = d.estado;
    const bool pedido = d.función != 2;
    const bool sacos = !pedido || !d.esGranel;
    // Both files in one transaction: tickets, counters and the order or
    // reception in the module file, stock entries in the main file.
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    ResultadoConfirmación r;
    r.contador = e.contadorItemPesado;

    if (sacos) {
        RevisoPesoRomana(d.pesoMedido, QStringLiteral("final del vehículo"));
        for (const FilaCarga& f : d.filas) {
            // A row's weights are the truck's before and after its kilograms.
            RevisoPesoRomana(f.entrada, QStringLiteral("de entrada de la fila"));
            RevisoPesoRomana(f.salida, QStringLiteral("de salida de la fila"));
        }
    }
    if (pedido) {
        const FilaPedido fila = PedidoPesable(db, kEsquemaMódulo, e, sacos);
        // The bulk or sacks half being confirmed was confirmed meanwhile by another window.
        if ((d.esGranel ? fila.pesadoGranel : fila.pesadoSacos) || fila.pesado) throw PesajeCambiado(MensajePesaje::NoPesable);
        // The sack tickets carry the stored codes, lines and weights; a guide
        // stored by another station since the window read it is not written over.
        const std::optional<QString> guíaLeída = d.guía ? d.guíaLeída : std::nullopt;
        if (sacos) {
            // The head and the sack rows compared as one row.
            FilaPedido ventana = fila;
            ventana.cliente = e.cliente;
            ventana.chofer = e.chofer;
            ventana.vehículo = e.vehículo;
            if (guíaLeída) ventana.guía = *guíaLeída;
            Comparacion::ComprueboConLíneas(
                fila.Registro(), TablaPedidoCliente::ColumnasPesaje(), ventana, fila, TablaTicketRomana::ColumnasSacos(false),
                TablaTicketRomana::CuentaSacos(false), FilasVentana(d.filas),
                FilasGuardadas(TablaPedidoClienteDetalle::LeoLíneasSacos(db, kEsquemaMódulo, e.pedido), d.filas, false,
                               TablaTicketRomana::Kilos(fila.gramosFinales)));
        }
        // Every bulk line carries its ticket as stored now: a ticket reverted
        // by another window after this one read the order leaves a line empty.
        if (!sacos && TablaTicketRomana::CuentoLíneasGranelSinTicket(db, kEsquemaMódulo, e.pedido) > 0)
            throw PesajeCambiado(MensajePesaje::ItemSinTicket);
        // The weighing control number is given once per order, by the first part confirmed.
        r.controlPesado = fila.númeroControlPesado;
        if (r.controlPesado == 0) {
            r.controlPesado = Numeracion::TomoNúmeroLibre(db, TablaPedidoCliente::SerieControlPesado(kEsquemaMódulo, e.esLocal));
        }
        // The other part's flag as stored before this save.
        const bool completo = d.esGranel ? (!fila.tieneSacos || fila.pesadoSacos) : (!fila.tieneGranel || fila.pesadoGranel);
        r.pedidoFuePesado = completo;
        r.pesadoParcial = !completo;
        if (!sacos) ComparoPedido(fila, e, false, std::nullopt, guíaLeída);
        UnaFila(TablaPedidoCliente::MarcoPesado(db, kEsquemaMódulo, e.pedido, r.controlPesado, d.esGranel, completo, d.guía),
                kSinPedido);
    }

    if (sacos) {
        const qint64 base = e.contadorItemPesado;
        if (!pedido) {
            const TablaRecepciones::FilaPesaje recepción = RecepciónAbierta(db, e.pedido);
            // The supplier, driver and vehicle the tickets carry and the
            // items, unloaded from the stored entry weight taken whole,
            // compared as one row.
            TablaRecepciones::FilaPesaje ventana = recepción;
            ventana.proveedor = e.cliente;
            ventana.chofer = e.chofer;
            ventana.vehículo = e.vehículo;
            Comparacion::ComprueboConLíneas(
                recepción.Registro(), TablaRecepciones::ColumnasPesaje(), ventana, recepción, TablaTicketRomana::ColumnasSacos(true),
                TablaTicketRomana::CuentaSacos(true), FilasVentana(d.filas),
                FilasGuardadas(TablaRecepciones::LeoÍtemsSacos(db, kEsquemaMódulo, e.pedido), d.filas, true,
                               RedondeoPar(recepción.kilosIniciales)));
        }
        for (int i = 1; i <= d.filas.size(); ++i) {
            const FilaCarga& f = d.filas[i - 1];
            const qint64 número = Numeracion::TomoNúmeroLibre(db, TablaTicketRomana::Serie(kEsquemaMódulo, e.esLocal));
            TablaTicketRomana::Ticket nuevo = Ticket(e, d.momento);
            nuevo.número = número;
            (pedido ? nuevo.cliente : nuevo.proveedor) = e.cliente;
            (pedido ? nuevo.pedido : nuevo.recepción) = e.pedido;
            (pedido ? nuevo.pedidoDetalle : nuevo.recepciónDetalle) = f.línea;
            nuevo.producto = f.producto;
            nuevo.gramosIniciales = TablaTicketRomana::Gramos(f.entrada);
            nuevo.gramosFinales = TablaTicketRomana::Gramos(f.salida);
            const qint64 ticket = TablaTicketRomana::Inserto(db, kEsquemaMódulo, nuevo);
            r.númeroTicket = número;
            r.tickets << ticket;
            r.contador = base + i;
            if (pedido) {
                UnaFila(TablaPedidoCliente::AnotoPesoCamión(db, kEsquemaMódulo, e.pedido, f.salida, d.momento, r.contador,
                                                            TablaPedidoCliente::Diferencia{d.noImprimir, d.diferencia}),
                        kSinPedido);
                UnaFila(TablaPedidoClienteDetalle::FijoPosición(db, kEsquemaMódulo, f.línea, r.contador), kSinLínea);
            } else {
                UnaFila(TablaRecepciones::FijoPosiciónÍtem(db, kEsquemaMódulo, f.línea, r.contador), kSinItem);
            }
        }
        if (!pedido) {
            UnaFila(TablaRecepciones::AnotoSalida(db, kEsquemaMódulo, e.pedido, d.pesoMedido, d.momento), kSinRecepción);
            // The stock entry of each item, from its ticket (its kilograms
            // whole, halves to even); the module file's writes first when the files
            // do not commit together.
            EscriboEntradasTickets(t, r.tickets);
        }
    }
    t.Confirmar();
    return r;
}
