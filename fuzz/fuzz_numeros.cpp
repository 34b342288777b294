// Typed and pasted text into the number, amount, weight and date readers.
// What a reader accepts is written back in the form the program shows it,
// and that text reads back as the same value.
#include "orders/NumeroPlano.h"
#include "platform/Numeros.h"
#include "receivables/LibroCuentas.h"
#include "weighing/Pesaje.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Falla(const char* qué, const QString& texto, const QString& vuelta) {
    std::fprintf(stderr, "%s: \"%s\" -> \"%s\"\n", qué, qPrintable(texto), qPrintable(vuelta));
    std::abort();
}

// A value the plain number text writes exactly: fifteen significant digits.
bool Representable(double v) { return std::fabs(v) < 1e15 && QString::number(v, 'g', 15).toDouble() == v; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamaño));

    bool ok = false;
    const double número = LeoNúmero(texto, &ok);
    if (!ok && número != 0) Falla("a refused number is not 0", texto, QString::number(número));
    if (ok) {
        // Every form of the number can be written, whatever was accepted.
        FormatoMonto(número);
        FormatoCantidad(número);
        TextoNúmero(número);
        if (Representable(número)) {
            const QString plano = NúmeroPlano(número);
            bool ok2 = false;
            if (LeoNúmero(plano, &ok2) != número || !ok2) Falla("plain number text", texto, plano);
        }
    }

    const Centavos c = CentavosDe(texto);
    const QString monto = TextoMonto(c);
    if (std::llabs(c) < 100000000000000LL && CentavosDe(monto) != c) Falla("amount text", texto, monto);

    const QDate fecha = FechaDeTexto(texto);
    if (fecha.isValid() && FechaDeTexto(TextoFecha(fecha)) != fecha) Falla("date text", texto, TextoFecha(fecha));
    return 0;
}
