#include "invoicing/NotasDebito.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaVentas.h"
#include "platform/serie/Reloj.h"


namespace {

PropuestaNotaDébito Propuesta(QSqlDatabase db) {
    const auto ajustes = TablaConfiguracion::LeoContadores(db);
    if (!ajustes) throw ErrorBD(QStringLiteral("No se encontró la configuración."));
    const qint64 última = TablaNotaDebitoVenta::ÚltimoCódigo(db);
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
    // The invoice the title named, as the list showed it.
    if (n.factura) TablaVentas::ComprueboLista(db, *n.factura);
    const PropuestaNotaDébito ahora = Propuesta(db);
    TablaNotaDebitoVenta::NotaNueva nota;
    nota.venta = n.venta;
    nota.fecha = Hoy();
    nota.número = n.número == n.propuesta.número ? ahora.número : n.número;
    nota.control = n.control == n.propuesta.control ? ahora.control : n.control;
    nota.observación = n.nota.isEmpty() ? QStringLiteral("-") : n.nota;
    nota.monto = n.monto;
    nota.exento = n.exento;
    const qint64 código = TablaNotaDebitoVenta::Inserto(db, nota);
    TablaConfiguracion::AvanzoControlGeneral(db);
    t.Confirmar();
    return código;
}
