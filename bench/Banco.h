#pragma once
// What every benchmark shares: a working copy of the generated files with
// the program's paths and clock pointed at it, the bare SQL that each
// operation is compared with, and the pairs (program, bare SQL) whose
// ratio the report prints.
// Instruction counts under callgrind (no-ops in a plain run).
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(x)
#endif
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct sqlite3;

// ------------------------------------------------------------------ environment

// Copies the four files of the generated folder (and the report templates)
// into a temporary program folder, fixes the program's paths, clock and
// session there, and records the messages the program shows instead of
// showing them. The clock stands at the moment the data stops.
// The files get the layout steps they lack, as the program's start-up gives
// them (unless `pasos` is false). Without `copiar` the folder itself is the
// working folder (a copy made beforehand).
void PreparoEntorno(const QString& carpetaDatos, const QString& carpetaPlantillas, bool copiar = true, bool pasos = true);
QString CarpetaTrabajo();
QString CarpetaDatos();  // the generated folder the copy was made from
QDateTime AhoraDatos();
// Messages the program showed since the last call (a benchmark that expects
// none fails when there are some).
QStringList MensajesMostrados();

// The process's CPU time so far, user and system, every thread of it (the
// PDF writer's and SQLite's included), and its system time alone, in ms.
double CpuMs();
double SistemaMs();

// ------------------------------------------------------------------ bare SQL

// A value bound to a bare statement.
struct ValorSQL {
    enum class K { Nulo, Entero, Real, Texto } k = K::Nulo;
    long long i = 0;
    double d = 0;
    std::string s;
    ValorSQL() = default;
    ValorSQL(std::nullptr_t) {}
    ValorSQL(int x) : k(K::Entero), i(x) {}
    ValorSQL(long x) : k(K::Entero), i(x) {}
    ValorSQL(long long x) : k(K::Entero), i(x) {}
    ValorSQL(double x) : k(K::Real), d(x) {}
    ValorSQL(const char* x) : k(K::Texto), s(x) {}
    ValorSQL(std::string x) : k(K::Texto), s(std::move(x)) {}
    ValorSQL(const QString& x) : k(K::Texto), s(x.toStdString()) {}
};

// A raw SQLite connection to the working files, without the program's layer:
// the main file with the module attached as "modulo" (as the program's joint
// connection), or one file alone. Statements are prepared, bound, stepped to
// the end reading every column, and finished.
class SqlDesnudo {
public:
    static SqlDesnudo& Conjunta();
    static SqlDesnudo& Modulo();
    static SqlDesnudo& Principal();
    // Reads every row and column; returns the rows.
    long long Leer(const std::string& sql, std::initializer_list<ValorSQL> valores = {});
    long long Leer(const std::string& sql, const std::vector<ValorSQL>& valores);
    // Runs a statement (or several joined by ";" without values); returns the changed rows.
    long long Ejecutar(const std::string& sql, std::initializer_list<ValorSQL> valores = {});
    // The first column of the first row as a number (0 when none) or as a text.
    long long Numero(const std::string& sql, std::initializer_list<ValorSQL> valores = {});
    std::string Texto(const std::string& sql, std::initializer_list<ValorSQL> valores = {});
    sqlite3* Manejador() const { return db_; }
    ~SqlDesnudo();

private:
    explicit SqlDesnudo(const QString& ruta, const QString& adjunta = QString());
    sqlite3* db_ = nullptr;
};

// ------------------------------------------------------------------ pairs

// One side of a pair. `antes` and `después` run around each timed call,
// outside the time (a write undone, a table emptied); `medir` returns the
// rows it read or wrote.
struct Lado {
    Lado(std::function<long long()> m, std::function<void()> a = {}, std::function<void()> d = {})
        : medir(std::move(m)), antes(std::move(a)), despues(std::move(d)) {}
    std::function<long long()> medir;
    std::function<void()> antes;
    std::function<void()> despues;
};

// The time an operation should stay under on the five-year files: a list,
// load or staging; a report over a year or every client; a write.
constexpr double kLimiteLista = 1000, kLimiteAno = 2000, kLimiteEscritura = 50;

// Registers an operation of the program and the bare SQL that gives the
// same rows or writes. `nota` says what is measured; it goes under the table.
void Par(const std::string& operacion, Lado programa, Lado sql, const std::string& nota, double limiteMs = kLimiteLista);
// Registers an operation that has no bare-SQL twin (only its time is shown).
void Solo(const std::string& operacion, Lado programa, const std::string& nota, double limiteMs = kLimiteLista);

// One operation per line, as registered (for runs of one row alone).
void ListoOperaciones();
// Runs the program side of one operation once in this process and prints
// the process's peak memory in MB.
int PicoPropio(const std::string& operacion);
// Counts the instructions of one call of each side of an operation when the
// process runs under `valgrind --tool=callgrind --instr-atstart=no`: one
// dump of the program's call ("programa") and one of the bare SQL's ("SQL").
int Instrucciones(const std::string& operacion);
// Runs the program side of one operation `veces` times in this process and
// prints, a line per call, "call<TAB>user ms<TAB>system ms<TAB>wall ms<TAB>
// minor page faults<TAB>peak MB<TAB>resident MB after the call's undoing":
// the first call apart from the later ones; a line "0" gives the resident
// set before the first call. With `reposo` the process rests after each
// call until the windows' memory trim has run, and the resident set is
// read then.
int CpuPorLlamada(const std::string& operacion, int veces, bool reposo = false);
// The peaks measured in processes of their own, "operation<TAB>MB" per
// line; the table shows them instead of the in-process ones.
void LeoPicos(const QString& ruta);

// Runs the registered benchmarks with the reporter that prints the ratios
// and, when `tabla` is not empty, writes them to that Markdown file.
int CorroBancos(int argc, char** argv, const QString& tabla, const QString& carpetaDatos);

// A failure in a benchmark's own set-up or check.
[[noreturn]] void FallaBanco(const QString& texto);

// The peak resident memory of this process, in MB (-1 when unknown).
double PicoMB();

// The longest stretch the window's thread went without running a precise
// timer of `intervalo` ms (how long it stopped answering), from Empiezo() or
// the last Reinicio(); Maximo() counts the stretch still open too.
// `alMaximo` runs at each new longest stretch the timer closes.
class LatidoMaximo {
public:
    explicit LatidoMaximo(int intervalo, std::function<void()> alMaximo = {});
    void Empiezo();
    void Reinicio() { maximo_ = 0; }
    double Maximo() const;
    void Paro() { latido_.stop(); }

private:
    QElapsedTimer pulso_;
    QTimer latido_;
    double maximo_ = 0;
    std::function<void()> alMaximo_;
};
