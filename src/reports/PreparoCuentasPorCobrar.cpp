#include "reports/PreparoCuentasPorCobrar.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "core/ValoresAjenos.h"
#include "platform/controles/Mensajes.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "reports/Preparacion.h"
#include "tables/DiasGuardados.h"
#include "tables/TablaAbonoPrevioVenta.h"

#include <sqlite3.h>

#include <QHash>
#include <functional>
#include <optional>

// The rows are built by SQLite in a temporary table, one statement per kind
// of row (documents with their payment lines, prior payments), the running
// balances by a window sum. The main file is read in one read transaction
// (LeoEnUnaLectura), so the rows are one state of it as SQLite gives one
// read, taking no write lock; the balances are worked out afterwards, over
// the temporary table alone, and the rows then copied into UsosMúltiples in
// short write transactions of the module file (EscriboPorTramos). Texts and amounts go through the same helpers
// as the rest of the stagings (OchoDígitos, TextoDeValor, QVariant::toDouble),
// registered on the connection as SQL functions, so every stored value is
// what a row-by-row staging would store.

namespace {

const QString kTabla = QStringLiteral("modulo.UsosMúltiples");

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
        static const QChar vacio;
        return QVariant(QString(t ? static_cast<const QChar*>(t) : &vacio, bytes / int(sizeof(QChar))));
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

// Each function reads a stored text byte by byte where it can, and before
// it works over a long value asks the thread's stop (ParadaEnFuncion).
void FuncionOcho(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        CifrasTexto cifras;
        switch (LeoCifrasTexto(c, a[0], &cifras)) {
        case LecturaCifras::Parada: return;
        case LecturaCifras::Numero:
            // OchoDígitos: the sign kept, but of a zero.
            return ResultadoOchoCifras(c, cifras.negativo && !(cifras.largo == 1 && cifras.cifras[0] == '0') ? "-" : "", cifras);
        case LecturaCifras::NoEsNumero: return ResultadoTextoGuardado(c, a[0]);
        case LecturaCifras::Incierto: break;
        }
    }
    if (ParadaEnFuncion(c, sqlite3_value_bytes(a[0]))) return;
    ResultadoTexto(c, OchoDigitos(ValorDe(a[0])));
}

void FuncionTexto(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        // The text as it is; the empty text is Null.
        const int n = sqlite3_value_bytes(a[0]);
        if (ParadaEnFuncion(c, n)) return;
        if (n == 0) sqlite3_result_null(c);
        else sqlite3_result_text(c, reinterpret_cast<const char*>(sqlite3_value_text(a[0])), n, SQLITE_TRANSIENT);
        return;
    }
    if (ParadaEnFuncion(c, sqlite3_value_bytes(a[0]))) return;
    const QVariant v = TextoDeValor(ValorDe(a[0]));
    if (!v.isValid() || v.isNull())
        sqlite3_result_null(c);
    else
        ResultadoTexto(c, v.toString());
}

void FuncionDoble(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_FLOAT)
        sqlite3_result_double(c, sqlite3_value_double(a[0]));
    else if (ParadaEnFuncion(c, sqlite3_value_bytes(a[0])))
        return;
    else
        sqlite3_result_double(c, ValorDe(a[0]).toDouble());
}

void RegistroFunciones(QSqlDatabase& db) {
    sqlite3* h = ManejadorSQLite(db);
    if (!h) throw ErrorBD(QStringLiteral("El controlador de base de datos no es SQLite."));
    const int f = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "hv_cxc_ocho", 1, f, nullptr, FuncionOcho, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "hv_cxc_texto", 1, f, nullptr, FuncionTexto, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "hv_cxc_doble", 1, f, nullptr, FuncionDoble, nullptr, nullptr, nullptr);
}

// The columns of a built row but its number.
const QString kColumnasFila = QStringLiteral(
    "Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, CampoTexto03, CampoTexto04, CampoTexto05, CampoTexto06, "
    "CampoTextoEsp01, CampoTextoEsp02, CampoTextoEsp03, Doble01, Doble02, Doble03, Doble04, Doble05, Doble06, Doble07, "
    "Clave, PasoA, PasoB, IncA, IncB, AjenoTipo, AjenoCódigo");

// The temporary table the rows are built in, `Registro` their order, and
// the one the read fills (hv_cxc_crudas: each row with its group, documents
// 0 and prior payments 1, and the values it is ordered by, O1 to O5).
void CreoTemporal(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_filas"));
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_cxc_filas (Registro INTEGER PRIMARY KEY, %1)").arg(kColumnasFila));
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_crudas"));
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_cxc_crudas (Grupo, O1, O2, O3, O4, O5, %1)").arg(kColumnasFila));
}

int Cuantas(QSqlDatabase db) { return Valor(db, QStringLiteral("SELECT count(*) FROM temp.hv_cxc_filas")).toInt(); }

void SoltarTemporal(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_crudas"));
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_saldos"));
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_filas"));
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_clientes"));
}

