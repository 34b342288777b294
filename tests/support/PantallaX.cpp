#include "support/PantallaX.h"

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

QString ArrancoPantalla(int primera) {
    for (int n = primera; n < 250; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) continue;
        const QString pantalla = QStringLiteral(":%1").arg(n);
        const QString guion =
            QStringLiteral("Xvfb %1 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 & x=$!; "
                           "for i in $(seq 200); do [ -e /tmp/.X11-unix/X%2 ] && break; sleep 0.05; done; "
                           "DISPLAY=%1 openbox >/dev/null 2>&1 & o=$!; "
                           "while kill -0 %3 2>/dev/null; do sleep 0.5; done; kill $o $x 2>/dev/null")
                .arg(pantalla).arg(n).arg(getpid());
        if (!QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), guion})) return {};
        for (int i = 0; i < 200; ++i) {
            if (HayManejador(pantalla)) return pantalla;
            usleep(50000);
        }
    }
    return {};
}
