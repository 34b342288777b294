/*
 * Names the audit actions kept in the session, and appends audit rows through TablaRegistros on
 * the audit file's connection, stamped with the clock's current moment as text.
 */
#include "core/Auditoria.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaRegistros.h"

void InicioAcciones() {
    // Every entry is cleared first, so after the call only actions 0 to 3 carry a name.
    for (QString& a : Sesion.AccionesAuditoria) a.clear();
    Sesion.AccionesAuditoria[0] = QStringLiteral("Actualiza Base de Datos");
    Sesion.AccionesAuditoria[1] = QStringLiteral("Inicia sesión");
    Sesion.AccionesAuditoria[2] = QStringLiteral("Cierra sesión");
    Sesion.AccionesAuditoria[3] = QStringLiteral("Cambia Tasa USD");
}

void RegistroAuditoria(std::int32_t usuario, std::int32_t accion, std::int32_t registro) {
    TablaRegistros::Inserto(Conexion(BD::Auditoria), usuario, accion, TextoMomento(Ahora()), registro);
}
