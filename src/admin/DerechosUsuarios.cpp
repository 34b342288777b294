#include "admin/DerechosUsuarios.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "tables/TablaUsuarios.h"

#include <optional>

namespace {

// The user's row: its 63 fields; nothing when there is none.
// Throws ErrorBD, naming a field the file lacks.
std::optional<PermisosLeídos> LeoFila(QSqlDatabase db, std::int32_t usuario) {
    const auto f = TablaUsuarios::Leo(db, usuario, CamposPermisos());
    if (!f) return std::nullopt;
    PermisosLeídos r;
    for (int i = 0; i < kCasillasPermisos; ++i) r.valores[i] = f->derechos[i];
    return r;
}

}  // namespace

PermisosLeídos LeoPermisos(std::int32_t usuario) {
    QSqlDatabase db = Conexión(BD::Módulo);
    if (auto leídos = LeoFila(db, usuario)) return *leídos;
    TablaUsuarios::Creo(db, usuario);
    PermisosLeídos r;
    r.creada = true;
    return r;
}

void GuardoPermisos(std::int32_t usuario, const ValoresPermisos& leídos, const ValoresPermisos& valores, const QString& nombre,
                    const QStringList& etiquetas) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    const QStringList& campos = CamposPermisos();
    QVector<QPair<QString, bool>> cambios;
    for (int i = 0; i < kCasillasPermisos; ++i)
        if (valores[i] != leídos[i]) cambios << qMakePair(campos[i], valores[i]);
    TablaUsuarios::Fila leída;
    leída.derechos = QVector<bool>(leídos.begin(), leídos.end());
    TablaUsuarios::Guardo(db, usuario, campos, leída, cambios, TablaUsuarios::Registro(nombre.isEmpty() ? QString::number(usuario) : nombre),
                          TablaUsuarios::ColumnasDerechos(etiquetas.size() == kCasillasPermisos ? etiquetas : campos));
    t.Confirmar();
}

void CopioPermisos(std::int32_t origen, std::int32_t destino, const PermisosLeídos& leídos, const QString& nombreOrigen) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    TablaUsuarios::Fila leída;
    leída.derechos = QVector<bool>(leídos.valores.begin(), leídos.valores.end());
    TablaUsuarios::Copio(db, origen, destino, CamposPermisos(), leída, TablaUsuarios::Registro(nombreOrigen));
    t.Confirmar();
}
