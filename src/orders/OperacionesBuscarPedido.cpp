#include "orders/OperacionesBuscarPedido.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaTicketRomana.h"
#include "orders/ListaPedidos.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <limits>
#include <optional>

namespace {

using Pedido = TablaPedidoCliente::Fila;

// The order `código` as stored now, or the launchers' refusal when it is gone.
std::optional<Pedido> LeoPedido(qint64 código, QString* error) {
    std::optional<Pedido> p;
    if (código > 0) p = TablaPedidoCliente::Leo(Conexión(BD::Módulo), kEsquemaPrincipal, código);
    if (!p) *error = MensajeLanzador::NoExiste;
    return p;
}

// The number as the lists show it: "00000012", "-00000012" for a local order.
QString NúmeroPedido(const Pedido& p) { return NúmeroDocumento(p.número, p.local); }

QString NombreCliente(const std::optional<TablaMaestros::ClienteCompleto>& cliente) {
    return cliente ? cliente->nombreRif : QString();
}

bool TieneTickets(qint64 pedido) {
    return TablaTicketRomana::CuentoConPedido(Conexión(BD::Módulo), kEsquemaPrincipal, pedido) > 0;
}

std::optional<TablaMaestros::ClienteCompleto> LeoCliente(qint64 cliente) {
    return TablaMaestros::LeoClienteCompleto(Conexión(BD::Principal), cliente);
}

}  // namespace

QString MensajeLanzador::ClienteCNA(const QString& nombre) {
    return QStringLiteral("Este cliente  (") + nombre +
           QStringLiteral(")  presenta una condición CNA. Por favor consulte con Administración.");
}

QString DescripciónVehículo(const TablaMaestros::Vehículo& v) {
    const QString dos = QStringLiteral("  ");
    return v.placas + dos + v.tipo + dos + v.marca + dos + v.modelo + QStringLiteral(" Cap: ") +
           (v.capacidad ? NúmeroPlano(static_cast<double>(*v.capacidad)) : QString());
}

PreparaciónAutorización PreparoAutorización(int función, qint64 códigoPedido) {
    PreparaciónAutorización r;
    const bool edición = función == 7;
    const auto pedido = LeoPedido(códigoPedido, &r.error);
    if (!pedido) return r;
    const Pedido& p = *pedido;
    if (p.facturado || p.anulado) {
        r.error = MensajeLanzador::NoAutorizable;
        return r;
    }
    // A new authorization of an order authorized meanwhile would overwrite its initial weighing.
    if (!edición && p.autorizado) {
        r.error = MensajeLanzador::NoAutorizable;
        return r;
    }
    // Editing the initial weight once a part or a line is weighed, or once a
    // ticket was written against it, would change the base of those weighings.
    if (edición && (p.pesadoSacos || p.pesadoGranel || p.pesado || p.contadorItemPesado > 0 || TieneTickets(p.código))) {
        r.error = MensajeLanzador::YaPesado;
        return r;
    }
    const auto cliente = LeoCliente(p.cliente);
    if (cliente && cliente->inactivo) {
        r.error = MensajeLanzador::ClienteCNA(cliente->nombre);
        return r;
    }

    const QString número = NúmeroPedido(p);
    QVariantMap& d = r.datos;
    d.insert(QStringLiteral("Función"), edición ? 2 : 1);
    d.insert(QStringLiteral("PedidoAutorizado"), p.código);
    d.insert(QStringLiteral("PedidoFueAutorizado"), false);
    d.insert(QStringLiteral("ElCliente"), p.cliente);
    d.insert(QStringLiteral("ElNombreCliente"), NombreCliente(cliente));
    d.insert(QStringLiteral("LaFecha"), p.fecha);
    d.insert(QStringLiteral("caption"), (edición ? QStringLiteral("Editando Pesaje Inicial Pedido ")
                                                 : QStringLiteral("Tomando Pesaje Inicial Pedido ")) +
                                            número);
    d.insert(QStringLiteral("Pedido"), NúmeroSinCeros(número));
    d.insert(QStringLiteral("Fecha"), p.fecha);
    d.insert(QStringLiteral("Cliente"), NombreCliente(cliente));
    d.insert(QStringLiteral("LaGuía"), p.guía);
    // The order as read here: the save compares it with the order as stored then.
    d.insert(QStringLiteral("Leída"), QVariant::fromValue(p));
    if (edición) {
        d.insert(QStringLiteral("Guía"), p.guía);
        if (const auto chofer = TablaMaestros::LeoChofer(p.chofer)) {
            d.insert(QStringLiteral("ElChofer"), QString::number(chofer->código));
            d.insert(QStringLiteral("Chofer"), chofer->nombre);
        }
        if (const auto v = TablaMaestros::LeoVehículo(p.vehículo)) {
            d.insert(QStringLiteral("ElVehiculo"), QString::number(v->código));
            d.insert(QStringLiteral("Vehiculos"), DescripciónVehículo(*v));
        }
        d.insert(QStringLiteral("PesoInicial"), NúmeroPlano(static_cast<double>(p.gramosIniciales) / 1000.0));
        d.insert(QStringLiteral("FechaCarga"), p.fechaCargar);
    }
    return r;
}

