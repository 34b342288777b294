#include "invoicing/Facturacion.h"

#include "platform/BaseDatos.h"
#include "tables/Numeracion.h"
#include "core/Sesion.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaVentas.h"
#include "tables/TablaVentasDetalles.h"
#include "orders/ListaPedidos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QHash>
#include <QSqlRecord>
#include <optional>

namespace {

bool Sí(const QSqlRecord& r, const char* campo) {
    const QVariant v = r.value(QString::fromUtf8(campo));
    return !v.isNull() && v.toLongLong() != 0;
}

// A product as the document's lines need it; absent when not in `Productos`.
struct Producto {
    QVariant precio;
    QVariant costo;
    bool exento = true;
    bool marca01 = false;
};

struct LíneaPedido {
    qint64 código = 0;
    qint64 producto = 0;
    qint64 cantidad = 0;
    QVariant cantidadDecimal;
    QVariant posición;
};

struct Ticket {
    double pesoInicial = 0;
    double pesoFinal = 0;
};

// Whether a row of the document takes the line: the first row takes the
// exempt lines and the taxable ones of the document's group mark, the second
// the taxable lines of the other mark.
bool LaToma(int pasada, const std::optional<Producto>& p, bool marcaGrupo) {
    const bool gravada = p && !p->exento;
    if (pasada == 1) return !gravada || p->marca01 == marcaGrupo;
    return gravada && p->marca01 != marcaGrupo;
}

// The stored order and what it allows now. `db` is the joint connection.
struct Revisión {
    EstadoPedidoAFacturar estado;
    std::optional<QSqlRecord> orden;
};

Revisión Reviso(QSqlDatabase db, const PedidoAFacturar& pedido) {
    Revisión r;
    r.orden = TablaPedidoCliente::LeoPedido(db, kEsquemaMódulo, pedido.código);
    if (!r.orden) {
        r.estado.rechazo = QStringLiteral("No se encontró el pedido.");
        return r;
    }
    const QSqlRecord& o = *r.orden;
    const bool local = Sí(o, "Local");
    r.estado.número = NúmeroDocumento(o.value(QStringLiteral("Número")).toLongLong(), local);
    const QString elPedido = QStringLiteral("El pedido ") + r.estado.número;
    QString yaHecho;
    if (Sí(o, "Anulado")) {
        r.estado.rechazo = elPedido + QStringLiteral(" fue anulado.");
    } else if (Sí(o, "Facturado")) {
        r.estado.rechazo = elPedido + QStringLiteral(" ya fue facturado.");
    } else if (yaHecho = DocumentoDelPedido(db, pedido.código, o.value(QStringLiteral("Número")).toLongLong(), local);
               !yaHecho.isEmpty()) {
        // The main file decides, not only the order's flag: with the main file in
        // WAL a crash can keep the document and lose the order's marks.
        r.estado.rechazo = elPedido + QStringLiteral(" ya tiene ") + yaHecho + QStringLiteral(". No se creó otro documento.");
    } else if (!Sí(o, "Pesado") || !Sí(o, "Autorizado")) {
        r.estado.rechazo = elPedido + QStringLiteral(" no ha sido pesado.");
    } else if (local != pedido.notaEntrega) {
        r.estado.rechazo = elPedido + QStringLiteral(" no pertenece a la serie del documento.");
    } else if (MarcaBloqueo(o.value(QStringLiteral("NoImprimir")), o.value(QStringLiteral("Diferencia"))) == QLatin1String("1")) {
        r.estado.bloqueado = true;
        r.estado.rechazo = kPedidoNoAutorizado;
    }
    return r;
}

}  // namespace

EstadoPedidoAFacturar RevisoPedidoAFacturar(const PedidoAFacturar& pedido) { return Reviso(ConexiónConjunta(), pedido).estado; }

QString DocumentoConControl(QSqlDatabase db, qint64 control, qint64 excepto) {
    const QString factura =
        Valor(db,
              QStringLiteral("SELECT 'la factura ' || printf('%08d', Factura) FROM Ventas WHERE Control = ? AND Local = 0 AND Anulada = 0 "
                             "AND Código <> ? AND NOT (ModeloFactura > 0 AND ModeloFactura = "
                             "ifnull((SELECT ModeloFactura FROM Ventas WHERE Código = ?), -1)) ORDER BY Código LIMIT 1"),
              {control, excepto, excepto}, QString())
            .toString();
    if (!factura.isEmpty()) return factura;
    return Valor(db,
                 QStringLiteral("SELECT 'la nota de débito ' || ifnull(Número, Código) FROM NotaDébitoVenta "
                                "WHERE CAST(Control AS INTEGER) = ? AND Anulada = 0 ORDER BY Código LIMIT 1"),
                 {control}, QString())
        .toString();
}