// Replaces the tag's rows with the built ones, in `Registro` order, in
// short write transactions of the module file (EscriboPorTramos), telling
// progress per batch.
void CopioFilas(QSqlDatabase db, const QString& reporte, const QString& inicio, const QString& final, const QString& hora,
                const AvanceStaging& avance, const QString& laCorrida) {
    // Without the caller's run, a run of its own, in course while it stages.
    std::optional<CorridaEnCurso> propia;
    if (laCorrida.isEmpty()) propia.emplace();
    const QString corrida = propia ? propia->Clave() : laCorrida;
    const int total = Cuantas(db);
    if (avance) avance(0, total);
    const QStringList copiadas = {QStringLiteral("Registro"), QStringLiteral("Código"), QStringLiteral("Fecha")};
    QStringList columnas = copiadas, expresiones = copiadas;
    columnas << QStringLiteral("Inicio") << QStringLiteral("Final");
    expresiones << QStringLiteral("?") << QStringLiteral("?");
    for (const char* c : {"Cuenta", "Lógico", "CampoTexto01", "CampoTexto02", "CampoTexto03", "CampoTexto04", "CampoTexto05", "CampoTexto06",
                          "CampoTextoEsp01", "CampoTextoEsp02", "CampoTextoEsp03", "Doble01", "Doble02", "Doble03", "Doble04", "Doble05",
                          "Doble06", "Doble07"}) {
        columnas << QString::fromUtf8(c);
        expresiones << QString::fromUtf8(c);
    }
    columnas << QStringLiteral("EncabezadoTexto10") << QStringLiteral("EncabezadoTexto11") << kColumnaCorrida;
    expresiones << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    EscriboPorTramos(db, QStringLiteral("temp.hv_cxc_filas"), columnas, expresiones, {inicio, final, hora, reporte, corrida}, reporte, corrida,
                     RepitoPosicion(avance, [] { return 0; }, total), avance);
    if (avance) avance(total, total);
    SoltarTemporal(db);
}

void GuardoPeriodo(QSqlDatabase db, const QDate& final) {
    Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET Inicio = ?, Final = ?"), {TextoDia(kInicioCuentas), TextoDia(final)});
}

// The period a staging stores on its own, in a write of the main file
// alone, before it reads; a staging that fails puts the period before it
// back, unless another run stored one meanwhile.
class PeriodoDeCorrida {
public:
    PeriodoDeCorrida(QSqlDatabase db, const QDate& final) : db_(db), final_(TextoDia(final)) {
        const auto antes = Filas(db_, QStringLiteral("SELECT Inicio, Final FROM main.Configuración"));
        for (const QSqlRecord& f : antes) antes_ << QVariantList{f.value(0), f.value(1)};
        GuardoPeriodo(db_, final);
    }
    ~PeriodoDeCorrida() {
        if (hecho_ || antes_.size() != 1) return;
        try {
            Ejecutar(db_, QStringLiteral("UPDATE main.Configuración SET Inicio = ?, Final = ? WHERE Inicio IS ? AND Final IS ?"),
                     antes_.first() + QVariantList{TextoDia(kInicioCuentas), final_});
        } catch (const ErrorBD&) {
            // The period stays the failed run's: every run stores its own first.
        }
    }
    PeriodoDeCorrida(const PeriodoDeCorrida&) = delete;
    PeriodoDeCorrida& operator=(const PeriodoDeCorrida&) = delete;
    void Hecho() { hecho_ = true; }

private:
    QSqlDatabase db_;
    QString final_;
    QVector<QVariantList> antes_;
    bool hecho_ = false;
};

// The fixed general-series condition, unless every series or the local one was chosen.
QString SoloGeneral(bool todas, int ambito, const QString& campo) {
    return todas || ambito == 3 ? QString() : QStringLiteral(" AND %1 = 0").arg(campo);
}

// Conditions on stored values (ValoresAjenos.h).
QString Monto(const QString& x) { return valores_ajenos::EsMonto(x); }
QString EsFecha(const QString& x) { return valores_ajenos::EsFecha(x); }

// Whether a document has a payment whose amount or date is not one.
QString PagosAjenos(const char* tabla, const char* enlace, const QString& codigo) {
    return QStringLiteral("EXISTS (SELECT 1 FROM main.%1 p WHERE p.%2 = %3 AND NOT (%4 AND %5))")
        .arg(QString::fromUtf8(tabla), QString::fromUtf8(enlace), codigo, Monto(QStringLiteral("p.Monto")),
             EsFecha(QStringLiteral("p.Fecha")));
}

// With one client chosen: the condition that keeps the documents of the
// clients of that name (temp.hv_cxc_clientes, ClientesDelNombre).
QString DelCliente(bool unCliente, const QString& campo) {
    return unCliente ? QStringLiteral(" AND %1 IN (SELECT Código FROM temp.hv_cxc_clientes)").arg(campo) : QString();
}

// At a date, each stored day read through the shared day reader, in every
// shape the lists take ("15/12/2026", "2026-12-15 08:30:00", a count of
// days): the day of `x` on or before the one bound (`?`), or no day at all
// (such a document is kept and named, as one whose date is not one).
QString DiaHasta(const QString& x) { return QStringLiteral("ifnull(%1 < ?, 1)").arg(DiaSQL(x)); }

