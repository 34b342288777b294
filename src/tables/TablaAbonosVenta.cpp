#include "tables/TablaAbonosVenta.h"

#include "platform/BaseDatos.h"
#include "platform/RecorridoFilas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include "platform/Reloj.h"

#include <QStringList>

namespace TablaAbonosVenta {

namespace {

// A list of codes as one bound value, for `IN (SELECT value FROM json_each(?))`.
QVariant ListaCódigos(const QList<qint64>& códigos) {
    QStringList textos;
    for (qint64 c : códigos) textos << QString::number(c);
    return QLatin1Char('[') + textos.join(QLatin1Char(',')) + QLatin1Char(']');
}

}  // namespace

qint64 Inserto(QSqlDatabase db, const Nueva& n) {
    const QVariantList valores{n.documento, TextoDía(n.fecha), DeCentavos(n.monto), n.cheque, n.banco, n.externo,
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

void FijoPrincipal(QSqlDatabase db, bool deNota, qint64 código, qint64 principal) {
    Ejecutar(db,
             deNota ? QStringLiteral("UPDATE main.\"AbonoNotaDébitoVenta\" SET AbonoPrincipal = ? WHERE Código = ?")
                    : QStringLiteral("UPDATE main.AbonosVenta SET AbonoPrincipal = ? WHERE Código = ?"),
             {principal, código});
}

qint64 NúmeroPago(QSqlDatabase db, qint64 primeraLínea) {
    const bool usado =
        Valor(db,
              QStringLiteral("SELECT EXISTS (SELECT 1 FROM main.AbonosVenta WHERE AbonoPrincipal = ?) OR "
                             "EXISTS (SELECT 1 FROM main.\"AbonoNotaDébitoVenta\" WHERE AbonoPrincipal = ?)"),
              {primeraLínea, primeraLínea}, 0)
            .toLongLong() != 0;
    if (!usado) return primeraLínea;
    return Valor(db,
                 QStringLiteral("SELECT max(ifnull((SELECT max(AbonoPrincipal) FROM main.AbonosVenta), 0), "
                                "ifnull((SELECT max(AbonoPrincipal) FROM main.\"AbonoNotaDébitoVenta\"), 0))"),
                 {}, 0)
               .toLongLong() +
           1;
}

QVector<LíneaGuardada> LeoLíneas(QSqlDatabase db, bool deNota, const QList<qint64>& documentos) {
    QVector<LíneaGuardada> r;
    if (documentos.isEmpty()) return r;
    RecorroFilas(db,
                 deNota ? QStringLiteral("SELECT Nota, Monto, Cheque FROM main.\"AbonoNotaDébitoVenta\" "
                                         "WHERE Nota IN (SELECT value FROM json_each(?))")
                        : QStringLiteral("SELECT Venta, Monto, Cheque FROM main.AbonosVenta WHERE Venta IN (SELECT value FROM json_each(?))"),
                 {ListaCódigos(documentos)},
                 [&r](const FilaSQL& q) { r.push_back({q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toString()}); });
    return r;
}

std::optional<Ficha> LeoFicha(QSqlDatabase db, bool deNota, qint64 código) {
    const auto f = Fila(db,
                        deNota ? QStringLiteral("SELECT a.Fecha, a.Cheque, a.Banco, n.Número, a.Monto FROM main.\"AbonoNotaDébitoVenta\" a "
                                                "LEFT JOIN main.\"NotaDébitoVenta\" n ON n.Código = a.Nota WHERE a.Código = ?")
                               : QStringLiteral("SELECT Fecha, Cheque, Banco, Factura, Monto FROM main.\"Consulta AbonosVenta\" WHERE Código = ?"),
                        {código});
    if (!f) return std::nullopt;
    return Ficha{f->value(0).toString(), f->value(1), f->value(2), f->value(3), f->value(4).toDouble()};
}

std::optional<QVariant> LeoDescrip(QSqlDatabase db, bool deNota, qint64 código) {
    const auto f = Fila(db,
                        deNota ? QStringLiteral("SELECT Descrip FROM main.\"AbonoNotaDébitoVenta\" WHERE Código = ?")
                               : QStringLiteral("SELECT Descrip FROM main.AbonosVenta WHERE Código = ?"),
                        {código});
    if (!f) return std::nullopt;
    return f->value(0);
}

}  // namespace TablaAbonosVenta
