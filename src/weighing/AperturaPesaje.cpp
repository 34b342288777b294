#include "weighing/AperturaPesaje.h"

#include "platform/BaseDatos.h"
#include "platform/RecorridoFilas.h"
#include "orders/CampoSiNo.h"
#include "orders/ListaPedidos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "weighing/Pesaje.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

using CampoSiNo::Sí;

namespace {

// A total as its label shows it: empty when nothing was added to it.
QString TextoTotal(const std::optional<double>& total) { return total ? NúmeroPlano(*total) : QString(); }

const QString kFaltanDatos =
    QStringLiteral("No se encontraron el chofer, el vehículo o el cliente del pedido. Por favor verifique.");

}  // namespace

PesajeAbierto LeoPesajePedido(bool esGranel, const FilaPedidoPesaje& fila) {
    PesajeAbierto r;
    // The order with its driver, vehicle and client in one statement over
    // both files; the codes are looked up as numbers (a NULL as 0).
    QSqlDatabase db = ConexiónConjunta();
    enum { cFacturado, cAnulado, cPesado, cPesadoParte, cCliente, cNoImprimir, cPesoFinal, cContador, cHoraFinal,
           cTieneSacos, cPesadoSacos, cCantidadItems, cChofer, cNombreChofer, cVehículo, cPlacas, cTipo, cMarca, cModelo,
           cCapacidad, cClienteHallado, cNombreRif, cNúmero, cLocal, cFecha, cGuía };
    const auto pedido = Fila(db, QStringLiteral(
        "SELECT P.Facturado, P.Anulado, P.Pesado, P.%1, P.Cliente, P.NoImprimir, P.PesoFinal, P.ContadorItemPesado, "
        "P.HoraFinal, P.TieneSacos, P.PesadoSacos, P.CantidadItems, "
        "H.\"Código\", H.Nombre, V.\"Código\", V.Placas, V.Tipo, V.Marca, V.Modelo, V.Capacidad, C.\"Código\", C.NombreRif, "
        "P.\"Número\", P.Local, P.Fecha, P.GuiaTraslado "
        "FROM modulo.PedidoCliente P "
        "LEFT JOIN modulo.Choferes H ON H.\"Código\" = ifnull(P.Chofer, 0) "
        "LEFT JOIN modulo.\"Vehículos\" V ON V.\"Código\" = ifnull(P.Vehiculo, 0) "
        "LEFT JOIN main.\"Consulta Clientes Completo\" C ON C.\"Código\" = ifnull(P.Cliente, 0) "
        "WHERE P.\"Código\" = ?").arg(esGranel ? QStringLiteral("PesadoGranel") : QStringLiteral("PesadoSacos")),
        {fila.código});
    if (!pedido) {
        r.error = MensajePesaje::NoExiste;
        return r;
    }
    const QSqlRecord& o = *pedido;
    // The bulk or sacks load being weighed must still be open: a list older than the order
    // would otherwise write the sack tickets of a load a second time.
    if (Sí(o.value(cFacturado)) || Sí(o.value(cAnulado)) || Sí(o.value(cPesado)) || Sí(o.value(cPesadoParte))) {
        r.error = MensajePesaje::NoPesable;
        return r;
    }
    if (o.isNull(cChofer) || o.isNull(cVehículo) || o.isNull(cClienteHallado)) {
        r.error = kFaltanDatos;
        return r;
    }

    r.pedido = fila.código;
    r.cliente = o.value(cCliente).toLongLong();
    r.noImprimir = Sí(o.value(cNoImprimir));
    r.nombreRif = o.value(cNombreRif).toString();
    r.elChofer = o.value(cChofer).toString();
    r.chofer = o.value(cNombreChofer).toString();
    r.elVehiculo = o.value(cVehículo).toString();
    r.vehículos = o.value(cPlacas).toString() + QLatin1Char(' ') + o.value(cTipo).toString() + QLatin1Char(' ') +
                  o.value(cMarca).toString() + QLatin1Char(' ') + o.value(cModelo).toString() + QStringLiteral(" Cap: ") +
                  NúmeroPlano(o.value(cCapacidad));
    r.pesoFinal = o.value(cPesoFinal).toDouble();
    r.contadorItemPesado = o.value(cContador).toLongLong();
    const QString horaFinal = o.value(cHoraFinal).toString();
    r.horaFinal = horaFinal.isEmpty() ? Ahora() : MomentoDeTexto(horaFinal);
    // The series, number, date and guide as stored: the list may be older.
    r.esLocal = Sí(o.value(cLocal));
    r.número = NúmeroDocumento(o.value(cNúmero).toLongLong(), r.esLocal);
    r.fecha = DíaDeTexto(o.value(cFecha).toString());
    r.guía = o.value(cGuía).toString();
    r.pedidoCaja = NúmeroSinCeros(r.número);
    r.título = QStringLiteral("Pesando Pedido ") + r.número + (r.esLocal ? QStringLiteral(" (Local)") : QString());
    r.pesoInicialCaja = NúmeroPlano(r.pesoFinal);

    // The first ticket of each line of the order.
    struct Ticket {
        QString código;
        qint64 clave;
        qint64 número;
        double entrada, salida;
    };
    QHash<qint64, Ticket> tickets;
    bool hayTickets = false;
    RecorroFilas(db,
                 QStringLiteral("SELECT \"Código\", \"Número\", PesoInicial, PesoFinal, PedidoDetalle FROM modulo.TicketRomana "
                                "WHERE Pedido = ? ORDER BY \"Código\""),
                 {fila.código}, [&](const FilaSQL& t) {
                     hayTickets = true;
                     const qint64 línea = t.value(4).toLongLong();
                     if (!tickets.contains(línea))
                         tickets.insert(línea, {t.value(0).toString(), t.value(0).toLongLong(), t.value(1).toLongLong(), t.value(2).toDouble(),
                                                t.value(3).toDouble()});
                 });

    // The lines of the kind being weighed (bulk or sacks) with their product's code and name.
    struct Línea {
        qint64 código, producto;
        double sacos, kilos;
        bool productoHallado;
        QString codProd, nombre;
    };
    QVector<Línea> líneas;
    RecorroFilas(db,
                 QStringLiteral("SELECT D.\"Código\", D.Producto, D.Cantidad, D.CantidadDecimal, R.\"Código\", R.COD_PROD, R.Nombre "
                                "FROM modulo.PedidoClienteDetalle D "
                                "LEFT JOIN main.Productos R ON R.\"Código\" = ifnull(D.Producto, 0) "
                                "WHERE D.Cantidad %1 0 AND D.Pedido = ? ORDER BY D.\"Posición\", D.\"Código\"")
                     .arg(esGranel ? QStringLiteral("=") : QStringLiteral(">")),
                 {fila.código}, [&](const FilaSQL& l) {
                     líneas.push_back({l.value(0).toLongLong(), l.value(1).toLongLong(), l.value(2).toDouble(),
                                       l.value(3).toDouble(), !l.isNull(4), l.value(5).toString(), l.value(6).toString()});
                 });

    std::optional<double> kilosPedidos, sacosPedidos, kilosCargados, sacosCargados;
    double corriente = r.pesoFinal;
    const bool sacosAntes = Sí(o.value(cTieneSacos)) && Sí(o.value(cPesadoSacos));
    int listadas = 0;
    for (const Línea& l : líneas) {
        ++listadas;
        FilaPesajeAbierta f;
        f.celdas = QStringList(ColPesaje::kColumnas, QString());
        QStringList& c = f.celdas;
        const qint64 código = l.código;
        const qint64 producto = l.producto;
        const double sacos = l.sacos;
        const double kilos = l.kilos;
        c[ColPesaje::Línea] = QString::number(código);
        c[ColPesaje::Producto] = QString::number(producto);
        c[ColPesaje::Ticket] = QStringLiteral("0");
        if (l.productoHallado) {
            c[ColPesaje::CódigoProducto] = QLatin1Char(' ') + l.codProd;
            c[ColPesaje::Descripción] = l.nombre;
        }
        c[ColPesaje::Sacos] = NúmeroPlano(sacos);
        c[ColPesaje::Kilos] = NúmeroPlano(kilos);
        f.valores.línea = código;
        f.valores.producto = producto;
        f.valores.kilos = kilos;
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
            f.valores.pesada = true;
            f.valores.entrada = corriente;
            f.valores.salida = corriente + kilos;
            corriente += kilos;
            sacosCargados = sacosCargados.value_or(0) + sacos;
            kilosCargados = kilosCargados.value_or(0) + kilos;
        } else if (hayTickets) {
            if (sacosAntes) r.cuentaItemsSacos = o.value(cCantidadItems).toLongLong() - listadas;
            if (auto it = tickets.constFind(código); it != tickets.constEnd()) {
                const double entrada = it->entrada;
                const double salida = it->salida;
                const double neto = salida - entrada;
                c[ColPesaje::CódigoTicket] = it->código;
                c[ColPesaje::Entrada] = NúmeroPlano(entrada);
                c[ColPesaje::Salida] = NúmeroPlano(salida);
                c[ColPesaje::Peso] = NúmeroPlano(neto);
                c[ColPesaje::Diferencia] = NúmeroPlano(neto - kilos);
                c[ColPesaje::Ticket] = NúmeroTicket(it->número);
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
        r.pesoFinalCaja = NúmeroPlano(r.pesoFinal);
    } else {
        r.pesoEsperado = corriente;
    }
    return r;
}
