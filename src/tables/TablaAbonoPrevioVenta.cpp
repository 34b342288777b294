#include "tables/TablaAbonoPrevioVenta.h"

#include "platform/BaseDatos.h"
#include "platform/Reloj.h"

#include <QSqlRecord>

namespace TablaAbonoPrevioVenta {

Comparacion::Registro AbonoPrevio::Registro() const { return {QStringLiteral("El abono previo %1").arg(código), false}; }

const QVector<Comparacion::Columna<AbonoPrevio>>& ColumnasAsignación() {
    using Comparacion::De;
    static const QVector<Comparacion::Columna<AbonoPrevio>> c = {
        De(QStringLiteral("su cliente"), &AbonoPrevio::cliente),
        De(QStringLiteral("su monto"), &AbonoPrevio::monto,
           [](const std::optional<Dinero>& m) { return m ? m->Texto() : QStringLiteral("ilegible"); }),
        De(QStringLiteral("su descripción"), &AbonoPrevio::descripción)};
    return c;
}

std::optional<AbonoPrevio> Leo(QSqlDatabase db, qint64 código) {
    const auto f = Fila(db, QStringLiteral("SELECT Cliente, Abono, Fecha, Monto, Descripción FROM main.AbonoPrevioVenta WHERE Código = ?"),
                        {código});
    if (!f) return std::nullopt;
    AbonoPrevio a;
    a.código = código;
    a.cliente = f->value(0).toLongLong();
    a.abono = f->value(1).toLongLong();
    a.fecha = f->value(2);
    Dinero d;
    if (Dinero::DeReal(f->value(3).toDouble(), &d)) a.monto = d;
    a.descripción = f->value(4).toString();
    return a;
}

qint64 Inserto(QSqlDatabase db, const Nuevo& n) {
    return Insertar(db,
                    QStringLiteral("INSERT INTO main.AbonoPrevioVenta (Cliente, Nombre, Abono, Fecha, Monto, \"Descripción\", "
                                   "\"CódigoExterno\", TipoMecanismo, Concepto, Usuario, MontoDollar) "
                                   "VALUES (?, (SELECT Nombre FROM main.Clientes WHERE Código = ?), 0, ?, ?, ?, ?, ?, 0, ?, 0)"),
                    {n.cliente, n.cliente, n.fecha, DeCentavos(n.monto), n.descripción, n.externo, n.medio, n.usuario});
}

void FijoDescripción(QSqlDatabase db, qint64 código, const QString& descripción) {
    Ejecutar(db, QStringLiteral("UPDATE main.AbonoPrevioVenta SET \"Descripción\" = ? WHERE Código = ?"), {descripción, código});
}

int MarcoAsignado(QSqlDatabase db, qint64 código, qint64 principal, const QDate& día) {
    return Ejecutar(db,
                    QStringLiteral("UPDATE main.AbonoPrevioVenta SET Abono = ?, \"FechaAsignación\" = ? WHERE Código = ? AND Abono = 0"),
                    {principal, TextoDía(día), código});
}

std::optional<Recibo> LeoRecibo(QSqlDatabase db, qint64 código) {
    const auto a = Fila(db, QStringLiteral("SELECT a.Código, ifnull(nullif(trim(a.Nombre), ''), c.Nombre), a.Fecha, a.Monto, a.\"Descripción\", "
                                           "a.Usuario FROM main.AbonoPrevioVenta a LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
                                           "WHERE a.Código = ?"),
                        {código});
    if (!a) return std::nullopt;
    return Recibo{a->value(0).toLongLong(), a->value(1).toString(), a->value(2).toString(),
                  a->value(3).toDouble(),   a->value(4).toString(), a->value(5).toLongLong()};
}

}  // namespace TablaAbonoPrevioVenta

// ---- The receivables ledger's prior payments.

namespace TablaAbonoPrevioVenta {

QVector<QSqlRecord> PendientesDeCliente(QSqlDatabase db, qint64 cliente, const std::function<QString(const QString&)>& esFecha) {
    return Filas(db,
                 QStringLiteral("SELECT Código, Fecha, Abono, Descripción, TipoMecanismo, Monto, CódigoExterno, %1 "
                                "FROM AbonoPrevioVenta WHERE Abono = 0 AND Cliente = ? ORDER BY Fecha, Código")
                     .arg(esFecha(QStringLiteral("Fecha"))),
                 {cliente});
}

}  // namespace TablaAbonoPrevioVenta
