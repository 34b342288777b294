// Every write that copies a value from another record or points at one
// (an invoice's client, seller, product price, cost and tax marks and its
// lines' products; a new order's seller; a prior payment's client; a
// dispatch ticket's client, driver, vehicle and product; an invoiced order
// line's product, sacks and kilograms), with that value as another station
// or program left it: the pointed row deleted, or the value stored as
// 'abc', NULL, '', -3, '1,5', 'NaN', a date, 1.5, an infinity, 1e300 or
// 2^63; a ticket whose entry weight passes its exit weight; an amount or a
// VAT rate the sales ledger would not read. Each is refused naming the
// record and the value as stored, and nothing is written in either file
// (every touched table compared by quote() of every column); a value a
// typed read takes (a flag stored -3), a client's empty seller and an
// invoice's client that is not stored (both: the default seller) are written.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "invoicing/Facturacion.h"
#include "orders/Pedidos.h"
#include "receivables/CargaLibro.h"
#include "receivables/PosteoAbonos.h"
#include "receptions/Recepciones.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/Partes.h"
#include "support/Semillas.h"
#include "weighing/OperacionesPesaje.h"

#include <QMap>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// Every row of the tables each write touches, each column through quote():
// 'abc', NULL, '' and 1.5 stay apart.
QStringList Foto() {
    QStringList r;
    const auto tablas = [&r](BD bd, const QStringList& nombres) {
        QSqlDatabase db = Conexion(bd);
        for (const QString& t : nombres) {
            QStringList citadas;
            for (const QString& c : Columnas(db, t)) citadas << QStringLiteral("quote(\"%1\")").arg(c);
            for (const QSqlRecord& f :
                 Filas(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(citadas.join(QStringLiteral(" || '|' || ")), t)))
                r << t + QLatin1Char(':') + f.value(0).toString();
        }
    };
    tablas(BD::Principal, {QStringLiteral("Configuración"), QStringLiteral("Ventas"), QStringLiteral("VentasDetalles"),
                           QStringLiteral("AbonoPrevioVenta"), QStringLiteral("Entrada"), QStringLiteral("Clientes"),
                           QStringLiteral("Productos")});
    tablas(BD::Modulo, {QStringLiteral("PedidoCliente"), QStringLiteral("PedidoClienteDetalle"), QStringLiteral("TicketRomana"),
                        QStringLiteral("ConfiguraciónMódulo"), QStringLiteral("Recepciones")});
    return r;
}

struct Registros {
    int vendedor = 0, cliente = 0, producto = 0, pesado = 0, ticket = 0, autorizado = 0, chofer = 0, vehiculo = 0;
    int proveedor = 0, materia = 0, recepcion = 0;
};

Registros Siembro() {
    Registros r;
    r.vendedor = AgregarVendedor();
    r.cliente = AgregarCliente({.nombre = QStringLiteral("LA GRANJA"), .vendedor = r.vendedor});
    r.producto = AgregarProducto({.nombre = QStringLiteral("MAÍZ"), .tamanoLote = 40, .precio = 2.5, .costo = 1});
    // Weighed: a sack line, and a bulk line with its ticket (the invoice takes the ticket's weights).
    r.pesado = AgregarPedido({.cliente = r.cliente, .lineas = {Sacos(r.producto, 10), Granel(r.producto, 5000)}, .pesado = true});
    r.ticket = AgregarTicket({.pedido = r.pesado, .pedidoDetalle = LineasDePedido(r.pesado)[1], .numero = 77});
    r.chofer = AgregarChofer();
    r.vehiculo = AgregarVehiculo();
    r.autorizado = AgregarPedido({.cliente = r.cliente,
                                  .lineas = {Granel(r.producto, 5000), Sacos(r.producto, 10)},
                                  .autorizado = true,
                                  .chofer = r.chofer,
                                  .vehiculo = r.vehiculo,
                                  .pesoInicial = 10000});
    // A reception of raw material weighed in, waiting for its exit.
    r.proveedor = AgregarProveedor();
    r.materia = AgregarProducto({.nombre = QStringLiteral("SOYA"), .categoria = 1});
    r.recepcion = AgregarRecepcion({.tipo = 1, .proveedor = r.proveedor, .producto = r.materia, .chofer = r.chofer,
                                    .vehiculo = r.vehiculo, .lugar = AgregarLugar(), .numero = 5});
    GuardoPesoEntrada(r.recepcion, 20000, kMomento.addSecs(-1200));
    return r;
}