QString PreguntaControlUsado(qint64 control, const QString& documento) {
    return QStringLiteral("El número de control ") + QString::number(control) + QStringLiteral(" ya lo tiene ") + documento +
           QLatin1Char('.') + QChar(13) + QStringLiteral("¿Desea usarlo de todos modos?");
}

QString AvisoControlUsado(qint64 control, const QString& documento) {
    return QStringLiteral("El número de control ") + QString::number(control) + QStringLiteral(" ya lo tiene ") + documento + QLatin1Char('.');
}

QString DocumentoDelPedido(QSqlDatabase db, qint64 pedido, qint64 número, bool local) {
    const auto v = Fila(db, QStringLiteral("SELECT Factura, Local FROM main.Ventas WHERE CódigoSincronización = ? AND "
                                           "CampoTextoAdic01 = ? AND Anulada = 0 ORDER BY Código LIMIT 1"),
                        {pedido, NúmeroDocumento(número, local)});
    if (!v) return {};
    return (v->value(1).toLongLong() != 0 ? QStringLiteral("la nota de entrega ") : QStringLiteral("la factura ")) +
           NúmeroDocumento(v->value(0).toLongLong());
}

bool EsNotaEntrega(const QString& númeroPedido) { return númeroPedido.startsWith(QLatin1Char('-')); }

