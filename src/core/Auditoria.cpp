#include "core/Auditoria.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaRegistros.h"

void InicioAcciones() {
    for (QString& a : Sesión.AccionesAuditoría) a.clear();
    Sesión.AccionesAuditoría[0] = QStringLiteral("Actualiza Base de Datos");
    Sesión.AccionesAuditoría[1] = QStringLiteral("Inicia sesión");
    Sesión.AccionesAuditoría[2] = QStringLiteral("Cierra sesión");
    Sesión.AccionesAuditoría[3] = QStringLiteral("Cambia Tasa USD");
}

void RegistroAuditoria(std::int32_t usuario, std::int32_t acción, std::int32_t registro) {
    TablaRegistros::Inserto(Conexión(BD::Auditoría), usuario, acción, TextoMomento(Ahora()), registro);
}
