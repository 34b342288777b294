#include "reports/PreparoCuentasPorCobrar.h"

#include "core/BaseDatos.h"
#include "core/RecorridoFilas.h"
#include "core/Sesion.h"
#include "platform/ConsultaSQLite.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "reports/Preparacion.h"

#include <sqlite3.h>

#include <optional>

// The rows are built by SQLite in a temporary table, one statement per kind
// of row (documents with their payment lines, prior payments), the running
// balances by a window sum, and then copied into UsosMúltiples in batches so
// that progress can be told. Texts and amounts go through the same helpers
// as the rest of the stagings (OchoDígitos, TextoDeValor, QVariant::toDouble),
// registered on the connection as SQL functions, so every stored value is
// what a row-by-row staging would store.

namespace {

const QString kTabla = QStringLiteral("modulo.UsosMúltiples");
// Rows copied between two reports of progress.
constexpr int kLote = 200;

// A value as the Qt SQLite driver hands it over.
QVariant ValorDe(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: {
        const void* t = sqlite3_value_text16(v);
        const int bytes = sqlite3_value_bytes16(v);
        static const QChar vacío;
        return QVariant(QString(t ? static_cast<const QChar*>(t) : &vacío, bytes / int(sizeof(QChar))));
    }
    }
}

// A text result as the driver binds it: a null text is Null.
void ResultadoTexto(sqlite3_context* c, const QString& t) {
    if (t.isNull())
        sqlite3_result_null(c);
    else
        sqlite3_result_text16(c, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

void FunciónOcho(sqlite3_context* c, int, sqlite3_value** a) { ResultadoTexto(c, OchoDígitos(ValorDe(a[0]))); }

void FunciónTexto(sqlite3_context* c, int, sqlite3_value** a) {
    const QVariant v = TextoDeValor(ValorDe(a[0]));
    if (!v.isValid() || v.isNull())
        sqlite3_result_null(c);
    else
        ResultadoTexto(c, v.toString());
}

void FunciónDoble(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_FLOAT)
        sqlite3_result_double(c, sqlite3_value_double(a[0]));
    else
        sqlite3_result_double(c, ValorDe(a[0]).toDouble());
}

void RegistroFunciones(QSqlDatabase& db) {
    sqlite3* h = ManejadorSQLite(db);
    if (!h) throw ErrorBD(QStringLiteral("El controlador de base de datos no es SQLite."));
    const int f = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "hv_cxc_ocho", 1, f, nullptr, FunciónOcho, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "hv_cxc_texto", 1, f, nullptr, FunciónTexto, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "hv_cxc_doble", 1, f, nullptr, FunciónDoble, nullptr, nullptr, nullptr);
}

// The temporary table the rows are built in, `Registro` their order.
void CreoTemporal(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_filas"));
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_cxc_filas (Registro INTEGER PRIMARY KEY, Código, Fecha, Cuenta, Lógico, "
                                "CampoTexto01, CampoTexto02, CampoTexto03, CampoTexto04, CampoTexto05, CampoTexto06, "
                                "CampoTextoEsp01, CampoTextoEsp02, CampoTextoEsp03, "
                                "Doble01, Doble02, Doble03, Doble04, Doble05, Doble06, Doble07, "
                                "Clave, PasoA, PasoB)"));
}

int Cuántas(QSqlDatabase db) { return Valor(db, QStringLiteral("SELECT count(*) FROM temp.hv_cxc_filas")).toInt(); }

void SoltarTemporal(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_saldos"));
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_filas"));
}

