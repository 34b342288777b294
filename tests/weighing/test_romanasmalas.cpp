// Scales played by the simulator on pseudo-terminal pairs, read by each
// method as the scale dialog reads them: scales that misbehave, the ways
// common indicators frame their weight, a truck still moving or creeping
// while its indicator repeats each value, a creeping truck whose scale
// falls silent, a truck that stops, streams at several paces, slow and cut
// replies to requests, a port whose every read is slowed down, and a
// program stalled right after a look at the line or before a read. The
// cases run at the same time, each on its own pair, so the table takes
// about as long as its slowest case. The bound of a reading is part of its
// rule, checked on the times the reading reports from its own clock.
#include "platform/serie/PuertoSerie.h"
#include "support/RomanaSimulada.h"
#include "weighing/LecturaRomana.h"

#include <QMap>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The bound of a reading at the tests' line settings.
const int kLimiteMs = VentanasDe(LeoAjustesSerie(QStringLiteral("9600,N,8,1"))).lecturaMs;

qint64 AhoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One scale and what its readings must give.
struct Caso {
    QString nombre;
    int metodo = 1;
    QString peso;
    QStringList opciones;
    int intervalo = 250;  // ms from one frame to the next (methods 2, 3)
    int lecturas = 1;     // readings taken one after another
    int minimo = 0;       // how many of them must give the weight
    QString esperado;     // the weight a good reading gives; empty: none does
    QString motivo;       // what every other reading's refusal says, a pattern (empty: any refusal)
    Demoras demoras;      // how the program is held up while it reads
};

// One reading: the weight's text, or "refused: " and the description, when
// it started and ended (steady clock, ms), and what it reported.
struct Lectura {
    QString texto;
    qint64 inicio = 0;
    qint64 fin = 0;
    InformeLectura informe;
    qint64 Ms() const { return fin - inicio; }
};

// One reading by a method on a fresh port; alEmpezar runs at its first read.
Lectura Leo(int metodo, const QString& dispositivo, const Demoras& demoras = {}, std::function<void()> alEmpezar = {}) {
    PuertoDemorado puerto(demoras);
    puerto.FijarDispositivo(dispositivo);
    puerto.alLeer = [&alEmpezar] {
        if (alEmpezar) std::exchange(alEmpezar, nullptr)();
    };
    QString paso;
    const ConfiguracionRomana c{QStringLiteral("1"), QStringLiteral("9600,N,8,1"), QString::number(metodo)};
    Lectura r;
    r.inicio = AhoraMs();
    try {
        const TramaLeida t = metodo == 1   ? LeoRomanaMetodo1(puerto, c, paso, {}, &r.informe)
                             : metodo == 2 ? LeoRomanaMetodo2(puerto, c, paso, {}, &r.informe)
                                           : LeoRomanaMetodo3(puerto, c, paso, {}, &r.informe);
        r.texto = t.Texto();
    } catch (const FallaLectura& e) {
        r.texto = QStringLiteral("refused: ") + e.Descripcion();
    } catch (const ErrorPuerto& e) {
        r.texto = QStringLiteral("port: ") + e.Descripcion();
    }
    r.fin = AhoraMs();
    return r;
}

// The requests (method 1) the readings wrote, by their own count.
int Pedidos(const QList<Lectura>& l) {
    int n = 0;
    for (const Lectura& x : l) n += x.informe.captura.Pedidos();
    return n;
}

QString Resumen(const QList<Lectura>& l) {
    QStringList r;
    for (const Lectura& x : l) r << QStringLiteral("%1 (%2 ms)").arg(x.texto).arg(x.Ms());
    return r.join(QLatin1Char('|'));
}

