#include "core/ValoresAjenos.h"

#include "platform/BaseDatos.h"
#include "platform/Numeros.h"

#include <QSqlRecord>
#include <cmath>

namespace valores_ajenos {

namespace {

// Beyond these the program cannot hold the value in whole units of 64 bits.
const QString kMáximoMonto = QStringLiteral("99999999999.99");
const QString kMáximoNúmero = QStringLiteral("1e12");

QString Tabla(const QString& esquema, const char* tabla) {
    const QString t = QLatin1Char('"') + QString::fromUtf8(tabla) + QLatin1Char('"');
    return esquema.isEmpty() ? t : esquema + QLatin1Char('.') + t;
}

// A stored value as the clerk reads it in a sentence.
QString Visto(const QVariant& v) {
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isinf(d)) return d > 0 ? QStringLiteral("infinito") : QStringLiteral("-infinito");
        return QStringLiteral("«%1»").arg(QString::number(d, 'g', 15));
    }
    return QStringLiteral("«%1»").arg(v.toString());
}

QString Número(const QVariant& v) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok && ::EsNúmero(v) ? NúmeroDocumento(n) : v.toString();
}

bool NúmeroVálido(const QVariant& v, double máximo) {
    if (!::EsNúmero(v)) return false;
    const double d = v.toDouble();
    return std::isfinite(d) && std::fabs(d) <= máximo;
}

}  // namespace

QString EsMonto(const QString& x) {
    return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND abs(%1) <= %2)").arg(x, kMáximoMonto);
}

QString EsNúmero(const QString& x) {
    return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND abs(%1) <= %2)").arg(x, kMáximoNúmero);
}

QString EsFecha(const QString& x) {
    return QStringLiteral("(typeof(%1) = 'text' AND date(%1) IS NOT NULL AND date(%1, '+0 days') = substr(%1, 1, 10))").arg(x);
}

QString TasaDeAlícuota(const QString& a) {
    return QStringLiteral("(CASE WHEN %1 = 11 THEN 0.08 WHEN typeof(%1) IN ('integer', 'real') AND %1 BETWEEN 0 AND 100 "
                          "THEN %1 / 100.0 END)")
        .arg(a);
}

