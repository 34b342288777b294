#include "support/PantallaX.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <signal.h>
#include <unistd.h>

QString SalidaX(const QString& programa, const QStringList& argumentos) {
    // No time bound: on a loaded machine a utility can take seconds, and a
    // display that stopped answering ends the test at its own time limit.
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(-1)) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool HayManejador(const QString& pantalla) {
    return SalidaX(QStringLiteral("xprop"),
                   {QStringLiteral("-display"), pantalla, QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QLatin1String("window id"));
}

namespace {

// The watcher: Xvfb, then openbox on it, each started again when it ends
// before the display is ready (under a heavy load either can fail to start);
// the display's name goes to the file $2 once openbox manages it, "fallo"
// after five tries. Both programs' output goes to $3. When the test process
// ($1) ends, however it ends, both end and the files go.
constexpr char kGuion[] = R"guion(prueba=$1; salida=$2; registro=$3; numero=$2.numero
x=; o=
trap 'kill $o $x 2>/dev/null; rm -f "$salida" "$salida.tmp" "$numero" "$registro"' EXIT
vivo() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }
esperoprueba() { while vivo $prueba; do sleep 0.5; done; exit; }
digo() { echo "$1" >"$salida.tmp"; mv "$salida.tmp" "$salida"; }
for intento in 1 2 3 4 5; do
  vivo $x || {
    [ -n "$x" ] && echo "== fin de Xvfb" >>"$registro"
    rm -f "$numero"
    Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$numero" >>"$registro" 2>&1 &
    x=$!
    while vivo $x && [ ! -s "$numero" ]; do vivo $prueba || exit; sleep 0.05; done
    vivo $x || continue
  }
  pantalla=:$(head -n1 "$numero")
  DISPLAY=$pantalla openbox >>"$registro" 2>&1 &
  o=$!
  while vivo $o; do
    vivo $prueba || exit
    if xprop -display $pantalla -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      digo $pantalla; esperoprueba
    fi
    sleep 0.1
  done
  echo "== fin de openbox (intento $intento)" >>"$registro"
done
digo fallo; esperoprueba
)guion";

}  // namespace

QString ArrancoPantalla() {
    // Xvfb takes the first free display itself (its lock file is made
    // atomically) and writes its number: two tests starting at once, here or
    // in another work tree, never share a display. No time bound here either:
    // the watcher answers, or the test ends at its own time limit.
    const QString base = QDir::temp().filePath(QStringLiteral("halvenda-pantalla-%1").arg(getpid()));
    const QString salida = base, registro = base + QStringLiteral(".registro");
    QFile::remove(salida);
    QFile::remove(registro);
    qint64 vigia = 0;
    if (!QProcess::startDetached(QStringLiteral("sh"),
                                 {QStringLiteral("-c"), QString::fromLatin1(kGuion), QStringLiteral("sh"),
                                  QString::number(getpid()), salida, registro},
                                 {}, &vigia))
        return {};
    for (;;) {
        QFile f(salida);
        if (f.open(QIODevice::ReadOnly)) {
            const QString linea = QString::fromLatin1(f.readLine().trimmed());
            if (linea.startsWith(QLatin1Char(':'))) return linea;
            break;
        }
        if (kill(static_cast<pid_t>(vigia), 0) != 0) break;
        usleep(50000);
    }
    QFile r(registro);
    if (r.open(QIODevice::ReadOnly)) qWarning("Xvfb y openbox no arrancaron:\n%s", r.readAll().constData());
    return {};
}

void TomoPantallaConManejador() {
    QString pantalla = qEnvironmentVariable("HALVENDA_PANTALLA");
    if (pantalla.isEmpty()) pantalla = ArrancoPantalla();
    if (pantalla.isEmpty()) return;
    qputenv("DISPLAY", pantalla.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}
