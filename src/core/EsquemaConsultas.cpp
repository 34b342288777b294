// The saved queries of the main file, as views.
//
// Only SQLite's own functions are used, so any SQLite tool reads them. Dates
// are "YYYY-MM-DD" texts (a moment may follow); `Simple` is a date as a day
// number counted from 30 December 1899, the way the lists filter on it.
//
// Money, one rule for every view:
//   - a line's total is `Precio` (per kilogram) times `CantidadDecimal`,
//     rounded to cents ("Consulta VentasDetalles Total");
//   - an invoice row's rate is 0.08 when `Alícuota` is 11 (the reduced rate),
//     else `Alícuota` / 100 ("Consulta Ventas Tasa");
//   - its taxable base is the sum of the totals of lines whose product is not
//     exempt, its tax the base times the rate rounded to cents, its total the
//     sum of the line totals plus the tax ("Consulta Ventas Productos Total Act");
//   - a debit note's total is `Monto` plus `MontoExcento` plus the tax of
//     `Monto` at its invoice's rate (`TotalNota` of "Consulta NotaDébitoVenta").
// Every other view takes its amounts from these.
//
// A value another program stored where a number is needed and that is none
// (a text, a Null, an infinity, beyond the amounts' range) gives no amount:
// the line's total, the invoice's sums, the note's total are Null, never 0,
// and the reader names the document (ValoresAjenos.h, whose conditions these
// are). A rate (`Alícuota`) that is not a number from 0 to 100 is Null too.
//
// The views and their triggers are made by one layout step (PasosEsquema.cpp),
// in a new file as in an old one, and a view whose text differs from the one
// here is replaced whenever the files are opened.
#include "core/EsquemaInterno.h"
#include "platform/numeros/ValoresCaja.h"
#include "tables/ValoresGuardadosVentas.h"

