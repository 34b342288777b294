#pragma once
// Annulment and reactivation of an order with all its scale tickets.
#include <QString>

// The status change of a double click on a row of the status list. estado is
// the status the row shows. Checks the user's rights on the stored order
// (showing the refusal), does nothing for an expired order, reactivates an
// annulled order for a user with the right and annuls it in every other case,
// the order and all its tickets in one transaction. A failure rolls back and
// is shown. Returns the status the row shows afterwards; empty when nothing
// changed.
QString CambioEstadoPedido(qint64 código, const QString& estado);

// Messages of the status change.
inline const QString kNoAnularDespachado =
    QStringLiteral("No se podrá anular este pedido por que ya ha sido despachado.");
inline const QString kNoAnularPesado = QStringLiteral("No se podrá anular este pedido por que ya ha sido pesado.");
inline const QString kFallaCambioEstado = QStringLiteral("No se pudo realizar la operación. Por favor verifique:");
