#include "core/ValoresAjenos.h"

#include "platform/numeros/Numeros.h"

#include <cmath>

namespace valores_ajenos {

namespace {

namespace V = ValoresGuardadosVentas;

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

QStringList Describo(QSqlDatabase db, const QVector<Documento>& documentos, const QString& esquema) {
    QStringList r;
    const double máximoMonto = DeCentavos(kMontoMáximo);
    auto monto = [&](const QVariant& v) { return NúmeroVálido(v, máximoMonto); };
    auto número = [&](const QVariant& v) { return NúmeroVálido(v, 1e12); };
    auto fecha = [&](const QVariant& v) {
        return V::EsFechaGuardada(db, v);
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
        auto pagos = [&](const QVector<V::Pago>& filas) {
            for (const V::Pago& p : filas) {
                if (!monto(p.monto)) qué << noNúmero(QStringLiteral("el monto del abono %1").arg(p.código), p.monto);
                if (!fecha(p.fecha)) qué << noFecha(QStringLiteral("la fecha del abono %1").arg(p.código), p.fecha);
            }
        };
        if (d.first == QLatin1Char('F')) {
            const auto v = V::LeoFactura(db, esquema, d.second);
            if (!v) continue;
            nombre = (v->local ? QStringLiteral("Nota de entrega ") : QStringLiteral("Factura ")) + Número(v->factura);
            if (!fecha(v->fecha)) qué << noFecha(QStringLiteral("la fecha"), v->fecha);
            const QVariant& alícuota = v->alícuota;
            if (!número(alícuota) || alícuota.toDouble() < 0 || alícuota.toDouble() > 100)
                qué << noNúmero(QStringLiteral("la alícuota del impuesto"), alícuota);
            for (const V::Línea& l : V::LeoLíneas(db, esquema, d.second)) {
                const QString renglón = QStringLiteral(" del renglón %1").arg(l.código);
                const bool precio = número(l.precio), cantidad = número(l.cantidad);
                if (!precio) qué << noNúmero(QStringLiteral("el precio") + renglón, l.precio);
                if (!cantidad) qué << noNúmero(QStringLiteral("la cantidad") + renglón, l.cantidad);
                if (precio && cantidad && !monto(l.precio.toDouble() * l.cantidad.toDouble()))
                    qué << QStringLiteral("el total%1 (%2 por %3) pasa del máximo de 99.999.999.999,99.")
                               .arg(renglón, Visto(l.precio), Visto(l.cantidad));
            }
            pagos(V::LeoPagosFactura(db, esquema, d.second));
        } else if (d.first == QLatin1Char('D')) {
            const auto n = V::LeoNotaDébito(db, esquema, d.second);
            if (!n) continue;
            nombre = QStringLiteral("Nota de débito ") + Número(n->número);
            if (!fecha(n->fecha)) qué << noFecha(QStringLiteral("la fecha"), n->fecha);
            if (!monto(n->monto)) qué << noNúmero(QStringLiteral("el monto"), n->monto);
            if (!monto(n->exento)) qué << noNúmero(QStringLiteral("el monto exento"), n->exento);
            const QVariant& alícuota = n->alícuota;
            if (n->conFactura && (!número(alícuota) || alícuota.toDouble() < 0 || alícuota.toDouble() > 100))
                qué << noNúmero(QStringLiteral("la alícuota del impuesto de su factura"), alícuota);
            pagos(V::LeoPagosNota(db, esquema, d.second));
        } else {
            const auto p = V::LeoAbonoPrevio(db, esquema, d.second);
            if (!p) continue;
            nombre = QStringLiteral("Abono previo %1").arg(d.second);
            if (!monto(p->monto)) qué << noNúmero(QStringLiteral("el monto"), p->monto);
            if (!fecha(p->fecha)) qué << noFecha(QStringLiteral("la fecha"), p->fecha);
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
