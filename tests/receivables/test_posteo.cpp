// Posting of payments, retentions and credit notes over the selected
// documents, and the recording of prior payments: the rows written, the
// ledger changed in place, and the complete rollback on failure.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "receivables/Asignacion.h"
#include "receivables/CargaLibro.h"
#include "receivables/CuentaCambiada.h"
#include "receivables/PosteoAbonos.h"
#include "receivables/SeleccionLibro.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "tables/Comparacion.h"

#include <QSqlRecord>
#include <QTest>
#include <optional>
#include <limits>

namespace {

// Rounds a double amount to whole cents through ACentavos before building the Dinero, so every
// amount the tests pass goes in as an exact count of cents.
Dinero D(double monto) { return Dinero::EnCentavos(ACentavos(monto)); }

// The posting day: the scene's clock is set to it at nine, and every ledger load and posting below
// uses it, so the Fecha columns read back as this day.
const QDate kHoy(2024, 3, 5);
// User code passed to each posting; reparto and abonoPrevio check that it lands in the Usuario
// column.
constexpr int kUsuario = 7;

// Shorthand for the principal database connection, which every query in these tests reads.
QSqlDatabase P() { return Conexion(BD::Principal); }

// Row count of a whole table; comparing counts before and after a refused or failed posting shows
// that nothing was kept.
qint64 Cuenta(const QString& tabla) { return Valor(P(), QStringLiteral("SELECT count(*) FROM ") + tabla).toLongLong(); }

// An invoice of one exempt product, sold as `total` kilos at price 1, so its debit equals `total`
// with no tax added: 400 gives a debit of 400,00.
int FacturaExenta(int cliente, double total, const QDate& fecha) {
    // Each call adds its own product, so invoices made here share no product row.
    const int producto = AgregarProducto({.exento = true});
    return AgregarFactura({.cliente = cliente, .fecha = fecha, .lineas = {{.producto = producto, .kilos = total, .precio = 1}}});
}

// Loads the client's ledger as of kHoy. Most tests load with cobradas false; the reload
// comparisons after a posting pass true.
LibroCuentas Cargo(int cliente, bool cobradas = false) {
    LibroCuentas l;
    MontoCuentasPorCobrar(l, {cliente, cobradas, false, kHoy});
    return l;
}

// The ledger read again with its selection kept: the documents as stored
// now become its copies, as the window takes them after a refusal.
void Retomo(LibroCuentas& l, int cliente) {
    // The selection is taken before the ledger is replaced, because the assignment below drops it.
    const auto marcados = DocumentosMarcados(l);
    // The reload reads the documents as stored now, so a change made by another station becomes
    // the ledger's own copy.
    l = Cargo(cliente);
    // The same documents are marked again on the fresh rows, so the next posting spreads over what
    // was selected before.
    VuelvoAMarcar(l, marcados);
}

// Row of the document with the given code and letter, or -1 when none matches. The letter is
// needed because an invoice and a debit note can share a code; "D" finds the note.
int FilaDoc(const LibroCuentas& l, qint64 codigo, const char* letra = "F") {
    // Starts at row 1, skipping the first row as Esencial does.
    for (int f = 1; f < l.Rows(); ++f)
        if (l.EsDocumento(f) && l.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong() == codigo &&
            l.TextMatrix(f, ColCxC::Letra) == QLatin1String(letra))
            return f;
    return -1;
}

// A plain payment on kHoy with reference 12345 from BANESCO. Medio 1 is shown in the ledger as
// "Cheque", as reparto checks. Callers change the type, medium or amounts afterwards for
// retentions and credit notes.
AbonoEnCurso Pago(double monto, const QString& numero = QStringLiteral("12345"), const QString& banco = QStringLiteral("BANESCO"),
                  int medio = 1) {
    AbonoEnCurso a;
    // Reinicio runs first, so the fields set after it are the ones the posting sees.
    a.Reinicio(kHoy);
    a.ElMonto = D(monto);
    a.ElNumero = numero;
    a.ElBanco = banco;
    a.ElMedio = medio;
    a.ElTipo = kAbonoPago;
    return a;
}

// Every text of the ledger, row by row.
QStringList Textos(const LibroCuentas& l) {
    QStringList r;
    // Row 0 is included here, unlike in Esencial.
    for (int f = 0; f < l.Rows(); ++f) {
        QStringList fila;
        // Each cell is written as its text and picture number separated by a slash.
        for (int c = 0; c < ColCxC::kColumnas; ++c) fila << l.TextMatrix(f, c) + QLatin1Char('/') + QString::number(l.Picture(f, c));
        // The back and fore colours of the row are appended after the joined cells.
        r << fila.join(QLatin1Char('|')) + QString::number(l.BackColor(f)) + QString::number(l.ForeColor(f));
    }
    return r;
}

// Kind, key, amounts, paid flag and balance of every row.
QStringList Esencial(const LibroCuentas& l) {
    QStringList r;
    for (int f = 1; f < l.Rows(); ++f) {
        QStringList fila;
        for (int c : {ColCxC::Clase, ColCxC::CodigoRegistro, ColCxC::Letra, ColCxC::Pagado, ColCxC::Debe, ColCxC::Haber, ColCxC::Abonado,
                      ColCxC::Saldo, ColCxC::Enlace, ColCxC::Referencia})
            fila << l.TextMatrix(f, c);
        r << fila.join(QLatin1Char('|'));
    }
    return r;
}

}  // namespace

// Each test function works on a new Escena, and the seeded client, invoices and counters start
// from the same state every time.
class PruebaPosteo : public QObject {
    Q_OBJECT

private slots:
    // The scene is rebuilt before each test, with its clock at nine on kHoy.
    void init() { escena_.emplace(QDateTime(kHoy, QTime(9, 0))); }
    // Dropping the scene ends the test's database state before the next one.
    void cleanup() { escena_.reset(); }

