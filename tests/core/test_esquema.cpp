#include "core/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Sesion.h"
#include "platform/Reloj.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// Every table of the four files with the fields the program reads or writes,
// written out here independently of the schema's own text. "a..b" in a name
// stands for a numbered run (CampoTexto01..11).
struct TablaEsperada {
    BD archivo;
    const char* tabla;
    const char* campos;
};

const TablaEsperada kEsperadas[] = {
    {BD::Módulo, "PedidoCliente",
     "Código Número Local Cliente Fecha Observación ElaboradoEl Usuario Vendedor CantidadItems TieneGranel TieneSacos "
     "TotalBs TotalDollar TicketRomana ClienteAnterior FechaAnterior ModificadoEl UsuarioModificado Anulado Autorizado "
     "UsuarioAutorización FechaAutorización HoraAutorización FechaCargar Chofer Vehiculo PesoInicial PesoFinal HoraInicial "
     "HoraFinal GuiaTraslado ContadorItemPesado NúmeroControlPesado PesadoGranel PesadoSacos Pesado NoImprimir Diferencia "
     "ObservaciónDiferencia UsuarioAutorizadorDiferencia Facturado Venta VentaSecundaria"},
    {BD::Módulo, "PedidoClienteDetalle", "Código Pedido Producto Cantidad CantidadDecimal DetalleVenta Posición CódigoVenta"},
    {BD::Módulo, "TicketRomana",
     "Código Número Fecha Cliente Proveedor Chofer Vehiculo Producto Operador PesoInicial PesoFinal HoraEntrada HoraSalida "
     "Usuario Pedido PedidoDetalle Recepción RecepciónDetalle Local Anulado"},
    {BD::Módulo, "Recepciones",
     "Código Número Fecha Tipo Proveedor Producto Entrada Chofer Vehículo Lugar PesoExt GuiaTraslado PesoInicial PesoFinal "
     "FechaInicial FechaFinal TicketRomana Unidades Anulado Usuario"},
    {BD::Módulo, "RecepcionesDetalle", "Código Recepción Producto Cantidad CantidadDecimal DetalleCompra Posición CódigoVenta"},
    {BD::Módulo, "Producción",
     "Código Usuario Fecha Entrada Orden MomentoInicial MomentoFinal Operador Lugar Máquina Producto Cantidad CantidadDecimal Unidades"},
    {BD::Módulo, "ConfiguraciónMódulo",
     "NúmeroPedido NúmeroPedidoLocal NúmeroTicketRomana NúmeroTicketRomanaLocal NúmeroControlPesado NúmeroControlPesadoLocal "
     "NúmeroRecepción Puerto Metodo Baudios BitDatos BitParada Paridad Actualización"},
    {BD::Módulo, "Usuarios",
     "Código Usuario Nivel Inhabilitado mnuArch mnuArchCOnfig mnuArchBaseDAtos mnuArchChoferes mnuArchVehiculs mnuArchAjustPrec "
     "mnuOper mnuOperRegPed mnuOperImprPed mnuOperAnulPed mnuOperEdicPed mnuOperAutorizarCarga mnuOperAutorizarCargaImpresion "
     "mnuOperPesarPedidoGranel mnuOperPesarPedidoSacos mnuOperImprimirTicketPedidoRomana mnuOperFacturarPedido "
     "mnuOperImprimirFactura mnuOperAjustNumControl mnuRecep mnuRecepEntrada mnuRecepEntradaProd mnuRecepEntradaProdSacos "
     "mnuRep mnuRepPed mnuRepProm mnuRepPesoNeto mnuSeg mnuSegUsu PuedePesarManual PuedeFacturarLocal mnuRepMonitorRomana "
     "PuedeAnularPedidoPesado mnuRecepRegProduc mnuArchOperador mnuArchLugares mnuArchMáquinas mnuOperCxC PuedeCobrar "
     "PuedeAutorizarDiferencia mnuRecepRegDev mnuOperAutorizarCargaEditar mnuRecepEntradaAnulacion mnuOperReplicaPedidos "
     "mnuRepCuentas mnuRepVentas PuedeEliminarRecepcion PuedeImprimirLocales mnuOperReplicadorFactura PuedeVerOperLocales "
     "PuedeModificarUbicación PuedeReactivarPedidos mnuOperNotaEntrega mnuOperNotaEntregaImprimir PuedeAnularPedidoFacturado "
     "PuedeVerLocalesMonitor mnuOperNotaDébito mnuOperImpNotaDébito PuedeCambiarMaterialRecep mnuArchProv mnuArchCli "
     "mnuDespCambiarTasa"},
    {BD::Módulo, "Choferes", "Código Nombre Cédula Teléfono Email"},
    {BD::Módulo, "Operador", "Código Nombre Cédula Teléfono Email"},
    {BD::Módulo, "Vehículos", "Código Placas Tipo Marca Modelo Año Color Capacidad"},
    {BD::Módulo, "Lugares", "Código Nombre Observación"},
    {BD::Módulo, "Máquinas", "Código Nombre Observación"},
    {BD::Módulo, "UsosMúltiples",
     "Código Fecha Inicio Final Cuenta Lógico Registro Observación CampoTexto01..11 CampoTextoEsp01..09 CampoTextoEsp30 "
     "EncabezadoTexto01..11 Doble01..10"},
    {BD::Módulo, "HistoricoTasasUSD", "Código Usuario Tasa Momento"},

    {BD::Principal, "Usuarios", "Código Nombre Pasword NegarAgregar NegarModificar NegarEliminar"},
    {BD::Principal, "Clientes",
     "Código Nombre RIF Nit Teléfono Dirección Email Contacto TeléfonoContacto CargoContacto PagWeb COD_CLI Inactivo Vendedor "
     "TipoPago PrecioPorDefecto Zona Grupo PorcentDesc01..03 MontoLímiteCrédito CantidadFacturasCredito NombreReal "
     "CampoAux01..10 BloqueoVendedor Mayorista CompraAlCosto VIP JurídicoNatural DomiciliadoResidente TipoContribuyente "
     "FechaCumpleanos FechaRegistro Indicador"},
    {BD::Principal, "Productos",
     "Código COD_PROD Nombre Categoría TamañoLote Inhabilitado ExcentoImpuesto Marca01 Importado CostoPrevisto Costo2 Costo3 "
     "PrecioSugerido PrecioSugeridoAdic001..004 PrecioADollar PrecioADollarAdic01..04 ModificadoEl"},
    {BD::Principal, "Proveedores",
     "Código Nombre RIF Nit Teléfono Dirección Email Contacto COD_PROV CampoAux01..05 CuentaContable NombreReal "
     "JurídicoNatural DomiciliadoResidente TipoContribuyente Indicador Inactivo"},
    {BD::Principal, "ProveedoresInsumos", "Código Nombre RIF Nit Teléfono Dirección Email Contacto COD_PROV Indicador"},
    {BD::Principal, "ProveedoresServicios",
     "Código Nombre RIF Nit Teléfono Dirección Indicador Email Contacto COD_PROV TipoContribuyente JurídicoNatural DomiciliadoResidente"},
    {BD::Principal, "Vendedor", "Código Nombre COD_VEND Inhabilitado"},
    {BD::Principal, "Formas_Pago", "Código Nombre DuraciónDías"},
    {BD::Principal, "Zonas", "Código Nombre"},
    {BD::Principal, "GruposClientes", "Código Nombre"},
    {BD::Principal, "Configuración",
     "NúmeroGeneralFactura NúmeroGeneralFacturaControl NúmeroLocalFactura NúmeroLocalFacturaControl IVAdefecto "
     "TasaMonedaEspecial Inicio Final BrincoNC BrincoND CopiasFacturaGeneral CopiasFacturalocal DelayPosteriorFactGen "
     "DelayAnteriorFactGen VerCantidad VerCantidadDecimal UsarImpresiónFacturaInt"},
    {BD::Principal, "Entrada",
     "Código Producto Fecha Cantidad CantidadDecimal Observación Almacén RegistroAux01..03 Usuario FechaProducción "
     "CódigoSincronización CampoTextoAux03"},
    {BD::Principal, "Compras", "Proveedor"},
    {BD::Principal, "MantenimientoActivos", "Proveedor"},
    {BD::Principal, "CostosOperación", "Proveedor"},
    {BD::Principal, "GastosFijos", "ProveedorServicios"},
    {BD::Principal, "NotasEntrega", "Cliente"},
    {BD::Principal, "Presupuesto", "Cliente"},
    {BD::Principal, "Ventas",
     "Código ModeloFactura Factura Control Local Cliente Fecha Hora FechaElaboración ORD_COMP CampoTextoAdic01..05 "
     "CódigoSincronización Vendedor FormaPago Alícuota Cancelada FechaCancelación Anulada Impresa Imprimir Indicador "
     "IVARetenido PorcRetIVA Comprobante FechaComprobante FechaComprobanteLibro Observación MontoEnDollar PlantillaAuxiliar "
     "TotalEnLetras Cheque Descuento01..03 Desc01..03 TipoMoneda NotaEntrega NúmeroZ MáquinaFiscal Usuario PagadaEmpleado "
     "ReciboComisión PagadaEmpleadoComisProd ReciboComisiónComisProd Planilla Expediente DespachoAutorizado DespachoRealizado "
     "DespachoFecha FormaEnvío Grupo Cortesía Especial"},
    {BD::Principal, "VentasDetalles",
     "Venta Producto Cantidad CantidadDecimal Precio Costo PrecioDollar Ordenar NoMostrarEnFactura PorcentTerceros Almacén "
     "CódigoSincronización TipoPrecio Especificación MarcaEspecial MarcaEspecial2 MarcaEspecial3 ComponenteDe DescuentoDetalle "
     "Serial CódigoDetalle"},
    {BD::Principal, "NotaDébitoVenta",
     "Código Venta Fecha Número Control Observación Monto MontoExcento Imprimir Impresa FechaComprobante FechaComprobanteLibro "
     "MontoEnDollar Cancelada FechaCancelación Indicador Anulada"},
    {BD::Principal, "NotaCréditoVenta",
     "Código Usuario Venta Fecha Número Control Observación Monto MontoExcento PorcentTerceros MáquinaFiscal DescuentoFactura "
     "MontoEnLetrasNota Imprimir Impresa FechaComprobante FechaComprobanteLibro Indicador"},
    {BD::Principal, "AbonosVenta",
     "Código Venta Fecha Monto Cheque Banco TipoMecanismo AbonoPrincipal CódigoExterno Descrip Usuario MontoDollar "
     "EquivalenteDollar Indicador"},
    {BD::Principal, "AbonoNotaDébitoVenta",
     "Código Nota Fecha Monto Cheque Banco TipoMecanismo AbonoPrincipal CódigoExterno Descrip Usuario MontoDollar"},
    {BD::Principal, "AbonoPrevioVenta",
     "Código Cliente Abono Fecha FechaAsignación Monto Descripción CódigoExterno TipoMecanismo Concepto Usuario MontoDollar Nombre"},
    {BD::Principal, "RetenciónISLRVenta",
     "Concepto TipoDocumento Fecha Factura Porcentaje BaseImponible Sustraendo TOTAL Moneda Número"},
    {BD::Principal, "TiposConceptos", "Código Nombre Porcentaje_PJ_D"},
    {BD::Principal, "UsosMúltiples",
     "Código Fecha Inicio Final Cuenta Lógico Registro Observación CampoTexto01..11 CampoTextoEsp01..09 CampoTextoEsp30 "
     "EncabezadoTexto01..11 Doble01..10"},

    {BD::Auditoría, "Registros", "Código Usuario Accion Momento Registro"},
    {BD::Temporal, "ConfiguraciónLocal", "Registro Registro2 FacturaLocal"},
};

