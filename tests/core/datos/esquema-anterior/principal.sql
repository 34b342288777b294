-- The file as the program of commit 23c79fc made it (halvenda --crear-bases), with a few rows
-- added by the sqlite3 shell; the text of its .dump.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE Usuarios (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    Pasword TEXT,
    NegarAgregar INTEGER NOT NULL DEFAULT 0,
    NegarModificar INTEGER NOT NULL DEFAULT 0,
    NegarEliminar INTEGER NOT NULL DEFAULT 0
);
INSERT INTO Usuarios VALUES(1,'Supervisa','clave',0,0,0);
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
);
INSERT INTO Clientes VALUES(10,'GRANJA LA CEIBA','J-10101010-1',NULL,NULL,'Carretera La Ceiba km 4',NULL,NULL,NULL,NULL,NULL,'C010',0,NULL,NULL,NULL,NULL,NULL,0.0,0.0,0.0,0.0,0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,0,0,0,0,0,0,NULL,NULL,0);
INSERT INTO Clientes VALUES(20,'AVICOLA EL SAMAN','J-20202020-2',NULL,NULL,'Calle El Samán 12',NULL,NULL,NULL,NULL,NULL,'C020',0,NULL,NULL,NULL,NULL,NULL,0.0,0.0,0.0,0.0,0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,0,0,0,0,0,0,NULL,NULL,0);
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
);
INSERT INTO Productos VALUES(1,'PG0001','ENGORDE GRANEL',2,NULL,1,NULL,1.0,0,0,0,0,0.0,0.0,0.0,23.147410000000000706,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,NULL);
CREATE TABLE CategoríasProductos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
);
CREATE TABLE SubCategoríasProductos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
);
CREATE TABLE UnidadesProductos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
);
CREATE TABLE Proveedores (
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
);
CREATE TABLE ProveedoresInsumos (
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
);
CREATE TABLE ProveedoresServicios (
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
);
CREATE TABLE Vendedor (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    COD_VEND TEXT,
    Inhabilitado INTEGER NOT NULL DEFAULT 0
);
INSERT INTO Vendedor VALUES(1,'OFICINA','001',0);
CREATE TABLE Formas_Pago (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    DuraciónDías INTEGER DEFAULT 0
);
INSERT INTO Formas_Pago VALUES(1,'CONTADO',0);
CREATE TABLE Zonas (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
);
INSERT INTO Zonas VALUES(1,'GENERAL');
CREATE TABLE GruposClientes (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT
);
INSERT INTO GruposClientes VALUES(1,'GENERAL');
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
);
INSERT INTO "Configuración" VALUES(7,10,0,0,16,0.0,'2026-12-13','2026-12-13',0,0,1,1,'0','0',1,1,0);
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
);
CREATE TABLE Compras (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Proveedor INTEGER
);
CREATE TABLE MantenimientoActivos (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Proveedor INTEGER
);
CREATE TABLE CostosOperación (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Proveedor INTEGER
);
CREATE TABLE GastosFijos (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    ProveedorServicios INTEGER
);
CREATE TABLE NotasEntrega (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER
);
CREATE TABLE Presupuesto (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER
);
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
);
INSERT INTO Ventas VALUES(1,1,5,5,0,20,'2024-03-01',NULL,NULL,NULL,'00000012',NULL,NULL,NULL,NULL,0,1,1,16,0,NULL,0,0,0,0,0,0.0,NULL,NULL,NULL,NULL,0.0,0,NULL,NULL,0.0,0.0,0.0,0.0,0.0,0.0,0,NULL,0,0,0,0,0,0,0,NULL,NULL,0,0,NULL,NULL,NULL,0,0);
INSERT INTO Ventas VALUES(2,2,7,7,0,10,'2024-03-02',NULL,NULL,NULL,'00000014',NULL,NULL,NULL,NULL,0,1,1,16,0,NULL,0,0,0,0,0,0.0,NULL,NULL,NULL,NULL,0.0,0,NULL,NULL,0.0,0.0,0.0,0.0,0.0,0.0,0,NULL,0,0,0,0,0,0,0,NULL,NULL,0,0,NULL,NULL,NULL,0,0);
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
);
INSERT INTO VentasDetalles VALUES(1,1,1,0,1000.0,23.147410000000000706,0.0,0.0,1,0,0.0,0,0,0,NULL,0,0,0,0,0.0,NULL,0);
INSERT INTO VentasDetalles VALUES(2,2,1,0,100.0,23.147410000000000706,0.0,0.0,1,0,0.0,0,0,0,NULL,0,0,0,0,0.0,NULL,0);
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
);
INSERT INTO "NotaDébitoVenta" VALUES(1,2,'2024-03-03','1','8','-',581.00999999999999091,0.0,0,0,NULL,NULL,0.0,0,NULL,0,0);
INSERT INTO "NotaDébitoVenta" VALUES(2,2,'2024-03-03','2','9','-',43.090000000000003412,0.0,0,0,NULL,NULL,0.0,0,NULL,0,0);
INSERT INTO "NotaDébitoVenta" VALUES(3,1,'2024-03-04','3','10','-',100.0,0.0,0,0,NULL,NULL,0.0,0,NULL,0,0);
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
);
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
);
INSERT INTO AbonosVenta VALUES(1,1,'2024-03-04',26851.0,'5501','BANESCO',7,1,NULL,NULL,1,0.0,0.0,0);
INSERT INTO AbonosVenta VALUES(2,2,'2024-03-06',250.00999999999999089,'7702','MERCANTIL',1,2,NULL,NULL,1,0.0,0.0,0);
INSERT INTO AbonosVenta VALUES(3,1,'2024-03-02',1000.0,'3303','BANESCO',7,3,NULL,NULL,1,0.0,0.0,0);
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
);
INSERT INTO "AbonoNotaDébitoVenta" VALUES(1,1,'2024-03-05',673.97000000000002726,'6601','PROVINCIAL',7,1,NULL,NULL,1,0.0,0.0);
INSERT INTO "AbonoNotaDébitoVenta" VALUES(2,2,'2024-03-06',49.99000000000000199,'7702','MERCANTIL',1,2,NULL,NULL,1,0.0,0.0);
INSERT INTO "AbonoNotaDébitoVenta" VALUES(3,3,'2024-03-07',116.0,'8804','VENEZUELA',7,3,NULL,NULL,1,0.0,0.0);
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
);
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
);
CREATE TABLE TiposConceptos (
    Código INTEGER PRIMARY KEY,
    Nombre TEXT,
    Porcentaje_PJ_D REAL DEFAULT 0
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
DELETE FROM sqlite_sequence;
INSERT INTO sqlite_sequence VALUES('Clientes',20);
INSERT INTO sqlite_sequence VALUES('Ventas',2);
INSERT INTO sqlite_sequence VALUES('VentasDetalles',2);
INSERT INTO sqlite_sequence VALUES('NotaDébitoVenta',3);
INSERT INTO sqlite_sequence VALUES('AbonosVenta',3);
INSERT INTO sqlite_sequence VALUES('AbonoNotaDébitoVenta',3);
CREATE INDEX Clientes_Nombre ON Clientes (Nombre);
CREATE INDEX Clientes_Indicador ON Clientes (Indicador) WHERE Indicador <> 0;
CREATE INDEX Productos_Nombre ON Productos (Nombre);
CREATE INDEX Proveedores_Indicador ON Proveedores (Indicador) WHERE Indicador <> 0;
CREATE INDEX ProveedoresInsumos_Indicador ON ProveedoresInsumos (Indicador) WHERE Indicador <> 0;
CREATE INDEX ProveedoresServicios_Indicador ON ProveedoresServicios (Indicador) WHERE Indicador <> 0;
CREATE TRIGGER "Configuración una fila" BEFORE INSERT ON Configuración
WHEN (SELECT count(*) FROM Configuración) > 0
BEGIN SELECT RAISE(ABORT, 'La tabla Configuración admite una sola fila.'); END;
CREATE INDEX Entrada_RegistroAux01 ON Entrada (RegistroAux01);
CREATE INDEX Entrada_CódigoSincronización ON Entrada (CódigoSincronización);
CREATE INDEX Compras_Proveedor ON Compras (Proveedor);
CREATE INDEX MantenimientoActivos_Proveedor ON MantenimientoActivos (Proveedor);
CREATE INDEX CostosOperación_Proveedor ON CostosOperación (Proveedor);
CREATE INDEX GastosFijos_ProveedorServicios ON GastosFijos (ProveedorServicios);
CREATE INDEX NotasEntrega_Cliente ON NotasEntrega (Cliente);
CREATE INDEX Presupuesto_Cliente ON Presupuesto (Cliente);
CREATE INDEX Ventas_Cliente ON Ventas (Cliente);
CREATE INDEX Ventas_ModeloFactura ON Ventas (ModeloFactura);
CREATE INDEX Ventas_Fecha ON Ventas (Fecha);
CREATE INDEX Ventas_CódigoSincronización ON Ventas (CódigoSincronización);
CREATE INDEX Ventas_Indicador ON Ventas (Indicador) WHERE Indicador <> 0;
CREATE INDEX VentasDetalles_Venta ON VentasDetalles (Venta);
CREATE INDEX NotaDébitoVenta_Venta ON NotaDébitoVenta (Venta);
CREATE INDEX NotaDébitoVenta_Indicador ON NotaDébitoVenta (Indicador) WHERE Indicador <> 0;
CREATE INDEX NotaCréditoVenta_Venta ON NotaCréditoVenta (Venta);
CREATE INDEX NotaCréditoVenta_Indicador ON NotaCréditoVenta (Indicador) WHERE Indicador <> 0;
CREATE INDEX AbonosVenta_Venta ON AbonosVenta (Venta);
CREATE INDEX AbonosVenta_AbonoPrincipal ON AbonosVenta (AbonoPrincipal);
CREATE INDEX AbonosVenta_Indicador ON AbonosVenta (Indicador) WHERE Indicador <> 0;
CREATE INDEX AbonoNotaDébitoVenta_Nota ON AbonoNotaDébitoVenta (Nota);
CREATE INDEX AbonoNotaDébitoVenta_AbonoPrincipal ON AbonoNotaDébitoVenta (AbonoPrincipal);
CREATE INDEX AbonoPrevioVenta_Cliente ON AbonoPrevioVenta (Cliente);
CREATE INDEX UsosMúltiples_Reporte ON UsosMúltiples (EncabezadoTexto11, Código);
CREATE VIEW "Consulta Ventas Tasa" AS
SELECT Código,
       CASE WHEN Alícuota = 11 THEN 0.08 ELSE ifnull(Alícuota, 0) / 100.0 END AS PorcentImpuesto
FROM Ventas;
CREATE VIEW "Consulta VentasDetalles Total" AS
SELECT d.Código AS Renglón, d.Venta, d.Producto, d.Cantidad, d.CantidadDecimal, d.Precio, d.Ordenar,
       d.NoMostrarEnFactura,
       round(ifnull(d.Precio, 0) * ifnull(d.CantidadDecimal, 0), 2) AS PrecioTotal,
       ifnull(p.ExcentoImpuesto, 0) AS ExcentoImpuesto
FROM VentasDetalles d
LEFT JOIN Productos p ON p.Código = d.Producto;
CREATE VIEW "Consulta Ventas Productos Total Act" AS
SELECT Código,
       round("Suma De PrecioTotal" + Impuesto, 2) AS TotalFactura,
       TotalAporteImpuesto,
       Impuesto,
       "Suma De PrecioTotal",
       PorcentImpuesto
FROM (SELECT Código, "Suma De PrecioTotal", TotalAporteImpuesto, PorcentImpuesto,
             round(TotalAporteImpuesto * PorcentImpuesto, 2) AS Impuesto
      FROM (SELECT t.Código, t.PorcentImpuesto,
                   (SELECT round(sum(d.PrecioTotal), 2)
                    FROM "Consulta VentasDetalles Total" d WHERE d.Venta = t.Código) AS "Suma De PrecioTotal",
                   (SELECT round(sum(CASE WHEN d.ExcentoImpuesto THEN 0 ELSE d.PrecioTotal END), 2)
                    FROM "Consulta VentasDetalles Total" d WHERE d.Venta = t.Código) AS TotalAporteImpuesto
            FROM "Consulta Ventas Tasa" t
            WHERE EXISTS (SELECT 1 FROM VentasDetalles d WHERE d.Venta = t.Código)));
CREATE VIEW "Consulta Período" AS
SELECT date(Inicio) AS Desde, date(Final) AS Hasta, date(Final, '+1 day') AS Después
FROM Configuración
LIMIT 1;
CREATE VIEW "Consulta VentasAct" AS
SELECT v.Código, v.Cliente, v.Factura, v.Control, v.Fecha, v.Local, v.Anulada, v.Cancelada,
       v.FechaCancelación, v.FormaPago, v.Observación, v.ModeloFactura, v.CampoTextoAdic01, v.Impresa,
       v.CódigoSincronización, v.PlantillaAuxiliar, v.Vendedor, v.Alícuota, v.Indicador, v.IVARetenido,
       v.PorcRetIVA, v.Comprobante,
       c.Nombre AS NombreCliente,
       e.Nombre AS NombreVendedor,
       t.PorcentImpuesto,
       CASE WHEN v.Local THEN '-' ELSE '' END || printf('%08d', ifnull(v.Factura, 0)) || '  ' || ifnull(c.Nombre, '') AS Vista1,
       c.RIF,
       julianday(v.Fecha) - julianday('1899-12-30') AS Simple,
       ifnull(c.Nombre, '') AS NombCli,
       c.COD_CLI
FROM Ventas v
JOIN "Consulta Ventas Tasa" t ON t.Código = v.Código
LEFT JOIN Clientes c ON c.Código = v.Cliente
LEFT JOIN Vendedor e ON e.Código = v.Vendedor;
CREATE VIEW "Consulta Ventas" AS
SELECT Código, Fecha, Factura, Control, Local, Anulada, Cliente, ModeloFactura, Impresa, Indicador,
       Simple, Vista1, RIF, NombreCliente
FROM "Consulta VentasAct";
CREATE VIEW "Consulta Ventas Edición" AS
SELECT Código, ModeloFactura, Factura, Control, Fecha, Cliente, Local, Anulada, Cancelada, FechaCancelación, Impresa, Imprimir, Indicador, Observación
FROM Ventas;
CREATE TRIGGER "Consulta Ventas Edición al modificar" INSTEAD OF UPDATE ON "Consulta Ventas Edición"
BEGIN
    UPDATE Ventas SET ModeloFactura = NEW.ModeloFactura, Factura = NEW.Factura, Control = NEW.Control, Fecha = NEW.Fecha, Cliente = NEW.Cliente, Local = NEW.Local, Anulada = NEW.Anulada, Cancelada = NEW.Cancelada, FechaCancelación = NEW.FechaCancelación, Impresa = NEW.Impresa, Imprimir = NEW.Imprimir, Indicador = NEW.Indicador, Observación = NEW.Observación
    WHERE Código = OLD.Código;
END;
CREATE VIEW "Consulta NotaDébitoVenta" AS
SELECT n.Código, n.Venta, n.Número, n.Control, n.Monto, n.MontoExcento, n.Anulada, n.Cancelada,
       n.FechaCancelación, n.Observación, n.Fecha, n.Indicador, n.Impresa,
       julianday(n.Fecha) - julianday('1899-12-30') AS Simple,
       a.Cliente, a.Factura,
       ifnull(a.Local, 0) AS Local,
       a.NombreCliente, a.NombreVendedor, a.RIF, a.COD_CLI,
       ifnull(a.PorcentImpuesto, 0) AS PorcentImpuesto,
       ifnull(a.Vista1, '') AS Vista1,
       round(ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0)
             + round(ifnull(n.Monto, 0) * ifnull(a.PorcentImpuesto, 0), 2), 2) AS TotalNota,
       round(ifnull(n.Monto, 0) * ifnull(a.PorcentImpuesto, 0), 2) AS ImpuestoNota,
       round(ifnull(a.PorcentImpuesto, 0) * 100, 2) AS PorcentajeIVA,
       a.Control AS ControlFactura, a.Fecha AS FechaFactura,
       c.Dirección, c.Teléfono
