#include "reports/Preparacion.h"

#include "core/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/RecorridoFilas.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <cmath>
#include <map>
#include <memory>

void FilaUsos::Fijo(const QString& columna, const QVariant& valor) {
    for (auto& c : columnas_)
        if (c.first == columna) {
            c.second = valor;
            return;
        }
    columnas_.push_back({columna, valor});
}

QVariant FilaUsos::Valor(const QString& columna) const {
    for (const auto& c : columnas_)
        if (c.first == columna) return c.second;
    return {};
}

bool FilaUsos::Tiene(const QString& columna) const {
    for (const auto& c : columnas_)
        if (c.first == columna) return true;
    return false;
}

namespace {
// Rows written between two reports of progress.
constexpr int kLoteAvance = 200;

// "modulo.UsosMúltiples" -> modulo."UsosMúltiples"
QString TablaCalificada(const QString& tabla) {
    const int punto = tabla.indexOf(QLatin1Char('.'));
    if (punto < 0) return Nombre(tabla);
    return tabla.left(punto) + QLatin1Char('.') + Nombre(tabla.mid(punto + 1));
}
}  // namespace

void EscriboFilasUsos(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QVector<FilaUsos>& filas,
                      const AvanceStaging& avance) {
    const QString t = TablaCalificada(tabla);
    const int total = static_cast<int>(filas.size());
    if (avance) avance(0, total);
    int hechos = 0;
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE EncabezadoTexto11 = ?").arg(t), {etiqueta});
    std::map<QString, std::unique_ptr<SentenciaRepetida>> sentencias;
    for (const FilaUsos& f : filas) {
        QStringList nombres, marcas;
        QVariantList valores;
        for (const auto& [columna, valor] : f.Columnas()) {
            if (columna == QStringLiteral("EncabezadoTexto11")) continue;
            nombres << Nombre(columna);
            marcas << QStringLiteral("?");
            valores << valor;
        }
        nombres << QStringLiteral("EncabezadoTexto11");
        marcas << QStringLiteral("?");
        valores << etiqueta;
        // Rows that set the same columns share one prepared INSERT.
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        auto it = sentencias.find(sql);
        if (it == sentencias.end()) it = sentencias.emplace(sql, std::make_unique<SentenciaRepetida>(db, sql)).first;
        it->second->Correr(valores);
        if (avance && ++hechos % kLoteAvance == 0 && hechos < total) avance(hechos, total);
    }
    if (avance) avance(total, total);
}

QHash<qint64, QSqlRecord> TablaPorCódigo(QSqlDatabase db, const QString& tabla) {
    QHash<qint64, QSqlRecord> r;
    // Read in code order; the first row of a code is the one kept.
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT * FROM %1 ORDER BY Código").arg(Nombre(tabla)))) {
        const qint64 c = f.value(QStringLiteral("Código")).toLongLong();
        if (!r.contains(c)) r.insert(c, f);
    }
    return r;
}

QVariant TextoDeValor(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default: {
        const QString t = v.toString();
        if (t.isEmpty()) return {};
        return t;
    }
    }
}

bool HayCódigo(const QVariant& código) { return !código.isNull() && código.toLongLong() > 0; }

QString HoraDeStaging() { return Ahora().time().toString(QStringLiteral("HH:mm:ss")); }

QString CondiciónSerie(int ámbito, const QString& campo) {
    if (ámbito == 2) return QStringLiteral(" AND %1 = 0").arg(campo);
    if (ámbito == 3) return QStringLiteral(" AND %1 <> 0").arg(campo);
    return {};
}

QString OchoDígitos(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    bool ok = false;
    const QString texto = valor.toString().trimmed();
    const double n = texto.toDouble(&ok);
    if (!ok) return valor.toString();
    const double entero = std::nearbyint(n);
    const QString dígitos = QString::number(static_cast<qint64>(std::fabs(entero))).rightJustified(8, QLatin1Char('0'));
    return entero < 0 ? QLatin1Char('-') + dígitos : dígitos;
}
