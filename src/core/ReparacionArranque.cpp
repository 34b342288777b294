#include "core/ReparacionArranque.h"
#include "core/PesosRomana.h"
#include "core/ReparacionTasa.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "tables/TablaEntrada.h"
#include "tables/TablaEscriturasEnCurso.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaProduccion.h"
#include "tables/TablaRecepciones.h"
#include "tables/TablaTicketRomana.h"
#include "tables/TablaVentas.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <QMap>
#include <cmath>

namespace {

QString Documento(bool local, qint64 factura) {
    return (local ? QStringLiteral("la nota de entrega ") : QStringLiteral("la factura ")) + NumeroDocumento(factura);
}

// Each check below reads, through the table files, the date indexes of its
// last days. Unless `escribir`, a check reads at most one row of each kind
// and only says whether it found anything, writing nothing.

// Orders not marked invoiced that have a live document of theirs in the main
// file (the order's code and number text, as the invoicing writes them).
bool RevisoFacturas(QSqlDatabase db, const QDate& desde, RevisionPartidas& r, bool escribir) {
    const auto hallados = TablaVentas::DocumentosSinMarca(db, desde, escribir ? -1 : 1);
    if (!escribir) return !hallados.isEmpty();
    struct Ped {
        QString numero;
        bool anulado = false;
        QVector<TablaVentas::DocumentoSinMarca> docs;
    };
    QMap<qint64, Ped> pedidos;
    for (const auto& d : hallados) {
        Ped& p = pedidos[d.pedido];
        p.numero = NumeroDocumento(d.numeroPedido, d.pedidoLocal);
        p.anulado = d.pedidoAnulado;
        p.docs.push_back(d);
    }
    for (auto it = pedidos.cbegin(); it != pedidos.cend(); ++it) {
        const Ped& p = it.value();
        QStringList docs;
        for (const auto& d : p.docs) docs << Documento(d.local, d.factura);
        if (p.anulado) {
            r.pendientes << QStringLiteral("Pedido %1: está anulado y tiene %2 sin estar marcado como facturado.")
                                .arg(p.numero, docs.join(QStringLiteral(" y ")));
            continue;
        }
        if (p.docs.size() > 1) {
            r.pendientes << QStringLiteral("Pedido %1: no está marcado como facturado y tiene %2.")
                                .arg(p.numero, docs.join(QStringLiteral(" y ")));
            continue;
        }
        const qint64 documento = p.docs.front().codigo;
        const qint64 segunda = TablaVentas::OtraFilaDocumento(db, documento);
        TablaPedidoCliente::MarcoFacturado(db, kEsquemaModulo, it.key(), documento);
        if (segunda > 0) TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaModulo, it.key(), segunda);
        TablaPedidoClienteDetalle::AnotoVentaDeDocumento(db, it.key(), documento, segunda);
        r.reparadas << QStringLiteral("Pedido %1: tenía guardada %2 sin estar marcado como facturado; quedó marcado.")
                           .arg(p.numero, docs.front());
    }
    return !pedidos.isEmpty();
}

