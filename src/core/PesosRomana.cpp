/*
 * Turns scale weights in kilograms into whole grams with AUnidades at three decimals, halves to
 * even, and checks them against kGramosRomanaMaximos, building the refusal text when a weight
 * fails. KilosEntre uses the same conversion but also accepts zero and negative weights, then
 * rounds the gram difference to whole kilograms.
 */
#include "core/PesosRomana.h"

#include "platform/sqlite/BaseDatos.h"

#include <cmath>
#include <utility>

ReglaCaja CajaRomana(const QString& nombre) { return ReglaCaja{nombre, 3, kGramosRomanaMaximos, false, false}; }

std::optional<qint64> GramosRomana(double kilos) {
    qint64 gramos = 0;
    if (!AUnidades(kilos, 3, &gramos, Mitad::APar) || gramos <= 0 || gramos > kGramosRomanaMaximos) return std::nullopt;
    return gramos;
}

QString PesoFueraDeRango(const QString& que, double kilos) {
    const QString valor = std::isfinite(kilos) ? QString::number(kilos, 'g', 17) : QStringLiteral("no numérico");
    return QStringLiteral("El peso %1 (%2) no es válido: debe ser mayor que cero y no mayor que %3 kg. Por favor verifique.")
        .arg(que, valor, FormatoUnidades(kGramosRomanaMaximos, 3));
}

void RevisoPesoRomana(double kilos, const QString& que) {
    if (!GramosRomana(kilos)) throw ErrorBD(PesoFueraDeRango(que, kilos));
}

double KilosEntre(double a, double b) {
    qint64 gramosA = 0, gramosB = 0;
    for (auto [peso, gramos] : {std::pair{a, &gramosA}, std::pair{b, &gramosB}})
        if (!AUnidades(peso, 3, gramos, Mitad::APar) || *gramos > kGramosRomanaMaximos || *gramos < -kGramosRomanaMaximos)
            throw ErrorBD(PesoFueraDeRango(QStringLiteral("de la pesada"), peso));
    // Both within the scale's range: the difference fits easily in 64 bits.
    const qint64 gramos = gramosA > gramosB ? gramosA - gramosB : gramosB - gramosA;
    qint64 kilos = gramos / 1000;
    const qint64 resto = gramos % 1000;
    // Halves go to the even kilogram. For 9999500 g, kilos is 9999 and resto is 500, and 9999 is
    // odd, so the result is 10000. For 10000500 g the result stays 10000, because 10000 is even.
    if (resto > 500 || (resto == 500 && kilos % 2 == 1)) ++kilos;
    return static_cast<double>(kilos);
}
