/*
 * Sets up the benchmark process and times the program's operations against bare SQLite statements
 * that return the same rows or make the same writes. PreparoEntorno must run first: it fills the
 * shared globals (working folder, data folder, the data's "now"), resets the session to the
 * working copy and routes the program's messages to a collector. Par and Solo add each operation
 * to shared tables and register one Google Benchmark per side, named with a "|programa" or "|SQL"
 * suffix. CorroBancos runs them through ReporteBanco, which keeps one result per benchmark name,
 * then prints ratios and rewrites a markdown table file. PicoPropio, Instrucciones and
 * CpuPorLlamada instead run one side directly, for peak memory, instruction counts or per-call
 * resource use.
 */
#include "Banco.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/PasosEsquema.h"
#include "core/Sesion.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/Ventana.h"
#include "platform/numeros/Memoria.h"
#include "platform/reportes/Pantalla.h"
#include "platform/serie/Reloj.h"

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
#include <sys/resource.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// Holds the temporary working copy for the whole process; QTemporaryDir removes its folder when
// destroyed, so the copy lives until exit.
std::unique_ptr<QTemporaryDir> g_copia;
QString g_trabajo;
QString g_datos;
QDateTime g_ahora;

// The messages the program shows are kept, not shown; questions get Yes.
class MensajesBanco : public ServicioMensajes {
public:
    void Mostrar(const QString& texto, const QString&) override { mostrados << texto; }
    // A question is recorded like any message, so Registro still fails the row that asked it, even
    // though the answer is Yes.
    int Preguntar(const QString& texto, const QString&) override {
        mostrados << texto;
        return vbYes;
    }
    QStringList mostrados;
};
// The one collector every benchmark shares; MensajesMostrados reads and empties it between rows.
MensajesBanco g_mensajes;

}  // namespace

// Every setup or SQL failure ends here: the text goes to stderr and the process exits with status
// 1, so no later code runs on a broken state.
[[noreturn]] void FallaBanco(const QString& texto) {
    QTextStream(stderr) << texto << "\n";
    std::exit(1);
}

// With copiar, the four database files are copied into a fresh temporary folder and all writes go
// there, leaving carpetaDatos untouched; without it the benchmarks work on the data folder itself.
void PreparoEntorno(const QString& carpetaDatos, const QString& carpetaPlantillas, bool copiar, bool pasos) {
    // The allocator as the program sets it.
    FijarMemoriaPrograma();
    // The previews the benchmarks open (the libraries are static here).
    InstaloPantalla();
    g_datos = carpetaDatos;
    g_trabajo = carpetaDatos;
    if (copiar) {
        g_copia = std::make_unique<QTemporaryDir>();
        if (!g_copia->isValid()) FallaBanco(QStringLiteral("No se pudo crear la carpeta de trabajo."));
        g_trabajo = g_copia->path();
        const QDir origen(carpetaDatos), destino(g_trabajo);
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) {
            const QString f = NombreArchivo(bd);
            if (!QFile::copy(origen.filePath(f), destino.filePath(f)))
                FallaBanco(QStringLiteral("No se pudo copiar \"%1\" de %2 (¿se generaron los datos?).").arg(f, carpetaDatos));
        }
    }
    // Templates are copied only when the working folder lacks a file of that name, so a file
    // already there is kept.
    const QDir plantillas(carpetaPlantillas), destino(g_trabajo);
    for (const QString& f : plantillas.entryList(QDir::Files))
        if (!destino.exists(f)) QFile::copy(plantillas.filePath(f), destino.filePath(f));

    // Connections opened under an earlier session are closed before the session is replaced and
    // the paths point at the working folder.
    CerrarConexiones();
    Sesion = EstadoSesion{};
    FijoRutas(g_trabajo);
    // User 1 with every permission flag set, so no measured call is refused for rights.
    Sesion.UsuarioActual = 1;
    Sesion.PuedePesarManual = Sesion.PuedeFacturarLocal = Sesion.PuedeAnularPedidoPesado = Sesion.PuedeAnularPedidoFacturado =
        Sesion.PuedeReactivarPedidos = Sesion.PuedeVerOperLocales = Sesion.PuedeCobrar = Sesion.PuedeImprimirLocales =
            Sesion.PuedeVerLocalesMonitor = true;
    FijarEscalaEspera(0);
    FijarServicioMensajes(&g_mensajes);
    // No measured operation opens a modal window; one that did would be cancelled.
    FijarManejadorModal([](QDialog&) { return 0; });

    // "Now" is the moment the data stops: a minute after the last order.
    g_ahora = MomentoDeTexto(QString::fromStdString(SqlDesnudo::Modulo().Texto("SELECT max(ElaboradoEl) FROM PedidoCliente"))).addSecs(60);
    // With no orders, max() gives NULL, Texto returns an empty string and the parsed moment is
    // invalid, which stops the run here.
    if (!g_ahora.isValid()) FallaBanco(QStringLiteral("Los datos no tienen pedidos."));
    const QDateTime ahora = g_ahora;
    // The clock lambda holds its own copy of the moment, so every call the program makes sees the
    // same fixed "now".
    FijarReloj([ahora] { return ahora; });

    // The files as the program opens them: the layout steps they lack first
    // (the start-up's own measure runs them itself).
    if (pasos) {
        // Runs after FijoRutas so the layout steps act on the working copy.
        PongoAlDiaEsquema();
        // Reading the messages also empties the collector, so the first measured row is not failed
        // by messages left from the layout steps.
        for (const QString& m : MensajesMostrados()) QTextStream(stderr) << m << "\n";
    }
}

