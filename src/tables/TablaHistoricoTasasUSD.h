#pragma once
// The history of the dollar rate (`HistoricoTasasUSD`, module file) and the
// statements of a rate change around it: the check of the rate it replaces
// and the notes of the changes left half way (`EscriturasEnCurso`). Each
// runs on the joint connection (the module file attached as kEsquemaMódulo),
// inside the caller's transaction.
#include "tables/Comparacion.h"
#include "tables/TablaConfiguracion.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <optional>

namespace TablaHistoricoTasasUSD {

// A history row: who changed the rate, to what, and when. Returns its Código.
qint64 Inserto(QSqlDatabase db, qint64 usuario, Dinero tasa, const QDateTime& momento);

// Drops every note of the class `clase` (the rate changes' class of
// EscriturasEnCurso); nothing when the file has no notes table.
void BorroNotas(QSqlDatabase db, int clase);

// The rate a change replaces, re-read in the change's transaction. When it
// differs from `mostrada`, the rate as the window showed it (to the cent,
// or its lack of a value), nothing may be written: throws
// Comparacion::RegistroModificado ("La tasa de cambio USD fue modificada
// desde otra estación: cambió su valor (ahora 36,50)..."). Nothing when the
// settings row is missing.
std::optional<TablaConfiguracion::Tasa> ComprueboTasa(QSqlDatabase db, const TablaConfiguracion::Tasa& mostrada);

}  // namespace TablaHistoricoTasasUSD