namespace {

// The layout step of the saved queries.
constexpr int kPasoConsultas = 12;

QString Recortado(const char* texto) { return QString::fromUtf8(texto).trimmed(); }

// A view over some columns of one table that accepts UPDATE: the trigger
// writes every column but the key back into the table's row.
void VistaEditable(std::vector<SentenciaEsquema>& s, const QString& vista, const QString& tabla, const QStringList& columnas) {
    s.push_back({BD::Principal, 7, vista,
                 QStringLiteral("CREATE VIEW \"%1\" AS\nSELECT %2\nFROM %3").arg(vista, columnas.join(QStringLiteral(", ")), tabla),
                 kPasoConsultas});
    QStringList asignaciones;
    for (const QString& c : columnas)
        if (c != QStringLiteral("Código")) asignaciones << QStringLiteral("%1 = NEW.%1").arg(c);
    s.push_back({BD::Principal, 7, QString(),
                 QStringLiteral("CREATE TRIGGER \"%1 al modificar\" INSTEAD OF UPDATE ON \"%1\"\n"
                                "BEGIN\n    UPDATE %2 SET %3\n    WHERE Código = OLD.Código;\nEND")
                     .arg(vista, tabla, asignaciones.join(QStringLiteral(", "))),
                 kPasoConsultas});
}

// The codes of the rows of `tabla` whose `Fecha` holds a day of the stored
// period ("Consulta Período") in any shape the lists read one in
// (tables/DiasGuardados, CondicionDias, which binds the days a view cannot):
// the program's own text, alone or with a time; the text "dd/MM/yyyy", one
// range of the date's index per day of the month; and a count of days,
// numbers sorting before every text and five-digit counts kept as text
// sorting as the numbers do. Each shape is a range over the index of
// `Fecha`. A SELECT over the common tables of DiasComunes, which the view
// that uses it declares: every connection parses each view of the file when
// it first reads the schema, so what repeats is written once.
QString DocumentosDelPeriodo(const QString& tabla) {
    return QStringLiteral(
               "SELECT w.Código FROM \"Consulta Período\" q JOIN %1 w ON w.Fecha >= q.Desde AND w.Fecha < q.Después\n"
               "        WHERE length(w.Fecha) = 10 OR substr(w.Fecha, 11, 1) IN (' ', 'T')\n"
               "        UNION ALL\n"
               "        SELECT w.Código FROM \"Consulta Período\" q JOIN \"Días del Mes\" k\n"
               "        JOIN %1 w ON w.Fecha >= k.column1 AND w.Fecha < substr(k.column1, 1, 2) || '0'\n"
               "        WHERE substr(w.Fecha, 6, 1) = '/'\n"
               "          AND substr(w.Fecha, 7, 4) || '-' || substr(w.Fecha, 4, 2) || '-' || substr(w.Fecha, 1, 2) BETWEEN q.Desde AND q.Hasta\n"
               "        UNION ALL\n"
               "        SELECT w.Código FROM \"Cuentas del Período\" c JOIN %1 w ON w.Fecha >= c.Primera AND w.Fecha < c.Tras\n"
               "        WHERE typeof(w.Fecha) IN ('integer', 'real') OR (typeof(w.Fecha) = 'text' AND (length(w.Fecha) = 5 OR\n"
               "              (substr(w.Fecha, 6, 1) = '.' AND length(w.Fecha) > 6 AND substr(w.Fecha, 7) NOT GLOB '*[^0-9]*')))")
        .arg(tabla);
}

// The common tables DocumentosDelPeriodo reads, as the start of a WITH
// clause: "Días del Mes", the texts "dd/" of every day of a month, and
// "Cuentas del Período", the period's bounds as counts of days (`Primera`,
// within the counts a day is read from; `Tras`, the count after the last
// day, or a text above every count past the last one read).
QString DiasComunes() {
    QStringList dias;
    for (int d = 1; d <= 31; ++d) dias << QStringLiteral("('%1/')").arg(d, 2, 10, QLatin1Char('0'));
    const QString cuenta = QStringLiteral("CAST(julianday(q.%1) - julianday('1899-12-30') AS INTEGER)");
    return QStringLiteral("\"Días del Mes\" AS (VALUES %1),\n"
                          "\"Cuentas del Período\" AS (SELECT max(%2, %4) AS Primera, CASE WHEN %3 > %5 THEN ':' ELSE %3 END AS Tras\n"
                          "        FROM \"Consulta Período\" q)")
        .arg(dias.join(QStringLiteral(", ")), cuenta.arg(QStringLiteral("Desde")), cuenta.arg(QStringLiteral("Después")))
        .arg(kPrimerDiaContado)
        .arg(kUltimoDiaContado);
}

std::vector<SentenciaEsquema> ConstruirConsultas() {
    std::vector<SentenciaEsquema> s;
    auto vista = [&](const char* nombre, const char* sql) {
        s.push_back({BD::Principal, 7, QString::fromUtf8(nombre), Recortado(sql), kPasoConsultas});
    };

    // ------------------------------------------------------------ money rule

    // The rate and the line's total by the rule an invoice's copied values
    // are checked with (ValoresGuardadosVentas, ValorGuardado::MontoCopiado).
    const auto vistaRegla = [&](const char* nombre, const char* sql, const QStringList& reglas) {
        QString texto = Recortado(sql);
        for (int i = 0; i < reglas.size(); ++i) texto.replace(QStringLiteral("{%1}").arg(i), reglas[i]);
        s.push_back({BD::Principal, 7, QString::fromUtf8(nombre), texto, kPasoConsultas});
    };
    vistaRegla("Consulta Ventas Tasa", R"(
CREATE VIEW "Consulta Ventas Tasa" AS
SELECT Código,
       {0} AS PorcentImpuesto
FROM Ventas)", {ValoresGuardadosVentas::TasaDeAlicuota(QStringLiteral("Alícuota"))});

    vistaRegla("Consulta VentasDetalles Total", R"(
CREATE VIEW "Consulta VentasDetalles Total" AS
SELECT d.Código AS Renglón, d.Venta, d.Producto, d.Cantidad, d.CantidadDecimal, d.Precio, d.Ordenar,
       d.NoMostrarEnFactura,
       CASE WHEN {0} AND {1}
                 AND {2}
            THEN round(d.Precio * d.CantidadDecimal, 2) END AS PrecioTotal,
       ifnull(p.ExcentoImpuesto, 0) AS ExcentoImpuesto
FROM VentasDetalles d
LEFT JOIN Productos p ON p.Código = d.Producto)",
               {ValoresGuardadosVentas::EsNumero(QStringLiteral("d.Precio")), ValoresGuardadosVentas::EsNumero(QStringLiteral("d.CantidadDecimal")),
                ValoresGuardadosVentas::EsMonto(QStringLiteral("d.Precio * d.CantidadDecimal"))});

    // Written without GROUP BY (sums in correlated subqueries) so that a
    // filter or a join on `Código` reaches the index instead of summing
    // every invoice first. TablaVentas::TotalesFacturas (the ledger, the
    // payments) and "Parte LibroVenta Todo KALDREMO" read the same sums
    // grouped: change all three.
    vista("Consulta Ventas Productos Total Act", R"(
CREATE VIEW "Consulta Ventas Productos Total Act" AS
SELECT Código,
       round("Suma De PrecioTotal" + Impuesto, 2) AS TotalFactura,
       TotalAporteImpuesto,
       Impuesto,
       "Suma De PrecioTotal",
       PorcentImpuesto
FROM (SELECT Código, "Suma De PrecioTotal", TotalAporteImpuesto, PorcentImpuesto,
             round(TotalAporteImpuesto * PorcentImpuesto, 2) AS Impuesto
      FROM (SELECT t.Código, t.PorcentImpuesto,
                   (SELECT CASE WHEN count(*) = count(d.PrecioTotal) THEN round(sum(d.PrecioTotal), 2) END
                    FROM "Consulta VentasDetalles Total" d WHERE d.Venta = t.Código) AS "Suma De PrecioTotal",
                   (SELECT CASE WHEN count(*) = count(d.PrecioTotal)
                                THEN round(sum(CASE WHEN d.ExcentoImpuesto THEN 0 ELSE d.PrecioTotal END), 2) END
                    FROM "Consulta VentasDetalles Total" d WHERE d.Venta = t.Código) AS TotalAporteImpuesto
            FROM "Consulta Ventas Tasa" t
            WHERE EXISTS (SELECT 1 FROM VentasDetalles d WHERE d.Venta = t.Código))))");

