#include "support/PantallaX.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

QString SalidaX(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool HayManejador(const QString& pantalla) {
    return SalidaX(QStringLiteral("xprop"),
                   {QStringLiteral("-display"), pantalla, QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QLatin1String("window id"));
}

QString ArrancoPantalla() {
    // Xvfb takes the first free display itself (its lock file is made
    // atomically) and writes its number to the file: two tests starting at
    // once, here or in another work tree, never share a display.
    const QString numero = QDir::temp().filePath(QStringLiteral("halvenda-pantalla-%1").arg(getpid()));
    QFile::remove(numero);
    const QString guion =
        QStringLiteral("Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>'%1' >/dev/null 2>&1 & x=$!; "
                       "for i in $(seq 400); do [ -s '%1' ] && break; sleep 0.05; done; "
                       "DISPLAY=:$(head -n1 '%1') openbox >/dev/null 2>&1 & o=$!; "
                       "while kill -0 %2 2>/dev/null; do sleep 0.5; done; kill $o $x 2>/dev/null; rm -f '%1'")
            .arg(numero).arg(getpid());
    if (!QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), guion})) return {};
    QString pantalla;
    for (int i = 0; i < 400; ++i) {
        if (pantalla.isEmpty()) {
            QFile f(numero);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray linea = f.readLine().trimmed();
                if (!linea.isEmpty()) pantalla = QStringLiteral(":") + QString::fromLatin1(linea);
            }
        }
        if (!pantalla.isEmpty() && HayManejador(pantalla)) return pantalla;
        usleep(50000);
    }
    return {};
}

void TomoPantallaConManejador() {
    QString pantalla = qEnvironmentVariable("HALVENDA_PANTALLA");
    if (pantalla.isEmpty()) pantalla = ArrancoPantalla();
    if (pantalla.isEmpty()) return;
    qputenv("DISPLAY", pantalla.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}
