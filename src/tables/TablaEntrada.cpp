/*
 * Writes and reads the main file's stock entries for reception tickets and production lines, each
 * step a single statement through the BaseDatos helpers on the caller's connection. A reception
 * entry is tied to its ticket by RegistroAux01 holding the ticket's Código and Observación holding
 * its number as TablaTicketRomana::NumeroTextoSQL renders it, with CódigoSincronización 0 or NULL.
 * A production entry is written by InsertoDeProduccion and then linked by EnlazoProduccion, which
 * sets CódigoSincronización to its record's Código. kEntradaAMedias selects linked entries with no
 * record that points back at them, and the three AMedias readers build on that condition.
 */
#include "tables/TablaEntrada.h"
#include "tables/TablaTicketRomana.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "tables/DiasGuardados.h"

namespace TablaEntrada {

namespace {

// The schema goes through IdentificadorSQL, so the caller's name is quoted as an identifier rather
// than spliced in raw.
QString Tabla(const QString& esquema) { return IdentificadorSQL(esquema) + QStringLiteral(".Entrada"); }

// The production entries whose record is missing: a condition on
// `main.Entrada e`; the unary plus keeps the planner on the date index.
const QString kEntradaAMedias = QStringLiteral(
    "+e.\"CódigoSincronización\" > 0 AND ifnull(e.\"FechaProducción\", '') <> '' "
    "AND NOT EXISTS (SELECT 1 FROM modulo.\"Producción\" p WHERE p.\"Código\" = e.\"CódigoSincronización\" "
    "AND p.Entrada = e.\"Código\") ");

}  // namespace

// Both placeholders bind the same ticket: once for RegistroAux01, once for the subquery that
// fetches that ticket's number. When no such ticket exists the subquery yields NULL, the equality
// matches nothing, and no row changes.
void AnuloDeTicket(QSqlDatabase db, qint64 ticket) {
    Ejecutar(db, QStringLiteral("UPDATE main.Entrada SET Cantidad = 0, CantidadDecimal = 0, CampoTextoAux03 = 'Anulado' "
                                "WHERE RegistroAux01 = ? AND \"Observación\" = (SELECT %1 FROM modulo.TicketRomana t "
                                "WHERE t.\"Código\" = ?) AND ifnull(\"CódigoSincronización\", 0) = 0")
                     .arg(TablaTicketRomana::NumeroTextoSQL(QStringLiteral("t.\"Número\""))),
             {ticket, ticket});
}

// CódigoSincronización stays unset here, so until EnlazoProduccion runs the row does not meet
// kEntradaAMedias, which needs it above 0.
qint64 InsertoDeProduccion(QSqlDatabase db, const QString& esquema, const DeProduccion& e) {
    return Insertar(db, QStringLiteral(
        "INSERT INTO %1 (Producto, Fecha, Cantidad, CantidadDecimal, \"Almacén\", RegistroAux01, RegistroAux02, "
        "RegistroAux03, Usuario, \"FechaProducción\") VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)").arg(Tabla(esquema)),
        {e.producto, e.dia, e.sacos, e.kilos, e.operador, e.lugar, e.maquina, e.usuario, e.momento});
}

void EnlazoProduccion(QSqlDatabase db, const QString& esquema, qint64 entrada, qint64 produccion) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET \"CódigoSincronización\" = ? WHERE \"Código\" = ?").arg(Tabla(esquema)),
             {produccion, entrada});
}

void BorroDeProduccion(QSqlDatabase db, const QString& esquema, qint64 entrada, qint64 produccion) {
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Código\" = ? AND \"CódigoSincronización\" = ?").arg(Tabla(esquema)),
             {entrada, produccion});
}

// Every booked field of the line must match except the user and moment. ORDER BY Código LIMIT 1
// picks the oldest match, and kEntradaAMedias ends in a space so the appended AND joins cleanly.
std::optional<qint64> AMedias(QSqlDatabase db, const DeProduccion& e) {
    const auto f = Fila(db, QStringLiteral("SELECT e.\"Código\" FROM main.Entrada e WHERE ") + kEntradaAMedias +
                                QStringLiteral("AND e.Fecha = ? AND e.Producto = ? AND e.Cantidad = ? AND e.CantidadDecimal = ? "
                                               "AND e.RegistroAux01 = ? AND e.RegistroAux02 = ? AND e.RegistroAux03 = ? "
                                               "ORDER BY e.\"Código\" LIMIT 1"),
                        {e.dia, e.producto, e.sacos, e.kilos, e.operador, e.lugar, e.maquina});
    if (!f) return std::nullopt;
    return f->value(0).toLongLong();
}

