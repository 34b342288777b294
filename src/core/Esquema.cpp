#include "core/Esquema.h"

#include "core/BaseDatos.h"

ResultadoCreación CrearBases(const QString&, int) {
    throw ErrorBD(QStringLiteral("La creación de las bases de datos aún no está disponible."));
}
