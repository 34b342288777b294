/*
 * Writes and reads the payment lines of invoices (`AbonosVenta`) and of debit notes
 * (`AbonoNotaDébitoVenta`), picking one table or the other by a `deNota` or `notas` flag. A
 * payment is written as its lines: `Inserto` for each, `NumeroPago` after the first to choose the
 * shared payment number, and `FijoPrincipal` to store that number on lines already written.
 * `LineasDelPago` groups a clicked line with the lines of its payment across both tables by
 * number, client and day. The print flags are set and cleared through the editable view rather
 * than the tables, and the remaining reads serve the ledger, the balance re-check, the line card
 * and the receipt.
 */
#include "tables/TablaAbonosVenta.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"
#include "tables/ValoresGuardadosVentas.h"
#include "platform/sqlite/RecorridoFilas.h"

#include "platform/serie/Reloj.h"

#include <QSqlRecord>

#include <QStringList>

namespace TablaAbonosVenta {

namespace {



// A line with the payment number, client and day that tell its payment.
const QString kParteFactura = QStringLiteral(
    "SELECT a.Usuario, a.AbonoPrincipal FROM AbonosVenta a WHERE a.Código = ?");
// Both `kParte` statements give who booked the line and its payment number; `LeoPago` picks one by
// the line's kind.
const QString kParteNota = QStringLiteral(
    "SELECT a.Usuario, a.AbonoPrincipal FROM AbonoNotaDébitoVenta a WHERE a.Código = ?");

// The lines of both tables with the clicked line's number, client and day.
// `IS` keeps together lines whose document, or day, is missing alike.
const QString kPartesDelPago = QStringLiteral(
    "WITH x AS (%1) "
    "SELECT 0, a.Código FROM x JOIN AbonosVenta a ON a.AbonoPrincipal = x.P "
    "LEFT JOIN Ventas v ON v.Código = a.Venta "
    "WHERE v.Cliente IS x.C AND substr(a.Fecha, 1, 10) IS x.D "
    "UNION ALL "
    "SELECT 1, a.Código FROM x JOIN AbonoNotaDébitoVenta a ON a.AbonoPrincipal = x.P "
    "LEFT JOIN NotaDébitoVenta n ON n.Código = a.Nota LEFT JOIN Ventas v ON v.Código = n.Venta "
    "WHERE v.Cliente IS x.C AND substr(a.Fecha, 1, 10) IS x.D "
    "ORDER BY 1, 2");
// Fills the `x` CTE of `kPartesDelPago` from an invoice line: its payment number P, the client C
// of the sale it pays and its day D (the first ten characters of Fecha).
const QString kPagoFactura = QStringLiteral(
    "SELECT a.AbonoPrincipal AS P, v.Cliente AS C, substr(a.Fecha, 1, 10) AS D "
    "FROM AbonosVenta a LEFT JOIN Ventas v ON v.Código = a.Venta WHERE a.Código = ?");
// The same three values from a debit-note line, whose client is reached through the note's sale; a
// missing note or sale leaves C NULL.
const QString kPagoNota = QStringLiteral(
    "SELECT a.AbonoPrincipal AS P, v.Cliente AS C, substr(a.Fecha, 1, 10) AS D "
    "FROM AbonoNotaDébitoVenta a LEFT JOIN NotaDébitoVenta n ON n.Código = a.Nota "
    "LEFT JOIN Ventas v ON v.Código = n.Venta WHERE a.Código = ?");

}  // namespace

qint64 Inserto(QSqlDatabase db, const Nueva& n) {
    // One value list serves both statements because their first ten columns line up in the same
    // order, with Nota or Venta first.
    const QVariantList valores{n.documento, TextoDia(n.fecha), DeCentavos(n.monto), n.cheque, n.banco, n.externo,
                               n.medio,     n.principal,       n.usuario,           n.descrip};
    if (n.deNota)
        return Insertar(db,
                        QStringLiteral("INSERT INTO main.\"AbonoNotaDébitoVenta\" (Nota, Fecha, Monto, Cheque, Banco, \"CódigoExterno\", "
                                       "TipoMecanismo, AbonoPrincipal, Usuario, Descrip, MontoDollar) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                        valores);
    return Insertar(db,
                    QStringLiteral("INSERT INTO main.AbonosVenta (Venta, Fecha, Monto, Cheque, Banco, \"CódigoExterno\", TipoMecanismo, "
                                   "AbonoPrincipal, Usuario, Descrip, MontoDollar, EquivalenteDollar) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                    valores);
}

void FijoPrincipal(QSqlDatabase db, bool deNota, qint64 codigo, qint64 principal) {
    Ejecutar(db,
             deNota ? QStringLiteral("UPDATE main.\"AbonoNotaDébitoVenta\" SET AbonoPrincipal = ? WHERE Código = ?")
                    : QStringLiteral("UPDATE main.AbonosVenta SET AbonoPrincipal = ? WHERE Código = ?"),
             {principal, codigo});
}

// Example: the first line has Código 57; if no line of either table has AbonoPrincipal 57 the
// payment is 57, otherwise, with highest numbers 120 and 98 in the two tables, it is 121. `ifnull`
// lets an empty table count as 0.
qint64 NumeroPago(QSqlDatabase db, qint64 primeraLinea) {
    const bool usado =
        Valor(db,
              QStringLiteral("SELECT EXISTS (SELECT 1 FROM main.AbonosVenta WHERE AbonoPrincipal = ?) OR "
                             "EXISTS (SELECT 1 FROM main.\"AbonoNotaDébitoVenta\" WHERE AbonoPrincipal = ?)"),
              {primeraLinea, primeraLinea}, 0)
            .toLongLong() != 0;
    if (!usado) return primeraLinea;
    return Valor(db,
                 QStringLiteral("SELECT max(ifnull((SELECT max(AbonoPrincipal) FROM main.AbonosVenta), 0), "
                                "ifnull((SELECT max(AbonoPrincipal) FROM main.\"AbonoNotaDébitoVenta\"), 0))"),
                 {}, 0)
               .toLongLong() +
           1;
}

QVector<LineaGuardada> LeoLineas(QSqlDatabase db, bool deNota, const QList<qint64>& documentos) {
    QVector<LineaGuardada> r;
    // An empty list returns at once, before any statement runs.
    if (documentos.isEmpty()) return r;
    // The codes go in as one bound value, whose elements `json_each` yields for `IN`, so the whole
    // list needs one statement whatever its length.
    RecorroFilas(db,
                 deNota ? QStringLiteral("SELECT Nota, Monto, Cheque FROM main.\"AbonoNotaDébitoVenta\" "
                                         "WHERE Nota IN (SELECT value FROM json_each(?))")
                        : QStringLiteral("SELECT Venta, Monto, Cheque FROM main.AbonosVenta WHERE Venta IN (SELECT value FROM json_each(?))"),
                 {ValorGuardado::ListaCodigos(documentos)},
                 [&r](const FilaSQL& q) { r.push_back({q.value(0).toLongLong(), ValorGuardado::Monto(q.value(1)).value_or(Dinero()), q.value(2).toString()}); });
    return r;
}

std::optional<Ficha> LeoFicha(QSqlDatabase db, bool deNota, qint64 codigo) {
    // Invoice lines are read through the view "Consulta AbonosVenta", which gives the Factura;
    // note lines join their note for Número, and the LEFT JOIN keeps a line whose note is gone,
    // its number then being nothing.
    const auto f = Fila(db,
                        deNota ? QStringLiteral("SELECT a.Fecha, a.Cheque, a.Banco, n.Número, a.Monto FROM main.\"AbonoNotaDébitoVenta\" a "
                                                "LEFT JOIN main.\"NotaDébitoVenta\" n ON n.Código = a.Nota WHERE a.Código = ?")
                               : QStringLiteral("SELECT Fecha, Cheque, Banco, Factura, Monto FROM main.\"Consulta AbonosVenta\" WHERE Código = ?"),
                        {codigo});
    if (!f) return std::nullopt;
    return Ficha{f->value(0).toString(), f->value(1).toString(), f->value(2).toString(),
                 f->isNull(3) ? std::nullopt : std::optional<QString>(f->value(3).toString()),
                 ValorGuardado::Monto(f->value(4)).value_or(Dinero())};
}

// The outer optional tells a missing line apart from a line whose Descrip is NULL, which comes
// back as a null QVariant.
std::optional<QVariant> LeoDescrip(QSqlDatabase db, bool deNota, qint64 codigo) {
    const auto f = Fila(db,
                        deNota ? QStringLiteral("SELECT Descrip FROM main.\"AbonoNotaDébitoVenta\" WHERE Código = ?")
                               : QStringLiteral("SELECT Descrip FROM main.AbonosVenta WHERE Código = ?"),
                        {codigo});
    if (!f) return std::nullopt;
    return f->value(0);
}

std::optional<Pago> LeoPago(QSqlDatabase db, bool deNota, qint64 codigo) {
    const auto f = Fila(db, deNota ? kParteNota : kParteFactura, {codigo});
    if (!f) return std::nullopt;
    return Pago{f->value(0).toLongLong(), f->value(1).toLongLong()};
}

// The per-kind CTE is pasted into `kPartesDelPago`; `IS` equates NULLs, so lines without a client
// or day group with others lacking them alike. The first column is 1 for note lines, giving the
// bool, and rows come invoice lines first, each kind by code. An unknown line yields an empty
// list.
QVector<QPair<bool, qint64>> LineasDelPago(QSqlDatabase db, bool deNota, qint64 codigo) {
    QVector<QPair<bool, qint64>> r;
    for (const QSqlRecord& p : Filas(db, kPartesDelPago.arg(deNota ? kPagoNota : kPagoFactura), {codigo}))
        r.push_back({p.value(0).toInt() != 0, p.value(1).toLongLong()});
    return r;
}

}  // namespace TablaAbonosVenta

// ---- The print flags of the payments, through the editable view.
namespace TablaAbonosVenta {

// `Indicador <> 0` is not true for NULL, so only flags holding a non-zero value are reset.
void LimpioIndicadorVista(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"Consulta AbonosVenta Edición\" SET Indicador = 0 WHERE Indicador <> 0"));
}

// Sets the flag on every line of the payment through the view.
void MarcoIndicadorPrincipalVista(QSqlDatabase db, qint64 principal) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"Consulta AbonosVenta Edición\" SET Indicador = 1 WHERE AbonoPrincipal = ?"), {principal});
}

