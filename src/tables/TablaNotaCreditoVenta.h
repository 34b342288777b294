#pragma once
// The credit notes (`NotaCréditoVenta`, main file): the check that a note
// number proposed when the window opened is still free at the save. Runs on
// the caller's connection, inside its transaction.
#include <QSqlDatabase>
#include <QString>

namespace TablaNotaCreditoVenta {

// Whether a credit note already carries the number (blanks at the ends ignored).
bool NumeroUsado(QSqlDatabase db, const QString& numero);

}  // namespace TablaNotaCreditoVenta

// ---- A credit note for a discount, written by the receivables posting.
#include "platform/numeros/Numeros.h"

#include <QDate>

namespace TablaNotaCreditoVenta {

struct Nueva {
    qint64 usuario = 0;
    qint64 venta = 0;        // the first selected document
    QDate fecha;
    QString numero;
    QString control;
    QString observacion;
    Dinero monto;            // the discount's base, as typed
    Dinero montoExento;      // MontoExcento
};
// Returns its Código.
qint64 Inserto(QSqlDatabase db, const Nueva& n);
// The highest code of a credit note; 0 when there is none.
qint64 UltimoCodigo(QSqlDatabase db);

}  // namespace TablaNotaCreditoVenta

// ---- The print flags of the credit notes: every flag cleared, the flag of
// note `código` set.
namespace TablaNotaCreditoVenta {

void LimpioIndicador(QSqlDatabase db);
void MarcoIndicador(QSqlDatabase db, qint64 codigo);

}  // namespace TablaNotaCreditoVenta
