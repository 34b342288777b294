#pragma once
// Writes that a crash split between the main and the module file. When one
// file is in WAL mode (another program keeps the main file so) SQLite commits
// each file on its own, so a crash in the middle of a commit can keep one
// file's writes and lose the other's. The two-file writes are ordered so that
// what stays behind says what is missing; at start-up the program looks for
// it, completes what can be completed without doubt and names the rest.
#include "tables/TablaEscriturasEnCurso.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

// How far back the start-up check looks, in days of the records' dates. Older
// records were written long before any crash the program could have met, and
// a file's history also holds what other programs wrote on purpose.
inline constexpr int kDiasRevisados = 60;

// The stock entry of a reception's scale ticket (`Entrada` in the main file:
// the ticket's product, day, number, user and net kilograms, the ticket's
// `Código` in `RegistroAux01`), written when the ticket has none yet. `db` is
// the joint connection, inside the caller's transaction. Returns whether it
// wrote one. The exit weighings of receptions write their stock entries with
// it, after the module file's writes, and the start-up check completes with it.
bool EscriboEntradaTicket(QSqlDatabase db, qint64 ticket);

// The stock entries of the tickets a reception's exit weighing has just
// written in `t`, an open transaction of the joint connection. When both
// files commit together, inside `t`; otherwise each file is written in a
// transaction of its own, so that whichever file SQLite would commit first
// no commit is ever split: `t` (the module file's writes, with a note per
// ticket) first, then the entries (main file), then the notes are dropped
// (module file). A crash leaves tickets with their notes and without
// entries, or entries whose notes are left, never entries without tickets.
// A failure of the entries then says that the exit is kept.
class Transaccion;
void EscriboEntradasTickets(Transaccion& t, const QVector<qint64>& tickets);

// Two-file writes this program began and has not finished: when the files
// do not commit together, the first half of such a write notes in the
// module file, in its own transaction, what the second half must write
// (TablaEscriturasEnCurso.h); the second half drops the note in its
// transaction. The start-up check completes a split only when its note is
// there, and names, never writes, a split without one.
// The notes are written and dropped in transactions that write the module
// file only: with one file in WAL SQLite commits the two files one after
// the other (the file in WAL first when it is the main one, last when it is
// the module one), so a note dropped in the same commit as the write it
// completes could go while that write is lost.
// On the joint connection, inside the first half's transaction. Makes the
// table when the file lacks it. Throws ErrorBD.
void AnotoEscrituraEnCurso(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro, qint64 valor,
                           const QVariant& anterior = QVariant());
// On the joint connection, inside the second half's transaction.
void BorroEscrituraEnCurso(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro);

// The whole kilograms of a reception ticket's stock entry, from its two
// weights as stored (nothing for a value that is not a number): each a
// number the scale can give (above 0, at most seven whole digits), and the
// difference above 0. Nothing, with *motivo saying why, otherwise (a text,
// a Null, a negative weight, equal weights).
std::optional<qint64> KilosEntradaTicket(std::optional<double> pesoInicial, std::optional<double> pesoFinal, QString* motivo);

struct RevisionPartidas {
    QStringList reparadas;  // each repair made, in a sentence
    QStringList pendientes; // each split that could not be repaired with certainty, naming its records
    QStringList ajenas;     // records that look like a split this program did not begin: named, never completed
    // The notes the check is done with (completed or named): dropped after
    // its writes are committed, in a transaction of their own.
    QVector<std::pair<EscrituraEnCurso, qint64>> notasHechas;
};

// Looks for the splits of the last `días` days before `hoy`, through the
// date indexes, without locking the files; only when it finds one does it
// look again and repair the certain ones in one transaction over both files:
// - a live invoice or delivery note of an order that is not marked invoiced:
//   the order gets its marks (invoiced, the document's rows, each line's row);
// - a production stock entry whose production record is missing: the record
//   is written again from the entry;
// - a production record whose deletion was cut short after its stock entry
//   went (its row in `EscriturasEnCurso`): the record is deleted;
// - a scale ticket of a weighed-out reception without its stock entry, whose
//   exit left its row in `EscriturasEnCurso`: the entry is written when the
//   ticket's weights still give the kilograms the row holds and its
//   reception still ends at the exit the row names;
// - a reception whose stock entries are annulled while it is not: the
//   annulment is completed (the reception and its tickets marked).
// Named, not repaired: an order with more than one live document or annulled
// since, a production record whose stock entry is gone, a ticket or a rate
// history row without its row in `EscriturasEnCurso` (another writer's).
RevisionPartidas RevisoEscriturasPartidas(int dias = kDiasRevisados);

// Start-up: runs the check and says what it repaired and what it found, each
// in one message. Files that cannot be opened are left to the login, which
// names them.
void ReparoEscriturasPartidas();
