/*
 * Turns stored sales values that are not usable numbers or dates into sentences for the clerk.
 * Describo reads each listed document through the table layer according to its kind. It checks the
 * document's own fields and, for invoices, each line, plus every payment, using the amount, number
 * and date tests, and prefixes every sentence with the document's name. Mensaje then heads those
 * sentences and keeps at most twenty of them.
 */
#include "core/ValoresAjenos.h"

#include "platform/numeros/Numeros.h"

#include <cmath>

namespace valores_ajenos {

namespace {

namespace V = ValoresGuardadosVentas;

// A stored value as the clerk reads it in a sentence.
QString Visto(const QVariant& v) {
    // Doubles show up to 15 significant digits and infinities show as a word, so a huge value
    // reads as «1e+20» rather than as a rounded amount.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isinf(d)) return d > 0 ? QStringLiteral("infinito") : QStringLiteral("-infinito");
        return QStringLiteral("«%1»").arg(QString::number(d, 'g', 15));
    }
    return QStringLiteral("«%1»").arg(v.toString());
}

QString Numero(const QVariant& v) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // The value is formatted as a document number only when it is a number that converts to a
    // whole number; otherwise its raw text is shown.
    return ok && ::EsNumero(v) ? NumeroDocumento(n) : v.toString();
}

bool NumeroValido(const QVariant& v, double maximo) {
    if (!::EsNumero(v)) return false;
    const double d = v.toDouble();
    // NaN, infinities and magnitudes beyond maximo fail, as does any value that EsNumero rejects.
    return std::isfinite(d) && std::fabs(d) <= maximo;
}

}  // namespace

QStringList Describo(QSqlDatabase db, const QVector<Documento>& documentos, const QString& esquema) {
    QStringList r;
    const double maximoMonto = DeCentavos(kMontoMaximo);
    auto monto = [&](const QVariant& v) { return NumeroValido(v, maximoMonto); };
    // Prices, quantities and tax rates use 1e12 as their bound.
    auto numero = [&](const QVariant& v) { return NumeroValido(v, 1e12); };
    auto fecha = [&](const QVariant& v) {
        return V::EsFechaGuardada(db, v);
    };
    auto noNumero = [](const QString& que, const QVariant& v) {
        if (v.isNull()) return QStringLiteral("%1 no tiene valor, y se necesita un número.").arg(que);
        return QStringLiteral("%1 es %2, que no es un número que el programa pueda tomar.").arg(que, Visto(v));
    };
    auto noFecha = [](const QString& que, const QVariant& v) {
        if (v.isNull()) return QStringLiteral("%1 no tiene valor, y se necesita una fecha.").arg(que);
        return QStringLiteral("%1 es %2, que no es una fecha.").arg(que, Visto(v));
    };
    for (const Documento& d : documentos) {
        QString nombre;
        QStringList que;
        auto pagos = [&](const QVector<V::Pago>& filas) {
            for (const V::Pago& p : filas) {
                if (!monto(p.monto)) que << noNumero(QStringLiteral("el monto del abono %1").arg(p.codigo), p.monto);
                if (!fecha(p.fecha)) que << noFecha(QStringLiteral("la fecha del abono %1").arg(p.codigo), p.fecha);
            }
        };
        if (d.first == QLatin1Char('F')) {
            const auto v = V::LeoFactura(db, esquema, d.second);
            // A document that is no longer found yields no sentences.
            if (!v) continue;
            nombre = (v->local ? QStringLiteral("Nota de entrega ") : QStringLiteral("Factura ")) + Numero(v->factura);
            if (!fecha(v->fecha)) que << noFecha(QStringLiteral("la fecha"), v->fecha);
            const QVariant& alicuota = v->alicuota;
            // The tax rate must be a percentage from 0 to 100, so 16 passes and 116 or -1 is
            // named.
            if (!numero(alicuota) || alicuota.toDouble() < 0 || alicuota.toDouble() > 100)
                que << noNumero(QStringLiteral("la alícuota del impuesto"), alicuota);
            for (const V::Linea& l : V::LeoLineas(db, esquema, d.second)) {
                const QString renglon = QStringLiteral(" del renglón %1").arg(l.codigo);
                const bool precio = numero(l.precio), cantidad = numero(l.cantidad);
                if (!precio) que << noNumero(QStringLiteral("el precio") + renglon, l.precio);
                if (!cantidad) que << noNumero(QStringLiteral("la cantidad") + renglon, l.cantidad);
                // The line total is checked only when both factors are valid, so one bad factor
                // gives one sentence, not two. A price of 1000000 by a quantity of 1000000 gives
                // 1e12, which is beyond the amount maximum, so it is named.
                if (precio && cantidad && !monto(l.precio.toDouble() * l.cantidad.toDouble()))
                    que << QStringLiteral("el total%1 (%2 por %3) pasa del máximo de 99.999.999.999,99.")
                               .arg(renglon, Visto(l.precio), Visto(l.cantidad));
            }
            pagos(V::LeoPagosFactura(db, esquema, d.second));
        } else if (d.first == QLatin1Char('D')) {
            const auto n = V::LeoNotaDebito(db, esquema, d.second);
            if (!n) continue;
            nombre = QStringLiteral("Nota de débito ") + Numero(n->numero);
            if (!fecha(n->fecha)) que << noFecha(QStringLiteral("la fecha"), n->fecha);
            if (!monto(n->monto)) que << noNumero(QStringLiteral("el monto"), n->monto);
            if (!monto(n->exento)) que << noNumero(QStringLiteral("el monto exento"), n->exento);
            const QVariant& alicuota = n->alicuota;
            // The rate only matters when the note is tied to an invoice, so it is checked only
            // then.
            if (n->conFactura && (!numero(alicuota) || alicuota.toDouble() < 0 || alicuota.toDouble() > 100))
                que << noNumero(QStringLiteral("la alícuota del impuesto de su factura"), alicuota);
            pagos(V::LeoPagosNota(db, esquema, d.second));
        } else {
            // Any kind other than 'F' and 'D' is read as a prior payment.
            const auto p = V::LeoAbonoPrevio(db, esquema, d.second);
            if (!p) continue;
            nombre = QStringLiteral("Abono previo %1").arg(d.second);
            if (!monto(p->monto)) que << noNumero(QStringLiteral("el monto"), p->monto);
            if (!fecha(p->fecha)) que << noFecha(QStringLiteral("la fecha"), p->fecha);
        }
        // A document with no faults adds nothing.
        for (const QString& q : que) r << nombre + QStringLiteral(": ") + q;
    }
    return r;
}

QString Mensaje(const QStringList& descripciones, const QString& que) {
    if (descripciones.isEmpty()) return {};
    constexpr int kMostradas = 20;
    QStringList lineas = descripciones.mid(0, kMostradas);
    // With 25 sentences, the message holds the first 20 and the line "y 5 más.".
    if (descripciones.size() > kMostradas) lineas << QStringLiteral("y %1 más.").arg(descripciones.size() - kMostradas);
    // Lines are separated by carriage returns, character 13.
    return QStringLiteral("Otro programa guardó valores que no son números ni fechas válidas en estos documentos; %1:").arg(que) +
           QChar(13) + lineas.join(QChar(13));
}

}  // namespace valores_ajenos
