#pragma once
// Invoice replication, without widgets: a copy of a document (its one or
// two `Ventas` rows, with their lines) under the next free number and
// control number of its series, and, with
// the swap, the two rows exchange numbers so that the source (with its
// links) lives on under the new number and the copy keeps the old one,
// annulled. Everything in one transaction.
#include "tables/TablaVentas.h"

#include <QString>

// The failure of the replication (a line break and the description follow).
inline const QString kFallaReplicacionFactura = QStringLiteral("No se pudo replicar la factura. Por favor verifique:");

struct ResultadoReplicacionFactura {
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
ResultadoReplicacionFactura ReplicoFactura(qint64 codigo, bool intercambio, qint64 facturaListada = 0);
// The replicator's write: the document of the row `leída` as its list read
// it. Refused as above, and also (Comparacion::RegistroModificado naming the
// document, nothing written) when the row no longer has the control number,
// date, client or series the list showed.
ResultadoReplicacionFactura ReplicoFactura(const TablaVentas::FilaControl& leida, bool intercambio);

// The replicator's preview selects the chosen row by its key, bound as
// {?Código}: no print flag is written, so a preview at another station
// neither changes nor shows it.
inline const QString kFormulaFacturaElegida = QStringLiteral("{Reporte Factura.Código}={?Código}");
// Before the preview: the row as the replicator's list read it, refused
// (Comparacion::RegistroModificado) when it is no longer so. Throws ErrorBD.
void ComprueboFacturaListada(const TablaVentas::FilaControl& leida);
