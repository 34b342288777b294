#pragma once
// The stock entries (`Entrada`, main file) that the receptions and the
// production write: a reception ticket's entry zeroed by its annulment, a
// production line's entry, its link to its production record and its
// deletion. Each runs on the caller's connection, inside the caller's
// transaction; `esquema` names the main file on that connection ("main").
// The reads of entries left half way join the production records of the
// module file: they run on the joint connection.
#include "platform/sqlite/RecorridoFilas.h"
#include "tables/TablaProduccion.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace TablaEntrada {

// The stock entry of a reception ticket (the one that names the ticket's
// Código and its number, TablaTicketRomana::NúmeroTextoSQL) zeroed and
// marked "Anulado"; production entries, which keep an operator's Código in
// the same field, carry their production record's key and are never
// touched. Joint connection (the ticket in the module file).
void AnuloDeTicket(QSqlDatabase db, qint64 ticket);

// A production line's entry: the day, product, sacks and kilograms, the
// operator, place and machine, who and when. Returns its Código.
struct DeProduccion {
    qint64 producto = 0;
    QString dia;
    qint64 sacos = 0;
    double kilos = 0;
    qint64 operador = 0;
    qint64 lugar = 0;
    qint64 maquina = 0;
    qint64 usuario = 0;
    QString momento;  // FechaProducción
};
qint64 InsertoDeProduccion(QSqlDatabase db, const QString& esquema, const DeProduccion& e);
// The entry points at its production record.
void EnlazoProduccion(QSqlDatabase db, const QString& esquema, qint64 entrada, qint64 produccion);
// The entry of the production record deleted, found by both keys: its own
// Código (the record's Entrada) and the record's Código it points at. A
// record's Código can be taken again by a later production after a crash
// lost the record, so an entry left half way may point at the same code.
void BorroDeProduccion(QSqlDatabase db, const QString& esquema, qint64 entrada, qint64 produccion);

// The first entry of a production left half way (the entry there without
// its record: a crash kept the entries and lost the records) that books the
// same line on the same day; nothing when there is none.
std::optional<qint64> AMedias(QSqlDatabase db, const DeProduccion& e);
// The entries left half way dated from `desde` to `hasta` (included), in any
// shape a date is stored in, newest first, handed to `cada` as rows of the production register's list, with
// 0 as the record and "-" as the order. Two statements (whether the period
// has days in other shapes, then the rows): the caller reads them in one read
// transaction.
void RecorroAMedias(QSqlDatabase db, const QDate& desde, const QDate& hasta,
                    const std::function<void(const TablaProduccion::FilaListada&)>& cada);

// ---- The start-up check's reads and a reception ticket's entry.

// The production entries left half way dated from the day `desde` on (any
// shape a date is stored in), by code, at most `límite` (all with -1): their Código. Joint
// connection.
QVector<qint64> LeoAMedias(QSqlDatabase db, const QDate& desde, int limite);

// Whether the reception ticket `ticket` (its Código and its number as
// TablaTicketRomana::NúmeroTextoSQL writes it) has its stock entry. Joint
// connection.
bool HayDeTicket(QSqlDatabase db, qint64 ticket);
// The stock entry of a reception's scale ticket: the ticket's product, day
// and user as the ticket stores them, its number (as
// TablaTicketRomana::NúmeroTextoSQL writes it), `kilos` and the ticket's
// Código in RegistroAux01. Joint connection (the ticket in the module file).
void InsertoDeTicket(QSqlDatabase db, qint64 ticket, double kilos);

}  // namespace TablaEntrada
