#include "tables/DiasGuardados.h"

#include "platform/numeros/ValoresCaja.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/serie/Reloj.h"

#include <QList>
#include <QStringList>
#include <algorithm>

namespace {

// The days of the month a period covers, for the texts beginning "dd/": all
// 31 for a month or more.
QList<int> DiasDelMes(const QDate& desde, const QDate& hasta) {
    QList<int> dias;
    if (desde.isValid() && hasta.isValid() && desde.daysTo(hasta) >= 30) {
        for (int d = 1; d <= 31; ++d) dias << d;
    } else if (desde.isValid() && hasta.isValid()) {
        for (QDate d = desde; d <= hasta; d = d.addDays(1))
            if (!dias.contains(d.day())) dias << d.day();
    }
    return dias;
}

QString DosCifras(int d) { return QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')); }

// "dd/MM/yyyy" read as "yyyy-MM-dd" to compare with the period's days.
QString IsoDeBarras(const QString& columna) {
    return QStringLiteral("substr(%1, 7, 4) || '-' || substr(%1, 4, 2) || '-' || substr(%1, 1, 2)").arg(columna);
}

// The rows of `tabla` whose `columna` holds a text "dd/MM/yyyy" of a day
// from `desde` to `hasta`, as "FROM ... WHERE ..." (the table as hv_d): the
// ranges "dd/" to "dd0" of the days of the month as a list of values, the
// list first (CROSS JOIN keeps that order), one range of the date index per
// day in one branch of the statement. Empty when the period covers no day.
QString DeBarras(const QString& tabla, const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores) {
    const QList<int> dias = DiasDelMes(desde, hasta);
    if (dias.isEmpty()) return {};
    QStringList filas;
    for (const int d : dias) {
        filas << QStringLiteral("(?, ?)");
        const QString dd = DosCifras(d);
        valores << dd + QLatin1Char('/') << dd + QLatin1Char('0');
    }
    const QString c = QStringLiteral("hv_d.") + columna;
    valores << TextoDia(desde) << TextoDia(hasta);
    return QStringLiteral("FROM (VALUES %1) hv_k CROSS JOIN %2 hv_d "
                          "WHERE %3 >= hv_k.column1 AND %3 < hv_k.column2 AND substr(%3, 6, 1) = '/' AND %4 BETWEEN ? AND ?")
        .arg(filas.join(QStringLiteral(", ")), tabla, c, IsoDeBarras(c));
}

// The range of the days stored as a count of days, its values added to
// `valores`; empty when the period holds no such day.
QString RamaCuentas(const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores) {
    // Numbers sort before every text, so one more range over the index
    // finds them; in a text column SQLite keeps them as text, where
    // five-digit counts sort as the numbers do and the range holds, besides
    // them, only texts the check leaves out.
    if (!desde.isValid() || !hasta.isValid()) return {};
    const qint64 primero = std::max(CuentaDeDia(desde), kPrimerDiaContado);
    const qint64 ultimo = std::min(CuentaDeDia(hasta), kUltimoDiaContado);
    if (primero > ultimo) return {};
    valores << primero;
    // Past the last count the bound is a text above every digit: a six-digit
    // bound would sort below the counts' texts.
    if (ultimo < kUltimoDiaContado)
        valores << ultimo + 1;
    else
        valores << QStringLiteral(":");
    return QStringLiteral("%1 >= ? AND %1 < ? AND (typeof(%1) IN ('integer', 'real') OR (typeof(%1) = 'text' AND (length(%1) = 5 OR "
                          "(substr(%1, 6, 1) = '.' AND length(%1) > 6 AND substr(%1, 7) NOT GLOB '*[^0-9]*'))))")
        .arg(columna);
}

}  // namespace

QVector<QString> RamasDias(const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores) {
    QVector<QString> r;
    const QString rango = QStringLiteral("%1 >= ? AND %1 < ?").arg(columna);
    r << CondicionDiasPropia(columna, desde, hasta, valores);
    const QString iso = IsoDeBarras(columna);
    for (const int d : DiasDelMes(desde, hasta)) {
        const QString dd = DosCifras(d);
        r << rango + QStringLiteral(" AND substr(%1, 6, 1) = '/' AND %2 BETWEEN ? AND ?").arg(columna, iso);
        valores << dd + QLatin1Char('/') << dd + QLatin1Char('0') << TextoDia(desde) << TextoDia(hasta);
    }
    if (const QString cuentas = RamaCuentas(columna, desde, hasta, valores); !cuentas.isEmpty()) r << cuentas;
    return r;
}

QString CondicionDias(const QString& clave, const QString& tabla, const QString& columna, const QDate& desde,
                      const QDate& hasta, QVariantList& valores) {
    const QString de = QStringLiteral("SELECT \"Código\" FROM %1 WHERE ").arg(tabla);
    QStringList ramas;
    ramas << de + CondicionDiasPropia(columna, desde, hasta, valores);
    if (const QString barras = DeBarras(tabla, columna, desde, hasta, valores); !barras.isEmpty())
        ramas << QStringLiteral("SELECT hv_d.\"Código\" ") + barras;
    if (const QString cuentas = RamaCuentas(columna, desde, hasta, valores); !cuentas.isEmpty()) ramas << de + cuentas;
    return clave + QStringLiteral(" IN (") + ramas.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
}

QString CondicionDiaFila(const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores) {
    // On one row a range "dd/" to "dd0" holds exactly the texts beginning
    // "dd/" (no character sorts between "/" and "0"; numbers sort before
    // texts, blobs after): the days of the month go in one list.
    QStringList ramas;
    ramas << QLatin1Char('(') + CondicionDiasPropia(columna, desde, hasta, valores) + QLatin1Char(')');
    const QList<int> dias = DiasDelMes(desde, hasta);
    if (!dias.isEmpty()) {
        QStringList marcas;
        for (const int d : dias) {
            marcas << QStringLiteral("?");
            valores << DosCifras(d) + QLatin1Char('/');
        }
        ramas << QStringLiteral("(typeof(%1) = 'text' AND substr(%1, 1, 3) IN (%2) AND substr(%1, 6, 1) = '/' AND %3 BETWEEN ? AND ?)")
                     .arg(columna, marcas.join(QStringLiteral(", ")), IsoDeBarras(columna));
        valores << TextoDia(desde) << TextoDia(hasta);
    }
    if (const QString cuentas = RamaCuentas(columna, desde, hasta, valores); !cuentas.isEmpty())
        ramas << QLatin1Char('(') + cuentas + QLatin1Char(')');
    return QLatin1Char('(') + ramas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString CompuestaPorDias(const QString& consulta, const QString& columna, const QDate& desde, const QDate& hasta,
                         QVariantList& valores) {
    QStringList ramas;
    for (const QString& c : RamasDias(columna, desde, hasta, valores)) ramas << consulta + QStringLiteral(" AND (") + c + QLatin1Char(')');
    return ramas.join(QStringLiteral(" UNION ALL "));
}

QString CompuestaPropiaYOtras(const QString& consulta, const QVariantList& valoresConsulta, const QString& clave,
                              const QString& tabla, const QString& columna, const QDate& desde, const QDate& hasta,
                              QVariantList& valores) {
    QVariantList deRamas;
    const QVector<QString> ramas = RamasDias(columna, desde, hasta, deRamas);
    // The first range is the program's own shape; each range's values are
    // its "?" in order.
    const qsizetype propios = ramas.front().count(QLatin1Char('?'));
    QString sql = consulta + QStringLiteral(" AND (") + ramas.front() + QLatin1Char(')');
    valores << valoresConsulta << deRamas.mid(0, propios);
    const QString de = QStringLiteral("SELECT \"Código\" FROM %1 WHERE ").arg(tabla);
    QStringList otras;
    for (qsizetype i = 1; i < ramas.size(); ++i) otras << de + ramas[i];
    sql += QStringLiteral(" UNION ALL ") + consulta + QStringLiteral(" AND ") + clave + QStringLiteral(" IN (") +
           otras.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
    valores << valoresConsulta << deRamas.mid(propios);
    return sql;
}

QString CondicionDiasPropia(const QString& columna, const QDate& desde, const QDate& hasta, QVariantList& valores) {
    // "yyyy-MM-dd" alone or followed by a time (a blank or a "T" after the day).
    valores << TextoDia(desde) << TextoDia(hasta.addDays(1));
    return QStringLiteral("%1 >= ? AND %1 < ? AND (length(%1) = 10 OR substr(%1, 11, 1) IN (' ', 'T'))").arg(columna);
}

QString HayDiasOtrasFormas(const QString& tabla, const QString& columna, const QDate& desde, const QDate& hasta,
                           QVariantList& valores) {
    // The same ranges as RamasDias's other shapes, in a statement a fraction
    // of their size (the days "dd/" in one subquery, DeBarras).
    QStringList otras;
    if (const QString barras = DeBarras(tabla, columna, desde, hasta, valores); !barras.isEmpty())
        otras << QStringLiteral("EXISTS (SELECT 1 ") + barras + QLatin1Char(')');
    if (const QString cuentas = RamaCuentas(columna, desde, hasta, valores); !cuentas.isEmpty())
        otras << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(tabla, cuentas);
    return otras.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + otras.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

bool HayDiasEnOtrasFormas(QSqlDatabase db, const QString& tabla, const QString& columna, const QDate& desde, const QDate& hasta) {
    QVariantList valores;
    const QString otras = HayDiasOtrasFormas(tabla, columna, desde, hasta, valores);
    bool hay = false;
    RecorroFilas(db, QStringLiteral("SELECT ") + otras, valores, [&hay](const FilaSQL& f) { hay = f.Entero(0) != 0; });
    return hay;
}

bool PuedeSerDiaOtraForma(const QVariant& fecha, const QDate& desde, const QDate& hasta) {
    if (!desde.isValid() || !hasta.isValid() || !fecha.isValid() || fecha.isNull()) return false;
    // A count of days: the range of counts, a day wider on each side.
    const qint64 primero = CuentaDeDia(desde) - 1, ultimo = CuentaDeDia(hasta) + 1;
    switch (fecha.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: {
        const double c = fecha.toDouble();
        return c >= double(primero) && c <= double(ultimo);
    }
    case QMetaType::QByteArray: return false;  // blobs sort after every bound and are no text
    case QMetaType::QString: break;
    default: return true;
    }
    const QString t = fecha.toString();
    // SQLite counts characters where QString counts UTF-16 units: a pair
    // of them moves every place the ranges test.
    for (const QChar c : t)
        if (c.isSurrogate()) return true;
    // "dd/MM/yyyy": the day it reads as, compared as the ranges do, by text.
    if (t.size() > 5 && t[5] == QLatin1Char('/')) {
        const QString iso = t.mid(6, 4) + QLatin1Char('-') + t.mid(3, 2) + QLatin1Char('-') + t.left(2);
        if (iso >= TextoDia(desde) && iso <= TextoDia(hasta)) return true;
    }
    // A count of days in a text: five characters, or five and a fraction.
    if (t.size() == 5 || (t.size() > 6 && t[5] == QLatin1Char('.'))) {
        bool digitos = true;
        for (int i = 0; i < 5; ++i) digitos = digitos && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9');
        if (!digitos) return true;
        const qint64 n = t.left(5).toLongLong();
        return n >= primero && n <= ultimo;
    }
    return false;
}

QString CondicionDiasPreguntada(QSqlDatabase db, const QString& clave, const QString& tabla, const QString& columna,
                                const QString& columnaFila, const QDate& desde, const QDate& hasta, QVariantList& valores) {
    if (HayDiasEnOtrasFormas(db, tabla, columna, desde, hasta))
        return CondicionDias(clave, tabla, columna, desde, hasta, valores);
    return QLatin1Char('(') + CondicionDiasPropia(columnaFila, desde, hasta, valores) + QLatin1Char(')');
}

QString CondicionDiasDesde(const QString& clave, const QString& tabla, const QString& columna, const QDate& desde,
                           QVariantList& valores) {
    return CondicionDias(clave, tabla, columna, desde, kDiaSinFin, valores);
}

QString TextoDiaSQL(const QString& columna) {
    return QStringLiteral(
               "(CASE WHEN substr(%1, 3, 1) = '/' THEN substr(%1, 1, 10) "
               "WHEN typeof(%1) IN ('integer', 'real') OR (typeof(%1) = 'text' AND substr(%1, 1, 5) NOT GLOB '*[^0-9]*' AND "
               "(length(%1) = 5 OR (substr(%1, 6, 1) = '.' AND length(%1) > 6 AND substr(%1, 7) NOT GLOB '*[^0-9]*'))) "
               "THEN CASE WHEN CAST(%1 AS REAL) >= %2 AND CAST(%1 AS REAL) < %3 "
               "THEN strftime('%d/%m/%Y', julianday('1899-12-30') + CAST(%1 AS REAL)) END "
               "WHEN substr(%1, 5, 1) = '-' THEN strftime('%d/%m/%Y', %1) END)")
        .arg(columna)
        .arg(kPrimerDiaContado)
        .arg(kUltimoDiaContado + 1);
}

QString DiaSQL(const QString& columna) {
    // A text's day only when it is a day of the calendar and what follows it,
    // if anything, is a time of day: date() with a modifier moves 30
    // February into March and gives no day for 25:99, so the day it gives
    // must be the one written. "dd/MM/yyyy" is read as the program's text.
    const auto escrito = [](const QString& t) {
        return QStringLiteral("CASE WHEN date(%1, '+0 days') = substr(%1, 1, 10) THEN substr(%1, 1, 10) END").arg(t);
    };
    const QString iso =
        QStringLiteral("(substr(%1, 7, 4) || '-' || substr(%1, 4, 2) || '-' || substr(%1, 1, 2) || substr(%1, 11))").arg(columna);
    return QStringLiteral(
               "(CASE WHEN substr(%1, 3, 1) = '/' THEN %4 "
               "WHEN typeof(%1) IN ('integer', 'real') OR (typeof(%1) = 'text' AND substr(%1, 1, 5) NOT GLOB '*[^0-9]*' AND "
               "(length(%1) = 5 OR (substr(%1, 6, 1) = '.' AND length(%1) > 6 AND substr(%1, 7) NOT GLOB '*[^0-9]*'))) "
               "THEN CASE WHEN CAST(%1 AS REAL) >= %2 AND CAST(%1 AS REAL) < %3 "
               "THEN date(julianday('1899-12-30') + CAST(%1 AS REAL)) END "
               "WHEN substr(%1, 5, 1) = '-' THEN %5 END)")
        .arg(columna)
        .arg(kPrimerDiaContado)
        .arg(kUltimoDiaContado + 1)
        .arg(escrito(iso), escrito(columna));
}

QVector<QPair<QString, QString>> TramosDeDias(const QDate& desde, const QDate& hasta, int dias) {
    QVector<QPair<QString, QString>> r;
    const QDate despues = hasta.addDays(1);
    for (QDate d = desde; d < despues;) {
        const QDate siguiente = std::min(d.addDays(std::max(dias, 1)), despues);
        r.append({TextoDia(d), TextoDia(siguiente)});
        d = siguiente;
    }
    return r;
}
