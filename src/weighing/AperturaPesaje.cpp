#include "weighing/AperturaPesaje.h"

#include "core/BaseDatos.h"
#include "orders/CampoSiNo.h"
#include "orders/ListaPedidos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "weighing/Pesaje.h"

#include <QHash>
#include <QSqlRecord>
#include <optional>

using CampoSiNo::Sí;

namespace {

QVariant Campo(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)); }

// A total as its label shows it: empty when nothing was added to it.
QString TextoTotal(const std::optional<double>& total) { return total ? NúmeroPlano(*total) : QString(); }

const QString kFaltanDatos =
    QStringLiteral("No se encontraron el chofer, el vehículo o el cliente del pedido. Por favor verifique.");

}  // namespace

PesajeAbierto LeoPesajePedido(bool esGranel, const FilaPedidoPesaje& fila) {
    PesajeAbierto r;
    QSqlDatabase m = Conexión(BD::Módulo);
    QSqlDatabase p = Conexión(BD::Principal);

    const auto pedido = Fila(m, QStringLiteral("SELECT * FROM PedidoCliente WHERE \"Código\" = ?"), {fila.código});
    if (!pedido) {
        r.error = MensajePesaje::NoExiste;
        return r;
    }
    // The bulk or sacks load being weighed must still be open: a list older than the order
    // would otherwise write the sack tickets of a load a second time.
    if (Sí(*pedido, "Facturado") || Sí(*pedido, "Anulado") || Sí(*pedido, "Pesado") ||
        Sí(*pedido, esGranel ? "PesadoGranel" : "PesadoSacos")) {
        r.error = MensajePesaje::NoPesable;
        return r;
    }
    const auto chofer = Fila(m, QStringLiteral("SELECT \"Código\", Nombre FROM Choferes WHERE \"Código\" = ?"),
                             {Campo(*pedido, "Chofer").toLongLong()});
    const auto vehículo = Fila(m, QStringLiteral("SELECT * FROM \"Vehículos\" WHERE \"Código\" = ?"),
                               {Campo(*pedido, "Vehiculo").toLongLong()});
    const auto cliente = Fila(p, QStringLiteral("SELECT NombreRif FROM \"Consulta Clientes Completo\" WHERE \"Código\" = ?"),
                              {Campo(*pedido, "Cliente").toLongLong()});
    if (!chofer || !vehículo || !cliente) {
        r.error = kFaltanDatos;
        return r;
    }

    r.pedido = fila.código;
    r.cliente = Campo(*pedido, "Cliente").toLongLong();
    r.noImprimir = Sí(*pedido, "NoImprimir");
    r.nombreRif = cliente->value(0).toString();
    r.elChofer = chofer->value(0).toString();
    r.chofer = chofer->value(1).toString();
    r.elVehiculo = vehículo->value(QStringLiteral("Código")).toString();
    r.vehículos = vehículo->value(QStringLiteral("Placas")).toString() + QLatin1Char(' ') +
                  vehículo->value(QStringLiteral("Tipo")).toString() + QLatin1Char(' ') +
                  vehículo->value(QStringLiteral("Marca")).toString() + QLatin1Char(' ') +
                  vehículo->value(QStringLiteral("Modelo")).toString() + QStringLiteral(" Cap: ") +
                  NúmeroPlano(vehículo->value(QStringLiteral("Capacidad")));
    r.pesoFinal = Campo(*pedido, "PesoFinal").toDouble();
    r.contadorItemPesado = Campo(*pedido, "ContadorItemPesado").toLongLong();
    const QString horaFinal = Campo(*pedido, "HoraFinal").toString();
    r.horaFinal = horaFinal.isEmpty() ? Ahora() : MomentoDeTexto(horaFinal);
    r.esLocal = fila.número.startsWith(QLatin1Char('-'));
    r.pedidoCaja = NúmeroSinCeros(fila.número);
    r.título = QStringLiteral("Pesando Pedido ") + fila.número + (r.esLocal ? QStringLiteral(" (Local)") : QString());
    r.pesoInicialCaja = NúmeroPlano(r.pesoFinal);

    // Every ticket of the order, looked up by line.
    QHash<qint64, QSqlRecord> tickets;
    const QVector<QSqlRecord> filasTickets =
        Filas(m, QStringLiteral("SELECT \"Código\", \"Número\", PesoInicial, PesoFinal, PedidoDetalle FROM TicketRomana "
                                "WHERE Pedido = ? ORDER BY \"Código\""),
              {fila.código});
    for (const QSqlRecord& t : filasTickets) {
        const qint64 línea = t.value(4).toLongLong();
        if (!tickets.contains(línea)) tickets.insert(línea, t);
    }

    const QVector<QSqlRecord> líneas = Filas(
        m,
        esGranel ? QStringLiteral("SELECT * FROM PedidoClienteDetalle WHERE Cantidad = 0 AND Pedido = ? "
                                  "ORDER BY \"Posición\", \"Código\"")
                 : QStringLiteral("SELECT * FROM PedidoClienteDetalle WHERE Cantidad > 0 AND Pedido = ? "
                                  "ORDER BY \"Posición\", \"Código\""),
        {fila.código});

    // Code and name of the lines' products, read for those products only.
    QHash<qint64, QPair<QString, QString>> productos;
    {
        QVariantList códigos;
        QStringList marcas;
        for (const QSqlRecord& l : líneas) {
            const QVariant c = Campo(l, "Producto").toLongLong();
            if (códigos.contains(c)) continue;
            códigos << c;
            marcas << QStringLiteral("?");
        }
        if (!códigos.isEmpty())
            for (const QSqlRecord& f :
                 Filas(p, QStringLiteral("SELECT \"Código\", COD_PROD, Nombre FROM Productos WHERE \"Código\" IN (%1)")
                              .arg(marcas.join(QStringLiteral(", "))),
                       códigos))
                productos.insert(f.value(0).toLongLong(), {f.value(1).toString(), f.value(2).toString()});
    }

    std::optional<double> kilosPedidos, sacosPedidos, kilosCargados, sacosCargados;
    double corriente = r.pesoFinal;
    const bool sacosAntes = Sí(*pedido, "TieneSacos") && Sí(*pedido, "PesadoSacos");
    int listadas = 0;
    for (const QSqlRecord& l : líneas) {
        ++listadas;
        FilaPesajeAbierta f;
        f.celdas = QStringList(ColPesaje::kColumnas, QString());
        QStringList& c = f.celdas;
        const qint64 código = Campo(l, "Código").toLongLong();
        const qint64 producto = Campo(l, "Producto").toLongLong();
        const double sacos = Campo(l, "Cantidad").toDouble();
        const double kilos = Campo(l, "CantidadDecimal").toDouble();
        c[ColPesaje::Línea] = QString::number(código);
        c[ColPesaje::Producto] = QString::number(producto);
        c[ColPesaje::Ticket] = QStringLiteral("0");
        if (auto it = productos.constFind(producto); it != productos.constEnd()) {
            c[ColPesaje::CódigoProducto] = QLatin1Char(' ') + it->first;
            c[ColPesaje::Descripción] = it->second;
        }
        c[ColPesaje::Sacos] = NúmeroPlano(sacos);
        c[ColPesaje::Kilos] = NúmeroPlano(kilos);
        sacosPedidos = sacosPedidos.value_or(0) + sacos;
        // The ordered kilos are kept whole, halves to the even neighbour, after every line.
        kilosPedidos = RedondeoPar(kilosPedidos.value_or(0) + kilos);
        r.cuentaItemsSacos = 0;

        if (!esGranel) {
            c[ColPesaje::Entrada] = NúmeroPlano(corriente);
            c[ColPesaje::Salida] = NúmeroPlano(corriente + kilos);
            c[ColPesaje::Peso] = NúmeroPlano(kilos);
            c[ColPesaje::Diferencia] = QStringLiteral("0");
            c[ColPesaje::Ticket] = QStringLiteral(" ");
            corriente += kilos;
            sacosCargados = sacosCargados.value_or(0) + sacos;
            kilosCargados = kilosCargados.value_or(0) + kilos;
        } else if (!filasTickets.isEmpty()) {
            if (sacosAntes) r.cuentaItemsSacos = Campo(*pedido, "CantidadItems").toLongLong() - listadas;
            if (auto it = tickets.constFind(código); it != tickets.constEnd()) {
                const double entrada = it->value(2).toDouble();
                const double salida = it->value(3).toDouble();
                const double neto = salida - entrada;
                c[ColPesaje::CódigoTicket] = it->value(0).toString();
                c[ColPesaje::Entrada] = NúmeroPlano(entrada);
                c[ColPesaje::Salida] = NúmeroPlano(salida);
                c[ColPesaje::Peso] = NúmeroPlano(neto);
                c[ColPesaje::Diferencia] = NúmeroPlano(neto - kilos);
                c[ColPesaje::Ticket] = NúmeroTicket(it->value(1).toLongLong());
                kilosCargados = kilosCargados.value_or(0) + neto;
                f.pesada = true;
            }
        }
        r.filas.push_back(f);
    }

    r.kilosPedidos = TextoTotal(kilosPedidos);
    r.sacosPedidos = TextoTotal(sacosPedidos);
    r.kilosCargados = TextoTotal(kilosCargados);
    r.sacosCargados = TextoTotal(sacosCargados);
    if (esGranel) {
        r.pesoFinalCaja = NúmeroPlano(r.pesoFinal);
    } else {
        r.pesoEsperado = corriente;
    }
    return r;
}
