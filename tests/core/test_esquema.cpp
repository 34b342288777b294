/*
 * Checks that creating the four database files gives the tables, columns, seed rows, saved queries
 * and permission lists the program relies on, and that the saved queries work out amounts, dates
 * and texts the way the reports expect. Expected tables and query columns are written out
 * independently in kEsperadas and kConsultas, and Expandir turns their numbered runs into plain
 * field names. Huella's file hashes show whether a second creation touched a file, and Shell runs
 * the sqlite3 shell to check the files outside Qt's driver. Most tests start from a fresh
 * CarpetaPrueba, and P() and Periodo act on that folder's main file.
 */
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Every table of the four files with the fields the program reads or writes,
// written out here independently of the schema's own text. "a..b" in a name
// stands for a numbered run (CampoTexto01..11).
struct TablaEsperada {
    // The file the table lives in. Usuarios and UsosMúltiples appear under two files with
    // different fields, so the table name alone does not identify an entry.
    BD archivo;
    // The table's name exactly as created, accents included, because ExisteTabla and Columnas are
    // asked for it verbatim.
    const char* tabla;
    // Space-separated field names that must be present. A table may hold more columns than listed,
    // so an entry such as Compras with only "Proveedor" checks just that one field.
    const char* campos;
};

// Grouped by file: module tables, then main tables, then the single audit table and the single
// temporary table. tablasYCampos walks all of them, and revisionSiete walks them again leaving out
// HistoricoTasasUSD and Registros, the two tables revision 7 does not make.
const TablaEsperada kEsperadas[] = {
    {BD::Modulo, "PedidoCliente",
     "Código Número Local Cliente Fecha Observación ElaboradoEl Usuario Vendedor CantidadItems TieneGranel TieneSacos "
     "TotalBs TotalDollar TicketRomana ClienteAnterior FechaAnterior ModificadoEl UsuarioModificado Anulado Autorizado "
     "UsuarioAutorización FechaAutorización HoraAutorización FechaCargar Chofer Vehiculo PesoInicial PesoFinal HoraInicial "
     "HoraFinal GuiaTraslado ContadorItemPesado NúmeroControlPesado PesadoGranel PesadoSacos Pesado NoImprimir Diferencia "
     "ObservaciónDiferencia UsuarioAutorizadorDiferencia Facturado Venta VentaSecundaria"},
    {BD::Modulo, "PedidoClienteDetalle", "Código Pedido Producto Cantidad CantidadDecimal DetalleVenta Posición CódigoVenta"},
    {BD::Modulo, "TicketRomana",
     "Código Número Fecha Cliente Proveedor Chofer Vehiculo Producto Operador PesoInicial PesoFinal HoraEntrada HoraSalida "
     "Usuario Pedido PedidoDetalle Recepción RecepciónDetalle Local Anulado"},
    {BD::Modulo, "Recepciones",
     "Código Número Fecha Tipo Proveedor Producto Entrada Chofer Vehículo Lugar PesoExt GuiaTraslado PesoInicial PesoFinal "
     "FechaInicial FechaFinal TicketRomana Unidades Anulado Usuario"},
    {BD::Modulo, "RecepcionesDetalle", "Código Recepción Producto Cantidad CantidadDecimal DetalleCompra Posición CódigoVenta"},
    {BD::Modulo, "Producción",
     "Código Usuario Fecha Entrada Orden MomentoInicial MomentoFinal Operador Lugar Máquina Producto Cantidad CantidadDecimal Unidades"},
    {BD::Modulo, "ConfiguraciónMódulo",
     "NúmeroPedido NúmeroPedidoLocal NúmeroTicketRomana NúmeroTicketRomanaLocal NúmeroControlPesado NúmeroControlPesadoLocal "
     "NúmeroRecepción Puerto Metodo Baudios BitDatos BitParada Paridad Actualización"},
    {BD::Modulo, "Usuarios",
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
    {BD::Modulo, "Choferes", "Código Nombre Cédula Teléfono Email"},
    {BD::Modulo, "Operador", "Código Nombre Cédula Teléfono Email"},
    {BD::Modulo, "Vehículos", "Código Placas Tipo Marca Modelo Año Color Capacidad"},
    {BD::Modulo, "Lugares", "Código Nombre Observación"},
    {BD::Modulo, "Máquinas", "Código Nombre Observación"},
    {BD::Modulo, "UsosMúltiples",
     "Código Fecha Inicio Final Cuenta Lógico Registro Observación CampoTexto01..11 CampoTextoEsp01..09 CampoTextoEsp30 "
     "EncabezadoTexto01..11 Doble01..10"},
    {BD::Modulo, "HistoricoTasasUSD", "Código Usuario Tasa Momento"},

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

    {BD::Auditoria, "Registros", "Código Usuario Accion Momento Registro"},
    {BD::Temporal, "ConfiguraciónLocal", "Registro Registro2 FacturaLocal"},
};

// The saved queries with the columns the program reads from them.
const std::pair<const char*, const char*> kConsultas[] = {
    {"Consulta Clientes Completo", "Código NombreRif Nombre RIF COD_CLI Dirección Inactivo"},
    {"Consulta Clientes", "Código Nombre RIF COD_CLI Dirección"},
    {"Consulta Productos",
     "Código COD_PROD Nombre TamañoLote Categoría NombreCategoría NombreSubCatrg01 NombreUnidad Foto1 Cadena VistaProducto "
     "Inhabilitado Importado ExcentoImpuesto Marca01 CostoPrevisto Costo2 PrecioSugerido PrecioSugeridoAdic001..004 "
     "PrecioADollar PrecioADollarAdic01..04"},
    {"Consulta Proveedores", "Código Nombre"},
    {"Consulta Ventas", "Código Fecha Factura Control Local Anulada Simple Vista1 RIF"},
    {"Consulta Ventas Edición", "Código Indicador"},
    {"Consulta VentasAct",
     "Código Cliente Factura Control Fecha Local Anulada Cancelada FechaCancelación FormaPago Observación ModeloFactura "
     "CampoTextoAdic01 Impresa CódigoSincronización NombreCliente NombreVendedor PorcentImpuesto Vista1 RIF Simple NombCli "
     "PlantillaAuxiliar"},
    {"Consulta Ventas Productos Total Act", "Código TotalFactura TotalAporteImpuesto Impuesto Suma_De_PrecioTotal PorcentImpuesto"},
    {"Consulta NotaDébitoVenta",
     "Código Número Control Monto MontoExcento Anulada Cancelada FechaCancelación Observación Fecha Simple Cliente Factura "
     "NombreCliente NombreVendedor PorcentImpuesto Vista1 Local"},
    {"Consulta AbonosVenta", "Código AbonoPrincipal Fecha Cheque Banco Monto Factura"},
    {"Consulta AbonosVenta Edición", "Código AbonoPrincipal Indicador"},
    {"Consulta AbonoPrevioVenta", "Código Cliente Abono Fecha Monto Nombre FechaAsignación"},
    {"Reporte Cuentas por Cobrar por Período",
     "Código Fecha Nota Tipo Local Cliente NombreCliente NombreVendedor Factura Control CampoTextoAdic01 TotalFactura "
     "TotalAbonado Total"},
    {"Parte LibroVenta Todo KALDREMO",
     "Local Fecha Documento Tipo Factura Control COD_CLI NombreCliente RIF SubTotal SumaDeAporteImpuesto PorcentImpuesto "
     "PorcRetIva IvaRetenido Comprobante"},
    {"Reporte Factura", "Código"},
    {"Consulta Ventas Productos Per", "Local Anulada"},
};

// "Doble01..10" -> Doble01 ... Doble10 (the width of the first number is kept).
QStringList Expandir(const char* campos) {
    // Names come out in their written order, and each run expands in ascending order, so a failing
    // check reports the first missing field.
    QStringList r;
    // SkipEmptyParts lets the lists in kEsperadas wrap with extra spaces without producing empty
    // names.
    for (const QString& c : QString::fromUtf8(campos).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int p = c.indexOf(QLatin1String(".."));
        // A name without ".." is a single field and is kept as written, digits included (Marca01,
        // Costo2).
        if (p < 0) {
            r << c;
            continue;
        }
        // Walks back from ".." over the digits just before it to find where the starting number
        // begins. In "CampoTexto01..11", ".." is at 12, the walk stops at 10, the root is
        // "CampoTexto" and the start is "01".
        int inicio = p;
        while (inicio > 0 && c[inicio - 1].isDigit()) --inicio;
        const QString raiz = c.left(inicio);
        const QString desde = c.mid(inicio, p - inicio);
        // Only the digits after ".." are read as the last number. With
        // "PrecioSugeridoAdic001..004" this gives 4, while the start keeps its three digits.
        const int hasta = c.mid(p + 2).toInt();
        // Each number is padded to the width of the written start, so 1..4 with start "001" gives
        // 001, 002, 003, 004. A last number below the first produces nothing.
        for (int n = desde.toInt(); n <= hasta; ++n) r << raiz + QString::number(n).rightJustified(desde.size(), QLatin1Char('0'));
    }
    return r;
}

// SHA-256 of the whole file, used only to compare a file before and after an operation. A file
// that cannot be opened gives an empty array, which no real hash equals.
QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Path of one of the four files in the current test folder, used both as the hash map's key and to
// open the file.
QString Ruta(BD bd) { return RutaDe(bd); }

// The main file's connection, the one nearly every saved query below is read from.
QSqlDatabase P() { return Conexion(BD::Principal); }

// Writes the report period into the single Configuración row. The period reports filter by these
// two dates, so tests set them before reading those views; the wide 2000–2099 range lets every row
// through.
void Periodo(const char* desde, const char* hasta) {
    Ejecutar(P(), QStringLiteral("UPDATE Configuración SET Inicio = ?, Final = ?"), {QString::fromUtf8(desde), QString::fromUtf8(hasta)});
}

// The path of the sqlite3 shell, or empty.
QString Sqlite3() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

// Runs the sqlite3 shell on a file with the given input; returns its exit
// code and its output (standard output then standard error).
std::pair<int, QString> Shell(const QString& archivo, const QString& entrada) {
    // The shell found on PATH. Callers skip their test first when Sqlite3() is empty, because
    // starting an empty program would only time out here.
    QProcess p;
    p.setProgram(Sqlite3());
    // With -bail the shell stops at the first failing statement and exits non-zero, so a broken
    // view or statement fails the test rather than being skipped over.
    p.setArguments({QStringLiteral("-bail"), archivo});
    p.start();
    p.write(entrada.toUtf8());
    // Closing standard input lets the shell reach end of input and quit once it has run everything
    // written.
    p.closeWriteChannel();
    // A minute's bound. Past it the result is -1 with the text "timeout", which the callers'
    // checks on the code then report.
    if (!p.waitForFinished(60000)) return {-1, QStringLiteral("timeout")};
    // A crash counts as -1. Standard error is appended after standard output, so on success the
    // output holds only query results, and callers that count output lines rely on that.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

// Qt Test runs each private slot as its own test case, and the *_data slots supply rows for the
// slot of the same name.
class PruebaEsquema : public QObject {
    Q_OBJECT
private slots:
    // A table may carry more columns than listed. Only absence of a table or of a listed field
    // fails.
    void tablasYCampos() {
        CarpetaPrueba c;
        for (const TablaEsperada& t : kEsperadas) {
            const QString tabla = QString::fromUtf8(t.tabla);
            QSqlDatabase db = Conexion(t.archivo);
            // The table's presence is checked before its columns, so a missing table is reported
            // once by name rather than as a run of missing fields.
            QVERIFY2(ExisteTabla(db, tabla), qPrintable(tabla));
            const QStringList columnas = Columnas(db, tabla);
            for (const QString& campo : Expandir(t.campos))
                QVERIFY2(columnas.contains(campo), qPrintable(tabla + QLatin1Char('.') + campo));
        }
        // The engine's own catalogue is not made.
        QVERIFY(!ExisteTabla(Conexion(BD::Modulo), QStringLiteral("MSysModules2")));
    }

    // Checks the rows a new plant starts with in the module, main and temporary files, the first
    // account's credentials, and that the settings tables refuse a second row.
    void filasIniciales() {
        CarpetaPrueba c;
        QSqlDatabase m = Conexion(BD::Modulo), p = Conexion(BD::Principal);
        QCOMPARE(Valor(m, QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 1);
        // Without a revision argument the module's settings record revision 8.
        QCOMPARE(Valor(m, QStringLiteral("SELECT Actualización FROM ConfiguraciónMódulo")).toInt(), 8);
        QVERIFY(Valor(m, QStringLiteral("SELECT Metodo FROM ConfiguraciónMódulo")).isNull());
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Configuración")).toInt(), 1);
        QCOMPARE(Valor(p, QStringLiteral("SELECT IVAdefecto FROM Configuración")).toInt(), 16);
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT count(*) FROM ConfiguraciónLocal WHERE Registro = 0 AND Registro2 = 0")).toInt(), 1);
        // Vendor code 1 exists with a name. semillas relies on this when it expects the next
        // vendor's code to be above 1.
        QCOMPARE(Valor(p, QStringLiteral("SELECT Nombre FROM Vendedor WHERE Código = 1")).isNull(), false);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Formas_Pago WHERE Código = 1")).toInt(), 1);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Zonas")).toInt(), 1);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM GruposClientes")).toInt(), 1);
        // The first account: code 1, "Supervisa", the password handed back.
        auto u = Fila(p, QStringLiteral("SELECT Código, Pasword FROM Usuarios WHERE Nombre = 'Supervisa'"));
        QVERIFY(u);
        QCOMPARE(u->value(0).toInt(), 1);
        // The handed-back password has at least 10 characters, and the stored Pasword is compared
        // as the same text.
        QVERIFY(c.Contrasena().size() >= 10);
        QCOMPARE(u->value(1).toString(), c.Contrasena());
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
        // A settings table keeps one row.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Ejecutar(m, QStringLiteral("INSERT INTO ConfiguraciónMódulo (NúmeroPedido) VALUES (5)")));
        // Both settings tables reject an insert as an ErrorBD. The count that follows shows the
        // rejected insert left no row behind.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Ejecutar(p, QStringLiteral("INSERT INTO Configuración (IVAdefecto) VALUES (12)")));
        QCOMPARE(Valor(m, QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 1);
    }

    // A second creation on a complete folder must not change a byte of any file, and a deleted
    // file is made again on its own.
    void segundaLlamadaNoCambiaNada() {
        CarpetaPrueba c;
        // A client is added first so the files hold more than seed rows; reseeding or rebuilding
        // an existing file would change its hash.
        AgregarCliente();
        // The hashes are taken with none of this process's connections open, so each file's bytes
        // are what a later comparison sees.
        CerrarConexiones();
        QMap<QString, QByteArray> antes;
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) antes[Ruta(bd)] = Huella(Ruta(bd));
        // All four files are reported as existing and none as created. The password comes back
        // empty because no first account is made for an existing plant.
        ResultadoCreacion r = CrearBases(c.Ruta());
        QCOMPARE(r.creados.size(), 0);
        QCOMPARE(r.existentes.size(), 4);
        QVERIFY(r.contrasena.isEmpty());
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) QCOMPARE(Huella(it.key()), it.value());
        // A missing file is made again; the others stay as they are.
        QVERIFY(QFile::remove(Sesion.RutaBDTemporal));
        // Only the temporary file, which was removed, is listed as created. The main file's hash
        // shows it was left alone.
        r = CrearBases(c.Ruta());
        QCOMPARE(r.creados, QStringList{Sesion.RutaBDTemporal});
        QVERIFY(r.contrasena.isEmpty());
        QCOMPARE(Huella(Sesion.RutaBDPrincipal), antes[Sesion.RutaBDPrincipal]);
        // The remade temporary file gets its one ConfiguraciónLocal seed row again.
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT count(*) FROM ConfiguraciónLocal")).toInt(), 1);
    }

    // Each new plant gets a password of its own (made here, not through the
    // tests' copies of one made plant).
    void contrasenasDistintas() {
        // The two plants checked below are made by this test itself in its own temporary folders.
        CarpetaPrueba c(false);
        QTemporaryDir a, b;
        QVERIFY(a.isValid() && b.isValid());
        // Two separate creations must not hand out the same first password.
        QVERIFY(CrearBases(a.path()).contrasena != CrearBases(b.path()).contrasena);
    }

    // A deleted highest key is not handed out again. If the last client is 3, deleting it and
    // adding one gives 4, not 3; the same holds for orders and for tickets.
    void codigoBorradoNoSeReusa() {
        CarpetaPrueba c;
        const int primero = AgregarCliente();
        const int ultimo = AgregarCliente();
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Clientes WHERE Código = ?"), {ultimo});
        // The new client's code is one past the deleted one, so codes move on from the highest
        // ever used rather than from the highest present.
        QCOMPARE(AgregarCliente(), ultimo + 1);
        QVERIFY(primero < ultimo);
        // Orders live in the module file and get the same treatment as clients in the main file.
        const int pedido = AgregarPedido();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM PedidoCliente WHERE Código = ?"), {pedido});
        QCOMPARE(AgregarPedido(), pedido + 1);
        // The ticket counter and the key are separate: the key still moves on.
        const int ticket = AgregarTicket();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM TicketRomana WHERE Código = ?"), {ticket});
        QCOMPARE(AgregarTicket(), ticket + 1);
    }

    // A user row made with only Usuario and Nivel gets Código, Usuario, Nivel and then every
    // permission field in CamposPermisos' order, each defaulting to 0 and not to Null.
    void filaDePermisosNueva() {
        CarpetaPrueba c;
        QSqlDatabase m = Conexion(BD::Modulo);
        Ejecutar(m, QStringLiteral("INSERT INTO Usuarios (Usuario, Nivel) VALUES (7, 0)"));
        auto fila = Fila(m, QStringLiteral("SELECT * FROM Usuarios WHERE Usuario = 7"));
        QVERIFY(fila);
        // Three fixed columns plus one per permission name, so an extra or missing column in the
        // table fails here.
        QCOMPARE(fila->count(), 3 + CamposPermisos().size());
        QCOMPARE(fila->fieldName(0), QStringLiteral("Código"));
        QCOMPARE(fila->fieldName(1), QStringLiteral("Usuario"));
        QCOMPARE(fila->fieldName(2), QStringLiteral("Nivel"));
        for (int i = 0; i < CamposPermisos().size(); ++i) {
            QCOMPARE(fila->fieldName(3 + i), CamposPermisos()[i]);
            // Each permission must be a stored 0. A Null would read as 0 through toInt, hence the
            // separate isNull check.
            QVERIFY2(!fila->isNull(3 + i) && fila->value(3 + i).toInt() == 0, qPrintable(CamposPermisos()[i]));
        }
        // One row per user.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Ejecutar(m, QStringLiteral("INSERT INTO Usuarios (Usuario) VALUES (7)")));
    }

    // Checks the permission name lists alone, without any files: their size, uniqueness, where
    // Inhabilitado sits, the revision 8 additions and the first account's rights.
    void listasDePermisos() {
        const QStringList& campos = CamposPermisos();
        QCOMPARE(campos.size(), 63);
        QCOMPARE(campos.indexOf(QStringLiteral("Inhabilitado")), 50);
        // A set of the same size shows no name appears twice.
        QCOMPARE(QSet<QString>(campos.cbegin(), campos.cend()).size(), 63);
        // The ten of revision 8 are the last ten, in another order.
        const QStringList ultimos = campos.mid(53);
        QCOMPARE(QSet<QString>(ultimos.cbegin(), ultimos.cend()),
                 QSet<QString>(CamposPermisosRevision8().cbegin(), CamposPermisosRevision8().cend()));
        QCOMPARE(DerechosPrimeraCuenta().size(), 30);
        // Every right of the first account must be among the first 30 permission names, none of
        // the later ones.
        for (const QString& d : DerechosPrimeraCuenta()) QVERIFY2(campos.indexOf(d) >= 0 && campos.indexOf(d) < 30, qPrintable(d));
    }

    // A plant made at revision 7 lacks the rate history table, the audit table and the ten
    // revision 8 permissions, and has everything else.
    void revisionSiete() {
        CarpetaPrueba c(true, 7);
        QSqlDatabase m = Conexion(BD::Modulo);
        QCOMPARE(Valor(m, QStringLiteral("SELECT Actualización FROM ConfiguraciónMódulo")).toInt(), 7);
        QVERIFY(!ExisteTabla(m, QStringLiteral("HistoricoTasasUSD")));
        QVERIFY(!ExisteTabla(Conexion(BD::Auditoria), QStringLiteral("Registros")));
        const QStringList columnas = Columnas(m, QStringLiteral("Usuarios"));
        // 63 permissions less the 10 of revision 8 leave 53, plus the three fixed columns.
        QCOMPARE(columnas.size(), 3 + 53);
        for (const QString& campo : CamposPermisosRevision8()) QVERIFY2(!columnas.contains(campo), qPrintable(campo));
        // A permission from before revision 8 is still present, so the table is narrower but not
        // empty of permissions.
        QVERIFY(columnas.contains(QStringLiteral("PuedeReactivarPedidos")));
        // The audit file exists and opens, without tables.
        QCOMPARE(Valor(Conexion(BD::Auditoria), QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt(), 0);
        // Everything else is there as at revision 8.
        for (const TablaEsperada& t : kEsperadas) {
            const QString tabla = QString::fromUtf8(t.tabla);
            if (tabla == QLatin1String("HistoricoTasasUSD") || tabla == QLatin1String("Registros")) continue;
            QVERIFY2(ExisteTabla(Conexion(t.archivo), tabla), qPrintable(tabla));
        }
        // The module file's table list at revision 8 is exactly one longer than at 7, the one
        // being HistoricoTasasUSD.
        QCOMPARE(TablasDe(BD::Modulo, 7).size() + 1, TablasDe(BD::Modulo, 8).size());
    }

    // An unknown revision fails before any file is left behind in the folder.
    void revisionDesconocida() {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CrearBases(dir.path(), 6));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // A creation that fails partway removes what it made, and the same call succeeds once the
    // cause is gone.
    void fallaBorraElArchivo() {
        // The engine cannot make the main file's journal (a folder stands in
        // its place): the creation fails and the half-made file is removed.
        QTemporaryDir dir;
        const QString ruta = dir.path() + QStringLiteral("/Base de Datos.dba");
        // A folder under the journal's name stops the engine from writing its journal beside the
        // main file.
        QVERIFY(QDir().mkpath(ruta + QStringLiteral("-journal")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CrearBases(dir.path()));
        QVERIFY(!QFileInfo::exists(ruta));
        // No file at all is left in the folder, not even one of the other three.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        // Once the obstacle is gone the same command makes all four.
        QVERIFY(QDir(ruta + QStringLiteral("-journal")).removeRecursively());
        // On the cleared folder the same call reports all four files as created.
        QCOMPARE(CrearBases(dir.path()).creados.size(), 4);
    }

    // Every saved query listed in kConsultas exists as a view in the main file, is named by
    // ConsultasDe, and has the columns the program reads.
    void consultasYColumnas() {
        CarpetaPrueba c;
        QCOMPARE(ConsultasDe(BD::Principal).isEmpty(), false);
        for (const auto& [nombre, campos] : kConsultas) {
            const QString vista = QString::fromUtf8(nombre);
            QVERIFY2(ExisteTabla(P(), vista), nombre);
            QVERIFY2(ConsultasDe(BD::Principal).contains(vista), nombre);
            const QStringList columnas = Columnas(P(), vista);
            for (QString campo : Expandir(campos)) {
                // In kConsultas an underscore stands for a space in a column name, so
                // "Suma_De_PrecioTotal" is looked up as "Suma De PrecioTotal".
                campo.replace(QLatin1Char('_'), QLatin1Char(' '));
                // COD_CLI and COD_PROD really contain underscores, so the spaces just made are
                // turned back: "COD_CLI" becomes "COD CLI" and then "COD_CLI" again.
                if (campo == QLatin1String("COD CLI") || campo == QLatin1String("COD PROD")) campo.replace(QLatin1Char(' '), QLatin1Char('_'));
                QVERIFY2(columnas.contains(campo), qPrintable(vista + QLatin1Char('.') + campo));
            }
        }
        // The module file holds no saved query.
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view'")).toInt(), 0);
    }

    // Simple is a date as a day number. An invoice and a debit note dated 2024-03-05 both show
    // 45356 in all three views that carry it.
    void simple() {
        CarpetaPrueba c;
        const int v = AgregarFactura({.fecha = QDate(2024, 3, 5)});
        const int n = AgregarNotaDebito({.venta = v, .fecha = QDate(2024, 3, 5)});
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Simple FROM \"Consulta Ventas\" WHERE Código = ?"), {v}).toDouble(), 45356.0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Simple FROM \"Consulta VentasAct\" WHERE Código = ?"), {v}).toDouble(), 45356.0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Simple FROM \"Consulta NotaDébitoVenta\" WHERE Código = ?"), {n}).toDouble(), 45356.0);
        // The lists' date window: the first day's number to the last day's number plus 0.99.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Consulta Ventas\" WHERE Simple >= ? AND Simple <= ?"), {45350, 45356.99}).toInt(), 1);
        // A window starting the day after, 45357, leaves the invoice out.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Consulta Ventas\" WHERE Simple >= ? AND Simple <= ?"), {45357, 45360.99}).toInt(), 0);
    }

    // The two editable views and the table each one writes through to.
    void edicion_data() {
        QTest::addColumn<QString>("vista");
        QTest::addColumn<QString>("tabla");
        QTest::newRow("ventas") << QStringLiteral("Consulta Ventas Edición") << QStringLiteral("Ventas");
        QTest::newRow("abonos") << QStringLiteral("Consulta AbonosVenta Edición") << QStringLiteral("AbonosVenta");
    }
    // Statements run on an editable view reach only the matching rows of its table and never add
    // or remove rows.
    void edicion() {
        QFETCH(QString, vista);
        QFETCH(QString, tabla);
        CarpetaPrueba c;
        const int v1 = AgregarFactura(), v2 = AgregarFactura();
        const int a1 = AgregarAbono({.venta = v1}), a2 = AgregarAbono({.venta = v2});
        const bool ventas = tabla == QLatin1String("Ventas");
        const int uno = ventas ? v1 : a1, otro = ventas ? v2 : a2;
        // View names contain spaces, so they are quoted before being put into the statements.
        const QString q = QStringLiteral("\"%1\"").arg(vista);
        // The print routines' statements, on the view.
        Ejecutar(P(), QStringLiteral("UPDATE %1 SET Indicador = 1 WHERE Código = ?").arg(q), {uno});
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Indicador FROM %1 WHERE Código = ?").arg(tabla), {uno}).toInt(), 1);
        // The other row's Indicador stays 0, so the WHERE on the view picks only the matching
        // table row.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Indicador FROM %1 WHERE Código = ?").arg(tabla), {otro}).toInt(), 0);
        Ejecutar(P(), QStringLiteral("UPDATE %1 SET Indicador = 1").arg(q));
        // Setting every row to 1 and then clearing those with 1 leaves the table's sum at 0, so an
        // update without a WHERE on the view also reaches every row.
        Ejecutar(P(), QStringLiteral("UPDATE %1 SET Indicador = 0 WHERE Indicador = 1").arg(q));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT sum(Indicador) FROM %1").arg(tabla)).toInt(), 0);
        // Other columns go through as well; the rest of the row stays.
        const QString columna = ventas ? QStringLiteral("Observación") : QStringLiteral("Banco");
        Ejecutar(P(), QStringLiteral("UPDATE %1 SET %2 = 'NUEVO' WHERE Código = ?").arg(q, columna), {uno});
        QCOMPARE(Valor(P(), QStringLiteral("SELECT %2 FROM %1 WHERE Código = ?").arg(tabla, columna), {uno}).toString(), QStringLiteral("NUEVO"));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'NUEVO'").arg(tabla, columna)).toInt(), 1);
        // Two rows before and after, so updating through the view neither adds nor drops rows.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM %1").arg(tabla)).toInt(), 2);
    }

    // Each row gives an invoice rate code with its expected tax rate, tax, invoice total and debit
    // note total.
    void montos_data() {
        QTest::addColumn<int>("alicuota");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<double>("impuesto");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("totalNota");
        // Taxed line 1,000 kg at 2.345 = 2,345.00; exempt line 500 kg at 1.333 = 666.50.
        // Debit note: 100.00 taxed and 20.00 exempt.
        QTest::newRow("general 16") << 16 << 0.16 << 375.20 << 3386.70 << 136.00;
        // Rate code 11 is applied as 8 %: 2,345.00 × 0.08 = 187.60 and a total of 3,199.10; the
        // note is 100 + 20 + 8 = 128.00.
        QTest::newRow("reducida 11 es 8 %") << 11 << 0.08 << 187.60 << 3199.10 << 128.00;
        // Rate 12: 281.40 tax and 3,292.90 total; the note is 132.00.
        QTest::newRow("otra 12") << 12 << 0.12 << 281.40 << 3292.90 << 132.00;
    }
    // The invoice totals view, the invoice list, the debit note view and the three reports must
    // all carry the same amounts for one invoice and its note.
    void montos() {
        QFETCH(int, alicuota);
        QFETCH(double, tasa);
        QFETCH(double, impuesto);
        QFETCH(double, total);
        QFETCH(double, totalNota);
        CarpetaPrueba c;
        const int gravado = AgregarProducto();
        const int exento = AgregarProducto({.exento = true});
        const int v = AgregarFactura({.alicuota = alicuota,
                                      .lineas = {{.producto = gravado, .kilos = 1000, .precio = 2.345},
                                                 {.producto = exento, .kilos = 500, .precio = 1.333}}});
        auto t = Fila(P(), QStringLiteral("SELECT \"Suma De PrecioTotal\", TotalAporteImpuesto, PorcentImpuesto, Impuesto, TotalFactura "
                                          "FROM \"Consulta Ventas Productos Total Act\" WHERE Código = ?"), {v});
        QVERIFY(t);
        // The sum of the line amounts: 2,345.00 taxed plus 666.50 exempt.
        QCOMPARE(t->value(0).toDouble(), 3011.50);
        // TotalAporteImpuesto is the taxed base only, the 2,345.00 the rate applies to.
        QCOMPARE(t->value(1).toDouble(), 2345.00);
        QCOMPARE(t->value(2).toDouble(), tasa);
        QCOMPARE(t->value(3).toDouble(), impuesto);
        QCOMPARE(t->value(4).toDouble(), total);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT PorcentImpuesto FROM \"Consulta VentasAct\" WHERE Código = ?"), {v}).toDouble(), tasa);
        const int n = AgregarNotaDebito({.venta = v, .monto = 100, .exento = 20});
        auto nd = Fila(P(), QStringLiteral("SELECT PorcentImpuesto, TotalNota, Monto + MontoExcento + Monto * PorcentImpuesto "
                                           "FROM \"Consulta NotaDébitoVenta\" WHERE Código = ?"), {n});
        QCOMPARE(nd->value(0).toDouble(), tasa);
        QCOMPARE(nd->value(1).toDouble(), totalNota);
        // Rebuilding the note's total from its own columns agrees with TotalNota within half a
        // cent.
        QVERIFY(std::abs(nd->value(2).toDouble() - totalNota) < 0.005);
        // The reports take the same amounts.
        Periodo("2000-01-01", "2099-12-31");
        QCOMPARE(Valor(P(), QStringLiteral("SELECT TotalFactura FROM \"Reporte Cuentas por Cobrar por Período\" WHERE Tipo = 'V'")).toDouble(), total);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT TotalFactura FROM \"Reporte Cuentas por Cobrar por Período\" WHERE Tipo = 'ND'")).toDouble(), totalNota);
        auto l = Fila(P(), QStringLiteral("SELECT SubTotal, SumaDeAporteImpuesto, PorcentImpuesto FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Tipo = 'V'"));
        QCOMPARE(l->value(0).toDouble(), 3011.50);
        QCOMPARE(l->value(1).toDouble(), 2345.00);
        QCOMPARE(l->value(2).toDouble(), tasa);
        auto r = Fila(P(), QStringLiteral("SELECT count(*), sum(PrecioTotal), max(TotalFactura) FROM \"Reporte Factura\" WHERE Código = ?"), {v});
        // Reporte Factura gives one row per invoice line: two here, whose amounts add to the
        // 3,011.50 sum and which carry the invoice's total.
        QCOMPARE(r->value(0).toInt(), 2);
        QCOMPARE(r->value(1).toDouble(), 3011.50);
        QCOMPARE(r->value(2).toDouble(), total);
    }

    void redondeoPorLinea() {
        // Each line is rounded to cents before the sum: 3.333 + 3.333 gives 6.66, not 6.67.
        CarpetaPrueba c;
        // The product is exempt, so no tax enters the total and TotalFactura is the sum of the
        // rounded lines alone.
        const int p = AgregarProducto({.exento = true});
        const int v = AgregarFactura({.lineas = {{.producto = p, .kilos = 10, .precio = 0.3333}, {.producto = p, .kilos = 10, .precio = 0.3333}}});
        QCOMPARE(Valor(P(), QStringLiteral("SELECT TotalFactura FROM \"Consulta Ventas Productos Total Act\" WHERE Código = ?"), {v}).toDouble(), 6.66);
        // With only exempt lines the taxed base is 0, not Null.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT TotalAporteImpuesto FROM \"Consulta Ventas Productos Total Act\" WHERE Código = ?"), {v}).toDouble(), 0.0);
        // A row without lines has no totals row.
        const int vacia = AgregarFactura();
        Ejecutar(P(), QStringLiteral("DELETE FROM VentasDetalles WHERE Venta = ?"), {vacia});
        // An invoice whose lines were all deleted has no row in the totals view at all.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Consulta Ventas Productos Total Act\" WHERE Código = ?"), {vacia}).toInt(), 0);
    }

    // Views that build display text from several fields still give text when one of those fields
    // is Null or the referenced row is missing.
    void textosConPartesFaltantes() {
        CarpetaPrueba c;
        const int cliente = AgregarCliente({.nombre = QStringLiteral("SIN RIF")});
        Ejecutar(P(), QStringLiteral("UPDATE Clientes SET RIF = NULL WHERE Código = ?"), {cliente});
        const int sinNombre = AgregarCliente();
        Ejecutar(P(), QStringLiteral("UPDATE Clientes SET Nombre = NULL WHERE Código = ?"), {sinNombre});
        // With RIF set to Null, NombreRif is not Null and still starts with the client's name.
        auto n = Valor(P(), QStringLiteral("SELECT NombreRif FROM \"Consulta Clientes Completo\" WHERE Código = ?"), {cliente});
        QVERIFY(!n.isNull());
        QVERIFY(n.toString().startsWith(QStringLiteral("SIN RIF")));
        QVERIFY(!Valor(P(), QStringLiteral("SELECT NombreRif FROM \"Consulta Clientes Completo\" WHERE Código = ?"), {sinNombre}).isNull());

        const int p = AgregarProducto({.nombre = QStringLiteral("MAIZ")});
        // With COD_PROD set to Null, the product's display columns still contain its name.
        Ejecutar(P(), QStringLiteral("UPDATE Productos SET COD_PROD = NULL, Costo3 = 7.5 WHERE Código = ?"), {p});
        auto prod = Fila(P(), QStringLiteral("SELECT Cadena, VistaProducto, Costo2 FROM \"Consulta Productos\" WHERE Código = ?"), {p});
        QVERIFY(prod->value(0).toString().contains(QStringLiteral("MAIZ")));
        QVERIFY(prod->value(1).toString().contains(QStringLiteral("MAIZ")));
        QCOMPARE(prod->value(2).toDouble(), 7.5);  // the cost the price adjuster writes

        // An invoice whose client is gone still shows its number.
        const int v = AgregarFactura({.cliente = sinNombre, .factura = 12});
        const int huerfana = AgregarFactura({.cliente = 999, .factura = 13, .local = true});
        auto a = Fila(P(), QStringLiteral("SELECT Vista1, NombCli FROM \"Consulta VentasAct\" WHERE Código = ?"), {v});
        // The invoice number is shown zero-padded to eight digits at the start of Vista1, even
        // though the client's name is Null.
        QVERIFY(a->value(0).toString().startsWith(QStringLiteral("00000012")));
        QVERIFY(!a->value(1).isNull());
        // A local invoice whose client code 999 has no row is shown with a leading "-" before its
        // padded number.
        QVERIFY(Valor(P(), QStringLiteral("SELECT Vista1 FROM \"Consulta Ventas\" WHERE Código = ?"), {huerfana}).toString().startsWith(QStringLiteral("-00000013")));
        const int nd = AgregarNotaDebito({.venta = huerfana});
        QVERIFY(!Valor(P(), QStringLiteral("SELECT Vista1 FROM \"Consulta NotaDébitoVenta\" WHERE Código = ?"), {nd}).isNull());
        // The note takes Local from its invoice, which was made local.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Local FROM \"Consulta NotaDébitoVenta\" WHERE Código = ?"), {nd}).toInt(), 1);
    }

    // The receivables report for January 1 to February 29, 2024 lists the January invoice, the
    // February note and the February invoice, and leaves out the annulled invoice and the March
    // one.
    void cuentasPorCobrarDelPeriodo() {
        CarpetaPrueba c;
        const int cliente = AgregarCliente({.nombre = QStringLiteral("ANA")});
        const int p = AgregarProducto({.exento = true});
        auto factura = [&](QDate f, double kilos, bool anulada = false) {
            return AgregarFactura({.cliente = cliente, .fecha = f, .anulada = anulada, .lineas = {{.producto = p, .kilos = kilos, .precio = 1}}});
        };
        const int enero = factura(QDate(2024, 1, 10), 100);
        const int febrero = factura(QDate(2024, 2, 29), 200);
        // Annulled invoices are left out even within the period.
        factura(QDate(2024, 2, 15), 300, true);  // annulled
        factura(QDate(2024, 3, 1), 400);          // after the period
        AgregarAbono({.venta = enero, .monto = 30, .fecha = QDate(2024, 1, 20)});
        // A payment dated after the period's end does not count, so the January invoice shows 30
        // paid and 70 owed rather than 20.
        AgregarAbono({.venta = enero, .monto = 50, .fecha = QDate(2024, 3, 5)});  // after the period's end
        const int nota = AgregarNotaDebito({.venta = febrero, .monto = 10, .fecha = QDate(2024, 2, 10)});
        // A payment on the note reduces the note's balance: 10 plus 16 % is 11.60, less 4 gives
        // 7.60.
        AgregarAbono({.nota = nota, .monto = 4, .fecha = QDate(2024, 2, 11)});
        Periodo("2024-01-01", "2024-02-29");
        const auto filas = Filas(P(), QStringLiteral("SELECT Tipo, Código, TotalFactura, TotalAbonado, Total, Nota, NombreCliente "
                                                     "FROM \"Reporte Cuentas por Cobrar por Período\" ORDER BY Fecha, Tipo DESC"));
        QCOMPARE(filas.size(), 3);
        QCOMPARE(filas[0].value(0).toString(), QStringLiteral("V"));
        QCOMPARE(filas[0].value(1).toInt(), enero);
        QCOMPARE(filas[0].value(3).toDouble(), 30.0);
        QCOMPARE(filas[0].value(4).toDouble(), 70.0);
        QCOMPARE(filas[0].value(6).toString(), QStringLiteral("ANA"));
        QCOMPARE(filas[1].value(0).toString(), QStringLiteral("ND"));
        QCOMPARE(filas[1].value(2).toDouble(), 11.6);
        QCOMPARE(filas[1].value(4).toDouble(), 7.6);
        QVERIFY(!filas[1].value(5).toString().isEmpty());
        QCOMPARE(filas[2].value(1).toInt(), febrero);
        // With no payment, TotalAbonado is Null rather than 0, while Total still shows the full
        // 200.
        QVERIFY(filas[2].value(3).isNull());  // nothing paid
        QCOMPARE(filas[2].value(4).toDouble(), 200.0);
        // A moment on the last day belongs to the period.
        Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Fecha = '2024-02-29 17:45:00' WHERE Código = ?"), {febrero});
        // The February invoice's date now carries a time of day, and it is still counted for the
        // period ending that day.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Reporte Cuentas por Cobrar por Período\" WHERE Tipo = 'V'")).toInt(), 2);
    }

    // The sales book for May: the general invoice with its tax withheld, the valid debit note and
    // the credit note. The local invoice appears only when Local is not filtered, and annulled
    // documents and June's invoice never appear.
    void libroYVentasDelPeriodo() {
        CarpetaPrueba c;
        const int p = AgregarProducto();
        const int general = AgregarFactura({.fecha = QDate(2024, 5, 2), .lineas = {{.producto = p, .kilos = 1000, .precio = 1}}});
        AgregarFactura({.fecha = QDate(2024, 5, 3), .local = true, .lineas = {{.producto = p, .kilos = 10, .precio = 1}}});
        AgregarFactura({.fecha = QDate(2024, 5, 4), .anulada = true});
        AgregarFactura({.fecha = QDate(2024, 6, 1)});
        // Withholding 75 % on the general invoice, whose 1,000.00 at 16 % gives 160.00 of tax.
        Ejecutar(P(), QStringLiteral("UPDATE Ventas SET IVARetenido = 1, PorcRetIVA = 75, Comprobante = '20240500001' WHERE Código = ?"), {general});
        AgregarNotaDebito({.venta = general, .monto = 50, .fecha = QDate(2024, 5, 10)});
        // The annulled note is left out of the book, so only one ND row appears.
        AgregarNotaDebito({.venta = general, .monto = 50, .fecha = QDate(2024, 5, 11), .anulada = true});
        Ejecutar(P(), QStringLiteral("INSERT INTO NotaCréditoVenta (Venta, Fecha, Número, Control, Monto, MontoExcento) "
                                     "VALUES (?, '2024-05-20', '7', '99', 100, 0)"), {general});
        Periodo("2024-05-01", "2024-05-31");
        const auto filas = Filas(P(), QStringLiteral("SELECT Tipo, Factura, SubTotal, SumaDeAporteImpuesto, PorcRetIva, IvaRetenido, Documento "
                                                     "FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Local = 0 ORDER BY Fecha, Documento"));
        QCOMPARE(filas.size(), 3);
        QCOMPARE(filas[0].value(0).toString(), QStringLiteral("V"));
        QCOMPARE(filas[0].value(2).toDouble(), 1000.0);
        QCOMPARE(filas[0].value(4).toDouble(), 75.0);
        QCOMPARE(filas[0].value(5).toDouble(), 120.0);  // 75 % of the 160.00 tax
        QCOMPARE(filas[1].value(0).toString(), QStringLiteral("ND"));
        // The note's 50.00 of taxed amount appears as its SumaDeAporteImpuesto.
        QCOMPARE(filas[1].value(3).toDouble(), 50.0);
        QCOMPARE(filas[2].value(0).toString(), QStringLiteral("NC"));
        QCOMPARE(filas[2].value(6).toString(), QStringLiteral("7"));
        QCOMPARE(filas[2].value(1), filas[0].value(1));  // the invoice it affects
        // Four rows in all: the three general documents and the local invoice, which the Local = 0
        // filter above left out.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Parte LibroVenta Todo KALDREMO\"")).toInt(), 4);
        // Detailed sales: the lines of the period's invoices that are not annulled.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Consulta Ventas Productos Per\" WHERE Local <> 1 AND Anulada = 0")).toInt(), 1);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Consulta Ventas Productos Per\" WHERE Local = 1 AND Anulada = 0")).toInt(), 1);
        // Two lines in all, one per counted invoice, so no line of the annulled or the June
        // invoice appears.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Consulta Ventas Productos Per\"")).toInt(), 2);
    }

    // Five invoices of 2024-05-07: 0 taxed and exempt lines; 1 at rate 11 with an extra line whose
    // code is below the others; 2 with a text price; 3 with an exempt line given only as a decimal
    // quantity; 4 with no lines.
    void libroSumaComoLosTotales() {
        // The workbook's sums of each invoice are those of the invoice totals'
        // view, the tax withheld made from that view's tax, whatever the lines
        // hold: none, exempt and taxed ones, amounts that are no number, the
        // reduced rate, lines entered in another order than their codes.
        CarpetaPrueba c;
        const int gravado = AgregarProducto();
        const int exento = AgregarProducto({.exento = true});
        const QDate dia(2024, 5, 7);
        QList<int> facturas;
        facturas << AgregarFactura({.fecha = dia, .lineas = {{.producto = gravado, .kilos = 1000, .precio = 2.345},
                                                             {.producto = exento, .kilos = 500, .precio = 1.333}}});
        facturas << AgregarFactura({.fecha = dia, .alicuota = 11,
                                    .lineas = {{.producto = gravado, .kilos = 10, .precio = 0.3333},
                                               {.producto = gravado, .kilos = 10, .precio = 0.3333},
                                               {.producto = exento, .kilos = 3, .precio = 0.105}}});
        facturas << AgregarFactura({.fecha = dia, .lineas = {{.producto = gravado, .kilos = 7, .precio = 1.1}}});
        facturas << AgregarFactura({.fecha = dia, .lineas = {{.producto = gravado, .kilos = 7, .precio = 1.1}}});
        facturas << AgregarFactura({.fecha = dia});
        // Invoice 4 loses its lines, the "sum of none" case.
        Ejecutar(P(), QStringLiteral("DELETE FROM VentasDetalles WHERE Venta = ?"), {facturas[4]});
        // A price that is text rather than a number makes invoice 2's sums Null in both views.
        Ejecutar(P(), QStringLiteral("UPDATE VentasDetalles SET Precio = 'uno' WHERE Venta = ?"), {facturas[2]});
        Ejecutar(P(), QStringLiteral("INSERT INTO VentasDetalles (Venta, Producto, Cantidad, CantidadDecimal, Precio) "
                                     "VALUES (?, ?, 0, 2.5, 0.07)"), {facturas[3], exento});
        // Code -5 puts this line before the invoice's other lines in code order though it was
        // entered last.
        Ejecutar(P(), QStringLiteral("INSERT INTO VentasDetalles (Código, Venta, Producto, Cantidad, CantidadDecimal, Precio) "
                                     "VALUES (-5, ?, ?, 0, 1, 0.015)"), {facturas[1], gravado});
        // Every invoice withholds 75 %, so the withheld amount is compared for all five.
        Ejecutar(P(), QStringLiteral("UPDATE Ventas SET IVARetenido = 1, PorcRetIVA = 75"));
        Periodo("2024-05-01", "2024-05-31");
        const QString libro = QStringLiteral(
            "SELECT Factura, SubTotal, SumaDeAporteImpuesto, IvaRetenido FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Tipo = 'V'");
        // The reference figures: an invoice with no totals row counts as 0 for both sums, and the
        // withheld tax is the totals view's tax × 75 / 100 rounded to cents, with no tax counting
        // as 0.
        const QString totales = QStringLiteral(
            "SELECT v.Factura, CASE WHEN t.Código IS NULL THEN 0 ELSE t.\"Suma De PrecioTotal\" END AS s, "
            "CASE WHEN t.Código IS NULL THEN 0 ELSE t.TotalAporteImpuesto END AS b, "
            "round(ifnull(t.Impuesto, 0) * 75 / 100.0, 2) AS r "
            "FROM Ventas v LEFT JOIN \"Consulta Ventas Productos Total Act\" t ON t.Código = v.Código");
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM (%1)").arg(libro)).toInt(), facturas.size());
        // IS makes two Nulls compare equal, and the typeof test keeps an integer 0 from matching a
        // real 0.0, so each invoice's book row must match its reference in value and in type.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM (%1) l JOIN (%2) t ON t.Factura = l.Factura "
                                           "WHERE l.SubTotal IS t.s AND l.SumaDeAporteImpuesto IS t.b "
                                           "AND l.IvaRetenido IS t.r AND typeof(l.SubTotal) = typeof(t.s)")
                                .arg(libro, totales)).toInt(),
                 facturas.size());
        // The cases are the ones named: a Null sum, a sum of none, the reduced rate.
        QVERIFY(Valor(P(), QStringLiteral("SELECT SubTotal FROM (%1) WHERE Factura = (SELECT Factura FROM Ventas WHERE Código = ?)").arg(libro),
                      {facturas[2]}).isNull());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT SubTotal FROM (%1) WHERE Factura = (SELECT Factura FROM Ventas WHERE Código = ?)").arg(libro),
                       {facturas[4]}).toDouble(), 0.0);
    }

    // Each file passes the sqlite3 shell's schema dump and integrity check, every saved query runs
    // there, and an editable view accepts an update there too.
    void shellSqlite() {
        if (Sqlite3().isEmpty()) QSKIP("sqlite3 no está instalado");
        CarpetaPrueba c;
        AgregarFactura();
        AgregarNotaDebito();
        AgregarPedido();
        Periodo("2000-01-01", "2099-12-31");
        CerrarConexiones();
        // The files hold an invoice, a note and an order, so the integrity check covers rows and
        // not just the schema.
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) {
            auto [codigo, salida] = Shell(Ruta(bd), QStringLiteral(".schema\nPRAGMA integrity_check;\n"));
            QVERIFY2(codigo == 0, qPrintable(salida));
            QVERIFY2(salida.contains(QStringLiteral("ok")), qPrintable(salida));
        }
        QString entrada;
        // One count per saved query. Under -bail the first query that fails stops the shell with a
        // non-zero code.
        for (const QString& vista : ConsultasDe(BD::Principal)) entrada += QStringLiteral("SELECT count(*) FROM \"%1\";\n").arg(vista);
        auto [codigo, salida] = Shell(Ruta(BD::Principal), entrada);
        QVERIFY2(codigo == 0, qPrintable(salida));
        // One output line per view, so every query printed its count and nothing else was written.
        QCOMPARE(salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), ConsultasDe(BD::Principal).size());
        // The shell writes through an updatable view too.
        auto [c2, s2] = Shell(Ruta(BD::Principal), QStringLiteral("UPDATE \"Consulta Ventas Edición\" SET Indicador = 1;\n"
                                                                  "SELECT sum(Indicador) = count(*) FROM Ventas;\n"));
        QVERIFY2(c2 == 0, qPrintable(s2));
        // "1" means the update through the view set Indicador on every Ventas row.
        QCOMPARE(s2.trimmed(), QStringLiteral("1"));
    }

    // Runs the built program on a folder that does not exist yet, whose name contains a space,
    // then again with another revision, and checks the printed password against the stored one.
    void comandoCrearBases() {
        // The command line of the program, on an empty folder and again.
        const QString binarios = qEnvironmentVariable("HALVENDA_BINARIOS");
        const QString programa = binarios + QStringLiteral("/src/halvenda");
        // The program is found through an environment variable naming the build folder. Without
        // it, or without the program, the test is skipped.
        if (binarios.isEmpty() || !QFileInfo::exists(programa)) QSKIP("programa no encontrado");
        QTemporaryDir dir;
        const QString carpeta = dir.path() + QStringLiteral("/datos nuevos");
        QProcess p;
        p.start(programa, {QStringLiteral("--crear-bases"), carpeta});
        QVERIFY(p.waitForFinished(60000));
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(salida.contains(QStringLiteral("Supervisa")), qPrintable(salida));
        // Four files are made in the new folder.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files).size(), 4);
        const QByteArray antes = Huella(carpeta + QStringLiteral("/Base de Datos.dba"));
        p.start(programa, {QStringLiteral("--crear-bases"), carpeta, QStringLiteral("--revision"), QStringLiteral("7")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // On a second run no first account is printed, and the main file's hash shows it was not
        // rewritten despite the different revision asked for.
        QVERIFY(!QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Supervisa")));
        QCOMPARE(Huella(carpeta + QStringLiteral("/Base de Datos.dba")), antes);
        // The password printed is the one stored.
        const QString contrasena = salida.section(QStringLiteral("contraseña: "), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
        QVERIFY(!contrasena.isEmpty());
        // The stored password can only be read back when the sqlite3 shell is installed; otherwise
        // only its presence in the output is checked.
        if (!Sqlite3().isEmpty()) {
            auto [codigo, pw] = Shell(carpeta + QStringLiteral("/Base de Datos.dba"), QStringLiteral("SELECT Pasword FROM Usuarios WHERE Código = 1;\n"));
            QCOMPARE(codigo, 0);
            QCOMPARE(pw.trimmed(), contrasena);
        }
    }

    // Checks what the Semillas helpers write: dates from the fixed clock, numbering counters,
    // quantities in kilos, tickets filled from their order, invoice defaults and user rights.
    void semillas() {
        CarpetaPrueba c;
        // The fixed clock makes the order's date 2024-03-05.
        RelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        QSqlDatabase m = Conexion(BD::Modulo), p = Conexion(BD::Principal);
        const int saco = AgregarProducto({.nombre = QStringLiteral("SACO 40"), .tamanoLote = 40});
        const int granel = AgregarProducto({.nombre = QStringLiteral("GRANEL")});
        const int cliente = AgregarCliente({.nombre = QStringLiteral("PEÑA"), .inactivo = true});
        QCOMPARE(Valor(p, QStringLiteral("SELECT Inactivo FROM Clientes WHERE Código = ?"), {cliente}).toInt(), 1);

        // 20 sacks of a 40 kg product are stored as 800 kilos, as the first line's CantidadDecimal
        // shows, and an order with both sacks and bulk sets both flags.
        const int pedido = AgregarPedido({.cliente = cliente, .lineas = {Sacos(saco, 20), Granel(granel, 5000)}});
        auto o = Fila(m, QStringLiteral("SELECT Número, Fecha, TieneGranel, TieneSacos, CantidadItems, Cliente FROM PedidoCliente WHERE Código = ?"), {pedido});
        QVERIFY(o);
        QCOMPARE(o->value(0).toInt(), 1);
        QCOMPARE(o->value(1).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(o->value(2).toInt(), 1);
        QCOMPARE(o->value(3).toInt(), 1);
        QCOMPARE(o->value(4).toInt(), 2);
        QCOMPARE(o->value(5).toInt(), cliente);
        // The first order takes number 1 and the general order counter moves to 1.
        QCOMPARE(Valor(m, QStringLiteral("SELECT NúmeroPedido FROM ConfiguraciónMódulo")).toInt(), 1);
        const QVector<int> lineas = LineasDePedido(pedido);
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(Valor(m, QStringLiteral("SELECT CantidadDecimal FROM PedidoClienteDetalle WHERE Código = ?"), {lineas[0]}).toDouble(), 800.0);
        // A local order still takes the next key, but counts on NúmeroPedidoLocal, which goes from
        // 0 to 1.
        QCOMPARE(AgregarPedido({.local = true}), pedido + 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT NúmeroPedidoLocal FROM ConfiguraciónMódulo")).toInt(), 1);

        // A ticket made against the bulk line takes its client and product from the order and the
        // line.
        const int ticket = AgregarTicket({.pedido = pedido, .pedidoDetalle = lineas[1], .pesoInicial = 12000, .pesoFinal = 17000});
        auto t = Fila(m, QStringLiteral("SELECT Cliente, Producto, Número, Anulado FROM TicketRomana WHERE Código = ?"), {ticket});
        QCOMPARE(t->value(0).toInt(), cliente);
        QCOMPARE(t->value(1).toInt(), granel);
        QCOMPARE(t->value(2).toInt(), 1);
        QCOMPARE(t->value(3).toInt(), 0);

        const int factura = AgregarFactura({.cliente = cliente, .lineas = {{.producto = granel, .kilos = 5000, .precio = 2}}});
        auto v = Fila(p, QStringLiteral("SELECT ModeloFactura, Factura, Control, Alícuota FROM Ventas WHERE Código = ?"), {factura});
        // ModeloFactura holds the invoice's own code, and the first invoice and control numbers
        // are both 1.
        QCOMPARE(v->value(0).toInt(), factura);
        QCOMPARE(v->value(1).toInt(), 1);
        QCOMPARE(v->value(2).toInt(), 1);
        QCOMPARE(v->value(3).toInt(), 16);
        QCOMPARE(Valor(p, QStringLiteral("SELECT count(*) FROM VentasDetalles WHERE Venta = ?"), {factura}).toInt(), 1);

        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {QStringLiteral("mnuOperRegPed"), QStringLiteral("PuedeCobrar")}});
        // The first account takes code 1, so the first added user is 2.
        QCOMPARE(u, 2);
        // Only the two granted rights are 1 and mnuArch stays 0, giving a sum of 2.
        QCOMPARE(Valor(m, QStringLiteral("SELECT mnuOperRegPed + PuedeCobrar + mnuArch FROM Usuarios WHERE Usuario = ?"), {u}).toInt(), 2);
        const int todos = AgregarUsuario({.todos = true});
        // With every right given, mnuDespCambiarTasa is 1 while Inhabilitado stays 0, so the sum
        // is 1.
        QCOMPARE(Valor(m, QStringLiteral("SELECT mnuDespCambiarTasa + Inhabilitado FROM Usuarios WHERE Usuario = ?"), {todos}).toInt(), 1);

        // Above 1 because vendor 1 is part of the seed rows.
        QVERIFY(AgregarVendedor() > 1);
        QVERIFY(AgregarChofer() > 0);
        QVERIFY(AgregarVehiculo() > 0);
        QVERIFY(AgregarOperador() > 0);
        QVERIFY(AgregarLugar() > 0);
        QVERIFY(AgregarMaquina() > 0);
        QVERIFY(AgregarProveedor() > 0);
        QVERIFY(AgregarRecepcion() > 0);
        QVERIFY(AgregarNotaDebito({.venta = factura}) > 0);
        QVERIFY(AgregarAbono({.venta = factura, .monto = 50}) > 0);
        QVERIFY(AgregarAbonoPrevio(cliente, 25) > 0);
    }
};

// The tests run without a GUI application. The moc output is included because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(PruebaEsquema)
#include "test_esquema.moc"