    // Amount to spread against the pending 300 + 200 of two invoices.
    void reparto_data() {
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("parte1");
        QTest::addColumn<QString>("parte2");  // empty: no line
        QTest::addColumn<bool>("pagada1");
        QTest::addColumn<bool>("pagada2");
        QTest::addColumn<double>("sobrante");  // 0: no prior payment
        QTest::newRow("exacto") << 500.0 << "300,00" << "200,00" << true << true << 0.0;
        QTest::newRow("menor que la primera") << 120.0 << "120,00" << "" << false << false << 0.0;
        QTest::newRow("cubre la primera") << 300.0 << "300,00" << "" << true << false << 0.0;
        QTest::newRow("sobrante") << 650.5 << "300,00" << "200,00" << true << true << 150.5;
        QTest::newRow("sobrante de un céntimo") << 500.01 << "300,00" << "200,00" << true << true << 0.0;
        QTest::newRow("sobrante de dos céntimos") << 500.02 << "300,00" << "200,00" << true << true << 0.02;
    }
    // Posts a payment over both invoices and checks the rows written, the paid flags, the prior
    // payment, and the ledger that the posting changed in place.
    void reparto() {
        QFETCH(double, monto);
        QFETCH(QString, parte1);
        QFETCH(QString, parte2);
        QFETCH(bool, pagada1);
        QFETCH(bool, pagada2);
        QFETCH(double, sobrante);
        // The first invoice is older than the second, and the tests expect it to be paid first.
        const int c = AgregarCliente();
        const int f1 = FacturaExenta(c, 400, QDate(2024, 3, 1));
        // The earlier payment of 100 is the first row of AbonosVenta in the fresh scene, which is
        // why the query below filters Código > 1.
        AgregarAbono({.venta = f1, .monto = 100, .fecha = QDate(2024, 3, 2)});
        const int f2 = FacturaExenta(c, 200, QDate(2024, 3, 3));
        LibroCuentas l = Cargo(c);
        // Both invoices are selected, so the amount is spread over them in ledger order.
        MarcoTodos(l);

        // The result carries the principal line's code and, when there is a remainder, the prior
        // payment's code.
        const ResultadoAbono r = GuardoAbono(l, Pago(monto), kAbonoPago, c, kUsuario, kHoy);

        // The database.
        const auto partes = Filas(P(), QStringLiteral("SELECT Venta, Monto, AbonoPrincipal, Cheque, Banco, TipoMecanismo, Usuario, Fecha, "
                                                      "CódigoExterno, Descrip, Código FROM AbonosVenta WHERE Código > 1 ORDER BY Código"));
        // One line when only the first invoice is reached, two when the amount reaches the second.
        QCOMPARE(partes.size(), parte2.isEmpty() ? 1 : 2);
        QCOMPARE(partes[0].value(0).toInt(), f1);
        // The principal line points at itself through AbonoPrincipal, and its code is what the
        // result reports.
        QCOMPARE(partes[0].value(2).toLongLong(), partes[0].value(10).toLongLong());
        QCOMPARE(r.principal, partes[0].value(10).toLongLong());
        QCOMPARE(partes[0].value(3).toString(), QStringLiteral("12345"));
        QCOMPARE(partes[0].value(4).toString(), QStringLiteral("BANESCO"));
        QCOMPARE(partes[0].value(5).toInt(), 1);
        QCOMPARE(partes[0].value(6).toInt(), kUsuario);
        // The line is dated with the posting day passed in, kHoy.
        QCOMPARE(partes[0].value(7).toString(), QStringLiteral("2024-03-05"));
        // A plain payment with no Nota leaves both CódigoExterno and Descrip null.
        QVERIFY(partes[0].value(8).isNull());
        QVERIFY(partes[0].value(9).isNull());
        if (!parte2.isEmpty()) {
            QCOMPARE(partes[1].value(0).toInt(), f2);
            // The second line points at the first one's code, tying the split parts to one
            // payment.
            QCOMPARE(partes[1].value(2).toLongLong(), r.principal);
        }
        // Reads back the paid flag of one sale.
        auto cancelada = [](int v) { return Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {v}).toBool(); };
        QCOMPARE(cancelada(f1), pagada1);
        QCOMPARE(cancelada(f2), pagada2);
        if (pagada1)
            QCOMPARE(Valor(P(), QStringLiteral("SELECT FechaCancelación FROM Ventas WHERE Código = ?"), {f1}).toString(),
                     QStringLiteral("2024-03-05"));
        // Fila returns an empty optional when the table has no row, which is how a missing
        // remainder is detected.
        const auto previo =
            Fila(P(), QStringLiteral("SELECT Monto, Descripción, Abono, Cliente, TipoMecanismo, Fecha, Nombre FROM AbonoPrevioVenta"));
        QCOMPARE(previo.has_value(), sobrante > 0);

        // The ledger: invoice 1 with its old payment and the new line under it.
        const int d1 = FilaDoc(l, f1);
        QCOMPARE(l.TextMatrix(d1 + 1, ColCxC::Haber), QStringLiteral("100,00"));
        // The new line is inserted after the payments already under the document.
        QCOMPARE(l.TextMatrix(d1 + 2, ColCxC::Haber), parte1);
        QCOMPARE(l.TextMatrix(d1 + 2, ColCxC::Clase), kFilaAbono);
        // The reference is stored padded with leading spaces, and the bank with one, as the ledger
        // shows them.
        QCOMPARE(l.TextMatrix(d1 + 2, ColCxC::Referencia), QStringLiteral("    12345"));
        QCOMPARE(l.TextMatrix(d1 + 2, ColCxC::Banco), QStringLiteral(" BANESCO"));
        QCOMPARE(l.TextMatrix(d1 + 2, ColCxC::Medio), QStringLiteral("Cheque"));
        // Enlace ties the line to the invoice's code.
        QCOMPARE(l.TextMatrix(d1 + 2, ColCxC::Enlace), QString::number(f1));
        // The inserted line takes its document's band colour, not a colour of its own.
        QCOMPARE(l.BackColor(d1 + 2), l.BackColor(d1));
        // A document that received a line is unmarked by the posting.
        QCOMPARE(l.TextMatrix(d1, ColCxC::Marca), QStringLiteral("0"));
        QCOMPARE(l.TextMatrix(d1, ColCxC::Pagado), pagada1 ? QStringLiteral("1") : QStringLiteral("0"));
        // Gris marks a paid document; one that is still open gets Vacia.
        QCOMPARE(l.Picture(d1, ColCxC::Estado), int(pagada1 ? ImagenCxC::Gris : ImagenCxC::Vacia));
        // The earlier payment row changes its letter colour with the paid state of its document.
        QCOMPARE(l.ForeColor(d1 + 1), pagada1 ? kLetraPagado : kLetraAbierto);
        const int d2 = FilaDoc(l, f2);
        // When the amount does not reach invoice 2, that invoice stays marked, with the Marcada
        // picture.
        QCOMPARE(l.TextMatrix(d2, ColCxC::Marca), parte2.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(l.Picture(d2, ColCxC::Estado), int(parte2.isEmpty() ? ImagenCxC::Marcada : pagada2 ? ImagenCxC::Gris : ImagenCxC::Vacia));
        if (!parte2.isEmpty()) QCOMPARE(l.TextMatrix(d2 + 1, ColCxC::Haber), parte2);
        // The last row is either the new prior payment or the last row of the documents.
        const int ultima = l.Rows() - 1;
        if (sobrante > 0) {
            QCOMPARE(previo->value(0).toDouble(), sobrante);
            // The text has two spaces before the principal's code, and the check depends on that
            // spacing.
            QCOMPARE(previo->value(1).toString(),
                     QStringLiteral("Sobrante del abono  %1 con referencia 12345 en BANESCO").arg(r.principal));
            // Abono 0: the remainder is not yet applied to any document.
            QCOMPARE(previo->value(2).toInt(), 0);
            QCOMPARE(previo->value(3).toInt(), c);
            QCOMPARE(previo->value(4).toInt(), 1);
            QCOMPARE(previo->value(6).toString(), QStringLiteral("CLIENTE DE PRUEBA"));  // the receipt's "Recibimos de:"
            // The remainder is appended to the ledger as its final row.
            QVERIFY(l.EsAbonoPrevio(ultima));
            QCOMPARE(l.TextMatrix(ultima, ColCxC::Haber), TextoMonto(ACentavos(sobrante)));
            // The document column reads " Pendiente" with a leading space.
            QCOMPARE(l.TextMatrix(ultima, ColCxC::Documento), QStringLiteral(" Pendiente"));
            QCOMPARE(l.TextMatrix(ultima, ColCxC::Referencia), QStringLiteral(" 12345"));
            QCOMPARE(l.TextMatrix(ultima, ColCxC::CodigoRegistro), QString::number(r.abonoPrevio));
            QCOMPARE(l.TextMatrix(ultima, ColCxC::Descripcion), previo->value(1).toString());
        } else {
            QVERIFY(!l.EsAbonoPrevio(ultima));
        }
        // The balance is recomputed: the last row shows what the client owes now.
        QCOMPARE(l.TextMatrix(ultima, ColCxC::Saldo), TextoMonto(50000 - ACentavos(std::min(monto, 500.0)) - ACentavos(sobrante)));
        // A reload shows the same rows, amounts and balances.
        QCOMPARE(Esencial(Cargo(c, true)), Esencial(l));
    }

