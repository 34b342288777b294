#pragma once
// Seed builders: add rows to the files of the current test folder
// (CarpetaPrueba) in one line each and return the new `Código`.
//
//   int c = AgregarCliente({.nombre = "PEÑA", .inactivo = true});
//   int p = AgregarProducto({.tamañoLote = 40, .precio = 2.5});
//   int o = AgregarPedido({.cliente = c, .líneas = {Sacos(p, 20), Granel(AgregarProducto(), 5000)}});
//   int f = AgregarFactura({.cliente = c, .líneas = {{.producto = p, .kilos = 800, .precio = 2.5}}});
//
// A field left at its default gets a sensible value: a missing client or
// product is created, an empty date is today (the program clock), a number 0
// takes the series counter plus 1 and advances the counter, as the program
// does. Dates are stored as the program stores them ("YYYY-MM-DD").
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// ------------------------------------------------------------------ main file

struct DatosCliente {
    QString nombre = QStringLiteral("CLIENTE DE PRUEBA");
    QString rif = QStringLiteral("J-12345678-9");
    QString codCli;        // empty: "C" followed by the code
    int vendedor = 1;      // 0: left empty
    int formaPago = 1;     // `TipoPago`
    bool inactivo = false; // the CNA condition
    QString direccion = QStringLiteral("AV. PRINCIPAL");
    QString telefono = QStringLiteral("0241-5550000");
};
int AgregarCliente(const DatosCliente& d = {});

struct DatosProducto {
    QString nombre = QStringLiteral("ALIMENTO DE PRUEBA");
    QString codProd;          // empty: "P" followed by the code
    double tamanoLote = 1;    // kg per sack; 1 or less: sold in bulk
    int categoria = 2;        // 1 raw material, 2 finished product
    double precio = 1;        // `PrecioSugerido`, per kilogram
    double costo = 0;         // `CostoPrevisto`
    bool exento = false;      // `ExcentoImpuesto`
    bool marca01 = false;     // reduced VAT
    bool importado = false;
    bool inhabilitado = false;
    int codigo = 0;           // 0: the next free code
};
int AgregarProducto(const DatosProducto& d = {});

int AgregarVendedor(const QString& nombre = QStringLiteral("VENDEDOR DE PRUEBA"), bool inhabilitado = false);

struct DatosProveedor {
    QString nombre = QStringLiteral("PROVEEDOR DE PRUEBA");
    QString rif = QStringLiteral("J-87654321-0");
    QString codProv;       // empty: "PR" followed by the code
    bool inactivo = false;
};
int AgregarProveedor(const DatosProveedor& d = {});

// Directory user (main file) and, unless conPermisos is false, its rights row
// (module file) with the named rights set.
struct DatosUsuario {
    QString nombre;        // empty: "USUARIO" followed by the code
    QString contrasena = QStringLiteral("clave");
    int codigo = 0;        // 0: the next free code
    bool negarAgregar = false;
    bool negarModificar = false;
    bool negarEliminar = false;
    bool conPermisos = true;  // false: no rights row yet (a first login)
    QStringList derechos;     // fields of the rights row set to true
    bool todos = false;       // every right true
    bool inhabilitado = false;
};
int AgregarUsuario(const DatosUsuario& d = {});

// An invoice row (`Ventas`) with its lines. Prices are per kilogram.
struct LineaFactura {
    int producto = 0;      // 0: a new taxed bulk product
    double kilos = 1000;   // `CantidadDecimal`
    int sacos = 0;         // `Cantidad`
    double precio = 1;
    double costo = 0;
    int pedidoDetalle = 0; // `CódigoSincronización`
};
struct DatosFactura {
    int cliente = 0;       // 0: a new client
    QDate fecha;           // empty: today
    int factura = 0;       // 0: the series counter plus 1
    int control = 0;       // 0: the series control counter plus 1
    bool local = false;    // delivery note
    int alicuota = -1;     // -1: `Configuración.IVAdefecto`
    int formaPago = 1;
    int vendedor = 1;
    int modelo = 0;        // `ModeloFactura`; 0: the row's own code
    int pedido = 0;        // `CódigoSincronización`, the order invoiced
    QString numeroPedido;  // `CampoTextoAdic01`
    bool anulada = false;
    bool cancelada = false;
    bool impresa = false;
    bool indicador = false;
    QVector<LineaFactura> lineas;  // empty: one line of 1000 kg at 1.00 of a new product
};
int AgregarFactura(const DatosFactura& d = {});

