-- The file as the program of commit 23c79fc made it (halvenda --crear-bases), with a few rows
-- added by the sqlite3 shell; the text of its .dump.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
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
);
INSERT INTO PedidoCliente VALUES(1,12,0,20,'2024-03-01',NULL,NULL,0,0,0,0,0,0.0,0.0,0,0,NULL,NULL,0,0,0,0,NULL,NULL,NULL,0,0,0.0,0.0,NULL,NULL,NULL,0,0,0,0,1,0,0.0,NULL,NULL,1,1,NULL);
INSERT INTO PedidoCliente VALUES(2,12,0,10,'2024-03-01',NULL,NULL,0,0,0,0,0,0.0,0.0,0,0,NULL,NULL,0,0,0,0,NULL,NULL,NULL,0,0,0.0,0.0,NULL,NULL,NULL,0,0,0,0,0,0,0.0,NULL,NULL,0,0,NULL);
INSERT INTO PedidoCliente VALUES(3,13,0,10,'2024-03-01',NULL,NULL,0,0,0,0,0,0.0,0.0,0,0,NULL,NULL,0,1,0,0,NULL,NULL,NULL,0,0,0.0,0.0,NULL,NULL,NULL,0,0,0,0,0,0,0.0,NULL,NULL,0,0,NULL);
INSERT INTO PedidoCliente VALUES(4,14,0,10,'2024-03-02',NULL,NULL,0,0,0,0,0,0.0,0.0,0,0,NULL,NULL,0,0,0,0,NULL,NULL,NULL,0,0,0.0,0.0,NULL,NULL,NULL,0,0,0,0,1,0,0.0,NULL,NULL,1,2,NULL);
INSERT INTO PedidoCliente VALUES(5,13,0,20,'2024-03-02',NULL,NULL,0,0,0,0,0,0.0,0.0,0,0,NULL,NULL,0,0,0,0,NULL,NULL,NULL,0,0,0.0,0.0,NULL,NULL,NULL,0,0,0,0,0,0,0.0,NULL,NULL,0,0,NULL);
INSERT INTO PedidoCliente VALUES(6,12,1,20,'2024-03-02',NULL,NULL,0,0,0,0,0,0.0,0.0,0,0,NULL,NULL,0,0,0,0,NULL,NULL,NULL,0,0,0.0,0.0,NULL,NULL,NULL,0,0,0,0,0,0,0.0,NULL,NULL,0,0,NULL);
CREATE TABLE PedidoClienteDetalle (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Pedido INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Cantidad INTEGER DEFAULT 0,
    CantidadDecimal REAL DEFAULT 0,
    DetalleVenta INTEGER DEFAULT 0,
    Posición INTEGER DEFAULT 0,
    CódigoVenta INTEGER DEFAULT 0
);
INSERT INTO PedidoClienteDetalle VALUES(1,1,1,0,1000.0,0,1,1);
INSERT INTO PedidoClienteDetalle VALUES(2,4,1,0,100.0,0,1,2);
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
);
INSERT INTO TicketRomana VALUES(1,1,'2024-03-01',20,0,0,0,1,0,9000.0,10000.0,NULL,NULL,0,1,1,0,0,0,0);
INSERT INTO TicketRomana VALUES(2,2,'2024-03-02',10,0,0,0,1,0,8000.0,8100.0,NULL,NULL,0,4,2,0,0,0,0);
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
);
INSERT INTO Recepciones VALUES(1,1,'2024-03-02',1,0,1,0,0,0,0,0,NULL,20000.0,8000.0,NULL,NULL,0,0,0,0);
CREATE TABLE RecepcionesDetalle (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Recepción INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    Cantidad INTEGER DEFAULT 0,
    CantidadDecimal REAL DEFAULT 0,
    DetalleCompra INTEGER DEFAULT 0,
    Posición INTEGER DEFAULT 0,
    CódigoVenta INTEGER DEFAULT 0
);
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
);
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
);
INSERT INTO "ConfiguraciónMódulo" VALUES(14,12,2,0,0,0,1,1,NULL,9600,8,1,'N',8);
CREATE TABLE Usuarios (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER NOT NULL,
    Nivel INTEGER DEFAULT 0,
    mnuArch INTEGER NOT NULL DEFAULT 0,
    mnuArchCOnfig INTEGER NOT NULL DEFAULT 0,
    mnuArchBaseDAtos INTEGER NOT NULL DEFAULT 0,
    mnuArchChoferes INTEGER NOT NULL DEFAULT 0,
    mnuArchVehiculs INTEGER NOT NULL DEFAULT 0,
    mnuOper INTEGER NOT NULL DEFAULT 0,
    mnuOperRegPed INTEGER NOT NULL DEFAULT 0,
    mnuOperImprPed INTEGER NOT NULL DEFAULT 0,
    mnuOperAnulPed INTEGER NOT NULL DEFAULT 0,
    mnuOperEdicPed INTEGER NOT NULL DEFAULT 0,
    mnuOperAutorizarCarga INTEGER NOT NULL DEFAULT 0,
    mnuOperAutorizarCargaImpresion INTEGER NOT NULL DEFAULT 0,
    mnuOperPesarPedidoGranel INTEGER NOT NULL DEFAULT 0,
    mnuOperPesarPedidoSacos INTEGER NOT NULL DEFAULT 0,
    mnuOperImprimirTicketPedidoRomana INTEGER NOT NULL DEFAULT 0,
    mnuOperFacturarPedido INTEGER NOT NULL DEFAULT 0,
    mnuRecep INTEGER NOT NULL DEFAULT 0,
    mnuRecepEntrada INTEGER NOT NULL DEFAULT 0,
    mnuRecepEntradaProd INTEGER NOT NULL DEFAULT 0,
    mnuRecepEntradaProdSacos INTEGER NOT NULL DEFAULT 0,
    mnuRep INTEGER NOT NULL DEFAULT 0,
    mnuRepPed INTEGER NOT NULL DEFAULT 0,
    mnuRepProm INTEGER NOT NULL DEFAULT 0,
    mnuRepPesoNeto INTEGER NOT NULL DEFAULT 0,
    mnuSeg INTEGER NOT NULL DEFAULT 0,
    mnuSegUsu INTEGER NOT NULL DEFAULT 0,
    mnuOperImprimirFactura INTEGER NOT NULL DEFAULT 0,
    mnuOperAjustNumControl INTEGER NOT NULL DEFAULT 0,
    mnuArchAjustPrec INTEGER NOT NULL DEFAULT 0,
    PuedePesarManual INTEGER NOT NULL DEFAULT 0,
    PuedeFacturarLocal INTEGER NOT NULL DEFAULT 0,
    mnuRepMonitorRomana INTEGER NOT NULL DEFAULT 0,
    PuedeAnularPedidoPesado INTEGER NOT NULL DEFAULT 0,
    mnuRecepRegProduc INTEGER NOT NULL DEFAULT 0,
    mnuArchOperador INTEGER NOT NULL DEFAULT 0,
    mnuArchLugares INTEGER NOT NULL DEFAULT 0,
    mnuArchMáquinas INTEGER NOT NULL DEFAULT 0,
    mnuOperCxC INTEGER NOT NULL DEFAULT 0,
    PuedeCobrar INTEGER NOT NULL DEFAULT 0,
    PuedeAutorizarDiferencia INTEGER NOT NULL DEFAULT 0,
    mnuRecepRegDev INTEGER NOT NULL DEFAULT 0,
    mnuOperAutorizarCargaEditar INTEGER NOT NULL DEFAULT 0,
    mnuRecepEntradaAnulacion INTEGER NOT NULL DEFAULT 0,
    mnuOperReplicaPedidos INTEGER NOT NULL DEFAULT 0,
    mnuRepCuentas INTEGER NOT NULL DEFAULT 0,
    mnuRepVentas INTEGER NOT NULL DEFAULT 0,
    PuedeEliminarRecepcion INTEGER NOT NULL DEFAULT 0,
    PuedeImprimirLocales INTEGER NOT NULL DEFAULT 0,
    mnuOperReplicadorFactura INTEGER NOT NULL DEFAULT 0,
    PuedeVerOperLocales INTEGER NOT NULL DEFAULT 0,
    Inhabilitado INTEGER NOT NULL DEFAULT 0,
    PuedeModificarUbicación INTEGER NOT NULL DEFAULT 0,
    PuedeReactivarPedidos INTEGER NOT NULL DEFAULT 0,
    mnuOperNotaEntrega INTEGER NOT NULL DEFAULT 0,
    mnuOperNotaEntregaImprimir INTEGER NOT NULL DEFAULT 0,
    PuedeAnularPedidoFacturado INTEGER NOT NULL DEFAULT 0,
    PuedeVerLocalesMonitor INTEGER NOT NULL DEFAULT 0,
    mnuOperNotaDébito INTEGER NOT NULL DEFAULT 0,
    mnuOperImpNotaDébito INTEGER NOT NULL DEFAULT 0,
    PuedeCambiarMaterialRecep INTEGER NOT NULL DEFAULT 0,
    mnuArchProv INTEGER NOT NULL DEFAULT 0,
    mnuArchCli INTEGER NOT NULL DEFAULT 0,
    mnuDespCambiarTasa INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Choferes (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Cédula TEXT,
    Teléfono TEXT,
    Email TEXT
);
CREATE TABLE Operador (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Cédula TEXT,
    Teléfono TEXT,
    Email TEXT
);
CREATE TABLE Vehículos (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Placas TEXT,
    Tipo TEXT,
    Marca TEXT,
    Modelo TEXT,
    Año INTEGER,
    Color TEXT,
    Capacidad INTEGER DEFAULT 0
);
CREATE TABLE Lugares (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Observación TEXT
);
CREATE TABLE Máquinas (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT,
    Observación TEXT
);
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
);
CREATE TABLE HistoricoTasasUSD (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER,
    Tasa REAL,
    Momento TEXT
);
DELETE FROM sqlite_sequence;
INSERT INTO sqlite_sequence VALUES('PedidoCliente',6);
INSERT INTO sqlite_sequence VALUES('PedidoClienteDetalle',2);
INSERT INTO sqlite_sequence VALUES('TicketRomana',2);
INSERT INTO sqlite_sequence VALUES('Recepciones',1);
CREATE INDEX PedidoCliente_Fecha ON PedidoCliente (Fecha);
CREATE INDEX PedidoCliente_Número ON PedidoCliente (Número);
CREATE INDEX PedidoCliente_Cliente ON PedidoCliente (Cliente);
CREATE INDEX PedidoClienteDetalle_Pedido ON PedidoClienteDetalle (Pedido);
CREATE INDEX TicketRomana_Fecha ON TicketRomana (Fecha);
CREATE INDEX TicketRomana_Pedido ON TicketRomana (Pedido);
CREATE INDEX TicketRomana_PedidoDetalle ON TicketRomana (PedidoDetalle);
CREATE INDEX TicketRomana_Recepción ON TicketRomana (Recepción);
CREATE INDEX Recepciones_Fecha ON Recepciones (Fecha);
CREATE INDEX RecepcionesDetalle_Recepción ON RecepcionesDetalle (Recepción);
CREATE INDEX Producción_Fecha ON Producción (Fecha);
CREATE TRIGGER "ConfiguraciónMódulo una fila" BEFORE INSERT ON ConfiguraciónMódulo
WHEN (SELECT count(*) FROM ConfiguraciónMódulo) > 0
BEGIN SELECT RAISE(ABORT, 'La tabla ConfiguraciónMódulo admite una sola fila.'); END;
CREATE UNIQUE INDEX Usuarios_Usuario ON Usuarios (Usuario);
CREATE INDEX UsosMúltiples_Reporte ON UsosMúltiples (EncabezadoTexto11, Código);
COMMIT;
