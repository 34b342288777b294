#include "core/ReparacionArranque.h"
#include "core/PesosRomana.h"
#include "core/ReparacionTasa.h"

#include "platform/BaseDatos.h"
#include "core/Esquema.h"
#include "tables/TablaEntrada.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaProduccion.h"
#include "tables/TablaRecepciones.h"
#include "tables/TablaTicketRomana.h"
#include "tables/TablaVentas.h"
#include "platform/Mensajes.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QMap>
#include <QSqlRecord>
#include <cmath>

namespace {

QString NúmeroTicketTexto(qint64 número) { return QStringLiteral("%1").arg(número, 8, 10, QLatin1Char('0')); }

QString Documento(bool local, qint64 factura) {
    return (local ? QStringLiteral("la nota de entrega ") : QStringLiteral("la factura ")) + NúmeroDocumento(factura);
}

// Each check below reads through the date indexes of its last days: the
// unary plus keeps the planner off the other indexes of a condition, and
// off walking the whole table in key order to spare the sort of ORDER BY.
// Unless `escribir`, a check only says whether it found anything, writing
// nothing.

// Orders not marked invoiced that have a live document of theirs in the main
// file (the order's code and number text, as the invoicing writes them).
bool RevisoFacturas(QSqlDatabase db, const QString& desde, RevisiónPartidas& r, bool escribir) {
    struct Doc {
        qint64 código;
        qint64 factura;
        bool local;
    };
    struct Ped {
        QString número;
        bool anulado = false;
        QVector<Doc> docs;
    };
    QMap<qint64, Ped> pedidos;
    for (const QSqlRecord& f : Filas(db, QStringLiteral(
             "SELECT p.Código, p.Número, p.Local, p.Anulado, v.Código, v.Factura, v.Local FROM main.Ventas v "
             "CROSS JOIN modulo.PedidoCliente p ON p.Código = v.CódigoSincronización "
             "WHERE v.Fecha >= ? AND v.Anulada = 0 AND v.ModeloFactura = v.Código AND +v.CódigoSincronización > 0 "
             "AND p.Facturado = 0 "
             "AND v.CampoTextoAdic01 = (CASE WHEN p.Local <> 0 THEN '-' ELSE '' END) || printf('%08d', abs(p.Número)) "
             "ORDER BY p.Código, v.Código"),
             {desde})) {
        if (!escribir) return true;
        Ped& p = pedidos[f.value(0).toLongLong()];
        p.número = NúmeroDocumento(f.value(1).toLongLong(), f.value(2).toLongLong() != 0);
        p.anulado = f.value(3).toLongLong() != 0;
        p.docs.push_back({f.value(4).toLongLong(), f.value(5).toLongLong(), f.value(6).toLongLong() != 0});
    }
    for (auto it = pedidos.cbegin(); it != pedidos.cend(); ++it) {
        const Ped& p = it.value();
        QStringList docs;
        for (const Doc& d : p.docs) docs << Documento(d.local, d.factura);
        if (p.anulado) {
            r.pendientes << QStringLiteral("Pedido %1: está anulado y tiene %2 sin estar marcado como facturado.")
                                .arg(p.número, docs.join(QStringLiteral(" y ")));
            continue;
        }
        if (p.docs.size() > 1) {
            r.pendientes << QStringLiteral("Pedido %1: no está marcado como facturado y tiene %2.")
                                .arg(p.número, docs.join(QStringLiteral(" y ")));
            continue;
        }
        const Doc& d = p.docs.front();
        const qint64 segunda = TablaVentas::OtraFilaDocumento(db, d.código);
        TablaPedidoCliente::MarcoFacturado(db, kEsquemaMódulo, it.key(), d.código);
        if (segunda > 0) TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaMódulo, it.key(), segunda);
        const QString fuente = QStringLiteral("FROM main.VentasDetalles d WHERE d.Venta IN (?, ?) "
                                              "AND d.CódigoSincronización = PedidoClienteDetalle.Código");
        Ejecutar(db, QStringLiteral("UPDATE modulo.PedidoClienteDetalle SET CódigoVenta = (SELECT d.Venta %1 ORDER BY d.Código LIMIT 1) "
                                    "WHERE Pedido = ? AND EXISTS (SELECT 1 %1)").arg(fuente),
                 {d.código, segunda, it.key(), d.código, segunda});
        r.reparadas << QStringLiteral("Pedido %1: tenía guardada %2 sin estar marcado como facturado; quedó marcado.")
                           .arg(p.número, docs.front());
    }
    return !pedidos.isEmpty();
}

