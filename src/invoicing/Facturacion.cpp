#include "invoicing/Facturacion.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/Numeracion.h"
#include "core/Sesion.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaProductos.h"
#include "tables/TablaTicketRomana.h"
#include "tables/TablaVentas.h"
#include "tables/TablaVentasDetalles.h"
#include "orders/ListaPedidos.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>

namespace {

// A product as the document's lines need it.
using Producto = TablaProductos::ParaFactura;
using LineaPedido = TablaPedidoClienteDetalle::LineaFactura;

// An order line as the document takes it, every value read as its kind.
struct Linea {
    qint64 codigo = 0;
    qint64 producto = 0;
    qint64 sacos = 0;                 // 0 for bulk
    std::optional<double> kilos;      // a sack line's; a bulk line's ticket net; nothing: a bulk line without ticket
    std::optional<qint64> posicion;
};

// Whether a row of the document takes the line: the first row takes the
// exempt lines and the taxable ones of the document's group mark, the second
// the taxable lines of the other mark.
bool LaToma(int pasada, const Producto& p, bool marcaGrupo) {
    const bool gravada = !p.exento;
    if (pasada == 1) return !gravada || p.marca01 == marcaGrupo;
    return gravada && p.marca01 != marcaGrupo;
}

// The stored order and what it allows now. `db` is the joint connection.
struct Revision {
    EstadoPedidoAFacturar estado;
    std::optional<TablaPedidoCliente::Fila> orden;
};

Revision Reviso(QSqlDatabase db, const PedidoAFacturar& pedido) {
    Revision r;
    r.orden = TablaPedidoCliente::Leo(db, kEsquemaModulo, pedido.codigo);
    if (!r.orden) {
        r.estado.rechazo = QStringLiteral("No se encontró el pedido.");
        return r;
    }
    const TablaPedidoCliente::Fila& o = *r.orden;
    const bool local = o.local;
    r.estado.numero = NumeroDocumento(o.numero, local);
    const QString elPedido = QStringLiteral("El pedido ") + r.estado.numero;
    QString yaHecho;
    if (o.anulado) {
        r.estado.rechazo = elPedido + QStringLiteral(" fue anulado.");
    } else if (o.facturado) {
        r.estado.rechazo = elPedido + QStringLiteral(" ya fue facturado.");
    } else if (yaHecho = DocumentoDelPedido(db, pedido.codigo, o.numero, local);
               !yaHecho.isEmpty()) {
        // The main file decides, not only the order's flag: with the main file in
        // WAL a crash can keep the document and lose the order's marks.
        r.estado.rechazo = elPedido + QStringLiteral(" ya tiene ") + yaHecho + QStringLiteral(". No se creó otro documento.");
    } else if (!o.pesado || !o.autorizado) {
        r.estado.rechazo = elPedido + QStringLiteral(" no ha sido pesado.");
    } else if (local != pedido.notaEntrega) {
        r.estado.rechazo = elPedido + QStringLiteral(" no pertenece a la serie del documento.");
    } else if (DiferenciaPorAutorizar(o.noImprimir, static_cast<double>(o.gramosDiferencia) / 1000.0)) {
        r.estado.bloqueado = true;
        r.estado.rechazo = kPedidoNoAutorizado;
    }
    return r;
}

}  // namespace

EstadoPedidoAFacturar RevisoPedidoAFacturar(const PedidoAFacturar& pedido) {
    QSqlDatabase db = ConexionConjunta();
    // The order and the main file's document of it read in one state.
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    return Reviso(db, pedido).estado;
}

QString DocumentoConControl(QSqlDatabase db, qint64 control, qint64 excepto) {
    const QString factura = TablaVentas::FacturaConControl(db, control, excepto);
    if (!factura.isEmpty()) return factura;
    return TablaNotaDebitoVenta::NotaConControl(db, control);
}

QString PreguntaControlUsado(qint64 control, const QString& documento) {
    return QStringLiteral("El número de control ") + QString::number(control) + QStringLiteral(" ya lo tiene ") + documento +
           QLatin1Char('.') + QChar(13) + QStringLiteral("¿Desea usarlo de todos modos?");
}

QString AvisoControlUsado(qint64 control, const QString& documento) {
    return QStringLiteral("El número de control ") + QString::number(control) + QStringLiteral(" ya lo tiene ") + documento + QLatin1Char('.');
}