ResultadoFacturación CreoDocumento(const PedidoAFacturar& pedido, const DatosFacturación& datos) {
    const bool local = pedido.notaEntrega;
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    ResultadoFacturación r;

    const auto ajustes = Fila(db, QStringLiteral(
        "SELECT NúmeroGeneralFactura, NúmeroGeneralFacturaControl, IVAdefecto, TasaMonedaEspecial, NúmeroLocalFactura, "
        "NúmeroLocalFacturaControl FROM main.Configuración LIMIT 1"));
    if (!ajustes) throw ErrorBD(QStringLiteral("No se encontró la configuración."));

    // The order as it is stored now, not as the list showed it.
    CompruebaEscrituraConjunta(db);
    const Revisión revisión = Reviso(db, pedido);
    if (revisión.estado.bloqueado) {
        r.bloqueado = true;
        return r;
    }
    if (!revisión.estado.rechazo.isEmpty()) throw ErrorBD(revisión.estado.rechazo);
    const QSqlRecord& orden = *revisión.orden;
    const QString número = revisión.estado.número;
    const QString fecha = DíaLista(DíaDeTexto(orden.value(QStringLiteral("Fecha")).toString()));

    // Numbers of the series, taken here: the next free document number and,
    // for a delivery note, the next free control number; an invoice keeps
    // the control number confirmed.
    if (local) {
        r.factura = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(true, false));
        r.control = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(true, true));
    } else {
        r.factura = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(false, false));
        r.control = datos.control;
        if (!datos.controlRepetido) {
            const QString otro = DocumentoConControl(db, r.control);
            if (!otro.isEmpty()) throw ErrorBD(AvisoControlUsado(r.control, otro));
        }
        Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET NúmeroGeneralFacturaControl = ?"), {r.control});
    }
    const qint64 iva = ajustes->value(QStringLiteral("IVAdefecto")).toLongLong();
    const double tasa = ajustes->value(QStringLiteral("TasaMonedaEspecial")).toDouble();

    // The first ticket of each bulk line.
    QHash<qint64, Ticket> tickets;
    for (const QSqlRecord& k : Filas(db, QStringLiteral("SELECT PedidoDetalle, PesoInicial, PesoFinal FROM modulo.TicketRomana "
                                                        "WHERE Pedido = ? ORDER BY Código"),
                                     {pedido.código})) {
        const qint64 línea = k.value(0).toLongLong();
        if (!tickets.contains(línea)) tickets.insert(línea, {k.value(1).toDouble(), k.value(2).toDouble()});
    }

    QVector<LíneaPedido> líneas;
    for (const QSqlRecord& l : Filas(db, QStringLiteral("SELECT Código, Producto, Cantidad, CantidadDecimal, Posición "
                                                        "FROM modulo.PedidoClienteDetalle WHERE Pedido = ? ORDER BY Código"),
                                     {pedido.código}))
        líneas.push_back({l.value(0).toLongLong(), l.value(1).toLongLong(), l.value(2).toLongLong(), l.value(3), l.value(4)});

    QHash<qint64, std::optional<Producto>> productos;
    for (const LíneaPedido& l : líneas) {
        if (productos.contains(l.producto)) continue;
        const auto p = Fila(db, QStringLiteral("SELECT PrecioSugerido, CostoPrevisto, ExcentoImpuesto, Marca01 FROM main.Productos "
                                               "WHERE Código = ?"),
                            {l.producto});
        if (!p) {
            productos.insert(l.producto, std::nullopt);
            continue;
        }
        Producto q;
        q.precio = p->value(0);
        q.costo = p->value(1);
        q.exento = p->value(2).isNull() || p->value(2).toLongLong() != 0;
        q.marca01 = !p->value(3).isNull() && p->value(3).toLongLong() != 0;
        productos.insert(l.producto, q);
    }

    // The seller of the client, else the default one.
    const QVariant cliente = orden.value(QStringLiteral("Cliente"));
    QVariant vendedor = Sesión.VendedorDefecto;
    if (const auto c = Fila(db, QStringLiteral("SELECT Vendedor FROM main.Clientes WHERE Código = ?"), {cliente})) vendedor = c->value(0);

    // The group mark: Marca01 of the first taxable line.
    bool marcaGrupo = false;
    for (const LíneaPedido& l : líneas) {
        const auto& p = productos.value(l.producto);
        if (p && !p->exento) {
            marcaGrupo = p->marca01;
            break;
        }
    }
    bool hayOtroGrupo = false;
    for (const LíneaPedido& l : líneas)
        if (LaToma(2, productos.value(l.producto), marcaGrupo)) hayOtroGrupo = true;

    const QDateTime ahora = Ahora();
    for (int pasada = 1; pasada <= (hayOtroGrupo ? 2 : 1); ++pasada) {
        const qint64 venta = Insertar(db, QStringLiteral(
            "INSERT INTO main.Ventas (Cliente, Fecha, ORD_COMP, Factura, Control, CampoTextoAdic01, Vendedor, FormaPago, Cancelada, "
            "Anulada, TotalEnLetras, Cheque, Descuento01, Descuento02, Descuento03, Desc01, Desc02, Desc03, CódigoSincronización, "
            "Hora, FechaElaboración, TipoMoneda, NotaEntrega, Impresa, Imprimir, NúmeroZ, MáquinaFiscal, MontoEnDollar, Usuario, "
            "Local, ModeloFactura) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ' ', '0', 0, 0, 0, 0, 0, 0, ?, ?, ?, 2, ' ', 0, 0, 0, 0, 0, ?, ?, ?)"),
            {cliente, TextoDía(ahora.date()), fecha, r.factura, r.control, número, vendedor,
             local ? 1 : datos.formaPago, pedido.código, ahora.time().toString(QStringLiteral("HH:mm:ss")), TextoMomento(ahora),
             Sesión.UsuarioActual, local ? 1 : 0, pasada == 1 ? QVariant() : QVariant(r.primera)});
        if (pasada == 1) {
            r.primera = venta;
            TablaVentas::AsignoModelo(db, venta, venta);
        } else {
            r.segunda = venta;
        }

        for (const LíneaPedido& l : líneas) {
            const auto& p = productos.value(l.producto);
            if (!LaToma(pasada, p, marcaGrupo)) continue;
            TablaVentasDetalles::LíneaNueva n;
            n.venta = venta;
            n.producto = l.producto;
            if (l.cantidad > 0) {
                n.cantidad = l.cantidad;
                n.cantidadDecimal = l.cantidadDecimal;
            } else if (tickets.contains(l.código)) {
                const Ticket& k = tickets[l.código];
                n.cantidad = 0;
                n.cantidadDecimal = k.pesoFinal - k.pesoInicial;
            }
            if (p) {
                n.precio = p->precio;
                n.costo = p->costo;
                if (tasa > 0) n.precioDollar = p->precio.toDouble() / tasa;
            }
            n.ordenar = l.posición;
            n.códigoSincronización = l.código;
            TablaVentasDetalles::Inserto(db, n);
            Ejecutar(db, QStringLiteral("UPDATE modulo.PedidoClienteDetalle SET CódigoVenta = ? WHERE Código = ?"), {venta, l.código});
        }

        // The row whose taxable lines carry Marca01 takes the reduced rate.
        const bool marcaFila = pasada == 1 ? marcaGrupo : !marcaGrupo;
        Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Alícuota = ? WHERE Código = ?"), {marcaFila ? 11 : iva, venta});

        if (pasada == 1)
            TablaPedidoCliente::MarcoFacturado(db, kEsquemaMódulo, pedido.código, venta);
        else
            TablaPedidoCliente::AnotoVentaSecundaria(db, kEsquemaMódulo, pedido.código, venta);
    }
    t.Confirmar();
    return r;
}

qint64 PropuestaControlFactura() {
    const auto contadores = TablaConfiguracion::LeoContadores(Conexión(BD::Principal));
    if (!contadores) throw ErrorBD(QStringLiteral("No se encontró la configuración."));
    return contadores->controlGeneral + 1;
}

QVector<FormaDePago> FormasPago() {
    QVector<FormaDePago> r;
    for (const QSqlRecord& f : Filas(Conexión(BD::Principal), QStringLiteral("SELECT Código, Nombre FROM Formas_Pago ORDER BY Nombre COLLATE NOCASE, Código")))
        r.push_back({f.value(0).toLongLong(), f.value(1).toString()});
    return r;
}
