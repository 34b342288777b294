#include "platform/numeros/NumeroPlano.h"

#include <QLocale>

#include <cmath>

QString NumeroPlano(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    // A whole value below 10^15 is written with all its digits either way;
    // the integer conversion skips the slow fifteen-digit formatting.
    if (std::fabs(valor) < 1e15 && valor == std::trunc(valor)) return QString::number(static_cast<qint64>(valor));
    QString t = QString::number(valor, 'g', 15);
    // Very small or large values are written without an exponent, with the
    // same fifteen significant digits.
    if (t.contains(QLatin1Char('e'))) t = QString::number(t.toDouble(), 'f', QLocale::FloatingPointShortest);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

QString NumeroPlano(const QVariant& valor) { return valor.isNull() ? QString() : NumeroPlano(valor.toDouble()); }