struct DatosNotaDebito {
    int venta = 0;         // 0: a new invoice
    double monto = 100;
    double exento = 0;
    QDate fecha;
    QString numero;        // empty: the code
    QString control;       // empty: the control counter plus 1
    bool anulada = false;
    bool cancelada = false;
};
int AgregarNotaDebito(const DatosNotaDebito& d = {});

// A payment line on an invoice (`AbonosVenta`) or, with nota, on a debit note
// (`AbonoNotaDébitoVenta`).
struct DatosAbono {
    int venta = 0;
    int nota = 0;
    double monto = 100;
    QDate fecha;
    int tipoMecanismo = 0;
    QString cheque = QStringLiteral("0001");
    QString banco = QStringLiteral("BANCO");
    int abonoPrincipal = 0; // 0: the payment's own code
};
int AgregarAbono(const DatosAbono& d);

int AgregarAbonoPrevio(int cliente, double monto, const QDate& fecha = {}, int abono = 0);

// ------------------------------------------------------------------ module file

int AgregarChofer(const QString& nombre = QStringLiteral("CHOFER DE PRUEBA"), const QString& cedula = {});
int AgregarOperador(const QString& nombre = QStringLiteral("OPERADOR DE PRUEBA"), const QString& cedula = {});
int AgregarLugar(const QString& nombre = QStringLiteral("GALPON 1"), const QString& observacion = QStringLiteral("-"));
int AgregarMaquina(const QString& nombre = QStringLiteral("ENSACADORA 1"), const QString& observacion = QStringLiteral("-"));

struct DatosVehiculo {
    QString placas;        // empty: "PRB" followed by the code
    QString tipo = QStringLiteral("CAMION");
    QString marca = QStringLiteral("MACK");
    QString modelo = QStringLiteral("GRANITE");
    int ano = 2020;
    QString color = QStringLiteral("BLANCO");
    int capacidad = 30000;
};
int AgregarVehiculo(const DatosVehiculo& d = {});

// An order line: sacos 0 is a bulk line; kilos below 0 is sacks times the
// product's lot size.
struct LineaPedido {
    int producto = 0;
    int sacos = 0;
    double kilos = -1;
};
inline LineaPedido Granel(int producto, double kilos) { return {producto, 0, kilos}; }
inline LineaPedido Sacos(int producto, int sacos) { return {producto, sacos, -1}; }

struct DatosPedido {
    int cliente = 0;       // 0: a new client
    QDate fecha;           // empty: today
    int numero = 0;        // 0: the series counter plus 1
    bool local = false;
    QVector<LineaPedido> lineas;  // empty: 1000 kg of a new bulk product
    int vendedor = 1;
    bool autorizado = false;      // initial weight taken
    bool pesado = false;          // both sides weighed (implies autorizado)
    bool facturado = false;
    bool anulado = false;
    int chofer = 0;
    int vehiculo = 0;
    double pesoInicial = 0;
    QString guia;
};
int AgregarPedido(const DatosPedido& d = {});
// The line codes of an order, in the order they were added.
QVector<int> LineasDePedido(int pedido);

struct DatosTicket {
    int pedido = 0;
    int pedidoDetalle = 0;
    int recepcion = 0;
    int cliente = 0;       // 0 with an order: the order's client
    int proveedor = 0;
    int producto = 0;      // 0 with an order line: the line's product
    int chofer = 0;
    int vehiculo = 0;
    int operador = 0;
    double pesoInicial = 10000;
    double pesoFinal = 20000;
    QDate fecha;           // empty: today
    int numero = 0;        // 0: the series counter plus 1
    bool local = false;
    bool anulado = false;
    QDateTime horaEntrada; // empty: the date at 08:00
    QDateTime horaSalida;  // empty: the date at 08:30
};
int AgregarTicket(const DatosTicket& d = {});

struct DatosRecepcion {
    int tipo = 1;          // 1 raw material, 2 finished bulk, 3 finished sacks
    int proveedor = 0;
    int producto = 0;
    int chofer = 0;
    int vehiculo = 0;
    int lugar = 0;
    QDate fecha;           // empty: today
    int numero = 0;        // 0: the reception counter plus 1
    double pesoInicial = 0;
    double pesoFinal = 0;
    int ticket = 0;
    bool anulado = false;
};
int AgregarRecepcion(const DatosRecepcion& d = {});
