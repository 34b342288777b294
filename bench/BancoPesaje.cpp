// Dispatch weighing: opening an order's weighing window and weighing one of
// its bulk lines.
#include "Banco.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/serie/Reloj.h"
#include "weighing/AperturaPesaje.h"
#include "weighing/OperacionesPesaje.h"

#include <QSqlRecord>

namespace {

// The order the weighbridge would open now: authorized, with bulk lines to
// weigh, the most of them; the newest such order of the general series.
struct PedidoEnPesaje {
    // The order's key and the ids copied into each ticket and into the weighing state; contador is
    // the order's ContadorItemPesado, which one weighing raises by one and the undo puts back.
    qint64 codigo = 0, cliente = 0, chofer = 0, vehiculo = 0, contador = 0;
    // The truck weight and time last recorded on the order. A weighing writes a ticket from
    // pesoFinal to pesoFinal + kilos, and the undo writes these two values back.
    double pesoFinal = 0;
    QString horaFinal;
    FilaPedidoPesaje fila;
    qint64 linea = 0, producto = 0;  // a bulk line not weighed yet
    // The line's CantidadDecimal, taken as the weight the line adds to the truck. For example,
    // pesoFinal 12000 and kilos 3500 give a ticket from 12000 to 15500.
    double kilos = 0;
};

// The order is looked up once and kept in a function-local static, where a nonzero codigo marks it
// loaded. Every later call, timed or undoing, therefore works on the same order and line. The
// Fecha bound leaves out orders older than four days. The ORDER BY puts first the order with the
// most bulk lines of quantity 0, then the highest code.
const PedidoEnPesaje& Pedido() {
    static PedidoEnPesaje p;
    if (p.codigo) return p;
    const auto f = Fila(ConexionConjunta(), QStringLiteral(
        "SELECT p.Código, p.Fecha, p.Número, p.Cliente, p.Chofer, p.Vehiculo, p.ContadorItemPesado, p.PesoFinal, p.HoraFinal, "
        "p.GuiaTraslado, ifnull(c.Nombre, '') || ' (' || ifnull(c.RIF, '') || ')' "
        "FROM modulo.PedidoCliente p LEFT JOIN Clientes c ON c.Código = p.Cliente "
        "WHERE p.TieneGranel = 1 AND p.PesadoGranel = 0 AND p.Pesado = 0 AND p.Autorizado = 1 AND p.Facturado = 0 "
        "AND p.Anulado = 0 AND p.Local = 0 AND p.Fecha >= ? "
        "AND EXISTS (SELECT 1 FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código AND d.Cantidad = 0 "
        "            AND NOT EXISTS (SELECT 1 FROM modulo.TicketRomana t WHERE t.PedidoDetalle = d.Código)) "
        "ORDER BY (SELECT count(*) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código AND d.Cantidad = 0) DESC, "
        "p.Código DESC LIMIT 1"), {TextoDia(Hoy().addDays(-4))});
    // An empty result means the data holds no authorized bulk order with a line left to weigh, and
    // FallaBanco reports it.
    if (!f) FallaBanco(QStringLiteral("Los datos no tienen un pedido a granel por pesar."));
    p.codigo = f->value(0).toLongLong();
    p.cliente = f->value(3).toLongLong();
    p.chofer = f->value(4).toLongLong();
    p.vehiculo = f->value(5).toLongLong();
    p.contador = f->value(6).toLongLong();
    p.pesoFinal = f->value(7).toDouble();
    p.horaFinal = f->value(8).toString();
    p.fila.codigo = p.codigo;
    // The grid row shows the date as dd/MM/yyyy and the number zero-padded to eight digits, so
    // 1234 becomes 00001234.
    p.fila.fecha = DiaDeTexto(f->value(1).toString()).toString(QStringLiteral("dd/MM/yyyy"));
    p.fila.numero = QStringLiteral("%1").arg(f->value(2).toLongLong(), 8, 10, QLatin1Char('0'));
    p.fila.guia = f->value(9).toString();
    p.fila.cliente = f->value(10).toString();
    // This picks the lowest-coded line with Cantidad 0 and no ticket pointing at it. That is the
    // same condition as the order query's EXISTS, so for the chosen order such a line exists.
    const auto l = Fila(Conexion(BD::Modulo), QStringLiteral(
        "SELECT d.Código, d.Producto, d.CantidadDecimal FROM PedidoClienteDetalle d WHERE d.Pedido = ? AND d.Cantidad = 0 "
        "AND NOT EXISTS (SELECT 1 FROM TicketRomana t WHERE t.PedidoDetalle = d.Código) ORDER BY d.Código LIMIT 1"), {p.codigo});
    p.linea = l->value(0).toLongLong();
    p.producto = l->value(1).toLongLong();
    p.kilos = l->value(2).toDouble();
    return p;
}

// Builds the weighing state from the cached order, with HoraFinal parsed back into a moment. Both
// the timed weighing and its revert start from this state.
EstadoPesaje Estado() {
    const PedidoEnPesaje& p = Pedido();
    EstadoPesaje e;
    e.pedido = p.codigo;
    e.cliente = p.cliente;
    e.chofer = p.chofer;
    e.vehiculo = p.vehiculo;
    e.horaFinal = MomentoDeTexto(p.horaFinal);
    e.contadorItemPesado = p.contador;
    return e;
}

// The ticket written by the timed call, undone afterwards.
TicketGranel g_ticket;

// Returns the sum of the row counts of three reads. They are the order joined to its driver,
// vehicle and client, then its tickets, then its bulk lines with product code and name, in
// position and code order.
long long AperturaDesnuda() {
    const PedidoEnPesaje& p = Pedido();
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    long long n = s.Leer(
        "SELECT p.*, h.Código, h.Nombre, v.*, ifnull(c.Nombre, '') || ' (' || ifnull(c.RIF, '') || ')' "
        "FROM modulo.PedidoCliente p LEFT JOIN modulo.Choferes h ON h.Código = p.Chofer "
        "LEFT JOIN modulo.Vehículos v ON v.Código = p.Vehiculo LEFT JOIN Clientes c ON c.Código = p.Cliente WHERE p.Código = ?",
        {p.codigo});
    n += s.Leer("SELECT Código, Número, PesoInicial, PesoFinal, PedidoDetalle FROM modulo.TicketRomana WHERE Pedido = ?", {p.codigo});
    n += s.Leer("SELECT d.*, r.COD_PROD, r.Nombre FROM modulo.PedidoClienteDetalle d LEFT JOIN Productos r ON r.Código = d.Producto "
                "WHERE d.Cantidad = 0 AND d.Pedido = ? ORDER BY d.Posición, d.Código",
                {p.codigo});
    return n;
}

// BEGIN IMMEDIATE takes the write lock before the ticket counter is read, so the number read here
// and stored below stays this transaction's own. The 4 returned is the records written: the
// ticket, the counter, the order and the line.
long long PesoDesnudo() {
    const PedidoEnPesaje& p = Pedido();
    SqlDesnudo& s = SqlDesnudo::Modulo();
    const std::string ahora = TextoMomento(Ahora()).toStdString();
    s.Ejecutar("BEGIN IMMEDIATE");
    // The new ticket number is the configured last number plus one, and the UPDATE below stores it
    // as the new last number.
    const long long numero = s.Numero("SELECT NúmeroTicketRomana + 1 FROM ConfiguraciónMódulo");
    s.Ejecutar("INSERT INTO TicketRomana (Número, Fecha, Cliente, Chofer, Vehiculo, Producto, Operador, PesoInicial, PesoFinal, "
               "HoraEntrada, HoraSalida, Usuario, Pedido, PedidoDetalle, Local) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, ?, ?, 0)",
               {numero, TextoDia(Hoy()), p.cliente, p.chofer, p.vehiculo, p.producto, p.pesoFinal, p.pesoFinal + p.kilos,
                p.horaFinal, ahora, p.codigo, p.linea});
    s.Ejecutar("UPDATE ConfiguraciónMódulo SET NúmeroTicketRomana = ?", {numero});
    // The order's truck weight grows by the line's kilos, its time becomes now and its count goes
    // up by one. The line's Posición then takes that new count.
    s.Ejecutar("UPDATE PedidoCliente SET PesoFinal = ?, HoraFinal = ?, ContadorItemPesado = ? WHERE Código = ?",
               {p.pesoFinal + p.kilos, ahora, p.contador + 1, p.codigo});
    s.Ejecutar("UPDATE PedidoClienteDetalle SET Posición = ? WHERE Código = ?", {p.contador + 1, p.linea});
    s.Ejecutar("COMMIT");
    return 4;
}

// Undoes one bare weighing. It deletes the newest ticket only if that ticket is for the cached
// line, and steps the counter back by one. It then restores the order's cached weight, time and
// count and sets the line's position back to 0, so the next timed call starts from the same data.
void DeshagoPesoDesnudo() {
    const PedidoEnPesaje& p = Pedido();
    SqlDesnudo& s = SqlDesnudo::Modulo();
    s.Ejecutar("BEGIN IMMEDIATE");
    s.Ejecutar("DELETE FROM TicketRomana WHERE Código = (SELECT max(Código) FROM TicketRomana) AND PedidoDetalle = ?", {p.linea});
    s.Ejecutar("UPDATE ConfiguraciónMódulo SET NúmeroTicketRomana = NúmeroTicketRomana - 1");
    s.Ejecutar("UPDATE PedidoCliente SET PesoFinal = ?, HoraFinal = ?, ContadorItemPesado = ? WHERE Código = ?",
               {p.pesoFinal, p.horaFinal, p.contador, p.codigo});
    s.Ejecutar("UPDATE PedidoClienteDetalle SET Posición = 0 WHERE Código = ?", {p.linea});
    s.Ejecutar("COMMIT");
}

}  // namespace

