#include "orders/Pedidos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaConfiguracionModulo.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaProductos.h"
#include "tables/TablaTicketRomana.h"

#include <algorithm>
#include <cmath>
#include <limits>

BanderasPedido CalculoBanderas(const QVector<FilaPedido>& filas) {
    BanderasPedido b;
    for (const FilaPedido& f : filas) {
        if (f.Producto == 0) continue;
        // A line kept as stored counts by its stored sacks; one that holds no number, neither.
        if (f.guardada && !EsNumero(f.guardada->cantidad)) continue;
        const double sacos = f.guardada ? f.guardada->cantidad.toDouble() : f.Sacos;
        if (sacos == 0) b.TieneGranel = true;
        if (sacos > 0) b.TieneSacos = true;
    }
    return b;
}

namespace {

// The lines of the rows that hold a product, in grid order, once checked.
QVector<FilaPedido> Lineas(const QVector<FilaPedido>& filas) {
    int fila = 0;
    CeldaFila celda = CeldaFila::Ninguna;
    if (const QString e = RevisoLineasPedido(filas, &fila, &celda); !e.isEmpty()) throw RechazoFila(e, fila, celda);
    QVector<FilaPedido> lineas;
    for (const FilaPedido& f : filas)
        if (f.Producto != 0) lineas.push_back(f);
    return lineas;
}

// Writes the lines of an order and sets its line count; `esquema` names the
// module file on this connection.
void EscriboLineas(QSqlDatabase db, const QString& esquema, qint64 pedido, const QVector<FilaPedido>& lineas) {
    QVector<TablaPedidoClienteDetalle::LineaNueva> nuevas;
    for (const FilaPedido& l : lineas) nuevas.push_back({l.Producto, l.Sacos, l.Gramos, l.guardada});
    TablaPedidoClienteDetalle::AgregoLineas(db, esquema, pedido, nuevas);
    TablaPedidoCliente::CuentoLineas(db, esquema, pedido);
}

// The records the order points at, as stored now, inside the save's
// transaction (another station may have deleted one after the window read
// it): the client when one was picked, and each line's product.
void RevisoApuntados(QSqlDatabase db, qint64 cliente, const QVector<FilaPedido>& filas) {
    using TablaMaestros::Apuntado;
    if (cliente != 0 && !TablaMaestros::Existe(db, Apuntado::Cliente, cliente)) throw ErrorBD(TablaMaestros::NoExiste(Apuntado::Cliente));
    for (int i = 0; i < filas.size(); ++i)
        if (filas[i].Producto != 0 && !TablaProductos::Existe(db, QStringLiteral("main."), filas[i].Producto))
            throw RechazoFila(QStringLiteral("El producto de la fila %1 no existe. Por favor verifique.").arg(i + 1), i + 1,
                              CeldaFila::Producto);
}

void MuestroFalla(const ErrorBD& e, UbicacionRechazo* donde) {
    if (const auto* r = dynamic_cast<const RechazoFila*>(&e); r && donde) *donde = {r->Fila(), r->Celda()};
    MsgBox(kFallaPedido + QLatin1Char('\r') + e.Descripcion());
}

}  // namespace

Numeracion::Serie SeriePedidos(bool local, bool conjunta) {
    const QString esquema = conjunta ? QStringLiteral("modulo.") : QString();
    return {esquema + QStringLiteral("ConfiguraciónMódulo"), local ? QStringLiteral("NúmeroPedidoLocal") : QStringLiteral("NúmeroPedido"),
            esquema + QStringLiteral("PedidoCliente"), QStringLiteral("Número"), local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

bool CreoPedido(const ContenidoPedido& datos, PedidoCreado* creado, UbicacionRechazo* donde) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        const QVector<FilaPedido> lineas = Lineas(datos.Filas);
        QSqlDatabase db = ConexionConjunta();
        Transaccion t(db);
        RevisoApuntados(db, datos.Cliente, datos.Filas);
        RevisoLotesActuales(db, QStringLiteral("main."), datos.Filas);

        // The seller of the client, read as invoicing reads it; 1 when no client was picked.
        const auto vendedor = TablaMaestros::VendedorParaDocumento(db, datos.Cliente, 1);
        if (!vendedor.valor) throw ErrorBD(ValorGuardado::RechazoCopiados({vendedor.rechazo}));
        const qint64 elVendedor = *vendedor.valor;

        // The number shown (general series), unless another order took it
        // meanwhile; else the next free number of the series after its counter.
        const qint64 numero = Numeracion::TomoNumeroLibre(db, SeriePedidos(datos.Local, true), datos.Local ? 0 : datos.NumeroMostrado);

        TablaPedidoCliente::Nuevo n;
        n.numero = numero;
        n.local = datos.Local;
        n.cliente = datos.Cliente;
        n.fecha = datos.Fecha;
        n.elaborado = Ahora();
        n.usuario = Sesion.UsuarioActual;
        n.vendedor = elVendedor;
        n.cantidadItems = lineas.size();
        n.tieneGranel = banderas.TieneGranel;
        n.tieneSacos = banderas.TieneSacos;
        n.observacion = datos.TextoObservacion;
        const qint64 codigo = TablaPedidoCliente::Inserto(db, kEsquemaModulo, n);

        EscriboLineas(db, kEsquemaModulo, codigo, lineas);

        t.Confirmar();
        if (creado) *creado = {codigo, numero};
        return true;
    } catch (const ErrorBD& e) {
        MuestroFalla(e, donde);
        return false;
    }
}