QString CarpetaTrabajo() { return g_trabajo; }
QString CarpetaDatos() { return g_datos; }
QDateTime AhoraDatos() { return g_ahora; }

// User plus system CPU of the whole process, in ms: 1 s 500000 µs of user and 0 s 250000 µs of
// system gives 1000 + 750 = 1750.
double CpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
}

// Only the system (kernel) part of the same figure.
double SistemaMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_stime.tv_sec * 1000.0 + r.ru_stime.tv_usec / 1000.0;
}

// Returns the messages gathered since the last call and empties the list, so each caller sees only
// what came after the previous reading.
QStringList MensajesMostrados() {
    QStringList r = g_mensajes.mostrados;
    g_mensajes.mostrados.clear();
    return r;
}

// ------------------------------------------------------------------ bare SQL

SqlDesnudo::SqlDesnudo(const QString& ruta, const QString& adjunta) {
    // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE makes the open fail on a missing file
    // rather than create an empty one.
    const QByteArray r = ruta.toUtf8();
    if (sqlite3_open_v2(r.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        FallaBanco(QStringLiteral("No se pudo abrir %1").arg(ruta));
    // Waits up to 5 s on a lock held by another connection (such as the program's own) before a
    // statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // The path is passed as a bound value, and the attached file is then reachable under the
    // schema name "modulo".
    if (!adjunta.isEmpty()) Ejecutar("ATTACH DATABASE ? AS modulo", {adjunta});
}

SqlDesnudo::~SqlDesnudo() { sqlite3_close(db_); }

// Each of these three connections is opened on its first use with the session's paths of that
// moment and kept for the process's life, so they must first be used after FijoRutas.
SqlDesnudo& SqlDesnudo::Conjunta() {
    static SqlDesnudo s(Sesion.RutaBDPrincipal, Sesion.RutaBDModulo);
    return s;
}
SqlDesnudo& SqlDesnudo::Modulo() {
    static SqlDesnudo s(Sesion.RutaBDModulo);
    return s;
}
SqlDesnudo& SqlDesnudo::Principal() {
    static SqlDesnudo s(Sesion.RutaBDPrincipal);
    return s;
}

namespace {

// Values bind to ?1, ?2, … in list order; a statement that does not compile ends the process with
// SQLite's message and the SQL text.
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
        // SQLITE_TRANSIENT makes SQLite copy the text, so the temporary vector built by the
        // callers may be freed before the step.
        case ValorSQL::K::Texto: sqlite3_bind_text(st, i, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
        }
    }
    return st;
}

// A volatile sink: adding each reading's sum here keeps the column reads from being dropped by the
// optimiser.
volatile long long g_sumidero = 0;

}  // namespace