QList<Caso> Casos() {
    QList<Caso> r;
    const QString peso = QStringLiteral("15230");
    const QString otro = QStringLiteral("15990");
    const QString signo = QStringLiteral("con signo");
    const QString noPeso = QStringLiteral("no es un peso");
    const QString variando = QStringLiteral("El peso está variando");
    const QString sinDatos = QStringLiteral("La pesa no envió datos...");
    const QString cortada = QStringLiteral("llegó cortada");
    const auto op = [](std::initializer_list<const char*> l) {
        QStringList o;
        for (const char* x : l) o << QString::fromUtf8(x);
        return o;
    };
    for (int m = 1; m <= 3; ++m) {
        const auto caso = [&r, m](const char* nombre, const QString& p, const QStringList& o, int lecturas, int minimo,
                                  const QString& esperado, const QString& motivo = {}, int intervalo = 250,
                                  const Demoras& demoras = {}) {
            r.append({QStringLiteral("%1 %2").arg(m).arg(QString::fromUtf8(nombre)), m, p, o, intervalo, lecturas, minimo,
                      esperado, motivo, demoras});
        };
        const Demoras lenta{30};
        // Scales that misbehave: the true weight on every reading, or the refusal.
        caso("tramas partidas", peso, op({"--partida", "80"}), 2, 2, peso);
        caso("empieza a medias", peso, op({"--goteo", "4"}), 2, 2, peso);
        caso("texto de estado", peso, m == 1 ? op({"--estado", "ok 77 ok"}) : op({"--estado", "ERR 07"}), 1, 0, {}, noPeso);
        caso("signo", QStringLiteral("-15230"), {}, 1, 0, {}, signo);
        caso("punto decimal", QStringLiteral("15230.5"), {}, m == 1 ? 1 : 2, m == 1 ? 0 : 2,
             m == 1 ? QString() : QStringLiteral("15230,5"), m == 1 ? noPeso : QString());
        caso("coma decimal", QStringLiteral("15230,5"), {}, m == 1 ? 1 : 2, m == 1 ? 0 : 2,
             m == 1 ? QString() : QStringLiteral("15230,5"), m == 1 ? noPeso : QString());
        caso("silencio", peso, op({"--silencio"}), 1, 0, {}, sinDatos);
        // How common indicators frame their weight: read on nearly every reading.
        caso("más", QStringLiteral("+15230"), {}, 4, 3, peso);
        caso("STX y ETX", peso, op({"--stx"}), 4, 3, peso);
        caso("nulos delante", peso, op({"--nulos", "3"}), 4, 3, peso);
        caso("todo junto", QStringLiteral("+15230"),
             m == 1 ? op({"--stx", "--nulos", "2", "--crlf"}) : op({"--stx", "--nulos", "2"}), 4, 3, peso);
        // A truck creeping on, 20 kg at each change of the display, never
        // gives a weight however often its indicator repeats each value.
        if (m == 1) {
            caso("arrastrándose", peso, op({"--arrastre", "20"}), 3, 0, {}, variando, 100);
            caso("arrastrándose, respuesta a cada byte", peso, op({"--arrastre", "20", "--cada-byte"}), 3, 0, {},
                 variando, 100);
        } else {
            caso("arrastrándose, cada valor dos veces a 20 tramas/s", peso, op({"--repite", "2", "--arrastre", "20"}), 3,
                 0, {}, variando, 50);
            caso("arrastrándose, cada valor tres veces a 20 tramas/s", peso, op({"--repite", "3", "--arrastre", "20"}),
                 3, 0, {}, variando, 50);
        }
        // A truck still rolling on: refused, never one of its weights.
        if (m == 1) {
            caso("CR LF dentro de las marcas", peso, op({"--crlf"}), 4, 3, peso);
            caso("respuesta a cada byte", peso, op({"--cada-byte"}), 4, 3, peso);
            caso("en movimiento", peso, op({"--movimiento", "15990"}), 3, 0, {}, variando);
            caso("en movimiento, respuesta a cada byte", peso, op({"--movimiento", "15990", "--cada-byte"}), 3, 0, {},
                 variando);
            caso("dos pesos en una respuesta", peso, op({"--estado", "kg 015230 kg kg 015990 kg"}), 3, 0, {}, variando);
            // The reply to ENQ carries an old weight: refused, or the current one.
            caso("peso viejo al ENQ", peso, op({"--ultimo", "11111"}), 3, 0, peso, variando);
        } else {
            caso("en movimiento", peso, {QStringLiteral("--movimiento"), otro}, 3, 0, {}, variando);
            // Streams at several paces: read on nearly every reading; a
            // scale that sends every 2 s cannot give two frames a second
            // apart within the bound.
            caso("cada 50 ms", peso, {}, 6, 5, peso, {}, 50);
            caso("cada 100 ms", peso, {}, 6, 5, peso, {}, 100);
            caso("cada 250 ms", peso, {}, 4, 3, peso, {}, 250);
            caso("cada 1000 ms", peso, {}, 4, 3, peso, {}, 1000);
            caso("cada 2000 ms", peso, {}, 2, 0, {}, {}, 2000);
        }
        // Every read of the port 30 ms late: the same bound, the same weights.
        caso("lenta, silencio", peso, op({"--silencio"}), 1, 0, {}, sinDatos, 250, lenta);
        if (m == 1) {
            caso("lenta", peso, {}, 3, 2, peso, {}, 250, lenta);
            caso("lenta, arrastrándose", peso, op({"--arrastre", "20"}), 2, 0, {}, variando, 100, lenta);
        } else {
            caso("lenta, cada 100 ms", peso, {}, 3, 2, peso, {}, 100, lenta);
            caso("lenta, cada 1000 ms", peso, {}, 3, 2, peso, {}, 1000, lenta);
            caso("lenta, cada 2000 ms", peso, {}, 2, 0, {}, {}, 2000, lenta);
        }
        // A truck creeping on, and its scale falls silent with the port
        // still open (switched off, its cable pulled at its end) that long
        // after the reading's first read: the last weight it sent was only
        // passed through.
        const QStringList arrastre =
            m == 1 ? op({"--arrastre", "20"}) : op({"--repite", "2", "--arrastre", "20"});
        const int pasoArrastre = m == 1 ? 100 : 50;
        caso("arrastrándose, calla a 400 ms", peso, arrastre + op({"--calla-a", "400", "--espera-senal"}), 1, 0, {},
             variando, pasoArrastre);
        caso("arrastrándose, calla a 900 ms", peso, arrastre + op({"--calla-a", "900", "--espera-senal"}), 1, 0, {},
             variando, pasoArrastre);
        caso("arrastrándose, calla a 1600 ms", peso, arrastre + op({"--calla-a", "1600", "--espera-senal"}), 1, 0, {},
             variando, pasoArrastre);
        // The program held for 1,2 s right after a look that found nothing,
        // or before a read (a burst of frames comes in it), while a truck
        // creeps: never a weight; on a steady scale, the weight.
        const Demoras atasco{0, 1200, 0};
        const Demoras rafaga{0, 0, 1200};
        caso("arrastrándose, atasco tras mirar", peso, arrastre, 3, 0, {}, variando, pasoArrastre, atasco);
        caso("arrastrándose, ráfaga tras un atasco", peso, arrastre, 3, 0, {}, variando, pasoArrastre, rafaga);
        caso("atasco tras mirar", peso, {}, 3, 2, peso, {}, m == 1 ? 250 : 50, atasco);
        caso("ráfaga tras un atasco", peso, {}, 3, 2, peso, {}, m == 1 ? 250 : 50, rafaga);
        // Held up 2 s over a settled truck: the frames of the stall are not
        // known to be a second of the same weight; the reading starts over
        // after them and reads the weight within the bound, or says that it
        // did not look at the scale, never that the scale paused.
        const Demoras atascoLargo{0, 2000, 0};
        const Demoras rafagaLarga{0, 0, 2000};
        const QString noMiro = QStringLiteral("no miró la pesa");
        caso("atasco de 2 s tras mirar", peso, {}, 3, 2, peso, noMiro, m == 1 ? 250 : 50, atascoLargo);
        caso("ráfaga tras un atasco de 2 s", peso, {}, 3, 2, peso, noMiro, m == 1 ? 250 : 50, rafagaLarga);
        if (m == 1) {
            // A reply cut short, its end lost: never the digits it holds.
            caso("respuesta cortada", peso, op({"--corta", "7"}), 3, 0, {}, cortada);
            // A reply whose "kg" marks lack their "g": cut, never its weight.
            caso("respuesta sin la g final, CR LF", peso, op({"--estado", "kg 015230 k\r\n"}), 1, 0, {}, cortada);
            caso("respuesta con X en lugar de la g final", peso, op({"--estado", "kg 015230 kX"}), 1, 0, {}, cortada);
            caso("respuesta con X en lugar de la g inicial", peso, op({"--estado", "kX 015230 kg"}), 1, 0, {}, cortada);
            caso("respuesta sin la g inicial", peso, op({"--estado", "k 015230 kg"}), 1, 0, {}, cortada);
            // Slow replies, each whole, are read (see the README).
            caso("respuesta a 1,5 s", peso, op({"--demora", "1500"}), 3, 3, peso);
            caso("respuesta a 2,5 s", peso, op({"--demora", "2500"}), 3, 3, peso);
            // An indicator that answers one request at a time (see the
            // README): its replies 1,2 s apart are read; at 1,4 s the reply
            // that would let the second count may come after the bound (the
            // refusal says the scale answers too slowly), and the request it
            // hears next may leave its replies over 1,5 s apart; at 1,5 s
            // they always are. A machine busy enough to hold the reading (or
            // the scale) up around those pauses makes a reading say instead
            // that it did not look, or that the scale paused: at 1,2 s, on
            // one reading of the three at most.
            caso("una respuesta a la vez, a 1,2 s", peso, op({"--demora", "1200", "--uno-a-la-vez"}), 3, 2, peso,
                 QStringLiteral("con pausas|") + noMiro);
            caso("una respuesta a la vez, a 1,4 s", peso, op({"--demora", "1400", "--uno-a-la-vez"}), 3, 0, peso,
                 QStringLiteral("responde muy despacio|con pausas|") + noMiro);
            caso("una respuesta a la vez, a 1,5 s", peso, op({"--demora", "1500", "--uno-a-la-vez"}), 3, 0, {},
                 QStringLiteral("con pausas|") + noMiro);
            // A whole reply with other bytes after it: refused at once, named as such.
            caso("respuesta con otros bytes detrás", peso, op({"--cola", "x?"}), 2, 0, {},
                 QStringLiteral("otros caracteres después de su respuesta"));
        } else {
            caso("cada 900 ms", peso, {}, 4, 3, peso, {}, 900);
            caso("cada 1100 ms", peso, {}, 4, 3, peso, {}, 1100);
        }
    }
    return r;
}

