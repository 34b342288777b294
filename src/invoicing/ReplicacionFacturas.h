#pragma once
// Invoice replication, without widgets: a copy of a document (its one or
// two `Ventas` rows, with their lines) under the next free number and
// control number of its series, and, with
// the swap, the two rows exchange numbers so that the source (with its
// links) lives on under the new number and the copy keeps the old one,
// annulled. Everything in one transaction.
#include <QString>

// The failure of the replication (a line break and the description follow).
inline const QString kFallaReplicaciónFactura = QStringLiteral("No se pudo replicar la factura. Por favor verifique:");

struct ResultadoReplicaciónFactura {
    qint64 copia = 0;        // Código of the first new row (also left in Sesión.ÚltimoCódigo)
    qint64 factura = 0;      // the new number
    qint64 control = 0;      // the new control number
};

// Replicates the document of row `código`: every live row sharing its
// ModeloFactura moves together. The source is read again inside the
// transaction: a missing or annulled row is refused, and so is one whose
// number is no longer `facturaListada`, the number the window listed (0:
// not checked), as another station's replication with the swap leaves it;
// the refusal names the document. The copies are one document of their
// own (ModeloFactura = the first copy's Código). Throws ErrorBD after the rollback.
ResultadoReplicaciónFactura ReplicoFactura(qint64 código, bool intercambio, qint64 facturaListada = 0);

// The print flag of the replicator's preview: the row alone flagged (every
// other flag cleared, in one transaction), and its flag cleared after the
// run. Throw ErrorBD.
void MarcoSoloFactura(qint64 código);
void DesmarcoFactura(qint64 código);
