#pragma once
// Invoice replication, without widgets: a copy of one `Ventas` row with its
// lines under the next number and control number of its series, and, with
// the swap, the two rows exchange numbers so that the source (with its
// links) lives on under the new number and the copy keeps the old one,
// annulled. Everything in one transaction.
#include <QString>

// The failure of the replication (a line break and the description follow).
inline const QString kFallaReplicaciónFactura = QStringLiteral("No se pudo replicar la factura. Por favor verifique:");

struct ResultadoReplicaciónFactura {
    qint64 copia = 0;        // Código of the new row (also left in Sesión.ÚltimoCódigo)
    qint64 factura = 0;      // the new number
    qint64 control = 0;      // the new control number
};

// Replicates the row `código`. The source is read again inside the
// transaction: a missing or annulled row is refused. The copy is its own
// document (ModeloFactura = its Código). Throws ErrorBD after the rollback.
ResultadoReplicaciónFactura ReplicoFactura(qint64 código, bool intercambio);
