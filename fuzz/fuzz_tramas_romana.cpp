// The scale's bytes, as a capture of each reading method. The first two
// bytes of the input say how the rest arrives: in chunks of 1 to 16
// characters, one chunk every 0 to 1275 ms. A capture gives one weight or a
// refusal; a weight is a number the capture holds as it is shown (never a
// number made of digits from several places), only a settled capture gives
// one, and a stream (methods 2, 3) holds it twice.
#include "core/PesosRomana.h"
#include "platform/numeros/Numeros.h"
#include "weighing/LecturaRomana.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The scale dialog's box: scale kilograms, zero included.
ReglaCaja CajaPesoLeido() {
    ReglaCaja r = CajaRomana(QStringLiteral("Peso"));
    r.cero = true;
    return r;
}

[[noreturn]] void Falla(const char* que, int metodo, const TramaLeida& t) {
    std::fprintf(stderr, "method %d: %s (weight \"%s\")\n", metodo, que, qPrintable(t.Texto()));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 2) return 0;
    const qsizetype trozo = 1 + datos[0] % 16;
    const qint64 pasoMs = qint64(datos[1]) * 5;
    const QByteArray bytes(reinterpret_cast<const char*>(datos + 2), static_cast<qsizetype>(tamano - 2));
    CapturaPesa captura;
    for (qsizetype i = 0, k = 0; i < bytes.size(); i += trozo, ++k) captura.Anado(k * pasoMs, bytes.mid(i, trozo));
    captura.Anado(captura.Hasta() + pasoMs, {});
    for (int metodo = 1; metodo <= 3; ++metodo) {
        bool decidido = false;
        const TramaLeida t = PesoDeCaptura(metodo, captura, &decidido);
        if (!t.valida) {
            if (t.motivo.isEmpty()) Falla("a refusal without a description", metodo, t);
            continue;
        }
        if (t.unidades < 0 || t.decimales < 0 || t.decimales > 3) Falla("a weight out of its range", metodo, t);
        if (!decidido) Falla("a weight from an unsettled capture", metodo, t);
        const QByteArray coma = t.Texto().toLatin1();
        QByteArray punto = coma;
        punto.replace(',', '.');
        if (!bytes.contains(coma) && !bytes.contains(punto)) Falla("a weight the capture does not hold", metodo, t);
        if (bytes.count(coma) + (coma == punto ? 0 : bytes.count(punto)) < 2)
            Falla("a weight that no two frames agree on", metodo, t);
        const LecturaCaja leido = LeoCaja(t.Texto(), CajaPesoLeido());
        if (!leido.Ok() || leido.valor < 0) Falla("a weight text the box does not take", metodo, t);
    }
    return 0;
}
