#include "Banco.h"

#include "core/BaseDatos.h"
#include "core/Esquema.h"
#include "core/PasosEsquema.h"
#include "core/Sesion.h"
#include "platform/Espera.h"
#include "platform/Mensajes.h"
#include "platform/Modal.h"
#include "platform/Reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

std::unique_ptr<QTemporaryDir> g_copia;
QString g_datos;
QDateTime g_ahora;

// The messages the program shows are kept, not shown; questions get Yes.
class MensajesBanco : public ServicioMensajes {
public:
    void Mostrar(const QString& texto, const QString&) override { mostrados << texto; }
    int Preguntar(const QString& texto, const QString&) override {
        mostrados << texto;
        return vbYes;
    }
    QStringList mostrados;
};
MensajesBanco g_mensajes;

}  // namespace

[[noreturn]] void FallaBanco(const QString& texto) {
    QTextStream(stderr) << texto << "\n";
    std::exit(1);
}

void PreparoEntorno(const QString& carpetaDatos, const QString& carpetaPlantillas) {
    g_datos = carpetaDatos;
    g_copia = std::make_unique<QTemporaryDir>();
    if (!g_copia->isValid()) FallaBanco(QStringLiteral("No se pudo crear la carpeta de trabajo."));
    const QDir origen(carpetaDatos), destino(g_copia->path());
    for (BD bd : {BD::Principal, BD::Módulo, BD::Auditoría, BD::Temporal}) {
        const QString f = NombreArchivo(bd);
        if (!QFile::copy(origen.filePath(f), destino.filePath(f)))
            FallaBanco(QStringLiteral("No se pudo copiar \"%1\" de %2 (¿se generaron los datos?).").arg(f, carpetaDatos));
    }
    const QDir plantillas(carpetaPlantillas);
    for (const QString& f : plantillas.entryList(QDir::Files)) QFile::copy(plantillas.filePath(f), destino.filePath(f));

    CerrarConexiones();
    Sesión = EstadoSesión{};
    FijoRutas(g_copia->path());
    Sesión.UsuarioActual = 1;
    Sesión.PuedePesarManual = Sesión.PuedeFacturarLocal = Sesión.PuedeAnularPedidoPesado = Sesión.PuedeAnularPedidoFacturado =
        Sesión.PuedeReactivarPedidos = Sesión.PuedeVerOperLocales = Sesión.PuedeCobrar = Sesión.PuedeImprimirLocales =
            Sesión.PuedeVerLocalesMonitor = true;
    FijarEscalaEspera(0);
    FijarServicioMensajes(&g_mensajes);
    // No measured operation opens a modal window; one that did would be cancelled.
    FijarManejadorModal([](QDialog&) { return 0; });

    // "Now" is the moment the data stops: a minute after the last order.
    g_ahora = MomentoDeTexto(QString::fromStdString(SqlDesnudo::Módulo().Texto("SELECT max(ElaboradoEl) FROM PedidoCliente"))).addSecs(60);
    if (!g_ahora.isValid()) FallaBanco(QStringLiteral("Los datos no tienen pedidos."));
    const QDateTime ahora = g_ahora;
    FijarReloj([ahora] { return ahora; });

    // The files as the program opens them: the layout steps they lack first.
    PongoAlDíaEsquema();
    for (const QString& m : MensajesMostrados()) QTextStream(stderr) << m << "\n";
}

QString CarpetaTrabajo() { return g_copia ? g_copia->path() : QString(); }
QString CarpetaDatos() { return g_datos; }
QDateTime AhoraDatos() { return g_ahora; }

QStringList MensajesMostrados() {
    QStringList r = g_mensajes.mostrados;
    g_mensajes.mostrados.clear();
    return r;
}

// ------------------------------------------------------------------ bare SQL

