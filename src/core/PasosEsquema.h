#pragma once
// Layout steps: what the layout of the main and the module file gained after
// revision 8 (indexes, saved queries), as numbered steps, and a step per
// file that makes again an index or trigger of the base layout found
// missing. Opening the files runs the steps a file lacks, each in its own
// transaction, and records each step done in the file's table
// `PasosEsquema`; a new file is the base schema plus every step, made by
// the same code. A step is idempotent: it makes only what is missing or
// differs, so a run cut short at any point is taken up again at the next
// opening. The revision gate (below 8) is not a step.
#include "platform/sqlite/BaseDatos.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

struct PasoEsquema {
    int numero;
    BD archivo;
    QString descripcion;
    // A step with a unique index: the rows that break it, one text per
    // clashing number ("00000012", "-00000015"), and the notice that names
    // them (%1). The step is not made while there are any.
    QString consultaRepetidos;
    QString avisoRepetidos;
    // While the rows refuse the step, the numbers found are remembered in the
    // file (a row of `PasosEsquema` with the step's number negated) with the
    // highest key then (`consultaÚltimaClave`), and the next openings look
    // only at them (`consultaSigueRepetido`, given the number of one
    // text, the number negated and the text: a row while it still clashes) and at the rows added since (`consultaRepetidosNuevos`,
    // given that key): never the whole table while nothing changed. Once none
    // of them clashes, the whole check runs again before the step is made.
    QString consultaUltimaClave;
    QString consultaSigueRepetido;
    QString consultaRepetidosNuevos;
    // The step of the base layout's indexes and triggers of its file: it
    // makes again the ones found missing (a copy another tool left without
    // one), keeps one that is there under its name even when its text
    // differs, and names each whose name another object of the file holds,
    // still making the others.
    bool delEsquemaBase = false;
};

// The steps in their order; the first is 9.
const std::vector<PasoEsquema>& PasosEsquema();
// The CREATE texts of what a step makes (tables, indexes, views, triggers), in order.
QStringList SentenciasDelPaso(const PasoEsquema& paso);
// The names of what a step makes, in the same order.
QStringList NombresDelPaso(const PasoEsquema& paso);
// The names of every table, view, index and trigger the layout of a file
// has (its base schema at any revision and every step), read from the
// statements that make them.
QStringList NombresDelEsquema(BD bd);

struct ResultadoPasos {
    QVector<int> hechos;  // steps made now, in order
    QStringList avisos;   // one text per step refused or failed, for the clerk
};

// Brings the open file `db` (main or module; the other two have no steps) to
// today's layout. A step is run when the file has not recorded it or when one
// of its indexes, views or triggers is missing or differs from today's text
// (a view that differs is replaced). A step refused by the rows (a unique
// index over repeated numbers) or failing is left out and named in the
// notices; the next steps still run, unless the file itself cannot be written.
// Inside an open transaction each step becomes a savepoint of it.
ResultadoPasos AplicoPasos(QSqlDatabase db, BD bd);

// Start-up, before the login: the steps on the session's main and module
// files. A file that cannot be opened is left for the login to report; the
// notices are shown in one message.
void PongoAlDiaEsquema();