// Production: the stock entry is written in the main file, which commits
// first, so a crash can leave an entry without its record; the record is all
// in the entry (product, day, sacks, kilograms, operator, place, machine,
// user, moment) and is written again from it. A record whose entry is gone
// is the trace of a deletion cut short, or of a change made elsewhere: named.
bool RevisoProducción(QSqlDatabase db, const QString& desde, RevisiónPartidas& r, bool escribir) {
    bool hallado = false;
    // Deletions this program left half way: the entry goes first, so a
    // record whose entry is gone is deleted; a record that still has the
    // entry the note names was not deleted, and stays.
    if (ExisteTabla(db, kTablaEscriturasEnCurso, kEsquemaMódulo)) {
        for (const QSqlRecord& i : Filas(db, QStringLiteral(
                 "SELECT i.Registro, i.Valor, p.Código, p.Fecha, EXISTS (SELECT 1 FROM main.Entrada e WHERE e.Código = p.Entrada "
                 "AND e.CódigoSincronización = p.Código) FROM modulo.EscriturasEnCurso i "
                 "LEFT JOIN modulo.Producción p ON p.Código = i.Registro AND p.Entrada = i.Valor WHERE i.Clase = ? ORDER BY i.Código"),
                 {int(EscrituraEnCurso::EliminaProducción)})) {
            if (!escribir) return true;
            hallado = true;
            if (!i.value(2).isNull() && i.value(4).toLongLong() == 0) {
                TablaProduccion::Borro(db, kEsquemaMódulo, i.value(2).toLongLong());
                r.reparadas << QStringLiteral("Producción: el registro %1 del %2 se estaba eliminando y su entrada de inventario %3 "
                                              "ya no estaba; se eliminó el registro.")
                                   .arg(i.value(2).toLongLong())
                                   .arg(TextoDíaLista(DíaDeTexto(i.value(3).toString())))
                                   .arg(i.value(1).toLongLong());
            }
            r.notasHechas.push_back({EscrituraEnCurso::EliminaProducción, i.value(0).toLongLong()});
        }
    }
    for (const QSqlRecord& e : Filas(db, QStringLiteral(
             "SELECT e.Código, e.Producto, e.Fecha, e.Cantidad, e.CantidadDecimal, e.RegistroAux01, e.RegistroAux02, "
             "e.RegistroAux03, e.Usuario, e.FechaProducción FROM main.Entrada e "
             "WHERE +e.CódigoSincronización > 0 AND e.Fecha >= ? AND ifnull(e.FechaProducción, '') <> '' "
             "AND NOT EXISTS (SELECT 1 FROM modulo.Producción p WHERE p.Código = e.CódigoSincronización "
             "AND p.Entrada = e.Código) ORDER BY +e.Código"),
             {desde})) {
        if (!escribir) return true;
        hallado = true;
        const QVariant momento = e.value(9);
        // A record this check wrote from the entry in a commit that reached
        // only the module file (the module file in WAL commits first): the
        // entry is pointed at it again, no second record is written.
        const auto escrito = Fila(db, QStringLiteral(
            "SELECT p.Código FROM modulo.Producción p WHERE p.Fecha = ? AND p.Entrada = ? AND p.Producto IS ? "
            "AND p.Cantidad IS ? AND p.CantidadDecimal IS ? AND p.Operador IS ? AND p.Lugar IS ? "
            "AND p.Máquina IS ? AND p.MomentoInicial IS ? AND NOT EXISTS (SELECT 1 FROM main.Entrada o "
            "WHERE o.CódigoSincronización = p.Código AND o.Código = p.Entrada) ORDER BY p.Código LIMIT 1"),
            {e.value(2), e.value(0), e.value(1), e.value(3), e.value(4), e.value(5), e.value(6), e.value(7), momento});
        const qint64 producción = escrito ? escrito->value(0).toLongLong() : Insertar(db, QStringLiteral(
            "INSERT INTO modulo.Producción (Usuario, Fecha, Entrada, Orden, MomentoInicial, MomentoFinal, Operador, Lugar, "
            "Máquina, Producto, Cantidad, CantidadDecimal) VALUES (?, ?, ?, '-', ?, ?, ?, ?, ?, ?, ?, ?)"),
            {e.value(8), e.value(2), e.value(0), momento, momento, e.value(5), e.value(6), e.value(7), e.value(1), e.value(3),
             e.value(4)});
        TablaEntrada::EnlazoProducción(db, kEsquemaPrincipal, e.value(0).toLongLong(), producción);
        r.reparadas << QStringLiteral("Producción: la entrada de inventario %1 no tenía su registro de producción; se escribió "
                                      "el registro %2.")
                           .arg(e.value(0).toLongLong())
                           .arg(producción);
    }
    for (const QSqlRecord& p : Filas(db, QStringLiteral(
             "SELECT p.Código, p.Fecha, p.Entrada FROM modulo.Producción p WHERE p.Fecha >= ? "
             "AND NOT EXISTS (SELECT 1 FROM main.Entrada e WHERE e.Código = p.Entrada AND e.CódigoSincronización = p.Código) "
             "ORDER BY +p.Código"),
             {desde})) {
        if (!escribir) return true;
        hallado = true;
        r.pendientes << QStringLiteral("Producción: el registro %1 del %2 no tiene su entrada de inventario %3.")
                            .arg(p.value(0).toLongLong())
                            .arg(TextoDíaLista(DíaDeTexto(p.value(1).toString())))
                            .arg(p.value(2).toLongLong());
    }
    return hallado;
}

