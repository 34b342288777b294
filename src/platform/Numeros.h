#pragma once
// Numbers on screen in the plant's format ("." thousands, "," decimals),
// whatever the machine's locale, and the reader of the same form.
#include <QString>
#include <cstdint>

// "#,##0.00"
QString FormatoMonto(double valor);
// "#,##0"
QString FormatoCantidad(double valor);
// Any number of decimals with thousands separators: 2 is "#,##0.00", 0 is "#,##0".
QString FormatoNúmero(double valor, int decimales);

// Reads a number written in the plant's format ("1.234,50", "-12", "12,5").
// Thousands dots are ignored; a "," is the decimal point. Blanks around it
// are trimmed. Returns 0 and sets *ok false when the text is not a number.
double LeoNúmero(const QString& texto, bool* ok = nullptr);

// The plain number text of a number: one leading blank when it is not
// negative (" 15230", "-3", " 12.5"), "." as decimal point, no separators.
QString TextoNúmero(double valor);
QString TextoNúmero(qint64 valor);
inline QString TextoNúmero(int valor) { return TextoNúmero(static_cast<qint64>(valor)); }

// Half-to-even rounding to the given number of decimals (banker's rounding).
double RedondeoPar(double valor, int decimales = 0);
// Half-away-from-zero rounding to the given number of decimals.
double RedondeoComercial(double valor, int decimales = 0);

// Money in whole cents.
using Centavos = std::int64_t;
Centavos ACentavos(double monto);       // half away from zero on the cent
double DeCentavos(Centavos centavos);
// An amount rounded to two decimals, half away from zero.
double RedondeoMonto(double monto);

// A document number zero-padded to eight digits, with "-" in front for the
// local series: 12 -> "00000012", local -> "-00000012".
QString NúmeroDocumento(qint64 número, bool local = false);
