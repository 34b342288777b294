#pragma once
// The statements of the pick dialog: the caller's query (a program constant
// ending in a Where clause) with an optional condition on the search
// expression, typed text bound as a LIKE value, then the caller's order.
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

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
