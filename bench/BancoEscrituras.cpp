// The office's writes: invoicing a weighed order, a payment posted over ten
// documents of one client, and the assignment of a pending prior payment
// (its proposal and its booking). Each write commits, and is undone after
// each timed call, outside the time, so every call finds the same files.
// What each case picks from the data is found once, before its first call.
#include "Banco.h"

#include "platform/sqlite/BaseDatos.h"
#include "invoicing/Facturacion.h"
#include "platform/serie/Reloj.h"
#include "receivables/AbonoEnCurso.h"
#include "receivables/Asignacion.h"
#include "receivables/CargaLibro.h"
#include "receivables/LibroCuentas.h"
#include "receivables/PosteoAbonos.h"

#include <QSqlRecord>
#include <sqlite3.h>
#include <vector>

namespace {

// Renders a date in the TextoDia form as a std::string, so the raw statements can bind it and
// compare it with the Fecha values they write and later delete by.
std::string Dia(const QDate& d) { return TextoDia(d).toStdString(); }

// ------------------------------------------------------------------ invoicing

// The order the invoicing window would offer: weighed, authorized, not
// invoiced, of the general series, without a weight difference to
// authorize; the one with the most lines, the newest of those.
struct PedidoPorFacturar {
    // The order handed to CreoDocumento. Its codigo doubles as the "already found" mark:
    // PorFacturar returns at once while it is nonzero.
    PedidoAFacturar pedido;
    QString fecha, numero;      // as the picker lists them, for the bare SQL
    qint64 cliente = 0;
    // DeshagoFactura deletes only Ventas rows above this value that also carry the order's code.
    // Rows that existed before the first call are never touched.
    qint64 ultimaVenta = 0;     // the highest Ventas.Código before any write
    // DeshagoFactura writes both counters back after each call, so every call draws the same
    // invoice and control numbers.
    qint64 numeroFactura = 0;   // the counters before any write
    qint64 numeroControl = 0;
    // The order's two links as read before any write. They are kept as QVariant so that a NULL
    // link is restored as NULL through ValorDe, not as 0.
    QVariant venta, ventaSecundaria;
    std::vector<std::pair<qint64, QVariant>> lineas;  // each line's CódigoVenta before any write
};

// Found on the first call and kept in a function static, so later setups and undos reuse it. The
// query takes the qualifying order with the most detail lines, and the highest Código among
// equals.
const PedidoPorFacturar& PorFacturar() {
    static PedidoPorFacturar p;
    if (p.pedido.codigo) return p;
    // The NOT clause drops orders that have NoImprimir set together with an absolute Diferencia
    // over the limit. An order with NoImprimir set but a small Diferencia still qualifies.
    const auto f = Fila(ConexionConjunta(), QStringLiteral(
        "SELECT p.Código, p.Fecha, p.Número, p.Cliente, p.Venta, p.VentaSecundaria FROM modulo.PedidoCliente p "
        "WHERE p.Pesado = 1 AND p.Autorizado = 1 AND p.Facturado = 0 AND p.Anulado = 0 AND p.Local = 0 "
        "AND NOT (ifnull(p.NoImprimir, 0) <> 0 AND abs(ifnull(p.Diferencia, 0)) > 30) "
        "ORDER BY (SELECT count(*) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código) DESC, p.Código DESC LIMIT 1"));
    // Without such an order the case goes to FallaBanco rather than timing a call with nothing to
    // invoice.
    if (!f) FallaBanco(QStringLiteral("Los datos no tienen un pedido pesado por facturar."));
    p.pedido.codigo = f->value(0).toLongLong();
    p.pedido.notaEntrega = false;
    // Re-renders the stored day as dd/MM/yyyy, for example 5 March 2021 becomes "05/03/2021".
    // FacturoDesnudo writes this text into ORD_COMP.
    p.fecha = DiaDeTexto(f->value(1).toString()).toString(QStringLiteral("dd/MM/yyyy"));
    // Pads the number to eight digits with zeros, for example 1234 becomes "00001234".
    // FacturoDesnudo writes it into CampoTextoAdic01.
    p.numero = QStringLiteral("%1").arg(f->value(2).toLongLong(), 8, 10, QLatin1Char('0'));
    p.cliente = f->value(3).toLongLong();
    p.venta = f->value(4);
    p.ventaSecundaria = f->value(5);
    // Each line's current CódigoVenta, read before any invoicing, so the undo can put back exactly
    // what was there.
    for (const QSqlRecord& l : Filas(ConexionConjunta(),
                                     QStringLiteral("SELECT Código, CódigoVenta FROM modulo.PedidoClienteDetalle WHERE Pedido = ?"),
                                     {p.pedido.codigo}))
        p.lineas.emplace_back(l.value(0).toLongLong(), l.value(1));
    SqlDesnudo& s = SqlDesnudo::Principal();
    // ifnull turns an empty Ventas table into 0, so every sale the invoicing writes lies above the
    // mark.
    p.ultimaVenta = s.Numero("SELECT ifnull(max(Código), 0) FROM Ventas");
    p.numeroFactura = s.Numero("SELECT NúmeroGeneralFactura FROM Configuración");
    p.numeroControl = s.Numero("SELECT NúmeroGeneralFacturaControl FROM Configuración");
    return p;
}

// Turns a stored value back into a bindable one. NULL becomes nullptr, doubles and strings keep
// their kind, and anything else is bound as a 64-bit integer.
ValorSQL ValorDe(const QVariant& v) {
    if (v.isNull()) return nullptr;
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    if (v.typeId() == QMetaType::QString) return v.toString();
    return v.toLongLong();
}

// Takes back the document of the order (either side's) and the counters.
void DeshagoFactura() {
    const PedidoPorFacturar& p = PorFacturar();
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    // BEGIN IMMEDIATE takes the write lock before the first delete, so the whole restore lands as
    // one unit or not at all.
    s.Ejecutar("BEGIN IMMEDIATE");
    // The detail rows go first. Their subquery finds the sales through Ventas, and once those rows
    // are deleted it would match nothing.
    s.Ejecutar("DELETE FROM VentasDetalles WHERE Venta IN (SELECT Código FROM Ventas WHERE Código > ? AND CódigoSincronización = ?)",
               {p.ultimaVenta, p.pedido.codigo});
    // Deletes every sale above the mark that is tied to this order, both the first and a second
    // document.
    s.Ejecutar("DELETE FROM Ventas WHERE Código > ? AND CódigoSincronización = ?", {p.ultimaVenta, p.pedido.codigo});
    s.Ejecutar("UPDATE Configuración SET NúmeroGeneralFactura = ?, NúmeroGeneralFacturaControl = ?", {p.numeroFactura, p.numeroControl});
    // Resetting Facturado to 0 lets the same order pass PorFacturar's filter again on the next
    // call.
    s.Ejecutar("UPDATE modulo.PedidoCliente SET Venta = ?, VentaSecundaria = ?, Facturado = 0 WHERE Código = ?",
               {ValorDe(p.venta), ValorDe(p.ventaSecundaria), p.pedido.codigo});
    for (const auto& [linea, venta] : p.lineas)
        s.Ejecutar("UPDATE modulo.PedidoClienteDetalle SET CódigoVenta = ? WHERE Código = ?", {ValorDe(venta), linea});
    s.Ejecutar("COMMIT");
}

// Rows the invoicing writes for one row of the document: the row, its
// model number and rate, the order's link, and per line its line and the
// order line's link.
long long FilasFactura(long long lineas, long long documentos) { return documentos * 4 + lineas * 2; }

// The program's path. For an order of 12 lines invoiced as one document it returns 1*4 + 12*2 = 28
// rows.
long long Facturo() {
    const PedidoPorFacturar& p = PorFacturar();
    DatosFacturacion d;
    // Uses the control number the data dialog proposes, and marks it as the proposed one, as if
    // the user kept it.
    d.control = PropuestaControlFactura();
    d.controlPropuesto = d.control;
    const ResultadoFacturacion r = CreoDocumento(p.pedido, d);
    // A blocked result or a zero first document means nothing was written, so the row count would
    // be false.
    if (r.bloqueado || r.primera == 0) FallaBanco(QStringLiteral("El pedido de la prueba no se facturó."));
    // A nonzero second document counts as a second row set: 12 lines over two documents give 2*4 +
    // 24 = 32.
    return FilasFactura(static_cast<long long>(p.lineas.size()), r.segunda ? 2 : 1);
}

// The same reads and writes on a raw connection, in one transaction: the
// settings, the order, the free invoice number and control number, the
// tickets, the lines with their products, the seller; the document row and
// its lines, the links. Every product of the generated orders falls in one
// group, so one document row is written.
long long FacturoDesnudo() {
    const PedidoPorFacturar& p = PorFacturar();
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    const QDateTime ahora = Ahora();
    // All reads and writes below share one write transaction, as the program's invoicing does.
    s.Ejecutar("BEGIN IMMEDIATE");
    // The rows of these reads are fetched and dropped; they are there so the raw path pays for the
    // same reads.
    s.Leer("SELECT NúmeroGeneralFactura, NúmeroGeneralFacturaControl, IVAdefecto, TasaMonedaEspecial FROM main.Configuración LIMIT 1");
    s.Leer("SELECT * FROM modulo.PedidoCliente WHERE Código = ?", {p.pedido.codigo});
    s.Ejecutar("UPDATE main.Configuración SET NúmeroGeneralFactura = NúmeroGeneralFactura");
    // Starts one above the counter and steps past any number a general-series sale already holds.
    // With a counter of 500 and 501 and 502 taken, the loop settles on 503.
    long long factura = s.Numero("SELECT NúmeroGeneralFactura + 1 FROM main.Configuración");
    while (s.Numero("SELECT EXISTS (SELECT 1 FROM main.Ventas WHERE Factura = ? AND Local = 0)", {factura})) ++factura;
    s.Ejecutar("UPDATE main.Configuración SET NúmeroGeneralFactura = ?", {factura});
    // The control number is the counter plus one. The two reads below look for a sale and a debit
    // note already holding it, and the counter is then set to it.
    const long long control = s.Numero("SELECT NúmeroGeneralFacturaControl + 1 FROM main.Configuración");
    s.Leer("SELECT Factura FROM main.Ventas WHERE Control = ? AND Local = 0 AND Anulada = 0 LIMIT 1", {control});
    // The note's Control is compared after CAST to integer, so a stored text value such as '0042'
    // matches 42.
    s.Leer("SELECT Número FROM main.NotaDébitoVenta WHERE CAST(Control AS INTEGER) = ? AND Anulada = 0 LIMIT 1", {control});
    s.Ejecutar("UPDATE main.Configuración SET NúmeroGeneralFacturaControl = ?", {control});
    s.Leer("SELECT PedidoDetalle, PesoInicial, PesoFinal FROM modulo.TicketRomana WHERE Pedido = ? ORDER BY Código", {p.pedido.codigo});
    // One order line with its product's suggested price and planned cost, as the document's detail
    // row takes them.
    struct Linea {
        long long codigo, producto, cantidad;
        double decimal, precio, costo;
    };
    std::vector<Linea> lineas;
    {
        // Stepped directly on the connection's handle so that each row's values land in lineas.
        sqlite3_stmt* st = nullptr;
        // The LEFT JOIN keeps a line whose product row is missing; ifnull then gives it a price
        // and a cost of 0.
        sqlite3_prepare_v2(s.Manejador(),
                           "SELECT d.Código, d.Producto, d.Cantidad, d.CantidadDecimal, ifnull(r.PrecioSugerido, 0), "
                           "ifnull(r.CostoPrevisto, 0) FROM modulo.PedidoClienteDetalle d LEFT JOIN main.Productos r "
                           "ON r.Código = d.Producto WHERE d.Pedido = ? ORDER BY d.Código",
                           -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, p.pedido.codigo);
        while (sqlite3_step(st) == SQLITE_ROW)
            lineas.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                              sqlite3_column_double(st, 3), sqlite3_column_double(st, 4), sqlite3_column_double(st, 5)});
        // Finalized before the writes below run on the same connection.
        sqlite3_finalize(st);
    }
    s.Leer("SELECT Vendedor FROM main.Clientes WHERE Código = ?", {p.cliente});
    // CódigoSincronización is set to the order's code. That is what DeshagoFactura matches,
    // together with the code mark, to delete this row.
    s.Ejecutar("INSERT INTO main.Ventas (Cliente, Fecha, ORD_COMP, Factura, Control, CampoTextoAdic01, FormaPago, Cancelada, Anulada, "
               "CódigoSincronización, Hora, FechaElaboración, TipoMoneda, Usuario, Local) "
               "VALUES (?, ?, ?, ?, ?, ?, 1, 0, 0, ?, ?, ?, 2, 1, 0)",
               {p.cliente, Dia(ahora.date()), p.fecha, factura, control, p.numero, p.pedido.codigo,
                ahora.time().toString(QStringLiteral("HH:mm:ss")), TextoMomento(ahora)});
    // Must be read straight after the Ventas insert, before another insert on this connection
    // replaces the last rowid.
    const long long venta = sqlite3_last_insert_rowid(s.Manejador());
    // The model number is the row's own code; this is one of the four per-document rows that
    // FilasFactura counts.
    s.Ejecutar("UPDATE main.Ventas SET ModeloFactura = Código WHERE Código = ?", {venta});
    // Two rows per line: the detail row, tied back to the order line by CódigoSincronización, and
    // that order line's CódigoVenta link.
    for (const Linea& l : lineas) {
        s.Ejecutar("INSERT INTO main.VentasDetalles (Venta, Producto, Cantidad, CantidadDecimal, Precio, Costo, Ordenar, "
                   "CódigoSincronización) VALUES (?, ?, ?, ?, ?, ?, 0, ?)",
                   {venta, l.producto, l.cantidad, l.decimal, l.precio, l.costo, l.codigo});
        s.Ejecutar("UPDATE modulo.PedidoClienteDetalle SET CódigoVenta = ? WHERE Código = ?", {venta, l.codigo});
    }
    // The rate goes in its own statement, the third of the four per-document rows.
    s.Ejecutar("UPDATE main.Ventas SET Alícuota = 16 WHERE Código = ?", {venta});
    // Only Venta is set. VentaSecundaria stays as it was because this path always writes one
    // document.
    s.Ejecutar("UPDATE modulo.PedidoCliente SET Venta = ?, Facturado = 1 WHERE Código = ?", {venta, p.pedido.codigo});
    s.Ejecutar("COMMIT");
    // Counted as a single document, matching the one row written above.
    return FilasFactura(static_cast<long long>(lineas.size()), 1);
}

