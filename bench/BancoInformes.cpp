// The reports of the report dialog: each family's staging over a month, a
// year or every client, and its rendering to PDF; the sales-ledger workbook
// of a month.
#include "Banco.h"
#include "BancoReportes.h"

#include "core/Sesion.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/serie/Reloj.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"
#include "reports/LibroVentas.h"

#include <QDir>
#include <QFile>

namespace {

using BancoReportes::Eleccion;
using BancoReportes::Entrada;

// Runs the report dialog's staging for one catalogue entry over the period from `desde`, general
// series, and returns a fixed 1: the row count this side shows is never the number of rows
// written.
long long Staging(int numero, const QDate& desde) {
    PreparoReporte(Entrada(numero), Eleccion(numero, desde), AmbitoDe(kGeneral, true));
    return 1;
}

// The staging, then the report engine as the dialog's run: template,
// selection formula, rows, and either every page painted into a PDF file or
// the preview's first page on screen. Rows = rows read.
long long Informe(int numero, const QDate& desde, bool pdf = true) {
    // The entry and the scope are taken once and handed to both the staging and the engine, so the
    // engine reads exactly the rows this staging wrote under the same scope.
    const EntradaCatalogo& entrada = Entrada(numero);
    const int ambito = AmbitoDe(kGeneral, true);
    PreparoReporte(entrada, Eleccion(numero, desde), ambito);
    return BancoReportes::Motor(entrada, ambito, QString(), pdf);
}

// The period stagings in bare SQL: the same deletion and rows as the
// program's staging of report `número` (general series, without drivers and
// vehicles), in one transaction. Returns the rows written.
const char* kColumnasLinea =
    "Código, Inicio, Final, Cuenta, EncabezadoTexto10, Fecha, Lógico, CampoTexto03, CampoTexto04, CampoTexto05, "
    "CampoTexto06, CampoTexto07, CampoTexto08, EncabezadoTexto09, EncabezadoTexto06, Doble01, Doble02, CampoTexto10, "
    "CampoTexto11, Doble09";
// These 15 values fill the last 15 of the 20 columns in kColumnasLinea, in order; the first five
// come from the statement's own placeholders and row_number(). The order number gets a '-' prefix
// for local orders: Número 1234 gives '00001234', or '-00001234' when Local is nonzero. nullif
// turns empty names and codes into NULL, and the CASE gives 'CNA' for an inactive client and NULL
// otherwise.
const char* kValoresLinea =
    "p.Fecha, p.Pesado <> 0, CASE WHEN p.Local <> 0 THEN '-' ELSE '' END || printf('%08d', abs(p.Número)), "
    "nullif(c.Nombre, ''), nullif(c.COD_CLI, ''), nullif(c.RIF, ''), nullif(c.Dirección, ''), "
    "CASE WHEN c.Inactivo <> 0 THEN 'CNA' END, nullif(v.Nombre, ''), nullif(v.COD_VEND, ''), d.Cantidad, "
    "d.CantidadDecimal, nullif(pr.COD_PROD, ''), nullif(pr.Nombre, ''), pr.TamañoLote";
// Begins with a space so it can be appended straight after an ON clause. It relies on the aliases
// p and d being defined by the statement it is appended to. LEFT JOINs keep a line whose client,
// seller or product is missing, with NULLs in those columns.
const char* kJoinsLinea =
    " LEFT JOIN Clientes c ON c.Código = p.Cliente LEFT JOIN Vendedor v ON v.Código = p.Vendedor"
    " LEFT JOIN Productos pr ON pr.Código = d.Producto";

// Only reports 3 and 8 have branches of their own; every other number takes the receptions branch,
// which RegistrarInformes reaches only with report 15.
long long StagingDesnudo(int numero, const QDate& desde) {
    // The statements name module tables as `modulo.X` and the main file's tables bare, so they
    // need the connection that sees both files.
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    // The template name tags every staged row in EncabezadoTexto11; the DELETE and the INSERT use
    // the same tag, so each run replaces the previous run's rows.
    const std::string etiqueta = Plantilla(Entrada(numero)).toStdString();
    // The stored Final is today, while the filters use the half-open range [inicio, tomorrow) so
    // that every row dated today is included.
    const std::string inicio = TextoDia(desde).toStdString(), final = TextoDia(Hoy()).toStdString();
    const std::string despues = TextoDia(Hoy().addDays(1)).toStdString();
    // One time of day goes into EncabezadoTexto10, and for reports 3 and 8 also into
    // CampoTextoEsp30.
    const std::string hora = Ahora().time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    // The session's last code is written as Código on every staged row.
    const long long codigo = Sesion.UltimoCodigo;
    // BEGIN IMMEDIATE takes the write lock before the DELETE, so the deletion and the insertion
    // land as one committed transaction.
    s.Ejecutar("BEGIN IMMEDIATE");
    s.Ejecutar("DELETE FROM modulo.UsosMúltiples WHERE EncabezadoTexto11 = ?", {etiqueta});
    long long n = 0;
    // Orders: the unary plus in `+p.Local` keeps SQLite from using an index for that term.
    // row_number() uses the same ordering as ORDER BY, so Cuenta follows the insertion order. The
    // 8 bound values are: codigo, inicio, final, hora, hora, etiqueta, then the period twice.
    if (numero == 3) {
        n = s.Ejecutar(std::string("INSERT INTO modulo.UsosMúltiples (") + kColumnasLinea +
                           ", CampoTextoEsp30, EncabezadoTexto11) "
                           "SELECT ?, ?, ?, row_number() OVER (ORDER BY p.Número, p.Código, d.Código), ?, " +
                           kValoresLinea +
                           ", ?, ? FROM modulo.PedidoClienteDetalle d JOIN modulo.PedidoCliente p ON d.Pedido = p.Código" +
                           kJoinsLinea +
                           " WHERE p.Anulado = 0 AND +p.Local = 0 AND p.Fecha >= ? AND p.Fecha < ? "
                           "ORDER BY p.Número, p.Código, d.Código",
                       {codigo, inicio, final, hora, hora, etiqueta, inicio, despues});
    } else if (numero == 8) {
        // Net weight by client: the CTE drives the query from the period's valid tickets that have
        // an order, and numbers them by ticket code. CROSS JOIN fixes SQLite's join order, so the
        // tickets are the outer loop. Doble04 = PesoFinal − PesoInicial with NULL read as 0 (12500
        // − 4300 = 8200). The invoice number is set only when a sale in the period matched. The 12
        // bound values are the period for tk, then the five head values, hora, etiqueta, and the
        // period for the sale and for the order.
        n = s.Ejecutar(std::string("WITH tk AS (SELECT Código, Número, PedidoDetalle, PesoInicial, PesoFinal, "
                                   "row_number() OVER (ORDER BY Código) AS Cuenta FROM modulo.TicketRomana "
                                   "WHERE Anulado = 0 AND Pedido > 0 AND Fecha >= ? AND Fecha < ? AND Local = 0) "
                                   "INSERT INTO modulo.UsosMúltiples (") +
                           kColumnasLinea +
                           ", Doble04, EncabezadoTexto08, EncabezadoTexto07, CampoTextoEsp30, EncabezadoTexto11) "
                           "SELECT ?, ?, ?, tk.Cuenta, ?, " +
                           kValoresLinea +
                           ", ifnull(tk.PesoFinal, 0) - ifnull(tk.PesoInicial, 0), printf('%08d', abs(tk.Número)), "
                           "CASE WHEN fa.Código IS NOT NULL THEN printf('%08d', abs(fa.Factura)) END, ?, ? "
                           "FROM tk CROSS JOIN modulo.PedidoClienteDetalle d ON d.Código = tk.PedidoDetalle "
                           "CROSS JOIN modulo.PedidoCliente p ON p.Código = d.Pedido" +
                           kJoinsLinea +
                           " LEFT JOIN Ventas fa ON d.CódigoVenta > 0 AND fa.Código = d.CódigoVenta AND fa.Fecha >= ? "
                           "AND fa.Fecha < ? AND fa.Local = 0 "
                           "WHERE p.Pesado <> 0 AND p.Anulado = 0 AND p.Local = 0 AND p.Fecha >= ? AND p.Fecha < ? "
                           "ORDER BY tk.Código",
                       {inicio, despues, codigo, inicio, final, hora, hora, etiqueta, inicio, despues, inicio, despues});
    } else {
        // Receptions: pd holds the first ticket of each reception line, and pg the first ticket of
        // each reception. A reception with no lines (d.Código IS NULL) falls back to pg. Doble02
        // is PesoInicial − PesoFinal (15000 − 5000 = 10000), and Doble04 is the ticket's absolute
        // difference. The product comes from the ticket, and only when Producto > 0. Only one hora
        // is bound, so there are 9 values.
        n = s.Ejecutar(
            "WITH tk AS (SELECT Código, Recepción, RecepciónDetalle FROM modulo.TicketRomana "
            "WHERE Recepción > 0 AND Fecha >= ? AND Fecha < ? AND Local = 0), "
            "pg AS (SELECT Recepción AS Clave, min(Código) AS Ticket FROM tk GROUP BY Recepción), "
            "pd AS (SELECT RecepciónDetalle AS Clave, min(Código) AS Ticket FROM tk GROUP BY RecepciónDetalle) "
            "INSERT INTO modulo.UsosMúltiples (Código, Inicio, Final, Cuenta, EncabezadoTexto10, Fecha, Lógico, CampoTexto03, "
            "CampoTexto04, CampoTexto05, CampoTexto06, CampoTexto07, Doble01, Doble02, Doble05, Doble04, EncabezadoTexto08, "
            "CampoTexto10, CampoTexto11, Doble09, EncabezadoTexto11) "
            "SELECT ?, ?, ?, row_number() OVER (ORDER BY r.Número, r.Código, d.Código), ?, r.Fecha, 0, "
            "printf('%08d', abs(r.Número)), nullif(c.Nombre, ''), nullif(c.COD_PROV, ''), nullif(c.RIF, ''), "
            "nullif(c.Dirección, ''), r.Unidades, ifnull(r.PesoInicial, 0) - ifnull(r.PesoFinal, 0), r.PesoExt, "
            "CASE WHEN t.Código IS NOT NULL THEN abs(ifnull(t.PesoFinal, 0) - ifnull(t.PesoInicial, 0)) END, "
            "CASE WHEN t.Código IS NOT NULL THEN printf('%08d', abs(t.Número)) END, "
            "nullif(pr.COD_PROD, ''), nullif(pr.Nombre, ''), pr.TamañoLote, ? "
            "FROM modulo.Recepciones r LEFT JOIN modulo.RecepcionesDetalle d ON d.Recepción = r.Código "
            "LEFT JOIN Proveedores c ON c.Código = r.Proveedor "
            "LEFT JOIN pd ON pd.Clave = d.Código LEFT JOIN pg ON d.Código IS NULL AND pg.Clave = r.Código "
            "LEFT JOIN modulo.TicketRomana t ON t.Código = ifnull(pd.Ticket, pg.Ticket) "
            "LEFT JOIN Productos pr ON t.Producto > 0 AND pr.Código = t.Producto "
            "WHERE r.PesoFinal > 0 AND r.Tipo = 1 AND r.Anulado = 0 AND r.Fecha >= ? AND r.Fecha < ? "
            "ORDER BY r.Número, r.Código, d.Código",
            {inicio, despues, codigo, inicio, final, hora, etiqueta, inicio, despues});
    }
    // The returned count is the INSERT's alone; the DELETE's result is not kept.
    s.Ejecutar("COMMIT");
    return n;
}

}  // namespace

