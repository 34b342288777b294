#include "tables/TablaUsosMultiples.h"

#include "platform/BaseDatos.h"
#include "platform/IdentificadorSQL.h"
#include "platform/Reloj.h"

#include <QStringList>
#include <cmath>

namespace TablaUsosMultiples {

CondiciónRemplazo CondiciónRemplazadas(const Remplazo& r) {
    const QString c = kColumnaCorrida;
    CondiciónRemplazo k;
    k.condición = QStringLiteral("%1 = ? AND (%2 IS NULL OR %2 = ? OR %2 < ?").arg(kColumnaEtiqueta, c);
    k.valores = {r.etiqueta, r.corrida, r.anterioresA};
    if (!r.instancia.isEmpty()) {
        k.condición += QStringLiteral(" OR substr(%1, 16, 12) = ?").arg(c);
        k.valores << r.instancia;
    }
    k.condición += QLatin1Char(')');
    return k;
}

void BorroRemplazadas(QSqlDatabase db, const Remplazo& r) {
    const CondiciónRemplazo k = CondiciónRemplazadas(r);
    Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples WHERE ") + k.condición, k.valores);
}

void Inserto(QSqlDatabase db, const Fila& fila) {
    QStringList nombres, marcas;
    QVariantList valores;
    for (const auto& [columna, valor] : fila.Columnas()) {
        nombres << IdentificadorSQL(columna);
        marcas << QStringLiteral("?");
        valores << valor;
    }
    Ejecutar(db,
             QStringLiteral("INSERT INTO UsosMúltiples (%1) VALUES (%2)").arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
             valores);
}

std::optional<qint64> ClaveGuardada(const QVariant& v) {
    if (v.isNull() || v.typeId() == QMetaType::QByteArray) return std::nullopt;
    if (v.typeId() == QMetaType::Double) {
        // A whole REAL that fits 64 bits equals the integer key; 2^63 itself does not fit.
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9223372036854775808.0) return std::nullopt;
        return static_cast<qint64>(d);
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> NúmeroGuardado(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return !v.isNull() && ok ? std::optional<double>(d) : std::nullopt;
}

QTime HoraGuardada(const QVariant& v) {
    if (v.isNull()) return {};
    const QString t = v.toString().trimmed();
    if (t.size() > 10) {
        const QDateTime m = MomentoDeTexto(t);
        if (m.isValid()) return m.time();
    }
    return QTime::fromString(t, t.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

}  // namespace TablaUsosMultiples
