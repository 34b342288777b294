/*
 * Seeds the principal and module databases with rows for tests. Each Agregar function fills
 * defaults for fields left empty, zero or negative, inserts the row, and returns its Código.
 * Documents that depend on others create what is missing first: an invoice gets a client and
 * products, a debit note gets an invoice, and an order gets a client and products. These are
 * created before the document's own Transaccion opens. Document numbers come from the
 * settings-table counters through SiguienteNumero, inside the same Transaccion as the insert, and
 * are committed with Confirmar.
 */
#include "support/Semillas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"

namespace {

QSqlDatabase Principal() { return Conexion(BD::Principal); }
QSqlDatabase Modulo() { return Conexion(BD::Modulo); }

// An invalid (default) date stands for today.
QString Dia(const QDate& d) { return TextoDia(d.isValid() ? d : Hoy()); }

// Stores 0 as NULL, so an unset vendedor leaves the column empty.
QVariant NuloSiCero(int v) { return v == 0 ? QVariant() : QVariant(v); }

// Advances a counter of a settings table and returns its new value.
int SiguienteNumero(QSqlDatabase db, const QString& tabla, const QString& campo) {
    // Neither statement has a WHERE clause, so the settings table is treated as a single row.
    // ifnull makes a NULL counter start at 1.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 = ifnull(%2, 0) + 1").arg(Nombre(tabla), Nombre(campo)));
    return Valor(db, QStringLiteral("SELECT %2 FROM %1").arg(Nombre(tabla), Nombre(campo)), {}, 0).toInt();
}

int SiguienteCodigo(QSqlDatabase db, const QString& tabla) {
    // Reads max + 1 without reserving it. Codes 3 and 7 give 8, and an empty table gives 1.
    return Valor(db, QStringLiteral("SELECT ifnull(max(Código), 0) + 1 FROM %1").arg(Nombre(tabla)), {}, 1).toInt();
}

}  // namespace

int AgregarCliente(const DatosCliente& d) {
    QSqlDatabase db = Principal();
    // COD_CLI starts as NULL when not given, because the default needs the Código the insert
    // assigns. Code 12 then becomes "C12".
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO Clientes (Nombre, RIF, Nit, COD_CLI, Inactivo, Vendedor, TipoPago, "
                                                  "PrecioPorDefecto, Zona, Grupo, Dirección, Teléfono, FechaRegistro) "
                                                  "VALUES (?, ?, '-', ?, ?, ?, ?, 1, 1, 1, ?, ?, ?)"),
                               {d.nombre, d.rif, d.codCli.isEmpty() ? QVariant() : QVariant(d.codCli), d.inactivo ? 1 : 0,
                                NuloSiCero(d.vendedor), d.formaPago, d.direccion, d.telefono, TextoDia(Hoy())}));
    if (d.codCli.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE Clientes SET COD_CLI = ? WHERE Código = ?"), {QStringLiteral("C%1").arg(c), c});
    return c;
}

int AgregarProducto(const DatosProducto& d) {
    QSqlDatabase db = Principal();
    // An explicit codigo is used as given. Otherwise the next free code is taken.
    const int c = d.codigo > 0 ? d.codigo : SiguienteCodigo(db, QStringLiteral("Productos"));
    Ejecutar(db, QStringLiteral("INSERT INTO Productos (Código, COD_PROD, Nombre, Categoría, TamañoLote, Inhabilitado, "
                                "ExcentoImpuesto, Marca01, Importado, CostoPrevisto, PrecioSugerido) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c, d.codProd.isEmpty() ? QStringLiteral("P%1").arg(c) : d.codProd, d.nombre, d.categoria, d.tamanoLote,
              d.inhabilitado ? 1 : 0, d.exento ? 1 : 0, d.marca01 ? 1 : 0, d.importado ? 1 : 0, d.costo, d.precio});
    return c;
}

int AgregarVendedor(const QString& nombre, bool inhabilitado) {
    QSqlDatabase db = Principal();
    const int c = SiguienteCodigo(db, QStringLiteral("Vendedor"));
    Ejecutar(db, QStringLiteral("INSERT INTO Vendedor (Código, Nombre, COD_VEND, Inhabilitado) VALUES (?, ?, ?, ?)"),
             {c, nombre, QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')), inhabilitado ? 1 : 0});
    return c;
}

int AgregarProveedor(const DatosProveedor& d) {
    QSqlDatabase db = Principal();
    // Same pattern as clients, with the default code "PR<Código>".
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO Proveedores (Nombre, RIF, Nit, COD_PROV, Inactivo, Dirección) "
                                                  "VALUES (?, ?, '-', ?, ?, 'ZONA INDUSTRIAL')"),
                               {d.nombre, d.rif, d.codProv.isEmpty() ? QVariant() : QVariant(d.codProv), d.inactivo ? 1 : 0}));
    if (d.codProv.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE Proveedores SET COD_PROV = ? WHERE Código = ?"), {QStringLiteral("PR%1").arg(c), c});
    return c;
}

