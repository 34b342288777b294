#pragma once
// The rights rows of the module file's `Usuarios` as the rights editor reads,
// writes and copies them. Every field is addressed by its name
// (CamposPermisos()): a file brought to revision 8 by the revision keeps its
// last ten rights in another order than a file created at revision 8.
#include "core/Acceso.h"

#include <QString>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

// The 63 yes/no fields of a rights row, by the index of the editor's box.
constexpr int kCasillasPermisos = 63;
using ValoresPermisos = std::array<bool, kCasillasPermisos>;

struct PermisosLeidos {
    bool creada = false;        // there was no row: one was created now
    ValoresPermisos valores{};  // a field without a value reads False
    // Each field as stored (NULL: invalid), as the editor shows it (a 2, a
    // -1 or a text is neither ticked nor cleared) and a save compares it.
    // Empty: the caller knows the flags alone.
    QVector<QVariant> guardados;
};

// The user's rights row. When the user has none, a row is created with
// `Usuario` = the code, `Nivel` 0 and every right False, when the account is
// still in the main file's directory; otherwise nothing is written and
// ErrorBD names the account ("El usuario ANA no existe. Por favor
// verifique."; `nombre` empty: by its code). Throws ErrorBD.
PermisosLeidos LeoPermisos(std::int32_t usuario, const QString& nombre = {});

// The accounts of the main file's directory, by name (as MontoUsuarios
// lists them), and the first one's rights row, read in one state of the two
// files. Nothing is written: `primero` is empty when that account has no
// row (LeoPermisos creates it) or its read failed (LeoPermisos tells it).
// Throws ErrorBD.
struct UsuariosLeidos {
    QVector<UsuarioLista> usuarios;
    std::optional<PermisosLeidos> primero;
};
UsuariosLeidos LeoUsuarios();

// Writes the fields whose value differs from `leídos`, what the window read
// and showed, after reading the row again inside the same transaction: when
// the row is gone or any of its 63 fields no longer holds what was read
// (another station changed it), nothing is written and
// Comparacion::RegistroModificado (an ErrorBD) names the row of the user
// `nombre` and every right that changed, by its caption in `etiquetas`
// (empty: by its field), carrying the row as stored now
// (TablaUsuarios::Fila). `Código`, `Usuario` and `Nivel` keep their values.
// An account no longer in the main file's directory is refused first, by
// name, as LeoPermisos refuses it. Throws ErrorBD.
void GuardoPermisos(std::int32_t usuario, const ValoresPermisos& leidos, const ValoresPermisos& valores, const QString& nombre = {},
                    const QStringList& etiquetas = {});
// The same for the editor: writes only the boxes the clerk changed
// (`tecleados`: box index, ticked), every other field kept as stored, after
// comparing each of the 63 fields exactly with `leídos` as stored.
void GuardoPermisos(std::int32_t usuario, const PermisosLeidos& leidos, const QVector<QPair<int, bool>>& tecleados,
                    const QString& nombre = {}, const QStringList& etiquetas = {});

// Copies `Nivel` and the 63 fields of the origin's row onto the
// destination's, creating the destination's row when it has none, in one
// transaction, when the origin's row still holds what the window read and
// showed (`leídos`, the origin named `nombreOrigen`). When it is gone or
// another station changed it, nothing is copied and
// Comparacion::RegistroModificado (an ErrorBD) names it. A destination
// account no longer in the main file's directory (named `nombreDestino`) is
// refused first, as LeoPermisos refuses it. Throws ErrorBD.
void CopioPermisos(std::int32_t origen, std::int32_t destino, const PermisosLeidos& leidos, const QString& nombreOrigen,
                   const QString& nombreDestino = {});
