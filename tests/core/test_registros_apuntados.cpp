// Every save that points at another record (an order's client, seller and
// products, a load authorization's driver and vehicle, a reception's
// supplier, driver, vehicle, place and material, received sacks' and a
// production's products, a production's operator, place and machine, an
// invoice's seller, products and payment form, the account whose
// rights are written): a second station deletes the record between the
// window's read and the save, and the save refuses naming it and writes
// nothing (no document, no line, no counter moved).
#include "platform/sqlite/BaseDatos.h"
#include "admin/DerechosUsuarios.h"
#include "core/Sesion.h"
#include "invoicing/Facturacion.h"
#include "orders/Pedidos.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/Semillas.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "weighing/AutorizacionCarga.h"

#include <QMap>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// What the two files hold that any of these saves writes.
QStringList Archivos() {
    return Foto(BD::Principal, {QStringLiteral("Entrada"), QStringLiteral("Clientes"), QStringLiteral("Configuración"),
                                QStringLiteral("Ventas"), QStringLiteral("VentasDetalles")}) +
           Foto(BD::Modulo, {QStringLiteral("PedidoCliente"), QStringLiteral("PedidoClienteDetalle"), QStringLiteral("ConfiguraciónMódulo"),
                             QStringLiteral("Recepciones"), QStringLiteral("RecepcionesDetalle"), QStringLiteral("Producción"),
                             QStringLiteral("TicketRomana"), QStringLiteral("Usuarios")});
}

FilaPedido Linea(int producto, std::int32_t sacos, qint64 gramos, qint64 lote = 40) {
    return {producto, sacos, gramos, LoteProducto::DeKilos(lote)};
}

// The records a save can point at, each by its table.
struct Registros {
    QMap<QString, int> codigo;
    int cliente = 0, otroCliente = 0, a = 0, b = 0, pedido = 0, recepcion = 0, sacos = 0, pesado = 0, origen = 0;
};

Registros Siembro() {
    Registros r;
    const int vendedor = AgregarVendedor();
    r.cliente = AgregarCliente({.vendedor = vendedor});
    r.otroCliente = AgregarCliente({.nombre = QStringLiteral("OTRA GRANJA"), .rif = QStringLiteral("J-22222222-2"), .vendedor = vendedor});
    r.a = AgregarProducto({.tamanoLote = 40});
    r.b = AgregarProducto({.nombre = QStringLiteral("OTRO ALIMENTO"), .tamanoLote = 40});
    r.pedido = AgregarPedido({.cliente = r.cliente, .lineas = {Sacos(r.a, 10)}});
    r.recepcion = AgregarRecepcion({.tipo = 1});
    r.sacos = AgregarRecepcion({.tipo = 3});
    // A weighed order of the client, products a and b: what invoicing takes.
    r.pesado = AgregarPedido({.cliente = r.cliente, .lineas = {Sacos(r.a, 10), Sacos(r.b, 5)}, .pesado = true});
    r.origen = AgregarUsuario({.nombre = QStringLiteral("ORIGEN"), .derechos = {"mnuArch", "PuedeCobrar"}});
    r.codigo = {{QStringLiteral("Clientes"), r.cliente},
                {QStringLiteral("Vendedor"), vendedor},
                {QStringLiteral("Productos"), r.b},
                {QStringLiteral("Choferes"), AgregarChofer()},
                {QStringLiteral("Vehículos"), AgregarVehiculo()},
                {QStringLiteral("Proveedores"), AgregarProveedor()},
                {QStringLiteral("Lugares"), AgregarLugar()},
                {QStringLiteral("Operador"), AgregarOperador()},
                {QStringLiteral("Máquinas"), AgregarMaquina()},
                {QStringLiteral("Formas_Pago"), static_cast<int>(Insertar(Conexion(BD::Principal),
                                                                      QStringLiteral("INSERT INTO Formas_Pago (Nombre, DuraciónDías) "
                                                                                     "VALUES ('CREDITO 30 DIAS', 30)")))},
                // An account without a rights row (Usuarios: the main file's directory).
                {QStringLiteral("Usuarios"), AgregarUsuario({.nombre = QStringLiteral("ANA"), .conPermisos = false})}};
    return r;
}