int AgregarUsuario(const DatosUsuario& d) {
    QSqlDatabase db = Principal();
    // The login row goes to the principal database. Permissions live in a separate row of the
    // module database, keyed by Usuario.
    const int c = d.codigo > 0 ? d.codigo : SiguienteCodigo(db, QStringLiteral("Usuarios"));
    Ejecutar(db, QStringLiteral("INSERT INTO Usuarios (Código, Nombre, Pasword, NegarAgregar, NegarModificar, NegarEliminar) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
             {c, d.nombre.isEmpty() ? QStringLiteral("USUARIO%1").arg(c) : d.nombre, d.contrasena, d.negarAgregar ? 1 : 0,
              d.negarModificar ? 1 : 0, d.negarEliminar ? 1 : 0});
    // Without conPermisos no module row is made, so no permission can be set.
    if (!d.conPermisos) return c;
    QSqlDatabase m = Modulo();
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
    // Client and products are created here, before the Transaccion below opens.
    const int cliente = d.cliente > 0 ? d.cliente : AgregarCliente();
    QVector<LineaFactura> lineas = d.lineas;
    // An empty list becomes one default line.
    if (lineas.isEmpty()) lineas.push_back(LineaFactura{});
    for (LineaFactura& l : lineas)
        if (l.producto == 0) l.producto = AgregarProducto({.precio = l.precio});
    QSqlDatabase db = Principal();
    Transaccion t(db);
    // local picks the counter series. The control counter is the same name followed by "Control".
    const QString serie = d.local ? QStringLiteral("NúmeroLocalFactura") : QStringLiteral("NúmeroGeneralFactura");
    const int factura = d.factura > 0 ? d.factura : SiguienteNumero(db, QStringLiteral("Configuración"), serie);
    const int control = d.control > 0 ? d.control : SiguienteNumero(db, QStringLiteral("Configuración"), serie + QStringLiteral("Control"));
    // A negative alicuota reads IVAdefecto, falling back to 16 when the query yields nothing.
    const int alicuota = d.alicuota >= 0 ? d.alicuota : Valor(db, QStringLiteral("SELECT IVAdefecto FROM Configuración"), {}, 16).toInt();
    const QString fecha = Dia(d.fecha);
    const int v = int(Insertar(db, QStringLiteral(
        "INSERT INTO Ventas (ModeloFactura, Factura, Control, Local, Cliente, Fecha, Hora, FechaElaboración, ORD_COMP, "
        "CampoTextoAdic01, CódigoSincronización, Vendedor, FormaPago, Alícuota, Cancelada, FechaCancelación, Anulada, Impresa, "
        "Imprimir, Indicador, TotalEnLetras, Cheque, TipoMoneda, NotaEntrega, Usuario) "
        "VALUES (?, ?, ?, ?, ?, ?, '08:00:00', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ' ', '0', 2, ' ', ?)"),
        {d.modelo, factura, control, d.local ? 1 : 0, cliente, fecha, fecha + QStringLiteral(" 08:00:00"), fecha,
         d.numeroPedido.isEmpty() ? QVariant() : QVariant(d.numeroPedido), d.pedido, d.vendedor, d.formaPago, alicuota,
         d.cancelada ? 1 : 0, d.cancelada ? QVariant(fecha) : QVariant(), d.anulada ? 1 : 0, d.impresa ? 1 : 0,
         d.indicador ? 1 : 0, Sesion.UsuarioActual}));
    // With modelo 0 the invoice becomes its own model.
    if (d.modelo == 0) Ejecutar(db, QStringLiteral("UPDATE Ventas SET ModeloFactura = Código WHERE Código = ?"), {v});
    int orden = 0;
    for (const LineaFactura& l : lineas)
        Ejecutar(db, QStringLiteral("INSERT INTO VentasDetalles (Venta, Producto, Cantidad, CantidadDecimal, Precio, Costo, "
                                    "PrecioDollar, Ordenar, CódigoSincronización) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                 {v, l.producto, l.sacos, l.kilos, l.precio, l.costo, ++orden, l.pedidoDetalle});
    t.Confirmar();
    return v;
}

int AgregarNotaDebito(const DatosNotaDebito& d) {
    // The invoice is created before this Transaccion opens.
    const int venta = d.venta > 0 ? d.venta : AgregarFactura();
    QSqlDatabase db = Principal();
    Transaccion t(db);
    // Draws from the same control counter as general invoices, so notes and invoices share one
    // control sequence.
    const QString control = d.control.isEmpty()
        ? QString::number(SiguienteNumero(db, QStringLiteral("Configuración"), QStringLiteral("NúmeroGeneralFacturaControl")))
        : d.control;
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO NotaDébitoVenta (Venta, Fecha, Número, Control, Observación, Monto, "
                                                  "MontoExcento, FechaComprobante, FechaComprobanteLibro, Cancelada, FechaCancelación, "
                                                  "Anulada) VALUES (?, ?, ?, ?, '-', ?, ?, '2000-01-01', '2000-01-01', ?, ?, ?)"),
                               {venta, Dia(d.fecha), d.numero.isEmpty() ? QVariant() : QVariant(d.numero), control, d.monto, d.exento,
                                d.cancelada ? 1 : 0, d.cancelada ? QVariant(Dia(d.fecha)) : QVariant(), d.anulada ? 1 : 0}));
    // Número defaults to the note's own Código as text.
    if (d.numero.isEmpty()) Ejecutar(db, QStringLiteral("UPDATE NotaDébitoVenta SET Número = ? WHERE Código = ?"), {QString::number(c), c});
    t.Confirmar();
    return c;
}

int AgregarAbono(const DatosAbono& d) {
    QSqlDatabase db = Principal();
    // A nota above 0 sends the payment to the debit-note table, linked by Nota. Otherwise it goes
    // to AbonosVenta, linked by Venta.
    const bool nota = d.nota > 0;
    const QString tabla = nota ? QStringLiteral("AbonoNotaDébitoVenta") : QStringLiteral("AbonosVenta");
    const QString enlace = nota ? QStringLiteral("Nota") : QStringLiteral("Venta");
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO %1 (%2, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, "
                                                  "Descrip, Usuario) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?)")
                                       .arg(Nombre(tabla), Nombre(enlace)),
                               {nota ? d.nota : d.venta, Dia(d.fecha), d.monto, d.cheque, d.banco, d.tipoMecanismo, d.abonoPrincipal,
                                Sesion.UsuarioActual}));
    // With abonoPrincipal 0 the payment becomes its own principal.
    if (d.abonoPrincipal == 0)
        Ejecutar(db, QStringLiteral("UPDATE %1 SET AbonoPrincipal = Código WHERE Código = ?").arg(Nombre(tabla)), {c});
    return c;
}