// "Doble01..10" -> Doble01 ... Doble10 (the width of the first number is kept).
QStringList Expandir(const char* campos) {
    QStringList r;
    for (const QString& c : QString::fromUtf8(campos).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int p = c.indexOf(QLatin1String(".."));
        if (p < 0) {
            r << c;
            continue;
        }
        int inicio = p;
        while (inicio > 0 && c[inicio - 1].isDigit()) --inicio;
        const QString raíz = c.left(inicio);
        const QString desde = c.mid(inicio, p - inicio);
        const int hasta = c.mid(p + 2).toInt();
        for (int n = desde.toInt(); n <= hasta; ++n) r << raíz + QString::number(n).rightJustified(desde.size(), QLatin1Char('0'));
    }
    return r;
}

QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString Ruta(BD bd) { return RutaDe(bd); }

}  // namespace

class PruebaEsquema : public QObject {
    Q_OBJECT
private slots:
    void tablasYCampos() {
        CarpetaPrueba c;
        for (const TablaEsperada& t : kEsperadas) {
            const QString tabla = QString::fromUtf8(t.tabla);
            QSqlDatabase db = Conexión(t.archivo);
            QVERIFY2(ExisteTabla(db, tabla), qPrintable(tabla));
            const QStringList columnas = Columnas(db, tabla);
            for (const QString& campo : Expandir(t.campos))
                QVERIFY2(columnas.contains(campo), qPrintable(tabla + QLatin1Char('.') + campo));
        }
        // The engine's own catalogue is not made.
        QVERIFY(!ExisteTabla(Conexión(BD::Módulo), QStringLiteral("MSysModules2")));
    }

