#pragma once
// The production records (`Producción`, module file): the typed row a
// register keeps as it listed it and the compare-and-set deletion. Each runs
// on the caller's connection, inside the caller's transaction; `esquema`
// names the module file on that connection ("main" on its own connection,
// kEsquemaMódulo on the joint one).
#include "tables/Comparacion.h"

#include <QHash>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace TablaProduccion {

// A production record: codes as numbers, the kilograms, the date and the
// moments as stored (a stored value read twice compares equal).
struct Fila {
    qint64 codigo = 0;
    qint64 maquina = 0;
    qint64 producto = 0;
    qint64 entrada = 0;   // the stock entry's Código
    qint64 operador = 0;
    qint64 lugar = 0;
    QString fecha;
    QString inicial;      // MomentoInicial
    QString final;        // MomentoFinal
    qint64 sacos = 0;     // Cantidad
    double kilos = 0;     // CantidadDecimal
    QString orden;
    // The numbers above as stored, which the deletion compares exactly and
    // the list shows whole; the numbers are what lookups and checks read.
    // Kept only when one is not stored as its plain kind (a whole number for
    // the codes and sacks, a real for the kilograms): NULL, a fraction, a
    // text or a number past 64 bits another program left. Otherwise (null)
    // the numbers are the stored values, and a long list keeps its rows small.
    struct Guardados {
        QVariant maquina, producto, entrada, operador, lugar, sacos, kilos;
    };
    std::shared_ptr<const Guardados> guardada;
    // The stored values, kept or from the numbers.
    Guardados Valores() const;
    // "El registro de producción 12", as refusals name it.
    Comparacion::Registro Registro() const;
};
// The row from its stored values (NULL texts read as empty).
Fila DeValores(qint64 codigo, const QVariant& fecha, const QVariant& inicial, const QVariant& final, const QVariant& orden,
               Fila::Guardados guardada);
// The whole row; nothing when there is no such record.
std::optional<Fila> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo);

// Every column the production register shows; the machine, product,
// operator and place a refusal names by their names as stored now on `db`.
QVector<Comparacion::Columna<Fila>> ColumnasRegistro(QSqlDatabase db);

// Re-reads the record inside the caller's transaction and refuses
// (Comparacion::RegistroModificado, nothing written) when it is gone or
// differs from `leída` on `columnas`; returns the row as stored now.
Fila Compruebo(QSqlDatabase db, const QString& esquema, const Fila& leida, const QVector<Comparacion::Columna<Fila>>& columnas);

// Deletes the record; the rows deleted (0 or 1).
int Borro(QSqlDatabase db, const QString& esquema, qint64 codigo);

// A new record of a production line; returns its Código.
struct Nuevo {
    qint64 usuario = 0;
    QString dia;
    qint64 entrada = 0;
    QString inicial;
    QString final;
    qint64 operador = 0;
    qint64 lugar = 0;
    qint64 maquina = 0;
    qint64 producto = 0;
    qint64 sacos = 0;
    double kilos = 0;
};
qint64 Inserto(QSqlDatabase db, const QString& esquema, const Nuevo& n);

// The columns of the production register's list, by position.
namespace ColumnaRegistro {
inline constexpr int kCodigo = 0, kMaquina = 1, kProducto = 2, kEntrada = 3, kOperador = 4, kLugar = 5, kFecha = 6,
                     kInicial = 7, kFinal = 8, kCantidad = 9, kKilos = 10, kOrden = 11, kxProducto = 12, khProducto = 13;
}
// A record as the register lists it, with its product's name (empty when
// the product is gone).
struct FilaListada {
    Fila fila;
    QString nombreProducto;
    bool productoHallado = false;  // the product's row was found (khProducto not NULL)
};
// For the table files: the rows of a statement whose columns follow
// ColumnaRegistro, values bound, streamed as listed rows.
void RecorroListadas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                     const std::function<void(const FilaListada&)>& cada);
// The records dated from `desde` to `hasta` (included), in any shape a date
// is stored in, newest first (joint connection). Two statements (whether the
// period has days in other shapes, then the rows): the caller reads them in
// one read transaction.
void RecorroRegistro(QSqlDatabase db, const QDate& desde, const QDate& hasta, const std::function<void(const FilaListada&)>& cada);
// The same row of one record (nothing handed when it is gone).
void RecorroUno(QSqlDatabase db, qint64 codigo, const std::function<void(const FilaListada&)>& cada);

// What a production line names in the module file: operators, places, machines.
enum class Referido { Operador, Lugar, Maquina };
// Every row's name by its code (joint connection).
QHash<qint64, QString> Nombres(QSqlDatabase db, Referido referido);

// ---- The start-up check's reads and the record written again from its entry.

// The record a production line's stock entry `entrada` (main file) would
// give, written already and not pointed at by any entry: same day, entry,
// product, sacks, kilograms, operator, place, machine and moment as the
// entry holds them. Nothing when there is none. Joint connection.
std::optional<qint64> EscritoDeEntrada(QSqlDatabase db, qint64 entrada);
// A record written again from the stock entry `entrada` (main file), the
// values copied as the entry stores them, order "-"; returns its Código.
// Joint connection.
qint64 InsertoDeEntrada(QSqlDatabase db, qint64 entrada);
// A record whose stock entry is gone (or points elsewhere).
struct SinEntrada {
    qint64 codigo = 0;
    QString fecha;      // as stored
    qint64 entrada = 0;
};
// Those dated from the day `desde` on (any shape), by code, at most `límite`
// (all with -1). Joint connection.
QVector<SinEntrada> LeoSinEntrada(QSqlDatabase db, const QDate& desde, int limite);

}  // namespace TablaProduccion