// ------------------------------------------------------------------ payments

// A client's ledger as the window holds it, read once; each timed call
// works on a copy.
struct LibroCliente {
    // Zero means the ledger is not loaded yet; PagoDiez tests it to decide whether to fill the
    // static.
    std::int32_t cliente = 0;
    LibroCuentas libro;
};

// Loads the client's ledger with today's date through MontoCuentasPorCobrar. A false result goes
// to FallaBanco.
void Cargo(LibroCliente& l) {
    OpcionesLibro o;
    o.cliente = l.cliente;
    o.hoy = Hoy();
    if (!MontoCuentasPorCobrar(l.libro, o)) FallaBanco(QStringLiteral("No se pudo leer el libro de la prueba."));
}

// A client with ten to twenty open invoices of the general series, the
// first ten of its ledger selected.
constexpr int kDocumentosPago = 10;

struct Pago {
    LibroCliente base;
    std::vector<int> filas;                 // ledger rows selected
    std::vector<std::pair<bool, qint64>> documentos;  // (invoice, code) of each
    // The sum, in cents, of the selected rows' pending amounts. The cheque carries exactly this
    // sum, so each of the ten documents is paid off in full.
    Centavos total = 0;
    qint64 ultimoPrevio = 0;                // AbonoPrevioVenta.Código before any write
};

