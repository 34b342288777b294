#include "admin/DerechosUsuarios.h"

#include "core/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/RecorridoFilas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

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

PermisosLeídos LeoPermisos(std::int32_t usuario) {
    QSqlDatabase db = Conexión(BD::Módulo);
    PermisosLeídos r;
    const QStringList& campos = CamposPermisos();
    // The 63 fields by name, read by position: no record of the whole row.
    // Each is qualified by the table, so a missing one is an error (a bare
    // quoted name that names no column would read as its own text).
    static const QString kSelecciónPermisos = [] {
        QStringList c;
        for (const QString& campo : CamposPermisos()) c << QStringLiteral("Usuarios.") + Nombre(campo);
        return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM Usuarios WHERE Usuario = ? LIMIT 1");
    }();
    bool hay = false;
    try {
        RecorroFilas(db, kSelecciónPermisos, {usuario}, [&](const QSqlQuery& q) {
            if (hay) return;
            hay = true;
            for (int i = 0; i < kCasillasPermisos; ++i) r.valores[i] = !q.isNull(i) && q.value(i).toInt() != 0;
        });
    } catch (const ErrorBD&) {
        // A file without one of the fields: read the whole row, which names the missing one.
        hay = false;
    }
    if (hay) return r;
    auto fila = Fila(db, kSelecciónFila, {usuario});
    if (!fila) {
        Insertar(db, QStringLiteral("INSERT INTO Usuarios (Usuario, Nivel) VALUES (?, 0)"), {usuario});
        r.creada = true;
        return r;
    }
    for (int i = 0; i < kCasillasPermisos; ++i) {
        const int columna = fila->indexOf(campos[i]);
        if (columna < 0) throw ErrorBD(QStringLiteral("No se encontró el campo %1 en la tabla Usuarios.").arg(campos[i]));
        r.valores[i] = !fila->isNull(columna) && fila->value(columna).toInt() != 0;
    }
    return r;
}

bool GuardoPermisos(std::int32_t usuario, const ValoresPermisos& valores) {
    QStringList asignaciones;
    QVariantList datos;
    const QStringList& campos = CamposPermisos();
    for (int i = 0; i < kCasillasPermisos; ++i) {
        asignaciones << Nombre(campos[i]) + QStringLiteral(" = ?");
        datos << (valores[i] ? 1 : 0);
    }
    datos << usuario;
    return Ejecutar(Conexión(BD::Módulo),
                    QStringLiteral("UPDATE Usuarios SET %1 WHERE Usuario = ?").arg(asignaciones.join(QStringLiteral(", "))),
                    datos) > 0;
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