// Production: the stock entry is written in the main file, which commits
// first, so a crash can leave an entry without its record; the record is all
// in the entry (product, day, sacks, kilograms, operator, place, machine,
// user, moment) and is written again from it. A record whose entry is gone
// is the trace of a deletion cut short, or of a change made elsewhere: named.
bool RevisoProduccion(QSqlDatabase db, const QDate& desde, RevisionPartidas& r, bool escribir) {
    const int limite = escribir ? -1 : 1;
    bool hallado = false;
    // Deletions this program left half way: the entry goes first, so a
    // record whose entry is gone is deleted; a record that still has the
    // entry the note names was not deleted, and stays.
    for (const auto& i : TablaEscriturasEnCurso::NotasEliminacionProduccion(db, limite)) {
        if (!escribir) return true;
        hallado = true;
        if (i.registroEsta && !i.entradaEsta) {
            TablaProduccion::Borro(db, kEsquemaModulo, i.registro);
            r.reparadas << QStringLiteral("Producción: el registro %1 del %2 se estaba eliminando y su entrada de inventario %3 "
                                          "ya no estaba; se eliminó el registro.")
                               .arg(i.registro)
                               .arg(TextoDiaLista(DiaGuardado(i.fecha)))
                               .arg(i.entrada);
        }
        r.notasHechas.push_back({EscrituraEnCurso::EliminaProduccion, i.registro});
    }
    for (const qint64 entrada : TablaEntrada::LeoAMedias(db, desde, limite)) {
        if (!escribir) return true;
        hallado = true;
        // A record this check wrote from the entry in a commit that reached
        // only the module file (the module file in WAL commits first): the
        // entry is pointed at it again, no second record is written.
        const auto escrito = TablaProduccion::EscritoDeEntrada(db, entrada);
        const qint64 produccion = escrito ? *escrito : TablaProduccion::InsertoDeEntrada(db, entrada);
        TablaEntrada::EnlazoProduccion(db, kEsquemaPrincipal, entrada, produccion);
        r.reparadas << QStringLiteral("Producción: la entrada de inventario %1 no tenía su registro de producción; se escribió "
                                      "el registro %2.")
                           .arg(entrada)
                           .arg(produccion);
    }
    for (const auto& p : TablaProduccion::LeoSinEntrada(db, desde, limite)) {
        if (!escribir) return true;
        hallado = true;
        r.pendientes << QStringLiteral("Producción: el registro %1 del %2 no tiene su entrada de inventario %3.")
                            .arg(p.codigo)
                            .arg(TextoDiaLista(DiaGuardado(p.fecha)))
                            .arg(p.entrada);
    }
    return hallado;
}

// Receptions: the module file's writes of an exit (ticket, exit weight) are
// committed before the stock entry, so a crash can leave a ticket of a
// weighed-out reception without its entry, which the ticket says all of.
bool RevisoRecepciones(QSqlDatabase db, const QDate& desde, RevisionPartidas& r, bool escribir) {
    const int limite = escribir ? -1 : 1;
    bool hallado = false;
    // An annulment zeroes the entries (main file, committed first) and then
    // marks the reception and its tickets: entries marked annulled of a
    // reception that is not are an annulment cut short, completed here.
    for (const auto& a : TablaRecepciones::LeoAnulacionesCortadas(db, desde, limite)) {
        if (!escribir) return true;
        hallado = true;
        TablaRecepciones::MarcoAnulada(db, kEsquemaModulo, a.codigo);
        TablaTicketRomana::MarcoAnuladosDeRecepcion(db, kEsquemaModulo, a.codigo);
        r.reparadas << QStringLiteral("Recepción %1: sus entradas de inventario estaban anuladas y la recepción no; se completó "
                                      "la anulación.")
                           .arg(a.numero);
    }
    const bool conAnotaciones = TablaEscriturasEnCurso::Existe(db);
    // Tickets without their entry that no exit of this program left half
    // way: another writer's rows, named.
    for (const auto& t : TablaTicketRomana::LeoSinEntrada(db, desde, conAnotaciones, limite)) {
        if (!escribir) return true;
        hallado = true;
        const QString cabeza =
            QStringLiteral("Recepción %1: el ticket de romana %2 no tiene su entrada de inventario").arg(t.recepcion).arg(t.numero);
        QString motivo;
        if (!KilosEntradaTicket(t.pesoInicial, t.pesoFinal, &motivo))
            r.ajenas << cabeza + QStringLiteral(" y no se pudo escribir: ") + motivo;
        else
            r.ajenas << cabeza + QStringLiteral(" y este programa no dejó esa salida a medias; no se escribió la entrada.");
    }
    // The exits this program left half way: the entry is written when the
    // ticket still gives the kilograms the exit noted.
    for (const auto& i : TablaEscriturasEnCurso::NotasEntradaTicket(db, limite)) {
        if (!escribir) return true;
        hallado = true;
        // The entry was written and only the note was left: nothing to say.
        if (!i.entradaEscrita) {
            const QString cabeza = !i.ticketEsta
                                       ? QStringLiteral("Recepción: el ticket de romana de código %1 de una salida que quedó a medias "
                                                        "ya no está")
                                             .arg(i.ticket)
                                       : QStringLiteral("Recepción %1: el ticket de romana %2 no tiene su entrada de inventario")
                                             .arg(i.recepcion)
                                             .arg(i.numero);
            QString motivo;
            const auto kilos = !i.ticketEsta ? std::nullopt : KilosEntradaTicket(i.pesoInicial, i.pesoFinal, &motivo);
            if (!i.ticketEsta) {
                r.pendientes << cabeza + QStringLiteral("; no se escribió su entrada de inventario.");
            } else if (i.anulado) {
                r.pendientes << cabeza + QStringLiteral(" y está anulado; no se escribió.");
            } else if (!kilos) {
                r.pendientes << cabeza + QStringLiteral(" y no se pudo escribir: ") + motivo;
            } else if (!i.kilos || *kilos != *i.kilos) {
                r.pendientes << cabeza + QStringLiteral(" y sus pesos ya no dan los %1 kg de la salida; no se escribió.")
                                             .arg(FormatoUnidades(i.kilos.value_or(0), 0));
            } else if (i.salida && *i.salida != i.salidaRecepcion) {
                // The reception was weighed out again, or its exit changed, after the note.
                r.pendientes << cabeza + QStringLiteral(" y su recepción ya no tiene la salida que se anotó; no se escribió.");
            } else {
                EscriboEntradaTicket(db, i.ticket);
                r.reparadas << QStringLiteral("Recepción %1: el ticket de romana %2 no tenía su entrada de inventario; se escribió.")
                                   .arg(i.recepcion)
                                   .arg(i.numero);
            }
        }
        r.notasHechas.push_back({EscrituraEnCurso::EntradaTicket, i.ticket});
    }
    return hallado;
}

