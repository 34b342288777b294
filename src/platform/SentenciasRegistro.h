#pragma once
// The statements the data controls run on the table behind their query, by
// its key. Table and field names come only from the query's metadata (quoted
// as identifiers); values are always bound, in the order of the "?" marks.
#include "platform/ConsultaSQLite.h"

#include <QString>
#include <QStringList>

// "esquema"."tabla" of the table the rows are written to.
QString TablaEscrita(const MetadatosConsulta& m);
// The row of the source `origen` whose column `columnaClave` is ?.
QString SentenciaFilaDelOrigen(const QString& origen, const QString& columnaClave);
// The row of the table whose key is ?.
QString SentenciaFilaDeTabla(const MetadatosConsulta& m);
// A new row with the fields given (quoted), one value each; with none, a row
// of the table's defaults.
QString SentenciaAlta(const MetadatosConsulta& m, const QStringList& campos);
// The key of the row whose rowid is ? (the row just added).
QString SentenciaClaveDeRowid(const MetadatosConsulta& m);
// Sets the fields given (quoted) of the row whose key is ?, provided each of
// `iguales` (quoted) still IS its value; the values go fields first, then the
// key, then those of `iguales`.
QString SentenciaCambio(const MetadatosConsulta& m, const QStringList& campos, const QStringList& iguales = {});
// Deletes the row whose key is ?.
QString SentenciaBaja(const MetadatosConsulta& m);
