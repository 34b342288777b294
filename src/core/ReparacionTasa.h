#pragma once
// The start-up check of the dollar rate. With a file in WAL a rate change
// writes its history row (module file) before the rate (main file), so a
// crash between them leaves the newest history row ahead of the stored rate.
#include "core/ReparacionArranque.h"

#include <QSqlDatabase>
#include <QString>

// On the joint connection, inside the start-up check's transaction: when the
// newest history row (of `desde` or later) holds another rate than the
// stored one and the stored rate is still the one of the history row before
// it, the change was cut short and the rate is stored. When there is no row
// before it to tell, the two rates are named. A stored rate that differs from
// both was changed since by another program and is left alone.
// With `escribir` false it only says whether there is something to repair or
// name (the look the start-up check takes before it locks the files).
bool RevisoTasaDólar(QSqlDatabase db, const QString& desde, RevisiónPartidas& r, bool escribir);
