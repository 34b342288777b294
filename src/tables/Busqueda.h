#pragma once
// The statements of the pick dialog: the caller's query (a program constant
// ending in a Where clause) with an optional condition on the search
// expression, typed text bound as a LIKE value, then the caller's order.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

class FilaSQL;

// What a caller configures.
struct ConsultaBuscador {
    QString base;                // database file; empty: the main one
    QString qwery;               // "Select Código, ... From ... Where Código>0"
    QString orden;               // " Order by Nombre;"
    QString campoBusqueda;       // expression the typed text is matched against; empty: Nombre
    QString campoIdentificador;  // column shown in the list and returned as Nombre
    QString campoAdic01;         // extra columns returned with the pick; empty for none
    QString campoAdic02;
};

// One row of the list.
struct FilaBuscador {
    std::int32_t codigo = 0;
    QString texto;
    QString adic01;
    QString adic02;
};

// The idle text of the search box; searching it lists every row.
inline const QString kTextoBuscarF6 = QStringLiteral("Buscar (F6)...");

namespace Busqueda {

// A search over the rows of a shared file: the single statement
//   consulta [and (Código = código)] and ((campo1) LIKE patrón ESCAPE '\' or ...) orden
// where `consulta` (a program constant) is "Select <columns> From <source>
// [Where <condition>]" (any other shape is refused), its condition kept in
// parentheses, `valores` the values of its condition.
struct PorTramos {
    QString consulta;
    QVariantList valores;
    QStringList campos;             // the expressions matched; a row is found when one holds the pattern
    std::optional<QString> patron;  // a LIKE value with "\" as escape; none: every row
    std::optional<qint64> codigo;   // only the row of that code
    QString orden;                  // " Order by ..." over the columns (or the source's fields)
};

// Streams the rows of `b` on `db` to `porFila` (as RecorroFilas does; its
// columns are those of `consulta`). One statement, so the list is one state
// of the file; the program's LIKE asks the thread's stop (ParadaFunciones)
// inside a long match, and the caller's stop and bound (LeoVigilado) hold
// as for any statement. Throws ErrorBD; stopped, an ErrorBD of an
// interrupted statement.
void Recorro(QSqlDatabase db, const PorTramos& b, const std::function<void(const FilaSQL&)>& porFila);

// The rows of `consulta` on `db` (its `base` is the caller's to open), as
// BuscoFilas (core/Buscador.h) describes them. Throws ErrorBD.
QVector<FilaBuscador> Filas(QSqlDatabase db, const ConsultaBuscador& consulta, const QString& texto,
                            std::optional<std::int32_t> codigo);

}  // namespace Busqueda

// The pick over one column of a table or view of the file, both program
// constants: "Select Código, <campo> From [<origen>] Where Código>0 ", by name.
namespace BusquedaColumna {
QString Qwery(const QString& campo, const QString& origen);
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaColumna

// The caller's order clause (" Order by Nombre;", " Order by Placas;") with
// each of its fields sorted in the program's Spanish order (the collation
// that every connection registers as NOCASE: Á with A, Ñ after N, Ü with U,
// case ignored) and then by its exact text, as the master lists sort. A
// clause in any other form is returned as it is.
QString OrdenEspanol(const QString& orden);