FROM NotaDébitoVenta n
LEFT JOIN "Consulta VentasAct" a ON a.Código = n.Venta
LEFT JOIN Clientes c ON c.Código = a.Cliente;
CREATE VIEW "Consulta Clientes Completo" AS
SELECT Código,
       ifnull(Nombre, '') || ' (' || ifnull(RIF, '') || ')' AS NombreRif,
       Nombre, RIF, COD_CLI, Dirección, Inactivo, Nit, Teléfono, Contacto, Vendedor
FROM Clientes;
CREATE VIEW "Consulta Clientes" AS
SELECT Código, Nombre, RIF, COD_CLI, Dirección
FROM Clientes;
CREATE VIEW "Consulta Productos" AS
SELECT p.Código, p.COD_PROD, p.Nombre, p.TamañoLote, p.Categoría,
       k.Nombre AS NombreCategoría,
       s.Nombre AS NombreSubCatrg01,
       u.Nombre AS NombreUnidad,
       p.Foto1,
       ifnull(p.COD_PROD, '') || ' ' || ifnull(p.Nombre, '') AS Cadena,
       ifnull(p.Nombre, '') || ' (' || ifnull(p.COD_PROD, '') || ')' AS VistaProducto,
       p.Inhabilitado, p.Importado, p.ExcentoImpuesto, p.Marca01,
       p.CostoPrevisto, p.Costo3 AS Costo2,
       p.PrecioSugerido, p.PrecioSugeridoAdic001, p.PrecioSugeridoAdic002, p.PrecioSugeridoAdic003,
       p.PrecioSugeridoAdic004,
       p.PrecioADollar, p.PrecioADollarAdic01, p.PrecioADollarAdic02, p.PrecioADollarAdic03,
       p.PrecioADollarAdic04
