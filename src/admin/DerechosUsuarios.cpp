#include "admin/DerechosUsuarios.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaUsuarios.h"

#include <optional>

namespace {

// The user's row: its 63 fields; nothing when there is none.
// Throws ErrorBD, naming a field the file lacks.
std::optional<PermisosLeidos> LeoFila(QSqlDatabase db, std::int32_t usuario) {
    const auto f = TablaUsuarios::Leo(db, usuario, CamposPermisos(), kEsquemaModulo);
    if (!f) return std::nullopt;
    PermisosLeidos r;
    for (int i = 0; i < kCasillasPermisos; ++i) r.valores[i] = f->derechos[i];
    r.guardados = f->guardados;
    return r;
}

// Rights are written only for an account of the main file's directory:
// inside the write's transaction on the joint connection, an account
// deleted meanwhile (by another program or the database tool) refuses the
// write, naming it.
void CompruebaCuenta(QSqlDatabase db, std::int32_t usuario, const QString& nombre) {
    const QString cuenta = QStringLiteral("El usuario ") + (nombre.isEmpty() ? QString::number(usuario) : nombre);
    const QString falta = TablaMaestros::NoExistenNombrados(db, {{TablaMaestros::Apuntado::Usuario, usuario, cuenta}});
    if (!falta.isEmpty()) throw ErrorBD(falta);
}

}  // namespace

PermisosLeidos LeoPermisos(std::int32_t usuario, const QString& nombre) {
    QSqlDatabase db = ConexionConjunta();
    if (auto leidos = LeoFila(db, usuario)) return *leidos;
    // No row: it is made, in a write transaction, unless one was made
    // meanwhile or the account is gone.
    Transaccion t(db);
    if (auto leidos = LeoFila(db, usuario)) return *leidos;
    CompruebaCuenta(db, usuario, nombre);
    TablaUsuarios::Creo(db, usuario, {}, kEsquemaModulo);
    t.Confirmar();
    PermisosLeidos r;
    r.creada = true;
    return r;
}

UsuariosLeidos LeoUsuarios() {
    QSqlDatabase db = ConexionConjunta();
    UsuariosLeidos r;
    // One read transaction over both files, the main file's read lock taken
    // first (as a save over both files takes them); it ends before the
    // window shows anything or a missing row is written.
    TramoLectura tramo(db, {QStringLiteral("main"), kEsquemaModulo});
    // The directory is the main file's `Usuarios` ("main" on this connection).
    for (const auto& c : TablaUsuarios::Directorio::Cuentas(db)) r.usuarios.push_back({c.nombre, static_cast<std::int32_t>(c.codigo)});
    if (r.usuarios.isEmpty()) return r;
    try {
        r.primero = LeoFila(db, r.usuarios.front().codigo);
    } catch (const ErrorBD&) {
        // The list still shows; the window's own read of the row tells the failure.
    }
    return r;
}

void GuardoPermisos(std::int32_t usuario, const ValoresPermisos& leidos, const ValoresPermisos& valores, const QString& nombre,
                    const QStringList& etiquetas) {
    PermisosLeidos l;
    l.valores = leidos;
    QVector<QPair<int, bool>> tecleados;
    for (int i = 0; i < kCasillasPermisos; ++i)
        if (valores[i] != leidos[i]) tecleados << qMakePair(i, valores[i]);
    GuardoPermisos(usuario, l, tecleados, nombre, etiquetas);
}

void GuardoPermisos(std::int32_t usuario, const PermisosLeidos& leidos, const QVector<QPair<int, bool>>& tecleados, const QString& nombre,
                    const QStringList& etiquetas) {
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    CompruebaCuenta(db, usuario, nombre);
    const QStringList& campos = CamposPermisos();
    QVector<QPair<QString, bool>> cambios;
    for (const auto& [i, marcado] : tecleados) cambios << qMakePair(campos[i], marcado);
    TablaUsuarios::Fila leida;
    leida.derechos = QVector<bool>(leidos.valores.begin(), leidos.valores.end());
    leida.guardados = leidos.guardados;
    TablaUsuarios::Guardo(db, usuario, campos, leida, cambios, TablaUsuarios::Registro(nombre.isEmpty() ? QString::number(usuario) : nombre),
                          TablaUsuarios::ColumnasDerechos(etiquetas.size() == kCasillasPermisos ? etiquetas : campos), kEsquemaModulo);
    t.Confirmar();
}

void CopioPermisos(std::int32_t origen, std::int32_t destino, const PermisosLeidos& leidos, const QString& nombreOrigen,
                   const QString& nombreDestino) {
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    CompruebaCuenta(db, destino, nombreDestino);
    TablaUsuarios::Fila leida;
    leida.derechos = QVector<bool>(leidos.valores.begin(), leidos.valores.end());
    leida.guardados = leidos.guardados;
    TablaUsuarios::Copio(db, origen, destino, CamposPermisos(), leida, TablaUsuarios::Registro(nombreOrigen), kEsquemaModulo);
    t.Confirmar();
}
