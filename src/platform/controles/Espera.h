#pragma once
// Busy wait that keeps window events flowing.
#include <QEventLoop>
#include <QtGlobal>
#include <exception>
#include <functional>

// Runs `trabajo` on a thread of its own while the calling thread runs an
// event loop of `modo` until it ends; what it threw is left in `falla`.
void CorroConBucle(const std::function<void()>& trabajo, std::exception_ptr& falla, QEventLoop::ProcessEventsFlags modo);

// Runs `trabajo` on a thread of its own and waits for it while the window's
// thread keeps processing window events (painting, timers), no key or click
// taken: nothing the clerk does starts other work meanwhile, so what
// `trabajo` uses (a connection) has no other user. What it threw is thrown
// here. Off the window's thread it runs `trabajo` in place.
void EsperoAparte(const std::function<void()>& trabajo);

// Waits the given hundredths of a second while processing window events.
// 0 or less returns at once. Measured on a monotonic clock, so a wait that
// spans midnight still ends.
void Espero(int centesimas);

// Scales every wait (1 = real time); tests set 0 so waits return at once.
void FijarEscalaEspera(double escala);
double EscalaEspera();

// The clock a wait is measured by, in milliseconds from any origin: a test
// sets one it drives. An empty function restores the monotonic clock.
void FijarRelojEspera(std::function<qint64()> relojMs);
