/*
 * Reads the stored values of sales invoices, their lines, debit notes, prior payments and payment
 * lines exactly as stored, and builds SQL conditions that test such values. Each reader quotes its
 * table through Tabla, binds only the document key, and returns raw QVariants for the caller to
 * check with the SQL conditions.
 */
#include "tables/ValoresGuardadosVentas.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"

#include <QSqlRecord>

namespace ValoresGuardadosVentas {

namespace {

// Beyond these the program cannot hold the value in whole units of 64 bits;
// the invoice's copied values are checked against the same bounds.
const QString& kMaximoMonto = ValorGuardado::kTextoMaximoMontoLibro;
const QString& kMaximoNumero = ValorGuardado::kTextoMaximoNumeroLibro;

// Double-quotes the table name and prefixes the schema with a dot only when one is given: ("main",
// "Ventas") gives main."Ventas", and ("", "Ventas") gives "Ventas".
QString Tabla(const QString& esquema, const char* tabla) {
    const QString t = QLatin1Char('"') + QString::fromUtf8(tabla) + QLatin1Char('"');
    return esquema.isEmpty() ? t : esquema + QLatin1Char('.') + t;
}

// Shared by both payment readers: the table and the link column are spliced into the SQL text, and
// only the document key is bound. Rows come back in Código order, with Monto and Fecha as stored.
QVector<Pago> Pagos(QSqlDatabase db, const QString& esquema, const char* tabla, const char* enlace, qint64 documento) {
    QVector<Pago> r;
    for (const QSqlRecord& p : Filas(db, QStringLiteral("SELECT Código, Monto, Fecha FROM %1 WHERE %2 = ? ORDER BY Código")
                                             .arg(Tabla(esquema, tabla), QString::fromUtf8(enlace)),
                                     {documento}))
        r.push_back({p.value(0).toLongLong(), p.value(1), p.value(2)});
    return r;
}

}  // namespace

QString EsMonto(const QString& x) {
    // `x` is inserted as SQL text in both places. NULL, text or blob fails the typeof test, and a
    // number passes only when its magnitude is within kMaximoMonto.
    return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND abs(%1) <= %2)").arg(x, kMaximoMonto);
}

QString EsNumero(const QString& x) {
    // A range, not abs(): the least whole number has no absolute value, and
    // abs() of it stops the statement with an error.
    return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND %1 BETWEEN -%2 AND %2)").arg(x, kMaximoNumero);
}

QString EsFecha(const QString& x) {
    // date() must parse the text, and the day it writes back must equal the first ten characters.
    // Text that SQLite reads as a date but normalizes to a different day is refused, while a
    // trailing time is allowed.
    return QStringLiteral("(typeof(%1) = 'text' AND date(%1) IS NOT NULL AND date(%1, '+0 days') = substr(%1, 1, 10))").arg(x);
}

QString TasaDeAlicuota(const QString& a) {
    // The CASE has no ELSE, so a non-number or a value outside 0 to the maximum yields NULL.
    // Dividing by 100.0 keeps the result real, so 16 gives 0.16 rather than 0.
    return QStringLiteral("(CASE WHEN %1 = 11 THEN 0.08 WHEN typeof(%1) IN ('integer', 'real') AND %1 BETWEEN 0 AND %2 "
                          "THEN %1 / 100.0 END)")
        .arg(a, ValorGuardado::kTextoTasaMaximaLibro);
}

bool EsFechaGuardada(QSqlDatabase db, const QVariant& v) {
    // Binds the value as the single column x of a one-row subquery, so EsFecha runs on it
    // unchanged. A true condition reads back as 1.
    return Valor(db, QStringLiteral("SELECT %1 FROM (SELECT ? AS x)").arg(EsFecha(QStringLiteral("x"))), {v}, 0).toInt() != 0;
}

std::optional<Factura> LeoFactura(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto v = Fila(db, QStringLiteral("SELECT Factura, Local, Fecha, Alícuota FROM %1 WHERE Código = ?").arg(Tabla(esquema, "Ventas")),
                        {codigo});
    if (!v) return std::nullopt;
    // Local counts as set only when it converts to a nonzero integer, so NULL reads as false.
    return Factura{v->value(0), v->value(1).toLongLong() != 0, v->value(2), v->value(3)};
}

QVector<Linea> LeoLineas(QSqlDatabase db, const QString& esquema, qint64 venta) {
    QVector<Linea> r;
    for (const QSqlRecord& l : Filas(db, QStringLiteral("SELECT Código, Precio, CantidadDecimal FROM %1 WHERE Venta = ? ORDER BY Código")
                                             .arg(Tabla(esquema, "VentasDetalles")),
                                     {venta}))
        r.push_back({l.value(0).toLongLong(), l.value(1), l.value(2)});
    return r;
}

QVector<Pago> LeoPagosFactura(QSqlDatabase db, const QString& esquema, qint64 venta) {
    return Pagos(db, esquema, "AbonosVenta", "Venta", venta);
}

QVector<Pago> LeoPagosNota(QSqlDatabase db, const QString& esquema, qint64 nota) {
    return Pagos(db, esquema, "AbonoNotaDébitoVenta", "Nota", nota);
}

std::optional<NotaDebito> LeoNotaDebito(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    // The LEFT JOIN still returns a note whose invoice row is gone; conFactura then comes out
    // false and alicuota comes out null.
    const auto n = Fila(db, QStringLiteral("SELECT n.Número, n.Fecha, n.Monto, n.MontoExcento, v.Código, v.Alícuota FROM %1 n "
                                           "LEFT JOIN %2 v ON v.Código = n.Venta WHERE n.Código = ?")
                                .arg(Tabla(esquema, "NotaDébitoVenta"), Tabla(esquema, "Ventas")),
                        {codigo});
    if (!n) return std::nullopt;
    return NotaDebito{n->value(0), n->value(1), n->value(2), n->value(3), !n->value(4).isNull(), n->value(5)};
}

std::optional<AbonoPrevio> LeoAbonoPrevio(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto p = Fila(db, QStringLiteral("SELECT Monto, Fecha FROM %1 WHERE Código = ?").arg(Tabla(esquema, "AbonoPrevioVenta")),
                        {codigo});
    if (!p) return std::nullopt;
    return AbonoPrevio{p->value(0), p->value(1)};
}

}  // namespace ValoresGuardadosVentas