// A date's column `columna` of `tabla` (alias `alias`, key `alias.Código`)
// empty, holding no day, or a day from `desde` on: found through the
// column's index, a range per shape (CondicionDiasDesde) beside the range of
// the texts from that day on, and each row found checked by its day.
QString VacioODesde(const QString& alias, const QString& tabla, const QString& columna, const QDate& desde, QVariantList& v) {
    const QString x = alias + QLatin1Char('.') + columna;
    v << TextoDia(desde);
    const QString formas = CondicionDiasDesde(alias + QStringLiteral(".Código"), tabla, columna, desde, v);
    v << TextoDia(desde);
    // The first condition alone chooses the rows, by the index, each of its
    // terms one range of it; the second checks each row found.
    return QStringLiteral("(%1 IS NULL OR %1 >= ? OR %2) AND (%1 IS NULL OR ifnull(%3 >= ?, 1))").arg(x, formas, DiaSQL(x));
}

// A stored date as a row at a date shows and orders it: as stored when it
// is the program's own text, else the day the shared reader finds in it, or
// as stored when it holds none.
QString FechaLeida(const QString& x) {
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE ifnull(%3, %2) END)").arg(valores_ajenos::EsFecha(x), x, DiaSQL(x));
}

// The clients whose name the rows would show as `nombre` (CampoTexto01): the
// chosen client's report stages their documents alone.
void ClientesDelNombre(QSqlDatabase db, const QString& nombre) {
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_clientes"));
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_cxc_clientes (Código INTEGER PRIMARY KEY)"));
    Ejecutar(db, QStringLiteral("INSERT OR IGNORE INTO temp.hv_cxc_clientes (Código) "
                                "SELECT Código FROM main.Clientes WHERE hv_cxc_texto(Nombre) = ?"),
             {nombre});
}

// The documents of the receivables period with an amount owed (the rows of
// "Reporte Cuentas por Cobrar por Período" with TotalFactura and Total
// above 0), found through the paid mark: only invoices not marked paid are
// summed, each through the saved query of its totals and the payments of
// its own, so the cost follows the open documents, not the files' history.
// A mark that cannot be trusted is read as open: anything but 1 (a text,
// Access's -1), or 1 without the day it was paid. A mark of 1 with its day
// is trusted: such an invoice is not summed. The partial index
// Ventas_PorCobrar holds exactly those invoices. Debit notes carry the same
// mark and are read by the same rule, through NotaDébitoVenta_PorCobrar.
// Documents with a stored value that is not a number or a date where one is
// needed (`Ajeno`) are kept whatever their amounts, with no amount where it
// cannot be known; so are those whose date is not one, which no period holds.
// Values: the day after the period, its first day and that day after,
// twice.
QString DocumentosPeriodo(bool todas, int ambito, bool unCliente) {
    return QStringLiteral(
               "SELECT * FROM (SELECT *, Código AS ElCódigo, Fecha AS LaFecha, Nota AS LaNota FROM ("
               "SELECT d.*, CASE WHEN d.TotalFactura IS NOT NULL AND NOT d.PagosAjenos "
               "                 THEN round(d.TotalFactura - ifnull(d.TotalAbonado, 0), 2) END AS Total, "
               "       (d.TotalFactura IS NULL OR d.PagosAjenos OR NOT %3) AS Ajeno FROM ("
               // LIMIT -1 OFFSET 0 keeps each part a step of its own, so an
               // invoice's total is worked out once, not again for every use.
               "SELECT * FROM (SELECT a.Código, a.Fecha, '' AS Nota, 'V' AS Tipo, a.Local, a.Cliente, c.Nombre AS NombreCliente, "
               "       e.Nombre AS NombreVendedor, a.Factura, a.Control, a.CampoTextoAdic01, "
               "       t.TotalFactura, "
               "       (SELECT round(sum(g.Monto), 2) FROM main.AbonosVenta g WHERE g.Venta = a.Código AND g.Fecha < ?) AS TotalAbonado, "
               "       %4 AS PagosAjenos "
               "FROM main.Ventas a "
               "JOIN main.\"Consulta Ventas Productos Total Act\" t ON t.Código = a.Código "
               "LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
               "LEFT JOIN main.Vendedor e ON e.Código = a.Vendedor "
               "WHERE (a.Cancelada IS NOT 1 OR a.FechaCancelación IS NULL) AND a.Anulada = 0 "
               "  AND ((a.Fecha >= ? AND a.Fecha < ?) OR NOT %5)%8 LIMIT -1 OFFSET 0) "
               "UNION ALL "
               "SELECT * FROM (SELECT n.Código, n.Fecha, n.Número, 'ND', n.Local, n.Cliente, n.NombreCliente, n.NombreVendedor, "
               "       n.Factura, n.Control, NULL, n.TotalNota, "
               "       (SELECT round(sum(g.Monto), 2) FROM main.AbonoNotaDébitoVenta g WHERE g.Nota = n.Código AND g.Fecha < ?), "
               "       %6 "
               "FROM main.\"Consulta NotaDébitoVenta\" n "
               "WHERE n.Anulada = 0 AND (n.Cancelada IS NOT 1 OR n.FechaCancelación IS NULL) "
               "  AND ((n.Fecha >= ? AND n.Fecha < ?) OR NOT %7)%9 LIMIT -1 OFFSET 0)) d)) "
               "WHERE (Ajeno OR (TotalFactura > 0 AND Total > 0))%1%2")
        .arg(SoloGeneral(todas, ambito, QStringLiteral("Local")), CondicionSerie(ambito), EsFecha(QStringLiteral("d.Fecha")),
             PagosAjenos("AbonosVenta", "Venta", QStringLiteral("a.Código")), EsFecha(QStringLiteral("a.Fecha")),
             PagosAjenos("AbonoNotaDébitoVenta", "Nota", QStringLiteral("n.Código")), EsFecha(QStringLiteral("n.Fecha")),
             DelCliente(unCliente, QStringLiteral("a.Cliente")), DelCliente(unCliente, QStringLiteral("n.Cliente")));
}