// Filled on the first call and kept. The ledger and the selection are computed once, outside any
// timing.
const Pago& PagoDiez() {
    static Pago p;
    if (p.base.cliente) return p;
    SqlDesnudo& s = SqlDesnudo::Principal();
    // Among clients with 10 to 20 sales that are neither void nor paid, on the general series, it
    // takes the one with the fewest, then the lowest code. Clients with 9, 12 and 15 such sales
    // give the one with 12.
    p.base.cliente = static_cast<std::int32_t>(
        s.Numero("SELECT Cliente FROM Ventas WHERE Anulada = 0 AND Cancelada = 0 AND Local = 0 GROUP BY Cliente "
                 "HAVING count(*) BETWEEN 10 AND 20 ORDER BY count(*), Cliente LIMIT 1"));
    if (!p.base.cliente) FallaBanco(QStringLiteral("Los datos no tienen un cliente con diez facturas abiertas."));
    // Any prior payment that a surplus creates gets a code above this mark, which DeshagoPago
    // deletes.
    p.ultimoPrevio = s.Numero("SELECT ifnull(max(Código), 0) FROM AbonoPrevioVenta");
    Cargo(p.base);
    const LibroCuentas& l = p.base.libro;
    // Scans from row 1 and stops after ten rows. Closed rows and rows whose pending amount is zero
    // or negative are passed over.
    for (int f = 1; f < l.Rows() && int(p.filas.size()) < kDocumentosPago; ++f) {
        if (!l.Abierto(f) || l.Pendiente(f) <= 0) continue;
        p.filas.push_back(f);
        // Keeps the kind and code of each document, so the undo knows whether to reopen a sale or
        // a debit note.
        p.documentos.emplace_back(l.EsFactura(f), l.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong());
        p.total += l.Pendiente(f);
    }
    // A client can have ten sales and still fail here, since only open ledger rows with something
    // pending count.
    if (int(p.filas.size()) < kDocumentosPago) FallaBanco(QStringLiteral("El libro de la prueba no tiene diez documentos abiertos."));
    return p;
}

