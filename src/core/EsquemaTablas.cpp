// The tables of the four files, with their indexes and triggers.
//
// Types: an AutoNumber `Código` is INTEGER PRIMARY KEY AUTOINCREMENT (a code
// is never reused); Long and Integer are INTEGER; Double is REAL; dates and
// moments are TEXT ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS"); Yes/No is INTEGER
// NOT NULL DEFAULT 0. Numbers that writers leave unset and readers add to,
// compare or count on read 0 (DEFAULT 0); a number that means "none" when it
// is empty stays NULL. No column or index declares a collation: the program
// registers its own case-blind NOCASE on its connections, and an index built
// with another NOCASE would not match it.
#include "core/Esquema.h"
#include "core/EsquemaInterno.h"

// The rights table: Código, Usuario, Nivel and the yes/no fields in the
// order of CamposPermisos().
QString TablaPermisos(int revision) {
    // Every revision's table starts with these three columns. Código is AUTOINCREMENT, so a
    // deleted row's code is never handed out again. Nivel may be NULL, while each rights field
    // added below is NOT NULL and reads 0 until set.
    QStringList columnas = {QStringLiteral("    Código INTEGER PRIMARY KEY AUTOINCREMENT"),
                            QStringLiteral("    Usuario INTEGER NOT NULL"),
                            QStringLiteral("    Nivel INTEGER DEFAULT 0")};
    // Only this list's order and the size of the revision-8 list are read here. The ten revision-8
    // names must therefore stay the last ten entries of CamposPermisos, or a revision-7 table
    // would drop the wrong columns.
    const QStringList& campos = CamposPermisos();
    // With 63 names in CamposPermisos and 10 in CamposPermisosRevision8, revision 8 or above gives
    // 63 rights columns. Any lower revision gives 63 − 10 = 53, which are indexes 0 to 52, ending
    // at PuedeReactivarPedidos.
    const int cuantos = revision >= 8 ? campos.size() : campos.size() - CamposPermisosRevision8().size();
    // Each rights field becomes a yes/no column, written as a four-space-indented line. For index
    // 0 the line is "    mnuArch INTEGER NOT NULL DEFAULT 0".
    for (int i = 0; i < cuantos; ++i) columnas << QStringLiteral("    %1 INTEGER NOT NULL DEFAULT 0").arg(campos[i]);
    // Lines are joined with a comma and a newline, so no comma follows the last column. The table
    // is named Usuarios whatever the revision, the same name as the main file's user directory,
    // and it is only ever placed in the module file.
    return QStringLiteral("CREATE TABLE Usuarios (\n%1\n)").arg(columnas.join(QStringLiteral(",\n")));
}

namespace {

// The raw literals open with a newline and end with one before the closing parenthesis. Trimming
// makes each stored statement begin with CREATE and end at its last character. Decoding as UTF-8
// keeps accented identifiers such as Código and Observación intact.
QString S(const char* texto) { return QString::fromUtf8(texto).trimmed(); }

// The report staging table; one copy in the module file and one in the main file.
const char* kUsosMultiples = R"(
CREATE TABLE UsosMúltiples (
    Código INTEGER,
    Fecha TEXT,
    Inicio TEXT,
    Final TEXT,
    Cuenta INTEGER,
    Lógico INTEGER NOT NULL DEFAULT 0,
    Registro INTEGER,
    Observación TEXT,
    CampoTexto01 TEXT, CampoTexto02 TEXT, CampoTexto03 TEXT, CampoTexto04 TEXT,
    CampoTexto05 TEXT, CampoTexto06 TEXT, CampoTexto07 TEXT, CampoTexto08 TEXT,
    CampoTexto09 TEXT, CampoTexto10 TEXT, CampoTexto11 TEXT,
    CampoTextoEsp01 TEXT, CampoTextoEsp02 TEXT, CampoTextoEsp03 TEXT, CampoTextoEsp04 TEXT,
    CampoTextoEsp05 TEXT, CampoTextoEsp06 TEXT, CampoTextoEsp07 TEXT, CampoTextoEsp08 TEXT,
    CampoTextoEsp09 TEXT, CampoTextoEsp30 TEXT,
    EncabezadoTexto01 TEXT, EncabezadoTexto02 TEXT, EncabezadoTexto03 TEXT, EncabezadoTexto04 TEXT,
    EncabezadoTexto05 TEXT, EncabezadoTexto06 TEXT, EncabezadoTexto07 TEXT, EncabezadoTexto08 TEXT,
    EncabezadoTexto09 TEXT, EncabezadoTexto10 TEXT, EncabezadoTexto11 TEXT,
    Doble01 REAL, Doble02 REAL, Doble03 REAL, Doble04 REAL, Doble05 REAL,
    Doble06 REAL, Doble07 REAL, Doble08 REAL, Doble09 REAL, Doble10 REAL
))";

// The key is EncabezadoTexto11 first, then Código, so a read that picks one EncabezadoTexto11
// value gets its rows already in Código order. The table itself has no primary key, so this index
// is its only ordering.
const char* kIndiceUsosMultiples = R"(
CREATE INDEX UsosMúltiples_Reporte ON UsosMúltiples (EncabezadoTexto11, Código))";

// The layout steps a file has (PasosEsquema.h), one row per step done; in
// the main and the module file.
const char* kPasosEsquema = R"(
CREATE TABLE PasosEsquema (
    Paso INTEGER PRIMARY KEY,
    Descripción TEXT,
    Momento TEXT
))";

// The rows of a document table whose `Fecha` no period can place (missing,
// not text, or not a day "YYYY-MM-DD" at its start), keyed by `Código`. A
// statement reads through it when its WHERE holds kSinFechaVálida over the
// same column, word for word. `columnas` are the index's key: the order the
// reads name those rows in.
QString SinFecha(const QString& indice, const QString& tabla, const QString& columnas) {
    // The four-argument arg fills %1 to %4 in one pass. For example, ("Ventas_SinFecha", "Ventas",
    // "Factura, Control") gives "CREATE INDEX Ventas_SinFecha ON Ventas (Factura, Control) WHERE
    // …", followed by the condition built for the column Fecha. SQLite uses a partial index only
    // when a query's WHERE implies this condition, which is why readers must repeat it exactly.
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3) WHERE %4").arg(indice, tabla, columnas, CondicionSinFechaValida(QStringLiteral("Fecha")));
}

// A settings table holds exactly one row: a second row is refused.
QString UnaFila(const QString& tabla) {
    // The single %1 fills every occurrence: the quoted trigger name, the table, the count and the
    // message. The trigger name is quoted because it contains spaces. The check runs before each
    // inserted row, so an empty table accepts its first row and any later insert aborts the
    // statement. UPDATE is not watched, so the one row can be edited freely.
    return QStringLiteral("CREATE TRIGGER \"%1 una fila\" BEFORE INSERT ON %1\n"
                          "WHEN (SELECT count(*) FROM %1) > 0\n"
                          "BEGIN SELECT RAISE(ABORT, 'La tabla %1 admite una sola fila.'); END")
        .arg(tabla);
}

