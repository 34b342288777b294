#pragma once
// The history of the dollar rate (`HistoricoTasasUSD`, module file) and the
// statements of a rate change around it: the check of the rate it replaces
// and the notes of the changes left half way (`EscriturasEnCurso`). Each
// runs on the joint connection (the module file attached as kEsquemaMódulo),
// inside the caller's transaction.
#include "tables/Comparacion.h"
#include "tables/TablaConfiguracion.h"

#include <QDateTime>
#include <QVector>
#include <QSqlDatabase>
#include <optional>

namespace TablaHistoricoTasasUSD {

// A history row: who changed the rate, to what, and when. Returns its Código.
qint64 Inserto(QSqlDatabase db, qint64 usuario, Dinero tasa, const QDateTime& momento);
// The same with the rate as stored in the settings row (a rate the clerk left as shown).
qint64 Inserto(QSqlDatabase db, qint64 usuario, const QVariant& tasa, const QDateTime& momento);

// Drops every note of the class `clase` (the rate changes' class of
// EscriturasEnCurso); nothing when the file has no notes table.
void BorroNotas(QSqlDatabase db, int clase);
// Removes history row `codigo` (a change whose rate was never stored).
void BorroCambio(QSqlDatabase db, qint64 codigo);

// The rate a change replaces, re-read in the change's transaction. When it
// differs from `mostrada`, the rate as the window showed it (exactly as
// stored, or its lack of a value), nothing may be written: throws
// Comparacion::RegistroModificado ("La tasa de cambio USD fue modificada
// desde otra estación: cambió su valor (ahora 36,50)..."). Nothing when the
// settings row is missing.
std::optional<TablaConfiguracion::Tasa> ComprueboTasa(QSqlDatabase db, const TablaConfiguracion::Tasa& mostrada);

// Whether the files hold the history (module file) and the rate's column
// (main file): files of an older revision may lack either.
bool HayHistorialYTasa(QSqlDatabase db);

// A rate change noted in EscriturasEnCurso (class `clase`) with its history
// row as stored now.
struct NotaCambio {
    qint64 registro = 0;                  // the history row the note names
    std::optional<Centavos> nueva;        // the rate it stores: whole cents from 0 to the largest amount, else nothing
    std::optional<qint64> anterior;       // the rate it found, when stored as a number
    bool enHistorial = false;             // its history row is still there
    std::optional<Centavos> tasaHistorial;  // that row's rate, when an amount
    QString momento;                      // that row's moment as stored
    bool hayPosterior = false;            // the history has a later row
};
// The notes in the order they were written; none when the file has no notes table.
QVector<NotaCambio> LeoNotasCambio(QSqlDatabase db, int clase);

// A history row: its key, its rate (when an amount) and its moment as stored.
struct Cambio {
    qint64 codigo = 0;
    std::optional<Centavos> tasa;
    QString momento;
};
// The two newest history rows, the newest first.
QVector<Cambio> UltimosCambios(QSqlDatabase db);

}  // namespace TablaHistoricoTasasUSD
