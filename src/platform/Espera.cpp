#include "platform/Espera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {
double g_escala = 1.0;
}

void FijarEscalaEspera(double escala) { g_escala = escala < 0 ? 0 : escala; }
double EscalaEspera() { return g_escala; }

void Espero(int centésimas) {
    if (centésimas <= 0) return;
    const qint64 plazoMs = static_cast<qint64>(centésimas * 10.0 * g_escala);
    QElapsedTimer reloj;
    reloj.start();
    do {
        try {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        } catch (...) {
            // Errors raised by a handler during the wait are ignored; the wait goes on.
        }
        if (reloj.elapsed() < plazoMs) QThread::usleep(500);
    } while (reloj.elapsed() < plazoMs);
}
