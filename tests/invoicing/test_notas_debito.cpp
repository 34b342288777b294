// Debit notes: the proposals, the dialog's checks, the note written with the
// control counter and printed by its flag, the rollback, and the list window
// that prints a note again.
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "invoicing/ImpresionFacturas.h"
#include "invoicing/NotasDebito.h"
#include "invoicing/frmImprimirFactura.h"
#include "invoicing/frmImprimirNotaDebito.h"
#include "invoicing/frmNotaDebito.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/Tecleo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>
#include <limits>

using namespace PlantillaFacturacion;

namespace {

const QDate kHoy(2024, 3, 12);

QSqlDatabase Pri() { return Conexion(BD::Principal); }
// Updates the named column on every row of Configuración, since the statement has no WHERE. The
// column name is pasted into the SQL text and only the value is bound, so campo must be a real
// column name.
void FijoConfig(const char* campo, const QVariant& valor) {
    Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET %1 = ?").arg(QString::fromUtf8(campo)), {valor});
}
// The control counter. Each note written in these tests is expected to move it up by exactly one,
// and each refusal or rollback to leave it as it was.
int Contador() { return Valor(Pri(), QStringLiteral("SELECT NúmeroGeneralFacturaControl FROM Configuración")).toInt(); }
// Ordered by key, so last() is the note with the highest Código, which is the one written most
// recently here.
QVector<QSqlRecord> Notas() { return Filas(Pri(), QStringLiteral("SELECT * FROM NotaDébitoVenta ORDER BY Código")); }
// Codes of the notes whose print flag Indicador is nonzero. After every print the tests expect
// this to be empty, which means the flag set for the run was cleared again.
QList<int> NotasMarcadas() {
    QList<int> r;
    for (const QSqlRecord& f : Filas(Pri(), QStringLiteral("SELECT Código FROM NotaDébitoVenta WHERE Indicador <> 0"))) r << f.value(0).toInt();
    return r;
}

// Records the flagged notes at the moment of each run.
class Grabador : public ReportesGrabados {
public:
    // One entry per report run. It is appended before the base class records the run, so
    // marcadas[i] belongs to corridas[i].
    QList<QList<int>> marcadas;
    // Takes the snapshot while the report is about to run, when the note being printed should be
    // the only one flagged, and then hands the run to the recorder unchanged.
    ResultadoReporte Antes(const CorridaReporte& c) override {
        marcadas << NotasMarcadas();
        return ReportesGrabados::Antes(c);
    }
};

// Fills and confirms the note dialog; an empty value leaves the box as proposed.
struct Nota {
    // The default base "1.500,25" is read back as Monto 1500.25 in creacionDesdeLaVentana. Leaving
    // numero and control empty keeps the numbers the dialog proposed.
    QString base = QStringLiteral("1.500,25"), exento = QStringLiteral("0,00"), numero, control, observacion;
    QString titulo;
    qint64 venta = 0;
    // Counts how many times the dialog was opened and handled.
    int veces = 0;
    // Run by ModalGuionado in place of the modal dialog. Any other dialog gets 0 untouched;
    // otherwise the boxes are filled, the dialog is confirmed, and its own result is returned.
    int operator()(QDialog& d) {
        auto* n = dynamic_cast<frmNotaDebito*>(&d);
        if (!n) return 0;
        ++veces;
        // Activar must run first so the proposed number and control are in T19 and T20 before any
        // of them is overwritten.
        n->Activar();
        titulo = n->windowTitle();
        venta = n->CodigoVenta;
        n->T17->setText(base);
        n->T18->setText(exento);
        if (!numero.isEmpty()) n->T19->setText(numero);
        if (!control.isEmpty()) n->T20->setText(control);
        // The remark is set even when empty. An empty remark is stored as "-".
        n->T21->setPlainText(observacion);
        n->Aceptar_Click();
        return n->result();
    }
};

// Types or pastes one box of the note dialog and confirms it.
struct NotaTecleada {
    int caja = 17;  // T(17) "Aumento Base" or T(19) "Número de Nota"
    QString texto;
    bool pegado = false;
    QString visto;  // the box's text before confirming
    // Same contract as Nota::operator(): returns 0 for a foreign dialog, otherwise the dialog's
    // result after Aceptar_Click.
    int operator()(QDialog& d) {
        auto* n = dynamic_cast<frmNotaDebito*>(&d);
        if (!n) return 0;
        n->Activar();
        QLineEdit* c = caja == 17 ? n->T17 : n->T19;
        // Sends the text as key presses, or as a paste when pegado is set, so the box's input
        // handling is exercised rather than bypassed by setText.
        EscriboEnCaja(c, texto, pegado);
        // When the number box is under test, the base gets the valid "1,00". Only T19 can then
        // cause a refusal, and an accepted row stores 100 cents.
        if (caja != 17) n->T17->setText(QStringLiteral("1,00"));
        // Read before confirming, so montosTecleados can tell a dropped key from a refusal.
        visto = c->text();
        n->Aceptar_Click();
        return n->result();
    }
};

// Members are built in declaration order: test folder, clock fixed at kHoy 10:00, scripted
// messages, report recorder. The constructor body copies the report templates once all of them
// exist, and they are torn down in reverse order when a test ends.
class Entorno {
public:
    Entorno() : reloj(QDateTime(kHoy, QTime(10, 0))) { CopioPlantillas(); }
    CarpetaPrueba c;
    RelojFijo reloj;
    MensajesGuionados m;
    Grabador g;
};

}  // namespace