// FechaAsignación is filled only when abono is non-zero.
int AgregarAbonoPrevio(int cliente, double monto, const QDate& fecha, int abono) {
    return int(Insertar(Principal(), QStringLiteral("INSERT INTO AbonoPrevioVenta (Cliente, Abono, Fecha, FechaAsignación, Monto, "
                                                    "Descripción, TipoMecanismo, Concepto, Usuario) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                        {cliente, abono, Dia(fecha), abono ? QVariant(Dia(fecha)) : QVariant(), monto,
                         QStringLiteral("Abono previo de prueba"), Sesion.UsuarioActual}));
}

namespace {

int AgregarPersona(const QString& tabla, const QString& nombre, const QString& cedula) {
    QSqlDatabase db = Modulo();
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO %1 (Nombre, Cédula, Teléfono, Email) VALUES (?, ?, '0414-5550000', NULL)")
                                       .arg(Nombre(tabla)),
                               {nombre, cedula.isEmpty() ? QVariant() : QVariant(cedula)}));
    // The default Cédula is "V-" plus 10000000 + Código, so code 5 gives "V-10000005".
    if (cedula.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE %1 SET Cédula = ? WHERE Código = ?").arg(Nombre(tabla)),
                 {QStringLiteral("V-%1").arg(10000000 + c), c});
    return c;
}

int AgregarGenerico(const QString& tabla, const QString& nombre, const QString& observacion) {
    return int(Insertar(Modulo(), QStringLiteral("INSERT INTO %1 (Nombre, Observación) VALUES (?, ?)").arg(Nombre(tabla)),
                        {nombre, observacion}));
}

}  // namespace

int AgregarChofer(const QString& nombre, const QString& cedula) { return AgregarPersona(QStringLiteral("Choferes"), nombre, cedula); }
int AgregarOperador(const QString& nombre, const QString& cedula) { return AgregarPersona(QStringLiteral("Operador"), nombre, cedula); }
int AgregarLugar(const QString& nombre, const QString& observacion) { return AgregarGenerico(QStringLiteral("Lugares"), nombre, observacion); }
int AgregarMaquina(const QString& nombre, const QString& observacion) { return AgregarGenerico(QStringLiteral("Máquinas"), nombre, observacion); }

