#pragma once
// A truck scale for the tests: socat makes a pseudo-terminal pair, the
// project's scale simulator answers on one end, and the program opens the
// other (HALVENDA_PUERTO points at it while this lives).
#include "platform/serie/PuertoSerie.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class RomanaSimulada {
public:
    // método 0 makes only the pair, with no simulator on it (Arrancar starts it later).
    // opciones are more of the simulator's options ("--partida", "80", ...).
    explicit RomanaSimulada(int metodo, const QString& peso = QStringLiteral("12345"), int intervaloMs = 100,
                            const QStringList& opciones = {});
    ~RomanaSimulada();
    RomanaSimulada(const RomanaSimulada&) = delete;
    RomanaSimulada& operator=(const RomanaSimulada&) = delete;

    // Empty when the pair and the simulator are up; otherwise why not.
    const QString& Error() const { return error_; }
    // The end the program opens, and the end the simulator holds.
    QString Programa() const { return dir_.filePath(QStringLiteral("programa")); }
    QString Simulador() const { return dir_.filePath(QStringLiteral("simulador")); }
    // Starts the simulator on the pair; false (and Error()) when it did not start.
    bool Arrancar(int metodo, const QString& peso = QStringLiteral("12345"), int intervaloMs = 100,
                  const QStringList& opciones = {});
    // Every character the simulator has received, once there are at least
    // mínimo of them and they end with fin (waited for up to 30 s: what the
    // program wrote last may still be on its way).
    QByteArray Recibido(qsizetype minimo = 0, const QByteArray& fin = {}) const;
    // With --arrastre and --asienta: the moment (std::chrono::steady_clock,
    // in ms) the simulated truck stopped, or -1 when the simulator has not
    // said it within esperaMs.
    qint64 MomentoAsentado(int esperaMs = 5000);
    // With --espera-senal: starts the scale's clock (the truck begins to
    // creep, --calla-a counts from now). Safe from any thread.
    void Arranco() const;
    // Ends socat, as when the scale's adapter is pulled out: both ends of
    // the pair go away.
    void Desconectar();

    // socat is installed. Tests that need it fail without it under CI
    // (CI=true) and are skipped elsewhere: use REQUIERE_SOCAT().
    static bool HaySocat();
    static bool EnCI();

private:
    QTemporaryDir dir_;
    QProcess socat_;
    QProcess simulador_;
    qint64 pid_ = 0;  // the simulator's process, for Arranco from another thread
    QByteArray salida_;  // what the simulator printed
    QString error_;
    QByteArray puertoAnterior_;
    bool habiaPuerto_ = false;
};

// The far end of a pseudo-terminal pair driven by the test itself, with
// plain system calls (raw mode, no echo).
class ExtremoCrudo {
public:
    explicit ExtremoCrudo(const QString& ruta);
    ~ExtremoCrudo();
    ExtremoCrudo(const ExtremoCrudo&) = delete;
    ExtremoCrudo& operator=(const ExtremoCrudo&) = delete;
    bool Abierto() const { return fd_ >= 0; }
    bool Escribir(const QByteArray& datos);
    // Everything that arrives within the given time, and at least what is
    // there already.
    QByteArray Leer(int ms);

private:
    int fd_ = -1;
};

// The characters the system holds for a device and nobody has read yet,
// seen through a descriptor of its own that takes none of them. Opened
// before the program opens the device (the program then locks it).
class Testigo {
public:
    explicit Testigo(const QString& ruta);
    ~Testigo();
    Testigo(const Testigo&) = delete;
    Testigo& operator=(const Testigo&) = delete;
    int Pendientes() const;
    // Waits (up to 30 s) until the system holds n characters, without
    // running the event loop, where the port would take them itself.
    bool Esperar(int n) const;

private:
    int fd_;
};

// The monotonic clock of the scale's readings (RelojMonótonoUs) held by the
// test while this lives: it stands where the test puts it.
class RelojDePrueba {
public:
    RelojDePrueba();
    ~RelojDePrueba();
    RelojDePrueba(const RelojDePrueba&) = delete;
    RelojDePrueba& operator=(const RelojDePrueba&) = delete;
    qint64 us;
};

// How a busy machine holds the program up while it reads the scale.
struct Demoras {
    int cadaLecturaMs = 0;  // a sleep before every read, as in a slow build
    int atascoMs = 0;       // once, right after a look at the line that found nothing
    int rafagaMs = 0;       // once, before a read: what arrives meanwhile comes in one read
    int trasMs = 300;       // the single stalls come no sooner than this after the first read
};

// A serial port held up as Demoras says. On a test's clock the holds move
// that clock instead of the program's time, and a look at the line that
// finds nothing (no hold after it) moves it by the read's whole wait, as on
// a quiet line: the moments of the reads are then the test's, whatever the
// machine's load.
class PuertoDemorado : public PuertoSerie {
public:
    explicit PuertoDemorado(const Demoras& demoras = {}, RelojDePrueba* reloj = nullptr)
        : d_(demoras), reloj_(reloj) {}
    QByteArray Leer(int esperaMs = 0) override;
    // Run before every read, and as the stall after a look begins: a
    // test's scale sends there, once the port is open.
    std::function<void()> alLeer;
    std::function<void()> alAtascarse;
    // The stall after a look has happened.
    bool Atascado() const { return atascado_; }

protected:
    void TrasMirarLaLinea(bool trajo) override;

private:
    // Holds the program up, or moves the test's clock.
    void Demoro(int ms);

    Demoras d_;
    RelojDePrueba* reloj_;
    int esperaMs_ = 0;  // the wait of the read under way
    qint64 inicio_ = -1;
    bool atascado_ = false;
};

#define REQUIERE_SOCAT()                                                                \
    do {                                                                                \
        if (!RomanaSimulada::HaySocat()) {                                              \
            if (RomanaSimulada::EnCI()) QFAIL("socat is missing: the scale tests need it"); \
            QSKIP("socat is not installed");                                            \
        }                                                                               \
    } while (0)
