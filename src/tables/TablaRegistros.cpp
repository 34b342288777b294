/*
 * Writes one audit line per action through Ejecutar, binding the user, action number, moment text
 * and record in column order.
 */
#include "tables/TablaRegistros.h"

#include "platform/sqlite/BaseDatos.h"

namespace TablaRegistros {

void Inserto(QSqlDatabase db, qint32 usuario, qint32 accion, const QString& momento, qint32 registro) {
    Ejecutar(db, QStringLiteral("INSERT INTO main.Registros (Usuario, Accion, Momento, Registro) VALUES (?, ?, ?, ?)"),
             {usuario, accion, momento, registro});
}

}  // namespace TablaRegistros
