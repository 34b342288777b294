#pragma once
// Annulment and reactivation of an order with all its scale tickets.
#include "tables/TablaPedidoCliente.h"

#include <QString>
#include <optional>

// The status change of a double click on a row of the status list.
// estadoLeído is the status the window computed for the row from the values
// it keeps beside it (EstadoDePedido), never the cell's text. Checks the user's
// rights on the stored order (showing the refusal), does nothing for an
// expired order, reactivates an order whose stored Anulado is set for a user
// with the right and annuls it in every other case, the order and all its
// tickets in one transaction. When the stored Anulado no longer matches
// estadoLeído (another station annulled or reactivated it) nothing is written
// and the refusal of the compare (TablaPedidoCliente::ColumnaEstado) is
// shown: "El pedido 00000012 fue modificado desde otra estación: cambió su
// estado (ahora Anulado). No se guardó nada." A failure rolls back and is shown.
// Returns the status the row shows afterwards; nothing when nothing changed.
std::optional<TablaPedidoCliente::Estado> CambioEstadoPedido(qint64 codigo, TablaPedidoCliente::Estado estadoLeido);

// Messages of the status change.
inline const QString kNoAnularDespachado =
    QStringLiteral("No se podrá anular este pedido por que ya ha sido despachado.");
inline const QString kNoAnularPesado = QStringLiteral("No se podrá anular este pedido por que ya ha sido pesado.");
inline const QString kFallaCambioEstado = QStringLiteral("No se pudo realizar la operación. Por favor verifique:");
