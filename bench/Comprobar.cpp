// Checks over generated files: what the lists and the operations rely on
// must hold in every row (order flags against tickets and invoices, invoice
// rows against their lines and payments, counters against numbers).
#include "Generador.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"

#include <QDir>
#include <sqlite3.h>
#include <stdexcept>

namespace {

struct Comprobacion {
    const char* que;
    const char* sql;  // returns one number: the rows that break the rule
};

// Each query yields one count of rule-breaking rows. Names under "m" refer to the module file that
// ComprobarDatos attaches first; bare names are the main file's tables. Where a compared max() has
// no rows it is NULL, the comparison is NULL and that row is not counted.
const Comprobacion kComprobaciones[] = {
    {"un pedido pesado tiene un ticket por línea",
     "SELECT count(*) FROM m.PedidoClienteDetalle d JOIN m.PedidoCliente p ON p.Código = d.Pedido "
     "WHERE p.Pesado = 1 AND NOT EXISTS (SELECT 1 FROM m.TicketRomana t WHERE t.PedidoDetalle = d.Código)"},
    {"Pesado sigue a PesadoGranel y PesadoSacos",
     "SELECT count(*) FROM m.PedidoCliente WHERE Pesado <> ((TieneGranel = 0 OR PesadoGranel = 1) AND (TieneSacos = 0 OR PesadoSacos = 1) "
     "AND (PesadoGranel = 1 OR PesadoSacos = 1))"},
    {"un pedido sin autorizar no tiene tickets ni pesos",
     "SELECT count(*) FROM m.PedidoCliente p WHERE Autorizado = 0 AND (EXISTS (SELECT 1 FROM m.TicketRomana t WHERE t.Pedido = p.Código) "
     "OR Pesado = 1 OR Facturado = 1)"},
    {"un pedido facturado apunta a su factura",
     "SELECT count(*) FROM m.PedidoCliente p WHERE Facturado = 1 AND NOT EXISTS "
     "(SELECT 1 FROM Ventas v WHERE v.Código = p.Venta AND v.CódigoSincronización = p.Código)"},
    {"la segunda fila de una factura partida comparte número y modelo",
     "SELECT count(*) FROM m.PedidoCliente p JOIN Ventas a ON a.Código = p.Venta JOIN Ventas b ON b.Código = p.VentaSecundaria "
     "WHERE b.ModeloFactura <> a.Código OR b.Factura <> a.Factura OR b.Control <> a.Control OR b.Alícuota = a.Alícuota"},
    {"cada línea facturada nombra la fila de su factura",
     "SELECT count(*) FROM m.PedidoClienteDetalle d JOIN m.PedidoCliente p ON p.Código = d.Pedido "
     "WHERE p.Facturado = 1 AND d.CódigoVenta NOT IN (p.Venta, ifnull(p.VentaSecundaria, -1))"},
    {"el granel facturado es el neto de su ticket",
     "SELECT count(*) FROM VentasDetalles v JOIN m.TicketRomana t ON t.PedidoDetalle = v.CódigoSincronización "
     "WHERE v.Cantidad = 0 AND abs((t.PesoFinal - t.PesoInicial) - v.CantidadDecimal) > 0.001"},
    {"los tickets de un pedido anulado están anulados, los demás no",
     "SELECT count(*) FROM m.TicketRomana t JOIN m.PedidoCliente p ON p.Código = t.Pedido WHERE t.Anulado <> p.Anulado"},
    {"un pedido bloqueado por diferencia no está facturado",
     "SELECT count(*) FROM m.PedidoCliente WHERE NoImprimir = 1 AND abs(Diferencia) > 30 AND Facturado = 1"},
    {"números de ticket únicos por serie y contadores al día",
     "SELECT (SELECT count(*) - count(DISTINCT Número || '/' || Local) FROM m.TicketRomana) + "
     "(SELECT count(*) FROM m.ConfiguraciónMódulo c WHERE c.NúmeroTicketRomana <> (SELECT max(Número) FROM m.TicketRomana WHERE Local = 0) "
     "OR c.NúmeroPedido <> (SELECT max(Número) FROM m.PedidoCliente WHERE Local = 0) "
     "OR c.NúmeroPedidoLocal <> (SELECT max(Número) FROM m.PedidoCliente WHERE Local = 1) "
     "OR c.NúmeroRecepción <> (SELECT max(Número) FROM m.Recepciones))"},
    {"un número de factura, un documento por serie (sus una o dos filas)",
     "SELECT count(*) FROM (SELECT 1 FROM Ventas GROUP BY Local, Factura HAVING count(DISTINCT ModeloFactura) > 1)"},
    {"contadores de facturas al día",
     "SELECT count(*) FROM Configuración c WHERE c.NúmeroGeneralFactura <> (SELECT max(Factura) FROM Ventas WHERE Local = 0) "
     "OR c.NúmeroLocalFactura <> (SELECT max(Factura) FROM Ventas WHERE Local = 1)"},
    {"una factura cancelada está pagada entera; ninguna pagada de más",
     "SELECT count(*) FROM (SELECT v.Código, v.Cancelada, t.TotalFactura, "
     "(SELECT ifnull(sum(a.Monto), 0) FROM AbonosVenta a WHERE a.Venta = v.Código) AS Pagado "
     "FROM Ventas v JOIN \"Consulta Ventas Productos Total Act\" t ON t.Código = v.Código) "
     "WHERE Pagado > TotalFactura + 0.005 OR (Cancelada = 1 AND abs(Pagado - TotalFactura) > 0.005)"},
    {"las partes de un pago comparten fecha con la primera",
     "SELECT count(*) FROM AbonosVenta a JOIN AbonosVenta p ON p.Código = a.AbonoPrincipal WHERE p.Fecha <> a.Fecha OR p.AbonoPrincipal <> p.Código"},
    {"una factura anulada no tiene pagos",
     "SELECT count(*) FROM AbonosVenta a JOIN Ventas v ON v.Código = a.Venta WHERE v.Anulada = 1"},
    {"una recepción con ticket tiene su entrada de inventario",
     "SELECT count(*) FROM m.Recepciones r WHERE r.TicketRomana > 0 AND NOT EXISTS "
     "(SELECT 1 FROM Entrada e WHERE e.RegistroAux01 = r.TicketRomana)"},
    {"una producción y su entrada de inventario se señalan una a la otra",
     "SELECT count(*) FROM m.\"Producción\" x LEFT JOIN Entrada e ON e.Código = x.Entrada "
     "WHERE e.Código IS NULL OR e.CódigoSincronización <> x.Código OR e.Cantidad <> x.Cantidad"},
    {"los tickets de recepción no llevan pedido y los de despacho no llevan recepción",
     "SELECT count(*) FROM m.TicketRomana WHERE (Recepción > 0 AND Pedido > 0) OR (Recepción = 0 AND Pedido = 0)"},
};

// Prepares the statement, steps it once and returns its first column as a 64-bit integer. A
// statement that cannot be prepared throws with SQLite's message and the SQL text.
long long Numero(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " en: " + sql);
    // Stays -1 when the step gives no row (an error included). Since -1 is not 0, the caller
    // reports that check as failed ("-1 filas").
    long long n = -1;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    // Finalized on both paths once the statement exists, before the value is returned.
    sqlite3_finalize(st);
    return n;
}

}  // namespace

