#include "admin/DerechosUsuarios.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaUsuarios.h"

#include <optional>

namespace {

// The user's row: its 63 fields; nothing when there is none.
// Throws ErrorBD, naming a field the file lacks.
std::optional<PermisosLeídos> LeoFila(QSqlDatabase db, std::int32_t usuario) {
    const auto f = TablaUsuarios::Leo(db, usuario, CamposPermisos(), kEsquemaMódulo);
    if (!f) return std::nullopt;
    PermisosLeídos r;
    for (int i = 0; i < kCasillasPermisos; ++i) r.valores[i] = f->derechos[i];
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

PermisosLeídos LeoPermisos(std::int32_t usuario, const QString& nombre) {
    QSqlDatabase db = ConexiónConjunta();
    if (auto leídos = LeoFila(db, usuario)) return *leídos;
    // No row: it is made, in a write transaction, unless one was made
    // meanwhile or the account is gone.
    Transacción t(db);
    if (auto leídos = LeoFila(db, usuario)) return *leídos;
    CompruebaCuenta(db, usuario, nombre);
    TablaUsuarios::Creo(db, usuario, {}, kEsquemaMódulo);
    t.Confirmar();
    PermisosLeídos r;
    r.creada = true;
    return r;
}

void GuardoPermisos(std::int32_t usuario, const ValoresPermisos& leídos, const ValoresPermisos& valores, const QString& nombre,
                    const QStringList& etiquetas) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    CompruebaCuenta(db, usuario, nombre);
    const QStringList& campos = CamposPermisos();
    QVector<QPair<QString, bool>> cambios;
    for (int i = 0; i < kCasillasPermisos; ++i)
        if (valores[i] != leídos[i]) cambios << qMakePair(campos[i], valores[i]);
    TablaUsuarios::Fila leída;
    leída.derechos = QVector<bool>(leídos.begin(), leídos.end());
    TablaUsuarios::Guardo(db, usuario, campos, leída, cambios, TablaUsuarios::Registro(nombre.isEmpty() ? QString::number(usuario) : nombre),
                          TablaUsuarios::ColumnasDerechos(etiquetas.size() == kCasillasPermisos ? etiquetas : campos), kEsquemaMódulo);
    t.Confirmar();
}

void CopioPermisos(std::int32_t origen, std::int32_t destino, const PermisosLeídos& leídos, const QString& nombreOrigen,
                   const QString& nombreDestino) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    CompruebaCuenta(db, destino, nombreDestino);
    TablaUsuarios::Fila leída;
    leída.derechos = QVector<bool>(leídos.valores.begin(), leídos.valores.end());
    TablaUsuarios::Copio(db, origen, destino, CamposPermisos(), leída, TablaUsuarios::Registro(nombreOrigen), kEsquemaMódulo);
    t.Confirmar();
}
