#pragma once
// The prior payments (`AbonoPrevioVenta`, main file): the typed row the
// assignment re-reads inside its transaction. Runs on the caller's
// connection (the table is named in `main`), inside its transaction.
#include "platform/Numeros.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace TablaAbonoPrevioVenta {

struct AbonoPrevio {
    qint64 código = 0;
    qint64 cliente = 0;
    qint64 abono = 0;          // the payment it was assigned to; 0 while pending
    QVariant fecha;            // the stored date, as stored (a rest keeps it)
    std::optional<Dinero> monto;  // nothing when the stored amount is not one
    QString descripción;
    bool Pendiente() const { return abono == 0; }
};
// Nothing when there is no such prior payment.
std::optional<AbonoPrevio> Leo(QSqlDatabase db, qint64 código);

}  // namespace TablaAbonoPrevioVenta
