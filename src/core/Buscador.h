#pragma once
// The search of the pick dialog, without widgets, on the file the caller
// names (the main one by default); the statements are the table layer's
// (tables/Busqueda.h).
#include "tables/Busqueda.h"

class ControlSentencia;

// The rows whose search expression contains the typed text (letter case and
// accents ignored: "alv" finds "ÁLVAREZ"; "%", "_" and "\" match themselves),
// or every row when the text is empty or the idle text; with `código`, only
// the row of that code. Rows come in the caller's order, in Spanish order
// (OrdenEspañol). Throws ErrorBD when the query fails or lacks
// a column asked for.
QVector<FilaBuscador> BuscoFilas(const ConsultaBuscador& consulta, const QString& texto,
                                 std::optional<std::int32_t> codigo = std::nullopt);
// The same on a connection of the calling thread's own (the pick dialog
// runs it apart), under the stop and the time bound of `control`. Throws
// ErrorDatos; a stopped search throws it as well, and the control says why.
QVector<FilaBuscador> BuscoFilas(const ConsultaBuscador& consulta, const QString& texto, std::optional<std::int32_t> codigo,
                                 ControlSentencia& control);
