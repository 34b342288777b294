#pragma once
// Stored values as the table files read them into typed rows: a file
// another program wrote may hold NULL, a text or a fraction where a number
// belongs, and each reading says what it makes of those.
#include "platform/numeros/Numeros.h"

#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace ValorGuardado {

// An amount rounded once to the cent; nothing when it is not a number.
std::optional<Dinero> Monto(const QVariant& v);
// A number; nothing when it is NULL or not a number.
std::optional<double> Numero(const QVariant& v);
// A key as a lookup by it matches a row: a whole number; nothing when it is
// NULL, a fraction or not a number.
std::optional<qint64> Clave(const QVariant& v);
// The time of day of a moment ("2024-03-05 14:07:09") or time ("14:07",
// "14:07:09"), blanks around it left out; invalid when it holds none.
QTime Hora(const QVariant& v);
// A flag: set when it is a number other than 0.
bool Si(const QVariant& v);
// The same stored value: both NULL, the same number (2 and 2.0 alike, a
// whole number compared whole) or the same text; a number never equals a text.
bool Igual(const QVariant& a, const QVariant& b);
// Whether two rows hold the same value: exactly as stored (Igual) when both
// keep the stored value, else as each read it (`mismoLeido`).
bool MismoGuardado(const std::optional<QVariant>& a, const std::optional<QVariant>& b, bool mismoLeido);
// A list of codes as one bound value, for `IN (SELECT value FROM json_each(?))`.
QString ListaCodigos(const QList<qint64>& codigos);

}  // namespace ValorGuardado