// Receptions: the module file's writes of an exit (ticket, exit weight) are
// committed before the stock entry, so a crash can leave a ticket of a
// weighed-out reception without its entry, which the ticket says all of.
bool RevisoRecepciones(QSqlDatabase db, const QString& desde, RevisiónPartidas& r, bool escribir) {
    bool hallado = false;
    // An annulment zeroes the entries (main file, committed first) and then
    // marks the reception and its tickets: entries marked annulled of a
    // reception that is not are an annulment cut short, completed here.
    for (const QSqlRecord& a : Filas(db, QStringLiteral(
             "SELECT DISTINCT r.Código, r.Número FROM modulo.TicketRomana t JOIN modulo.Recepciones r ON r.Código = t.Recepción "
             "WHERE t.Fecha >= ? AND +t.Recepción > 0 AND r.Anulado = 0 AND EXISTS (SELECT 1 FROM main.Entrada e "
             "WHERE e.RegistroAux01 = t.Código AND e.Observación = printf('%08d', t.Número) "
             "AND ifnull(e.CódigoSincronización, 0) = 0 AND e.CampoTextoAux03 = 'Anulado') ORDER BY +r.Código"),
             {desde})) {
        if (!escribir) return true;
        hallado = true;
        TablaRecepciones::MarcoAnulada(db, kEsquemaMódulo, a.value(0).toLongLong());
        TablaTicketRomana::MarcoAnuladosDeRecepción(db, kEsquemaMódulo, a.value(0).toLongLong());
        r.reparadas << QStringLiteral("Recepción %1: sus entradas de inventario estaban anuladas y la recepción no; se completó "
                                      "la anulación.")
                           .arg(a.value(1).toLongLong());
    }
    const bool conAnotaciones = ExisteTabla(db, kTablaEscriturasEnCurso, kEsquemaMódulo);
    // Tickets without their entry that no exit of this program left half
    // way: another writer's rows, named.
    const QString sinAnotación = conAnotaciones ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM modulo.EscriturasEnCurso i "
                                                                 "WHERE i.Clase = %1 AND i.Registro = t.Código) ")
                                                      .arg(int(EscrituraEnCurso::EntradaTicket))
                                                : QString();
    for (const QSqlRecord& t : Filas(db, QStringLiteral(
             "SELECT t.Código, t.Número, r.Número, t.PesoInicial, t.PesoFinal FROM modulo.TicketRomana t "
             "JOIN modulo.Recepciones r ON r.Código = t.Recepción "
             "WHERE t.Fecha >= ? AND +t.Recepción > 0 AND t.Anulado = 0 AND r.Anulado = 0 AND ifnull(r.FechaFinal, '') <> '' "
             "AND NOT EXISTS (SELECT 1 FROM main.Entrada e WHERE e.RegistroAux01 = t.Código "
             "AND e.Observación = printf('%08d', t.Número) AND ifnull(e.CódigoSincronización, 0) = 0) "
             "%1ORDER BY +t.Código").arg(sinAnotación),
             {desde})) {
        if (!escribir) return true;
        hallado = true;
        const QString cabeza = QStringLiteral("Recepción %1: el ticket de romana %2 no tiene su entrada de inventario")
                                   .arg(t.value(2).toLongLong())
                                   .arg(NúmeroTicketTexto(t.value(1).toLongLong()));
        QString motivo;
        if (!KilosEntradaTicket(t.value(3), t.value(4), &motivo))
            r.ajenas << cabeza + QStringLiteral(" y no se pudo escribir: ") + motivo;
        else
            r.ajenas << cabeza + QStringLiteral(" y este programa no dejó esa salida a medias; no se escribió la entrada.");
    }
    if (!conAnotaciones) return hallado;
    // The exits this program left half way: the entry is written when the
    // ticket still gives the kilograms the exit noted.
    for (const QSqlRecord& i : Filas(db, QStringLiteral(
             "SELECT i.Registro, i.Valor, t.Código, t.Número, r.Número, t.PesoInicial, t.PesoFinal, t.Anulado, r.Anulado, "
             "EXISTS (SELECT 1 FROM main.Entrada e WHERE e.RegistroAux01 = t.Código AND e.Observación = printf('%08d', t.Número) "
             "AND ifnull(e.CódigoSincronización, 0) = 0), i.Anterior, r.FechaFinal "
             "FROM modulo.EscriturasEnCurso i LEFT JOIN modulo.TicketRomana t ON t.Código = i.Registro "
             "LEFT JOIN modulo.Recepciones r ON r.Código = t.Recepción WHERE i.Clase = ? ORDER BY i.Código"),
             {int(EscrituraEnCurso::EntradaTicket)})) {
        if (!escribir) return true;
        hallado = true;
        const qint64 ticket = i.value(0).toLongLong();
        // The entry was written and only the note was left: nothing to say.
        const bool escrita = i.value(9).toLongLong() != 0;
        if (!escrita) {
            const QString cabeza = i.value(2).isNull()
                                       ? QStringLiteral("Recepción: el ticket de romana de código %1 de una salida que quedó a medias "
                                                        "ya no está")
                                             .arg(ticket)
                                       : QStringLiteral("Recepción %1: el ticket de romana %2 no tiene su entrada de inventario")
                                             .arg(i.value(4).toLongLong())
                                             .arg(NúmeroTicketTexto(i.value(3).toLongLong()));
            QString motivo;
            const auto kilos = i.value(2).isNull() ? std::nullopt : KilosEntradaTicket(i.value(5), i.value(6), &motivo);
            if (i.value(2).isNull()) {
                r.pendientes << cabeza + QStringLiteral("; no se escribió su entrada de inventario.");
            } else if (i.value(7).toLongLong() != 0 || i.value(8).toLongLong() != 0) {
                r.pendientes << cabeza + QStringLiteral(" y está anulado; no se escribió.");
            } else if (!kilos) {
                r.pendientes << cabeza + QStringLiteral(" y no se pudo escribir: ") + motivo;
            } else if (!EsNúmero(i.value(1)) || *kilos != i.value(1).toLongLong()) {
                r.pendientes << cabeza + QStringLiteral(" y sus pesos ya no dan los %1 kg de la salida; no se escribió.")
                                             .arg(FormatoUnidades(i.value(1).toLongLong(), 0));
            } else if (!i.value(10).isNull() && i.value(10).toString() != i.value(11).toString()) {
                // The reception was weighed out again, or its exit changed, after the note.
                r.pendientes << cabeza + QStringLiteral(" y su recepción ya no tiene la salida que se anotó; no se escribió.");
            } else {
                EscriboEntradaTicket(db, ticket);
                r.reparadas << QStringLiteral("Recepción %1: el ticket de romana %2 no tenía su entrada de inventario; se escribió.")
                                   .arg(i.value(4).toLongLong())
                                   .arg(NúmeroTicketTexto(i.value(3).toLongLong()));
            }
        }
        r.notasHechas.push_back({EscrituraEnCurso::EntradaTicket, ticket});
    }
    return hallado;
}

