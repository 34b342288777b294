#include "support/RomanaSimulada.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {

QString BinarioSimulador() {
    const QString env = qEnvironmentVariable("HALVENDA_BINARIOS");
    return (env.isEmpty() ? QStringLiteral(".") : env) + QStringLiteral("/tools/simulador-romana");
}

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

RomanaSimulada::RomanaSimulada(int método, const QString& peso, int intervaloMs) {
    habíaPuerto_ = qEnvironmentVariableIsSet("HALVENDA_PUERTO");
    puertoAnterior_ = qgetenv("HALVENDA_PUERTO");
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    if (!HaySocat()) {
        error_ = QStringLiteral("socat is not installed");
        return;
    }
    socat_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socat_.start(QStringLiteral("socat"),
                 {QStringLiteral("PTY,link=%1,raw,echo=0").arg(Simulador()),
                  QStringLiteral("PTY,link=%1,raw,echo=0").arg(Programa())});
    if (!socat_.waitForStarted(5000)) {
        error_ = QStringLiteral("socat did not start: ") + socat_.errorString();
        return;
    }
    QDeadlineTimer plazo(5000);
    while (!(QFileInfo::exists(Simulador()) && QFileInfo::exists(Programa()))) {
        if (plazo.hasExpired() || socat_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("socat made no pseudo-terminal pair");
            return;
        }
        QThread::msleep(10);
    }
    qputenv("HALVENDA_PUERTO", Programa().toLocal8Bit());
    if (método == 0) return;

    simulador_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulador_.start(BinarioSimulador(),
                     {QStringLiteral("--dispositivo"), Simulador(), QStringLiteral("--metodo"), QString::number(método),
                      QStringLiteral("--peso"), peso, QStringLiteral("--intervalo"), QString::number(intervaloMs),
                      QStringLiteral("--registro"), dir_.filePath(QStringLiteral("recibido"))});
    if (!simulador_.waitForStarted(5000)) {
        error_ = QStringLiteral("the simulator did not start (%1): %2").arg(BinarioSimulador(), simulador_.errorString());
        return;
    }
    QByteArray salida;
    while (!salida.contains("listo")) {
        if (!simulador_.waitForReadyRead(5000)) {
            error_ = QStringLiteral("the simulator did not open its end");
            return;
        }
        salida += simulador_.readAllStandardOutput();
    }
}

RomanaSimulada::~RomanaSimulada() {
    Terminar(simulador_);
    Terminar(socat_);
    if (habíaPuerto_) qputenv("HALVENDA_PUERTO", puertoAnterior_);
    else qunsetenv("HALVENDA_PUERTO");
}

QByteArray RomanaSimulada::Recibido() const {
    QFile f(dir_.filePath(QStringLiteral("recibido")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
