// The order lists: the order-printing window's list in its three modes and
// the order-status list, over the ranges the windows open with.
#include "Banco.h"

#include "orders/ListasPedidosFecha.h"
#include "platform/serie/Reloj.h"

namespace {

// The rows and cells of the printing list, as the window builds them.
long long ListaImpresion(int modo, const QDate& desde = Hoy()) {
    FiltroListaPedidos f;
    f.desde = desde;  // the window opens on today
    f.hasta = Hoy();
    long long n = 0;
    for (const PedidoListado& p : ListaImpresionPedidos(modo, f)) n += !CeldasImpresion(p).isEmpty();
    return n;
}

long long ListaEstado() {
    FiltroListaPedidos f;
    f.desde = Hoy().addDays(-30);  // the window opens on the last 31 days
    f.hasta = Hoy();
    long long n = 0;
    for (const PedidoListado& p : ListaEstadoPedidos(f)) n += !CeldasEstado(p).isEmpty();
    return n;
}

// The same rows in one statement: the order, its client and its line totals.
// "+p.Local" keeps SQLite on the date index, as the program does: the partial
// index of active numbers per series would walk every active order.
long long ListaDesnuda(const std::string& condicion, const QDate& desde, const QDate& hasta) {
    const std::string sql =
        "SELECT p.Código, p.Fecha, p.Número, p.Local, p.Cliente, p.Anulado, p.Pesado, p.Facturado, p.NoImprimir, p.Diferencia, "
        "c.COD_CLI, c.Nombre, c.RIF, c.Dirección, "
        "(SELECT sum(Cantidad) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código), "
        "(SELECT sum(CantidadDecimal) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código) "
        "FROM modulo.PedidoCliente p LEFT JOIN Clientes c ON c.Código = p.Cliente "
        "WHERE p.Fecha >= ? AND p.Fecha < ? AND +p.Local = 0" + condicion + " ORDER BY p.Código DESC";
    return SqlDesnudo::Conjunta().Leer(sql, {TextoDia(desde), TextoDia(hasta.addDays(1)), TextoDia(Hoy().addDays(-4))});
}

// Expired orders (more than four days old) never show in the printing list.
const char* const kNoVencido = " AND p.Fecha >= ?3";

}  // namespace

void RegistrarBancoPedidos() {
    const std::string nota =
        "`ListaImpresiónPedidos` and the grid cells of each row (`CeldasImpresión`), over the window's opening range "
        "(today), general series, no filter. The bare SQL reads the same orders with their client and line totals in one "
        "statement.";
    Par("Order-printing list (frmImprimirPedido), mode 1: order sheets",
        {[] { return ListaImpresion(kImprimirPedido); }},
        {[] { return ListaDesnuda(std::string(" AND p.Anulado = 0") + kNoVencido, Hoy(), Hoy()); }},
        nota);
    Par("Order-printing list (frmImprimirPedido), mode 2: load authorizations",
        {[] { return ListaImpresion(kImprimirAutorizacion); }},
        {[] { return ListaDesnuda(std::string(" AND p.Anulado = 0 AND p.Facturado = 0") + kNoVencido, Hoy(), Hoy()); }},
        "as mode 1, without invoiced orders.");
    Par("Order-printing list (frmImprimirPedido), mode 3: consolidated tickets",
        {[] { return ListaImpresion(kImprimirConsolidado); }},
        {[] { return ListaDesnuda(std::string(" AND p.Pesado <> 0 AND p.Anulado = 0") + kNoVencido, Hoy(), Hoy()); }},
        "as mode 1, weighed orders only.");
    Par("Order-printing list (frmImprimirPedido), mode 1, the last year",
        {[] { return ListaImpresion(kImprimirPedido, Hoy().addYears(-1)); }},
        {[] { return ListaDesnuda(" AND p.Anulado = 0 AND ?1 IS NOT NULL", Hoy().addDays(-4), Hoy()); }},
        "mode 1 after the user widens the range to the last year: expired orders are still left out, so the rows are the "
        "same as over the last five days, which is what the bare SQL reads.");
    Par("Order-status list (frmAnularPedido)",
        {[] { return ListaEstado(); }},
        {[] { return ListaDesnuda(" AND ?3 IS NOT NULL", Hoy().addDays(-30), Hoy()); }},
        "`ListaEstadoPedidos` and the grid cells with the derived status (`CeldasEstado`) over the window's opening range, "
        "the last 31 days: every order of the general series, annulled and expired ones included.");
}
