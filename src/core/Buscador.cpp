/*
 * Runs the pick dialog's search through Busqueda::Filas on the file the query names, or on the
 * main file when it names none. The search runs either on Conexion or, under a ControlSentencia,
 * inside LeoVigilado.
 */
#include "core/Buscador.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/sqlite/SentenciaVigilada.h"

QVector<FilaBuscador> BuscoFilas(const ConsultaBuscador& c, const QString& texto, std::optional<std::int32_t> codigo) {
    return Busqueda::Filas(Conexion(c.base.isEmpty() ? Sesion.RutaBDPrincipal : c.base), c, texto, codigo);
}

QVector<FilaBuscador> BuscoFilas(const ConsultaBuscador& c, const QString& texto, std::optional<std::int32_t> codigo,
                                 ControlSentencia& control) {
    QVector<FilaBuscador> filas;
    // The rows are filled inside the callback; when LeoVigilado throws, the exception leaves and
    // nothing is returned.
    LeoVigilado(c.base.isEmpty() ? Sesion.RutaBDPrincipal : c.base, control,
                [&](QSqlDatabase& db) { filas = Busqueda::Filas(db, c, texto, codigo); });
    return filas;
}
