/*
 * Sets both ends of the ticket print range on the workstation's settings row with one UPDATE,
 * returning the changed-row count.
 */
#include "tables/TablaConfiguracionLocal.h"

#include "platform/sqlite/BaseDatos.h"

namespace TablaConfiguracionLocal {

int FijoRangoTicket(QSqlDatabase db, qint64 primera, qint64 ultima) {
    return Ejecutar(db, QStringLiteral("UPDATE ConfiguraciónLocal SET Registro = ?, Registro2 = ?"), {primera, ultima});
}

}  // namespace TablaConfiguracionLocal
