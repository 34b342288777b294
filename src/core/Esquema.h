#pragma once
// The schema of the four database files and the command that creates them.
#include "platform/sqlite/BaseDatos.h"

#include <QString>
#include <QStringList>

// The revision a complete schema has.
constexpr int kRevisionActual = 8;

// The file names inside the program folder.
QString NombreArchivo(BD bd);

struct ResultadoCreacion {
    QStringList creados;     // paths of the files made now
    QStringList existentes;  // files that were already there
    QStringList puestosAlDia;  // existing files that got layout steps now, with the steps
    QStringList avisos;        // steps an existing file refused or could not take
    QString contrasena;      // the first account's password; empty when the main file existed
};

// Creates the four files that are missing in the folder, with the whole
// schema of the given revision (7 or 8), the settings rows, the company rows
// a fresh plant needs and the first account "Supervisa" (code 1) with a
// random password. Never overwrites an existing file: the main and the
// module file that exist get the layout steps they lack (PasosEsquema.h).
// A file whose creation fails is removed again. Throws ErrorBD on failure.
ResultadoCreacion CrearBases(const QString& carpeta, int revision = kRevisionActual);

// The rights table `Usuarios` of the module file. Its columns are `Código`,
// `Usuario`, `Nivel` and then these 63 yes/no fields, in this order: the
// index of a field is the index of its box in the rights editor (Check(i)).
// `Inhabilitado` is index 50; the other 62 are rights. The last ten are the
// ones revision 8 adds: a revision-7 file has the first 53 only, and a file
// brought to revision 8 by the revision has the ten at its end in the order
// of CamposPermisosRevisión8(). Read and write the fields by name.
const QStringList& CamposPermisos();
// The ten fields revision 8 adds to the rights table, in the order the
// revision adds them.
const QStringList& CamposPermisosRevision8();
// The thirty rights the built-in first account gets on its first login.
const QStringList& DerechosPrimeraCuenta();

// The tables of a file at a revision, in creation order.
QStringList TablasDe(BD bd, int revision = kRevisionActual);
// The saved queries (views) of a file, in creation order. "Consulta Ventas
// Edición" and "Consulta AbonosVenta Edición" accept UPDATE (INSTEAD OF
// triggers); SQLite reports 0 changed rows for such an UPDATE.
QStringList ConsultasDe(BD bd);
// The CREATE TABLE text of a table of a file (at revision 8); empty when the
// name is unknown. The revision uses it for the tables it adds.
QString DefinicionTabla(BD bd, const QString& tabla);

// The condition that holds when the column (a `Fecha` of a document table)
// is no date a period can place: missing, not text, or not starting with a
// day "YYYY-MM-DD". The document tables keep an index of those rows
// (`Ventas_SinFecha`, `NotaDébitoVenta_SinFecha`, `NotaCréditoVenta_SinFecha`)
// whose WHERE is this condition over `Fecha`: a statement that names the
// documents without a date reads through the index when its WHERE holds the
// condition as given here, over the same column.
QString CondicionSinFechaValida(const QString& columna);