long long SqlDesnudo::Leer(const std::string& sql, std::initializer_list<ValorSQL> valores) {
    return Leer(sql, std::vector<ValorSQL>(valores));
}

// Steps through every row and reads every column, as the program would have to, and returns the
// row count. Integers and reals add their value, text adds its byte length plus its first byte,
// NULL and blobs add nothing.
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
                // A text of "abc" adds 3 + 97 = 100; an empty text adds 0.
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
    // Without bound values, SQL holding a ';' goes through sqlite3_exec, which runs each statement
    // in the string; the prepared path runs only the first statement.
    if (valores.size() == 0 && sql.find(';') != std::string::npos) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString e = QString::fromUtf8(error ? error : "?");
            sqlite3_free(error);
            FallaBanco(QStringLiteral("SQL: %1\n%2").arg(e, QString::fromStdString(sql)));
        }
        // sqlite3_changes counts the rows written by the last statement that ran, not by the whole
        // script.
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

// The first column of the first row as text; no row or a NULL value gives an empty string.
std::string SqlDesnudo::Texto(const std::string& sql, std::initializer_list<ValorSQL> valores) {
    sqlite3_stmt* st = Preparo(db_, sql, std::vector<ValorSQL>(valores));
    std::string t;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return t;
}

// The first column of the first row as an integer; no row gives 0.
long long SqlDesnudo::Numero(const std::string& sql, std::initializer_list<ValorSQL> valores) {
    sqlite3_stmt* st = Preparo(db_, sql, std::vector<ValorSQL>(valores));
    long long n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// ------------------------------------------------------------------ pairs and report

double PicoMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

namespace {

// One row of the table, kept in registration order; conSql is false for operations added by Solo,
// and limiteMs is the row's target time.
struct Operacion {
    std::string nombre, nota;
    bool conSql = true;
    double limiteMs = kLimiteLista;
};
std::vector<Operacion>& Operaciones() {
    static std::vector<Operacion> v;
    return v;
}

// The -1 defaults mark a figure never reported; a non-empty error replaces the figures.
struct Resultado {
    double ms = -1;
    long long filas = -1;
    double picoMb = -1;
    std::string error;
};

// The process's peak memory (resident set): reset before a benchmark, read
// after it, so each row shows the most its own calls held at once.
void ReinicioPico() {
    // Writing "5" to clear_refs resets the peak that VmHWM reports to the current resident set; if
    // the file cannot be opened the peak simply is not reset.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Suffixes joined to an operation's name to give its two benchmark names, such as "X|programa" and
// "X|SQL"; ReporteBanco finds a row's results by the same joins.
const char* const kPrograma = "|programa";
const char* const kSQL = "|SQL";

// The program side of every row, by operation, for a run of one row alone.
std::map<std::string, Lado>& LadosPrograma() {
    static std::map<std::string, Lado> m;
    return m;
}

// The bare-SQL side of the rows that have one, by operation.
std::map<std::string, Lado>& LadosSql() {
    static std::map<std::string, Lado> m;
    return m;
}

// Peaks measured each in a process of its own (--picos), by operation.
std::map<std::string, double>& PicosPropios() {
    static std::map<std::string, double> m;
    return m;
}

// The lambda holds its own copy of the side. antes and despues run with the clock paused, so only
// medir is timed; the row count kept is that of the last iteration.
void Registro(const std::string& nombre, Lado lado) {
    benchmark::RegisterBenchmark(nombre.c_str(), [lado](benchmark::State& st) {
        long long filas = 0;
        // Reset once per benchmark, before its first iteration, so the peak read at the end covers
        // all its iterations.
        ReinicioPico();
        try {
            for (auto _ : st) {
                if (lado.antes) {
                    st.PauseTiming();
                    lado.antes();
                    st.ResumeTiming();
                }
                filas = lado.medir();
                if (lado.despues) {
                    st.PauseTiming();
                    lado.despues();
                    st.ResumeTiming();
                }
            }
        } catch (const ErrorBD& e) {
            st.SkipWithError(e.Descripcion().toStdString().c_str());
            return;
        } catch (const std::exception& e) {
            st.SkipWithError(e.what());
            return;
        }
        // Any message the program showed or asked during the run fails the row, since a message
        // means the call did not go the normal way.
        const QStringList mensajes = MensajesMostrados();
        if (!mensajes.isEmpty()) {
            st.SkipWithError(("mensaje: " + mensajes.join(QStringLiteral(" / ")).toStdString()).c_str());
            return;
        }
        st.counters["filas"] = static_cast<double>(filas);
        st.counters["pico_mb"] = PicoMB();
    // The CPU time Google Benchmark reports is the whole process's (the PDF
    // writer's threads included), not the calling thread's.
    })->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(0.5);
}

// Decimals shrink as the time grows: 3.14159 gives "3.14", 42.37 gives "42.4", 123.6 gives "124";
// a negative (never measured) time gives "-".
std::string Numero(double ms) {
    char b[32];
    if (ms < 0) return "-";
    std::snprintf(b, sizeof b, ms < 10 ? "%.2f" : ms < 100 ? "%.1f" : "%.0f", ms);
    return b;
}

// The sections of the table file after the table (the findings written by
// hand as the program was made faster, the growth table), kept as the file
// has them; the section this run writes is left out.
const QString kEsteRecorrido = QStringLiteral("## Misses in this run");
// Each kept section runs from its "## " heading up to and including the newline before the next
// heading. For "T\n## A\nx\n## Misses in this run\ny" the result is "## A\nx\n": the text before
// the first heading (the old table) and this run's own section are dropped.
QString SeccionesGuardadas(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString doc = QString::fromUtf8(f.readAll());
    QString r;
    int i = doc.indexOf(QStringLiteral("\n## "));
    while (i >= 0) {
        const int fin = doc.indexOf(QStringLiteral("\n## "), i + 1);
        const QString seccion = doc.mid(i + 1, fin < 0 ? -1 : fin - i);
        if (!seccion.startsWith(kEsteRecorrido)) r += seccion;
        i = fin;
    }
    return r;
}

// Prints as Google Benchmark's console reporter does, and also gathers one Resultado per benchmark
// name for the table written at the end.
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
            // Once a median is stored for a name, later plain runs of that name are skipped; a
            // median arriving after plain runs overwrites their figures.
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
    // Goes over the operations in registration order, skips those whose program side did not run
    // (filtered out), prints each ratio and builds the markdown table, its notes and the list of
    // misses; the file is written only when a path was given and some row ran.
    void Finalize() override {
        ConsoleReporter::Finalize();
        QString md;
        QTextStream t(&md);
        t << "| Operation | Rows | Program (ms) | Bare SQL (ms) | Ratio | Target (ms) | Under target | Within 2× SQL | Peak memory (MB) |\n"
          << "|---|---:|---:|---:|---:|---:|:-:|:-:|---:|\n";
        QTextStream out(stdout);
        out << "\nRazón programa / SQL:\n";
        int corridas = 0;
        for (const Operacion& o : Operaciones()) {
            const auto p = resultados_.find(o.nombre + kPrograma);
            if (p == resultados_.end()) continue;  // filtered out
            ++corridas;
            const Resultado& rp = p->second;
            // operator[] gives a default Resultado with ms -1 when the SQL side did not run, so
            // such a row shows "-" for its ratio instead of failing.
            const Resultado rs = o.conSql ? resultados_[o.nombre + kSQL] : Resultado{};
            const QString nombre = QString::fromStdString(o.nombre);
            if (!rp.error.empty() || !rs.error.empty()) {
                const std::string e = !rp.error.empty() ? rp.error : rs.error;
                t << "| " << nombre << " | | | | | | failed: " << QString::fromStdString(e) << " | | |\n";
                out << "  " << nombre << ": falló: " << QString::fromStdString(e) << "\n";
                continue;
            }
            // rs.ms > 0 also keeps the division from a zero or unmeasured SQL time; 12.0 ms
            // against 5.0 ms gives 2.40, printed as over twice the SQL.
            const bool hayRazon = o.conSql && rs.ms > 0;
            const double razon = hayRazon ? rp.ms / rs.ms : 0;
            char rz[32];
            std::snprintf(rz, sizeof rz, "%.2f", razon);
            t << "| " << nombre << " | " << rp.filas << " | " << QString::fromStdString(Numero(rp.ms)) << " | "
              << QString::fromStdString(o.conSql ? Numero(rs.ms) : std::string("-")) << " | " << (hayRazon ? rz : "-") << " | "
              << QString::number(o.limiteMs) << " | " << (rp.ms < o.limiteMs ? "yes" : "**no**") << " | " << (!hayRazon ? "-" : razon <= 2.0 ? "yes" : "**no**") << " | "
              << Pico(o.nombre, rp.picoMb) << " |\n";
            out << "  " << nombre << ": " << QString::fromStdString(Numero(rp.ms)) << " ms";
            if (hayRazon) out << " / " << QString::fromStdString(Numero(rs.ms)) << " ms = " << rz;
            out << "\n";
        }
        t << "\n";
        for (const Operacion& o : Operaciones())
            if (resultados_.count(o.nombre + kPrograma)) t << "- **" << QString::fromStdString(o.nombre) << "**: " << QString::fromStdString(o.nota) << "\n";
        // What this run missed, from its own figures.
        t << "\n" << kEsteRecorrido << "\n\n";
        int faltas = 0;
        for (const Operacion& o : Operaciones()) {
            const auto p = resultados_.find(o.nombre + kPrograma);
            if (p == resultados_.end()) continue;
            const Resultado& rp = p->second;
            const Resultado rs = o.conSql ? resultados_[o.nombre + kSQL] : Resultado{};
            const QString nombre = QString::fromStdString(o.nombre);
            if (!rp.error.empty() || !rs.error.empty()) {
                t << "- " << nombre << ": failed (" << QString::fromStdString(!rp.error.empty() ? rp.error : rs.error) << ").\n";
                ++faltas;
                continue;
            }
            QStringList que;
            // The target is missed at equality: 100 ms against a 100 ms target is listed here, and
            // the table shows "**no**".
            if (rp.ms >= o.limiteMs) que << QStringLiteral("%1 ms, over its target of %2 ms").arg(QString::fromStdString(Numero(rp.ms))).arg(o.limiteMs);
            if (o.conSql && rs.ms > 0 && rp.ms / rs.ms > 2.0)
                que << QStringLiteral("%1 times its bare SQL (%2 ms against %3 ms)")
                           .arg(rp.ms / rs.ms, 0, 'f', 2)
                           .arg(QString::fromStdString(Numero(rp.ms)), QString::fromStdString(Numero(rs.ms)));
            if (que.isEmpty()) continue;
            t << "- " << nombre << ": " << que.join(QStringLiteral("; ")) << ".\n";
            ++faltas;
        }
        if (faltas == 0) t << "Every operation measured is under its target and within twice its bare SQL.\n";
        t << "\n";
        out.flush();
        // Sections are read back before the truncating open, since opening the file empties it.
        if (tabla_.isEmpty() || corridas == 0) return;
        const QString guardadas = SeccionesGuardadas(tabla_);
        QFile f(tabla_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream(stderr) << "No se pudo escribir " << tabla_ << "\n";
            return;
        }
        QTextStream md2(&f);
        md2 << Encabezado() << md << guardadas;
    }

private:
    // Without peaks read by LeoPicos the in-process peak is used; once any are read, an operation
    // missing from them shows "-" rather than its in-process figure.
    static QString Pico(const std::string& nombre, double enProceso) {
        const auto p = PicosPropios().find(nombre);
        const double mb = PicosPropios().empty() ? enProceso : p == PicosPropios().end() ? -1 : p->second;
        return mb < 0 ? QStringLiteral("-") : QString::number(qRound(mb));
    }
    // The first three fields of /proc/loadavg (the 1, 5 and 15 minute load averages), or "unknown"
    // when it cannot be read.
    static QString Carga() {
        QFile f(QStringLiteral("/proc/loadavg"));
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
        return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
    }
    QString Encabezado() const {
        QString r;
        QTextStream t(&r);
        // The joined connection has the module file attached as "modulo", which is why some
        // counted tables carry that prefix.
        SqlDesnudo& m = SqlDesnudo::Conjunta();
        auto n = [&](const char* tabla) { return QString::number(m.Numero(std::string("SELECT count(*) FROM ") + tabla)); };
        QString cpu;
        QFile info(QStringLiteral("/proc/cpuinfo"));
        if (info.open(QIODevice::ReadOnly))
            for (const QByteArray& l : info.readAll().split('\n'))
                if (l.startsWith("model name")) {
                    cpu = QString::fromUtf8(l.mid(l.indexOf(':') + 1)).trimmed();
                    break;
                }
        t << "# Benchmarks over five-year data\n\n"
          << "Written by `bash scripts/medir` (see docs/medir.md) on " << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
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
             "column of every row. The ratio is program / bare SQL. "
          << (PicosPropios().empty()
                  ? "Peak memory is the benchmark process's largest resident set while the program's calls of that row ran "
                    "(reset to the resident set before each row, so it carries what earlier rows left in the heap).\n\n"
                  : "Peak memory is the largest resident set of a process of its own that opened the files and made the "
                    "row's program call once (`halvenda-bench --pico`), the libraries and SQLite's caches included.\n\n");
        return r;
    }

    QString tabla_, datos_;
    std::map<std::string, Resultado> resultados_;
    std::set<std::string> medianas_;
};

}  // namespace

// Registers both sides of an operation and keeps them by name for the single-operation modes;
// emplace leaves an entry already stored under that name as it was.
void Par(const std::string& operacion, Lado programa, Lado sql, const std::string& nota, double limiteMs) {
    Operaciones().push_back({operacion, nota, true, limiteMs});
    LadosPrograma().emplace(operacion, programa);
    LadosSql().emplace(operacion, sql);
    Registro(operacion + kPrograma, std::move(programa));
    Registro(operacion + kSQL, std::move(sql));
}

// An operation with no bare-SQL side: its row shows "-" for the SQL time and ratio, and it is
// never checked against twice the SQL.
void Solo(const std::string& operacion, Lado programa, const std::string& nota, double limiteMs) {
    Operaciones().push_back({operacion, nota, false, limiteMs});
    LadosPrograma().emplace(operacion, programa);
    Registro(operacion + kPrograma, std::move(programa));
}

void ListoOperaciones() {
    for (const Operacion& o : Operaciones()) std::printf("%s\n", o.nombre.c_str());
}

// Runs the program side once, reading the peak after medir and before despues, so the undoing is
// not part of it. Returns 2 for an unknown operation, 1 when the call throws ErrorBD, 0 after
// printing the peak in MB.
int PicoPropio(const std::string& operacion) {
    const auto l = LadosPrograma().find(operacion);
    if (l == LadosPrograma().end()) {
        std::fprintf(stderr, "No hay operación \"%s\".\n", operacion.c_str());
        return 2;
    }
    try {
        if (l->second.antes) l->second.antes();
        l->second.medir();
        const double mb = PicoMB();
        if (l->second.despues) l->second.despues();
        std::printf("%.1f\n", mb);
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", e.Descripcion().toUtf8().constData());
        return 1;
    }
    return 0;
}

// Returns 2 for an unknown name, 1 when a call throws ErrorBD and 0 otherwise. The SQL side, when
// there is one, is counted only on its second call.
int Instrucciones(const std::string& operacion) {
    const auto l = LadosPrograma().find(operacion);
    if (l == LadosPrograma().end()) {
        std::fprintf(stderr, "No hay operación \"%s\".\n", operacion.c_str());
        return 2;
    }
    // Two calls of a side, its set-up and undoing outside the count: the
    // second is counted with warm caches as the timed runs are; the first,
    // when `primera` names it, is counted apart (what the process pays the
    // first time: fonts, styles, prepared statements).
    auto cuento = [](const Lado& lado, const char* nombre, const char* primera) {
        for (int vez = 0; vez < 2; ++vez) {
            if (lado.antes) lado.antes();
            // Second pass dumps under the side's name; first pass dumps under "primera" only for
            // the program side, and with a null name it runs uncounted.
            const char* dump = vez == 1 ? nombre : primera;
            if (dump) {
                CALLGRIND_START_INSTRUMENTATION;
                CALLGRIND_ZERO_STATS;
            }
            lado.medir();
            if (dump) {
                CALLGRIND_DUMP_STATS_AT(dump);
                CALLGRIND_STOP_INSTRUMENTATION;
            }
            if (lado.despues) lado.despues();
        }
    };
    try {
        cuento(l->second, "programa", "primera");
        const auto sql = LadosSql().find(operacion);
        if (sql != LadosSql().end()) cuento(sql->second, "SQL", nullptr);
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", e.Descripcion().toUtf8().constData());
        return 1;
    }
    return 0;
}

// Prints a tab-separated line per call, after a row 0 that shows only the memory before any call.
// Returns 2 for an unknown name, 1 when a call throws ErrorBD.
int CpuPorLlamada(const std::string& operacion, int veces, bool reposo) {
    const auto l = LadosPrograma().find(operacion);
    if (l == LadosPrograma().end()) {
        std::fprintf(stderr, "No hay operación \"%s\".\n", operacion.c_str());
        return 2;
    }
    // The process's user and system time and its page faults served without
    // the disk, before and after each call; its set-up and undoing outside.
    auto uso = [] {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return r;
    };
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    // The resident set before the first call and after each call's undoing
    // (a window closed): what a call leaves held. Then what it is made of: anonymous
    // memory (the heap, the threads' stacks), pages of files (the libraries'
    // code, fonts, caches mapped from disk), and the heap's blocks in use
    // (the allocator's free pages not given back are the anonymous memory
    // over it).
    auto residente = [] {
        double rss = -1, anon = -1, archivo = -1;
        QFile f(QStringLiteral("/proc/self/status"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n')) {
                const double mb = l.mid(l.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024.0;
                if (l.startsWith("VmRSS:")) rss = mb;
                else if (l.startsWith("RssAnon:")) anon = mb;
                else if (l.startsWith("RssFile:")) archivo = mb;
            }
        double enUso = -1;
#ifdef __GLIBC__
        const struct mallinfo2 m = mallinfo2();
        // Bytes in blocks handed out by malloc plus those it mapped on its own, in MB; on other C
        // libraries the figure stays -1.
        enUso = double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#endif
        return QString::asprintf("%.1f\t%.1f\t%.1f\t%.1f", rss, anon, archivo, enUso).toStdString();
    };
    std::printf("call\tuser_ms\tsys_ms\twall_ms\tminflt\tpeak_mb\trss_mb\tanon_mb\tfile_mb\theap_in_use_mb\n");
    // With HALVENDA_MAPAS=ARCHIVO the process's maps with their resident
    // pages go to ARCHIVO.0 before the first call and ARCHIVO.N after call N.
    const QString mapas = qEnvironmentVariable("HALVENDA_MAPAS");
    auto copioMapas = [&mapas](int vez) {
        if (mapas.isEmpty()) return;
        QFile f(QStringLiteral("/proc/self/smaps")), g(mapas + QLatin1Char('.') + QString::number(vez));
        if (f.open(QIODevice::ReadOnly) && g.open(QIODevice::WriteOnly)) g.write(f.readAll());
    };
    // Maps and memory are taken before the first call, so later rows can be set against this
    // starting point.
    copioMapas(0);
    std::printf("0\t-\t-\t-\t-\t-\t%s\n", residente().c_str());
    try {
        for (int vez = 1; vez <= veces; ++vez) {
            if (l->second.antes) l->second.antes();
            const rusage a = uso();
            QElapsedTimer reloj;
            reloj.start();
            l->second.medir();
            const double wall = reloj.nsecsElapsed() / 1e6;
            const rusage b = uso();
            if (l->second.despues) l->second.despues();
            // Events the closing posted (deferred deletes) run before the reading.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (reposo) {
                // The rest after which the windows give memory back.
                QEventLoop espera;
                // The wait outlasts kReposoMemoriaMs by a second, so whatever the windows free
                // after that rest has happened before the reading.
                QTimer::singleShot(kReposoMemoriaMs + 1000, &espera, &QEventLoop::quit);
                espera.exec();
            }
            // CPU and minor-fault figures are differences across medir alone; the peak is the
            // process's peak so far, as it is not reset between calls.
            std::printf("%d\t%.1f\t%.1f\t%.1f\t%ld\t%.1f\t%s\n", vez, ms(b.ru_utime) - ms(a.ru_utime), ms(b.ru_stime) - ms(a.ru_stime),
                        wall, b.ru_minflt - a.ru_minflt, PicoMB(), residente().c_str());
            copioMapas(vez);
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", e.Descripcion().toUtf8().constData());
        return 1;
    }
    return 0;
}

// Each line is "name<TAB>MB"; the last tab splits them, so a name may hold tabs. Lines with no
// name or no number are skipped, a later line for the same name overwrites an earlier one, and an
// unreadable file leaves the map empty.
void LeoPicos(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const int tab = l.lastIndexOf('\t');
        if (tab <= 0) continue;
        bool ok = false;
        const double mb = l.mid(tab + 1).trimmed().toDouble(&ok);
        if (ok) PicosPropios()[l.left(tab).toStdString()] = mb;
    }
}

// Initialize takes Google Benchmark's own flags out of argc/argv; the function returns 0 even when
// rows fail, since failures show in the table and the misses.
int CorroBancos(int argc, char** argv, const QString& tabla, const QString& carpetaDatos) {
    benchmark::Initialize(&argc, argv);
    ReporteBanco reporte(tabla, carpetaDatos);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}

// Each timer tick measures the time since the previous tick (or since Empiezo) and keeps the
// largest; with a 10 ms interval, an event loop blocked for 250 ms shows as a gap near 250 ms.
// alMaximo runs on each new maximum.
LatidoMaximo::LatidoMaximo(int intervalo, std::function<void()> alMaximo) : alMaximo_(std::move(alMaximo)) {
    latido_.setTimerType(Qt::PreciseTimer);
    latido_.setInterval(intervalo);
    QObject::connect(&latido_, &QTimer::timeout, [this] {
        if (const double tramo = pulso_.nsecsElapsed() / 1e6; tramo > maximo_) {
            maximo_ = tramo;
            if (alMaximo_) alMaximo_();
        }
        pulso_.restart();
    });
}

void LatidoMaximo::Empiezo() {
    pulso_.start();
    latido_.start();
}

// Counts the gap still open since the last tick, so a block that has not yet let the timer fire is
// included; Empiezo must have started pulso_ first.
double LatidoMaximo::Maximo() const { return std::max(maximo_, pulso_.nsecsElapsed() / 1e6); }
