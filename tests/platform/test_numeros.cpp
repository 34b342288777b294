/*
 * Checks the number, text, date and message helpers the program relies on. Each private slot is a
 * QtTest case, and QTEST_GUILESS_MAIN runs them in the order they are declared. Each `_data` slot
 * builds named rows, and its twin fetches them by column name, so the type and order of every `<<`
 * must match its `addColumn` list. Amounts are followed through every path they take: a double to
 * whole cents or units, cents to dot-grouped, comma-decimal text, and that text read back through
 * LeoNumero and through a box rule with LeoCaja. Some state outlives a slot: formatoSinLocale
 * changes the C and Qt default locales, and espera sets the wait scale and replaces the wait
 * clock.
 */
#include "platform/numeros/NumeroPlano.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "support/Apoyo.h"
#include "weighing/Pesaje.h"

#include <QTimer>
#include <QTest>
#include <random>
#include <clocale>
#include <limits>

// Holds no state of its own; every slot builds what it checks, except the process-wide locale and
// wait settings that some slots change.
class PruebaNumeros : public QObject {
    Q_OBJECT
private slots:
    // FormatoNumero always writes a dot every three whole digits and a comma before the decimals,
    // whatever the machine's locale.
    void formato_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        QTest::newRow("miles") << 1234.5 << 2 << "1.234,50";
        QTest::newRow("millón") << 1234567.891 << 2 << "1.234.567,89";
        QTest::newRow("negativo") << -1234.5 << 2 << "-1.234,50";
        QTest::newRow("cero") << 0.0 << 2 << "0,00";
        // A negative value that rounds to zero loses its sign: -0.001 at two decimals gives
        // "0,00", not "-0,00".
        QTest::newRow("casi cero negativo") << -0.001 << 2 << "0,00";
        QTest::newRow("cantidad") << 20030.0 << 0 << "20.030";
        // Zero decimals rounds half away from zero: 1999.5 becomes 2000 and then gains a group
        // dot.
        QTest::newRow("cantidad redondea") << 1999.5 << 0 << "2.000";
        // The double nearest 2.675 lies slightly below it, yet the text is "2,68", so the rounding
        // follows the decimal as written, not the binary value.
        QTest::newRow("centavo medio") << 2.675 << 2 << "2,68";
        QTest::newRow("pequeño") << 999.0 << 0 << "999";
        // Large amounts keep their cents: no rounding margin that grows with the value.
        QTest::newRow("casi cien millones") << 99999999.99 << 2 << "99.999.999,99";
        // 5000000.004 keeps ",00": four thousandths are not pulled up to a cent at this size.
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
        // Exact string comparison, so spacing, signs and group dots must all match the row.
        QCOMPARE(FormatoNumero(valor, decimales), texto);
    }

    // The plain number text reads back as the same value, small and large
    // values included (no exponent, no lost digits).
    void plano_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 15230.0 << "15230";
        QTest::newRow("entero negativo") << -480.0 << "-480";
        QTest::newRow("quince cifras enteras") << 999999999999999.0 << "999999999999999";
        QTest::newRow("diez a la quince") << 1e15 << "1000000000000000";
        // A value just above 2 keeps its thirteen decimals instead of collapsing to "2".
        QTest::newRow("casi entero") << 2.0000000000001 << "2,0000000000001";
        QTest::newRow("decimal") << 12.5 << "12,5";
        QTest::newRow("negativo") << -30.5 << "-30,5";
        // Negative zero is written as plain "0", with no minus sign.
        QTest::newRow("cero negativo") << -0.0 << "0";
        QTest::newRow("muy pequeño") << 0.0000446 << "0,0000446";
        // 1.5e-12 is spelled out with all its leading zeros, never in exponent form.
        QTest::newRow("diminuto") << 1.5e-12 << "0,0000000000015";
        QTest::newRow("grande") << 1.5e16 << "15000000000000000";
        QTest::newRow("quince cifras") << 0.123456789012345 << "0,123456789012345";
    }
    void plano() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        // NumeroPlano uses a comma for decimals and no group dots: "15230", not "15.230".
        QCOMPARE(NumeroPlano(valor), texto);
        bool ok = false;
        // LeoNumero must read the plain text back to the same value, which ties the two functions
        // together.
        QCOMPARE(LeoNumero(texto, &ok), valor);
        QVERIFY(ok);
    }

    // Runs under an English default QLocale, then a German one, to show both writing and reading
    // ignore the default.
    void formatoSinLocale() {
        // The plant's format does not follow the machine's locale.
        std::setlocale(LC_ALL, "C.UTF-8");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FormatoMonto(1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(LeoNumero(QStringLiteral("1.234,50")), 1234.5);
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(FormatoMonto(1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(LeoNumero(FormatoMonto(1234.5)), 1234.5);
        // Puts Qt's default locale back to C so later slots do not run under German settings.
        QLocale::setDefault(QLocale::c());
    }

    // The third column is the flag LeoNumero must report. A failed read returns 0.0.
    void lectura_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("ok");
        QTest::newRow("monto") << "1.234,50" << 1234.5 << true;
        QTest::newRow("negativo") << "-12" << -12.0 << true;
        // Spaces at both ends are accepted: " 12,5 " reads as 12.5.
        QTest::newRow("decimal") << " 12,5 " << 12.5 << true;
        QTest::newRow("letras") << "12a" << 0.0 << false;
        QTest::newRow("vacío") << "" << 0.0 << false;
    }
    void lectura() {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(bool, ok);
        // The flag starts opposite to the expected one, so the row passes only if LeoNumero writes
        // the flag on success and on failure alike.
        bool bien = !ok;
        QCOMPARE(LeoNumero(texto, &bien), valor);
        QCOMPARE(bien, ok);
    }

    // TextoNumero uses a dot for decimals and no group dots. It puts a space before a value that
    // is not negative, so signed and unsigned values take the same width: 0 gives " 0" and -3
    // gives "-3".
    void textoNumero() {
        QCOMPARE(TextoNumero(15230), QStringLiteral(" 15230"));
        QCOMPARE(TextoNumero(0), QStringLiteral(" 0"));
        QCOMPARE(TextoNumero(-3), QStringLiteral("-3"));
        QCOMPARE(TextoNumero(12.5), QStringLiteral(" 12.5"));
        QCOMPARE(TextoNumero(-0.25), QStringLiteral("-0.25"));
    }

    // RedondeoPar sends a half to the even neighbour: 24.5 gives 24, 25.5 gives 26 and -2.5 gives
    // -2. RedondeoComercial sends it away from zero: -24.5 gives -25.
    void redondeos() {
        QCOMPARE(RedondeoPar(24.5), 24.0);
        QCOMPARE(RedondeoPar(25.5), 26.0);
        QCOMPARE(RedondeoPar(-2.5), -2.0);
        QCOMPARE(RedondeoPar(10.4), 10.0);
        QCOMPARE(RedondeoComercial(24.5), 25.0);
        QCOMPARE(RedondeoComercial(-24.5), -25.0);
        // ACentavos rounds the amount as written to whole cents. 12.345 gives 1235 even though its
        // double is just below .345, and -0.005 gives -1.
        QCOMPARE(ACentavos(12.345), Centavos(1235));
        QCOMPARE(ACentavos(-0.005), Centavos(-1));
        // 0.1 + 0.2 is 0.30000000000000004 in binary, and it still gives exactly 30 cents.
        QCOMPARE(ACentavos(0.1 + 0.2), Centavos(30));
        QCOMPARE(ACentavos(99999999.99), Centavos(9999999999));
        QCOMPARE(ACentavos(5000000.004), Centavos(500000000));
        // With a count of decimals, RedondeoComercial also rounds the written half up: 1.005 gives
        // 1.01.
        QCOMPARE(RedondeoComercial(1.005, 2), 1.01);
        QCOMPARE(DeCentavos(1235), 12.35);
    }

    // Amounts survive every conversion a window makes: to cents, to the
    // "#,##0.00" text, that text read back by the program and by a box, and
    // the REAL the database stores.
    void montosIdaYVuelta_data() {
        // Each row pairs the expected text with its whole count of cents, up to the largest amount
        // a box accepts.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        const QList<QPair<const char*, qint64>> casos = {
            {"0,01", 1},
            {"0,10", 10},
            {"2,68", 268},
            {"999,99", 99999},
            {"5.000.000,00", 500000000},
            {"6.000.000,00", 600000000},
            {"50.017.284,05", 5001728405},
            {"50.010.000,15", 5001000015},
            {"123.456.789,12", 12345678912},
            {"999.999.999,99", 99999999999},
            {"10.000.000.000,01", 1000000000001},
            {"99.999.999.999,99", 9999999999999},
        };
        // The row name is the text itself, so a failure names the amount.
        for (const auto& [texto, c] : casos) QTest::newRow(texto) << QString::fromUtf8(texto) << c;
    }
    void montosIdaYVuelta() {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        // The amount as the REAL the database stores; every check below starts from this double.
        const double real = DeCentavos(centavos);
        QCOMPARE(ACentavos(real), centavos);
        // Negation must be symmetric, so a refund maps to exactly minus the cents.
        QCOMPARE(ACentavos(-real), -centavos);
        // FormatoCentavos from cents and FormatoMonto from the double must give the same text.
        QCOMPARE(FormatoCentavos(centavos), texto);
        QCOMPARE(FormatoMonto(real), texto);
        QCOMPARE(ACentavos(LeoNumero(texto)), centavos);
        // A money box reports its result in whole cents in `valor`; on failure `mensaje` explains
        // why, and QVERIFY2 prints it.
        const LecturaCaja l = LeoCaja(texto, CajaMonto(QStringLiteral("Monto")));
        QVERIFY2(l.Ok(), qPrintable(l.mensaje));
        QCOMPARE(l.valor, centavos);
        // Read back a hundred times through its own text: the cents never drift.
        double v = real;
        // A hundred write-then-read cycles. Any small bias in either direction would add up and
        // move the cents.
        for (int i = 0; i < 100; ++i) v = LeoNumero(FormatoMonto(v));
        QCOMPARE(ACentavos(v), centavos);
        // Sums of such amounts stay exact: the remainder of a payment.
        QCOMPARE(ACentavos(real + 0.05) - ACentavos(0.05), centavos);
        // RedondeoMonto returns an amount already at whole cents as it is.
        QCOMPARE(RedondeoMonto(real), real);
    }

    // AUnidades turns a value into whole units at a given number of decimals, under the chosen
    // half rule. It returns false when the result cannot be held, and the expected units are then
    // 0.
    void unidades_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<int>("mitad");
        QTest::addColumn<qint64>("unidades");
        QTest::addColumn<bool>("ok");
        // The Mitad values are stored as ints because the row keeps them in an int column;
        // `Mitad(mitad)` converts them back.
        const int lejos = int(Mitad::LejosDeCero), par = int(Mitad::APar);
        QTest::newRow("medio centavo escrito") << 2.675 << 2 << lejos << qint64(268) << true;
        // Half-to-even at two decimals: 2.665 gives 266 because 6 is even. The half-away rule on
        // 2.675 gives 268.
        QTest::newRow("medio centavo par") << 2.665 << 2 << par << qint64(266) << true;
        QTest::newRow("suma binaria") << 0.1 + 0.2 << 2 << lejos << qint64(30) << true;
        // 1.0049999 stays at 100 units: a value just under the half is not rounded up.
        QTest::newRow("apenas bajo la mitad") << 1.0049999 << 2 << lejos << qint64(100) << true;
        QTest::newRow("millones medio") << 5000000.005 << 2 << lejos << qint64(500000001) << true;
        QTest::newRow("millones sin guarda") << 5000000.004999 << 2 << lejos << qint64(500000000) << true;
        QTest::newRow("kilos medio par") << 10000.5 << 0 << par << qint64(10000) << true;
        // At zero decimals with half-to-even, 10000.5 gives 10000 and 10001.5 gives 10002.
        QTest::newRow("kilos medio impar") << 10001.5 << 0 << par << qint64(10002) << true;
        QTest::newRow("décimas") << 12345.5 << 1 << lejos << qint64(123455) << true;
        QTest::newRow("negativo") << -0.005 << 2 << lejos << qint64(-1) << true;
        // A value too small to reach one unit gives 0 and still succeeds.
        QTest::newRow("diminuto") << 1e-300 << 2 << lejos << qint64(0) << true;
        QTest::newRow("enorme") << 1e300 << 2 << lejos << qint64(0) << false;
        // At two decimals, 9.3e16 would be 9.3e18 units, above the largest qint64 (about 9.22e18),
        // so it fails.
        QTest::newRow("límite de 64 bits") << 9.3e16 << 2 << lejos << qint64(0) << false;
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << 2 << lejos << qint64(0) << false;
        // NaN and infinity both fail.
        QTest::newRow("no número") << std::numeric_limits<double>::quiet_NaN() << 0 << lejos << qint64(0) << false;
    }
    void unidades() {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(int, mitad);
        QFETCH(qint64, unidades);
        QFETCH(bool, ok);
        // Starts from a value no row expects, so the row passes only if AUnidades writes the
        // output on failure as well, where it must become 0.
        qint64 u = 12345;
        QCOMPARE(AUnidades(valor, decimales, &u, Mitad(mitad)), ok);
        QCOMPARE(u, unidades);
    }

    // Amounts well away from a half cent, at every size the fast rounding
    // takes and just beyond it: each reads as the nearest cent.
    void unidadesLejosDeLaMitad() {
        std::mt19937_64 azar(77);
        std::uniform_int_distribution<qint64> centavos(-300000000000LL, 300000000000LL);
        std::uniform_real_distribution<double> desvio(-0.49, 0.49);
        for (int i = 0; i < 200000; ++i) {
            // Odd passes draw from the full range of ±300000000000 cents. Even passes keep the
            // remainder by 100000, which keeps the sign and falls within ±99999.
            const qint64 c = i % 2 ? centavos(azar) : centavos(azar) % 100000;
            // Every third pass uses an exact cent. The rest move by at most 0.49 of a cent, never
            // reaching the half.
            const double d = i % 3 ? desvio(azar) : 0.0;
            qint64 u = 0;
            // Uses the three-argument call with the default half rule. That rule is never tested
            // here, because these inputs never land on a half.
            QVERIFY(AUnidades((double(c) + d) / 100.0, 2, &u));
            // Prints the cents and the offset to 17 significant digits, enough to rebuild the
            // exact failing double.
            if (u != c) QFAIL(qPrintable(QStringLiteral("%1 + %2").arg(c).arg(d, 0, 'g', 17)));
        }
    }

    void formatoUnidades() {
        // FormatoUnidades puts the decimal comma that many digits from the right and pads with
        // zeros: -5 at two decimals gives "-0,05".
        QCOMPARE(FormatoUnidades(123456, 2), QStringLiteral("1.234,56"));
        QCOMPARE(FormatoUnidades(-5, 2), QStringLiteral("-0,05"));
        QCOMPARE(FormatoUnidades(123455, 1), QStringLiteral("12.345,5"));
        QCOMPARE(FormatoUnidades(1000000, 0), QStringLiteral("1.000.000"));
        // The smallest qint64 comes out in full with its minus sign and is not broken by negating
        // it.
        QCOMPARE(FormatoUnidades(std::numeric_limits<qint64>::min(), 2), QStringLiteral("-92.233.720.368.547.758,08"));
        // FormatoMonto still writes a very large double with ",00", while ACentavos gives 0 cents
        // for it because the value has no cents form.
        QCOMPARE(FormatoMonto(1e300).right(3), QStringLiteral(",00"));
        QCOMPARE(ACentavos(1e300), Centavos(0));
    }

    // Texts a clerk types or pastes into a number box: each refusal names the box.
    void lecturaCaja_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<bool>("signo");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("falla");
        QTest::addColumn<QString>("mensaje");
        // The FallaCaja kinds are stored as ints for the data column and compared as ints in
        // lecturaCaja.
        const int bien = int(FallaCaja::Ninguna), formato = int(FallaCaja::Formato), signo = int(FallaCaja::Signo),
                  decs = int(FallaCaja::Decimales), limite = int(FallaCaja::Limite), vacia = int(FallaCaja::Vacia);
        const QString malo = QStringLiteral("\"Monto\" no es un número válido. Escríbalo así: 1.234.567,89.");
        const QString grande = QStringLiteral("\"Monto\" no puede ser mayor que 99.999.999.999,99.");
        QTest::newRow("con puntos") << "1.234.567,89" << 2 << false << qint64(123456789) << bien << QString();
        // Group dots are optional, but where they appear they must split the digits into groups of
        // exactly three.
        QTest::newRow("sin puntos") << "1234567,89" << 2 << false << qint64(123456789) << bien << QString();
        QTest::newRow("entero") << "1234567" << 2 << false << qint64(123456700) << bien << QString();
        QTest::newRow("un decimal") << "12,5" << 2 << false << qint64(1250) << bien << QString();
        // Spaces around the number are dropped; a space, tab or newline inside or after it is
        // refused as bad format.
        QTest::newRow("blancos") << "  500 " << 2 << false << qint64(50000) << bien << QString();
        QTest::newRow("ceros delante") << "000.012,00" << 2 << false << qint64(1200) << bien << QString();
        QTest::newRow("máximo") << "99.999.999.999,99" << 2 << false << qint64(9999999999999) << bien << QString();
        QTest::newRow("negativo admitido") << "-10,5" << 2 << true << qint64(-1050) << bien << QString();
        // A dot followed by two digits is not read as an English decimal point; the whole text is
        // refused.
        QTest::newRow("punto inglés") << "1234.56" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("puntos sueltos") << "1.2.3,4" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("grupo largo") << "1234.567" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("punto final") << "1.234." << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("punto y coma") << "1.,5" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("dos comas") << "12,3,4" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("coma sola") << "," << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("coma al final") << "12," << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("sin entero") << ",5" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("letras") << "12a" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("exponente") << "1e5" << 2 << false << qint64(0) << formato << malo;
        // A leading plus is refused, so a minus is the only sign the box reads.
        QTest::newRow("más") << "+5" << 2 << false << qint64(0) << formato << malo;
        // Allowing a sign still permits only one: "--5" is a format error, not a sign error.
        QTest::newRow("dos signos") << "--5" << 2 << true << qint64(0) << formato
                                    << QStringLiteral("\"Monto\" no es un número válido. Escríbalo así: 1.234.567,89.");
        QTest::newRow("blanco dentro") << "1 234" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("tabulador") << "12\t5" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("fin de línea") << "500\n" << 2 << false << qint64(0) << formato << malo;
        // A NUL character, digits from other scripts and the word "inf" are all refused, so only
        // plain ASCII digits are read.
        QTest::newRow("nulo") << QString(QChar(0)) + "5" << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("dígitos árabes") << QString(QChar(0x0661)) << 2 << false << qint64(0) << formato << malo;
        QTest::newRow("infinito") << "inf" << 2 << false << qint64(0) << formato << malo;
        // Well-formed text with a sign the box does not allow fails as a sign error, so the sign
        // is checked after the format.
        QTest::newRow("pegado negativo") << "-500" << 2 << false << qint64(0) << signo
                                         << QStringLiteral("\"Monto\" no admite valores negativos.");
        QTest::newRow("tres decimales") << "12,345" << 2 << false << qint64(0) << decs
                                        << QStringLiteral("\"Monto\" admite a lo sumo 2 decimales.");
        // Twenty digits are reported as over the limit and do not overflow, with the same message
        // as an amount just past the maximum.
        QTest::newRow("enorme") << "99999999999999999999" << 2 << false << qint64(0) << limite << grande;
        QTest::newRow("sobre el máximo") << "100.000.000.000,00" << 2 << false << qint64(0) << limite << grande;
        QTest::newRow("vacía") << "" << 2 << false << qint64(0) << vacia << QStringLiteral("Indique un valor en \"Monto\".");
        QTest::newRow("blancos solos") << "   " << 2 << false << qint64(0) << vacia << QStringLiteral("Indique un valor en \"Monto\".");
        // A box with no decimals uses its own wording instead of "a lo sumo 0 decimales".
        QTest::newRow("entero con coma") << "12,5" << 0 << false << qint64(0) << decs << QStringLiteral("\"Monto\" no admite decimales.");
    }
    void lecturaCaja() {
        QFETCH(QString, texto);
        QFETCH(int, decimales);
        QFETCH(bool, signo);
        QFETCH(qint64, valor);
        QFETCH(int, falla);
        QFETCH(QString, mensaje);
        // Starts from the money box defaults and changes only the decimals and whether the sign is
        // allowed, so the box name in every message stays "Monto".
        ReglaCaja r = CajaMonto(QStringLiteral("Monto"));
        r.decimales = decimales;
        r.negativo = signo;
        const LecturaCaja l = LeoCaja(texto, r);
        QCOMPARE(int(l.falla), falla);
        QCOMPARE(l.valor, valor);
        QCOMPARE(l.mensaje, mensaje);
        // Ok() holds exactly when the message is empty; success never carries a message.
        QCOMPARE(l.Ok(), l.mensaje.isEmpty());
    }

    void lecturaCajaRangos() {
        // A weight box: kilograms up to 999.999, and whole tenths where it takes a decimal.
        QCOMPARE(LeoCaja(QStringLiteral("999.999"), CajaPeso(QStringLiteral("Peso"))).valor, qint64(999999));
        QCOMPARE(LeoCaja(QStringLiteral("1.000.000"), CajaPeso(QStringLiteral("Peso"))).mensaje,
                 QStringLiteral("\"Peso\" no puede ser mayor que 999.999."));
        // With one decimal the result is in tenths: "12345,5" gives 123455.
        QCOMPARE(LeoCaja(QStringLiteral("12345,5"), CajaPeso(QStringLiteral("Peso"), 1)).valor, qint64(123455));
        ReglaCaja nada = CajaMonto(QStringLiteral("Monto Base"));
        // Turning off `cero` makes a zero amount a failure, and the message uses the box's full
        // name.
        nada.cero = false;
        QCOMPARE(LeoCaja(QStringLiteral("0,00"), nada).mensaje, QStringLiteral("\"Monto Base\" debe ser mayor que cero."));
        // "-0" fails on its sign even though its value is zero, so the sign is judged from the
        // text.
        QCOMPARE(LeoCaja(QStringLiteral("-0"), CajaMonto(QStringLiteral("M"))).falla, FallaCaja::Signo);
    }

    // The day a stored date holds, in each shape a file may keep it; any
    // other value holds none.
    void diaGuardado_data() {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QDate>("dia");
        const QDate d(2026, 12, 14);
        QTest::newRow("del programa") << QVariant(QStringLiteral("2026-12-14")) << d;
        QTest::newRow("con hora") << QVariant(QStringLiteral("2026-12-14 08:30:00")) << d;
        QTest::newRow("con T") << QVariant(QStringLiteral("2026-12-14T08:30:00")) << d;
        QTest::newRow("día primero") << QVariant(QStringLiteral("14/12/2026")) << d;
        QTest::newRow("día primero con hora") << QVariant(QStringLiteral("14/12/2026 08:30")) << d;
        // A null QVariant of string type gives no day, the same as an empty string.
        QTest::newRow("nulo") << QVariant(QMetaType::fromType<QString>()) << QDate();
        QTest::newRow("vacío") << QVariant(QString()) << QDate();
        QTest::newRow("texto") << QVariant(QStringLiteral("MAÑANA")) << QDate();
        // A count of days since 1899-12-30, as a number or as the text a
        // text column keeps of it, its fraction the time of day.
        QTest::newRow("días contados") << QVariant(qint64(45000)) << QDate(2023, 3, 15);
        QTest::newRow("días contados con hora") << QVariant(46000.5) << QDate(2025, 12, 9);
        QTest::newRow("días contados en texto") << QVariant(QStringLiteral("45000")) << QDate(2023, 3, 15);
        QTest::newRow("días contados en texto con hora") << QVariant(QStringLiteral("45000.75")) << QDate(2023, 3, 15);
        QTest::newRow("días contados, primero") << QVariant(QStringLiteral("10000")) << QDate(1927, 5, 18);
        QTest::newRow("días contados, último") << QVariant(99999.9) << QDate(2173, 10, 13);
        QTest::newRow("número pequeño") << QVariant(qint64(9999)) << QDate();
        QTest::newRow("número grande") << QVariant(qint64(100000)) << QDate();
        QTest::newRow("número negativo") << QVariant(-45000.0) << QDate();
        QTest::newRow("no es un número") << QVariant(qQNaN()) << QDate();
        QTest::newRow("infinito") << QVariant(qInf()) << QDate();
        // Text counts must be five digits, optionally followed by a dot and more digits. A bare
        // trailing dot, a comma, an exponent or a sixth digit gives no day.
        QTest::newRow("texto de seis dígitos") << QVariant(QStringLiteral("450000")) << QDate();
        QTest::newRow("texto con punto solo") << QVariant(QStringLiteral("45000.")) << QDate();
        QTest::newRow("texto con coma") << QVariant(QStringLiteral("45000,5")) << QDate();
        QTest::newRow("texto con exponente") << QVariant(QStringLiteral("45000.5e1")) << QDate();
        // A day that does not exist in its month gives no day, not a shifted one.
        QTest::newRow("día imposible") << QVariant(QStringLiteral("31/02/2026")) << QDate();
        // Any trailing character after a date makes it unreadable.
        QTest::newRow("seguido de otra cosa") << QVariant(QStringLiteral("2026-12-14X")) << QDate();
        // The day-first form needs a two-digit day.
        QTest::newRow("un dígito") << QVariant(QStringLiteral("4/12/2026")) << QDate();
    }
    void diaGuardado() {
        QFETCH(QVariant, guardado);
        QFETCH(QDate, dia);
        QCOMPARE(DiaGuardado(guardado), dia);
    }

    // What a stored value holds for a list of positions (a whole number) and
    // for a flag (set, clear, or neither for a text that is no number).
    void enteroYMarca_data() {
        QTest::addColumn<QVariant>("guardado");
        // Each expected result is written as text, so a missing value can be written as "-".
        QTest::addColumn<QString>("entero");  // "-": none
        QTest::addColumn<QString>("marca");   // "1", "0", "-": neither
        // A null value of the integer type gives no whole number and a clear flag.
        const QVariant nulo(QMetaType::fromType<qlonglong>());
        QTest::newRow("entero") << QVariant(qlonglong(3)) << QStringLiteral("3") << QStringLiteral("1");
        QTest::newRow("cero") << QVariant(qlonglong(0)) << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("negativo") << QVariant(qlonglong(-1)) << QStringLiteral("-1") << QStringLiteral("1");
        QTest::newRow("real entero") << QVariant(3.0) << QStringLiteral("3") << QStringLiteral("1");
        // A fractional double is not a whole number, but as a flag it is set because it is not
        // zero.
        QTest::newRow("fracción") << QVariant(2.5) << QStringLiteral("-") << QStringLiteral("1");
        QTest::newRow("medio") << QVariant(0.5) << QStringLiteral("-") << QStringLiteral("1");
        QTest::newRow("1e20") << QVariant(1e20) << QStringLiteral("-") << QStringLiteral("1");
        // 2 to the 63rd is one past the largest qint64, so it is refused as a whole number.
        QTest::newRow("2^63") << QVariant(9223372036854775808.0) << QStringLiteral("-") << QStringLiteral("1");
        QTest::newRow("máximo") << QVariant(std::numeric_limits<qlonglong>::max()) << QStringLiteral("9223372036854775807")
                                << QStringLiteral("1");
        QTest::newRow("texto") << QVariant(QStringLiteral("X")) << QStringLiteral("-") << QStringLiteral("-");
        // Even numeric text gives no whole number, yet the text " 2 " still sets the flag.
        QTest::newRow("texto de número") << QVariant(QStringLiteral(" 2 ")) << QStringLiteral("-") << QStringLiteral("1");
        // Empty text clears the flag, while text that is no number, like "X", gives neither set
        // nor clear.
        QTest::newRow("texto vacío") << QVariant(QString()) << QStringLiteral("-") << QStringLiteral("0");
        QTest::newRow("nulo") << nulo << QStringLiteral("-") << QStringLiteral("0");
    }
    void enteroYMarca() {
        QFETCH(QVariant, guardado);
        QFETCH(QString, entero);
        QFETCH(QString, marca);
        const std::optional<qint64> n = EnteroGuardado(guardado);
        // Turns the optional result into its text form so both outcomes compare against one
        // column.
        QCOMPARE(n ? QString::number(*n) : QStringLiteral("-"), entero);
        const std::optional<bool> m = MarcaGuardada(guardado);
        QCOMPARE(m ? (*m ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("-"), marca);
    }

    void numeroDocumento() {
        // NumeroDocumento pads to eight digits and ignores the value's sign: -12 gives "00000012".
        // The second argument adds a leading minus.
        QCOMPARE(NumeroDocumento(12), QStringLiteral("00000012"));
        QCOMPARE(NumeroDocumento(12, true), QStringLiteral("-00000012"));
        QCOMPARE(NumeroDocumento(-12), QStringLiteral("00000012"));
        QCOMPARE(NumeroDocumento(0), QStringLiteral("00000000"));
        // Nine digits are written in full, with no cut to eight.
        QCOMPARE(NumeroDocumento(123456789, true), QStringLiteral("-123456789"));
        // Whole numbers written straight, as QString::number writes them, the bounds too.
        for (qint64 n : {qint64(0), qint64(7), qint64(-7), qint64(10), qint64(-1000), qint64(99999999), qint64(100000000),
                         std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
            QCOMPARE(TextoEntero(n), QString::number(n));
    }

    void mensajesGuionados() {
        // While `m` exists, messages and questions are recorded with their titles, and questions
        // take their answers from the list given to Responder.
        MensajesGuionados m;
        m.Responder({vbYes});
        MsgBox(QStringLiteral("uno\rdos"));
        // The first question takes the scripted yes; the second has no answer left and gets false.
        QCOMPARE(Pregunta(QStringLiteral("¿Seguro?")), true);
        QCOMPARE(Pregunta(QStringLiteral("¿Otra?")), false);
        // The message is recorded with its raw "\r" separators, as it was passed in.
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("uno\rdos")});
        QCOMPARE(m.titulos, QStringList{QStringLiteral("Halvenda")});
        QCOMPARE(m.titulosPreguntas.value(0), QStringLiteral("Atención..."));
        // TextoVisible turns both "\r" and "\r\n" into "\n".
        QCOMPARE(TextoVisible(QStringLiteral("uno\rdos\r\ntres")), QStringLiteral("uno\ndos\ntres"));
    }

    void espera() {
        // A wait lasts what it was asked (hundredths of a second) on its own
        // clock, here one the test drives: 10 ms more at every look. Window
        // events keep flowing through the whole wait: one posted when the
        // clock shows 70 ms is served before it shows 150 ms; and the wait
        // ends there, with no turn of events after it. With the time scale
        // at zero (as the tests set it) even a long wait returns at once,
        // still letting the events already pending through. A wait of ten
        // minutes, longer than this program's time limit, shows by
        // returning at all that it was skipped.
        FijarEscalaEspera(1);
        // Zero and negative waits must return before the test clock below is installed.
        Espero(0);
        Espero(-5);
        QObject contexto;  // drops what is still pending when the test ends
        QList<qint64> lecturas;
        bool atendido = false;
        bool atendidoAntesDelFin = false;
        bool otraVuelta = false;
        FijarRelojEspera([&] {
            // Each read of the test clock returns 1000 plus 10 per earlier read: 1000, 1010, 1020
            // and so on.
            const qint64 ahora = 1000 + 10 * lecturas.size();
            // The eighth read (1070) posts an event in the middle of the wait; `contexto` owns it.
            if (ahora == 1070) QTimer::singleShot(0, &contexto, [&atendido] { atendido = true; });
            // 15 hundredths is 150 ms after the first read of 1000, so the read at 1150 is the
            // last one. It records whether the middle event has run and posts another that must
            // not run.
            if (ahora == 1150) {
                atendidoAntesDelFin = atendido;
                QTimer::singleShot(0, &contexto, [&otraVuelta] { otraVuelta = true; });
            }
            lecturas << ahora;
            return ahora;
        });
        // Waits 15 hundredths, 150 ms, on the test clock.
        Espero(15);
        // Clears the test clock so the next wait does not read it.
        FijarRelojEspera({});
        QVERIFY(!otraVuelta);
        QVERIFY(!lecturas.isEmpty());
        // On failure, prints how many milliseconds the wait saw.
        QVERIFY2(lecturas.last() - lecturas.first() >= 150, qPrintable(QString::number(lecturas.last() - lecturas.first())));
        QVERIFY(atendidoAntesDelFin);
        // At scale zero the wait takes no time, but events already posted must still run.
        FijarEscalaEspera(0);
        bool pendiente = false;
        QTimer::singleShot(0, &contexto, [&] { pendiente = true; });
        // 60000 hundredths is ten minutes; the slot finishing at all shows the wait was skipped.
        Espero(60000);
        QVERIFY(pendiente);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The `.moc` include is needed because the
// Q_OBJECT class is declared in this `.cpp` file.
QTEST_GUILESS_MAIN(PruebaNumeros)
#include "test_numeros.moc"