QVariantList ValoresPeriodo(const QDate& final) {
    const QString despues = TextoDia(final.addDays(1));
    return {despues, TextoDia(kInicioCuentas), despues, despues, TextoDia(kInicioCuentas), despues};
}

// The documents open at a date: dated on or before it, not annulled, not
// paid off before it; those whose date holds no day too, and `Ajeno` as in
// the period. Every date is read by the shared day reader (DiaHasta,
// VacioODesde), so a day stored in any shape the lists take counts as that
// day. Its values are added to `v`.
QString DocumentosALaFecha(bool todas, int ambito, bool unCliente, const QDate& hasta, QVariantList& v) {
    const QString siguiente = TextoDia(hasta.addDays(1));
    v << siguiente;
    const QString pagadaFactura = VacioODesde(QStringLiteral("a"), QStringLiteral("main.Ventas"), QStringLiteral("FechaCancelación"), hasta, v);
    v << siguiente;
    const QString pagadaNota =
        VacioODesde(QStringLiteral("n"), QStringLiteral("main.\"NotaDébitoVenta\""), QStringLiteral("FechaCancelación"), hasta, v);
    return QStringLiteral(
               "SELECT d.*, (d.Ajeno0 OR d.PagosAjenos OR NOT %4) AS Ajeno FROM ("
               "SELECT a.Código AS ElCódigo, '' AS LaNota, %11 AS LaFecha, 0 AS Total, 'V' AS Tipo, 0 AS TotalAbonado, "
               "t.TotalFactura AS TotalFactura, a.Cliente AS Cliente, a.Factura AS Factura, %11 AS Fecha, "
               "a.NombreCliente AS NombreCliente, a.Control AS Control, a.NombreVendedor AS NombreVendedor, a.Local AS Local, "
               "a.CampoTextoAdic01 AS CampoTextoAdic01, (t.Código IS NOT NULL AND t.TotalFactura IS NULL) AS Ajeno0, "
               "%5 AS PagosAjenos "
               "FROM main.\"Consulta VentasAct\" a "
               "LEFT JOIN main.\"Consulta Ventas Productos Total Act\" t ON a.Código = t.Código "
               "WHERE %6 AND a.Anulada = 0%1 AND %12%2%9 "
               "UNION ALL "
               "SELECT n.Código, n.Número, %13, 0, 'ND', 0, "
               // The note's total by the money rule: its tax rounded to the cent.
               "n.TotalNota, "
               "n.Cliente, n.Factura, %13, n.NombreCliente, n.Control, n.NombreVendedor, 0, '', n.TotalNota IS NULL, %7 "
               "FROM main.\"Consulta NotaDébitoVenta\" n "
               "WHERE %8 AND n.Anulada = 0 AND %14%3%10) d")
        .arg(SoloGeneral(todas, ambito, QStringLiteral("a.Local")), CondicionSerie(ambito, QStringLiteral("a.Local")),
             // Debit notes count as general series.
             CondicionSerie(ambito, QStringLiteral("0")), EsFecha(QStringLiteral("d.Fecha")),
             PagosAjenos("AbonosVenta", "Venta", QStringLiteral("a.Código")), DiaHasta(QStringLiteral("a.Fecha")),
             PagosAjenos("AbonoNotaDébitoVenta", "Nota", QStringLiteral("n.Código")), DiaHasta(QStringLiteral("n.Fecha")),
             DelCliente(unCliente, QStringLiteral("a.Cliente")))
        .arg(DelCliente(unCliente, QStringLiteral("n.Cliente")), FechaLeida(QStringLiteral("a.Fecha")), pagadaFactura,
             FechaLeida(QStringLiteral("n.Fecha")), pagadaNota);
}

// An amount as the staged row holds it: Null when it cannot be known.
const QString kDobleSabido = QStringLiteral("CASE WHEN %1 IS NOT NULL THEN hv_cxc_doble(%1) END");

// What is wrong in the stored values of each document the read rows built
// with `Ajeno` set (their rows are staged without the amounts that cannot be
// known), described from the state the read gives: read inside it.
QHash<valores_ajenos::Documento, QStringList> DescriboAjenos(QSqlDatabase db) {
    QHash<valores_ajenos::Documento, QStringList> r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT DISTINCT AjenoTipo, AjenoCódigo FROM temp.hv_cxc_crudas "
                                                        "WHERE AjenoTipo IS NOT NULL"))) {
        const valores_ajenos::Documento d{f.value(0).toString().at(0), f.value(1).toLongLong()};
        r.insert(d, valores_ajenos::Describo(db, {d}));
    }
    return r;
}

