// Values another program stored in the sales files where the program needs a
// number or a date and that are none (a text, a Null as a NaN is stored, an
// amount beyond range, an infinity), in the price, quantity, tax, amount and
// date columns of invoices, debit notes, payments and prior payments: the
// ledger, the receivables reports (25, 26, 31), the detailed sales (28) and
// the sales-ledger workbook each name the document, count none of them as
// 0, drop no document, and every run ends. A stored -0 is a number: 0.
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "receivables/CargaLibro.h"
#include "reports/CorridaReportes.h"
#include "reports/LibroVentas.h"
#include "reports/PreparoCuentasPorCobrar.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QSqlRecord>
#include <QTest>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(9, 0, 0));
const QString kResumen = QStringLiteral("repmodpedidoscxcresumen.rpt");

QSqlDatabase Pri() { return Conexion(BD::Principal); }

// The documents of one client: an invoice that stays sound, the invoice
// whose values are spoiled (number 4321) with a payment, a debit note on it
// (number 8765) and a pending prior payment.
struct Fixture {
    int cliente = 0, sana = 0, factura = 0, abono = 0, nota = 0, previo = 0;
    Fixture() {
        cliente = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
        sana = AgregarFactura({.cliente = cliente, .fecha = QDate(2024, 2, 1), .factura = 1111, .alicuota = 16,
                               .lineas = {{.kilos = 100, .precio = 1}}});
        factura = AgregarFactura({.cliente = cliente, .fecha = QDate(2024, 2, 2), .factura = 4321, .alicuota = 16,
                                  .lineas = {{.kilos = 10, .precio = 5}}});
        abono = AgregarAbono({.venta = factura, .monto = 8, .fecha = QDate(2024, 2, 3)});
        nota = AgregarNotaDebito({.venta = factura, .monto = 20, .fecha = QDate(2024, 2, 4), .numero = QStringLiteral("8765")});
        previo = AgregarAbonoPrevio(cliente, 30, QDate(2024, 2, 5));
    }
};

EleccionReporte Eleccion(int numero, const QDate& desde, const QDate& hasta) {
    EleccionReporte e;
    e.numero = numero;
    e.desde = desde;
    e.hasta = hasta;
    return e;
}

}  // namespace

