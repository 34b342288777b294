#include "weighing/OperacionesPesaje.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ComparacionLineas.h"
#include "tables/Numeracion.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaMaestros.h"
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
const QString kSinLinea = QStringLiteral("No se encontró el item del pedido.");
const QString kSinItem = QStringLiteral("No se encontró el item de la recepción.");
const QString kSinRecepcion = QStringLiteral("No se encontró la recepción.");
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
void ComparoPedido(QSqlDatabase db, const FilaPedido& actual, const EstadoPesaje& e, bool codigos,
                   const std::optional<double>& pesoCamion = std::nullopt, const std::optional<QString>& guia = std::nullopt) {
    FilaPedido ventana = actual;
    if (codigos) {
        ventana.cliente = e.cliente;
        ventana.chofer = e.chofer;
        ventana.vehiculo = e.vehiculo;
    }
    if (pesoCamion) ventana.gramosFinales = TablaTicketRomana::Gramos(*pesoCamion);
    if (guia) ventana.guia = *guia;
    Comparacion::Compruebo(actual.Registro(), TablaPedidoCliente::ColumnasPesaje(db), ventana, actual);
}

// The window's sack rows as its tickets would carry them.
QVector<TablaTicketRomana::FilaSacos> FilasVentana(const QVector<FilaCarga>& filas) {
    QVector<TablaTicketRomana::FilaSacos> r;
    for (const FilaCarga& f : filas)
        r.push_back({f.linea, f.producto, TablaTicketRomana::Gramos(f.entrada), TablaTicketRomana::Gramos(f.salida)});
    return r;
}

// The sack rows the lines as stored now give, in the window's row order: each
// row its line with its product, the rows one after the other from the
// truck's weight `desde` (loading adds each line's kilograms, unloading takes
// them off); a row whose line is gone holds none, and the lines the window
// lacks follow.
template <class Linea>
QVector<TablaTicketRomana::FilaSacos> FilasGuardadas(const QVector<Linea>& lineas, const QVector<FilaCarga>& filas, bool recepcion,
                                                     double desde) {
    QHash<qint64, const Linea*> porCodigo;
    for (const Linea& l : lineas) porCodigo.insert(l.codigo, &l);
    QVector<TablaTicketRomana::FilaSacos> r;
    qint64 corriente = TablaTicketRomana::Gramos(desde);
    for (const FilaCarga& f : filas) {
        const Linea* l = porCodigo.take(f.linea);
        if (!l) {
            r.push_back({});
            continue;
        }
        const qint64 gramos = TablaTicketRomana::Gramos(l->kilos);
        const qint64 salida = recepcion ? corriente - gramos : corriente + gramos;
        r.push_back({l->codigo, l->producto, corriente, salida});
        corriente = salida;
    }
    for (const Linea& l : lineas)
        if (porCodigo.contains(l.codigo)) r.push_back({l.codigo, l.producto, 0, 0});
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
    t.vehiculo = e.vehiculo;
    t.operador = e.operador;
    t.entrada = e.horaFinal;
    t.salida = momento;
    t.usuario = Sesion.UsuarioActual;
    t.local = e.esLocal;
    return t;
}

// The bulk lines of the order confirmed as weighed (or the whole order).
bool GranelConfirmado(const FilaPedido& pedido) { return pedido.pesadoGranel || pedido.pesado; }

// The line still belongs to the order, is still a bulk line of the product
// the window shows, and has no ticket.
void LineaSinPesar(QSqlDatabase db, qint64 pedido, qint64 linea, qint64 producto) {
    const auto fila = TablaPedidoClienteDetalle::LeoLineaPesaje(db, kEsquemaModulo, linea);
    if (!fila || fila->pedido != pedido) throw PesajeCambiado(MensajePesaje::NoExiste);
    // The window shows a bulk line of its product.
    TablaPedidoClienteDetalle::LineaPesaje ventana = *fila;
    ventana.producto = producto;
    ventana.sacos = 0;
    if (const auto p = TablaPedidoCliente::Leo(db, kEsquemaModulo, pedido))
        Comparacion::Compruebo(p->Registro(), TablaPedidoClienteDetalle::ColumnasLineaPesaje(db), ventana, *fila);
    if (TablaTicketRomana::LineaConTicket(db, kEsquemaModulo, pedido, linea)) throw PesajeCambiado(MensajePesaje::ItemYaPesado);
}