// The message naming those documents in the order of their first rows, or
// nothing; shown by the caller once its read has ended.
QString AvisoAjenos(QSqlDatabase db, const QHash<valores_ajenos::Documento, QStringList>& descritos) {
    if (descritos.isEmpty()) return {};
    QStringList d;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT DISTINCT AjenoTipo, AjenoCódigo FROM temp.hv_cxc_filas "
                                                        "WHERE AjenoTipo IS NOT NULL ORDER BY Registro")))
        d << descritos.value(valores_ajenos::Documento{f.value(0).toString().at(0), f.value(1).toLongLong()});
    if (d.isEmpty()) return {};
    return valores_ajenos::Mensaje(d, QStringLiteral("el reporte los muestra sin los montos que no se pueden saber"));
}

// A client's code as the balances tell clients apart (Null is 0).
const QString kClave = QStringLiteral("ifnull(CAST(%1 AS INTEGER), 0)");
// Whether a source value is set (not 0, not Null).
const QString kSi = QStringLiteral("(CASE WHEN ifnull(CAST(%1 AS INTEGER), 0) <> 0 THEN 1 ELSE 0 END)");
// The order number column of an invoice: a blank when there is none.
const QString kPedido = QStringLiteral("(CASE WHEN %1 IS NULL THEN ' ' ELSE hv_cxc_ocho(%1) END)");

// One statement of a read, with its values.
struct PasoLectura {
    QString sql;
    QVariantList valores;
};

// Reads the rows of a receivables staging into temp.hv_cxc_crudas in one
// read transaction of the main file (TramoLectura): what `pasos` read is one
// state of the file, as SQLite gives one read; another station's save waits
// for it, with its notice, and does not fail. `primero` runs first in it
// (what the statements look up whole). The documents whose stored values
// are not what the program needs are described from that same state
// (DescriboAjenos). Once the read has ended the rows are numbered
// (`numero`, over the temporary tables alone) and the notice naming those
// documents in the rows' order, or nothing, is returned, to be shown then.
QString LeoEnUnaLectura(QSqlDatabase db, const QVector<PasoLectura>& pasos, const std::function<void()>& primero,
                        const std::function<void()>& numero, const AvanceStaging& latido) {
    AvanceSQLite s(db, latido);
    QHash<valores_ajenos::Documento, QStringList> descritos;
    {
        TramoLectura lectura(db);
        if (primero) primero();
        for (const PasoLectura& p : pasos) Ejecutar(db, p.sql, p.valores);
        descritos = DescriboAjenos(db);
        lectura.Termino();
    }
    numero();
    return AvisoAjenos(db, descritos);
}

// Numbers the rows of the group `grupo` the read left in
// temp.hv_cxc_crudas, in the order `orden` (of their O columns), after the
// rows numbered before, into temp.hv_cxc_filas. Returns the first number
// given less one.
int Numero(QSqlDatabase db, int grupo, const QString& orden) {
    const int antes = Cuantas(db);
    Ejecutar(db,
             QStringLiteral("INSERT INTO temp.hv_cxc_filas (Registro, %1) SELECT ? + row_number() OVER (ORDER BY %2), %1 "
                            "FROM temp.hv_cxc_crudas WHERE Grupo = ?")
                 .arg(kColumnasFila, orden),
             {antes, grupo});
    return antes;
}

}  // namespace