// Opens the main file read-only, attaches the module file as "m" and runs every check in table
// order. The result holds one message per check with a nonzero count, so an empty vector means
// every rule held. It throws when the main file cannot be opened or a check cannot be prepared.
std::vector<std::string> ComprobarDatos(const QString& carpeta) {
    const QDir d(carpeta);
    sqlite3* db = nullptr;
    const QByteArray principal = d.filePath(NombreArchivo(BD::Principal)).toUtf8();
    // Read-only: the checks never write, so the generated files stay as they were.
    if (sqlite3_open_v2(principal.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and closing it releases that
        // handle.
        sqlite3_close(db);
        throw std::runtime_error("No se pudo abrir " + principal.toStdString());
    }
    std::vector<std::string> fallas;
    try {
        sqlite3_stmt* st = nullptr;
        // The module path is bound as a parameter rather than spliced into the SQL, so paths with
        // quotes need no escaping.
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS m", -1, &st, nullptr);
        const QByteArray modulo = d.filePath(NombreArchivo(BD::Modulo)).toUtf8();
        // With SQLITE_TRANSIENT, SQLite copies the path, so the QByteArray need not outlive the
        // binding.
        sqlite3_bind_text(st, 1, modulo.constData(), modulo.size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        // The attach must come before this loop, because most checks read tables under "m".
        for (const Comprobacion& c : kComprobaciones) {
            const long long n = Numero(db, c.sql);
            // For example, a count of 3 gives "un pedido facturado apunta a su factura: 3 filas".
            if (n != 0) fallas.push_back(std::string(c.que) + ": " + std::to_string(n) + " filas");
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // Reached only when every check ran, so the handle is closed exactly once on each path.
    sqlite3_close(db);
    return fallas;
}
