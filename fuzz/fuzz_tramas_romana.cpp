// The scale's bytes, as a capture of each reading method. A capture gives
// one weight or a refusal; a weight is a number the capture holds as it is
// shown (never a number made of digits from several places), only a
// complete capture gives one, and a stream (methods 2, 3) holds it twice.
#include "weighing/LecturaRomana.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Falla(const char* qué, int método, const TramaLeída& t) {
    std::fprintf(stderr, "method %d: %s (weight \"%s\")\n", método, qué, qPrintable(t.Texto()));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    const QByteArray captura(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamaño));
    for (int método = 1; método <= 3; ++método) {
        const TramaLeída t = método == 1   ? TramaMétodo1(captura)
                             : método == 2 ? TramaMétodo2(captura)
                                           : TramaMétodo3(captura);
        if (!t.válida) {
            if (t.motivo.isEmpty()) Falla("a refusal without a description", método, t);
            continue;
        }
        if (t.unidades < 0 || t.decimales < 0 || t.decimales > 3) Falla("a weight out of its range", método, t);
        if (!CapturaCompleta(método, captura)) Falla("a weight from an incomplete capture", método, t);
        const QByteArray coma = t.Texto().toLatin1();
        QByteArray punto = coma;
        punto.replace(',', '.');
        if (!captura.contains(coma) && !captura.contains(punto)) Falla("a weight the capture does not hold", método, t);
        if (método != 1 && captura.count(coma) + (coma == punto ? 0 : captura.count(punto)) < 2)
            Falla("a stream's weight that no two frames agree on", método, t);
        const std::optional<double> leído = PesoDeTexto(t.Texto());
        if (!leído || *leído < 0) Falla("a weight text the box does not take", método, t);
    }
    return 0;
}