// A save as its window makes it: the reading reads what the window reads
// when it opens (for the pick of the record `borrado` names, where the save
// has several), and the function it returns saves and gives the refusal
// shown ("" when written).
using Guardado = std::function<QString()>;
using Lectura = std::function<Guardado(Registros&, MensajesGuionados&, const QString& borrado)>;

QString Mostrado(bool guardado, MensajesGuionados& m) { return guardado ? QString() : m.mensajes.join(QLatin1Char('|')); }

QString Rechazo(const std::function<void()>& f) {
    try {
        f();
        return {};
    } catch (const ErrorBD& e) {
        return e.Descripcion();
    }
}

const QMap<QString, Lectura>& Guardados() {
    static const QMap<QString, Lectura> g{
        // A new order for the client picked, with two lines (the second of product b).
        {QStringLiteral("pedido nuevo"),
         [](Registros& r, MensajesGuionados& m, const QString&) -> Guardado {
             ContenidoPedido d;
             d.Cliente = r.cliente;
             d.Fecha = kHoy;
             d.NumeroMostrado = LeoNumeroPedido() + 1;
             d.Filas = {Linea(r.a, 1, 40'000), Linea(r.b, 2, 80'000), FilaPedido{}};
             return [d, &m] { return Mostrado(CreoPedido(d), m); };
         }},
        // The stored order edited: the other client picked, a line of product b added.
        {QStringLiteral("pedido editado"),
         [](Registros& r, MensajesGuionados& m, const QString&) -> Guardado {
             r.codigo[QStringLiteral("Clientes")] = r.otroCliente;
             ContenidoPedido d;
             d.Leido.leido = true;
             d.Leido.Pedido = *TablaPedidoCliente::Leo(Conexion(BD::Modulo), kEsquemaPrincipal, r.pedido);
             for (const auto& l : TablaPedidoClienteDetalle::LeoLineas(Conexion(BD::Modulo), kEsquemaPrincipal, r.pedido))
                 d.Leido.Lineas.push_back({static_cast<std::int32_t>(l.producto), l.sacos.toInt(), 0, {},
                                           TablaPedidoClienteDetalle::Valores{l.producto, l.sacos, l.kilos}});
             d.Cliente = r.otroCliente;
             d.Fecha = kHoy;
             d.Filas = {Linea(r.a, 10, 400'000), Linea(r.b, 2, 80'000)};
             const int pedido = r.pedido;
             return [d, pedido, &m] { return Mostrado(GuardoPedidoEditado(pedido, d), m); };
         }},
        {QStringLiteral("autorización"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const DatosAutorizacion d{.pedido = r.pedido,
                                       .cliente = r.cliente,
                                       .chofer = r.codigo[QStringLiteral("Choferes")],
                                       .vehiculo = r.codigo[QStringLiteral("Vehículos")],
                                       .gramosIniciales = 10'000'000,
                                       .fechaCarga = kHoy,
                                       .leida = LeoPedidoAutorizacion(r.pedido)};
             return [d] { return GuardoAutorizacion(d); };
         }},
        // The reception's pick of the record named.
        {QStringLiteral("recepción"),
         [](Registros& r, MensajesGuionados&, const QString& borrado) -> Guardado {
             const QMap<QString, CampoRecepcion> campos{{QStringLiteral("Proveedores"), CampoRecepcion::Proveedor},
                                                       {QStringLiteral("Choferes"), CampoRecepcion::Chofer},
                                                       {QStringLiteral("Vehículos"), CampoRecepcion::Vehiculo},
                                                       {QStringLiteral("Lugares"), CampoRecepcion::Lugar}};
             const FilaLeida leida = LeoFilaRecepcion(r.recepcion);
             const int recepcion = r.recepcion, codigo = r.codigo[borrado];
             const CampoRecepcion campo = campos[borrado];
             return [=] {
                 FilaLeida l = leida;
                 return Rechazo([&] { FijoCampoRecepcion(recepcion, campo, codigo, &l); });
             };
         }},
        {QStringLiteral("material de recepción"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const FilaLeida leida = LeoFilaRecepcion(r.recepcion);
             const int recepcion = r.recepcion, producto = r.b;
             return [=] {
                 FilaLeida l = leida;
                 return Rechazo([&] { CambioMaterial(recepcion, producto, &l); });
             };
         }},
        {QStringLiteral("sacos recibidos"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const auto leida = LeoRecepcionSacos(r.sacos);
             const QVector<FilaPedido> filas{Linea(r.a, 1, 40'000), Linea(r.b, 2, 80'000)};
             return [=] { return Rechazo([&] { ReemplazoDetalleRecepcion(leida, filas); }); };
         }},
        // The weighed order invoiced after the picker read it, with the payment form picked.
        {QStringLiteral("factura"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const PedidoAFacturar p{.codigo = r.pesado, .notaEntrega = false};
             if (!RevisoPedidoAFacturar(p).rechazo.isEmpty()) return [] { return QStringLiteral("el pedido no se puede facturar"); };
             const DatosFacturacion d{.control = 5, .formaPago = r.codigo[QStringLiteral("Formas_Pago")]};
             return [p, d] { return Rechazo([&] { CreoDocumento(p, d); }); };
         }},
        // The rights editor: a user without a row selected (the row is made
        // as it is read), that user's rights saved, and rights copied onto it.
        {QStringLiteral("permisos leídos"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const int usuario = r.codigo[QStringLiteral("Usuarios")];
             return [usuario] { return Rechazo([&] { LeoPermisos(usuario, QStringLiteral("ANA")); }); };
         }},
        {QStringLiteral("permisos guardados"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const int usuario = r.codigo[QStringLiteral("Usuarios")];
             const ValoresPermisos leidos = LeoPermisos(usuario).valores;
             ValoresPermisos valores = leidos;
             valores[0] = true;
             return [=] { return Rechazo([&] { GuardoPermisos(usuario, leidos, valores, QStringLiteral("ANA")); }); };
         }},
        {QStringLiteral("permisos copiados"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const int origen = r.origen, destino = r.codigo[QStringLiteral("Usuarios")];
             const PermisosLeidos leidos = LeoPermisos(origen);
             return [=] {
                 return Rechazo([&] { CopioPermisos(origen, destino, leidos, QStringLiteral("ORIGEN"), QStringLiteral("ANA")); });
             };
         }},
        {QStringLiteral("producción"),
         [](Registros& r, MensajesGuionados&, const QString&) -> Guardado {
             const DatosProduccion d{.operador = r.codigo[QStringLiteral("Operador")],
                                     .lugar = r.codigo[QStringLiteral("Lugares")],
                                     .maquina = r.codigo[QStringLiteral("Máquinas")],
                                     .filas = {Linea(r.a, 1, 40'000), Linea(r.b, 2, 80'000)}};
             return [d] { return Rechazo([&] { EscriboProduccion(d); }); };
         }},
    };
    return g;
}

}  // namespace

