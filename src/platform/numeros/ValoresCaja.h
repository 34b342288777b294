#pragma once
// The one way between a stored value and the text of a box, per kind of
// column. A box shows the stored value whole in the plant's format
// ("1.234.567,89", "2.000.000,00", never an exponent, never rounded: a stored
// 12,345 shows "12,345" in a box of two decimals); a value that is not of the
// column's kind (a text in a number column) shows as stored. What the box
// shows is only read back when the clerk typed in it.
#include <QDate>
#include <QTime>
#include <QString>
#include <QVariant>

#include <optional>

enum class ClaseValor {
    Texto,       // free text: as stored
    Dinero,      // two decimals at least, thousands dots
    Cantidad,    // no decimals unless stored, thousands dots
    Cuenta,      // a whole count, thousands dots
    Porcentaje,  // two decimals at least, no thousands dots
    Digitos,     // a whole number typed as plain digits (a counter, a setting): no thousands dots
    CodigoRegistro,      // a code: plain digits
    Fecha,       // a day, as stored
    Marca,       // a flag: 1 or 0; any other stored value shows as itself
};

// The text a box of that kind shows for a stored value (Null shows empty).
QString TextoDeValor(const QVariant& valor, ClaseValor clase);

// A number as its shortest exact decimal text, in the plant's format: at
// least `decimales` decimals, thousands dots when `miles`.
QString TextoNumeroEntero(const QVariant& valor, int decimales, bool miles);

// The value a typed box writes: a number box's text in the plant's format
// becomes the plain number ("1.234,5" gives "1234.5"), the form every number
// column takes; any other text goes as typed, so the column's own check names it.
QVariant ValorDeTexto(const QString& texto, ClaseValor clase);

// The day a stored date holds: "yyyy-MM-dd" or "dd/MM/yyyy", each alone or
// followed by a time ("2026-12-14 08:30:00", "14/12/2026 08:30"), or a count
// of days (see DiasContados); an invalid day for any other value (NULL, '',
// a text that is no date).
QDate DiaGuardado(const QVariant& valor);

// The whole number written in the `n` digits of `t` from `desde` (all of
// them within `t`); -1 when one of them is not a digit.
int NumeroDeDigitos(const QString& t, qsizetype desde, int n);

// A date stored as the office's other programs store one: the days since
// 1899-12-30, with a fraction for the time of day (45000 is 2023-03-15,
// 45000.5 that day at noon). Read from a number, or from a text of five
// digits alone or followed by "." and digits, from kPrimerDiaContado to
// kUltimoDiaContado; none for any other value.
std::optional<double> DiasContados(const QVariant& valor);
inline constexpr qint64 kPrimerDiaContado = 10000;  // 1927-05-18
inline constexpr qint64 kUltimoDiaContado = 99999;  // 2173-10-13
// The day and the time of day (to the second) a count of days holds.
QDate DiaDeCuenta(double dias);
QTime HoraDeCuenta(double dias);
// The count of days of a day.
qint64 CuentaDeDia(const QDate& dia);

// The whole number a stored number holds exactly (3, 3.0); none for a
// fraction (2.5), a number no whole number of 64 bits holds (1e20), a text,
// NULL or ''. What a list of positions or levels selects: any other value
// is none of its entries.
std::optional<qint64> EnteroGuardado(const QVariant& valor);

// What a stored flag holds: set for any number but 0 (1, -1, 2, 0.5), clear
// for 0, NULL and an empty text; none for a text that is no number ("X"),
// which a flag shows as neither.
std::optional<bool> MarcaGuardada(const QVariant& valor);
