#include "orders/OperacionesBuscarPedido.h"

#include "platform/BaseDatos.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaTicketRomana.h"
#include "orders/CampoSiNo.h"
#include "orders/ListaPedidos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSqlRecord>
#include <limits>
#include <optional>

using CampoSiNo::Sí;

namespace {

using CampoSiNo::Sí;
bool Sí(const QSqlRecord& r, const char* campo) { return Sí(r.value(QString::fromUtf8(campo))); }

std::optional<QSqlRecord> LeoPedido(qint64 código) {
    if (código <= 0) return std::nullopt;
    return TablaPedidoCliente::LeoPedido(Conexión(BD::Módulo), kEsquemaPrincipal, código);
}

QDate FechaPedido(const QSqlRecord& pedido) { return DíaDeTexto(pedido.value(QStringLiteral("Fecha")).toString()); }

// The number as the lists show it: "00000012", "-00000012" for a local order.
QString NúmeroPedido(const QSqlRecord& pedido) {
    return NúmeroDocumento(pedido.value(QStringLiteral("Número")).toLongLong(), Sí(pedido, "Local"));
}

QString NombreCliente(const std::optional<QSqlRecord>& cliente) {
    return cliente ? cliente->value(QStringLiteral("NombreRif")).toString() : QString();
}

bool TieneTickets(qint64 pedido) {
    return TablaTicketRomana::CuentoConPedido(Conexión(BD::Módulo), kEsquemaPrincipal, pedido) > 0;
}

std::optional<QSqlRecord> LeoCliente(const QVariant& cliente) {
    if (cliente.isNull()) return std::nullopt;
    return TablaMaestros::LeoClienteCompleto(Conexión(BD::Principal), cliente.toLongLong());
}

// The driver or vehicle the order names, as stored now.
std::optional<QSqlRecord> LeoMaestro(const QString& tabla, const QVariant& código) {
    return TablaMaestros::Leo(*TablaMaestros::Buscar(tabla), código.toLongLong());
}

}  // namespace

QString MensajeLanzador::ClienteCNA(const QString& nombre) {
    return QStringLiteral("Este cliente  (") + nombre +
           QStringLiteral(")  presenta una condición CNA. Por favor consulte con Administración.");
}

QString DescripciónVehículo(const QVariant& placas, const QVariant& tipo, const QVariant& marca,
                            const QVariant& modelo, const QVariant& capacidad) {
    const QString dos = QStringLiteral("  ");
    return placas.toString() + dos + tipo.toString() + dos + marca.toString() + dos + modelo.toString() +
           QStringLiteral(" Cap: ") + NúmeroPlano(capacidad);
}

PreparaciónAutorización PreparoAutorización(int funcion, qint64 códigoPedido) {
    PreparaciónAutorización r;
    const bool edición = funcion == 7;
    const auto pedido = LeoPedido(códigoPedido);
    if (!pedido) {
        r.error = MensajeLanzador::NoExiste;
        return r;
    }
    const qint64 código = pedido->value(QStringLiteral("Código")).toLongLong();
    if (Sí(*pedido, "Facturado") || Sí(*pedido, "Anulado")) {
        r.error = MensajeLanzador::NoAutorizable;
        return r;
    }
    // A new authorization of an order authorized meanwhile would overwrite its initial weighing.
    if (!edición && Sí(*pedido, "Autorizado")) {
        r.error = MensajeLanzador::NoAutorizable;
        return r;
    }
    // Editing the initial weight once a part or a line is weighed, or once a
    // ticket was written against it, would change the base of those weighings.
    if (edición && (Sí(*pedido, "PesadoSacos") || Sí(*pedido, "PesadoGranel") || Sí(*pedido, "Pesado") ||
                    Sí(*pedido, "Facturado") || pedido->value(QStringLiteral("ContadorItemPesado")).toLongLong() > 0 ||
                    TieneTickets(código))) {
        r.error = MensajeLanzador::YaPesado;
        return r;
    }
    const auto cliente = LeoCliente(pedido->value(QStringLiteral("Cliente")));
    if (cliente && Sí(*cliente, "Inactivo")) {
        r.error = MensajeLanzador::ClienteCNA(cliente->value(QStringLiteral("Nombre")).toString());
        return r;
    }

    const QString número = NúmeroPedido(*pedido);
    const QString guía = pedido->value(QStringLiteral("GuiaTraslado")).toString();
    QVariantMap& d = r.datos;
    d.insert(QStringLiteral("Función"), edición ? 2 : 1);
    d.insert(QStringLiteral("PedidoAutorizado"), código);
    d.insert(QStringLiteral("PedidoFueAutorizado"), false);
    d.insert(QStringLiteral("ElCliente"), pedido->value(QStringLiteral("Cliente")).toLongLong());
    d.insert(QStringLiteral("ElNombreCliente"), NombreCliente(cliente));
    d.insert(QStringLiteral("LaFecha"), FechaPedido(*pedido));
    d.insert(QStringLiteral("caption"), (edición ? QStringLiteral("Editando Pesaje Inicial Pedido ")
                                                 : QStringLiteral("Tomando Pesaje Inicial Pedido ")) +
                                            número);
    d.insert(QStringLiteral("Pedido"), NúmeroSinCeros(número));
    d.insert(QStringLiteral("Fecha"), FechaPedido(*pedido));
    d.insert(QStringLiteral("Cliente"), NombreCliente(cliente));
    d.insert(QStringLiteral("LaGuía"), guía);
    // The order as read here: the save compares it with the order as stored then.
    d.insert(QStringLiteral("Leída"), QVariant::fromValue(TablaPedidoCliente::DeRegistro(*pedido)));
    if (edición) {
        d.insert(QStringLiteral("Guía"), guía);
        if (const auto chofer = LeoMaestro(QStringLiteral("Choferes"), pedido->value(QStringLiteral("Chofer")))) {
            d.insert(QStringLiteral("ElChofer"), chofer->value(QStringLiteral("Código")).toString());
            d.insert(QStringLiteral("Chofer"), chofer->value(QStringLiteral("Nombre")).toString());
        }
        if (const auto v = LeoMaestro(QStringLiteral("Vehículos"), pedido->value(QStringLiteral("Vehiculo")))) {
            d.insert(QStringLiteral("ElVehiculo"), v->value(QStringLiteral("Código")).toString());
            d.insert(QStringLiteral("Vehiculos"),
                     DescripciónVehículo(v->value(QStringLiteral("Placas")), v->value(QStringLiteral("Tipo")),
                                         v->value(QStringLiteral("Marca")), v->value(QStringLiteral("Modelo")),
                                         v->value(QStringLiteral("Capacidad"))));
        }
        d.insert(QStringLiteral("PesoInicial"), NúmeroPlano(pedido->value(QStringLiteral("PesoInicial"))));
        d.insert(QStringLiteral("FechaCarga"), DíaDeTexto(pedido->value(QStringLiteral("FechaCargar")).toString()));
    }
    return r;
}