bool Reviso(QSqlDatabase db, const QString& desde, RevisiónPartidas& r, bool escribir) {
    if (!escribir)
        return RevisoFacturas(db, desde, r, false) || RevisoProducción(db, desde, r, false) || RevisoRecepciones(db, desde, r, false) ||
               RevisoTasaDólar(db, desde, r, false);
    const bool facturas = RevisoFacturas(db, desde, r, true);
    const bool producción = RevisoProducción(db, desde, r, true);
    const bool recepciones = RevisoRecepciones(db, desde, r, true);
    const bool tasa = RevisoTasaDólar(db, desde, r, true);
    return facturas || producción || recepciones || tasa;
}

}  // namespace

void AnotoEscrituraEnCurso(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro, qint64 valor, const QVariant& anterior) {
    if (!ExisteTabla(db, kTablaEscriturasEnCurso, kEsquemaMódulo)) {
        QString definición = DefiniciónTabla(BD::Módulo, kTablaEscriturasEnCurso);
        definición.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE modulo."));
        Ejecutar(db, definición);
    }
    Ejecutar(db, QStringLiteral("INSERT INTO modulo.EscriturasEnCurso (Clase, Registro, Valor, Anterior, Momento) VALUES (?, ?, ?, ?, ?)"),
             {int(clase), registro, valor, anterior, TextoMomento(Ahora())});
}