// The working ledger of the timed call, with the ten documents selected.
LibroCuentas g_libro;

// The setup before each timed payment. GuardoAbono changes the ledger in place, so each call
// starts from a fresh copy of the loaded ledger with the same ten rows marked.
void MarcoDiez() {
    const Pago& p = PagoDiez();
    g_libro = p.base.libro;
    for (int f : p.filas) g_libro.SetMarca(f, true);
}

// A cheque for the given cents dated today. The fixed number 4471 is what DeshagoPago uses to find
// this payment's lines.
AbonoEnCurso Cheque(Centavos monto) {
    AbonoEnCurso a;
    a.Reinicio(Hoy());
    a.ElMonto = Dinero::EnCentavos(monto);
    a.ElNumero = QStringLiteral("4471");
    a.ElBanco = QStringLiteral("Banco Uno");
    a.ElMedio = 1;
    a.ElTipo = kAbonoPago;
    return a;
}

// The payment number of a payment's first payment line, as the program gives
// it: the line's own code unless another payment already holds it, then one
// above the highest; the line just inserted takes it.
long long NumeroPagoDesnudo(SqlDesnudo& s, bool factura) {
    // The code of the payment line just inserted, so this must run straight after that insert.
    const long long parte = sqlite3_last_insert_rowid(s.Manejador());
    const long long principal = s.Numero("SELECT CASE WHEN EXISTS (SELECT 1 FROM AbonosVenta WHERE AbonoPrincipal = ?1) OR "
                                         "EXISTS (SELECT 1 FROM AbonoNotaDébitoVenta WHERE AbonoPrincipal = ?1) THEN "
                                         "max(ifnull((SELECT max(AbonoPrincipal) FROM AbonosVenta), 0), "
                                         "ifnull((SELECT max(AbonoPrincipal) FROM AbonoNotaDébitoVenta), 0)) + 1 ELSE ?1 END",
                                         {parte});
    // The number is written onto the first line itself; this is the extra row in FilasPago.
    s.Ejecutar(factura ? "UPDATE AbonosVenta SET AbonoPrincipal = ? WHERE Código = ?"
                       : "UPDATE AbonoNotaDébitoVenta SET AbonoPrincipal = ? WHERE Código = ?",
               {principal, parte});
    return principal;
}

