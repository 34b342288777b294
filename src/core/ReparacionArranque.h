#pragma once
// Writes that a crash split between the main and the module file. When one
// file is in WAL mode (another program keeps the main file so) SQLite commits
// each file on its own, so a crash in the middle of a commit can keep one
// file's writes and lose the other's. The two-file writes are ordered so that
// what stays behind says what is missing; at start-up the program looks for
// it, completes what can be completed without doubt and names the rest.
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

// How far back the start-up check looks, in days of the records' dates. Older
// records were written long before any crash the program could have met, and
// a file's history also holds what other programs wrote on purpose.
inline constexpr int kDíasRevisados = 60;

// The stock entry of a reception's scale ticket (`Entrada` in the main file:
// the ticket's product, day, number, user and net kilograms, the ticket's
// `Código` in `RegistroAux01`), written when the ticket has none yet. `db` is
// the joint connection, inside the caller's transaction. Returns whether it
// wrote one. The exit weighings of receptions write their stock entries with
// it, after the module file's writes, and the start-up check completes with it.
bool EscriboEntradaTicket(QSqlDatabase db, qint64 ticket);

// The stock entries of the tickets a reception's exit weighing has just
// written in `t`, an open transaction of the joint connection. When both
// files commit together, inside `t`; otherwise `t` (the module file's writes) is
// committed first and the entries follow in a transaction of their own, so
// that a crash in between leaves tickets without entries, never entries
// without tickets. A failure of the entries then says that the exit is kept.
class Transacción;
void EscriboEntradasTickets(Transacción& t, const QVector<qint64>& tickets);

struct RevisiónPartidas {
    QStringList reparadas;  // each repair made, in a sentence
    QStringList pendientes; // each split that could not be repaired with certainty, naming its records
};

// Looks for the splits of the last `días` days before `hoy`, through the
// date indexes, without locking the files; only when it finds one does it
// look again and repair the certain ones in one transaction over both files:
// - a live invoice or delivery note of an order that is not marked invoiced:
//   the order gets its marks (invoiced, the document's rows, each line's row);
// - a production stock entry whose production record is missing: the record
//   is written again from the entry;
// - a scale ticket of a weighed-out reception without its stock entry: the
//   entry is written;
// - a reception whose stock entries are annulled while it is not: the
//   annulment is completed (the reception and its tickets marked).
// Named, not repaired: an order with more than one live document or annulled
// since, a production record whose stock entry is gone.
RevisiónPartidas RevisoEscriturasPartidas(int días = kDíasRevisados);

// Start-up: runs the check and says what it repaired and what it found, each
// in one message. Files that cannot be opened are left to the login, which
// names them.
void ReparoEscriturasPartidas();