FROM Productos p
LEFT JOIN CategoríasProductos k ON k.Código = p.Categoría
LEFT JOIN SubCategoríasProductos s ON s.Código = p.SubCategoría01
LEFT JOIN UnidadesProductos u ON u.Código = p.Unidad;
CREATE VIEW "Consulta Proveedores" AS
SELECT Código, Nombre, RIF, COD_PROV
FROM Proveedores;
CREATE VIEW "Consulta AbonosVenta" AS
SELECT a.Código, a.AbonoPrincipal, a.Venta, a.Fecha, a.Cheque, a.Banco, a.Monto, a.TipoMecanismo,
       a.CódigoExterno, a.Descrip, a.Usuario,
       v.Factura
FROM AbonosVenta a
LEFT JOIN Ventas v ON v.Código = a.Venta;
CREATE VIEW "Consulta AbonosVenta Edición" AS
SELECT Código, Venta, AbonoPrincipal, Fecha, Monto, Cheque, Banco, TipoMecanismo, Indicador
FROM AbonosVenta;
CREATE TRIGGER "Consulta AbonosVenta Edición al modificar" INSTEAD OF UPDATE ON "Consulta AbonosVenta Edición"
BEGIN
    UPDATE AbonosVenta SET Venta = NEW.Venta, AbonoPrincipal = NEW.AbonoPrincipal, Fecha = NEW.Fecha, Monto = NEW.Monto, Cheque = NEW.Cheque, Banco = NEW.Banco, TipoMecanismo = NEW.TipoMecanismo, Indicador = NEW.Indicador
    WHERE Código = OLD.Código;
