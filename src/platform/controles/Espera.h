#pragma once
// Busy wait that keeps window events flowing.
#include <QtGlobal>
#include <functional>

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
