#include "invoicing/NotasDebito.h"

#include "platform/BaseDatos.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaVentas.h"
#include "platform/Reloj.h"

#include <QSqlRecord>

namespace {

PropuestaNotaDébito Propuesta(QSqlDatabase db) {
    const auto ajustes = TablaConfiguracion::LeoContadores(db);
    if (!ajustes) throw ErrorBD(QStringLiteral("No se encontró la configuración."));
    const qint64 última = Valor(db, QStringLiteral("SELECT max(Código) FROM NotaDébitoVenta"), {}, 0).toLongLong();
    PropuestaNotaDébito p;
    p.control = QString::number(ajustes->controlGeneral + 1);
    p.número = QString::number(última - ajustes->brincoND + 1);
    return p;
}

}  // namespace

PropuestaNotaDébito ProponoNotaDébito() { return Propuesta(Conexión(BD::Principal)); }

qint64 CreoNotaDébito(const NotaDébitoNueva& n) {
    // Nothing negative, nothing empty, nothing beyond what a money box takes:
    // refused before anything is written.
    const Centavos monto = n.monto.Cent(), exento = n.exento.Cent();
    if (monto < 0 || exento < 0 || monto > kMontoMáximo || exento > kMontoMáximo || monto + exento == 0)
        throw ErrorBD(kMontoNotaInválido);
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    const auto venta = TablaVentas::LeoEstado(db, n.venta);
    if (!venta) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    if (venta->anulada) throw ErrorBD(QStringLiteral("La factura fue anulada."));
    const PropuestaNotaDébito ahora = Propuesta(db);
    const QString número = n.número == n.propuesta.número ? ahora.número : n.número;
    const QString control = n.control == n.propuesta.control ? ahora.control : n.control;
    const qint64 código = Insertar(db, QStringLiteral(
        "INSERT INTO NotaDébitoVenta (Venta, Fecha, Número, Control, Observación, Monto, MontoExcento, Imprimir, Impresa, "
        "FechaComprobanteLibro, FechaComprobante, MontoEnDollar) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, '2000-01-01', '2000-01-01', 0)"),
        {n.venta, TextoDía(Hoy()), número, control, n.nota.isEmpty() ? QStringLiteral("-") : n.nota, n.monto.Real(),
         n.exento.Real()});
    TablaConfiguracion::AvanzoControlGeneral(db);
    t.Confirmar();
    return código;
}