QString Rechazo(const std::function<void()>& f) {
    try {
        f();
        return {};
    } catch (const ErrorBD& e) {
        return e.Descripcion();
    }
}

// The weighing window's state as it reads the authorized order.
EstadoPesaje Estado(int pedido) {
    const auto o = *Fila(Conexion(BD::Modulo), QStringLiteral("SELECT Cliente, Chofer, Vehiculo, ContadorItemPesado FROM PedidoCliente "
                                                              "WHERE Código = ?"),
                         {pedido});
    EstadoPesaje e;
    e.pedido = pedido;
    e.cliente = o.value(0).toLongLong();
    e.chofer = o.value(1).toLongLong();
    e.vehiculo = o.value(2).toLongLong();
    e.horaFinal = kMomento.addSecs(-600);
    e.contadorItemPesado = o.value(3).toLongLong();
    return e;
}

// A write as its window makes it, once the stored value is in place: it
// reads what the window reads and gives the refusal shown ("" when written).
using Escritura = std::function<QString(const Registros&, MensajesGuionados&)>;

const QMap<QString, Escritura>& Escrituras() {
    static const QMap<QString, Escritura> e{
        {QStringLiteral("factura"),
         [](const Registros& r, MensajesGuionados&) {
             const PedidoAFacturar p{.codigo = r.pesado, .notaEntrega = false};
             return Rechazo([&] { CreoDocumento(p, {.control = 5, .formaPago = 1}); });
         }},
        {QStringLiteral("pedido nuevo"),
         [](const Registros& r, MensajesGuionados& m) {
             ContenidoPedido d;
             d.Cliente = r.cliente;
             d.Fecha = kHoy;
             d.NumeroMostrado = LeoNumeroPedido() + 1;
             d.Filas = {FilaPedido{r.producto, 1, 40'000, LoteProducto::DeKilos(40)}};
             return CreoPedido(d) ? QString() : m.mensajes.join(QLatin1Char('|'));
         }},
        {QStringLiteral("abono previo"),
         [](const Registros& r, MensajesGuionados&) {
             LibroCuentas libro;
             MontoCuentasPorCobrar(libro, {r.cliente, false, false, kHoy});
             AbonoEnCurso a;
             a.Reinicio(kHoy);
             Dinero monto;
             Dinero::DeReal(700, &monto);
             a.ElMonto = monto;
             a.ElNumero = QStringLiteral("12345");
             a.ElBanco = QStringLiteral("BANESCO");
             a.ElMedio = 1;
             a.ElTipo = kAbonoPago;
             return Rechazo([&] { GuardoAbonoPrevio(libro, a, r.cliente, 4, kHoy); });
         }},
        {QStringLiteral("pesaje a granel"),
         [](const Registros& r, MensajesGuionados&) {
             const EstadoPesaje e = Estado(r.autorizado);
             const int linea = LineasDePedido(r.autorizado)[0];
             const qint64 producto =
                 Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Producto FROM PedidoClienteDetalle WHERE Código = ?"), {linea}, 0)
                     .toLongLong();
             return Rechazo([&] { PesoLineaGranel(e, {linea, producto, 10000, 15000}, kMomento); });
         }},
        {QStringLiteral("salida de recepción"),
         [](const Registros& r, MensajesGuionados&) { return Rechazo([&] { CompletoRecepcion(r.recepcion, 5000, kMomento); }); }},
        {QStringLiteral("carga de sacos"),
         [](const Registros& r, MensajesGuionados&) {
             const int linea = LineasDePedido(r.autorizado)[1];
             const qint64 producto =
                 Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Producto FROM PedidoClienteDetalle WHERE Código = ?"), {linea}, 0)
                     .toLongLong();
             const DatosConfirmacion d{.funcion = 1,
                                       .esGranel = false,
                                       .estado = Estado(r.autorizado),
                                       .pesoMedido = 10400,
                                       .filas = {FilaCarga{linea, 10000, 10400, producto}},
                                       .momento = kMomento};
             return Rechazo([&] { ConfirmoCarga(d); });
         }},
    };
    return e;
}

// Where a value lives: its file, table, column and the row that holds it,
// and the table its code points at (empty for a value that is no pointer).
struct Lugar {
    BD archivo;
    const char* tabla;
    const char* columna;
    std::function<int(const Registros&)> fila;
    const char* apuntada;  // the pointed table, deleted for the "borrado" shape
    std::function<int(const Registros&)> codigo;  // the pointed row
};

const QMap<QString, Lugar>& Lugares() {
    static const QMap<QString, Lugar> l{
        {QStringLiteral("precio"), {BD::Principal, "Productos", "PrecioSugerido", [](const Registros& r) { return r.producto; }, {}, {}}},
        {QStringLiteral("costo"), {BD::Principal, "Productos", "CostoPrevisto", [](const Registros& r) { return r.producto; }, {}, {}}},
        {QStringLiteral("exención"), {BD::Principal, "Productos", "ExcentoImpuesto", [](const Registros& r) { return r.producto; }, {}, {}}},
        {QStringLiteral("IVA reducido"), {BD::Principal, "Productos", "Marca01", [](const Registros& r) { return r.producto; }, {}, {}}},
        {QStringLiteral("vendedor"),
         {BD::Principal, "Clientes", "Vendedor", [](const Registros& r) { return r.cliente; }, "Vendedor",
          [](const Registros& r) { return r.vendedor; }}},
        {QStringLiteral("cliente"),
         {BD::Modulo, "PedidoCliente", "Cliente", [](const Registros& r) { return r.pesado; }, "Clientes",
          [](const Registros& r) { return r.cliente; }}},
        {QStringLiteral("cliente del pesaje"),
         {BD::Modulo, "PedidoCliente", "Cliente", [](const Registros& r) { return r.autorizado; }, "Clientes",
          [](const Registros& r) { return r.cliente; }}},
        {QStringLiteral("chofer"),
         {BD::Modulo, "PedidoCliente", "Chofer", [](const Registros& r) { return r.autorizado; }, "Choferes",
          [](const Registros& r) { return r.chofer; }}},
        {QStringLiteral("vehículo"),
         {BD::Modulo, "PedidoCliente", "Vehiculo", [](const Registros& r) { return r.autorizado; }, "Vehículos",
          [](const Registros& r) { return r.vehiculo; }}},
        // The product of every line (only deleted: the lines name it by code).
        // The one settings row.
        {QStringLiteral("IVA por defecto"), {BD::Principal, "Configuración", "IVAdefecto", {}, {}, {}}},
        {QStringLiteral("tasa"), {BD::Principal, "Configuración", "TasaMonedaEspecial", {}, {}, {}}},
        {QStringLiteral("peso inicial"), {BD::Modulo, "TicketRomana", "PesoInicial", [](const Registros& r) { return r.ticket; }, {}, {}}},
        // The invoiced order's sack line (its first).
        {QStringLiteral("producto de la línea"),
         {BD::Modulo, "PedidoClienteDetalle", "Producto", [](const Registros& r) { return LineasDePedido(r.pesado)[0]; }, {}, {}}},
        {QStringLiteral("sacos de la línea"),
         {BD::Modulo, "PedidoClienteDetalle", "Cantidad", [](const Registros& r) { return LineasDePedido(r.pesado)[0]; }, {}, {}}},
        {QStringLiteral("kilos de la línea"),
         {BD::Modulo, "PedidoClienteDetalle", "CantidadDecimal", [](const Registros& r) { return LineasDePedido(r.pesado)[0]; }, {}, {}}},
        {QStringLiteral("peso final"), {BD::Modulo, "TicketRomana", "PesoFinal", [](const Registros& r) { return r.ticket; }, {}, {}}},
        {QStringLiteral("proveedor de la recepción"),
         {BD::Modulo, "Recepciones", "Proveedor", [](const Registros& r) { return r.recepcion; }, "Proveedores",
          [](const Registros& r) { return r.proveedor; }}},
        {QStringLiteral("chofer de la recepción"),
         {BD::Modulo, "Recepciones", "Chofer", [](const Registros& r) { return r.recepcion; }, "Choferes",
          [](const Registros& r) { return r.chofer; }}},
        {QStringLiteral("vehículo de la recepción"),
         {BD::Modulo, "Recepciones", "Vehículo", [](const Registros& r) { return r.recepcion; }, "Vehículos",
          [](const Registros& r) { return r.vehiculo; }}},
        {QStringLiteral("material de la recepción"),
         {BD::Modulo, "Recepciones", "Producto", [](const Registros& r) { return r.recepcion; }, "Productos",
          [](const Registros& r) { return r.materia; }}},
        {QStringLiteral("producto"), {BD::Principal, "", "", {}, "Productos", [](const Registros& r) { return r.producto; }}},
        {QStringLiteral("cliente elegido"), {BD::Principal, "", "", {}, "Clientes", [](const Registros& r) { return r.cliente; }}},
    };
    return l;
}

QString Ruta(BD bd) { return bd == BD::Principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo; }
BD ArchivoDe(const QString& tabla) {
    return tabla == QStringLiteral("Choferes") || tabla == QStringLiteral("Vehículos") ? BD::Modulo : BD::Principal;
}

}  // namespace

class PruebaValoresCopiados : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() {
        if (!EnEstaParte()) QSKIP("Caso de otra parte.");
        escena.emplace(kMomento, 4);
    }
    void cleanup() { escena.reset(); }

    void valorGuardado_data() {
        QTest::addColumn<QString>("escritura");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("forma");   // "borrado", or the stored value as an SQL literal
        QTest::addColumn<QString>("razon");   // what the refusal says ("%1" the pointed code); empty: written
        const auto fila = [](const char* escritura, const char* valor, const char* forma, const QString& razon) {
            QTest::addRow("%s: %s %s", escritura, valor, forma)
                << QString::fromUtf8(escritura) << QString::fromUtf8(valor) << QString::fromUtf8(forma) << razon;
        };
        // A pointer in every shape: deleted, a text, empty, a code no row has, a fraction.
        // `vacioEsDefecto`: an empty pointer takes the default (a client's
        // seller); `faltaEsDefecto`: a code no row has does (an invoice's client).
        const auto puntero = [&](const char* escritura, const char* valor, const QString& que, const QString& deQuien,
                                 bool vacioEsDefecto = false, bool faltaEsDefecto = false) {
            fila(escritura, valor, "borrado", faltaEsDefecto ? QString() : que + QStringLiteral(" %1 ") + deQuien + QStringLiteral(" no existe."));
            fila(escritura, valor, "'abc'", que + QLatin1Char(' ') + deQuien + QStringLiteral(" es 'abc', que no es un código."));
            fila(escritura, valor, "NULL", vacioEsDefecto ? QString() : que + QLatin1Char(' ') + deQuien + QStringLiteral(" está vacío."));
            fila(escritura, valor, "''", vacioEsDefecto ? QString() : que + QLatin1Char(' ') + deQuien + QStringLiteral(" está vacío."));
            fila(escritura, valor, "-3", faltaEsDefecto ? QString() : que + QStringLiteral(" -3 ") + deQuien + QStringLiteral(" no existe."));
            fila(escritura, valor, "'1,5'", que + QLatin1Char(' ') + deQuien + QStringLiteral(" es '1,5', que no es un código."));
        };
        const auto monto = [&](const char* escritura, const char* valor, const QString& que) {
            fila(escritura, valor, "'abc'", que + QStringLiteral(" es 'abc', que no es un monto."));
            fila(escritura, valor, "NULL", que + QStringLiteral(" está vacío."));
            fila(escritura, valor, "''", que + QStringLiteral(" está vacío."));
            fila(escritura, valor, "-3", que + QStringLiteral(" es -3,00, que es negativo."));
            fila(escritura, valor, "'1,5'", que + QStringLiteral(" es '1,5', que no es un monto."));
        };
        // A flag reads as a flag does: any number but 0 is set, NULL and '' clear, a text that is no number neither.
        const auto peso = [&](const char* escritura, const char* valor, const QString& que) {
            fila(escritura, valor, "'abc'", que + QStringLiteral(" es 'abc', que no es un peso."));
            fila(escritura, valor, "NULL", que + QStringLiteral(" está vacío."));
            fila(escritura, valor, "''", que + QStringLiteral(" está vacío."));
            fila(escritura, valor, "-3", que + QStringLiteral(" es -3, que es negativo."));
            fila(escritura, valor, "'1,5'", que + QStringLiteral(" es '1,5', que no es un peso."));
        };
        const auto marca = [&](const char* escritura, const char* valor, const QString& que) {
            fila(escritura, valor, "'abc'", que + QStringLiteral(" es 'abc', que no es una marca."));
            fila(escritura, valor, "'1,5'", que + QStringLiteral(" es '1,5', que no es una marca."));
            fila(escritura, valor, "-3", {});
            fila(escritura, valor, "''", {});
        };

        monto("factura", "precio", QStringLiteral("El precio del producto MAÍZ"));
        monto("factura", "costo", QStringLiteral("El costo del producto MAÍZ"));
        // Beyond what the ledger's saved queries read ("…": any text between).
        for (const char* valor : {"precio", "costo"})
            for (const char* forma : {"1e300", "9223372036854775808", "9223372036854775807"})
                fila("factura", valor, forma,
                     QStringLiteral("El %1 del producto MAÍZ es …, que pasa de 1.000.000.000.000,00.").arg(QString::fromUtf8(valor)));
        // A price the ledger reads whose line total (by the line's 400 kg) it does not.
        fila("factura", "precio", "1e9", QStringLiteral("El total de la fila 1 del pedido es 400.000.000.000,00, que pasa de 99.999.999.999,99."));
        // The order's sack line: its product, sacks and kilograms as stored.
        for (const char* forma : {"'abc'", "'NaN'", "'2024-03-05'"}) {
            const QString comoEsta = QString::fromUtf8(forma);
            fila("factura", "sacos de la línea", forma,
                 QStringLiteral("El número de sacos de la fila 1 del pedido es %1, que no es un número entero.").arg(comoEsta));
            fila("factura", "kilos de la línea", forma, QStringLiteral("El peso de la fila 1 del pedido es %1, que no es un peso.").arg(comoEsta));
            fila("factura", "producto de la línea", forma,
                 QStringLiteral("El producto de la fila 1 del pedido es %1, que no es un código.").arg(comoEsta));
        }
        fila("factura", "sacos de la línea", "1.5", QStringLiteral("El número de sacos de la fila 1 del pedido es 1,5, que no es un número entero."));
        fila("factura", "sacos de la línea", "1e300", QStringLiteral("El número de sacos de la fila 1 del pedido es …, que no es un número entero."));
        fila("factura", "sacos de la línea", "NULL", QStringLiteral("El número de sacos de la fila 1 del pedido está vacío."));
        fila("factura", "kilos de la línea", "1e999", QStringLiteral("El peso de la fila 1 del pedido es …, que no es un peso."));
        fila("factura", "kilos de la línea", "1e300", QStringLiteral("El peso de la fila 1 del pedido es …, que pasa de 1.000.000.000.000."));
        fila("factura", "kilos de la línea", "NULL", QStringLiteral("El peso de la fila 1 del pedido está vacío."));
        fila("factura", "producto de la línea", "1.5", QStringLiteral("El producto de la fila 1 del pedido es 1.5, que no es un código."));
        fila("factura", "producto de la línea", "1e300", QStringLiteral("El producto de la fila 1 del pedido es …, que no es un código."));
        // The bulk line's ticket weighed out lighter than in.
        fila("factura", "peso inicial", "PesoFinal + 1990",
             QStringLiteral("El peso neto del ticket 00000077 es -1.990 (peso inicial …), que es negativo."));
        fila("factura", "peso final", "1e300", QStringLiteral("El peso final del ticket 00000077 es …, que pasa de 1.000.000.000.000."));
        fila("factura", "IVA por defecto", "101", QStringLiteral("El IVA por defecto de la configuración es 101, que pasa de 100."));
        fila("factura", "IVA por defecto", "100", {});
        marca("factura", "exención", QStringLiteral("La exención de impuesto del producto MAÍZ"));
        marca("factura", "IVA reducido", QStringLiteral("La marca de IVA reducido del producto MAÍZ"));
        fila("factura", "IVA por defecto", "'abc'", QStringLiteral("El IVA por defecto de la configuración es 'abc', que no es un número entero."));
        fila("factura", "IVA por defecto", "NULL", QStringLiteral("El IVA por defecto de la configuración está vacío."));
        fila("factura", "IVA por defecto", "''", QStringLiteral("El IVA por defecto de la configuración está vacío."));
        fila("factura", "IVA por defecto", "-3", QStringLiteral("El IVA por defecto de la configuración es -3, que es negativo."));
        fila("factura", "IVA por defecto", "'1,5'", QStringLiteral("El IVA por defecto de la configuración es '1,5', que no es un número entero."));
        fila("factura", "IVA por defecto", "1.5", QStringLiteral("El IVA por defecto de la configuración es 1,5, que no es un número entero."));
        // No rate, or one not above 0: the lines get no dollar price, as the settings say.
        fila("factura", "tasa", "'abc'", QStringLiteral("La tasa de la moneda especial de la configuración es 'abc', que no es un número."));
        fila("factura", "tasa", "'1,5'", QStringLiteral("La tasa de la moneda especial de la configuración es '1,5', que no es un número."));
        fila("factura", "tasa", "NULL", {});
        fila("factura", "tasa", "-3", {});
        peso("factura", "peso inicial", QStringLiteral("El peso inicial del ticket 00000077"));
        peso("factura", "peso final", QStringLiteral("El peso final del ticket 00000077"));
        puntero("factura", "vendedor", QStringLiteral("El vendedor"), QStringLiteral("del cliente LA GRANJA"), true);
        puntero("factura", "cliente", QStringLiteral("El cliente"), QStringLiteral("del pedido 00000001"), false, true);
        fila("factura", "producto", "borrado", QStringLiteral("El producto de la fila 1 del pedido no existe."));
        // The order reads the client's seller as the invoice does.
        puntero("pedido nuevo", "vendedor", QStringLiteral("El vendedor"), QStringLiteral("del cliente LA GRANJA"), true);
        fila("abono previo", "cliente elegido", "borrado", QStringLiteral("El cliente seleccionado no existe."));
        puntero("salida de recepción", "proveedor de la recepción", QStringLiteral("El proveedor"), QStringLiteral("de la recepción 5"));
        puntero("salida de recepción", "chofer de la recepción", QStringLiteral("El chofer"), QStringLiteral("de la recepción 5"));
        puntero("salida de recepción", "vehículo de la recepción", QStringLiteral("El vehículo"), QStringLiteral("de la recepción 5"));
        puntero("salida de recepción", "material de la recepción", QStringLiteral("El producto"), QStringLiteral("de la recepción 5"));
        // A code 0 points at none: an order with no client picked is weighed and invoiced.
        fila("factura", "cliente", "0", {});
        fila("salida de recepción", "chofer de la recepción", "0", {});
        for (const char* pesaje : {"pesaje a granel", "carga de sacos"}) {
            fila(pesaje, "cliente del pesaje", "0", {});
            puntero(pesaje, "cliente del pesaje", QStringLiteral("El cliente"), QStringLiteral("del pedido 00000002"));
            puntero(pesaje, "chofer", QStringLiteral("El chofer"), QStringLiteral("del pedido 00000002"));
            puntero(pesaje, "vehículo", QStringLiteral("El vehículo"), QStringLiteral("del pedido 00000002"));
            fila(pesaje, "producto", "borrado", QStringLiteral("El producto %1 del pedido 00000002 no existe."));
        }
    }
    void valorGuardado() {
        QFETCH(QString, escritura);
        QFETCH(QString, valor);
        QFETCH(QString, forma);
        QFETCH(QString, razon);
        MensajesGuionados m;
        const Registros r = Siembro();
        const Lugar& lugar = Lugares()[valor];
        // Another station or program leaves the value so before the window reads.
        if (forma == QLatin1String("borrado"))
            OtraEstacion(Ruta(ArchivoDe(QString::fromUtf8(lugar.apuntada))),
                         {QStringLiteral("DELETE FROM \"%1\" WHERE \"Código\" = %2")
                                                                 .arg(QString::fromUtf8(lugar.apuntada))
                                                                 .arg(lugar.codigo(r))});
        else
            OtraEstacion(Ruta(lugar.archivo), {QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3")
                                                       .arg(QString::fromUtf8(lugar.tabla), QString::fromUtf8(lugar.columna), forma) +
                                                   (lugar.fila ? QStringLiteral(" WHERE \"Código\" = %1").arg(lugar.fila(r)) : QString())});
        const QStringList antes = Foto();
        const QString mostrado = Escrituras()[escritura](r, m);
        if (razon.isEmpty()) {
            QVERIFY2(mostrado.isEmpty(), qPrintable(mostrado));
            QVERIFY(Foto() != antes);
            return;
        }
        const QString esperada = razon.contains(QStringLiteral("%1")) ? razon.arg(lugar.codigo(r)) : razon;
        // Each fragment in order, "…" standing for a long stored number.
        qsizetype desde = 0;
        for (const QString& pieza : esperada.split(QStringLiteral("…"))) {
            desde = mostrado.indexOf(pieza, desde);
            QVERIFY2(desde >= 0, qPrintable(mostrado + QStringLiteral(" <> ") + esperada));
            desde += pieza.size();
        }
        QVERIFY2(mostrado.contains(QStringLiteral("Por favor verifique.")), qPrintable(mostrado));
        QCOMPARE(Foto(), antes);
    }

    // A client whose seller is empty (NULL, blank, or 0, the code of none)
    // gives a new order the seller 1, and its invoice too; an invoice whose
    // client is not stored takes the default seller.
    void vendedorPorDefecto_data() {
        QTest::addColumn<QString>("escritura");
        QTest::addColumn<QString>("cambio");  // run on the main file
        for (const char* escritura : {"pedido nuevo", "factura"})
            for (const char* vendedor : {"NULL", "''", "'  '", "0"})
                QTest::addRow("%s: vendedor %s", escritura, vendedor)
                    << QString::fromUtf8(escritura) << QStringLiteral("UPDATE Clientes SET Vendedor = %1").arg(QString::fromUtf8(vendedor));
        QTest::newRow("factura: cliente borrado") << "factura" << "DELETE FROM Clientes";
    }
    void vendedorPorDefecto() {
        QFETCH(QString, escritura);
        QFETCH(QString, cambio);
        MensajesGuionados m;
        const Registros r = Siembro();
        OtraEstacion(Sesion.RutaBDPrincipal, {cambio});
        QCOMPARE(Escrituras()[escritura](r, m), QString());
        const bool pedido = escritura == QLatin1String("pedido nuevo");
        const QVariant vendedor = pedido ? Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Vendedor FROM PedidoCliente ORDER BY Código DESC LIMIT 1"))
                                         : Valor(Conexion(BD::Principal), QStringLiteral("SELECT Vendedor FROM Ventas ORDER BY Código DESC LIMIT 1"));
        QCOMPARE(vendedor.toLongLong(), 1);
        QCOMPARE(vendedor.typeId(), QMetaType::LongLong);
        if (!pedido)
            QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT Cliente FROM Ventas ORDER BY Código DESC LIMIT 1")).toLongLong(), r.cliente);
    }

    // Every write with its values as seeded is written: each refusal above
    // comes from the value changed.
    void todoGuardado_data() {
        QTest::addColumn<QString>("escritura");
        for (const QString& e : Escrituras().keys()) QTest::newRow(qPrintable(e)) << e;
    }
    void todoGuardado() {
        QFETCH(QString, escritura);
        MensajesGuionados m;
        const Registros r = Siembro();
        const QStringList antes = Foto();
        QCOMPARE(Escrituras()[escritura](r, m), QString());
        QVERIFY(Foto() != antes);
    }
};

QTEST_GUILESS_MAIN(PruebaValoresCopiados)
#include "test_valores_copiados.moc"