void BorroEscrituraEnCurso(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro) {
    if (!ExisteTabla(db, kTablaEscriturasEnCurso, kEsquemaMódulo)) return;
    Ejecutar(db, QStringLiteral("DELETE FROM modulo.EscriturasEnCurso WHERE Clase = ? AND Registro = ?"), {int(clase), registro});
}

std::optional<qint64> KilosEntradaTicket(const QVariant& pesoInicial, const QVariant& pesoFinal, QString* motivo) {
    for (const QVariant& v : {pesoInicial, pesoFinal}) {
        const double kilos = EsNúmero(v) ? v.toDouble() : std::nan("");
        if (!GramosRomana(kilos)) {
            if (motivo) *motivo = PesoFueraDeRango(QStringLiteral("de la pesada"), kilos);
            return std::nullopt;
        }
    }
    const qint64 kilos = static_cast<qint64>(KilosEntre(pesoInicial.toDouble(), pesoFinal.toDouble()));
    if (kilos <= 0) {
        if (motivo) *motivo = QStringLiteral("los pesos de entrada y de salida no dan un peso neto mayor que cero.");
        return std::nullopt;
    }
    return kilos;
}

bool EscriboEntradaTicket(QSqlDatabase db, qint64 ticket) {
    const auto t = Fila(db, QStringLiteral("SELECT Número, Producto, Fecha, PesoInicial, PesoFinal, Usuario FROM modulo.TicketRomana "
                                           "WHERE Código = ?"),
                        {ticket});
    if (!t) throw ErrorBD(QStringLiteral("No se encontró el ticket."));
    const QString número = NúmeroTicketTexto(t->value(0).toLongLong());
    // A reception's entry names its ticket by code and number; production
    // entries, which keep an operator's code in the same field, carry their
    // production record's code.
    if (Valor(db, QStringLiteral("SELECT count(*) FROM main.Entrada WHERE RegistroAux01 = ? AND Observación = ? "
                                 "AND ifnull(CódigoSincronización, 0) = 0"),
              {ticket, número}, 0)
            .toLongLong() > 0)
        return false;
    Ejecutar(db, QStringLiteral("INSERT INTO main.Entrada (Producto, Fecha, Cantidad, Observación, CantidadDecimal, Almacén, "
                                "RegistroAux01, Usuario) VALUES (?, ?, 0, ?, ?, 0, ?, ?)"),
             {t->value(1), t->value(2), número, KilosEntre(t->value(3).toDouble(), t->value(4).toDouble()), ticket, t->value(5)});
    return true;
}

