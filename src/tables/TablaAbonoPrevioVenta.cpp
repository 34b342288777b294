/*
 * Reads and writes the prior payments of sales clients in `main.AbonoPrevioVenta`, each function
 * running one positional statement on the caller's connection. `Leo` and `ColumnasAsignacion` pair
 * up: the row re-read by code is compared column by column with what the ledger showed before it
 * is assigned. `Inserto` writes a pending row (Abono 0), `FijoDescripcion` fills its text once its
 * code is known, and `MarcoAsignado` moves it out of pending. `LeoRecibo` and
 * `PendientesDeCliente` are the reads for the receipt and for the ledger's list.
 */
#include "tables/TablaAbonoPrevioVenta.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"
#include "tables/ValoresGuardadosVentas.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/serie/Reloj.h"

#include <QSqlRecord>

namespace TablaAbonoPrevioVenta {

namespace {


// A QDate variant is used as is; any other value is read as text and only its first ten characters
// are parsed as an ISO day, so "yyyy-MM-dd hh:mm:ss" text gives its day and text in another layout
// gives an invalid QDate.
QDate Dia(const QVariant& v) {
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace

// Qualified because the member `Dia` hides the unnamed-namespace helper inside the class's scope.
QDate AbonoPrevio::Dia() const { return TablaAbonoPrevioVenta::Dia(fecha); }

Comparacion::Registro AbonoPrevio::Registro() const { return {QStringLiteral("El abono previo %1").arg(codigo), false}; }

const QVector<Comparacion::Columna<AbonoPrevio>>& ColumnasAsignacion() {
    using Comparacion::De;
    // Built once, on the first call, and shared by reference afterwards.
    static const QVector<Comparacion::Columna<AbonoPrevio>> c = {
        De(QStringLiteral("su cliente"), &AbonoPrevio::cliente),
        De(QStringLiteral("su monto"), &AbonoPrevio::monto,
           [](const std::optional<Dinero>& m) { return m ? m->Texto() : QStringLiteral("ilegible"); }),
        De(QStringLiteral("su descripción"), &AbonoPrevio::descripcion),
        // Compared where the window gave one (the stored text read as the ledger reads it).
        {QStringLiteral("su fecha"),
         [](const AbonoPrevio& a, const AbonoPrevio& b) { return a.fecha.isNull() || b.fecha.isNull() || Dia(a.fecha) == Dia(b.fecha); },
         [](const AbonoPrevio& a) { return Comparacion::TextoDiaRechazo(Dia(a.fecha)); }},
        De(QStringLiteral("su asignación"), &AbonoPrevio::abono,
           [](const qint64& abono) { return abono == 0 ? QStringLiteral("pendiente") : QStringLiteral("asignado al abono %1").arg(abono); })};
    // The date column counts as equal when either side is null, so a comparison without a date
    // never refuses on it; the assignment column shows 0 as "pendiente".
    return c;
}

std::optional<AbonoPrevio> Leo(QSqlDatabase db, qint64 codigo) {
    // The value indices below follow this SELECT's column order, so a new column must keep them in
    // step.
    const auto f = Fila(db, QStringLiteral("SELECT Cliente, Abono, Fecha, Monto, Descripción FROM main.AbonoPrevioVenta WHERE Código = ?"),
                        {codigo});
    if (!f) return std::nullopt;
    AbonoPrevio a;
    a.codigo = codigo;
    a.cliente = f->value(0).toLongLong();
    a.abono = f->value(1).toLongLong();
    a.fecha = f->value(2);
    a.monto = ValorGuardado::Monto(f->value(3));
    a.descripcion = f->value(4).toString();
    return a;
}

qint64 Inserto(QSqlDatabase db, const Nuevo& n) {
    // The client's code is bound twice, once for Cliente and once for the subquery that copies its
    // Nombre (NULL when no such client); Abono is written as 0, so the row starts pending.
    return Insertar(db,
                    QStringLiteral("INSERT INTO main.AbonoPrevioVenta (Cliente, Nombre, Abono, Fecha, Monto, \"Descripción\", "
                                   "\"CódigoExterno\", TipoMecanismo, Concepto, Usuario, MontoDollar) "
                                   "VALUES (?, (SELECT Nombre FROM main.Clientes WHERE Código = ?), 0, ?, ?, ?, ?, ?, 0, ?, 0)"),
                    {n.cliente, n.cliente, n.fecha, DeCentavos(n.monto), n.descripcion, n.externo, n.medio, n.usuario});
}

void FijoDescripcion(QSqlDatabase db, qint64 codigo, const QString& descripcion) {
    Ejecutar(db, QStringLiteral("UPDATE main.AbonoPrevioVenta SET \"Descripción\" = ? WHERE Código = ?"), {descripcion, codigo});
}

int MarcoAsignado(QSqlDatabase db, qint64 codigo, qint64 principal, const QDate& dia) {
    // `AND Abono = 0` makes the mark conditional: a row already assigned, or missing, changes
    // nothing and the call returns 0, which lets the caller see that it lost the row.
    return Ejecutar(db,
                    QStringLiteral("UPDATE main.AbonoPrevioVenta SET Abono = ?, \"FechaAsignación\" = ? WHERE Código = ? AND Abono = 0"),
                    {principal, TextoDia(dia), codigo});
}

std::optional<Recibo> LeoRecibo(QSqlDatabase db, qint64 codigo) {
    // The LEFT JOIN keeps a prior payment whose client row is gone; its name is the stored one
    // unless that is NULL or blank, then the client's.
    const auto a = Fila(db, QStringLiteral("SELECT a.Código, ifnull(nullif(trim(a.Nombre), ''), c.Nombre), a.Fecha, a.Monto, a.\"Descripción\", "
                                           "a.Usuario FROM main.AbonoPrevioVenta a LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
                                           "WHERE a.Código = ?"),
                        {codigo});
    if (!a) return std::nullopt;
    return Recibo{a->value(0).toLongLong(), a->value(1).toString(), a->value(2).toString(),
                  ValorGuardado::Monto(a->value(3)), a->value(4).toString(), a->value(5).toLongLong()};
}

}  // namespace TablaAbonoPrevioVenta

// ---- The receivables ledger's prior payments.

namespace TablaAbonoPrevioVenta {

QVector<Pendiente> PendientesDeCliente(QSqlDatabase db, qint64 cliente) {
    QVector<Pendiente> r;
    // The EsFecha expression on Fecha is appended as column 7; only when it is non-zero is the
    // stored text parsed into `fecha`, while `fechaGuardada` keeps any non-null text for display.
    RecorroFilas(db,
                 QStringLiteral("SELECT Código, Fecha, Abono, Descripción, TipoMecanismo, Monto, CódigoExterno, %1 "
                                "FROM AbonoPrevioVenta WHERE Abono = 0 AND Cliente = ? ORDER BY Fecha, Código")
                     .arg(ValoresGuardadosVentas::EsFecha(QStringLiteral("Fecha"))),
                 {cliente}, [&r](const FilaSQL& q) {
                     Pendiente p;
                     p.codigo = q.value(0).toLongLong();
                     const QVariant fecha = q.value(1);
                     if (!fecha.isNull()) p.fechaGuardada = fecha.toString();
                     if (q.value(7).toLongLong() != 0) p.fecha = DiaDeTexto(fecha.toString());
                     p.abono = q.value(2).toLongLong();
                     p.descripcion = q.value(3).toString();
                     p.medio = q.value(4).toInt();
                     p.medioGuardado = q.value(4);
                     p.monto = ValorGuardado::Monto(q.value(5));
                     if (!q.value(6).isNull()) p.externo = q.value(6).toLongLong();
                     r.push_back(std::move(p));
                 });
    return r;
}

}  // namespace TablaAbonoPrevioVenta