// The reception of a sacks exit: still there, not annulled, of sacks, weighed
// in and not yet weighed out.
TablaRecepciones::FilaPesaje RecepcionAbierta(QSqlDatabase db, qint64 recepcion) {
    const auto fila = TablaRecepciones::LeoPesaje(db, kEsquemaModulo, recepcion);
    if (!fila || fila->tipo != 3 || fila->anulada || !fila->pesadaEntrada || fila->pesadaSalida)
        throw PesajeCambiado(MensajePesaje::RecepcionCambiada);
    return *fila;
}

// The records the tickets point at, as stored now inside the write's
// transaction on the joint connection (another station may have deleted one
// since the window read it): the client or supplier, driver and vehicle
// (as the order stores them, so that a value no code reads is named as
// stored), the operator when there is one, and each row's product. One
// refusal names every one gone or unreadable; nothing is written.
struct Apuntados {
    QVariant cliente, chofer, vehiculo;
    bool recepcion = false;
};
void RevisoApuntados(QSqlDatabase db, const Comparacion::Registro& registro, const Apuntados& a, const EstadoPesaje& e,
                     const QVector<qint64>& productos) {
    using TablaMaestros::Apuntado;
    QVector<TablaMaestros::CopiaApuntada> copias{
        {a.recepcion ? Apuntado::Proveedor : Apuntado::Cliente, a.cliente,
         a.recepcion ? QStringLiteral("El proveedor") : QStringLiteral("El cliente")},
        {Apuntado::Chofer, a.chofer, QStringLiteral("El chofer")},
        {Apuntado::Vehiculo, a.vehiculo, QStringLiteral("El vehículo")}};
    if (e.operador != 0) copias.push_back({Apuntado::Operador, e.operador, QStringLiteral("El operador")});
    QVector<qint64> vistos;
    for (qint64 p : productos)
        if (!vistos.contains(p)) {
            vistos << p;
            copias.push_back({Apuntado::Producto, p, QStringLiteral("El producto")});
        }
    const QString rechazo = ValorGuardado::RechazoCopiados(TablaMaestros::FrasesApuntados(db, registro, copias));
    if (!rechazo.isEmpty()) throw ErrorBD(rechazo);
}

Apuntados DelPedido(const FilaPedido& f) { return {f.clienteGuardado, f.choferGuardado, f.vehiculoGuardado, false}; }

}  // namespace

TicketGranel PesoLineaGranel(const EstadoPesaje& e, const LineaGranel& l, const QDateTime& momento) {
    RevisoPesoRomana(l.peso, QStringLiteral("leído"));
    // Both files: the ticket in the module file, its client and product read in the main one.
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    LineaSinPesar(db, e.pedido, l.linea, l.producto);
    // A line is weighed only while its bulk lines are not confirmed: the
    // confirmation printed the order's tickets as they stood.
    const FilaPedido pedido = PedidoPesable(db, kEsquemaModulo, e, true);
    if (GranelConfirmado(pedido)) throw PesajeCambiado(MensajePesaje::NoPesable);
    // The ticket carries the stored codes and starts from the stored truck weight.
    ComparoPedido(db, pedido, e, true, l.pesoAnterior);
    RevisoApuntados(db, pedido.Registro(), DelPedido(pedido), e, {l.producto});
    TicketGranel r;
    // The next free ticket number of the order's series (the counter follows it).
    r.numero = Numeracion::TomoNumeroLibre(db, TablaTicketRomana::Serie(kEsquemaModulo, e.esLocal));
    TablaTicketRomana::Ticket ticket = Ticket(e, momento);
    ticket.numero = r.numero;
    ticket.cliente = e.cliente;
    ticket.producto = l.producto;
    ticket.gramosIniciales = TablaTicketRomana::Gramos(l.pesoAnterior);
    ticket.gramosFinales = TablaTicketRomana::Gramos(l.peso);
    ticket.pedido = e.pedido;
    ticket.pedidoDetalle = l.linea;
    r.codigo = TablaTicketRomana::Inserto(db, kEsquemaModulo, ticket);
    r.contador = e.contadorItemPesado + 1;
    UnaFila(TablaPedidoCliente::AnotoPesoCamion(db, kEsquemaModulo, e.pedido, l.peso, momento, r.contador), kSinPedido);
    UnaFila(TablaPedidoClienteDetalle::FijoPosicion(db, kEsquemaModulo, l.linea, r.contador), kSinLinea);
    t.Confirmar();
    return r;
}

