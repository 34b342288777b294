/*
 * Turns stored values, which may be NULL, text or fractions, into typed values, and builds the
 * refusal sentences for values a write copies. The plain readers give nothing or an invalid value
 * when a stored value is unusable. Each *Copiado check returns a Copiado holding either the value
 * or one sentence, and RechazoCopiados joins those sentences. The ledger limits are parsed once
 * from the same text constants that the saved queries embed.
 */
#include "tables/ValorGuardado.h"

#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"

#include <QStringList>
#include <cmath>

namespace ValorGuardado {

std::optional<Dinero> Monto(const QVariant& v) {
    Dinero d;
    // Only a stored number is accepted, so a text such as "12" gives nothing, and so does a value
    // Dinero::DeReal refuses.
    if (!EsNumero(v) || !Dinero::DeReal(v.toDouble(), &d)) return std::nullopt;
    return d;
}

std::optional<double> Numero(const QVariant& v) {
    bool ok = false;
    // Unlike Monto, a text that converts is accepted: "12.5" gives 12.5, while "12,5" fails the
    // conversion and gives nothing.
    const double d = v.toDouble(&ok);
    return !v.isNull() && ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> Clave(const QVariant& v) {
    if (v.isNull() || v.typeId() == QMetaType::QByteArray) return std::nullopt;
    // A number is a key when it holds a whole number of 64 bits exactly (a whole REAL equals the integer key).
    if (EsNumero(v)) return EnteroGuardado(v);
    // A text is parsed whole, so "42" gives 42 and "4.2" gives nothing.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QTime Hora(const QVariant& v) {
    if (v.isNull()) return {};
    const QString t = v.toString().trimmed();
    // A text longer than 10 characters is tried as a moment such as "2024-03-05 14:07:09".
    // Otherwise 5 characters are read as HH:mm and any other length as HH:mm:ss, so "9:05" gives
    // an invalid time.
    if (t.size() > 10) {
        const QDateTime m = MomentoDeTexto(t);
        if (m.isValid()) return m.time();
    }
    return QTime::fromString(t, t.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

// A text such as "abc" converts to 0, so it counts as unset.
bool Si(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

bool MismoGuardado(const std::optional<QVariant>& a, const std::optional<QVariant>& b, bool mismoLeido) {
    // When either row lacks the stored value, the caller's comparison of the values as read
    // decides.
    return a && b ? Igual(*a, *b) : mismoLeido;
}

bool Igual(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (EsNumero(a) != EsNumero(b)) return false;
    if (!EsNumero(a)) return a.toString() == b.toString();
    // Two integers are compared as qint64, exactly even beyond double precision. If either side is
    // a real, both are compared as doubles, so 2 equals 2.0 and 12 differs from 12.5.
    const bool realA = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Float;
    const bool realB = b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Float;
    if (!realA && !realB) return a.toLongLong() == b.toLongLong();
    return a.toDouble() == b.toDouble();
}

// For example, {3,17} gives "[3,17]", a JSON array; an empty list gives "[]".
QString ListaCodigos(const QList<qint64>& codigos) {
    QStringList textos;
    for (qint64 c : codigos) textos << QString::number(c);
    return QLatin1Char('[') + textos.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString TextoEnRechazo(const QVariant& v, ClaseValor clase) {
    if (EsNumero(v)) return TextoDeValor(v, clase);
    return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
}

double MaximoNumeroLibro() {
    // The static local parses the text once, on first call. The same text goes into the queries'
    // SQL, so the writes' checks and the ledger use the same limit.
    static const double m = kTextoMaximoNumeroLibro.toDouble();
    return m;
}

double MaximoMontoLibro() {
    static const double m = kTextoMaximoMontoLibro.toDouble();
    return m;
}

double TasaMaximaLibro() {
    static const double m = kTextoTasaMaximaLibro.toDouble();
    return m;
}

namespace {

QString PasaDe(const QString& que, const QString& valor, double maximo, ClaseValor clase) {
    return que + QStringLiteral(" es ") + valor + QStringLiteral(", que pasa de ") + TextoDeValor(QVariant(maximo), clase) +
           QLatin1Char('.');
}

// A numeric 0 is not empty; a text counts as empty only when it is blank after trimming.
bool Vacio(const QVariant& v) { return !v.isValid() || v.isNull() || (!EsNumero(v) && v.toString().trimmed().isEmpty()); }

// A number a write copies: finite and not negative; `clase` shows it, `nombre` says what it is not.
Copiado<double> NumeroCopiado(const QVariant& v, const QString& que, ClaseValor clase, const QString& nombre) {
    // The checks run in order: empty, then not a number or not finite (the text "12,5" is "no es"
    // + `nombre`), then negative, then above MaximoNumeroLibro (1e12). Only the first failure is
    // reported.
    if (Vacio(v)) return {std::nullopt, que + QStringLiteral(" está vacío.")};
    const double d = v.toDouble();
    if (!EsNumero(v) || !std::isfinite(d))
        return {std::nullopt, que + QStringLiteral(" es ") + TextoEnRechazo(v, clase) + QStringLiteral(", que no es ") + nombre + QLatin1Char('.')};
    if (d < 0) return {std::nullopt, que + QStringLiteral(" es ") + TextoEnRechazo(v, clase) + QStringLiteral(", que es negativo.")};
    if (d > MaximoNumeroLibro()) return {std::nullopt, PasaDe(que, TextoEnRechazo(v, clase), MaximoNumeroLibro(), clase)};
    return {d, {}};
}

}  // namespace

Copiado<double> MontoCopiado(const QVariant& v, const QString& que) {
    return NumeroCopiado(v, que, ClaseValor::Dinero, QStringLiteral("un monto"));
}

Copiado<double> PesoCopiado(const QVariant& v, const QString& que) {
    return NumeroCopiado(v, que, ClaseValor::Cantidad, QStringLiteral("un peso"));
}

Copiado<qint64> EnteroCopiado(const QVariant& v, const QString& que) {
    if (Vacio(v)) return {std::nullopt, que + QStringLiteral(" está vacío.")};
    // Only a stored number can pass, so the text "5" is refused. A fraction is refused by
    // EnteroGuardado.
    const std::optional<qint64> n = EsNumero(v) ? EnteroGuardado(v) : std::nullopt;
    if (!n)
        return {std::nullopt,
                que + QStringLiteral(" es ") + TextoEnRechazo(v, ClaseValor::Cantidad) + QStringLiteral(", que no es un número entero.")};
    if (*n < 0) return {std::nullopt, que + QStringLiteral(" es ") + TextoEnRechazo(v, ClaseValor::Cantidad) + QStringLiteral(", que es negativo.")};
    return {n, {}};
}

Copiado<qint64> TasaCopiada(const QVariant& v, const QString& que) {
    Copiado<qint64> r = EnteroCopiado(v, que);
    // The limit is checked only once the value is a whole number: 16 passes, while 120 is refused
    // against 100.
    if (r.valor && static_cast<double>(*r.valor) > TasaMaximaLibro())
        return {std::nullopt, PasaDe(que, TextoEnRechazo(v, ClaseValor::Cantidad), TasaMaximaLibro(), ClaseValor::Cantidad)};
    return r;
}

Copiado<double> TotalLineaCopiado(double precio, double kilos, const QString& que) {
    // The absolute value is checked, so a negative total within range passes. For example, price
    // 2e6 × 1e5 kg = 2e11 is above 99999999999.99 and is refused.
    const double total = precio * kilos;
    if (!std::isfinite(total) || std::fabs(total) > MaximoMontoLibro())
        return {std::nullopt, PasaDe(que, TextoDeValor(QVariant(total), ClaseValor::Dinero), MaximoMontoLibro(), ClaseValor::Dinero)};
    return {total, {}};
}

Copiado<qint64> ClaveCopiada(const QVariant& v, const QString& que, const QString& deQuien) {
    // `deQuien` follows `que`: "El vendedor del cliente LA GRANJA está vacío."
    if (Vacio(v)) return {std::nullopt, que + QLatin1Char(' ') + deQuien + QStringLiteral(" está vacío.")};
    const std::optional<qint64> k = Clave(v);
    if (!k)
        return {std::nullopt, que + QLatin1Char(' ') + deQuien + QStringLiteral(" es ") + TextoEnRechazo(v, ClaseValor::CodigoRegistro) +
                                  QStringLiteral(", que no es un código.")};
    return {k, {}};
}

Copiado<bool> MarcaCopiada(const QVariant& v, const QString& que) {
    const std::optional<bool> m = MarcaGuardada(v);
    if (!m) return {std::nullopt, que + QStringLiteral(" es ") + TextoEnRechazo(v, ClaseValor::Marca) + QStringLiteral(", que no es una marca.")};
    return {m, {}};
}

QString RechazoCopiados(const QStringList& frases) {
    // An empty list gives an empty string, which means the write has no refusal.
    return frases.isEmpty() ? QString() : frases.join(QLatin1Char(' ')) + QStringLiteral(" Por favor verifique.");
}

}  // namespace ValorGuardado
