#pragma once
// The rights rows of the module file's `Usuarios` as the rights editor reads,
// writes and copies them. Every field is addressed by its name
// (CamposPermisos()): a file brought to revision 8 by the revision keeps its
// last ten rights in another order than a file created at revision 8.
#include <array>
#include <cstdint>

// The 63 yes/no fields of a rights row, by the index of the editor's box.
constexpr int kCasillasPermisos = 63;
using ValoresPermisos = std::array<bool, kCasillasPermisos>;

struct PermisosLeídos {
    bool creada = false;        // there was no row: one was created now
    ValoresPermisos valores{};  // a field without a value reads False
};

// The user's rights row. When the user has none, a row is created with
// `Usuario` = the code, `Nivel` 0 and every right False. Throws ErrorBD.
PermisosLeídos LeoPermisos(std::int32_t usuario);

// Writes all 63 fields of the user's row (`Código`, `Usuario` and `Nivel`
// keep their values). False when the user has no row: nothing is written.
// Throws ErrorBD.
bool GuardoPermisos(std::int32_t usuario, const ValoresPermisos& valores);

// Copies `Nivel` and the 63 fields of the origin's row onto the
// destination's, creating the destination's row when it has none, in one
// transaction. False when the origin has no row: nothing is copied.
// Throws ErrorBD.
bool CopioPermisos(std::int32_t origen, std::int32_t destino);
