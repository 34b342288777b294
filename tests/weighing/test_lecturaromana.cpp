#include "core/PesosRomana.h"
#include "platform/serie/PuertoSerie.h"
#include "support/RomanaSimulada.h"
#include "weighing/LecturaRomana.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

Q_DECLARE_METATYPE(DecisionCaso::Tipo)

namespace {

ConfiguracionRomana Configuracion(const QString& metodo) {
    return {QStringLiteral("1"), QStringLiteral("9600,N,8,1"), metodo};
}

// A capture written as text, read by read: "@N" (or "@N;" before a digit)
// starts a read that looked at the line and ended at the moment N (ms) and
// brought the bytes after it, the first read ending at 0; "@A~B" a read
// that last looked at A and ended at B (a stall in between); an "@N" with
// nothing after it is a read that brought nothing; "^" after the moments, a
// request (method 1) that went out at the end of that read. No scale of
// these tests sends "@".
CapturaPesa DeTexto(const QByteArray& texto) {
    CapturaPesa c;
    const QList<QByteArray> partes = texto.split('@');
    c.Anado(0, partes[0]);
    const auto numero = [](const QByteArray& t, qsizetype& i) {
        const qsizetype desde = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return t.mid(desde, i - desde).toLongLong();
    };
    for (qsizetype i = 1; i < partes.size(); ++i) {
        qsizetype n = 0;
        const qint64 antes = numero(partes[i], n);
        qint64 despues = antes;
        if (n < partes[i].size() && partes[i][n] == '~') despues = numero(partes[i], ++n);
        const bool pide = n < partes[i].size() && partes[i][n] == '^';
        if (pide) ++n;
        const qsizetype datos = n < partes[i].size() && partes[i][n] == ';' ? n + 1 : n;
        c.Anado(antes, despues, partes[i].mid(datos));
        if (pide) c.Pido(despues);
    }
    return c;
}

// Bytes written with NUL characters in them.
template <qsizetype N>
QByteArray Crudo(const char (&texto)[N]) {
    return QByteArray(texto, N - 1);
}

// Method 1's replies to a request every 100 ms from 0 to hastaMs, each in
// its own read with an empty read a millisecond before it, after which the
// request went out: respuesta(ms) (nothing when empty); an empty read at
// finMs ends the capture.
QByteArray Respuestas(int hastaMs, int finMs, const std::function<QByteArray(int)>& respuesta) {
    QByteArray r;
    for (int ms = 0; ms <= hastaMs; ms += 100) {
        if (ms > 0) r += "@" + QByteArray::number(ms - 1) + "^@" + QByteArray::number(ms) + ";";
        r += respuesta(ms);
    }
    return r + "@" + QByteArray::number(finMs);
}

// Method 1 over a settled truck, as the reading asks: a request every 100 ms
// from 0 to finMs, each after a read, answered "kg 015230 kg" in the read 10
// ms later; but from atascoDesdeMs to atascoHastaMs the program is held up
// (a read 50 ms after the last request, then no read and no request), and
// the requests from callaDesdeMs to callaHastaMs the scale leaves
// unanswered. An empty read at límiteMs ends the capture.
QByteArray Pedidos(int finMs, int limiteMs, int atascoDesdeMs, int atascoHastaMs, int callaDesdeMs = -1,
                   int callaHastaMs = -1) {
    QByteArray r;
    for (int ms = 0; ms <= finMs; ms += 100) {
        if (ms > atascoDesdeMs && ms < atascoHastaMs) {
            ms = atascoHastaMs - 100;
            r += "@" + QByteArray::number(atascoDesdeMs + 50);
            continue;
        }
        r += "@" + QByteArray::number(ms) + "^@" + QByteArray::number(ms + 10);
        if (ms < callaDesdeMs || ms >= callaHastaMs) r += ";kg 015230 kg";
    }
    return r + "@" + QByteArray::number(limiteMs);
}

// Method 2's frame "  15230 kg" every 50 ms from desdeMs to hastaMs, each in
// its own read with an empty read a millisecond before it.
QByteArray Cada50(int desdeMs, int hastaMs) {
    QByteArray r;
    for (int ms = desdeMs; ms <= hastaMs; ms += 50)
        r += "@" + QByteArray::number(ms - 1) + "@" + QByteArray::number(ms) + ";  15230 kg\r\n";
    return r;
}

// A stream of frames as an indicator sends them while a truck creeps onto
// the scale: every intervalo ms a frame, each value repite times in a row,
// the value 20 kg up at every change of the display, and from asienta
// changes on (when asienta >= 0) the weight stays; the last frame at
// hastaMs. Each frame comes in its own read, with an empty read a
// millisecond before it. From callaMs on (when >= 0) nothing more comes,
// and the reads go on to finMs (0: hastaMs).
QByteArray Arrastre(int metodo, int intervalo, int repite, int asienta, int hastaMs, int callaMs = -1, int finMs = 0) {
    QByteArray r = metodo == 2 ? "\r\n" : "\r";
    for (int k = 0, ms = 0; ms <= hastaMs; ++k, ms += intervalo) {
        if (callaMs >= 0 && ms >= callaMs) break;
        int cambio = k / repite;
        if (asienta >= 0) cambio = std::min(cambio, asienta);
        const QByteArray valor = QByteArray::number(15230 - 20 * (asienta >= 0 ? asienta - cambio : -cambio));
        if (ms > 0) r += "@" + QByteArray::number(ms - 1);
        r += "@" + QByteArray::number(ms) + ";" + (metodo == 2 ? "  " + valor + " kg\r\n" : valor + "\r");
    }
    for (int ms = (callaMs >= 0 ? callaMs : hastaMs) + 100; ms <= finMs; ms += 100) r += "@" + QByteArray::number(ms);
    return r + "@" + QByteArray::number(std::max(hastaMs, finMs));
}

}  // namespace

namespace {

// The scale dialog's box: scale kilograms, zero included.
ReglaCaja CajaPesoLeido() {
    ReglaCaja r = CajaRomana(QStringLiteral("Peso"));
    r.cero = true;
    return r;
}

}  // namespace

