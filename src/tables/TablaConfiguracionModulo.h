#pragma once
// The module file's settings row (`ConfiguraciónMódulo`): the ten fields the
// settings window shows, read as a typed row, and their compare-and-set
// write. Each runs on the caller's connection to the module file, inside
// the caller's transaction.
#include "tables/Comparacion.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace TablaConfiguracionModulo {

// How a refusal names the row: "La configuración del módulo".
Comparacion::Registro Registro();

// The fields, by the window's box number T(0)..T(9).
const std::array<QString, 10>& Campos();

// The stored values: a whole number as qint64, a real as its double, any
// other value as its text, NULL (or a field the row lacks) as an invalid QVariant.
struct Ajustes {
    std::array<QVariant, 10> valores;
};
// The first row; nothing when the table has none.
std::optional<Ajustes> Leo(QSqlDatabase db);

// Writes `nuevos` (box number -> value) on the first row when each of those
// fields still holds what `leídos` holds; the other fields are neither
// written nor compared, so what another station wrote there stays. Returns
// false (nothing written) when the table has no row. When a field to write
// changed since it was read, writes nothing and throws
// Comparacion::RegistroModificado naming the fields (by `nombres`, the
// window's labels) with their values now, and carrying the row as stored.
bool Guardo(QSqlDatabase db, const Ajustes& leidos, const QMap<int, QVariant>& nuevos, const std::array<QString, 10>& nombres);

}  // namespace TablaConfiguracionModulo

// ---- The revision level of the module file (`Actualización`).
#include <QStringList>

namespace TablaConfiguracionModulo {

// The level of the first row; NULL (invalid) when the row has none, nothing
// when the table has no row.
std::optional<QVariant> LeoNivel(QSqlDatabase db);
// The level set on every row; when the table has no row, one row is added
// with that level and the counters `contadores` at 0.
void FijoNivel(QSqlDatabase db, int nivel, const QStringList& contadores);

}  // namespace TablaConfiguracionModulo

// ---- The scale's serial settings of the first row, as the scale reader
// opens its port, and the order counter the order window shows.
namespace TablaConfiguracionModulo {

// Puerto, Metodo, Baudios, Paridad, BitDatos and BitParada of the first
// row, each as its text with the blanks at its ends taken off; nothing when
// the table has no row.
struct PuertoRomana {
    QString puerto;
    QString metodo;
    QString baudios;
    QString paridad;
    QString bitDatos;
    QString bitParada;
};
std::optional<PuertoRomana> LeoPuertoRomana(QSqlDatabase db);

// The general series' order counter (NúmeroPedido) of the first row; 0 when
// the table has no row or the counter is empty.
qint64 LeoNumeroPedido(QSqlDatabase db);

}  // namespace TablaConfiguracionModulo
