// The office's lists and loads beyond orders: the invoice print window's
// list, the debit-note list, the receivables ledger, the scale monitor, the
// reception and production registers, the master-data lists, the price
// adjuster and the users editor. Each beside the statement that gives the
// same rows on a raw connection.
#include "Banco.h"

#include "admin/DerechosUsuarios.h"
#include "core/Acceso.h"
#include "core/Esquema.h"
#include "core/Sesion.h"
#include "invoicing/ListaFacturas.h"
#include "orders/frmBuscarPedido.h"
#include "masterdata/AjustePrecios.h"
#include "masterdata/Catalogos.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/serie/Reloj.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/SelectorFecha.h"
#include "receivables/CargaLibro.h"
#include "receivables/LibroCuentas.h"
#include "receivables/frmCuentasPorCobrar.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "receptions/frmRegistroEntrada.h"
#include "reports/MonitorRomana.h"
#include "reports/frmMonitorRomana.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <memory>

namespace {

// Turns a date into the text form the files store, for binding through the bare connections.
std::string Dia(const QDate& d) { return TextoDia(d).toStdString(); }

// The rows a data control reads for a list (the catalogue windows and the
// invoicing lists load their lists through one).
long long Control(const QString& ruta, const QString& sql, const QVariantList& valores) {
    // A fresh data control for each call: path, statement with bound values, then Refresh loads
    // the rows and RecordCount gives their number.
    ControlDatos c;
    c.SetDatabaseName(ruta);
    c.SetRecordSource(sql, valores);
    c.Refresh();
    return c.RecordCount();
}

// The client with the most documents over the five years, and one in the middle.
int ClienteMayor() {
    // The static is computed on the first call only; later calls cost nothing, which is why the
    // ledger rows call it in their setup, before the time starts. If clients tie on count, LIMIT 1
    // returns one of them.
    static const int c = static_cast<int>(
        SqlDesnudo::Principal().Numero("SELECT Cliente FROM Ventas GROUP BY Cliente ORDER BY count(*) DESC LIMIT 1"));
    return c;
}
int ClienteTipico() {
    // The median client by number of sales: with 301 distinct clients the offset is 301 / 2 = 150,
    // so the 151st client in ascending count is chosen.
    static const int c = static_cast<int>(SqlDesnudo::Principal().Numero(
        "SELECT Cliente FROM (SELECT Cliente, count(*) AS n FROM Ventas GROUP BY Cliente) ORDER BY n "
        "LIMIT 1 OFFSET (SELECT count(DISTINCT Cliente) / 2 FROM Ventas)"));
    return c;
}

// Builds the ledger for one client as of today, with or without paid documents.
long long Libro(int cliente, bool cobradas) {
    LibroCuentas libro;
    OpcionesLibro o;
    o.cliente = cliente;
    o.incluirCobradas = cobradas;
    o.hoy = Hoy();
    MontoCuentasPorCobrar(libro, o);
    // Row 0 is left out, as FilasVistas also starts counting at row 1.
    return libro.Rows() - 1;
}

// The ledger's rows in three statements: the documents with their totals,
// the payment lines of those documents, the pending prior payments.
long long LibroDesnudo(int cliente, bool cobradas) {
    // With cobradas set, both filters are empty and paid documents and notes are read too.
    SqlDesnudo& s = SqlDesnudo::Principal();
    const std::string c = cobradas ? "" : " AND v.Cancelada = 0";
    const std::string n = cobradas ? "" : " AND n.Cancelada = 0";
    // Sales with their totals from the saved query; the result is the sum of the rows of all five
    // reads.
    long long filas = s.Leer(
        "SELECT v.Código, v.Local, v.Cancelada, v.Fecha, v.Factura, v.Control, v.CampoTextoAdic01, v.FormaPago, v.ModeloFactura, "
        "t.TotalFactura, t.TotalAporteImpuesto, t.Impuesto, t.\"Suma De PrecioTotal\", t.PorcentImpuesto "
        "FROM Ventas v JOIN \"Consulta Ventas Productos Total Act\" t ON t.Código = v.Código "
        "WHERE v.Anulada = 0 AND v.Local = 0 AND v.Cliente = ?" + c + " ORDER BY v.Fecha, v.Factura",
        {cliente});
    // Debit notes on this client's sales. No Local filter applies here, unlike the sales read.
    filas += s.Leer("SELECT n.Código, n.Fecha, n.Número, n.Control, n.Monto, n.MontoExcento, n.Cancelada FROM NotaDébitoVenta n "
                    "JOIN Ventas v ON v.Código = n.Venta WHERE n.Anulada = 0 AND v.Cliente = ?" + n,
                    {cliente});
    // Payment lines of the same sales the first read selected.
    filas += s.Leer("SELECT a.Venta, a.Código, a.Fecha, a.Cheque, a.Banco, a.TipoMecanismo, a.Descrip, a.Monto, a.CódigoExterno "
                    "FROM Ventas v JOIN AbonosVenta a ON a.Venta = v.Código "
                    "WHERE v.Anulada = 0 AND v.Local = 0 AND v.Cliente = ?" + c + " ORDER BY a.Venta, a.Fecha, a.Código",
                    {cliente});
    // Payments on the debit notes.
    filas += s.Leer("SELECT a.Nota, a.Código, a.Fecha, a.Monto FROM NotaDébitoVenta n JOIN Ventas v ON v.Código = n.Venta "
                    "JOIN AbonoNotaDébitoVenta a ON a.Nota = n.Código WHERE n.Anulada = 0 AND v.Cliente = ?" + n,
                    {cliente});
    // Prior payments not yet applied (Abono = 0). Read whatever `cobradas` is.
    filas += s.Leer("SELECT Código, Fecha, Abono, Descripción, TipoMecanismo, Monto, CódigoExterno FROM AbonoPrevioVenta "
                    "WHERE Abono = 0 AND Cliente = ? ORDER BY Fecha, Código",
                    {cliente});
    return filas;
}

// Counts only the rows the word left visible; with an empty word the count depends on FilasMonitor
// alone.
long long Monitor(const QDate& desde, const QString& palabra) {
    FiltroMonitor f;
    f.desde = desde;
    f.hasta = Hoy();
    f.palabra = palabra;
    long long n = 0;
    for (const FilaMonitor& x : FilasMonitor(f)) n += !x.oculta;
    return n;
}

// Bound values in order: the period for orders, only the lower bound for invoices, the period for
// receptions, and the period for tickets. `fin` is tomorrow, so today's tickets are included.
long long MonitorDesnudo(const QDate& desde) {
    // The tickets with every name and document the list shows: the party, the
    // driver, the vehicle's make, model, colour and capacity, the product, the
    // order and its invoice, the reception.
    const std::string inicio = Dia(desde), fin = Dia(Hoy().addDays(1));
    return SqlDesnudo::Conjunta().Leer(
        "SELECT t.Código, t.Fecha, t.Número, t.Proveedor, t.Cliente, t.Chofer, t.Vehiculo, t.Producto, t.PesoInicial, "
        "t.PesoFinal, t.Pedido, t.Recepción, t.Local, t.Anulado, p.Código, p.Nombre, c.Código, c.Nombre, ch.Código, ch.Nombre, "
        "ve.Código, ve.Marca, ve.Modelo, ve.Color, ve.Capacidad, pr.Código, pr.Nombre, pe.Código, pe.Número, pe.Venta, "
        "pe.VentaSecundaria, pe.GuiaTraslado, pe.Diferencia, v.Código, v.Factura, v.Control, v.ModeloFactura, "
        "r.Código, r.Número, r.GuiaTraslado "
        "FROM modulo.TicketRomana t LEFT JOIN Clientes c ON t.Cliente > 0 AND c.Código = t.Cliente "
        "LEFT JOIN Proveedores p ON t.Proveedor > 0 AND p.Código = t.Proveedor "
        "LEFT JOIN modulo.Choferes ch ON ch.Código = t.Chofer LEFT JOIN modulo.Vehículos ve ON ve.Código = t.Vehiculo "
        "LEFT JOIN Productos pr ON pr.Código = t.Producto "
        "LEFT JOIN modulo.PedidoCliente pe ON t.Pedido > 0 AND pe.Código = t.Pedido AND pe.Fecha >= ? AND pe.Fecha < ? "
        "AND pe.Local = 0 "
        "LEFT JOIN Ventas v ON pe.Venta > 0 AND v.Código = pe.Venta AND v.Fecha >= ? "
        "LEFT JOIN modulo.Recepciones r ON t.Recepción > 0 AND r.Código = t.Recepción AND r.Fecha >= ? AND r.Fecha < ? "
        "WHERE t.Fecha >= ? AND t.Fecha < ? AND t.Local = 0 AND t.PesoFinal <> 0 ORDER BY t.Código DESC",
        {inicio, fin, inicio, inicio, fin, inicio, fin});
}

// Rows with no cells are not counted; the period is fixed at the last month.
long long Recepciones(int modo) {
    long long n = 0;
    for (const FilaRegistro& f : ListoRecepciones(modo, Hoy().addMonths(-1), Hoy())) n += !f.celdas.isEmpty();
    return n;
}

// Mode 4 takes any reception with a ticket, annulled ones included; other modes take one type, not
// annulled. Mode 2, for example, appends " AND r.Anulado = 0 AND r.Tipo = 2".
long long RecepcionesDesnudo(int modo, const QDate& desde) {
    const std::string condicion = modo == 4 ? " AND r.TicketRomana > 0" : " AND r.Anulado = 0 AND r.Tipo = " + std::to_string(modo);
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    // As the list does: whether the period has scale tickets (their numbers
    // are shown only then), then the receptions.
    s.Numero("SELECT EXISTS (SELECT 1 FROM modulo.TicketRomana WHERE Fecha >= ? AND Fecha < ?)", {Dia(desde), Dia(Hoy().addDays(1))});
    return s.Leer(
        "SELECT r.*, p.Nombre, pr.Nombre, ch.Nombre, ve.Placas, l.Nombre, t.Número FROM modulo.Recepciones r "
        "LEFT JOIN Proveedores p ON p.Código = r.Proveedor LEFT JOIN Productos pr ON pr.Código = r.Producto "
        "LEFT JOIN modulo.Choferes ch ON ch.Código = r.Chofer LEFT JOIN modulo.Vehículos ve ON ve.Código = r.Vehículo "
        "LEFT JOIN modulo.Lugares l ON l.Código = r.Lugar LEFT JOIN modulo.TicketRomana t ON t.Código = r.TicketRomana "
        "WHERE r.Fecha >= ? AND r.Fecha < ?" + condicion + " ORDER BY r.Código DESC",
        {Dia(desde), Dia(Hoy().addDays(1))});
}

// Counts the records in the production list over [desde, today].
long long Produccion(const QDate& desde) {
    return ListoProduccion(desde, Hoy()).size();
}

// The production records from desde to today, newest first, joined with machine, operator, place
// and product names.
long long ProduccionDesnuda(const QDate& desde) {
    return SqlDesnudo::Conjunta().Leer(
        "SELECT p.*, m.Nombre, o.Nombre, l.Nombre, pr.Nombre FROM modulo.\"Producción\" p "
        "LEFT JOIN modulo.\"Máquinas\" m ON m.Código = p.\"Máquina\" LEFT JOIN modulo.Operador o ON o.Código = p.Operador "
        "LEFT JOIN modulo.Lugares l ON l.Código = p.Lugar LEFT JOIN Productos pr ON pr.Código = p.Producto "
        "WHERE p.Fecha >= ? AND p.Fecha < ? ORDER BY p.Código DESC",
        {Dia(desde), Dia(Hoy().addDays(1))});
}

// Loads a window's list source through a data control.
long long Origen(const QString& ruta, const OrigenDatos& o) { return Control(ruta, o.sql, o.valores); }

// ---- the windows themselves, as the menu opens them: built, given what the
// menu gives them, shown offscreen, their first activation run (a zero-delay
// timer) and their first paint. Closed after each call, outside the time.
std::unique_ptr<QWidget>& VentanaAbierta() {
    // One static slot holds the open window between its timed opening and the untimed close.
    static std::unique_ptr<QWidget> v;
    return v;
}

// reset() takes ownership and deletes any window still held. Three passes of the event loop let
// the zero-delay activation timer and the first paint run. Any message the window showed fails the
// run.
void Muestro(QWidget* v) {
    VentanaAbierta().reset(v);
    v->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    if (!MensajesMostrados().isEmpty()) FallaBanco(MensajesMostrados().join(QLatin1Char('\n')));
}

// Deleting the held window closes it; this is the third element of the window rows, run after each
// call.
void CierroVentana() { VentanaAbierta().reset(); }

// The grid's rows the clerk sees (hidden rows not counted).
long long FilasVistas(const Grilla& g) {
    // Row 0 is skipped, and a hidden row has height 0: with rows 1 to 5 and row 3 hidden, the
    // count is 4.
    long long n = 0;
    for (int r = 1; r < g.Rows(); ++r) n += g.RowHeight(r) != 0;
    return n;
}

// The start date is set before showing, so the first activation loads that period; the word is set
// only when one is given.
long long VentanaMonitor(int dias, const QString& palabra) {
    auto* v = new frmMonitorRomana;
    v->FF->SetValue(Hoy().addDays(-dias));
    if (!palabra.isEmpty()) v->BuscarPalabra->setText(palabra);
    Muestro(v);
    return FilasVistas(*v->Grid1);
}

// Shows the window first, then changes its state as the clerk would.
long long VentanaLibro(int cliente) {
    // The clerk opens the window, ticks "Incluir Cobradas" and picks the client.
    auto* v = new frmCuentasPorCobrar;
    Muestro(v);
    // Blocks the check box's signals, so ticking it does not start a fill of its own; LlenoCuentas
    // then fills the ledger once for the chosen client.
    const QSignalBlocker bloqueo(v->Check1);
    v->Check1->setChecked(true);
    v->ClienteActual = cliente;
    v->LlenoCuentas();
    // Two more event-loop passes let the grid's updates from the fill run before its rows are
    // counted.
    for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
    return v->Grid1->Rows() - 1;
}

// Mode and start date are set before show, so the first activation lists that mode over that
// period.
long long VentanaRegistro(int modo, const QDate& desde) {
    auto* v = new frmRegistroEntrada;
    v->Funcion = modo;
    v->FF->SetValue(desde);
    v->setWindowTitle(QStringLiteral("Registro de Entradas"));
    Muestro(v);
    return FilasVistas(*v->Grid1);
}

// The picker opens in the given mode over its own default period.
long long VentanaSelector(int modo) {
    auto* v = new frmBuscarPedido;
    v->Funcion = modo;
    v->setWindowTitle(QStringLiteral("Buscador de Pedidos"));
    Muestro(v);
    return FilasVistas(*v->Grid1);
}

}  // namespace

