/*
 * Small helpers for the windows: whether an order has expired against Hoy(), padding and amount
 * text for SQL, and character swaps in names and texts.
 */
#include "core/Procedimientos.h"

#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <cmath>

// Invalid, current or future dates are never expired; five days before today gives daysTo 5 > 4,
// expired, while four days does not.
bool PedidoVencido(const QDate& fechaPedido) {
    const QDate hoy = Hoy();
    if (!fechaPedido.isValid() || fechaPedido >= hoy) return false;
    return fechaPedido.daysTo(hoy) > 4;
}

QString DosDigitos(std::int32_t valor) {
    if (valor >= 10) return QString::number(valor);
    // Negatives get no padding: -3 stays "-3".
    if (valor >= 0) return QLatin1Char('0') + QString::number(valor);
    return QString::number(valor);
}

QString MontoTexto(double monto) {
    if (!std::isfinite(monto)) return QStringLiteral("0");
    const Centavos c = std::llabs(ACentavos(std::fabs(monto)));
    if (c == 0) return QStringLiteral("0");
    const Centavos entero = c / 100;
    const Centavos decimales = c % 100;
    // A zero integer part is left out, so c = 5 gives ".05"; c = 1200 gives "12.00", which
    // QuitoCeros cuts to "12".
    QString t = entero == 0 ? QString() : QString::number(entero);
    t += QLatin1Char('.') + QString::number(decimales).rightJustified(2, QLatin1Char('0'));
    return QuitoCeros(t);
}

QString QuitoCeros(const QString& texto) {
    if (texto.size() >= 3 && texto.endsWith(QLatin1String(".00"))) return texto.left(texto.size() - 3);
    return texto;
}

QString ComasAEspacios(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char(','), QLatin1Char(' '));
    return r;
}

QString SustituyoApostrofes(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1Char('`'));
    return r;
}

QString BlancosSimples(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    bool blanco = false;
    for (QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            blanco = true;
            continue;
        }
        // A pending run of blanks is written only before a following character and never at the
        // start, so blanks at either end drop out.
        if (blanco && !r.isEmpty()) r.append(QLatin1Char(' '));
        blanco = false;
        r.append(c);
    }
    return r;
}

QString Nombre(const QString& nombre) { return IdentificadorSQL(nombre); }

void MuestroAyuda(std::int32_t) {}
