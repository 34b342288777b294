#pragma once
// A booking refused because what it rests on is gone from the ledger's
// reach: a document annulled or paid off, or the prior payment assigned, by
// another ledger, window or workstation meanwhile. Nothing was written; the
// ledger should be read again. Each message names the document or prior
// payment. (A document or prior payment whose shown values changed is
// refused by the compare-and-set instead: Comparacion::RegistroModificado.)
#include "platform/sqlite/BaseDatos.h"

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
// The assignment of a prior payment: a document annulled, paid off or gone,
// or one that received payments elsewhere.
QString AsignacionDocumento(const QString& nombre);
QString AsignacionAbonada(const QString& nombre);
// The prior payment assigned by a program that takes no lock. (Its client,
// amount, description or date changed, or assigned elsewhere: Comparacion's
// refusal, TablaAbonoPrevioVenta::ColumnasAsignación.)
QString AbonoPrevio(qint64 codigo);
}  // namespace MensajeCuentaCambiada
