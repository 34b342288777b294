/*
 * Stores ISLR retention vouchers and reads the concepts a voucher can name, each through the
 * shared statement helpers on the caller's connection. Amounts travel in Nueva as whole cents and
 * go through DeCentavos only when bound, and the date goes through TextoDia as text.
 */
#include "tables/TablaRetencionISLRVenta.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/serie/Reloj.h"

#include <QSqlRecord>

namespace TablaRetencionISLRVenta {

void Inserto(QSqlDatabase db, const Nueva& n) {
    // TipoDocumento and Moneda are literals, so eight placeholders remain, bound in the order
    // concepto, fecha, factura, porcentaje, base, sustraendo, total, numero.
    Ejecutar(db,
             QStringLiteral("INSERT INTO main.\"RetenciónISLRVenta\" (Concepto, TipoDocumento, Fecha, Factura, Porcentaje, "
                            "BaseImponible, Sustraendo, TOTAL, Moneda, Número) VALUES (?, 1, ?, ?, ?, ?, ?, ?, 2, ?)"),
             {n.concepto, TextoDia(n.fecha), n.factura, DeCentavos(n.porcentaje), DeCentavos(n.base), DeCentavos(n.sustraendo),
              DeCentavos(n.total), n.numero});
}

QVector<QPair<qint64, QString>> Conceptos(QSqlDatabase db) {
    QVector<QPair<qint64, QString>> r;
    // Code breaks ties, so two concepts with the same name keep a fixed order.
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Código, Nombre FROM main.TiposConceptos ORDER BY Nombre COLLATE NOCASE, Código")))
        r.push_back({f.value(0).toLongLong(), f.value(1).toString()});
    return r;
}

std::optional<double> PorcentajeConcepto(QSqlDatabase db, qint64 concepto) {
    const auto f = Fila(db, QStringLiteral("SELECT Porcentaje_PJ_D FROM main.TiposConceptos WHERE Código = ?"), {concepto});
    if (!f) return std::nullopt;
    return f->value(0).toDouble();
}

}  // namespace TablaRetencionISLRVenta
