#pragma once
// The credit notes (`NotaCréditoVenta`, main file): the check that a note
// number proposed when the window opened is still free at the save. Runs on
// the caller's connection, inside its transaction.
#include <QSqlDatabase>
#include <QString>

namespace TablaNotaCreditoVenta {

// Whether a credit note already carries the number (blanks at the ends ignored).
bool NúmeroUsado(QSqlDatabase db, const QString& número);

}  // namespace TablaNotaCreditoVenta
