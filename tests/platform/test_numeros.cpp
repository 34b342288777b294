#include "orders/NumeroPlano.h"
#include "platform/Espera.h"
#include "platform/Mensajes.h"
#include "platform/Numeros.h"
#include "support/Apoyo.h"
#include "weighing/Pesaje.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <clocale>

class PruebaNumeros : public QObject {
    Q_OBJECT
private slots:
    void formato_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        QTest::newRow("miles") << 1234.5 << 2 << "1.234,50";
        QTest::newRow("millón") << 1234567.891 << 2 << "1.234.567,89";
        QTest::newRow("negativo") << -1234.5 << 2 << "-1.234,50";
        QTest::newRow("cero") << 0.0 << 2 << "0,00";
        QTest::newRow("casi cero negativo") << -0.001 << 2 << "0,00";
        QTest::newRow("cantidad") << 20030.0 << 0 << "20.030";
        QTest::newRow("cantidad redondea") << 1999.5 << 0 << "2.000";
        QTest::newRow("centavo medio") << 2.675 << 2 << "2,68";
        QTest::newRow("pequeño") << 999.0 << 0 << "999";
        // Large amounts keep their cents: no rounding margin that grows with the value.
        QTest::newRow("casi cien millones") << 99999999.99 << 2 << "99.999.999,99";
        QTest::newRow("cinco millones y medio centavo menos") << 5000000.004 << 2 << "5.000.000,00";
        QTest::newRow("diez mil millones") << 9999999999.99 << 2 << "9.999.999.999,99";
        // Beyond 64 bits the whole digits are written, never a wrapped number.
        QTest::newRow("enorme") << 1e20 << 2 << "100.000.000.000.000.000.000,00";
        QTest::newRow("enorme negativo") << -1e20 << 0 << "-100.000.000.000.000.000.000";
    }
    void formato() {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(QString, texto);
        QCOMPARE(FormatoNúmero(valor, decimales), texto);
    }

    // The plain number text of a weight reads back as the same value, small
    // and large values included (no exponent, no lost digits).
    void plano_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 15230.0 << "15230";
        QTest::newRow("decimal") << 12.5 << "12,5";
        QTest::newRow("negativo") << -30.5 << "-30,5";
        QTest::newRow("cero negativo") << -0.0 << "0";
        QTest::newRow("muy pequeño") << 0.0000446 << "0,0000446";
        QTest::newRow("diminuto") << 1.5e-12 << "0,0000000000015";
        QTest::newRow("grande") << 1.5e16 << "15000000000000000";
        QTest::newRow("quince cifras") << 0.123456789012345 << "0,123456789012345";
    }
    void plano() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(NúmeroPlano(valor), texto);
        bool ok = false;
        QCOMPARE(LeoPeso(texto, &ok), valor);
        QVERIFY(ok);
    }

    void formatoSinLocale() {
        // The plant's format does not follow the machine's locale.
        std::setlocale(LC_ALL, "C.UTF-8");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FormatoMonto(1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(LeoNúmero(QStringLiteral("1.234,50")), 1234.5);
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(FormatoMonto(1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(LeoNúmero(FormatoMonto(1234.5)), 1234.5);
        QLocale::setDefault(QLocale::c());
    }

    void lectura_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("ok");
        QTest::newRow("monto") << "1.234,50" << 1234.5 << true;
        QTest::newRow("negativo") << "-12" << -12.0 << true;
        QTest::newRow("decimal") << " 12,5 " << 12.5 << true;
        QTest::newRow("letras") << "12a" << 0.0 << false;
        QTest::newRow("vacío") << "" << 0.0 << false;
    }
    void lectura() {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(bool, ok);
        bool bien = !ok;
        QCOMPARE(LeoNúmero(texto, &bien), valor);
        QCOMPARE(bien, ok);
    }

    void textoNumero() {
        QCOMPARE(TextoNúmero(15230), QStringLiteral(" 15230"));
        QCOMPARE(TextoNúmero(0), QStringLiteral(" 0"));
        QCOMPARE(TextoNúmero(-3), QStringLiteral("-3"));
        QCOMPARE(TextoNúmero(12.5), QStringLiteral(" 12.5"));
        QCOMPARE(TextoNúmero(-0.25), QStringLiteral("-0.25"));
    }

    void redondeos() {
        QCOMPARE(RedondeoPar(24.5), 24.0);
        QCOMPARE(RedondeoPar(25.5), 26.0);
        QCOMPARE(RedondeoPar(-2.5), -2.0);
        QCOMPARE(RedondeoPar(10.4), 10.0);
        QCOMPARE(RedondeoComercial(24.5), 25.0);
        QCOMPARE(RedondeoComercial(-24.5), -25.0);
        QCOMPARE(ACentavos(12.345), Centavos(1235));
        QCOMPARE(ACentavos(-0.005), Centavos(-1));
        QCOMPARE(ACentavos(0.1 + 0.2), Centavos(30));
        QCOMPARE(ACentavos(99999999.99), Centavos(9999999999));
        QCOMPARE(ACentavos(5000000.004), Centavos(500000000));
        QCOMPARE(RedondeoComercial(1.005, 2), 1.01);
        QCOMPARE(DeCentavos(1235), 12.35);
    }

    void numeroDocumento() {
        QCOMPARE(NúmeroDocumento(12), QStringLiteral("00000012"));
        QCOMPARE(NúmeroDocumento(12, true), QStringLiteral("-00000012"));
    }

    void mensajesGuionados() {
        MensajesGuionados m;
        m.Responder({vbYes});
        MsgBox(QStringLiteral("uno\rdos"));
        QCOMPARE(Pregunta(QStringLiteral("¿Seguro?")), true);
        QCOMPARE(Pregunta(QStringLiteral("¿Otra?")), false);
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("uno\rdos")});
        QCOMPARE(m.títulos, QStringList{QStringLiteral("Halvenda")});
        QCOMPARE(m.títulosPreguntas.value(0), QStringLiteral("Atención..."));
        QCOMPARE(TextoVisible(QStringLiteral("uno\rdos\r\ntres")), QStringLiteral("uno\ndos\ntres"));
    }

    void espera() {
        FijarEscalaEspera(1);
        QElapsedTimer t;
        t.start();
        Espero(0);
        Espero(-5);
        QVERIFY(t.elapsed() < 50);
        bool atendido = false;
        QTimer::singleShot(20, [&] { atendido = true; });
        t.restart();
        Espero(15);
        QVERIFY(t.elapsed() >= 150);
        QVERIFY(atendido);  // window events keep flowing during the wait
        FijarEscalaEspera(0);
        t.restart();
        Espero(300);
        QVERIFY(t.elapsed() < 100);
    }
};

QTEST_MAIN(PruebaNumeros)
#include "test_numeros.moc"