// Each slot builds its own Entorno, so no database, clock or message state carries over from one
// test to the next.
class PruebaNotasDebito : public QObject {
    Q_OBJECT
private slots:
    // The rows expect the proposed number to equal last key + 1 − BrincoND: 0+1−0 = 1, 0+1−5 = −4
    // and 1000+1−990 = 11.
    void propuestas_data() {
        QTest::addColumn<int>("ultimaClave");
        QTest::addColumn<int>("brinco");
        QTest::addColumn<QString>("numero");
        QTest::newRow("sin notas") << 0 << 0 << "1";
        QTest::newRow("sin notas con brinco") << 0 << 5 << "-4";
        QTest::newRow("clave 1000, brinco 990") << 1000 << 990 << "11";
    }
    void propuestas() {
        QFETCH(int, ultimaClave);
        QFETCH(int, brinco);
        QFETCH(QString, numero);
        Entorno e;
        FijoConfig("BrincoND", brinco);
        // With the counter at 700, the control proposal checked below is 701.
        FijoConfig("NúmeroGeneralFacturaControl", 700);
        // Writes one note and moves its key to ultimaClave, so the highest key in the table is
        // exactly the value the row names.
        if (ultimaClave > 0) {
            const int n = AgregarNotaDebito();
            Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Código = ? WHERE Código = ?"), {ultimaClave, n});
        }
        // The dialog is opened on its own, outside any window, and only its proposals are checked.
        frmNotaDebito d;
        d.Activar();
        QCOMPARE(d.T19->text(), numero);
        // The control proposal is always the counter plus one. The amount boxes start at "0,00".
        QCOMPARE(d.T20->text(), QString::number(Contador() + 1));
        QCOMPARE(d.T17->text(), QStringLiteral("0,00"));
        QCOMPARE(d.T18->text(), QStringLiteral("0,00"));
    }

