#include "orders/OperacionesBuscarPedido.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaTicketRomana.h"
#include "tables/ValorGuardado.h"
#include "orders/ListaPedidos.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"

#include <limits>
#include <optional>

namespace {

using Pedido = TablaPedidoCliente::Fila;

// The order, its tickets and its client are read on the joint connection,
// inside the caller's read transaction: one state of both files.

// The order `código` as stored now, or the launchers' refusal when it is gone.
std::optional<Pedido> LeoPedido(qint64 codigo, QString* error) {
    std::optional<Pedido> p;
    if (codigo > 0) p = TablaPedidoCliente::Leo(ConexionConjunta(), kEsquemaModulo, codigo);
    if (!p) *error = MensajeLanzador::NoExiste;
    return p;
}

// The number as the lists show it: "00000012", "-00000012" for a local order.
QString NumeroPedido(const Pedido& p) { return NumeroDocumento(p.numero, p.local); }

QString NombreCliente(const std::optional<TablaMaestros::ClienteCompleto>& cliente) {
    return cliente ? cliente->nombreRif : QString();
}

bool TieneTickets(qint64 pedido) {
    return TablaTicketRomana::CuentoConPedido(ConexionConjunta(), kEsquemaModulo, pedido) > 0;
}

std::optional<TablaMaestros::ClienteCompleto> LeoCliente(qint64 cliente) {
    return TablaMaestros::LeoClienteCompleto(ConexionConjunta(), cliente);
}

}  // namespace

QString MensajeLanzador::ClienteCNA(const QString& nombre) {
    return QStringLiteral("Este cliente  (") + nombre +
           QStringLiteral(")  presenta una condición CNA. Por favor consulte con Administración.");
}

QString DescripcionVehiculo(const TablaMaestros::Vehiculo& v) {
    const QString dos = QStringLiteral("  ");
    return v.placas + dos + v.tipo + dos + v.marca + dos + v.modelo + QStringLiteral(" Cap: ") +
           (v.capacidad ? NumeroPlano(static_cast<double>(*v.capacidad)) : QString());
}

PreparacionAutorizacion PreparoAutorizacion(int funcion, qint64 codigoPedido) {
    PreparacionAutorizacion r;
    const bool edicion = funcion == 7;
    TramoLectura lectura(ConexionConjunta(), {kEsquemaPrincipal, kEsquemaModulo});
    const auto pedido = LeoPedido(codigoPedido, &r.error);
    if (!pedido) return r;
    const Pedido& p = *pedido;
    if (p.facturado || p.anulado) {
        r.error = MensajeLanzador::NoAutorizable;
        return r;
    }
    // A new authorization of an order authorized meanwhile would overwrite its initial weighing.
    if (!edicion && p.autorizado) {
        r.error = MensajeLanzador::NoAutorizable;
        return r;
    }
    // Editing the initial weight once one side (bulk or sacks) or a line is weighed, or once a
    // ticket was written against it, would change the base of those weighings.
    if (edicion && (p.pesadoSacos || p.pesadoGranel || p.pesado || p.contadorItemPesado > 0 || TieneTickets(p.codigo))) {
        r.error = MensajeLanzador::YaPesado;
        return r;
    }
    const auto cliente = LeoCliente(p.cliente);
    if (cliente && cliente->inactivo) {
        r.error = MensajeLanzador::ClienteCNA(cliente->nombre);
        return r;
    }

    const QString numero = NumeroPedido(p);
    QVariantMap& d = r.datos;
    d.insert(QStringLiteral("Función"), edicion ? 2 : 1);
    d.insert(QStringLiteral("PedidoAutorizado"), p.codigo);
    d.insert(QStringLiteral("PedidoFueAutorizado"), false);
    d.insert(QStringLiteral("ElCliente"), p.cliente);
    d.insert(QStringLiteral("ElNombreCliente"), NombreCliente(cliente));
    d.insert(QStringLiteral("LaFecha"), p.fecha);
    d.insert(QStringLiteral("caption"), (edicion ? QStringLiteral("Editando Pesaje Inicial Pedido ")
                                                 : QStringLiteral("Tomando Pesaje Inicial Pedido ")) +
                                            numero);
    d.insert(QStringLiteral("Pedido"), NumeroSinCeros(numero));
    d.insert(QStringLiteral("Fecha"), p.fecha);
    d.insert(QStringLiteral("Cliente"), NombreCliente(cliente));
    d.insert(QStringLiteral("LaGuía"), p.guia);
    // The order as read here: the save compares it with the order as stored then.
    d.insert(QStringLiteral("Leída"), QVariant::fromValue(p));
    if (edicion) {
        d.insert(QStringLiteral("Guía"), p.guia);
        // A stored driver or vehicle that is no row's key (a fraction, a text,
        // a code whose row is gone) shows as stored, never as another row.
        // A code no row has shows as every box shows one: "99 (no existe)";
        // none (0, an empty text) as stored.
        const auto sinFila = [](const QVariant& v) {
            const bool ninguno = v.toString().trimmed().isEmpty() || (EsNumero(v) && v.toDouble() == 0);
            return ninguno ? TextoDeValor(v, ClaseValor::Digitos) : TablaMaestros::CodigoSinFila(v);
        };
        const auto chofer = ValorGuardado::Clave(p.choferGuardado) ? TablaMaestros::LeoChofer(p.chofer) : std::nullopt;
        if (chofer) {
            d.insert(QStringLiteral("ElChofer"), QString::number(chofer->codigo));
            d.insert(QStringLiteral("Chofer"), chofer->nombre);
        } else if (!p.choferGuardado.isNull()) {
            d.insert(QStringLiteral("ElChofer"), QString());
            d.insert(QStringLiteral("Chofer"), sinFila(p.choferGuardado));
        }
        const auto v = ValorGuardado::Clave(p.vehiculoGuardado) ? TablaMaestros::LeoVehiculo(p.vehiculo) : std::nullopt;
        if (v) {
            d.insert(QStringLiteral("ElVehiculo"), QString::number(v->codigo));
            d.insert(QStringLiteral("Vehiculos"), DescripcionVehiculo(*v));
        } else if (!p.vehiculoGuardado.isNull()) {
            d.insert(QStringLiteral("ElVehiculo"), QString());
            d.insert(QStringLiteral("Vehiculos"), sinFila(p.vehiculoGuardado));
        }
        d.insert(QStringLiteral("PesoInicial"), TextoDeValor(p.pesoInicial, ClaseValor::Cantidad));
        d.insert(QStringLiteral("FechaCarga"), p.fechaCargar);
        // The load date as stored: a text that is no date shows as stored.
        d.insert(QStringLiteral("FechaCargaGuardada"), p.fechaCargarGuardada);
    }
    return r;
}