// A truck that creeps 20 kg at each change of the display for about two
// seconds from the reading's first read and stops at the weight: the
// reading gives that weight, about a second after the stop.
struct Asiento {
    QString nombre;
    int metodo = 1;
    int intervalo = 100;
    QStringList opciones;
};
QList<Asiento> Asientos() {
    const QStringList dos{QStringLiteral("--repite"), QStringLiteral("2")};
    const QStringList tres{QStringLiteral("--repite"), QStringLiteral("3")};
    const QStringList arrastre{QStringLiteral("--arrastre"), QStringLiteral("20")};
    return {
        {QStringLiteral("1"), 1, 100, arrastre + QStringList{QStringLiteral("--asienta"), QStringLiteral("20")}},
        {QStringLiteral("1 respuesta a cada byte"), 1, 100,
         arrastre + QStringList{QStringLiteral("--asienta"), QStringLiteral("20"), QStringLiteral("--cada-byte")}},
        {QStringLiteral("2 cada valor dos veces"), 2, 50, dos + arrastre + QStringList{QStringLiteral("--asienta"), QStringLiteral("20")}},
        {QStringLiteral("2 cada valor tres veces"), 2, 50, tres + arrastre + QStringList{QStringLiteral("--asienta"), QStringLiteral("13")}},
        {QStringLiteral("3 cada valor dos veces"), 3, 50, dos + arrastre + QStringList{QStringLiteral("--asienta"), QStringLiteral("20")}},
        {QStringLiteral("3 cada valor tres veces"), 3, 50, tres + arrastre + QStringList{QStringLiteral("--asienta"), QStringLiteral("13")}},
    };
}