// Replaces the tag's rows with the built ones, in `Registro` order, telling
// progress per batch.
void CopioFilas(QSqlDatabase db, const QString& reporte, const QString& inicio, const QString& final, const QString& hora,
                const AvanceStaging& avance) {
    const int total = Cuántas(db);
    if (avance) avance(0, total);
    Ejecutar(db, QStringLiteral("DELETE FROM modulo.\"UsosMúltiples\" WHERE EncabezadoTexto11 = ?"), {reporte});
    {
    SentenciaRepetida copia(
        db, QStringLiteral("INSERT INTO modulo.\"UsosMúltiples\" (Registro, Código, Fecha, Inicio, Final, Cuenta, Lógico, "
                           "CampoTexto01, CampoTexto02, CampoTexto03, CampoTexto04, CampoTexto05, CampoTexto06, "
                           "CampoTextoEsp01, CampoTextoEsp02, CampoTextoEsp03, "
                           "Doble01, Doble02, Doble03, Doble04, Doble05, Doble06, Doble07, EncabezadoTexto10, EncabezadoTexto11) "
                           "SELECT Registro, Código, Fecha, ?, ?, Cuenta, Lógico, "
                           "CampoTexto01, CampoTexto02, CampoTexto03, CampoTexto04, CampoTexto05, CampoTexto06, "
                           "CampoTextoEsp01, CampoTextoEsp02, CampoTextoEsp03, "
                           "Doble01, Doble02, Doble03, Doble04, Doble05, Doble06, Doble07, ?, ? "
                           "FROM temp.hv_cxc_filas WHERE Registro > ? AND Registro <= ? ORDER BY Registro"));
    for (int hechos = 0; hechos < total;) {
        const int hasta = std::min(total, hechos + kLote);
        copia.Correr({inicio, final, hora, reporte, hechos, hasta});
        hechos = hasta;
        if (avance && hechos < total) avance(hechos, total);
    }
    }
    if (avance) avance(total, total);
    SoltarTemporal(db);
}

void GuardoPeríodo(QSqlDatabase db, const QDate& final) {
    Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET Inicio = ?, Final = ?"), {TextoDía(kInicioCuentas), TextoDía(final)});
}

// The fixed general-series condition, unless every series or the local one was chosen.
QString SoloGeneral(bool todas, int ámbito, const QString& campo) {
    return todas || ámbito == 3 ? QString() : QStringLiteral(" AND %1 = 0").arg(campo);
}

