// Typed and pasted texts are kept free of control characters: the cleaning
// itself over hostile inputs, and the boxes of a window as a user fills them.
#include "platform/controles/TextoCajas.h"
#include "platform/controles/Ventana.h"

#include <QApplication>
#include <QFocusEvent>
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
    QLineEdit* tardia = nullptr;

protected:
    // A box made at the first activation is cleaned too.
    void PrimeraActivacion() override {
        tardia = new QLineEdit(this);
        layout()->addWidget(tardia);
    }
};

// The box finishes a focus change or a key on the next turn of the event
// loop: what it left for then is done before the checks.
void LoDiferidoHecho() { QCoreApplication::sendPostedEvents(); }

}  // namespace

class PruebaTextoCajas : public QObject {
    Q_OBJECT
private slots:
    void sinControles_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("unaLinea");
        QTest::addColumn<QString>("variasLineas");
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
        QFETCH(QString, unaLinea);
        QFETCH(QString, variasLineas);
        QCOMPARE(TextoCajas::SinControles(entrada), unaLinea);
        QCOMPARE(TextoCajas::SinControles(entrada, true), variasLineas);
    }

    // Text typed or pasted into the boxes of an activated window (the box
    // made at activation too): what the box holds afterwards.
    void cajasDeVentana_data() {
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("unaLinea");
        QTest::addColumn<QString>("variasLineas");
        QTest::newRow("spreadsheet cell") << QStringLiteral("G-1\t7\r\n") << QStringLiteral("G-1 7 ") << QStringLiteral("G-1 7\n");
        QTest::newRow("nul") << T(u"AB\0C", 4) << QStringLiteral("ABC") << QStringLiteral("ABC");
        QTest::newRow("two lines") << QStringLiteral("A\nB") << QStringLiteral("A B") << QStringLiteral("A\nB");
        QTest::newRow("clean") << QStringLiteral("AGRO SUR") << QStringLiteral("AGRO SUR") << QStringLiteral("AGRO SUR");
    }
    void cajasDeVentana() {
        QFETCH(QString, pegado);
        QFETCH(QString, unaLinea);
        QFETCH(QString, variasLineas);
        VentanaCajas v;
        v.Activar();
        QVERIFY(v.tardia);
        for (QLineEdit* caja : {v.nombre, v.tardia}) {
            caja->insert(QStringLiteral("X"));
            caja->insert(pegado);
            QCOMPARE(caja->text(), QStringLiteral("X") + unaLinea);
            QCOMPARE(caja->cursorPosition(), int(caja->text().size()));
        }
        v.nota->insertPlainText(pegado);
        QCOMPARE(v.nota->toPlainText(), variasLineas);
        // Typing a tab into a one-line box moves the focus and writes nothing.
        v.nombre->clear();
        QTest::keyClicks(v.nombre, QStringLiteral("A\tB"));
        QVERIFY(!v.nombre->text().contains(QLatin1Char('\t')));
    }

    // A name longer than its box shows from its start whenever it is not
    // being typed in, with the focus in the box or not; what the user types
    // keeps its cursor, also when the window rewrites it in answer to the
    // key, and when a message takes the focus for a moment.
    void nombreDesdeSuInicio_data() {
        QTest::addColumn<QString>("paso");
        QTest::addColumn<int>("cursor");  // -1: at the end of the text
        QTest::addColumn<bool>("todoElegido");
        QTest::newRow("set without focus") << "fijo sin foco" << 0 << false;
        QTest::newRow("set with focus") << "fijo con foco" << 0 << false;
        QTest::newRow("typed") << "tecleo" << -1 << false;
        QTest::newRow("rewritten in answer to a key") << "tecleo en mayúsculas" << -1 << false;
        QTest::newRow("typed, then a message") << "tecleo y mensaje" << -1 << false;
        QTest::newRow("typed, then the focus leaves") << "tecleo y salgo" << 0 << false;
        QTest::newRow("entered with Tab") << "tab" << 0 << true;
        QTest::newRow("back from a dialog") << "vuelvo de un diálogo" << 0 << false;
    }
    void nombreDesdeSuInicio() {
        QFETCH(QString, paso);
        QFETCH(int, cursor);
        QFETCH(bool, todoElegido);
        const QString largo = QStringLiteral("DISTRIBUIDORA AGROPECUARIA DE ALIMENTOS BALANCEADOS EL MORRO");
        VentanaCajas v;
        v.nombre->setFixedWidth(80);
        v.show();
        v.Activar();
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        // A message or another window takes the focus for a moment, and gives it back.
        auto unMomentoFuera = [&v] {
            QFocusEvent fuera(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(v.nombre, &fuera);
            QFocusEvent dentro(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(v.nombre, &dentro);
            LoDiferidoHecho();
        };
        if (paso == QStringLiteral("tecleo en mayúsculas"))
            QObject::connect(v.nombre, &QLineEdit::textEdited, v.nombre, [&v](const QString& t) {
                if (t != t.toUpper()) v.nombre->setText(t.toUpper());
            });
        if (paso == QStringLiteral("fijo sin foco")) {
            v.nota->setFocus();
            v.nombre->setText(largo);
        } else if (paso == QStringLiteral("fijo con foco") || paso == QStringLiteral("vuelvo de un diálogo")) {
            v.nombre->setFocus();
            v.nombre->setText(largo);
            if (paso == QStringLiteral("vuelvo de un diálogo")) {
                unMomentoFuera();
            }
        } else if (paso == QStringLiteral("tab")) {
            v.nombre->setText(largo);
            v.nota->setFocus();
            v.nombre->setFocus(Qt::TabFocusReason);
            LoDiferidoHecho();
        } else {
            v.nombre->setFocus();
            v.nombre->clear();
            QTest::keyClicks(v.nombre, largo.toLower());
            LoDiferidoHecho();
            QCOMPARE(v.nombre->text(), paso == QStringLiteral("tecleo en mayúsculas") ? largo : largo.toLower());
            if (paso == QStringLiteral("tecleo y mensaje")) {
                unMomentoFuera();
            } else if (paso == QStringLiteral("tecleo y salgo")) {
                v.nota->setFocus(Qt::TabFocusReason);
            }
        }
        QCOMPARE(v.nombre->cursorPosition(), cursor < 0 ? int(v.nombre->text().size()) : cursor);
        QCOMPARE(v.nombre->hasSelectedText() && v.nombre->selectedText() == v.nombre->text(), todoElegido);
        // The whole name is the box's tooltip while the box cuts it.
        QCOMPARE(v.nombre->toolTip().compare(v.nombre->text(), Qt::CaseInsensitive), 0);
    }
};

QTEST_MAIN(PruebaTextoCajas)
#include "test_textocajas.moc"
