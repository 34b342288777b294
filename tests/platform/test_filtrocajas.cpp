// The key filter of amount and digit boxes: editing keys and shortcuts
// reach the box, printable characters are judged, and pasted or dropped
// text passes the same check as typed text.
#include "platform/controles/FiltroCajas.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

// A window with an amount box between two other boxes.
struct Ventana {
    // The window owns the three boxes as children, so they are destroyed with it; antes and
    // despues are there as Tab targets around monto.
    QWidget w;
    QLineEdit* antes = new QLineEdit(&w);
    QLineEdit* monto = new QLineEdit(&w);
    QLineEdit* despues = new QLineEdit(&w);
    // Counts each call of the rejection callback given to the filter.
    int rechazos = 0;
    explicit Ventana(const QString& admitidos) {
        auto* l = new QVBoxLayout(&w);
        antes->setObjectName(QStringLiteral("antes"));
        monto->setObjectName(QStringLiteral("monto"));
        despues->setObjectName(QStringLiteral("después"));
        for (QLineEdit* c : {antes, monto, despues}) l->addWidget(c);
        // Only monto gets the filter; admitidos is the set of characters it accepts, such as
        // kMonto or kDigitos.
        filtro_cajas::Instalar(monto, admitidos, [this] { ++rechazos; });
        w.show();
        // The window must be active for setFocus to give monto the focus that the key events need.
        QApplication::setActiveWindow(&w);
        monto->setFocus();
    }
};

}  // namespace

