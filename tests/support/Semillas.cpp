#include "support/Semillas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"

namespace {

QSqlDatabase Principal() { return Conexión(BD::Principal); }
QSqlDatabase Módulo() { return Conexión(BD::Módulo); }

QString Día(const QDate& d) { return TextoDía(d.isValid() ? d : Hoy()); }

QVariant NuloSiCero(int v) { return v == 0 ? QVariant() : QVariant(v); }

// Advances a counter of a settings table and returns its new value.
int SiguienteNúmero(QSqlDatabase db, const QString& tabla, const QString& campo) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 = ifnull(%2, 0) + 1").arg(Nombre(tabla), Nombre(campo)));
    return Valor(db, QStringLiteral("SELECT %2 FROM %1").arg(Nombre(tabla), Nombre(campo)), {}, 0).toInt();
}

int SiguienteCódigo(QSqlDatabase db, const QString& tabla) {
    return Valor(db, QStringLiteral("SELECT ifnull(max(Código), 0) + 1 FROM %1").arg(Nombre(tabla)), {}, 1).toInt();
}

}  // namespace

int AgregarCliente(const DatosCliente& d) {
    QSqlDatabase db = Principal();
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO Clientes (Nombre, RIF, Nit, COD_CLI, Inactivo, Vendedor, TipoPago, "
                                                  "PrecioPorDefecto, Zona, Grupo, Dirección, Teléfono, FechaRegistro) "
                                                  "VALUES (?, ?, '-', ?, ?, ?, ?, 1, 1, 1, ?, ?, ?)"),
                               {d.nombre, d.rif, d.codCli.isEmpty() ? QVariant() : QVariant(d.codCli), d.inactivo ? 1 : 0,
                                NuloSiCero(d.vendedor), d.formaPago, d.dirección, d.teléfono, TextoDía(Hoy())}));
    if (d.codCli.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE Clientes SET COD_CLI = ? WHERE Código = ?"), {QStringLiteral("C%1").arg(c), c});
    return c;
}

int AgregarProducto(const DatosProducto& d) {
    QSqlDatabase db = Principal();
    const int c = d.código > 0 ? d.código : SiguienteCódigo(db, QStringLiteral("Productos"));
    Ejecutar(db, QStringLiteral("INSERT INTO Productos (Código, COD_PROD, Nombre, Categoría, TamañoLote, Inhabilitado, "
                                "ExcentoImpuesto, Marca01, Importado, CostoPrevisto, PrecioSugerido) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c, d.codProd.isEmpty() ? QStringLiteral("P%1").arg(c) : d.codProd, d.nombre, d.categoría, d.tamañoLote,
              d.inhabilitado ? 1 : 0, d.exento ? 1 : 0, d.marca01 ? 1 : 0, d.importado ? 1 : 0, d.costo, d.precio});
    return c;
}

int AgregarVendedor(const QString& nombre, bool inhabilitado) {
    QSqlDatabase db = Principal();
    const int c = SiguienteCódigo(db, QStringLiteral("Vendedor"));
    Ejecutar(db, QStringLiteral("INSERT INTO Vendedor (Código, Nombre, COD_VEND, Inhabilitado) VALUES (?, ?, ?, ?)"),
             {c, nombre, QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')), inhabilitado ? 1 : 0});
    return c;
}

int AgregarProveedor(const DatosProveedor& d) {
    QSqlDatabase db = Principal();
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO Proveedores (Nombre, RIF, Nit, COD_PROV, Inactivo, Dirección) "
                                                  "VALUES (?, ?, '-', ?, ?, 'ZONA INDUSTRIAL')"),
                               {d.nombre, d.rif, d.codProv.isEmpty() ? QVariant() : QVariant(d.codProv), d.inactivo ? 1 : 0}));
    if (d.codProv.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE Proveedores SET COD_PROV = ? WHERE Código = ?"), {QStringLiteral("PR%1").arg(c), c});
    return c;
}

