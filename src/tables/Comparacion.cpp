/*
 * Builds the refusal texts and the exception of compare-and-set writes. The two RegistroModificado
 * constructors compose the ErrorBD message, for one record or for many. Comprobacion::Termino
 * throws every refusal it gathered at once. The Texto helpers turn stored weights and dates into
 * what a refusal shows.
 */
#include "tables/Comparacion.h"

#include "platform/numeros/TextoRechazo.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"

namespace Comparacion {

QString TextoRechazo(const Registro& registro, const QStringList& cambios) {
    return TextoRegistroModificado(registro.nombre, registro.femenino, cambios);
}

QString TextoCambios(const QStringList& etiquetas) { return TextoCambiosRegistro(etiquetas); }

RegistroModificado::RegistroModificado(const Registro& registro, const QStringList& cambios, std::any actual)
    : ErrorBD(TextoRechazo(registro, cambios)), rechazos_{{registro, cambios, std::move(actual)}} {}

namespace {

QString TextoRechazos(const QVector<RegistroModificado::Rechazo>& rechazos) {
    QStringList frases;
    for (const auto& r : rechazos) frases << FraseRegistroModificado(r.registro.nombre, r.registro.femenino, r.cambios);
    // The record phrases are joined with spaces, and "No se guardó nada." is added once at the
    // end.
    return frases.join(QLatin1Char(' ')) + QStringLiteral(" No se guardó nada.");
}

}  // namespace

RegistroModificado::RegistroModificado(QVector<Rechazo> rechazos) : ErrorBD(TextoRechazos(rechazos)), rechazos_(std::move(rechazos)) {}

void Comprobacion::Termino() const {
    // When no record was refused, nothing is thrown.
    if (!rechazos_.isEmpty()) throw RegistroModificado(rechazos_);
}

// An empty change list is what marks the record as gone.
void RefusoEliminado(const Registro& registro) { throw RegistroModificado(registro, {}); }

QString TextoPesoGuardado(const QVariant& kilos) {
    if (kilos.isNull()) return QStringLiteral("vacío");
    return TextoDeValor(kilos, ClaseValor::Cantidad);
}

QString TextoDiaRechazo(const QDate& dia) { return dia.isValid() ? TextoDiaLista(dia) : QStringLiteral("vacía"); }

QString TextoDiaGuardado(const QVariant& fecha) {
    if (fecha.isNull() || fecha.toString().isEmpty()) return QStringLiteral("vacía");
    const QDate dia = DiaGuardado(fecha);
    // A value that holds no valid day is shown as its stored text.
    return dia.isValid() ? TextoDiaLista(dia) : fecha.toString();
}

}  // namespace Comparacion