END;
CREATE VIEW "Consulta AbonoPrevioVenta" AS
SELECT a.Código, a.Cliente, a.Abono, a.Fecha, a.FechaAsignación, a.Monto, a.Descripción, a.TipoMecanismo,
       a.CódigoExterno, a.Usuario,
       c.Nombre
FROM AbonoPrevioVenta a
LEFT JOIN Clientes c ON c.Código = a.Cliente;
CREATE VIEW "Reporte Recibo Abono" AS
SELECT a.Código, a.AbonoPrincipal, a.Venta, a.Fecha, a.Monto, a.Cheque, a.Banco, a.TipoMecanismo, a.Descrip, a.Usuario,
       a.Indicador,
       CASE a.TipoMecanismo WHEN 0 THEN 'Efectivo' WHEN 1 THEN 'Cheque' WHEN 2 THEN 'T.Débito' WHEN 3 THEN 'T.Crédito'
            WHEN 4 THEN 'Depósito' WHEN 5 THEN 'Retención' WHEN 6 THEN 'Nota de Crédito' WHEN 7 THEN 'Transferencia'
            WHEN 8 THEN 'C.Tiket' WHEN 9 THEN 'Otros' WHEN 10 THEN 'Abono Previo' WHEN 11 THEN 'Impuesto Municipal'
            WHEN 12 THEN 'Cambio USD' ELSE '' END AS NombreMedio,
       v.Factura, v.Control, v.Fecha AS FechaFactura, v.Local,
       v.Cliente, c.Nombre AS NombreCliente, c.RIF, c.Dirección
