#include "tables/TablaNotaDebitoVenta.h"

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta

#include "platform/BaseDatos.h"
#include "platform/Reloj.h"

namespace TablaNotaDebitoVenta {

qint64 Inserto(QSqlDatabase db, const NotaNueva& n) {
    return Insertar(db, QStringLiteral(
        "INSERT INTO main.NotaDébitoVenta (Venta, Fecha, Número, Control, Observación, Monto, MontoExcento, Imprimir, Impresa, "
        "FechaComprobanteLibro, FechaComprobante, MontoEnDollar) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, '2000-01-01', '2000-01-01', 0)"),
        {n.venta, TextoDía(n.fecha), n.número, n.control, n.observación, n.monto.Real(), n.exento.Real()});
}

qint64 ÚltimoCódigo(QSqlDatabase db) {
    return Valor(db, QStringLiteral("SELECT max(Código) FROM main.NotaDébitoVenta"), {}, 0).toLongLong();
}

}  // namespace TablaNotaDebitoVenta
