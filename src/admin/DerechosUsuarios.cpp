#include "admin/DerechosUsuarios.h"

#include "platform/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "platform/RecorridoFilas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <optional>

namespace {

const QString kSelecciónFila = QStringLiteral("SELECT * FROM Usuarios WHERE Usuario = ?");

// `Nivel` and the 63 fields, quoted, in the order of CamposPermisos().
QStringList CamposCopiados() {
    QStringList r{Nombre(QStringLiteral("Nivel"))};
    for (const QString& c : CamposPermisos()) r << Nombre(c);
    return r;
}

bool TieneFila(QSqlDatabase db, std::int32_t usuario) {
    return Valor(db, QStringLiteral("SELECT count(*) FROM Usuarios WHERE Usuario = ?"), {usuario}, 0).toInt() > 0;
}

}  // namespace

namespace {

// The 63 fields of the user's row; nothing when there is no row. Throws
// ErrorBD, naming a field the file lacks.
std::optional<ValoresPermisos> LeoFila(QSqlDatabase db, std::int32_t usuario) {
    const QStringList& campos = CamposPermisos();
    // The 63 fields by name, read by position: no record of the whole row.
    // Each is qualified by the table, so a missing one is an error (a bare
    // quoted name that names no column would read as its own text).
    static const QString kSelecciónPermisos = [] {
        QStringList c;
        for (const QString& campo : CamposPermisos()) c << QStringLiteral("Usuarios.") + Nombre(campo);
        return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM Usuarios WHERE Usuario = ? LIMIT 1");
    }();
    ValoresPermisos valores{};
    bool hay = false;
    try {
        RecorroFilas(db, kSelecciónPermisos, {usuario}, [&](const FilaSQL& q) {
            if (hay) return;
            hay = true;
            for (int i = 0; i < kCasillasPermisos; ++i) valores[i] = !q.isNull(i) && q.value(i).toInt() != 0;
        });
    } catch (const ErrorBD&) {
        // A file without one of the fields: read the whole row, which names the missing one.
        hay = false;
    }
    if (hay) return valores;
    auto fila = Fila(db, kSelecciónFila, {usuario});
    if (!fila) return std::nullopt;
    for (int i = 0; i < kCasillasPermisos; ++i) {
        const int columna = fila->indexOf(campos[i]);
        if (columna < 0) throw ErrorBD(QStringLiteral("No se encontró el campo %1 en la tabla Usuarios.").arg(campos[i]));
        valores[i] = !fila->isNull(columna) && fila->value(columna).toInt() != 0;
    }
    return valores;
}

}  // namespace

PermisosLeídos LeoPermisos(std::int32_t usuario) {
    QSqlDatabase db = Conexión(BD::Módulo);
    PermisosLeídos r;
    if (auto valores = LeoFila(db, usuario)) {
        r.valores = *valores;
        return r;
    }
    Insertar(db, QStringLiteral("INSERT INTO Usuarios (Usuario, Nivel) VALUES (?, 0)"), {usuario});
    r.creada = true;
    return r;
}

GuardadoPermisos GuardoPermisos(std::int32_t usuario, const ValoresPermisos& leídos, const ValoresPermisos& valores) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    const auto ahora = LeoFila(db, usuario);
    if (!ahora) return GuardadoPermisos::SinFila;
    if (*ahora != leídos) return GuardadoPermisos::Cambiada;
    QStringList asignaciones;
    QVariantList datos;
    const QStringList& campos = CamposPermisos();
    for (int i = 0; i < kCasillasPermisos; ++i) {
        if (valores[i] == leídos[i]) continue;
        asignaciones << Nombre(campos[i]) + QStringLiteral(" = ?");
        datos << (valores[i] ? 1 : 0);
    }
    if (!asignaciones.isEmpty()) {
        datos << usuario;
        Ejecutar(db, QStringLiteral("UPDATE Usuarios SET %1 WHERE Usuario = ?").arg(asignaciones.join(QStringLiteral(", "))), datos);
    }
    t.Confirmar();
    return GuardadoPermisos::Guardado;
}

bool CopioPermisos(std::int32_t origen, std::int32_t destino) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    if (!TieneFila(db, origen)) return false;
    const QString campos = CamposCopiados().join(QStringLiteral(", "));
    if (TieneFila(db, destino)) {
        Ejecutar(db, QStringLiteral("UPDATE Usuarios SET (%1) = (SELECT %1 FROM Usuarios WHERE Usuario = ?) WHERE Usuario = ?").arg(campos),
                 {origen, destino});
    } else {
        Ejecutar(db, QStringLiteral("INSERT INTO Usuarios (Usuario, %1) SELECT ?, %1 FROM Usuarios WHERE Usuario = ?").arg(campos),
                 {destino, origen});
    }
    t.Confirmar();
    return true;
}
