/*
 * Builds the refusal texts for bookings that another workstation made impossible. Each one starts
 * with the document name or the prior payment's code, says what was not recorded, and ends with
 * the shared request to verify.
 */
#include "receivables/CuentaCambiada.h"

namespace MensajeCuentaCambiada {

namespace {
// The shared tail of all four messages begins with a space so that it follows the sentence's
// period.
const QString kVerifique = QStringLiteral(" Por favor verifique.");
}

QString Documento(const QString& nombre) {
    return nombre + QStringLiteral(" fue anulada, cancelada o eliminada desde otra estación. No se registró el abono.") + kVerifique;
}

QString AsignacionDocumento(const QString& nombre) {
    return nombre + QStringLiteral(" fue anulada, cancelada o eliminada desde otra estación. No se registró la asignación.") + kVerifique;
}

QString AsignacionAbonada(const QString& nombre) {
    return nombre + QStringLiteral(" recibió abonos desde otra estación. No se registró la asignación.") + kVerifique;
}

QString AbonoPrevio(qint64 codigo) {
    return QStringLiteral("El abono previo %1 ya fue asignado desde otra estación. No se registró la asignación.").arg(codigo) + kVerifique;
}

}  // namespace MensajeCuentaCambiada
