#include "weighing/Pesaje.h"

#include "core/BaseDatos.h"
#include "platform/Numeros.h"

#include <cmath>

double LeoPeso(const QString& texto, bool* ok) {
    // A weight is whole grams: "12345,5" is 12345500 g exactly, whatever the binary value spells.
    const double v = LeoNúmero(texto, ok);
    qint64 gramos = 0;
    return AUnidades(v, 3, &gramos, Mitad::APar) ? static_cast<double>(gramos) / 1000.0 : v;
}

ReglaCaja CajaRomana(const QString& nombre) { return ReglaCaja{nombre, 3, kGramosRomanaMáximos, false, false}; }

std::optional<qint64> GramosRomana(double kilos) {
    qint64 gramos = 0;
    if (!AUnidades(kilos, 3, &gramos, Mitad::APar) || gramos <= 0 || gramos > kGramosRomanaMáximos) return std::nullopt;
    return gramos;
}

QString PesoFueraDeRango(const QString& qué, double kilos) {
    const QString valor = std::isfinite(kilos) ? QString::number(kilos, 'g', 17) : QStringLiteral("no numérico");
    return QStringLiteral("El peso %1 (%2) no es válido: debe ser mayor que cero y no mayor que %3 kg. Por favor verifique.")
        .arg(qué, valor, FormatoUnidades(kGramosRomanaMáximos, 3));
}

void RevisoPesoRomana(double kilos, const QString& qué) {
    if (!GramosRomana(kilos)) throw ErrorBD(PesoFueraDeRango(qué, kilos));
}

double KilosEntre(double a, double b) {
    qint64 gramosA = 0, gramosB = 0;
    for (auto [peso, gramos] : {std::pair{a, &gramosA}, std::pair{b, &gramosB}})
        if (!AUnidades(peso, 3, gramos, Mitad::APar) || *gramos > kGramosRomanaMáximos || *gramos < -kGramosRomanaMáximos)
            throw ErrorBD(PesoFueraDeRango(QStringLiteral("de la pesada"), peso));
    // Both within the scale's range: the difference fits easily in 64 bits.
    const qint64 gramos = gramosA > gramosB ? gramosA - gramosB : gramosB - gramosA;
    qint64 kilos = gramos / 1000;
    const qint64 resto = gramos % 1000;
    if (resto > 500 || (resto == 500 && kilos % 2 == 1)) ++kilos;
    return static_cast<double>(kilos);
}

QString NúmeroTicket(qint64 número) { return QStringLiteral("%1").arg(número, 8, 10, QLatin1Char('0')); }

Tolerancia RevisoTolerancia(double medido, double esperado) {
    if (medido < esperado - kToleranciaKilos) return Tolerancia::Menor;
    if (medido > esperado + kToleranciaKilos) return Tolerancia::Mayor;
    return Tolerancia::Dentro;
}

QString AvisoTolerancia(Tolerancia t, double esperado) {
    if (t == Tolerancia::Dentro) return {};
    return QStringLiteral("Por favor enviar a revisión al vehículo. El peso es ") +
           (t == Tolerancia::Menor ? QStringLiteral("menor") : QStringLiteral("mayor")) +
           QStringLiteral(" al esperado. (") + TextoNúmero(esperado) + QStringLiteral(")");
}

QString MensajePesaje::PreguntaRevertir(const QString& ticket) {
    return QStringLiteral("¿Está seguro de querer revertir la operación de pesaje con ticket ") + ticket +
           QStringLiteral("?");
}

QString MensajePesaje::PreguntaConfirmar(int función, const QString& pedido) {
    return (función == 2 ? QStringLiteral("¿Está seguro de querer confirmar la recepción ")
                         : QStringLiteral("¿Está seguro de querer confirmar el proceso de carga del pedido ")) +
           pedido + QStringLiteral("?");
}

QString MensajePesaje::Éxito(const QString& pedido) {
    return QStringLiteral("Pedido ") + pedido + QStringLiteral(" pesado con éxito.");
}

QString MensajePesaje::FallaOperación(const QString& descripción) { return Falla + QChar(13) + descripción; }
