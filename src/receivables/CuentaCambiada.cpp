#include "receivables/CuentaCambiada.h"

namespace MensajeCuentaCambiada {

namespace {
const QString kVerifique = QStringLiteral(" Por favor verifique.");
}

QString Documento(const QString& nombre) {
    return nombre + QStringLiteral(" fue anulada, cancelada o eliminada desde otra estación. No se registró el abono.") + kVerifique;
}

QString AsignaciónDocumento(const QString& nombre) {
    return nombre + QStringLiteral(" fue anulada, cancelada o eliminada desde otra estación. No se registró la asignación.") + kVerifique;
}

QString AsignaciónAbonada(const QString& nombre) {
    return nombre + QStringLiteral(" recibió abonos desde otra estación. No se registró la asignación.") + kVerifique;
}

QString AbonoPrevio(qint64 código) {
    return QStringLiteral("El abono previo %1 ya fue asignado desde otra estación. No se registró la asignación.").arg(código) + kVerifique;
}

}  // namespace MensajeCuentaCambiada