// Registers the office rows, each pairing the program's call with its bare SQL, except the single
// rights read.
void RegistrarOficina() {
    // ---- invoicing
    for (const auto& [nombre, desde] : {std::pair<const char*, QDate>{"today", Hoy()}, {"the last year", Hoy().addYears(-1)}}) {
        // A lambda cannot capture a structured binding before C++20, so the date is copied into a
        // plain variable.
        const QDate d = desde;
        Par(std::string("Invoice print list (frmImprimirFactura), ") + nombre,
            {[d] {
                // Counts the listed invoices plus those without a valid date, as both come from
                // one call.
                FiltroFacturas f;
                f.desde = d;
                f.hasta = Hoy();
                const ListaImpresionFacturas l = ListoImpresionFacturas(f);
                return static_cast<long long>(l.registros.size() + l.sinFecha.size());
            }},
            {[d] {
                // The sum of both reads: the period's invoices, and the distinct invoice and
                // control pairs with no valid date, read through the Ventas_SinFecha index.
                return SqlDesnudo::Principal().Leer(
                           "SELECT Código, Fecha, Factura, Control, NombCli, CampoTextoAdic01, Cliente, PlantillaAuxiliar FROM \"Consulta VentasAct\" "
                           "WHERE Anulada = 0 AND Local = 0 AND Fecha >= ? AND Fecha < ? ORDER BY Fecha DESC, Factura DESC, Código",
                           {Dia(d), Dia(Hoy().addDays(1))}) +
                       SqlDesnudo::Principal().Leer("SELECT DISTINCT Factura, Control FROM Ventas INDEXED BY Ventas_SinFecha "
                                                    "WHERE Anulada = 0 AND Local = 0 AND " +
                                                    CondicionSinFechaValida(QStringLiteral("Fecha")).toStdString() +
                                                    " ORDER BY Factura, Control");
            }},
            std::string("`ListoImpresionFacturas` (the rows of `ListoFacturas` and `FacturasSinFecha` in one read), general "
                        "series, no client, over ") + nombre +
                ", as every refresh of the window runs it: the rows of the saved query the window lists and the invoices "
                "no period can list. The bare SQL runs the list's statement and reads the invoices without a valid date "
                "through their index.");
    }
    Par("Debit-note list (frmImprimirNotaDebito), the last year",
        {[] {
            // Loads the statement with its own bound values into a data control on the main file.
            const ConsultaLista c = ConsultaNotasDebito(Hoy().addYears(-1), Hoy());
            return Control(Sesion.RutaBDPrincipal, c.sql, c.valores);
        }},
        {[] {
            const ConsultaLista c = ConsultaNotasDebito(Hoy().addYears(-1), Hoy());
            // Runs the same statement text but binds the dates itself, a year back and tomorrow,
            // as text.
            return SqlDesnudo::Principal().Leer(c.sql.toStdString(), {Dia(Hoy().addYears(-1)), Dia(Hoy().addDays(1))});
        }},
        "`ConsultaNotasDébito` over the last year loaded into the window's data control (every column of every row). The "
        "bare SQL runs the same statement.");

    // ---- receivables
    struct CasoLibro {
        // Label of the row.
        const char* nombre;
        // Picks the client; the picking functions cache their result.
        int (*cliente)();
        // Whether paid documents are included.
        bool cobradas;
    };
    for (const CasoLibro& k : {CasoLibro{"client with the most documents, open documents", ClienteMayor, false},
                               CasoLibro{"client with the most documents, paid ones too", ClienteMayor, true},
                               CasoLibro{"typical client, paid ones too", ClienteTipico, true}}) {
        // A plain copy of the case for the lambdas to capture by value.
        const CasoLibro caso = k;
        Par(std::string("Receivables ledger (frmCuentasPorCobrar): ") + caso.nombre,
            // The client is picked (once, a scan of every invoice) before the time.
            {[caso] { return Libro(caso.cliente(), caso.cobradas); }, [caso] { caso.cliente(); }},
            {[caso] { return LibroDesnudo(caso.cliente(), caso.cobradas); }, [caso] { caso.cliente(); }},
            "`MontoCuentasPorCobrar` of one client: documents, their totals and payment lines, pending prior payments and the "
            "running balance; rows = ledger rows. The bare SQL reads the documents with their totals, the payment lines and "
            "the prior payments in five statements.");
    }

    // ---- scale monitor
    for (const auto& [nombre, dias, palabra] :
         {std::tuple<const char*, int, const char*>{"today", 0, ""}, {"the last month", 30, ""}, {"the last month, searching \"granel\"", 30, "granel"}}) {
        // Copies of the bindings, because the lambdas cannot capture structured bindings.
        const int d = dias;
        const QString p = QString::fromUtf8(palabra);
        Par(std::string("Scale monitor (frmMonitorRomana): ") + nombre,
            {[d, p] { return Monitor(Hoy().addDays(-d), p); }},
            {[d] { return MonitorDesnudo(Hoy().addDays(-d)); }},
            "`FilasMonitor`, general series: the tickets with an exit weight and every name and document they show; with a "
            "word, the rows that do not hold it are hidden (rows = shown rows). The bare SQL reads the tickets with the same "
            "names, orders, invoices and receptions in one statement.");
    }

    // ---- the windows of those lists, opened as the clerk opens them
    const std::string notaVentana =
        " The window built, shown offscreen, its first activation and first paint run (the grid filled as a whole); "
        "rows = the grid's shown rows.";
    // The third element, CierroVentana, closes the window after each call; the empty second
    // element means no setup runs.
    Par("Scale monitor window (frmMonitorRomana): today",
        {[] { return VentanaMonitor(0, QString()); }, {}, CierroVentana},
        {[] { return MonitorDesnudo(Hoy()); }},
        "the window opening with today's tickets." + notaVentana + " The bare SQL as for the function's row.");
    Par("Scale monitor window (frmMonitorRomana): the last month, searching \"granel\"",
        {[] { return VentanaMonitor(30, QStringLiteral("granel")); }, {}, CierroVentana},
        {[] { return MonitorDesnudo(Hoy().addDays(-30)); }},
        "the window opening over the last month with \"granel\" in its search box." + notaVentana +
            " The bare SQL as for the function's row.");
    // The setup computes the cached client before the time starts, on both sides.
    Par("Receivables ledger window (frmCuentasPorCobrar): client with the most documents, paid ones too",
        {[] { return VentanaLibro(ClienteMayor()); }, [] { ClienteMayor(); }, CierroVentana},
        {[] { return LibroDesnudo(ClienteMayor(), true); }, [] { ClienteMayor(); }},
        "the window opened, \"Incluir Cobradas\" ticked and the client picked: the ledger loaded and shown." + notaVentana);
    // The program's start-up (its check of writes a crash left half done)
    // opened the connection to both files the register reads through.
    Par("Reception register window (frmRegistroEntrada), mode 1",
        {[] { return VentanaRegistro(1, Hoy()); }, [] { ConexionConjunta(); }, CierroVentana},
        {[] { return RecepcionesDesnudo(1, Hoy()); }},
        "the window opening in mode 1 over its default period (today), the connection to both files open as the "
        "start-up leaves it." + notaVentana +
            " The bare SQL is that of the function's row over the window's period, today: what the window reads as it "
            "opens, whether the period has scale tickets and the receptions with their names and ticket number.");
    // The same window with its start a month back, set before it is shown.
    Par("Reception register window (frmRegistroEntrada), mode 1, the last month",
        {[] { return VentanaRegistro(1, Hoy().addMonths(-1)); }, [] { ConexionConjunta(); }, CierroVentana},
        {[] { return RecepcionesDesnudo(1, Hoy().addMonths(-1)); }},
        "the window opening in mode 1 with its period's start a month back, as the clerk sets it, the connection to "
        "both files open as the start-up leaves it." + notaVentana +
            " The bare SQL is that of the function's row over the same month.");
    Par("Order picker window (frmBuscarPedido), mode 1 (edit)",
        {[] { return VentanaSelector(1); }, {}, CierroVentana},
        {[] {
            // Bound period: four days back up to tomorrow.
            return SqlDesnudo::Conjunta().Leer(
                "SELECT p.Código, p.Fecha, p.Número, p.Local, p.NoImprimir, p.Diferencia, p.GuiaTraslado, c.COD_CLI, c.Nombre, "
                "c.RIF, c.Dirección, (SELECT sum(Cantidad) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código), "
                "(SELECT sum(CantidadDecimal) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código) "
                "FROM modulo.PedidoCliente p LEFT JOIN Clientes c ON c.Código = p.Cliente WHERE p.Anulado = 0 AND "
                "p.Facturado <> 1 AND p.Pesado <> 1 AND p.Fecha >= ? AND p.Fecha < ? AND +p.Local = 0 ORDER BY p.Código DESC",
                {TextoDia(Hoy().addDays(-4)), TextoDia(Hoy().addDays(1))});
        }},
        "the picker opening in mode 1 over its default period." + notaVentana +
            " The bare SQL reads the orders it can list (not expired) with their client and line totals.");

    // ---- receptions and production
    for (int modo = 1; modo <= 4; ++modo)
        Par("Reception register (frmRegistroEntrada), mode " + std::to_string(modo) + ", the last month",
            {[modo] { return Recepciones(modo); }},
            {[modo] { return RecepcionesDesnudo(modo, Hoy().addMonths(-1)); }},
            "`ListoRecepciones` over the last month (modes 1 to 3 one type, not annulled; 4 every reception with a ticket). "
            "The bare SQL looks, as the list does, whether the period has scale tickets, then reads the receptions with "
            "their names and ticket number in one statement.");
    // The production register over a month and over a year.
    for (const auto& [nombre, desde] : {std::pair<const char*, QDate>{"the last month", Hoy().addMonths(-1)}, {"the last year", Hoy().addYears(-1)}}) {
        const QDate d = desde;
        // Both sides read the same period: the program's list and a single SELECT.
        Par(std::string("Production register (frmRegProduccion), ") + nombre,
            {[d] { return Produccion(d); }},
            {[d] { return ProduccionDesnuda(d); }},
            "`ListoProducción`: the production records with the names of machine, operator, place and product. The bare SQL "
            "reads the same rows and names in one statement.");
    }

    // ---- master data
    struct CasoMaestro {
        // Label of the row.
        const char* nombre;
        // Builds the list statement and its values from a filter text.
        OrigenDatos (*origen)(const QString&);
        // Chooses the module file instead of the main one.
        bool modulo;
        // The filter text; empty means no filter.
        const char* filtro;
    };
    for (const CasoMaestro& k : {CasoMaestro{"Client list (frmClientes)", OrigenClientes, false, ""},
                                 CasoMaestro{"Client list (frmClientes), filter \"rodr\"", OrigenClientes, false, "rodr"},
                                 CasoMaestro{"Supplier list (frmProveedores)", OrigenProveedores, false, ""},
                                 CasoMaestro{"Vehicle list (frmVehiculos), filter \"ford\"", OrigenVehiculos, true, "ford"}}) {
        const CasoMaestro caso = k;
        // The data control opens the module or the main file, as the case says.
        Par(caso.nombre,
            {[caso] { return Origen(caso.modulo ? Sesion.RutaBDModulo : Sesion.RutaBDPrincipal, caso.origen(QString::fromUtf8(caso.filtro))); }},
            {[caso] {
                // The source is built again for the bare side, so the statement and values match
                // the program's.
                const OrigenDatos o = caso.origen(QString::fromUtf8(caso.filtro));
                SqlDesnudo& s = caso.modulo ? SqlDesnudo::Modulo() : SqlDesnudo::Principal();
                std::vector<ValorSQL> v;
                // Each bound value is passed as its text.
                for (const QVariant& x : o.valores) v.emplace_back(x.toString());
                return s.Leer(o.sql.toStdString(), v);
            }},
            "the window's list source (`OrigenClientes`, `OrigenProveedores`, `OrigenVehículos`) loaded into its data control; "
            "the bare SQL runs the same statement.");
    }
    // The opening list of vehicles, with no filter.
    Par("Vehicle list (frmVehiculos), opening",
        {[] { return Origen(Sesion.RutaBDModulo, OrigenVehiculosInicial()); }},
        {[] { return SqlDesnudo::Modulo().Leer(OrigenVehiculosInicial().sql.toStdString()); }},
        "every vehicle as the window opens (`OrigenVehículosInicial`); the bare SQL runs the same statement.");
    // No text, every imported state, and the last argument 1. The count is of the products
    // returned.
    Par("Price adjuster (frmCambiadorPrecios): every product",
        {[] { return static_cast<long long>(BuscoProductos(QString(), FiltroImportado::Todos, 1).productos.size()); }},
        {[] {
            // The enabled products with a lot size, ordered by name.
            return SqlDesnudo::Principal().Leer(
                "SELECT * FROM Productos WHERE Inhabilitado = 0 AND TamañoLote > 0 ORDER BY Nombre");
        }},
        "`BuscoProductos` with no text: the enabled products and the exchange rate. The bare SQL reads the products.");
    // The editor opens on the first user of its list: the list, then that user's rights.
    static const long long primerUsuario =
        SqlDesnudo::Principal().Numero("SELECT Código FROM Usuarios ORDER BY Nombre COLLATE NOCASE, Código LIMIT 1");
    // Opening the users editor: the program's single read against the bare reads of the list and
    // one rights row.
    Par("Users editor (frmUsuarios): opening",
        {[] {
            // The list and the first one's rights of one state; a missing
            // rights row is created by LeoPermisos, as the window does.
            const UsuariosLeidos l = LeoUsuarios();
            // LeoPermisos runs only when there are users and no rights for the first one came
            // back; with no users nothing more is read.
            if (!l.usuarios.isEmpty() && !l.primero) LeoPermisos(l.usuarios.front().codigo);
            return static_cast<long long>(l.usuarios.size());
        }},
        {[] {
            // The bare side returns the number of users only; the rights read is not counted.
            const long long n = SqlDesnudo::Principal().Leer("SELECT Código, Nombre FROM Usuarios ORDER BY Nombre COLLATE NOCASE, Código");
            // primerUsuario was computed once at registration, outside the time.
            SqlDesnudo::Modulo().Leer("SELECT * FROM Usuarios WHERE Usuario = ?", {primerUsuario});
            return n;
        }},
        "`LeoUsuarios` (the users of the three lists and the first one's rights, in one read), as the window opens (the "
        "first one's rights row is created by `LeoPermisos` when the files have none). The bare SQL reads the same users and rights row.");
    // Fixed user code 2; the row count is the number of values in that user's rights.
    Solo("Users editor (frmUsuarios): one user's rights",
         {[] { return static_cast<long long>(LeoPermisos(2).valores.size()); }},
         "`LeoPermisos`: the 63 rights of one user (a single-row read).");
}
