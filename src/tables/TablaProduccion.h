#pragma once
// The production records (`Producción`, module file): the typed row a
// register keeps as it listed it and the compare-and-set deletion. Each runs
// on the caller's connection, inside the caller's transaction; `esquema`
// names the module file on that connection ("main" on its own connection,
// kEsquemaMódulo on the joint one).
#include "tables/Comparacion.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace TablaProduccion {

// A production record: codes as numbers, kilograms in grams, the date and
// the moments as stored.
struct Fila {
    qint64 código = 0;
    qint64 máquina = 0;
    qint64 producto = 0;
    qint64 entrada = 0;   // the stock entry's Código
    qint64 operador = 0;
    qint64 lugar = 0;
    QString fecha;
    QString inicial;      // MomentoInicial
    QString final;        // MomentoFinal
    qint64 sacos = 0;     // Cantidad
    qint64 gramos = 0;    // CantidadDecimal
    QString orden;
    // "El registro de producción 12", as refusals name it.
    Comparacion::Registro Registro() const;
};
// The row from its stored values (NULL texts read as empty).
Fila DeValores(qint64 código, qint64 máquina, qint64 producto, qint64 entrada, qint64 operador, qint64 lugar,
               const QVariant& fecha, const QVariant& inicial, const QVariant& final, qint64 sacos, double kilos,
               const QVariant& orden);
// The whole row; nothing when there is no such record.
std::optional<Fila> Leo(QSqlDatabase db, const QString& esquema, qint64 código);

// Every column the production register shows.
const QVector<Comparacion::Columna<Fila>>& ColumnasRegistro();

// Re-reads the record inside the caller's transaction and refuses
// (Comparacion::RegistroModificado, nothing written) when it is gone or
// differs from `leída` on `columnas`; returns the row as stored now.
Fila Compruebo(QSqlDatabase db, const QString& esquema, const Fila& leída, const QVector<Comparacion::Columna<Fila>>& columnas);

// Deletes the record; the rows deleted (0 or 1).
int Borro(QSqlDatabase db, const QString& esquema, qint64 código);

}  // namespace TablaProduccion
