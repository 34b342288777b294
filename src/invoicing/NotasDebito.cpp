#include "invoicing/NotasDebito.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaVentas.h"
#include "platform/serie/Reloj.h"


namespace {

PropuestaNotaDebito Propuesta(QSqlDatabase db) {
    // The counters and the last note read in one state of the file.
    TramoLectura lectura(db);
    const auto ajustes = TablaConfiguracion::LeoContadores(db);
    if (!ajustes) throw ErrorBD(QStringLiteral("No se encontró la configuración."));
    const qint64 ultima = TablaNotaDebitoVenta::UltimoCodigo(db);
    PropuestaNotaDebito p;
    p.control = QString::number(ajustes->controlGeneral + 1);
    p.numero = QString::number(ultima - ajustes->brincoND + 1);
    return p;
}

}  // namespace

PropuestaNotaDebito ProponoNotaDebito() { return Propuesta(Conexion(BD::Principal)); }

qint64 CreoNotaDebito(const NotaDebitoNueva& n) {
    // Nothing negative, nothing empty, nothing beyond what a money box takes:
    // refused before anything is written.
    const Centavos monto = n.monto.Cent(), exento = n.exento.Cent();
    if (monto < 0 || exento < 0 || monto > kMontoMaximo || exento > kMontoMaximo || monto + exento == 0)
        throw ErrorBD(kMontoNotaInvalido);
    QSqlDatabase db = Conexion(BD::Principal);
    Transaccion t(db);
    const auto venta = TablaVentas::LeoEstado(db, n.venta);
    if (!venta) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    if (venta->anulada) throw ErrorBD(QStringLiteral("La factura fue anulada."));
    // The invoice the title named, as the list showed it.
    if (n.factura) TablaVentas::ComprueboLista(db, *n.factura);
    const PropuestaNotaDebito ahora = Propuesta(db);
    TablaNotaDebitoVenta::NotaNueva nota;
    nota.venta = n.venta;
    nota.fecha = Hoy();
    nota.numero = n.numero == n.propuesta.numero ? ahora.numero : n.numero;
    nota.control = n.control == n.propuesta.control ? ahora.control : n.control;
    nota.observacion = n.nota.isEmpty() ? QStringLiteral("-") : n.nota;
    nota.monto = n.monto;
    nota.exento = n.exento;
    const qint64 codigo = TablaNotaDebitoVenta::Inserto(db, nota);
    TablaConfiguracion::AvanzoControlGeneral(db);
    t.Confirmar();
    return codigo;
}
