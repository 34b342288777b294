#pragma once
// The comma-separated export of the grid viewer.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class ModeloConsulta;
struct MetadatosConsulta;

// The program folder, "/Exportado_", the day as YYYYMMDD and ".csv".
QString RutaExportacion(const QDate& dia);
// One value as the file writes it: Null is "NULO"; numbers with "." as the
// decimal point; every "," and every line break becomes a blank.
QString TextoCSV(const QVariant& valor, bool siNo = false);
// Writes every row of the shown result (field names first, one line per row,
// CR LF line ends, no quoting; an empty result gives an empty file), reading
// the rows as it writes them. Replaces the file only when it was written
// whole. A column marked in `ocultas` (the grid does not show it) is left
// out. Returns an empty text, or what failed.
QString EscriboCSV(const ModeloConsulta& datos, const QString& ruta, const QVector<bool>& ocultas = {});
// The same for the rows `recorrer` hands, one at a time, to the function it
// is given (on any thread; what it throws leaves no file, and is thrown on).
using RecorrerFilas = std::function<void(const std::function<void(const QVector<QVariant>&)>& porFila)>;
QString EscriboCSV(const MetadatosConsulta& meta, const RecorrerFilas& recorrer, const QString& ruta, const QVector<bool>& ocultas = {});
