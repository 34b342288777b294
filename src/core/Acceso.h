#pragma once
// Login and session set-up without windows: the user list, the password
// check, the table of rights fields and the set-up that reads a user's
// rights row into the menus and the session.
#include "core/Sesion.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

// One field of the rights row that the set-up reads: a menu entry of the
// main window (enabled from the field) or an operation right (copied into
// the session member, or only checked when miembro is null).
struct CampoDerecho {
    QString campo;
    bool esMenu;
    bool EstadoSesion::*miembro;
};

// The 49 menu entries and the 13 operation rights, in the order in which
// the set-up reads them: entries 1 to 29, the thirteen rights, entries 30 to 49.
const QVector<CampoDerecho>& TablaDerechos();
// The 49 rights-controlled menu entries, in the table's order.
QStringList EntradasControladas();

// Withdraws every right until a user's own values are read: the twelve
// operation rights False, the three record-editing rights refused.
void RetiroDerechos();

// A login name and its directory code.
struct UsuarioLista {
    QString nombre;
    std::int32_t codigo;
};
// The user directory ordered by name. Throws ErrorBD.
QVector<UsuarioLista> MontoUsuarios();

// The directory row of a user whose name and password match (letter case
// does not count), with the three record-editing rights. Throws ErrorBD.
struct UsuarioVerificado {
    std::int32_t codigo = 0;
    bool negarAgregar = true;
    bool negarModificar = true;
    bool negarEliminar = true;
};
std::optional<UsuarioVerificado> VerificoClave(const QString& nombre, const QString& clave);

// How a session set-up ended.
enum class FinPermisos {
    Completo,       // rights read, action 1 written
    PrimerIngreso,  // rights row created, action 1 written, menus stay disabled
    Inhabilitado,   // user disabled: menus stay disabled, nothing written
    Revision,       // module file below revision 8: nothing read or written
    SinDirectorio,  // no directory row for the code: the main window closes
    Falla,          // a failure stopped the set-up; descripción says which
};

struct ResultadoPermisos {
    FinPermisos fin = FinPermisos::Falla;
    QString descripcion;
    // The field at which the set-up stopped, when a field was missing or empty.
    QString campo;
    // The failure was of a file (missing, locked, damaged...), not of a field.
    bool archivo = false;
};

// The session set-up of a user who logged in: sets UsuarioActual, withdraws
// every right, reads the directory row, checks the revision level, finds or
// creates the rights row and, from it, calls habilitar(entrada, valor) for
// each menu entry and copies the operation rights, in the table's order,
// stopping at the first missing or empty field; then writes audit action 1.
ResultadoPermisos CargoPermisos(std::int32_t usuario,
                                const std::function<void(const QString& entrada, bool valor)>& habilitar);
