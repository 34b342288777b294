// The entry dialogs as the user meets them: the ISLR concepts and their
// computation, the IVA rate choice, the confirmation question and the
// refusals that leave the dialog open; the summary at the largest values and
// the keys a clerk works them with.
#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/serie/Reloj.h"
#include "receivables/EntradaAbonos.h"
#include "receivables/frmAgregarAbonoPrevio.h"
#include "receivables/frmRegistroAbono.h"
#include "receivables/frmRegistroAbonoAsignacion.h"
#include "support/Apoyo.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <optional>

class PruebaDialogos : public QObject {
    Q_OBJECT

    std::optional<Escena> escena;
    std::unique_ptr<MensajesGuionados> msg;

private slots:
    void init() {
        escena.emplace(QDateTime(QDate(2016, 3, 9), QTime(9, 0)));
        msg = std::make_unique<MensajesGuionados>();
        QSqlDatabase db = Conexion(BD::Principal);
        Ejecutar(db, QStringLiteral("INSERT INTO TiposConceptos (Código, Nombre, Porcentaje_PJ_D) VALUES (4, 'SERVICIOS', 2), (9, 'FLETES', 3)"));
    }
    void cleanup() {
        msg.reset();
        escena.reset();
    }

    void retencionISLR() {
        frmRegistroAbono d;
        d.MontoTotalBase = Dinero::EnCentavos(1000'00);
        d.FijoTexto(8, QStringLiteral("1.000,00"));
        d.Activar();
        QCOMPARE(d.Combo3->count(), 2);
        QCOMPARE(d.Combo3->itemText(0), QStringLiteral("FLETES"));
        d.SSTab1->setCurrentIndex(2);
        // Confirmed with the boxes typed by hand and no concept chosen: refused.
        d.FijoTexto(7, QStringLiteral("3"));
        d.FijoTexto(9, QStringLiteral("0,00"));
        d.FijoTexto(12, QStringLiteral("30,00"));
        d.FijoTexto(10, QStringLiteral("881"));
        d.Aceptar_Click();
        QCOMPARE(msg->mensajes.size(), 1);
        QVERIFY(!d.Listo);
        // Choosing a concept computes the retention from the base box.
        d.Combo3->setCurrentIndex(0);
        d.Combo3_Click();
        QCOMPARE(d.Texto(7), QStringLiteral("3"));
        QCOMPARE(d.Texto(9), QStringLiteral("0,00"));
        QCOMPARE(d.Texto(12), QStringLiteral("30,00"));
        msg->Responder({vbYes});
        d.Aceptar_Click();
        QVERIFY(d.Listo);
        QCOMPARE(msg->preguntas, QStringList{QStringLiteral("¿Está seguro de querer registrar el cobro de la factura?\rMonto: 30,00")});
        QCOMPARE(d.ElTipo, 3);
        QCOMPARE(d.ElConceptoISLR, 9);
        QCOMPARE(d.ElMontoISLR, Dinero::EnCentavos(30'00));
        QCOMPARE(d.ElBanco, QStringLiteral("3%"));
        QCOMPARE(d.ElMedio, 5);
        QCOMPARE(d.LaFechaRegistro, QDate(2016, 3, 9));
    }

    // A concept's stored rate as the retention takes it: two decimals in the
    // rate box, the retention of that rate over the base in the retained box,
    // and the confirmed entry carries exactly what the two boxes show.
    void retencionISLRComoSeMuestra_data() {
        QTest::addColumn<double>("porcentaje");  // as stored
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("tasa");       // box 7
        QTest::addColumn<QString>("retenido");   // box 12
        QTest::newRow("entero") << 2.0 << "1.000,00" << "2" << "20,00";
        QTest::newRow("tres decimales") << 1.125 << "1.000,00" << "1,13" << "11,30";
        QTest::newRow("real con ruido") << 0.1 + 0.2 << "1.000,00" << "0,3" << "3,00";
        QTest::newRow("mitad de céntimo") << 3.0 << "0,50" << "3" << "0,02";
        QTest::newRow("base grande") << 3.335 << "99.999.999.999,99" << "3,34" << "3.340.000.000,00";
    }
    void retencionISLRComoSeMuestra() {
        QFETCH(double, porcentaje);
        QFETCH(QString, base);
        QFETCH(QString, tasa);
        QFETCH(QString, retenido);
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE TiposConceptos SET Porcentaje_PJ_D = ? WHERE Código = 9"), {porcentaje});
        frmRegistroAbono d;
        d.FijoTexto(8, base);
        d.Activar();
        d.SSTab1->setCurrentIndex(2);
        d.Combo3->setCurrentIndex(0);  // FLETES, code 9
        d.Combo3_Click();
        QCOMPARE(d.Texto(7), tasa);
        QCOMPARE(d.Texto(12), retenido);
        d.FijoTexto(10, QStringLiteral("881"));
        msg->Responder({vbYes});
        d.Aceptar_Click();
        QCOMPARE(msg->mensajes, QStringList{});
        QVERIFY(d.Listo);
        QCOMPARE(d.ElMontoISLR.Texto(), retenido);
        QCOMPARE(d.ElBanco, tasa + QLatin1Char('%'));
        QCOMPARE(FormatoCentavos(ACentavos(d.ElPorcRetISLR)), FormatoCentavos(LeoCaja(tasa, ReglaCajaAbono(7)).valor));
    }

    void conceptoSinBase() {
        frmRegistroAbono d;
        d.Activar();
        d.Combo3->setCurrentIndex(1);
        d.Combo3_Click();
        QVERIFY(d.Texto(7).isEmpty());
        QVERIFY(d.Texto(12).isEmpty());
        // A disabled ISLR tab leaves the list empty.
        frmRegistroAbono e;
        e.SSTab1->setTabEnabled(2, false);
        e.Activar();
        QCOMPARE(e.Combo3->count(), 0);
    }

    void retencionIVA() {
        frmRegistroAbono d;
        d.MontoTotalImpuesto = Dinero::EnCentavos(160'05);
        d.LaFechaRegistro = d.LaFechaDocumento = QDate(2016, 3, 9);
        d.Activar();
        QCOMPARE(d.Texto(4), QStringLiteral("2016-03-00000000"));
        d.SSTab1->setCurrentIndex(1);
        d.Combo1->setCurrentIndex(1);
        d.Combo1_Click();
        QCOMPARE(d.Texto(6), QStringLiteral("160,05"));
        // No: the dialog stays open with everything as typed.
        d.Aceptar_Click();
        QVERIFY(!d.Listo);
        msg->Responder({vbYes});
        d.Aceptar_Click();
        QVERIFY(d.Listo);
        QCOMPARE(d.ElMonto, Dinero::EnCentavos(160'05));
        QCOMPARE(d.ElNumero, QStringLiteral("CR: 2016-03-00000000"));
        QCOMPARE(d.ElBanco, QStringLiteral("Ret IVA 100%"));
        QCOMPARE(d.ElPorcRetIVA, 100);
    }


    // The summary of a selection at its largest: totals of several of the
    // largest amounts and one document with an eight-digit number and
    // control number. Every value shows whole in its label.
    void resumenAlMayorValor() {
        constexpr Centavos kMayor = 999'999'999'999'99;
        ResumenSeleccion r;
        r.seleccionados = 1;
        r.deudaSeleccionada = r.abonado = r.base = r.impuesto = r.exento = r.deudaCliente = kMayor;
        r.documento = QStringLiteral("   D 99999999-99999999");
        r.abiertosNoSeleccionados = r.retencionesIVA = r.retencionesISLR = r.retencionesMunicipales = 99999;
        frmRegistroAbono d;
        d.MuestroSeleccion(r);
        d.show();
        d.Activar();
        QCOMPARE(d.VerFacturaSeleccionada->text(), r.documento);
        QCOMPARE(d.VerMontoTotalDeudaCliente->text(), QStringLiteral("999.999.999.999,99"));
        int valores = 0;
        for (QLabel* l : d.Picture1->findChildren<QLabel*>()) {
            if (!l->objectName().startsWith(QLatin1String("Ver"))) continue;
            ++valores;
            const int falta = l->fontMetrics().horizontalAdvance(l->text());
            QVERIFY2(falta <= l->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3 px de %4").arg(l->objectName(), l->text()).arg(l->contentsRect().width()).arg(falta)));
        }
        QCOMPARE(valores, 12);
    }

    // Tab on each tab of the payment dialog, from "Aceptar": the tab's
    // controls as they stand on it, top to bottom, then the tabs and
    // "Aceptar" again.
    void ordenDeTabulacion_data() {
        QTest::addColumn<int>("pestana");
        QTest::addColumn<QStringList>("orden");
        const QStringList fin{QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("Aceptar")};
        QTest::newRow("Abono") << 0 << QStringList{"T(0)", "T(1)", "T(2)", "Combo2", "T(3)"} + fin;
        QTest::newRow("Ret IVA") << 1 << QStringList{"Combo1", "FechaRegIVA", "FechaLibroIVA", "T(4)", "T(6)", "T(5)"} + fin;
        QTest::newRow("Ret ISLR") << 2 << QStringList{"Combo3", "T(7)", "T(8)", "T(9)", "T(12)", "T(10)", "FechaCompISLR", "T(11)"} + fin;
        QTest::newRow("Ret Municipal") << 3 << QStringList{"T(15)", "T(14)", "T(13)", "T(16)"} + fin;
        QTest::newRow("Nota Cred") << 4 << QStringList{"T(17)", "T(18)", "T(19)", "T(20)", "T(21)"} + fin;
    }
    void ordenDeTabulacion() {
        QFETCH(int, pestana);
        QFETCH(QStringList, orden);
        frmRegistroAbono d;
        d.show();
        d.Activar();
        QTRY_VERIFY(d.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), d.T(0));
        d.SSTab1->setCurrentIndex(pestana);
        d.Aceptar->setFocus();
        QStringList visitados;
        for (int i = 0; i < 40 && (visitados.isEmpty() || visitados.last() != QLatin1String("Aceptar")); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // A date box's inner editor that has the focus counts as the box.
            QWidget* w = QApplication::focusWidget();
            while (w->objectName().startsWith(QLatin1String("qt_spinbox"))) w = w->parentWidget();
            if (visitados.isEmpty() || visitados.last() != w->objectName()) visitados << w->objectName();
        }
        QCOMPARE(visitados, orden);
    }


    // A concept whose name the list box cannot hold shows it whole in the
    // box's tooltip once chosen; none chosen, no tooltip.
    void conceptoLargoEnAyuda() {
        const QString largo = QStringLiteral("HONORARIOS PROFESIONALES NO MERCANTILES A PERSONAS NATURALES RESIDENTES");
        Ejecutar(Conexion(BD::Principal), QStringLiteral("INSERT INTO TiposConceptos (Código, Nombre, Porcentaje_PJ_D) VALUES (7, ?, 3)"), {largo});
        frmRegistroAbono d;
        d.show();
        d.Activar();
        QVERIFY(d.Combo3->toolTip().isEmpty());
        const int i = d.Combo3->findText(largo);
        QVERIFY(i >= 0);
        d.Combo3->setCurrentIndex(i);
        QVERIFY(d.Combo3->fontMetrics().horizontalAdvance(largo) > d.Combo3->width());
        QCOMPARE(d.Combo3->toolTip(), largo);
    }

    void montoSeReformatea() {
        frmRegistroAbono d;
        d.FijoTexto(0, QStringLiteral("1234,5"));
        d.T0_LostFocus();
        QCOMPARE(d.Texto(0), QStringLiteral("1.234,50"));
        d.FijoTexto(0, QStringLiteral("1,2,3"));
        d.T0_LostFocus();
        QCOMPARE(d.Texto(0), QStringLiteral("1,2,3"));
    }

    void abonoPrevio() {
        frmAgregarAbonoPrevio d;
        // Every key typed stays: the text is judged whole at "Aceptar".
        QTest::keyClicks(d.T(0), QStringLiteral("1a.500,5-"));
        QCOMPARE(d.Texto(0), QStringLiteral("1a.500,5-"));
        d.FijoTexto(1, QStringLiteral("12"));
        d.FijoTexto(2, QStringLiteral("BANCO"));
        d.Combo2->setCurrentIndex(4);
        d.Aceptar_Click();
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("Por favor indique todos los datos.")});
        QVERIFY(!d.Listo);
        d.FijoTexto(3, QString(250, QLatin1Char('n')));
        QCOMPARE(d.Texto(3).size(), 200);
        msg->Limpiar();
        d.Aceptar_Click();
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("\"Monto\" no es un número válido. Escríbalo así: 1.234.567,89.")});
        QVERIFY(!d.Listo);
        d.FijoTexto(0, QStringLiteral("1.500,5"));
        d.Aceptar_Click();
        QVERIFY(d.Listo);
        QVERIFY(msg->preguntas.isEmpty());
        QCOMPARE(d.ElMonto, Dinero::EnCentavos(1500'50));
        QCOMPARE(d.ElMedio, 4);
        QCOMPARE(d.Nota.size(), 200);
    }

    // Tab in the prior payment's dialog follows its boxes top to bottom, from
    // the amount to "Aceptar".
    void abonoPrevioTabulacion() {
        frmAgregarAbonoPrevio d;
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.T(0)->setFocus();
        QTRY_VERIFY(d.T(0)->hasFocus());
        QStringList visitados{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visitados << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visitados, (QStringList{"T(0)", "T(1)", "T(2)", "Combo2", "T(3)", "Aceptar"}));
    }

    // The assignment dialog opens with the focus in its grid: Enter there
    // asks to book the proposal, as "Aceptar" does (No leaves it open), and
    // Esc closes it without booking.
    void asignacionConTeclas() {
        frmRegistroAbonoAsignacion d;
        FilaAsignacion f;
        f.celdas = {QStringLiteral("1"), {}, {}, {}, {}, {}, QStringLiteral("01/03/2016"), QStringLiteral("   F 00000123-00000088"),
                    QStringLiteral("1.160,00"), QStringLiteral("0,00"), QStringLiteral("1.160,00"), QStringLiteral("500,00"),
                    QStringLiteral("660,00")};
        d.AgregoFila(f);
        d.show();
        d.Activar();
        QTRY_VERIFY(d.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), d.Grid1);
        QTest::keyClick(d.Grid1, Qt::Key_Return);
        QCOMPARE(msg->preguntas, QStringList{QStringLiteral("¿Está seguro de querer asignar el abono previo seleccionado?")});
        QVERIFY(d.isVisible());
        QVERIFY(!d.Listo);
        QTest::keyClick(d.Grid1, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(msg->preguntas.size(), 1);
    }

    // The message that follows a question (a refusal after "Sí") comes up
    // before the window manager made any window active again: it goes over
    // the dialog still open, as its own box, not loose on the screen.
    void mensajeTrasUnaPregunta() {
        frmRegistroAbono d;
        d.setWindowModality(Qt::ApplicationModal);
        d.show();
        d.Activar();
        QTRY_VERIFY(d.isActiveWindow());
        ServicioMensajes* guionado = FijarServicioMensajes(nullptr);
        QApplication::setActiveWindow(nullptr);
        QStringList duenos;
        const auto respondo = [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            duenos << (caja && caja->parentWidget() ? caja->parentWidget()->objectName() : QStringLiteral("ninguno"));
            if (caja) caja->done(QMessageBox::Ok);
        };
        QTimer::singleShot(0, respondo);
        MsgBox(QStringLiteral("Mensaje"));
        QApplication::setActiveWindow(nullptr);
        QTimer::singleShot(0, respondo);
        Pregunta(QStringLiteral("¿Pregunta?"));
        FijarServicioMensajes(guionado);
        QCOMPARE(duenos, (QStringList{QStringLiteral("frmRegistroAbono"), QStringLiteral("frmRegistroAbono")}));
    }
};

QTEST_MAIN(PruebaDialogos)
#include "test_dialogos.moc"