    // Amounts in the millions keep their cents through the ledger, the
    // posting and the remainder: an invoice paid exactly is marked paid.
    void millones_data() {
        QTest::addColumn<double>("factura");
        QTest::addColumn<double>("monto");
        QTest::addColumn<bool>("pagada");
        QTest::addColumn<QString>("debe");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QString>("sobrante");  // empty: none
        QTest::addColumn<QString>("saldo");
        QTest::newRow("6.000.000,00 exacto") << 6000000.0 << 6000000.0 << true << "6.000.000,00" << "6.000.000,00" << "" << "0,00";
        QTest::newRow("un céntimo menos") << 6000000.0 << 5999999.99 << false << "6.000.000,00" << "5.999.999,99" << "" << "0,01";
        QTest::newRow("sobrante con céntimos") << 7284.0 << 50017284.05 << true << "7.284,00" << "7.284,00" << "50.010.000,05"
                                               << "-50.010.000,05";
        QTest::newRow("123.456.789,12 exacto") << 123456789.12 << 123456789.12 << true << "123.456.789,12" << "123.456.789,12" << ""
                                               << "0,00";
        QTest::newRow("máximo") << 99999999999.99 << 99999999999.99 << true << "99.999.999.999,99" << "99.999.999.999,99" << ""
                                << "0,00";
    }
    // One exempt invoice fully selected and paid once; the cents are compared as formatted text at
    // every step.
    void millones() {
        QFETCH(double, factura);
        QFETCH(double, monto);
        QFETCH(bool, pagada);
        QFETCH(QString, debe);
        QFETCH(QString, parte);
        QFETCH(QString, sobrante);
        QFETCH(QString, saldo);
        const int c = AgregarCliente();
        const int f = FacturaExenta(c, factura, QDate(2024, 3, 1));
        LibroCuentas l = Cargo(c);
        const int d = FilaDoc(l, f);
        // The debit is checked before posting, so the ledger load itself is shown to keep the
        // cents.
        QCOMPARE(l.TextMatrix(d, ColCxC::Debe), debe);
        MarcoTodos(l);
        GuardoAbono(l, Pago(monto), kAbonoPago, c, kUsuario, kHoy);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f}).toBool(), pagada);
        // The stored line is read as a double and turned back into cents, so rounding in storage
        // would change the text.
        QCOMPARE(TextoMonto(ACentavos(Valor(P(), QStringLiteral("SELECT Monto FROM AbonosVenta WHERE Venta = ?"), {f}).toDouble())), parte);
        QCOMPARE(l.TextMatrix(d + 1, ColCxC::Haber), parte);
        const auto previo = Valor(P(), QStringLiteral("SELECT Monto FROM AbonoPrevioVenta"));
        // No prior payment reads as null and maps to an empty string, which matches the rows that
        // expect none.
        QCOMPARE(previo.isNull() ? QString() : TextoMonto(ACentavos(previo.toDouble())), sobrante);
        QCOMPARE(l.TextMatrix(l.Rows() - 1, ColCxC::Saldo), saldo);
        // Loaded twice, the ledger shows the same cents as the one the posting changed.
        const QStringList una = Esencial(Cargo(c, true));
        QCOMPARE(Esencial(Cargo(c, true)), una);
        QCOMPARE(una, Esencial(l));
    }

    // Negative, zero and huge amounts are refused before any write, by the
    // posting itself whatever the dialog let through.
    void montosRechazados_data() {
        QTest::addColumn<double>("monto");
        QTest::newRow("negativo") << -500.0;
        QTest::newRow("cero") << 0.0;
        QTest::newRow("sobre el máximo") << 100000000000.0;
        QTest::newRow("desbordado") << 9.3e16;
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity();
    }
    // Builds a posting the dialog would normally stop, calls the posting directly, and checks that
    // the tables and the ledger are unchanged.
    void montosRechazados() {
        QFETCH(double, monto);
        const int c = AgregarCliente();
        FacturaExenta(c, 400, QDate(2024, 3, 1));
        LibroCuentas l = Cargo(c);
        MarcoTodos(l);
        // The snapshots are taken before either call, so both refusals are measured against the
        // same state.
        const QStringList antes = Esencial(l);
        const qint64 abonos = Cuenta(QStringLiteral("AbonosVenta")), previos = Cuenta(QStringLiteral("AbonoPrevioVenta"));
        // The same ledger goes to GuardoAbono and then to GuardoAbonoPrevio. Each must throw
        // ErrorBD carrying kMontoAbonoInvalido.
        for (bool previo : {false, true}) {
            try {
                if (previo)
                    GuardoAbonoPrevio(l, Pago(monto), c, kUsuario, kHoy);
                else
                    GuardoAbono(l, Pago(monto), kAbonoPago, c, kUsuario, kHoy);
                // Reached only when the call returned, meaning the amount was booked.
                QFAIL("guardado");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripcion(), kMontoAbonoInvalido);
            }
        }
        // No row is kept in either table, and the selected ledger is exactly as it was.
        QCOMPARE(Cuenta(QStringLiteral("AbonosVenta")), abonos);
        QCOMPARE(Cuenta(QStringLiteral("AbonoPrevioVenta")), previos);
        QCOMPARE(Esencial(l), antes);
    }

    // An invoice and a debit note with the same Código in their own tables: the posting must split
    // the payment by kind, and the ledger must file each line under the right letter.
    void facturaYNotaConElMismoCodigo() {
        const int c = AgregarCliente();
        const int f = FacturaExenta(c, 100, QDate(2024, 3, 1));
        const int n = AgregarNotaDebito({.venta = f, .monto = 100, .exento = 10, .fecha = QDate(2024, 3, 2)});
        // The test only holds when the two codes match; the fresh scene gives both documents the
        // same first code.
        QCOMPARE(f, n);
        LibroCuentas l = Cargo(c);
        MarcoTodos(l);
        // 226 less the invoice's 100 leaves 126 for the note, which the assertions below expect in
        // full, so no remainder is left.
        AbonoEnCurso a = Pago(226);
        // The note text is stored in the debit-note line's Descrip.
        a.Nota = QStringLiteral("pago en taquilla");
        const ResultadoAbono r = GuardoAbono(l, a, kAbonoPago, c, kUsuario, kHoy);
        // One line on the invoice and one on the note.
        QCOMPARE(r.partes, 2);
        const auto pn = Fila(P(), QStringLiteral("SELECT Nota, Monto, AbonoPrincipal, Descrip FROM AbonoNotaDébitoVenta"));
        QVERIFY(pn);
        QCOMPARE(pn->value(0).toInt(), n);
        QCOMPARE(pn->value(1).toDouble(), 126.0);
        QCOMPARE(pn->value(2).toLongLong(), r.principal);
        QCOMPARE(pn->value(3).toString(), QStringLiteral("pago en taquilla"));
        // Both documents are marked paid, each in its own table.
        QVERIFY(Valor(P(), QStringLiteral("SELECT Cancelada FROM NotaDébitoVenta WHERE Código = ?"), {n}).toBool());
        QVERIFY(Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f}).toBool());
        // Each line under the document of its own kind.
        const int df = FilaDoc(l, f, "F");
        const int dn = FilaDoc(l, n, "D");
        QCOMPARE(l.TextMatrix(df + 1, ColCxC::Haber), QStringLiteral("100,00"));
        QCOMPARE(l.TextMatrix(dn + 1, ColCxC::Haber), QStringLiteral("126,00"));
        // The debit note's line shows the Nota picture.
        QCOMPARE(l.Picture(dn + 1, ColCxC::Nota), int(ImagenCxC::Nota));
        QCOMPARE(l.TextMatrix(dn, ColCxC::Pagado), QStringLiteral("1"));
    }

    // The invoice is 100 kilos at 1 with tax, so the ledger shows 116,00. The control counter is
    // set to 50 here and reads 51 after the credit note is posted.
    void notaDeCredito() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .lineas = {{.kilos = 100, .precio = 1}}});
        Ejecutar(P(), QStringLiteral("UPDATE Configuración SET NúmeroGeneralFacturaControl = 50"));
        LibroCuentas l = Cargo(c);
        QCOMPARE(l.TextMatrix(1, ColCxC::Debe), QStringLiteral("116,00"));
        // Marks the invoice, the ledger's first data row.
        AlternoMarca(l, 1);
        AbonoEnCurso a = Pago(100, QStringLiteral("15"), QStringLiteral("51"), kMedioNotaCredito);
        // A base of 100 taxed at 16 % is 116; with 10 exempt the note totals 126, more than the
        // 116 the invoice owes.
        a.ElMontoExento = D(10);
        // The tax rate comes from the selection summary, as the dialog would take it.
        a.ElPorcImpuesto = ResumoSeleccion(l).tasa;
        QCOMPARE(a.ElPorcImpuesto, 0.16);
        const ResultadoAbono r = GuardoAbono(l, a, kAbonoNotaCredito, c, kUsuario, kHoy);

        const auto nc = Fila(P(), QStringLiteral("SELECT Código, Usuario, Venta, Fecha, Número, Control, Observación, Monto, MontoExcento, "
                                                 "MontoEnLetrasNota, FechaComprobante, FechaComprobanteLibro FROM NotaCréditoVenta"));
        QVERIFY(nc);
        QCOMPARE(nc->value(0).toLongLong(), r.notaCredito);
        QCOMPARE(nc->value(2).toInt(), f);
        QCOMPARE(nc->value(4).toString(), QStringLiteral("15"));
        QCOMPARE(nc->value(5).toString(), QStringLiteral("51"));
        // Observación and MontoEnLetrasNota are stored as "-".
        QCOMPARE(nc->value(6).toString(), QStringLiteral("-"));
        QCOMPARE(nc->value(7).toDouble(), 100.0);
        QCOMPARE(nc->value(8).toDouble(), 10.0);
        QCOMPARE(nc->value(9).toString(), QStringLiteral("-"));
        // FechaComprobante is stored as this fixed value, not kHoy.
        QCOMPARE(nc->value(10).toString(), QStringLiteral("2000-01-01"));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT NúmeroGeneralFacturaControl FROM Configuración")).toInt(), 51);
        // 126 spread: 116 on the invoice, 10 left as a prior payment.
        const auto parte = Fila(P(), QStringLiteral("SELECT Monto, Cheque, Banco, CódigoExterno, TipoMecanismo FROM AbonosVenta"));
        QCOMPARE(parte->value(0).toDouble(), 116.0);
        // The line's Cheque is the note number with an "NC: " prefix, and its Banco is
        // "Descuento".
        QCOMPARE(parte->value(1).toString(), QStringLiteral("NC: 15"));
        QCOMPARE(parte->value(2).toString(), QStringLiteral("Descuento"));
        // CódigoExterno links the invoice line and the prior payment to the credit note's Código.
        QCOMPARE(parte->value(3).toLongLong(), r.notaCredito);
        QCOMPARE(parte->value(4).toInt(), kMedioNotaCredito);
        const auto previo = Fila(P(), QStringLiteral("SELECT Monto, Descripción, CódigoExterno FROM AbonoPrevioVenta"));
        QCOMPARE(previo->value(0).toDouble(), 10.0);
        QCOMPARE(previo->value(1).toString(), QStringLiteral("Nota de crédito 15 por descuento."));
        QCOMPARE(previo->value(2).toLongLong(), r.notaCredito);
        // Row 2, the line under the invoice, and row 3 both show the note's reference and its code
        // in Externo.
        QCOMPARE(l.TextMatrix(2, ColCxC::Referencia), QStringLiteral("   NC: 15"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Banco), QStringLiteral(" Descuento"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Externo), QString::number(r.notaCredito));
        QCOMPARE(l.TextMatrix(3, ColCxC::Referencia), QStringLiteral("   NC: 15"));
        QCOMPARE(l.TextMatrix(3, ColCxC::Externo), QString::number(r.notaCredito));
    }

    // A credit note spreads its base with the invoice's tax on it, worked in
    // whole cents: at 9 % a base of 2,50 carries 0,225 of tax, 0,23.
    void notaDeCreditoImpuestoEnCentavos_data() {
        QTest::addColumn<int>("alicuota");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<qint64>("parte");
        QTest::newRow("9 % de 2,50") << 9 << qint64(2'50) << qint64(2'73);
        QTest::newRow("9 % de 4,50") << 9 << qint64(4'50) << qint64(4'91);
        QTest::newRow("31 % de 1,50") << 31 << qint64(1'50) << qint64(1'97);
        QTest::newRow("16 % de 100,00") << 16 << qint64(100'00) << qint64(116'00);
        QTest::newRow("16 % de 0,01") << 16 << qint64(1) << qint64(1);
    }
    // Posts a credit note whose base is given in exact cents and reads back the single invoice
    // line in cents.
    void notaDeCreditoImpuestoEnCentavos() {
        QFETCH(int, alicuota);
        QFETCH(qint64, base);
        QFETCH(qint64, parte);
        const int c = AgregarCliente();
        // An invoice at the row's tax rate; the summary's rate must come back as alicuota / 100.
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .alicuota = alicuota});
        LibroCuentas l = Cargo(c);
        AlternoMarca(l, 1);
        // Pago(0) only fills the other fields; the amount is then set directly in cents, with no
        // double conversion.
        AbonoEnCurso a = Pago(0, QStringLiteral("15"), QStringLiteral("51"), kMedioNotaCredito);
        a.ElMonto = Dinero::EnCentavos(base);
        a.ElPorcImpuesto = ResumoSeleccion(l).tasa;
        QCOMPARE(a.ElPorcImpuesto, alicuota / 100.0);
        GuardoAbono(l, a, kAbonoNotaCredito, c, kUsuario, kHoy);
        // The whole taxed amount lands on the invoice, and no prior payment is written.
        QCOMPARE(ACentavos(Valor(P(), QStringLiteral("SELECT Monto FROM AbonosVenta")).toDouble()), parte);
        QCOMPARE(Cuenta(QStringLiteral("AbonoPrevioVenta")), 0);
    }

    // Two ledgers read one invoice; one books a retention, then the other,
    // still showing none, books a retention of the same kind or of another:
    // each refused naming the invoice, what was paid on it and its new
    // retention, and the first retention's records stay alone. Taken as
    // stored now, a retention of another kind is booked.
    void retencionDosLibros_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("clase");
        QTest::newRow("IVA") << int(kAbonoRetencionIVA) << "de IVA";
        QTest::newRow("ISLR") << int(kAbonoRetencionISLR) << "de ISLR";
        QTest::newRow("municipal") << int(kAbonoRetencionMunicipal) << "municipales";
    }
    // Two ledgers loaded before any retention; the first books one, and the second, now stale,
    // tries to.
    void retencionDosLibros() {
        QFETCH(int, tipo);
        QFETCH(QString, clase);
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 77});
        // Both ledgers are loaded before any write, so they hold the same copy of invoice 77.
        LibroCuentas uno = Cargo(c), otro = Cargo(c);
        AlternoMarca(uno, 1);
        AlternoMarca(otro, 1);
        // Builds a retention of kind t with its number prefixed by kind. All fields for IVA and
        // ISLR are filled whatever the kind, and the comprobante keeps the attempts apart.
        auto retencion = [&](int t, const QString& comprobante) {
            const QString numero = t == kAbonoRetencionIVA    ? QStringLiteral("CR: ") + comprobante
                                   : t == kAbonoRetencionISLR ? QStringLiteral("Ret ISLR: ") + comprobante
                                                              : QStringLiteral("Ret Municipal: ") + comprobante;
            AbonoEnCurso a = Pago(10, numero, QStringLiteral("B"), kMedioRetencion);
            a.ElTipo = t;
            a.ElPorcRetIVA = 75;
            a.ElConceptoISLR = 4;
            a.ElPorcRetISLR = 1;
            a.LaBaseISLR = D(1000);
            a.ElMontoISLR = D(10);
            a.ElCompISLR = comprobante;
            return a;
        };
        // The first ledger's retention; it leaves 10,00 paid and one retention of this kind on the
        // invoice.
        GuardoAbono(uno, retencion(tipo, QStringLiteral("111")), tipo, c, kUsuario, kHoy);
        // A snapshot of the four tables a retention can touch.
        auto foto = [] {
            return FotoPrincipal({QStringLiteral("AbonosVenta"), QStringLiteral("RetenciónISLRVenta"), QStringLiteral("AbonoPrevioVenta"),
                                  QStringLiteral("Ventas")});
        };
        const QStringList antes = foto();
        // Municipal pairs with IVA and the other two pair with municipal, so otroTipo never equals
        // tipo.
        const int otroTipo = tipo == kAbonoRetencionMunicipal ? int(kAbonoRetencionIVA) : int(kAbonoRetencionMunicipal);
        // Both a retention of the same kind and one of another kind are refused from the stale
        // ledger.
        for (const int t : {tipo, otroTipo}) {
            try {
                GuardoAbono(otro, retencion(t, QStringLiteral("222")), t, c, kUsuario, kHoy);
                QFAIL("a retention from the stale ledger was booked");
            } catch (const Comparacion::RegistroModificado& e) {
                QCOMPARE(e.Descripcion(), QStringLiteral("La factura 000077 fue modificada desde otra estación: cambiaron lo abonado (ahora "
                                                         "10,00) y sus retenciones %1 (ahora 1). No se guardó nada.")
                                              .arg(clase));
            }
            // After each refusal the four tables match the snapshot taken after the first
            // retention.
            QCOMPARE(foto(), antes);
        }
        // The invoice as stored now taken: the retention of another kind is booked.
        Retomo(otro, c);
        const ResultadoAbono r = GuardoAbono(otro, retencion(otroTipo, QStringLiteral("333")), otroTipo, c, kUsuario, kHoy);
        // The invoice then holds two lines: the first ledger's retention and this one.
        QCOMPARE(r.partes, 1);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonosVenta WHERE Venta = ?"), {f}).toInt(), 2);
    }

    // An IVA retention and then an ISLR retention on one invoice through one ledger, without
    // reloading in between.
    void retenciones() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        LibroCuentas l = Cargo(c);
        AlternoMarca(l, 1);
        // The full reference goes to the line's Cheque, while the sale's Comprobante gets it
        // without the "CR: " prefix.
        AbonoEnCurso iva = Pago(120, QStringLiteral("CR: 2024-03-00000077"), QStringLiteral("Ret IVA   75%"), kMedioRetencion);
        iva.ElPorcRetIVA = 75;
        // LaFechaRegistro is stored as FechaComprobante and LaFechaDocumento as
        // FechaComprobanteLibro.
        iva.LaFechaRegistro = QDate(2024, 3, 4);
        iva.LaFechaDocumento = QDate(2024, 3, 3);
        GuardoAbono(l, iva, kAbonoRetencionIVA, c, kUsuario, kHoy);
        const auto v = Fila(P(), QStringLiteral("SELECT IVARetenido, PorcRetIVA, FechaComprobante, FechaComprobanteLibro, Comprobante "
                                                "FROM Ventas WHERE Código = ?"),
                            {f});
        QVERIFY(v->value(0).toBool());
        QCOMPARE(v->value(1).toInt(), 75);
        QCOMPARE(v->value(2).toString(), QStringLiteral("2024-03-04"));
        QCOMPARE(v->value(3).toString(), QStringLiteral("2024-03-03"));
        QCOMPARE(v->value(4).toString(), QStringLiteral("2024-03-00000077"));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Cheque FROM AbonosVenta")).toString(), QStringLiteral("CR: 2024-03-00000077"));
        // The ledger now counts one IVA retention on the invoice.
        AlternoMarca(l, 1);
        QCOMPARE(ResumoSeleccion(l).retencionesIVA, 1);

        AbonoEnCurso islr = Pago(30, QStringLiteral("Ret ISLR: 881"), QStringLiteral("3%"), kMedioRetencion);
        islr.ElConceptoISLR = 4;
        islr.ElPorcRetISLR = 3;
        islr.LaBaseISLR = D(1000);
        // A negative subtrahend is stored as its absolute value, 2,50.
        islr.ElSustraendo = D(-2.5);
        islr.ElMontoISLR = D(30);
        // The quote in the number is stored unchanged in Número.
        islr.ElCompISLR = QStringLiteral("881'x");
        islr.LaFechaDocumento = QDate(2024, 3, 2);
        GuardoAbono(l, islr, kAbonoRetencionISLR, c, kUsuario, kHoy);
        // One ISLR row per ISLR retention, tied to the invoice through Factura.
        const auto rows = Filas(P(), QStringLiteral("SELECT Concepto, TipoDocumento, Fecha, Factura, Porcentaje, BaseImponible, Sustraendo, "
                                                    "TOTAL, Moneda, Número FROM RetenciónISLRVenta"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toInt(), 4);
        QCOMPARE(rows[0].value(1).toInt(), 1);
        QCOMPARE(rows[0].value(2).toString(), QStringLiteral("2024-03-02"));
        QCOMPARE(rows[0].value(3).toInt(), f);
        QCOMPARE(rows[0].value(5).toDouble(), 1000.0);
        QCOMPARE(rows[0].value(6).toDouble(), 2.5);
        QCOMPARE(rows[0].value(8).toInt(), 2);
        QCOMPARE(rows[0].value(9).toString(), QStringLiteral("881'x"));
        AlternoMarca(l, 1);
        QCOMPARE(ResumoSeleccion(l).retencionesISLR, 1);
    }

    // A failure anywhere before the commit leaves nothing of the posting.
    void fallaDeshaceTodo_data() {
        QTest::addColumn<QString>("tabla");
        QTest::newRow("segunda parte") << "AbonosVenta";
        QTest::newRow("parte de la nota de débito") << "AbonoNotaDébitoVenta";
        QTest::newRow("sobrante") << "AbonoPrevioVenta";
        QTest::newRow("documento pagado") << "NotaDébitoVenta";
    }
    // An invoice with a debit note, and a second invoice, all selected. The sobrante row relies on
    // 5000 exceeding what the three documents owe, so a prior payment is attempted.
    void fallaDeshaceTodo() {
        QFETCH(QString, tabla);
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        AgregarNotaDebito({.venta = f, .monto = 100, .fecha = QDate(2024, 3, 2)});
        // Only its presence matters: it gives the payment a second invoice line to write.
        const int f2 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 3)});
        Q_UNUSED(f2);
        LibroCuentas l = Cargo(c);
        MarcoTodos(l);
        const QStringList antes = Textos(l);
        // On AbonosVenta, the failure fires only for a sale other than f, so the first line is
        // inserted before the posting fails. On NotaDébitoVenta, it fires on the update that marks
        // the note paid.
        const QString disparador = tabla == QLatin1String("AbonosVenta")
                                       ? InyectarFalla(RutaDe(BD::Principal), tabla, QStringLiteral("INSERT"), QStringLiteral("NEW.Venta <> %1").arg(f))
                                   : tabla == QStringLiteral("NotaDébitoVenta")
                                       ? InyectarFalla(RutaDe(BD::Principal), tabla, QStringLiteral("UPDATE"))
                                       : InyectarFalla(RutaDe(BD::Principal), tabla);
        const AbonoEnCurso a = Pago(5000);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GuardoAbono(l, a, kAbonoPago, c, kUsuario, kHoy));
        // The failed posting leaves every text, picture and colour of the ledger as it was.
        QCOMPARE(Textos(l), antes);
        // Every count is zero, including the line that was inserted before the failure, so the
        // whole transaction is undone.
        QCOMPARE(Cuenta(QStringLiteral("AbonosVenta")), 0);
        QCOMPARE(Cuenta(QStringLiteral("AbonoNotaDébitoVenta")), 0);
        QCOMPARE(Cuenta(QStringLiteral("AbonoPrevioVenta")), 0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM Ventas WHERE Cancelada <> 0")).toInt(), 0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM NotaDébitoVenta WHERE Cancelada <> 0")).toInt(), 0);
        QuitarFalla(RutaDe(BD::Principal), disparador);
    }

    // A credit note whose invoice line fails to insert: neither the note nor the advance of the
    // control counter survives.
    void fallaDeLaNotaDeCredito() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        LibroCuentas l = Cargo(c);
        AlternoMarca(l, 1);
        const QStringList antes = Textos(l);
        // Every insert into AbonosVenta fails, so the note row is written before the failing step.
        InyectarFalla(RutaDe(BD::Principal), QStringLiteral("AbonosVenta"));
        AbonoEnCurso a = Pago(100, QStringLiteral("15"), QStringLiteral("51"), kMedioNotaCredito);
        a.ElPorcImpuesto = 0.16;
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GuardoAbono(l, a, kAbonoNotaCredito, c, kUsuario, kHoy));
        QCOMPARE(Textos(l), antes);
        QCOMPARE(Cuenta(QStringLiteral("NotaCréditoVenta")), 0);
        // The counter keeps the scene's starting value of 1.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT NúmeroGeneralFacturaControl FROM Configuración")).toInt(), 1);
    }

    // A prior payment recorded with no document selected: one row written, one ledger row
    // appended, and a reload that places it with its running balance.
    void abonoPrevio() {
        const int c = AgregarCliente();
        FacturaExenta(c, 100, QDate(2024, 3, 1));
        LibroCuentas l = Cargo(c);
        const int filas = l.Rows();
        AbonoEnCurso a = Pago(500, QStringLiteral("12345"), QStringLiteral("B"), 1);
        a.Nota = QStringLiteral("x");
        // Returns the new row's Código, which the description embeds.
        const qint64 codigo = GuardoAbonoPrevio(l, a, c, kUsuario, kHoy);
        const auto r = Fila(P(), QStringLiteral("SELECT Cliente, Abono, Fecha, Monto, Descripción, TipoMecanismo, Concepto, Usuario, "
                                                "MontoDollar, CódigoExterno FROM AbonoPrevioVenta WHERE Código = ?"),
                            {codigo});
        QCOMPARE(r->value(0).toInt(), c);
        QCOMPARE(r->value(1).toInt(), 0);
        QCOMPARE(r->value(2).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(r->value(3).toDouble(), 500.0);
        // The text has two spaces before the code, and the Nota is appended after a space and a
        // carriage return.
        QCOMPARE(r->value(4).toString(), QStringLiteral("Registro del abono  %1 con referencia 12345 en B \rx").arg(codigo));
        QCOMPARE(r->value(5).toInt(), 1);
        QCOMPARE(r->value(7).toInt(), kUsuario);
        QVERIFY(r->value(9).isNull());
        // The client's name goes with it, for the receipt's "Recibimos de:".
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Nombre FROM AbonoPrevioVenta WHERE Código = ?"), {codigo}).toString(),
                 QStringLiteral("CLIENTE DE PRUEBA"));
        // Exactly one row is appended.
        QCOMPARE(l.Rows(), filas + 1);
        const int f = l.Rows() - 1;
        QCOMPARE(l.TextMatrix(f, ColCxC::Haber), QStringLiteral("500,00"));
        QCOMPARE(l.TextMatrix(f, ColCxC::Documento), QStringLiteral(" Pendiente"));
        QCOMPARE(l.TextMatrix(f, ColCxC::Referencia), QStringLiteral(" 12345"));
        QCOMPARE(l.TextMatrix(f, ColCxC::Banco), QStringLiteral(" B"));
        QCOMPARE(l.TextMatrix(f, ColCxC::Medio), QStringLiteral("Cheque"));
        // In the live ledger the appended row has an empty balance; after a reload it shows one.
        QCOMPARE(l.TextMatrix(f, ColCxC::Saldo), QString());
        QCOMPARE(l.TextMatrix(f, ColCxC::Descripcion), r->value(4).toString());
        QCOMPARE(l.Picture(f, ColCxC::Nota), int(ImagenCxC::Nota));
        QCOMPARE(l.Picture(f, ColCxC::Estado), int(ImagenCxC::Flecha));
        QCOMPARE(l.Picture(f, ColCxC::Imprimir), int(ImagenCxC::Impresora));
        QCOMPARE(l.Picture(f, ColCxC::Hoy), int(ImagenCxC::CruzHoy));
        // The next one takes the other band.
        GuardoAbonoPrevio(l, Pago(0.01), c, kUsuario, kHoy);
        // Consecutive prior payments alternate band colours.
        QVERIFY(l.BackColor(f) != l.BackColor(f + 1));
        QCOMPARE(l.TextMatrix(f + 1, ColCxC::Haber), QStringLiteral("0,01"));
        // After a reload it comes back with its balance.
        const LibroCuentas otra = Cargo(c);
        QCOMPARE(otra.TextMatrix(2, ColCxC::CodigoRegistro), QString::number(codigo));
        // This is the running balance: 100 owed less 500 paid gives -400,00 on the first prior
        // payment's row, which follows the invoice.
        QCOMPARE(otra.TextMatrix(2, ColCxC::Saldo), QStringLiteral("-400,00"));
        QCOMPARE(otra.TextMatrix(2, ColCxC::Referencia), QStringLiteral(" 12345"));

        // From here on, every UPDATE of AbonoPrevioVenta fails.
        InyectarFalla(RutaDe(BD::Principal), QStringLiteral("AbonoPrevioVenta"), QStringLiteral("UPDATE"));
        const QStringList antes = Textos(l);
        // The same 500 payment, recorded again, throws. The count staying at 2 shows nothing of
        // the third is kept, and the ledger is untouched.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GuardoAbonoPrevio(l, a, c, kUsuario, kHoy));
        QCOMPARE(Textos(l), antes);
        QCOMPARE(Cuenta(QStringLiteral("AbonoPrevioVenta")), 2);
    }

    // Two ledgers read the same open invoice of 1.000,00; meanwhile the
    // files change under the second (the first ledger pays the invoice, it
    // is annulled, or 400,00 are paid elsewhere). The second ledger's payment
    // of 1.000,00 is refused with its message, nothing written. Paid in part
    // elsewhere, the invoice taken as stored now takes what it still owes and
    // the rest is a pending prior payment.
    void dosLibros_data() {
        QTest::addColumn<QString>("otraEstacion");
        QTest::addColumn<QString>("mensaje");  // empty: the annulled or paid-off document's own
        QTest::addColumn<double>("parte");     // the posting's line once taken as stored (0: none)
        QTest::addColumn<double>("sobrante");  // its pending prior payment
        QTest::newRow("pagada por el otro libro") << "pago" << "" << 0.0 << 0.0;
        QTest::newRow("anulada") << "anulación" << "" << 0.0 << 0.0;
        QTest::newRow("cancelada por otro programa") << "cancelación" << "" << 0.0 << 0.0;
        QTest::newRow("abono parcial en otra estación")
            << "parcial" << "fue modificada desde otra estación: cambió lo abonado (ahora 400,00). No se guardó nada." << 600.0 << 400.0;
    }
    // Two ledgers read one invoice of 1.000,00; the change made elsewhere is applied after both
    // loads and before the second posting.
    void dosLibros() {
        QFETCH(QString, otraEstacion);
        QFETCH(QString, mensaje);
        QFETCH(double, parte);
        QFETCH(double, sobrante);
        const int c = AgregarCliente();
        const int f = FacturaExenta(c, 1000, QDate(2024, 3, 1));
        LibroCuentas uno = Cargo(c), otro = Cargo(c);
        MarcoTodos(uno);
        MarcoTodos(otro);
        // pago books through the first ledger, anulación and cancelación set the stored flags
        // directly, and parcial adds a 400 payment.
        if (otraEstacion == QLatin1String("pago"))
            GuardoAbono(uno, Pago(1000), kAbonoPago, c, kUsuario, kHoy);
        else if (otraEstacion == QStringLiteral("anulación"))
            Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = ?"), {f});
        else if (otraEstacion == QStringLiteral("cancelación"))
            Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Cancelada = 1 WHERE Código = ?"), {f});
        else
            AgregarAbono({.venta = f, .monto = 400, .fecha = kHoy});
        const QStringList antesLibro = Textos(otro);
        const auto antes = Filas(P(), QStringLiteral("SELECT Código, Monto FROM AbonosVenta ORDER BY Código"));
        const QVariant canceladaAntes = Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f});

        // Named as the ledger shows it: the invoice's number.
        const QString numero = Valor(P(), QStringLiteral("SELECT Factura FROM Ventas WHERE Código = ?"), {f}).toString();
        // The invoice number padded to six digits with zeros, as the messages name it: 77 becomes
        // 000077.
        const QString nombre = QStringLiteral("La factura ") + numero.rightJustified(6, QLatin1Char('0'));
        try {
            GuardoAbono(otro, Pago(1000, QStringLiteral("777")), kAbonoPago, c, kUsuario, kHoy);
            QFAIL("the second posting was booked");
        } catch (const ErrorBD& e) {
            // An empty mensaje expects the generic message for a document that can no longer take
            // payments; otherwise the name is followed by the row's own text.
            QCOMPARE(e.Descripcion(), mensaje.isEmpty() ? MensajeCuentaCambiada::Documento(nombre) : nombre + QLatin1Char(' ') + mensaje);
        }
        // The files hold exactly the first change; the stale ledger is untouched.
        const auto despues = Filas(P(), QStringLiteral("SELECT Código, Monto FROM AbonosVenta ORDER BY Código"));
        QCOMPARE(despues.size(), antes.size());
        QCOMPARE(Cuenta(QStringLiteral("AbonoPrevioVenta")), 0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f}), canceladaAntes);
        QCOMPARE(Textos(otro), antesLibro);
        // Only the partial row goes on to retake the invoice.
        if (parte == 0) return;

        Retomo(otro, c);
        // After Retomo the invoice owes 600, so the 1000 splits into a 600 line and a 400 prior
        // payment.
        const ResultadoAbono r = GuardoAbono(otro, Pago(1000, QStringLiteral("777")), kAbonoPago, c, kUsuario, kHoy);
        QCOMPARE(r.partes, 1);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Monto FROM AbonosVenta WHERE Cheque = '777'")).toDouble(), parte);
        // The 400 paid elsewhere and the 600 line bring the invoice to exactly 1000, which marks
        // it paid.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT sum(Monto) FROM AbonosVenta WHERE Venta = ?"), {f}).toDouble(), 1000.0);
        QVERIFY(Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f}).toBool());
        const auto previo = Fila(P(), QStringLiteral("SELECT Monto, Abono FROM AbonoPrevioVenta"));
        QVERIFY(previo.has_value());
        QCOMPARE(previo->value(0).toDouble(), sobrante);
        QCOMPARE(previo->value(1).toInt(), 0);
    }

    // Three open invoices of 100,00 read in one ledger; meanwhile the middle
    // one changes elsewhere and the others receive payments of another
    // client's invoice with the same amounts. The posting of 300,00 checks
    // each selected document against its own stored state: one annulled or
    // paid off refuses it; one paid in part refuses it until taken as stored.
    void variosDocumentosCambiados_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("rechazado");
        QTest::addColumn<QList<double>>("partes");  // the payment lines of the three invoices
        QTest::newRow("la del medio anulada") << "anulada" << true << QList<double>{};
        QTest::newRow("la del medio cancelada") << "cancelada" << true << QList<double>{};
        QTest::newRow("40,00 abonados a la del medio") << "parcial" << false << QList<double>{100, 60, 100};
    }
    void variosDocumentosCambiados() {
        QFETCH(QString, cambio);
        QFETCH(bool, rechazado);
        QFETCH(QList<double>, partes);
        const int c = AgregarCliente();
        const int otroCliente = AgregarCliente();
        const int f1 = FacturaExenta(c, 100, QDate(2024, 3, 1));
        const int f2 = FacturaExenta(c, 100, QDate(2024, 3, 2));
        const int f3 = FacturaExenta(c, 100, QDate(2024, 3, 3));
        const int ajena = FacturaExenta(otroCliente, 100, QDate(2024, 3, 1));
        // The ledger is loaded before both the other client's payment and the change to the middle
        // invoice.
        LibroCuentas l = Cargo(c);
        MarcoTodos(l);
        AgregarAbono({.venta = ajena, .monto = 30, .fecha = kHoy});
        if (cambio == QLatin1String("anulada")) Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = ?"), {f2});
        else if (cambio == QLatin1String("cancelada")) Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Cancelada = 1 WHERE Código = ?"), {f2});
        else AgregarAbono({.venta = f2, .monto = 40, .fecha = kHoy});
        const qint64 abonosAntes = Cuenta(QStringLiteral("AbonosVenta"));
        if (rechazado) {
            // An annulled or cancelled document refuses with CuentaCambiada, while a partial
            // payment elsewhere refuses with RegistroModificado.
            QVERIFY_THROWS_EXCEPTION(CuentaCambiada, GuardoAbono(l, Pago(300, QStringLiteral("777")), kAbonoPago, c, kUsuario, kHoy));
            QCOMPARE(Cuenta(QStringLiteral("AbonosVenta")), abonosAntes);
            // The untouched first and third invoices are not marked paid, so no part of the
            // refused posting was kept.
            QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM Ventas WHERE Cancelada <> 0 AND Código IN (?, ?)"), {f1, f3}).toInt(), 0);
            return;
        }
        // Paid in part elsewhere: refused naming it, nothing written; taken as
        // stored now, each invoice receives what it still owes.
        QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado,
                                 GuardoAbono(l, Pago(300, QStringLiteral("777")), kAbonoPago, c, kUsuario, kHoy));
        QCOMPARE(Cuenta(QStringLiteral("AbonosVenta")), abonosAntes);
        // Retaking gives the middle invoice its remaining 60 of debt.
        Retomo(l, c);
        const ResultadoAbono r = GuardoAbono(l, Pago(300, QStringLiteral("777")), kAbonoPago, c, kUsuario, kHoy);
        QCOMPARE(r.partes, 3);
        const QList<int> facturas{f1, f2, f3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Valor(P(), QStringLiteral("SELECT Monto FROM AbonosVenta WHERE Cheque = '777' AND Venta = ?"), {facturas[i]}).toDouble(),
                     partes[i]);
            QVERIFY(Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {facturas[i]}).toBool());
        }
        // 300 less the 260 spread leaves 40 as a prior payment.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Monto FROM AbonoPrevioVenta")).toDouble(), 40.0);
    }

    // Each write of the receivables on a record the ledger showed, with that
    // record changed by another station between the ledger's read and the
    // write: refused naming the record and what changed, the file row for
    // row as it was; once the record as stored now is taken, the same write
    // books it. %1 in the change is the document's code (the client's for
    // the CNA condition).
    void escriturasComparadas_data() {
        QTest::addColumn<QString>("escritura");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("escrito");  // one row once the write is made (%1 as in the change)
        QTest::newRow("abono de una factura") << "pago factura" << "UPDATE Ventas SET Fecha = '2024-03-02' WHERE Código = %1"
                                              << "La factura 000077 fue modificada desde otra estación: cambió su fecha (ahora 02/03/2024). "
                                                 "No se guardó nada."
                                              << "SELECT count(*) FROM AbonosVenta WHERE Venta = %1 AND Cheque = 'CR: 2024030001'";
        QTest::newRow("abono de una nota de débito") << "pago nota" << "UPDATE NotaDébitoVenta SET Número = '46' WHERE Código = %1"
                                                     << "La nota de débito 000045 fue modificada desde otra estación: cambió su número. "
                                                        "No se guardó nada."
                                                     << "SELECT count(*) FROM AbonoNotaDébitoVenta WHERE Nota = %1";
        QTest::newRow("retención de IVA") << "retención IVA" << "UPDATE Ventas SET Control = 901 WHERE Código = %1"
                                          << "La factura 000077 fue modificada desde otra estación: cambió su número de control. "
                                             "No se guardó nada."
                                          << "SELECT count(*) FROM Ventas WHERE Código = %1 AND IVARetenido = 1 AND Comprobante = '2024030001'";
        QTest::newRow("retención de ISLR") << "retención ISLR" << "UPDATE Ventas SET Fecha = '2024-02-27', Control = 902 WHERE Código = %1"
                                           << "La factura 000077 fue modificada desde otra estación: cambiaron su número de control y su "
                                              "fecha (ahora 27/02/2024). No se guardó nada."
                                           << "SELECT count(*) FROM RetenciónISLRVenta WHERE Factura = %1 AND Número = '333'";
        QTest::newRow("nota de crédito") << "nota de crédito" << "UPDATE Ventas SET Factura = 78 WHERE Código = %1"
                                         << "La factura 000077 fue modificada desde otra estación: cambió su número. No se guardó nada."
                                         << "SELECT count(*) FROM NotaCréditoVenta WHERE Venta = %1 AND Número = '15'";
        QTest::newRow("asignación de un abono previo") << "asignación" << "UPDATE Ventas SET Fecha = '2024-02-28' WHERE Código = %1"
                                                       << "La factura 000077 fue modificada desde otra estación: cambió su fecha (ahora "
                                                          "28/02/2024). No se guardó nada."
                                                       << "SELECT count(*) FROM AbonosVenta WHERE Venta = %1 AND TipoMecanismo = 10";
        QTest::newRow("condición CNA") << "CNA" << "UPDATE Clientes SET Inactivo = 1 WHERE Código = %1"
                                       << "El cliente %1 fue modificado desde otra estación: cambió su marca de inactivo (ahora 1)."
                                       << "SELECT count(*) FROM Clientes WHERE Código = %1 AND Inactivo = 0";
    }
    // Builds the ledger, the assignment proposal and the CNA copy, lets another station change the
    // record, and expects a refusal that leaves all nine tables and the ledger unchanged.
    void escriturasComparadas() {
        QFETCH(QString, escritura);
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        QFETCH(QString, escrito);
        const int c = AgregarCliente();
        // Invoice 77, one line of 100 kilos at 1.
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 77, .lineas = {{.kilos = 100, .precio = 1}}});
        // A debit note numbered 45 on that invoice, for the "pago nota" row.
        const int n = AgregarNotaDebito({.venta = f, .monto = 50, .fecha = QDate(2024, 3, 2), .numero = QStringLiteral("45")});
        // A prior payment of 30, used by the assignment row.
        AgregarAbonoPrevio(c, 30, QDate(2024, 3, 3));
        LibroCuentas l = Cargo(c);
        const bool deNota = escritura == QStringLiteral("pago nota");
        // Only the document the write targets is marked: the note for "pago nota", the invoice
        // otherwise.
        AlternoMarca(l, FilaDoc(l, deNota ? n : f, deNota ? "D" : "F"));
        int filaPrevio = 0;
        // Finds the ledger row of the prior payment; the scene has only one.
        for (int r = 1; r < l.Rows(); ++r)
            if (l.EsAbonoPrevio(r)) filaPrevio = r;
        // The assignment proposal is computed now, from the ledger as loaded, before the change
        // made elsewhere.
        PropuestaAsignacion propuesta = MontoAsignacion(l, filaPrevio);

        // One payment set up for every kind. Its type follows the row, and pago stands for the
        // rows that do not use it.
        AbonoEnCurso a = Pago(10, QStringLiteral("CR: 2024030001"), QStringLiteral("B"), kMedioRetencion);
        a.ElTipo = escritura == QStringLiteral("retención IVA")    ? kAbonoRetencionIVA
                   : escritura == QStringLiteral("retención ISLR") ? kAbonoRetencionISLR
                   : escritura == QStringLiteral("nota de crédito") ? kAbonoNotaCredito
                                                                   : kAbonoPago;
        a.ElPorcRetIVA = 75;
        a.ElConceptoISLR = 4;
        a.ElPorcRetISLR = 1;
        a.LaBaseISLR = D(100);
        a.ElMontoISLR = D(10);
        a.ElCompISLR = QStringLiteral("333");
        // A credit note carries its own number, control and medium, and takes the selection's tax
        // rate.
        if (a.ElTipo == kAbonoNotaCredito) {
            a.ElNumero = QStringLiteral("15");
            a.ElBanco = QStringLiteral("51");
            a.ElMedio = kMedioNotaCredito;
            a.ElPorcImpuesto = ResumoSeleccion(l).tasa;
        }
        // The copy of the client's CNA condition the write compares against; the write asks to set
        // its opposite.
        bool cnaLeido = false;
        const qint64 previo = l.Clave(filaPrevio, ColCxC::CodigoRegistro);
        // The write as the window calls it, with its copy of the record.
        auto escribo = [&] {
            if (escritura == QStringLiteral("CNA"))
                FijoCondicionCNA(c, cnaLeido, !cnaLeido);
            else if (escritura == QStringLiteral("asignación"))
                AsignoAbonoPrevio({c, static_cast<std::int32_t>(previo), Dinero::EnCentavos(propuesta.resta),
                                   l.TextMatrix(filaPrevio, ColCxC::Descripcion), Dinero::EnCentavos(l.Monto(filaPrevio, ColCxC::Haber))},
                                  propuesta.filas, kUsuario, kHoy);
            else
                GuardoAbono(l, a, a.ElTipo, c, kUsuario, kHoy);
        };

        // The code each row's change and check refer to: the client for CNA, the note for "pago
        // nota", the invoice otherwise.
        const int registro = escritura == QStringLiteral("CNA") ? c : deNota ? n : f;
        // The change is applied after every copy above was read, so each write works from a stale
        // copy.
        OtraEstacion(RutaDe(BD::Principal), {cambio.arg(registro)});
        const QStringList tablas{QStringLiteral("Ventas"),           QStringLiteral("NotaDébitoVenta"),    QStringLiteral("NotaCréditoVenta"),
                                 QStringLiteral("AbonosVenta"),      QStringLiteral("AbonoNotaDébitoVenta"), QStringLiteral("AbonoPrevioVenta"),
                                 QStringLiteral("RetenciónISLRVenta"), QStringLiteral("Clientes"),         QStringLiteral("Configuración")};
        // The tables each of these writes can touch, including the Configuración counter the
        // credit note advances.
        const QStringList antes = FotoPrincipal(tablas);
        const QStringList libroAntes = Textos(l);
        try {
            escribo();
            QFAIL("the write over a record changed elsewhere was made");
        } catch (const ErrorBD& e) {
            // Only the CNA message needs the client's code filled in.
            const QString nombrado = escritura == QStringLiteral("CNA") ? mensaje.arg(c) : mensaje;
            // The message only has to contain the expected text.
            QVERIFY2(e.Descripcion().contains(nombrado), qPrintable(e.Descripcion()));
        }
        // A refused write leaves every table and the ledger exactly as they were.
        QCOMPARE(FotoPrincipal(tablas), antes);
        QCOMPARE(Textos(l), libroAntes);

        // The record as stored now taken as the copy: the same write books it.
        if (escritura == QStringLiteral("CNA"))
            cnaLeido = *CondicionCNA(c);
        else if (escritura == QStringLiteral("asignación"))
            propuesta.filas = ReleoAsignacion({{c, static_cast<std::int32_t>(previo), Dinero::EnCentavos(propuesta.resta),
                                                l.TextMatrix(filaPrevio, ColCxC::Descripcion),
                                                Dinero::EnCentavos(l.Monto(filaPrevio, ColCxC::Haber))},
                                               propuesta.filas})
                                  ->filas;
        else
            Retomo(l, c);
        // The same call, now with fresh copies, has to succeed.
        escribo();
        QVERIFY(FotoPrincipal(tablas) != antes);
        // The row each write kind leaves behind is found exactly once.
        QCOMPARE(Valor(P(), escrito.arg(registro)).toInt(), 1);
        // Apart from CNA, each write leaves exactly one line on its document: the refused attempt
        // added none.
        if (escritura != QStringLiteral("CNA"))
            QCOMPARE(Valor(P(), deNota ? QStringLiteral("SELECT count(*) FROM AbonoNotaDébitoVenta WHERE Nota = ?")
                                       : QStringLiteral("SELECT count(*) FROM AbonosVenta WHERE Venta = ?"),
                           {deNota ? n : f})
                         .toInt(),
                     1);
    }

private:
    // Held in an optional so init can build a new scene for each test and cleanup can end it.
    std::optional<Escena> escena_;
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(PruebaPosteo)
#include "test_posteo.moc"