// Registers a staging row and a rendering row for each case, plus the sales-ledger workbook.
void RegistrarInformes() {
    struct Caso {
        int numero;
        const char* nombre;
        int meses;  // 0: one month; 12: one year; -1: every client since 2000
    };
    // Reports 3, 8 and 15 run over a month and a year; 28 and 30 run over a month only.
    const Caso casos[] = {
        {3, "orders of the period (3)", 1},       {3, "orders of the period (3)", 12},
        {8, "net weight by client (8)", 1},       {8, "net weight by client (8)", 12},
        {15, "net weight by supplier (15)", 1},   {15, "net weight by supplier (15)", 12},
        {28, "detailed sales of the period (28)", 1},
        {30, "payments of the period (30)", 1},
    };
    // Each lambda below captures the copy `c` by value, so it does not depend on the loop variable
    // once this function returns.
    for (const Caso& k : casos) {
        const Caso c = k;
        // A month (1) and a year (12) are the only values in the table; a negative value would
        // read as every client.
        const std::string cuando = c.meses < 0 ? "every client" : c.meses == 1 ? "a month" : "a year";
        // With meses = 12, the period starts on the same day a year back.
        const QDate desde = c.meses < 0 ? QDate(2000, 1, 1) : Hoy().addMonths(-c.meses);
        // Month cases use the list bound; year cases, and any negative case, use the year bound.
        const double limite = c.meses == 1 ? kLimiteLista : kLimiteAno;
        // Only these three have a bare-SQL staging in StagingDesnudo, so 28 and 30 are timed
        // alone.
        if (c.numero == 3 || c.numero == 8 || c.numero == 15)
            Par(std::string("Report ") + c.nombre + ", " + cuando + ": staging", {[c, desde] { return Staging(c.numero, desde); }},
                {[c, desde] { return StagingDesnudo(c.numero, desde); }},
                "`PreparoReporte` as the report dialog calls it, general series: the period's rows replace the report's rows "
                "in the module's `UsosMúltiples` in one committed transaction. The bare SQL deletes and writes the same rows "
                "with one INSERT ... SELECT in one transaction.",
                limite);
        else
            Solo(std::string("Report ") + c.nombre + ", " + cuando + ": staging",
                 {[c, desde] { return Staging(c.numero, desde); }},
                 "`PreparoReporte` as the report dialog calls it, general series: the rows replace the report's rows in "
                 "`UsosMúltiples` in one committed transaction (for 28 and 30 only the period is stored; the saved query reads "
                 "it when the report runs).",
                 limite);
        // Year cases get two rows: the preview's first page on screen (pdf = false), and the full
        // PDF under a fixed 5000 bound. Month cases get one PDF row under their own bound.
        if (c.meses == 12) {
            Solo(std::string("Report ") + c.nombre + ", " + cuando + ": staging and first page shown",
                 {[c, desde] { return Informe(c.numero, desde, false); }},
                 "the staging, then the report engine as the report dialog runs it: template, selection formula as bound SQL, "
                 "rows read, every band placed on its page (the page count known), the preview window opened and its first "
                 "page laid out and painted as the screen shows it (rows = rows read).",
                 limite);
            Solo(std::string("Report ") + c.nombre + ", " + cuando + ": PDF written",
                 {[c, desde] { return Informe(c.numero, desde); }},
                 "the staging, then the report engine: template, selection formula as bound SQL, rows read, every page laid "
                 "out and painted into a PDF file one after another (rows = rows read).",
                 5000);
        } else {
            // Month cases: staging and full PDF in one call, under the case's limit.
            Solo(std::string("Report ") + c.nombre + ", " + cuando + ": staging and rendering to PDF",
                 {[c, desde] { return Informe(c.numero, desde); }},
                 "the staging, then the report engine: template, selection formula as bound SQL, rows read, every page "
                 "painted into a PDF file (rows = rows read).",
                 limite);
        }
    }

    // Both sides cover last month up to today; the program's side counts rows read, the bare side
    // counts the saved query's rows.
    Par("Sales-ledger workbook (report 27), a month",
        {[] {
            // With the notices, as the window asks for them: the documents
            // without a valid date are named too.
            QStringList avisos;
            // `avisos` collects the notices, which name the documents without a valid date.
            const QVector<QVariantList> filas = FilasLibroVentas(Hoy().addMonths(-1), Hoy(), {}, &avisos);
            // The workbook path in the working folder is removed first, so each call writes a new
            // file.
            const QString ruta = QDir(CarpetaTrabajo()).filePath(QStringLiteral("libro.xlsx"));
            QFile::remove(ruta);
            const QString falla = EscriboLibroVentas(ruta, filas, {}, &avisos);
            // Any non-empty failure text from the writer stops the run through FallaBanco.
            if (!falla.isEmpty()) FallaBanco(falla);
            return static_cast<long long>(filas.size());
        }},
        {[] {
            // Stores the period in Configuración, with no WHERE so every row is updated, because
            // the saved query reads its dates from there.
            SqlDesnudo::Principal().Ejecutar("UPDATE Configuración SET Inicio = ?, Final = ?",
                                             {TextoDia(Hoy().addMonths(-1)), TextoDia(Hoy())});
            return SqlDesnudo::Principal().Leer("SELECT * FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Local = 0");
        }},
        "`FilasLibroVentas` and `EscriboLibroVentas` over the last month with their notices, as the window runs them: the "
        "period stored, the rows of the saved query, the documents without a valid date (`DocumentosSinFecha`), the "
        "workbook written to a file (not opened). The bare SQL stores the period and reads the saved query.");
}
