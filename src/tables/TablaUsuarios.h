#pragma once
// The rights rows of the module file's `Usuarios` (one per user of the main
// file's directory, keyed by `Usuario`): their read, their creation, the
// rights editor's save and the copy of one user's rights onto another's.
// Each runs on the caller's connection, inside the caller's transaction
// when it has one: the module file's own connection, or the joint one with
// `esquema` kEsquemaMódulo (where the main file's user directory, also
// named `Usuarios`, is "main"). The rights fields are named by the
// caller, in its order (a file brought to revision 8 by the revision keeps
// its last ten in another order than a file created at revision 8).
#include "tables/Comparacion.h"

#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace TablaUsuarios {

// A rights row as stored: the rights fields asked for, in their order (a
// field without a value reads False), and each field as stored (read by
// Leo; empty in a row the caller made of flags alone). Rows that both carry
// their stored fields are compared on them exactly: 2 and 1 differ, though
// both read True.
struct Fila {
    QVector<bool> derechos;
    QVector<QVariant> guardados;
};
// "La fila de permisos del usuario ANA", as refusals name it.
Comparacion::Registro Registro(const QString& usuario);

// The columns a copy of the rights compares: the rights the editor showed
// ("sus permisos"). `Nivel`, which no window shows and nothing reads, is
// copied as stored.
const QVector<Comparacion::Columna<Fila>>& ColumnasCopia();

// The user's row, read in one statement; nothing when there is none.
// Throws ErrorBD naming a field the file lacks.
std::optional<Fila> Leo(QSqlDatabase db, qint64 usuario, const QStringList& campos, const QString& esquema = QStringLiteral("main"));

// A yes/no field as a row holds it: missing from the file, without a
// value, or its value.
enum class SiNo { Falta, SinValor, No, Si };
// The fields `campos` of the user's rights row, in that order; nothing when
// there is no row.
std::optional<QVector<SiNo>> LeoSiNo(QSqlDatabase db, qint64 usuario, const QStringList& campos);

// A new row for the user: level 0, the rights `concedidos` True and every
// other False. Returns its Código.
qint64 Creo(QSqlDatabase db, qint64 usuario, const QStringList& concedidos = {}, const QString& esquema = QStringLiteral("main"));

// Sets the fields given on the user's row (nothing when none is given).
void Escribo(QSqlDatabase db, qint64 usuario, const QVector<QPair<QString, bool>>& cambios, const QString& esquema = QStringLiteral("main"));

// The columns the rights editor's save compares: each right the editor
// shows, named by its caption in `etiquetas` (the permit "Clientes"), with
// its value as stored now.
QVector<Comparacion::Columna<Fila>> ColumnasDerechos(const QStringList& etiquetas);
// The rights editor's save: re-reads the row, and when it is gone or
// differs from `leída` on `columnas`, writes nothing and throws
// Comparacion::RegistroModificado naming `registro`, carrying the row as
// stored now; otherwise sets the fields `cambios`.
void Guardo(QSqlDatabase db, qint64 usuario, const QStringList& campos, const Fila& leida,
            const QVector<QPair<QString, bool>>& cambios, const Comparacion::Registro& registro,
            const QVector<Comparacion::Columna<Fila>>& columnas, const QString& esquema = QStringLiteral("main"));

// Copies the level and the fields `campos` of the origin's row onto the
// destination's, creating the destination's row when it has none. The
// origin is re-read first: when it is gone or differs from `leída` (the row
// as the window showed it) on ColumnasCopia, nothing is written and
// Comparacion::RegistroModificado is thrown naming `registro`.
void Copio(QSqlDatabase db, qint64 origen, qint64 destino, const QStringList& campos, const Fila& leida,
           const Comparacion::Registro& registro, const QString& esquema = QStringLiteral("main"));

// The user directory of the main file (`Usuarios` of the main file, keyed
// by `Código`), on the main file's own connection.
namespace Directorio {

struct Cuenta {
    qint64 codigo = 0;
    QString nombre;
};
// Every account, by name (letter case ignored), then code.
QVector<Cuenta> Cuentas(QSqlDatabase db);

// The account whose name and password match (letter case ignored), the
// lowest code first, with its three record-editing rights.
struct Verificada {
    qint64 codigo = 0;
    bool negarAgregar = true;
    bool negarModificar = true;
    bool negarEliminar = true;
};
std::optional<Verificada> Verifico(QSqlDatabase db, const QString& nombre, const QString& clave);

// An account as the login reads it: its name and three record-editing rights.
struct FichaCuenta {
    qint64 codigo = 0;
    QString nombre;
    SiNo negarAgregar = SiNo::Falta;
    SiNo negarModificar = SiNo::Falta;
    SiNo negarEliminar = SiNo::Falta;
};
// The account; nothing when there is none.
std::optional<FichaCuenta> Leo(QSqlDatabase db, qint64 codigo);

}  // namespace Directorio

}  // namespace TablaUsuarios

// ---- The right of an account to authorize an order's weight difference,
// and the user pick of that authorization.
namespace TablaUsuarios {

// Whether the enabled account `usuario` may authorize a difference; on the
// module file's connection.
bool PuedeAutorizarDiferencia(QSqlDatabase db, qint64 usuario);

// The user pick of the difference authorization: the pick dialog's query and its order.
namespace BusquedaUsuario {
inline const QString Qwery = QStringLiteral("Select Código, Nombre, Nombre as Vista1 From [Usuarios] Where Código>0 ");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaUsuario

}  // namespace TablaUsuarios

// ---- A user's name as receipts and record cards print it.
#include <QVariant>

namespace TablaUsuarios {

// The stored name of user `código` (main file); nothing when there is no such user.
std::optional<QVariant> LeoNombre(QSqlDatabase db, qint64 codigo);

}  // namespace TablaUsuarios
