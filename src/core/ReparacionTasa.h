#pragma once
// The start-up check of the dollar rate. With a file in WAL a rate change
// writes its history row (module file) before the rate (main file), each in
// a commit of its own, so a crash between them leaves the newest history row
// ahead of the stored rate.
#include "core/ReparacionArranque.h"

#include <QSqlDatabase>
#include <QString>

// On the joint connection, inside the start-up check's transaction: a rate
// change this program left half way (its note in `EscriturasEnCurso`) is
// stored when its history row still holds the noted rate, is still the
// newest history row, and the stored rate is still the one the change
// found; otherwise it is named. Either way its note goes to
// `r.notasHechas`, dropped after the check's writes are committed. The
// newest history row (of `desde` or later) that is ahead of the stored rate
// without such a note is another writer's: named, never stored. A stored
// rate that differs from the row before it too was changed since by another
// program and is left alone.
// With `escribir` false it only says whether there is something to repair or
// name (the look the start-up check takes before it locks the files).
bool RevisoTasaDolar(QSqlDatabase db, const QString& desde, RevisionPartidas& r, bool escribir);
