#pragma once
// The rows of a table stored on the days of a period, whatever shape their
// date was stored in: "yyyy-MM-dd" alone, with a time or with a "T", and
// "dd/MM/yyyy" alone or with a time, and a count of days (the shapes
// DiaGuardado reads). Every
// list by day selects its rows through this one condition, so a row any
// list shows under its day is shown there by every other list.
#include <QDate>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

// The condition "<clave> IN (SELECT "Código" FROM <tabla> ...)" of the rows
// of `tabla` whose `columna` holds a day from `desde` to `hasta` (both
// included), its values added to `valores` in order. `tabla` is the table as
// the SQL names it (schema and quoting included), `columna` the date column
// quoted as needed, `clave` the outer query's key column of the same table.
// Each shape is its own range over the date column's index: one for the days
// stored as the program writes them, one per day of the month the period
// covers for the texts beginning "dd/" (those days a list of their own joined
// to the table, so the statement has one branch for them, not one per day),
// each of those rows checked by its day, and one for the counts of days of
// the period.
QString CondicionDias(const QString& clave, const QString& tabla, const QString& columna, const QDate& desde,
                      const QDate& hasta, QVariantList& valores);

// The conditions of CondicionDias one by one, each over `columna` alone (one
// per shape, each a range over the column's index), their values added to
// `valores` in order: a row is on the period's days when one of them holds.
QVector<QString> RamasDias(const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores);

// The same test on a row already found (by its key, in a join): true when
// its `columna` holds a day from `desde` to `hasta`, exactly as CondicionDias
// finds it, with no read of the period's other rows.
QString CondicionDiaFila(const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores);

// The rows of `consulta` (a SELECT ending in its WHERE condition, with no
// values of its own) on the period's days, as CondicionDias finds them: one
// SELECT per shape, each over the date column's index, joined by UNION ALL
// (a row holds one shape, so none comes twice). No temporary set of the
// period's keys is built; the caller orders the whole by a column's place.
QString CompuestaPorDias(const QString& consulta, const QString& columna, const QDate& desde, const QDate& hasta,
                         QVariantList& valores);

// The rows of `consulta` (a SELECT ending in its WHERE condition, its own
// values `valoresConsulta`) on the period's days, as CondicionDias finds
// them, in two SELECTs joined by UNION ALL: the days stored as the program
// writes them through one range over the date column's index (nearly every
// row, read as a plain range is), and the other shapes through
// "<clave> IN (...)" of their ranges (rarely a row, so the set of keys it
// builds is small). The values of both go to `valores` in order; the caller
// orders the whole by its result's columns.
QString CompuestaPropiaYOtras(const QString& consulta, const QVariantList& valoresConsulta, const QString& clave,
                              const QString& tabla, const QString& columna, const QDate& desde, const QDate& hasta,
                              QVariantList& valores);

// The condition of the days stored as the program writes them alone (the
// first range of CondicionDias), over `columna`, its values added to
// `valores`; and whether any row of `tabla` holds a day of the period in
// one of the other shapes (each of their ranges asked for its first row).
// A list that finds none reads the first condition alone.
QString CondicionDiasPropia(const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores);
QString HayDiasOtrasFormas(const QString& tabla, const QString& columna, const QDate& desde, const QDate& hasta,
                           QVariantList& valores);
// Whether a stored date may be on a day from `desde` to `hasta` in one of the
// shapes other than the program's own, told from the value alone: false only
// when none of HayDiasOtrasFormas's ranges can hold it, true when one does
// and for the values it cannot tell (a list that reads its rows without a
// date anyway asks this of them in place of the statement).
bool PuedeSerDiaOtraForma(const QVariant& fecha, const QDate& desde, const QDate& hasta);
// HayDiasOtrasFormas asked of `tabla` on `db`: one statement, its one value
// read without Qt's per-query machinery (it comes first in a list's read).
bool HayDiasEnOtrasFormas(QSqlDatabase db, const QString& tabla, const QString& columna, const QDate& desde, const QDate& hasta);

// The condition of CondicionDias for a list that reads its rows next, in
// the same read transaction: first one question, whether any row of `tabla`
// holds a day of the period in a shape other than the program's own; when
// none does, the plain range of that shape over `columnaFila` (the date
// column as the outer query names it), read through the date index as a
// range is; else CondicionDias whole, its set of the period's keys built.
QString CondicionDiasPreguntada(QSqlDatabase db, const QString& clave, const QString& tabla, const QString& columna,
                                const QString& columnaFila, const QDate& desde, const QDate& hasta, QVariantList& valores);

// The last day a period with no end reaches (its day after still sorts as a
// day's text).
inline const QDate kDiaSinFin(9998, 12, 31);

// CondicionDias from `desde` on, with no last day.
QString CondicionDiasDesde(const QString& clave, const QString& tabla, const QString& columna, const QDate& desde,
                           QVariantList& valores);

// The SQL expression of the day `columna` holds as a list shows it,
// "dd/MM/yyyy", for each shape CondicionDias finds; NULL for a value that
// holds no day. For a list whose label is made in its statement.
QString TextoDiaSQL(const QString& columna);

// The same day as "yyyy-MM-dd", a day's text that compares with the
// program's own days; NULL for a value that holds no day (30 February, a
// time of day that is none: "2024-02-03 25:99:00"). For a condition on a
// row already found (the day of its payoff, of its assignment).
QString DiaSQL(const QString& columna);

// The days a chunk of a read by day covers: a few dozen milliseconds of a
// saved query over a busy plant's days.
inline constexpr int kDiasPorTramo = 10;

// The period from `desde` to `hasta` (both included) in chunks of `dias`
// days in date order, each as its first day and the day after its last
// ("yyyy-MM-dd"): a day's text "Fecha >= first AND Fecha < after" puts it
// in exactly one chunk. Empty when `hasta` is before `desde`.
QVector<QPair<QString, QString>> TramosDeDias(const QDate& desde, const QDate& hasta, int dias = kDiasPorTramo);
