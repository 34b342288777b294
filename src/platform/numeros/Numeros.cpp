/*
 * Turns reals into whole counts of decimal units and writes them the plant's way, with dots for
 * thousands and a comma for decimals. AUnidades is the core: it rounds on the shortest decimal
 * text of the value, so an amount typed as 2.675 is rounded as 2.675 and not as its binary
 * neighbour. FormatoNumero, the Redondeo pair, the cents helpers and Dinero all go through it and
 * then format or divide the count. LeoCaja goes the other way: it reads a box's typed text
 * straight into a count and checks it against a ReglaCaja. The only shared state is the constant
 * table of powers of ten.
 */
#include "platform/numeros/Numeros.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>
#include <limits>

namespace {

// 10^0 through 10^18, indexed by a count of decimals; 10^18 is the largest power of ten below
// qint64's top of about 9.22e18.
constexpr qint64 kPotencias[] = {1,
                                 10,
                                 100,
                                 1'000,
                                 10'000,
                                 100'000,
                                 1'000'000,
                                 10'000'000,
                                 100'000'000,
                                 1'000'000'000,
                                 10'000'000'000,
                                 100'000'000'000,
                                 1'000'000'000'000,
                                 10'000'000'000'000,
                                 100'000'000'000'000,
                                 1'000'000'000'000'000,
                                 10'000'000'000'000'000,
                                 100'000'000'000'000'000,
                                 1'000'000'000'000'000'000};
constexpr int kMaximoDigitos = 18;  // any 18-digit count fits 64 bits

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "1.234.567" from "1234567".
QString ConPuntos(const QString& digitos) {
    QString r;
    r.reserve(digitos.size() + digitos.size() / 3);
    for (int i = 0; i < digitos.size(); ++i) {
        // A dot goes before digit i when the digits from i to the end are a multiple of three: for
        // "1234567" (7 digits), i=1 leaves 6 and i=4 leaves 3, giving "1.234.567".
        if (i > 0 && (digitos.size() - i) % 3 == 0) r += QLatin1Char('.');
        r += digitos[i];
    }
    return r;
}

QString Entre(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

}  // namespace

// On any failure the count stays 0 and false is returned; the sign is put back only at the end, so
// every rounding below works on the magnitude.
bool AUnidades(double valor, int decimales, qint64* unidades, Mitad mitad) {
    *unidades = 0;
    // More than 18 decimals would index past kPotencias.
    if (!std::isfinite(valor) || decimales < 0 || decimales > kMaximoDigitos) return false;
    if (valor == 0) return true;
    // A value below 2^31 with at most two decimals, scaled, is within 1e-4
    // of its shortest text scaled: when it is more than 1e-3 from a half
    // unit both round alike, and the text need not be written (a ledger
    // reads thousands of amounts).
    if (decimales <= 2 && std::fabs(valor) < 2147483648.0) {
        // Example: 12.3 with one decimal gives x near 123 and resto near 0, far from a half, so
        // the count is 123 without writing any text.
        const double x = std::fabs(valor) * double(kPotencias[decimales]);
        const double abajo = std::floor(x);
        const double resto = x - abajo;
        if (std::fabs(resto - 0.5) > 1e-3) {
            const qint64 n = static_cast<qint64>(abajo) + (resto > 0.5 ? 1 : 0);
            *unidades = valor < 0 ? -n : n;
            return true;
        }
    }
    // The shortest text that reads back as this value: "d.ddddde±x".
    char texto[64];
    // Example: 2.665 gives "2.665e+00": the digits are "2665" and the exponent is 0.
    const auto r = std::to_chars(texto, texto + sizeof texto, std::fabs(valor), std::chars_format::scientific);
    if (r.ec != std::errc()) return false;
    const std::string_view t(texto, static_cast<size_t>(r.ptr - texto));
    const size_t e = t.find('e');
    std::string digitos;
    for (char c : t.substr(0, e))
        if (c != '.') digitos += c;
    const int exponente = std::stoi(std::string(t.substr(e + 1)));
    // valor × 10^decimales = dígitos × 10^corrimiento
    const int corrimiento = exponente - static_cast<int>(digitos.size() - 1) + decimales;
    std::string enteros;
    std::string resto;
    if (corrimiento >= 0) {
        enteros = digitos + std::string(static_cast<size_t>(corrimiento), '0');
    } else {
        // For 2.665: quedan = 4 - 1 = 3, so enteros is "266" and resto is "5".
        const int quedan = static_cast<int>(digitos.size()) + corrimiento;
        if (quedan > 0) {
            enteros = digitos.substr(0, static_cast<size_t>(quedan));
            resto = digitos.substr(static_cast<size_t>(quedan));
        } else {
            // The value is below one unit: 0.004 with 2 decimals gives exponent -3, corrimiento
            // -1, quedan 0 and resto "4", so the count rounds to 0.
            resto = std::string(static_cast<size_t>(-quedan), '0') + digitos;
        }
    }
    const size_t primero = enteros.find_first_not_of('0');
    enteros = primero == std::string::npos ? std::string() : enteros.substr(primero);
    // A whole part longer than 18 digits cannot be built in qint64; FormatoNumero then falls back
    // to the binary spelling.
    if (static_cast<int>(enteros.size()) > kMaximoDigitos) return false;
    qint64 n = 0;
    for (char c : enteros) n = n * 10 + (c - '0');
    if (!resto.empty()) {
        bool arriba = false;
        if (resto[0] > '5') {
            arriba = true;
        } else if (resto[0] == '5') {
            const bool justoMitad = resto.find_first_not_of('0', 1) == std::string::npos;
            // A 5 rounds up when any nonzero digit follows it, or with LejosDeCero, or when n is
            // odd. For 2.665, APar keeps the even 266 and LejosDeCero gives 267. For 2.675, both
            // give 268.
            arriba = !justoMitad || mitad == Mitad::LejosDeCero || (n % 2 == 1);
        }
        if (arriba) ++n;
    }
    if (n >= kPotencias[kMaximoDigitos] * 9) return false;
    *unidades = valor < 0 ? -n : n;
    return true;
}

QString FormatoUnidades(qint64 unidades, int decimales) {
    decimales = std::clamp(decimales, 0, kMaximoDigitos);
    // The magnitude as unsigned, so the most negative count has one too.
    const quint64 magnitud = unidades < 0 ? quint64(0) - quint64(unidades) : quint64(unidades);
    const quint64 escala = static_cast<quint64>(kPotencias[decimales]);
    // Written from the right into one buffer (lists format thousands of
    // these): the decimals, the comma, the whole part in groups of three
    // with dots, the sign; one string made at the end.
    char16_t b[64];
    int i = 64;
    quint64 resto = magnitud % escala;
    // The decimals are written lowest first and keep their zeros: 1205 units with 2 decimals
    // leaves resto 5 and writes "05", giving "12,05".
    for (int d = 0; d < decimales; ++d, resto /= 10) b[--i] = char16_t(u'0' + resto % 10);
    if (decimales > 0) b[--i] = u',';
    quint64 enteros = magnitud / escala;
    // The loop runs at least once, so a zero whole part still writes "0" (5 units become "0,05").
    // A dot goes in every three digits: 123456789 units become "1.234.567,89". The 64 slots hold
    // the longest case, 20 digits, 6 dots, a comma, 18 decimals and a sign.
    for (int n = 0; n == 0 || enteros > 0; ++n, enteros /= 10) {
        if (n > 0 && n % 3 == 0) b[--i] = u'.';
        b[--i] = char16_t(u'0' + enteros % 10);
    }
    if (unidades < 0) b[--i] = u'-';
    return QString(reinterpret_cast<const QChar*>(b + i), 64 - i);
}

QString FormatoNumero(double valor, int decimales) {
    if (!std::isfinite(valor)) valor = 0;
    qint64 u = 0;
    // AUnidades fails only on counts beyond 18 digits or on decimals outside 0 to 18; a non-finite
    // value was already turned into 0.
    if (AUnidades(valor, decimales, &u)) return FormatoUnidades(u, decimales);
    // Beyond 64 bits: the digits as the binary value spells them.
    QString t = ConPuntos(QString::number(std::fabs(valor), 'f', 0));
    // The fallback shows the decimals as zeros: 1e20 with 2 decimals is written as its digits with
    // dots, then ",00".
    if (decimales > 0) t += QLatin1Char(',') + QString(decimales, QLatin1Char('0'));
    return valor < 0 ? QLatin1Char('-') + t : t;
}

QString FormatoMonto(double valor) { return FormatoNumero(valor, 2); }
QString FormatoCantidad(double valor) { return FormatoNumero(valor, 0); }

double LeoNumero(const QString& texto, bool* ok) {
    QString t = texto.trimmed();
    // Every dot is dropped as a thousands dot, and the comma then becomes the decimal point:
    // "1.234,5" reads 1234.5, and "1.5" reads 15.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool bien = false;
    double v = t.isEmpty() ? 0.0 : t.toDouble(&bien);
    // Empty or unreadable text, or a non-finite result, gives 0 with ok false.
    if (!bien || !std::isfinite(v)) v = 0.0, bien = false;
    if (ok) *ok = bien;
    return v;
}

QString TextoNumero(double valor) {
    if (!std::isfinite(valor)) valor = 0;
    if (valor == std::floor(valor) && std::fabs(valor) < 9.0e15)
        return TextoNumero(static_cast<qint64>(valor));
    QString t = QString::number(valor, 'g', 15);
    // A value that is not negative gets a blank where a negative has its "-", so both kinds are
    // the same width. A whole value below 9e15 goes through the integer overload; any other value
    // may come out with an exponent from the 'g' form.
    return valor < 0 ? t : QLatin1Char(' ') + t;
}

QString CifrasGuardadas(const QVariant& valor, bool* entero) {
    if (entero) *entero = false;
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        if (entero) *entero = true;
        return QString::number(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        if (entero) *entero = true;
        return QString::number(valor.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // A real whose value is whole below 2^63 has exactly the digits of
        // that integer; a larger whole one the fewest digits that read back
        // as it; any other is written as it reads back. Never an exponent.
        const double n = valor.toDouble();
        if (std::isfinite(n) && n == std::trunc(n)) {
            if (entero) *entero = true;
            // A whole real at 9.2e18 or beyond is still marked entero, but it falls through to the
            // shortest fixed spelling.
            if (std::fabs(n) < 9.2e18) return QString::number(static_cast<qint64>(n));
        }
        return QString::number(n, 'f', QLocale::FloatingPointShortest);
    }
    default: break;
    }
    const QString texto = valor.toString();
    QStringView t = QStringView(texto).trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
        negativo = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    // A text that is not all digits after its sign comes back as it was stored, untrimmed, and
    // entero stays false.
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return texto;
    qsizetype primera = 0;
    while (primera < t.size() - 1 && t[primera] == QLatin1Char('0')) ++primera;
    const QString cifras = t.mid(primera).toString();
    if (entero) *entero = true;
    // Leading zeros are dropped, but the last digit is kept: "-007" gives "-7", "+12" gives "12"
    // and "-000" gives "0" with no sign.
    return negativo && cifras != QLatin1String("0") ? QLatin1Char('-') + cifras : cifras;
}

QString TextoNumero(qint64 valor) {
    QString t = QString::number(valor);
    return valor < 0 ? t : QLatin1Char(' ') + t;
}

namespace {

double Redondeo(double valor, int decimales, Mitad mitad) {
    qint64 u = 0;
    // A value AUnidades refuses comes back unrounded, except a non-finite one, which becomes 0.
    if (!AUnidades(valor, decimales, &u, mitad)) return std::isfinite(valor) ? valor : 0.0;
    // A whole count divided by an exact power of ten: one correct rounding.
    const double r = static_cast<double>(u) / static_cast<double>(kPotencias[std::clamp(decimales, 0, kMaximoDigitos)]);
    return r == 0 ? 0.0 : r;
}

}  // namespace

double RedondeoPar(double valor, int decimales) { return Redondeo(valor, decimales, Mitad::APar); }

double RedondeoComercial(double valor, int decimales) { return Redondeo(valor, decimales, Mitad::LejosDeCero); }

Centavos ACentavos(double monto) {
    qint64 u = 0;
    // The result of AUnidades is ignored: a count it refuses is left at 0, so a non-finite or huge
    // amount gives 0 cents.
    AUnidades(monto, 2, &u);
    return u;
}

double DeCentavos(Centavos centavos) { return static_cast<double>(centavos) / 100.0; }

QString FormatoCentavos(Centavos centavos) { return FormatoUnidades(centavos, 2); }

// Rounds through a whole count of cents: 2.675 becomes 268 cents and then 2.68.
double RedondeoMonto(double monto) { return DeCentavos(ACentavos(monto)); }

bool Dinero::DeReal(double valor, Dinero* resultado) {
    qint64 c = 0;
    const bool ok = AUnidades(valor, 2, &c);
    // On failure the result is a default Dinero, not a partial value.
    if (resultado) *resultado = ok ? EnCentavos(c) : Dinero();
    return ok;
}

// The maximum is in cents, since LeoCaja compares it with the count of units read.
ReglaCaja CajaMonto(const QString& nombre) { return ReglaCaja{nombre, 2, kMontoMaximo, false, true}; }

ReglaCaja CajaPeso(const QString& nombre, int decimales) {
    // The weight maximum is scaled to the box's units, with at most 6 decimals of scaling: 3
    // decimals give kPesoMaximo × 1000.
    return ReglaCaja{nombre, decimales, kPesoMaximo * kPotencias[std::clamp(decimales, 0, 6)], false, true};
}

// The checks run in this order: empty, sign, format, decimals, limit, zero. The first that fails
// returns a value of 0 and a Spanish message that names the box in quotes.
LecturaCaja LeoCaja(const QString& texto, const ReglaCaja& regla) {
    LecturaCaja l;
    const int decimales = std::clamp(regla.decimales, 0, kMaximoDigitos);
    const QString caja = Entre(regla.nombre);
    auto falla = [&](FallaCaja f, const QString& mensaje) {
        l.valor = 0;
        l.falla = f;
        l.mensaje = mensaje;
        return l;
    };
    QString ejemplo = QStringLiteral("1.234.567");
    // The example shows as many decimals as the box takes: 2 decimals give "1.234.567,89".
    if (decimales > 0) ejemplo += QLatin1Char(',') + QStringLiteral("891234567891234567").left(decimales);
    const QString formato = caja + QStringLiteral(" no es un número válido. Escríbalo así: ") + ejemplo + QLatin1Char('.');

    // Blanks around the number are dropped; anything else stays and is judged.
    int desde = 0, hasta = static_cast<int>(texto.size());
    while (desde < hasta && texto[desde] == QLatin1Char(' ')) ++desde;
    while (hasta > desde && texto[hasta - 1] == QLatin1Char(' ')) --hasta;
    QString t = texto.mid(desde, hasta - desde);
    if (t.isEmpty()) return falla(FallaCaja::Vacia, QStringLiteral("Indique un valor en ") + caja + QLatin1Char('.'));

    // Only a leading "-" counts as a sign; a "+" later fails the format check as a non-digit.
    const bool negativo = t.front() == QLatin1Char('-');
    if (negativo) t.remove(0, 1);
    if (negativo && !regla.negativo) return falla(FallaCaja::Signo, caja + QStringLiteral(" no admite valores negativos."));

    const qsizetype coma = t.indexOf(QLatin1Char(','));
    const QString entera = coma < 0 ? t : t.left(coma);
    const QString fraccion = coma < 0 ? QString() : t.mid(coma + 1);
    if (entera.isEmpty()) return falla(FallaCaja::Formato, formato);
    // ",5" has no whole part and "5," has an empty fraction, so both fail the format check.
    if (coma >= 0 && fraccion.isEmpty()) return falla(FallaCaja::Formato, formato);
    for (QChar c : fraccion)
        if (!EsDigito(c)) return falla(FallaCaja::Formato, formato);

    // The whole part: plain digits, or groups of three after a first group of one to three.
    QString digitos;
    const QStringList grupos = entera.split(QLatin1Char('.'));
    for (int i = 0; i < grupos.size(); ++i) {
        const QString& g = grupos[i];
        if (g.isEmpty()) return falla(FallaCaja::Formato, formato);
        for (QChar c : g)
            if (!EsDigito(c)) return falla(FallaCaja::Formato, formato);
        // With dots, the first group has one to three digits and each later group exactly three:
        // "1.234" reads, while "12.34" and "1234.567" fail. Without dots, any run of digits reads.
        if (grupos.size() > 1 && (i == 0 ? g.size() > 3 : g.size() != 3)) return falla(FallaCaja::Formato, formato);
        digitos += g;
    }
    // Extra decimals fail even when they are zeros: "1,500" in a box of 2 decimals is refused.
    if (fraccion.size() > decimales)
        return falla(FallaCaja::Decimales, decimales == 0 ? caja + QStringLiteral(" no admite decimales.")
                                                           : caja + QStringLiteral(" admite a lo sumo %1 decimales.").arg(decimales));

    const QString limite = regla.negativo ? caja + QStringLiteral(" debe estar entre -%1 y %1.").arg(FormatoUnidades(regla.maximo, decimales))
                                          : caja + QStringLiteral(" no puede ser mayor que %1.").arg(FormatoUnidades(regla.maximo, decimales));
    while (digitos.size() > 1 && digitos.front() == QLatin1Char('0')) digitos.remove(0, 1);
    // Leading zeros were dropped first, so "0007" counts as one digit. Refusing more than 18
    // digits here keeps the count from overflowing while it is built.
    if (digitos.size() + decimales > kMaximoDigitos) return falla(FallaCaja::Limite, limite);
    qint64 valor = 0;
    // The fraction is padded to the box's decimals: "12,5" with 2 decimals becomes "12" followed
    // by "50", that is 1250 units.
    for (QChar c : digitos + fraccion.leftJustified(decimales, QLatin1Char('0'))) valor = valor * 10 + (c.unicode() - '0');
    if (valor > regla.maximo) return falla(FallaCaja::Limite, limite);
    // Zero is judged after the limit; "-0" is zero, and when zero is allowed it gives 0 with no
    // sign.
    if (valor == 0 && !regla.cero)
        return falla(FallaCaja::Cero, regla.negativo ? caja + QStringLiteral(" no puede ser cero.")
                                                     : caja + QStringLiteral(" debe ser mayor que cero."));
    l.valor = negativo ? -valor : valor;
    l.falla = FallaCaja::Ninguna;
    return l;
}

namespace {

// The digits of `magnitud` at the end of `b` (which ends at `fin`), at
// least `minimo` of them with zeros in front, and "-" before them when
// `menos`; returns where the text starts.
char16_t* Cifras(char16_t* fin, quint64 magnitud, int minimo, bool menos) {
    char16_t* i = fin;
    // Zeros fill out the digits to minimo: 42 with a minimo of 8 gives "00000042".
    for (int n = 0; n < minimo || magnitud > 0; ++n, magnitud /= 10) *--i = char16_t(u'0' + magnitud % 10);
    if (menos) *--i = u'-';
    return i;
}

quint64 Magnitud(qint64 n) { return n < 0 ? quint64(0) - quint64(n) : quint64(n); }

}  // namespace

QString NumeroDocumento(qint64 numero, bool local) {
    char16_t b[24];
    // The "-" follows local, not the sign of numero: 42 with local gives "-00000042".
    const char16_t* i = Cifras(b + 24, Magnitud(numero), 8, local);
    return QString(reinterpret_cast<const QChar*>(i), b + 24 - i);
}

QString TextoEntero(qint64 n) {
    char16_t b[24];
    // Magnitud takes the magnitude as unsigned, so qint64's lowest value also has its digits.
    const char16_t* i = Cifras(b + 24, Magnitud(n), 1, n < 0);
    return QString(reinterpret_cast<const QChar*>(i), b + 24 - i);
}

// Only numeric variant types count; a text holding digits is not a number here, though
// CifrasGuardadas reads it as one.
bool EsNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}