Reversion RevierteTicket(const EstadoPesaje& e, qint64 ticket, qint64 linea, const QDateTime& momento) {
    QSqlDatabase db = Conexion(BD::Modulo);
    // The counter is compared inside the transaction, so no other weighing
    // can take a number between the check and the revert.
    Transaccion t(db);
    // The order as stored now: a ticket of an annulled, invoiced or confirmed
    // order was printed with it and stays.
    const auto pedido = TablaPedidoCliente::Leo(db, kEsquemaPrincipal, e.pedido);
    if (!pedido) throw PesajeCambiado(MensajePesaje::NoExiste);
    if (pedido->anulado) throw PesajeCambiado(MensajePesaje::RevertirAnulado);
    if (pedido->facturado) throw PesajeCambiado(MensajePesaje::RevertirFacturado);
    if (GranelConfirmado(*pedido)) throw PesajeCambiado(MensajePesaje::RevertirConfirmado);
    const auto fila = TablaTicketRomana::Leo(db, kEsquemaPrincipal, ticket);
    if (!fila || fila->pedido != e.pedido || fila->pedidoDetalle != linea) throw PesajeCambiado(MensajePesaje::TicketYaRevertido);
    // Another window weighed or reverted a line of the order since this one read it.
    if (pedido->contadorItemPesado != e.contadorItemPesado) throw PesajeCambiado(MensajePesaje::PedidoPesadoAfuera);
    // Only the newest number of the series goes back, so the number returns
    // to the counter only when nothing else took a number after it.
    Reversion r;
    if (!TablaTicketRomana::DevuelvoNumero(db, kEsquemaPrincipal, e.esLocal, fila->numero)) return r;
    r.contador = e.contadorItemPesado - 1;
    // The truck goes back to the weight the ticket started from, as stored.
    r.pesoFinal = TablaTicketRomana::Kilos(fila->gramosIniciales);
    UnaFila(TablaPedidoCliente::AnotoPesoCamion(db, kEsquemaPrincipal, e.pedido, r.pesoFinal, momento, r.contador), kSinPedido);
    UnaFila(TablaPedidoClienteDetalle::FijoPosicion(db, kEsquemaPrincipal, linea, r.contador), kSinLinea);
    if (!TablaTicketRomana::Borro(db, kEsquemaPrincipal, ticket)) throw ErrorBD(kSinTicket);
    t.Confirmar();
    r.hecha = true;
    return r;
}

