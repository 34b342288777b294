/*
 * Checks that the program's readers of stored date and moment texts agree with Qt's own format
 * parser on every row, valid or broken. Each row is parsed both ways, and the day, the moment, the
 * time of day and the list form of the day must all match, so any difference in the hand-written
 * reading shows up as a failed row.
 */
#include "platform/serie/Reloj.h"

#include <QTest>

// Dates and moments as the files store them, read digit by digit: every text
// gives what Qt's own parser of the stored shapes gives, including broken,
// partial, signed and non-ASCII-digit texts.
class PruebaFechasTexto : public QObject {
    Q_OBJECT
private slots:
    void comoElParserDeQt_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("día") << QStringLiteral("2025-06-30");
        QTest::newRow("momento") << QStringLiteral("2025-06-30 10:59:01");
        QTest::newRow("momento con fracción") << QStringLiteral("2025-06-30 10:59:01.250");
        QTest::newRow("día con hora corta") << QStringLiteral("2025-06-30 10:59");
        QTest::newRow("bisiesto") << QStringLiteral("2024-02-29");
        QTest::newRow("no bisiesto") << QStringLiteral("2023-02-29");
        QTest::newRow("mes 13") << QStringLiteral("2023-13-01");
        QTest::newRow("día 00") << QStringLiteral("2023-01-00");
        QTest::newRow("año 0000") << QStringLiteral("0000-01-01");
        QTest::newRow("año de tres cifras") << QStringLiteral("0999-01-05 07:08:09");
        QTest::newRow("hora 24") << QStringLiteral("2025-06-30 24:00:00");
        QTest::newRow("minuto 60") << QStringLiteral("2025-06-30 10:60:00");
        QTest::newRow("signo") << QStringLiteral("+025-06-30");
        QTest::newRow("signo en el mes") << QStringLiteral("2025--6-30");
        QTest::newRow("espacio en el día") << QStringLiteral("2025-06- 3");
        QTest::newRow("cifras árabes") << QStringLiteral("٢٠٢٥-06-30");
        QTest::newRow("barras") << QStringLiteral("2025/06/30");
        QTest::newRow("al revés") << QStringLiteral("30/06/2025");
        QTest::newRow("partido") << QStringLiteral("2025-06");
        QTest::newRow("vacío") << QString();
        QTest::newRow("control") << QStringLiteral("2025-06-30\t10:59:01");
        // Puts an embedded nul inside the minutes, built from UTF-16 so that the string keeps the
        // characters after it.
        QTest::newRow("nul en la hora") << QString::fromUtf16(u"2025-06-30 10:5\u00009:01");
        QTest::newRow("hora con letras") << QStringLiteral("2025-06-30 1a:59:01");
    }
    void comoElParserDeQt() {
        QFETCH(QString, texto);
        // Only the first ten characters form the day, so a short text such as "2025-06" fails the
        // pattern and gives an invalid date.
        const QDate dia = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(DiaDeTexto(texto), dia);
        // Texts of ten characters or fewer expect the day at midnight. Longer ones parse only the
        // first nineteen, so "2025-06-30 10:59:01.250" expects 10:59:01 and the fraction is
        // ignored.
        const QDateTime momento = texto.size() <= 10
                                      ? QDateTime(dia, QTime(0, 0))
                                      : QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(MomentoDeTexto(texto).isValid(), momento.isValid());
        // The value is compared only for valid moments; for broken texts it is enough that both
        // sides agree the moment is invalid.
        if (momento.isValid()) QCOMPARE(MomentoDeTexto(texto), momento);
        // What the lists show of it: the time of day and the day.
        QCOMPARE(HoraDeTexto(texto), momento.time());
        // An invalid QDate formats to an empty string, so the list text of a broken day must also
        // be empty.
        QCOMPARE(TextoDiaLista(DiaDeTexto(texto)), dia.toString(QStringLiteral("dd/MM/yyyy")));
    }
};

QTEST_GUILESS_MAIN(PruebaFechasTexto)
#include "test_fechastexto.moc"