int AgregarUsuario(const DatosUsuario& d) {
    QSqlDatabase db = Principal();
    const int c = d.código > 0 ? d.código : SiguienteCódigo(db, QStringLiteral("Usuarios"));
    Ejecutar(db, QStringLiteral("INSERT INTO Usuarios (Código, Nombre, Pasword, NegarAgregar, NegarModificar, NegarEliminar) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
             {c, d.nombre.isEmpty() ? QStringLiteral("USUARIO%1").arg(c) : d.nombre, d.contraseña, d.negarAgregar ? 1 : 0,
              d.negarModificar ? 1 : 0, d.negarEliminar ? 1 : 0});
    if (!d.conPermisos) return c;
    QSqlDatabase m = Módulo();
    Ejecutar(m, QStringLiteral("INSERT INTO Usuarios (Usuario, Nivel) VALUES (?, 0)"), {c});
    const QStringList existentes = Columnas(m, QStringLiteral("Usuarios"));
    QStringList derechos = d.derechos;
    if (d.todos)
        for (const QString& campo : CamposPermisos())
            if (campo != QLatin1String("Inhabilitado") && existentes.contains(campo)) derechos << campo;
    if (d.inhabilitado) derechos << QStringLiteral("Inhabilitado");
    for (const QString& campo : derechos) {
        // Only the schema's own field names reach the statement.
        if (!CamposPermisos().contains(campo)) throw ErrorBD(QStringLiteral("Derecho desconocido: ") + campo);
        Ejecutar(m, QStringLiteral("UPDATE Usuarios SET %1 = 1 WHERE Usuario = ?").arg(Nombre(campo)), {c});
    }
    return c;
}

int AgregarFactura(const DatosFactura& d) {
    const int cliente = d.cliente > 0 ? d.cliente : AgregarCliente();
    QVector<LíneaFactura> líneas = d.líneas;
    if (líneas.isEmpty()) líneas.push_back(LíneaFactura{});
    for (LíneaFactura& l : líneas)
        if (l.producto == 0) l.producto = AgregarProducto({.precio = l.precio});
    QSqlDatabase db = Principal();
    Transacción t(db);
    const QString serie = d.local ? QStringLiteral("NúmeroLocalFactura") : QStringLiteral("NúmeroGeneralFactura");
    const int factura = d.factura > 0 ? d.factura : SiguienteNúmero(db, QStringLiteral("Configuración"), serie);
    const int control = d.control > 0 ? d.control : SiguienteNúmero(db, QStringLiteral("Configuración"), serie + QStringLiteral("Control"));
    const int alícuota = d.alícuota >= 0 ? d.alícuota : Valor(db, QStringLiteral("SELECT IVAdefecto FROM Configuración"), {}, 16).toInt();
    const QString fecha = Día(d.fecha);
    const int v = int(Insertar(db, QStringLiteral(
        "INSERT INTO Ventas (ModeloFactura, Factura, Control, Local, Cliente, Fecha, Hora, FechaElaboración, ORD_COMP, "
        "CampoTextoAdic01, CódigoSincronización, Vendedor, FormaPago, Alícuota, Cancelada, FechaCancelación, Anulada, Impresa, "
        "Imprimir, Indicador, TotalEnLetras, Cheque, TipoMoneda, NotaEntrega, Usuario) "
        "VALUES (?, ?, ?, ?, ?, ?, '08:00:00', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ' ', '0', 2, ' ', ?)"),
        {d.modelo, factura, control, d.local ? 1 : 0, cliente, fecha, fecha + QStringLiteral(" 08:00:00"), fecha,
         d.númeroPedido.isEmpty() ? QVariant() : QVariant(d.númeroPedido), d.pedido, d.vendedor, d.formaPago, alícuota,
         d.cancelada ? 1 : 0, d.cancelada ? QVariant(fecha) : QVariant(), d.anulada ? 1 : 0, d.impresa ? 1 : 0,
         d.indicador ? 1 : 0, Sesión.UsuarioActual}));
    if (d.modelo == 0) Ejecutar(db, QStringLiteral("UPDATE Ventas SET ModeloFactura = Código WHERE Código = ?"), {v});
    int orden = 0;
    for (const LíneaFactura& l : líneas)
        Ejecutar(db, QStringLiteral("INSERT INTO VentasDetalles (Venta, Producto, Cantidad, CantidadDecimal, Precio, Costo, "
                                    "PrecioDollar, Ordenar, CódigoSincronización) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                 {v, l.producto, l.sacos, l.kilos, l.precio, l.costo, ++orden, l.pedidoDetalle});
    t.Confirmar();
    return v;
}

int AgregarNotaDébito(const DatosNotaDébito& d) {
    const int venta = d.venta > 0 ? d.venta : AgregarFactura();
    QSqlDatabase db = Principal();
    Transacción t(db);
    const QString control = d.control.isEmpty()
        ? QString::number(SiguienteNúmero(db, QStringLiteral("Configuración"), QStringLiteral("NúmeroGeneralFacturaControl")))
        : d.control;
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO NotaDébitoVenta (Venta, Fecha, Número, Control, Observación, Monto, "
                                                  "MontoExcento, FechaComprobante, FechaComprobanteLibro, Cancelada, FechaCancelación, "
                                                  "Anulada) VALUES (?, ?, ?, ?, '-', ?, ?, '2000-01-01', '2000-01-01', ?, ?, ?)"),
                               {venta, Día(d.fecha), d.número.isEmpty() ? QVariant() : QVariant(d.número), control, d.monto, d.exento,
                                d.cancelada ? 1 : 0, d.cancelada ? QVariant(Día(d.fecha)) : QVariant(), d.anulada ? 1 : 0}));
    if (d.número.isEmpty()) Ejecutar(db, QStringLiteral("UPDATE NotaDébitoVenta SET Número = ? WHERE Código = ?"), {QString::number(c), c});
    t.Confirmar();
    return c;
}

int AgregarAbono(const DatosAbono& d) {
    QSqlDatabase db = Principal();
    const bool nota = d.nota > 0;
    const QString tabla = nota ? QStringLiteral("AbonoNotaDébitoVenta") : QStringLiteral("AbonosVenta");
    const QString enlace = nota ? QStringLiteral("Nota") : QStringLiteral("Venta");
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO %1 (%2, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, "
                                                  "Descrip, Usuario) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?)")
                                       .arg(Nombre(tabla), Nombre(enlace)),
                               {nota ? d.nota : d.venta, Día(d.fecha), d.monto, d.cheque, d.banco, d.tipoMecanismo, d.abonoPrincipal,
                                Sesión.UsuarioActual}));
    if (d.abonoPrincipal == 0)
        Ejecutar(db, QStringLiteral("UPDATE %1 SET AbonoPrincipal = Código WHERE Código = ?").arg(Nombre(tabla)), {c});
    return c;
}