bool Reviso(QSqlDatabase db, const QDate& desde, RevisionPartidas& r, bool escribir) {
    if (!escribir)
        return RevisoFacturas(db, desde, r, false) || RevisoProduccion(db, desde, r, false) || RevisoRecepciones(db, desde, r, false) ||
               RevisoTasaDolar(db, TextoDia(desde), r, false);
    const bool facturas = RevisoFacturas(db, desde, r, true);
    const bool produccion = RevisoProduccion(db, desde, r, true);
    const bool recepciones = RevisoRecepciones(db, desde, r, true);
    const bool tasa = RevisoTasaDolar(db, TextoDia(desde), r, true);
    return facturas || produccion || recepciones || tasa;
}

}  // namespace

void AnotoEscrituraEnCurso(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro, qint64 valor, const QVariant& anterior) {
    TablaEscriturasEnCurso::Creo(db, DefinicionTabla(BD::Modulo, kTablaEscriturasEnCurso));
    TablaEscriturasEnCurso::Anoto(db, clase, registro, valor, anterior, TextoMomento(Ahora()));
}

void BorroEscrituraEnCurso(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro) {
    TablaEscriturasEnCurso::Borro(db, clase, registro);
}

std::optional<qint64> KilosEntradaTicket(std::optional<double> pesoInicial, std::optional<double> pesoFinal, QString* motivo) {
    for (const std::optional<double>& v : {pesoInicial, pesoFinal}) {
        const double kilos = v.value_or(std::nan(""));
        if (!GramosRomana(kilos)) {
            if (motivo) *motivo = PesoFueraDeRango(QStringLiteral("de la pesada"), kilos);
            return std::nullopt;
        }
    }
    const qint64 kilos = static_cast<qint64>(KilosEntre(*pesoInicial, *pesoFinal));
    if (kilos <= 0) {
        if (motivo) *motivo = QStringLiteral("los pesos de entrada y de salida no dan un peso neto mayor que cero.");
        return std::nullopt;
    }
    return kilos;
}

bool EscriboEntradaTicket(QSqlDatabase db, qint64 ticket) {
    const auto t = TablaTicketRomana::LeoParaEntrada(db, ticket);
    if (!t) throw ErrorBD(QStringLiteral("No se encontró el ticket."));
    // The entry names the ticket by its number as the start-up check reads it.
    if (TablaEntrada::HayDeTicket(db, ticket)) return false;
    TablaEntrada::InsertoDeTicket(db, ticket, KilosEntre(t->pesoInicial, t->pesoFinal));
    return true;
}