// The documents of the receivables period with an amount owed (the rows of
// "Reporte Cuentas por Cobrar por Período" with TotalFactura and Total
// above 0). Every invoice's total is worked out to know which are open, so
// that pass is kept narrow: each line is rounded once; an invoice's taxable
// base is its line sum unless one of its lines may be of an exempt product,
// and only then summed again line by line (the same rows in the same order,
// so the same amounts as the money rule of the saved queries); payments are
// summed by the invoice's index; names and numbers are read only for the
// open ones. Values: the day after the period (twice), then its first day
// and that day after, twice.
QString DocumentosPeríodo(bool todas, int ámbito) {
    return QStringLiteral(
               "SELECT * FROM (SELECT *, Código AS ElCódigo, Fecha AS LaFecha, Nota AS LaNota FROM ("
               "WITH líneas AS ("
               "  SELECT d.Venta AS Venta, round(sum(round(ifnull(d.Precio, 0) * ifnull(d.CantidadDecimal, 0), 2)), 2) AS Suma, "
               "         max(typeof(d.Producto) <> 'integer' "
               "             OR d.Producto IN (SELECT Código FROM main.Productos WHERE ifnull(ExcentoImpuesto, 0))) AS ConExento "
               "  FROM main.VentasDetalles d GROUP BY d.Venta LIMIT -1 OFFSET 0), "
               "pagosNotas AS MATERIALIZED (SELECT Nota, round(sum(Monto), 2) AS Abonado FROM main.AbonoNotaDébitoVenta "
               "  WHERE Fecha < ? GROUP BY Nota), "
               // LIMIT -1 OFFSET 0 keeps each step a step of its own, so a
               // total is worked out once and not again for every use.
               "abiertas AS MATERIALIZED ("
               "  SELECT * FROM (SELECT Código, TotalFactura, TotalAbonado, "
               "                        round(TotalFactura - ifnull(TotalAbonado, 0), 2) AS Total FROM ("
               "    SELECT a.Código AS Código, "
               "           (SELECT round(sum(g.Monto), 2) FROM main.AbonosVenta g WHERE g.Venta = a.Código AND g.Fecha < ?) "
               "             AS TotalAbonado, "
               "           ifnull(round(l.Suma + round(CASE WHEN l.ConExento THEN "
               "             (SELECT round(sum(CASE WHEN ifnull(p.ExcentoImpuesto, 0) THEN 0 "
               "                                    ELSE round(ifnull(x.Precio, 0) * ifnull(x.CantidadDecimal, 0), 2) END), 2) "
               "              FROM main.VentasDetalles x LEFT JOIN main.Productos p ON p.Código = x.Producto "
               "              WHERE x.Venta = a.Código) "
               "             ELSE l.Suma END * (CASE WHEN a.Alícuota = 11 THEN 0.08 "
               "                                     ELSE ifnull(a.Alícuota, 0) / 100.0 END), 2), 2), 0) AS TotalFactura "
               "    FROM líneas l CROSS JOIN main.Ventas a ON a.Código = l.Venta "
               "    WHERE a.Anulada = 0 AND a.Fecha >= ? AND a.Fecha < ? LIMIT -1 OFFSET 0) "
               "  WHERE TotalFactura > 0 LIMIT -1 OFFSET 0) WHERE Total > 0) "
               "SELECT a.Código, a.Fecha, '' AS Nota, 'V' AS Tipo, a.Local, a.Cliente, c.Nombre AS NombreCliente, "
               "       e.Nombre AS NombreVendedor, a.Factura, a.Control, a.CampoTextoAdic01, "
               "       b.TotalFactura, b.TotalAbonado, b.Total "
               "FROM abiertas b CROSS JOIN main.Ventas a ON a.Código = b.Código "
               "LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
               "LEFT JOIN main.Vendedor e ON e.Código = a.Vendedor "
               "UNION ALL "
               "SELECT *, round(TotalFactura - ifnull(TotalAbonado, 0), 2) FROM ("
               "SELECT n.Código, n.Fecha, n.Número, 'ND', ifnull(v.Local, 0), v.Cliente, c.Nombre, e.Nombre, "
               "       v.Factura, n.Control, NULL, "
               "       round(ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0) + round(ifnull(n.Monto, 0) * "
               "             (CASE WHEN v.Código IS NULL THEN 0 WHEN v.Alícuota = 11 THEN 0.08 "
               "                   ELSE ifnull(v.Alícuota, 0) / 100.0 END), 2), 2) AS TotalFactura, "
               "       g.Abonado AS TotalAbonado "
               "FROM main.NotaDébitoVenta n "
               "LEFT JOIN main.Ventas v ON v.Código = n.Venta "
               "LEFT JOIN main.Clientes c ON c.Código = v.Cliente "
               "LEFT JOIN main.Vendedor e ON e.Código = v.Vendedor "
               "LEFT JOIN pagosNotas g ON g.Nota = n.Código "
               "WHERE n.Anulada = 0 AND n.Fecha >= ? AND n.Fecha < ?))) "
               "WHERE TotalFactura > 0 AND Total > 0%1%2")
        .arg(SoloGeneral(todas, ámbito, QStringLiteral("Local")), CondiciónSerie(ámbito));
}

QVariantList ValoresPeríodo(const QDate& final) {
    const QString después = TextoDía(final.addDays(1));
    return {después, después, TextoDía(kInicioCuentas), después, TextoDía(kInicioCuentas), después};
}

// The documents open at a date: dated on or before it, not annulled, not
// paid off before it. Values: the day after the date and the date, twice.
QString DocumentosALaFecha(bool todas, int ámbito) {
    return QStringLiteral(
               "SELECT a.Código AS ElCódigo, '' AS LaNota, a.Fecha AS LaFecha, 0 AS Total, 'V' AS Tipo, 0 AS TotalAbonado, "
               "t.TotalFactura AS TotalFactura, a.Cliente AS Cliente, a.Factura AS Factura, a.Fecha AS Fecha, "
               "a.NombreCliente AS NombreCliente, a.Control AS Control, a.NombreVendedor AS NombreVendedor, a.Local AS Local, "
               "a.CampoTextoAdic01 AS CampoTextoAdic01 "
               "FROM main.\"Consulta VentasAct\" a "
               "LEFT JOIN main.\"Consulta Ventas Productos Total Act\" t ON a.Código = t.Código "
               "WHERE a.Fecha < ? AND a.Anulada = 0%1 AND (a.FechaCancelación IS NULL OR a.FechaCancelación >= ?)%2 "
               "UNION ALL "
               "SELECT n.Código, n.Número, n.Fecha, 0, 'ND', 0, "
               // The note's total by the money rule: its tax rounded to the cent.
               "n.TotalNota, "
               "n.Cliente, n.Factura, n.Fecha, n.NombreCliente, n.Control, n.NombreVendedor, 0, '' "
               "FROM main.\"Consulta NotaDébitoVenta\" n "
               "WHERE n.Fecha < ? AND n.Anulada = 0 AND (n.FechaCancelación IS NULL OR n.FechaCancelación >= ?)%3")
        .arg(SoloGeneral(todas, ámbito, QStringLiteral("a.Local")), CondiciónSerie(ámbito, QStringLiteral("a.Local")),
             // Debit notes count as general series.
             CondiciónSerie(ámbito, QStringLiteral("0")));
}

