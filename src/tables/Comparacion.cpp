#include "tables/Comparacion.h"

#include "platform/TextoRechazo.h"

namespace Comparacion {

QString TextoRechazo(const Registro& registro, const QStringList& cambios) {
    return TextoRegistroModificado(registro.nombre, registro.femenino, cambios);
}

QString TextoCambios(const QStringList& etiquetas) { return TextoCambiosRegistro(etiquetas); }

RegistroModificado::RegistroModificado(const Registro& registro, const QStringList& cambios, std::any actual)
    : ErrorBD(TextoRechazo(registro, cambios)), registro_(registro), cambios_(cambios), actual_(std::move(actual)) {}

void RefusoEliminado(const Registro& registro) { throw RegistroModificado(registro, {}); }

}  // namespace Comparacion