FROM AbonosVenta a
LEFT JOIN Ventas v ON v.Código = a.Venta
LEFT JOIN Clientes c ON c.Código = v.Cliente;
CREATE VIEW "Reporte Nota Crédito" AS
SELECT n.Código, n.Venta, n.Fecha, n.Número, n.Control, n.Observación, n.Monto, n.MontoExcento, n.Indicador, n.Usuario,
       a.Factura, a.Control AS ControlFactura, a.Fecha AS FechaFactura,
       a.Cliente, c.Nombre AS NombreCliente, c.RIF, c.Dirección,
       ifnull(a.PorcentImpuesto, 0) AS PorcentImpuesto,
       round(ifnull(n.Monto, 0) * ifnull(a.PorcentImpuesto, 0), 2) AS Impuesto,
       round(ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0) + round(ifnull(n.Monto, 0) * ifnull(a.PorcentImpuesto, 0), 2), 2)
           AS TotalNota
FROM NotaCréditoVenta n
LEFT JOIN "Consulta VentasAct" a ON a.Código = n.Venta
LEFT JOIN Clientes c ON c.Código = a.Cliente;
CREATE VIEW "Reporte Cuentas por Cobrar por Período" AS
SELECT d.*, round(d.TotalFactura - ifnull(d.TotalAbonado, 0), 2) AS Total
FROM (SELECT a.Código, a.Fecha, '' AS Nota, 'V' AS Tipo, a.Local, a.Cliente, a.NombreCliente, a.NombreVendedor,
             a.Factura, a.Control, a.CampoTextoAdic01,
             ifnull(t.TotalFactura, 0) AS TotalFactura,
             (SELECT round(sum(p.Monto), 2) FROM AbonosVenta p
              WHERE p.Venta = a.Código AND p.Fecha < r.Después) AS TotalAbonado
      FROM "Consulta VentasAct" a
      JOIN "Consulta Período" r
      LEFT JOIN "Consulta Ventas Productos Total Act" t ON t.Código = a.Código
      WHERE a.Anulada = 0 AND a.Fecha >= r.Desde AND a.Fecha < r.Después
      UNION ALL
      SELECT n.Código, n.Fecha, n.Número, 'ND', n.Local, n.Cliente, n.NombreCliente, n.NombreVendedor,
             n.Factura, n.Control, NULL,
             n.TotalNota,
             (SELECT round(sum(p.Monto), 2) FROM AbonoNotaDébitoVenta p
              WHERE p.Nota = n.Código AND p.Fecha < r.Después)
      FROM "Consulta NotaDébitoVenta" n
      JOIN "Consulta Período" r
      WHERE n.Anulada = 0 AND n.Fecha >= r.Desde AND n.Fecha < r.Después) d;
