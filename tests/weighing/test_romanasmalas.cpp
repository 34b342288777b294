// Scales played by the simulator on pseudo-terminal pairs, read by each
// method as the scale dialog reads them: scales that misbehave, the ways
// common indicators frame their weight, a truck still moving, and streams
// at several paces. The cases run at the same time, each on its own pair,
// so the table takes about as long as its slowest case.
#include "platform/PuertoSerie.h"
#include "support/RomanaSimulada.h"
#include "weighing/LecturaRomana.h"

#include <QMap>
#include <QThreadPool>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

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
};

// One reading by a method on a fresh port: the weight's text, or "refused: "
// and the description.
QString Lectura(int método, const QString& dispositivo) {
    PuertoSerie puerto;
    puerto.FijarDispositivo(dispositivo);
    QString paso;
    const ConfiguraciónRomana c{QStringLiteral("1"), QStringLiteral("9600,N,8,1"), QString::number(método)};
    try {
        const TramaLeída t = método == 1   ? LeoRomanaMetodo1(puerto, c, paso)
                             : método == 2 ? LeoRomanaMetodo2(puerto, c, paso)
                                           : LeoRomanaMetodo3(puerto, c, paso);
        return t.Texto();
    } catch (const FallaLectura& e) {
        return QStringLiteral("refused: ") + e.Descripción();
    } catch (const ErrorPuerto& e) {
        return QStringLiteral("port: ") + e.Descripción();
    }
}

QList<Caso> Casos() {
    QList<Caso> r;
    const QString peso = QStringLiteral("15230");
    const QString otro = QStringLiteral("15990");
    const QString signo = QStringLiteral("con signo");
    const QString noPeso = QStringLiteral("no es un peso");
    const QString variando = QStringLiteral("El peso está variando");
    const auto op = [](std::initializer_list<const char*> l) {
        QStringList o;
        for (const char* x : l) o << QString::fromUtf8(x);
        return o;
    };
    for (int m = 1; m <= 3; ++m) {
        const auto caso = [&r, m](const char* nombre, const QString& p, const QStringList& o, int lecturas, int mínimo,
                                  const QString& esperado, const QString& motivo = {}, int intervalo = 250) {
            r.append({QStringLiteral("%1 %2").arg(m).arg(QString::fromUtf8(nombre)), m, p, o, intervalo, lecturas, mínimo,
                      esperado, motivo});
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
        caso("silencio", peso, op({"--silencio"}), 1, 0, {}, QStringLiteral("La pesa no envió datos..."));
        // How common indicators frame their weight: read on nearly every reading.
        caso("más", QStringLiteral("+15230"), {}, 4, 3, peso);
        caso("STX y ETX", peso, op({"--stx"}), 4, 3, peso);
        caso("nulos delante", peso, op({"--nulos", "3"}), 4, 3, peso);
        caso("todo junto", QStringLiteral("+15230"),
             m == 1 ? op({"--stx", "--nulos", "2", "--crlf"}) : op({"--stx", "--nulos", "2"}), 4, 3, peso);
        // A truck still rolling on: refused, never one of its weights.
        if (m == 1) {
            caso("CR LF dentro de las marcas", peso, op({"--crlf"}), 4, 3, peso);
            caso("respuesta a cada byte", peso, op({"--cada-byte"}), 4, 3, peso);
            caso("en movimiento, respuesta a cada byte", peso, op({"--movimiento", "15990", "--cada-byte"}), 3, 0, {},
                 variando);
            caso("dos pesos en una respuesta", peso, op({"--estado", "kg 015230 kg kg 015990 kg"}), 3, 0, {}, variando);
            // The reply to ENQ carries an old weight: refused, or the current one.
            caso("peso viejo al ENQ", peso, op({"--ultimo", "11111"}), 3, 0, peso, variando);
        } else {
            caso("en movimiento", peso, {QStringLiteral("--movimiento"), otro}, 3, 0, {}, variando);
            // Streams at several paces: read on nearly every reading.
            caso("cada 50 ms", peso, {}, 6, 5, peso, {}, 50);
            caso("cada 100 ms", peso, {}, 6, 5, peso, {}, 100);
            caso("cada 250 ms", peso, {}, 4, 3, peso, {}, 250);
            caso("cada 1000 ms", peso, {}, 4, 3, peso, {}, 1000);
        }
    }
    return r;
}

struct Resultado {
    QString error;         // the pair or the simulator did not start
    QStringList lecturas;  // what each reading gave
    QByteArray recibido;   // what the simulator received
};

}  // namespace

class PruebaRomanasMalas : public QObject {
    Q_OBJECT
    QMap<QString, Resultado> resultados;

private slots:
    void initTestCase() {
        REQUIERE_SOCAT();
        const QList<Caso> casos = Casos();
        std::vector<std::unique_ptr<RomanaSimulada>> romanas;
        for (const Caso& c : casos) romanas.push_back(std::make_unique<RomanaSimulada>(c.método, c.peso, c.intervalo, c.opciones));
        QThreadPool hilos;
        hilos.setMaxThreadCount(12);
        std::vector<QStringList> lecturas(casos.size());
        for (qsizetype i = 0; i < casos.size(); ++i) {
            if (!romanas[i]->Error().isEmpty()) continue;
            const QString dispositivo = romanas[i]->Programa();
            const Caso c = casos[i];
            QStringList* destino = &lecturas[i];
            hilos.start([c, dispositivo, destino] {
                for (int k = 0; k < c.lecturas; ++k) *destino << Lectura(c.método, dispositivo);
            });
        }
        hilos.waitForDone();
        for (qsizetype i = 0; i < casos.size(); ++i)
            resultados[casos[i].nombre] = {romanas[i]->Error(), lecturas[i], romanas[i]->Recibido()};
        // Each pair restores the port variable it found, the last made first.
        while (!romanas.empty()) romanas.pop_back();
    }

    // Each reading gives the expected weight or a refusal that says why,
    // never another number; the weight comes on at least the cases' minimum.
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
        for (const QString& l : r.lecturas) {
            if (!c.esperado.isEmpty() && l == c.esperado) {
                ++bien;
                continue;
            }
            QVERIFY2(l.startsWith(QStringLiteral("refused: ")) && l.contains(c.motivo),
                     qPrintable(r.lecturas.join(QLatin1Char('|'))));
        }
        QVERIFY2(bien >= c.mínimo, qPrintable(r.lecturas.join(QLatin1Char('|'))));
        // Method 1 writes its request at each reading; nothing is written to
        // a scale that sends without request.
        QCOMPARE(r.recibido, c.método == 1 ? QByteArray("\x05\x11").repeated(c.lecturas) : QByteArray());
    }
};

QTEST_MAIN(PruebaRomanasMalas)
#include "test_romanasmalas.moc"