class PruebaRegistrosApuntados : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() { escena.emplace(kMomento, 4); }
    void cleanup() { escena.reset(); }

    void registroBorrado_data() { Casos(); }
    void registroBorrado() {
        QFETCH(QString, guardado);
        QFETCH(QString, borrado);
        QFETCH(QString, razon);
        MensajesGuionados m;
        Registros r = Siembro();
        const Guardado guardo = Guardados()[guardado](r, m, borrado);
        // Several tables joined by "+": each pointed row deleted.
        for (const QString& tabla : borrado.split(QLatin1Char('+'))) {
            const auto maestro = TablaMaestros::Buscar(tabla);
            const bool modulo = maestro && maestro->archivo == BD::Modulo;
            OtraEstacion(modulo ? Sesion.RutaBDModulo : Sesion.RutaBDPrincipal,
                         {QStringLiteral("DELETE FROM \"%1\" WHERE \"Código\" = %2").arg(tabla).arg(r.codigo[tabla])});
        }
        const QStringList antes = Archivos();
        const QString mostrado = guardo();
        QVERIFY2(mostrado.contains(razon), qPrintable(mostrado));
        QCOMPARE(Archivos(), antes);
    }

    // The same saves with every record there: each is written, so each
    // refusal above comes from the record deleted.
    void nadaBorrado_data() { Casos(); }
    void nadaBorrado() {
        QFETCH(QString, guardado);
        QFETCH(QString, borrado);
        MensajesGuionados m;
        Registros r = Siembro();
        const Guardado guardo = Guardados()[guardado](r, m, borrado);
        const QStringList antes = Archivos();
        QCOMPARE(guardo(), QString());
        QVERIFY(Archivos() != antes);
    }

