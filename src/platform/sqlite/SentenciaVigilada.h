#pragma once
// A statement that can be stopped and has a time bound: the clerk's stop
// (from the window's thread) and the bound reach it between the engine's
// steps, inside the program's own SQL functions and order, and inside one
// long step of the engine. The database tool runs the statements the clerk
// types so; the grid viewer reads its filtered and sorted rows so.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class QSqlDatabase;
class QString;

struct sqlite3;

// Why a statement stopped before its end.
enum class Detencion { Ninguna, Cancelada, Tiempo, Crecimiento };

// The bounds of what runs so, so that the other stations meet at worst the
// wait they meet when a station writes: the program's writes with no
// window to show their wait in wait 5 s for a lock (EsperaGuardado.h), so a statement holds the file (the write lock, or the read lock that
// keeps the others from committing) at most 3 s, counted from the moment it
// got the lock, leaving 2 s for its stop and rollback (an index over keys of
// megabytes, stopped at its bound, ended 1,2 s after it on a busy machine).
inline constexpr int kMilisegundosBloqueo = 3000;
inline constexpr int kMilisegundosEsperaBloqueo = 5000;

// The bound of every statement whose caller set none of its own
// (ControlSentencia::FijarMilisegundosBloqueo): kMilisegundosBloqueo unless
// set for the whole process. It is read at every check, so a change
// reaches a statement already running: a test of something else sets it
// out of its way, a test of the bound lowers it to 0 when it wants the
// bound to pass. Below 0: back to kMilisegundosBloqueo.
int MilisegundosBloqueoVigente();
void FijarMilisegundosBloqueoVigente(int ms);

// While it lives, a statement on the handle that meets another station's
// lock fails at once (SQLITE_BUSY) instead of waiting for it; the program's
// wait comes back after. For what is only tried: when the file is busy, it
// is left for later.
class SinEsperaBloqueo {
public:
    explicit SinEsperaBloqueo(sqlite3* h);
    ~SinEsperaBloqueo();
    SinEsperaBloqueo(const SinEsperaBloqueo&) = delete;
    SinEsperaBloqueo& operator=(const SinEsperaBloqueo&) = delete;

private:
    sqlite3* h_;
};

// Where a statement is: not begun yet, waiting for a lock another station
// holds before it began to work, or working (from then on, until it ends).
enum class FaseSentencia { Preparando, Esperando, Trabajando };

// Shared by the window's thread, which asks a running statement to stop,
// and the thread that runs it, which says where it is and why it stopped.
// While the statement's steps run, its connection is known here, so that
// the stop and the time bound reach a step that runs long (one call of a
// function of the engine over megabytes, a sort): Cancelar and Vigilo
// interrupt it (sqlite3_interrupt), and it ends as stopped.
class ControlSentencia {
public:
    void Cancelar();
    bool Cancelada() const { return cancelada_.load(); }
    // From the window's timer: a statement past its time bound is
    // interrupted now, not only when the engine next asks.
    void Vigilo();
    // The running statement's connection while its steps run (nullptr
    // after them), and the moment its time bound counts from (none: max(),
    // a statement without a bound).
    void Conecto(sqlite3* h);
    void FijarInicioLimite(std::chrono::steady_clock::time_point desde) { inicioLimite_.store(desde.time_since_epoch().count()); }
    bool PasoLimite() const;
    Detencion Motivo() const { return motivo_.load(); }
    void FijarMotivo(Detencion d) { motivo_.store(d); }
    FaseSentencia Fase() const { return fase_.load(); }
    void FijarFase(FaseSentencia f) { fase_.store(f); }
    // How long the statement may hold the file: the process's bound
    // (MilisegundosBloqueoVigente) unless the caller set one of its own
    // before it runs.
    int MilisegundosBloqueo() const { return milisegundosBloqueo_ >= 0 ? milisegundosBloqueo_ : MilisegundosBloqueoVigente(); }
    void FijarMilisegundosBloqueo(int ms) { milisegundosBloqueo_ = std::max(0, ms); }

private:
    std::atomic<bool> cancelada_{false};
    std::atomic<Detencion> motivo_{Detencion::Ninguna};
    std::atomic<FaseSentencia> fase_{FaseSentencia::Preparando};
    int milisegundosBloqueo_ = -1;  // below 0: the process's
    std::mutex conexion_;
    sqlite3* h_ = nullptr;  // under conexion_
    std::atomic<std::chrono::steady_clock::rep> inicioLimite_{std::chrono::steady_clock::time_point::max().time_since_epoch().count()};
};

class ParadaFunciones;

// The stop and the time bound of the statements of one connection while
// this lives, on the thread that runs them: the engine asks the progress
// handler every few instructions whether to go on, the program's own SQL
// functions and its order ask the same inside their work (ParadaFunciones),
// and the busy handler whether to wait on for a lock another station holds
// (at most kMilisegundosEsperaBloqueo); an instruction that runs long is
// interrupted from the window's thread (ControlSentencia). The time bound
// counts from the end of the waits the statement met before it began to
// work (when it got the write lock, or ran a thousand instructions); a wait
// after that, for the lock its commit needs, is holding the file too.
// Gone, it leaves the connection with the program's wait for a lock
// (PongoEsperaPrograma) and no progress handler.
class VigilanciaSentencia {
public:
    VigilanciaSentencia(sqlite3* h, ControlSentencia& control, bool conLimiteTiempo);
    ~VigilanciaSentencia();
    VigilanciaSentencia(const VigilanciaSentencia&) = delete;
    VigilanciaSentencia& operator=(const VigilanciaSentencia&) = delete;
    // Whether the statement was asked to stop or has passed its time bound
    // (the control then says why).
    bool Detenida();

private:
    using Reloj = std::chrono::steady_clock;
    static int Progreso(void* p);
    static int Ocupado(void* p, int veces);
    void FijoInicioLimite();

    sqlite3* h_;
    ControlSentencia& control_;
    bool conLimite_;
    bool trabajando_ = false;
    int preguntas_ = 0;
    Reloj::time_point desde_;
    Reloj::time_point esperaDesde_;
    std::unique_ptr<ParadaFunciones> funciones_;
};

// Runs `lee` on a connection of the calling thread's own to the file (a
// connection belongs to the thread that opened it), under the stop and the
// time bound of `control`: its first reads (the journal mode, the schema)
// included. A read stopped or past its bound throws ErrorDatos, and the
// control says why; an engine failure throws ErrorDatos too.
void LeoVigilado(const QString& ruta, ControlSentencia& control, const std::function<void(QSqlDatabase& db)>& lee);
// The same for a long read made of short ones: `trozo` runs again, each
// time under a bound of its own (counted from its start), until it returns
// false; the connection holds no read between two of them, so the other
// stations commit meanwhile.
void LeoVigiladoPorTrozos(const QString& ruta, ControlSentencia& control, const std::function<bool(QSqlDatabase& db)>& trozo);
