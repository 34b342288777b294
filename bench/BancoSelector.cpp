// The order picker's list (frmBuscarPedido) over one month and one year.
#include "Banco.h"

#include "orders/ListaPedidos.h"
#include "platform/serie/Reloj.h"

#include <algorithm>

namespace {

long long ListaPicker(int funcion, const QDate& desde) {
    FiltroBuscarPedido f;
    f.funcion = funcion;
    f.desde = desde;
    f.hasta = Hoy();
    f.numero = kTextoBuscar;
    return ListoPedidos(f).size();
}

// The same rows in one statement: the mode's orders of the range that are not
// expired, with their client and line totals.
// "+p.Local" keeps SQLite on the date index, as the program does: the partial
// index of active numbers per series would walk every active order.
long long ListaDesnuda(const std::string& condicion, const QDate& desde) {
    const std::string sql =
        "SELECT p.Código, p.Fecha, p.Número, p.Local, p.NoImprimir, p.Diferencia, p.GuiaTraslado, "
        "c.COD_CLI, ifnull(c.Nombre, '') || ' (' || ifnull(c.RIF, '') || ')', c.RIF, c.Dirección, "
        "(SELECT sum(Cantidad) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código), "
        "(SELECT sum(CantidadDecimal) FROM modulo.PedidoClienteDetalle d WHERE d.Pedido = p.Código) "
        "FROM modulo.PedidoCliente p LEFT JOIN Clientes c ON c.Código = p.Cliente "
        "WHERE " + condicion + " AND p.Fecha >= ? AND p.Fecha < ? AND +p.Local = 0 ORDER BY p.Código DESC";
    // One lower bound: the later of the range start and the expiry day.
    return SqlDesnudo::Conjunta().Leer(sql, {TextoDia(std::max(desde, Hoy().addDays(-4))), TextoDia(Hoy().addDays(1))});
}

const char* const kModo1 = "p.Anulado = 0 AND p.Facturado <> 1 AND p.Pesado <> 1";
const char* const kModo4 = "p.Facturado <> 1 AND p.Pesado = 1 AND p.Autorizado = 1 AND p.Anulado = 0";

}  // namespace

void RegistrarSelector() {
    const std::string nota =
        "`ListoPedidos`, the rows (14 cells each) of the picker's grid, general series, no number or client filter. "
        "Expired orders (more than four days old) are never listed, so a longer range adds no rows. The bare SQL reads the "
        "same orders with their client and line totals in one statement.";
    Par("Order picker (frmBuscarPedido), mode 1 (edit), one month",
        {[] { return ListaPicker(1, Hoy().addMonths(-1)); }},
        {[] { return ListaDesnuda(kModo1, Hoy().addMonths(-1)); }}, nota);
    Par("Order picker (frmBuscarPedido), mode 1 (edit), one year",
        {[] { return ListaPicker(1, Hoy().addYears(-1)); }},
        {[] { return ListaDesnuda(kModo1, Hoy().addYears(-1)); }}, "as above, over the last year.");
    Par("Order picker (frmBuscarPedido), mode 4 (invoice), one year",
        {[] { return ListaPicker(4, Hoy().addYears(-1)); }},
        {[] { return ListaDesnuda(kModo4, Hoy().addYears(-1)); }},
        "the invoicing picker (weighed orders not yet invoiced) over the last year.");
}
