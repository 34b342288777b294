#include "core/Buscador.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"

QVector<FilaBuscador> BuscoFilas(const ConsultaBuscador& c, const QString& texto, std::optional<std::int32_t> codigo) {
    return Busqueda::Filas(Conexion(c.base.isEmpty() ? Sesion.RutaBDPrincipal : c.base), c, texto, codigo);
}
