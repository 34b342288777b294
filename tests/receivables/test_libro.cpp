// The ledger of one client loaded from fixture files: filters, amounts,
// payment rows, prior payments, bands and the running balance.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "receivables/CargaLibro.h"
#include "receivables/LibroCuentas.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"
#include "tables/ValorGuardado.h"

#include <QSet>
#include <QSqlRecord>
#include <QTest>
#include <optional>

namespace {

// Fixed "today" shared by the scene's clock in init and by every load; rows dated on it get the
// CruzHoy picture, as the prior payment in abonosPrevios and the payment in mismoCodigoEnDosTablas
// show.
const QDate kHoy(2024, 3, 5);

// Shorthand for the main database connection, used to edit fixtures behind the helpers' backs and
// to query views directly.
QSqlDatabase P() { return Conexion(BD::Principal); }

// Loads a fresh ledger for one client, passing the "include paid" and "include local" flags in
// that order together with kHoy; MontoCuentasPorCobrar's boolean result is dropped here, so tests
// that check it call it directly.
LibroCuentas Cargo(int cliente, bool cobradas = false, bool local = false) {
    LibroCuentas l;
    MontoCuentasPorCobrar(l, {cliente, cobradas, local, kHoy});
    return l;
}

// The document rows' labels (column 8), in grid order.
QStringList Documentos(const LibroCuentas& l) {
    // Starts at row 1 because row 0 is the header, whose Saldo cell holds the title "Saldo" (see
    // sinClienteNiDatos); payment and prior-payment rows are skipped by EsDocumento.
    QStringList r;
    for (int f = 1; f < l.Rows(); ++f)
        if (l.EsDocumento(f)) r << l.TextMatrix(f, ColCxC::Documento);
    return r;
}

// Matches on both the row class and the record code because an invoice and a debit note can carry
// the same code (see mismoCodigoEnDosTablas); returns the first match, or -1 when none is found.
int FilaDe(const LibroCuentas& l, const QString& clase, qint64 codigo) {
    for (int f = 1; f < l.Rows(); ++f)
        if (l.TextMatrix(f, ColCxC::Clase) == clase && l.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong() == codigo) return f;
    return -1;
}

// An invoice of an exempt product: its total is exactly kilos × price.
int FacturaExenta(int cliente, double total, const QDate& fecha, int numero = 0) {
    // A fresh exempt product per call keeps tax out of the invoice, so one line of kilos = total
    // at price 1 yields exactly that total, e.g. 300 kilos at 1 owes 300,00 with base 0,00.
    const int producto = AgregarProducto({.exento = true});
    return AgregarFactura({.cliente = cliente, .fecha = fecha, .factura = numero, .lineas = {{.producto = producto, .kilos = total, .precio = 1}}});
}

}  // namespace

// Each slot works on fixtures added to the scene that init builds before it; helpers such as
// AgregarCliente return the new record's code.
class PruebaLibro : public QObject {
    Q_OBJECT

private slots:
    // Qt calls init before and cleanup after every test function, so each slot gets its own Escena
    // set at 09:00 on kHoy, and the previous one is destroyed first.
    void init() { escena_.emplace(QDateTime(kHoy, QTime(9, 0))); }
    void cleanup() { escena_.reset(); }

