// The receivables reports of the report dialog over every client: the
// summary (25), the detail (26) and the balance at a date (31), general
// series. Each staging beside the bare SQL that makes the same writes in one
// transaction, and each staged and rendered to PDF.
#include "Banco.h"
#include "BancoReportes.h"

#include "core/Sesion.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/serie/Reloj.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"

#include <QDir>

namespace {

using BancoReportes::Entrada;

// Every client: the period starts before the first document.
EleccionReporte Eleccion(int numero) { return BancoReportes::Eleccion(numero, QDate(2000, 1, 1)); }

// The staging's own row count is not taken, so this side reports 1 row, and its ratio stands on
// time alone.
long long Staging(int numero) {
    PreparoReporte(Entrada(numero), Eleccion(numero), AmbitoDe(kGeneral, true));
    return 1;
}

// The staging, then the report engine as the dialog's run: every page into a
// PDF file, or the preview's first page on screen (rows = rows read).
long long Informe(int numero, bool pdf = true) {
    // The entry and the scope are computed once and passed both to the staging and to the engine,
    // so the engine reads exactly the rows just staged. An empty QString is passed as the engine's
    // third argument.
    const EntradaCatalogo& entrada = Entrada(numero);
    const int ambito = AmbitoDe(kGeneral, true);
    PreparoReporte(entrada, Eleccion(numero), ambito);
    return BancoReportes::Motor(entrada, ambito, QString(), pdf);
}

// ---- bare SQL: the same rows written by plain statements

// A number as eight digits with its sign; a text as it is.
std::string Ocho(const std::string& x) {
    // Each number is padded to eight digits with its sign in front. For example, 42 gives
    // '00000042' and -42 gives '-00000042'. Text values pass through unchanged, and NULL stays
    // NULL. x is pasted in up to five times, so it must be an expression that can be repeated.
    return "(CASE WHEN " + x + " IS NULL THEN NULL WHEN typeof(" + x + ") NOT IN ('integer', 'real') THEN " + x + " WHEN " + x +
           " < 0 THEN '-' || printf('%08d', -" + x + ") ELSE printf('%08d', " + x + ") END)";
}

// The documents of the period with an amount owed, general series, by the
// leanest statement that gives them: the documents not marked paid (the
// partial index of open invoices), each one's lines and payments summed
// through its own index (values: the day after today).
std::string DocumentosPeriodo() {
    // Each line's amount is rounded to cents before it is summed, so the totals add cents the same
    // way the staged rows do.
    const std::string linea = "round(ifnull(d.Precio, 0) * ifnull(d.CantidadDecimal, 0), 2)";
    // Invoices and debit notes are joined by UNION ALL. An invoice total is the rounded sum of its
    // lines plus the rounded tax on its taxable lines. Alícuota 11 maps to a rate of 0.08, and any
    // other value is a percentage. For example, lines of 100 and 50 with the 50 exempt, at
    // Alícuota 16, give 150 + 16 = 166. Payments are counted only before ?1, which is tomorrow, so
    // today's payments count. The outer filter drops a document when its total is zero or it is
    // fully paid, so 166 paid in full is left out.
    return "SELECT *, round(TotalFactura - ifnull(TotalAbonado, 0), 2) AS Total FROM ("
           "SELECT a.Código, a.Fecha, '' AS Nota, 'V' AS Tipo, a.Local, a.Cliente, c.Nombre AS NC, e.Nombre AS NV, a.Factura, a.Control, "
           "  a.CampoTextoAdic01 AS Pedido, "
           "  ifnull((SELECT round(round(sum(" + linea + "), 2) + round(round(sum(CASE WHEN ifnull(p.ExcentoImpuesto, 0) THEN 0 ELSE " +
           linea + " END), 2) * (CASE WHEN a.Alícuota = 11 THEN 0.08 ELSE ifnull(a.Alícuota, 0) / 100.0 END), 2), 2) "
           "    FROM VentasDetalles d LEFT JOIN Productos p ON p.Código = d.Producto WHERE d.Venta = a.Código), 0) AS TotalFactura, "
           "  (SELECT round(sum(Monto), 2) FROM AbonosVenta g WHERE g.Venta = a.Código AND g.Fecha < ?1) AS TotalAbonado "
           "FROM Ventas a LEFT JOIN Clientes c ON c.Código = a.Cliente LEFT JOIN Vendedor e ON e.Código = a.Vendedor "
           "WHERE (a.Cancelada IS NOT 1 OR a.FechaCancelación IS NULL) AND a.Anulada = 0 AND a.Fecha >= '2000-01-01' AND a.Fecha < ?1 "
           "  AND a.Local = 0 "
           "UNION ALL "
           "SELECT n.Código, n.Fecha, n.Número, 'ND', ifnull(v.Local, 0), v.Cliente, c.Nombre, e.Nombre, v.Factura, n.Control, NULL, "
           "  round(ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0) + round(ifnull(n.Monto, 0) * (CASE WHEN v.Código IS NULL THEN 0 "
           "    WHEN v.Alícuota = 11 THEN 0.08 ELSE ifnull(v.Alícuota, 0) / 100.0 END), 2), 2), "
           "  (SELECT round(sum(Monto), 2) FROM AbonoNotaDébitoVenta g WHERE g.Nota = n.Código AND g.Fecha < ?1) "
           "FROM NotaDébitoVenta n LEFT JOIN Ventas v ON v.Código = n.Venta LEFT JOIN Clientes c ON c.Código = v.Cliente "
           "LEFT JOIN Vendedor e ON e.Código = v.Vendedor "
           "WHERE (n.Cancelada IS NOT 1 OR n.FechaCancelación IS NULL) AND n.Anulada = 0 AND n.Fecha >= '2000-01-01' AND n.Fecha < ?1 "
           "  AND ifnull(v.Local, 0) = 0) "
           "WHERE TotalFactura > 0 AND round(TotalFactura - ifnull(TotalAbonado, 0), 2) > 0";
}

// The documents open at today's date (values: tomorrow, today).
std::string DocumentosALaFecha() {
    // A document counts as open at today's date when it has no payoff date, or when its payoff
    // date is on or after ?2 (today). TotalAbonado and Total are set to zero here, because
    // DetalleDesnudo takes the payments from its own join. Debit notes are given local 0.
    return "SELECT a.Código, a.Fecha, '' AS Nota, 'V' AS Tipo, a.Local, a.Cliente, a.NombreCliente AS NC, a.NombreVendedor AS NV, "
           "  a.Factura, a.Control, a.CampoTextoAdic01 AS Pedido, t.TotalFactura, 0 AS TotalAbonado, 0 AS Total "
           "FROM \"Consulta VentasAct\" a LEFT JOIN \"Consulta Ventas Productos Total Act\" t ON t.Código = a.Código "
           "WHERE a.Fecha < ?1 AND a.Anulada = 0 AND a.Local = 0 AND (a.FechaCancelación IS NULL OR a.FechaCancelación >= ?2) "
           "UNION ALL "
           "SELECT n.Código, n.Fecha, n.Número, 'ND', 0, n.Cliente, n.NombreCliente, n.NombreVendedor, n.Factura, n.Control, '', "
           "  ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0) + ifnull(n.Monto, 0) * ifnull(n.PorcentImpuesto, 0), 0, 0 "
           "FROM \"Consulta NotaDébitoVenta\" n "
           "WHERE n.Fecha < ?1 AND n.Anulada = 0 AND (n.FechaCancelación IS NULL OR n.FechaCancelación >= ?2)";
}

// These are 25 target columns, and every SELECT that feeds them must list its values in exactly
// this order.
const char* kColumnas =
    "(Registro, Código, Fecha, Inicio, Final, Cuenta, Lógico, CampoTexto01, CampoTexto02, CampoTexto03, CampoTexto04, "
    "CampoTexto05, CampoTexto06, CampoTextoEsp01, CampoTextoEsp02, CampoTextoEsp03, Doble01, Doble02, Doble03, Doble04, "
    "Doble05, Doble06, Doble07, EncabezadoTexto10, EncabezadoTexto11)";

long long ResumenDesnudo() {
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    // The dates are turned into text once. Tomorrow becomes the exclusive upper bound (Fecha <
    // tomorrow), and today becomes the period's end.
    const std::string hoy = TextoDia(Hoy()).toStdString(), manana = TextoDia(Hoy().addDays(1)).toStdString();
    const std::string hora = Ahora().time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    // The template name is the report's key in EncabezadoTexto11. The delete and both inserts use
    // it, so only this report's earlier rows are replaced.
    const std::string etiqueta = Plantilla(Entrada(25)).toStdString();
    // BEGIN IMMEDIATE takes the write lock before the first write. All four writes then commit
    // together, matching the program's single transaction.
    s.Ejecutar("BEGIN IMMEDIATE");
    s.Ejecutar("UPDATE main.Configuración SET Inicio = '2000-01-01', Final = ?", {hoy});
    s.Ejecutar("DELETE FROM modulo.\"UsosMúltiples\" WHERE EncabezadoTexto11 = ?", {etiqueta});
    // Rows are numbered by client, date, type (descending) and code. Because 'V' sorts after 'ND',
    // an invoice comes before a debit note of the same client and day. The four bound values are
    // tomorrow, today, the time and the label. Doble01 and Doble05 both take the document's total.
    long long n = s.Ejecutar(
        std::string("INSERT INTO modulo.\"UsosMúltiples\" ") + kColumnas +
            " SELECT row_number() OVER (ORDER BY Cliente, Fecha, Tipo DESC, Código), 0, Fecha, '2000-01-01', ?2, 0, "
            "CASE WHEN Local <> 0 THEN 1 ELSE 0 END, nullif(NC, ''), nullif(NV, ''), " +
            Ocho("Factura") + ", " + Ocho("Control") + ", CASE WHEN Pedido IS NULL THEN ' ' ELSE " + Ocho("Pedido") +
            " END, NULL, NULL, NULL, NULL, TotalFactura, ifnull(TotalAbonado, 0), Total, NULL, TotalFactura, NULL, NULL, ?3, ?4 "
            "FROM (" + DocumentosPeriodo() + ") ORDER BY 1",
        {manana, hoy, hora, etiqueta});
    // Here ?1 is the first insert's row count, so the prior payments continue the numbering. For
    // example, after 40 documents they start at Registro 41. Cuenta 1000000 marks these rows, and
    // Doble03 holds the payment as a negative amount. Only unassigned payments (Abono = 0) with a
    // positive amount are written.
    n += s.Ejecutar(std::string("INSERT INTO modulo.\"UsosMúltiples\" ") + kColumnas +
                        " SELECT ?1 + row_number() OVER (ORDER BY a.Cliente, a.Fecha, a.Código), 0, a.Fecha, '2000-01-01', ?2, 1000000, 0, "
                        "nullif(c.Nombre, ''), ' ', ' ', ' ', ' ', NULL, NULL, NULL, NULL, 0.0, 0.0, -a.Monto, NULL, NULL, NULL, NULL, ?3, ?4 "
                        "FROM AbonoPrevioVenta a LEFT JOIN Clientes c ON c.Código = a.Cliente WHERE a.Abono = 0 AND a.Monto > 0 ORDER BY 1",
                    {n, hoy, hora, etiqueta});
    s.Ejecutar("COMMIT");
    return n;
}

// Documents with their payment lines, then the prior payments, with each
// client's running balance by a window sum; one INSERT.
long long DetalleDesnudo(int numero, bool aLaFecha) {
    SqlDesnudo& s = SqlDesnudo::Conjunta();
    const std::string hoy = TextoDia(Hoy()).toStdString(), manana = TextoDia(Hoy().addDays(1)).toStdString();
    const std::string hora = Ahora().time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    const std::string etiqueta = Plantilla(Entrada(numero)).toStdString();
    // At a date, only payments dated before tomorrow are joined. Otherwise every payment of each
    // open document is listed.
    const std::string pv = aLaFecha ? " AND pv.Fecha < ?1" : "", pn = aLaFecha ? " AND pn.Fecha < ?1" : "";
    s.Ejecutar("BEGIN IMMEDIATE");
    s.Ejecutar("UPDATE main.Configuración SET Inicio = '2000-01-01', Final = ?", {hoy});
    s.Ejecutar("DELETE FROM modulo.\"UsosMúltiples\" WHERE EncabezadoTexto11 = ?", {etiqueta});
    // f has one row per document and payment, and a document with no payments still gets one row
    // with a null Pago. Parte numbers each document's payments, so only the first row carries the
    // total. z numbers the prior payments after all of f. In pasos, each row adds the total at
    // step 0 and subtracts its payment at step 1. A running sum per client, ordered by Registro
    // and then step, gives S0 and S1. For example, an invoice of 100 paid 30 then 20 gives S0 100
    // and S1 70, then S0 70 and S1 50.
    const long long n = s.Ejecutar(
        std::string("INSERT INTO modulo.\"UsosMúltiples\" ") + kColumnas +
            " WITH d AS MATERIALIZED (" + (aLaFecha ? DocumentosALaFecha() : DocumentosPeriodo()) +
            "), f AS MATERIALIZED (SELECT d.*, coalesce(pv.Código, pn.Código) AS Pago, "
            "  CASE WHEN pv.Código IS NULL THEN pn.Fecha ELSE pv.Fecha END AS PF, "
            "  CASE WHEN pv.Código IS NULL THEN pn.Cheque ELSE pv.Cheque END AS Cheque, "
            "  CASE WHEN pv.Código IS NULL THEN pn.Banco ELSE pv.Banco END AS Banco, "
            "  CASE WHEN pv.Código IS NULL THEN pn.Monto ELSE pv.Monto END AS Monto, "
            "  row_number() OVER (PARTITION BY d.Tipo, d.Código ORDER BY coalesce(pv.Código, pn.Código)) AS Parte, "
            "  row_number() OVER (ORDER BY d.Cliente, d.Fecha, d.Tipo DESC, d.Código, coalesce(pv.Código, pn.Código)) AS Registro "
            "  FROM d LEFT JOIN AbonosVenta pv ON d.Tipo = 'V' AND pv.Venta = d.Código" + pv +
            "  LEFT JOIN AbonoNotaDébitoVenta pn ON d.Tipo = 'ND' AND pn.Nota = d.Código" + pn + "), "
            "z AS MATERIALIZED (SELECT (SELECT count(*) FROM f) + row_number() OVER (ORDER BY a.Cliente, a.Fecha, a.Código) AS Registro, "
            "  a.Código, a.Fecha, a.Cliente, c.Nombre, a.Monto FROM AbonoPrevioVenta a LEFT JOIN Clientes c ON c.Código = a.Cliente "
            "  WHERE " + (aLaFecha ? "a.Fecha < ?1 AND (a.FechaAsignación IS NULL OR a.FechaAsignación >= ?2)" : "a.Abono = 0") +
            " AND a.Monto > 0), "
            "pasos AS (SELECT Registro, ifnull(Cliente, 0) AS K, 0 AS Paso, CASE WHEN Parte = 1 THEN ifnull(TotalFactura, 0.0) END AS V FROM f "
            "  UNION ALL SELECT Registro, ifnull(Cliente, 0), 1, -Monto FROM f "
            "  UNION ALL SELECT Registro, ifnull(Cliente, 0), 1, -Monto FROM z), "
            "saldos AS MATERIALIZED (SELECT Registro, max(CASE WHEN Paso = 0 THEN S END) AS S0, max(CASE WHEN Paso = 1 THEN S END) AS S1 "
            "  FROM (SELECT Registro, Paso, sum(V) OVER (PARTITION BY K ORDER BY Registro, Paso ROWS UNBOUNDED PRECEDING) AS S FROM pasos) "
            "  GROUP BY Registro) "
            "SELECT f.Registro, f.Código, f.Fecha, '2000-01-01', ?2, f.Cliente, CASE WHEN f.Local <> 0 THEN 1 ELSE 0 END, "
            "  nullif(f.NC, ''), nullif(f.NV, ''), " + Ocho("CASE WHEN f.Tipo = 'ND' THEN f.Nota ELSE f.Factura END") + ", " +
            Ocho("f.Control") + ", CASE WHEN f.Tipo = 'ND' THEN " + Ocho("f.Factura") + " WHEN f.Pedido IS NULL THEN ' ' ELSE " +
            Ocho("f.Pedido") + " END, f.Tipo, nullif(f.PF, ''), nullif(f.Cheque, ''), nullif(f.Banco, ''), "
            "  CASE WHEN f.Parte = 1 THEN ifnull(f.TotalFactura, 0.0) END, " +
            (aLaFecha ? "f.Monto" : "ifnull(f.TotalAbonado, 0)") +
            ", f.Total, ifnull(f.Monto, 0.0), CASE WHEN f.Pago IS NOT NULL THEN s.S1 END, s.S0, CASE WHEN f.Pago IS NOT NULL THEN 0.0 END, ?3, ?4 "
            "FROM f JOIN saldos s ON s.Registro = f.Registro "
            "UNION ALL "
            "SELECT z.Registro, 1000000 + z.Registro, z.Fecha, '2000-01-01', ?2, z.Cliente, 1, nullif(z.Nombre, ''), ' ', '           Abono', "
            "  ' ', 'Previo ' || z.Código, 'ZZ', NULL, NULL, NULL, 0.0, z.Monto, 0.0, z.Monto, NULL, s.S1, z.Monto, ?3, ?4 "
            "FROM z JOIN saldos s ON s.Registro = z.Registro "
            "ORDER BY 1",
        {manana, hoy, hora, etiqueta});
    // Nothing before this COMMIT is visible to other connections, so the timed call includes
    // writing the whole set of rows to disk.
    s.Ejecutar("COMMIT");
    return n;
}

}  // namespace