PreparaciónEdición PreparoEdición(int función, qint64 códigoPedido) {
    PreparaciónEdición r;
    const bool devolución = función == 6;
    const auto pedido = LeoPedido(códigoPedido, &r.error);
    if (!pedido) return r;
    const Pedido& p = *pedido;
    if (devolución) {
        if (p.anulado) {
            r.error = MensajeLanzador::NoDevolvible;
            return r;
        }
    } else if (p.facturado || p.anulado || TieneTickets(p.código)) {
        // Saving an edit rewrites the lines, which would cut the tickets' links to them.
        r.error = MensajeLanzador::NoEditable;
        return r;
    }

    const auto cliente = LeoCliente(p.cliente);
    r.pedido = p.código;
    r.funcionVentana = devolución ? 4 : 1;
    r.cliente = p.cliente;
    // The date, like the key, client and lines, as the order holds it now:
    // the list may be older than another station's change.
    const QString número = NúmeroPedido(p);
    r.nombreCliente = NombreCliente(cliente);
    r.fecha = p.fecha;
    r.título = (devolución ? QStringLiteral("Devolviendo Pedido ") : QStringLiteral("Editando Pedido ")) + número;
    r.númeroSimple = NúmeroSinCeros(número);
    r.clienteNombreRif = NombreCliente(cliente);
    r.observación = p.observación;

    // The lines with their products (main file) in one read.
    constexpr qint64 kMáximo = std::numeric_limits<std::int32_t>::max();
    for (const TablaPedidoClienteDetalle::LíneaConProducto& l : TablaPedidoClienteDetalle::LeoLíneasConProducto(ConexiónConjunta(), p.código)) {
        // The stored numbers as the window keeps them: whole sacks, kilograms
        // to the thousandth.
        if (!l.sacos || !l.gramos || l.producto < 0 || l.producto > kMáximo || *l.sacos < 0 || *l.sacos > kMáximo) {
            r.error = QStringLiteral("Una línea del pedido no tiene cantidades válidas. Por favor verifique.");
            return r;
        }
        LíneaPedidoEditado línea;
        línea.fila.Producto = static_cast<std::int32_t>(l.producto);
        línea.fila.Sacos = static_cast<std::int32_t>(*l.sacos);
        línea.fila.Gramos = *l.gramos;
        línea.productoHallado = l.productoHallado;
        if (línea.productoHallado) {
            línea.codProd = l.codProd;
            línea.nombre = l.nombre;
            línea.fila.Lote = LoteProducto::DeMilésimas(l.lote);
        }
        r.líneas.push_back(línea);
    }
    r.leído.leído = true;
    r.leído.Pedido = p;
    for (const LíneaPedidoEditado& l : r.líneas) r.leído.Líneas.push_back(l.fila);
    return r;
}