CREATE VIEW "Parte LibroVenta Todo KALDREMO" AS
SELECT 'V' AS Tipo, a.Local, a.Fecha, a.Factura AS Documento, a.Factura, a.Control, a.COD_CLI,
       a.NombreCliente, a.RIF,
       ifnull(t."Suma De PrecioTotal", 0) AS SubTotal,
       ifnull(t.TotalAporteImpuesto, 0) AS SumaDeAporteImpuesto,
       a.PorcentImpuesto,
       a.PorcRetIVA AS PorcRetIva,
       CASE WHEN a.IVARetenido THEN round(ifnull(t.Impuesto, 0) * ifnull(a.PorcRetIVA, 0) / 100.0, 2) ELSE 0 END AS IvaRetenido,
       a.Comprobante
FROM "Consulta VentasAct" a
JOIN "Consulta Período" r
LEFT JOIN "Consulta Ventas Productos Total Act" t ON t.Código = a.Código
WHERE a.Anulada = 0 AND a.Fecha >= r.Desde AND a.Fecha < r.Después
UNION ALL
SELECT 'NC', ifnull(a.Local, 0), n.Fecha, n.Número, a.Factura, n.Control, a.COD_CLI,
       a.NombreCliente, a.RIF,
       round(ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0), 2),
       ifnull(n.Monto, 0),
       ifnull(a.PorcentImpuesto, 0),
       NULL, 0, NULL