// A client's code as the balances tell clients apart (Null is 0).
const QString kClave = QStringLiteral("ifnull(CAST(%1 AS INTEGER), 0)");
// Whether a source value is set (not 0, not Null).
const QString kSí = QStringLiteral("(CASE WHEN ifnull(CAST(%1 AS INTEGER), 0) <> 0 THEN 1 ELSE 0 END)");
// The order number column of an invoice: a blank when there is none.
const QString kPedido = QStringLiteral("(CASE WHEN %1 IS NULL THEN ' ' ELSE hv_cxc_ocho(%1) END)");

}  // namespace

void PreparoCxCResumen(const QString& reporte, bool todas, int ámbito, const AvanceStaging& avance) {
    QSqlDatabase db = ConexiónConjunta();
    RegistroFunciones(db);
    Transacción t(db);
    const QDate hoy = Hoy();
    GuardoPeríodo(db, hoy);
    const QString hora = HoraDeStaging();
    CreoTemporal(db);
    std::optional<AvanceSQLite> construcción(std::in_place, db, avance);
    QVariantList valores{int(Sesión.ÚltimoCódigo), int(Sesión.Respuesta)};
    valores << ValoresPeríodo(hoy);
    Ejecutar(db,
             QStringLiteral("INSERT INTO temp.hv_cxc_filas (Registro, Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, "
                            "CampoTexto03, CampoTexto04, CampoTexto05, Doble01, Doble02, Doble03, Doble05) "
                            "SELECT row_number() OVER (ORDER BY Cliente, Fecha, Tipo DESC, Código), ?, Fecha, ?, %1, "
                            "hv_cxc_texto(NombreCliente), hv_cxc_texto(NombreVendedor), hv_cxc_ocho(Factura), hv_cxc_ocho(Control), "
                            "%2, hv_cxc_doble(TotalFactura), hv_cxc_doble(TotalAbonado), hv_cxc_doble(Total), hv_cxc_doble(TotalFactura) "
                            "FROM (%3) ORDER BY 1")
                 .arg(kSí.arg(QStringLiteral("Local")), kPedido.arg(QStringLiteral("CampoTextoAdic01")), DocumentosPeríodo(todas, ámbito)),
             valores);
    if (ámbito != 3)
        Ejecutar(db,
                 QStringLiteral("INSERT INTO temp.hv_cxc_filas (Registro, Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, "
                                "CampoTexto03, CampoTexto04, CampoTexto05, Doble01, Doble02, Doble03) "
                                "SELECT ? + row_number() OVER (ORDER BY a.Cliente, a.Fecha, a.Código), ?, a.Fecha, 1000000, 0, "
                                "hv_cxc_texto(c.Nombre), ' ', ' ', ' ', ' ', 0.0, 0.0, -hv_cxc_doble(a.Monto) "
                                "FROM main.AbonoPrevioVenta a LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
                                "WHERE a.Abono = 0 AND a.Monto > 0 ORDER BY 1"),
                 {Cuántas(db), int(Sesión.ÚltimoCódigo)});
    construcción.reset();
    CopioFilas(db, reporte, TextoDía(kInicioCuentas), TextoDía(hoy), hora, avance);
    t.Confirmar();
}