class PruebaLecturaRomana : public QObject {
    Q_OBJECT
private slots:
    // Every method's verdict on captures as a scale sends them, good and
    // bad, with the moment each chunk came: a weight (its box text) or a
    // refusal (a fragment of its description). A weight needs the same value
    // for a second by the clock, with two frames or replies at least.
    void tramas_data() {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QByteArray>("captura");
        QTest::addColumn<QString>("peso");     // empty: refused
        QTest::addColumn<QString>("motivo");   // a fragment of the refusal
        const QString signo = QStringLiteral("con signo");
        const QString noPeso = QStringLiteral("no es un peso");
        const QString sinDatos = QStringLiteral("La pesa no envió datos...");
        const QString rango = QStringLiteral("fuera de rango");
        const QString variando = QStringLiteral("El peso está variando");
        const QString unSolo = QStringLiteral("un solo peso completo");
        const QString corto = QStringLiteral("menos de un segundo");
        const QString marcas = QStringLiteral("marcas");
        const QString completa = QStringLiteral("completa");
        const QString cortada = QStringLiteral("llegó cortada");
        const QString atasco = QStringLiteral("no miró la pesa durante");
        const QString despacio = QStringLiteral("responde muy despacio");
        const QString detras = QStringLiteral("otros caracteres después de su respuesta");
        const QString pausas = QStringLiteral("con pausas");
        const auto fila = [](const char* nombre, int m, const QByteArray& c, const QString& peso, const QString& motivo = {}) {
            QTest::newRow(nombre) << m << c << peso << motivo;
        };
        // Request and framed reply: the replies since the last change agree
        // and arrived over a second, the last of them closed by the opening
        // of the next.
        fila("1 trama", 1, "kg 012345 kg@1000@1001kg 012345 kg@1100kg", "12345");
        fila("1 sin blancos: todos los dígitos", 1, "kg12345kg@1000@1001kg12345kg@1100kg", "12345");
        fila("1 ruido alrededor", 1, "\x02\r\nkg 001200 kg\r\n@1000@1001\x02\r\nkg 001200 kg\r\n@1100\x02\r\nkg", "1200");
        fila("1 ceros", 1, "kg 000000 kg@1000@1001kg 000000 kg@1100kg", "0");
        fila("1 más", 1, "kg +015230 kg@1000@1001kg +015230 kg@1100kg", "15230");
        fila("1 más y blancos", 1, "kg + 15230 kg@1000@1001kg + 15230 kg@1100kg", "15230");
        fila("1 STX y ETX", 1, "\x02kg 015230 kg\x03@1000@1001\x02kg 015230 kg\x03@1100\x02kg", "15230");
        fila("1 STX y ETX dentro de las marcas", 1, "kg\x02" "015230\x03kg@1000@1001kg\x02" "015230\x03kg@1100kg", "15230");
        fila("1 nulos delante", 1, Crudo("\0\0\0kg 015230 kg@1000@1001\0\0\0kg 015230 kg@1100\0\0\0kg"), "15230");
        fila("1 nulos dentro de las marcas", 1, Crudo("kg\0\0" "015230 kg@1000@1001kg\0\0" "015230 kg@1100kg"), "15230");
        fila("1 CR LF dentro de las marcas", 1, "kg\r\n015230\r\nkg@1000@1001kg\r\n015230\r\nkg@1100kg", "15230");
        fila("1 una respuesta a cada byte", 1, "kg 015230 kgkg 015230 kg@1000@1001kg 015230 kgkg 015230 kg", "15230");
        fila("1 respuesta cada 100 ms", 1, Respuestas(1200, 1200, [](int) { return "kg 015230 kg"; }), "15230");
        fila("1 respuesta cada 100 ms, la última sin la siguiente", 1,
             Respuestas(1000, 3000, [](int) { return "kg 015230 kg"; }), "", corto);
        fila("1 se asienta tras arrastrarse", 1,
             "kg 015190 kg@100kg 015210 kg@200kg 015230 kg@300kg 015230 kg@700kg 015230 kg@1200@1201kg 015230 kg@1300kg",
             "15230");
        fila("1 se asienta tras arrastrarse, 999 ms después", 1,
             "kg 015190 kg@100kg 015210 kg@200kg 015230 kg@300kg 015230 kg@700kg 015230 kg@1199@1200kg 015230 kg"
             "@1300kg 015230 kg@3000",
             "", variando);
        fila("1 cambia y se mantiene", 1, "kg 015990 kg@300kg 015230 kg@800kg 015230 kg@1300@1301kg 015230 kg@1400kg",
             "15230");
        fila("1 segunda respuesta a medias", 1, "kg 015230 kg@1000@1001kg 015230 kg kg 0159", "15230");
        fila("1 una sola respuesta", 1, "kg 015230 kg@3000", "", unSolo);
        fila("1 dos respuestas a la vez", 1, "kg 015230 kgkg 015230 kg@3000", "", corto);
        fila("1 respuestas a 999 ms", 1, "kg 015230 kg@998@999kg 015230 kg@1100kg@3000", "", corto);
        fila("1 cambia antes del segundo", 1, "kg 015990 kg@300kg 015230 kg@1200kg 015230 kg@3000", "", variando);
        fila("1 empieza con el final de otra", 1, "230 kgkg 015230 kg@1000@1001kg 015230 kg@1100kg", "15230");
        fila("1 empieza con la unidad de otra", 1, "g 015230 kgkg 015230 kg@1000@1001kg 015230 kg@1100kg", "15230");
        fila("1 empieza con las marcas de otra", 1, " kgkg 015230 kg@1000@1001kg 015230 kg@1100kg", "15230");
        // A reply cut short: the "kg" that seems to close it opens the next
        // reply, never a weight, and the run starts over after it.
        fila("1 respuestas cortadas", 1, Respuestas(1500, 3000, [](int) { return "kg 0152"; }), "", cortada);
        fila("1 respuestas vacías", 1, Respuestas(1500, 3000, [](int) { return "kg "; }), "", noPeso);
        fila("1 una cortada en medio", 1,
             Respuestas(1500, 1500, [](int ms) { return ms == 100 ? "kg 0152" : "kg 015230 kg"; }), "15230");
        fila("1 una cortada antes del segundo", 1,
             Respuestas(1900, 3000, [](int ms) { return ms == 1000 ? "kg 0152" : "kg 015230 kg"; }), "", corto);
        fila("1 cortada por la siguiente completa", 1, "kg 0152@100kg 015230 kg@3000", "", unSolo);
        // A reply cut before its final "g": the next reply's "k" follows its
        // closing "k"; cut, not followed by other bytes.
        fila("1 respuestas cortadas antes de la g", 1, Respuestas(1500, 3000, [](int) { return "kg 015230 k"; }), "",
             cortada);
        fila("1 una cortada antes de la g en medio", 1,
             Respuestas(1500, 1500, [](int ms) { return ms == 200 ? "kg 015230 k" : "kg 015230 kg"; }), "15230");
        fila("1 una cortada antes de la g antes del segundo", 1,
             Respuestas(1900, 3000, [](int ms) { return ms == 1000 ? "kg 015230 k" : "kg 015230 kg"; }), "", corto);
        // A mark whose "k" has no "g" after it: the reply is cut, whatever
        // follows the "k", and its digits are never read.
        fila("1 respuestas sin la g final, CR LF", 1, Respuestas(1500, 3000, [](int) { return "kg 015230 k\r\n"; }),
             "", cortada);
        fila("1 respuestas con X en lugar de la g final", 1, Respuestas(1500, 3000, [](int) { return "kg 015230 kX"; }),
             "", cortada);
        fila("1 respuestas con X en lugar de la g inicial", 1, Respuestas(1500, 3000, [](int) { return "kX 015230 kg"; }),
             "", cortada);
        fila("1 respuestas sin la g inicial", 1, Respuestas(1500, 3000, [](int) { return "k 015230 kg"; }), "", cortada);
        fila("1 una sin la g final en medio", 1,
             Respuestas(1500, 1500, [](int ms) { return ms == 200 ? "kg 015990 k\r\n" : "kg 015230 kg"; }), "15230");
        fila("1 una sin la g inicial en medio", 1,
             Respuestas(1500, 1500, [](int ms) { return ms == 200 ? "k 015990 kg" : "kg 015230 kg"; }), "15230");
        fila("1 empieza con el final de una cortada antes de la g", 1, "0 kkg 015230 kg@1000@1001kg 015230 kg@1100kg",
             "15230");
        fila("1 dos respuestas distintas", 1, "\r\nkg 012345 kgkg 999 kg@1000kg 012345 kgkg 999 kg", "", variando);
        fila("1 una respuesta con dos pesos", 1, "kg 015230 kg kg 015990 kg@1000kg 015230 kg kg 015990 kg", "", variando);
        fila("1 peso viejo al ENQ", 1, "kg 011111 kgkg 015230 kg@1000kg 011111 kgkg 015230 kg", "", variando);
        // A truck creeping, then the scale falls silent: the last weight
        // was only passed through.
        fila("1 arrastrándose y calla", 1,
             Respuestas(1000, 3000, [](int ms) { return "kg " + QByteArray::number(15000 + 20 * (ms / 200)) + " kg"; }),
             "", variando);
        fila("1 calla", 1, Respuestas(600, 3000, [](int) { return "kg 015230 kg"; }), "", corto);
        fila("1 segunda respuesta con signo", 1, "kg 015230 kgkg -015230 kg", "", signo);
        fila("1 signo", 1, "kg -015230 kg", "", signo);
        fila("1 más y menos", 1, "kg +-15230 kg", "", noPeso);
        fila("1 coma decimal", 1, "kg 15230,5 kg", "", noPeso);
        fila("1 punto decimal", 1, "kg 15230.5 kg", "", noPeso);
        fila("1 texto de estado", 1, "ok 77 ok", "", noPeso);
        fila("1 letras de estado", 1, "kg ST015230 kg", "", noPeso);
        fila("1 blanco entre dígitos", 1, "kg 12 345 kg", "", noPeso);
        fila("1 corte vacío", 1, "kg k", "", noPeso);
        fila("1 carácter de control", 1, Crudo("kg 12\0" "45 kg"), "", noPeso);
        fila("1 CR entre dígitos", 1, "kg 152\r\n30 kg", "", noPeso);
        fila("1 ocho dígitos", 1, "kg 15230000 kg", "", rango);
        fila("1 enorme", 1, "kg 123456789012345678901234 kg", "", rango);
        fila("1 vacío", 1, "@3000", "", sinDatos);
        fila("1 sin k", 1, "012345@3000", "", marcas);
        fila("1 una k", 1, "kg 012345@3000", "", marcas);
        fila("1 una marca y media", 1, "kg 0123@3000", "", marcas);
        fila("1 mayúsculas", 1, "KG 012345 KG@3000", "", marcas);
        fila("1 k seguidas", 1, "kk 12", "", marcas);
        // Continuous output: only frames that began and ended in the
        // capture, at least two of them since the last change, arrived over
        // a second: from the end of the read that brought the first to the
        // last look of the read before the one that brought the last.
        fila("2 dos tramas iguales", 2, "\r\n  15230 kg\r\n@1000@1001;  15230 kg\r\n", "15230");
        fila("2 dos tramas iguales, 999 ms", 2, "\r\n  15230 kg\r\n@999@1000;  15230 kg\r\n", "", corto);
        // Silence after the last frame adds nothing.
        fila("2 dos tramas iguales y un segundo de silencio", 2, "\r\n  15230 kg\r\n  15230 kg\r\n@1000", "", corto);
        fila("2 la segunda a 999 ms y silencio", 2, "\r\n  15230 kg\r\n@999  15230 kg\r\n@3000", "", corto);
        // Two frames exactly a second apart show less than a second between
        // reads; the third is read.
        fila("2 una trama por segundo: dos", 2, "\r\n  15230 kg\r\n@990@1000;  15230 kg\r\n@1500", "", corto);
        fila("2 una trama por segundo: tres", 2, "\r\n  15230 kg\r\n@990@1000;  15230 kg\r\n@1990@2000;  15230 kg\r\n",
             "15230");
        fila("2 una trama cada 1,1 s", 2, "\r\n  15230 kg\r\n@1090@1100;  15230 kg\r\n", "15230");
        fila("2 una trama cada 2 s", 2, "\r\n  15230 kg\r\n@2000", "", unSolo);
        fila("2 pausa de dos segundos", 2, "\r\n  15230 kg\r\n@1990@2000;  15230 kg\r\n@3990@4000;  15230 kg\r\n", "",
             pausas);
        fila("2 empieza a medias", 2, "30 kg\r\n  15230 kg\r\n@1000@1001;  15230 kg\r\n", "15230");
        fila("2 termina a medias", 2, "kg\r\n  15230 kg\r\n@1000@1001;  15230 kg\r\n  152", "15230");
        fila("2 se asienta", 2, "\r\n  15990 kg\r\n  15610 kg\r\n@100  15230 kg\r\n@150  15230 kg\r\n@1100@1101  15230 kg\r\n",
             "15230");
        fila("2 se asienta y cambia", 2, "\r\n  15610 kg\r\n@100  15230 kg\r\n@150  15230 kg\r\n@1050  15990 kg\r\n@1100",
             "", variando);
        // Frames that one read brought together arrived together, however
        // long the program was held before that read.
        fila("2 ráfaga tras una pausa", 2, "\r\n@1200;" + QByteArray("  15230 kg\r\n").repeated(24) + "@3300", "", corto);
        fila("2 ráfaga y un segundo más", 2, "\r\n@1200;" + QByteArray("  15230 kg\r\n").repeated(24) + Cada50(1250, 2250),
             "15230");
        fila("2 ráfaga y menos de un segundo más", 2,
             "\r\n@1200;" + QByteArray("  15230 kg\r\n").repeated(24) + Cada50(1250, 2200) + "@3300", "", corto);
        // A stall of the program after a look that found nothing: the time
        // nobody watched does not count.
        fila("2 atasco tras mirar", 2, "\r\n  15230 kg\r\n@10;  15230 kg\r\n@20~1300@1301;  15230 kg\r\n@3300", "", corto);
        // The program held up 2 s before a read over a settled truck: the
        // frames of the stall come in one read, and nobody knows when they
        // left the scale. The run starts over there, and the weight is read
        // a second later; with no second left, the refusal says the reading
        // did not look, never that the scale paused.
        fila("2 atasco de 2 s, un segundo más", 2, "\r\n" + Cada50(50, 300) + "@2300~2301;" +
             QByteArray("  15230 kg\r\n").repeated(40) + Cada50(2350, 3400), "15230");
        fila("2 atasco de 2 s, sin un segundo más", 2, "\r\n" + Cada50(50, 300) + "@3300~3301;" +
             QByteArray("  15230 kg\r\n").repeated(60) + Cada50(3350, 4000) + "@4300", "", atasco);
        fila("2 atasco de 2 s tras mirar, sin un segundo más", 2, "\r\n" + Cada50(50, 300) + "@310~3300@3301;" +
             QByteArray("  15230 kg\r\n").repeated(60) + Cada50(3350, 4000) + "@4300", "", atasco);
        // A scale that pauses as long, watched all along: its pause.
        fila("2 pausa de 2 s vigilada", 2, "\r\n" + Cada50(50, 300) + "@1000@2000@2299@2300;  15230 kg\r\n" +
             Cada50(2350, 3000) + "@4300", "", pausas);
        // An indicator that answers one request at a time, each reply the
        // given time after the request, the next request heard up to 50 ms
        // after the reply: read at 1,2 s; at 1,4 s the third reply, which
        // would let the second count, comes after the bound; at 1,5 s the
        // replies are more than a second and a half apart.
        fila("1 una respuesta a la vez, 1,2 s", 1,
             "@1199@1200;kg 015230 kg@2449@2450;kg 015230 kg@3699@3700;kg 015230 kg", "15230");
        fila("1 una respuesta a la vez, 1,4 s", 1, "@1399@1400;kg 015230 kg@2849@2850;kg 015230 kg@4268", "", despacio);
        fila("1 una respuesta a la vez, 1,5 s", 1,
             Respuestas(4200, 4268, [](int ms) -> QByteArray { return ms == 1500 || ms == 3100 ? "kg 015230 kg" : ""; }), "",
             pausas);
        // The program held up 2,5 s over a settled truck, away from any
        // request: a method-1 scale speaks only when asked, so its silence
        // then is the program's. The run starts over after it and the
        // weight is read a second later; with no second left, the refusal
        // says the reading did not look, never that the scale paused. A
        // scale silent as long while asked all along is the one that paused.
        fila("1 atasco de 2,5 s lejos de un pedido, un segundo más", 1, Pedidos(4100, 4300, 300, 2850), "15230");
        fila("1 atasco de 2,5 s lejos de un pedido, sin un segundo más", 1, Pedidos(3600, 4300, 300, 2850), "", atasco);
        fila("1 atasco de 3 s lejos de un pedido", 1, Pedidos(3800, 4300, 200, 3300), "", atasco);
        fila("1 calla 2,5 s con pedidos", 1, Pedidos(3600, 4300, -1, -1, 400, 2900), "", pausas);
        // A whole reply with other bytes after it: named as such, at once.
        fila("1 respuesta con otros bytes detrás", 1, "kg 015230 kgx?@1000@1001kg 015230 kgx?@1100kg", "", detras);
        fila("1 otros bytes tras la primera", 1, "kg 015230 kg ok@1000@1001kg 015230 kg@1100kg", "", detras);
        fila("2 cada valor dos veces, arrastrándose", 2, Arrastre(2, 50, 2, -1, 3300), "", variando);
        fila("2 cada valor tres veces, arrastrándose", 2, Arrastre(2, 50, 3, -1, 3300), "", variando);
        fila("2 cada valor diez veces, arrastrándose", 2, Arrastre(2, 50, 10, -1, 3300), "", variando);
        fila("2 arrastrándose y calla", 2, Arrastre(2, 50, 2, -1, 3300, 700, 3300), "", variando);
        fila("2 arrastrándose, cada valor tres veces, y calla", 2, Arrastre(2, 50, 3, -1, 3300, 1000, 3300), "", variando);
        // The display stops changing at 1000 ms: the weight once frames
        // arrived over a second after that, not before.
        fila("2 se asienta tras arrastrarse", 2, Arrastre(2, 50, 2, 10, 2050), "15230");
        fila("2 se asienta tras arrastrarse, 999 ms después", 2, Arrastre(2, 50, 2, 10, 2000, -1, 3300), "", variando);
        fila("2 punto decimal", 2, "kg\r\n  15230.5 kg\r\n@1000@1001;  15230.5 kg\r\n", "15230,5");
        fila("2 coma decimal", 2, "kg\r\n  15230,5 kg\r\n@1000@1001;  15230.5 kg\r\n", "15230,5");
        fila("2 centésimas", 2, "\r\n0.05\r\n@1000@1001;0.05\r\n", "0,05");
        fila("2 solo LF, sin unidad", 2, "\n015230\n@1000@1001;15230\n", "15230");
        fila("2 unidad en mayúsculas", 2, "\r15230KG \r@1000@1001;15230 kg\r", "15230");
        fila("2 más", 2, "\r\n  +15230 kg\r\n@1000@1001;  +15230 kg\r\n", "15230");
        fila("2 más y blancos", 2, "\r\n+  15230 kg\r\n@1000@1001;+  15230 kg\r\n", "15230");
        fila("2 STX y ETX", 2, "\x03\r\n\x02  15230 kg\x03\r\n@1000@1001\x02  15230 kg\x03\r\n", "15230");
        fila("2 nulos delante", 2, Crudo("\r\n\0\0  15230 kg\r\n@1000@1001\0\0  15230 kg\r\n"), "15230");
        fila("2 una sola trama", 2, "\r\n  15230 kg\r\n@3000", "", unSolo);
        fila("2 misma cifra, otros decimales", 2, "0 kg\r\n  15230,0 kg\r\n  15230 kg\r\n@1000", "", variando);
        fila("2 variando", 2, "\r\n  15230 kg\r\n  15240 kg\r\n@1000", "", variando);
        fila("2 alternando", 2, "\r\n  15230 kg\r\n  15990 kg\r\n  15230 kg\r\n  15990 kg\r\n@3000", "", variando);
        fila("2 texto de estado", 2, "\r\nERR 07\r\n", "", noPeso);
        fila("2 estado entre pesos", 2, "\r\n 15230 kg\r\nERR\r\n 15230 kg\r\n", "", noPeso);
        fila("2 letras de estado", 2, "\r\nST,GS,+15230kg\r\nST,GS,+15230kg\r\n", "", noPeso);
        fila("2 signo", 2, "\r\n  -15230 kg\r\n", "", signo);
        fila("2 sin comienzo visto", 2, "  15230 kg\r\n@3000", "", completa);
        fila("2 trama a medias", 2, "\r\n  152@3000", "", completa);
        fila("2 solo fines de línea", 2, "\r\n\r\n@3000", "", completa);
        fila("2 miles y decimales", 2, "\r\n 1.523,0 kg\r\n", "", noPeso);
        fila("2 marca sin decimales", 2, "\r\n 15230, kg\r\n", "", noPeso);
        fila("2 exponente", 2, "\r\n 1e5\r\n", "", noPeso);
        fila("2 dos unidades", 2, "\r\n 15230 kg kg\r\n", "", noPeso);
        fila("2 carácter de control", 2, Crudo("\r\n 152\0" "30\r\n"), "", noPeso);
        fila("2 ocho dígitos", 2, "\r\n 15230000\r\n", "", rango);
        fila("2 enorme", 2, "\r\n 99999999999999999999999\r\n", "", rango);
        fila("2 muchos decimales", 2, "\r\n 1,00001\r\n", "", rango);
        fila("2 vacío", 2, "@3000", "", sinDatos);
        // Up to a carriage return: the text before the first one is dropped.
        fila("3 dos líneas iguales", 3, "\r15230\r@1000@1001;15230\r", "15230");
        fila("3 dos líneas iguales y un segundo de silencio", 3, "\r15230\r15230\r@1000", "", corto);
        fila("3 una línea por segundo", 3, "\r15230\r@999@1000;15230\r@1999@2000;15230\r", "15230");
        fila("3 empieza a medias", 3, "30\r15230\r@1000@1001;15230\r", "15230");
        fila("3 ceros delante", 3, "\r012345\r@1000@1001;12345\r", "12345");
        fila("3 LF tras el retorno", 3, "\r\n15230\r\n@1000@1001;15230\r\n", "15230");
        fila("3 se asienta", 3, "\r15990\r@200;15230\r@1200@1201;15230\r", "15230");
        fila("3 se asienta, 999 ms", 3, "\r15990\r@200;15230\r@1199@1200;15230\r", "", variando);
        fila("3 atasco tras mirar", 3, "\r15230\r@10;15230\r@20~1300@1301;15230\r@3300", "", corto);
        fila("3 cada valor dos veces, arrastrándose", 3, Arrastre(3, 50, 2, -1, 3300), "", variando);
        fila("3 cada valor tres veces, arrastrándose", 3, Arrastre(3, 50, 3, -1, 3300), "", variando);
        fila("3 arrastrándose y calla", 3, Arrastre(3, 50, 2, -1, 3300, 700, 3300), "", variando);
        // The display stops changing at 900 ms.
        fila("3 se asienta tras arrastrarse", 3, Arrastre(3, 50, 3, 6, 1950), "15230");
        fila("3 se asienta tras arrastrarse, 999 ms después", 3, Arrastre(3, 50, 3, 6, 1900, -1, 3300), "", variando);
        fila("3 coma decimal", 3, "\r15230,5\r@1000@1001;15230,5\r", "15230,5");
        fila("3 punto decimal", 3, "\r15230.5\r@1000@1001;15230,5\r", "15230,5");
        fila("3 más", 3, "\r+15230\r@1000@1001;+15230\r", "15230");
        fila("3 STX y ETX", 3, "\r\x02" "15230\x03\r@1000@1001\x02" "15230\x03\r", "15230");
        fila("3 nulos delante", 3, Crudo("\r\0\0" "15230\r@1000@1001\0\0" "15230\r"), "15230");
        fila("3 una sola línea", 3, "\r15230\r@3000", "", unSolo);
        fila("3 dos distintas", 3, "\r15230\r15240\r@3000", "", variando);
        fila("3 signo", 3, "\r-15230\r", "", signo);
        fila("3 texto de estado", 3, "\rERR 07\r", "", noPeso);
        fila("3 sin retorno", 3, "152@3000", "", completa);
        fila("3 un retorno", 3, "15230\r@3000", "", completa);
        fila("3 líneas en blanco", 3, "\r\r  \r@3000", "", completa);
        fila("3 vacío", 3, "@3000", "", sinDatos);
    }
    void tramas() {
        QFETCH(int, metodo);
        QFETCH(QByteArray, captura);
        QFETCH(QString, peso);
        QFETCH(QString, motivo);
        bool decidido = false;
        const TramaLeida t = PesoDeCaptura(metodo, DeTexto(captura), &decidido);
        QVERIFY2(t.valida == !peso.isEmpty(), qPrintable(t.valida ? t.Texto() : t.motivo));
        QCOMPARE(t.Texto(), peso);
        if (peso.isEmpty()) QVERIFY2(t.motivo.contains(motivo), qPrintable(t.motivo));
        // A weight ends the reading; a refusal that more frames could turn
        // into a weight lets it go on, one that no frame can mend ends it.
        // A method-1 reply with no digit that the next one has not closed
        // may yet prove cut before its weight.
        const bool espera = peso.isEmpty() && (t.motivo.contains(QStringLiteral("variando")) ||
                                               t.motivo.contains(QStringLiteral("un solo")) ||
                                               t.motivo.contains(QStringLiteral("segundo")) ||
                                               t.motivo.contains(QStringLiteral("completa")) ||
                                               t.motivo.contains(QStringLiteral("cortada")) ||
                                               t.motivo == QStringLiteral("La pesa no envió datos...") ||
                                               (metodo == 1 && t.motivo.contains(QStringLiteral("marcas")) &&
                                                !captura.contains("kk")) ||
                                               (metodo == 1 && captura == "kg k"));
        QCOMPARE(decidido, !espera);
        // The weight text is one a weight box takes back as the same number, to the gram.
        if (t.valida) {
            const LecturaCaja l = LeoCaja(t.Texto(), CajaPesoLeido());
            QVERIFY2(l.Ok(), qPrintable(l.mensaje));
            QCOMPARE(l.valor, t.unidades * qint64(std::pow(10.0, 3 - t.decimales)));
        }
    }