    void filasIniciales() {
        CarpetaPrueba c;
        QSqlDatabase m = Conexión(BD::Módulo), p = Conexión(BD::Principal);
        QCOMPARE(Valor(m, QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT Actualización FROM ConfiguraciónMódulo")).toInt(), 8);
        QVERIFY(Valor(m, QStringLiteral("SELECT Metodo FROM ConfiguraciónMódulo")).isNull());
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Configuración")).toInt(), 1);
        QCOMPARE(Valor(p, QStringLiteral("SELECT IVAdefecto FROM Configuración")).toInt(), 16);
        QCOMPARE(Valor(Conexión(BD::Temporal), QStringLiteral("SELECT count(*) FROM ConfiguraciónLocal WHERE Registro = 0 AND Registro2 = 0")).toInt(), 1);
        QCOMPARE(Valor(p, QStringLiteral("SELECT Nombre FROM Vendedor WHERE Código = 1")).isNull(), false);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Formas_Pago WHERE Código = 1")).toInt(), 1);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Zonas")).toInt(), 1);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM GruposClientes")).toInt(), 1);
        // The first account: code 1, "Supervisa", the password handed back.
        auto u = Fila(p, QStringLiteral("SELECT Código, Pasword FROM Usuarios WHERE Nombre = 'Supervisa'"));
        QVERIFY(u);
        QCOMPARE(u->value(0).toInt(), 1);
        QVERIFY(c.Contraseña().size() >= 10);
        QCOMPARE(u->value(1).toString(), c.Contraseña());
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
        // A settings table keeps one row.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Ejecutar(m, QStringLiteral("INSERT INTO ConfiguraciónMódulo (NúmeroPedido) VALUES (5)")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Ejecutar(p, QStringLiteral("INSERT INTO Configuración (IVAdefecto) VALUES (12)")));
        QCOMPARE(Valor(m, QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 1);
    }