void PreparoCxCDetalle(const QString& reporte, bool todas, int ámbito, bool aLaFecha, const QDate& hasta,
                       const AvanceStaging& avance) {
    QSqlDatabase db = ConexiónConjunta();
    RegistroFunciones(db);
    Transacción t(db);
    GuardoPeríodo(db, aLaFecha ? hasta : Hoy());
    const QString díaHasta = TextoDía(hasta);
    const QString díaSiguiente = TextoDía(hasta.addDays(1));
    const QString hora = HoraDeStaging();
    CreoTemporal(db);
    std::optional<AvanceSQLite> construcción(std::in_place, db, avance);

    // Documents with their payment lines (each document's by code; one row
    // when it has none): the document's total on its first row, the
    // payment on each row. At a date only the payments made up to it.
    QVariantList valores = aLaFecha ? QVariantList{díaSiguiente, díaHasta, díaSiguiente, díaHasta} : ValoresPeríodo(Hoy());
    if (aLaFecha) valores << díaSiguiente << díaSiguiente;
    auto fechaPago = [&](const QString& alias) { return aLaFecha ? QStringLiteral(" AND %1.Fecha < ?").arg(alias) : QString(); };
    const QString filas = QStringLiteral(
        "SELECT d.*, coalesce(pv.Código, pn.Código) AS PagoCódigo, "
        "       CASE WHEN pv.Código IS NOT NULL THEN pv.Fecha ELSE pn.Fecha END AS PagoFecha, "
        "       CASE WHEN pv.Código IS NOT NULL THEN pv.Cheque ELSE pn.Cheque END AS PagoCheque, "
        "       CASE WHEN pv.Código IS NOT NULL THEN pv.Banco ELSE pn.Banco END AS PagoBanco, "
        "       hv_cxc_doble(CASE WHEN pv.Código IS NOT NULL THEN pv.Monto ELSE pn.Monto END) AS PagoMonto, "
        "       row_number() OVER (PARTITION BY d.Tipo, d.ElCódigo ORDER BY coalesce(pv.Código, pn.Código)) AS Parte "
        "FROM (%1) d "
        "LEFT JOIN main.AbonosVenta pv ON d.Tipo <> 'ND' AND pv.Venta = d.ElCódigo%2 "
        "LEFT JOIN main.AbonoNotaDébitoVenta pn ON d.Tipo = 'ND' AND pn.Nota = d.ElCódigo%3")
        .arg(aLaFecha ? DocumentosALaFecha(todas, ámbito) : DocumentosPeríodo(todas, ámbito), fechaPago(QStringLiteral("pv")),
             fechaPago(QStringLiteral("pn")));
    Ejecutar(db,
             QStringLiteral(
                 "INSERT INTO temp.hv_cxc_filas (Registro, Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, CampoTexto03, "
                 "CampoTexto04, CampoTexto05, CampoTexto06, CampoTextoEsp01, CampoTextoEsp02, CampoTextoEsp03, "
                 "Doble01, Doble02, Doble03, Doble04, Doble07, Clave, PasoA, PasoB) "
                 "SELECT row_number() OVER (ORDER BY Cliente, Fecha, Tipo DESC, ElCódigo, PagoCódigo), ElCódigo, LaFecha, Cliente, %1, "
                 "hv_cxc_texto(NombreCliente), hv_cxc_texto(NombreVendedor), "
                 "hv_cxc_ocho(CASE WHEN Tipo = 'ND' THEN LaNota ELSE Factura END), hv_cxc_ocho(Control), "
                 "CASE Tipo WHEN 'V' THEN %2 WHEN 'ND' THEN hv_cxc_ocho(Factura) END, Tipo, "
                 "hv_cxc_texto(PagoFecha), hv_cxc_texto(PagoCheque), hv_cxc_texto(PagoBanco), "
                 "CASE WHEN Parte = 1 THEN hv_cxc_doble(TotalFactura) END, %3, hv_cxc_doble(Total), "
                 "CASE WHEN PagoCódigo IS NULL THEN 0.0 ELSE PagoMonto END, CASE WHEN PagoCódigo IS NOT NULL THEN 0.0 END, "
                 "%4, CASE WHEN Parte = 1 THEN hv_cxc_doble(TotalFactura) END, CASE WHEN PagoCódigo IS NOT NULL THEN -PagoMonto END "
                 "FROM (%5) ORDER BY 1")
                 .arg(kSí.arg(QStringLiteral("Local")), kPedido.arg(QStringLiteral("CampoTextoAdic01")),
                      aLaFecha ? QStringLiteral("CASE WHEN PagoCódigo IS NOT NULL THEN PagoMonto END")
                               : QStringLiteral("hv_cxc_doble(TotalAbonado)"),
                      kClave.arg(QStringLiteral("Cliente")), filas),
             valores);

    // Prior payments: their amount in Doble02 and Doble07, none in the
    // payment column (Doble04), lowering the client's balance.
    if (ámbito != 3) {
        const QString condición = aLaFecha ? QStringLiteral("a.Fecha < ? AND (a.FechaAsignación IS NULL OR a.FechaAsignación >= ?)")
                                           : QStringLiteral("a.Abono = 0");
        QVariantList v{Cuántas(db)};
        if (aLaFecha) v << díaSiguiente << díaHasta;
        Ejecutar(db,
                 QStringLiteral("INSERT INTO temp.hv_cxc_filas (Registro, Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, "
                                "CampoTexto03, CampoTexto04, CampoTexto05, CampoTexto06, Doble01, Doble02, Doble03, Doble04, Doble07, "
                                "Clave, PasoB) "
                                "SELECT Registro, 1000000 + Registro, Fecha, Cliente, 1, hv_cxc_texto(Nombre), ' ', '           Abono', ' ', "
                                "'Previo' || CASE WHEN CAST(Código AS INTEGER) < 0 THEN CAST(Código AS INTEGER) "
                                "                 ELSE ' ' || CAST(Código AS INTEGER) END, "
                                "'ZZ', 0.0, Monto, 0.0, 0.0, Monto, %1, -Monto "
                                "FROM (SELECT ? + row_number() OVER (ORDER BY a.Cliente, a.Fecha, a.Código) AS Registro, a.Fecha, a.Cliente, "
                                "             a.Código, c.Nombre, hv_cxc_doble(a.Monto) AS Monto "
                                "      FROM main.AbonoPrevioVenta a LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
                                "      WHERE %2 AND a.Monto > 0) ORDER BY 1")
                     .arg(kClave.arg(QStringLiteral("Cliente")), condición),
                 v);
    }

    // Running balances, client by client in row order: a document's total,
    // then its payment; a prior payment lowers what the client's documents
    // left. Summed in whole cents, so a long run of amounts does not drift.
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_saldos"));
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_cxc_saldos (Registro INTEGER PRIMARY KEY, Antes, Después)"));
    Ejecutar(db, QStringLiteral("INSERT INTO temp.hv_cxc_saldos (Registro, Antes, Después) "
                                "SELECT Registro, max(CASE WHEN Paso = 0 THEN Saldo END) / 100.0, max(CASE WHEN Paso = 1 THEN Saldo END) / 100.0 "
                                "FROM (SELECT f.Registro, p.Paso, "
                                "             sum(CAST(round(CASE p.Paso WHEN 0 THEN f.PasoA ELSE f.PasoB END * 100) AS INTEGER)) "
                                "                 OVER (PARTITION BY f.Clave ORDER BY f.Registro, p.Paso ROWS UNBOUNDED PRECEDING) AS Saldo "
                                "      FROM temp.hv_cxc_filas f, (SELECT 0 AS Paso UNION ALL SELECT 1) p) "
                                "GROUP BY Registro"));
    Ejecutar(db, QStringLiteral("UPDATE temp.hv_cxc_filas SET "
                                "Doble06 = (SELECT CASE WHEN hv_cxc_filas.CampoTexto06 = 'ZZ' THEN s.Después ELSE s.Antes END "
                                "           FROM temp.hv_cxc_saldos s WHERE s.Registro = hv_cxc_filas.Registro), "
                                "Doble05 = CASE WHEN CampoTexto06 <> 'ZZ' AND PasoB IS NOT NULL "
                                "               THEN (SELECT s.Después FROM temp.hv_cxc_saldos s WHERE s.Registro = hv_cxc_filas.Registro) END"));

    construcción.reset();
    CopioFilas(db, reporte, TextoDía(kInicioCuentas), díaHasta, hora, avance);
    t.Confirmar();
}
