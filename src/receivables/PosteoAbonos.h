#pragma once
// Booking of the entries of the "+" button: a payment, retention or credit
// note spread over the selected documents of the ledger, and a prior
// payment received without documents. Each writes its records in one
// transaction on the main file and then changes the ledger in place.
#include "receivables/AbonoEnCurso.h"
#include "receivables/LibroCuentas.h"

#include <QDate>
#include <cstdint>

struct ResultadoAbono {
    qint64 principal = 0;    // the posting number: `Código` of the first part (0: no part)
    qint64 notaCrédito = 0;  // the credit note written (type 5)
    qint64 abonoPrevio = 0;  // the prior payment holding a surplus (0: none)
    int partes = 0;          // payment parts written
};

// The refusal of an amount that is negative, zero or above the largest amount.
inline const QString kMontoAbonoInválido = QStringLiteral("El monto del abono no es válido.");

// Spreads the entry over the selected open documents in ledger order, each
// receiving at most what it still owes; what is left above 0.01 becomes a
// pending prior payment. The credit note and its counter step (type 5), the
// IVA marks (type 2), the ISLR voucher (type 3), the payment parts, the documents
// they pay off and the surplus are one transaction. Afterwards each new part
// shows under its document, a paid-off document shows paid, the selection of
// the documents that got a part is cleared, and the balance is recomputed.
// Throws ErrorBD: nothing is written and the ledger is unchanged.
ResultadoAbono GuardoAbono(LibroCuentas& libro, const AbonoEnCurso& abono, std::int32_t tipo, std::int32_t cliente,
                           std::int32_t usuario, const QDate& hoy);

// Records a pending prior payment of the client and appends its row at the
// end of the ledger (the balance is not recomputed). Returns its `Código`.
// Throws ErrorBD: nothing is written and the ledger is unchanged.
qint64 GuardoAbonoPrevio(LibroCuentas& libro, const AbonoEnCurso& abono, std::int32_t cliente, std::int32_t usuario,
                         const QDate& hoy);

// The descriptions these bookings store.
QString DescripciónAbonoPrevio(qint64 código, const QString& número, const QString& banco, const QString& nota);
QString DescripciónSobrante(std::int32_t tipo, qint64 principal, const QString& número, const QString& banco, const QString& nota);
