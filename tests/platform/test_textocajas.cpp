// Typed and pasted texts are kept free of control characters: the cleaning
// itself over hostile inputs, and the boxes of a window as a user fills them.
#include "platform/TextoCajas.h"
#include "platform/Ventana.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QString T(const char16_t* s, qsizetype n) { return QString(reinterpret_cast<const QChar*>(s), n); }

class VentanaCajas : public Ventana {
public:
    VentanaCajas() {
        auto* l = new QVBoxLayout(this);
        nombre = new QLineEdit(this);
        nota = new QPlainTextEdit(this);
        l->addWidget(nombre);
        l->addWidget(nota);
    }
    QLineEdit* nombre;
    QPlainTextEdit* nota;
    QLineEdit* tardía = nullptr;

protected:
    // A box made at the first activation is cleaned too.
    void PrimeraActivación() override {
        tardía = new QLineEdit(this);
        layout()->addWidget(tardía);
    }
};

}  // namespace

class PruebaTextoCajas : public QObject {
    Q_OBJECT
private slots:
    void sinControles_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("unaLínea");
        QTest::addColumn<QString>("variasLíneas");
        QTest::newRow("plain") << QStringLiteral("GRANJA PEÑA, C.A.") << QStringLiteral("GRANJA PEÑA, C.A.")
                               << QStringLiteral("GRANJA PEÑA, C.A.");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("tab") << QStringLiteral("G-1\t7") << QStringLiteral("G-1 7") << QStringLiteral("G-1 7");
        QTest::newRow("tabs only") << QStringLiteral("\t\t") << QStringLiteral("  ") << QStringLiteral("  ");
        QTest::newRow("crlf") << QStringLiteral("A\r\nB") << QStringLiteral("A B") << QStringLiteral("A\nB");
        QTest::newRow("cr") << QStringLiteral("A\rB\r") << QStringLiteral("A B ") << QStringLiteral("A\nB\n");
        QTest::newRow("lf lf") << QStringLiteral("A\n\nB") << QStringLiteral("A  B") << QStringLiteral("A\n\nB");
        QTest::newRow("nul") << T(u"A\0B\0", 4) << QStringLiteral("AB") << QStringLiteral("AB");
        QTest::newRow("other c0 and del") << T(u"\x01" u"A\x1b[0m\x7f" u"B\x08", 9) << QStringLiteral("A[0mB")
                                          << QStringLiteral("A[0mB");
        QTest::newRow("c1") << T(u"A\x85" u"B\x9f", 4) << QStringLiteral("AB") << QStringLiteral("AB");
        QTest::newRow("unicode line separators") << T(u"A\x2028" u"B\x2029", 4) << QStringLiteral("A B ")
                                                 << QStringLiteral("A\nB\n");
        QTest::newRow("signs and digits kept") << QStringLiteral("-1.234,56 +7") << QStringLiteral("-1.234,56 +7")
                                               << QStringLiteral("-1.234,56 +7");
        QTest::newRow("huge") << QString(100000, QLatin1Char('\t')) << QString(100000, QLatin1Char(' '))
                              << QString(100000, QLatin1Char(' '));
    }
    void sinControles() {
        QFETCH(QString, entrada);
        QFETCH(QString, unaLínea);
        QFETCH(QString, variasLíneas);
        QCOMPARE(TextoCajas::SinControles(entrada), unaLínea);
        QCOMPARE(TextoCajas::SinControles(entrada, true), variasLíneas);
    }

    // Text typed or pasted into the boxes of an activated window (the box
    // made at activation too): what the box holds afterwards.
    void cajasDeVentana_data() {
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("unaLínea");
        QTest::addColumn<QString>("variasLíneas");
        QTest::newRow("spreadsheet cell") << QStringLiteral("G-1\t7\r\n") << QStringLiteral("G-1 7 ") << QStringLiteral("G-1 7\n");
        QTest::newRow("nul") << T(u"AB\0C", 4) << QStringLiteral("ABC") << QStringLiteral("ABC");
        QTest::newRow("two lines") << QStringLiteral("A\nB") << QStringLiteral("A B") << QStringLiteral("A\nB");
        QTest::newRow("clean") << QStringLiteral("AGRO SUR") << QStringLiteral("AGRO SUR") << QStringLiteral("AGRO SUR");
    }
    void cajasDeVentana() {
        QFETCH(QString, pegado);
        QFETCH(QString, unaLínea);
        QFETCH(QString, variasLíneas);
        VentanaCajas v;
        v.Activar();
        QVERIFY(v.tardía);
        for (QLineEdit* caja : {v.nombre, v.tardía}) {
            caja->insert(QStringLiteral("X"));
            caja->insert(pegado);
            QCOMPARE(caja->text(), QStringLiteral("X") + unaLínea);
            QCOMPARE(caja->cursorPosition(), int(caja->text().size()));
        }
        v.nota->insertPlainText(pegado);
        QCOMPARE(v.nota->toPlainText(), variasLíneas);
        // Typing a tab into a one-line box moves the focus and writes nothing.
        v.nombre->clear();
        QTest::keyClicks(v.nombre, QStringLiteral("A\tB"));
        QVERIFY(!v.nombre->text().contains(QLatin1Char('\t')));
    }
};

QTEST_MAIN(PruebaTextoCajas)
#include "test_textocajas.moc"