void EscriboEntradasTickets(Transaccion& t, const QVector<qint64>& tickets) {
    QSqlDatabase db = t.Base();
    if (EscrituraConjuntaAtomica(db)) {
        Transaccion entradas(db);
        for (qint64 ticket : tickets) EscriboEntradaTicket(db, ticket);
        entradas.Confirmar();
        return;
    }
    // The note of each entry still to write goes with the tickets (module
    // file): the kilograms and the exit its reception ends at.
    for (qint64 ticket : tickets) {
        const auto p = TablaTicketRomana::LeoParaEntrada(db, ticket);
        if (!p) throw ErrorBD(QStringLiteral("No se encontró el ticket."));
        AnotoEscrituraEnCurso(db, EscrituraEnCurso::EntradaTicket, ticket, static_cast<qint64>(KilosEntre(p->pesoInicial, p->pesoFinal)),
                              p->salida ? QVariant(*p->salida) : QVariant());
    }
    t.Confirmar();
    try {
        Transaccion entradas(db);
        for (qint64 ticket : tickets) EscriboEntradaTicket(db, ticket);
        entradas.Confirmar();
    } catch (const ErrorBD& e) {
        throw ErrorBD(e.Descripcion() + QChar(13) +
                          QStringLiteral("La salida quedó guardada con su ticket; la entrada de inventario se escribirá la "
                                         "próxima vez que se inicie el programa."),
                      e.Numero());
    }
    // The exit is whole: notes left by a failure here are dropped without a
    // word by the next start-up check, which finds their entries written.
    try {
        Transaccion notas(db);
        for (qint64 ticket : tickets) BorroEscrituraEnCurso(db, EscrituraEnCurso::EntradaTicket, ticket);
        notas.Confirmar();
    } catch (const ErrorBD&) {
    }
}

RevisionPartidas RevisoEscriturasPartidas(int dias) {
    RevisionPartidas r;
    QSqlDatabase db = ConexionConjunta();
    const QDate desde = Hoy().addDays(-dias);
    // A first look locks nothing: on most starts it finds nothing and the
    // other stations never wait. What it finds may be another station's
    // two-file write seen half way, so it only says that the check is
    // needed.
    if (!Reviso(db, desde, r, false)) return r;
    // Both files locked for writing: a two-file write of another station is
    // either wholly before this look or wholly after it.
    {
        Transaccion t(db);
        Reviso(db, desde, r, true);
        t.Confirmar();
    }
    // The notes go last, in a commit of the module file alone: a crash
    // before it leaves a note whose write is already there, which the next
    // check drops without a word.
    if (!r.notasHechas.isEmpty()) {
        Transaccion t(db);
        for (const auto& [clase, registro] : r.notasHechas) BorroEscrituraEnCurso(db, clase, registro);
        t.Confirmar();
    }
    return r;
}

void ReparoEscriturasPartidas() {
    RevisionPartidas r;
    try {
        r = RevisoEscriturasPartidas();
    } catch (const ErrorBD& e) {
        // A file that cannot be used is reported by the login that follows.
        if (e.Numero() == kArchivoFaltante || EsFallaDeArchivo(e)) return;
        MsgBox(QStringLiteral("No se pudo revisar si un cierre inesperado del programa dejó operaciones a medias:") + QChar(13) +
               e.Descripcion());
        return;
    }
    const QString salto(QChar(13));
    if (!r.reparadas.isEmpty())
        MsgBox(QStringLiteral("Se completaron operaciones que un cierre inesperado del programa dejó a medias:") + salto +
               r.reparadas.join(salto));
    if (!r.pendientes.isEmpty())
        MsgBox(QStringLiteral("Estas operaciones quedaron a medias y deben revisarse; el programa no pudo completarlas con "
                              "certeza:") +
               salto + r.pendientes.join(salto));
    if (!r.ajenas.isEmpty())
        MsgBox(QStringLiteral("Estos registros parecen operaciones a medias, pero este programa no las empezó (las escribió otro "
                              "programa o la herramienta de base de datos); no se completaron y deben revisarse:") +
               salto + r.ajenas.join(salto));
}