QStringList Describo(QSqlDatabase db, const QVector<Documento>& documentos, const QString& esquema) {
    QStringList r;
    const double máximoMonto = DeCentavos(kMontoMáximo);
    auto monto = [&](const QVariant& v) { return NúmeroVálido(v, máximoMonto); };
    auto número = [&](const QVariant& v) { return NúmeroVálido(v, 1e12); };
    auto fecha = [&](const QVariant& v) {
        return Valor(db, QStringLiteral("SELECT %1 FROM (SELECT ? AS x)").arg(EsFecha(QStringLiteral("x"))), {v}, 0).toInt() != 0;
    };
    auto noNúmero = [](const QString& qué, const QVariant& v) {
        if (v.isNull()) return QStringLiteral("%1 no tiene valor, y se necesita un número.").arg(qué);
        return QStringLiteral("%1 es %2, que no es un número que el programa pueda tomar.").arg(qué, Visto(v));
    };
    auto noFecha = [](const QString& qué, const QVariant& v) {
        if (v.isNull()) return QStringLiteral("%1 no tiene valor, y se necesita una fecha.").arg(qué);
        return QStringLiteral("%1 es %2, que no es una fecha.").arg(qué, Visto(v));
    };
    for (const Documento& d : documentos) {
        QString nombre;
        QStringList qué;
        auto pagos = [&](const char* tabla, const char* enlace) {
            for (const QSqlRecord& p : Filas(db, QStringLiteral("SELECT Código, Monto, Fecha FROM %1 WHERE %2 = ? ORDER BY Código")
                                                     .arg(Tabla(esquema, tabla), QString::fromUtf8(enlace)),
                                             {d.second})) {
                const QString abono = QStringLiteral("el monto del abono %1").arg(p.value(0).toLongLong());
                if (!monto(p.value(1))) qué << noNúmero(abono, p.value(1));
                if (!fecha(p.value(2))) qué << noFecha(QStringLiteral("la fecha del abono %1").arg(p.value(0).toLongLong()), p.value(2));
            }
        };
        if (d.first == QLatin1Char('F')) {
            const auto v = Fila(db, QStringLiteral("SELECT Factura, Local, Fecha, Alícuota FROM %1 WHERE Código = ?").arg(Tabla(esquema, "Ventas")),
                                {d.second});
            if (!v) continue;
            nombre = (v->value(1).toLongLong() != 0 ? QStringLiteral("Nota de entrega ") : QStringLiteral("Factura ")) + Número(v->value(0));
            if (!fecha(v->value(2))) qué << noFecha(QStringLiteral("la fecha"), v->value(2));
            const QVariant alícuota = v->value(3);
            if (!número(alícuota) || alícuota.toDouble() < 0 || alícuota.toDouble() > 100)
                qué << noNúmero(QStringLiteral("la alícuota del impuesto"), alícuota);
            for (const QSqlRecord& l : Filas(db, QStringLiteral("SELECT Código, Precio, CantidadDecimal FROM %1 WHERE Venta = ? ORDER BY Código")
                                                     .arg(Tabla(esquema, "VentasDetalles")),
                                             {d.second})) {
                const QString renglón = QStringLiteral(" del renglón %1").arg(l.value(0).toLongLong());
                const bool precio = número(l.value(1)), cantidad = número(l.value(2));
                if (!precio) qué << noNúmero(QStringLiteral("el precio") + renglón, l.value(1));
                if (!cantidad) qué << noNúmero(QStringLiteral("la cantidad") + renglón, l.value(2));
                if (precio && cantidad && !monto(l.value(1).toDouble() * l.value(2).toDouble()))
                    qué << QStringLiteral("el total%1 (%2 por %3) pasa del máximo de 99.999.999.999,99.")
                               .arg(renglón, Visto(l.value(1)), Visto(l.value(2)));
            }
            pagos("AbonosVenta", "Venta");
        } else if (d.first == QLatin1Char('D')) {
            const auto n = Fila(db, QStringLiteral("SELECT n.Número, n.Fecha, n.Monto, n.MontoExcento, v.Código, v.Alícuota FROM %1 n "
                                                   "LEFT JOIN %2 v ON v.Código = n.Venta WHERE n.Código = ?")
                                        .arg(Tabla(esquema, "NotaDébitoVenta"), Tabla(esquema, "Ventas")),
                                {d.second});
            if (!n) continue;
            nombre = QStringLiteral("Nota de débito ") + Número(n->value(0));
            if (!fecha(n->value(1))) qué << noFecha(QStringLiteral("la fecha"), n->value(1));
            if (!monto(n->value(2))) qué << noNúmero(QStringLiteral("el monto"), n->value(2));
            if (!monto(n->value(3))) qué << noNúmero(QStringLiteral("el monto exento"), n->value(3));
            const QVariant alícuota = n->value(5);
            if (!n->value(4).isNull() && (!número(alícuota) || alícuota.toDouble() < 0 || alícuota.toDouble() > 100))
                qué << noNúmero(QStringLiteral("la alícuota del impuesto de su factura"), alícuota);
            pagos("AbonoNotaDébitoVenta", "Nota");
        } else {
            const auto p = Fila(db, QStringLiteral("SELECT Monto, Fecha FROM %1 WHERE Código = ?").arg(Tabla(esquema, "AbonoPrevioVenta")),
                                {d.second});
            if (!p) continue;
            nombre = QStringLiteral("Abono previo %1").arg(d.second);
            if (!monto(p->value(0))) qué << noNúmero(QStringLiteral("el monto"), p->value(0));
            if (!fecha(p->value(1))) qué << noFecha(QStringLiteral("la fecha"), p->value(1));
        }
        for (const QString& q : qué) r << nombre + QStringLiteral(": ") + q;
    }
    return r;
}

QString Mensaje(const QStringList& descripciones, const QString& qué) {
    if (descripciones.isEmpty()) return {};
    constexpr int kMostradas = 20;
    QStringList líneas = descripciones.mid(0, kMostradas);
    if (descripciones.size() > kMostradas) líneas << QStringLiteral("y %1 más.").arg(descripciones.size() - kMostradas);
    return QStringLiteral("Otro programa guardó valores que no son números ni fechas válidas en estos documentos; %1:").arg(qué) +
           QChar(13) + líneas.join(QChar(13));
}

}  // namespace valores_ajenos