void PreparoCxCResumen(const QString& reporte, bool todas, int ambito, const AvanceStaging& avance, const QString& corrida) {
    QSqlDatabase db = ConexionConjunta();
    RegistroFunciones(db);
    const QDate hoy = Hoy();
    // The period is written on its own, in a write of the main file alone.
    PeriodoDeCorrida periodo(db, hoy);
    const QString hora = HoraDeStaging();
    CreoTemporal(db);
    QVariantList valores{int(Sesion.UltimoCodigo), int(Sesion.Respuesta)};
    valores << ValoresPeriodo(hoy);
    // Each row with the values it is ordered by; numbered once read.
    QVector<PasoLectura> pasos;
    pasos.push_back({
             QStringLiteral("INSERT INTO temp.hv_cxc_crudas (Grupo, O1, O2, O3, O4, Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, "
                            "CampoTexto03, CampoTexto04, CampoTexto05, Doble01, Doble02, Doble03, Doble05, AjenoTipo, AjenoCódigo) "
                            "SELECT 0, Cliente, Fecha, Tipo, Código, ?, Fecha, ?, %1, "
                            "hv_cxc_texto(NombreCliente), hv_cxc_texto(NombreVendedor), hv_cxc_ocho(Factura), hv_cxc_ocho(Control), "
                            "%2, %4, CASE WHEN NOT PagosAjenos THEN hv_cxc_doble(TotalAbonado) END, %5, %4, "
                            "CASE WHEN Ajeno THEN CASE Tipo WHEN 'ND' THEN 'D' ELSE 'F' END END, CASE WHEN Ajeno THEN Código END "
                            "FROM (%3)")
                 .arg(kSi.arg(QStringLiteral("Local")), kPedido.arg(QStringLiteral("CampoTextoAdic01")), DocumentosPeriodo(todas, ambito, false),
                      kDobleSabido.arg(QStringLiteral("TotalFactura")), kDobleSabido.arg(QStringLiteral("Total"))),
             valores});
    if (ambito != 3)
        pasos.push_back({
                 QStringLiteral("INSERT INTO temp.hv_cxc_crudas (Grupo, O1, O2, O3, Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, "
                                "CampoTexto03, CampoTexto04, CampoTexto05, Doble01, Doble02, Doble03, AjenoTipo, AjenoCódigo) "
                                "SELECT 1, a.Cliente, a.Fecha, a.Código, ?, a.Fecha, 1000000, 0, "
                                "hv_cxc_texto(c.Nombre), ' ', ' ', ' ', ' ', 0.0, 0.0, CASE WHEN %1 THEN -hv_cxc_doble(a.Monto) END, "
                                "CASE WHEN NOT (%1 AND %2) THEN 'P' END, CASE WHEN NOT (%1 AND %2) THEN a.Código END "
                                "FROM main.AbonoPrevioVenta a LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
                                "WHERE a.Abono = 0 AND (a.Monto > 0 OR NOT %1)%3")
                     .arg(Monto(QStringLiteral("a.Monto")), EsFecha(QStringLiteral("a.Fecha")), QString()),
                 {int(Sesion.UltimoCodigo)}});
    const QString aviso = LeoEnUnaLectura(db, pasos, {},
                                          [&] {
                                              Numero(db, 0, QStringLiteral("O1, O2, O3 DESC, O4"));
                                              Numero(db, 1, QStringLiteral("O1, O2, O3"));
                                          },
                                          avance);
    if (!aviso.isEmpty()) MsgBox(aviso);
    CopioFilas(db, reporte, TextoDia(kInicioCuentas), TextoDia(hoy), hora, avance, corrida);
    periodo.Hecho();
}