    // The period the report queries read, written by the caller just before.
    // A date is in it when Desde <= Fecha < Después (a moment on the last day counts).
    vista("Consulta Período", R"(
CREATE VIEW "Consulta Período" AS
SELECT date(Inicio) AS Desde, date(Final) AS Hasta, date(Final, '+1 day') AS Después
FROM Configuración
LIMIT 1)");

    // ------------------------------------------------------------ invoices

    vista("Consulta VentasAct", R"(
CREATE VIEW "Consulta VentasAct" AS
SELECT v.Código, v.Cliente, v.Factura, v.Control, v.Fecha, v.Local, v.Anulada, v.Cancelada,
       v.FechaCancelación, v.FormaPago, v.Observación, v.ModeloFactura, v.CampoTextoAdic01, v.Impresa,
       v.CódigoSincronización, v.PlantillaAuxiliar, v.Vendedor, v.Alícuota, v.Indicador, v.IVARetenido,
       v.PorcRetIVA, v.Comprobante,
       c.Nombre AS NombreCliente,
       e.Nombre AS NombreVendedor,
       t.PorcentImpuesto,
       CASE WHEN v.Local THEN '-' ELSE '' END || printf('%08d', ifnull(v.Factura, 0)) || '  ' || ifnull(c.Nombre, '') AS Vista1,
       c.RIF,
       julianday(v.Fecha) - julianday('1899-12-30') AS Simple,
       ifnull(c.Nombre, '') AS NombCli,
       c.COD_CLI
FROM Ventas v
JOIN "Consulta Ventas Tasa" t ON t.Código = v.Código
LEFT JOIN Clientes c ON c.Código = v.Cliente
LEFT JOIN Vendedor e ON e.Código = v.Vendedor)");

    vista("Consulta Ventas", R"(
CREATE VIEW "Consulta Ventas" AS
SELECT Código, Fecha, Factura, Control, Local, Anulada, Cliente, ModeloFactura, Impresa, Indicador,
       Simple, Vista1, RIF, NombreCliente
FROM "Consulta VentasAct")");

    VistaEditable(s, QStringLiteral("Consulta Ventas Edición"), QStringLiteral("Ventas"),
                  {QStringLiteral("Código"), QStringLiteral("ModeloFactura"), QStringLiteral("Factura"), QStringLiteral("Control"),
                   QStringLiteral("Fecha"), QStringLiteral("Cliente"), QStringLiteral("Local"), QStringLiteral("Anulada"),
                   QStringLiteral("Cancelada"), QStringLiteral("FechaCancelación"), QStringLiteral("Impresa"),
                   QStringLiteral("Imprimir"), QStringLiteral("Indicador"), QStringLiteral("Observación")});

    // The invoice's columns come straight from its tables (as "Consulta
    // VentasAct" gives them): a view on the right of a LEFT JOIN would be
    // materialized whole, every invoice, for each read of a note.
    vista("Consulta NotaDébitoVenta", R"(
CREATE VIEW "Consulta NotaDébitoVenta" AS
SELECT n.Código, n.Venta, n.Número, n.Control, n.Monto, n.MontoExcento, n.Anulada, n.Cancelada,
       n.FechaCancelación, n.Observación, n.Fecha, n.Indicador, n.Impresa,
       julianday(n.Fecha) - julianday('1899-12-30') AS Simple,
       v.Cliente, v.Factura,
       ifnull(v.Local, 0) AS Local,
       c.Nombre AS NombreCliente, e.Nombre AS NombreVendedor, c.RIF, c.COD_CLI,
       (CASE WHEN v.Código IS NULL THEN 0 ELSE (CASE WHEN v.Alícuota = 11 THEN 0.08 WHEN typeof(v.Alícuota) IN ('integer', 'real') AND v.Alícuota BETWEEN 0 AND 100 THEN v.Alícuota / 100.0 END) END) AS PorcentImpuesto,
       CASE WHEN v.Código IS NULL THEN ''
            ELSE CASE WHEN v.Local THEN '-' ELSE '' END || printf('%08d', ifnull(v.Factura, 0)) || '  ' || ifnull(c.Nombre, '')
       END AS Vista1,
       CASE WHEN (typeof(n.Monto) IN ('integer', 'real') AND abs(n.Monto) <= 99999999999.99) AND (typeof(n.MontoExcento) IN ('integer', 'real') AND abs(n.MontoExcento) <= 99999999999.99)
            THEN round(n.Monto + n.MontoExcento + round(n.Monto * (CASE WHEN v.Código IS NULL THEN 0 ELSE (CASE WHEN v.Alícuota = 11 THEN 0.08 WHEN typeof(v.Alícuota) IN ('integer', 'real') AND v.Alícuota BETWEEN 0 AND 100 THEN v.Alícuota / 100.0 END) END), 2), 2) END AS TotalNota,
       CASE WHEN (typeof(n.Monto) IN ('integer', 'real') AND abs(n.Monto) <= 99999999999.99) THEN round(n.Monto * (CASE WHEN v.Código IS NULL THEN 0 ELSE (CASE WHEN v.Alícuota = 11 THEN 0.08 WHEN typeof(v.Alícuota) IN ('integer', 'real') AND v.Alícuota BETWEEN 0 AND 100 THEN v.Alícuota / 100.0 END) END), 2) END AS ImpuestoNota,
       round((CASE WHEN v.Código IS NULL THEN 0 ELSE (CASE WHEN v.Alícuota = 11 THEN 0.08 WHEN typeof(v.Alícuota) IN ('integer', 'real') AND v.Alícuota BETWEEN 0 AND 100 THEN v.Alícuota / 100.0 END) END) * 100, 2) AS PorcentajeIVA,
       v.Control AS ControlFactura, v.Fecha AS FechaFactura,
       c.Dirección, c.Teléfono
FROM NotaDébitoVenta n
LEFT JOIN Ventas v ON v.Código = n.Venta
LEFT JOIN Clientes c ON c.Código = v.Cliente
LEFT JOIN Vendedor e ON e.Código = v.Vendedor)");

