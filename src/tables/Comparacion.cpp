#include "tables/Comparacion.h"

namespace Comparacion {

QString TextoRechazo(const Registro& registro, const QStringList& cambios) {
    if (cambios.isEmpty())
        return registro.nombre + QStringLiteral(" ya no existe: ") +
               (registro.femenino ? QStringLiteral("fue eliminada") : QStringLiteral("fue eliminado")) +
               QStringLiteral(" desde otra estación. No se guardó nada.");
    return registro.nombre + (registro.femenino ? QStringLiteral(" fue modificada") : QStringLiteral(" fue modificado")) +
           QStringLiteral(" desde otra estación: ") + TextoCambios(cambios) + QStringLiteral(". No se guardó nada.");
}

QString TextoCambios(const QStringList& etiquetas) {
    if (etiquetas.isEmpty()) return {};
    if (etiquetas.size() == 1)
        return (etiquetas.front().startsWith(QStringLiteral("sus ")) ? QStringLiteral("cambiaron ") : QStringLiteral("cambió ")) +
               etiquetas.front();
    return QStringLiteral("cambiaron ") + etiquetas.mid(0, etiquetas.size() - 1).join(QStringLiteral(", ")) +
           QStringLiteral(" y ") + etiquetas.back();
}

RegistroModificado::RegistroModificado(const Registro& registro, const QStringList& cambios, std::any actual)
    : ErrorBD(TextoRechazo(registro, cambios)), registro_(registro), cambios_(cambios), actual_(std::move(actual)) {}

void RefusoEliminado(const Registro& registro) { throw RegistroModificado(registro, {}); }

}  // namespace Comparacion