void RegistrarCuentas() {
    Par("Report receivables summary (25), every client: staging", {[] { return Staging(25); }}, {[] { return ResumenDesnudo(); }},
        "`PreparoReporte` as the report dialog calls it, general series: the period stored, the rows replace the report's rows in "
        "`UsosMúltiples` in one committed transaction. The bare SQL makes the same writes in one transaction: two INSERT ... SELECT "
        "(documents with an amount owed, pending prior payments).",
        kLimiteAno);
    // The report number, its name and the at-a-date flag are kept together, so each case stays one
    // value inside its lambdas.
    struct Caso {
        int numero;
        const char* nombre;
        bool aLaFecha;
    };
    for (const Caso& k : {Caso{26, "receivables detail (26)", false}, Caso{31, "client balance at a date (31)", true}}) {
        // The case is captured by value, because the lambdas run after this loop and its temporary
        // list are gone.
        const Caso c = k;
        Par(std::string("Report ") + c.nombre + ", every client: staging", {[c] { return Staging(c.numero); }},
            {[c] { return DetalleDesnudo(c.numero, c.aLaFecha); }},
            "`PreparoReporte` as the report dialog calls it, general series (31: at today's date): documents with their payment lines, "
            "prior payments and each client's running balance replace the report's rows in `UsosMúltiples` in one committed "
            "transaction. The bare SQL makes the same writes in one transaction with one INSERT ... SELECT (window sums for the "
            "balances).",
            kLimiteAno);
    }
    // Only reports 25 and 26 get the preview case. Passing false makes Informe open the preview's
    // first page instead of writing a PDF.
    for (const auto& [numero, nombre] : {std::pair<int, const char*>{25, "receivables summary (25)"}, {26, "receivables detail (26)"}}) {
        // The structured binding is copied into a plain variable, because lambdas before C++20
        // cannot capture a structured binding.
        const int n = numero;
        Solo(std::string("Report ") + nombre + ", every client: staging and first page shown", {[n] { return Informe(n, false); }},
             "the staging, then the report engine as the report dialog runs it: template, selection formula as bound SQL, rows "
             "read, every band placed on its page, the preview window opened and its first page laid out and painted as the "
             "screen shows it (rows = rows read).",
             kLimiteAno);
    }
    // All three reports are rendered to PDF, and each pays for its staging again before the engine
    // runs.
    for (const auto& [numero, nombre] : {std::pair<int, const char*>{25, "receivables summary (25)"},
                                         {26, "receivables detail (26)"},
                                         {31, "client balance at a date (31)"}}) {
        const int n = numero;
        Solo(std::string("Report ") + nombre + ", every client: staging and rendering to PDF", {[n] { return Informe(n); }},
             "the staging, then the report engine: template, selection formula as bound SQL, rows read, every page painted into a "
             "PDF file (rows = rows read).",
             kLimiteAno);
    }
}
