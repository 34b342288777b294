#include "weighing/Pesaje.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/numeros/Numeros.h"

#include <cmath>

double LeoPeso(const QString& texto, bool* ok) {
    // A weight is whole grams: "12345,5" is 12345500 g exactly, whatever the binary value spells.
    const double v = LeoNumero(texto, ok);
    qint64 gramos = 0;
    return AUnidades(v, 3, &gramos, Mitad::APar) ? static_cast<double>(gramos) / 1000.0 : v;
}

QString NumeroTicket(qint64 numero) {
    // Zeros before the digits up to eight (a list writes one per row; arg()
    // with a fill is several times dearer); a negative number keeps arg()'s
    // sign before its zeros.
    if (numero < 0) return QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
    QString cifras = QString::number(numero);
    if (cifras.size() < 8) cifras.prepend(QString(8 - cifras.size(), QLatin1Char('0')));
    return cifras;
}

Tolerancia RevisoTolerancia(double medido, double esperado) {
    if (medido < esperado - kToleranciaKilos) return Tolerancia::Menor;
    if (medido > esperado + kToleranciaKilos) return Tolerancia::Mayor;
    return Tolerancia::Dentro;
}

QString AvisoTolerancia(Tolerancia t, double esperado) {
    if (t == Tolerancia::Dentro) return {};
    return QStringLiteral("Por favor enviar a revisión al vehículo. El peso es ") +
           (t == Tolerancia::Menor ? QStringLiteral("menor") : QStringLiteral("mayor")) +
           QStringLiteral(" al esperado. (") + TextoNumero(esperado) + QStringLiteral(")");
}

QString MensajePesaje::PreguntaRevertir(const QString& ticket) {
    return QStringLiteral("¿Está seguro de querer revertir la operación de pesaje con ticket ") + ticket +
           QStringLiteral("?");
}

QString MensajePesaje::PreguntaConfirmar(int funcion, const QString& pedido) {
    return (funcion == 2 ? QStringLiteral("¿Está seguro de querer confirmar la recepción ")
                         : QStringLiteral("¿Está seguro de querer confirmar el proceso de carga del pedido ")) +
           pedido + QStringLiteral("?");
}

QString MensajePesaje::Exito(const QString& pedido) {
    return QStringLiteral("Pedido ") + pedido + QStringLiteral(" pesado con éxito.");
}

QString MensajePesaje::FallaOperacion(const QString& descripcion) { return Falla + QChar(13) + descripcion; }

