#pragma once
// A booking refused because the files no longer hold what the ledger showed:
// another ledger, window or workstation changed the documents or the prior
// payment meanwhile. Nothing was written; the ledger should be read again.
// Each message names the document or prior payment that changed.
#include "platform/BaseDatos.h"

#include <QString>
#include <QStringList>

class CuentaCambiada : public ErrorBD {
public:
    using ErrorBD::ErrorBD;
};

namespace MensajeCuentaCambiada {
// `nombre` is a document as the ledger names it ("La factura 000123", "La
// nota de débito 000045").
// A selected document annulled, paid off or gone: the payment is refused.
QString Documento(const QString& nombre);
// Documents that received payments elsewhere: each took only what it still owes.
QString Recortado(const QStringList& nombres);
// A retention of that kind (a RetenciónParte bit) booked elsewhere on the document.
QString Retención(const QString& nombre, int retención);
// The assignment of a prior payment: a document annulled, paid off or gone,
// or one that received payments elsewhere.
QString AsignaciónDocumento(const QString& nombre);
QString AsignaciónAbonada(const QString& nombre);
// The prior payment assigned elsewhere. (Its client, amount or description
// changed: Comparacion's refusal, TablaAbonoPrevioVenta::ColumnasAsignación.)
QString AbonoPrevio(qint64 código);
}  // namespace MensajeCuentaCambiada