void RegistrarBancoPesaje() {
    Par("Dispatch weighing (frmPesarCarga): opening a bulk order",
        {[] {
            // An error text from the opening makes the run throw instead of returning a count, and
            // the count returned is the number of grid rows.
            const PesajeAbierto a = LeoPesajePedido(true, Pedido().fila);
            if (!a.error.isEmpty()) throw std::runtime_error(a.error.toStdString());
            return static_cast<long long>(a.filas.size());
        }},
        {[] { return AperturaDesnuda(); }},
        "`LeoPesajePedido` for the bulk weighing of the order the picker's mode 3 would offer first (authorized, bulk lines "
        "still to weigh, the most of them): the order, driver, vehicle, client, every product, the order's tickets and its "
        "bulk lines, and the grid rows; rows = grid rows. The bare SQL reads the order with its driver, vehicle and client, "
        "its tickets and its bulk lines with their products' names.");

    Par("Dispatch weighing (frmPesarCarga): weighing a bulk line",
        {[] {
             // The line is built with the same numbers the bare SQL uses: previous weight
             // pesoFinal and new weight pesoFinal + kilos. The ticket returned is kept in g_ticket
             // for the cleanup below.
             LineaGranel l;
             const PedidoEnPesaje& p = Pedido();
             l.linea = p.linea;
             l.producto = p.producto;
             l.pesoAnterior = p.pesoFinal;
             l.peso = p.pesoFinal + p.kilos;
             g_ticket = PesoLineaGranel(Estado(), l, Ahora());
             return 4LL;
         },
         {},
         [] {
             // The revert starts from the state after the weighing. Its count comes from the
             // ticket, because the cached order still holds the count from before the call.
             EstadoPesaje e = Estado();
             e.contadorItemPesado = g_ticket.contador;
             if (!RevierteTicket(e, g_ticket.codigo, Pedido().linea, Ahora()).hecha)
                 FallaBanco(QStringLiteral("No se pudo revertir el ticket de la prueba."));
         }},
        {[] { return PesoDesnudo(); }, {}, [] { DeshagoPesoDesnudo(); }},
        "`PesoLíneaGranel`: the ticket of one bulk line of that order, the ticket counter, the order's truck weight, time "
        "and count and the line's position, in one committed transaction (rows = records written). After each call, outside "
        "the time, `RevierteTicket` undoes it. The bare SQL makes the same reads and writes in one transaction; both commit "
        "to disk, which is most of the time.",
        kLimiteEscritura);
}