// Rows a payment writes: a line per document, each document marked paid,
// and the payment number on the first line.
long long FilasPago(long long partes) { return partes * 2 + 1; }

// Takes back the payment lines written since `desde` (either side's), the
// paid marks of the ten documents and any surplus.
void DeshagoPago() {
    const Pago& p = PagoDiez();
    SqlDesnudo& s = SqlDesnudo::Principal();
    s.Ejecutar("BEGIN IMMEDIATE");
    // Any of this client's sale payment lines dated today with cheque 4471 are removed, whichever
    // call wrote them.
    s.Ejecutar("DELETE FROM AbonosVenta WHERE Fecha = ? AND Cheque = '4471' AND Venta IN "
               "(SELECT Código FROM Ventas WHERE Cliente = ?)",
               {Dia(Hoy()), p.base.cliente});
    // A debit note reaches its client through the sale it belongs to.
    s.Ejecutar("DELETE FROM AbonoNotaDébitoVenta WHERE Fecha = ? AND Cheque = '4471' AND Nota IN "
               "(SELECT n.Código FROM NotaDébitoVenta n JOIN Ventas v ON v.Código = n.Venta WHERE v.Cliente = ?)",
               {Dia(Hoy()), p.base.cliente});
    // Reopens each of the ten documents in the table its kind names.
    for (const auto& [factura, codigo] : p.documentos)
        s.Ejecutar(factura ? "UPDATE Ventas SET Cancelada = 0, FechaCancelación = NULL WHERE Código = ?"
                           : "UPDATE NotaDébitoVenta SET Cancelada = 0, FechaCancelación = NULL WHERE Código = ?",
                   {codigo});
    // Removes any prior payment created since the mark.
    s.Ejecutar("DELETE FROM AbonoPrevioVenta WHERE Código > ?", {p.ultimoPrevio});
    s.Ejecutar("COMMIT");
}

// The program's path over the marked copy, with a cheque for the full total. Ten parts give
// FilasPago(10) = 21 rows; any other count goes to FallaBanco.
long long PagoDiezDocumentos() {
    const ResultadoAbono r = GuardoAbono(g_libro, Cheque(PagoDiez().total), kAbonoPago, PagoDiez().base.cliente, 1, Hoy());
    if (r.partes != kDocumentosPago) FallaBanco(QStringLiteral("El pago de la prueba no tomó los diez documentos."));
    return FilasPago(r.partes);
}

// The same on a raw connection: the state of the ten documents and what
// they have received, in one statement per kind; a line each, the
// payment number, the paid marks.
long long PagoDesnudo() {
    const Pago& p = PagoDiez();
    SqlDesnudo& s = SqlDesnudo::Principal();
    const std::string hoy = Dia(Hoy());
    // Builds one JSON array per kind, for example "[101,205,310]", so a single statement per kind
    // can read them all through json_each. A kind with no documents stays "[]" and reads nothing.
    std::string facturas = "[", notas = "[";
    for (const auto& [factura, codigo] : p.documentos) {
        std::string& lista = factura ? facturas : notas;
        // A comma goes in only once the list holds something past its opening bracket.
        if (lista.size() > 1) lista += ',';
        lista += std::to_string(codigo);
    }
    facturas += ']';
    notas += ']';
    s.Ejecutar("BEGIN IMMEDIATE");
    s.Leer("SELECT v.Código, v.Anulada, v.Cancelada, (SELECT sum(a.Monto) FROM AbonosVenta a WHERE a.Venta = v.Código) "
           "FROM Ventas v WHERE v.Código IN (SELECT value FROM json_each(?))",
           {facturas});
    s.Leer("SELECT n.Código, n.Anulada, n.Cancelada, (SELECT sum(a.Monto) FROM AbonoNotaDébitoVenta a WHERE a.Nota = n.Código) "
           "FROM NotaDébitoVenta n WHERE n.Código IN (SELECT value FROM json_each(?))",
           {notas});
    // The first line is inserted with 0 and then given its number. Every later line carries that
    // number from the start.
    long long principal = 0;
    const LibroCuentas& l = p.base.libro;
    for (std::size_t i = 0; i < p.documentos.size(); ++i) {
        const auto& [factura, codigo] = p.documentos[i];
        // Each line pays its row's whole pending amount, turned from cents into the stored
        // decimal.
        const double monto = DeCentavos(l.Pendiente(p.filas[i]));
        if (factura)
            s.Ejecutar("INSERT INTO AbonosVenta (Venta, EquivalenteDollar, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, "
                       "Usuario, MontoDollar) VALUES (?, 0, ?, ?, '4471', 'Banco Uno', 1, ?, 1, 0)",
                       {codigo, hoy, monto, principal});
        else
            s.Ejecutar("INSERT INTO AbonoNotaDébitoVenta (Nota, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, Usuario, "
                       "MontoDollar) VALUES (?, ?, ?, '4471', 'Banco Uno', 1, ?, 1, 0)",
                       {codigo, hoy, monto, principal});
        // Only the first line takes a payment number.
        if (principal == 0) principal = NumeroPagoDesnudo(s, factura);
        s.Ejecutar(factura ? "UPDATE Ventas SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?"
                           : "UPDATE NotaDébitoVenta SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?",
                   {hoy, codigo});
    }
    s.Ejecutar("COMMIT");
    // Ten documents give 10*2 + 1 = 21 rows, matching the program's path.
    return FilasPago(static_cast<long long>(p.documentos.size()));
}