FROM NotaCréditoVenta n
JOIN "Consulta Período" r
LEFT JOIN "Consulta VentasAct" a ON a.Código = n.Venta
WHERE n.Fecha >= r.Desde AND n.Fecha < r.Después
UNION ALL
SELECT 'ND', n.Local, n.Fecha, n.Número, n.Factura, n.Control, n.COD_CLI,
       n.NombreCliente, n.RIF,
       round(ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0), 2),
       ifnull(n.Monto, 0),
       n.PorcentImpuesto,
       NULL, 0, NULL
FROM "Consulta NotaDébitoVenta" n
JOIN "Consulta Período" r
WHERE n.Anulada = 0 AND n.Fecha >= r.Desde AND n.Fecha < r.Después;
CREATE VIEW "Reporte Abonos por Período" AS
SELECT d.*,
       CASE d.TipoMecanismo WHEN 0 THEN 'Efectivo' WHEN 1 THEN 'Cheque' WHEN 2 THEN 'T. Débito' WHEN 3 THEN 'T. Crédito'
            WHEN 4 THEN 'Depósito' WHEN 5 THEN 'Retención' WHEN 6 THEN 'Nota de Crédito' WHEN 7 THEN 'Transferencia'
            WHEN 8 THEN 'C. Tiket' WHEN 9 THEN 'Otros' WHEN 10 THEN 'Abono Previo' WHEN 11 THEN 'Impuesto Municipal'
            WHEN 12 THEN 'Cambio USD' ELSE '' END AS Medio
FROM (SELECT a.Código, a.Fecha, 'F' AS Tipo, v.Factura AS Documento, ifnull(v.Local, 0) AS Local, v.Cliente,
             c.Nombre AS NombreCliente, a.Cheque, a.Banco, a.Monto, a.TipoMecanismo, a.AbonoPrincipal
      FROM AbonosVenta a
      JOIN "Consulta Período" r
      LEFT JOIN Ventas v ON v.Código = a.Venta
      LEFT JOIN Clientes c ON c.Código = v.Cliente
      WHERE a.Fecha >= r.Desde AND a.Fecha < r.Después
      UNION ALL
      SELECT a.Código, a.Fecha, 'D', n.Número, ifnull(v.Local, 0), v.Cliente,
             c.Nombre, a.Cheque, a.Banco, a.Monto, a.TipoMecanismo, a.AbonoPrincipal
      FROM AbonoNotaDébitoVenta a
      JOIN "Consulta Período" r
      LEFT JOIN NotaDébitoVenta n ON n.Código = a.Nota
      LEFT JOIN Ventas v ON v.Código = n.Venta
      LEFT JOIN Clientes c ON c.Código = v.Cliente
      WHERE a.Fecha >= r.Desde AND a.Fecha < r.Después) d;