    // ------------------------------------------------------------ clients, products, suppliers

    vista("Consulta Clientes Completo", R"(
CREATE VIEW "Consulta Clientes Completo" AS
SELECT Código,
       ifnull(Nombre, '') || ' (' || ifnull(RIF, '') || ')' AS NombreRif,
       Nombre, RIF, COD_CLI, Dirección, Inactivo, Nit, Teléfono, Contacto, Vendedor
FROM Clientes)");

    vista("Consulta Clientes", R"(
CREATE VIEW "Consulta Clientes" AS
SELECT Código, Nombre, RIF, COD_CLI, Dirección
FROM Clientes)");

    // `Costo2` is the dollar cost the price adjuster writes into `Costo3`.
    vista("Consulta Productos", R"(
CREATE VIEW "Consulta Productos" AS
SELECT p.Código, p.COD_PROD, p.Nombre, p.TamañoLote, p.Categoría,
       k.Nombre AS NombreCategoría,
       s.Nombre AS NombreSubCatrg01,
       u.Nombre AS NombreUnidad,
       p.Foto1,
       ifnull(p.COD_PROD, '') || ' ' || ifnull(p.Nombre, '') AS Cadena,
       ifnull(p.Nombre, '') || ' (' || ifnull(p.COD_PROD, '') || ')' AS VistaProducto,
       p.Inhabilitado, p.Importado, p.ExcentoImpuesto, p.Marca01,
       p.CostoPrevisto, p.Costo3 AS Costo2,
       p.PrecioSugerido, p.PrecioSugeridoAdic001, p.PrecioSugeridoAdic002, p.PrecioSugeridoAdic003,
       p.PrecioSugeridoAdic004,
       p.PrecioADollar, p.PrecioADollarAdic01, p.PrecioADollarAdic02, p.PrecioADollarAdic03,
       p.PrecioADollarAdic04
FROM Productos p
LEFT JOIN CategoríasProductos k ON k.Código = p.Categoría
LEFT JOIN SubCategoríasProductos s ON s.Código = p.SubCategoría01
LEFT JOIN UnidadesProductos u ON u.Código = p.Unidad)");

    vista("Consulta Proveedores", R"(
CREATE VIEW "Consulta Proveedores" AS
SELECT Código, Nombre, RIF, COD_PROV
FROM Proveedores)");

    // ------------------------------------------------------------ payments

    vista("Consulta AbonosVenta", R"(
CREATE VIEW "Consulta AbonosVenta" AS
SELECT a.Código, a.AbonoPrincipal, a.Venta, a.Fecha, a.Cheque, a.Banco, a.Monto, a.TipoMecanismo,
       a.CódigoExterno, a.Descrip, a.Usuario,
       v.Factura
FROM AbonosVenta a
LEFT JOIN Ventas v ON v.Código = a.Venta)");

    VistaEditable(s, QStringLiteral("Consulta AbonosVenta Edición"), QStringLiteral("AbonosVenta"),
                  {QStringLiteral("Código"), QStringLiteral("Venta"), QStringLiteral("AbonoPrincipal"), QStringLiteral("Fecha"),
                   QStringLiteral("Monto"), QStringLiteral("Cheque"), QStringLiteral("Banco"), QStringLiteral("TipoMecanismo"),
                   QStringLiteral("Indicador")});

