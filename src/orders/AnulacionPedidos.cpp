#include "orders/AnulacionPedidos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaTicketRomana.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

std::optional<TablaPedidoCliente::Estado> CambioEstadoPedido(qint64 codigo, TablaPedidoCliente::Estado estadoLeido) {
    using TablaPedidoCliente::Estado;
    try {
        QSqlDatabase db = Conexion(BD::Modulo);
        // The order is read inside the transaction, so that the rights are
        // checked on what is written.
        Transaccion t(db);
        const auto pedido = TablaPedidoCliente::LeoMarcas(db, kEsquemaPrincipal, codigo);
        if (!pedido) throw ErrorBD(QStringLiteral("No se encontró el pedido."));
        const bool facturado = pedido->facturado;
        const bool pesado = pedido->pesado;
        const bool local = pedido->local;
        const bool anulado = pedido->anulado;

        if ((pesado || facturado) && !Sesion.PuedeAnularPedidoFacturado) {
            if (facturado) {
                MsgBox(kNoAnularDespachado);
                return {};
            }
            if (!Sesion.PuedeAnularPedidoPesado) {
                MsgBox(kNoAnularPesado);
                return {};
            }
        }
        if (estadoLeido == Estado::Vencido) return {};
        // Annul or reactivate follows the stored flag; when another station
        // annulled or reactivated the order since the list was read, the
        // clerk's double click meant the other change: nothing is written.
        TablaPedidoCliente::Marcas mostrada = *pedido;
        mostrada.anulado = estadoLeido == Estado::Anulado;
        Comparacion::Compruebo(TablaPedidoCliente::RegistroPedido(pedido->numero, local),
                               {TablaPedidoCliente::ColumnaEstado([](const TablaPedidoCliente::Marcas& m) {
                                   return EstadoPedido(m.anulado, m.facturado, m.local, m.pesado, m.fecha);
                               })},
                               mostrada, *pedido);

        const bool reactivo = anulado && Sesion.PuedeReactivarPedidos;
        const int nuevo = reactivo ? 0 : 1;
        TablaTicketRomana::MarcoAnuladosDePedido(db, kEsquemaPrincipal, codigo, nuevo != 0);
        TablaPedidoCliente::MarcoAnulado(db, kEsquemaPrincipal, codigo, nuevo != 0);
        t.Confirmar();
        if (!reactivo) return Estado::Anulado;
        // The reactivated row shows the status of its flags; an expired order
        // shows "Vencido" only at the next rebuild of the list.
        return TablaPedidoCliente::EstadoDe(false, facturado, local, pesado, false);
    } catch (const Comparacion::RegistroModificado& e) {
        MsgBox(e.Descripcion());
        return {};
    } catch (const ErrorBD& e) {
        MsgBox(kFallaCambioEstado + QLatin1Char('\r') + e.Descripcion());
        return {};
    }
}