// ------------------------------------------------------------------ assignment

// The pending prior payment of the client with the most open invoices, and
// that client's ledger.
struct Previo {
    LibroCliente base;
    int fila = 0;                      // the prior payment's ledger row
    // The prior payment's code; nonzero also means the static is already filled.
    qint64 codigo = 0;
    // Rest prior payments written by a booking get codes above this mark, and the undo deletes
    // them.
    qint64 ultimoPrevio = 0;
    std::vector<std::pair<bool, qint64>> documentos;  // documents of the proposal that take a line
};

// Takes the pending prior payment (Abono = 0) whose client has the most open general-series sales,
// the lowest code among equals. It then finds that payment's row in the client's ledger.
const Previo& PrevioMayor() {
    static Previo p;
    if (p.codigo) return p;
    SqlDesnudo& s = SqlDesnudo::Principal();
    p.codigo = s.Numero("SELECT a.Código FROM AbonoPrevioVenta a WHERE a.Abono = 0 ORDER BY "
                        "(SELECT count(*) FROM Ventas v WHERE v.Cliente = a.Cliente AND v.Anulada = 0 AND v.Cancelada = 0 "
                        "AND v.Local = 0) DESC, a.Código LIMIT 1");
    if (!p.codigo) FallaBanco(QStringLiteral("Los datos no tienen un abono previo pendiente."));
    p.base.cliente = static_cast<std::int32_t>(s.Numero("SELECT Cliente FROM AbonoPrevioVenta WHERE Código = ?", {p.codigo}));
    p.ultimoPrevio = s.Numero("SELECT ifnull(max(Código), 0) FROM AbonoPrevioVenta");
    Cargo(p.base);
    // When more than one row matches, the last one wins; a zero row goes to FallaBanco below.
    for (int f = 1; f < p.base.libro.Rows(); ++f)
        if (p.base.libro.EsAbonoPrevio(f) && p.base.libro.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong() == p.codigo) p.fila = f;
    if (!p.fila) FallaBanco(QStringLiteral("El abono previo de la prueba no está en el libro."));
    // Runs the proposal once to learn which documents take a share. A class other than "D" is read
    // as a sale, and "D" as a debit note, so the undo can reopen them.
    for (const FilaAsignacion& a : MontoAsignacion(p.base.libro, p.fila).filas)
        if (CentavosDe(a.celdas[ColAsig::Aporte]) > 0)
            p.documentos.emplace_back(a.clase != QLatin1String("D"), a.celdas[ColAsig::CodigoRegistro].toLongLong());
    if (p.documentos.empty()) FallaBanco(QStringLiteral("El abono previo de la prueba no toma ningún documento."));
    return p;
}

// Recomputed from the loaded ledger on each call, so the timed proposal reads nothing from the
// files.
PropuestaAsignacion Propuesta() { return MontoAsignacion(PrevioMayor().base.libro, PrevioMayor().fila); }

// The same rows from the files: the client's open invoices with their
// amount and what they received, oldest first.
long long PropuestaDesnuda() {
    // Returns the count Leer gives for the rows read. A sale with no payments gets 0 through
    // ifnull, and one missing from the totals query still appears through the LEFT JOIN.
    return SqlDesnudo::Principal().Leer(
        "SELECT v.Código, v.Fecha, v.Factura, v.Control, t.\"Suma De PrecioTotal\", "
        "(SELECT ifnull(sum(a.Monto), 0) FROM AbonosVenta a WHERE a.Venta = v.Código) "
        "FROM Ventas v LEFT JOIN \"Consulta Ventas Productos Total Act\" t ON t.Código = v.Código "
        "WHERE v.Cliente = ? AND v.Anulada = 0 AND v.Cancelada = 0 AND v.Local = 0 ORDER BY v.Fecha, v.Factura",
        {PrevioMayor().base.cliente});
}

