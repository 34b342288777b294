// Single documents: the order sheet of a 10-line order, staged for its
// template and rendered by the report engine.
#include "Banco.h"

#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/serie/Reloj.h"

#include <QDir>

namespace {

// An order entered this morning with five bulk and five sack lines; it is
// added to the working copy (the generated plant has at most five lines).
int PedidoDiezLineas() {
    // The order is added once per process. Later calls return the cached code, so every benchmark
    // and every timed call uses the same order.
    static int codigo = 0;
    if (codigo) return codigo;
    SqlDesnudo& m = SqlDesnudo::Modulo();
    SqlDesnudo& p = SqlDesnudo::Principal();
    const std::string hoy = TextoDia(Hoy()).toStdString();
    const std::string ahora = TextoMomento(Ahora()).toStdString();
    // The counter is raised before the insert, so the new order takes the next order number
    // straight from ConfiguraciónMódulo.
    m.Ejecutar("UPDATE ConfiguraciónMódulo SET NúmeroPedido = NúmeroPedido + 1");
    m.Ejecutar("INSERT INTO PedidoCliente (Número, Local, Cliente, Fecha, ElaboradoEl, Usuario, Vendedor, CantidadItems, TieneGranel, "
               "TieneSacos, TotalBs, TotalDollar, TicketRomana, Anulado, Autorizado, PesadoGranel, PesadoSacos, Pesado, NoImprimir, "
               "Diferencia, Facturado, Venta) "
               "SELECT NúmeroPedido, 0, 1, ?, ?, 2, 1, 10, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM ConfiguraciónMódulo",
               {hoy, ahora});
    // The new order's key is taken as the largest Código in PedidoCliente after the insert.
    codigo = static_cast<int>(m.Numero("SELECT max(Código) FROM PedidoCliente"));
    for (int i = 0; i < 10; ++i) {
        const int producto = i < 5 ? 160 + i * 7 : 470 + i * 11;
        const int sacos = i < 5 ? 0 : 100 + i * 20;
        const double lote = static_cast<double>(p.Numero("SELECT TamañoLote FROM Productos WHERE Código = ?", {producto}));
        m.Ejecutar("INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal, DetalleVenta, Posición, CódigoVenta) "
                   "VALUES (?, ?, ?, ?, 0, 0, 0)",
                   {codigo, producto, sacos, sacos ? sacos * lote : 5000.0 + i * 500});
    }
    return codigo;
}

// The staging as one statement: the same rows and values the program writes.
long long PreparoDesnudo(int pedido) {
    // The template name is both the delete key and the label written in EncabezadoTexto11, so the
    // rows it replaces are exactly this template's.
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    const std::string hoy = TextoDia(Hoy()).toStdString();
    const std::string hora = Ahora().time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    s.Ejecutar("BEGIN IMMEDIATE");
    s.Ejecutar("DELETE FROM modulo.UsosMúltiples WHERE EncabezadoTexto11 = ?", {"repmodpedidospedido.rpt"});
    // Cuenta numbers the lines by detail code. The order number gets a leading '-' when the order
    // is local, so 37 becomes '-00000037'. An empty or missing client field becomes a single
    // space. An annulled order stages no rows.
    const long long n = s.Ejecutar(
        "INSERT INTO modulo.UsosMúltiples (Código, Fecha, Inicio, Final, Cuenta, Lógico, Registro, CampoTexto03, CampoTexto04, "
        "CampoTexto05, CampoTexto06, CampoTexto07, Doble01, Doble02, Doble06, Doble07, Doble08, CampoTexto10, CampoTexto11, Doble09, "
        "EncabezadoTexto10, EncabezadoTexto11) "
        "SELECT p.Código, p.Fecha, ?, ?, row_number() OVER (ORDER BY d.Código), 0, d.Posición, "
        "CASE WHEN p.Local THEN '-' ELSE '' END || printf('%08d', p.Número), "
        "ifnull(nullif(c.Nombre, ''), ' '), ifnull(nullif(c.COD_CLI, ''), ' '), ifnull(nullif(c.RIF, ''), ' '), "
        "ifnull(nullif(c.Dirección, ''), ' '), d.Cantidad, d.CantidadDecimal, p.PesoInicial, p.PesoFinal, p.Diferencia, "
        "r.COD_PROD, r.Nombre, r.TamañoLote, ?, 'repmodpedidospedido.rpt' "
        "FROM modulo.PedidoClienteDetalle d JOIN modulo.PedidoCliente p ON p.Código = d.Pedido "
        "LEFT JOIN Clientes c ON c.Código = p.Cliente LEFT JOIN Productos r ON r.Código = d.Producto "
        "WHERE p.Anulado = 0 AND p.Código = ? ORDER BY d.Código",
        {hoy, hoy, hora, pedido});
    s.Ejecutar("COMMIT");
    return n;
}

// The PDF is written inside the working copy and overwritten on each run.
QString Pdf() { return QDir(CarpetaTrabajo()).filePath(QStringLiteral("hoja-pedido.pdf")); }

}  // namespace

void RegistrarDocumentos() {
    // Added before any benchmark runs, so every list sees the same orders.
    PedidoDiezLineas();
    // The program side reports 10 rows when staging succeeds and 0 when it fails. That figure
    // matches the ten lines the bare INSERT writes.
    Par("Order sheet of a 10-line order: staging",
        {[] { return PreparoImpresionPedido(PedidoDiezLineas()) ? 10LL : 0LL; }},
        {[] { return PreparoDesnudo(PedidoDiezLineas()); }},
        "`PreparoImpresionPedido` on an order with five bulk and five sack lines: its staged rows replace the template's "
        "rows in the module file's `UsosMúltiples`, in one committed transaction. The bare SQL does the same delete and one "
        "INSERT ... SELECT in one transaction. Both commit to disk (journal mode DELETE), which is most of the time.",
        kLimiteEscritura);

    Par("Order sheet of a 10-line order: staging and rendering to PDF",
        {[] {
            const int pedido = PedidoDiezLineas();
            PreparoImpresionPedido(pedido);
            ControlReporte cr;
            cr.ReportFileName = Sesion.RutaPrograma + QStringLiteral("/repmodpedidospedido.rpt");
            cr.WindowTitle = QStringLiteral("Impresión de Pedido");
            cr.SelectionFormula = QStringLiteral("{UsosMúltiples.Código}=%1 and {UsosMúltiples.EncabezadoTexto11}='repmodpedidospedido.rpt'").arg(pedido);
            const ResultadoReporte r = cr.GuardoPdf(Pdf());
            // A failed rendering throws, so a broken report stops the benchmark instead of being
            // timed as a fast call.
            if (!r.Bien()) throw std::runtime_error(r.descripcion.toStdString());
            // The row figure is the set of rows the engine actually read for the report.
            return static_cast<long long>(cr.Trabajo()->datos.filas.size());
        }},
        {[] {
            const int pedido = PedidoDiezLineas();
            PreparoDesnudo(pedido);
            // The bare side reads back the staged rows in Cuenta order, so the ratio sets reading
            // against reading and painting.
            return SqlDesnudo::Modulo().Leer("SELECT * FROM UsosMúltiples WHERE Código = ? AND EncabezadoTexto11 = ? ORDER BY Cuenta",
                                             {pedido, "repmodpedidospedido.rpt"});
        }},
        "the staging above, then the report engine as the printing window runs it: the template read, the selection formula "
        "turned into bound SQL, the rows read, the page laid out and painted into a PDF file. The bare SQL stages and reads "
        "the rows; painting has no SQL twin, so this ratio shows what the rendering adds.");
}
