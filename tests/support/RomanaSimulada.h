#pragma once
// A truck scale for the tests: socat makes a pseudo-terminal pair, the
// project's scale simulator answers on one end, and the program opens the
// other (HALVENDA_PUERTO points at it while this lives).
#include "platform/PuertoSerie.h"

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
    explicit RomanaSimulada(int método, const QString& peso = QStringLiteral("12345"), int intervaloMs = 100,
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
    bool Arrancar(int método, const QString& peso = QStringLiteral("12345"), int intervaloMs = 100,
                  const QStringList& opciones = {});
    // Every character the simulator has received.
    QByteArray Recibido() const;
    // With --arrastre and --asienta: the moment (std::chrono::steady_clock,
    // in ms) the simulated truck stopped, or -1 when the simulator has not
    // said it within esperaMs.
    qint64 MomentoAsentado(int esperaMs = 5000);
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
    QByteArray salida_;  // what the simulator printed
    QString error_;
    QByteArray puertoAnterior_;
    bool habíaPuerto_ = false;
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
    // Everything that arrives within the given time.
    QByteArray Leer(int ms);

private:
    int fd_ = -1;
};

// How a busy machine holds the program up while it reads the scale.
struct Demoras {
    int cadaLecturaMs = 0;  // a sleep before every read, as in a slow build
    int atascoMs = 0;       // once, right after a look at the line that found nothing
    int ráfagaMs = 0;       // once, before a read: what arrives meanwhile comes in one read
    int trasMs = 300;       // the single stalls come no sooner than this after the first read
};

// A serial port held up as Demoras says.
class PuertoDemorado : public PuertoSerie {
public:
    explicit PuertoDemorado(const Demoras& demoras = {}) : d_(demoras) {}
    QByteArray Leer(int esperaMs = 0) override;
    // Run before every read, and as the stall after a look begins: a
    // test's scale sends there, once the port is open.
    std::function<void()> alLeer;
    std::function<void()> alAtascarse;
    // The stall after a look has happened.
    bool Atascado() const { return atascado_; }

protected:
    void TrasMirarLaLínea(bool trajo) override;

private:
    Demoras d_;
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
