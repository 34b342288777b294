#include "weighing/OperacionesPesaje.h"

#include "platform/BaseDatos.h"
#include "tables/Numeracion.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaTicketRomana.h"
#include "orders/CampoSiNo.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "weighing/Pesaje.h"

#include <QHash>
#include <QSqlRecord>
#include <cmath>

using CampoSiNo::Sí;

namespace {

QString CampoTicket(bool local) {
    return local ? QStringLiteral("\"NúmeroTicketRomanaLocal\"") : QStringLiteral("\"NúmeroTicketRomana\"");
}

// The counter of the settings row, read inside the caller's transaction.
qint64 LeoContador(QSqlDatabase db, const QString& esquema, const QString& campo) {
    const auto fila = Fila(db, QStringLiteral("SELECT %1 FROM %2\"ConfiguraciónMódulo\" LIMIT 1").arg(campo, esquema));
    if (!fila) throw ErrorBD(QStringLiteral("No se encontró la configuración del módulo."));
    return fila->value(0).toLongLong();
}

void FijoContador(QSqlDatabase db, const QString& esquema, const QString& campo, qint64 valor) {
    Ejecutar(db, QStringLiteral("UPDATE %2\"ConfiguraciónMódulo\" SET %1 = ?").arg(campo, esquema), {valor});
}

// An update that must reach exactly its one row.
void UnaFila(int filas, const QString& falta) {
    if (filas != 1) throw ErrorBD(falta);
}
void ActualizoFila(QSqlDatabase db, const QString& sql, const QVariantList& valores, const QString& falta) {
    UnaFila(Ejecutar(db, sql, valores), falta);
}

const QString kSinPedido = QStringLiteral("No se encontró el pedido.");
const QString kSinLínea = QStringLiteral("No se encontró el item del pedido.");
const QString kSinItem = QStringLiteral("No se encontró el item de la recepción.");
const QString kSinRecepción = QStringLiteral("No se encontró la recepción.");
const QString kSinTicket = QStringLiteral("No se encontró el ticket.");

// Weights compared as the whole grams they stand for.
bool MismoPeso(double a, double b) { return std::llround(a * 1000.0) == std::llround(b * 1000.0); }

QString DocumentoPedido(const QSqlRecord& p) {
    return QStringLiteral("El pedido ") + NúmeroDocumento(p.value(QStringLiteral("Número")).toLongLong(), Sí(p, "Local"));
}
QString DocumentoRecepción(const QSqlRecord& r) {
    return QStringLiteral("La recepción ") + QString::number(r.value(QStringLiteral("Número")).toLongLong());
}

// The client (or supplier), driver and vehicle that the window shows and its
// tickets carry are still those of the stored order (or reception).
void RevisoCódigos(const QSqlRecord& r, const EstadoPesaje& e, bool recepción) {
    auto código = [&](const char* campo) { return r.value(QString::fromUtf8(campo)).toLongLong(); };
    QString cambio;
    if (código(recepción ? "Proveedor" : "Cliente") != e.cliente)
        cambio = recepción ? QStringLiteral("cambió su proveedor") : QStringLiteral("cambió su cliente");
    else if (código("Chofer") != e.chofer)
        cambio = QStringLiteral("cambió su chofer");
    else if (código(recepción ? "Vehículo" : "Vehiculo") != e.vehiculo)
        cambio = QStringLiteral("cambió su vehículo");
    if (cambio.isEmpty()) return;
    throw PesajeCambiado(MensajePesaje::DocumentoCambiado(recepción ? DocumentoRecepción(r) : DocumentoPedido(r), recepción, cambio));
}

// The rows of a sacks confirmation are the sack lines of the order (or the
// sack items of the reception) as stored now: each row its line, with its
// product and kilograms, the rows one after the other from the truck's
// weight `desde` (loading adds each line's kilograms, unloading takes them
// off), and no line left out.
void RevisoFilasSacos(QSqlDatabase db, const QVector<FilaCarga>& filas, bool recepción, qint64 clave, double desde,
                      const QString& documento) {
    struct Línea {
        qint64 producto;
        double kilos;
    };
    QHash<qint64, Línea> líneas;
    const QString sql = recepción ? QStringLiteral("SELECT \"Código\", Producto, CantidadDecimal FROM modulo.RecepcionesDetalle "
                                                   "WHERE \"Recepción\" = ? AND Cantidad > 0")
                                  : QStringLiteral("SELECT \"Código\", Producto, CantidadDecimal FROM modulo.PedidoClienteDetalle "
                                                   "WHERE Pedido = ? AND Cantidad > 0");
    for (const QSqlRecord& l : Filas(db, sql, {clave}))
        líneas.insert(l.value(0).toLongLong(), {l.value(1).toLongLong(), l.value(2).toDouble()});
    auto cambiado = [&](const QString& cambio) {
        return PesajeCambiado(MensajePesaje::DocumentoCambiado(documento, recepción, cambio));
    };
    if (líneas.size() != filas.size())
        throw cambiado(recepción ? QStringLiteral("cambiaron sus items") : QStringLiteral("cambiaron sus líneas de sacos"));
    double corriente = desde;
    for (const FilaCarga& f : filas) {
        const auto l = líneas.constFind(f.línea);
        if (l == líneas.constEnd() || l->producto != f.producto)
            throw cambiado(recepción ? QStringLiteral("cambiaron sus items") : QStringLiteral("cambiaron sus líneas de sacos"));
        const double salida = recepción ? corriente - l->kilos : corriente + l->kilos;
        if (!MismoPeso(f.entrada, corriente) || !MismoPeso(f.salida, salida))
            throw cambiado(MismoPeso(f.entrada, corriente) ? QStringLiteral("cambiaron los kilos de sus sacos")
                                                           : QStringLiteral("cambió el peso del vehículo"));
        corriente = salida;
    }
}

// The order re-read inside the caller's transaction: refused when it is gone,
// no longer authorized, annulled or invoiced, or, for a write that numbers
// lines from the window's count (`conContador`), when another window weighed
// a line of it since this one read it (the count, and with it the truck's
// running weight, moved on).
QSqlRecord PedidoPesable(QSqlDatabase db, const QString& esquema, const EstadoPesaje& e, bool conContador) {
    const auto fila = TablaPedidoCliente::LeoPedido(db, esquema.isEmpty() ? kEsquemaPrincipal : kEsquemaMódulo, e.pedido);
    if (!fila) throw PesajeCambiado(MensajePesaje::NoExiste);
    if (!Sí(*fila, "Autorizado") || Sí(*fila, "Anulado") || Sí(*fila, "Facturado"))
        throw PesajeCambiado(MensajePesaje::NoPesable);
    if (conContador && fila->value(QStringLiteral("ContadorItemPesado")).toLongLong() != e.contadorItemPesado)
        throw PesajeCambiado(MensajePesaje::PedidoPesadoAfuera);
    return *fila;
}

// A new ticket of the window's weighing at `momento`: the window's driver,
// vehicle, operator and series, entering at the truck's previous weighing.
TablaTicketRomana::Ticket Ticket(const EstadoPesaje& e, const QDateTime& momento) {
    TablaTicketRomana::Ticket t;
    t.fecha = momento.date();
    t.chofer = e.chofer;
    t.vehículo = e.vehiculo;
    t.operador = e.operador;
    t.entrada = e.horaFinal;
    t.salida = momento;
    t.usuario = Sesión.UsuarioActual;
    t.local = e.esLocal;
    return t;
}

// The bulk lines of the order confirmed as weighed (or the whole order).
bool GranelConfirmado(const QSqlRecord& pedido) { return Sí(pedido, "PesadoGranel") || Sí(pedido, "Pesado"); }

// The line still belongs to the order, is still a bulk line of the product
// the window shows, and has no ticket.
void LíneaSinPesar(QSqlDatabase db, qint64 pedido, qint64 línea, qint64 producto) {
    const auto fila = Fila(db, QStringLiteral("SELECT Pedido, Producto, Cantidad FROM PedidoClienteDetalle WHERE \"Código\" = ?"),
                           {línea});
    if (!fila || fila->value(0).toLongLong() != pedido) throw PesajeCambiado(MensajePesaje::NoExiste);
    if (fila->value(1).toLongLong() != producto || fila->value(2).toDouble() != 0) {
        const auto p = TablaPedidoCliente::LeoMarcas(db, kEsquemaPrincipal, pedido);
        throw PesajeCambiado(MensajePesaje::DocumentoCambiado(p ? QStringLiteral("El pedido ") + NúmeroDocumento(p->número, p->local)
                                                                : QStringLiteral("El pedido"),
                                                              false,
                                                              QStringLiteral("cambió el producto de una línea")));
    }
    if (TablaTicketRomana::LíneaConTicket(db, kEsquemaPrincipal, pedido, línea)) throw PesajeCambiado(MensajePesaje::ItemYaPesado);
}

// The reception of a sacks exit: still there, not annulled, of sacks, weighed
// in and not yet weighed out.
QSqlRecord RecepciónAbierta(QSqlDatabase db, qint64 recepción) {
    const auto fila = Fila(db, QStringLiteral("SELECT Tipo, Anulado, FechaInicial, FechaFinal, \"Número\", Proveedor, Chofer, "
                                              "\"Vehículo\", PesoInicial FROM modulo.Recepciones WHERE \"Código\" = ?"),
                           {recepción});
    auto vacío = [&](int i) { return fila->value(i).isNull() || fila->value(i).toString().trimmed().isEmpty(); };
    if (!fila || fila->value(0).toLongLong() != 3 || Sí(*fila, "Anulado") || vacío(2) || !vacío(3))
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
    const QSqlRecord pedido = PedidoPesable(db, QString(), e, true);
    if (GranelConfirmado(pedido)) throw PesajeCambiado(MensajePesaje::NoPesable);
    // The ticket carries the stored codes and starts from the stored truck weight.
    RevisoCódigos(pedido, e, false);
    if (!MismoPeso(pedido.value(QStringLiteral("PesoFinal")).toDouble(), l.pesoAnterior))
        throw PesajeCambiado(MensajePesaje::DocumentoCambiado(DocumentoPedido(pedido), false,
                                                              QStringLiteral("cambió el peso del vehículo")));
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
    const QString campo = CampoTicket(e.esLocal);
    // The order as stored now: a ticket of an annulled, invoiced or confirmed
    // order was printed with it and stays.
    const auto pedido = TablaPedidoCliente::LeoPedido(db, kEsquemaPrincipal, e.pedido);
    if (!pedido) throw PesajeCambiado(MensajePesaje::NoExiste);
    if (Sí(*pedido, "Anulado")) throw PesajeCambiado(MensajePesaje::RevertirAnulado);
    if (Sí(*pedido, "Facturado")) throw PesajeCambiado(MensajePesaje::RevertirFacturado);
    if (GranelConfirmado(*pedido)) throw PesajeCambiado(MensajePesaje::RevertirConfirmado);
    const auto fila = TablaTicketRomana::Leo(db, kEsquemaPrincipal, ticket);
    if (!fila || fila->pedido != e.pedido || fila->pedidoDetalle != línea) throw PesajeCambiado(MensajePesaje::TicketYaRevertido);
    // Another window weighed or reverted a line of the order since this one read it.
    if (pedido->value(QStringLiteral("ContadorItemPesado")).toLongLong() != e.contadorItemPesado)
        throw PesajeCambiado(MensajePesaje::PedidoPesadoAfuera);
    // Only the newest number of the series goes back, so the number returns
    // to the counter only when nothing else took a number after it.
    const qint64 contador = LeoContador(db, QString(), campo);
    Reversión r;
    if (fila->número != contador) return r;
    FijoContador(db, QString(), campo, contador - 1);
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
    const QString mod = QStringLiteral("modulo.");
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
        const QSqlRecord fila = PedidoPesable(db, mod, e, sacos);
        // The bulk or sacks half being confirmed was confirmed meanwhile by another window.
        if (Sí(fila, d.esGranel ? "PesadoGranel" : "PesadoSacos") || Sí(fila, "Pesado"))
            throw PesajeCambiado(MensajePesaje::NoPesable);
        // The sack tickets carry the stored codes, lines and weights.
        if (sacos) {
            RevisoCódigos(fila, e, false);
            RevisoFilasSacos(db, d.filas, false, e.pedido, fila.value(QStringLiteral("PesoFinal")).toDouble(), DocumentoPedido(fila));
        }
        // Every bulk line carries its ticket as stored now: a ticket reverted
        // by another window after this one read the order leaves a line empty.
        if (!sacos &&
            Valor(db, QStringLiteral("SELECT count(*) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = ? AND d.Cantidad = 0 "
                                     "AND NOT EXISTS (SELECT 1 FROM modulo.TicketRomana t WHERE t.Pedido = d.Pedido "
                                     "AND t.PedidoDetalle = d.\"Código\" AND t.Anulado = 0)"),
                  {e.pedido}, 0)
                    .toLongLong() > 0)
            throw PesajeCambiado(MensajePesaje::ItemSinTicket);
        // The weighing control number is given once per order, by the first part confirmed.
        r.controlPesado = fila.value(QStringLiteral("NúmeroControlPesado")).toLongLong();
        if (r.controlPesado == 0) {
            r.controlPesado = Numeracion::TomoNúmeroLibre(
                db, {QStringLiteral("modulo.ConfiguraciónMódulo"),
                     e.esLocal ? QStringLiteral("NúmeroControlPesadoLocal") : QStringLiteral("NúmeroControlPesado"),
                     QStringLiteral("modulo.PedidoCliente"), QStringLiteral("NúmeroControlPesado"),
                     e.esLocal ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")});
        }
        // The other part's flag as stored before this save.
        const bool completo = d.esGranel ? (!Sí(fila, "TieneSacos") || Sí(fila, "PesadoSacos"))
                                         : (!Sí(fila, "TieneGranel") || Sí(fila, "PesadoGranel"));
        r.pedidoFuePesado = completo;
        r.pesadoParcial = !completo;
        if (d.guía && d.guíaLeída && fila.value(QStringLiteral("GuiaTraslado")).toString() != *d.guíaLeída)
            throw PesajeCambiado(MensajePesaje::DocumentoCambiado(DocumentoPedido(fila), false,
                                                                  QStringLiteral("cambió su guía de traslado")));
        UnaFila(TablaPedidoCliente::MarcoPesado(db, kEsquemaMódulo, e.pedido, r.controlPesado, d.esGranel, completo, d.guía),
                kSinPedido);
    }

    if (sacos) {
        const QString momento = TextoMomento(d.momento);
        const qint64 base = e.contadorItemPesado;
        if (!pedido) {
            const QSqlRecord recepción = RecepciónAbierta(db, e.pedido);
            RevisoCódigos(recepción, e, true);
            // The items are unloaded from the stored entry weight, taken whole.
            RevisoFilasSacos(db, d.filas, true, e.pedido, RedondeoPar(recepción.value(QStringLiteral("PesoInicial")).toDouble()),
                             DocumentoRecepción(recepción));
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
                ActualizoFila(db, QStringLiteral("UPDATE modulo.RecepcionesDetalle SET \"Posición\" = ? WHERE \"Código\" = ?"),
                              {r.contador, f.línea}, kSinItem);
            }
        }
        if (!pedido) {
            ActualizoFila(db, QStringLiteral("UPDATE modulo.Recepciones SET PesoFinal = ?, FechaFinal = ? WHERE \"Código\" = ?"),
                          {d.pesoMedido, momento, e.pedido}, kSinRecepción);
            // The stock entry of each item, from its ticket (its kilograms
            // whole, halves to even); the module file's writes first when the files
            // do not commit together.
            EscriboEntradasTickets(t, r.tickets);
        }
    }
    t.Confirmar();
    return r;
}