PreparacionEdicion PreparoEdicion(int funcion, qint64 codigoPedido) {
    PreparacionEdicion r;
    const bool devolucion = funcion == 6;
    TramoLectura lectura(ConexionConjunta(), {kEsquemaPrincipal, kEsquemaModulo});
    const auto pedido = LeoPedido(codigoPedido, &r.error);
    if (!pedido) return r;
    const Pedido& p = *pedido;
    if (devolucion) {
        if (p.anulado) {
            r.error = MensajeLanzador::NoDevolvible;
            return r;
        }
    } else if (p.facturado || p.anulado || TieneTickets(p.codigo)) {
        // Saving an edit rewrites the lines, which would cut the tickets' links to them.
        r.error = MensajeLanzador::NoEditable;
        return r;
    }

    const auto cliente = LeoCliente(p.cliente);
    r.pedido = p.codigo;
    r.funcionVentana = devolucion ? 4 : 1;
    r.cliente = p.cliente;
    // The date, like the key, client and lines, as the order holds it now:
    // the list may be older than another station's change.
    const QString numero = NumeroPedido(p);
    r.nombreCliente = NombreCliente(cliente);
    r.fecha = p.fecha;
    r.titulo = (devolucion ? QStringLiteral("Devolviendo Pedido ") : QStringLiteral("Editando Pedido ")) + numero;
    r.numeroSimple = NumeroSinCeros(numero);
    r.clienteNombreRif = NombreCliente(cliente);
    r.observacion = p.observacion;

    // The lines with their products (main file) in one read.
    constexpr qint64 kMaximo = std::numeric_limits<std::int32_t>::max();
    for (const TablaPedidoClienteDetalle::LineaConProducto& l : TablaPedidoClienteDetalle::LeoLineasConProducto(ConexionConjunta(), p.codigo)) {
        // The stored numbers as the window keeps them: whole sacks, kilograms
        // to the thousandth. An edit shows and keeps any stored value (the
        // line's stored columns go with it); a return shows only numbers.
        // A product code that is no product's key (NULL, a text, a fraction,
        // 0) reads as -1 in an edit: the line shows as stored, and a save
        // refuses it as a product gone, naming its row.
        const bool cabe = l.sacos && l.gramos && *l.sacos >= 0 && *l.sacos <= kMaximo;
        if (l.producto < 0 || l.producto > kMaximo || (devolucion && !cabe)) {
            r.error = QStringLiteral("Una línea del pedido no tiene cantidades válidas. Por favor verifique.");
            return r;
        }
        const std::optional<qint64> clave = ValorGuardado::Clave(l.guardada.producto);
        LineaPedidoEditado linea;
        linea.fila.Producto = devolucion || (clave && *clave > 0) ? static_cast<std::int32_t>(l.producto) : -1;
        linea.fila.Sacos = l.sacos && *l.sacos >= 0 && *l.sacos <= kMaximo ? static_cast<std::int32_t>(*l.sacos) : 0;
        linea.fila.Gramos = l.gramos.value_or(0);
        if (!devolucion) linea.fila.guardada = l.guardada;
        linea.productoHallado = l.productoHallado;
        if (linea.productoHallado) {
            linea.codProd = l.codProd;
            linea.nombre = l.nombre;
            linea.fila.Lote = LoteProducto::DeMilesimas(l.lote);
        }
        r.lineas.push_back(linea);
    }
    r.leido.leido = true;
    r.leido.Pedido = p;
    for (const LineaPedidoEditado& l : r.lineas) r.leido.Lineas.push_back(l.fila);
    return r;
}
