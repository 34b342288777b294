#include "tables/TablaAbonoPrevioVenta.h"

#include "platform/BaseDatos.h"

#include <QSqlRecord>

namespace TablaAbonoPrevioVenta {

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

}  // namespace TablaAbonoPrevioVenta
