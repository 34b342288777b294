/*
 * Provides waits that keep Qt events flowing. Espero handles events and sleeps in short steps
 * until a deadline, scaled by a file-wide factor and read from a replaceable clock. EsperoAparte
 * runs work on its own thread while the application's thread runs a local event loop that takes no
 * user input, then rethrows whatever the work threw.
 */
#include "platform/controles/Espera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <thread>

namespace {
double g_escala = 1.0;
std::function<qint64()> g_relojMs;
}

void FijarEscalaEspera(double escala) { g_escala = escala < 0 ? 0 : escala; }
double EscalaEspera() { return g_escala; }
void FijarRelojEspera(std::function<qint64()> relojMs) { g_relojMs = std::move(relojMs); }

void Espero(int centesimas) {
    if (centesimas <= 0) return;
    // Example: 50 hundredths at scale 1 give 500 ms; at scale 0 they give 0, so the loop below
    // runs exactly once.
    const qint64 plazoMs = static_cast<qint64>(centesimas * 10.0 * g_escala);
    QElapsedTimer monotono;
    monotono.start();
    const auto ahoraMs = [&monotono] { return g_relojMs ? g_relojMs() : monotono.elapsed(); };
    const qint64 desde = ahoraMs();
    do {
        try {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        } catch (...) {
            // Errors raised by a handler during the wait are ignored; the wait goes on.
        }
        // Sleeps only while time remains, so the loop does not spin the processor.
        if (ahoraMs() - desde < plazoMs) QThread::usleep(500);
    } while (ahoraMs() - desde < plazoMs);
}

void CorroConBucle(const std::function<void()>& trabajo, std::exception_ptr& falla, QEventLoop::ProcessEventsFlags modo) {
    QEventLoop bucle;
    std::thread hilo([&] {
        try {
            trabajo();
        } catch (...) {
            falla = std::current_exception();
        }
        // Queued: work that ends before the loop starts still ends it.
        QMetaObject::invokeMethod(&bucle, [&bucle] { bucle.quit(); }, Qt::QueuedConnection);
    });
    bucle.exec(modo);
    // Joined before returning, so the thread's references to bucle and falla stay valid.
    hilo.join();
}

void EsperoAparte(const std::function<void()>& trabajo) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or off its thread, no loop can run here, so the work runs in place.
    if (!app || QThread::currentThread() != app->thread()) return trabajo();
    std::exception_ptr falla;
    CorroConBucle(trabajo, falla, QEventLoop::ExcludeUserInputEvents);
    if (falla) std::rethrow_exception(falla);
}