// Suppliers of goods and the two sister tables share one layout.
QString TablaProveedores(const char* nombre) {
    // The three supplier tables use this one layout and differ only by name. A column added here
    // appears in all three at once. Per the header rule, Yes/No columns are NOT NULL DEFAULT 0,
    // while TipoContribuyente is nullable with a default of 0.
    return QStringLiteral(R"(CREATE TABLE %1 (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    RIF TEXT,
    Nit TEXT,
    Teléfono TEXT,
    Dirección TEXT,
    Email TEXT,
    Contacto TEXT,
    COD_PROV TEXT,
    CampoAux01 TEXT, CampoAux02 TEXT, CampoAux03 TEXT, CampoAux04 TEXT, CampoAux05 TEXT,
    CuentaContable TEXT,
    NombreReal TEXT,
    JurídicoNatural INTEGER NOT NULL DEFAULT 0,
    DomiciliadoResidente INTEGER NOT NULL DEFAULT 0,
    TipoContribuyente INTEGER DEFAULT 0,
    Indicador INTEGER NOT NULL DEFAULT 0,
    Inactivo INTEGER NOT NULL DEFAULT 0
))")
        .arg(QString::fromUtf8(nombre));
}

// Builds every layout statement of the four files in one list. A table's indexes and triggers are
// pushed right after it, so the list order puts each table ahead of anything built on it. Nothing
// is executed here. Each entry records the target file, its revision, a table name or an empty
// one, the SQL text and, for some entries, a layout-step number.
std::vector<SentenciaEsquema> Construir() {
    // Short names for the four target files: module, main, audit and workstation.
    const BD M = BD::Modulo, P = BD::Principal, A = BD::Auditoria, T = BD::Temporal;
    // Filled in call order, and returned as the single list SentenciasTablas caches.
    std::vector<SentenciaEsquema> s;
    // A table entry carries its table name, so the same name can appear in two files, as Usuarios,
    // UsosMúltiples and PasosEsquema do, each under its own BD.
    auto tabla = [&](BD bd, int rev, const QString& nombre, const QString& sql) { s.push_back({bd, rev, nombre, sql}); };
    // An index or trigger entry carries an empty name, so any lookup by table name skips it.
    auto otra = [&](BD bd, int rev, const QString& sql) { s.push_back({bd, rev, QString(), sql}); };
    // An index the layout gained after revision 8: made by its layout step
    // (PasosEsquema.cpp), in a new file as in an old one.
    auto dePaso = [&](BD bd, int paso, const QString& sql) { s.push_back({bd, 7, QString(), sql, paso}); };

    // ---------------------------------------------------------------- module file

    tabla(M, 7, QStringLiteral("PedidoCliente"), S(R"(
CREATE TABLE PedidoCliente (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Número INTEGER DEFAULT 0,
    Local INTEGER NOT NULL DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Fecha TEXT,
    Observación TEXT,
    ElaboradoEl TEXT,
    Usuario INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    CantidadItems INTEGER DEFAULT 0,
    TieneGranel INTEGER NOT NULL DEFAULT 0,
    TieneSacos INTEGER NOT NULL DEFAULT 0,
    TotalBs REAL DEFAULT 0,
    TotalDollar REAL DEFAULT 0,
    TicketRomana INTEGER DEFAULT 0,
    ClienteAnterior INTEGER DEFAULT 0,
    FechaAnterior TEXT,
    ModificadoEl TEXT,
    UsuarioModificado INTEGER DEFAULT 0,
    Anulado INTEGER NOT NULL DEFAULT 0,
    Autorizado INTEGER NOT NULL DEFAULT 0,
    UsuarioAutorización INTEGER DEFAULT 0,
    FechaAutorización TEXT,
    HoraAutorización TEXT,
    FechaCargar TEXT,
    Chofer INTEGER DEFAULT 0,
    Vehiculo INTEGER DEFAULT 0,
    PesoInicial REAL DEFAULT 0,
    PesoFinal REAL DEFAULT 0,
    HoraInicial TEXT,
    HoraFinal TEXT,
    GuiaTraslado TEXT,
    ContadorItemPesado INTEGER DEFAULT 0,
    NúmeroControlPesado INTEGER DEFAULT 0,
    PesadoGranel INTEGER NOT NULL DEFAULT 0,
    PesadoSacos INTEGER NOT NULL DEFAULT 0,
    Pesado INTEGER NOT NULL DEFAULT 0,
    NoImprimir INTEGER NOT NULL DEFAULT 0,
    Diferencia REAL DEFAULT 0,
    ObservaciónDiferencia TEXT,
    UsuarioAutorizadorDiferencia INTEGER,
    Facturado INTEGER NOT NULL DEFAULT 0,
    Venta INTEGER DEFAULT 0,
    VentaSecundaria INTEGER
))"));
    // A plain, non-unique index by date. The unique index below covers only non-annulled orders
    // and is keyed by series first, so it cannot serve a lookup by date.
    otra(M, 7, S("CREATE INDEX PedidoCliente_Fecha ON PedidoCliente (Fecha)"));
    // This index covers every row, annulled ones included. It serves lookups by number alone,
    // which the (Local, Número) unique index does not key first.
    otra(M, 7, S("CREATE INDEX PedidoCliente_Número ON PedidoCliente (Número)"));
    // One active order per number of each series.
    dePaso(M, 9, S("CREATE UNIQUE INDEX PedidoCliente_NúmeroActivo ON PedidoCliente (Local, Número) WHERE Anulado = 0"));
    // Orders are looked up by client through this index. Cliente defaults to 0, so orders saved
    // without a client all share the key 0.
    otra(M, 7, S("CREATE INDEX PedidoCliente_Cliente ON PedidoCliente (Cliente)"));

    // Order lines. Pedido holds an order's Código, but no column declares a foreign key, so the
    // file neither checks that the order exists nor deletes lines with it.
    tabla(M, 7, QStringLiteral("PedidoClienteDetalle"), S(R"(
CREATE TABLE PedidoClienteDetalle (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Pedido INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Cantidad INTEGER DEFAULT 0,
    CantidadDecimal REAL DEFAULT 0,
    DetalleVenta INTEGER DEFAULT 0,
    Posición INTEGER DEFAULT 0,
    CódigoVenta INTEGER DEFAULT 0
))"));
    // Gathers an order's lines by its Código. Lines left with the default Pedido 0 are all grouped
    // under 0.
    otra(M, 7, S("CREATE INDEX PedidoClienteDetalle_Pedido ON PedidoClienteDetalle (Pedido)"));

    // Weighbridge tickets. A ticket can point at an order or a reception, and their lines, through
    // the four link columns. Those columns read 0 when unset, never NULL, so "no link" is the
    // value 0.
    tabla(M, 7, QStringLiteral("TicketRomana"), S(R"(
CREATE TABLE TicketRomana (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Número INTEGER DEFAULT 0,
    Fecha TEXT,
    Cliente INTEGER DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Chofer INTEGER DEFAULT 0,
    Vehiculo INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Operador INTEGER DEFAULT 0,
    PesoInicial REAL DEFAULT 0,
    PesoFinal REAL DEFAULT 0,
    HoraEntrada TEXT,
    HoraSalida TEXT,
    Usuario INTEGER DEFAULT 0,
    Pedido INTEGER DEFAULT 0,
    PedidoDetalle INTEGER DEFAULT 0,
    Recepción INTEGER DEFAULT 0,
    RecepciónDetalle INTEGER DEFAULT 0,
    Local INTEGER NOT NULL DEFAULT 0,
    Anulado INTEGER NOT NULL DEFAULT 0
))"));
    // Tickets by date.
    otra(M, 7, S("CREATE INDEX TicketRomana_Fecha ON TicketRomana (Fecha)"));
    // One index per link column, so a ticket can be found from the order, the order line or the
    // reception that refers to it.
    otra(M, 7, S("CREATE INDEX TicketRomana_Pedido ON TicketRomana (Pedido)"));
    // Finds the ticket of a single order line.
    otra(M, 7, S("CREATE INDEX TicketRomana_PedidoDetalle ON TicketRomana (PedidoDetalle)"));
    // Finds the ticket of a reception.
    otra(M, 7, S("CREATE INDEX TicketRomana_Recepción ON TicketRomana (Recepción)"));
    // Numbering looks a proposed ticket number up before taking it.
    dePaso(M, 11, S("CREATE INDEX TicketRomana_Número ON TicketRomana (Número)"));

    // Goods receptions. Their Número gains its index only in layout step 11, made by dePaso below.
    tabla(M, 7, QStringLiteral("Recepciones"), S(R"(
CREATE TABLE Recepciones (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Número INTEGER DEFAULT 0,
    Fecha TEXT,
    Tipo INTEGER DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Entrada INTEGER DEFAULT 0,
    Chofer INTEGER DEFAULT 0,
    Vehículo INTEGER DEFAULT 0,
    Lugar INTEGER DEFAULT 0,
    PesoExt INTEGER DEFAULT 0,
    GuiaTraslado TEXT,
    PesoInicial REAL DEFAULT 0,
    PesoFinal REAL DEFAULT 0,
    FechaInicial TEXT,
    FechaFinal TEXT,
    TicketRomana INTEGER DEFAULT 0,
    Unidades INTEGER DEFAULT 0,
    Anulado INTEGER NOT NULL DEFAULT 0,
    Usuario INTEGER DEFAULT 0
))"));
    // Receptions by date.
    otra(M, 7, S("CREATE INDEX Recepciones_Fecha ON Recepciones (Fecha)"));
    // The step-11 index is tagged revision 7 like every dePaso entry. It is made by its step in a
    // new file and in an old one alike.
    dePaso(M, 11, S("CREATE INDEX Recepciones_Número ON Recepciones (Número)"));

    // Reception lines. They point at their reception through Recepción and mirror
    // PedidoClienteDetalle column for column, with DetalleCompra in place of DetalleVenta.
    tabla(M, 7, QStringLiteral("RecepcionesDetalle"), S(R"(
CREATE TABLE RecepcionesDetalle (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Recepción INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Cantidad INTEGER DEFAULT 0,
    CantidadDecimal REAL DEFAULT 0,
    DetalleCompra INTEGER DEFAULT 0,
    Posición INTEGER DEFAULT 0,
    CódigoVenta INTEGER DEFAULT 0
))"));
    // Gathers a reception's lines.
    otra(M, 7, S("CREATE INDEX RecepcionesDetalle_Recepción ON RecepcionesDetalle (Recepción)"));

    // Production runs. MomentoInicial and MomentoFinal are moments stored as "YYYY-MM-DD HH:MM:SS"
    // text, per the header.
    tabla(M, 7, QStringLiteral("Producción"), S(R"(
CREATE TABLE Producción (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER DEFAULT 0,
    Fecha TEXT,
    Entrada INTEGER DEFAULT 0,
    Orden TEXT,
    MomentoInicial TEXT,
    MomentoFinal TEXT,
    Operador INTEGER DEFAULT 0,
    Lugar INTEGER DEFAULT 0,
    Máquina INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Cantidad INTEGER DEFAULT 0,
    CantidadDecimal REAL DEFAULT 0,
    Unidades INTEGER DEFAULT 0
))"));
    // Production by date.
    otra(M, 7, S("CREATE INDEX Producción_Fecha ON Producción (Fecha)"));

    // `Metodo` empty means the scale was never configured.
    tabla(M, 7, QStringLiteral("ConfiguraciónMódulo"), S(R"(
CREATE TABLE ConfiguraciónMódulo (
    NúmeroPedido INTEGER DEFAULT 0,
    NúmeroPedidoLocal INTEGER DEFAULT 0,
    NúmeroTicketRomana INTEGER DEFAULT 0,
    NúmeroTicketRomanaLocal INTEGER DEFAULT 0,
    NúmeroControlPesado INTEGER DEFAULT 0,
    NúmeroControlPesadoLocal INTEGER DEFAULT 0,
    NúmeroRecepción INTEGER DEFAULT 0,
    Puerto INTEGER,
    Metodo INTEGER,
    Baudios INTEGER,
    BitDatos INTEGER,
    BitParada INTEGER,
    Paridad TEXT,
    Actualización INTEGER DEFAULT 0
))"));
    // With no Código column, the module's settings are identified only by being the single row
    // this trigger allows. A writer must update that row, because a second INSERT aborts.
    otra(M, 7, UnaFila(QStringLiteral("ConfiguraciónMódulo")));

    // Rights: built from CamposPermisos(); at most one row per user. A
    // revision-7 file leaves out the last ten fields.
    tabla(M, 7, QStringLiteral("Usuarios"), TablaPermisos(8));
    // Enforces the one-row-per-user rule. A second rights row for the same Usuario fails the
    // insert. Because Usuario is NOT NULL, no NULL rows can slip past the uniqueness check.
    otra(M, 7, S("CREATE UNIQUE INDEX Usuarios_Usuario ON Usuarios (Usuario)"));

    // The drivers, operators, vehicles, places and machines tables below are small code-keyed
    // lists with AUTOINCREMENT codes and no indexes.
    tabla(M, 7, QStringLiteral("Choferes"), S(R"(
CREATE TABLE Choferes (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Cédula TEXT,
    Teléfono TEXT,
    Email TEXT
))"));
    // Same layout as Choferes.
    tabla(M, 7, QStringLiteral("Operador"), S(R"(
CREATE TABLE Operador (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Cédula TEXT,
    Teléfono TEXT,
    Email TEXT
))"));
    // Año may be NULL for an unknown year. Capacidad reads 0 when unset.
    tabla(M, 7, QStringLiteral("Vehículos"), S(R"(
CREATE TABLE Vehículos (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Placas TEXT,
    Tipo TEXT,
    Marca TEXT,
    Modelo TEXT,
    Año INTEGER,
    Color TEXT,
    Capacidad INTEGER DEFAULT 0
))"));
    // Places, referred to by the Lugar columns of Recepciones and Producción.
    tabla(M, 7, QStringLiteral("Lugares"), S(R"(
CREATE TABLE Lugares (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Observación TEXT
))"));
    // Machines, referred to by Producción.Máquina.
    tabla(M, 7, QStringLiteral("Máquinas"), S(R"(
CREATE TABLE Máquinas (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Observación TEXT
))"));

    // The same constant as the main file's copy below, so both files get exactly the same table
    // and index text.
    tabla(M, 7, QStringLiteral("UsosMúltiples"), S(kUsosMultiples));
    // The staging table's only index.
    otra(M, 7, S(kIndiceUsosMultiples));

    // Paso is an INTEGER PRIMARY KEY without AUTOINCREMENT. The step number itself is the row key,
    // so recording the same step twice fails with a duplicate-key error.
    tabla(M, 7, QStringLiteral("PasosEsquema"), S(kPasosEsquema));

    // Exchange-rate history, the one module table tagged revision 8. Each row records who set a
    // Tasa and at what Momento.
    tabla(M, 8, QStringLiteral("HistoricoTasasUSD"), S(R"(
CREATE TABLE HistoricoTasasUSD (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER,
    Tasa REAL,
    Momento TEXT
))"));

    // The two-file writes this program began and has not finished
    // (ReparacionArranque.h): written only by the program, made by its
    // layout step.
    s.push_back({M, 7, QStringLiteral("EscriturasEnCurso"), S(R"(
CREATE TABLE EscriturasEnCurso (
    Código INTEGER PRIMARY KEY,
    Clase INTEGER NOT NULL,
    Registro INTEGER NOT NULL,
    Valor INTEGER,
    Anterior INTEGER,
    Momento TEXT
))"), 14});

    // ---------------------------------------------------------------- main file

    // User directory: names and passwords. Codes are given by the company.
    tabla(P, 7, QStringLiteral("Usuarios"), S(R"(
CREATE TABLE Usuarios (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    Pasword TEXT,
    NegarAgregar INTEGER NOT NULL DEFAULT 0,
    NegarModificar INTEGER NOT NULL DEFAULT 0,
    NegarEliminar INTEGER NOT NULL DEFAULT 0
))"));

    // Unlike the main file's Usuarios and Productos, clients get AUTOINCREMENT codes. Vendedor,
    // TipoPago, PrecioPorDefecto, Zona and Grupo are nullable with no default, so NULL means
    // "none" for each.
    tabla(P, 7, QStringLiteral("Clientes"), S(R"(
CREATE TABLE Clientes (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    RIF TEXT,
    Nit TEXT,
    Teléfono TEXT,
    Dirección TEXT,
    Email TEXT,
    Contacto TEXT,
    TeléfonoContacto TEXT,
    CargoContacto TEXT,
    PagWeb TEXT,
    COD_CLI TEXT,
    Inactivo INTEGER NOT NULL DEFAULT 0,
    Vendedor INTEGER,
    TipoPago INTEGER,
    PrecioPorDefecto INTEGER,
    Zona INTEGER,
    Grupo INTEGER,
    PorcentDesc01 REAL DEFAULT 0,
    PorcentDesc02 REAL DEFAULT 0,
    PorcentDesc03 REAL DEFAULT 0,
    MontoLímiteCrédito REAL DEFAULT 0,
    CantidadFacturasCredito INTEGER DEFAULT 0,
    NombreReal TEXT,
    CampoAux01 TEXT, CampoAux02 TEXT, CampoAux03 TEXT, CampoAux04 TEXT, CampoAux05 TEXT,
    CampoAux06 TEXT, CampoAux07 TEXT, CampoAux08 TEXT, CampoAux09 TEXT, CampoAux10 TEXT,
    BloqueoVendedor INTEGER NOT NULL DEFAULT 0,
    Mayorista INTEGER NOT NULL DEFAULT 0,
    CompraAlCosto INTEGER NOT NULL DEFAULT 0,
    VIP INTEGER NOT NULL DEFAULT 0,
    JurídicoNatural INTEGER NOT NULL DEFAULT 0,
    DomiciliadoResidente INTEGER NOT NULL DEFAULT 0,
    TipoContribuyente INTEGER DEFAULT 0,
    FechaCumpleanos TEXT,
    FechaRegistro TEXT,
    Indicador INTEGER NOT NULL DEFAULT 0
))"));
    // Clients by name. No collation is declared, so per the header this index follows the
    // connection's registered NOCASE only where a query names that collation itself.
    otra(P, 7, S("CREATE INDEX Clientes_Nombre ON Clientes (Nombre)"));
    // A partial index holding only flagged clients. Rows at the default Indicador 0 take no space
    // in it. A query uses it only when its WHERE implies Indicador <> 0.
    otra(P, 7, S("CREATE INDEX Clientes_Indicador ON Clientes (Indicador) WHERE Indicador <> 0"));

    // Products are coded by the company; their lookup names come from the
    // category, subcategory and unit tables below.
    tabla(P, 7, QStringLiteral("Productos"), S(R"(
CREATE TABLE Productos (
    Código INTEGER PRIMARY KEY,
    COD_PROD TEXT,
    Nombre TEXT,
    Categoría INTEGER,
    SubCategoría01 INTEGER,
    Unidad INTEGER,
    Foto1 TEXT,
    TamañoLote REAL DEFAULT 0,
    Inhabilitado INTEGER NOT NULL DEFAULT 0,
    ExcentoImpuesto INTEGER NOT NULL DEFAULT 0,
    Marca01 INTEGER NOT NULL DEFAULT 0,
    Importado INTEGER NOT NULL DEFAULT 0,
    CostoPrevisto REAL DEFAULT 0,
    Costo2 REAL DEFAULT 0,
    Costo3 REAL DEFAULT 0,
    PrecioSugerido REAL DEFAULT 0,
    PrecioSugeridoAdic001 REAL DEFAULT 0,
    PrecioSugeridoAdic002 REAL DEFAULT 0,
    PrecioSugeridoAdic003 REAL DEFAULT 0,
    PrecioSugeridoAdic004 REAL DEFAULT 0,
    PrecioADollar REAL DEFAULT 0,
    PrecioADollarAdic01 REAL DEFAULT 0,
    PrecioADollarAdic02 REAL DEFAULT 0,
    PrecioADollarAdic03 REAL DEFAULT 0,
    PrecioADollarAdic04 REAL DEFAULT 0,
    ModificadoEl TEXT
))"));
    // Products by name.
    otra(P, 7, S("CREATE INDEX Productos_Nombre ON Productos (Nombre)"));
    // Category, subcategory and unit codes are given rather than generated, like the products that
    // point at them.
    tabla(P, 7, QStringLiteral("CategoríasProductos"), S(R"(
CREATE TABLE CategoríasProductos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
))"));
    // Subcategories, referred to by Productos.SubCategoría01.
    tabla(P, 7, QStringLiteral("SubCategoríasProductos"), S(R"(
CREATE TABLE SubCategoríasProductos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
))"));
    // Units, referred to by Productos.Unidad.
    tabla(P, 7, QStringLiteral("UnidadesProductos"), S(R"(
CREATE TABLE UnidadesProductos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
))"));

    // The name is passed twice, once as the entry's name and once into the layout. The two must
    // match, or a lookup by name would find a table the SQL never made.
    tabla(P, 7, QStringLiteral("Proveedores"), TablaProveedores("Proveedores"));
    // Each supplier table gets its own flagged-rows partial index, built the same way as
    // Clientes_Indicador.
    otra(P, 7, S("CREATE INDEX Proveedores_Indicador ON Proveedores (Indicador) WHERE Indicador <> 0"));
    // Suppliers of inputs, same layout.
    tabla(P, 7, QStringLiteral("ProveedoresInsumos"), TablaProveedores("ProveedoresInsumos"));
    // Flagged rows of ProveedoresInsumos only.
    otra(P, 7, S("CREATE INDEX ProveedoresInsumos_Indicador ON ProveedoresInsumos (Indicador) WHERE Indicador <> 0"));
    // Suppliers of services, same layout. GastosFijos refers to these through ProveedorServicios.
    tabla(P, 7, QStringLiteral("ProveedoresServicios"), TablaProveedores("ProveedoresServicios"));
    // Flagged rows of ProveedoresServicios only.
    otra(P, 7, S("CREATE INDEX ProveedoresServicios_Indicador ON ProveedoresServicios (Indicador) WHERE Indicador <> 0"));

    // Salespeople, coded by hand. Inhabilitado is the yes/no that marks one as disabled.
    tabla(P, 7, QStringLiteral("Vendedor"), S(R"(
CREATE TABLE Vendedor (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    COD_VEND TEXT,
    Inhabilitado INTEGER NOT NULL DEFAULT 0
))"));
    // Payment terms. DuraciónDías reads 0 when unset.
    tabla(P, 7, QStringLiteral("Formas_Pago"), S(R"(
CREATE TABLE Formas_Pago (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    DuraciónDías INTEGER DEFAULT 0
))"));
    // Zones referred to by Clientes.Zona.
    tabla(P, 7, QStringLiteral("Zonas"), S(R"(
CREATE TABLE Zonas (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
))"));
    // Client groups referred to by Clientes.Grupo.
    tabla(P, 7, QStringLiteral("GruposClientes"), S(R"(
CREATE TABLE GruposClientes (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
))"));

    // The main settings, one row with no key. The two copy counts default to 1, not 0. The two
    // Delay columns are TEXT defaulting to the string '0', not a number.
    tabla(P, 7, QStringLiteral("Configuración"), S(R"(
CREATE TABLE Configuración (
    NúmeroGeneralFactura INTEGER DEFAULT 0,
    NúmeroGeneralFacturaControl INTEGER DEFAULT 0,
    NúmeroLocalFactura INTEGER DEFAULT 0,
    NúmeroLocalFacturaControl INTEGER DEFAULT 0,
    IVAdefecto INTEGER DEFAULT 0,
    TasaMonedaEspecial REAL DEFAULT 0,
    Inicio TEXT,
    Final TEXT,
    BrincoNC INTEGER DEFAULT 0,
    BrincoND INTEGER DEFAULT 0,
    CopiasFacturaGeneral INTEGER DEFAULT 1,
    CopiasFacturalocal INTEGER DEFAULT 1,
    DelayPosteriorFactGen TEXT DEFAULT '0',
    DelayAnteriorFactGen TEXT DEFAULT '0',
    VerCantidad INTEGER NOT NULL DEFAULT 0,
    VerCantidadDecimal INTEGER NOT NULL DEFAULT 0,
    UsarImpresiónFacturaInt INTEGER NOT NULL DEFAULT 0
))"));
    // Guards the main settings so they keep a single row.
    otra(P, 7, UnaFila(QStringLiteral("Configuración")));

    // Stock entries. RegistroAux01 to RegistroAux03 and CódigoSincronización read 0 when unset, so
    // unlinked rows share the key 0 in the indexes below.
    tabla(P, 7, QStringLiteral("Entrada"), S(R"(
CREATE TABLE Entrada (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER DEFAULT 0,
    Fecha TEXT,
    Cantidad INTEGER DEFAULT 0,
    CantidadDecimal REAL DEFAULT 0,
    Observación TEXT,
    Almacén INTEGER DEFAULT 0,
    RegistroAux01 INTEGER DEFAULT 0,
    RegistroAux02 INTEGER DEFAULT 0,
    RegistroAux03 INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    FechaProducción TEXT,
    CódigoSincronización INTEGER DEFAULT 0,
    CampoTextoAux03 TEXT
))"));
    // Entries looked up by their RegistroAux01 link.
    otra(P, 7, S("CREATE INDEX Entrada_RegistroAux01 ON Entrada (RegistroAux01)"));
    // Entries looked up by synchronisation code.
    otra(P, 7, S("CREATE INDEX Entrada_CódigoSincronización ON Entrada (CódigoSincronización)"));
    // The start-up check reads the stock entries of its last days.
    dePaso(P, 13, S("CREATE INDEX Entrada_Fecha ON Entrada (Fecha)"));

    // Tables of the company's other programs, looked at before a deletion.
    tabla(P, 7, QStringLiteral("Compras"), S(R"(
CREATE TABLE Compras (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Proveedor INTEGER
))"));
    // Each of these tables holds only Código and the one reference column. Its index lets a single
    // lookup tell whether a supplier or client still appears there.
    otra(P, 7, S("CREATE INDEX Compras_Proveedor ON Compras (Proveedor)"));
    // Same shape: a code and the supplier it names.
    tabla(P, 7, QStringLiteral("MantenimientoActivos"), S(R"(
CREATE TABLE MantenimientoActivos (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Proveedor INTEGER
))"));
    // Supplier lookup for maintenance records.
    otra(P, 7, S("CREATE INDEX MantenimientoActivos_Proveedor ON MantenimientoActivos (Proveedor)"));
    // Same shape for operating costs.
    tabla(P, 7, QStringLiteral("CostosOperación"), S(R"(
CREATE TABLE CostosOperación (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Proveedor INTEGER
))"));
    // Supplier lookup for operating costs.
    otra(P, 7, S("CREATE INDEX CostosOperación_Proveedor ON CostosOperación (Proveedor)"));
    // Here the reference is to ProveedoresServicios, not Proveedores.
    tabla(P, 7, QStringLiteral("GastosFijos"), S(R"(
CREATE TABLE GastosFijos (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    ProveedorServicios INTEGER
))"));
    // Service-supplier lookup for fixed expenses.
    otra(P, 7, S("CREATE INDEX GastosFijos_ProveedorServicios ON GastosFijos (ProveedorServicios)"));
    // The client side: delivery notes name a client.
    tabla(P, 7, QStringLiteral("NotasEntrega"), S(R"(
CREATE TABLE NotasEntrega (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER
))"));
    // Client lookup for delivery notes.
    otra(P, 7, S("CREATE INDEX NotasEntrega_Cliente ON NotasEntrega (Cliente)"));
    // Quotes also name a client.
    tabla(P, 7, QStringLiteral("Presupuesto"), S(R"(
CREATE TABLE Presupuesto (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER
))"));
    // Client lookup for quotes.
    otra(P, 7, S("CREATE INDEX Presupuesto_Cliente ON Presupuesto (Cliente)"));

    // Sales and receivables.
    tabla(P, 7, QStringLiteral("Ventas"), S(R"(
CREATE TABLE Ventas (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    ModeloFactura INTEGER DEFAULT 0,
    Factura INTEGER DEFAULT 0,
    Control INTEGER DEFAULT 0,
    Local INTEGER NOT NULL DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Fecha TEXT,
    Hora TEXT,
    FechaElaboración TEXT,
    ORD_COMP TEXT,
    CampoTextoAdic01 TEXT,
    CampoTextoAdic02 TEXT,
    CampoTextoAdic03 TEXT,
    CampoTextoAdic04 TEXT,
    CampoTextoAdic05 TEXT,
    CódigoSincronización INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    FormaPago INTEGER DEFAULT 0,
    Alícuota INTEGER DEFAULT 0,
    Cancelada INTEGER NOT NULL DEFAULT 0,
    FechaCancelación TEXT,
    Anulada INTEGER NOT NULL DEFAULT 0,
    Impresa INTEGER NOT NULL DEFAULT 0,
    Imprimir INTEGER NOT NULL DEFAULT 0,
    Indicador INTEGER NOT NULL DEFAULT 0,
    IVARetenido INTEGER NOT NULL DEFAULT 0,
    PorcRetIVA REAL DEFAULT 0,
    Comprobante TEXT,
    FechaComprobante TEXT,
    FechaComprobanteLibro TEXT,
    Observación TEXT,
    MontoEnDollar REAL DEFAULT 0,
    PlantillaAuxiliar INTEGER NOT NULL DEFAULT 0,
    TotalEnLetras TEXT,
    Cheque TEXT,
    Descuento01 REAL DEFAULT 0,
    Descuento02 REAL DEFAULT 0,
    Descuento03 REAL DEFAULT 0,
    Desc01 REAL DEFAULT 0,
    Desc02 REAL DEFAULT 0,
    Desc03 REAL DEFAULT 0,
    TipoMoneda INTEGER DEFAULT 0,
    NotaEntrega TEXT,
    NúmeroZ INTEGER DEFAULT 0,
    MáquinaFiscal INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    PagadaEmpleado INTEGER NOT NULL DEFAULT 0,
    ReciboComisión INTEGER DEFAULT 0,
    PagadaEmpleadoComisProd INTEGER NOT NULL DEFAULT 0,
    ReciboComisiónComisProd INTEGER DEFAULT 0,
    Planilla TEXT,
    Expediente TEXT,
    DespachoAutorizado INTEGER NOT NULL DEFAULT 0,
    DespachoRealizado INTEGER NOT NULL DEFAULT 0,
    DespachoFecha TEXT,
    FormaEnvío TEXT,
    Grupo TEXT,
    Cortesía INTEGER NOT NULL DEFAULT 0,
    Especial INTEGER NOT NULL DEFAULT 0
))"));
    // Invoices of a client.
    otra(P, 7, S("CREATE INDEX Ventas_Cliente ON Ventas (Cliente)"));
    // Invoices by invoice model.
    otra(P, 7, S("CREATE INDEX Ventas_ModeloFactura ON Ventas (ModeloFactura)"));
    // Invoices by date. The period reads go through this index, while rows with no valid date are
    // served by Ventas_SinFecha.
    otra(P, 7, S("CREATE INDEX Ventas_Fecha ON Ventas (Fecha)"));
    // Invoices by synchronisation code.
    otra(P, 7, S("CREATE INDEX Ventas_CódigoSincronización ON Ventas (CódigoSincronización)"));
    // Flagged invoices only, like the other Indicador partial indexes.
    otra(P, 7, S("CREATE INDEX Ventas_Indicador ON Ventas (Indicador) WHERE Indicador <> 0"));
    // Invoicing looks up the next free number and the control number among all invoices.
    dePaso(P, 10, S("CREATE INDEX Ventas_Factura ON Ventas (Factura)"));
    // Made by step 10 together with Ventas_Factura, so both number lookups arrive in the same
    // step.
    dePaso(P, 10, S("CREATE INDEX Ventas_Control ON Ventas (Control)"));
    // The documents whose date no period can place, named by the invoice
    // lists and the sales ledger: an index of those rows alone, so naming
    // them reads only them.
    dePaso(P, 13, SinFecha(QStringLiteral("Ventas_SinFecha"), QStringLiteral("Ventas"), QStringLiteral("Factura, Control")));
    // The documents open at a date (report 31): not paid off (no day of
    // payment) or paid off on or after it; the same for debit notes.
    dePaso(P, 15, S("CREATE INDEX Ventas_FechaCancelación ON Ventas (FechaCancelación)"));
    // The invoices the receivables summary and detail sum: not annulled, and
    // not marked paid or with a mark that cannot be trusted (not 1, or 1
    // without the day it was paid). It holds the open invoices, not the
    // files' history.
    dePaso(P, 18, S("CREATE INDEX Ventas_PorCobrar ON Ventas (Fecha) "
                    "WHERE (Cancelada IS NOT 1 OR FechaCancelación IS NULL) AND Anulada = 0"));

    // Invoice lines; `Precio` is per kilogram.
    tabla(P, 7, QStringLiteral("VentasDetalles"), S(R"(
CREATE TABLE VentasDetalles (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Venta INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Cantidad INTEGER DEFAULT 0,
    CantidadDecimal REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    PrecioDollar REAL DEFAULT 0,
    Ordenar INTEGER DEFAULT 0,
    NoMostrarEnFactura INTEGER NOT NULL DEFAULT 0,
    PorcentTerceros REAL DEFAULT 0,
    Almacén INTEGER DEFAULT 0,
    CódigoSincronización INTEGER DEFAULT 0,
    TipoPrecio INTEGER DEFAULT 0,
    Especificación TEXT,
    MarcaEspecial INTEGER NOT NULL DEFAULT 0,
    MarcaEspecial2 INTEGER NOT NULL DEFAULT 0,
    MarcaEspecial3 INTEGER NOT NULL DEFAULT 0,
    ComponenteDe INTEGER DEFAULT 0,
    DescuentoDetalle REAL DEFAULT 0,
    Serial TEXT,
    CódigoDetalle INTEGER DEFAULT 0
))"));
    // An invoice's lines by its Código.
    otra(P, 7, S("CREATE INDEX VentasDetalles_Venta ON VentasDetalles (Venta)"));

    // Debit notes hang off an invoice through Venta. Unlike Ventas, their Número and Control are
    // TEXT.
    tabla(P, 7, QStringLiteral("NotaDébitoVenta"), S(R"(
CREATE TABLE NotaDébitoVenta (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Venta INTEGER DEFAULT 0,
    Fecha TEXT,
    Número TEXT,
    Control TEXT,
    Observación TEXT,
    Monto REAL DEFAULT 0,
    MontoExcento REAL DEFAULT 0,
    Imprimir INTEGER NOT NULL DEFAULT 0,
    Impresa INTEGER NOT NULL DEFAULT 0,
    FechaComprobante TEXT,
    FechaComprobanteLibro TEXT,
    MontoEnDollar REAL DEFAULT 0,
    Cancelada INTEGER NOT NULL DEFAULT 0,
    FechaCancelación TEXT,
    Indicador INTEGER NOT NULL DEFAULT 0,
    Anulada INTEGER NOT NULL DEFAULT 0
))"));
    // The debit notes of an invoice.
    otra(P, 7, S("CREATE INDEX NotaDébitoVenta_Venta ON NotaDébitoVenta (Venta)"));
    // Flagged debit notes only.
    otra(P, 7, S("CREATE INDEX NotaDébitoVenta_Indicador ON NotaDébitoVenta (Indicador) WHERE Indicador <> 0"));
    // Debit notes by date, added in step 13 with the other date indexes.
    dePaso(P, 13, S("CREATE INDEX NotaDébitoVenta_Fecha ON NotaDébitoVenta (Fecha)"));
    // The undated debit notes are keyed by Código alone, so reads name them in code order.
    dePaso(P, 13, SinFecha(QStringLiteral("NotaDébitoVenta_SinFecha"), QStringLiteral("NotaDébitoVenta"), QStringLiteral("Código")));
    // Holds the payment day of debit notes, matching Ventas_FechaCancelación.
    dePaso(P, 15, S("CREATE INDEX NotaDébitoVenta_FechaCancelación ON NotaDébitoVenta (FechaCancelación)"));
    // The notes the receivables summary and detail sum, as Ventas_PorCobrar
    // for the invoices: not annulled, and not marked paid or with a mark that
    // cannot be trusted. It holds the open notes, not the files' history.
    dePaso(P, 18, S("CREATE INDEX NotaDébitoVenta_PorCobrar ON NotaDébitoVenta (Fecha) "
                    "WHERE (Cancelada IS NOT 1 OR FechaCancelación IS NULL) AND Anulada = 0"));

    // Credit notes have no Cancelada, FechaCancelación or Anulada columns. That is why they get
    // neither a payment-day index nor a receivables partial index like the invoices and debit
    // notes.
    tabla(P, 7, QStringLiteral("NotaCréditoVenta"), S(R"(
CREATE TABLE NotaCréditoVenta (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER DEFAULT 0,
    Venta INTEGER DEFAULT 0,
    Fecha TEXT,
    Número TEXT,
    Control TEXT,
    Observación TEXT,
    Monto REAL DEFAULT 0,
    MontoExcento REAL DEFAULT 0,
    PorcentTerceros REAL DEFAULT 0,
    MáquinaFiscal INTEGER DEFAULT 0,
    DescuentoFactura REAL DEFAULT 0,
    MontoEnLetrasNota TEXT,
    Imprimir INTEGER NOT NULL DEFAULT 0,
    Impresa INTEGER NOT NULL DEFAULT 0,
    FechaComprobante TEXT,
    FechaComprobanteLibro TEXT,
    Indicador INTEGER NOT NULL DEFAULT 0
))"));
    // The credit notes of an invoice.
    otra(P, 7, S("CREATE INDEX NotaCréditoVenta_Venta ON NotaCréditoVenta (Venta)"));
    // Flagged credit notes only.
    otra(P, 7, S("CREATE INDEX NotaCréditoVenta_Indicador ON NotaCréditoVenta (Indicador) WHERE Indicador <> 0"));
    // Credit notes by date.
    dePaso(P, 13, S("CREATE INDEX NotaCréditoVenta_Fecha ON NotaCréditoVenta (Fecha)"));
    // Undated credit notes, keyed by Código like the debit notes.
    dePaso(P, 13, SinFecha(QStringLiteral("NotaCréditoVenta_SinFecha"), QStringLiteral("NotaCréditoVenta"), QStringLiteral("Código")));

    // Payment lines. `CódigoExterno` stays NULL unless a credit note or a
    // prior payment stands behind the payment.
    tabla(P, 7, QStringLiteral("AbonosVenta"), S(R"(
CREATE TABLE AbonosVenta (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Venta INTEGER DEFAULT 0,
    Fecha TEXT,
    Monto REAL DEFAULT 0,
    Cheque TEXT,
    Banco TEXT,
    TipoMecanismo INTEGER DEFAULT 0,
    AbonoPrincipal INTEGER DEFAULT 0,
    CódigoExterno INTEGER,
    Descrip TEXT,
    Usuario INTEGER DEFAULT 0,
    MontoDollar REAL DEFAULT 0,
    EquivalenteDollar REAL DEFAULT 0,
    Indicador INTEGER NOT NULL DEFAULT 0
))"));
    // An invoice's payments.
    otra(P, 7, S("CREATE INDEX AbonosVenta_Venta ON AbonosVenta (Venta)"));
    // Payments grouped under their AbonoPrincipal. Rows left at the default 0 all share that key.
    otra(P, 7, S("CREATE INDEX AbonosVenta_AbonoPrincipal ON AbonosVenta (AbonoPrincipal)"));
    // Flagged payments only.
    otra(P, 7, S("CREATE INDEX AbonosVenta_Indicador ON AbonosVenta (Indicador) WHERE Indicador <> 0"));
    // The payments of a period.
    dePaso(P, 13, S("CREATE INDEX AbonosVenta_Fecha ON AbonosVenta (Fecha)"));

    // Debit-note payments point at the note through Nota. Unlike AbonosVenta, this table has no
    // Indicador column and so no flagged-rows index.
    tabla(P, 7, QStringLiteral("AbonoNotaDébitoVenta"), S(R"(
CREATE TABLE AbonoNotaDébitoVenta (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nota INTEGER DEFAULT 0,
    Fecha TEXT,
    Monto REAL DEFAULT 0,
    Cheque TEXT,
    Banco TEXT,
    TipoMecanismo INTEGER DEFAULT 0,
    AbonoPrincipal INTEGER DEFAULT 0,
    CódigoExterno INTEGER,
    Descrip TEXT,
    Usuario INTEGER DEFAULT 0,
    MontoDollar REAL DEFAULT 0,
    EquivalenteDollar REAL DEFAULT 0
))"));
    // A debit note's payments.
    otra(P, 7, S("CREATE INDEX AbonoNotaDébitoVenta_Nota ON AbonoNotaDébitoVenta (Nota)"));
    // Debit-note payments grouped under their principal payment.
    otra(P, 7, S("CREATE INDEX AbonoNotaDébitoVenta_AbonoPrincipal ON AbonoNotaDébitoVenta (AbonoPrincipal)"));
    // Debit-note payments of a period.
    dePaso(P, 13, S("CREATE INDEX AbonoNotaDébitoVenta_Fecha ON AbonoNotaDébitoVenta (Fecha)"));

    // Prior payments; `Abono` 0 while open. `Nombre` is read by the receipt.
    tabla(P, 7, QStringLiteral("AbonoPrevioVenta"), S(R"(
CREATE TABLE AbonoPrevioVenta (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER DEFAULT 0,
    Abono INTEGER DEFAULT 0,
    Fecha TEXT,
    FechaAsignación TEXT,
    Monto REAL DEFAULT 0,
    Descripción TEXT,
    CódigoExterno INTEGER,
    TipoMecanismo INTEGER DEFAULT 0,
    Concepto INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    MontoDollar REAL DEFAULT 0,
    Nombre TEXT
))"));
    // A client's prior payments, assigned or not. The step-15 partial index below holds only the
    // unassigned ones.
    otra(P, 7, S("CREATE INDEX AbonoPrevioVenta_Cliente ON AbonoPrevioVenta (Cliente)"));
    // The prior payments not yet assigned at a date (report 31): no day of
    // assignment, or one on or after it.
    dePaso(P, 15, S("CREATE INDEX AbonoPrevioVenta_FechaAsignación ON AbonoPrevioVenta (FechaAsignación)"));
    // The prior payments not yet assigned (`Abono = 0`), which the
    // receivables summary and detail list, by client: not the files' history.
    dePaso(P, 15, S("CREATE INDEX AbonoPrevioVenta_PorAsignar ON AbonoPrevioVenta (Cliente, Fecha, Código) WHERE Abono = 0"));

    // Income-tax withholdings on sales. Factura reads 0 when unset, and no index is declared.
    tabla(P, 7, QStringLiteral("RetenciónISLRVenta"), S(R"(
CREATE TABLE RetenciónISLRVenta (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Concepto INTEGER DEFAULT 0,
    TipoDocumento INTEGER DEFAULT 0,
    Fecha TEXT,
    Factura INTEGER DEFAULT 0,
    Porcentaje REAL DEFAULT 0,
    BaseImponible REAL DEFAULT 0,
    Sustraendo REAL DEFAULT 0,
    TOTAL REAL DEFAULT 0,
    Moneda INTEGER DEFAULT 0,
    Número TEXT
))"));
    // Withholding concepts, coded by hand. Porcentaje_PJ_D reads 0 when unset.
    tabla(P, 7, QStringLiteral("TiposConceptos"), S(R"(
CREATE TABLE TiposConceptos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    Porcentaje_PJ_D REAL DEFAULT 0
))"));

    // The main file's copy of the staging table, from the same text as the module's.
    tabla(P, 7, QStringLiteral("UsosMúltiples"), S(kUsosMultiples));
    // Same index as in the module file.
    otra(P, 7, S(kIndiceUsosMultiples));
    // The main file keeps its own step record, separate from the module file's.
    tabla(P, 7, QStringLiteral("PasosEsquema"), S(kPasosEsquema));

    // ---------------------------------------------------------------- audit file

    tabla(A, 8, QStringLiteral("Registros"), S(R"(
CREATE TABLE Registros (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER,
    Accion INTEGER,
    Momento TEXT,
    Registro INTEGER
))"));

    // ---------------------------------------------------------------- workstation file

    tabla(T, 7, QStringLiteral("ConfiguraciónLocal"), S(R"(
CREATE TABLE ConfiguraciónLocal (
    Registro INTEGER DEFAULT 0,
    Registro2 INTEGER DEFAULT 0,
    FacturaLocal INTEGER NOT NULL DEFAULT 0
))"));
    // The workstation settings keep a single row too.
    otra(T, 7, UnaFila(QStringLiteral("ConfiguraciónLocal")));

    // Returned in push order. Tables come first, each followed by its indexes, within each file's
    // block.
    return s;
}

}  // namespace

// Built on the first call and kept for the life of the program. C++ runs the initialisation of a
// function-local static exactly once, even with concurrent first calls, and every caller then
// shares the same vector.
const std::vector<SentenciaEsquema>& SentenciasTablas() {
    static const std::vector<SentenciaEsquema> sentencias = Construir();
    return sentencias;
}

// The rights fields in column order: TablaPermisos makes one yes/no column per name, in this
// order. The ten revision-8 names must stay at the end, because a revision-7 table keeps only the
// first 53. The side comments mark every fifth index.
const QStringList& CamposPermisos() {
    static const QStringList campos = {
        QStringLiteral("mnuArch"),                           // 0
        QStringLiteral("mnuArchCOnfig"),
        QStringLiteral("mnuArchBaseDAtos"),
        QStringLiteral("mnuArchChoferes"),
        QStringLiteral("mnuArchVehiculs"),
        QStringLiteral("mnuOper"),                           // 5
        QStringLiteral("mnuOperRegPed"),
        QStringLiteral("mnuOperImprPed"),
        QStringLiteral("mnuOperAnulPed"),
        QStringLiteral("mnuOperEdicPed"),
        QStringLiteral("mnuOperAutorizarCarga"),             // 10
        QStringLiteral("mnuOperAutorizarCargaImpresion"),
        QStringLiteral("mnuOperPesarPedidoGranel"),
        QStringLiteral("mnuOperPesarPedidoSacos"),
        QStringLiteral("mnuOperImprimirTicketPedidoRomana"),
        QStringLiteral("mnuOperFacturarPedido"),             // 15
        QStringLiteral("mnuRecep"),
        QStringLiteral("mnuRecepEntrada"),
        QStringLiteral("mnuRecepEntradaProd"),
        QStringLiteral("mnuRecepEntradaProdSacos"),
        QStringLiteral("mnuRep"),                            // 20
        QStringLiteral("mnuRepPed"),
        QStringLiteral("mnuRepProm"),
        QStringLiteral("mnuRepPesoNeto"),
        QStringLiteral("mnuSeg"),
        QStringLiteral("mnuSegUsu"),                         // 25
        QStringLiteral("mnuOperImprimirFactura"),
        QStringLiteral("mnuOperAjustNumControl"),
        QStringLiteral("mnuArchAjustPrec"),
        QStringLiteral("PuedePesarManual"),
        QStringLiteral("PuedeFacturarLocal"),                // 30
        QStringLiteral("mnuRepMonitorRomana"),
        QStringLiteral("PuedeAnularPedidoPesado"),
        QStringLiteral("mnuRecepRegProduc"),
        QStringLiteral("mnuArchOperador"),
        QStringLiteral("mnuArchLugares"),                    // 35
        QStringLiteral("mnuArchMáquinas"),
        QStringLiteral("mnuOperCxC"),
        QStringLiteral("PuedeCobrar"),
        QStringLiteral("PuedeAutorizarDiferencia"),
        QStringLiteral("mnuRecepRegDev"),                    // 40
        QStringLiteral("mnuOperAutorizarCargaEditar"),
        QStringLiteral("mnuRecepEntradaAnulacion"),
        QStringLiteral("mnuOperReplicaPedidos"),
        QStringLiteral("mnuRepCuentas"),
        QStringLiteral("mnuRepVentas"),                      // 45
        QStringLiteral("PuedeEliminarRecepcion"),
        QStringLiteral("PuedeImprimirLocales"),
        QStringLiteral("mnuOperReplicadorFactura"),
        QStringLiteral("PuedeVerOperLocales"),
        QStringLiteral("Inhabilitado"),                      // 50
        QStringLiteral("PuedeModificarUbicación"),
        QStringLiteral("PuedeReactivarPedidos"),
        // Revision 8.
        QStringLiteral("mnuOperNotaEntrega"),
        QStringLiteral("mnuOperNotaEntregaImprimir"),
        QStringLiteral("PuedeAnularPedidoFacturado"),        // 55
        QStringLiteral("PuedeVerLocalesMonitor"),
        QStringLiteral("mnuOperNotaDébito"),
        QStringLiteral("mnuOperImpNotaDébito"),
        QStringLiteral("PuedeCambiarMaterialRecep"),
        QStringLiteral("mnuArchProv"),                       // 60
        QStringLiteral("mnuArchCli"),
        QStringLiteral("mnuDespCambiarTasa"),
    };
    // 63 names, indexes 0 to 62.
    return campos;
}

// The same ten names as CamposPermisos indexes 53 to 62, in another order. TablaPermisos reads
// only this list's size, so the count must stay equal to the number of trailing revision-8 entries
// there.
const QStringList& CamposPermisosRevision8() {
    static const QStringList campos = {
        QStringLiteral("mnuDespCambiarTasa"),       QStringLiteral("mnuOperImpNotaDébito"),
        QStringLiteral("mnuOperNotaDébito"),        QStringLiteral("mnuArchProv"),
        QStringLiteral("mnuArchCli"),               QStringLiteral("PuedeCambiarMaterialRecep"),
        QStringLiteral("PuedeVerLocalesMonitor"),   QStringLiteral("PuedeAnularPedidoFacturado"),
        QStringLiteral("mnuOperNotaEntrega"),       QStringLiteral("mnuOperNotaEntregaImprimir"),
    };
    // Ten names.
    return campos;
}

// Thirty rights, exactly the first thirty entries of CamposPermisos (indexes 0 to 29) in another
// order, spelled the same, odd capitals included. None comes from revision 8, so every one is a
// column in a revision-7 rights table as well.
const QStringList& DerechosPrimeraCuenta() {
    static const QStringList campos = {
        QStringLiteral("mnuArch"),
        QStringLiteral("mnuArchCOnfig"),
        QStringLiteral("mnuArchBaseDAtos"),
        QStringLiteral("mnuArchChoferes"),
        QStringLiteral("mnuArchVehiculs"),
        QStringLiteral("mnuArchAjustPrec"),
        QStringLiteral("mnuOper"),
        QStringLiteral("mnuOperRegPed"),
        QStringLiteral("mnuOperImprPed"),
        QStringLiteral("mnuOperAnulPed"),
        QStringLiteral("mnuOperEdicPed"),
        QStringLiteral("mnuOperAutorizarCarga"),
        QStringLiteral("mnuOperAutorizarCargaImpresion"),
        QStringLiteral("mnuOperPesarPedidoGranel"),
        QStringLiteral("mnuOperPesarPedidoSacos"),
        QStringLiteral("mnuOperImprimirTicketPedidoRomana"),
        QStringLiteral("mnuOperFacturarPedido"),
        QStringLiteral("mnuOperImprimirFactura"),
        QStringLiteral("mnuOperAjustNumControl"),
        QStringLiteral("mnuRecep"),
        QStringLiteral("mnuRecepEntrada"),
        QStringLiteral("mnuRecepEntradaProd"),
        QStringLiteral("mnuRecepEntradaProdSacos"),
        QStringLiteral("mnuRep"),
        QStringLiteral("mnuRepPed"),
        QStringLiteral("mnuRepProm"),
        QStringLiteral("mnuRepPesoNeto"),
        QStringLiteral("mnuSeg"),
        QStringLiteral("mnuSegUsu"),
        QStringLiteral("PuedePesarManual"),
    };
    // Thirty names, all below index 53.
    return campos;
}