    // `Nombre` is the client's name.
    vista("Consulta AbonoPrevioVenta", R"(
CREATE VIEW "Consulta AbonoPrevioVenta" AS
SELECT a.Código, a.Cliente, a.Abono, a.Fecha, a.FechaAsignación, a.Monto, a.Descripción, a.TipoMecanismo,
       a.CódigoExterno, a.Usuario,
       c.Nombre
FROM AbonoPrevioVenta a
LEFT JOIN Clientes c ON c.Código = a.Cliente)");

    // Payment receipt: the lines of the payments, invoice lines (`Tipo` "F",
    // with the invoice) and debit-note lines (`Tipo` "D", with the note, its
    // number in `Factura`, `Venta` 0 and `Nota` its code), the kind of
    // document in words, the client and the medium's name. `Código` is the
    // line's code in its own table: a receipt names its lines by `Tipo` and
    // `Código`.
    vista("Reporte Recibo Abono", R"(
CREATE VIEW "Reporte Recibo Abono" AS
SELECT 'F' AS Tipo, 'Factura' AS Documento, a.Código, a.AbonoPrincipal, a.Venta, 0 AS Nota, a.Fecha, a.Monto, a.Cheque,
       a.Banco, a.TipoMecanismo, a.Descrip, a.Usuario, a.Indicador,
       CASE a.TipoMecanismo WHEN 0 THEN 'Efectivo' WHEN 1 THEN 'Cheque' WHEN 2 THEN 'T.Débito' WHEN 3 THEN 'T.Crédito'
            WHEN 4 THEN 'Depósito' WHEN 5 THEN 'Retención' WHEN 6 THEN 'Nota de Crédito' WHEN 7 THEN 'Transferencia'
            WHEN 8 THEN 'C.Tiket' WHEN 9 THEN 'Otros' WHEN 10 THEN 'Abono Previo' WHEN 11 THEN 'Impuesto Municipal'
            WHEN 12 THEN 'Cambio USD' ELSE '' END AS NombreMedio,
       v.Factura, v.Control, v.Fecha AS FechaFactura, v.Local,
       v.Cliente, c.Nombre AS NombreCliente, c.RIF, c.Dirección
FROM AbonosVenta a
LEFT JOIN Ventas v ON v.Código = a.Venta
LEFT JOIN Clientes c ON c.Código = v.Cliente
UNION ALL
SELECT 'D', 'Nota de Débito', a.Código, a.AbonoPrincipal, 0, a.Nota, a.Fecha, a.Monto, a.Cheque,
       a.Banco, a.TipoMecanismo, a.Descrip, a.Usuario, 0,
       CASE a.TipoMecanismo WHEN 0 THEN 'Efectivo' WHEN 1 THEN 'Cheque' WHEN 2 THEN 'T.Débito' WHEN 3 THEN 'T.Crédito'
            WHEN 4 THEN 'Depósito' WHEN 5 THEN 'Retención' WHEN 6 THEN 'Nota de Crédito' WHEN 7 THEN 'Transferencia'
            WHEN 8 THEN 'C.Tiket' WHEN 9 THEN 'Otros' WHEN 10 THEN 'Abono Previo' WHEN 11 THEN 'Impuesto Municipal'
            WHEN 12 THEN 'Cambio USD' ELSE '' END,
       n.Número, n.Control, n.Fecha, v.Local,
       v.Cliente, c.Nombre, c.RIF, c.Dirección
FROM AbonoNotaDébitoVenta a
LEFT JOIN NotaDébitoVenta n ON n.Código = a.Nota
LEFT JOIN Ventas v ON v.Código = n.Venta
LEFT JOIN Clientes c ON c.Código = v.Cliente)");

