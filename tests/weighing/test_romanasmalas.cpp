// Misbehaving and streaming scales played by the simulator on a
// pseudo-terminal pair, read by each method as the scale dialog reads them.
#include "platform/PuertoSerie.h"
#include "support/RomanaSimulada.h"
#include "weighing/LecturaRomana.h"

#include <QtTest>

namespace {

ConfiguraciónRomana Configuración(const QString& método) {
    return {QStringLiteral("1"), QStringLiteral("9600,N,8,1"), método};
}

// One reading by a method on a fresh port: the weight's text, or "refused: "
// and the description.
QString Lectura(int método) {
    PuertoSerie puerto;
    QString paso;
    const ConfiguraciónRomana c = Configuración(QString::number(método));
    try {
        const TramaLeída t = método == 1   ? LeoRomanaMetodo1(puerto, c, paso)
                             : método == 2 ? LeoRomanaMetodo2(puerto, c, paso)
                                           : LeoRomanaMetodo3(puerto, c, paso, [] {});
        return t.Texto();
    } catch (const FallaLectura& e) {
        return QStringLiteral("refused: ") + e.Descripción();
    } catch (const ErrorPuerto& e) {
        return QStringLiteral("port: ") + e.Descripción();
    }
}

}  // namespace

class PruebaRomanasMalas : public QObject {
    Q_OBJECT
private slots:
    // Each misbehaving scale against each method: the true weight or a
    // refusal with its description, never another number.
    void escalasMalas_data() {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<QString>("esperado");  // the weight, or a piece of the refusal
        const QString verdadero = QStringLiteral("15230");
        const QString signo = QStringLiteral("con signo");
        const QString noPeso = QStringLiteral("no es un peso");
        const QString sinDatos = QStringLiteral("La pesa no envió datos...");
        for (int m = 1; m <= 3; ++m) {
            const auto fila = [m](const char* nombre, const QString& peso, const QStringList& op, const QString& esperado) {
                QTest::addRow("%d %s", m, nombre) << m << peso << op << esperado;
            };
            fila("tramas partidas", verdadero, {QStringLiteral("--partida"), QStringLiteral("80")}, verdadero);
            fila("empieza a medias", verdadero, {QStringLiteral("--goteo"), QStringLiteral("4")}, verdadero);
            fila("texto de estado", verdadero,
                 {QStringLiteral("--estado"), m == 1 ? QStringLiteral("ok 77 ok") : QStringLiteral("ERR 07")}, noPeso);
            fila("signo", QStringLiteral("-15230"), {}, signo);
            fila("punto decimal", QStringLiteral("15230.5"), {}, m == 1 ? noPeso : QStringLiteral("15230,5"));
            fila("coma decimal", QStringLiteral("15230,5"), {}, m == 1 ? noPeso : QStringLiteral("15230,5"));
            fila("silencio", verdadero, {QStringLiteral("--silencio")}, sinDatos);
        }
    }
    void escalasMalas() {
        REQUIERE_SOCAT();
        QFETCH(int, metodo);
        QFETCH(QString, peso);
        QFETCH(QStringList, opciones);
        QFETCH(QString, esperado);
        RomanaSimulada romana(metodo, peso, 250, opciones);
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        const bool esPeso = esperado.front().isDigit();
        // A weight is read twice, each time at another moment of the stream.
        for (int vez = 0; vez < (esPeso ? 2 : 1); ++vez) {
            const QString r = Lectura(metodo);
            if (esPeso) QCOMPARE(r, esperado);
            else QVERIFY2(r.startsWith(QStringLiteral("refused: ")) && r.contains(esperado), qPrintable(r));
        }
    }

    // A scale that streams good frames is read right on nearly every reading,
    // and never as another number.
    void flujoContinuo_data() {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<int>("lecturas");
        for (int m : {2, 3})
            for (int ms : {100, 250, 1000}) QTest::addRow("%d cada %d ms", m, ms) << m << ms << (ms == 1000 ? 3 : ms == 250 ? 5 : 8);
    }
    void flujoContinuo() {
        REQUIERE_SOCAT();
        QFETCH(int, metodo);
        QFETCH(int, intervalo);
        QFETCH(int, lecturas);
        RomanaSimulada romana(metodo, QStringLiteral("15230"), intervalo);
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        int bien = 0;
        QStringList otras;
        for (int i = 0; i < lecturas; ++i) {
            const QString r = Lectura(metodo);
            if (r == QLatin1String("15230")) ++bien;
            else otras << r;
            QVERIFY2(r == QLatin1String("15230") || r.startsWith(QStringLiteral("refused: ")), qPrintable(r));
        }
        QVERIFY2(bien >= lecturas - 1, qPrintable(otras.join(QLatin1Char('|'))));
        QCOMPARE(romana.Recibido(), QByteArray());  // nothing is written to such a scale
    }
};

QTEST_MAIN(PruebaRomanasMalas)
#include "test_romanasmalas.moc"