struct Resultado {
    QString error;         // the pair or the simulator did not start
    QList<Lectura> lecturas;
    QByteArray recibido;   // what the simulator received, once every request the readings counted came
    qint64 asentado = -1;  // when the truck stopped (steady clock, ms)
};

}  // namespace

class PruebaRomanasMalas : public QObject {
    Q_OBJECT
    QMap<QString, Resultado> resultados;
    QMap<QString, Resultado> asientos;

    // The stopping trucks on their own, once the table is done: the pairs
    // first, then every truck, then the readings at once. Each truck stands
    // until its reading's first read, and creeps from there.
    void LeoAsientos() {
        const QList<Asiento> lista = Asientos();
        std::vector<std::unique_ptr<RomanaSimulada>> camiones;
        for (qsizetype i = 0; i < lista.size(); ++i) camiones.push_back(std::make_unique<RomanaSimulada>(0));
        for (qsizetype i = 0; i < lista.size(); ++i)
            camiones[i]->Arrancar(lista[i].metodo, QStringLiteral("15230"), lista[i].intervalo,
                                  lista[i].opciones + QStringList{QStringLiteral("--espera-senal")});
        QThreadPool hilos;
        hilos.setMaxThreadCount(int(lista.size()));
        std::vector<QList<Lectura>> lecturas(lista.size());
        for (qsizetype i = 0; i < lista.size(); ++i) {
            if (!camiones[i]->Error().isEmpty()) continue;
            const QString dispositivo = camiones[i]->Programa();
            const int metodo = lista[i].metodo;
            QList<Lectura>* destino = &lecturas[i];
            const RomanaSimulada* camion = camiones[i].get();
            hilos.start([metodo, dispositivo, destino, camion] {
                *destino << Leo(metodo, dispositivo, {}, [camion] { camion->Arranco(); });
            });
        }
        hilos.waitForDone();
        for (qsizetype i = 0; i < lista.size(); ++i)
            asientos[lista[i].nombre] = {camiones[i]->Error(), lecturas[i], camiones[i]->Recibido(2 * Pedidos(lecturas[i])),
                                         camiones[i]->MomentoAsentado()};
        while (!camiones.empty()) camiones.pop_back();
    }

private slots:
    void initTestCase() {
        REQUIERE_SOCAT();
        const QList<Caso> casos = Casos();
        // The pairs first; then each scale starts right before its readings.
        // A scale with --espera-senal starts its clock at the first read of
        // its first reading, so that the moments of its options (--calla-a)
        // fall inside it.
        std::vector<std::unique_ptr<RomanaSimulada>> romanas;
        for (qsizetype i = 0; i < casos.size(); ++i) romanas.push_back(std::make_unique<RomanaSimulada>(0));
        QThreadPool hilos;
        hilos.setMaxThreadCount(int(casos.size()));
        std::vector<QList<Lectura>> lecturas(casos.size());
        for (qsizetype i = 0; i < casos.size(); ++i) {
            if (!romanas[i]->Error().isEmpty() ||
                !romanas[i]->Arrancar(casos[i].metodo, casos[i].peso, casos[i].intervalo, casos[i].opciones))
                continue;
            const QString dispositivo = romanas[i]->Programa();
            const Caso c = casos[i];
            QList<Lectura>* destino = &lecturas[i];
            std::function<void()> arranque;
            if (c.opciones.contains(QStringLiteral("--espera-senal")))
                arranque = [romana = romanas[i].get()] { romana->Arranco(); };
            hilos.start([c, dispositivo, destino, arranque] {
                for (int k = 0; k < c.lecturas; ++k)
                    *destino << Leo(c.metodo, dispositivo, c.demoras, k == 0 ? arranque : nullptr);
            });
        }
        hilos.waitForDone();
        for (qsizetype i = 0; i < casos.size(); ++i)
            resultados[casos[i].nombre] = {romanas[i]->Error(), lecturas[i], romanas[i]->Recibido(2 * Pedidos(lecturas[i]))};
        // Each pair restores the port variable it found, the last made first.
        while (!romanas.empty()) romanas.pop_back();
        LeoAsientos();
    }