int AgregarAbonoPrevio(int cliente, double monto, const QDate& fecha, int abono) {
    return int(Insertar(Principal(), QStringLiteral("INSERT INTO AbonoPrevioVenta (Cliente, Abono, Fecha, FechaAsignación, Monto, "
                                                    "Descripción, TipoMecanismo, Concepto, Usuario) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                        {cliente, abono, Día(fecha), abono ? QVariant(Día(fecha)) : QVariant(), monto,
                         QStringLiteral("Abono previo de prueba"), Sesión.UsuarioActual}));
}

namespace {

int AgregarPersona(const QString& tabla, const QString& nombre, const QString& cédula) {
    QSqlDatabase db = Módulo();
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO %1 (Nombre, Cédula, Teléfono, Email) VALUES (?, ?, '0414-5550000', NULL)")
                                       .arg(Nombre(tabla)),
                               {nombre, cédula.isEmpty() ? QVariant() : QVariant(cédula)}));
    if (cédula.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE %1 SET Cédula = ? WHERE Código = ?").arg(Nombre(tabla)),
                 {QStringLiteral("V-%1").arg(10000000 + c), c});
    return c;
}

int AgregarGenérico(const QString& tabla, const QString& nombre, const QString& observación) {
    return int(Insertar(Módulo(), QStringLiteral("INSERT INTO %1 (Nombre, Observación) VALUES (?, ?)").arg(Nombre(tabla)),
                        {nombre, observación}));
}

}  // namespace