SqlDesnudo::SqlDesnudo(const QString& ruta, const QString& adjunta) {
    const QByteArray r = ruta.toUtf8();
    if (sqlite3_open_v2(r.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        FallaBanco(QStringLiteral("No se pudo abrir %1").arg(ruta));
    sqlite3_busy_timeout(db_, 5000);
    if (!adjunta.isEmpty()) Ejecutar("ATTACH DATABASE ? AS modulo", {adjunta});
}

SqlDesnudo::~SqlDesnudo() { sqlite3_close(db_); }

SqlDesnudo& SqlDesnudo::Conjunta() {
    static SqlDesnudo s(Sesión.RutaBDPrincipal, Sesión.RutaBDMódulo);
    return s;
}
SqlDesnudo& SqlDesnudo::Módulo() {
    static SqlDesnudo s(Sesión.RutaBDMódulo);
    return s;
}
SqlDesnudo& SqlDesnudo::Principal() {
    static SqlDesnudo s(Sesión.RutaBDPrincipal);
    return s;
}

namespace {

sqlite3_stmt* Preparo(sqlite3* db, const std::string& sql, const std::vector<ValorSQL>& valores) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        FallaBanco(QStringLiteral("SQL: %1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromStdString(sql)));
    int i = 0;
    for (const ValorSQL& v : valores) {
        ++i;
        switch (v.k) {
        case ValorSQL::K::Nulo: sqlite3_bind_null(st, i); break;
        case ValorSQL::K::Entero: sqlite3_bind_int64(st, i, v.i); break;
        case ValorSQL::K::Real: sqlite3_bind_double(st, i, v.d); break;
        case ValorSQL::K::Texto: sqlite3_bind_text(st, i, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
        }
    }
    return st;
}

volatile long long g_sumidero = 0;

}  // namespace

long long SqlDesnudo::Leer(const std::string& sql, std::initializer_list<ValorSQL> valores) {
    return Leer(sql, std::vector<ValorSQL>(valores));
}

long long SqlDesnudo::Leer(const std::string& sql, const std::vector<ValorSQL>& valores) {
    sqlite3_stmt* st = Preparo(db_, sql, valores);
    long long filas = 0, suma = 0;
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) {
        ++filas;
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: suma += sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: suma += static_cast<long long>(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT: {
                const unsigned char* t = sqlite3_column_text(st, c);
                suma += sqlite3_column_bytes(st, c) + (t ? t[0] : 0);
                break;
            }
            default: break;
            }
        }
    }
    if (r != SQLITE_DONE) FallaBanco(QStringLiteral("SQL: %1").arg(QString::fromUtf8(sqlite3_errmsg(db_))));
    sqlite3_finalize(st);
    g_sumidero = g_sumidero + suma;
    return filas;
}

long long SqlDesnudo::Ejecutar(const std::string& sql, std::initializer_list<ValorSQL> valores) {
    if (valores.size() == 0 && sql.find(';') != std::string::npos) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString e = QString::fromUtf8(error ? error : "?");
            sqlite3_free(error);
            FallaBanco(QStringLiteral("SQL: %1\n%2").arg(e, QString::fromStdString(sql)));
        }
        return sqlite3_changes(db_);
    }
    sqlite3_stmt* st = Preparo(db_, sql, std::vector<ValorSQL>(valores));
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (r != SQLITE_DONE) FallaBanco(QStringLiteral("SQL: %1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db_)), QString::fromStdString(sql)));
    sqlite3_finalize(st);
    return sqlite3_changes(db_);
}

std::string SqlDesnudo::Texto(const std::string& sql, std::initializer_list<ValorSQL> valores) {
    sqlite3_stmt* st = Preparo(db_, sql, std::vector<ValorSQL>(valores));
    std::string t;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return t;
}

long long SqlDesnudo::Número(const std::string& sql, std::initializer_list<ValorSQL> valores) {
    sqlite3_stmt* st = Preparo(db_, sql, std::vector<ValorSQL>(valores));
    long long n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// ------------------------------------------------------------------ pairs and report

namespace {

struct Operación {
    std::string nombre, nota;
    bool conSql = true;
    double límiteMs = kLímiteLista;
};
std::vector<Operación>& Operaciones() {
    static std::vector<Operación> v;
    return v;
}

struct Resultado {
    double ms = -1;
    long long filas = -1;
    double picoMb = -1;
    std::string error;
};

// The process's peak memory (resident set): reset before a benchmark, read
// after it, so each row shows the most its own calls held at once.
void ReinicioPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double PicoMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

const char* const kPrograma = "|programa";
const char* const kSQL = "|SQL";

void Registro(const std::string& nombre, Lado lado) {
    benchmark::RegisterBenchmark(nombre.c_str(), [lado](benchmark::State& st) {
        long long filas = 0;
        ReinicioPico();
        try {
            for (auto _ : st) {
                if (lado.antes) {
                    st.PauseTiming();
                    lado.antes();
                    st.ResumeTiming();
                }
                filas = lado.medir();
                if (lado.después) {
                    st.PauseTiming();
                    lado.después();
                    st.ResumeTiming();
                }
            }
        } catch (const ErrorBD& e) {
            st.SkipWithError(e.Descripción().toStdString().c_str());
            return;
        } catch (const std::exception& e) {
            st.SkipWithError(e.what());
            return;
        }
        const QStringList mensajes = MensajesMostrados();
        if (!mensajes.isEmpty()) {
            st.SkipWithError(("mensaje: " + mensajes.join(QStringLiteral(" / ")).toStdString()).c_str());
            return;
        }
        st.counters["filas"] = static_cast<double>(filas);
        st.counters["pico_mb"] = PicoMB();
    })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
}

std::string Número(double ms) {
    char b[32];
    if (ms < 0) return "-";
    std::snprintf(b, sizeof b, ms < 10 ? "%.2f" : ms < 100 ? "%.1f" : "%.0f", ms);
    return b;
}

// What the measurements showed when the benchmarks were written, and what
// was done about it; printed under every table.
const char* const kHallazgos = R"(
## Findings

Measured while these benchmarks were written and the program was made faster; the table above is from the latest
run. Each change kept what the windows show and what the stagings store: the stagings and views that were rewritten
were checked row by row (every column, its storage class and value) against the old code on the five-year files.

- **Indexes.** Invoicing looked for the next free invoice number and checked the control number by scanning all
  330,000 invoices; the main file now has `Ventas_Factura` and `Ventas_Control` (one invoicing: about 90 ms of CPU
  to 6 ms); taking the next free ticket number scanned all 743,000 tickets, and the tickets and receptions are now
  indexed by number (weighing a bulk line: 58 ms to about 1.3 ms). Indexes and views are made when a file is created: files made before keep the old ones (there is no
  revision step), so their invoicing, debit-note list and sales ledger stay as slow as they were.
- **Query shapes** (each in its own commit):
  - the order lists write `+P.Local`, so SQLite walks the date index of the period instead of the partial index on
    series and number, which took it through all 300,000 active orders (about 100 ms for 138 rows, in the bare SQL too);
  - the order picker and the printing list bind one lower date bound, the later of the range start and the expiry
    day, and sum the lines of the listed orders by the line index;
  - opening an order for weighing reads the order with its driver, vehicle and client, and its lines with their
    products, in three joined statements instead of seven on two connections;
  - the pick dialog's search condition is marked `unlikely(...)`: SQLite scans the clients and sorts the few matches
    instead of walking the name index over all of them (same rows, same order);
  - the period report stagings select orders by the period's dates and start the dispatch from the period's tickets.
- **A view on the right of a LEFT JOIN is built whole.** "Consulta NotaDébitoVenta" joined the invoice through
  "Consulta VentasAct", so every read of a debit note built all 330,000 invoices; the sales ledger's credit-note part
  did the same. Both now join `Ventas` and `Clientes` directly: a month of the sales ledger's saved query went from
  2.7 s to 0.18 s of bare SQL, the debit-note list about 250 times faster.
- **Records per row.** Qt's SQLite driver copies each row into a `QSqlRecord` of `QVariant`s and lists then looked
  columns up by name. The lists now read by column position without a record per row (`RecorroFilas`): the order
  lists, the invoice print list, the reception and production registers, the scale monitor (one statement with
  its names joined, instead of nine reads), the price adjuster and the users editor's list. The data control of the
  master-data windows reads its rows straight from SQLite on the connection's handle and makes each cell once, with
  the values and types the driver gives (unusual bindings still go through the driver).
- **Texts written directly.** Dates are read and written digit by digit; the time of day of a stored moment is read
  from its digits (`HoraDeTexto`: the local date-time conversion re-read the time-zone file on every call, a third of
  the production register); whole weights print as integers; codes and names that repeat down a list are formatted
  once. The registers fill their grids at once instead of inserting one row at a time (a year of productions: 520 ms
  to 17 ms on the bare grid).
- **Names.** The Spanish collation decides a pair at the first differing byte when both bytes are plain ASCII (half
  of the client list's time); the case-blind LIKE compares stored bytes when the pattern is ASCII and no character of
  the text folds into ASCII, tries a '%' only where the next literal stands, and folds other texts one character at a
  time into a buffer. Tables of malformed UTF-8, combining marks and folding characters check both against the old way.
- **The grid viewer pages by the key.** A source in the order of the table's integer key reads each page by the key
  of the page beside it, or counts from the nearer end, instead of LIMIT/OFFSET from the start. A sorted source still
  pages by OFFSET.
- **Report stagings are set operations.** The period stagings (orders, dispatch, receptions) are one
  `INSERT ... SELECT` each; the receivables stagings (25, 26, 29, 31) build their rows with two `INSERT ... SELECT`
  into a temporary table, running balances by a window sum in whole cents, and copy them in batches. The program's
  texts (document numbers, eight-digit numbers, plain numbers) come from SQL functions that call the program's own
  formatting. The receivables stagings no longer read "Reporte Cuentas por Cobrar por Período", which computes each
  invoice's totals several times per row (4.7 s in bare SQL); they sum each invoice's lines and payments once. A year
  of orders staged went from about 13 s to about 1 s at the same load.
- **Reading the ledger.** The receivables ledger reads the totals and payment lines of all the client's documents in
  one statement per kind (a bound JSON list of codes), not one per document: the biggest client with paid documents
  from 1.3 s to under 0.1 s. A payment posting reads its documents' state and payment lines the same way.
- **Rendering.** Each font is made once per painting run and set only when it changes; a text's width and its cut
  ("...") form are kept per font and width; fields are found by position and number formats worked out once: about
  20-30 % less for a month of the period reports, pages pixel-identical. Most of what is left is Qt painting each page
  into the PDF and compressing it.
- **Pages when they are needed.** The report engine read every column of every row into a `QSqlRecord`, laid out and
  painted every page before the preview opened (a year of report 8: about 30 s and 750-790 MB). It now reads only the
  fields its template shows, straight from SQLite into plain values, each repeated text converted and held once; places
  every band in one cheap pass that finds the page breaks and the page count; and makes a page's texts only when the
  page is shown, printed or written. The preview lays out and paints the page on screen only, so its first page does not
  wait for the others, and printing and PDF go page by page with a progress window and "Cancelar". A one-line text's
  layout is kept per font and drawn again exactly as `QPainter::drawText` draws it (checked pixel for pixel), so
  repeated names, dates and zeros are shaped once. Qt's PDF writer frees a buffer of megabytes after compressing each
  page, which glibc handed back to the system and faulted in again on the next page; the engine keeps that memory in
  the process while it writes (a quarter less time for a long PDF).
- **Peak memory** of every report run, the year-long ones included, stays between 140 and 195 MB; most of it is the
  benchmark process itself (Qt, fonts, SQLite's caches and what the runs before it left in the heap), since the peak is
  reset to the resident set at the start of each row, not to zero (a staging run alone in a fresh process peaks at
  about 55 MB).
- **Long work shows progress.** Report stagings tick every 200 rows while SQLite builds them (a count first gives the
  total); the sales-ledger workbook reads its saved query in a worker thread on a read-only connection of its own and
  converts and writes in batches; the report dialog covers itself with its bar and keeps painting. The ledger and the
  scale monitor already did.
- **Writes** (the dispatch weighing, invoicing, a payment, the assignment booking, each staging) are one committed
  transaction each; the commit's syncs to disk (journal mode DELETE) are most of their time on both sides, so their
  ratios sit around 1 and vary with the disk. Invoicing commits across two files (the invoice and the order's links),
  which SQLite does with a super-journal and more syncs. The assignment proposal reads nothing from the files (it works
  on the ledger already loaded), so its ratio is far below 1.
- **Not measured:** the invoice review window has no loading logic of its own: nothing in the program fills it.
- **Why each miss misses** (the latest table, on a quiet machine; single times of a few milliseconds still move by
  10-20 % between runs, so a ratio near 2 can fall on either side):
  - the reception register (2.0 to 2.4×, 2 to 16 ms), the scale monitor of a day (2.05×, under 1 ms) and the users
    editor's opening (2.07×, 0.18 ms): what is left is Qt's driver turning every column
    of every row into a `QVariant` and a UTF-16 text, and the 22 texts of each grid row, against a bare reader that
    reads UTF-8 bytes and keeps nothing (on the sub-millisecond ones, also preparing the statement). Reading the rows
    through SQLite's own interface, as the data control of the master-data windows now does, would take them under 2×;
  - the order sheet rendered to PDF (about 12 ms against 2 ms of staging and reading): painting one page into a PDF
    file, with its fonts embedded and the page compressed, has no SQL twin; it is far under its target;
  - the sales-ledger workbook (about 156 ms against 39 ms): the program also writes the workbook file (the rows
    converted and zipped into an `.xlsx`), which the bare SQL does not; its saved query alone is as fast as the bare one;
  - the receivables summary and detail (25, 26) over every client (2.1 to 2.2 s, as fast as their bare SQL): to know
    which invoices are still open, SQLite sums the 600,000 invoice lines and 410,000 payment lines of five years. Going
    lower needs each invoice's total and paid amount stored with it and kept by the invoicing and payment writes
    (a change of the files' layout);
  - the rows of the report engine (first page shown, PDF written, rendering to PDF) were measured on a busy machine
    (load average about 30 on 8 threads, other builds running), where the stagings themselves took 1.5 to 2 times
    their quiet times above; read them against the staging rows measured in the same run;
  - the first page of a year of report 3 or 8 (about 3.6 s at that load): the staging alone takes most of it (see its
    row); reading the year's 120,000 rows, placing them and laying out the first page add about 1 s at that load.
    On a quiet machine the staging is 1.2 to 1.5 s, so the first page shows at about 2 s. Going clearly lower needs a
    staging that does not rewrite the year's rows on every run (the engine reading the period straight from the
    orders and tickets), a change of what the templates' source is;
  - the first page of the receivables summary and detail (25, 26) over every client: their staging alone is over
    2 s (see above: the open invoices are found by summing five years of lines and payments);
  - every PDF of a month, a year or every client: Qt's PDF writer. A page costs about 3 ms, most of it inside Qt
    (each glyph written with its own position, each page's stream compressed with zlib; neither can be switched off
    through `QPdfWriter`); a year of report 8 is about 4,900 pages. Reaching 5 s would take writing stretches of the
    report in parallel into separate files and joining them, or a PDF writer that places whole words; the preview
    does not need it (its first page is there at once and later pages are made when asked).
)";

class ReporteBanco : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    ReporteBanco(QString tabla, QString datos)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular), tabla_(std::move(tabla)), datos_(std::move(datos)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With repetitions the median stands for the benchmark; without, its one run.
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!mediana && r.run_type != Run::RT_Iteration) continue;
            if (!mediana && medianas_.count(r.run_name.function_name)) continue;
            if (mediana) medianas_.insert(r.run_name.function_name);
            Resultado& x = resultados_[r.run_name.function_name];
            if (r.error_occurred) {
                x.error = r.error_message;
                continue;
            }
            x.ms = r.GetAdjustedRealTime();
            auto f = r.counters.find("filas");
            if (f != r.counters.end()) x.filas = static_cast<long long>(f->second.value);
            auto m = r.counters.find("pico_mb");
            if (m != r.counters.end()) x.picoMb = m->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        QString md;
        QTextStream t(&md);
        t << "| Operation | Rows | Program (ms) | Bare SQL (ms) | Ratio | Target (ms) | Under target | Within 2× SQL | Peak memory (MB) |\n"
          << "|---|---:|---:|---:|---:|---:|:-:|:-:|---:|\n";
        QTextStream out(stdout);
        out << "\nRazón programa / SQL:\n";
        int corridas = 0;
        for (const Operación& o : Operaciones()) {
            const auto p = resultados_.find(o.nombre + kPrograma);
            if (p == resultados_.end()) continue;  // filtered out
            ++corridas;
            const Resultado& rp = p->second;
            const Resultado rs = o.conSql ? resultados_[o.nombre + kSQL] : Resultado{};
            const QString nombre = QString::fromStdString(o.nombre);
            if (!rp.error.empty() || !rs.error.empty()) {
                const std::string e = !rp.error.empty() ? rp.error : rs.error;
                t << "| " << nombre << " | | | | | | failed: " << QString::fromStdString(e) << " | | |\n";
                out << "  " << nombre << ": falló: " << QString::fromStdString(e) << "\n";
                continue;
            }
            const bool hayRazón = o.conSql && rs.ms > 0;
            const double razón = hayRazón ? rp.ms / rs.ms : 0;
            char rz[32];
            std::snprintf(rz, sizeof rz, "%.2f", razón);
            t << "| " << nombre << " | " << rp.filas << " | " << QString::fromStdString(Número(rp.ms)) << " | "
              << QString::fromStdString(o.conSql ? Número(rs.ms) : std::string("-")) << " | " << (hayRazón ? rz : "-") << " | "
              << QString::number(o.límiteMs) << " | " << (rp.ms < o.límiteMs ? "yes" : "**no**") << " | " << (!hayRazón ? "-" : razón <= 2.0 ? "yes" : "**no**") << " | "
              << (rp.picoMb < 0 ? QStringLiteral("-") : QString::number(qRound(rp.picoMb))) << " |\n";
            out << "  " << nombre << ": " << QString::fromStdString(Número(rp.ms)) << " ms";
            if (hayRazón) out << " / " << QString::fromStdString(Número(rs.ms)) << " ms = " << rz;
            out << "\n";
        }
        t << "\n";
        for (const Operación& o : Operaciones())
            if (resultados_.count(o.nombre + kPrograma)) t << "- **" << QString::fromStdString(o.nombre) << "**: " << QString::fromStdString(o.nota) << "\n";
        out.flush();
        if (tabla_.isEmpty() || corridas == 0) return;
        QFile f(tabla_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream(stderr) << "No se pudo escribir " << tabla_ << "\n";
            return;
        }
        QTextStream md2(&f);
        md2 << Encabezado() << md << QString::fromUtf8(kHallazgos);
    }

private:
    static QString Carga() {
        QFile f(QStringLiteral("/proc/loadavg"));
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
        return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
    }
    QString Encabezado() const {
        QString r;
        QTextStream t(&r);
        SqlDesnudo& m = SqlDesnudo::Conjunta();
        auto n = [&](const char* tabla) { return QString::number(m.Número(std::string("SELECT count(*) FROM ") + tabla)); };
        QString cpu;
        QFile info(QStringLiteral("/proc/cpuinfo"));
        if (info.open(QIODevice::ReadOnly))
            for (const QByteArray& l : info.readAll().split('\n'))
                if (l.startsWith("model name")) {
                    cpu = QString::fromUtf8(l.mid(l.indexOf(':') + 1)).trimmed();
                    break;
                }
        t << "# Benchmarks over five-year data\n\n"
          << "Written by `bash scripts/medir` (see the README) on " << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
          << ". Machine: " << (cpu.isEmpty() ? QSysInfo::currentCpuArchitecture() : cpu) << ", " << QThread::idealThreadCount()
          << " threads; " << QSysInfo::prettyProductName() << "; SQLite " << sqlite3_libversion() << "; Release build; "
          << "load average " << Carga() << " when the run ended (other programs share the machine; times grow with it, ratios less so).\n\n"
          << "Data (`build-bench/bench/generar-datos`, fixed seed): " << n("modulo.PedidoCliente") << " orders with "
          << n("modulo.PedidoClienteDetalle") << " lines, " << n("modulo.TicketRomana") << " scale tickets, " << n("modulo.Recepciones")
          << " receptions, " << n("Ventas") << " invoice rows with " << n("VentasDetalles") << " lines, " << n("AbonosVenta")
          << " payment lines, " << n("modulo.Producción") << " production records, " << n("Clientes") << " clients, " << n("modulo.Choferes") << " drivers, " << n("modulo.Vehículos")
          << " vehicles, " << n("Productos") << " products. The program's clock stands at "
          << AhoraDatos().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << ", when the data stops.\n\n"
          << "Each time is the wall time of one call, measured by Google Benchmark: the mean over at least half a second of "
             "repeated calls, repeated three times with the program and bare-SQL runs interleaved at random, and the median of "
             "the three taken. The files are a working copy, which the operating system holds in its cache after the first call. "
             "\"Program\" calls the program's own function (the one the window calls, without widgets); \"Bare SQL\" runs, "
             "on a raw SQLite connection, the statements that give the same rows or make the same writes, reading every "
             "column of every row. The ratio is program / bare SQL. Peak memory is the benchmark process's largest resident "
             "set while the program's calls of that row ran (reset before each row; the libraries and SQLite's caches "
             "included).\n\n";
        return r;
    }

    QString tabla_, datos_;
    std::map<std::string, Resultado> resultados_;
    std::set<std::string> medianas_;
};

}  // namespace

void Par(const std::string& operación, Lado programa, Lado sql, const std::string& nota, double límiteMs) {
    Operaciones().push_back({operación, nota, true, límiteMs});
    Registro(operación + kPrograma, std::move(programa));
    Registro(operación + kSQL, std::move(sql));
}

void Solo(const std::string& operación, Lado programa, const std::string& nota, double límiteMs) {
    Operaciones().push_back({operación, nota, false, límiteMs});
    Registro(operación + kPrograma, std::move(programa));
}

int CorroBancos(int argc, char** argv, const QString& tabla, const QString& carpetaDatos) {
    benchmark::Initialize(&argc, argv);
    ReporteBanco reporte(tabla, carpetaDatos);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}
