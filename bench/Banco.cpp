#include "Banco.h"

#include "core/BaseDatos.h"
#include "core/Esquema.h"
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
}

QString CarpetaTrabajo() { return g_copia ? g_copia->path() : QString(); }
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
    std::string error;
};

const char* const kPrograma = "|programa";
const char* const kSQL = "|SQL";

void Registro(const std::string& nombre, Lado lado) {
    benchmark::RegisterBenchmark(nombre.c_str(), [lado](benchmark::State& st) {
        long long filas = 0;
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

Measured when these benchmarks were written; the table above is from the latest run.

- **No index is missing.** EXPLAIN QUERY PLAN shows every list statement, the program's and the bare one alike, on a
  range of the date index (`PedidoCliente_Fecha`), key lookups of clients and products, and the order index of the lines.
- **Three query shapes were changed** (each in its own commit):
  - the order picker and the order-printing list now bind one lower date bound, the later of the range start and the
    expiry day. With two lower bounds SQLite walked the date index from the user's start, a year of orders for a
    one-year range, to list the last five days: the picker's mode 1 over a year went from 8.4 ms to 2.6 ms, its
    mode 4 from 5.6 ms to 2.0 ms, the printing list over a year from 11 ms to 6 ms;
  - the order picker sums the lines of the orders it lists, by the line index, instead of grouping every order whose
    code lies between the lowest and highest listed ones (in mode 4 that is four days of orders to list twenty):
    mode 1 over a year went on from 2.6 ms to 1.7 ms, mode 4 from 2.0 ms to 0.5 ms;
  - opening the dispatch weighing reads the code and name of the order's products, not the whole product table:
    1.5 ms to 0.3 ms.
- **Records per row.** Qt's SQLite driver copies each row into a `QSqlRecord` of `QVariant`s (`Filas` in
  `core/BaseDatos.cpp`), and lists then look columns up by name: several µs a row over the bare reader. Lists now
  being converted read through `RecorroFilas` (`core/RecorridoFilas.h`), by column position without a record per row:
  the invoice print list, the production register, the scale monitor's tickets. The order lists, the reception
  register and the receivables ledger still build records; that is most of what keeps them above 2×.
- **Dates are read digit by digit.** `DíaDeTexto` and `MomentoDeTexto` read "yyyy-MM-dd[ HH:mm:ss]" directly (any
  other shape still goes to Qt's parser); `QDate::fromString` had been 13 % of the order-status list.
- **The grid viewer pages by the key.** A source whose rows come in the order of the table's integer key (no sort,
  no ORDER BY) reads each page by the key of the page beside it, or counts from the nearer end, instead of
  LIMIT/OFFSET from the start: the last screen of 743,000 tickets went from about 15× to under 2×. A sorted source
  still pages by OFFSET (it would need the sort key of each page's last row).
- **A view on the right of a LEFT JOIN is materialized whole.** "Consulta NotaDébitoVenta" joined the invoice
  through "Consulta VentasAct", so every read of a debit note materialized all 330,000 invoices (5 to 10 s for the
  debit-note list, and part of every ledger load). The view now joins `Ventas`, `Clientes` and `Vendedor` directly:
  the same rows and values (checked row by row on the five-year files), about 250 times faster.
- **The scale monitor read whole master tables** (10,000 clients, drivers and vehicles) on every refresh; it now
  reads only the rows its period's tickets name. A day's refresh went from about 110× to a few times its bare SQL.
- **Report stagings are row by row.** Each staged row is built in C++ from records of the period's documents and
  lookup tables read whole; the writer now reuses one prepared INSERT per column set instead of preparing one per
  row, and the receivables detail reads the payments of all its documents in one statement per kind instead of one
  per document. The period stagings over a year (orders, dispatch) and the all-client receivables stagings are
  still far above their targets: each should become one INSERT ... SELECT (a set operation), which was not done.
- **Saved queries that are slow in themselves.** The sales-ledger workbook's "Parte LibroVenta Todo KALDREMO" takes
  seconds in bare SQL alone; its plan needs the same look as the debit-note view.
- **The pick dialog's search** (3 to 4×) uses the program's own LIKE, case-blind for every letter: it folds the
  pattern and each name into new strings on every row, about 1.3 µs a row (13 ms over 10,000 clients). Keeping the
  folded pattern between rows (`sqlite3_set_auxdata`) and comparing ASCII names without converting them would bring
  it near SQLite's built-in LIKE.
- **Rendering** a one-page document adds about 10 ms of page layout and PDF painting, which has no SQL twin.
- **Writes** (staging, a bulk-line ticket) are one committed transaction each, and the commit's syncs to disk
  (journal mode DELETE) are most of their time on both sides: their ratios sit around 1, and vary with the disk.
- **Why each miss misses** (the latest table; the machine ran at a load of 25 to 30 on 8 threads, so single times
  jump by 2 to 4× between runs, small ones most):
  - order lists, the order picker's month, the dispatch opening, the reception register, the production register,
    the typical client's ledger, the price adjuster: records per row and texts formatted per cell on lists of a few
    milliseconds; the fix is reading by position (`RecorroFilas`) as the invoice list now does;
  - the pick dialog's search: the program's own case-blind LIKE (above);
  - the grid viewer's last screen: counted from the end of 743,000 rows, 5 to 30 ms against a bare read of the last
    page by the key; noise decides its ratio;
  - the order sheet rendered to PDF: painting the page, which has no SQL twin;
  - the biggest client's ledger with paid documents (2,900 rows): one totals and one payments statement per document;
    it needs the documents' totals and payments read in one statement each, as the receivables detail now does;
  - the scale monitor over a month: 12,000 tickets with the texts and pictures of 37 columns each;
  - the client list whole (10,000 rows): the data control keeps a record of variants per row; under 200 ms when the
    machine is quiet;
  - report stagings and renderings over a month, a year or every client: row-by-row stagings (above), the
    receivables reports' saved queries, and rendering thousands of rows into a PDF of hundreds of pages;
  - the sales-ledger workbook: its saved query (above), at 1.1× its bare SQL.
- **Not measured yet:** invoicing an order, a payment posting over ten documents, the assignment preview and
  booking, the users editor's list. The invoice review window has no loading logic of its own to measure.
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
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        QString md;
        QTextStream t(&md);
        t << "| Operation | Rows | Program (ms) | Bare SQL (ms) | Ratio | Target (ms) | Under target | Within 2× SQL |\n"
          << "|---|---:|---:|---:|---:|---:|:-:|:-:|\n";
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
                t << "| " << nombre << " | | | | | | failed: " << QString::fromStdString(e) << " | |\n";
                out << "  " << nombre << ": falló: " << QString::fromStdString(e) << "\n";
                continue;
            }
            const bool hayRazón = o.conSql && rs.ms > 0;
            const double razón = hayRazón ? rp.ms / rs.ms : 0;
            char rz[32];
            std::snprintf(rz, sizeof rz, "%.2f", razón);
            t << "| " << nombre << " | " << rp.filas << " | " << QString::fromStdString(Número(rp.ms)) << " | "
              << QString::fromStdString(o.conSql ? Número(rs.ms) : std::string("-")) << " | " << (hayRazón ? rz : "-") << " | "
              << QString::number(o.límiteMs) << " | " << (rp.ms < o.límiteMs ? "yes" : "**no**") << " | " << (!hayRazón ? "-" : razón <= 2.0 ? "yes" : "**no**") << " |\n";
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
          << " payment parts, " << n("modulo.Producción") << " production records, " << n("Clientes") << " clients, " << n("modulo.Choferes") << " drivers, " << n("modulo.Vehículos")
          << " vehicles, " << n("Productos") << " products. The program's clock stands at "
          << AhoraDatos().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << ", when the data stops.\n\n"
          << "Each time is the wall time of one call, measured by Google Benchmark: the mean over at least half a second of "
             "repeated calls, repeated three times with the program and bare-SQL runs interleaved at random, and the median of "
             "the three taken. The files are a working copy, which the operating system holds in its cache after the first call. "
             "\"Program\" calls the program's own function (the one the window calls, without widgets); \"Bare SQL\" runs, "
             "on a raw SQLite connection, the statements that give the same rows or make the same writes, reading every "
             "column of every row. The ratio is program / bare SQL.\n\n";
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