class PruebaValoresAjenos : public QObject {
    Q_OBJECT
private slots:
    void valoresGuardados_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");  // an SQL literal
        QTest::addColumn<QString>("nombra"); // what names the document in every message
        QTest::addColumn<bool>("planilla");  // the workbook reads it
        QTest::addColumn<bool>("detallado"); // the detailed sales read it
        QTest::addColumn<bool>("leido");     // report 31 and the workbook read it as its day
        struct Columna {
            const char* tabla;
            const char* campo;
            const char* nombra;
            bool fecha, planilla, detallado;
            bool porDia;  // report 31 reads it through the shared day reader
        };
        const Columna columnas[] = {
            {"VentasDetalles", "Precio", "4321", false, true, true, false},
            {"VentasDetalles", "CantidadDecimal", "4321", false, true, true, false},
            {"Ventas", "Alícuota", "4321", false, true, true, false},
            {"Ventas", "Fecha", "4321", true, true, true, true},
            {"NotaDébitoVenta", "Monto", "8765", false, true, false, false},
            {"NotaDébitoVenta", "MontoExcento", "8765", false, true, false, false},
            {"NotaDébitoVenta", "Fecha", "8765", true, true, false, true},
            {"AbonosVenta", "Monto", "4321", false, false, false, false},
            {"AbonosVenta", "Fecha", "4321", true, false, false, false},
            {"AbonoPrevioVenta", "Monto", "previo", false, false, false, false},
            {"AbonoPrevioVenta", "Fecha", "previo", true, false, false, true},
        };
        // Each value with what it is: a date, a number, both or neither. The
        // first five go into every column; the dates only into the dates,
        // the numbers only into the numbers. A count of days is the day the
        // shared day reader finds in it (2024-02-03); only the reports that
        // read dates as the program's own text name it.
        struct Valor {
            const char* nombre;
            const char* literal;
            bool fecha, numero, enFechas, enNumeros;
            bool diaContado = false;
        };
        const Valor valores[] = {
            {"texto", "'abc'", false, false, true, true},
            {"nulo", "NULL", false, false, true, true},
            {"1e300", "1e300", false, false, true, true},
            {"infinito", "9e999", false, false, true, true},
            {"menos cero", "-0.0", false, true, true, true},
            {"número de serie de día", "45324", false, true, true, false, true},
            {"sin ceros", "'2024-2-3'", false, false, true, false},
            {"blanco delante", "' 2024-02-03'", false, false, true, false},
            {"día que no existe", "'2024-02-30'", false, false, true, false},
            {"hora que no existe", "'2024-02-03 25:99:00'", false, false, true, false},
            {"ISO con T", "'2024-02-03T10:00:00'", true, false, true, false},
            {"coma decimal", "'12,5'", false, false, false, true},
            {"blob", "X'3132'", false, false, false, true},
            {"2^63-1", "9223372036854775807", false, false, false, true},
            {"-2^63", "-9223372036854775808", false, false, false, true},
            {"-1e300", "-1e300", false, false, false, true},
            {"nan de texto", "'nan'", false, false, false, true},
            {"subnormal", "1e-320", false, true, false, true},
        };
        for (const Columna& c : columnas)
            for (const Valor& v : valores) {
                if (c.fecha ? !v.enFechas : !v.enNumeros) continue;
                const char* nombre = v.nombre;
                const char* literal = v.literal;
                // A -0 is a number where a number is needed, a date with its
                // time after a "T" a date: nothing to name.
                const bool nombrado = c.fecha ? !v.fecha : !v.numero;
                QTest::newRow(qPrintable(QStringLiteral("%1.%2 %3").arg(QString::fromUtf8(c.tabla), QString::fromUtf8(c.campo),
                                                                        QString::fromUtf8(nombre))))
                    << QString::fromUtf8(c.tabla) << QString::fromUtf8(c.campo) << QString::fromUtf8(literal)
                    << (nombrado ? QString::fromUtf8(c.nombra) : QString()) << c.planilla << c.detallado << (c.porDia && v.diaContado);
            }
    }
    void valoresGuardados() {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, nombra);
        QFETCH(bool, planilla);
        QFETCH(bool, detallado);
        QFETCH(bool, leido);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Fixture f;
        const QHash<QString, int> fila{{QStringLiteral("VentasDetalles"), f.factura}, {QStringLiteral("Ventas"), f.factura},
                                       {QStringLiteral("NotaDébitoVenta"), f.nota}, {QStringLiteral("AbonosVenta"), f.abono},
                                       {QStringLiteral("AbonoPrevioVenta"), f.previo}};
        const QString donde = tabla == QLatin1String("VentasDetalles") ? QStringLiteral("Venta") : QStringLiteral("Código");
        Ejecutar(Pri(), QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE %4 = ?").arg(tabla, campo, valor, donde), {fila[tabla]});
        const bool nombrar = !nombra.isEmpty();
        const bool fecha = campo == QLatin1String("Fecha");
        auto nombrado = [&](const QString& texto) {
            return nombrar && texto.contains(nombra, Qt::CaseInsensitive) &&
                   (nombra != QLatin1String("previo") || texto.contains(QString::number(f.previo)));
        };
        // A -0 (or a subnormal) price, quantity or note amount leaves a
        // document of 0, which the summary does not list; a prior payment of
        // 0 neither. A subnormal prior payment is a number other than 0: listed.
        const bool cero = !nombrar && !fecha &&
                          (tabla == QLatin1String("VentasDetalles") ||
                           (campo == QLatin1String("Monto") && tabla != QLatin1String("AbonosVenta") &&
                            (tabla != QLatin1String("AbonoPrevioVenta") || valor == QLatin1String("-0.0"))));

        // The ledger.
        {
            LibroCuentas libro;
            QVERIFY(MontoCuentasPorCobrar(libro, {f.cliente, false, false, kAhora.date()}));
            const QString avisos = libro.Avisos.join(QLatin1Char('|'));
            QVERIFY2(nombrado(avisos) == nombrar, qPrintable(avisos));
            if (!nombrar) QVERIFY2(avisos.isEmpty(), qPrintable(avisos));
            // The sound invoice is there whatever happens to the other.
            bool sana = false;
            for (int r = 1; r < libro.Rows(); ++r) sana = sana || libro.TextMatrix(r, ColCxC::Cod) == QString::number(f.sana);
            QVERIFY(sana);
        }

        // The receivables reports: every run ends, the document named.
        for (int numero : {25, 26, 29, 31}) {
            MensajesGuionados m;
            ReportesGrabados r;
            QObject ventana;
            AnilloReportes anillo(&ventana);
            EleccionReporte e = Eleccion(numero, kInicioCuentas, kAhora.date());
            if (numero == 29) e.parte = QStringLiteral("GRANJA");  // the detail of one client
            const FinCorrida fin = CorroReporte(e, anillo);
            const QString mensajes = m.mensajes.join(QLatin1Char('|'));
            QVERIFY2(fin == FinCorrida::Reporte, qPrintable(mensajes));
            QVERIFY2(!mensajes.contains(QLatin1String("No se pudo")), qPrintable(mensajes));
            QVERIFY2(r.Ultima().resultado.Bien(), qPrintable(r.Ultima().resultado.descripcion));
            QVERIFY2(nombrado(mensajes) == (nombrar && !(numero == 31 && leido)), qPrintable(QString::number(numero) + QLatin1Char(' ') + mensajes));
            if (numero != 25) continue;
            // No document dropped; an amount that cannot be known is empty, never 0.
            // (The rows the report read: the run removes its staged rows once read.)
            QVector<QSqlRecord> filas;
            for (const QSqlRecord& x : r.Ultima().registros)
                if (x.value(QStringLiteral("EncabezadoTexto11")).toString() == kResumen) filas << x;
            QCOMPARE(filas.size(), cero ? 3 : 4);
            bool vacio = false;
            for (const QSqlRecord& x : filas) {
                const QVariant d[3] = {x.value(QStringLiteral("Doble01")), x.value(QStringLiteral("Doble02")),
                                       x.value(QStringLiteral("Doble03"))};
                QVERIFY(d[2].isNull() || d[2].toDouble() != 0);
                for (const QVariant& v : d) vacio = vacio || v.isNull();
            }
            // A payment without a date leaves unknown what is owed today.
            QCOMPARE(vacio, nombrar && (!fecha || tabla == QLatin1String("AbonosVenta")));
        }

        // The detailed sales of February.
        {
            MensajesGuionados m;
            ReportesGrabados r;
            QObject ventana;
            AnilloReportes anillo(&ventana);
            QCOMPARE(CorroReporte(Eleccion(28, QDate(2024, 2, 1), QDate(2024, 2, 29)), anillo), FinCorrida::Reporte);
            QVERIFY2(r.Ultima().resultado.Bien(), qPrintable(r.Ultima().resultado.descripcion));
            QCOMPARE(nombrado(m.mensajes.join(QLatin1Char('|'))), nombrar && detallado);
        }

        // The sales-ledger workbook of February.
        {
            QStringList avisos;
            const QVector<QVariantList> filas = FilasLibroVentas(QDate(2024, 2, 1), QDate(2024, 2, 29), {}, &avisos);
            QCOMPARE(nombrado(avisos.join(QLatin1Char('|'))), nombrar && planilla && !leido);
            for (const QVariantList& x : filas)
                for (int i = 7; i <= 12; ++i)
                    if (x[i] == QVariant(kFueraDeRango)) QVERIFY(nombrar && planilla && !fecha);
        }
    }

    // Several documents with values the program cannot take: the
    // receivables reports name each of them once, in the order of their
    // rows (by date here, against the order they were written in).
    void variosDocumentosEnElOrdenDeSusFilas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Fixture f;
        const int enero = AgregarFactura({.cliente = f.cliente, .fecha = QDate(2024, 1, 15), .factura = 5555, .alicuota = 16,
                                          .lineas = {{.kilos = 10, .precio = 5}}});
        for (const int factura : {f.factura, enero})
            Ejecutar(Pri(), QStringLiteral("UPDATE VentasDetalles SET Precio = 'abc' WHERE Venta = ?"), {factura});
        for (int numero : {25, 26, 31}) {
            MensajesGuionados m;
            ReportesGrabados r;
            QObject ventana;
            AnilloReportes anillo(&ventana);
            QCOMPARE(CorroReporte(Eleccion(numero, kInicioCuentas, kAhora.date()), anillo), FinCorrida::Reporte);
            const QString mensajes = m.mensajes.join(QLatin1Char('|'));
            const qsizetype a = mensajes.indexOf(QLatin1String("5555")), b = mensajes.indexOf(QLatin1String("4321"));
            QVERIFY2(a >= 0 && b > a, qPrintable(QString::number(numero) + QLatin1Char(' ') + mensajes));
            QCOMPARE(mensajes.count(QLatin1String("5555")), 1);
            QCOMPARE(mensajes.count(QLatin1String("4321")), 1);
        }
    }
};

QTEST_MAIN(PruebaValoresAjenos)
#include "test_valoresajenos.moc"
