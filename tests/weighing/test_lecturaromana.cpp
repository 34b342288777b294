#include "platform/PuertoSerie.h"
#include "support/RomanaSimulada.h"
#include "weighing/LecturaRomana.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

Q_DECLARE_METATYPE(DecisiónCaso::Tipo)

namespace {

ConfiguraciónRomana Configuración(const QString& método) {
    return {QStringLiteral("1"), QStringLiteral("9600,N,8,1"), método};
}

}  // namespace

class PruebaLecturaRomana : public QObject {
    Q_OBJECT
private slots:
    void metodo1Buffer_data() {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("peso");
        QTest::newRow("trama con blancos") << QByteArray("kg 012345 kg") << true << "12345";
        QTest::newRow("sin blancos pierde un dígito") << QByteArray("kg12345kg") << true << "1234";
        QTest::newRow("decimales sin punto") << QByteArray("kg 12.5 kg") << true << "125";
        QTest::newRow("signo fuera") << QByteArray("kg -500 kg") << true << "500";
        QTest::newRow("ceros") << QByteArray("kg 000000 kg") << true << "0";
        QTest::newRow("corte vacío") << QByteArray("kg k") << true << "0";
        QTest::newRow("tramas seguidas: vale la primera") << QByteArray("xx kg 012345 kgkg 999 kg") << true << "12345";
        QTest::newRow("ruido antes") << QByteArray("\x02\r\nkg 001200 kg\r\n") << true << "1200";
        QTest::newRow("vacío") << QByteArray() << false << "";
        QTest::newRow("sin k") << QByteArray("012345") << false << "";
        QTest::newRow("una k") << QByteArray("kg 012345") << false << "";
        QTest::newRow("k mayúsculas") << QByteArray("KG 012345 KG") << false << "";
        QTest::newRow("k seguidas") << QByteArray("kk 12") << false << "";
        QTest::newRow("k con una entre medio") << QByteArray("kgk 12") << false << "";
    }
    void metodo1Buffer() {
        QFETCH(QByteArray, buffer);
        QFETCH(bool, valido);
        QFETCH(QString, peso);
        const std::optional<QString> r = PesoMétodo1(buffer);
        QCOMPARE(r.has_value(), valido);
        if (valido) QCOMPARE(*r, peso);
    }

    void metodo2Buffer_data() {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<int>("numeros");
        QTest::newRow("trama") << QByteArray("  12.5 kg") << "12,5" << 1;
        QTest::newRow("dos tramas") << QByteArray("  12.5 kg  12.5 kg") << "12,512,5" << 2;
        QTest::newRow("con fin de línea") << QByteArray("  15230 kg\r\n") << "15230" << 1;
        QTest::newRow("enteros seguidos") << QByteArray("  15230 kg\r\n  15230 kg\r\n") << "1523015230" << 2;
        QTest::newRow("trama partida") << QByteArray("30 kg\r\n  15230 kg\r\n") << "3015230" << 2;
        QTest::newRow("puntos") << QByteArray("1.234.5") << "1,234,5" << 1;
        QTest::newRow("sin dígitos") << QByteArray("kg\r\n") << "" << 0;
        QTest::newRow("vacío") << QByteArray() << "" << 0;
    }
    void metodo2Buffer() {
        QFETCH(QByteArray, buffer);
        QFETCH(QString, peso);
        QFETCH(int, numeros);
        QCOMPARE(PesoMétodo2(buffer), peso);
        QCOMPARE(NúmerosEnBuffer(buffer), numeros);
    }

