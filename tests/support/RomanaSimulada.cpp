/*
 * Starts socat to make a linked pseudo-terminal pair in a temporary folder, points HALVENDA_PUERTO
 * at the program's end, and runs the scale simulator on the other end, waiting until it prints
 * "listo". Recibido polls the simulator's log file and MomentoAsentado parses its standard output.
 * The destructor stops both processes and restores the environment variable. ExtremoCrudo and
 * Testigo drive or watch a device through raw descriptors. RelojDePrueba installs a monotonic
 * clock the test moves by hand, and PuertoDemorado wraps PuertoSerie reads with sleeps or moves of
 * that clock.
 */
#include "support/RomanaSimulada.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The simulator binary is under tools/ in HALVENDA_BINARIOS, or under the working directory when
// that variable is empty or unset.
QString BinarioSimulador() {
    const QString env = qEnvironmentVariable("HALVENDA_BINARIOS");
    return (env.isEmpty() ? QStringLiteral(".") : env) + QStringLiteral("/tools/simulador-romana");
}

// Asks the process to end, and kills it if it has not finished within 3 s. Every wait is bounded,
// so teardown cannot hang on a stuck child.
void Terminar(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

}  // namespace

bool RomanaSimulada::HaySocat() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

bool RomanaSimulada::EnCI() { return qgetenv("CI") == "true"; }

RomanaSimulada::RomanaSimulada(int metodo, const QString& peso, int intervaloMs, const QStringList& opciones) {
    // Saved before any early return, because the destructor always restores or unsets the variable
    // from these two fields, even when setup failed.
    habiaPuerto_ = qEnvironmentVariableIsSet("HALVENDA_PUERTO");
    puertoAnterior_ = qgetenv("HALVENDA_PUERTO");
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    if (!HaySocat()) {
        error_ = QStringLiteral("socat is not installed");
        return;
    }
    // The waits for socat and the simulator to start are bounds of the
    // tests' own, far past what a loaded machine takes to start them.
    socat_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // socat links each end under the temporary folder: Simulador() for the simulator and
    // Programa() for the program. raw,echo=0 passes bytes through unchanged.
    socat_.start(QStringLiteral("socat"),
                 {QStringLiteral("PTY,link=%1,raw,echo=0").arg(Simulador()),
                  QStringLiteral("PTY,link=%1,raw,echo=0").arg(Programa())});
    if (!socat_.waitForStarted(30000)) {
        error_ = QStringLiteral("socat did not start: ") + socat_.errorString();
        return;
    }
    // waitForStarted only reports that the process exists, and the links appear later. This polls
    // every 10 ms until both exist, and gives up after 30 s or as soon as socat exits.
    QDeadlineTimer plazo(30000);
    while (!(QFileInfo::exists(Simulador()) && QFileInfo::exists(Programa()))) {
        if (plazo.hasExpired() || socat_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("socat made no pseudo-terminal pair");
            return;
        }
        QThread::msleep(10);
    }
    // Set only once both links exist, so the program is never pointed at a path that is not there
    // yet.
    qputenv("HALVENDA_PUERTO", Programa().toLocal8Bit());
    if (metodo != 0) Arrancar(metodo, peso, intervaloMs, opciones);
}

bool RomanaSimulada::Arrancar(int metodo, const QString& peso, int intervaloMs, const QStringList& opciones) {
    // Keeps an error already recorded by the constructor, so the first cause is the one reported.
    if (socat_.state() != QProcess::Running) {
        if (error_.isEmpty()) error_ = QStringLiteral("no pseudo-terminal pair");
        return false;
    }
    // A second Arrancar replaces a simulator that is already running on the pair.
    Terminar(simulador_);
    simulador_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList argumentos{QStringLiteral("--dispositivo"), Simulador(),
                                 QStringLiteral("--metodo"), QString::number(metodo),
                                 QStringLiteral("--peso"), peso,
                                 QStringLiteral("--intervalo"), QString::number(intervaloMs),
                                 QStringLiteral("--registro"), dir_.filePath(QStringLiteral("recibido"))};
    simulador_.start(BinarioSimulador(), argumentos + opciones);
    if (!simulador_.waitForStarted(30000)) {
        error_ = QStringLiteral("the simulator did not start (%1): %2").arg(BinarioSimulador(), simulador_.errorString());
        return false;
    }
    // Kept as a plain number so Arranco can signal the process without touching the QProcess.
    pid_ = simulador_.processId();
    salida_.clear();
    // "listo" may arrive split across several reads, so output accumulates. Each wait for more
    // output is bounded at 30 s.
    while (!salida_.contains("listo")) {
        if (!simulador_.waitForReadyRead(30000)) {
            error_ = QStringLiteral("the simulator did not open its end");
            return false;
        }
        salida_ += simulador_.readAllStandardOutput();
    }
    return true;
}

RomanaSimulada::~RomanaSimulada() {
    Terminar(simulador_);
    Terminar(socat_);
    if (habiaPuerto_) qputenv("HALVENDA_PUERTO", puertoAnterior_);
    else qunsetenv("HALVENDA_PUERTO");
}

// Reopens and rereads the whole log every 2 ms, because the simulator keeps appending to it. A
// file that cannot be opened counts as no bytes. After 30 s it returns whatever is there, met or
// not.
QByteArray RomanaSimulada::Recibido(qsizetype minimo, const QByteArray& fin) const {
    QDeadlineTimer plazo(30000);
    for (;;) {
        QFile f(dir_.filePath(QStringLiteral("recibido")));
        const QByteArray r = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if ((r.size() >= minimo && r.endsWith(fin)) || plazo.hasExpired()) return r;
        QThread::msleep(2);
    }
}

