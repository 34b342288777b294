#pragma once
// Order replication without widgets: a copy of an order that has not been
// weighed or invoiced, with a new number in the general or the local series,
// optionally annulling the source, in one transaction.
#include "orders/ListaPedidos.h"

#include <QString>

// The message shown when a replication fails, before the error's description.
inline const QString kFallaReplicacion = QStringLiteral("No se pudo realizar la operación. Por favor verifique:");

// Copies the order of the picker's row `listado` (every column but `Código`,
// with `Número` from the counter of the chosen series and `Local` = esLocal)
// and its lines, advances that counter and, with `anular`, annuls the source.
// Returns the new order's `Código`. The source is read again inside the
// transaction: an order that is annulled, weighed on either side (bulk or
// sacks), invoiced or has a scale ticket is refused, and one whose number,
// series, date, client or guide is no longer what the row showed is refused
// by Comparacion::RegistroModificado (ComprueboElegible).
// Throws ErrorBD (nothing written) on refusal or failure.
qint64 ReplicarPedido(const PedidoElegible& listado, bool esLocal, bool anular);