PreparaciónEdición PreparoEdición(int funcion, qint64 códigoPedido) {
    PreparaciónEdición r;
    const bool devolución = funcion == 6;
    const auto pedido = LeoPedido(códigoPedido);
    if (!pedido) {
        r.error = MensajeLanzador::NoExiste;
        return r;
    }
    const qint64 código = pedido->value(QStringLiteral("Código")).toLongLong();
    if (devolución) {
        if (Sí(*pedido, "Anulado")) {
            r.error = MensajeLanzador::NoDevolvible;
            return r;
        }
    } else if (Sí(*pedido, "Facturado") || Sí(*pedido, "Anulado") || TieneTickets(código)) {
        // Saving an edit rewrites the lines, which would cut the tickets' links to them.
        r.error = MensajeLanzador::NoEditable;
        return r;
    }

    const auto cliente = LeoCliente(pedido->value(QStringLiteral("Cliente")));
    r.pedido = código;
    r.funcionVentana = devolución ? 4 : 1;
    r.cliente = pedido->value(QStringLiteral("Cliente")).toLongLong();
    // The date, like the key, client and lines, as the order holds it now:
    // the list may be older than another station's change.
    const QString número = NúmeroPedido(*pedido);
    r.nombreCliente = NombreCliente(cliente);
    r.fecha = FechaPedido(*pedido);
    r.título = (devolución ? QStringLiteral("Devolviendo Pedido ") : QStringLiteral("Editando Pedido ")) + número;
    r.númeroSimple = NúmeroSinCeros(número);
    r.clienteNombreRif = NombreCliente(cliente);
    r.observación = pedido->value(QStringLiteral("Observación")).toString();

    // The lines with their products (main file) in one read.
    for (const QSqlRecord& l : TablaPedidoClienteDetalle::LeoLíneasConProducto(ConexiónConjunta(), código)) {
        LíneaPedidoEditado línea;
        // The stored numbers as the window keeps them: whole sacks, kilograms
        // to the thousandth.
        const qint64 producto = l.value(0).toLongLong();
        qint64 sacos = 0, gramos = 0;
        if (!AUnidades(l.value(1).toDouble(), 0, &sacos, Mitad::APar) || !AUnidades(l.value(2).toDouble(), 3, &gramos, Mitad::APar) ||
            producto < 0 || producto > std::numeric_limits<std::int32_t>::max() || sacos < 0 ||
            sacos > std::numeric_limits<std::int32_t>::max()) {
            r.error = QStringLiteral("Una línea del pedido no tiene cantidades válidas. Por favor verifique.");
            return r;
        }
        línea.fila.Producto = static_cast<std::int32_t>(producto);
        línea.fila.Sacos = static_cast<std::int32_t>(sacos);
        línea.fila.Gramos = gramos;
        línea.productoHallado = !l.isNull(3);
        if (línea.productoHallado) {
            línea.codProd = l.value(4).toString();
            línea.nombre = l.value(5).toString();
            línea.fila.Lote = LoteProducto::DeCampo(l.value(6));
        }
        r.líneas.push_back(línea);
    }
    r.leído.leído = true;
    r.leído.Pedido = TablaPedidoCliente::DeRegistro(*pedido);
    for (const LíneaPedidoEditado& l : r.líneas) r.leído.Líneas.push_back(l.fila);
    return r;
}