void EscriboEntradasTickets(Transacción& t, const QVector<qint64>& tickets) {
    QSqlDatabase db = t.Base();
    if (EscrituraConjuntaAtómica(db)) {
        Transacción entradas(db);
        for (qint64 ticket : tickets) EscriboEntradaTicket(db, ticket);
        entradas.Confirmar();
        return;
    }
    // The note of each entry still to write goes with the tickets (module
    // file): the kilograms and the exit its reception ends at.
    for (qint64 ticket : tickets) {
        const auto p = Fila(db, QStringLiteral("SELECT t.PesoInicial, t.PesoFinal, r.FechaFinal FROM modulo.TicketRomana t "
                                               "LEFT JOIN modulo.Recepciones r ON r.Código = t.Recepción WHERE t.Código = ?"),
                            {ticket});
        if (!p) throw ErrorBD(QStringLiteral("No se encontró el ticket."));
        AnotoEscrituraEnCurso(db, EscrituraEnCurso::EntradaTicket, ticket,
                              static_cast<qint64>(KilosEntre(p->value(0).toDouble(), p->value(1).toDouble())), p->value(2));
    }
    t.Confirmar();
    try {
        Transacción entradas(db);
        for (qint64 ticket : tickets) EscriboEntradaTicket(db, ticket);
        entradas.Confirmar();
    } catch (const ErrorBD& e) {
        throw ErrorBD(e.Descripción() + QChar(13) +
                          QStringLiteral("La salida quedó guardada con su ticket; la entrada de inventario se escribirá la "
                                         "próxima vez que se inicie el programa."),
                      e.Número());
    }
    // The exit is whole: notes left by a failure here are dropped without a
    // word by the next start-up check, which finds their entries written.
    try {
        Transacción notas(db);
        for (qint64 ticket : tickets) BorroEscrituraEnCurso(db, EscrituraEnCurso::EntradaTicket, ticket);
        notas.Confirmar();
    } catch (const ErrorBD&) {
    }
}

RevisiónPartidas RevisoEscriturasPartidas(int días) {
    RevisiónPartidas r;
    QSqlDatabase db = ConexiónConjunta();
    const QString desde = TextoDía(Hoy().addDays(-días));
    // A first look locks nothing: on most starts it finds nothing and the
    // other stations never wait. What it finds may be another station's
    // two-file write seen half way, so it only says that the check is
    // needed.
    if (!Reviso(db, desde, r, false)) return r;
    // Both files locked for writing: a two-file write of another station is
    // either wholly before this look or wholly after it.
    {
        Transacción t(db);
        Reviso(db, desde, r, true);
        t.Confirmar();
    }
    // The notes go last, in a commit of the module file alone: a crash
    // before it leaves a note whose write is already there, which the next
    // check drops without a word.
    if (!r.notasHechas.isEmpty()) {
        Transacción t(db);
        for (const auto& [clase, registro] : r.notasHechas) BorroEscrituraEnCurso(db, clase, registro);
        t.Confirmar();
    }
    return r;
}

void ReparoEscriturasPartidas() {
    RevisiónPartidas r;
    try {
        r = RevisoEscriturasPartidas();
    } catch (const ErrorBD& e) {
        // A file that cannot be used is reported by the login that follows.
        if (e.Número() == kArchivoFaltante || EsFallaDeArchivo(e)) return;
        MsgBox(QStringLiteral("No se pudo revisar si un cierre inesperado del programa dejó operaciones a medias:") + QChar(13) +
               e.Descripción());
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