class PruebaFiltroCajas : public QObject {
    Q_OBJECT
private slots:
    // Each row: the box's text, keys pressed in it, then the text, the
    // selection and the box that holds the focus.
    void teclas_data() {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("admitidos");
        QTest::addColumn<QList<QKeySequence>>("teclas");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("seleccionado");
        QTest::addColumn<QString>("foco");
        const QString monto = filtro_cajas::kMonto, digitos = filtro_cajas::kDigitos;
        using L = QList<QKeySequence>;
        // Tab from monto moves the focus to the next box in creation order, and the text stays as
        // it was.
        QTest::newRow("Tab sale") << "12,50" << monto << L{QKeySequence(Qt::Key_Tab)} << "" << "12,50" << "" << "después";
        QTest::newRow("Shift+Tab sale") << "12,50" << monto << L{QKeySequence(Qt::SHIFT | Qt::Key_Backtab)} << "" << "12,50" << ""
                                        << "antes";
        QTest::newRow("Ctrl+A selecciona") << "17.284,00" << monto << L{QKeySequence(Qt::CTRL | Qt::Key_A)} << "" << "17.284,00"
                                           << "17.284,00" << "monto";
        QTest::newRow("escribir sobre la selección") << "17.284,00" << monto << L{QKeySequence(Qt::CTRL | Qt::Key_A)} << "500"
                                                     << "500" << "" << "monto";
        // The typed minus is rejected and leaves the selection in place, so the following 5
        // replaces the whole text and the two zeros follow: "500".
        QTest::newRow("signo rechazado sobre la selección")
            << "17.284,00" << monto << L{QKeySequence(Qt::CTRL | Qt::Key_A)} << "-500" << "500" << "" << "monto";
        // Home puts the cursor before the 9 and Delete removes it, so "912" becomes "12".
        QTest::newRow("Inicio y Supr") << "912" << digitos << L{QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_Delete)} << "" << "12"
                                       << "" << "monto";
        // Left puts the cursor between 2 and 3, Backspace removes the 2, End returns to the end
        // and 4 is appended: "123" becomes "13", then "134".
        QTest::newRow("flechas y Retroceso") << "123" << digitos
                                             << L{QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_End)}
                                             << "4" << "134" << "" << "monto";
        // With kMonto only digits, dot and comma get through, so the letters, minus and plus drop
        // out of "a1.2-3,5x+e", leaving "1.23,5".
        QTest::newRow("letras y signos fuera") << "" << monto << L{} << "a1.2-3,5x+e" << "1.23,5" << "" << "monto";
        QTest::newRow("Enter no entra") << "12" << monto << L{QKeySequence(Qt::Key_Return)} << "" << "12" << "" << "monto";
        // kDigitos also drops the comma and the dot, so "1a2,3.4" keeps only "1234".
        QTest::newRow("dígitos sin coma") << "" << digitos << L{} << "1a2,3.4" << "1234" << "" << "monto";
    }
    void teclas() {
        QFETCH(QString, inicial);
        QFETCH(QString, admitidos);
        QFETCH(QList<QKeySequence>, teclas);
        QFETCH(QString, escrito);
        QFETCH(QString, final);
        QFETCH(QString, seleccionado);
        QFETCH(QString, foco);
        Ventana v(admitidos);
        v.monto->setText(inicial);
        // Focus is set again after setText so that every row starts with monto focused, and
        // hasFocus confirms it.
        QApplication::setActiveWindow(&v.w);
        v.monto->setFocus();
        QVERIFY(v.monto->hasFocus());
        // Keys go to whichever box has the focus at that moment, so after a Tab the later keys
        // reach the box that took the focus.
        for (const QKeySequence& k : teclas) QTest::keySequence(QApplication::focusWidget(), k);
        QTest::keyClicks(QApplication::focusWidget(), escrito);
        QCOMPARE(v.monto->text(), final);
        QCOMPARE(v.monto->selectedText(), seleccionado);
        QWidget* esperado = foco == QStringLiteral("antes") ? v.antes : foco == QStringLiteral("después") ? v.despues : v.monto;
        // A null focus widget compares as an empty name, so the row fails instead of crashing.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), esperado->objectName());
    }

    // Pasted and dropped text: the same check as typed text, whole or not at all.
    void pegado_data() {
        QTest::addColumn<QString>("admitidos");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("final");
        const QString monto = filtro_cajas::kMonto, digitos = filtro_cajas::kDigitos;
        QTest::newRow("monto") << monto << "1.234,50" << "1.234,50";
        // A pasted text with one rejected character is dropped whole, leaving "12" rather than
        // "500".
        QTest::newRow("negativo") << monto << "-500" << "12";
        QTest::newRow("letras") << monto << "12abc" << "12";
        QTest::newRow("exponente") << monto << "1e9" << "12";
        QTest::newRow("fin de línea") << monto << "500\n" << "12";
        QTest::newRow("tabulador") << monto << "5\t0" << "12";
        // A lone nul is rejected, as are the line end and the tab in the rows above.
        QTest::newRow("nulo") << monto << QString(QChar(0)) << "12";
        // A non-ASCII digit is rejected in a digit box.
        QTest::newRow("dígitos árabes") << digitos << QString(QChar(0x0661)) << "12";
        QTest::newRow("coma en dígitos") << digitos << "3,5" << "12";
        QTest::newRow("dígitos") << digitos << "345" << "345";
    }
    void pegado() {
        QFETCH(QString, admitidos);
        QFETCH(QString, pegado);
        QFETCH(QString, final);
        Ventana v(admitidos);
        // Pasted with Ctrl+V over the whole text.
        v.monto->setText(QStringLiteral("12"));
        QApplication::clipboard()->setText(pegado);
        QTest::keySequence(v.monto, QKeySequence(Qt::CTRL | Qt::Key_A));
        // Ctrl+A then Ctrl+V replaces the whole "12" with the clipboard text, or leaves "12" when
        // that text is rejected.
        QTest::keySequence(v.monto, QKeySequence(Qt::CTRL | Qt::Key_V));
        QCOMPARE(v.monto->text(), final);
        // Inserted as a drop or the context menu would.
        v.monto->setText(QStringLiteral("12"));
        v.monto->selectAll();
        // QLineEdit::insert reaches the box without any key event, so this step checks that
        // directly inserted text is filtered too.
        v.monto->insert(pegado);
        QCOMPARE(v.monto->text(), final);
    }

    // A text the program put in the box with a character the box does not
    // take (a proposed "-4") can still be edited and the character deleted.
    void textoPropuesto() {
        Ventana v(filtro_cajas::kDigitos);
        // Text set by the program is not filtered, so "-4" stands in a digit box.
        v.monto->setText(QStringLiteral("-4"));
        QTest::keyClicks(v.monto, QStringLiteral("5"));
        QCOMPARE(v.monto->text(), QStringLiteral("-45"));
        // Ctrl+Z undoes the typed 5 and returns the box to "-4".
        QTest::keySequence(v.monto, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(v.monto->text(), QStringLiteral("-4"));
        QTest::keyClicks(v.monto, QStringLiteral("5"));
        QTest::keyClick(v.monto, Qt::Key_Home);
        // Delete still removes the minus, even though the box would not accept one typed.
        QTest::keyClick(v.monto, Qt::Key_Delete);
        QCOMPARE(v.monto->text(), QStringLiteral("45"));
        QTest::keyClicks(v.monto, QStringLiteral("-"));
        QCOMPARE(v.monto->text(), QStringLiteral("45"));
        // Only the typed minus counted as a rejection; the typed 5s, the undo, Home and Delete did
        // not.
        QCOMPARE(v.rechazos, 1);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets, the focus and the clipboard need.
QTEST_MAIN(PruebaFiltroCajas)
#include "test_filtrocajas.moc"
