#include "weighing/AperturaPesaje.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaTicketRomana.h"
#include "orders/ListaPedidos.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "weighing/Pesaje.h"

#include <QHash>
#include <optional>

namespace {

// A total as its label shows it: empty when nothing was added to it.
QString TextoTotal(const std::optional<double>& total) { return total ? NumeroPlano(*total) : QString(); }

const QString kFaltanDatos =
    QStringLiteral("No se encontraron el chofer, el vehículo o el cliente del pedido. Por favor verifique.");

}  // namespace

PesajeAbierto LeoPesajePedido(bool esGranel, const FilaPedidoPesaje& fila) {
    PesajeAbierto r;
    // The order with its driver, vehicle and client in one statement over
    // both files; the codes are looked up as numbers (a NULL as 0).
    QSqlDatabase db = ConexionConjunta();
    // The order, its tickets and its lines read in one state of both files.
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    const auto pedido = TablaPedidoCliente::LeoApertura(db, fila.codigo, esGranel);
    if (!pedido) {
        r.error = MensajePesaje::NoExiste;
        return r;
    }
    const TablaPedidoCliente::Apertura& o = *pedido;
    // The bulk or sacks load being weighed must still be open: a list older than the order
    // would otherwise write the sack tickets of a load a second time.
    if (o.facturado || o.anulado || o.pesado || o.pesadoParte) {
        r.error = MensajePesaje::NoPesable;
        return r;
    }
    if (!o.choferHallado || !o.vehiculoHallado || !o.clienteHallado) {
        r.error = kFaltanDatos;
        return r;
    }

    r.pedido = fila.codigo;
    r.cliente = o.cliente;
    r.noImprimir = o.noImprimir;
    r.nombreRif = o.nombreRif;
    r.elChofer = o.chofer;
    r.chofer = o.nombreChofer;
    r.elVehiculo = o.vehiculo;
    r.vehiculos = o.placas + QLatin1Char(' ') + o.tipo + QLatin1Char(' ') + o.marca + QLatin1Char(' ') + o.modelo +
                  QStringLiteral(" Cap: ") + (o.capacidad ? NumeroPlano(*o.capacidad) : QString());
    r.pesoFinal = o.pesoFinal;
    r.contadorItemPesado = o.contadorItemPesado;
    r.horaFinal = o.horaFinal.isEmpty() ? Ahora() : MomentoDeTexto(o.horaFinal);
    // The series, number, date and guide as stored: the list may be older.
    r.esLocal = o.local;
    r.numero = NumeroDocumento(o.numero, r.esLocal);
    r.fecha = o.fecha;
    r.guia = o.guia;
    r.pedidoCaja = NumeroSinCeros(r.numero);
    r.titulo = QStringLiteral("Pesando Pedido ") + r.numero + (r.esLocal ? QStringLiteral(" (Local)") : QString());
    r.pesoInicialCaja = NumeroPlano(r.pesoFinal);

    // The first ticket of each line of the order.
    struct Ticket {
        QString codigo;
        qint64 clave;
        qint64 numero;
        double entrada, salida;
    };
    QHash<qint64, Ticket> tickets;
    const QVector<TablaTicketRomana::TicketDePedido> delPedido = TablaTicketRomana::LeoTicketsDePedido(db, kEsquemaModulo, fila.codigo);
    const bool hayTickets = !delPedido.isEmpty();
    for (const TablaTicketRomana::TicketDePedido& t : delPedido)
        if (!tickets.contains(t.linea)) tickets.insert(t.linea, {QString::number(t.codigo), t.codigo, t.numero, t.entrada, t.salida});

    // The lines of the kind being weighed (bulk or sacks) with their product's code and name.
    const QVector<TablaPedidoClienteDetalle::LineaApertura> lineas =
        TablaPedidoClienteDetalle::LeoLineasApertura(db, kEsquemaModulo, fila.codigo, esGranel);

    std::optional<double> kilosPedidos, sacosPedidos, kilosCargados, sacosCargados;
    double corriente = r.pesoFinal;
    const bool sacosAntes = o.tieneSacos && o.pesadoSacos;
    int listadas = 0;
    for (const TablaPedidoClienteDetalle::LineaApertura& l : lineas) {
        ++listadas;
        FilaPesajeAbierta f;
        f.celdas = QStringList(ColPesaje::kColumnas, QString());
        QStringList& c = f.celdas;
        const qint64 codigo = l.codigo;
        const qint64 producto = l.producto;
        const double sacos = l.sacos;
        const double kilos = l.kilos;
        c[ColPesaje::Linea] = QString::number(codigo);
        c[ColPesaje::Producto] = QString::number(producto);
        c[ColPesaje::Ticket] = QStringLiteral("0");
        if (l.productoHallado) {
            c[ColPesaje::CodigoProducto] = QLatin1Char(' ') + l.codProd;
            c[ColPesaje::Descripcion] = l.nombre;
        }
        c[ColPesaje::Sacos] = NumeroPlano(sacos);
        c[ColPesaje::Kilos] = NumeroPlano(kilos);
        f.valores.linea = codigo;
        f.valores.producto = producto;
        f.valores.kilos = kilos;
        sacosPedidos = sacosPedidos.value_or(0) + sacos;
        // The ordered kilos are kept whole, halves to the even neighbour, after every line.
        kilosPedidos = RedondeoPar(kilosPedidos.value_or(0) + kilos);
        r.cuentaItemsSacos = 0;

        if (!esGranel) {
            c[ColPesaje::Entrada] = NumeroPlano(corriente);
            c[ColPesaje::Salida] = NumeroPlano(corriente + kilos);
            c[ColPesaje::Peso] = NumeroPlano(kilos);
            c[ColPesaje::Diferencia] = QStringLiteral("0");
            c[ColPesaje::Ticket] = QStringLiteral(" ");
            f.valores.pesada = true;
            f.valores.entrada = corriente;
            f.valores.salida = corriente + kilos;
            corriente += kilos;
            sacosCargados = sacosCargados.value_or(0) + sacos;
            kilosCargados = kilosCargados.value_or(0) + kilos;
        } else if (hayTickets) {
            if (sacosAntes) r.cuentaItemsSacos = o.cantidadItems - listadas;
            if (auto it = tickets.constFind(codigo); it != tickets.constEnd()) {
                const double entrada = it->entrada;
                const double salida = it->salida;
                const double neto = salida - entrada;
                c[ColPesaje::CodigoTicket] = it->codigo;
                c[ColPesaje::Entrada] = NumeroPlano(entrada);
                c[ColPesaje::Salida] = NumeroPlano(salida);
                c[ColPesaje::Peso] = NumeroPlano(neto);
                c[ColPesaje::Diferencia] = NumeroPlano(neto - kilos);
                c[ColPesaje::Ticket] = NumeroTicket(it->numero);
                f.valores.pesada = true;
                f.valores.entrada = entrada;
                f.valores.salida = salida;
                f.valores.ticket = it->clave;
                kilosCargados = kilosCargados.value_or(0) + neto;
                f.pesada = true;
            }
        }
        r.filas.push_back(f);
    }

    r.kilosPedidos = TextoTotal(kilosPedidos);
    r.sacosPedidos = TextoTotal(sacosPedidos);
    r.kilosCargados = TextoTotal(kilosCargados);
    r.kilosCargadosValor = kilosCargados.value_or(0);
    r.sacosCargados = TextoTotal(sacosCargados);
    if (esGranel) {
        r.pesoFinalCaja = NumeroPlano(r.pesoFinal);
    } else {
        r.pesoEsperado = corriente;
    }
    return r;
}
