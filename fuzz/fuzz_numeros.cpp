// Typed and pasted text into the number, amount, weight and date readers.
// What a reader accepts is written back in the form the program shows it,
// and that text reads back as the same value. The number-box reader is
// driven with the rules of the program's boxes: what it takes is within the
// rule's range, and what it refuses comes with a message naming the box.
#include "platform/numeros/NumeroPlano.h"
#include "platform/numeros/Numeros.h"
#include "receivables/LibroCuentas.h"
#include "weighing/Pesaje.h"

#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Falla(const char* que, const QString& texto, const QString& vuelta) {
    std::fprintf(stderr, "%s: \"%s\" -> \"%s\"\n", que, qPrintable(texto), qPrintable(vuelta));
    std::abort();
}

// A value the plain number text writes exactly: fifteen significant digits.
bool Representable(double v) { return std::fabs(v) < 1e15 && QString::number(v, 'g', 15).toDouble() == v; }

// The rules of the program's number boxes (amounts, weights with and without
// a decimal, the dollar rate, prices, discounts, counts), and a signed one.
const ReglaCaja* Reglas(int* cuantas) {
    static const ReglaCaja reglas[] = {
        CajaMonto(QStringLiteral("Monto")),
        CajaPeso(QStringLiteral("Peso")),
        CajaPeso(QStringLiteral("Peso"), 1),
        ReglaCaja{QStringLiteral("Tasa"), 6, 99'999'999'999'999'999, false, true},
        ReglaCaja{QStringLiteral("Precio"), 6, kMontoMaximo * 10'000, false, true},
        ReglaCaja{QStringLiteral("Porcentaje"), 2, 100'00, false, false},
        ReglaCaja{QStringLiteral("Cantidad"), 0, 999'999'999, false, true},
        ReglaCaja{QStringLiteral("Ajuste"), 2, kMontoMaximo, true, false},
    };
    *cuantas = int(std::size(reglas));
    return reglas;
}

void Caja(const QString& texto, const ReglaCaja& r) {
    const LecturaCaja l = LeoCaja(texto, r);
    if (!l.Ok()) {
        if (l.valor != 0) Falla("a refused box text has a value", texto, QString::number(l.valor));
        if (!l.mensaje.contains(QLatin1Char('"') + r.nombre + QLatin1Char('"')))
            Falla("a refusal does not name the box", texto, l.mensaje);
        return;
    }
    if (!l.mensaje.isEmpty()) Falla("a box text read with a message", texto, l.mensaje);
    if (l.valor > r.maximo || l.valor < (r.negativo ? -r.maximo : 0))
        Falla("a box value outside the rule's range", texto, QString::number(l.valor));
    if (l.valor == 0 && !r.cero) Falla("zero read by a box that refuses it", texto, r.nombre);
    // Written back with and without thousands dots, it reads as the same count.
    const QString vuelta = FormatoUnidades(l.valor, r.decimales);
    for (const QString& t : {vuelta, QString(vuelta).remove(QLatin1Char('.'))}) {
        const LecturaCaja otra = LeoCaja(t, r);
        if (!otra.Ok() || otra.valor != l.valor) Falla("a box value written back", texto, t);
    }
    // The number reader of the program's own texts takes it as the same value
    // (while a double holds the digits exactly).
    if (std::llabs(l.valor) < 1'000'000'000'000'000LL) {
        bool ok = false;
        qint64 u = 0;
        if (!AUnidades(LeoNumero(texto, &ok), r.decimales, &u) || !ok || u != l.valor)
            Falla("a box value the number reader reads otherwise", texto, QString::number(u));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));

    bool ok = false;
    const double numero = LeoNumero(texto, &ok);
    if (!ok && numero != 0) Falla("a refused number is not 0", texto, QString::number(numero));
    if (ok) {
        // Every form of the number can be written, whatever was accepted.
        FormatoMonto(numero);
        FormatoCantidad(numero);
        TextoNumero(numero);
        if (Representable(numero)) {
            const QString plano = NumeroPlano(numero);
            bool ok2 = false;
            if (LeoNumero(plano, &ok2) != numero || !ok2) Falla("plain number text", texto, plano);
        }
    }

    int cuantas = 0;
    const ReglaCaja* reglas = Reglas(&cuantas);
    for (int i = 0; i < cuantas; ++i) Caja(texto, reglas[i]);

    const Centavos c = CentavosDe(texto);
    const QString monto = TextoMonto(c);
    if (std::llabs(c) < 100000000000000LL && CentavosDe(monto) != c) Falla("amount text", texto, monto);

    const QDate fecha = FechaDeTexto(texto);
    if (fecha.isValid() && FechaDeTexto(TextoFecha(fecha)) != fecha) Falla("date text", texto, TextoFecha(fecha));
    return 0;
}