private:
    static void Casos() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("borrado");  // the table whose pointed row another station deletes ("A+B": both)
        QTest::addColumn<QString>("razon");
        auto fila = [](const char* guardado, const char* borrado, const char* razon) {
            QTest::addRow("%s: %s", guardado, borrado) << QString::fromUtf8(guardado) << QString::fromUtf8(borrado) << QString::fromUtf8(razon);
        };
        fila("pedido nuevo", "Clientes", "El cliente seleccionado no existe. Por favor verifique.");
        fila("pedido nuevo", "Vendedor", "El vendedor 2 del cliente CLIENTE DE PRUEBA no existe. Por favor verifique.");
        fila("pedido nuevo", "Productos", "El producto de la fila 2 no existe. Por favor verifique.");
        fila("pedido editado", "Clientes", "El cliente seleccionado no existe. Por favor verifique.");
        fila("pedido editado", "Productos", "El producto de la fila 2 no existe. Por favor verifique.");
        fila("autorización", "Choferes", "El chofer seleccionado no existe. Por favor verifique.");
        fila("autorización", "Vehículos", "El vehículo seleccionado no existe. Por favor verifique.");
        // Two pointed records gone: the one refusal names both.
        fila("autorización", "Choferes+Vehículos",
             "El chofer seleccionado no existe. El vehículo seleccionado no existe. Por favor verifique.");
        fila("recepción", "Proveedores", "El proveedor seleccionado no existe. Por favor verifique.");
        fila("recepción", "Choferes", "El chofer seleccionado no existe. Por favor verifique.");
        fila("recepción", "Vehículos", "El vehículo seleccionado no existe. Por favor verifique.");
        fila("recepción", "Lugares", "El lugar seleccionado no existe. Por favor verifique.");
        fila("material de recepción", "Productos", "El producto seleccionado no existe. Por favor verifique.");
        fila("sacos recibidos", "Productos", "El producto de la fila 2 no existe. Por favor verifique.");
        fila("producción", "Productos", "El producto de la fila 2 no existe. Por favor verifique.");
        fila("producción", "Operador", "El operador seleccionado no existe. Por favor verifique.");
        fila("producción", "Lugares", "El lugar seleccionado no existe. Por favor verifique.");
        fila("producción", "Máquinas", "La máquina seleccionada no existe. Por favor verifique.");
        fila("producción", "Operador+Máquinas",
             "El operador seleccionado no existe. La máquina seleccionada no existe. Por favor verifique.");
        // An invoice whose client is gone takes the default seller and is
        // written (test_valores_copiados, vendedorPorDefecto).
        fila("factura", "Vendedor", "El vendedor 2 del cliente CLIENTE DE PRUEBA no existe. Por favor verifique.");
        fila("factura", "Productos", "El producto de la fila 2 del pedido no existe. Por favor verifique.");
        fila("factura", "Formas_Pago", "La forma de pago seleccionada no existe. Por favor verifique.");
        fila("factura", "Vendedor+Productos+Formas_Pago",
             "El vendedor 2 del cliente CLIENTE DE PRUEBA no existe. El producto de la fila 2 del pedido no existe. La forma de pago seleccionada no "
             "existe. Por favor verifique.");
        fila("permisos leídos", "Usuarios", "El usuario ANA no existe. Por favor verifique.");
        fila("permisos guardados", "Usuarios", "El usuario ANA no existe. Por favor verifique.");
        fila("permisos copiados", "Usuarios", "El usuario ANA no existe. Por favor verifique.");
    }
};

QTEST_GUILESS_MAIN(PruebaRegistrosApuntados)
#include "test_registros_apuntados.moc"