CREATE VIEW "Consulta Ventas Productos Per" AS
SELECT a.Código, a.Fecha, a.Factura, a.Control, a.Local, a.Anulada, a.Cliente, a.COD_CLI, a.NombreCliente,
       a.Vendedor, a.NombreVendedor, a.PorcentImpuesto, a.Simple,
       d.Producto, p.COD_PROD, p.Nombre AS NombreProducto,
       d.Cantidad, d.CantidadDecimal, d.Precio, d.PrecioTotal, d.ExcentoImpuesto, d.Ordenar
FROM "Consulta VentasAct" a
JOIN "Consulta Período" r
JOIN "Consulta VentasDetalles Total" d ON d.Venta = a.Código
LEFT JOIN Productos p ON p.Código = d.Producto
WHERE a.Anulada = 0 AND a.Fecha >= r.Desde AND a.Fecha < r.Después;
CREATE VIEW "Consulta Ventas Documento" AS
SELECT v.Código,
       (SELECT round(sum(t."Suma De PrecioTotal"), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS SubTotalDocumento,
       (SELECT round(sum(t."Suma De PrecioTotal" - t.TotalAporteImpuesto), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS ExentoDocumento,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN t.TotalAporteImpuesto ELSE 0 END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS BaseReducida,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN t.Impuesto ELSE 0 END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS IVAReducido,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN 0 ELSE t.TotalAporteImpuesto END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS BaseGeneral,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN 0 ELSE t.Impuesto END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS IVAGeneral,
       (SELECT round(max(CASE WHEN w.Alícuota = 11 THEN NULL ELSE t.PorcentImpuesto END) * 100, 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS PorcentajeGeneral,
       (SELECT round(sum(t.TotalFactura), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS TotalDocumento
FROM Ventas v;
CREATE VIEW "Reporte Factura" AS
SELECT a.Código, a.ModeloFactura, a.Factura, a.Control, a.Fecha, a.Local, a.Anulada, a.Impresa, a.Indicador,
       a.PlantillaAuxiliar,
       a.Cliente, c.COD_CLI, c.Nombre AS NombreCliente, c.RIF, c.Nit, c.Dirección, c.Teléfono,
       a.Vendedor, a.NombreVendedor,
       a.FormaPago, f.Nombre AS NombreFormaPago,
       ifnull(f.DuraciónDías, 0) AS DuraciónDías,
       date(a.Fecha, '+' || ifnull(f.DuraciónDías, 0) || ' days') AS FechaVencimiento,
       v.ORD_COMP, a.CampoTextoAdic01, a.Observación, v.TotalEnLetras,
       d.Renglón, d.Producto, p.COD_PROD, p.Nombre AS NombreProducto, d.Cantidad, d.CantidadDecimal, d.Precio,
       d.PrecioTotal, d.ExcentoImpuesto, d.Ordenar, d.NoMostrarEnFactura,
       t."Suma De PrecioTotal", t.TotalAporteImpuesto, t.Impuesto, t.PorcentImpuesto, t.TotalFactura,
       round(t.PorcentImpuesto * 100, 2) AS PorcentajeIVA,
       s.SubTotalDocumento, s.ExentoDocumento, s.BaseReducida, s.IVAReducido, s.BaseGeneral, s.IVAGeneral,
       s.PorcentajeGeneral, s.TotalDocumento
FROM "Consulta VentasAct" a
JOIN Ventas v ON v.Código = a.Código
JOIN "Consulta VentasDetalles Total" d ON d.Venta = a.Código
JOIN "Consulta Ventas Productos Total Act" t ON t.Código = a.Código
JOIN "Consulta Ventas Documento" s ON s.Código = a.Código
LEFT JOIN Clientes c ON c.Código = a.Cliente
LEFT JOIN Formas_Pago f ON f.Código = a.FormaPago
LEFT JOIN Productos p ON p.Código = d.Producto
WHERE a.Anulada = 0;
COMMIT;