    void textoAceptado_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<double>("valor");
        QTest::newRow("entero") << "12345" << true << 12345.0;
        QTest::newRow("coma") << "12,5" << true << 12.5;
        QTest::newRow("negativo") << "-3" << true << -3.0;
        QTest::newRow("más") << "+7" << true << 7.0;
        QTest::newRow("retorno del método 3") << "012345\r" << true << 12345.0;
        QTest::newRow("blancos y fin de línea") << "  15230 \r\n" << true << 15230.0;
        QTest::newRow("coma al principio") << ",5" << true << 0.5;
        QTest::newRow("coma al final") << "12," << true << 12.0;
        QTest::newRow("cero") << "0,0" << true << 0.0;
        QTest::newRow("dos tramas del método 2") << "12,512,5" << false << 0.0;
        QTest::newRow("punto de miles") << "1.234" << false << 0.0;
        QTest::newRow("blanco en medio") << "12 345" << false << 0.0;
        QTest::newRow("texto crudo") << "012345 kg\r" << false << 0.0;
        QTest::newRow("dos líneas") << "012345\r012345\r" << false << 0.0;
        QTest::newRow("letras") << "abc" << false << 0.0;
        QTest::newRow("exponente") << "1e5" << false << 0.0;
        QTest::newRow("solo signo") << "-" << false << 0.0;
        QTest::newRow("solo coma") << "," << false << 0.0;
        QTest::newRow("vacío") << "" << false << 0.0;
        QTest::newRow("blancos") << "   " << false << 0.0;
    }
    void textoAceptado() {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(double, valor);
        const std::optional<double> r = PesoDeTexto(texto);
        QCOMPARE(r.has_value(), valido);
        if (valido) QCOMPARE(*r, valor);
    }

    void casos_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("anterior");
        QTest::addColumn<double>("pedido");
        QTest::addColumn<DecisiónCaso::Tipo>("tipo");
        QTest::addColumn<QString>("texto");
        const QString cr(QChar(13));
        QTest::newRow("1") << 1 << 15000.0 << 0.0 << 0.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("1 negativo") << 1 << -5.0 << 0.0 << 0.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("3") << 3 << 100.0 << 0.0 << 99999.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("4") << 4 << 100.0 << 99999.0 << 0.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("5") << 5 << 100.0 << 0.0 << 0.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("2 menor al anterior")
            << 2 << 15000.0 << 15230.0 << 500.0 << DecisiónCaso::Rechaza
            << "El peso tomado es menor al anterior ( 15230). Por favor verifique.";
        QTest::newRow("2 carga igual al pedido") << 2 << 16230.0 << 15230.0 << 1000.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("2 carga mayor") << 2 << 16231.0 << 15230.0 << 1000.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("2 un kilo menos")
            << 2 << 16229.0 << 15230.0 << 1000.0 << DecisiónCaso::Pregunta
            << "El peso de la carga de  999 Kg es menor al Pedido ( 1000 Kg)." + cr + "¿Desea continuar crear el ticket?";
        QTest::newRow("2 igual al anterior")
            << 2 << 15230.0 << 15230.0 << 1000.0 << DecisiónCaso::Pregunta
            << "El peso de la carga de  0 Kg es menor al Pedido ( 1000 Kg)." + cr + "¿Desea continuar crear el ticket?";
        QTest::newRow("2 con decimales")
            << 2 << 1100.5 << 1000.0 << 200.0 << DecisiónCaso::Pregunta
            << "El peso de la carga de  100.5 Kg es menor al Pedido ( 200 Kg)." + cr + "¿Desea continuar crear el ticket?";
        QTest::newRow("6 30 kg por debajo") << 6 << 970.0 << 0.0 << 1000.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("6 31 kg por debajo")
            << 6 << 969.0 << 0.0 << 1000.0 << DecisiónCaso::Rechaza
            << "El peso tomado es menor al que deben tener los sacos ( 1000). Por favor verifique.";
        QTest::newRow("6 por encima") << 6 << 5000.0 << 0.0 << 1000.0 << DecisiónCaso::Acepta << "";
        QTest::newRow("0 desconocido") << 0 << 100.0 << 0.0 << 0.0 << DecisiónCaso::Ignora << "";
        QTest::newRow("7 desconocido") << 7 << 100.0 << 0.0 << 0.0 << DecisiónCaso::Ignora << "";
    }
    void casos() {
        QFETCH(int, caso);
        QFETCH(double, peso);
        QFETCH(double, anterior);
        QFETCH(double, pedido);
        QFETCH(DecisiónCaso::Tipo, tipo);
        QFETCH(QString, texto);
        const DecisiónCaso d = RevisoCaso(caso, peso, anterior, pedido);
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
        PuertoSerie puerto;
        QString paso;
        QCOMPARE(LeoRomanaMetodo1(puerto, Configuración(QStringLiteral("1")), paso), QStringLiteral("12345"));
        QCOMPARE(paso, QStringLiteral("5"));
        QVERIFY(!puerto.Abierto());
        QCOMPARE(puerto.LecturasHechas(), kLecturasMétodo1);
        QCOMPARE(romana.Recibido(), QByteArray("\x05\x11"));
    }

    void metodo2() {
        REQUIERE_SOCAT();
        RomanaSimulada romana(2, QStringLiteral("12.5"));
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        PuertoSerie puerto;
        QString paso;
        const QString peso = LeoRomanaMetodo2(puerto, Configuración(QStringLiteral("2")), paso);
        // Every frame that arrived during the reads gives its digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^(12,5)+$")).match(peso).hasMatch(), qPrintable(peso));
        QCOMPARE(paso, QStringLiteral("5"));
        QVERIFY(!puerto.Abierto());
        QCOMPARE(puerto.LecturasHechas(), kLecturasMétodo2);
        QCOMPARE(romana.Recibido(), QByteArray());
    }

    void metodo3() {
        REQUIERE_SOCAT();
        RomanaSimulada romana(3, QStringLiteral("012345"));
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        PuertoSerie puerto;
        QString paso;
        QString texto;
        int pasadas = 0;
        LeoRomanaMetodo3(puerto, Configuración(QStringLiteral("3")), paso, [&](const QString& leído) {
            texto += leído;
            ++pasadas;
        });
        // It stops at the pass that brought the carriage return, which stays.
        QCOMPARE(texto, QStringLiteral("012345\r"));
        QVERIFY(pasadas < kPasadasMétodo3);
        QCOMPARE(puerto.LecturasHechas(), pasadas);
        QCOMPARE(paso, QStringLiteral("5"));
        QVERIFY(!puerto.Abierto());
        QCOMPARE(romana.Recibido(), QByteArray());
    }

    void metodo3SinRetorno() {
        REQUIERE_SOCAT();
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        PuertoSerie puerto;
        QString paso;
        int pasadas = 0;
        LeoRomanaMetodo3(puerto, Configuración(QStringLiteral("3")), paso, [&](const QString&) { ++pasadas; });
        QCOMPARE(pasadas, kPasadasMétodo3);
        QCOMPARE(puerto.LecturasHechas(), kPasadasMétodo3);
        QVERIFY(!puerto.Abierto());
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
        PuertoSerie puerto;
        QString paso;
        for (int vez = 0; vez < 2; ++vez) {
            std::thread escala([&romana, &respuesta] {
                QThread::msleep(100);
                if (!respuesta.isEmpty()) romana.Escribir(respuesta);
            });
            try {
                LeoRomanaMetodo1(puerto, Configuración(QStringLiteral("1")), paso);
                escala.join();
                QFAIL("a reply without its frame markers gave a weight");
            } catch (const FallaLectura&) {
                escala.join();
                QCOMPARE(paso, QStringLiteral("5"));
            }
            QCOMPARE(romana.Leer(50), QByteArray("\x05\x11"));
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
        for (const QString& método : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            PuertoSerie p;
            QString alcanzado;
            const ConfiguraciónRomana c{puerto, ajustes, método};
            try {
                if (método == QLatin1String("1")) LeoRomanaMetodo1(p, c, alcanzado);
                else if (método == QLatin1String("2")) LeoRomanaMetodo2(p, c, alcanzado);
                else LeoRomanaMetodo3(p, c, alcanzado, [](const QString&) {});
                QFAIL("the reading did not fail");
            } catch (const ErrorPuerto& e) {
                QCOMPARE(alcanzado, paso);
                if (paso == QLatin1String("3")) QVERIFY2(e.Descripción().contains(ausente), qPrintable(e.Descripción()));
            }
        }
        qunsetenv("HALVENDA_PUERTO");
    }
};

QTEST_MAIN(PruebaLecturaRomana)
#include "test_lecturaromana.moc"
