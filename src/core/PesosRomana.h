#pragma once
// The weights a truck scale can give, and the net kilograms between two of
// them: shared by the weighings, the receptions and the start-up check that
// completes a reception's stock entry.
#include "platform/numeros/Numeros.h"

#include <QString>
#include <optional>

// The scale's range: a weight above 0 with at most seven whole digits and
// three decimals, as a scale sends it and as a weight is typed by hand.
constexpr qint64 kGramosRomanaMaximos = 9'999'999'999;
// The rule of a box where a weight is typed: kilograms with up to three
// decimals, above 0, at most 9.999.999,999.
ReglaCaja CajaRomana(const QString& nombre);
// A weight as whole grams when a scale could give it; nothing when it is not
// finite, not above 0 or beyond seven whole digits.
std::optional<qint64> GramosRomana(double kilos);
// The refusal of a weight the scale cannot give; `qué` names the weight.
QString PesoFueraDeRango(const QString& que, double kilos);
// Throws ErrorBD with that refusal unless GramosRomana takes the weight.
void RevisoPesoRomana(double kilos, const QString& que);

// The whole kilograms between two weights: the absolute difference of the
// weights as written (to the gram, so 20000,1 − 10000,6 is exactly 9999,5),
// rounded halves to the even neighbour (10000). A weight that is not finite
// or has more than seven whole digits is refused (ErrorBD): no other value
// takes its place.
double KilosEntre(double a, double b);
