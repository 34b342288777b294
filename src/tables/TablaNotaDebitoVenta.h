#pragma once
// The debit notes (`NotaDébitoVenta`, main file): the statements that write
// a note a window showed. Each runs on the caller's connection, inside its
// transaction.
#include <QSqlDatabase>
#include <QString>

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta

// ---- A debit note as the receivables ledger shows it, and its payment.
#include "tables/TablaVentas.h"

namespace TablaNotaDebitoVenta {

// The listed notes as stored now, by code (one keyed statement), each as
// the ledger shows it: its number, control number, date, state and the
// client of the invoice it affects. A note that is not there has no entry.
QHash<qint64, TablaVentas::FilaCobro> LeoCobro(QSqlDatabase db, const QList<qint64>& códigos);
// A note paid off on `día`.
void MarcoCancelada(QSqlDatabase db, qint64 código, const QDate& día);

}  // namespace TablaNotaDebitoVenta
