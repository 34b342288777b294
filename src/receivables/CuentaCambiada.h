#pragma once
// A booking refused because the files no longer hold what the ledger showed:
// another ledger, window or workstation changed the documents or the prior
// payment meanwhile. Nothing was written; the ledger should be read again.
#include "core/BaseDatos.h"

#include <QString>

class CuentaCambiada : public ErrorBD {
public:
    using ErrorBD::ErrorBD;
};

namespace MensajeCuentaCambiada {
inline const QString Documento = QStringLiteral(
    "Uno o varios de los documentos seleccionados fueron anulados o cancelados desde otra estación. No se registró el "
    "abono. Por favor verifique.");
inline const QString Recortado = QStringLiteral(
    "Uno o varios de los documentos seleccionados recibieron abonos desde otra estación: cada uno recibió solo lo que aún "
    "adeuda. Por favor verifique.");
inline const QString AsignaciónDocumento = QStringLiteral(
    "Uno o varios de los documentos de la asignación fueron anulados o cancelados desde otra estación. No se registró la "
    "asignación. Por favor verifique.");
inline const QString AsignaciónAbonada = QStringLiteral(
    "Uno o varios de los documentos de la asignación recibieron abonos desde otra estación. No se registró la asignación. "
    "Por favor verifique.");
inline const QString AbonoPrevio = QStringLiteral(
    "El abono previo ya fue asignado desde otra estación. No se registró la asignación. Por favor verifique.");
}  // namespace MensajeCuentaCambiada
