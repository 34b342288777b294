/*
 * Keeps notes in the module file's EscriturasEnCurso table: Creo makes the table, Anoto adds a
 * note, Borro drops one, and two readers join each note of one class with the rows it names as
 * stored now. Creo, Borro and both readers check Existe first, so a module file without the table
 * reads as having no notes and deletes nothing. Anoto does not check, so the table must exist
 * before a note is written.
 */
#include "tables/TablaEscriturasEnCurso.h"
#include "tables/TablaTicketRomana.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/numeros/Numeros.h"
#include "platform/sqlite/RecorridoFilas.h"

namespace TablaEscriturasEnCurso {

namespace {

// Gives nothing for any value EsNumero rejects, so a stored weight that is not a number stays
// distinct from 0.0.
std::optional<double> Numero(const QVariant& v) {
    if (!EsNumero(v)) return std::nullopt;
    return v.toDouble();
}

}  // namespace

bool Existe(QSqlDatabase db) { return ExisteTabla(db, kTablaEscriturasEnCurso, kEsquemaModulo); }

// Every "CREATE TABLE " in the definition gets the module schema. For example, "CREATE TABLE
// EscriturasEnCurso (…)" becomes "CREATE TABLE modulo.EscriturasEnCurso (…)". The Existe check
// makes repeated calls do nothing.
void Creo(QSqlDatabase db, const QString& definicion) {
    if (Existe(db)) return;
    QString enModulo = definicion;
    enModulo.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE modulo."));
    Ejecutar(db, enModulo);
}

void Anoto(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro, qint64 valor, const QVariant& anterior,
           const QString& momento) {
    // The class is stored as its enum number; EntradaTicket, for example, is stored as 2.
    Ejecutar(db, QStringLiteral("INSERT INTO modulo.EscriturasEnCurso (Clase, Registro, Valor, Anterior, Momento) VALUES (?, ?, ?, ?, ?)"),
             {int(clase), registro, valor, anterior, momento});
}

void Borro(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro) {
    if (!Existe(db)) return;
    Ejecutar(db, QStringLiteral("DELETE FROM modulo.EscriturasEnCurso WHERE Clase = ? AND Registro = ?"), {int(clase), registro});
}

// The LEFT JOIN keeps a note whose record is gone, leaving p's columns NULL. The join matches both
// Código and Entrada, so a record that now points at a different entry also counts as absent.
QVector<NotaEliminacionProduccion> NotasEliminacionProduccion(QSqlDatabase db, int limite) {
    QVector<NotaEliminacionProduccion> r;
    if (!Existe(db)) return r;
    RecorroFilas(db,
                 QStringLiteral("SELECT i.Registro, i.Valor, p.\"Código\", p.Fecha, EXISTS (SELECT 1 FROM main.Entrada e "
                                "WHERE e.\"Código\" = p.Entrada AND e.\"CódigoSincronización\" = p.\"Código\") "
                                "FROM modulo.EscriturasEnCurso i LEFT JOIN modulo.\"Producción\" p "
                                "ON p.\"Código\" = i.Registro AND p.Entrada = i.Valor WHERE i.Clase = ? ORDER BY i.\"Código\" LIMIT ?"),
                 {int(EscrituraEnCurso::EliminaProduccion), limite}, [&r](const FilaSQL& f) {
                     NotaEliminacionProduccion n;
                     n.registro = f.value(0).toLongLong();
                     n.entrada = f.value(1).toLongLong();
                     // p.Código is NULL only when the join found no record still tied to the noted
                     // entry.
                     n.registroEsta = !f.isNull(2);
                     n.fecha = f.value(3).toString();
                     n.entradaEsta = f.value(4).toLongLong() != 0;
                     r.push_back(n);
                 });
    return r;
}

// The LEFT JOINs keep notes whose ticket or reception is missing. The ticket-number expression is
// spliced twice through %1: once as the selected number, once in the EXISTS match for the stock
// entry.
QVector<NotaEntradaTicket> NotasEntradaTicket(QSqlDatabase db, int limite) {
    QVector<NotaEntradaTicket> r;
    if (!Existe(db)) return r;
    RecorroFilas(db,
                 QStringLiteral("SELECT i.Registro, i.Valor, i.Anterior, t.\"Código\", %1, r.\"Número\", t.PesoInicial, "
                                "t.PesoFinal, t.Anulado, r.Anulado, r.FechaFinal, EXISTS (SELECT 1 FROM main.Entrada e "
                                "WHERE e.RegistroAux01 = t.\"Código\" AND e.\"Observación\" = %1 "
                                "AND ifnull(e.\"CódigoSincronización\", 0) = 0) "
                                "FROM modulo.EscriturasEnCurso i LEFT JOIN modulo.TicketRomana t ON t.\"Código\" = i.Registro "
                                "LEFT JOIN modulo.Recepciones r ON r.\"Código\" = t.\"Recepción\" WHERE i.Clase = ? "
                                "ORDER BY i.\"Código\" LIMIT ?")
                     .arg(TablaTicketRomana::NumeroTextoSQL(QStringLiteral("t.\"Número\""))),
                 {int(EscrituraEnCurso::EntradaTicket), limite}, [&r](const FilaSQL& f) {
                     NotaEntradaTicket n;
                     n.ticket = f.value(0).toLongLong();
                     // Kilos are set only when Valor is numeric. A note with a non-numeric Valor
                     // leaves kilos empty instead of 0.
                     if (EsNumero(f.value(1))) n.kilos = f.value(1).toLongLong();
                     if (!f.isNull(2)) n.salida = f.value(2).toString();
                     n.ticketEsta = !f.isNull(3);
                     n.numero = f.value(4).toString();
                     n.recepcion = f.value(5).toLongLong();
                     n.pesoInicial = Numero(f.value(6));
                     n.pesoFinal = Numero(f.value(7));
                     // Either the ticket or its reception being annulled counts. A NULL from a
                     // missing row converts to 0 and counts as not annulled.
                     n.anulado = f.value(8).toLongLong() != 0 || f.value(9).toLongLong() != 0;
                     // A NULL FechaFinal, or a missing reception, comes out as an empty string.
                     n.salidaRecepcion = f.value(10).toString();
                     n.entradaEscrita = f.value(11).toLongLong() != 0;
                     r.push_back(n);
                 });
    return r;
}

}  // namespace TablaEscriturasEnCurso