// Rows the booking writes: a line per document, the payment number, the
// paid marks, the prior payment, the rest.
long long FilasAsignacion(const QVector<FilaAsignacion>& filas, bool resto) {
    // Starts with the prior payment's own update plus a rest row if there is one. It adds a line
    // per document that takes a share, a paid mark for each share that leaves a zero balance, and
    // finally the payment number. Three shares, two of them settling, with a rest: 2 + 3 + 2 + 1 =
    // 8.
    long long n = 1 + (resto ? 1 : 0);
    for (const FilaAsignacion& a : filas) {
        if (CentavosDe(a.celdas[ColAsig::Aporte]) <= 0) continue;
        n += 1;
        if (CentavosDe(a.celdas[ColAsig::Saldo]) == 0) n += 1;
    }
    return n + 1;
}

// Builds the booking data from the proposal and the ledger row: the rest in cents, the row's
// description, its Haber amount, and an empty date.
long long Asigno() {
    const Previo& p = PrevioMayor();
    const PropuestaAsignacion pr = Propuesta();
    const LibroCuentas& l = p.base.libro;
    const DatosAsignacion d{p.base.cliente, static_cast<std::int32_t>(p.codigo), Dinero::EnCentavos(pr.resta),
                            l.TextMatrix(p.fila, ColCxC::Descripcion), Dinero::EnCentavos(l.Monto(p.fila, ColCxC::Haber)), QDate()};
    // A zero result means nothing was booked, so the case goes to FallaBanco.
    if (AsignoAbonoPrevio(d, pr.filas, 1, Hoy()) == 0) FallaBanco(QStringLiteral("La asignación de la prueba no escribió nada."));
    return FilasAsignacion(pr.filas, pr.resta > 0);
}

long long AsignoDesnudo() {
    const Previo& p = PrevioMayor();
    const PropuestaAsignacion pr = Propuesta();
    SqlDesnudo& s = SqlDesnudo::Principal();
    const std::string hoy = Dia(Hoy());
    // The code as text feeds the Cheque and Banco texts that identify the lines as coming from
    // this prior payment.
    const std::string codigo = std::to_string(p.codigo);
    s.Ejecutar("BEGIN IMMEDIATE");
    long long principal = 0;
    for (const FilaAsignacion& a : pr.filas) {
        const Centavos aporte = CentavosDe(a.celdas[ColAsig::Aporte]);
        if (aporte <= 0) continue;
        const bool factura = a.clase != QLatin1String("D");
        const long long documento = a.celdas[ColAsig::CodigoRegistro].toLongLong();
        // TipoMecanismo 10 with CódigoExterno set to the prior payment's code, plus today's date,
        // is what DeshagoAsignacion deletes by.
        s.Ejecutar(factura ? "INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco, TipoMecanismo, CódigoExterno, AbonoPrincipal, "
                             "Usuario, MontoDollar, EquivalenteDollar) VALUES (?, ?, ?, ?, ?, 10, ?, ?, 1, 0, 0)"
                           : "INSERT INTO AbonoNotaDébitoVenta (Nota, Fecha, Monto, Cheque, Banco, TipoMecanismo, CódigoExterno, "
                             "AbonoPrincipal, Usuario, MontoDollar) VALUES (?, ?, ?, ?, ?, 10, ?, ?, 1, 0)",
                   {documento, hoy, DeCentavos(aporte), "Abono Previo: " + codigo, "Código " + codigo, p.codigo, principal});
        if (principal == 0) principal = NumeroPagoDesnudo(s, factura);
        // Only a share that brings the balance to zero marks the document paid; a partial share
        // leaves it open.
        if (CentavosDe(a.celdas[ColAsig::Saldo]) == 0)
            s.Ejecutar(factura ? "UPDATE Ventas SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?"
                               : "UPDATE NotaDébitoVenta SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?",
                       {hoy, documento});
    }
    // The Abono = 0 condition lets the update take only a pending prior payment; after the undo
    // resets Abono, the next call takes it again.
    s.Ejecutar("UPDATE AbonoPrevioVenta SET Abono = ?, FechaAsignación = ? WHERE Código = ? AND Abono = 0", {principal, hoy, p.codigo});
    // The leftover becomes a new pending prior payment. Its code lands above ultimoPrevio, so the
    // undo removes it.
    if (pr.resta > 0)
        s.Ejecutar("INSERT INTO AbonoPrevioVenta (Cliente, Nombre, Abono, Fecha, Monto, Descripción, TipoMecanismo, Usuario) "
                   "VALUES (?, (SELECT Nombre FROM Clientes WHERE Código = ?), 0, ?, ?, ?, 10, 1)",
                   {p.base.cliente, p.base.cliente, hoy, DeCentavos(pr.resta), "Resto del abono Código " + codigo});
    s.Ejecutar("COMMIT");
    return FilasAsignacion(pr.filas, pr.resta > 0);
}

