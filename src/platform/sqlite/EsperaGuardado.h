#pragma once
// What a statement of the program does when another connection holds the
// lock it needs (another station saving, a report's staging, another
// program): it waits. After a short quiet wait the window's thread shows a
// notice with Cancelar and waits as long as the clerk lets it; cancelled,
// the statement fails as busy (its transaction rolls back: nothing is
// written). Without a window to show it in (another thread, a run with no
// window open, the command line) the wait is bounded, as before, unless the
// thread works for a run the clerk can stop (EsperaHastaParada): then it
// waits until that stop is asked.
#include <QString>
#include <QVector>

#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

struct sqlite3;

// The notice of a wait. The windows library puts one on screen; a test or
// a program with no windows puts its own (FijarAvisoEspera).
class AvisoEspera {
public:
    virtual ~AvisoEspera() = default;
    // Whether the notice can be shown on the calling thread now (the
    // screen's: on the window's thread, with a window of the program open).
    // When it cannot, the wait is the bounded one.
    virtual bool Disponible() { return true; }
    // The wait went on past the quiet wait: `texto` is what the notice says.
    virtual void Mostrar(const QString& texto) = 0;
    // Between two tries of the lock while the notice is shown: keeps the
    // notice alive a moment (a few hundredths of a second at most) and says
    // whether the clerk chose Cancelar.
    virtual bool Cancelado() = 0;
    // The wait ended: the lock was had, or the wait was cancelled.
    virtual void Ocultar() = 0;
};

// The words of the notice.
inline const QString kTextoEsperaGuardado = QStringLiteral("Esperando a que otra estación termine de guardar…");
// The line added when the holder of a file is another program (seen on
// this machine): %1 the quoted file, %2 the program's name.
inline const QString kTextoEsperaOtroPrograma = QStringLiteral("La base de datos %1 está siendo usada por otro programa (%2).");

// How long a wait stays quiet before the notice shows.
inline constexpr int kMilisegundosAntesDeAviso = 250;
// How often a wait tries the lock again before its notice shows (every 2 ms
// once it shows).
inline constexpr int kMilisegundosReintentoBloqueo = 10;

// The length of the bounded wait (with no notice to show),
// kMilisegundosEsperaBloqueo unless set here: the tests put it out of the
// way of what they check, and the tests of the wait set their own.
// Returns the length it replaces.
int FijarMilisegundosEsperaSinAviso(int ms);

// The notice a test or a program without windows puts (nullptr: none, the
// screen's if there is one). Returns the one it replaces.
AvisoEspera* FijarAvisoEspera(AvisoEspera* aviso);
// The screen's notice, put by the windows library at its start.
void FijarAvisoEsperaPantalla(AvisoEspera* aviso);

// Puts the program's wait on a connection's handle (the cached connections
// get it when they open; a guard that changed the handle's wait puts it
// back with this).
void PongoEsperaPrograma(sqlite3* h);

// While it lives, a wait of the calling thread with no notice to show (a
// thread working for a run, off the window's thread) lasts until `parada`
// says stop, instead of the bounded wait: a clerk's run waits for another
// station's save like a save does, and fails only when the clerk cancels.
// `parada` is asked from this thread between two tries of the lock (it
// must be safe to call here). The innermost one of the thread counts.
class EsperaHastaParada {
public:
    explicit EsperaHastaParada(std::function<bool()> parada);
    ~EsperaHastaParada();
    EsperaHastaParada(const EsperaHastaParada&) = delete;
    EsperaHastaParada& operator=(const EsperaHastaParada&) = delete;
    // The innermost one of the calling thread, nullptr without one.
    static EsperaHastaParada* DelHilo();
    bool Pedida() const { return parada_ && parada_(); }

private:
    std::function<bool()> parada_;
    EsperaHastaParada* anterior_;
};

// A run's stop (ParadaFunciones) carried to a thread that works for the run:
// made on the run's thread, it copies the stop's answer every 20 ms while
// that thread handles its events, and Espera() on the working thread puts
// the wait that lasts until the stop is asked. Without a stop on the run's
// thread the working thread's waits stay bounded.
class ParadaCompartida {
public:
    ParadaCompartida();
    ParadaCompartida(const ParadaCompartida&) = delete;
    ParadaCompartida& operator=(const ParadaCompartida&) = delete;
    bool Hay() const { return hay_; }
    // For the whole of the work, on the working thread (nothing without a stop).
    std::unique_ptr<EsperaHastaParada> Espera() const;

private:
    bool hay_;
    std::shared_ptr<std::atomic<bool>> pedida_;
    QTimer copia_;
};

// Hides the notice of the calling thread's last wait, if it is shown: the
// statements call it once the engine answered.
void TerminoEsperaBloqueo();

// What the notice says for a wait on the handle's files: the words of the
// notice and, when another program of this machine holds one of them, the
// line that names it.
QString TextoEsperaBloqueo(sqlite3* h);
// The name of another program of this machine that holds a lock on the
// file at ruta that keeps a writer waiting (CerrojosQueDetienen), if there
// is one; empty when none, when the holder is a copy of this program, or
// when it cannot be told (a station on another machine).
QString ProgramaQueUsa(const QString& ruta);
// A lock that keeps a writer of a file waiting: on the file "MAJ:MIN:INODE"
// (as /proc/locks names it), over a byte from `desde` to `hasta`, a write
// lock only or any.
struct CerrojoQueDetiene {
    QString clave;
    qint64 desde = 0;
    qint64 hasta = 0;
    bool soloEscritura = false;
};
// Those of the database file at ruta: in rollback journal mode any lock on
// the file (a reader holds off a writer's commit); in WAL (its "-wal" file
// is there) the write lock of its shared memory and a write lock on the
// file, never a reader's.
QVector<CerrojoQueDetiene> CerrojosQueDetienen(const QString& ruta);
// Reads the kernel's lock list for ProgramaQueUsa (/proc/locks' text):
// the name `nombreDe` gives the first process, not `pidPropio`, that holds
// (does not wait for) one of the locks `claves` describe.
QString ProgramaEnCerrojos(const QString& cerrojos, const QVector<CerrojoQueDetiene>& claves, const QString& pidPropio,
                          const std::function<QString(const QString&)>& nombreDe);
