// Scales played by the simulator on pseudo-terminal pairs, read by each
// method as the scale dialog reads them: scales that misbehave, the ways
// common indicators frame their weight, a truck still moving or creeping
// while its indicator repeats each value, a truck that stops, streams at
// several paces, and a port whose every read is slowed down. The cases run
// at the same time, each on its own pair, so the table takes about as long
// as its slowest case. Every reading is timed: the bound of a reading is
// part of its rule.
#include "platform/PuertoSerie.h"
#include "support/RomanaSimulada.h"
#include "weighing/LecturaRomana.h"

#include <QMap>
#include <QThread>
#include <QThreadPool>
#include <QTest>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// The bound of a reading at the tests' line settings, and how far past it a
// reading may end on a loaded machine (a read under way, the port closing).
const int kLímiteMs = VentanasDe(LeoAjustesSerie(QStringLiteral("9600,N,8,1"))).lecturaMs;
constexpr int kHolguraMs = 1000;
// What a loaded machine may add to the moment a stopped truck is read.
constexpr int kCargaMs = 500;

// A port whose every read first sleeps, as in a slow build or on a loaded
// machine: the reading's bound must hold by the clock all the same.
class PuertoLento : public PuertoSerie {
public:
    explicit PuertoLento(int demoraMs) : demoraMs_(demoraMs) {}
    QByteArray Leer(int esperaMs) override {
        QThread::msleep(static_cast<unsigned long>(demoraMs_));
        return PuertoSerie::Leer(esperaMs);
    }

private:
    int demoraMs_;
};

qint64 AhoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One scale and what its readings must give.
struct Caso {
    QString nombre;
    int método = 1;
    QString peso;
    QStringList opciones;
    int intervalo = 250;  // ms from one frame to the next (methods 2, 3)
    int lecturas = 1;     // readings taken one after another
    int mínimo = 0;       // how many of them must give the weight
    QString esperado;     // the weight a good reading gives; empty: none does
    QString motivo;       // what every other reading's refusal says (empty: any refusal)
    int demoraMs = 0;     // a sleep before each read of the port
};

// One reading: the weight's text, or "refused: " and the description, and
// when it started and ended (steady clock, ms).
struct Lectura {
    QString texto;
    qint64 inicio = 0;
    qint64 fin = 0;
    qint64 Ms() const { return fin - inicio; }
};

// One reading by a method on a fresh port.
Lectura Leo(int método, const QString& dispositivo, int demoraMs = 0) {
    PuertoLento puerto(demoraMs);
    puerto.FijarDispositivo(dispositivo);
    QString paso;
    const ConfiguraciónRomana c{QStringLiteral("1"), QStringLiteral("9600,N,8,1"), QString::number(método)};
    Lectura r;
    r.inicio = AhoraMs();
    try {
        const TramaLeída t = método == 1   ? LeoRomanaMetodo1(puerto, c, paso)
                             : método == 2 ? LeoRomanaMetodo2(puerto, c, paso)
                                           : LeoRomanaMetodo3(puerto, c, paso);
        r.texto = t.Texto();
    } catch (const FallaLectura& e) {
        r.texto = QStringLiteral("refused: ") + e.Descripción();
    } catch (const ErrorPuerto& e) {
        r.texto = QStringLiteral("port: ") + e.Descripción();
    }
    r.fin = AhoraMs();
    return r;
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
    const auto op = [](std::initializer_list<const char*> l) {
        QStringList o;
        for (const char* x : l) o << QString::fromUtf8(x);
        return o;
    };
    for (int m = 1; m <= 3; ++m) {
        const auto caso = [&r, m](const char* nombre, const QString& p, const QStringList& o, int lecturas, int mínimo,
                                  const QString& esperado, const QString& motivo = {}, int intervalo = 250,
                                  int demora = 0) {
            r.append({QStringLiteral("%1 %2").arg(m).arg(QString::fromUtf8(nombre)), m, p, o, intervalo, lecturas, mínimo,
                      esperado, motivo, demora});
        };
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
        caso("lenta, silencio", peso, op({"--silencio"}), 1, 0, {}, sinDatos, 250, 30);
        if (m == 1) {
            caso("lenta", peso, {}, 3, 2, peso, {}, 250, 30);
            caso("lenta, arrastrándose", peso, op({"--arrastre", "20"}), 2, 0, {}, variando, 100, 30);
        } else {
            caso("lenta, cada 100 ms", peso, {}, 3, 2, peso, {}, 100, 30);
            caso("lenta, cada 1000 ms", peso, {}, 3, 2, peso, {}, 1000, 30);
            caso("lenta, cada 2000 ms", peso, {}, 2, 0, {}, {}, 2000, 30);
        }
    }
    return r;
}

// A truck that creeps 20 kg at each change of the display for about two
// seconds and stops at the weight: the reading starts while it creeps and
// gives that weight within a second and a half of the stop.
struct Asiento {
    QString nombre;
    int método = 1;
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
    QByteArray recibido;   // what the simulator received
    qint64 asentado = -1;  // when the truck stopped (steady clock, ms)
};

}  // namespace