int AgregarChofer(const QString& nombre, const QString& cédula) { return AgregarPersona(QStringLiteral("Choferes"), nombre, cédula); }
int AgregarOperador(const QString& nombre, const QString& cédula) { return AgregarPersona(QStringLiteral("Operador"), nombre, cédula); }
int AgregarLugar(const QString& nombre, const QString& observación) { return AgregarGenérico(QStringLiteral("Lugares"), nombre, observación); }
int AgregarMáquina(const QString& nombre, const QString& observación) { return AgregarGenérico(QStringLiteral("Máquinas"), nombre, observación); }

int AgregarVehículo(const DatosVehículo& d) {
    QSqlDatabase db = Módulo();
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO Vehículos (Placas, Tipo, Marca, Modelo, Año, Color, Capacidad) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {d.placas.isEmpty() ? QVariant() : QVariant(d.placas), d.tipo, d.marca, d.modelo, d.año, d.color, d.capacidad}));
    if (d.placas.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE Vehículos SET Placas = ? WHERE Código = ?"), {QStringLiteral("PRB%1").arg(c, 3, 10, QLatin1Char('0')), c});
    return c;
}

int AgregarPedido(const DatosPedido& d) {
    const int cliente = d.cliente > 0 ? d.cliente : AgregarCliente();
    QVector<LíneaPedido> líneas = d.líneas;
    if (líneas.isEmpty()) líneas.push_back(Granel(AgregarProducto(), 1000));
    bool granel = false, sacos = false;
    for (LíneaPedido& l : líneas) {
        if (l.producto == 0) l.producto = AgregarProducto(l.sacos > 0 ? DatosProducto{.tamañoLote = 40} : DatosProducto{});
        if (l.kilos < 0) {
            const double lote = Valor(Principal(), QStringLiteral("SELECT TamañoLote FROM Productos WHERE Código = ?"), {l.producto}, 1).toDouble();
            l.kilos = l.sacos * lote;
        }
        (l.sacos > 0 ? sacos : granel) = true;
    }
    const bool autorizado = d.autorizado || d.pesado;
    const QString fecha = Día(d.fecha);
    const QString momento = fecha + QStringLiteral(" 08:00:00");
    QSqlDatabase db = Módulo();
    Transacción t(db);
    const int número = d.número > 0 ? d.número
        : SiguienteNúmero(db, QStringLiteral("ConfiguraciónMódulo"), d.local ? QStringLiteral("NúmeroPedidoLocal") : QStringLiteral("NúmeroPedido"));
    const int p = int(Insertar(db, QStringLiteral(
        "INSERT INTO PedidoCliente (Número, Local, Cliente, Fecha, ElaboradoEl, Usuario, Vendedor, CantidadItems, TieneGranel, "
        "TieneSacos, TotalBs, TotalDollar, TicketRomana, Anulado, Autorizado, UsuarioAutorización, FechaAutorización, "
        "HoraAutorización, FechaCargar, Chofer, Vehiculo, PesoInicial, PesoFinal, HoraInicial, GuiaTraslado, PesadoGranel, "
        "PesadoSacos, Pesado, NoImprimir, Diferencia, Facturado, Venta) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0)"),
        {número, d.local ? 1 : 0, cliente, fecha, momento, Sesión.UsuarioActual, d.vendedor, int(líneas.size()), granel ? 1 : 0,
         sacos ? 1 : 0, d.anulado ? 1 : 0, autorizado ? 1 : 0, autorizado ? QVariant(Sesión.UsuarioActual) : QVariant(0),
         autorizado ? QVariant(fecha) : QVariant(), autorizado ? QVariant(momento) : QVariant(), autorizado ? QVariant(fecha) : QVariant(),
         d.chofer, d.vehículo, d.pesoInicial, d.pesoInicial, autorizado ? QVariant(momento) : QVariant(),
         d.guía.isEmpty() ? QVariant() : QVariant(d.guía), d.pesado && granel ? 1 : 0, d.pesado && sacos ? 1 : 0, d.pesado ? 1 : 0,
         d.facturado ? 1 : 0}));
    for (const LíneaPedido& l : líneas)
        Ejecutar(db, QStringLiteral("INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal, DetalleVenta, "
                                    "Posición, CódigoVenta) VALUES (?, ?, ?, ?, 0, 0, 0)"),
                 {p, l.producto, l.sacos, l.kilos});
    t.Confirmar();
    return p;
}