    // The moment of each character is the moment of the read that brought it.
    void momentos() {
        CapturaPesa c;
        QCOMPARE(c.Hasta(), 0);
        c.Anado(10, "ab");
        c.Anado(20, {});
        c.Anado(35, "cde");
        c.Anado(50, {});
        QCOMPARE(c.Bytes(), QByteArray("abcde"));
        QCOMPARE(c.MomentoDe(0), 10);
        QCOMPARE(c.MomentoDe(1), 10);
        QCOMPARE(c.MomentoDe(2), 35);
        QCOMPARE(c.MomentoDe(4), 35);
        QCOMPARE(c.Hasta(), 50);
        // A read stalled after its last look: what it brought came before
        // its end, what it left after its look.
        c.Anado(60, 1300, "f");
        QCOMPARE(c.Lecturas(), 5);
        QCOMPARE(c.LecturaDe(5), 4);
        QCOMPARE(c.LecturaDe(2), 2);
        QCOMPARE(c.Antes(4), 60);
        QCOMPARE(c.Despues(4), 1300);
        QCOMPARE(c.Hasta(), 1300);
        const CapturaPesa primeras = c.Primeras(3);
        QCOMPARE(primeras.Bytes(), QByteArray("abcde"));
        QCOMPARE(primeras.Lecturas(), 3);
        QCOMPARE(primeras.Hasta(), 35);
    }