    // Credit note with the invoice it discounts, the client and its totals
    // (the discount's tax at the invoice's rate).
    vista("Reporte Nota Crédito", R"(
CREATE VIEW "Reporte Nota Crédito" AS
SELECT n.Código, n.Venta, n.Fecha, n.Número, n.Control, n.Observación, n.Monto, n.MontoExcento, n.Indicador, n.Usuario,
       a.Factura, a.Control AS ControlFactura, a.Fecha AS FechaFactura,
       a.Cliente, c.Nombre AS NombreCliente, c.RIF, c.Dirección,
       ifnull(a.PorcentImpuesto, 0) AS PorcentImpuesto,
       round(ifnull(n.Monto, 0) * ifnull(a.PorcentImpuesto, 0), 2) AS Impuesto,
       round(ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0) + round(ifnull(n.Monto, 0) * ifnull(a.PorcentImpuesto, 0), 2), 2)
           AS TotalNota
FROM NotaCréditoVenta n
LEFT JOIN "Consulta VentasAct" a ON a.Código = n.Venta
LEFT JOIN Clientes c ON c.Código = a.Cliente)");

    // ------------------------------------------------------------ reports

    // Invoices ("V") and debit notes ("ND") dated in the period, not
    // annulled, with what was paid on them up to the period's end. A
    // payment whose amount or date is not one (`PagosAjenos`) leaves what is
    // owed without a value.
    vista("Reporte Cuentas por Cobrar por Período", R"(
CREATE VIEW "Reporte Cuentas por Cobrar por Período" AS
SELECT d.*, CASE WHEN NOT d.PagosAjenos THEN round(d.TotalFactura - ifnull(d.TotalAbonado, 0), 2) END AS Total
FROM (SELECT a.Código, a.Fecha, '' AS Nota, 'V' AS Tipo, a.Local, a.Cliente, a.NombreCliente, a.NombreVendedor,
             a.Factura, a.Control, a.CampoTextoAdic01,
             CASE WHEN t.Código IS NULL THEN 0 ELSE t.TotalFactura END AS TotalFactura,
             (SELECT round(sum(p.Monto), 2) FROM AbonosVenta p
              WHERE p.Venta = a.Código AND p.Fecha < r.Después) AS TotalAbonado,
             EXISTS (SELECT 1 FROM AbonosVenta p WHERE p.Venta = a.Código
                     AND NOT ((typeof(p.Monto) IN ('integer', 'real') AND abs(p.Monto) <= 99999999999.99) AND (typeof(p.Fecha) = 'text' AND date(p.Fecha) IS NOT NULL AND date(p.Fecha, '+0 days') = substr(p.Fecha, 1, 10)))) AS PagosAjenos
      FROM "Consulta VentasAct" a
      JOIN "Consulta Período" r
      LEFT JOIN "Consulta Ventas Productos Total Act" t ON t.Código = a.Código
      WHERE a.Anulada = 0 AND a.Fecha >= r.Desde AND a.Fecha < r.Después
      UNION ALL
      SELECT n.Código, n.Fecha, n.Número, 'ND', n.Local, n.Cliente, n.NombreCliente, n.NombreVendedor,
             n.Factura, n.Control, NULL,
             n.TotalNota,
             (SELECT round(sum(p.Monto), 2) FROM AbonoNotaDébitoVenta p
              WHERE p.Nota = n.Código AND p.Fecha < r.Después),
             EXISTS (SELECT 1 FROM AbonoNotaDébitoVenta p WHERE p.Nota = n.Código
                     AND NOT ((typeof(p.Monto) IN ('integer', 'real') AND abs(p.Monto) <= 99999999999.99) AND (typeof(p.Fecha) = 'text' AND date(p.Fecha) IS NOT NULL AND date(p.Fecha, '+0 days') = substr(p.Fecha, 1, 10))))
      FROM "Consulta NotaDébitoVenta" n
      JOIN "Consulta Período" r
      WHERE n.Anulada = 0 AND n.Fecha >= r.Desde AND n.Fecha < r.Después) d)");

    // Sales ledger of the period: invoice rows ("V"), credit notes ("NC")
    // and debit notes ("ND"), annulled ones left out. A note carries the
    // number of the invoice it affects in `Factura` and its own in `Documento`.
    // A credit note reads its invoice from the tables, not through
    // "Consulta VentasAct", which SQLite would build whole for the outer join.
    // An invoice's sums and tax are those of "Consulta Ventas Productos Total
    // Act" (its rate is the invoice's own, `a.PorcentImpuesto`), made once per
    // invoice of the period in one pass over its lines in the order that view
    // sums them: the view's correlated subqueries run again for every column
    // built on them (three passes per invoice here).
    // A document is in the period by its day in any shape a list reads one
    // in (DocumentosDelPeriodo); the invoices of the period are read once for
    // both their lines and their rows.
    s.push_back({BD::Principal, 7, QStringLiteral("Parte LibroVenta Todo KALDREMO"),
                 Recortado(R"(
CREATE VIEW "Parte LibroVenta Todo KALDREMO" AS
WITH %1,
"Facturas del Período" AS (%2)
SELECT 'V' AS Tipo, a.Local, a.Fecha, a.Factura AS Documento, a.Factura, a.Control, a.COD_CLI,
       a.NombreCliente, a.RIF,
       CASE WHEN t.Código IS NULL THEN 0 ELSE t."Suma De PrecioTotal" END AS SubTotal,
       CASE WHEN t.Código IS NULL THEN 0 ELSE t.TotalAporteImpuesto END AS SumaDeAporteImpuesto,
       a.PorcentImpuesto,
       a.PorcRetIVA AS PorcRetIva,
       CASE WHEN a.IVARetenido THEN round(ifnull(round(t.TotalAporteImpuesto * a.PorcentImpuesto, 2), 0) * ifnull(a.PorcRetIVA, 0) / 100.0, 2)
            ELSE 0 END AS IvaRetenido,
       a.Comprobante
FROM "Consulta VentasAct" a
LEFT JOIN (SELECT Código,
                  CASE WHEN count(*) = count(p) THEN round(sum(p), 2) END AS "Suma De PrecioTotal",
                  CASE WHEN count(*) = count(p) THEN round(sum(CASE WHEN e THEN 0 ELSE p END), 2) END AS TotalAporteImpuesto
           FROM (SELECT d.Venta AS Código, d.PrecioTotal AS p, d.ExcentoImpuesto AS e
                 FROM "Consulta VentasDetalles Total" d
                 WHERE d.Venta IN "Facturas del Período" ORDER BY d.Venta, d.Renglón)
           GROUP BY Código) t ON t.Código = a.Código
WHERE a.Anulada = 0 AND a.Código IN "Facturas del Período"
UNION ALL
SELECT 'NC', ifnull(a.Local, 0), n.Fecha, n.Número, a.Factura, n.Control, c.COD_CLI,
       c.Nombre, c.RIF,
       CASE WHEN (typeof(n.Monto) IN ('integer', 'real') AND abs(n.Monto) <= 99999999999.99) AND (typeof(n.MontoExcento) IN ('integer', 'real') AND abs(n.MontoExcento) <= 99999999999.99) THEN round(n.Monto + n.MontoExcento, 2) END,
       CASE WHEN (typeof(n.Monto) IN ('integer', 'real') AND abs(n.Monto) <= 99999999999.99) THEN n.Monto END,
       CASE WHEN a.Código IS NULL THEN 0 ELSE (CASE WHEN a.Alícuota = 11 THEN 0.08 WHEN typeof(a.Alícuota) IN ('integer', 'real') AND a.Alícuota BETWEEN 0 AND 100 THEN a.Alícuota / 100.0 END) END,
       NULL, 0, NULL
FROM NotaCréditoVenta n
LEFT JOIN Ventas a ON a.Código = n.Venta
LEFT JOIN Clientes c ON c.Código = a.Cliente
WHERE n.Código IN (%3)
UNION ALL
SELECT 'ND', n.Local, n.Fecha, n.Número, n.Factura, n.Control, n.COD_CLI,
       n.NombreCliente, n.RIF,
       CASE WHEN (typeof(n.Monto) IN ('integer', 'real') AND abs(n.Monto) <= 99999999999.99) AND (typeof(n.MontoExcento) IN ('integer', 'real') AND abs(n.MontoExcento) <= 99999999999.99) THEN round(n.Monto + n.MontoExcento, 2) END,
       CASE WHEN (typeof(n.Monto) IN ('integer', 'real') AND abs(n.Monto) <= 99999999999.99) THEN n.Monto END,
       n.PorcentImpuesto,
       NULL, 0, NULL
FROM "Consulta NotaDébitoVenta" n
WHERE n.Anulada = 0 AND n.Código IN (%4))")
                     .arg(DiasComunes(), DocumentosDelPeriodo(QStringLiteral("Ventas")),
                          DocumentosDelPeriodo(QStringLiteral("NotaCréditoVenta")), DocumentosDelPeriodo(QStringLiteral("NotaDébitoVenta"))),
                 kPasoConsultas});

    // Payments on invoices ("F") and on debit notes ("D") dated in the period,
    // with the document's number, its client and the payment medium's name.
    vista("Reporte Abonos por Período", R"(
CREATE VIEW "Reporte Abonos por Período" AS
SELECT d.*,
       CASE d.TipoMecanismo WHEN 0 THEN 'Efectivo' WHEN 1 THEN 'Cheque' WHEN 2 THEN 'T. Débito' WHEN 3 THEN 'T. Crédito'
            WHEN 4 THEN 'Depósito' WHEN 5 THEN 'Retención' WHEN 6 THEN 'Nota de Crédito' WHEN 7 THEN 'Transferencia'
            WHEN 8 THEN 'C. Tiket' WHEN 9 THEN 'Otros' WHEN 10 THEN 'Abono Previo' WHEN 11 THEN 'Impuesto Municipal'
            WHEN 12 THEN 'Cambio USD' ELSE '' END AS Medio
FROM (SELECT a.Código, a.Fecha, 'F' AS Tipo, v.Factura AS Documento, ifnull(v.Local, 0) AS Local, v.Cliente,
             c.Nombre AS NombreCliente, a.Cheque, a.Banco, a.Monto, a.TipoMecanismo, a.AbonoPrincipal
      FROM AbonosVenta a
      JOIN "Consulta Período" r
      LEFT JOIN Ventas v ON v.Código = a.Venta
      LEFT JOIN Clientes c ON c.Código = v.Cliente
      WHERE a.Fecha >= r.Desde AND a.Fecha < r.Después
      UNION ALL
      SELECT a.Código, a.Fecha, 'D', n.Número, ifnull(v.Local, 0), v.Cliente,
             c.Nombre, a.Cheque, a.Banco, a.Monto, a.TipoMecanismo, a.AbonoPrincipal
      FROM AbonoNotaDébitoVenta a
      JOIN "Consulta Período" r
      LEFT JOIN NotaDébitoVenta n ON n.Código = a.Nota
      LEFT JOIN Ventas v ON v.Código = n.Venta
      LEFT JOIN Clientes c ON c.Código = v.Cliente
      WHERE a.Fecha >= r.Desde AND a.Fecha < r.Después) d)");

    // One row per line of the invoices of the period (detailed sales report).
    vista("Consulta Ventas Productos Per", R"(
CREATE VIEW "Consulta Ventas Productos Per" AS
SELECT a.Código, a.Fecha, a.Factura, a.Control, a.Local, a.Anulada, a.Cliente, a.COD_CLI, a.NombreCliente,
       a.Vendedor, a.NombreVendedor, a.PorcentImpuesto, a.Simple,
       d.Producto, p.COD_PROD, p.Nombre AS NombreProducto,
       d.Cantidad, d.CantidadDecimal, d.Precio, d.PrecioTotal, d.ExcentoImpuesto, d.Ordenar
FROM "Consulta VentasAct" a
JOIN "Consulta Período" r
JOIN "Consulta VentasDetalles Total" d ON d.Venta = a.Código
LEFT JOIN Productos p ON p.Código = d.Producto
WHERE a.Anulada = 0 AND a.Fecha >= r.Desde AND a.Fecha < r.Después)");

    // The totals of the document a `Ventas` row belongs to: the rows that
    // share its `ModeloFactura` (the row alone when it has none), split by
    // rate: the reduced rate (`Alícuota` 11) and the general one.
    vista("Consulta Ventas Documento", R"(
CREATE VIEW "Consulta Ventas Documento" AS
SELECT v.Código,
       (SELECT round(sum(t."Suma De PrecioTotal"), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS SubTotalDocumento,
       (SELECT round(sum(t."Suma De PrecioTotal" - t.TotalAporteImpuesto), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS ExentoDocumento,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN t.TotalAporteImpuesto ELSE 0 END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS BaseReducida,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN t.Impuesto ELSE 0 END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS IVAReducido,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN 0 ELSE t.TotalAporteImpuesto END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS BaseGeneral,
       (SELECT round(sum(CASE WHEN w.Alícuota = 11 THEN 0 ELSE t.Impuesto END), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS IVAGeneral,
       (SELECT round(max(CASE WHEN w.Alícuota = 11 THEN NULL ELSE t.PorcentImpuesto END) * 100, 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS PorcentajeGeneral,
       (SELECT round(sum(t.TotalFactura), 2) FROM Ventas w JOIN "Consulta Ventas Productos Total Act" t ON t.Código = w.Código
        WHERE w.Código = v.Código OR (v.ModeloFactura > 0 AND w.ModeloFactura = v.ModeloFactura)) AS TotalDocumento
FROM Ventas v)");

    // One row per line of an invoice row, with the header, the client, the
    // payment term with the due date, the row's totals and those of its
    // whole document.
    vista("Reporte Factura", R"(
CREATE VIEW "Reporte Factura" AS
SELECT a.Código, a.ModeloFactura, a.Factura, a.Control, a.Fecha, a.Local, a.Anulada, a.Impresa, a.Indicador,
       a.PlantillaAuxiliar,
       a.Cliente, c.COD_CLI, c.Nombre AS NombreCliente, c.RIF, c.Nit, c.Dirección, c.Teléfono,
       a.Vendedor, a.NombreVendedor,
       a.FormaPago, f.Nombre AS NombreFormaPago,
       ifnull(f.DuraciónDías, 0) AS DuraciónDías,
       date(a.Fecha, '+' || ifnull(f.DuraciónDías, 0) || ' days') AS FechaVencimiento,
       v.ORD_COMP, a.CampoTextoAdic01, a.Observación, v.TotalEnLetras,
       d.Renglón, d.Producto, p.COD_PROD, p.Nombre AS NombreProducto, d.Cantidad, d.CantidadDecimal, d.Precio,
       d.PrecioTotal, d.ExcentoImpuesto, d.Ordenar, d.NoMostrarEnFactura,
       t."Suma De PrecioTotal", t.TotalAporteImpuesto, t.Impuesto, t.PorcentImpuesto, t.TotalFactura,
       round((CASE WHEN v.Código IS NULL THEN 0 WHEN v.Alícuota = 11 THEN 0.08 ELSE ifnull(v.Alícuota, 0) / 100.0 END) * 100, 2) AS PorcentajeIVA,
       s.SubTotalDocumento, s.ExentoDocumento, s.BaseReducida, s.IVAReducido, s.BaseGeneral, s.IVAGeneral,
       s.PorcentajeGeneral, s.TotalDocumento
FROM "Consulta VentasAct" a
JOIN Ventas v ON v.Código = a.Código
JOIN "Consulta VentasDetalles Total" d ON d.Venta = a.Código
JOIN "Consulta Ventas Productos Total Act" t ON t.Código = a.Código
JOIN "Consulta Ventas Documento" s ON s.Código = a.Código
LEFT JOIN Clientes c ON c.Código = a.Cliente
LEFT JOIN Formas_Pago f ON f.Código = a.FormaPago
LEFT JOIN Productos p ON p.Código = d.Producto
WHERE a.Anulada = 0)");

    return s;
}

}  // namespace

const std::vector<SentenciaEsquema>& SentenciasConsultas() {
    static const std::vector<SentenciaEsquema> sentencias = ConstruirConsultas();
    return sentencias;
}