QString MensajePedidoCreado(const ContenidoPedido& datos, const PedidoCreado& creado) {
    if (datos.Local || datos.NumeroMostrado <= 0 || creado.Numero == datos.NumeroMostrado) return kPedidoRealizado;
    return kPedidoRealizado + QChar(13) + QStringLiteral("El número ") + QString::number(datos.NumeroMostrado) +
           QStringLiteral(" ya estaba tomado: el pedido se guardó con el número ") + QString::number(creado.Numero) + QLatin1Char('.');
}

bool GuardoPedidoEditado(std::int32_t pedido, const ContenidoPedido& datos, UbicacionRechazo* donde) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        const QVector<FilaPedido> lineas = Lineas(datos.Filas);
        // Both files: the order in the module file, the lines' products in the main one.
        QSqlDatabase db = ConexionConjunta();
        Transaccion t(db);

        const auto antes = TablaPedidoCliente::Leo(db, kEsquemaModulo, pedido);
        if (!antes) {
            if (datos.Leido.leido) Comparacion::RefusoEliminado(datos.Leido.Pedido.Registro());
            throw ErrorBD(QStringLiteral("El pedido ya no existe."));
        }
        // What the window showed was closed meanwhile: named by its number.
        const auto cerrado = [&](const QString& que) {
            throw PedidoCerrado(datos.Leido.Pedido.Registro().nombre + QStringLiteral(" fue ") + que +
                                QStringLiteral(" desde otra estación. No se guardó nada."));
        };
        if (antes->anulado) {
            if (datos.Leido.leido) cerrado(QStringLiteral("anulado"));
            throw ErrorBD(QStringLiteral("El pedido fue anulado."));
        }
        if (antes->facturado) {
            if (datos.Leido.leido && !datos.Leido.Pedido.facturado) cerrado(QStringLiteral("facturado"));
            throw ErrorBD(QStringLiteral("El pedido ya fue facturado."));
        }
        if (antes->pesado || antes->pesadoGranel || antes->pesadoSacos) {
            const TablaPedidoCliente::Fila& l = datos.Leido.Pedido;
            if (datos.Leido.leido && !(l.pesado || l.pesadoGranel || l.pesadoSacos)) cerrado(QStringLiteral("pesado"));
            throw ErrorBD(QStringLiteral("El pedido ya fue pesado."));
        }
        // Rewriting the lines would cut the links of the tickets to them.
        if (TablaTicketRomana::CuentoDePedido(db, kEsquemaModulo, pedido) > 0)
            throw ErrorBD(QStringLiteral("El pedido tiene tickets de romana."));
        // Another station's change since the window read the order is not
        // overwritten with the window's copy: the head and the lines are
        // compared as one row. Without the window's copy the order as stored
        // stands for it.
        const TablaPedidoCliente::Fila& leida = datos.Leido.leido ? datos.Leido.Pedido : *antes;
        // A line read with its stored values is compared by them, its product
        // read as the stored line's is (a code that is no key shows as -1).
        QVector<TablaPedidoClienteDetalle::Linea> leidas;
        if (datos.Leido.leido)
            for (const FilaPedido& f : datos.Leido.Lineas)
                leidas.push_back(f.guardada ? TablaPedidoClienteDetalle::Linea{0, f.guardada->producto.toLongLong(), f.guardada->cantidad,
                                                                                f.guardada->cantidadDecimal}
                                            : TablaPedidoClienteDetalle::Linea{0, f.Producto, qint64{f.Sacos},
                                                                                static_cast<double>(f.Gramos) / 1000.0});
        else
            leidas = TablaPedidoClienteDetalle::LeoLineas(db, kEsquemaModulo, pedido);
        TablaPedidoCliente::Edicion e;
        e.cliente = datos.Cliente;
        e.fecha = datos.Fecha;
        e.tieneGranel = banderas.TieneGranel;
        e.tieneSacos = banderas.TieneSacos;
        // An emptied box keeps the stored remark; a changed one is written.
        if (!datos.TextoObservacion.isEmpty() && (!datos.Leido.leido || datos.TextoObservacion != leida.observacion))
            e.observacion = datos.TextoObservacion;
        e.usuario = Sesion.UsuarioActual;
        e.momento = Ahora();
        TablaPedidoCliente::GuardoEdicion(db, kEsquemaModulo, leida, leidas, e);
        RevisoApuntados(db, datos.Cliente, datos.Filas);
        RevisoLotesActuales(db, QStringLiteral("main."), datos.Filas);

        TablaPedidoClienteDetalle::BorroLineas(db, kEsquemaModulo, pedido);
        EscriboLineas(db, kEsquemaModulo, pedido, lineas);
        t.Confirmar();
        return true;
    } catch (const Comparacion::RegistroModificado&) {
        // Rolled back; the window's binding tells it and takes the order as stored now.
        throw;
    } catch (const PedidoCerrado&) {
        throw;
    } catch (const ErrorBD& e) {
        MuestroFalla(e, donde);
        return false;
    }
}

qint64 LeoNumeroPedido() {
    return TablaConfiguracionModulo::LeoNumeroPedido(Conexion(BD::Modulo));
}