    void segundaLlamadaNoCambiaNada() {
        CarpetaPrueba c;
        AgregarCliente();
        CerrarConexiones();
        QMap<QString, QByteArray> antes;
        for (BD bd : {BD::Principal, BD::Módulo, BD::Auditoría, BD::Temporal}) antes[Ruta(bd)] = Huella(Ruta(bd));
        ResultadoCreación r = CrearBases(c.Ruta());
        QCOMPARE(r.creados.size(), 0);
        QCOMPARE(r.existentes.size(), 4);
        QVERIFY(r.contraseña.isEmpty());
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) QCOMPARE(Huella(it.key()), it.value());
        // A missing file is made again; the others stay as they are.
        QVERIFY(QFile::remove(Sesión.RutaBDTemporal));
        r = CrearBases(c.Ruta());
        QCOMPARE(r.creados, QStringList{Sesión.RutaBDTemporal});
        QVERIFY(r.contraseña.isEmpty());
        QCOMPARE(Huella(Sesión.RutaBDPrincipal), antes[Sesión.RutaBDPrincipal]);
        QCOMPARE(Valor(Conexión(BD::Temporal), QStringLiteral("SELECT count(*) FROM ConfiguraciónLocal")).toInt(), 1);
    }

    void contrasenasDistintas() {
        CarpetaPrueba a, b;
        QVERIFY(a.Contraseña() != b.Contraseña());
    }

    void codigoBorradoNoSeReusa() {
        CarpetaPrueba c;
        const int primero = AgregarCliente();
        const int último = AgregarCliente();
        Ejecutar(Conexión(BD::Principal), QStringLiteral("DELETE FROM Clientes WHERE Código = ?"), {último});
        QCOMPARE(AgregarCliente(), último + 1);
        QVERIFY(primero < último);
        const int pedido = AgregarPedido();
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("DELETE FROM PedidoCliente WHERE Código = ?"), {pedido});
        QCOMPARE(AgregarPedido(), pedido + 1);
        // The ticket counter and the key are separate: the key still moves on.
        const int ticket = AgregarTicket();
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("DELETE FROM TicketRomana WHERE Código = ?"), {ticket});
        QCOMPARE(AgregarTicket(), ticket + 1);
    }

    void filaDePermisosNueva() {
        CarpetaPrueba c;
        QSqlDatabase m = Conexión(BD::Módulo);
        Ejecutar(m, QStringLiteral("INSERT INTO Usuarios (Usuario, Nivel) VALUES (7, 0)"));
        auto fila = Fila(m, QStringLiteral("SELECT * FROM Usuarios WHERE Usuario = 7"));
        QVERIFY(fila);
        QCOMPARE(fila->count(), 3 + CamposPermisos().size());
        QCOMPARE(fila->fieldName(0), QStringLiteral("Código"));
        QCOMPARE(fila->fieldName(1), QStringLiteral("Usuario"));
        QCOMPARE(fila->fieldName(2), QStringLiteral("Nivel"));
        for (int i = 0; i < CamposPermisos().size(); ++i) {
            QCOMPARE(fila->fieldName(3 + i), CamposPermisos()[i]);
            QVERIFY2(!fila->isNull(3 + i) && fila->value(3 + i).toInt() == 0, qPrintable(CamposPermisos()[i]));
        }
        // One row per user.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Ejecutar(m, QStringLiteral("INSERT INTO Usuarios (Usuario) VALUES (7)")));
    }

    void listasDePermisos() {
        const QStringList& campos = CamposPermisos();
        QCOMPARE(campos.size(), 63);
        QCOMPARE(campos.indexOf(QStringLiteral("Inhabilitado")), 50);
        QCOMPARE(QSet<QString>(campos.cbegin(), campos.cend()).size(), 63);
        // The ten of revision 8 are the last ten, in another order.
        const QStringList últimos = campos.mid(53);
        QCOMPARE(QSet<QString>(últimos.cbegin(), últimos.cend()),
                 QSet<QString>(CamposPermisosRevisión8().cbegin(), CamposPermisosRevisión8().cend()));
        QCOMPARE(DerechosPrimeraCuenta().size(), 30);
        for (const QString& d : DerechosPrimeraCuenta()) QVERIFY2(campos.indexOf(d) >= 0 && campos.indexOf(d) < 30, qPrintable(d));
    }

    void revisionSiete() {
        CarpetaPrueba c(true, 7);
        QSqlDatabase m = Conexión(BD::Módulo);
        QCOMPARE(Valor(m, QStringLiteral("SELECT Actualización FROM ConfiguraciónMódulo")).toInt(), 7);
        QVERIFY(!ExisteTabla(m, QStringLiteral("HistoricoTasasUSD")));
        QVERIFY(!ExisteTabla(Conexión(BD::Auditoría), QStringLiteral("Registros")));
        const QStringList columnas = Columnas(m, QStringLiteral("Usuarios"));
        QCOMPARE(columnas.size(), 3 + 53);
        for (const QString& campo : CamposPermisosRevisión8()) QVERIFY2(!columnas.contains(campo), qPrintable(campo));
        QVERIFY(columnas.contains(QStringLiteral("PuedeReactivarPedidos")));
        // The audit file exists and opens, without tables.
        QCOMPARE(Valor(Conexión(BD::Auditoría), QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt(), 0);
        // Everything else is there as at revision 8.
        for (const TablaEsperada& t : kEsperadas) {
            const QString tabla = QString::fromUtf8(t.tabla);
            if (tabla == QLatin1String("HistoricoTasasUSD") || tabla == QLatin1String("Registros")) continue;
            QVERIFY2(ExisteTabla(Conexión(t.archivo), tabla), qPrintable(tabla));
        }
        QCOMPARE(TablasDe(BD::Módulo, 7).size() + 1, TablasDe(BD::Módulo, 8).size());
    }

    void revisionDesconocida() {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CrearBases(dir.path(), 6));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void fallaBorraElArchivo() {
        // The engine cannot make the main file's journal (a folder stands in
        // its place): the creation fails and the half-made file is removed.
        QTemporaryDir dir;
        const QString ruta = dir.path() + QStringLiteral("/Base de Datos.dba");
        QVERIFY(QDir().mkpath(ruta + QStringLiteral("-journal")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CrearBases(dir.path()));
        QVERIFY(!QFileInfo::exists(ruta));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        // Once the obstacle is gone the same command makes all four.
        QVERIFY(QDir(ruta + QStringLiteral("-journal")).removeRecursively());
        QCOMPARE(CrearBases(dir.path()).creados.size(), 4);
    }

    void semillas() {
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        QSqlDatabase m = Conexión(BD::Módulo), p = Conexión(BD::Principal);
        const int saco = AgregarProducto({.nombre = QStringLiteral("SACO 40"), .tamañoLote = 40});
        const int granel = AgregarProducto({.nombre = QStringLiteral("GRANEL")});
        const int cliente = AgregarCliente({.nombre = QStringLiteral("PEÑA"), .inactivo = true});
        QCOMPARE(Valor(p, QStringLiteral("SELECT Inactivo FROM Clientes WHERE Código = ?"), {cliente}).toInt(), 1);

        const int pedido = AgregarPedido({.cliente = cliente, .líneas = {Sacos(saco, 20), Granel(granel, 5000)}});
        auto o = Fila(m, QStringLiteral("SELECT Número, Fecha, TieneGranel, TieneSacos, CantidadItems, Cliente FROM PedidoCliente WHERE Código = ?"), {pedido});
        QVERIFY(o);
        QCOMPARE(o->value(0).toInt(), 1);
        QCOMPARE(o->value(1).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(o->value(2).toInt(), 1);
        QCOMPARE(o->value(3).toInt(), 1);
        QCOMPARE(o->value(4).toInt(), 2);
        QCOMPARE(o->value(5).toInt(), cliente);
        QCOMPARE(Valor(m, QStringLiteral("SELECT NúmeroPedido FROM ConfiguraciónMódulo")).toInt(), 1);
        const QVector<int> líneas = LíneasDePedido(pedido);
        QCOMPARE(líneas.size(), 2);
        QCOMPARE(Valor(m, QStringLiteral("SELECT CantidadDecimal FROM PedidoClienteDetalle WHERE Código = ?"), {líneas[0]}).toDouble(), 800.0);
        QCOMPARE(AgregarPedido({.local = true}), pedido + 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT NúmeroPedidoLocal FROM ConfiguraciónMódulo")).toInt(), 1);

        const int ticket = AgregarTicket({.pedido = pedido, .pedidoDetalle = líneas[1], .pesoInicial = 12000, .pesoFinal = 17000});
        auto t = Fila(m, QStringLiteral("SELECT Cliente, Producto, Número, Anulado FROM TicketRomana WHERE Código = ?"), {ticket});
        QCOMPARE(t->value(0).toInt(), cliente);
        QCOMPARE(t->value(1).toInt(), granel);
        QCOMPARE(t->value(2).toInt(), 1);
        QCOMPARE(t->value(3).toInt(), 0);

        const int factura = AgregarFactura({.cliente = cliente, .líneas = {{.producto = granel, .kilos = 5000, .precio = 2}}});
        auto v = Fila(p, QStringLiteral("SELECT ModeloFactura, Factura, Control, Alícuota FROM Ventas WHERE Código = ?"), {factura});
        QCOMPARE(v->value(0).toInt(), factura);
        QCOMPARE(v->value(1).toInt(), 1);
        QCOMPARE(v->value(2).toInt(), 1);
        QCOMPARE(v->value(3).toInt(), 16);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM VentasDetalles WHERE Venta = ?"), {factura}).toInt(), 1);

        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {QStringLiteral("mnuOperRegPed"), QStringLiteral("PuedeCobrar")}});
        QCOMPARE(u, 2);
        QCOMPARE(Valor(m, QStringLiteral("SELECT mnuOperRegPed + PuedeCobrar + mnuArch FROM Usuarios WHERE Usuario = ?"), {u}).toInt(), 2);
        const int todos = AgregarUsuario({.todos = true});
        QCOMPARE(Valor(m, QStringLiteral("SELECT mnuDespCambiarTasa + Inhabilitado FROM Usuarios WHERE Usuario = ?"), {todos}).toInt(), 1);

        QVERIFY(AgregarVendedor() > 1);
        QVERIFY(AgregarChofer() > 0);
        QVERIFY(AgregarVehículo() > 0);
        QVERIFY(AgregarOperador() > 0);
        QVERIFY(AgregarLugar() > 0);
        QVERIFY(AgregarMáquina() > 0);
        QVERIFY(AgregarProveedor() > 0);
        QVERIFY(AgregarRecepción() > 0);
        QVERIFY(AgregarNotaDébito({.venta = factura}) > 0);
        QVERIFY(AgregarAbono({.venta = factura, .monto = 50}) > 0);
        QVERIFY(AgregarAbonoPrevio(cliente, 25) > 0);
    }
};

QTEST_MAIN(PruebaEsquema)
#include "test_esquema.moc"