ResultadoConfirmacion ConfirmoCarga(const DatosConfirmacion& d) {
    const EstadoPesaje& e = d.estado;
    const bool pedido = d.funcion != 2;
    const bool sacos = !pedido || !d.esGranel;
    // Both files in one transaction: tickets, counters and the order or
    // reception in the module file, stock entries in the main file.
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    ResultadoConfirmacion r;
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
        const FilaPedido fila = PedidoPesable(db, kEsquemaModulo, e, sacos);
        // The bulk or sacks half being confirmed was confirmed meanwhile by another window.
        if ((d.esGranel ? fila.pesadoGranel : fila.pesadoSacos) || fila.pesado) throw PesajeCambiado(MensajePesaje::NoPesable);
        // The sack tickets carry the stored codes, lines and weights; a guide
        // stored by another station since the window read it is not written over.
        const std::optional<QString> guiaLeida = d.guia ? d.guiaLeida : std::nullopt;
        if (sacos) {
            // The head and the sack rows compared as one row.
            FilaPedido ventana = fila;
            ventana.cliente = e.cliente;
            ventana.chofer = e.chofer;
            ventana.vehiculo = e.vehiculo;
            if (guiaLeida) ventana.guia = *guiaLeida;
            Comparacion::ComprueboConLineas(
                fila.Registro(), TablaPedidoCliente::ColumnasPesaje(db), ventana, fila, TablaTicketRomana::ColumnasSacos(db, false),
                TablaTicketRomana::CuentaSacos(false), FilasVentana(d.filas),
                FilasGuardadas(TablaPedidoClienteDetalle::LeoLineasSacos(db, kEsquemaModulo, e.pedido), d.filas, false,
                               TablaTicketRomana::Kilos(fila.gramosFinales)));
        }
        if (sacos) {
            QVector<qint64> productos;
            for (const FilaCarga& f : d.filas) productos << f.producto;
            RevisoApuntados(db, fila.Registro(), DelPedido(fila), e, productos);
        }
        // Every bulk line carries its ticket as stored now: a ticket reverted
        // by another window after this one read the order leaves a line empty.
        if (!sacos && TablaTicketRomana::CuentoLineasGranelSinTicket(db, kEsquemaModulo, e.pedido) > 0)
            throw PesajeCambiado(MensajePesaje::ItemSinTicket);
        // The weighing control number is given once per order, by the first side confirmed.
        r.controlPesado = fila.numeroControlPesado;
        if (r.controlPesado == 0) {
            r.controlPesado = Numeracion::TomoNumeroLibre(db, TablaPedidoCliente::SerieControlPesado(kEsquemaModulo, e.esLocal));
        }
        // The other side's flag as stored before this save.
        const bool completo = d.esGranel ? (!fila.tieneSacos || fila.pesadoSacos) : (!fila.tieneGranel || fila.pesadoGranel);
        r.pedidoFuePesado = completo;
        r.pesadoParcial = !completo;
        if (!sacos) ComparoPedido(db, fila, e, false, std::nullopt, guiaLeida);
        UnaFila(TablaPedidoCliente::MarcoPesado(db, kEsquemaModulo, e.pedido, r.controlPesado, d.esGranel, completo, d.guia),
                kSinPedido);
    }

    if (sacos) {
        const qint64 base = e.contadorItemPesado;
        if (!pedido) {
            const TablaRecepciones::FilaPesaje recepcion = RecepcionAbierta(db, e.pedido);
            // The supplier, driver and vehicle the tickets carry and the
            // items, unloaded from the stored entry weight taken whole,
            // compared as one row.
            TablaRecepciones::FilaPesaje ventana = recepcion;
            ventana.proveedor = e.cliente;
            ventana.chofer = e.chofer;
            ventana.vehiculo = e.vehiculo;
            Comparacion::ComprueboConLineas(
                recepcion.Registro(), TablaRecepciones::ColumnasPesaje(db), ventana, recepcion, TablaTicketRomana::ColumnasSacos(db, true),
                TablaTicketRomana::CuentaSacos(true), FilasVentana(d.filas),
                FilasGuardadas(TablaRecepciones::LeoItemsSacos(db, kEsquemaModulo, e.pedido), d.filas, true,
                               RedondeoPar(recepcion.kilosIniciales)));
            QVector<qint64> productos;
            for (const FilaCarga& f : d.filas) productos << f.producto;
            RevisoApuntados(db, recepcion.Registro(), {e.cliente, e.chofer, e.vehiculo, true}, e, productos);
        }
        for (int i = 1; i <= d.filas.size(); ++i) {
            const FilaCarga& f = d.filas[i - 1];
            const qint64 numero = Numeracion::TomoNumeroLibre(db, TablaTicketRomana::Serie(kEsquemaModulo, e.esLocal));
            TablaTicketRomana::Ticket nuevo = Ticket(e, d.momento);
            nuevo.numero = numero;
            (pedido ? nuevo.cliente : nuevo.proveedor) = e.cliente;
            (pedido ? nuevo.pedido : nuevo.recepcion) = e.pedido;
            (pedido ? nuevo.pedidoDetalle : nuevo.recepcionDetalle) = f.linea;
            nuevo.producto = f.producto;
            nuevo.gramosIniciales = TablaTicketRomana::Gramos(f.entrada);
            nuevo.gramosFinales = TablaTicketRomana::Gramos(f.salida);
            const qint64 ticket = TablaTicketRomana::Inserto(db, kEsquemaModulo, nuevo);
            r.numeroTicket = numero;
            r.tickets << ticket;
            r.contador = base + i;
            if (pedido) {
                UnaFila(TablaPedidoCliente::AnotoPesoCamion(db, kEsquemaModulo, e.pedido, f.salida, d.momento, r.contador,
                                                            TablaPedidoCliente::Diferencia{d.noImprimir, d.diferencia}),
                        kSinPedido);
                UnaFila(TablaPedidoClienteDetalle::FijoPosicion(db, kEsquemaModulo, f.linea, r.contador), kSinLinea);
            } else {
                UnaFila(TablaRecepciones::FijoPosicionItem(db, kEsquemaModulo, f.linea, r.contador), kSinItem);
            }
        }
        if (!pedido) {
            UnaFila(TablaRecepciones::AnotoSalida(db, kEsquemaModulo, e.pedido, d.pesoMedido, d.momento), kSinRecepcion);
            // The stock entry of each item, from its ticket (its kilograms
            // whole, halves to even); the module file's writes first when the files
            // do not commit together.
            EscriboEntradasTickets(t, r.tickets);
        }
    }
    t.Confirmar();
    return r;
}