    // The longest reading by the wall clock, for the record: a figure of the
    // machine, never a check.
    void cleanupTestCase() {
        qint64 maximo = 0;
        QString cual;
        for (auto r = resultados.cbegin(); r != resultados.cend(); ++r)
            for (const Lectura& l : r->lecturas)
                if (l.Ms() > maximo) maximo = l.Ms(), cual = r.key();
        qInfo("longest reading %lld ms (%s), bound %d ms", maximo, qPrintable(cual), kLimiteMs);
    }

    // Each reading gives the expected weight or a refusal that says why,
    // never another number; the weight comes on at least the cases' minimum.
    // A refusal comes once the bound has passed by the reading's own clock,
    // or sooner when the scale sent something that is no weight; by that
    // clock a reading looks at the line only before its bound, however slow
    // each read is.
    void lecturas_data() {
        QTest::addColumn<int>("indice");
        const QList<Caso> casos = Casos();
        for (qsizetype i = 0; i < casos.size(); ++i) QTest::newRow(qPrintable(casos[i].nombre)) << int(i);
    }
    void lecturas() {
        QFETCH(int, indice);
        const Caso c = Casos()[indice];
        const Resultado r = resultados.value(c.nombre);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.lecturas.size(), c.lecturas);
        int bien = 0;
        for (const Lectura& l : r.lecturas) {
            QCOMPARE(l.informe.limiteMs, kLimiteMs);
            // Every reading ends at its bound by its own clock: it begins no
            // read after the bound, and its last read waits no longer than
            // the bound. Its clock is the steady clock: the reading's start,
            // the end of its last read and the moment it stopped lie within
            // the test's own looks at it (a read's end is rounded up to the
            // next millisecond).
            QVERIFY2(l.informe.ultimaLecturaMs < kLimiteMs && l.informe.esperaHastaMs <= kLimiteMs,
                     qPrintable(Resumen(r.lecturas)));
            QVERIFY2(l.inicio <= l.informe.origenMs && l.informe.origenMs + l.informe.captura.Hasta() <= l.fin + 1 &&
                         l.informe.origenMs + l.informe.finMs <= l.fin,
                     qPrintable(Resumen(r.lecturas)));
            if (!c.esperado.isEmpty() && l.texto == c.esperado) {
                // The frames that gave it arrived over a second, by the
                // moments each read took inside itself.
                QVERIFY2(l.informe.finRachaMs - l.informe.inicioRachaMs >= kEstableMs, qPrintable(Resumen(r.lecturas)));
                ++bien;
                continue;
            }
            QVERIFY2(l.texto.startsWith(QStringLiteral("refused: ")) && l.texto.contains(QRegularExpression(c.motivo)),
                     qPrintable(Resumen(r.lecturas)));
            // Only a refusal that more frames could have changed waits for
            // the bound.
            if (c.motivo != QLatin1String("no es un peso") && c.motivo != QLatin1String("con signo") &&
                !c.motivo.startsWith(QLatin1String("otros caracteres")))
                QVERIFY2(l.informe.finMs >= kLimiteMs, qPrintable(Resumen(r.lecturas)));
        }
        QVERIFY2(bien >= c.minimo, qPrintable(Resumen(r.lecturas)));
        // Method 1 writes its request, ENQ then DC1, at least once a reading
        // and again and again while the weight is not settled; nothing is written to a scale that sends without request.
        if (c.metodo == 1) {
            const int pedidos = Pedidos(r.lecturas);
            QVERIFY2(pedidos >= c.lecturas && r.recibido == QByteArray("\x05\x11").repeated(pedidos),
                     qPrintable(QString::fromLatin1(r.recibido.toHex())));
        } else {
            QCOMPARE(r.recibido, QByteArray());
        }
    }

    void seAsienta_data() {
        QTest::addColumn<int>("indice");
        const QList<Asiento> lista = Asientos();
        for (qsizetype i = 0; i < lista.size(); ++i) QTest::newRow(qPrintable(lista[i].nombre)) << int(i);
    }
    void seAsienta() {
        QFETCH(int, indice);
        const Resultado r = asientos.value(Asientos()[indice].nombre);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.lecturas.size(), 1);
        const Lectura& l = r.lecturas[0];
        QVERIFY2(r.asentado > 0, "the simulator did not say when the truck stopped");
        // The reading began before the truck stopped (it crept from the
        // reading's first read on), and took the weight it stopped at, not
        // one it passed on the way.
        QVERIFY2(l.inicio < r.asentado, qPrintable(QStringLiteral("started %1 ms after the stop").arg(l.inicio - r.asentado)));
        QCOMPARE(l.texto, QStringLiteral("15230"));
        // By the reading's own clock: the run that gave the weight began
        // with a frame that left the scale after the stop, and the reading
        // ended at the read that made that run a second long, not later
        // (about 1,1 s after the stop on a quiet machine).
        const InformeLectura& i = l.informe;
        QVERIFY2(i.origenMs + i.inicioRachaMs >= r.asentado,
                 qPrintable(QStringLiteral("the run began %1 ms before the stop").arg(r.asentado - i.origenMs - i.inicioRachaMs)));
        QVERIFY(i.finRachaMs - i.inicioRachaMs >= kEstableMs);
        bool decidido = true;
        PesoDeCaptura(Asientos()[indice].metodo, i.captura.Primeras(i.captura.Lecturas() - 1), &decidido);
        QVERIFY(!decidido);
    }
};

QTEST_MAIN(PruebaRomanasMalas)
#include "test_romanasmalas.moc"