class PruebaRomanasMalas : public QObject {
    Q_OBJECT
    QMap<QString, Resultado> resultados;
    QMap<QString, Resultado> asientos;

    // The stopping trucks on their own, once the table is done, so that each
    // reading begins while its truck creeps and the stop is timed on a
    // quiet machine: the pairs first, then every truck at once, then the
    // readings at once.
    void LeoAsientos() {
        const QList<Asiento> lista = Asientos();
        std::vector<std::unique_ptr<RomanaSimulada>> camiones;
        for (qsizetype i = 0; i < lista.size(); ++i) camiones.push_back(std::make_unique<RomanaSimulada>(0));
        for (qsizetype i = 0; i < lista.size(); ++i)
            camiones[i]->Arrancar(lista[i].método, QStringLiteral("15230"), lista[i].intervalo, lista[i].opciones);
        QThreadPool hilos;
        hilos.setMaxThreadCount(int(lista.size()));
        std::vector<QList<Lectura>> lecturas(lista.size());
        for (qsizetype i = 0; i < lista.size(); ++i) {
            if (!camiones[i]->Error().isEmpty()) continue;
            const QString dispositivo = camiones[i]->Programa();
            const int método = lista[i].método;
            QList<Lectura>* destino = &lecturas[i];
            hilos.start([método, dispositivo, destino] { *destino << Leo(método, dispositivo); });
        }
        hilos.waitForDone();
        for (qsizetype i = 0; i < lista.size(); ++i)
            asientos[lista[i].nombre] = {camiones[i]->Error(), lecturas[i], camiones[i]->Recibido(),
                                         camiones[i]->MomentoAsentado()};
        while (!camiones.empty()) camiones.pop_back();
    }

private slots:
    void initTestCase() {
        REQUIERE_SOCAT();
        const QList<Caso> casos = Casos();
        std::vector<std::unique_ptr<RomanaSimulada>> romanas;
        for (const Caso& c : casos) romanas.push_back(std::make_unique<RomanaSimulada>(c.método, c.peso, c.intervalo, c.opciones));
        QThreadPool hilos;
        hilos.setMaxThreadCount(int(casos.size()));
        std::vector<QList<Lectura>> lecturas(casos.size());
        for (qsizetype i = 0; i < casos.size(); ++i) {
            if (!romanas[i]->Error().isEmpty()) continue;
            const QString dispositivo = romanas[i]->Programa();
            const Caso c = casos[i];
            QList<Lectura>* destino = &lecturas[i];
            hilos.start([c, dispositivo, destino] {
                for (int k = 0; k < c.lecturas; ++k) *destino << Leo(c.método, dispositivo, c.demoraMs);
            });
        }
        hilos.waitForDone();
        for (qsizetype i = 0; i < casos.size(); ++i)
            resultados[casos[i].nombre] = {romanas[i]->Error(), lecturas[i], romanas[i]->Recibido()};
        // Each pair restores the port variable it found, the last made first.
        while (!romanas.empty()) romanas.pop_back();
        LeoAsientos();
    }

    // Each reading gives the expected weight or a refusal that says why,
    // never another number; the weight comes on at least the cases' minimum.
    // A refusal comes once the bound has passed, or sooner when the scale
    // sent something that is no weight, and never much later, however slow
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
            QVERIFY2(l.Ms() < kLímiteMs + kHolguraMs, qPrintable(Resumen(r.lecturas)));
            if (!c.esperado.isEmpty() && l.texto == c.esperado) {
                ++bien;
                continue;
            }
            QVERIFY2(l.texto.startsWith(QStringLiteral("refused: ")) && l.texto.contains(c.motivo),
                     qPrintable(Resumen(r.lecturas)));
            // Only a refusal that more frames could have changed waits for the bound.
            if (c.motivo != QLatin1String("no es un peso") && c.motivo != QLatin1String("con signo"))
                QVERIFY2(l.Ms() >= kLímiteMs, qPrintable(Resumen(r.lecturas)));
        }
        QVERIFY2(bien >= c.mínimo, qPrintable(Resumen(r.lecturas)));
        // Method 1 writes its request, ENQ then DC1, at least once a reading
        // and again and again while the weight is not settled; nothing is written to a scale that sends without request.
        if (c.método == 1) {
            const qsizetype pedidos = r.recibido.size() / 2;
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
        // The reading began while the truck crept, and took the weight it
        // stopped at, not one it passed on the way.
        QVERIFY2(l.inicio < r.asentado, qPrintable(QStringLiteral("started %1 ms after the stop").arg(l.inicio - r.asentado)));
        QCOMPARE(l.texto, QStringLiteral("15230"));
        // The rule takes it a second after the first settled frame or reply
        // came (about 1,1 s after the stop on a quiet machine; the capture
        // table checks the second to the millisecond); 1,5 s is the promise,
        // and a loaded machine gets half a second more for the relay of the
        // pair and the simulator's turn.
        QVERIFY2(l.fin - r.asentado <= 1500 + kCargaMs,
                 qPrintable(QStringLiteral("read %1 ms after the stop").arg(l.fin - r.asentado)));
    }
};

QTEST_MAIN(PruebaRomanasMalas)
#include "test_romanasmalas.moc"