void PreparoCxCDetalle(const QString& reporte, bool todas, int ambito, bool aLaFecha, const QDate& hasta,
                       const AvanceStaging& avance, const QString& cliente, const QString& corrida) {
    QSqlDatabase db = ConexionConjunta();
    RegistroFunciones(db);
    const bool unCliente = !cliente.isEmpty();
    // The period is written on its own, in a write of the main file alone.
    PeriodoDeCorrida periodo(db, aLaFecha ? hasta : Hoy());
    const QString diaHasta = TextoDia(hasta);
    const QString diaSiguiente = TextoDia(hasta.addDays(1));
    const QString hora = HoraDeStaging();
    CreoTemporal(db);
    // Each row with the values it is ordered by; numbered once read.
    QVector<PasoLectura> pasos;

    // Documents with their payment lines (each document's by code; one row
    // when it has none): the document's total on its first row, the
    // payment on each row. At a date only the payments made up to it.
    QVariantList valores;
    const QString documentos =
        aLaFecha ? DocumentosALaFecha(todas, ambito, unCliente, hasta, valores) : DocumentosPeriodo(todas, ambito, unCliente);
    if (aLaFecha) valores << diaSiguiente << diaSiguiente;
    else valores = ValoresPeriodo(Hoy());
    // At a date, a payment whose date is not one is kept (without its amount if that is not one either).
    auto fechaPago = [&](const QString& alias) {
        return aLaFecha ? QStringLiteral(" AND (%1.Fecha < ? OR NOT %2)").arg(alias, EsFecha(alias + QStringLiteral(".Fecha"))) : QString();
    };
    const QString filas = QStringLiteral(
        "SELECT d.*, coalesce(pv.Código, pn.Código) AS PagoCódigo, "
        "       CASE WHEN pv.Código IS NOT NULL THEN pv.Fecha ELSE pn.Fecha END AS PagoFecha, "
        "       CASE WHEN pv.Código IS NOT NULL THEN pv.Cheque ELSE pn.Cheque END AS PagoCheque, "
        "       CASE WHEN pv.Código IS NOT NULL THEN pv.Banco ELSE pn.Banco END AS PagoBanco, "
        "       CASE WHEN pv.Código IS NOT NULL THEN CASE WHEN %4 AND %5 THEN hv_cxc_doble(pv.Monto) END "
        "            WHEN pn.Código IS NOT NULL THEN CASE WHEN %6 AND %7 THEN hv_cxc_doble(pn.Monto) END END AS PagoMonto, "
        "       row_number() OVER (PARTITION BY d.Tipo, d.ElCódigo ORDER BY coalesce(pv.Código, pn.Código)) AS Parte "
        "FROM (%1) d "
        "LEFT JOIN main.AbonosVenta pv ON d.Tipo <> 'ND' AND pv.Venta = d.ElCódigo%2 "
        "LEFT JOIN main.AbonoNotaDébitoVenta pn ON d.Tipo = 'ND' AND pn.Nota = d.ElCódigo%3")
        .arg(documentos, fechaPago(QStringLiteral("pv")),
             fechaPago(QStringLiteral("pn")), Monto(QStringLiteral("pv.Monto")), EsFecha(QStringLiteral("pv.Fecha")),
             Monto(QStringLiteral("pn.Monto")), EsFecha(QStringLiteral("pn.Fecha")));
    pasos.push_back({
             QStringLiteral(
                 "INSERT INTO temp.hv_cxc_crudas (Grupo, O1, O2, O3, O4, O5, Código, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, CampoTexto03, "
                 "CampoTexto04, CampoTexto05, CampoTexto06, CampoTextoEsp01, CampoTextoEsp02, CampoTextoEsp03, "
                 "Doble01, Doble02, Doble03, Doble04, Doble07, Clave, PasoA, PasoB, IncA, IncB, AjenoTipo, AjenoCódigo) "
                 "SELECT 0, Cliente, Fecha, Tipo, ElCódigo, PagoCódigo, ElCódigo, LaFecha, Cliente, %1, "
                 "hv_cxc_texto(NombreCliente), hv_cxc_texto(NombreVendedor), "
                 "hv_cxc_ocho(CASE WHEN Tipo = 'ND' THEN LaNota ELSE Factura END), hv_cxc_ocho(Control), "
                 "CASE Tipo WHEN 'V' THEN %2 WHEN 'ND' THEN hv_cxc_ocho(Factura) END, Tipo, "
                 "hv_cxc_texto(PagoFecha), hv_cxc_texto(PagoCheque), hv_cxc_texto(PagoBanco), "
                 "CASE WHEN Parte = 1 THEN %6 END, %3, %7, "
                 "CASE WHEN PagoCódigo IS NULL THEN 0.0 ELSE PagoMonto END, CASE WHEN PagoCódigo IS NOT NULL THEN 0.0 END, "
                 "%4, CASE WHEN Parte = 1 THEN %6 END, CASE WHEN PagoCódigo IS NOT NULL THEN -PagoMonto END, "
                 // A total or a payment that cannot be known leaves the client's balance unknown from there on.
                 "CASE WHEN Parte = 1 THEN TotalFactura IS NULL AND Ajeno END, "
                 "CASE WHEN PagoCódigo IS NOT NULL THEN PagoMonto IS NULL END, "
                 "CASE WHEN Ajeno AND Parte = 1 THEN CASE Tipo WHEN 'ND' THEN 'D' ELSE 'F' END END, "
                 "CASE WHEN Ajeno AND Parte = 1 THEN ElCódigo END "
                 "FROM (%5)")
                 .arg(kSi.arg(QStringLiteral("Local")), kPedido.arg(QStringLiteral("CampoTextoAdic01")),
                      aLaFecha ? QStringLiteral("CASE WHEN PagoCódigo IS NOT NULL THEN PagoMonto END")
                               : QStringLiteral("CASE WHEN NOT PagosAjenos THEN hv_cxc_doble(TotalAbonado) END"),
                      kClave.arg(QStringLiteral("Cliente")), filas,
                      QStringLiteral("CASE WHEN TotalFactura IS NULL AND Ajeno THEN NULL ELSE hv_cxc_doble(TotalFactura) END"),
                      aLaFecha ? QStringLiteral("hv_cxc_doble(Total)") : kDobleSabido.arg(QStringLiteral("Total"))),
             valores});

    // Prior payments: their amount in Doble02 and Doble07, none in the
    // payment column (Doble04), lowering the client's balance. Their
    // document text is the word alone: leading blanks would push it past the
    // document column's edge, where the print cuts it ("Abo…"). At a date the
    // index of the day of assignment reads those still unassigned then.
    if (ambito != 3) {
        // At a date its days are read by the shared day reader, as the documents'.
        const QString fecha = aLaFecha ? FechaLeida(QStringLiteral("a.Fecha")) : QStringLiteral("a.Fecha");
        const QString montoValido = Monto(QStringLiteral("a.Monto"));
        const QString fechaValida = aLaFecha ? QStringLiteral("(%1 IS NOT NULL)").arg(DiaSQL(QStringLiteral("a.Fecha")))
                                             : EsFecha(QStringLiteral("a.Fecha"));
        // At a date: received up to it and not assigned by then. One assigned
        // on the date itself is not pending: the payments booked from it are
        // dated that day and already lower the documents' balances. The
        // remainder of a prior payment assigned in part carries that prior
        // payment's date but is no money received: it is pending only from
        // the day it was split off (the day the prior payment it names, of
        // the same client and written before it, was assigned); before that
        // day the whole prior payment is.
        QVariantList v{kDocumentoAbonoPrevio};
        QString condicion = QStringLiteral("a.Abono = 0");
        if (aLaFecha) {
            const QString& inicioResto = TablaAbonoPrevioVenta::kInicioResto;
            v << diaSiguiente;
            const QString asignado = VacioODesde(QStringLiteral("a"), QStringLiteral("main.AbonoPrevioVenta"), QStringLiteral("FechaAsignación"),
                                                 hasta.addDays(1), v);
            v << int(inicioResto.size()) << inicioResto << int(inicioResto.size() + 1) << diaSiguiente;
            condicion = QStringLiteral(
                            "%1 AND %2 AND NOT EXISTS (SELECT 1 FROM main.AbonoPrevioVenta o WHERE substr(a.Descripción, 1, ?) = ? "
                            "AND o.Código = CAST(substr(a.Descripción, ?) AS INTEGER) AND o.Cliente = a.Cliente AND o.Código < a.Código "
                            "AND (o.FechaAsignación IS NULL OR ifnull(%3 >= ?, 1)))")
                            .arg(DiaHasta(QStringLiteral("a.Fecha")), asignado, DiaSQL(QStringLiteral("o.FechaAsignación")));
        }
        condicion += DelCliente(unCliente, QStringLiteral("a.Cliente"));
        // Its Código is 1000000 and its number, given once read.
        pasos.push_back({
                 QStringLiteral("INSERT INTO temp.hv_cxc_crudas (Grupo, O1, O2, O3, Fecha, Cuenta, Lógico, CampoTexto01, CampoTexto02, "
                                "CampoTexto03, CampoTexto04, CampoTexto05, CampoTexto06, Doble01, Doble02, Doble03, Doble04, Doble07, "
                                "Clave, PasoB, IncB, AjenoTipo, AjenoCódigo) "
                                "SELECT 1, O1, O2, O3, Fecha, Cliente, 1, hv_cxc_texto(Nombre), ' ', ?, ' ', "
                                "'Previo' || CASE WHEN CAST(Código AS INTEGER) < 0 THEN CAST(Código AS INTEGER) "
                                "                 ELSE ' ' || CAST(Código AS INTEGER) END, "
                                "'ZZ', 0.0, Monto, 0.0, 0.0, Monto, %1, -Monto, Monto IS NULL, "
                                "CASE WHEN Ajeno THEN 'P' END, CASE WHEN Ajeno THEN Código END "
                                "FROM (SELECT a.Cliente AS O1, %5 AS O2, a.Código AS O3, %5 AS Fecha, a.Cliente, "
                                "             a.Código, c.Nombre, CASE WHEN %3 THEN hv_cxc_doble(a.Monto) END AS Monto, "
                                "             NOT (%3 AND %4) AS Ajeno "
                                "      FROM main.AbonoPrevioVenta a LEFT JOIN main.Clientes c ON c.Código = a.Cliente "
                                "      WHERE %2 AND (a.Monto > 0 OR NOT %3))")
                     .arg(kClave.arg(QStringLiteral("Cliente")), condicion, montoValido, fechaValida, fecha),
                 v});
    }
    const QString aviso = LeoEnUnaLectura(
        db, pasos,
        [&] {
            if (unCliente) ClientesDelNombre(db, cliente);
        },
        [&] {
            Numero(db, 0, QStringLiteral("O1, O2, O3 DESC, O4, O5"));
            if (ambito != 3) {
                const int documentos = Numero(db, 1, QStringLiteral("O1, O2, O3"));
                Ejecutar(db, QStringLiteral("UPDATE temp.hv_cxc_filas SET Código = 1000000 + Registro WHERE Registro > ?"), {documentos});
            }
        },
        avance);
    std::optional<AvanceSQLite> construccion(std::in_place, db, avance);

    // Running balances, client by client in row order: a document's total,
    // then its payment; a prior payment lowers what the client's documents
    // left. Summed in whole cents, so a long run of amounts does not drift.
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_saldos"));
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_cxc_saldos (Registro INTEGER PRIMARY KEY, Antes, Después)"));
    Ejecutar(db, QStringLiteral("INSERT INTO temp.hv_cxc_saldos (Registro, Antes, Después) "
                                "SELECT Registro, max(CASE WHEN Paso = 0 AND NOT Incierto THEN Saldo END) / 100.0, "
                                "       max(CASE WHEN Paso = 1 AND NOT Incierto THEN Saldo END) / 100.0 "
                                "FROM (SELECT f.Registro, p.Paso, "
                                "             sum(CAST(round(CASE p.Paso WHEN 0 THEN f.PasoA ELSE f.PasoB END * 100) AS INTEGER)) "
                                "                 OVER (PARTITION BY f.Clave ORDER BY f.Registro, p.Paso ROWS UNBOUNDED PRECEDING) AS Saldo, "
                                "             ifnull(max(CASE p.Paso WHEN 0 THEN f.IncA ELSE f.IncB END) "
                                "                 OVER (PARTITION BY f.Clave ORDER BY f.Registro, p.Paso ROWS UNBOUNDED PRECEDING), 0) AS Incierto "
                                "      FROM temp.hv_cxc_filas f, (SELECT 0 AS Paso UNION ALL SELECT 1) p) "
                                "GROUP BY Registro"));
    Ejecutar(db, QStringLiteral("UPDATE temp.hv_cxc_filas SET "
                                "Doble06 = (SELECT CASE WHEN hv_cxc_filas.CampoTexto06 = 'ZZ' THEN s.Después ELSE s.Antes END "
                                "           FROM temp.hv_cxc_saldos s WHERE s.Registro = hv_cxc_filas.Registro), "
                                "Doble05 = CASE WHEN CampoTexto06 <> 'ZZ' AND IncB IS NOT NULL "
                                "               THEN (SELECT s.Después FROM temp.hv_cxc_saldos s WHERE s.Registro = hv_cxc_filas.Registro) END"));

    construccion.reset();
    if (!aviso.isEmpty()) MsgBox(aviso);
    CopioFilas(db, reporte, TextoDia(kInicioCuentas), diaHasta, hora, avance, corrida);
    periodo.Hecho();
}