// Looks for the first "asentado " line in everything printed since Arrancar. A later call finds
// the same line again. For example, "asentado 8123\n" gives 8123.
qint64 RomanaSimulada::MomentoAsentado(int esperaMs) {
    QDeadlineTimer plazo(esperaMs);
    for (;;) {
        salida_ += simulador_.readAllStandardOutput();
        const qsizetype i = salida_.indexOf("asentado ");
        const qsizetype fin = i < 0 ? -1 : salida_.indexOf('\n', i);
        // 9 is the length of "asentado ", so the number starts right after the space.
        if (fin >= 0) return salida_.mid(i + 9, fin - i - 9).trimmed().toLongLong();
        if (plazo.hasExpired() || simulador_.state() != QProcess::Running) return -1;
        // Waits at least 1 ms, so a remaining time of 0 never turns into an unbounded or zero
        // wait.
        simulador_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, plazo.remainingTime())));
    }
}

void RomanaSimulada::Arranco() const {
    // Uses only kill(2), which touches no QProcess state.
    if (pid_ > 0) ::kill(static_cast<pid_t>(pid_), SIGUSR1);
}

// Stops the same two processes as the destructor, but leaves HALVENDA_PUERTO pointing at the now
// missing end.
void RomanaSimulada::Desconectar() {
    Terminar(simulador_);
    Terminar(socat_);
}

ExtremoCrudo::ExtremoCrudo(const QString& ruta) {
    // O_NONBLOCK makes reads return at once when nothing is queued. O_NOCTTY keeps the terminal
    // from becoming the test's controlling terminal.
    fd_ = ::open(ruta.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return;
    // Raw mode turns off line buffering, echo and character translation.
    termios t{};
    ::tcgetattr(fd_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd_, TCSANOW, &t);
}

ExtremoCrudo::~ExtremoCrudo() {
    if (fd_ >= 0) ::close(fd_);
}

bool ExtremoCrudo::Escribir(const QByteArray& datos) {
    // A short write counts as a failure.
    return fd_ >= 0 && ::write(fd_, datos.constData(), datos.size()) == datos.size();
}

// Drains what is queued, then polls for the remaining time. It returns only when the deadline has
// passed, so Leer(100) always takes about 100 ms.
QByteArray ExtremoCrudo::Leer(int ms) {
    QByteArray r;
    if (fd_ < 0) return r;
    QElapsedTimer t;
    t.start();
    char b[256];
    for (;;) {
        // What is there is taken, however late this look comes.
        ssize_t n;
        while ((n = ::read(fd_, b, sizeof b)) > 0) r.append(b, n);
        const qint64 restaMs = ms - t.elapsed();
        if (restaMs <= 0) return r;
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(restaMs));
    }
}

// Opened read-only and never read, so the queued bytes stay for the program.
Testigo::Testigo(const QString& ruta)
    : fd_(::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK)) {}

Testigo::~Testigo() {
    if (fd_ >= 0) ::close(fd_);
}

int Testigo::Pendientes() const {
    int n = -1;
    // FIONREAD counts queued bytes without consuming them. The result is -1 when the descriptor is
    // not open or the call fails.
    return fd_ >= 0 && ::ioctl(fd_, FIONREAD, &n) == 0 ? n : -1;
}

bool Testigo::Esperar(int n) const {
    QDeadlineTimer plazo(30000);
    // Waits for an exact count. More than n bytes also keeps it waiting until the deadline.
    while (Pendientes() != n) {
        if (plazo.hasExpired()) return false;
        QThread::msleep(2);
    }
    return true;
}

// Starts at the real current time, so readings carry on from now. After that the lambda returns
// whatever us holds.
RelojDePrueba::RelojDePrueba() : us(RelojMonotonoUs()) {
    FijarRelojMonotono([this] { return us; });
}

// Replaces the lambda, which captured this and must not outlive the object.
RelojDePrueba::~RelojDePrueba() { FijarRelojMonotono({}); }

void PuertoDemorado::Demoro(int ms) {
    if (ms <= 0) return;
    // For example, 250 ms moves us by 250000.
    if (reloj_) reloj_->us += ms * qint64(1000);
    else QThread::msleep(static_cast<unsigned long>(ms));
}

QByteArray PuertoDemorado::Leer(int esperaMs) {
    // The first read fixes the origin from which trasMs is counted for the burst and the stall.
    if (inicio_ < 0) inicio_ = RelojMonotonoMs();
    esperaMs_ = esperaMs;
    if (alLeer) alLeer();
    Demoro(d_.cadaLecturaMs);
    // Happens only once, because rafagaMs is cleared. For example, with trasMs 300 and rafagaMs
    // 500, the first read made 300 ms or more after the first read overall is held for 500 ms.
    if (d_.rafagaMs > 0 && RelojMonotonoMs() - inicio_ >= d_.trasMs) {
        Demoro(d_.rafagaMs);
        d_.rafagaMs = 0;
    }
    return PuertoSerie::Leer(esperaMs);
}

void PuertoDemorado::TrasMirarLaLinea(bool trajo) {
    if (trajo) return;
    // The stall happens only once, only when atascoMs is set, and only after trasMs has passed
    // since the first read. Every other empty look just advances the test's clock.
    if (atascado_ || d_.atascoMs <= 0 || inicio_ < 0 || RelojMonotonoMs() - inicio_ < d_.trasMs) {
        // On the test's clock the look waited out the read.
        if (reloj_) reloj_->us += esperaMs_ * qint64(1000);
        return;
    }
    atascado_ = true;
    if (alAtascarse) alAtascarse();
    Demoro(d_.atascoMs);
}