QVector<int> LíneasDePedido(int pedido) {
    QVector<int> r;
    for (const QSqlRecord& f : Filas(Módulo(), QStringLiteral("SELECT Código FROM PedidoClienteDetalle WHERE Pedido = ? ORDER BY Código"), {pedido}))
        r << f.value(0).toInt();
    return r;
}

int AgregarTicket(const DatosTicket& d) {
    QSqlDatabase db = Módulo();
    int cliente = d.cliente, producto = d.producto, chofer = d.chofer, vehículo = d.vehículo;
    if (d.pedido > 0) {
        if (auto o = Fila(db, QStringLiteral("SELECT Cliente, Chofer, Vehiculo FROM PedidoCliente WHERE Código = ?"), {d.pedido})) {
            if (cliente == 0) cliente = o->value(0).toInt();
            if (chofer == 0) chofer = o->value(1).toInt();
            if (vehículo == 0) vehículo = o->value(2).toInt();
        }
    }
    if (d.pedidoDetalle > 0 && producto == 0)
        producto = Valor(db, QStringLiteral("SELECT Producto FROM PedidoClienteDetalle WHERE Código = ?"), {d.pedidoDetalle}, 0).toInt();
    const QDate día = d.fecha.isValid() ? d.fecha : Hoy();
    const QDateTime entrada = d.horaEntrada.isValid() ? d.horaEntrada : QDateTime(día, QTime(8, 0));
    const QDateTime salida = d.horaSalida.isValid() ? d.horaSalida : QDateTime(día, QTime(8, 30));
    Transacción t(db);
    const int número = d.número > 0 ? d.número
        : SiguienteNúmero(db, QStringLiteral("ConfiguraciónMódulo"),
                          d.local ? QStringLiteral("NúmeroTicketRomanaLocal") : QStringLiteral("NúmeroTicketRomana"));
    const int c = int(Insertar(db, QStringLiteral(
        "INSERT INTO TicketRomana (Número, Fecha, Cliente, Proveedor, Chofer, Vehiculo, Producto, Operador, PesoInicial, PesoFinal, "
        "HoraEntrada, HoraSalida, Usuario, Pedido, PedidoDetalle, Recepción, RecepciónDetalle, Local, Anulado) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
        {número, TextoDía(día), cliente, d.proveedor, chofer, vehículo, producto, d.operador, d.pesoInicial, d.pesoFinal,
         TextoMomento(entrada), TextoMomento(salida), Sesión.UsuarioActual, d.pedido, d.pedidoDetalle, d.recepción,
         d.local ? 1 : 0, d.anulado ? 1 : 0}));
    t.Confirmar();
    return c;
}

int AgregarRecepción(const DatosRecepción& d) {
    QSqlDatabase db = Módulo();
    Transacción t(db);
    const int número = d.número > 0 ? d.número : SiguienteNúmero(db, QStringLiteral("ConfiguraciónMódulo"), QStringLiteral("NúmeroRecepción"));
    const QString fecha = Día(d.fecha);
    const int c = int(Insertar(db, QStringLiteral(
        "INSERT INTO Recepciones (Número, Fecha, Tipo, Proveedor, Producto, Entrada, Chofer, Vehículo, Lugar, PesoExt, PesoInicial, "
        "PesoFinal, FechaInicial, FechaFinal, TicketRomana, Unidades, Anulado, Usuario) "
        "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?)"),
        {número, fecha, d.tipo, d.proveedor, d.producto, d.chofer, d.vehículo, d.lugar, d.pesoInicial, d.pesoFinal,
         d.pesoInicial > 0 ? QVariant(fecha + QStringLiteral(" 08:00:00")) : QVariant(),
         d.pesoFinal > 0 ? QVariant(fecha + QStringLiteral(" 08:30:00")) : QVariant(), d.ticket, d.anulado ? 1 : 0,
         Sesión.UsuarioActual}));
    t.Confirmar();
    return c;
}
