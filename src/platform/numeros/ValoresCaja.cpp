/*
 * Converts between stored values and the text of boxes in the plant's format, and reads stored
 * dates, whole numbers and flags. TextoDeValor chooses decimals and thousands dots per ClaseValor
 * and hands numbers to TextoNumeroEntero. That function only regroups a number's shortest decimal
 * text, so nothing is rounded. ValorDeTexto goes the other way for typed number boxes. Dates are
 * either day counts from 1899-12-30, checked by DiasContados and split by DiaDeCuenta and
 * HoraDeCuenta, or "yyyy-MM-dd" / "dd/MM/yyyy" texts that DiaGuardado reads with NumeroDeDigitos.
 */
#include "platform/numeros/ValoresCaja.h"

#include "platform/numeros/Numeros.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// "1234567" becomes "1.234.567".
QString Miles(const QString& digitos) {
    QString r;
    const int n = digitos.size();
    for (int i = 0; i < n; ++i) {
        // A dot goes before each digit whose remaining count is a multiple of three, except the
        // first: with n = 7, dots go before i = 1 and i = 4. The text must be digits only; callers
        // strip the sign first.
        if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char('.');
        r += digitos[i];
    }
    return r;
}

}  // namespace

int NumeroDeDigitos(const QString& t, qsizetype desde, int n) {
    int v = 0;
    for (qsizetype i = desde; i < desde + n; ++i) {
        const char16_t c = t[i].unicode();
        // A sign or a blank also gives -1, so "-1" never reads as a number.
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

namespace {
const QDate kDiaCero(1899, 12, 30);
}  // namespace

std::optional<double> DiasContados(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    double dias = 0;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: dias = valor.toDouble(); break;
    default: {
        // Five digits, then nothing or "." and digits: the text SQLite keeps
        // of such a number in a text column.
        const QString t = valor.toString();
        if (t.size() < 5 || NumeroDeDigitos(t, 0, 5) < 0) return std::nullopt;
        if (t.size() > 5) {
            // "45000." alone is refused, and so are six digits such as "123456", since t[5] must
            // be the point.
            if (t.size() == 6 || t[5] != QLatin1Char('.')) return std::nullopt;
            for (qsizetype i = 6; i < t.size(); ++i)
                if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return std::nullopt;
        }
        bool ok = false;
        dias = t.toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    }
    // The upper bound is the day after kUltimoDiaContado, so a time on the last day (99999.75)
    // still passes.
    if (!std::isfinite(dias) || dias < double(kPrimerDiaContado) || dias >= double(kUltimoDiaContado + 1)) return std::nullopt;
    return dias;
}

QDate DiaDeCuenta(double dias) { return kDiaCero.addDays(qint64(std::floor(dias))); }

QTime HoraDeCuenta(double dias) {
    const double fraccion = dias - std::floor(dias);
    // A fraction just below 1 rounds to 86400 seconds, which would wrap to midnight. The clamp
    // keeps it at 23:59:59; 0.5 gives 43200 seconds, 12:00:00.
    const int segundos = std::min(int(std::lround(fraccion * 86400.0)), 86399);
    return QTime(0, 0).addSecs(segundos);
}

qint64 CuentaDeDia(const QDate& dia) { return kDiaCero.daysTo(dia); }

QDate DiaGuardado(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    if (const auto dias = DiasContados(valor)) return DiaDeCuenta(*dias);
    const QString t = valor.toString();
    // What follows the day, if anything, is a time: it starts with a blank or a "T".
    if (t.size() < 10 || (t.size() > 10 && t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T'))) return {};
    int a = -1, m = -1, d = -1;
    if (t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        a = NumeroDeDigitos(t, 0, 4);
        m = NumeroDeDigitos(t, 5, 2);
        d = NumeroDeDigitos(t, 8, 2);
    } else if (t[2] == QLatin1Char('/') && t[5] == QLatin1Char('/')) {
        d = NumeroDeDigitos(t, 0, 2);
        m = NumeroDeDigitos(t, 3, 2);
        a = NumeroDeDigitos(t, 6, 4);
    }
    // A month or day out of range, such as "2026-13-01", still reaches QDate, which gives an
    // invalid date.
    if (a < 0 || m < 0 || d < 0) return {};
    return QDate(a, m, d);
}

QString TextoNumeroEntero(const QVariant& valor, int decimales, bool miles) {
    QString plano;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        if (!std::isfinite(d)) return valor.toString();
        // Shortest round-trip digits with no exponent: 2e6 gives "2000000" and 12.345 gives
        // "12.345".
        plano = QString::number(d, 'f', QLocale::FloatingPointShortest);
        break;
    }
    case QMetaType::LongLong: plano = QString::number(valor.toLongLong()); break;
    case QMetaType::ULongLong: plano = QString::number(valor.toULongLong()); break;
    default: plano = QString::number(valor.toLongLong()); break;
    }
    QString signo;
    if (plano.startsWith(QLatin1Char('-'))) {
        signo = QStringLiteral("-");
        plano.remove(0, 1);
    }
    const int punto = plano.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? plano : plano.left(punto);
    QString fraccion = punto < 0 ? QString() : plano.mid(punto + 1);
    while (fraccion.size() < decimales) fraccion += QLatin1Char('0');
    QString r = signo + (miles ? Miles(entera) : entera);
    if (!fraccion.isEmpty()) r += QLatin1Char(',') + fraccion;
    return r;
}

QString TextoDeValor(const QVariant& valor, ClaseValor clase) {
    if (!valor.isValid() || valor.isNull()) return {};
    // A value that is not a number shows as stored, whatever the box.
    if (!EsNumero(valor)) return valor.toString();
    switch (clase) {
    case ClaseValor::Dinero: return TextoNumeroEntero(valor, 2, true);
    case ClaseValor::Cantidad:
    case ClaseValor::Cuenta: return TextoNumeroEntero(valor, 0, true);
    case ClaseValor::Porcentaje: return TextoNumeroEntero(valor, 2, false);
    case ClaseValor::Digitos: return TextoNumeroEntero(valor, 0, false);
    case ClaseValor::Marca:
        // Only 1 and 0 are the flag's two states; 2, -1 or 0,5 show as stored,
        // so a box never shows one of its states for a value that is neither.
        if (valor.toDouble() == 1 || valor.toDouble() == 0) return valor.toDouble() != 0 ? QStringLiteral("1") : QStringLiteral("0");
        return TextoNumeroEntero(valor, 0, false);
    case ClaseValor::CodigoRegistro:
    case ClaseValor::Texto:
    case ClaseValor::Fecha: break;
    }
    // A number in a code or text box: its plain digits, never an exponent.
    const QString t = TextoNumeroEntero(valor, 0, false);
    QString r = t;
    r.replace(QLatin1Char(','), QLatin1Char('.'));
    return r;
}

QVariant ValorDeTexto(const QString& texto, ClaseValor clase) {
    switch (clase) {
    case ClaseValor::Dinero:
    case ClaseValor::Cantidad:
    case ClaseValor::Cuenta:
    case ClaseValor::Porcentaje:
    case ClaseValor::Digitos: {
        // The first alternative takes dots in groups of three ("1.234.567,89"); the second takes
        // plain digits ("1234567,89"). "1.23" matches neither.
        static const QRegularExpression oficina(QStringLiteral("^\\s*-?[0-9]{1,3}(\\.[0-9]{3})*(,[0-9]+)?\\s*$|^\\s*-?[0-9]+(,[0-9]+)?\\s*$"));
        // Text that is not a plant number is returned as typed, so the column's own check names
        // it.
        if (!oficina.match(texto).hasMatch()) return texto;
        QString plano = texto.trimmed();
        plano.remove(QLatin1Char('.'));
        plano.replace(QLatin1Char(','), QLatin1Char('.'));
        return plano;
    }
    case ClaseValor::Texto:
    case ClaseValor::CodigoRegistro:
    case ClaseValor::Fecha:
    case ClaseValor::Marca: break;
    }
    return texto;
}

std::optional<qint64> EnteroGuardado(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull() || !EsNumero(valor)) return std::nullopt;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // 2^63 and beyond, a fraction, an infinity: no whole number of 64 bits.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9223372036854775808.0) return std::nullopt;
        return static_cast<qint64>(d);
    }
    case QMetaType::ULongLong:
        // An unsigned value above the largest qint64 has no 64-bit signed whole number.
        if (valor.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(valor.toULongLong());
    default: return valor.toLongLong();
    }
}

std::optional<bool> MarcaGuardada(const QVariant& valor) {
    // NULL counts as a clear flag, not as none.
    if (!valor.isValid() || valor.isNull()) return false;
    if (EsNumero(valor)) return valor.toDouble() != 0;
    if (valor.typeId() == QMetaType::Bool) return valor.toBool();
    const QString t = valor.toString().trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    // Uses the "." decimal point: "1" is set, "0.0" is clear, and "X" is none.
    const double d = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d != 0;
}