int AgregarVehiculo(const DatosVehiculo& d) {
    QSqlDatabase db = Modulo();
    const int c = int(Insertar(db, QStringLiteral("INSERT INTO Vehículos (Placas, Tipo, Marca, Modelo, Año, Color, Capacidad) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {d.placas.isEmpty() ? QVariant() : QVariant(d.placas), d.tipo, d.marca, d.modelo, d.ano, d.color, d.capacidad}));
    // The default plate is "PRB" plus the code padded to three digits, so 4 gives "PRB004".
    if (d.placas.isEmpty())
        Ejecutar(db, QStringLiteral("UPDATE Vehículos SET Placas = ? WHERE Código = ?"), {QStringLiteral("PRB%1").arg(c, 3, 10, QLatin1Char('0')), c});
    return c;
}

int AgregarPedido(const DatosPedido& d) {
    const int cliente = d.cliente > 0 ? d.cliente : AgregarCliente();
    QVector<LineaPedido> lineas = d.lineas;
    // With no lines given, the order gets one line built by Granel from a new product and 1000.
    if (lineas.isEmpty()) lineas.push_back(Granel(AgregarProducto(), 1000));
    bool granel = false, sacos = false;
    for (LineaPedido& l : lineas) {
        // Sack lines get a new product with a lot size of 40, and bulk lines get a default
        // product.
        if (l.producto == 0) l.producto = AgregarProducto(l.sacos > 0 ? DatosProducto{.tamanoLote = 40} : DatosProducto{});
        // A negative kilos value is computed as sacks times the product's TamañoLote. For example,
        // 10 sacks times 40 gives 400. When the product row is missing the lot size falls back to
        // 1.
        if (l.kilos < 0) {
            const double lote = Valor(Principal(), QStringLiteral("SELECT TamañoLote FROM Productos WHERE Código = ?"), {l.producto}, 1).toDouble();
            l.kilos = l.sacos * lote;
        }
        (l.sacos > 0 ? sacos : granel) = true;
    }
    // A weighed order is always treated as authorized.
    const bool autorizado = d.autorizado || d.pesado;
    const QString fecha = Dia(d.fecha);
    const QString momento = fecha + QStringLiteral(" 08:00:00");
    QSqlDatabase db = Modulo();
    Transaccion t(db);
    const int numero = d.numero > 0 ? d.numero
        : SiguienteNumero(db, QStringLiteral("ConfiguraciónMódulo"), d.local ? QStringLiteral("NúmeroPedidoLocal") : QStringLiteral("NúmeroPedido"));
    // PesoInicial fills both weight columns. Authorization columns are NULL when unauthorized,
    // except UsuarioAutorización, which gets 0.
    const int p = int(Insertar(db, QStringLiteral(
        "INSERT INTO PedidoCliente (Número, Local, Cliente, Fecha, ElaboradoEl, Usuario, Vendedor, CantidadItems, TieneGranel, "
        "TieneSacos, TotalBs, TotalDollar, TicketRomana, Anulado, Autorizado, UsuarioAutorización, FechaAutorización, "
        "HoraAutorización, FechaCargar, Chofer, Vehiculo, PesoInicial, PesoFinal, HoraInicial, GuiaTraslado, PesadoGranel, "
        "PesadoSacos, Pesado, NoImprimir, Diferencia, Facturado, Venta) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0)"),
        {numero, d.local ? 1 : 0, cliente, fecha, momento, Sesion.UsuarioActual, d.vendedor, int(lineas.size()), granel ? 1 : 0,
         sacos ? 1 : 0, d.anulado ? 1 : 0, autorizado ? 1 : 0, autorizado ? QVariant(Sesion.UsuarioActual) : QVariant(0),
         autorizado ? QVariant(fecha) : QVariant(), autorizado ? QVariant(momento) : QVariant(), autorizado ? QVariant(fecha) : QVariant(),
         d.chofer, d.vehiculo, d.pesoInicial, d.pesoInicial, autorizado ? QVariant(momento) : QVariant(),
         d.guia.isEmpty() ? QVariant() : QVariant(d.guia), d.pesado && granel ? 1 : 0, d.pesado && sacos ? 1 : 0, d.pesado ? 1 : 0,
         d.facturado ? 1 : 0}));
    for (const LineaPedido& l : lineas)
        Ejecutar(db, QStringLiteral("INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal, DetalleVenta, "
                                    "Posición, CódigoVenta) VALUES (?, ?, ?, ?, 0, 0, 0)"),
                 {p, l.producto, l.sacos, l.kilos});
    t.Confirmar();
    return p;
}

// Returns detail codes in insertion order, for use as PedidoDetalle.
QVector<int> LineasDePedido(int pedido) {
    QVector<int> r;
    for (const QSqlRecord& f : Filas(Modulo(), QStringLiteral("SELECT Código FROM PedidoClienteDetalle WHERE Pedido = ? ORDER BY Código"), {pedido}))
        r << f.value(0).toInt();
    return r;
}

int AgregarTicket(const DatosTicket& d) {
    QSqlDatabase db = Modulo();
    int cliente = d.cliente, producto = d.producto, chofer = d.chofer, vehiculo = d.vehiculo;
    // The order only fills client, driver and vehicle where these were left at 0. A missing order
    // row leaves them as they are.
    if (d.pedido > 0) {
        if (auto o = Fila(db, QStringLiteral("SELECT Cliente, Chofer, Vehiculo FROM PedidoCliente WHERE Código = ?"), {d.pedido})) {
            if (cliente == 0) cliente = o->value(0).toInt();
            if (chofer == 0) chofer = o->value(1).toInt();
            if (vehiculo == 0) vehiculo = o->value(2).toInt();
        }
    }
    // The product comes from the order line only when none was given.
    if (d.pedidoDetalle > 0 && producto == 0)
        producto = Valor(db, QStringLiteral("SELECT Producto FROM PedidoClienteDetalle WHERE Código = ?"), {d.pedidoDetalle}, 0).toInt();
    const QDate dia = d.fecha.isValid() ? d.fecha : Hoy();
    // Entry defaults to 08:00 and exit to 08:30 on the ticket's day.
    const QDateTime entrada = d.horaEntrada.isValid() ? d.horaEntrada : QDateTime(dia, QTime(8, 0));
    const QDateTime salida = d.horaSalida.isValid() ? d.horaSalida : QDateTime(dia, QTime(8, 30));
    Transaccion t(db);
    const int numero = d.numero > 0 ? d.numero
        : SiguienteNumero(db, QStringLiteral("ConfiguraciónMódulo"),
                          d.local ? QStringLiteral("NúmeroTicketRomanaLocal") : QStringLiteral("NúmeroTicketRomana"));
    const int c = int(Insertar(db, QStringLiteral(
        "INSERT INTO TicketRomana (Número, Fecha, Cliente, Proveedor, Chofer, Vehiculo, Producto, Operador, PesoInicial, PesoFinal, "
        "HoraEntrada, HoraSalida, Usuario, Pedido, PedidoDetalle, Recepción, RecepciónDetalle, Local, Anulado) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
        {numero, TextoDia(dia), cliente, d.proveedor, chofer, vehiculo, producto, d.operador, d.pesoInicial, d.pesoFinal,
         TextoMomento(entrada), TextoMomento(salida), Sesion.UsuarioActual, d.pedido, d.pedidoDetalle, d.recepcion,
         d.local ? 1 : 0, d.anulado ? 1 : 0}));
    t.Confirmar();
    return c;
}

int AgregarRecepcion(const DatosRecepcion& d) {
    QSqlDatabase db = Modulo();
    Transaccion t(db);
    const int numero = d.numero > 0 ? d.numero : SiguienteNumero(db, QStringLiteral("ConfiguraciónMódulo"), QStringLiteral("NúmeroRecepción"));
    const QString fecha = Dia(d.fecha);
    // FechaInicial and FechaFinal are set only when the matching weight is positive.
    const int c = int(Insertar(db, QStringLiteral(
        "INSERT INTO Recepciones (Número, Fecha, Tipo, Proveedor, Producto, Entrada, Chofer, Vehículo, Lugar, PesoExt, PesoInicial, "
        "PesoFinal, FechaInicial, FechaFinal, TicketRomana, Unidades, Anulado, Usuario) "
        "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?)"),
        {numero, fecha, d.tipo, d.proveedor, d.producto, d.chofer, d.vehiculo, d.lugar, d.pesoInicial, d.pesoFinal,
         d.pesoInicial > 0 ? QVariant(fecha + QStringLiteral(" 08:00:00")) : QVariant(),
         d.pesoFinal > 0 ? QVariant(fecha + QStringLiteral(" 08:30:00")) : QVariant(), d.ticket, d.anulado ? 1 : 0,
         Sesion.UsuarioActual}));
    t.Confirmar();
    return c;
}
