#pragma once
// The debit notes (`NotaDébitoVenta`, main file): the statements that write
// a note a window showed. Each runs on the caller's connection, inside its
// transaction.
#include <QSqlDatabase>
#include <QString>

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta
