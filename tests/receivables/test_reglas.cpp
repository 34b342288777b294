// The rules of the ledger without its window: marks, the summary of "+" and
// the tabs it allows, the entry dialogs' checks and results, the proposal and
// booking of a prior payment's assignment, and the cards.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "receivables/Asignacion.h"
#include "receivables/CargaLibro.h"
#include "receivables/CuentaCambiada.h"
#include "receivables/EntradaAbonos.h"
#include "receivables/FichasLibro.h"
#include "receivables/ImpresionCobranza.h"
#include "receivables/LibroCuentas.h"
#include "receivables/SeleccionLibro.h"
#include "support/Apoyo.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"

#include <QSqlQuery>
#include <QTest>
#include <optional>

namespace {

// The fixed day every test runs on: init starts the scene's clock at 09:00 on it, and the booking
// and assignment dates the tests read back as "2024-03-05" are this day.
const QDate kHoy(2024, 3, 5);

// An invoice numbered 123 as the ledger names it in its messages.
const QString kFactura123 = QStringLiteral("La factura 000123");

// Shorthand for the main database connection, which every query, update and snapshot in these
// tests reads or writes through.
QSqlDatabase P() { return Conexion(BD::Principal); }

// Turns a decimal amount into money through ACentavos, the same conversion AgregoDoc uses for the
// grid. For example, a debt of 1160 set that way is compared as Centavos(116000) in
// unaFacturaSeleccionada.
Dinero D(double monto) { return Dinero::EnCentavos(ACentavos(monto)); }

// Assignment rows written as the grid shows them, with their values beside.
QVector<FilaAsignacion> ConValores(QVector<FilaAsignacion> filas) {
    // The grid's text cells are the source: each value field is parsed back from its cell. What a
    // test types into celdas therefore decides the amounts the booking sees, as in "1.000,00"
    // becoming an aporte of 1000.
    for (FilaAsignacion& f : filas) {
        f.codigo = f.celdas[ColAsig::CodigoRegistro].toLongLong();
        f.monto = Dinero::EnCentavos(CentavosDe(f.celdas[ColAsig::Monto]));
        f.abonado = Dinero::EnCentavos(CentavosDe(f.celdas[ColAsig::Abonado]));
        f.aporte = Dinero::EnCentavos(CentavosDe(f.celdas[ColAsig::Aporte]));
        f.saldo = Dinero::EnCentavos(CentavosDe(f.celdas[ColAsig::Saldo]));
        // The document's row as a ledger read just now would hold it.
        const QList<qint64> codigo{f.codigo};
        // The class letter chooses the table. Rows of class "D" read the debit note's stored row
        // and all others read the sale's, each looked up by the row's own code.
        f.leido = (f.clase == QLatin1String("D") ? TablaNotaDebitoVenta::LeoCobro(Conexion(BD::Principal), codigo)
                                                 : TablaVentas::LeoCobro(Conexion(BD::Principal), codigo))
                      .value(f.codigo);
    }
    return filas;
}

// The prior-payment dialog's fields, its amount read as the dialog reads it.
CamposAbonoPrevio Previo(const QString& monto, const QString& numero, const QString& banco, const QString& nota, int medio) {
    // The amount is parsed with the rule of the payment dialog's box 0, so "1.500,50" gives
    // 1500.50 here exactly as it would in that dialog.
    return {LeoCaja(monto, ReglaCajaAbono(0)), numero, banco, nota, medio};
}

// A box of the payment dialog typed: an amount box read as the dialog reads it.
void Fijo(CamposAbono& c, int i, const QString& t) {
    // Lets tests fill any box by its index alone. Amount boxes are parsed into montos with that
    // box's rule, and every other box keeps its raw text in T. For example, box 0 takes "1,00" as
    // money, while box 2 keeps "BANCO" as text.
    if (EsCajaMonto(i))
        c.montos[i] = LeoCaja(t, ReglaCajaAbono(i));
    else
        c.T[i] = t;
}

// A document row's inputs. The defaults describe an unpaid invoice "F" with base 1000 and tax 160,
// totalling 1160 at a rate of 0.16. Tests change only the fields they need, through designated
// initializers.
struct Doc {
    qint64 codigo = 1;
    QString letra = QStringLiteral("F");
    double debe = 1160;
    double abonado = 0;
    double base = 1000;
    double impuesto = 160;
    double exento = 0;
    // A paid document is drawn grey, and the marking tests expect it to refuse marks.
    bool pagado = false;
    // Sets the local flag only when true. The "factura local" case expects this flag to disable
    // the last tab.
    bool local = false;
    double tasa = 0.16;
};

// A document row as the load writes it.
int AgregoDoc(LibroCuentas& l, const Doc& d) {
    // Writes one document row the way the load does and returns its index. Marcas and FijoMarcas
    // read rows from 1 on, so the first row added here is row 1.
    const int f = l.AgregoFila();
    l.SetClave(f, ColCxC::CodigoRegistro, d.codigo);
    l.SetClase(f, ClaseFila::Documento);
    l.SetPagado(f, d.pagado);
    l.SetMarca(f, false);
    // The state image starts grey for paid rows and empty for open ones. The marking tests then
    // expect it to switch between Marcada and Vacia as the mark changes.
    l.SetPicture(f, ColCxC::Estado, d.pagado ? ImagenCxC::Gris : ImagenCxC::Vacia);
    l.SetTextMatrix(f, ColCxC::Fecha, QStringLiteral("01/03/2024"));
    // The document text pads the code to six digits behind the letter. For example, code 1 with
    // letter F gives "   F 000001-000001", the text the summary and the proposal report back.
    l.SetTextMatrix(f, ColCxC::Documento, QStringLiteral("   %1 %2-000001").arg(d.letra).arg(d.codigo, 6, 10, QLatin1Char('0')));
    l.SetMonto(f, ColCxC::Debe, ACentavos(d.debe));
    l.SetMonto(f, ColCxC::Abonado, ACentavos(d.abonado));
    l.SetMonto(f, ColCxC::Base, ACentavos(d.base));
    l.SetMonto(f, ColCxC::Impuesto, ACentavos(d.impuesto));
    l.SetMonto(f, ColCxC::Exento, ACentavos(d.exento));
    // The link holds the document's own code. Payment lines added with the same link value sit
    // under this document, and the summary counts their retentions.
    l.SetClave(f, ColCxC::Enlace, d.codigo);
    if (d.local) l.SetLocal(f, true);
    l.SetTasa(f, d.tasa);
    // The letter flag is set only for "F", so a debit note "D" is stored with false.
    l.SetLetra(f, d.letra == QLatin1String("F"));
    return f;
}

// Adds a payment line under the document whose link is enlace, with the reference indented by four
// spaces. Its retentions are taken from the reference text: "CR: ..." counts as IVA, and "ret
// islr" is matched in lower case too, as the pestanas cases expect.
int AgregoParte(LibroCuentas& l, qint64 enlace, const QString& referencia, double monto = 10) {
    const int f = l.AgregoFila();
    l.SetClase(f, ClaseFila::Abono);
    l.SetPagado(f, true);
    l.SetMarca(f, false);
    l.SetTextMatrix(f, ColCxC::Referencia, QStringLiteral("    ") + referencia);
    l.SetRetenciones(f, RetencionesDeReferencia(referencia));
    l.SetMonto(f, ColCxC::Haber, ACentavos(monto));
    l.SetClave(f, ColCxC::Enlace, enlace);
    return f;
}

// Adds a pending prior payment whose whole amount sits in Haber. MontoAsignacion spreads this
// amount over open invoices, and the marking code must leave the row unmarked.
int AgregoPrevio(LibroCuentas& l, double monto) {
    const int f = l.AgregoFila();
    l.SetClase(f, ClaseFila::AbonoPrevio);
    l.SetPagado(f, true);
    l.SetMarca(f, false);
    l.SetTextMatrix(f, ColCxC::Documento, QStringLiteral(" Pendiente"));
    l.SetMonto(f, ColCxC::Haber, ACentavos(monto));
    return f;
}

// Reads the marks as a string of '1' and '0', one character per row from row 1 on. For example,
// six rows with rows 1, 4 and 6 marked give "100101".
QString Marcas(const LibroCuentas& l) {
    QString r;
    for (int f = 1; f < l.Rows(); ++f) r += l.Marcado(f) ? QLatin1Char('1') : QLatin1Char('0');
    return r;
}

void FijoMarcas(LibroCuentas& l, const QString& marcas) {
    // Row f takes character f-1 of the pattern. A row past the pattern's end gets an empty piece
    // and so is left unmarked.
    for (int f = 1; f < l.Rows(); ++f) l.SetMarca(f, marcas.mid(f - 1, 1) == QLatin1String("1"));
}

// A payment tab with amount, number, bank and medium typed.
CamposAbono Pago(const QString& monto) {
    // A payment on tab 0 that passes the checks: amount box 0, number "123" in box 1, "BANCO" in
    // box 2 and medium 0. The validation cases start from this and change one thing.
    CamposAbono c;
    c.pestana = 0;
    Fijo(c, 0, monto);
    Fijo(c, 1, QStringLiteral("123"));
    Fijo(c, 2, QStringLiteral("BANCO"));
    c.medio = 0;
    return c;
}

}  // namespace