    void casos_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("anterior");
        QTest::addColumn<double>("pedido");
        QTest::addColumn<DecisionCaso::Tipo>("tipo");
        QTest::addColumn<QString>("texto");
        const QString cr(QChar(13));
        QTest::newRow("1") << 1 << 15000.0 << 0.0 << 0.0 << DecisionCaso::Acepta << "";
        QTest::newRow("1 negativo") << 1 << -5.0 << 0.0 << 0.0 << DecisionCaso::Acepta << "";
        QTest::newRow("3") << 3 << 100.0 << 0.0 << 99999.0 << DecisionCaso::Acepta << "";
        QTest::newRow("4") << 4 << 100.0 << 99999.0 << 0.0 << DecisionCaso::Acepta << "";
        QTest::newRow("5") << 5 << 100.0 << 0.0 << 0.0 << DecisionCaso::Acepta << "";
        QTest::newRow("2 menor al anterior")
            << 2 << 15000.0 << 15230.0 << 500.0 << DecisionCaso::Rechaza
            << "El peso tomado es menor al anterior ( 15230). Por favor verifique.";
        QTest::newRow("2 carga igual al pedido") << 2 << 16230.0 << 15230.0 << 1000.0 << DecisionCaso::Acepta << "";
        QTest::newRow("2 carga mayor") << 2 << 16231.0 << 15230.0 << 1000.0 << DecisionCaso::Acepta << "";
        QTest::newRow("2 un kilo menos")
            << 2 << 16229.0 << 15230.0 << 1000.0 << DecisionCaso::Pregunta
            << "El peso de la carga de  999 Kg es menor al Pedido ( 1000 Kg)." + cr + "¿Desea continuar crear el ticket?";
        QTest::newRow("2 igual al anterior")
            << 2 << 15230.0 << 15230.0 << 1000.0 << DecisionCaso::Pregunta
            << "El peso de la carga de  0 Kg es menor al Pedido ( 1000 Kg)." + cr + "¿Desea continuar crear el ticket?";
        QTest::newRow("2 con decimales")
            << 2 << 1100.5 << 1000.0 << 200.0 << DecisionCaso::Pregunta
            << "El peso de la carga de  100.5 Kg es menor al Pedido ( 200 Kg)." + cr + "¿Desea continuar crear el ticket?";
        QTest::newRow("6 30 kg por debajo") << 6 << 970.0 << 0.0 << 1000.0 << DecisionCaso::Acepta << "";
        QTest::newRow("6 31 kg por debajo")
            << 6 << 969.0 << 0.0 << 1000.0 << DecisionCaso::Rechaza
            << "El peso tomado es menor al que deben tener los sacos ( 1000). Por favor verifique.";
        QTest::newRow("6 por encima") << 6 << 5000.0 << 0.0 << 1000.0 << DecisionCaso::Acepta << "";
        QTest::newRow("0 desconocido") << 0 << 100.0 << 0.0 << 0.0 << DecisionCaso::Ignora << "";
        QTest::newRow("7 desconocido") << 7 << 100.0 << 0.0 << 0.0 << DecisionCaso::Ignora << "";
    }
    void casos() {
        QFETCH(int, caso);
        QFETCH(double, peso);
        QFETCH(double, anterior);
        QFETCH(double, pedido);
        QFETCH(DecisionCaso::Tipo, tipo);
        QFETCH(QString, texto);
        const DecisionCaso d = RevisoCaso(caso, peso, anterior, pedido);
        QCOMPARE(d.tipo, tipo);
        QCOMPARE(d.texto, texto);
    }

    void mensajeError() {
        QCOMPARE(MensajeErrorPesa(QStringLiteral("falla"), QStringLiteral("3")),
                 QStringLiteral("Error conectando con pesa: \rfalla\r3"));
    }

    // The methods against the simulator on a pseudo-terminal pair.

    void metodo1() {
        REQUIERE_SOCAT();
        RomanaSimulada romana(1, QStringLiteral("12345"));
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        // On a clock that moves only as the reading looks at the line and
        // finds nothing: a stall of the machine is no pause of the scale.
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        QString paso;
        InformeLectura informe;
        QCOMPARE(LeoRomanaMetodo1(puerto, Configuracion(QStringLiteral("1")), paso, {}, &informe).Texto(),
                 QStringLiteral("12345"));
        QCOMPARE(paso, QStringLiteral("5"));
        QVERIFY(!puerto.Abierto());
        // The request is repeated until two replies a second apart agree:
        // the scale gets whole ENQ DC1 pairs, one for each request the
        // reading counts, and more than one.
        const int pedidos = informe.captura.Pedidos();
        const QByteArray recibido = romana.Recibido(2 * pedidos);
        QVERIFY2(pedidos > 1 && recibido == QByteArray("\x05\x11").repeated(pedidos), recibido.toHex().constData());
    }

    void metodo3() {
        REQUIERE_SOCAT();
        RomanaSimulada romana(3, QStringLiteral("012345"));
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        QString paso;
        int pasadas = 0;
        const TramaLeida t = LeoRomanaMetodo3(puerto, Configuracion(QStringLiteral("3")), paso, [&] { ++pasadas; return true; });
        QCOMPARE(t.Texto(), QStringLiteral("12345"));
        // The window has its turn after every read but the one that settled it.
        QCOMPARE(puerto.LecturasHechas(), pasadas + 1);
        QCOMPARE(paso, QStringLiteral("5"));
        QVERIFY(!puerto.Abierto());
        QCOMPARE(romana.Recibido(), QByteArray());
    }

    // A silent line: the reading waits out its bound, by the clock, and the
    // refusal says that nothing came. The clock is the test's: it moves by
    // a read's whole wait at every look, so the bound comes after as many
    // reads however busy the machine.
    void silencio() {
        REQUIERE_SOCAT();
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        QString paso;
        int pasadas = 0;
        InformeLectura informe;
        const qint64 desdeMs = RelojMonotonoMs();
        try {
            LeoRomanaMetodo3(puerto, Configuracion(QStringLiteral("3")), paso, [&] { ++pasadas; return true; }, &informe);
            QFAIL("a silent scale gave a weight");
        } catch (const FallaLectura& e) {
            QCOMPARE(e.Descripcion(), QStringLiteral("La pesa no envió datos..."));
        }
        const qint64 hastaMs = RelojMonotonoMs();
        QCOMPARE(puerto.LecturasHechas(), pasadas);
        QVERIFY(pasadas > 1);
        QCOMPARE(paso, QStringLiteral("5"));
        // The reading waited out its bound, and by its own clock looked at
        // the line only before it: its last read began before the bound and
        // was to end by it. Every read is in the report. Its clock is the
        // program's monotonic clock: the reading's start, the end of its
        // last read and the moment it stopped lie between the test's looks
        // at that clock (a read's end is rounded up to the next millisecond).
        const int limite = puerto.Ventanas().lecturaMs;
        QCOMPARE(informe.limiteMs, limite);
        QVERIFY2(informe.finMs >= limite, qPrintable(QString::number(informe.finMs)));
        QVERIFY2(desdeMs <= informe.origenMs && informe.origenMs + informe.captura.Hasta() <= hastaMs + 1 &&
                     informe.origenMs + informe.finMs <= hastaMs,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(desdeMs).arg(informe.origenMs).arg(informe.finMs).arg(hastaMs)));
        QVERIFY2(informe.ultimaLecturaMs < limite && informe.esperaHastaMs <= limite,
                 qPrintable(QStringLiteral("%1 %2").arg(informe.ultimaLecturaMs).arg(informe.esperaHastaMs)));
        QCOMPARE(informe.captura.Lecturas(), puerto.LecturasHechas());
        // A refused reading leaves the port open; the next one closes it first.
        QVERIFY(puerto.Abierto());
    }

    // The program held for 1,2 s right after a look at the line that found
    // nothing, while the scale's last frame arrives and the scale then falls
    // silent: the second nobody watched does not make that weight steady
    // (the moments of each read are taken inside the port's read), and the
    // pause around the stall, shorter than the longest a run allows, does
    // not start the run over. The reading runs on a clock the test drives:
    // it stands still while the scale's frames reach the line, a look that
    // finds nothing waits out its read, and the stall moves it 1,2 s.
    void atascoTrasMirar_data() {
        QTest::addColumn<int>("metodo");
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void atascoTrasMirar() {
        REQUIERE_SOCAT();
        QFETCH(int, metodo);
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        ExtremoCrudo escala(par.Simulador());
        QVERIFY(escala.Abierto());
        const Testigo linea(par.Programa());
        const QByteArray trama = metodo == 2 ? QByteArray("  15230 kg\r\n") : QByteArray("15230\r");
        // What the scale sends has reached the program's end of the line
        // before the program looks again.
        bool llego = true;
        const auto envia = [&](const QByteArray& datos) {
            llego = escala.Escribir(datos) && linea.Esperar(int(datos.size())) && llego;
        };
        // At the first read the scale sends six frames at once (they
        // arrive together); at the first look that finds nothing 100 ms
        // later it sends its last frame, and the program stalls.
        const int atascoMs = 1200;
        RelojDePrueba reloj;
        PuertoDemorado puerto({0, atascoMs, 0, 100}, &reloj);
        bool enviado = false;
        puerto.alLeer = [&] {
            if (!enviado) envia((metodo == 2 ? "\r\n" : "\r") + trama.repeated(6));
            enviado = true;
        };
        puerto.alAtascarse = [&] { envia(trama); };
        QString paso;
        InformeLectura informe;
        try {
            const TramaLeida t = metodo == 2 ? LeoRomanaMetodo2(puerto, Configuracion(QStringLiteral("2")), paso, {}, &informe)
                                             : LeoRomanaMetodo3(puerto, Configuracion(QStringLiteral("3")), paso, {}, &informe);
            QFAIL(qPrintable(QStringLiteral("a weight from frames that arrived over less than a second: ") + t.Texto()));
        } catch (const FallaLectura& e) {
            QVERIFY2(e.Descripcion().contains(QStringLiteral("menos de un segundo")), qPrintable(e.Descripcion()));
        }
        QVERIFY(llego);
        QVERIFY(puerto.Atascado());
        const CapturaPesa& c = informe.captura;
        QVERIFY(c.Bytes().endsWith(trama + trama));
        // The last frame came in the read after the stalled one, which
        // looked at the line before the stall and ended after it; the six
        // came in the first read.
        const int ultima = c.LecturaDe(c.Bytes().size() - 1);
        QVERIFY(ultima >= 2);
        QCOMPARE(c.LecturaDe(0), 0);
        QVERIFY2(c.Despues(ultima - 1) - c.Antes(ultima - 1) >= atascoMs,
                 qPrintable(QStringLiteral("%1 %2").arg(c.Antes(ultima - 1)).arg(c.Despues(ultima - 1))));
        QVERIFY2(c.Despues(ultima) <= kPausaMaximaMs, qPrintable(QString::number(c.Despues(ultima))));
    }

    void metodo1SinMarcas_data() {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::newRow("sin respuesta") << QByteArray();
        QTest::newRow("sin k") << QByteArray("012345");
        QTest::newRow("una k") << QByteArray("kg 012345");
    }
    void metodo1SinMarcas() {
        REQUIERE_SOCAT();
        QFETCH(QByteArray, respuesta);
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        ExtremoCrudo romana(par.Simulador());
        QVERIFY(romana.Abierto());
        // The scale replies once, when the reading's first read comes: the
        // request has gone out and the reading waits for its reply. The
        // reading runs on the test's clock, which moves only as it looks at
        // the line: it asks as many times however busy the machine.
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        bool respondida = false;
        puerto.alLeer = [&] {
            if (respondida) return;
            respondida = true;
            if (!respuesta.isEmpty()) QVERIFY(romana.Escribir(respuesta));
        };
        QString paso;
        for (int vez = 0; vez < 2; ++vez) {
            respondida = false;
            InformeLectura informe;
            try {
                LeoRomanaMetodo1(puerto, Configuracion(QStringLiteral("1")), paso, {}, &informe);
                QFAIL("a reply without its frame markers gave a weight");
            } catch (const FallaLectura&) {
                QCOMPARE(paso, QStringLiteral("5"));
            }
            QVERIFY(respondida);
            // The request went again and again while nothing came: each
            // ENQ DC1 the reading counts has reached the scale.
            const int enviados = 2 * informe.captura.Pedidos();
            QVERIFY(Testigo(par.Simulador()).Esperar(enviados));
            const QByteArray pedidos = romana.Leer(0);
            QVERIFY2(enviados > 2 && pedidos == QByteArray("\x05\x11").repeated(enviados / 2),
                     pedidos.toHex().constData());
            // The failure leaves the port open; the next reading closes it first.
            QVERIFY(puerto.Abierto());
        }
    }

    void fallasDeApertura_data() {
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<QString>("paso");
        QTest::newRow("puerto vacío") << "" << "9600,N,8,1" << "1";
        QTest::newRow("puerto cero") << "0" << "9600,N,8,1" << "1";
        QTest::newRow("ajustes incompletos") << "1" << ",N,8,1" << "2";
        QTest::newRow("dispositivo ausente") << "1" << "9600,N,8,1" << "3";
    }
    void fallasDeApertura() {
        QFETCH(QString, puerto);
        QFETCH(QString, ajustes);
        QFETCH(QString, paso);
        QTemporaryDir dir;
        const QString ausente = dir.filePath(QStringLiteral("no-existe"));
        qputenv("HALVENDA_PUERTO", ausente.toLocal8Bit());
        for (const QString& metodo : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            PuertoSerie p;
            QString alcanzado;
            const ConfiguracionRomana c{puerto, ajustes, metodo};
            try {
                if (metodo == QLatin1String("1")) LeoRomanaMetodo1(p, c, alcanzado);
                else if (metodo == QLatin1String("2")) LeoRomanaMetodo2(p, c, alcanzado);
                else LeoRomanaMetodo3(p, c, alcanzado);
                QFAIL("the reading did not fail");
            } catch (const ErrorPuerto& e) {
                QCOMPARE(alcanzado, paso);
                if (paso == QLatin1String("3")) QVERIFY2(e.Descripcion().contains(ausente), qPrintable(e.Descripcion()));
            }
        }
        qunsetenv("HALVENDA_PUERTO");
    }
};

QTEST_MAIN(PruebaLecturaRomana)
#include "test_lecturaromana.moc"