void DeshagoAsignacion() {
    const Previo& p = PrevioMayor();
    SqlDesnudo& s = SqlDesnudo::Principal();
    s.Ejecutar("BEGIN IMMEDIATE");
    // Deletes the booking's lines by their type, the prior payment's code and today's date.
    s.Ejecutar("DELETE FROM AbonosVenta WHERE TipoMecanismo = 10 AND CódigoExterno = ? AND Fecha = ?", {p.codigo, Dia(Hoy())});
    s.Ejecutar("DELETE FROM AbonoNotaDébitoVenta WHERE TipoMecanismo = 10 AND CódigoExterno = ? AND Fecha = ?", {p.codigo, Dia(Hoy())});
    for (const auto& [factura, codigo] : p.documentos)
        s.Ejecutar(factura ? "UPDATE Ventas SET Cancelada = 0, FechaCancelación = NULL WHERE Código = ?"
                           : "UPDATE NotaDébitoVenta SET Cancelada = 0, FechaCancelación = NULL WHERE Código = ?",
                   {codigo});
    // Makes the prior payment pending again, ready for the next call.
    s.Ejecutar("UPDATE AbonoPrevioVenta SET Abono = 0, FechaAsignación = NULL WHERE Código = ?", {p.codigo});
    s.Ejecutar("DELETE FROM AbonoPrevioVenta WHERE Código > ?", {p.ultimoPrevio});
    s.Ejecutar("COMMIT");
}

}  // namespace

// Each case pairs the program's call with its bare SQL, each given as the timed call, its
// preparation and, for writes, its undo. The proposal writes nothing and so has no undo.
void RegistrarEscrituras() {
    Par("Invoicing (frmFacturandoPedido): invoicing a weighed order",
        {[] { return Facturo(); }, [] { PorFacturar(); }, [] { DeshagoFactura(); }},
        {[] { return FacturoDesnudo(); }, [] { PorFacturar(); }, [] { DeshagoFactura(); }},
        "`CreoDocumento` for the weighed, not invoiced order of the general series with the most lines (the newest such), "
        "with the control number the data dialog proposes: the settings, the order read again, the next free invoice number "
        "and the control number checked against the other documents, the tickets, the lines with their products, the seller; "
        "the invoice row and its lines, the order's and its lines' links, in one committed transaction (rows = records "
        "written). After each call, outside the time, the document is deleted and the order and the counters restored. The "
        "bare SQL makes the same reads (the lines joined with their products) and writes in one transaction.",
        kLimiteEscritura);

    // The program side prepares with MarcoDiez because GuardoAbono changes the ledger. The bare
    // side only reads the loaded ledger, so PagoDiez is enough.
    Par("Receivables (frmCuentasPorCobrar): a payment over ten documents",
        {[] { return PagoDiezDocumentos(); }, [] { MarcoDiez(); }, [] { DeshagoPago(); }},
        {[] { return PagoDesnudo(); }, [] { PagoDiez(); }, [] { DeshagoPago(); }},
        "`GuardoAbono`: a cheque paying off the first ten open documents of a client with ten to twenty open invoices, over "
        "the client's ledger as loaded (a copy per call, outside the time): each document read again with what it received, "
        "a payment line each, the payment number, the paid marks, in one committed transaction, then the ledger changed in "
        "place (rows = records written). After each call, outside the time, the payment lines are deleted and the documents marked "
        "open again. The bare SQL reads the ten documents with what they received in one statement per kind and makes the "
        "same writes in one transaction.",
        kLimiteEscritura);

    // The program side counts the proposal's rows, and the bare side counts the rows its read
    // returns.
    Par("Receivables (frmRegistroAbonoAsignación): assignment proposal",
        {[] { return static_cast<long long>(Propuesta().filas.size()); }, [] { PrevioMayor(); }},
        {[] { return PropuestaDesnuda(); }, [] { PrevioMayor(); }},
        "`MontoAsignación` for the pending prior payment of the client with the most open invoices, over the client's ledger as "
        "loaded: it reads nothing from the files (rows = the client's open invoices). The bare SQL reads the same rows from the "
        "files: the open invoices with their totals and what they received.",
        kLimiteEscritura);

    // Both sides book the proposal computed from the same loaded ledger, and both are undone by
    // DeshagoAsignacion.
    Par("Receivables (frmRegistroAbonoAsignación): booking the assignment",
        {[] { return Asigno(); }, [] { PrevioMayor(); }, [] { DeshagoAsignacion(); }},
        {[] { return AsignoDesnudo(); }, [] { PrevioMayor(); }, [] { DeshagoAsignacion(); }},
        "`AsignoAbonoPrevio` of that proposal: a payment line per invoice that takes something, the payment number, the paid "
        "marks, the prior payment marked assigned and the rest as a new prior payment, in one committed transaction (rows = "
        "records written). After each call, outside the time, all of it is undone. The bare SQL makes the same writes in one "
        "transaction.",
        kLimiteEscritura);
}
