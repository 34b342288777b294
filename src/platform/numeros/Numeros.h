#pragma once
// Numbers on screen in the plant's format ("." thousands, "," decimals),
// whatever the machine's locale, and the reader of the same form.
//
// Money is a whole count of cents, and a weight with decimals a whole count
// of its smallest unit, from the box that reads it to the text that shows
// it. A conversion from a binary floating value rounds the value as it is
// written (its shortest decimal text, so 2.675 is 2.675), exactly once.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// "#,##0.00"
// Whether a value holds a number of any of Qt's number kinds.
bool EsNumero(const QVariant& v);

QString FormatoMonto(double valor);
// "#,##0"
QString FormatoCantidad(double valor);
// Any number of decimals with thousands separators: 2 is "#,##0.00", 0 is "#,##0".
QString FormatoNumero(double valor, int decimales);

// Reads a number written in the plant's format ("1.234,50", "-12", "12,5")
// by the program itself (grid cells, labels). Thousands dots are ignored; a
// "," is the decimal point. Blanks around it are trimmed. Returns 0 and
// sets *ok false when the text is not a number. What a person types goes
// through LeoCaja instead.
double LeoNumero(const QString& texto, bool* ok = nullptr);

// The plain number text of a number: one leading blank when it is not
// negative (" 15230", "-3", " 12.5"), "." as decimal point, no separators.
QString TextoNumero(double valor);
QString TextoNumero(qint64 valor);
inline QString TextoNumero(int valor) { return TextoNumero(static_cast<qint64>(valor)); }

// Half-to-even rounding to the given number of decimals (banker's rounding).
double RedondeoPar(double valor, int decimales = 0);
// Half-away-from-zero rounding to the given number of decimals.
double RedondeoComercial(double valor, int decimales = 0);

// How a value halfway between two units is rounded.
enum class Mitad { LejosDeCero, APar };

// A value as a whole count of 10^-decimales units, rounded once on its
// shortest decimal text. False (and *unidades 0) when the value is not
// finite or the count does not fit 64 bits.
bool AUnidades(double valor, int decimales, qint64* unidades, Mitad mitad = Mitad::LejosDeCero);
// A count of 10^-decimales units in the plant's format: (123456, 2) is "1.234,56".
QString FormatoUnidades(qint64 unidades, int decimales);

// Money in whole cents.
using Centavos = std::int64_t;
Centavos ACentavos(double monto);       // half away from zero on the cent; 0 when it does not fit
double DeCentavos(Centavos centavos);
// "#,##0.00" of an amount in cents.
QString FormatoCentavos(Centavos centavos);
// An amount rounded to two decimals, half away from zero.
double RedondeoMonto(double monto);

// An amount of money as a type: a whole count of cents that the compiler
// keeps apart from plain numbers. It is made from cents (what the one
// reader of boxes returns) or from a stored REAL through the one rounding,
// never implicitly from a double, and it never turns back into a double on
// its own.
class Dinero {
public:
    constexpr Dinero() = default;
    Dinero(double) = delete;
    static constexpr Dinero EnCentavos(Centavos c) { Dinero d; d.c_ = c; return d; }
    // A stored REAL rounded once to the cent; nothing when it is not a finite
    // amount that fits.
    static bool DeReal(double valor, Dinero* resultado);
    constexpr Centavos Cent() const { return c_; }
    constexpr bool EsCero() const { return c_ == 0; }
    // The REAL a money field stores (two decimals).
    double Real() const { return DeCentavos(c_); }
    // "#,##0.00".
    QString Texto() const { return FormatoCentavos(c_); }

    constexpr Dinero operator-() const { return EnCentavos(-c_); }
    constexpr Dinero& operator+=(Dinero o) { c_ += o.c_; return *this; }
    constexpr Dinero& operator-=(Dinero o) { c_ -= o.c_; return *this; }
    friend constexpr Dinero operator+(Dinero a, Dinero b) { return EnCentavos(a.c_ + b.c_); }
    friend constexpr Dinero operator-(Dinero a, Dinero b) { return EnCentavos(a.c_ - b.c_); }
    friend constexpr auto operator<=>(Dinero, Dinero) = default;

private:
    Centavos c_ = 0;
};

// Largest amount a money box takes: 99.999.999.999,99.
constexpr Centavos kMontoMaximo = 9'999'999'999'999;
// Largest weight a weight box takes, in kilograms.
constexpr qint64 kPesoMaximo = 999'999;

// What one number box takes: its name (for the refusal), the decimals it
// reads, its range in units of its last decimal, and whether a sign is taken.
struct ReglaCaja {
    QString nombre;
    int decimales = 2;
    qint64 maximo = kMontoMaximo;
    bool negativo = false;
    bool cero = true;
};

// Why a box's text was refused.
enum class FallaCaja { Ninguna, Vacia, Formato, Signo, Decimales, Limite, Cero };

struct LecturaCaja {
    qint64 valor = 0;                    // in units of the box's last decimal
    FallaCaja falla = FallaCaja::Vacia;
    QString mensaje;                     // the refusal, naming the box; empty when read
    bool Ok() const { return falla == FallaCaja::Ninguna; }
};

// The one reader of every number box. Takes "1.234.567,89", "1234567,89",
// "1234567" (and "-" in front where the box takes a sign); refuses a "."
// not followed by exactly three digits, a "." outside a thousands group,
// two decimal marks, more decimals than the box takes, letters, exponents,
// control characters, a sign the box does not take, and a value outside
// the box's range.
LecturaCaja LeoCaja(const QString& texto, const ReglaCaja& regla);
// The rules of the usual boxes.
ReglaCaja CajaMonto(const QString& nombre);                 // cents, 0 .. kMontoMáximo
ReglaCaja CajaPeso(const QString& nombre, int decimales = 0);  // kilograms, 0 .. kPesoMáximo

// A document number zero-padded to eight digits, with "-" in front for the
// local series: 12 -> "00000012", local -> "-00000012".
QString NumeroDocumento(qint64 numero, bool local = false);
// A whole number's digits, "-" in front when negative: the text of
// QString::number(n), written straight (long lists write thousands).
QString TextoEntero(qint64 n);

// A stored number (a document or control number) as stored, never passed
// through a double's rounding: a whole number (an integer, a real whose
// value is whole, or a text of digits with a sign) as its own digits, with
// "-" when negative and without the text's leading zeros or "+" (`entero`
// true; a real beyond 2^63 by the fewest digits that read back as it,
// "12345678901234567000"); any other real as the shortest text that reads
// back as the same value ("12.6"), never with an exponent; any other text
// as it is stored. Null gives a null text.
QString CifrasGuardadas(const QVariant& valor, bool* entero = nullptr);
