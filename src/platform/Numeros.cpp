/*
 * Formats and reads numbers in the plant's style whatever the locale, and rounds amounts.
 * FormatoNúmero and RedondeoComercial share one rounding: scale the absolute value by 10^decimals,
 * widen it with Ensanchado, add 0.5 and floor, so halves go away from zero. ACentavos rounds on
 * that path, and RedondeoMonto goes through cents and back.
 */
#include "platform/Numeros.h"

#include <cmath>
#include <limits>

namespace {

// A scaled value moved up by a few units in its last place: the error of
// storing a decimal value in binary and scaling it, and no more.
double Ensanchado(double escalado) { return escalado + 8 * (std::nextafter(escalado, HUGE_VAL) - escalado); }

// The decimal digits of |valor| rounded half away from zero.
QString DígitosSinSigno(double valor, int decimales, qint64* parteEntera, QString* parteDecimal) {
    const double escala = std::pow(10.0, decimales);
    // Round on a value widened by a few units of its last place, so 2.675
    // (stored as 2.67499...) rounds as written.
    double escalado = std::fabs(valor) * escala;
    double redondo = std::floor(Ensanchado(escalado) + 0.5);
    if (!(redondo < 9.0e18)) {
        // Beyond 64 bits: the whole digits of the value, no decimals to round.
        *parteEntera = std::numeric_limits<qint64>::max();
        *parteDecimal = decimales > 0 ? QString(decimales, QLatin1Char('0')) : QString();
        return QString::number(std::floor(std::fabs(valor)), 'f', 0);
    }
    qint64 entero = static_cast<qint64>(redondo);
    // Example: 1234.05 with 2 decimals gives redondo 123405, ent 1234 and dec 5, which
    // rightJustified pads to "05".
    qint64 ent = decimales > 0 ? entero / static_cast<qint64>(escala) : entero;
    qint64 dec = decimales > 0 ? entero % static_cast<qint64>(escala) : 0;
    *parteEntera = ent;
    *parteDecimal = decimales > 0 ? QString::number(dec).rightJustified(decimales, QLatin1Char('0')) : QString();
    return QString::number(ent);
}

}  // namespace

QString FormatoNúmero(double valor, int decimales) {
    if (!std::isfinite(valor)) valor = 0;
    qint64 ent = 0;
    QString dec;
    QString dígitos = DígitosSinSigno(valor, decimales, &ent, &dec);
    QString conPuntos;
    for (int i = 0; i < dígitos.size(); ++i) {
        // A dot goes where the digits left form a multiple of three: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (dígitos.size() - i) % 3 == 0) conPuntos += QLatin1Char('.');
        conPuntos += dígitos[i];
    }
    QString texto = conPuntos;
    if (decimales > 0) texto += QLatin1Char(',') + dec;
    // A value that rounds to all zeros loses its sign: -0.004 with 2 decimals shows "0,00".
    const bool cero = ent == 0 && (dec.isEmpty() || dec.count(QLatin1Char('0')) == dec.size());
    if (valor < 0 && !cero) texto.prepend(QLatin1Char('-'));
    return texto;
}

QString FormatoMonto(double valor) { return FormatoNúmero(valor, 2); }
QString FormatoCantidad(double valor) { return FormatoNúmero(valor, 0); }

double LeoNúmero(const QString& texto, bool* ok) {
    QString t = texto.trimmed();
    // Every dot is dropped, so "1.5" reads as 15.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool bien = false;
    // Empty text returns 0 with *ok false, as does unreadable or infinite text.
    double v = t.isEmpty() ? 0.0 : t.toDouble(&bien);
    if (!bien || !std::isfinite(v)) v = 0.0, bien = false;
    if (ok) *ok = bien;
    return v;
}

QString TextoNúmero(double valor) {
    if (!std::isfinite(valor)) valor = 0;
    // Whole values below 9e15 print through the integer overload without a decimal point: 12.0
    // gives " 12".
    if (valor == std::floor(valor) && std::fabs(valor) < 9.0e15)
        return TextoNúmero(static_cast<qint64>(valor));
    QString t = QString::number(valor, 'g', 15);
    return valor < 0 ? t : QLatin1Char(' ') + t;
}

QString TextoNúmero(qint64 valor) {
    QString t = QString::number(valor);
    return valor < 0 ? t : QLatin1Char(' ') + t;
}

double RedondeoPar(double valor, int decimales) {
    const double escala = std::pow(10.0, decimales);
    // nearbyint follows the current rounding mode, which defaults to nearest-even: 2.5 gives 2 and
    // 3.5 gives 4.
    return std::nearbyint(valor * escala) / escala;
}

double RedondeoComercial(double valor, int decimales) {
    const double escala = std::pow(10.0, decimales);
    double escalado = std::fabs(valor) * escala;
    double r = std::floor(Ensanchado(escalado) + 0.5) / escala;
    return valor < 0 ? -r : r;
}

Centavos ACentavos(double monto) {
    if (!std::isfinite(monto)) return 0;
    // llround only absorbs the float error left by the multiplication by 100; the rounding itself
    // happens in RedondeoComercial.
    return static_cast<Centavos>(std::llround(RedondeoComercial(monto, 2) * 100.0));
}

double DeCentavos(Centavos centavos) { return static_cast<double>(centavos) / 100.0; }

double RedondeoMonto(double monto) { return DeCentavos(ACentavos(monto)); }

QString NúmeroDocumento(qint64 número, bool local) {
    // The sign of `número` is dropped before padding, and longer numbers are not cut to eight
    // digits.
    QString t = QString::number(std::llabs(número)).rightJustified(8, QLatin1Char('0'));
    return local ? QLatin1Char('-') + t : t;
}