void RecorroAMedias(QSqlDatabase db, const QDate& desde, const QDate& hasta,
                    const std::function<void(const TablaProduccion::FilaListada&)>& cada) {
    // The period's entries newest first (the fourth column is the entry's
    // Código): by one range of the date index when the period holds days in
    // the program's shape alone, else by one range per day shape.
    const QString consulta =
        QStringLiteral("SELECT 0, e.RegistroAux03, e.Producto, e.\"Código\", e.RegistroAux01, e.RegistroAux02, e.Fecha, "
                       "e.\"FechaProducción\", e.\"FechaProducción\", e.Cantidad, e.CantidadDecimal, '-', pr.Nombre, pr.\"Código\" "
                       "FROM main.Entrada e LEFT JOIN main.Productos pr ON e.Producto > 0 AND pr.\"Código\" = e.Producto WHERE ") +
        kEntradaAMedias;
    QVariantList valores;
    QString sql;
    // When dates in the period are stored in other shapes, CompuestaPorDias builds the statement
    // per day shape and fills valores. Otherwise the single day condition is wrapped in
    // parentheses so it stays bound to the preceding AND.
    if (HayDiasEnOtrasFormas(db, QStringLiteral("main.Entrada"), QStringLiteral("Fecha"), desde, hasta))
        sql = CompuestaPorDias(consulta, QStringLiteral("e.Fecha"), desde, hasta, valores);
    else
        sql = consulta + QStringLiteral("AND (") + CondicionDiasPropia(QStringLiteral("e.Fecha"), desde, hasta, valores) + QLatin1Char(')');
    // ORDER BY 4 sorts by the fourth selected column, e.Código; DESC puts the newest entries
    // first.
    TablaProduccion::RecorroListadas(db, sql + QStringLiteral(" ORDER BY 4 DESC"), valores, cada);
}

QVector<qint64> LeoAMedias(QSqlDatabase db, const QDate& desde, int limite) {
    QVector<qint64> r;
    QVariantList valores;
    // The day condition fills valores before the limit is appended, so the bound values follow the
    // placeholders' order: first the condition's, then LIMIT's.
    const QString dias = CondicionDiasDesde(QStringLiteral("e.\"Código\""), QStringLiteral("main.Entrada"), QStringLiteral("Fecha"), desde, valores);
    valores << limite;
    // The unary plus on the sort key, like the one in kEntradaAMedias, keeps e.Código from being
    // used as an index hint for the sort.
    RecorroFilas(db,
                 QStringLiteral("SELECT e.\"Código\" FROM main.Entrada e WHERE ") + kEntradaAMedias + QStringLiteral("AND ") + dias +
                     QStringLiteral(" ORDER BY +e.\"Código\" LIMIT ?"),
                 valores, [&r](const FilaSQL& f) { r.push_back(f.value(0).toLongLong()); });
    return r;
}

// The join requires the ticket to exist and supplies its number for the Observación match. LIMIT 1
// stops at the first hit, and has_value turns that into the answer.
bool HayDeTicket(QSqlDatabase db, qint64 ticket) {
    // A reception's entry names its ticket by code and number; production
    // entries, which keep an operator's code in the same field, carry their
    // production record's code.
    return Fila(db, QStringLiteral("SELECT 1 FROM main.Entrada e JOIN modulo.TicketRomana t ON t.\"Código\" = e.RegistroAux01 "
                                   "WHERE e.RegistroAux01 = ? AND e.\"Observación\" = %1 "
                                   "AND ifnull(e.\"CódigoSincronización\", 0) = 0 LIMIT 1")
                        .arg(TablaTicketRomana::NumeroTextoSQL(QStringLiteral("t.\"Número\""))),
                {ticket})
        .has_value();
}

// INSERT … SELECT inserts nothing when no ticket has that Código. Kilos bind first because their
// placeholder sits in the select list, ahead of the WHERE's ticket placeholder; Cantidad itself is
// stored as 0.
void InsertoDeTicket(QSqlDatabase db, qint64 ticket, double kilos) {
    Ejecutar(db, QStringLiteral("INSERT INTO main.Entrada (Producto, Fecha, Cantidad, \"Observación\", CantidadDecimal, \"Almacén\", "
                                "RegistroAux01, Usuario) SELECT t.Producto, t.Fecha, 0, %1, ?, 0, t.\"Código\", t.Usuario "
                                "FROM modulo.TicketRomana t WHERE t.\"Código\" = ?")
                     .arg(TablaTicketRomana::NumeroTextoSQL(QStringLiteral("t.\"Número\""))),
             {kilos, ticket});
}

}  // namespace TablaEntrada