    // The boxes keep every key typed (a dropped key would make another
    // number of it), the refusals in order, the question, and what it returns.
    void dialogo() {
        Entorno e;
        frmNotaDebito d;
        d.Activar();
        // keyClicks sends real key events. The exact text read back shows that the box has no mask
        // or validator dropping keys such as letters, '-' or ','.
        d.T17->clear();
        d.T17->setFocus();
        QTest::keyClicks(d.T17, QStringLiteral("a1.2-3,5x"));
        QCOMPARE(d.T17->text(), QStringLiteral("a1.2-3,5x"));
        d.T19->clear();
        QTest::keyClicks(d.T19, QStringLiteral("1a2,3"));
        QCOMPARE(d.T19->text(), QStringLiteral("1a2,3"));
        // Both the base and the number are bad here, but only the base is reported, so the base is
        // checked first and a refusal stops at the first fault.
        d.Aceptar_Click();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("\"Aumento Base\" no es un número válido. Escríbalo así: 1.234.567,89.")});
        QVERIFY(!d.Listo);
        // With the base valid, the number is refused next, and still no question is asked.
        d.T17->setText(QStringLiteral("1,00"));
        e.m.Limpiar();
        d.Aceptar_Click();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("\"Número de Nota\" solo admite dígitos.")});
        QVERIFY(e.m.preguntas.isEmpty());
        QVERIFY(!d.Listo);
        // End and then three Backspaces take "1a2,3" back to "1a", which shows that editing keys
        // reach the box as well.
        QTest::keyClick(d.T19, Qt::Key_End);
        for (int i = 0; i < 3; ++i) QTest::keyClick(d.T19, Qt::Key_Backspace);
        QCOMPARE(d.T19->text(), QStringLiteral("1a"));
        e.m.Limpiar();

        d.T19->clear();
        // An empty number gets the all-fields message rather than the digits message.
        d.Aceptar_Click();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("Por favor indique todos los campos.")});
        // Number and format are now valid, but both amounts are zero, so the note has no increase
        // at all.
        d.T19->setText(QStringLiteral("12"));
        d.T17->setText(QStringLiteral("0,00"));
        d.T18->setText(QStringLiteral("0"));
        e.m.Limpiar();
        d.Aceptar_Click();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("Debe indicar el monto del aumento.")});
        // A malformed exempt amount is reported with its own format message, even though the base
        // is zero.
        d.T18->setText(QStringLiteral("1,2,3"));
        e.m.Limpiar();
        d.Aceptar_Click();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("\"Aumenento Exento\" no es un número válido. Escríbalo así: 1.234.567,89.")});
        QVERIFY(e.m.preguntas.isEmpty());

        // An exempt increase alone is accepted; the question shows both
        // amounts as read; No keeps the dialog with what was typed.
        d.T18->setText(QStringLiteral("1250,5"));
        e.m.Limpiar();
        // The question joins its lines with carriage returns (QChar 13), and it shows the exempt
        // amount reformatted from "1250,5" to "1.250,50".
        d.Aceptar_Click();
        QCOMPARE(e.m.preguntas, QStringList{QStringLiteral("¿Está seguro de querer registrar la nota de débto?") + QChar(13) +
                                            QStringLiteral("Aumento Base: 0,00") + QChar(13) +
                                            QStringLiteral("Aumenento Exento: 1.250,50")});
        QCOMPARE(e.m.titulosPreguntas, QStringList{QStringLiteral("Atención...")});
        QVERIFY(!d.Listo);
        // After the refusal the box still holds the raw "1250,5", not the reformatted amount.
        QCOMPARE(d.T18->text(), QStringLiteral("1250,5"));
        e.m.Responder({vbYes});
        // 250 characters go in but only 200 stay, so the remark box caps its length at 200. Nota
        // then holds the same 200.
        d.T21->setPlainText(QString(250, QLatin1Char('x')));
        QCOMPARE(d.T21->toPlainText().size(), 200);
        d.Aceptar_Click();
        QVERIFY(d.Listo);
        // The amounts come out in Dinero cents: base zero, exempt 125050 = 1250,50.
        QCOMPARE(d.ElTipo, 6);
        QCOMPARE(d.ElMonto, Dinero{});
        QCOMPARE(d.ElMontoExento, Dinero::EnCentavos(125050));
        QCOMPARE(d.ElNumero, QStringLiteral("12"));
        QCOMPARE(d.Nota.size(), 200);
    }

    // Amounts a clerk types or pastes into "Aumento Base": each refused with
    // its message naming the box, no question asked, no note written and the
    // control counter unchanged.
    void montosRechazados_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mensaje");
        // Shared by every row whose text is not a well-formed amount.
        const QString malo = QStringLiteral("\"Aumento Base\" no es un número válido. Escríbalo así: 1.234.567,89.");
        // Twenty digits, far past the maximum, still gets the range message and not the format
        // message.
        QTest::newRow("enorme") << "99999999999999999999"
                                << "\"Aumento Base\" no puede ser mayor que 99.999.999.999,99.";
        QTest::newRow("sobre el máximo") << "100.000.000.000" << "\"Aumento Base\" no puede ser mayor que 99.999.999.999,99.";
        QTest::newRow("negativo") << "-500" << "\"Aumento Base\" no admite valores negativos.";
        // The comma is the decimal mark, so an English decimal point is refused.
        QTest::newRow("punto inglés") << "1234.56" << malo;
        QTest::newRow("puntos sueltos") << "1.2.3,4" << malo;
        QTest::newRow("dos comas") << "1,2,3" << malo;
        QTest::newRow("exponente") << "1e5" << malo;
        QTest::newRow("letras") << "doce" << malo;
        // An embedded carriage return is refused as malformed.
        QTest::newRow("control") << "12\r5" << malo;
        QTest::newRow("tres decimales") << "1.250,505" << "\"Aumento Base\" admite a lo sumo 2 decimales.";
    }
    void montosRechazados() {
        QFETCH(QString, base);
        QFETCH(QString, mensaje);
        Entorno e;
        // A single invoice dated kHoy, so grid row 1 is that invoice.
        AgregarFactura({.fecha = kHoy, .factura = 77});
        FijoConfig("NúmeroGeneralFacturaControl", 300);
        frmImprimirFactura w;
        // The mode that creates a note from the selected invoice row.
        w.Funcion = 3;
        w.Activar();
        Nota nota;
        nota.base = base;
        // nota goes in through std::ref, so the handler's fields stay readable here after the
        // dialog has run.
        ModalGuionado guion(std::ref(nota));
        w.Grid1->SetRow(1);
        // A Yes is scripted so that a question, had one been asked, would go ahead. preguntas must
        // stay empty all the same.
        e.m.Responder({vbYes});
        // Opens the note dialog for the selected row; the scripted Nota fills it and confirms it.
        w.Command1_Click();
        QCOMPARE(e.m.mensajes, QStringList{mensaje});
        QVERIFY(e.m.preguntas.isEmpty());
        QVERIFY(Notas().isEmpty());
        QCOMPARE(Contador(), 300);
        // A refused amount starts no print.
        QVERIFY(e.g.corridas.isEmpty());
    }

    // What a clerk types or pastes into "Aumento Base" and "Número de Nota",
    // through the window that creates the note: the note holds exactly what
    // was typed, or nothing is written and the message names the box.
    void montosTecleados_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        // Worked values: "1.234,5" gives 123450 cents, and eleven nines give 9.999.999.999.900
        // cents, which is under the maximum.
        QTest::addColumn<qint64>("centavos");  // the stored amount; -1: nothing stored
        QTest::addColumn<QString>("mensaje");
        const QString malo = QStringLiteral("\"Aumento Base\" no es un número válido. Escríbalo así: 1.234.567,89.");
        const QString digitos = QStringLiteral("\"Número de Nota\" solo admite dígitos.");
        QTest::newRow("decimal") << 17 << "12,5" << false << qint64(12'50) << "";
        QTest::newRow("miles") << 17 << "1.234,5" << false << qint64(1'234'50) << "";
        QTest::newRow("punto inglés") << 17 << "1234.5" << false << qint64(-1) << malo;
        QTest::newRow("exponente") << 17 << "1e5" << false << qint64(-1) << malo;
        QTest::newRow("negativo") << 17 << "-3" << false << qint64(-1) << "\"Aumento Base\" no admite valores negativos.";
        QTest::newRow("cero") << 17 << "0" << false << qint64(-1) << "Debe indicar el monto del aumento.";
        QTest::newRow("once dígitos") << 17 << "99999999999" << false << qint64(99'999'999'999'00) << "";
        QTest::newRow("letra") << 17 << "12a" << false << qint64(-1) << malo;
        QTest::newRow("pegado con unidad") << 17 << "12,5 kg" << true << qint64(-1) << malo;
        QTest::newRow("pegado") << 17 << "12,5" << true << qint64(12'50) << "";
        QTest::newRow("número decimal") << 19 << "12,5" << false << qint64(-1) << digitos;
        QTest::newRow("número con letra") << 19 << "12a" << false << qint64(-1) << digitos;
        QTest::newRow("número negativo") << 19 << "-3" << false << qint64(-1) << digitos;
        QTest::newRow("número pegado con unidad") << 19 << "12 kg" << true << qint64(-1) << digitos;
        // Leading zeros are kept in the stored number. The amount is the 1,00 that NotaTecleada
        // sets.
        QTest::newRow("número con ceros") << 19 << "0045" << false << qint64(1'00) << "";
    }
    void montosTecleados() {
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(qint64, centavos);
        QFETCH(QString, mensaje);
        Entorno e;
        AgregarFactura({.fecha = kHoy, .factura = 77});
        FijoConfig("NúmeroGeneralFacturaControl", 300);
        frmImprimirFactura w;
        w.Funcion = 3;
        // Shown before it is activated, unlike in montosRechazados, while the keys are typed into
        // the dialog.
        w.show();
        w.Activar();
        // Aggregate initialization in field order: caja, texto, pegado. visto is filled by the
        // handler.
        NotaTecleada nota{caja, texto, pegado};
        ModalGuionado guion(std::ref(nota));
        w.Grid1->SetRow(1);
        e.m.Responder({vbYes});
        w.Command1_Click();
        // Every key reached the box: nothing was dropped on the way.
        QCOMPARE(nota.visto, texto);
        // A negative centavos marks a row that must be refused: one message, no question, no note,
        // and the counter unchanged.
        if (centavos < 0) {
            QCOMPARE(e.m.mensajes, QStringList{mensaje});
            QVERIFY(e.m.preguntas.isEmpty());
            QVERIFY(Notas().isEmpty());
            QCOMPARE(Contador(), 300);
            return;
        }
        QCOMPARE(e.m.mensajes, QStringList{});
        const QVector<QSqlRecord> notas = Notas();
        QCOMPARE(notas.size(), 1);
        // ACentavos turns the stored double into whole cents, so the check is exact.
        QCOMPARE(ACentavos(notas[0].value("Monto").toDouble()), centavos);
        // When the base box is tested, the number stays at the proposal "1", the one for a table
        // with no notes.
        QCOMPARE(notas[0].value("Número").toString(), caja == 19 ? texto : QStringLiteral("1"));
        QCOMPARE(Contador(), 301);
    }

    // The note's own guard: a huge, negative or empty amount is refused
    // before any write, whatever the caller passes.
    void notaFueraDeRango_data() {
        QTest::addColumn<qint64>("monto");
        QTest::addColumn<qint64>("exento");
        // One cent over the maximum.
        QTest::newRow("sobre el máximo") << qint64(kMontoMaximo + 1) << qint64(0);
        // The lowest qint64, a value that would overflow any sum or negation.
        QTest::newRow("desbordado") << std::numeric_limits<qint64>::min() << qint64(0);
        QTest::newRow("exento enorme") << qint64(0) << std::numeric_limits<qint64>::max();
        QTest::newRow("negativo") << qint64(-100) << qint64(500);
        // Both amounts zero is refused by the same guard as the out-of-range amounts.
        QTest::newRow("cero") << qint64(0) << qint64(0);
    }
    void notaFueraDeRango() {
        QFETCH(qint64, monto);
        QFETCH(qint64, exento);
        Entorno e;
        const int f = AgregarFactura();
        FijoConfig("NúmeroGeneralFacturaControl", 100);
        // One proposal is taken before the calls and is passed both as the typed values and as
        // propuesta.
        const PropuestaNotaDebito p = ProponoNotaDebito();
        try {
            // Calls the writer directly with no dialog, so only the writer's own check can refuse.
            // Fields left out of the designated initializer take their defaults.
            CreoNotaDebito({.venta = f, .monto = Dinero::EnCentavos(monto), .exento = Dinero::EnCentavos(exento), .numero = p.numero, .control = p.control, .propuesta = p});
            // Reached only if no ErrorBD was thrown.
            QFAIL("the note was written");
        } catch (const ErrorBD& error) {
            QCOMPARE(error.Descripcion(), kMontoNotaInvalido);
        }
        // The refusal leaves no row and the counter still at 100.
        QVERIFY(Notas().isEmpty());
        QCOMPARE(Contador(), 100);
        // The largest amount itself is taken and read back to the cent.
        const qint64 c = CreoNotaDebito({.venta = f, .monto = Dinero::EnCentavos(kMontoMaximo), .numero = p.numero, .control = p.control, .propuesta = p});
        // The maximum survives the trip through the double column to the exact cent.
        QCOMPARE(ACentavos(Valor(Pri(), QStringLiteral("SELECT Monto FROM NotaDébitoVenta WHERE Código = ?"), {c}).toDouble()),
                 kMontoMaximo);
        QCOMPARE(Contador(), 101);
    }

    // From the print window in its third mode: the note on the row's
    // invoice, the counter advanced by one, the print with only this note flagged.
    void creacionDesdeLaVentana() {
        Entorno e;
        FijoConfig("NúmeroGeneralFacturaControl", 400);
        // Invoice 77 from kHoy and 76 from the day before. Row 1 of the grid is expected to be f
        // and row 2 g, so the newer invoice is listed first.
        const int f = AgregarFactura({.fecha = kHoy, .factura = 77});
        const int g = AgregarFactura({.fecha = kHoy.addDays(-1), .factura = 76});
        const int vieja = AgregarNotaDebito({.venta = g});
        Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Indicador = 1 WHERE Código = ?"), {vieja});
        const int contador = Contador();
        frmImprimirFactura w;
        w.Funcion = 3;
        w.Command1->setText(QStringLiteral("Crear"));
        w.Activar();
        Nota nota;
        // A typed number and control replace the proposals and are stored exactly as typed,
        // leading zeros included.
        nota.numero = QStringLiteral("0045");
        nota.control = QStringLiteral("9999");
        ModalGuionado guion(std::ref(nota));
        w.Grid1->SetRow(1);
        e.m.Responder({vbYes});
        w.Command1_Click();
        // The dialog's title names the row's invoice number, and its CodigoVenta is that invoice's
        // key.
        QCOMPARE(nota.titulo, QStringLiteral("Elaborar Nota de Débito a Factura 77"));
        QCOMPARE(nota.venta, f);
        const QSqlRecord n = Notas().last();
        QCOMPARE(n.value("Venta").toInt(), f);
        QCOMPARE(n.value("Fecha").toString(), QStringLiteral("2024-03-12"));
        QCOMPARE(n.value("Número").toString(), QStringLiteral("0045"));
        QCOMPARE(n.value("Control").toString(), QStringLiteral("9999"));
        // The empty remark is stored as "-".
        QCOMPARE(n.value("Observación").toString(), QStringLiteral("-"));
        QCOMPARE(n.value("Monto").toDouble(), 1500.25);
        QCOMPARE(n.value("MontoExcento").toDouble(), 0.0);
        // Both voucher dates are written as the fixed value checked here, not as the note's date.
        QCOMPARE(n.value("FechaComprobante").toString(), QStringLiteral("2000-01-01"));
        QCOMPARE(n.value("FechaComprobanteLibro").toString(), QStringLiteral("2000-01-01"));
        // A new note is neither printed, due for printing nor cancelled.
        QCOMPARE(n.value("Impresa").toInt() + n.value("Imprimir").toInt() + n.value("Cancelada").toInt(), 0);
        // The counter moves by one even though the control was typed as "9999".
        QCOMPARE(Contador(), contador + 1);
        QCOMPARE(e.g.corridas.size(), 1);
        const CorridaReporte& k = e.g.Ultima();
        // The invoicing template (with its tax line), not the ledger's viewer "repnotadebvisor.rpt".
        QCOMPARE(k.archivo, QStringLiteral("repnotadeb.rpt"));
        // Titled with the note's own number, as it prints it.
        QCOMPARE(k.titulo, QStringLiteral("Impresión de Nota de Débito 00000045"));
        QCOMPARE(k.accion, 7);
        // The report gets exactly one row, the new note.
        QCOMPARE(k.filas, 1);
        QCOMPARE(e.g.marcadas.last(), QList<int>{n.value("Código").toInt()});
        QVERIFY(NotasMarcadas().isEmpty());
        // Both buttons are enabled again after the print.
        QVERIFY(w.Command1->isEnabled() && w.cmdCerrar->isEnabled());

        // A second note with a remark, the proposals accepted as shown.
        nota.numero.clear();
        nota.control.clear();
        nota.observacion = QStringLiteral("Diferencia de precio");
        w.Grid1->SetRow(2);
        e.m.Responder({vbYes});
        // A double click on a grid row opens the same dialog as the button.
        w.Grid1_DblClick();
        const QSqlRecord n2 = Notas().last();
        QCOMPARE(n2.value("Venta").toInt(), g);
        QCOMPARE(n2.value("Observación").toString(), QStringLiteral("Diferencia de precio"));
        QCOMPARE(n2.value("Control").toString(), QString::number(contador + 2));
        // The first note keeps its "-", so the second write touched only its own row.
        QCOMPARE(Notas()[Notas().size() - 2].value("Observación").toString(), QStringLiteral("-"));

        // Closed by its close box: nothing.
        ModalGuionado cierro([](QDialog&) { return 0; });
        const int antes = Notas().size();
        w.Command1_Click();
        QCOMPARE(Notas().size(), antes);
    }

    // The proposal's number and control come from one state: a counter
    // another station moves as the last note is read waits for it.
    void propuestaDeUnEstado() {
        Entorno e;
        // One existing note with control 100 and the counter at 100 give a stable baseline for the
        // two proposals.
        AgregarNotaDebito({.venta = AgregarFactura(), .control = QStringLiteral("100")});
        FijoConfig("NúmeroGeneralFacturaControl", 100);
        const PropuestaNotaDebito antes = ProponoNotaDebito();
        // Opens a second connection to the main database that tries the counter UPDATE between the
        // proposal's reads of NotaDébitoVenta.
        EscrituraEntreLecturas otra(Pri(), Sesion.RutaBDPrincipal, "NotaDébitoVenta",
                                    "UPDATE Configuración SET NúmeroGeneralFacturaControl = 101");
        const PropuestaNotaDebito p = ProponoNotaDebito();
        // SQLITE_BUSY means the other write could not get in while the proposal was reading, so
        // number and control were read in a single transaction.
        QCOMPARE(otra.resultado, SQLITE_BUSY);
        // The proposal equals the one taken before, so the attempted write left no trace in it.
        QCOMPARE(p.numero, antes.numero);
        QCOMPARE(p.control, antes.control);
    }

    // A proposal accepted as shown takes what is free when the note is
    // written; a typed number stays as typed.
    void propuestaTomadaEntretanto() {
        Entorno e;
        const int f = AgregarFactura();
        FijoConfig("NúmeroGeneralFacturaControl", 100);
        const PropuestaNotaDebito p = ProponoNotaDebito();
        // Counter 100 gives control proposal 101.
        QCOMPARE(p.control, QStringLiteral("101"));
        // Another station takes control 101 and moves the counter to 101 after the proposal was
        // shown.
        AgregarNotaDebito({.venta = f, .control = QStringLiteral("101")});  // another workstation
        FijoConfig("NúmeroGeneralFacturaControl", 101);
        // The proposal is passed unchanged, so the writer replaces what was taken. Control becomes
        // 102, the next free value, and the counter follows to 102.
        const qint64 c = CreoNotaDebito({.venta = f, .monto = Dinero::EnCentavos(1000), .numero = p.numero, .control = p.control, .propuesta = p});
        const QSqlRecord n = *Fila(Pri(), QStringLiteral("SELECT Número, Control FROM NotaDébitoVenta WHERE Código = ?"), {c});
        QCOMPARE(n.value(1).toString(), QStringLiteral("102"));
        // The untouched proposed number is worked out again when the note is written, and here it
        // comes out as the new note's own key.
        QCOMPARE(n.value(0).toString(), QString::number(c));
        QCOMPARE(Contador(), 102);
    }

    // The note and the counter go together or not at all; an invoice
    // annulled meanwhile takes no note.
    void fallaYFacturaAnulada() {
        Entorno e;
        const int f = AgregarFactura({.fecha = kHoy});
        FijoConfig("NúmeroGeneralFacturaControl", 50);
        // Every UPDATE of Configuración now fails, so the counter step fails after the note row
        // has been inserted. The returned handle is used later to remove the fault.
        const QString falla = InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("Configuración"), QStringLiteral("UPDATE"));
        frmImprimirFactura w;
        w.Funcion = 3;
        w.Activar();
        Nota nota;
        ModalGuionado guion(std::ref(nota));
        w.Grid1->SetRow(1);
        e.m.Responder({vbYes});
        w.Command1_Click();
        QCOMPARE(e.m.mensajes.size(), 1);
        // The message begins with this prefix and a carriage return; the database's error text
        // follows.
        QVERIFY(e.m.mensajes[0].startsWith(QStringLiteral("No se pudo crear la nota. Por favor verifique:") + QChar(13)));
        // The insert was rolled back with the counter, so the table is empty, the counter is still
        // 50 and nothing printed.
        QVERIFY(Notas().isEmpty());
        QCOMPARE(Contador(), 50);
        QVERIFY(e.g.corridas.isEmpty());
        QuitarFalla(Sesion.RutaBDPrincipal, falla);

        // The invoice is annulled while the window still lists it, so the writer has to notice the
        // change at write time.
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = ?"), {f});
        e.m.Limpiar();
        // The answer is scripted again after Limpiar, so the refusal below comes from the annulled
        // invoice and not from the question.
        e.m.Responder({vbYes});
        w.Command1_Click();
        QCOMPARE(e.m.mensajes, QStringList{kFallaNotaDebito + QChar(13) + QStringLiteral("La factura fue anulada.")});
        QVERIFY(Notas().isEmpty());
    }

    // The list window: the last 31 days, newest first, its texts; a click
    // chooses, a double click prints, "Vista Previa" prints the current note.
    void ventanaDeNotas() {
        Entorno e;
        // Notes from 31 and 32 days back, kHoy, one day ahead, and an annulled one from kHoy. Only
        // n1 and n2 are listed: 32 days is out of range, tomorrow is past the end date, and
        // annulled notes are left out.
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL PORVENIR")});
        const int f = AgregarFactura({.cliente = cli, .fecha = kHoy.addDays(-40), .factura = 123});
        const int n1 = AgregarNotaDebito({.venta = f, .fecha = kHoy.addDays(-31), .numero = QStringLiteral("8")});
        const int n2 = AgregarNotaDebito({.venta = f, .fecha = kHoy, .numero = QStringLiteral("9")});
        AgregarNotaDebito({.venta = f, .fecha = kHoy.addDays(-32), .numero = QStringLiteral("7")});
        AgregarNotaDebito({.venta = f, .fecha = kHoy.addDays(1), .numero = QStringLiteral("10")});
        AgregarNotaDebito({.venta = f, .fecha = kHoy, .numero = QStringLiteral("5"), .anulada = true});
        frmImprimirNotaDebito w;
        QCOMPARE(w.windowTitle(), QStringLiteral(" Impresión de Notas de Débito"));
        QCOMPARE(w.Data1->RecordCount(), 2);
        // Each entry reads date, "Nº" and the note's number, the invoice number padded to eight
        // digits, two spaces, and the client's name.
        QCOMPARE(w.DBList1->model()->index(0, 0).data().toString(),
                 QStringLiteral("12/03/2024: Nº 9 afectando a: 00000123  GRANJA EL PORVENIR"));
        // The newest note is current when the window opens.
        QCOMPARE(w.Data1->Fields(QStringLiteral("Código")).toInt(), n2);

        // Prints the current note, flagged on its own.
        w.Command1_Click();
        QCOMPARE(e.g.corridas.size(), 1);
        QCOMPARE(e.g.marcadas.last(), QList<int>{n2});
        w.DBList1->setCurrentIndex(w.DBList1->model()->index(1, 0));
        // A click only chooses a note; the run count stays at one.
        w.DBList1_Click();
        QCOMPARE(e.g.corridas.size(), 1);
        w.Command1_Click();
        QCOMPARE(e.g.marcadas.last(), QList<int>{n1});
        w.DBList1->setCurrentIndex(w.DBList1->model()->index(0, 0));
        // A double click prints the note under it, n2, which makes three runs.
        w.DBList1_DblClick();
        QCOMPARE(e.g.corridas.size(), 3);
        QCOMPARE(e.g.marcadas.last(), QList<int>{n2});
        QVERIFY(NotasMarcadas().isEmpty());
        QCOMPARE(w.Anillo().ContadorCr, 3);
        // By keyboard: the arrow chooses the note "Vista Previa" prints; Enter
        // prints the one chosen.
        QTest::keyClick(w.DBList1, Qt::Key_Down);
        w.Command1_Click();
        QCOMPARE(e.g.corridas.size(), 4);
        QCOMPARE(e.g.marcadas.last(), QList<int>{n1});
        QTest::keyClick(w.DBList1, Qt::Key_Up);
        // Up returns to n2 and Return prints it as a double click would.
        QTest::keyClick(w.DBList1, Qt::Key_Return);
        QCOMPARE(e.g.corridas.size(), 5);
        QCOMPARE(e.g.marcadas.last(), QList<int>{n2});

        // Dates: nothing until Enter; From after To lists nothing.
        w.FF->SetValue(kHoy.addDays(2));
        QCOMPARE(w.Data1->RecordCount(), 2);
        emit w.FF->Tecla(13);
        QCOMPARE(w.Data1->RecordCount(), 0);
        // On an empty list a click says there are no records, and the print keys refuse without
        // starting a run.
        w.DBList1_Click();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("No hay registros. Por favor verifique.")});
        w.DBList1_DblClick();
        w.Command1_Click();
        QCOMPARE(e.m.mensajes.last(), QStringLiteral("Seleccione una factura."));
        QCOMPARE(e.g.corridas.size(), 5);
        w.FF->SetValue(kHoy);
        // Start kHoy, end one day later: n2 and the note dated tomorrow, with the annulled note
        // still left out.
        w.FFF->SetValue(kHoy.addDays(1));
        emit w.FFF->Tecla(13);
        QCOMPARE(w.Data1->RecordCount(), 2);
    }

    // The print of a listed note flags it only while the note is as the
    // list showed it; a refusal flags and runs nothing, reloads the list,
    // and the keys still print the note as it is now.
    void impresionDeNotaListada_data() {
        QTest::addColumn<QString>("cambio");  // on the listed note; empty: nothing changes
        QTest::addColumn<QString>("razon");
        // %1 takes the description of what changed.
        const QString modificada = QStringLiteral("La nota de débito 9 fue modificada desde otra estación: %1. No se guardó nada.");
        QTest::newRow("sin cambios") << "" << "";
        QTest::newRow("fecha") << "UPDATE NotaDébitoVenta SET Fecha = '2024-03-11' WHERE Código = %1"
                               << modificada.arg(QStringLiteral("cambió su fecha (ahora 11/03/2024)"));
        QTest::newRow("número") << "UPDATE NotaDébitoVenta SET Número = '19' WHERE Código = %1" << modificada.arg(QStringLiteral("cambió su número"));
        // Moves the note to the highest invoice key, invoice 124, which has a different client.
        QTest::newRow("factura y cliente")
            << "UPDATE NotaDébitoVenta SET Venta = (SELECT max(Código) FROM Ventas) WHERE Código = %1"
            << modificada.arg(QStringLiteral("cambiaron la factura que afecta y su cliente"));
        QTest::newRow("anulada") << "UPDATE NotaDébitoVenta SET Anulada = 1 WHERE Código = %1" << modificada.arg(QStringLiteral("cambió su anulación"));
        QTest::newRow("eliminada") << "DELETE FROM NotaDébitoVenta WHERE Código = %1"
                                   << QStringLiteral("La nota de débito 9 ya no existe: fue eliminada desde otra estación. No se guardó nada.");
    }
    void impresionDeNotaListada() {
        QFETCH(QString, cambio);
        QFETCH(QString, razon);
        Entorno e;
        // Two invoices with separate clients, so moving the note changes both its invoice and its
        // client.
        const int f = AgregarFactura({.cliente = AgregarCliente(), .fecha = kHoy.addDays(-40), .factura = 123});
        AgregarFactura({.cliente = AgregarCliente(), .fecha = kHoy.addDays(-40), .factura = 124});
        // n is newest and listed first. otra starts out flagged, so the tests can see whether a
        // refusal wrote anything.
        const int n = AgregarNotaDebito({.venta = f, .fecha = kHoy, .numero = QStringLiteral("9")});
        const int otra = AgregarNotaDebito({.venta = f, .fecha = kHoy.addDays(-1), .numero = QStringLiteral("8")});
        Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Indicador = 1 WHERE Código = ?"), {otra});
        frmImprimirNotaDebito w;
        QCOMPARE(w.Data1->Fields(QStringLiteral("Código")).toInt(), n);
        // Applies the change through a separate connection after the window has loaded its list.
        if (!cambio.isEmpty()) OtraEstacion(Sesion.RutaBDPrincipal, {cambio.arg(n)});
        const QStringList tablas = {QStringLiteral("NotaDébitoVenta"), QStringLiteral("Ventas")};
        // Snapshot of both tables, used to prove that a refusal writes nothing, not even the
        // clearing of otra's flag.
        const QStringList antes = FotoPrincipal(tablas);
        w.Command1_Click();
        if (razon.isEmpty()) {
            QVERIFY(e.m.mensajes.isEmpty());
            // Without a change the print runs with only n flagged, and no flag is left afterwards.
            QCOMPARE(e.g.corridas.size(), 1);
            QCOMPARE(e.g.marcadas.last(), QList<int>{n});
            QVERIFY(NotasMarcadas().isEmpty());
            return;
        }
        // One message: a fixed prefix, a carriage return, then the reason that names note 9.
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + razon});
        QVERIFY(e.g.corridas.isEmpty());
        // Nothing written: the other note keeps the flag it had.
        QCOMPARE(FotoPrincipal(tablas), antes);
        // The list shows the notes as they are now, and its keys still print.
        const bool sigueListada = !cambio.startsWith(QStringLiteral("DELETE")) && !cambio.contains(QStringLiteral("Anulada"));
        QCOMPARE(w.Data1->RecordCount(), sigueListada ? 2 : 1);
        w.DBList1->setCurrentIndex(w.DBList1->model()->index(0, 0));
        w.DBList1_Click();
        w.Command1_Click();
        QCOMPARE(e.m.mensajes.size(), 1);
        QCOMPARE(e.g.corridas.size(), 1);
        // The second print clears otra's earlier flag as well.
        QCOMPARE(e.g.marcadas.last(), QList<int>{sigueListada ? n : otra});
        QVERIFY(NotasMarcadas().isEmpty());
    }

    // The print's title is read with the note it flags: a number another
    // station saves as the note is read for the flags waits for the print,
    // which titles and shows the note as it was listed.
    void tituloDeNotaListada() {
        Entorno e;
        const int f = AgregarFactura({.cliente = AgregarCliente(), .fecha = kHoy.addDays(-40), .factura = 123});
        const int n = AgregarNotaDebito({.venta = f, .fecha = kHoy, .numero = QStringLiteral("9")});
        frmImprimirNotaDebito w;
        {
            // A second connection tries to change the number to '19' while the print reads the
            // note's number and invoice.
            EscrituraEntreLecturas otra(Pri(), Sesion.RutaBDPrincipal, "n.Número, v.Factura",
                                        QStringLiteral("UPDATE NotaDébitoVenta SET Número = '19' WHERE Código = %1").arg(n).toUtf8());
            // The block scope destroys otra right after the check, before the assertions that
            // follow.
            w.Command1_Click();
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QVERIFY(e.m.mensajes.isEmpty());
        QCOMPARE(e.g.corridas.size(), 1);
        // The title uses the number as listed, padded to eight digits, and the stored number is
        // still '9' because the other write was blocked.
        QCOMPARE(e.g.Ultima().titulo, QStringLiteral("Impresión de Nota de Débito 00000009"));
        QCOMPARE(e.g.marcadas.last(), QList<int>{n});
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT Número FROM NotaDébitoVenta WHERE Código = ?"), {n}).toString(), QStringLiteral("9"));
    }
};

QTEST_MAIN(PruebaNotasDebito)
#include "test_notas_debito.moc"