QString DocumentoDelPedido(QSqlDatabase db, qint64 pedido, qint64 numero, bool local) {
    const auto v = TablaVentas::DocumentoDePedido(db, pedido, NumeroDocumento(numero, local));
    if (!v) return {};
    return (v->local ? QStringLiteral("la nota de entrega ") : QStringLiteral("la factura ")) + NumeroDocumento(v->factura);
}

bool EsNotaEntrega(const QString& numeroPedido) { return numeroPedido.startsWith(QLatin1Char('-')); }

ResultadoFacturacion CreoDocumento(const PedidoAFacturar& pedido, const DatosFacturacion& datos) {
    const bool local = pedido.notaEntrega;
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    ResultadoFacturacion r;

    const auto ajustes = TablaConfiguracion::LeoAjustesFacturacion(db);
    if (!ajustes) throw ErrorBD(QStringLiteral("No se encontró la configuración."));

    // The order as it is stored now, not as the list showed it.
    CompruebaEscrituraConjunta(db);
    const Revision revision = Reviso(db, pedido);
    if (revision.estado.bloqueado) {
        r.bloqueado = true;
        return r;
    }
    if (!revision.estado.rechazo.isEmpty()) throw ErrorBD(revision.estado.rechazo);
    const TablaPedidoCliente::Fila& orden = *revision.orden;
    const QString numero = revision.estado.numero;
    const QString fecha = TextoDiaLista(orden.fecha);
    const qint64 formaPago = local ? 1 : datos.formaPago;

    const QVector<LineaPedido> lineas = TablaPedidoClienteDetalle::LeoLineasFactura(db, kEsquemaModulo, pedido.codigo);

    // The records the document points at and the values it copies from
    // them, as stored now (another station or program may have deleted or
    // changed one since the order was written): the order's client, the
    // client's seller, each line's product, sacks and kilograms, each
    // product's price, cost and tax marks, the weights of each bulk line's
    // ticket, and the payment form. One refusal names every one that is gone
    // or cannot be taken, and every amount or rate the ledger would not read;
    // nothing is written, not even the series' numbers.
    qint64 cliente = 0;
    qint64 iva = 0;
    QHash<qint64, Producto> productos;
    QVector<Linea> leidas;
    qint64 vendedor = Sesion.VendedorDefecto;
    {
        using TablaMaestros::Apuntado;
        QStringList frases;
        // The client as the order stores it: a value no code reads is named
        // as stored; a client not stored (or none, 0) takes the default seller.
        const auto clienteGuardado =
            ValorGuardado::ClaveCopiada(orden.clienteGuardado, QStringLiteral("El cliente"), QStringLiteral("del pedido ") + numero);
        if (clienteGuardado.valor) {
            cliente = *clienteGuardado.valor;
            const auto vendedorCliente = TablaMaestros::VendedorParaDocumento(db, cliente, Sesion.VendedorDefecto);
            if (vendedorCliente.valor)
                vendedor = *vendedorCliente.valor;
            else
                frases << vendedorCliente.rechazo;
        } else {
            frases << clienteGuardado.rechazo;
        }
        // Each line's product, sacks and (on a sack line) kilograms as stored.
        QHash<qint64, int> granel;  // bulk line -> its place in `leidas`
        QSet<qint64> leidos;        // products read (each named once)
        bool todoLeido = true;
        for (int i = 0; i < lineas.size(); ++i) {
            const LineaPedido& l = lineas[i];
            const QString deLaFila = QStringLiteral(" de la fila %1 del pedido").arg(i + 1);
            Linea leida{l.codigo, 0, 0, std::nullopt, l.posicion};
            bool bien = true;
            const auto producto = ValorGuardado::ClaveCopiada(l.producto, QStringLiteral("El producto"), deLaFila.mid(1));
            if (!producto.valor) {
                frases << producto.rechazo;
                bien = false;
            } else if (leida.producto = *producto.valor; !leidos.contains(leida.producto)) {
                leidos.insert(leida.producto);
                QStringList valores;
                const auto p = TablaProductos::LeoParaFactura(db, leida.producto, &valores);
                if (p)
                    productos.insert(leida.producto, *p);
                else if (!valores.isEmpty())
                    frases << valores;
                else
                    frases << QStringLiteral("El producto de la fila %1 del pedido no existe.").arg(i + 1);
            }
            const auto sacos = ValorGuardado::EnteroCopiado(l.cantidad, QStringLiteral("El número de sacos") + deLaFila);
            if (!sacos.valor) {
                frases << sacos.rechazo;
                bien = false;
            } else if (*sacos.valor > 0) {
                leida.sacos = *sacos.valor;
                const auto kilos = ValorGuardado::PesoCopiado(l.cantidadDecimal, QStringLiteral("El peso") + deLaFila);
                if (kilos.valor)
                    leida.kilos = kilos.valor;
                else
                    frases << kilos.rechazo;
                bien = bien && kilos.valor;
            } else {
                granel.insert(l.codigo, leidas.size());
            }
            todoLeido = todoLeido && bien;
            leidas.push_back(leida);
        }
        // The first ticket of each bulk line: its net weight is the line's kilograms.
        QSet<qint64> vistos;
        for (const TablaTicketRomana::TicketDePedido& k : TablaTicketRomana::LeoTicketsDePedido(db, kEsquemaModulo, pedido.codigo)) {
            if (vistos.contains(k.linea)) continue;
            vistos.insert(k.linea);
            if (!granel.contains(k.linea)) continue;
            const QString delTicket = QStringLiteral(" del ticket ") + NumeroDocumento(k.numero);
            const auto entrada = ValorGuardado::PesoCopiado(k.entradaGuardada, QStringLiteral("El peso inicial") + delTicket);
            const auto salida = ValorGuardado::PesoCopiado(k.salidaGuardada, QStringLiteral("El peso final") + delTicket);
            for (const auto* p : {&entrada, &salida})
                if (!p->valor) frases << p->rechazo;
            if (!entrada.valor || !salida.valor) {
                todoLeido = false;
                continue;
            }
            const double neto = *salida.valor - *entrada.valor;
            if (neto < 0) {
                frases << QStringLiteral("El peso neto") + delTicket + QStringLiteral(" es ") + TextoDeValor(QVariant(neto), ClaseValor::Cantidad) +
                              QStringLiteral(" (peso inicial ") + TextoDeValor(k.entradaGuardada, ClaseValor::Cantidad) +
                              QStringLiteral(", peso final ") + TextoDeValor(k.salidaGuardada, ClaseValor::Cantidad) +
                              QStringLiteral("), que es negativo.");
                todoLeido = false;
                continue;
            }
            leidas[granel[k.linea]].kilos = neto;
        }
        // Each line's total as the ledger takes it, once its price and kilograms were read.
        if (todoLeido)
            for (int i = 0; i < leidas.size(); ++i) {
                const Linea& l = leidas[i];
                const auto p = productos.constFind(l.producto);
                if (p == productos.constEnd() || !l.kilos) continue;
                const auto total = ValorGuardado::TotalLineaCopiado(p->precio, *l.kilos, QStringLiteral("El total de la fila %1 del pedido").arg(i + 1));
                if (!total.valor) frases << total.rechazo;
            }
        frases << TablaMaestros::FrasesNoExisten(db, {{Apuntado::FormaPago, formaPago, {}}});
        // The settings the rows copy: the VAT rate a row takes, and the rate a
        // line's dollar price is computed with (none stored, or 0 or below: no dollar price).
        const auto ivaGuardado = ValorGuardado::TasaCopiada(ajustes->ivaGuardado, QStringLiteral("El IVA por defecto de la configuración"));
        if (ivaGuardado.valor)
            iva = *ivaGuardado.valor;
        else
            frases << ivaGuardado.rechazo;
        const QVariant& t = ajustes->tasaGuardada;
        if (!t.isNull() && !(EsNumero(t) && std::isfinite(t.toDouble())) && !t.toString().trimmed().isEmpty())
            frases << QStringLiteral("La tasa de la moneda especial de la configuración es ") +
                          ValorGuardado::TextoEnRechazo(t, ClaseValor::Dinero) + QStringLiteral(", que no es un número.");
        if (const QString rechazo = ValorGuardado::RechazoCopiados(frases); !rechazo.isEmpty()) throw ErrorBD(rechazo);
    }

    // Numbers of the series, taken here: the next free document number and,
    // for a delivery note, the next free control number; an invoice keeps
    // the control number confirmed.
    if (local) {
        r.factura = Numeracion::TomoNumeroLibre(db, TablaVentas::Serie(true, false));
        r.control = Numeracion::TomoNumeroLibre(db, TablaVentas::Serie(true, true));
    } else {
        r.factura = Numeracion::TomoNumeroLibre(db, TablaVentas::Serie(false, false));
        r.control = datos.control;
        if (!datos.controlRepetido) {
            const QString otro = DocumentoConControl(db, r.control);
            if (!otro.isEmpty()) throw ErrorBD(AvisoControlUsado(r.control, otro));
        }
        // The counter the dialog's proposal came from, compared: set to the
        // number used while it holds it, only raised once another station moved it.
        TablaConfiguracion::FijoControlGeneral(db, r.control, datos.controlPropuesto - 1);
    }
    const double tasa = EsNumero(ajustes->tasaGuardada) ? ajustes->tasa : 0;

    // Every product is there with the values its lines copy (read above, in this transaction).
    // The group mark: Marca01 of the first taxable line.
    bool marcaGrupo = false;
    for (const Linea& l : leidas) {
        const Producto& p = productos[l.producto];
        if (!p.exento) {
            marcaGrupo = p.marca01;
            break;
        }
    }
    bool hayOtroGrupo = false;
    for (const Linea& l : leidas)
        if (LaToma(2, productos[l.producto], marcaGrupo)) hayOtroGrupo = true;

    const QDateTime ahora = Ahora();
    for (int pasada = 1; pasada <= (hayOtroGrupo ? 2 : 1); ++pasada) {
        TablaVentas::FilaPedido fila;
        fila.cliente = cliente;
        fila.fecha = TextoDia(ahora.date());
        fila.fechaPedido = fecha;
        fila.factura = r.factura;
        fila.control = r.control;
        fila.numeroPedido = numero;
        fila.vendedor = vendedor;
        fila.formaPago = formaPago;
        fila.pedido = pedido.codigo;
        fila.hora = ahora.time().toString(QStringLiteral("HH:mm:ss"));
        fila.elaboracion = TextoMomento(ahora);
        fila.usuario = Sesion.UsuarioActual;
        fila.local = local;
        fila.modelo = pasada == 1 ? QVariant() : QVariant(r.primera);
        const qint64 venta = TablaVentas::InsertoFilaPedido(db, fila);
        if (pasada == 1) {
            r.primera = venta;
            TablaVentas::AsignoModelo(db, venta, venta);
        } else {
            r.segunda = venta;
        }

        for (const Linea& l : leidas) {
            const Producto& p = productos[l.producto];
            if (!LaToma(pasada, p, marcaGrupo)) continue;
            TablaVentasDetalles::LineaNueva n;
            n.venta = venta;
            n.producto = l.producto;
            if (l.kilos) {
                n.cantidad = l.sacos;
                n.cantidadDecimal = *l.kilos;
            }
            n.precio = p.precio;
            n.costo = p.costo;
            if (tasa > 0) n.precioDollar = p.precio / tasa;
            n.ordenar = l.posicion ? QVariant(*l.posicion) : QVariant();
            n.codigoSincronizacion = l.codigo;
            TablaVentasDetalles::Inserto(db, n);
            TablaPedidoClienteDetalle::AnotoVenta(db, kEsquemaModulo, l.codigo, venta);
        }

        // The row whose taxable lines carry Marca01 takes the reduced rate.
        const bool marcaFila = pasada == 1 ? marcaGrupo : !marcaGrupo;
        TablaVentas::FijoAlicuota(db, venta, marcaFila ? 11 : iva);

        if (pasada == 1)
            TablaPedidoCliente::MarcoFacturado(db, kEsquemaModulo, pedido.codigo, venta);
        else
            TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaModulo, pedido.codigo, venta);
    }
    t.Confirmar();
    return r;
}

qint64 PropuestaControlFactura() {
    const auto contadores = TablaConfiguracion::LeoContadores(Conexion(BD::Principal));
    if (!contadores) throw ErrorBD(QStringLiteral("No se encontró la configuración."));
    return contadores->controlGeneral + 1;
}

QVector<FormaDePago> FormasPago() {
    QVector<FormaDePago> r;
    for (const auto& [codigo, nombre] : TablaMaestros::FormasPago(Conexion(BD::Principal))) r.push_back({codigo, nombre});
    return r;
}

PropuestasFacturacion LeoPropuestasFacturacion() {
    // The proposal and the payment forms the dialog shows side by side.
    TramoLectura lectura(Conexion(BD::Principal));
    PropuestasFacturacion p;
    p.control = PropuestaControlFactura();
    p.formas = FormasPago();
    return p;
}