void MarcoIndicadorVista(QSqlDatabase db, qint64 codigo) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"Consulta AbonosVenta Edición\" SET Indicador = 1 WHERE \"Código\" = ?"), {codigo});
}

}  // namespace TablaAbonosVenta

// ---- Reads of the receivables ledger and of the payment receipt.

namespace TablaAbonosVenta {

int CuentoFilasRecibo(QSqlDatabase db, const QString& vista, const QString& condicion, const QVariantList& valores) {
    // The view name is put in double quotes and the condition is pasted as SQL text; only
    // `valores` are bound, and the 0 passed is Valor's default.
    return Valor(db, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2").arg(vista, condicion), valores, 0).toInt();
}

QVector<LineaLibro> LineasDeDocumentos(QSqlDatabase db, bool notas, const QList<qint64>& documentos) {
    QVector<LineaLibro> r;
    if (documentos.isEmpty()) return r;
    // EsFecha over Fecha becomes column 9; its non-zero result is what lets Fecha be parsed into
    // `fecha`.
    const QString sql =
        (notas ? QStringLiteral("SELECT Código, Fecha, Cheque, Banco, TipoMecanismo, Descrip, Monto, CódigoExterno, Nota, %1 "
                                "FROM AbonoNotaDébitoVenta WHERE Nota IN (SELECT value FROM json_each(?)) ORDER BY Nota, Fecha, Código")
               : QStringLiteral("SELECT Código, Fecha, Cheque, Banco, TipoMecanismo, Descrip, Monto, CódigoExterno, Venta, %1 "
                                "FROM AbonosVenta WHERE Venta IN (SELECT value FROM json_each(?)) ORDER BY Venta, Fecha, Código"))
            .arg(ValoresGuardadosVentas::EsFecha(QStringLiteral("Fecha")));
    RecorroFilas(db, sql, {ValorGuardado::ListaCodigos(documentos)}, [&r](const FilaSQL& q) {
        LineaLibro l;
        l.codigo = q.Entero(0);
        const QVariant fecha = q.value(1);
        if (!fecha.isNull()) l.fechaGuardada = fecha.toString();
        if (q.Entero(9) != 0) l.fecha = DiaDeTexto(fecha.toString());
        l.cheque = q.Texto(2);
        l.banco = q.Texto(3);
        l.medio = q.value(4).toInt();
        l.medioGuardado = q.value(4);
        l.descrip = q.Texto(5);
        l.monto = ValorGuardado::Monto(q.value(6));
        if (!q.value(7).isNull()) l.externo = q.Entero(7);
        l.documento = q.Entero(8);
        r.push_back(std::move(l));
    });
    return r;
}

}  // namespace TablaAbonosVenta
