#include "core/Buscador.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"

QVector<FilaBuscador> BuscoFilas(const ConsultaBuscador& c, const QString& texto, std::optional<std::int32_t> código) {
    return Busqueda::Filas(Conexión(c.base.isEmpty() ? Sesión.RutaBDPrincipal : c.base), c, texto, código);
}