    // Checks which documents each load mode lists: open ones by default, paid ones only with the
    // second flag, local ones only with the third; annulled invoices and other clients' invoices
    // appear in none of the lists checked here.
    void filtros() {
        const int c = AgregarCliente();
        // Number 20 and control 40 give the label "   F 000020-000040": both are padded to six
        // digits after the letter.
        const int abierta = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 20, .control = 40});
        const int pagada = AgregarFactura({.cliente = c, .fecha = QDate(2024, 2, 1), .factura = 10, .control = 30, .cancelada = true});
        // The default invoice owes 1.160,00 (see facturaGravada), so this payment covers it in
        // full.
        AgregarAbono({.venta = pagada, .monto = 1160, .fecha = QDate(2024, 2, 10)});
        const int local = AgregarFactura({.cliente = c, .fecha = QDate(2024, 2, 15), .factura = 5, .control = 6, .local = true});
        const int nota = AgregarNotaDebito({.venta = abierta, .monto = 100, .fecha = QDate(2024, 2, 20), .numero = QStringLiteral("7"),
                                            .control = QStringLiteral("41")});
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 1, 1), .anulada = true});
        AgregarFactura({.cliente = AgregarCliente()});  // another client's

        LibroCuentas l = Cargo(c);
        // The note dated 20 February is listed before the invoice of 1 March, so documents come in
        // date order; Rows is 3, the header plus these two.
        QCOMPARE(Documentos(l), (QStringList{QStringLiteral("   D 000007-000041"), QStringLiteral("   F 000020-000040")}));
        QCOMPARE(l.Rows(), 3);

        // With paid documents included, the paid invoice of 1 February leads; the local invoice is
        // still absent because the third flag is off.
        l = Cargo(c, true);
        QCOMPARE(Documentos(l), (QStringList{QStringLiteral("   F 000010-000030"), QStringLiteral("   D 000007-000041"),
                                             QStringLiteral("   F 000020-000040")}));
        // A paid document gets Pagado "1", the grey state picture and the paid font colour, and
        // its payment row directly below it shares that colour.
        const int fp = FilaDe(l, kFilaDocumento, pagada);
        QCOMPARE(l.TextMatrix(fp, ColCxC::Pagado), QStringLiteral("1"));
        QCOMPARE(l.Picture(fp, ColCxC::Estado), int(ImagenCxC::Gris));
        QCOMPARE(l.ForeColor(fp), kLetraPagado);
        QVERIFY(l.EsAbono(fp + 1));
        QCOMPARE(l.ForeColor(fp + 1), kLetraPagado);
        QCOMPARE(l.TextMatrix(fp, ColCxC::Abonado), QStringLiteral("1.160,00"));
        const int fa = FilaDe(l, kFilaDocumento, abierta);
        QCOMPARE(l.ForeColor(fa), kLetraAbierto);
        QCOMPARE(l.Picture(fa, ColCxC::Estado), int(ImagenCxC::Vacia));

        // Only with the local flag does the local invoice appear; Local holds "1" for it and stays
        // empty for ordinary invoices.
        l = Cargo(c, false, true);
        const int fl = FilaDe(l, kFilaDocumento, local);
        QVERIFY(fl > 0);
        QCOMPARE(l.TextMatrix(fl, ColCxC::Local), QStringLiteral("1"));
        QCOMPARE(l.TextMatrix(FilaDe(l, kFilaDocumento, abierta), ColCxC::Local), QString());
        // A debit note is never marked local.
        QVERIFY(l.TextMatrix(FilaDe(l, kFilaDocumento, nota), ColCxC::Local).isEmpty());
    }

    // The ledger's dates are written as Qt writes "dd/MM/yyyy", at the
    // ends of four-digit years and beyond them too.
    void textoFecha() {
        // Covers year 1, year 9999, a leap day, a five-digit year and a negative year; TextoFecha
        // must agree with QDate::toString in every one.
        for (const QDate& d : {QDate(2024, 3, 5), QDate(1, 1, 1), QDate(9999, 12, 31), QDate(2000, 2, 29), QDate(10000, 1, 1), QDate(-5, 6, 7)})
            QCOMPARE(TextoFecha(d), d.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(TextoFecha(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        // A null date gives a null string, not an empty or zeroed date.
        QVERIFY(TextoFecha(QDate()).isNull());
    }

    // One exempt invoice of 300 with payments of 100 and 50 gives four rows: header, document,
    // then payments by date; the balance runs 300,00, 300 - 100 = 200,00, 200 - 50 = 150,00.
    void montosYSaldo() {
        const int c = AgregarCliente();
        const int f = FacturaExenta(c, 300, QDate(2024, 3, 1));
        AgregarAbono({.venta = f, .monto = 100, .fecha = QDate(2024, 3, 2)});
        // This payment carries a cheque number and bank; both are shown padded with leading
        // blanks, the reference to width 7 and the bank with a single blank.
        AgregarAbono({.venta = f, .monto = 50, .fecha = QDate(2024, 3, 3), .cheque = QStringLiteral("778"), .banco = QStringLiteral("MERCANTIL")});
        const LibroCuentas l = Cargo(c);
        QCOMPARE(l.Rows(), 4);
        QCOMPARE(l.TextMatrix(1, ColCxC::Debe), QStringLiteral("300,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Abonado), QStringLiteral("150,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Exento), QStringLiteral("300,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Base), QStringLiteral("0,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Saldo), QStringLiteral("300,00"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Saldo), QStringLiteral("200,00"));
        QCOMPARE(l.TextMatrix(3, ColCxC::Saldo), QStringLiteral("150,00"));
        QCOMPARE(l.TextMatrix(3, ColCxC::Referencia), QStringLiteral("    778"));
        QCOMPARE(l.TextMatrix(3, ColCxC::Banco), QStringLiteral(" MERCANTIL"));
        QCOMPARE(l.TextMatrix(3, ColCxC::Medio), QStringLiteral("Efectivo"));
        // A payment repeats its document's Enlace value, which ties the two rows together.
        QCOMPARE(l.TextMatrix(3, ColCxC::Enlace), l.TextMatrix(1, ColCxC::Enlace));
        QCOMPARE(l.TextMatrix(3, ColCxC::Debe), QString());
        // With the fixtures' default payment form the due date equals the invoice date and the
        // medium reads CONTADO; notaDebito shows the date moving when the form's duration changes.
        QCOMPARE(l.TextMatrix(1, ColCxC::Vence), QStringLiteral("01/03/2024"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Medio), QStringLiteral("CONTADO"));
        // A document and its payments share one band.
        QCOMPARE(l.BackColor(2), l.BackColor(1));
        // The Color column holds each row's background colour as decimal text, for every row
        // including payments.
        for (int r = 1; r < l.Rows(); ++r) QCOMPARE(l.TextMatrix(r, ColCxC::Color), QString::number(l.BackColor(r)));
    }

    // The default invoice has base 1.000,00 and tax at rate 0,16, so 1.000 × 0,16 = 160,00 and
    // Debe = 1.160,00 with nothing exempt.
    void facturaGravada() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c, .numeroPedido = QStringLiteral("00000012")});
        const LibroCuentas l = Cargo(c);
        QCOMPARE(l.TextMatrix(1, ColCxC::Debe), QStringLiteral("1.160,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Base), QStringLiteral("1.000,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Impuesto), QStringLiteral("160,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Exento), QStringLiteral("0,00"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Tasa), QStringLiteral("0,16"));
        // A rate shows whole, never with an exponent.
        QCOMPARE(TextoTasa(0.00001), QStringLiteral("0,00001"));
        // The stored order number shows as stored, with the Documento picture in the same cell.
        QCOMPARE(l.TextMatrix(1, ColCxC::Pedido), QStringLiteral("00000012"));
        QCOMPARE(l.Picture(1, ColCxC::Pedido), int(ImagenCxC::Documento));
    }

    // Only the note is listed (Rows 2) because its invoice is marked cancelled; the 15-day
    // duration set on every payment form moves its due date from 01/03 to 16/03/2024.
    void notaDebito() {
        const int c = AgregarCliente();
        Ejecutar(P(), QStringLiteral("UPDATE Formas_Pago SET DuraciónDías = 15"));
        const int f = AgregarFactura({.cliente = c, .factura = 345, .cancelada = true});
        // Debe 126,00 = base 100 + 16 tax at the invoice's default 0,16 rate + 10 exempt.
        const int n = AgregarNotaDebito({.venta = f, .monto = 100, .exento = 10, .fecha = QDate(2024, 3, 1)});
        const LibroCuentas l = Cargo(c);
        QCOMPARE(l.Rows(), 2);
        const int r = FilaDe(l, kFilaDocumento, n);
        QCOMPARE(l.TextMatrix(r, ColCxC::Debe), QStringLiteral("126,00"));
        QCOMPARE(l.TextMatrix(r, ColCxC::Impuesto), QStringLiteral("0,00"));
        QCOMPARE(l.TextMatrix(r, ColCxC::Base), QStringLiteral("100,00"));
        QCOMPARE(l.TextMatrix(r, ColCxC::Exento), QStringLiteral("10,00"));
        // Pedido shows the parent invoice number 345 padded to eight digits.
        QCOMPARE(l.TextMatrix(r, ColCxC::Pedido), QStringLiteral("00000345"));
        QCOMPARE(l.TextMatrix(r, ColCxC::Medio), QStringLiteral("CONTADO"));
        QCOMPARE(l.TextMatrix(r, ColCxC::Vence), QStringLiteral("16/03/2024"));
        QCOMPARE(l.TextMatrix(r, ColCxC::Letra), QStringLiteral("D"));
        QCOMPARE(l.TextMatrix(r, ColCxC::Modelo), QStringLiteral("0"));
    }

    // A debit note owes its amounts and the tax of its base in whole cents,
    // the total its print and the receivables reports read from the files.
    void notaDebitoEnCentavos_data() {
        // Each of the first three rows lands exactly on half a cent, where floating-point sums can
        // fall either side: 2,50 × 1,09 = 2,725 → 2,73; 4,50 × 1,09 = 4,905 → 4,91; 1,50 × 1,31 =
        // 1,965 → 1,97; the 16 % row is a plain control.
        QTest::addColumn<int>("alicuota");
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("debe");
        QTest::newRow("9 % de 2,50") << 9 << 2.5 << "2,73";
        QTest::newRow("9 % de 4,50") << 9 << 4.5 << "4,91";
        QTest::newRow("31 % de 1,50") << 31 << 1.5 << "1,97";
        QTest::newRow("16 % de 100,00") << 16 << 100.0 << "116,00";
    }
    void notaDebitoEnCentavos() {
        QFETCH(int, alicuota);
        QFETCH(double, monto);
        QFETCH(QString, debe);
        const int c = AgregarCliente();
        // The rate is set on the invoice; the note's tax uses that rate.
        const int f = AgregarFactura({.cliente = c, .alicuota = alicuota, .cancelada = true});
        const int n = AgregarNotaDebito({.venta = f, .monto = monto, .fecha = QDate(2024, 3, 1)});
        const LibroCuentas l = Cargo(c);
        QCOMPARE(l.TextMatrix(FilaDe(l, kFilaDocumento, n), ColCxC::Debe), debe);
        // The view's TotalNota, turned into whole cents and formatted, must give the same text as
        // the ledger's Debe, so both compute the total alike.
        QCOMPARE(FormatoCentavos(ACentavos(
                     Valor(P(), QStringLiteral("SELECT TotalNota FROM \"Consulta NotaDébitoVenta\" WHERE Código = ?"), {n}).toDouble())),
                 debe);
    }

    // Invoices without lines or with a zero total are left out, even one with a payment; two
    // invoices sharing number and control, the second pointing at the first through modelo, are
    // both shown; an unknown payment form leaves due date and medium blank.
    void facturasOmitidasYDivididas() {
        const int c = AgregarCliente();
        const int sinLineas = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 1});
        // Deleting the detail lines after creation leaves an invoice header with no lines at all.
        Ejecutar(P(), QStringLiteral("DELETE FROM VentasDetalles WHERE Venta = ?"), {sinLineas});
        AgregarAbono({.venta = sinLineas, .monto = 5});
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2), .factura = 2, .lineas = {{.precio = 0}}});
        const int primera = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 3), .factura = 3, .control = 9});
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 3), .factura = 3, .control = 9, .alicuota = 11, .modelo = primera,
                        .lineas = {{.kilos = 500, .precio = 2}}});
        const int sinForma = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 4), .factura = 4, .formaPago = 99});
        const LibroCuentas l = Cargo(c);
        // Only three documents remain: the two halves of invoice 3 and invoice 4, so Rows is 4.
        QCOMPARE(Documentos(l), (QStringList{QStringLiteral("   F 000003-000009"), QStringLiteral("   F 000003-000009"),
                                             QStringLiteral("   F 000004-000003")}));
        QCOMPARE(l.Rows(), 4);
        // Both halves show the first half's code in Modelo, the second one because it was created
        // with modelo = primera.
        QCOMPARE(l.TextMatrix(1, ColCxC::Modelo), QString::number(primera));
        QCOMPARE(l.TextMatrix(2, ColCxC::Modelo), QString::number(primera));
        QCOMPARE(l.TextMatrix(1, ColCxC::Debe), QStringLiteral("1.160,00"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Debe), QStringLiteral("1.080,00"));
        // Two skipped invoices flipped the band twice before the first shown one.
        QCOMPARE(l.BackColor(1), kBandaClara);
        QCOMPARE(l.BackColor(2), kBandaMelocoton);
        const int r = FilaDe(l, kFilaDocumento, sinForma);
        QVERIFY(l.TextMatrix(r, ColCxC::Vence).isEmpty());
        QVERIFY(l.TextMatrix(r, ColCxC::Medio).isEmpty());
    }

    // Amounts another program stored that the ledger cannot hold (not
    // finite, or beyond 99.999.999.999,99): the document or payment is named
    // and left out, never shown as 0,00 nor summed into the balance.
    void montosFueraDeRango_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("cantidad y precio 1e300") << "línea" << "La factura 000077 tiene un monto guardado";
        QTest::newRow("total de cien billones") << "total" << "La factura 000077 tiene un monto guardado";
        QTest::newRow("abono infinito") << "abono" << "La factura 000077 tiene un monto guardado";
        QTest::newRow("nota de débito 1e300") << "nota" << "La nota de débito ";
        QTest::newRow("abono previo 1e300") << "previo" << "El abono previo ";
    }
    // Invoice 76 of 300 is always present and valid, so the final balance must be exactly 300,00,
    // or 320,00 in the note case, where invoice 78 of 20 stays listed while only its note is
    // dropped.
    void montosFueraDeRango() {
        QFETCH(QString, caso);
        QFETCH(QString, aviso);
        const int c = AgregarCliente();
        FacturaExenta(c, 300, QDate(2024, 3, 1), 76);
        const int producto = AgregarProducto({.exento = true});
        if (caso == QStringLiteral("línea")) {
            AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2), .factura = 77, .lineas = {{.producto = producto, .kilos = 1e300, .precio = 1e300}}});
        } else if (caso == QStringLiteral("total")) {
            AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2), .factura = 77, .lineas = {{.producto = producto, .kilos = 1e12, .precio = 100}}});
        } else if (caso == QStringLiteral("abono")) {
            const int f = FacturaExenta(c, 50, QDate(2024, 3, 2), 77);
            const int a = AgregarAbono({.venta = f, .monto = 10, .fecha = QDate(2024, 3, 3)});
            // The stored amount is overwritten with a value no finite double can hold, after the
            // helper has created a normal payment.
            Ejecutar(P(), QStringLiteral("UPDATE AbonosVenta SET Monto = 9e999 WHERE Código = ?"), {a});
        } else if (caso == QStringLiteral("nota")) {
            const int n = AgregarNotaDebito({.venta = FacturaExenta(c, 20, QDate(2024, 3, 2), 78), .monto = 100, .fecha = QDate(2024, 3, 3)});
            Ejecutar(P(), QStringLiteral("UPDATE NotaDébitoVenta SET Monto = 1e300 WHERE Código = ?"), {n});
        } else {
            const int a = AgregarAbonoPrevio(c, 10, QDate(2024, 3, 3));
            Ejecutar(P(), QStringLiteral("UPDATE AbonoPrevioVenta SET Monto = 1e300 WHERE Código = ?"), {a});
        }
        const LibroCuentas l = Cargo(c);
        // Exactly one warning per case: the bad record alone is reported.
        QCOMPARE(l.Avisos.size(), 1);
        QVERIFY2(l.Avisos[0].startsWith(aviso), qPrintable(l.Avisos[0]));
        QVERIFY(l.Avisos[0].contains(QStringLiteral("no se muestra ni se suma al saldo")));
        // What is listed is what can be held, and the balance is theirs alone.
        for (int f = 1; f < l.Rows(); ++f) {
            // No listed document may show Debe 0,00; a bad amount must not be turned into zero.
            if (l.EsDocumento(f)) QVERIFY2(l.TextMatrix(f, ColCxC::Debe) != QStringLiteral("0,00"), qPrintable(l.TextMatrix(f, ColCxC::Documento)));
        }
        // The last row carries the running balance after every listed row.
        const QString saldo = l.TextMatrix(l.Rows() - 1, ColCxC::Saldo);
        const QString esperado = caso == QStringLiteral("nota") ? QStringLiteral("320,00") : QStringLiteral("300,00");
        QCOMPARE(saldo, esperado);
        // In the abono case the whole invoice 77 disappears, not just its payment, so its 50 does
        // not reach the balance either.
        QVERIFY(!Documentos(l).join(QLatin1Char('|')).contains(QStringLiteral("000077")));
    }

    // Unassigned prior payments are listed by date, b of 1 March before a of 5 March, while the
    // one assigned to 77 is not; they reduce the balance, giving -100,00 then -100 - 250 =
    // -350,00.
    void abonosPrevios() {
        const int c = AgregarCliente();
        const int a = AgregarAbonoPrevio(c, 250, QDate(2024, 3, 5));
        const int b = AgregarAbonoPrevio(c, 100, QDate(2024, 3, 1));
        AgregarAbonoPrevio(c, 999, QDate(2024, 3, 1), 77);  // assigned: not listed
        Ejecutar(P(), QStringLiteral("UPDATE AbonoPrevioVenta SET Descripción = ?, TipoMecanismo = 1 WHERE Código = ?"),
                 {QStringLiteral("Registro del abono  %1 con referencia 4471 en Banco Uno").arg(a), a});
        Ejecutar(P(), QStringLiteral("UPDATE AbonoPrevioVenta SET Descripción = 'Resto del abono Código  31', CódigoExterno = 3 WHERE Código = ?"), {b});
        const LibroCuentas l = Cargo(c);
        QCOMPARE(l.Rows(), 3);
        QCOMPARE(l.TextMatrix(1, ColCxC::CodigoRegistro), QString::number(b));
        QCOMPARE(l.TextMatrix(1, ColCxC::Referencia), QStringLiteral(" Resto A. Previo"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Banco), QStringLiteral(" Código  31"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Externo), QStringLiteral("3"));
        QCOMPARE(l.TextMatrix(1, ColCxC::Saldo), QStringLiteral("-100,00"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Referencia), QStringLiteral(" 4471"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Banco), QStringLiteral(" Banco Uno"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Medio), QStringLiteral("Cheque"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Documento), QStringLiteral(" Pendiente"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Saldo), QStringLiteral("-350,00"));
        // The undated-as-today prior payment b gets no Hoy picture (0); a, dated kHoy, gets
        // CruzHoy, and each prior payment sits in its own band.
        QCOMPARE(l.Picture(2, ColCxC::Estado), int(ImagenCxC::Flecha));
        QCOMPARE(l.Picture(2, ColCxC::Hoy), int(ImagenCxC::CruzHoy));
        QCOMPARE(l.Picture(1, ColCxC::Hoy), 0);
        QCOMPARE(l.ForeColor(1), kLetraPredeterminada);
        QVERIFY(l.BackColor(1) != l.BackColor(2));
    }

    // The ledger reads its documents, payments and prior payments in one
    // state of the file: a prior payment assigned by another station as the
    // ledger reads waits for it, and the ledger still lists it pending.
    void unEstadoMientrasOtraEstacionAsigna() {
        const int c = AgregarCliente();
        FacturaExenta(c, 500, QDate(2024, 3, 1), 12);
        const int a = AgregarAbonoPrevio(c, 250, QDate(2024, 3, 5));
        // The optional lets the ledger be built inside the block yet outlive the competing writer,
        // which is destroyed at the block's end before the rows are read.
        std::optional<LibroCuentas> l;
        {
            EscrituraEntreLecturas otra(P(), Sesion.RutaBDPrincipal, "AbonoPrevioVenta",
                                        QStringLiteral("UPDATE AbonoPrevioVenta SET Abono = 1 WHERE Código = %1").arg(a).toUtf8());
            l.emplace(Cargo(c));
            // The other station's write was refused with SQLITE_BUSY while the load ran, so the
            // load kept a single read state.
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        bool pendiente = false;
        for (int f = 1; f < l->Rows(); ++f)
            pendiente = pendiente || (l->TextMatrix(f, ColCxC::CodigoRegistro) == QString::number(a) &&
                                      l->TextMatrix(f, ColCxC::Documento) == QStringLiteral(" Pendiente"));
        QVERIFY(pendiente);
    }

    // Reference is the word after "referencia " (any case), the word after it is dropped and the
    // rest is the bank; a "Resto" text gives the fixed label and its bank after "Resto del abono
    // "; anything else is all bank.
    void referenciaYBanco_data() {
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("banco");
        QTest::newRow("registrado") << "Registro del abono  5 con referencia 4471 en Banco Uno" << " 4471" << " Banco Uno";
        QTest::newRow("mayúsculas") << "Sobrante del abono  9 con REFERENCIA 12 en B" << " 12" << " B";
        // "referencia 44 71 en B" takes " 44", drops "71" and leaves " en B" as bank, so only one
        // word is ever taken as the reference.
        QTest::newRow("dos palabras") << "Registro del abono  5 con referencia 44 71 en B" << " 44" << " en B";
        QTest::newRow("resto") << "Resto del abono Código  31" << " Resto A. Previo" << " Código  31";
        QTest::newRow("resto corto") << "Resto del" << " Resto A. Previo" << "";
        // Without a blank after "referencia" no reference is found and the bank stays empty too,
        // rather than holding the whole text.
        QTest::newRow("sin blanco") << "con referencia" << "" << "";
        QTest::newRow("nota de crédito") << "Nota de crédito 15 por descuento." << "" << " Nota de crédito 15 por descuento.";
    }
    void referenciaYBanco() {
        QFETCH(QString, descripcion);
        QFETCH(QString, referencia);
        QFETCH(QString, banco);
        const auto r = ReferenciaYBanco(descripcion);
        QCOMPARE(r.first, referencia);
        QCOMPARE(r.second, banco);
    }

    // An invoice and a debit note with equal codes must stay apart: each keeps its own letter and
    // its own payment, giving header, invoice, payment, note, payment = 5 rows.
    void mismoCodigoEnDosTablas() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        const int n = AgregarNotaDebito({.venta = f, .fecha = QDate(2024, 3, 2)});
        QCOMPARE(f, n);
        const int abono = AgregarAbono({.venta = f, .monto = 10, .fecha = kHoy});
        // Only the invoice's payment gets an external code; the note's payment shows Externo
        // empty, so the two are not mixed up.
        Ejecutar(P(), QStringLiteral("UPDATE AbonosVenta SET CódigoExterno = 12 WHERE Código = ?"), {abono});
        AgregarAbono({.nota = n, .monto = 20, .fecha = QDate(2024, 3, 3)});
        const LibroCuentas l = Cargo(c);
        QCOMPARE(l.Rows(), 5);
        QCOMPARE(l.TextMatrix(1, ColCxC::Letra), QStringLiteral("F"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Haber), QStringLiteral("10,00"));
        QCOMPARE(l.TextMatrix(2, ColCxC::Externo), QStringLiteral("12"));
        // This payment is dated kHoy, hence the CruzHoy picture.
        QCOMPARE(l.Picture(2, ColCxC::Hoy), int(ImagenCxC::CruzHoy));
        QCOMPARE(l.TextMatrix(3, ColCxC::Letra), QStringLiteral("D"));
        QCOMPARE(l.TextMatrix(4, ColCxC::Haber), QStringLiteral("20,00"));
        QVERIFY(l.TextMatrix(4, ColCxC::Externo).isEmpty());
    }

    // Payments of several documents, entered out of order and mixed with
    // another client's: each document lists only its own, by date.
    void abonosDeVariosDocumentos() {
        // Expected order: f1 (1 March) with payments 3 (2 March) and 5 (3 March), f2 (2 March)
        // with 7, the note (3 March) with 9; the other client's 11 never appears.
        const int c = AgregarCliente();
        const int otro = AgregarCliente();
        const int f1 = FacturaExenta(c, 100, QDate(2024, 3, 1), 1);
        const int f2 = FacturaExenta(c, 200, QDate(2024, 3, 2), 2);
        const int n = AgregarNotaDebito({.venta = f1, .monto = 50, .fecha = QDate(2024, 3, 3)});
        const int ajena = FacturaExenta(otro, 300, QDate(2024, 3, 1), 3);
        AgregarAbono({.venta = f2, .monto = 7, .fecha = QDate(2024, 3, 4)});
        AgregarAbono({.venta = f1, .monto = 5, .fecha = QDate(2024, 3, 3)});
        AgregarAbono({.venta = ajena, .monto = 11, .fecha = QDate(2024, 3, 2)});
        AgregarAbono({.nota = n, .monto = 9, .fecha = QDate(2024, 3, 4)});
        AgregarAbono({.venta = f1, .monto = 3, .fecha = QDate(2024, 3, 2)});
        const LibroCuentas l = Cargo(c, true);
        struct Esperada {
            QString letra;  // a document's letter, empty for a payment
            QString haber;
        };
        const QVector<Esperada> esperadas{{QStringLiteral("F"), {}},         {{}, QStringLiteral("3,00")}, {{}, QStringLiteral("5,00")},
                                          {QStringLiteral("F"), {}},         {{}, QStringLiteral("7,00")}, {QStringLiteral("D"), {}},
                                          {{}, QStringLiteral("9,00")}};
        QCOMPARE(l.Rows(), int(esperadas.size()) + 1);
        // Holds the Enlace of the latest document row so each payment can be checked against the
        // document it follows.
        QString enlace;
        for (int i = 0; i < esperadas.size(); ++i) {
            const int r = i + 1;
            if (!esperadas[i].letra.isEmpty()) {
                QVERIFY(l.EsDocumento(r));
                QCOMPARE(l.TextMatrix(r, ColCxC::Letra), esperadas[i].letra);
                enlace = l.TextMatrix(r, ColCxC::Enlace);
            } else {
                QVERIFY(l.EsAbono(r));
                QCOMPARE(l.TextMatrix(r, ColCxC::Haber), esperadas[i].haber);
                QCOMPARE(l.TextMatrix(r, ColCxC::Enlace), enlace);
            }
        }
        // f1's Abonado is 3 + 5 = 8,00; the note's payment of 9 counts for the note, not for f1.
        QCOMPARE(l.TextMatrix(FilaDe(l, kFilaDocumento, f1), ColCxC::Abonado), QStringLiteral("8,00"));
    }

    // Every invoice shows its own totals, also when the codes of the
    // client's invoices are not in date order, another client's invoice
    // lies between them and a debit note may share an invoice's code.
    void totalesDeCadaFactura() {
        // Codes are created in the order tardia, other client, gravada, temprana, but listed by
        // date: gravada 1 March, temprana 2 March, note 3 March, tardia 4 March.
        const int c = AgregarCliente();
        const int otro = AgregarCliente();
        const int tardia = FacturaExenta(c, 250, QDate(2024, 3, 4), 1);
        FacturaExenta(otro, 999, QDate(2024, 3, 2), 2);
        // 10 × 3 = 30,00 plus tax 30 × 0,16 = 4,80 owes 34,80.
        const int gravada = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 3, .lineas = {{.kilos = 10, .precio = 3}}});
        const int temprana = FacturaExenta(c, 75.5, QDate(2024, 3, 2), 4);
        // The note of 10 on tardia owes 10 × 1,16 = 11,60.
        const int nota = AgregarNotaDebito({.venta = tardia, .monto = 10, .fecha = QDate(2024, 3, 3)});
        const LibroCuentas l = Cargo(c);
        // Rows by date: letter, code, amount owed.
        const QVector<std::tuple<QString, int, QString>> esperadas{{QStringLiteral("F"), gravada, QStringLiteral("34,80")},
                                                                   {QStringLiteral("F"), temprana, QStringLiteral("75,50")},
                                                                   {QStringLiteral("D"), nota, QStringLiteral("11,60")},
                                                                   {QStringLiteral("F"), tardia, QStringLiteral("250,00")}};
        QCOMPARE(l.Rows(), int(esperadas.size()) + 1);
        for (int i = 0; i < esperadas.size(); ++i) {
            const auto& [letra, codigo, debe] = esperadas[i];
            QCOMPARE(l.TextMatrix(i + 1, ColCxC::Letra), letra);
            QCOMPARE(l.TextMatrix(i + 1, ColCxC::CodigoRegistro), QString::number(codigo));
            QCOMPARE(l.TextMatrix(i + 1, ColCxC::Debe), debe);
        }
        QCOMPARE(l.TextMatrix(1, ColCxC::Impuesto), QStringLiteral("4,80"));
    }

    // The invoices' totals are read grouped, not through the totals view:
    // both give every invoice the same totals, odd stored values included.
    void totalesComoLaVista() {
        // Compares TablaVentas::TotalesFacturas with the totals view for every invoice, including
        // text prices, null quantities, a text rate, a rate of 150, a missing product, no lines,
        // an annulled invoice and a duplicated code.
        const int c = AgregarCliente();
        const int exento = AgregarProducto({.exento = true});
        QList<qint64> todas;
        // Every invoice goes to this client and its code is collected into the list passed to
        // TotalesFacturas.
        auto factura = [&](DatosFactura d) {
            d.cliente = c;
            const int f = AgregarFactura(d);
            todas << f;
            return f;
        };
        // Sums whose order shows in the last bit, exempt and taxed lines mixed.
        factura({.lineas = {{.kilos = 0.1, .precio = 0.7}, {.producto = exento, .kilos = 0.2, .precio = 0.35}, {.kilos = 0.3, .precio = 0.1},
                            {.kilos = 3, .precio = 0.015}, {.producto = exento, .kilos = 1, .precio = 0.125}}});
        factura({.alicuota = 11, .lineas = {{.kilos = 333.33, .precio = 1.07}, {.kilos = 1, .precio = 0.005}}});
        factura({.alicuota = 9, .cancelada = true, .lineas = {{.kilos = 2.5, .precio = 1.01}}});
        factura({.local = true, .lineas = {{.producto = exento, .kilos = 7, .precio = 3}}});
        // This invoice's total exceeds the ledger's limit; both sources must still agree on it.
        factura({.lineas = {{.kilos = 1e12, .precio = 100}, {.kilos = 1, .precio = 1}}});
        const int textoPrecio = factura({.lineas = {{.kilos = 2}, {.kilos = 3}}});
        Ejecutar(P(), QStringLiteral("UPDATE VentasDetalles SET Precio = 'abc' WHERE Venta = ? AND CantidadDecimal = 3"), {textoPrecio});
        const int sinCantidad = factura({.lineas = {{.producto = exento}, {.kilos = 4}}});
        Ejecutar(P(), QStringLiteral("UPDATE VentasDetalles SET CantidadDecimal = NULL WHERE Venta = ? AND CantidadDecimal = 4"), {sinCantidad});
        const int tasaTexto = factura({});
        Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Alícuota = 'x' WHERE Código = ?"), {tasaTexto});
        const int tasaAlta = factura({});
        Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Alícuota = 150 WHERE Código = ?"), {tasaAlta});
        const int sinProducto = factura({.lineas = {{.kilos = 5, .precio = 2}}});
        Ejecutar(P(), QStringLiteral("UPDATE VentasDetalles SET Producto = 999999 WHERE Venta = ?"), {sinProducto});
        const int sinLineas = factura({});
        Ejecutar(P(), QStringLiteral("DELETE FROM VentasDetalles WHERE Venta = ?"), {sinLineas});
        factura({.anulada = true});
        // The repeated code must not yield an extra or differing entry; the hash keys are distinct
        // anyway.
        todas << todas.first();  // a code listed twice

        const QHash<qint64, TablaVentas::TotalFactura> leidos = TablaVentas::TotalesFacturas(P(), todas);
        // The expected size counts distinct codes and subtracts the one invoice left without
        // lines, which the grouped read does not return.
        QCOMPARE(leidos.size(), int(QSet<qint64>(todas.begin(), todas.end()).size()) - 1);  // all but the one without lines
        QVERIFY(!leidos.contains(sinLineas));
        // Two amounts match when both are absent or both have equal whole cents after the view's
        // value passes through ValorGuardado::Monto.
        auto mismo = [](const std::optional<Dinero>& a, const QVariant& b) {
            const std::optional<Dinero> v = ValorGuardado::Monto(b);
            return a.has_value() == v.has_value() && (!a || a->Cent() == v->Cent());
        };
        for (auto i = leidos.constBegin(); i != leidos.constEnd(); ++i) {
            const std::optional<QSqlRecord> vista =
                Fila(P(), QStringLiteral("SELECT TotalFactura, TotalAporteImpuesto, Impuesto, \"Suma De PrecioTotal\", PorcentImpuesto "
                                         "FROM \"Consulta Ventas Productos Total Act\" WHERE Código = ?"),
                     {i.key()});
            QVERIFY(vista);
            QVERIFY2(mismo(i->total, vista->value(0)) && mismo(i->base, vista->value(1)) && mismo(i->impuesto, vista->value(2)) &&
                         mismo(i->suma, vista->value(3)),
                     qPrintable(QString::number(i.key())));
            const QVariant tasa = vista->value(4);
            QCOMPARE(i->tasa.has_value(), !tasa.isNull());
            // The rate must be present exactly when the view's is not null, and then equal as a
            // double.
            if (i->tasa) QCOMPARE(*i->tasa, tasa.toDouble());
        }
    }

    // A stored number pads as its value does, whatever its leading zeros;
    // other texts as stored.
    void numeroRelleno_data() {
        // Width 6: leading zeros and blanks are dropped before padding, longer numbers stay whole,
        // a minus sign precedes the zeros ("-5" → "-000005"), integers work like text, and
        // non-numeric, empty or null values come back as stored or empty.
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cifras") << QVariant(QStringLiteral("123")) << "000123";
        QTest::newRow("ceros delante") << QVariant(QStringLiteral("000123")) << "000123";
        QTest::newRow("más ceros que cifras") << QVariant(QStringLiteral("0000001234")) << "001234";
        QTest::newRow("cero") << QVariant(QStringLiteral("0")) << "000000";
        QTest::newRow("ceros") << QVariant(QStringLiteral("0000000")) << "000000";
        QTest::newRow("más largo") << QVariant(QStringLiteral("1234567")) << "1234567";
        QTest::newRow("18 cifras") << QVariant(QStringLiteral("999999999999999999")) << "999999999999999999";
        QTest::newRow("blancos") << QVariant(QStringLiteral(" 12 ")) << "000012";
        QTest::newRow("negativo") << QVariant(QStringLiteral("-5")) << "-000005";
        QTest::newRow("entero") << QVariant(qint64(77)) << "000077";
        QTest::newRow("texto") << QVariant(QStringLiteral("A-7")) << "A-7";
        QTest::newRow("vacío") << QVariant(QString()) << "";
        QTest::newRow("nulo") << QVariant() << "";
    }
    void numeroRelleno() {
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QCOMPARE(NumeroRelleno(valor, 6), texto);
    }

    // Client 0 makes the load return false and leave the rows untouched (still 2), yet it clears
    // BandaAlterna; a real client with no data returns true and leaves only the header.
    void sinClienteNiDatos() {
        LibroCuentas l;
        l.AgregoFila();
        l.BandaAlterna = true;
        QVERIFY(!MontoCuentasPorCobrar(l, {0, false, false, kHoy}));
        QCOMPARE(l.Rows(), 2);
        QVERIFY(!l.BandaAlterna);
        QVERIFY(MontoCuentasPorCobrar(l, {AgregarCliente(), false, false, kHoy}));
        QCOMPARE(l.Rows(), 1);
        QCOMPARE(l.TextMatrix(0, ColCxC::Saldo), QStringLiteral("Saldo"));
    }

    // Dropping the note view makes the load throw ErrorBD, and the ledger is left with the header
    // alone, so the extra row added before is gone even on failure.
    void fallaDejaSoloElEncabezado() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        Ejecutar(P(), QStringLiteral("DROP VIEW \"Consulta NotaDébitoVenta\""));
        LibroCuentas l;
        l.AgregoFila();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, MontoCuentasPorCobrar(l, {c, false, false, kHoy}));
        QCOMPARE(l.Rows(), 1);
    }

private:
    // Optional so init can build it and cleanup destroy it around each slot.
    std::optional<Escena> escena_;
};

// Runs the suite with a core application only, no GUI.
QTEST_GUILESS_MAIN(PruebaLibro)
#include "test_libro.moc"