class PruebaReglas : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with a new scene whose clock reads kHoy at 09:00. cleanup destroys it, so
    // nothing a test writes is handed on through escena_.
    void init() { escena_.emplace(QDateTime(kHoy, QTime(9, 0))); }
    // Resetting the optional destroys the scene before the next init builds another.
    void cleanup() { escena_.reset(); }

    // ------------------------------------------------------------------ marks

    // Rows: open, paid, payment line, open, prior payment, open.
    void marcarTodos_data() {
        // The patterns cover rows 1 to 6, and only the open rows 1, 4 and 6 can change. The cases
        // pin MarcoTodos's result for each start: with nothing marked, every open row is marked;
        // with all of them marked, or the first one, all are cleared; and a later row marked alone
        // gives the patterns shown.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("ninguna marcada") << "000000" << "100101";
        QTest::newRow("todas marcadas") << "100101" << "000000";
        QTest::newRow("la primera marcada") << "100000" << "000000";
        QTest::newRow("una posterior marcada") << "000100" << "100000";
        QTest::newRow("la última marcada") << "000001" << "100100";
    }
    // After MarcoTodos, the test checks the mark string and that each open row's image matches its
    // mark. The paid row 2 must stay grey whatever the start.
    void marcarTodos() {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        LibroCuentas l;
        AgregoDoc(l, {.codigo = 1});
        AgregoDoc(l, {.codigo = 2, .pagado = true});
        AgregoParte(l, 2, QStringLiteral("x"));
        AgregoDoc(l, {.codigo = 3});
        AgregoPrevio(l, 10);
        AgregoDoc(l, {.codigo = 4});
        FijoMarcas(l, antes);
        MarcoTodos(l);
        QCOMPARE(Marcas(l), despues);
        for (int f : {1, 4, 6})
            QCOMPARE(l.Picture(f, ColCxC::Estado), int(l.Marcado(f) ? ImagenCxC::Marcada : ImagenCxC::Vacia));
        QCOMPARE(l.Picture(2, ColCxC::Estado), int(ImagenCxC::Gris));
    }

    // AlternoMarca reports true and toggles only on an open document. A paid invoice, its payment
    // line and the prior payment each return false and leave "1000" untouched. The second toggle
    // on row 1 clears the mark and empties its image.
    void alternoSoloDocumentosAbiertos() {
        LibroCuentas l;
        AgregoDoc(l, {.codigo = 1});
        AgregoDoc(l, {.codigo = 2, .pagado = true});
        AgregoParte(l, 2, QStringLiteral("x"));
        AgregoPrevio(l, 10);
        QVERIFY(AlternoMarca(l, 1));
        QCOMPARE(Marcas(l), QStringLiteral("1000"));
        QCOMPARE(l.Picture(1, ColCxC::Estado), int(ImagenCxC::Marcada));
        for (int f : {2, 3, 4}) QVERIFY(!AlternoMarca(l, f));
        QCOMPARE(Marcas(l), QStringLiteral("1000"));
        QVERIFY(AlternoMarca(l, 1));
        QCOMPARE(l.Picture(1, ColCxC::Estado), int(ImagenCxC::Vacia));
    }

    // ------------------------------------------------------------------ summary of "+"

    void unaFacturaSeleccionada() {
        // Two open invoices, of which only the first is marked. The second owes 300 with 100 paid,
        // so its 200 is added to the client's debt but not to the selection: 116000 + 20000 cents.
        LibroCuentas l;
        AgregoDoc(l, {.codigo = 1});
        AgregoDoc(l, {.codigo = 2, .debe = 300, .abonado = 100});
        AlternoMarca(l, 1);
        const ResumenSeleccion r = ResumoSeleccion(l);
        QCOMPARE(r.seleccionados, 1);
        QCOMPARE(r.deudaSeleccionada, Centavos(116000));
        QCOMPARE(r.deudaCliente, Centavos(116000 + 20000));
        QCOMPARE(r.abiertosNoSeleccionados, 1);
        QCOMPARE(r.tasa, 0.16);
        // The dialog proposes the selected debt as the amount. The IVA retained shown, 120,00, is
        // three quarters of the 160,00 tax. The ISLR base is the 1.000,00 base, and with one clean
        // invoice all five tabs stay enabled.
        const PreparacionAbono p = PreparoDialogoAbono(r);
        QCOMPARE(p.monto, QStringLiteral("1.160,00"));
        QCOMPARE(p.retenidoIVA, QStringLiteral("120,00"));
        QCOMPARE(p.baseISLR, QStringLiteral("1.000,00"));
        QCOMPARE(p.pestana, (std::array<bool, 5>{true, true, true, true, true}));
        QVERIFY(p.descuentoBase);
        QVERIFY(!p.descuentoExento);
        QCOMPARE(p.facturaSeleccionada, QStringLiteral("   F 000001-000001"));
    }

    // What the selection's payment rows disable.
    void pestanas_data() {
        // The five flags follow the dialog's tabs in the order validoAbono uses them: payment,
        // IVA, ISLR, municipal and discount note. A retention already on the document turns off
        // its own tab, a debit note turns off IVA and the note, a local invoice turns off the
        // note, and two documents leave only the payment tab.
        QTest::addColumn<QStringList>("referencias");
        QTest::addColumn<QString>("caso");  // "", "dos", "nota", "local"
        QTest::addColumn<QString>("habilitadas");
        QTest::addColumn<QString>("cuentas");  // IVA, ISLR, municipal
        QTest::newRow("limpia") << QStringList{} << "" << "11111" << "000";
        QTest::newRow("con retención de IVA") << QStringList{QStringLiteral("CR: 2024-03-00000001")} << "" << "10111" << "100";
        QTest::newRow("islr en minúsculas") << QStringList{QStringLiteral("ret islr: 5")} << "" << "11011" << "010";
        QTest::newRow("municipal") << QStringList{QStringLiteral("Ret Municipal: 9")} << "" << "11101" << "001";
        QTest::newRow("otras referencias") << QStringList{QStringLiteral("0001"), QStringLiteral("NC: 4")} << "" << "11111" << "000";
        QTest::newRow("dos documentos") << QStringList{} << "dos" << "10000" << "000";
        QTest::newRow("nota de débito") << QStringList{} << "nota" << "10110" << "000";
        QTest::newRow("factura local") << QStringList{} << "local" << "11110" << "000";
    }
    // Builds one default invoice, or a debit note without tax, or a local invoice, and hangs each
    // reference under it as a payment line before marking it. The "dos" case also adds and marks a
    // second default invoice, so the debt doubles to 232000 and the base to 200000 cents.
    void pestanas() {
        QFETCH(QStringList, referencias);
        QFETCH(QString, caso);
        QFETCH(QString, habilitadas);
        QFETCH(QString, cuentas);
        LibroCuentas l;
        Doc d;
        if (caso == QLatin1String("nota")) {
            d.letra = QStringLiteral("D");
            d.impuesto = 0;
        }
        d.local = caso == QLatin1String("local");
        const int f = AgregoDoc(l, d);
        for (const QString& r : referencias) AgregoParte(l, 1, r);
        AlternoMarca(l, f);
        if (caso == QLatin1String("dos")) AlternoMarca(l, AgregoDoc(l, {.codigo = 2}));
        const ResumenSeleccion r = ResumoSeleccion(l);
        const PreparacionAbono p = PreparoDialogoAbono(r);
        QString h;
        // The flags are joined in tab order, so the expected strings read left to right as
        // payment, IVA, ISLR, municipal, note.
        for (bool b : p.pestana) h += b ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(h, habilitadas);
        // The three retention counts are joined as digits. A reference that names no retention,
        // such as "0001" or "NC: 4", counts as none.
        QCOMPARE(QStringLiteral("%1%2%3").arg(r.retencionesIVA).arg(r.retencionesISLR).arg(r.retencionesMunicipales), cuentas);
        if (caso == QLatin1String("dos")) {
            QCOMPARE(p.facturaSeleccionada, QStringLiteral("Varias"));
            QCOMPARE(r.seleccionados, 2);
            QCOMPARE(r.deudaSeleccionada, Centavos(232000));
            QCOMPARE(r.base, Centavos(200000));
        }
    }

    // ------------------------------------------------------------------ entry dialogs

    void validoAbono_data() {
        // Each case picks a tab, the boxes to overwrite and how many open invoices are left
        // unselected. It then gives the expected refusal text, or empty for accepted, and the box
        // that text names, or -1 when it names none.
        QTest::addColumn<int>("pestana");
        QTest::addColumn<QStringList>("cajas");  // "i=texto"
        QTest::addColumn<int>("noSeleccionadas");
        QTest::addColumn<QString>("mensaje");  // empty: accepted
        // The index of the box the refusal points at, compared only when the dialog refuses.
        QTest::addColumn<int>("caja");
        // The text is compared exactly, including the "\r" that splits its two sentences.
        const QString superior = QStringLiteral(
            "El monto a abonar es superior al monto de las facturas seleccionadas, pero el cliente aun tiene facturas por cobrar "
            "no seleccionadas.\rPor favor seleccione facturas suficientes o seleccione todas para que el sistema abone en las necesarias.");
        // The limit is the selected debt, 1.160,00. One cent more is refused only while other open
        // invoices remain unselected. With none left, the excess is allowed.
        QTest::newRow("igual") << 0 << QStringList{QStringLiteral("0=1.160,00")} << 1 << "" << -1;
        QTest::newRow("un céntimo más") << 0 << QStringList{QStringLiteral("0=1.160,01")} << 1 << superior << -1;
        QTest::newRow("un céntimo más sin otras") << 0 << QStringList{QStringLiteral("0=1.160,01")} << 0 << "" << -1;
        QTest::newRow("cero") << 0 << QStringList{QStringLiteral("0=0,00")} << 1 << "\"Monto\" debe ser mayor que cero." << 0;
        QTest::newRow("sin banco") << 0 << QStringList{QStringLiteral("2=")} << 0 << "Por favor indique todos los campos." << 2;
        QTest::newRow("sin medio") << 0 << QStringList{QStringLiteral("medio")} << 0 << "Por favor seleccione el medio de pago." << -1;
        // What a clerk types or pastes into an amount box, refused by the box reader with the box's name.
        const QString malo = QStringLiteral("\"Monto\" no es un número válido. Escríbalo así: 1.234.567,89.");
        QTest::newRow("dos comas") << 0 << QStringList{QStringLiteral("0=1,2,3")} << 0 << malo << 0;
        QTest::newRow("punto inglés") << 0 << QStringList{QStringLiteral("0=1234.56")} << 0 << malo << 0;
        QTest::newRow("puntos sueltos") << 0 << QStringList{QStringLiteral("0=1.2.3,4")} << 0 << malo << 0;
        QTest::newRow("negativo pegado") << 0 << QStringList{QStringLiteral("0=-500")} << 0 << "\"Monto\" no admite valores negativos." << 0;
        QTest::newRow("enorme") << 0 << QStringList{QStringLiteral("0=99999999999999999999")} << 0
                                << "\"Monto\" no puede ser mayor que 99.999.999.999,99." << 0;
        QTest::newRow("municipal negativo") << 3 << QStringList{QStringLiteral("13=R"), QStringLiteral("15=-1")} << 0
                                            << "\"Monto\" no admite valores negativos." << 15;
        // The ISLR percentage box 7 is capped at 100,00, so 100,01 is refused and the refusal
        // names box 7.
        QTest::newRow("islr porcentaje") << 2 << QStringList{QStringLiteral("10=7"), QStringLiteral("7=100,01"), QStringLiteral("8=1.000,00"),
                                                             QStringLiteral("9=0,00"), QStringLiteral("12=30,00"), QStringLiteral("concepto")}
                                         << 0 << "\"Porcentaje\" no puede ser mayor que 100,00." << 7;
        QTest::newRow("islr retenido cero") << 2 << QStringList{QStringLiteral("10=7"), QStringLiteral("7=3"), QStringLiteral("8=1.000,00"),
                                                                QStringLiteral("9=0,00"), QStringLiteral("12=0,00"), QStringLiteral("concepto")}
                                            << 0 << "\"Retenido\" debe ser mayor que cero." << 12;
        QTest::newRow("nota negativa") << 4 << QStringList{QStringLiteral("17=-10"), QStringLiteral("18=0,00")} << 0
                                       << "\"Descuento Base\" no admite valores negativos." << 17;
        QTest::newRow("iva sin comprobante") << 1 << QStringList{QStringLiteral("4=")} << 0 << "Por favor indique el número de Comprobante." << 4;
        QTest::newRow("islr sin comprobante") << 2 << QStringList{} << 0 << "Por favor indique el número de Comprobante." << 10;
        QTest::newRow("islr sin retenido") << 2 << QStringList{QStringLiteral("10=7"), QStringLiteral("7=3"), QStringLiteral("8=1.000,00"),
                                                               QStringLiteral("9=0,00")}
                                           << 0 << "Por favor rellene todos los campos." << 12;
        QTest::newRow("municipal sin número") << 3 << QStringList{QStringLiteral("13=R"), QStringLiteral("14=")} << 0 << "Por favor indique todos los campos." << 14;
        // Against a base of 1000 and an exempt of 0, a note of 0 and 0 asks for an amount. A base
        // of 1.000,01 names box 17, any exempt above 0 names box 18, and exactly 1.000,00 with
        // 0,00 passes.
        QTest::newRow("nota en cero") << 4 << QStringList{QStringLiteral("17=0,00"), QStringLiteral("18=0,00")} << 0
                                      << "Debe indicar el monto del descuento." << -1;
        QTest::newRow("nota sobre ambos") << 4 << QStringList{QStringLiteral("17=1.000,01"), QStringLiteral("18=0,01")} << 0
                                          << "El monto de Base Imponible de la Nota de Crédito no puede ser mayor al de la factura." << 17;
        QTest::newRow("nota exento") << 4 << QStringList{QStringLiteral("17=10,00"), QStringLiteral("18=0,01")} << 0
                                     << "El monto exento de la Nota de Crédito no puede ser mayor al de la factura." << 18;
        QTest::newRow("nota bien") << 4 << QStringList{QStringLiteral("17=1.000,00"), QStringLiteral("18=0,00")} << 0 << "" << -1;
    }
    // Starts from a valid payment of 1,00. The municipal boxes 13 to 15 get "1" and the note's
    // boxes 19 and 20 get "5", so those tabs fail only on what a case changes. "medio" clears the
    // medium to -1, "concepto" picks ISLR concept 4, and "i=text" types text into box i.
    void validoAbono() {
        QFETCH(int, pestana);
        QFETCH(QStringList, cajas);
        QFETCH(int, noSeleccionadas);
        QFETCH(QString, mensaje);
        QFETCH(int, caja);
        CamposAbono c = Pago(QStringLiteral("1,00"));
        c.pestana = pestana;
        for (int i : {13, 14, 15}) Fijo(c, i, QStringLiteral("1"));
        for (int i : {19, 20}) Fijo(c, i, QStringLiteral("5"));
        for (const QString& x : cajas) {
            if (x == QLatin1String("medio")) {
                c.medio = -1;
                continue;
            }
            if (x == QLatin1String("concepto")) {
                c.conceptoISLR = 4;
                continue;
            }
            const int i = x.section(QLatin1Char('='), 0, 0).toInt();
            Fijo(c, i, x.section(QLatin1Char('='), 1));
        }
        // The limits are the 1160 debt, the unselected count, and 160, 1000 and 0. The note cases
        // compare against the last two as base and exempt.
        const LimitesAbono l{D(1160), noSeleccionadas, D(160), D(1000), D(0)};
        const auto r = ValidoAbono(c, l);
        // An empty result means accepted, which maps to the empty expected message.
        QCOMPARE(r ? r->mensaje : QString(), mensaje);
        if (r) QCOMPARE(r->caja, caja);
    }

    // With the IVA tab at 100%, the amount is the whole tax limit, 160.05. The receipt number is
    // built from the pattern for the given day and keeps its "CR: " prefix. The two IVA dates come
    // back unchanged.
    void resultados() {
        const LimitesAbono l{D(1160), 0, D(160.05), D(1000), D(0)};
        AbonoEnCurso inicial;
        inicial.Reinicio(kHoy);
        CamposAbono c;
        c.pestana = 1;
        c.porcentajeIVA = 100;
        c.textoIVA = QStringLiteral("Ret IVA 100%");
        Fijo(c, 4, PatronComprobanteIVA(QDate(2016, 3, 9)));
        c.fechaRegistroIVA = QDate(2024, 3, 1);
        c.fechaLibroIVA = QDate(2024, 3, 2);
        AbonoEnCurso a = ResultadosAbono(c, l, inicial, kHoy);
        QCOMPARE(a.ElTipo, 2);
        QCOMPARE(a.ElMonto, D(160.05));
        QCOMPARE(a.ElNumero, QStringLiteral("CR: 2016-03-00000000"));
        QCOMPARE(a.ElBanco, QStringLiteral("Ret IVA 100%"));
        QCOMPARE(a.ElMedio, 5);
        QCOMPARE(a.ElPorcRetIVA, 100);
        QCOMPARE(a.LaFechaRegistro, QDate(2024, 3, 1));
        // 75% of 160.05 is 120.0375, which RetenidoIVA rounds to 120.04.
        QCOMPARE(RetenidoIVA(75, D(160.05)), D(120.04));

        // ISLR at 3% of a base of 1.000,00 retains 30,00. The result shows that amount, the number
        // as "Ret ISLR: 881", the rate "3%" in the bank field, and box 11's text as the note.
        c = CamposAbono{};
        c.pestana = 2;
        Fijo(c, 7, QStringLiteral("3"));
        Fijo(c, 8, QStringLiteral("1.000,00"));
        Fijo(c, 9, QStringLiteral("0,00"));
        QCOMPARE(RetenidoISLR(3, D(1000)), D(30));
        Fijo(c, 12, QStringLiteral("30,00"));
        Fijo(c, 10, QStringLiteral("881"));
        c.conceptoISLR = 4;
        c.fechaComprobanteISLR = QDate(2024, 2, 28);
        Fijo(c, 11, QStringLiteral("nota"));
        a = ResultadosAbono(c, l, inicial, kHoy);
        QCOMPARE(a.ElTipo, 3);
        QCOMPARE(a.ElMonto, D(30));
        QCOMPARE(a.ElMontoISLR, D(30));
        QCOMPARE(a.ElNumero, QStringLiteral("Ret ISLR: 881"));
        QCOMPARE(a.ElBanco, QStringLiteral("3%"));
        QCOMPARE(a.ElConceptoISLR, 4);
        QCOMPARE(a.LaBaseISLR, D(1000));
        QCOMPARE(a.ElCompISLR, QStringLiteral("881"));
        QCOMPARE(a.LaFechaDocumento, QDate(2024, 2, 28));
        QCOMPARE(a.Nota, QStringLiteral("nota"));

        // The discount note tab: box 17 is the base amount, 100, and box 18 the exempt amount, 10.
        // Boxes 19 and 20 become the number and the bank, and the note text stays empty.
        c = CamposAbono{};
        c.pestana = 4;
        Fijo(c, 17, QStringLiteral("100,00"));
        Fijo(c, 18, QStringLiteral("10,00"));
        Fijo(c, 19, QStringLiteral("15"));
        Fijo(c, 20, QStringLiteral("51"));
        a = ResultadosAbono(c, l, inicial, kHoy);
        QCOMPARE(a.ElTipo, 5);
        QCOMPARE(a.ElMonto, D(100));
        QCOMPARE(a.ElMontoExento, D(10));
        QCOMPARE(a.ElNumero, QStringLiteral("15"));
        QCOMPARE(a.ElBanco, QStringLiteral("51"));
        QCOMPARE(a.ElMedio, 6);
        QCOMPARE(a.Nota, QString());
    }

    // With nothing stored, both proposed numbers are 1. After the counter is set to 40 with
    // BrincoNC 3 and a note coded 12 exists, the test expects 10 and 41, the second being one past
    // the counter.
    void numerosDeNota() {
        QCOMPARE(PropongoNumerosNota(), (QPair<qint64, qint64>(1, 1)));
        Ejecutar(P(), QStringLiteral("UPDATE Configuración SET NúmeroGeneralFacturaControl = 40, BrincoNC = 3"));
        Ejecutar(P(), QStringLiteral("INSERT INTO NotaCréditoVenta (Código) VALUES (12)"));
        QCOMPARE(PropongoNumerosNota(), (QPair<qint64, qint64>(10, 41)));
        // Both numbers come from one state: a counter another station moves
        // as the last note is read waits for the proposal.
        EscrituraEntreLecturas otra(P(), Sesion.RutaBDPrincipal, "NotaCréditoVenta",
                                    "UPDATE Configuración SET NúmeroGeneralFacturaControl = 41");
        // The other station's counter update returns SQLITE_BUSY and the proposal is still 10 and
        // 41. This shows both reads ran inside one read state that held off the write.
        QCOMPARE(PropongoNumerosNota(), (QPair<qint64, qint64>(10, 41)));
        QCOMPARE(otra.resultado, SQLITE_BUSY);
    }

    // The prior payment's dialog refuses an empty note and a medium of -1 with one message, and
    // accepts them once both are given. The amount "1.500,50" reaches the result as 1500.50, with
    // the chosen medium 3.
    void abonoPrevioDialogo() {
        QCOMPARE(ValidoAbonoPrevio(Previo(QStringLiteral("1,00"), QStringLiteral("1"), QStringLiteral("B"), QString(), 0))->mensaje,
                 QStringLiteral("Por favor indique todos los datos."));
        QCOMPARE(ValidoAbonoPrevio(Previo(QStringLiteral("1,00"), QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("n"), -1))->mensaje,
                 QStringLiteral("Por favor indique todos los datos."));
        QVERIFY(!ValidoAbonoPrevio(Previo(QStringLiteral("1,00"), QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("n"), 3)));
        const AbonoEnCurso a = ResultadosAbonoPrevio(Previo(QStringLiteral("1.500,50"), QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("n"), 3));
        QCOMPARE(a.ElMonto, D(1500.5));
        QCOMPARE(a.ElMedio, 3);
    }

    // ------------------------------------------------------------------ assignment

    void propuesta_data() {
        // The ledger offers two invoices: code 1 owes 300 (400 less 100 paid) and code 4 owes 400.
        // The amount fills them in order: 500 pays 300 and leaves 200 on the second, 1000 pays
        // both and leaves 300 over, and 120 only reduces the first to 180.
        QTest::addColumn<double>("previo");
        QTest::addColumn<QStringList>("aportes");  // "aporte/saldo" per row
        QTest::addColumn<double>("resta");
        QTest::newRow("500 sobre 300 y 400") << 500.0 << QStringList{"300,00/0,00", "200,00/200,00"} << 0.0;
        QTest::newRow("1000 sobre 300 y 400") << 1000.0 << QStringList{"300,00/0,00", "400,00/0,00"} << 300.0;
        QTest::newRow("igual a la primera") << 300.0 << QStringList{"300,00/0,00", "0,00/400,00"} << 0.0;
        QTest::newRow("menor que la primera") << 120.0 << QStringList{"120,00/180,00", "0,00/400,00"} << 0.0;
    }
    // The debit note and the paid invoice get no row, so the proposal holds only codes 1 and 4.
    // Each row shows total, paid, debt and document text as formatted cells, and what is left over
    // is compared in cents.
    void propuesta() {
        QFETCH(double, previo);
        QFETCH(QStringList, aportes);
        QFETCH(double, resta);
        LibroCuentas l;
        AgregoDoc(l, {.codigo = 1, .debe = 400, .abonado = 100});
        AgregoParte(l, 1, QStringLiteral("x"), 100);
        AgregoDoc(l, {.codigo = 2, .letra = QStringLiteral("D"), .debe = 50});
        AgregoDoc(l, {.codigo = 3, .debe = 50, .pagado = true});
        AgregoDoc(l, {.codigo = 4, .debe = 400});
        const int p = AgregoPrevio(l, previo);
        const PropuestaAsignacion r = MontoAsignacion(l, p);
        QCOMPARE(r.filas.size(), 2);
        QCOMPARE(r.filas[0].celdas[ColAsig::CodigoRegistro], QStringLiteral("1"));
        QCOMPARE(r.filas[0].celdas[ColAsig::Monto], QStringLiteral("400,00"));
        QCOMPARE(r.filas[0].celdas[ColAsig::Abonado], QStringLiteral("100,00"));
        QCOMPARE(r.filas[0].celdas[ColAsig::Deuda], QStringLiteral("300,00"));
        QCOMPARE(r.filas[0].celdas[ColAsig::Factura], QStringLiteral("   F 000001-000001"));
        QCOMPARE(r.filas[1].celdas[ColAsig::CodigoRegistro], QStringLiteral("4"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(r.filas[i].celdas[ColAsig::Aporte] + QLatin1Char('/') + r.filas[i].celdas[ColAsig::Saldo], aportes[i]);
        QCOMPARE(r.resta, ACentavos(resta));
    }

    // A debit note alone gives no invoice to fill, so the proposal is empty.
    void propuestaSinFacturas() {
        LibroCuentas l;
        AgregoDoc(l, {.codigo = 2, .letra = QStringLiteral("D")});
        const int p = AgregoPrevio(l, 100);
        QVERIFY(MontoAsignacion(l, p).filas.isEmpty());
        // An invoice paid beyond its total takes nothing and leaves the amount whole.
        LibroCuentas m;
        // Paid 150 on a debt of 100, this invoice owes a negative 50. It takes 0,00, the next one
        // takes its 80,00, and 20,00 of the 100 is left over.
        AgregoDoc(m, {.codigo = 1, .debe = 100, .abonado = 150});
        AgregoDoc(m, {.codigo = 2, .debe = 80});
        const PropuestaAsignacion r = MontoAsignacion(m, AgregoPrevio(m, 100));
        QCOMPARE(r.filas[0].celdas[ColAsig::Aporte], QStringLiteral("0,00"));
        QCOMPARE(r.filas[1].celdas[ColAsig::Aporte], QStringLiteral("80,00"));
        QCOMPARE(r.resta, Centavos(2000));
    }

    // A prior payment of 3000 is spread as nothing on f1, 116 on the debit note and 1000 on f2.
    // That leaves 3000 - 1116 = 1884, passed as the remainder. The 300-character description must
    // be cut to the 255 the payment lines hold.
    void asignacion() {
        Sesion.UsuarioActual = 3;
        const int c = AgregarCliente();
        const int f1 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        const int f2 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2)});
        const int n = AgregarNotaDebito({.venta = f1, .monto = 100, .fecha = QDate(2024, 3, 3)});
        const int previo = AgregarAbonoPrevio(c, 3000, QDate(2024, 2, 20));
        QVector<FilaAsignacion> filas(3);
        auto fila = [&](int i, qint64 codigo, const char* clase, const char* monto, const char* aporte, const char* saldo) {
            filas[i].celdas[ColAsig::CodigoRegistro] = QString::number(codigo);
            filas[i].clase = QString::fromLatin1(clase);
            filas[i].celdas[ColAsig::Monto] = QString::fromLatin1(monto);
            filas[i].celdas[ColAsig::Aporte] = QString::fromLatin1(aporte);
            filas[i].celdas[ColAsig::Saldo] = QString::fromLatin1(saldo);
        };
        fila(0, f1, "F", "1.160,00", "0,00", "1.160,00");
        fila(1, n, "D", "116,00", "116,00", "0,00");
        fila(2, f2, "F", "1.160,00", "1.000,00", "160,00");
        // The payment lines take the stored description, cut to their field.
        Ejecutar(P(), QStringLiteral("UPDATE AbonoPrevioVenta SET Descripción = ? WHERE Código = ?"), {QString(300, QLatin1Char('x')), previo});
        const DatosAsignacion d{c, previo, D(1884), QString(300, QLatin1Char('x')), D(3000)};
        // Returns the code of the posting's principal line. The test expects the debit note's line
        // to carry that code itself, and the invoice line to point at it through AbonoPrincipal.
        const qint64 principal = AsignoAbonoPrevio(d, ConValores(filas), 3, kHoy);

        const auto pn = Fila(P(), QStringLiteral("SELECT Código, Nota, Monto, Cheque, Banco, TipoMecanismo, CódigoExterno, Descrip, "
                                                 "AbonoPrincipal, Usuario, Fecha FROM AbonoNotaDébitoVenta"));
        QCOMPARE(pn->value(0).toLongLong(), principal);
        QCOMPARE(pn->value(1).toInt(), n);
        QCOMPARE(pn->value(2).toDouble(), 116.0);
        QCOMPARE(pn->value(3).toString(), QStringLiteral("Abono Previo:  %1").arg(previo));
        QCOMPARE(pn->value(4).toString(), QStringLiteral("Código  %1").arg(previo));
        QCOMPARE(pn->value(5).toInt(), 10);
        QCOMPARE(pn->value(6).toInt(), previo);
        QCOMPARE(pn->value(7).toString().size(), 255);
        QCOMPARE(pn->value(8).toLongLong(), principal);
        QCOMPARE(pn->value(9).toInt(), 3);
        QCOMPARE(pn->value(10).toString(), QStringLiteral("2024-03-05"));
        // f1's aporte of 0,00 writes no invoice line, so only f2's 1000 appears.
        const auto pf = Filas(P(), QStringLiteral("SELECT Venta, Monto, AbonoPrincipal FROM AbonosVenta"));
        QCOMPARE(pf.size(), 1);
        QCOMPARE(pf[0].value(0).toInt(), f2);
        QCOMPARE(pf[0].value(1).toDouble(), 1000.0);
        QCOMPARE(pf[0].value(2).toLongLong(), principal);
        // Only the debit note, paid to a balance of 0, becomes Cancelada. f2 still owes 160 and f1
        // got nothing.
        QVERIFY(Valor(P(), QStringLiteral("SELECT Cancelada FROM NotaDébitoVenta WHERE Código = ?"), {n}).toBool());
        QVERIFY(!Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f2}).toBool());
        QVERIFY(!Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f1}).toBool());
        // The prior payment now points at the principal line and carries the booking day as its
        // assignment date.
        const auto a = Fila(P(), QStringLiteral("SELECT Abono, FechaAsignación FROM AbonoPrevioVenta WHERE Código = ?"), {previo});
        QCOMPARE(a->value(0).toLongLong(), principal);
        QCOMPARE(a->value(1).toString(), QStringLiteral("2024-03-05"));
        // The remainder is a new prior payment of 1884 for the same client. It is unassigned
        // (Abono 0), keeps the original 2024-02-20 date, and is named after the old one's code and
        // the client's name.
        const auto resto = Fila(P(), QStringLiteral("SELECT Cliente, Abono, Fecha, Monto, Descripción, TipoMecanismo, Usuario, Nombre "
                                                    "FROM AbonoPrevioVenta WHERE Código <> ?"),
                                {previo});
        QCOMPARE(resto->value(0).toInt(), c);
        QCOMPARE(resto->value(1).toInt(), 0);
        QCOMPARE(resto->value(2).toString(), QStringLiteral("2024-02-20"));
        QCOMPARE(resto->value(3).toDouble(), 1884.0);
        QCOMPARE(resto->value(4).toString(), QStringLiteral("Resto del abono Código  %1").arg(previo));
        QCOMPARE(resto->value(5).toInt(), 10);
        QCOMPARE(resto->value(7).toString(), Valor(P(), QStringLiteral("SELECT Nombre FROM Clientes WHERE Código = ?"), {c}).toString());

        // The ledger now lists the remainder, and the payment lines under their documents.
        LibroCuentas l;
        // A ledger loaded again after the booking lists the remainder last, with the reference and
        // bank texts the load gives it.
        MontoCuentasPorCobrar(l, {c, false, false, kHoy});
        const int ultimo = l.Rows() - 1;
        QCOMPARE(l.TextMatrix(ultimo, ColCxC::Referencia), QStringLiteral(" Resto A. Previo"));
        QCOMPARE(l.TextMatrix(ultimo, ColCxC::Banco), QStringLiteral(" Código  %1").arg(previo));
    }

    // A failure injected into the INSERT on AbonoPrevioVenta makes the booking throw ErrorBD.
    // Afterwards the invoice line, the paid mark and the prior payment's assignment are all
    // absent, so the earlier writes were undone with it.
    void asignacionFallidaNoDejaNada() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c});
        const int previo = AgregarAbonoPrevio(c, 2000);
        QVector<FilaAsignacion> filas(1);
        filas[0].celdas[ColAsig::CodigoRegistro] = QString::number(f);
        filas[0].celdas[ColAsig::Monto] = QStringLiteral("1.160,00");
        filas[0].celdas[ColAsig::Aporte] = QStringLiteral("1.160,00");
        filas[0].celdas[ColAsig::Saldo] = QStringLiteral("0,00");
        InyectarFalla(RutaDe(BD::Principal), QStringLiteral("AbonoPrevioVenta"), QStringLiteral("INSERT"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, AsignoAbonoPrevio({c, previo, D(840), QString(), D(2000)}, ConValores(filas), 1, kHoy));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonosVenta")).toInt(), 0);
        QVERIFY(!Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas")).toBool());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Abono FROM AbonoPrevioVenta WHERE Código = ?"), {previo}).toInt(), 0);
        // Nothing to assign: nothing is written, no remainder doubles the prior payment.
        filas[0].celdas[ColAsig::Aporte] = QStringLiteral("0,00");
        QCOMPARE(AsignoAbonoPrevio({c, previo, D(2000), QString(), D(2000)}, ConValores(filas), 1, kHoy), 0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonoPrevioVenta")).toInt(), 1);
    }

    // One prior payment assigned from two ledgers (the same proposal booked
    // twice): it books once. The second is refused with its message and the
    // files hold exactly the first booking: its line, the paid-off invoice,
    // one remainder, and the prior payment pointing at the first line.
    void asignacionDoble() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c});  // 1.160,00
        const int previo = AgregarAbonoPrevio(c, 2000, QDate(2024, 3, 1));
        QVector<FilaAsignacion> filas(1);
        filas[0].celdas[ColAsig::CodigoRegistro] = QString::number(f);
        filas[0].celdas[ColAsig::Monto] = QStringLiteral("1.160,00");
        filas[0].celdas[ColAsig::Aporte] = QStringLiteral("1.160,00");
        filas[0].celdas[ColAsig::Saldo] = QStringLiteral("0,00");
        const QString descripcion = Valor(P(), QStringLiteral("SELECT Descripción FROM AbonoPrevioVenta WHERE Código = ?"), {previo}).toString();
        const DatosAsignacion d{c, previo, D(840), descripcion, D(2000)};
        // The first booking, by user 1, must succeed. The second, made with the same stale
        // proposal by user 2 on the next day, must throw before writing anything.
        const qint64 principal = AsignoAbonoPrevio(d, ConValores(filas), 1, kHoy);
        QVERIFY(principal > 0);
        try {
            AsignoAbonoPrevio(d, ConValores(filas), 2, kHoy.addDays(1));
            QFAIL("the prior payment was assigned twice");
        } catch (const Comparacion::RegistroModificado& e) {
            // The invoice the first booking paid off is named beside it.
            QCOMPARE(e.Descripcion(), QStringLiteral("El abono previo %1 fue modificado desde otra estación: cambió su asignación "
                                                     "(ahora asignado al abono %2). La factura de código %3 fue modificada desde "
                                                     "otra estación: cambió lo abonado (ahora 1.160,00). No se guardó nada.")
                                          .arg(previo)
                                          .arg(principal)
                                          .arg(f));
        }
        // Only the first booking's line exists, with user 1 and the full 1160. The prior payment
        // keeps the first day as its assignment date, and there is exactly one unassigned
        // remainder, 2000 - 1160 = 840.
        const auto partes = Filas(P(), QStringLiteral("SELECT Código, Venta, Monto, Usuario FROM AbonosVenta"));
        QCOMPARE(partes.size(), 1);
        QCOMPARE(partes[0].value(0).toLongLong(), principal);
        QCOMPARE(partes[0].value(2).toDouble(), 1160.0);
        QCOMPARE(partes[0].value(3).toInt(), 1);
        const auto a = Fila(P(), QStringLiteral("SELECT Abono, FechaAsignación FROM AbonoPrevioVenta WHERE Código = ?"), {previo});
        QCOMPARE(a->value(0).toLongLong(), principal);
        QCOMPARE(a->value(1).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonoPrevioVenta WHERE Abono = 0")).toInt(), 1);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Monto FROM AbonoPrevioVenta WHERE Abono = 0")).toDouble(), 840.0);
    }

    // The proposal of a ledger read before another workstation, on its own
    // connection, paid, partly paid or annulled an invoice of it: the
    // assignment is refused with its message and the stored rows stay as
    // they were (no invoice paid twice, nothing booked on an annulled one).
    void asignacionDocumentoCambiado_data() {
        // Each case lists statements another station runs before the booking, with %1 replaced by
        // the first invoice's code. The pago template inserts one of its payment lines with the
        // amount given as %2.
        QTest::addColumn<QStringList>("cambio");  // %1: the first invoice
        QTest::addColumn<QString>("mensaje");
        const QString pago = QStringLiteral(
            "INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, Usuario) "
            "VALUES (%1, '2024-03-04', %2, 'B', 'BANCO', 1, 9000, 2)");
        // What was paid on it is compared: one refusal text naming it and what changed.
        const auto abonado = [](const char* ahora) {
            return kFactura123 + QStringLiteral(" fue modificada desde otra estación: cambió lo abonado (ahora ") +
                   QString::fromUtf8(ahora) + QStringLiteral("). No se guardó nada.");
        };
        // Paid and marked Cancelada, the invoice's stored paid amount no longer matches the
        // ledger's. The refusal names the new 1.160,00.
        QTest::newRow("pagada en la otra") << QStringList{pago.arg(QStringLiteral("%1"), QStringLiteral("1160")),
                                                          QStringLiteral("UPDATE Ventas SET Cancelada = 1 WHERE Código = %1")}
                                           << abonado("1.160,00");
        // An annulled invoice gets its own message from MensajeCuentaCambiada instead of the
        // paid-amount text.
        QTest::newRow("anulada en la otra") << QStringList{QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = %1")}
                                            << MensajeCuentaCambiada::AsignacionDocumento(kFactura123);
        QTest::newRow("abonada en la otra") << QStringList{pago.arg(QStringLiteral("%1"), QStringLiteral("500"))} << abonado("500,00");
        // Paid in full by a program that does not mark the invoice paid.
        QTest::newRow("pagada sin marcar") << QStringList{pago.arg(QStringLiteral("%1"), QStringLiteral("1160"))}
                                           << abonado("1.160,00");
    }
    // Loads the ledger, then proposes 1.160,00 for the first invoice and the remaining 340,00 for
    // the second out of 1500. Another station then changes the first invoice. Booking the stale
    // proposal must throw ErrorBD with the case's message and leave the four tables exactly as
    // they were just before.
    void asignacionDocumentoCambiado() {
        QFETCH(QStringList, cambio);
        QFETCH(QString, mensaje);
        const int c = AgregarCliente();
        const int f1 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123});  // 1.160,00
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2)});
        const int previo = AgregarAbonoPrevio(c, 1500, QDate(2024, 3, 3));
        LibroCuentas l;
        MontoCuentasPorCobrar(l, {c, false, false, kHoy});
        int fila = 0;
        // Keeps the last prior payment row found, and the check after the loop makes sure there
        // was one.
        for (int r = 1; r < l.Rows(); ++r)
            if (l.EsAbonoPrevio(r)) fila = r;
        QVERIFY(fila > 0);
        const PropuestaAsignacion p = MontoAsignacion(l, fila);
        QCOMPARE(p.filas.size(), 2);
        QCOMPARE(p.filas[0].celdas[ColAsig::Aporte], QStringLiteral("1.160,00"));
        QCOMPARE(p.filas[1].celdas[ColAsig::Aporte], QStringLiteral("340,00"));

        QStringList sentencias;
        for (const QString& x : cambio) sentencias << x.arg(f1);
        OtraEstacion(RutaDe(BD::Principal), sentencias);
        // A snapshot of the four tables a booking writes to. Comparing the snapshots taken before
        // and after shows whether the refused booking left any row behind.
        auto foto = [] {
            return FotoPrincipal({QStringLiteral("AbonosVenta"), QStringLiteral("AbonoNotaDébitoVenta"), QStringLiteral("AbonoPrevioVenta"),
                                  QStringLiteral("Ventas")});
        };
        const QStringList antes = foto();
        try {
            // The booking gets the same inputs a ledger would pass: what the proposal left over,
            // the row's description and the prior payment's Haber amount.
            AsignoAbonoPrevio({c, previo, Dinero::EnCentavos(p.resta), l.TextMatrix(fila, ColCxC::Descripcion),
                               Dinero::EnCentavos(l.Monto(fila, ColCxC::Haber))},
                              p.filas,
                              1, kHoy);
            QFAIL("the assignment from a stale ledger was booked");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), mensaje);
        }
        QCOMPARE(foto(), antes);
    }

    // Another workstation, on its own connection to the main file, assigns
    // the prior payment after this ledger read it: this assignment is refused.
    void asignacionDesdeOtraConexion() {
        // A second named connection to the same file sets the prior payment's Abono to 999, as
        // another station assigning it would. The booking must then throw RegistroModificado and
        // write nothing, leaving Abono at 999.
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c});
        const int previo = AgregarAbonoPrevio(c, 300);
        QVector<FilaAsignacion> filas(1);
        filas[0].celdas[ColAsig::CodigoRegistro] = QString::number(f);
        filas[0].celdas[ColAsig::Monto] = QStringLiteral("1.160,00");
        filas[0].celdas[ColAsig::Aporte] = QStringLiteral("300,00");
        filas[0].celdas[ColAsig::Saldo] = QStringLiteral("860,00");
        {
            QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra estación"));
            otra.setDatabaseName(RutaDe(BD::Principal));
            QVERIFY(otra.open());
            QSqlQuery q(otra);
            QVERIFY(q.exec(QStringLiteral("UPDATE AbonoPrevioVenta SET Abono = 999 WHERE Código = %1").arg(previo)));
            q.finish();
            // The QSqlDatabase and QSqlQuery objects are gone when the block ends, so
            // removeDatabase below finds the connection no longer in use, as Qt requires.
            otra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otra estación"));
        QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado,
                                 AsignoAbonoPrevio({c, previo, Dinero{}, QString(), D(300)}, ConValores(filas), 1, kHoy));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonosVenta")).toInt(), 0);
        QVERIFY(!Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f}).toBool());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Abono FROM AbonoPrevioVenta WHERE Código = ?"), {previo}).toInt(), 999);
    }

    // ------------------------------------------------------------------ cards

    void fichaDePago() {
        // One posting, a1, of 150 on invoice 123, with lines of 50 on invoice 124 and 25 on the
        // debit note, all on 2024-03-04. There is also a lone line, solo, and two lines whose
        // AbonoPrincipal ends at 0.
        const int c = AgregarCliente();
        const int f1 = AgregarFactura({.cliente = c, .factura = 123});
        const int f2 = AgregarFactura({.cliente = c, .factura = 124});
        const int f3 = AgregarFactura({.cliente = c, .factura = 125});
        const int n = AgregarNotaDebito({.venta = f3, .numero = QStringLiteral("9")});
        const int a1 = AgregarAbono({.venta = f1, .monto = 150, .fecha = QDate(2024, 3, 4), .cheque = QStringLiteral("77"),
                                     .banco = QStringLiteral("PROVINCIAL")});
        // The lines of one posting share its day.
        const int a2 = AgregarAbono({.venta = f2, .monto = 50, .fecha = QDate(2024, 3, 4), .abonoPrincipal = a1});
        AgregarAbono({.nota = n, .monto = 25, .fecha = QDate(2024, 3, 4), .abonoPrincipal = a1});
        const int solo = AgregarAbono({.venta = f3, .monto = 10});
        // These lines are added with AbonoPrincipal -1, and the UPDATE below turns every -1 into
        // 0. They end up stored with 0 as their principal.
        const int viejo1 = AgregarAbono({.venta = f3, .monto = 1, .abonoPrincipal = -1});
        AgregarAbono({.venta = f3, .monto = 2, .abonoPrincipal = -1});
        Ejecutar(P(), QStringLiteral("UPDATE AbonosVenta SET AbonoPrincipal = 0 WHERE AbonoPrincipal = -1"));
        LibroCuentas l;
        MontoCuentasPorCobrar(l, {c, false, false, kHoy});
        // Finds the payment row with this code that sits under an invoice, which passes over the
        // same code shown under the debit note.
        auto filaDe = [&](int codigo) {
            for (int f = 1; f < l.Rows(); ++f)
                if (l.EsAbono(f) && l.TextMatrix(f, ColCxC::CodigoRegistro).toInt() == codigo && l.EsFactura(l.DocumentoDe(f))) return f;
            return -1;
        };
        // The card opened from a2 has three header rows, its three lines in the order expected
        // here, and a total of 150 + 50 + 25 = 225,00 behind 30 spaces. filaNegrita is 7 while
        // that total sits at index 6.
        Ficha k = ArmoFicha(kFichaPago, l, filaDe(a2));
        QCOMPARE(k.titulo, QStringLiteral("Ficha de Abonos..."));
        QCOMPARE(k.filas.size(), 7);
        QCOMPARE(k.filas[3].second, QStringLiteral(" Factura 00000124    50,00"));
        QCOMPARE(k.filas[4].second, QStringLiteral(" Factura 00000123    150,00"));
        QCOMPARE(k.filas[5].second, QStringLiteral(" Nota de Débito 00000009    25,00"));
        QCOMPARE(k.filas[6].first, QStringLiteral("Total Pago"));
        QCOMPARE(k.filas[6].second, QString(30, QLatin1Char(' ')) + QStringLiteral("225,00"));
        QCOMPARE(k.filaNegrita, 7);
        // Opened from the principal line a1, the header shows the posting's date, cheque and bank,
        // each behind one space.
        k = ArmoFicha(kFichaPago, l, filaDe(a1));
        QCOMPARE(k.filas[0], (QPair<QString, QString>(QStringLiteral("Fecha"), QStringLiteral(" 04/03/2024"))));
        QCOMPARE(k.filas[1].second, QStringLiteral(" 77"));
        QCOMPARE(k.filas[2].second, QStringLiteral(" PROVINCIAL"));
        // One line alone, and older lines without a payment number: no total.
        QCOMPARE(ArmoFicha(kFichaPago, l, filaDe(solo)).filas.size(), 4);
        QCOMPARE(ArmoFicha(kFichaPago, l, filaDe(viejo1)).filas.size(), 4);
    }

    // The card of a payment, its receipt and a prior payment's receipt read
    // in one state: an amount or a name another station saves as the later
    // statement begins waits for them, and they show the state they began
    // with.
    void fichasYRecibosDeUnEstado_data() {
        // The cases pick what is read and what another station writes. fragmento holds the SQL
        // text whose start triggers the write, and escritura holds the write itself.
        QTest::addColumn<int>("caso");
        QTest::newRow("ficha de pago") << 0;
        QTest::newRow("recibo del pago") << 1;
        QTest::newRow("recibo de abono previo") << 2;
    }
    // Each read must show the state it began with: a total of 150 + 50 = 200,00, both parts of the
    // receipt, or the prior payment's 80,00. The other station's write must end with SQLITE_BUSY.
    void fichasYRecibosDeUnEstado() {
        QFETCH(int, caso);
        const int c = AgregarCliente();
        const int a1 = AgregarAbono({.venta = AgregarFactura({.cliente = c, .factura = 123}), .monto = 150, .fecha = QDate(2024, 3, 4)});
        const int a2 = AgregarAbono({.venta = AgregarFactura({.cliente = c, .factura = 124}), .monto = 50, .fecha = QDate(2024, 3, 4),
                                     .abonoPrincipal = a1});
        // Sets a1's principal to itself, so a1 and a2 form one posting of two lines.
        Ejecutar(P(), QStringLiteral("UPDATE AbonosVenta SET AbonoPrincipal = ? WHERE Código = ?"), {a1, a1});
        const int previo = AgregarAbonoPrevio(c, 80);
        const QByteArray fragmento[] = {"AbonoPrincipal", "count(*) FROM \"Reporte Recibo Abono\"", "Dirección"};
        const QByteArray escritura[] = {QStringLiteral("UPDATE AbonosVenta SET Monto = 999 WHERE Código = %1").arg(a1).toUtf8(),
                                        QStringLiteral("DELETE FROM AbonosVenta WHERE Código = %1").arg(a2).toUtf8(),
                                        QStringLiteral("UPDATE AbonoPrevioVenta SET Monto = 999 WHERE Código = %1").arg(previo).toUtf8()};
        LibroCuentas l;
        MontoCuentasPorCobrar(l, {c, false, false, kHoy});
        int filaA2 = -1;
        for (int f = 1; f < l.Rows(); ++f)
            if (l.EsAbono(f) && l.TextMatrix(f, ColCxC::CodigoRegistro).toInt() == a2) filaA2 = f;
        QVERIFY(filaA2 > 0);
        // The write fires on another connection as the statement containing the case's fragment
        // begins. The reads below run while it waits.
        EscrituraEntreLecturas otra(P(), Sesion.RutaBDPrincipal, fragmento[caso], escritura[caso]);
        if (caso == 0) {
            const Ficha k = ArmoFicha(kFichaPago, l, filaA2);
            QCOMPARE(k.filas.back().second, QString(30, QLatin1Char(' ')) + QStringLiteral("200,00"));
        } else if (caso == 1) {
            const auto r = ReciboDeParte(a2, false);
            QVERIFY(r);
            QCOMPARE(r->partes.size(), 2);
        } else {
            const auto r = DatosReciboAbonoPrevio(previo, c);
            QVERIFY(r);
            QCOMPARE(r->monto.Texto(), QStringLiteral("80,00"));
        }
        QCOMPARE(otra.resultado, SQLITE_BUSY);
    }

    // The invoice card shows three rows: the invoice's Observación behind a space under "Nota",
    // then an empty pair.
    void fichasDeNota() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c});
        Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Observación = 'entregar en galpón 2' WHERE Código = ?"), {f});
        LibroCuentas l;
        MontoCuentasPorCobrar(l, {c, false, false, kHoy});
        Ficha k = ArmoFicha(kFichaFactura, l, 1);
        QCOMPARE(k.titulo, QStringLiteral("Ficha de Facturas..."));
        QCOMPARE(k.filas.size(), 3);
        QCOMPARE(k.filas[0], (QPair<QString, QString>(QStringLiteral("Nota"), QStringLiteral(" entregar en galpón 2"))));
        QCOMPARE(k.filas[1], (QPair<QString, QString>()));
        // With the sale deleted, the card read from the same ledger shows just a space as the
        // note.
        Ejecutar(P(), QStringLiteral("DELETE FROM Ventas"));
        QCOMPARE(ArmoFicha(kFichaFactura, l, 1).filas[0].second, QStringLiteral(" "));
    }

    // The order an order number in the ledger names: a "-" in front names the
    // local series; text that is no number, 0 or an unknown number names none.
    void pedidoDeNumero_data() {
        // The lookup expects the order's code, with index 0 of pedidos standing for none. Blanks
        // and leading zeros are accepted, "-" picks the local series, "-40" finds no local order
        // 40, and "P-12" is not a number.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("cual");  // 0 none, 1 the general 12, 2 the local 12, 3 the general 40
        QTest::newRow("serie general") << "12" << 1;
        QTest::newRow("con blancos") << " 00000012 " << 1;
        QTest::newRow("serie local") << "-12" << 2;
        QTest::newRow("otro número") << "40" << 3;
        QTest::newRow("número sin pedido") << "7" << 0;
        QTest::newRow("local sin pedido") << "-40" << 0;
        QTest::newRow("cero") << "0" << 0;
        QTest::newRow("no es número") << "P-12" << 0;
    }
    void pedidoDeNumero() {
        QFETCH(QString, texto);
        QFETCH(int, cual);
        const int c = AgregarCliente();
        const int pedidos[] = {0, AgregarPedido({.cliente = c, .numero = 12}), AgregarPedido({.cliente = c, .numero = 12, .local = true}),
                               AgregarPedido({.cliente = c, .numero = 40})};
        QCOMPARE(PedidoDeNumero(texto), pedidos[cual]);
    }

private:
    // Held in an optional so that init can build a new scene for each test and cleanup can destroy
    // it.
    std::optional<Escena> escena_;
};

// Runs the tests without a GUI application. The .moc include is needed because a class declared in
// this .cpp uses Q_OBJECT.
QTEST_GUILESS_MAIN(PruebaReglas)
#include "test_reglas.moc"
