// The report catalogue and the run of each report number: refusals, series,
// stored period, and every template run over staged fixture rows.
#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "platform/reportes/HojaCalculo.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QtTest>

namespace {

// Fixed clock instant for every run; its date, 10/03/2024, is the closing date printed by reports
// 25, 26 and 29 in reporteEnPdf, while report 31 prints kHasta instead.
const QDateTime kAhora(QDate(2024, 3, 10), QTime(9, 0, 0));
// Period used by Eleccion; the seeded week's documents fall between these dates except the ones
// that reporteEnPdf and facturasDelPeriodo place outside on purpose.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 9);

// Module and main databases are reached by separate connections; updates in the tests pick the one
// holding the table they touch.
QSqlDatabase Mod() { return Conexion(BD::Modulo); }
QSqlDatabase Pri() { return Conexion(BD::Principal); }

// A plant's week: weighed orders with tickets, driver and vehicle; a raw
// material reception; invoices with a payment; a debit note; a prior payment.
struct Semana {
    QString vendedor = QStringLiteral("LUIS PÉREZ");
    QString cliente = QStringLiteral("GRANJA O'HIGGINS");
    QString chofer = QStringLiteral("JOSÉ MÉNDEZ");
    QString placas = QStringLiteral("A52BC7K");
    QString proveedor = QStringLiteral("MOLINOS DEL SUR");
};

// Seeds the fixture week and returns only its names. Worked numbers: the first ticket nets 14010 −
// 10000 = 4010 kg, the bulk ticket 22000 − 14010 = 7990 kg, and the reception 30000 − 12000 =
// 18000 kg. The invoice bills 4000 kg at price 2, receives a 1000 payment and a 50 debit note, and
// the client has a 150 prior payment.
Semana SiembroSemana() {
    Semana s;
    const int vendedor = AgregarVendedor(s.vendedor);
    const int cli = AgregarCliente({.nombre = s.cliente, .vendedor = vendedor});
    const int chofer = AgregarChofer(s.chofer, QStringLiteral("V-1"));
    const int vehiculo = AgregarVehiculo({.placas = s.placas});
    const int prod = AgregarProducto({.nombre = QStringLiteral("ENGORDE POLLOS"), .tamanoLote = 40});
    // Order 12 carries two lines, bagged and bulk; LineasDePedido returns their detail ids, and
    // the tickets below weigh l[0] and l[1] in that order.
    const int o = AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 4), .numero = 12, .lineas = {Sacos(prod, 100), Granel(0, 8000)},
                                 .vendedor = vendedor, .pesado = true, .chofer = chofer, .vehiculo = vehiculo});
    const auto l = LineasDePedido(o);
    const int f = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 5), .factura = 500, .vendedor = vendedor,
                                  .lineas = {{.producto = prod, .kilos = 4000, .precio = 2}}});
    // Ties every line of order 12 to invoice f; without this link the dispatch rows would not
    // point at the invoice seeded just above.
    Ejecutar(Mod(), QStringLiteral("UPDATE PedidoClienteDetalle SET CódigoVenta = ? WHERE Pedido = ?"), {f, o});
    AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 10000, .pesoFinal = 14010, .fecha = QDate(2024, 3, 5)});
    AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .pesoInicial = 14010, .pesoFinal = 22000, .fecha = QDate(2024, 3, 5)});
    AgregarAbono({.venta = f, .monto = 1000, .fecha = QDate(2024, 3, 6)});
    AgregarNotaDebito({.venta = f, .monto = 50, .fecha = QDate(2024, 3, 6)});
    AgregarAbonoPrevio(cli, 150, QDate(2024, 3, 7));
    // A second order, without lines or weighing, so the order reports see more than one document
    // in the period.
    AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 6), .numero = 13, .vendedor = vendedor});
    const int prov = AgregarProveedor({.nombre = s.proveedor});
    const int maiz = AgregarProducto({.nombre = QStringLiteral("MAÍZ AMARILLO"), .categoria = 1});
    const int r = AgregarRecepcion({.proveedor = prov, .chofer = chofer, .vehiculo = vehiculo, .fecha = QDate(2024, 3, 8),
                                    .pesoInicial = 30000, .pesoFinal = 12000});
    // The reception ticket repeats the reception's weights, so both rows agree on the 18000 kg
    // net.
    AgregarTicket({.recepcion = r, .proveedor = prov, .producto = maiz, .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 30000,
                   .pesoFinal = 12000, .fecha = QDate(2024, 3, 8)});
    return s;
}

// Builds the choice a user would make for a report: the fixed period, the general option and a
// part picked from the seeded names. Reports whose preset is Fijo2000 or Fijo2000Parte start at
// 01/01/2000, which is why reporteEnPdf expects "Del 01/01/2000" for 25, 26, 29 and 31.
EleccionReporte Eleccion(int numero, const Semana& s) {
    EleccionReporte e;
    e.numero = numero;
    e.desde = kDesde;
    e.hasta = kHasta;
    e.opcion = kGeneral;
    const EntradaCatalogo* c = EntradaReporte(numero);
    ElijoParte(e, {s.vendedor, s.cliente, s.chofer, s.placas, s.proveedor});
    if (c->preajuste == PreajusteReporte::Fijo2000 || c->preajuste == PreajusteReporte::Fijo2000Parte) e.desde = QDate(2000, 1, 1);
    return e;
}

}  // namespace

// Qt Test case: each private slot is one test, and a slot ending in _data supplies the rows QFETCH
// reads in the slot of the same name.
class PruebaCatalogo : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a number, a scope, the chosen name and the expected title and selection
    // formula; the formula is built from the template name and the filter columns of the staged
    // table.
    void titulosYFormulas_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("ambito");
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("formula");
        QTest::newRow("3") << 3 << 2 << "" << "Pedidos del Periodo (GENERAL)"
                           << "{UsosMúltiples.EncabezadoTexto11}='repmodpedidodiarios.rpt'";
        QTest::newRow("6") << 6 << 1 << "ANA" << "PROMEDIO PESO NETO POR CLIENTE (Vendedor: ANA)"
                           << "{UsosMúltiples.EncabezadoTexto11}='repmodpedidospromclientevend.rpt' and {UsosMúltiples.Lógico}=true "
                              "and {UsosMúltiples.EncabezadoTexto09}='ANA'";
        // The apostrophe stays single in the title but is doubled inside the formula's quoted
        // string, so the name cannot close the literal early.
        QTest::newRow("10 apostrofe") << 10 << 2 << "D'ACOSTA" << "PESO NETO POR CLIENTE (Cliente: D'ACOSTA)"
                                      << "{UsosMúltiples.EncabezadoTexto11}='repmodpedidospesonetocliente.rpt' and "
                                         "{UsosMúltiples.Lógico}=true and {UsosMúltiples.CampoTexto04}='D''ACOSTA'";
        QTest::newRow("16") << 16 << 2 << "MOLINOS" << "PESO NETO POR PROVEEDOR (Proveedor: MOLINOS)"
                            << "{UsosMúltiples.EncabezadoTexto11}='repmodpedidospesonetoprovedor.rpt' and "
                               "{UsosMúltiples.CampoTexto04}='MOLINOS'";
        QTest::newRow("24") << 24 << 2 << "A1" << "PESO NETO POR VEHÍCULO MATERIA PRIMA (Vehículo: A1)"
                            << "{UsosMúltiples.EncabezadoTexto11}='repmodpedidospesonetomatveh.rpt' and "
                               "{UsosMúltiples.CampoTextoEsp03}='A1'";
        QTest::newRow("29") << 29 << 1 << "ANA" << "Cuentas por Cobrar (DETALLADO) CLIENTE (Cliente: ANA)"
                            << "{UsosMúltiples.EncabezadoTexto11}='repmodpedidoscxcdetalle.rpt' and {UsosMúltiples.CampoTexto01}='ANA'";
        // Report 28 filters on the saved query's Local flag: scope 3 asks for Local=true, scope 1
        // for Local<>true, and both keep voided sales out.
        QTest::newRow("28 local") << 28 << 3 << "" << "Ventas Detalladas del Periodo"
                                  << "{Consulta Ventas Productos Per.Local}=true and {Consulta Ventas Productos Per.Anulada}=false";
        QTest::newRow("28 todas") << 28 << 1 << "" << "Ventas Detalladas del Periodo"
                                  << "{Consulta Ventas Productos Per.Local}<>true and {Consulta Ventas Productos Per.Anulada}=false";
        // Number 30 has neither a title nor a formula in the catalogue, so both are expected
        // empty.
        QTest::newRow("30") << 30 << 2 << "" << "" << "";
    }
    void titulosYFormulas() {
        QFETCH(int, numero);
        QFETCH(int, ambito);
        QFETCH(QString, elegido);
        QFETCH(QString, titulo);
        QFETCH(QString, formula);
        const EntradaCatalogo* e = EntradaReporte(numero);
        QVERIFY(e);
        QCOMPARE(TituloReporte(*e, elegido), titulo);
        QCOMPARE(FormulaReporte(*e, ambito, elegido), formula);
    }

    // Scope from option and right: "all" gives 1 with the local right and 2 without it, general
    // gives 2, and local gives 3.
    void ambito() {
        QCOMPARE(AmbitoDe(kTodas, true), 1);
        QCOMPARE(AmbitoDe(kTodas, false), 2);
        QCOMPARE(AmbitoDe(kGeneral, true), 2);
        QCOMPARE(AmbitoDe(kLocal, true), 3);
    }

    // Every number that runs a template: the template exists, the run reads
    // the staged rows (or the saved query) and draws them, with the window
    // title and formula of its catalogue row.
    void cadaReporteCorre_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("visible");
        // Walks numbers 1 to 31 and expects a catalogue entry for each one; invoices and export
        // numbers are left out because they run no template.
        for (int n = 1; n <= 31; ++n) {
            const EntradaCatalogo* e = EntradaReporte(n);
            if (e->clase == ClaseReporte::Facturas || e->clase == ClaseReporte::Exportacion) continue;
            QString visible;
            switch (e->clase) {
            case ClaseReporte::Pedidos: visible = QStringLiteral("GRANJA O'HIGGINS"); break;
            case ClaseReporte::Despacho: visible = QStringLiteral("ENGORDE POLLOS"); break;
            case ClaseReporte::Recepciones: visible = QStringLiteral("MOLINOS DEL SUR"); break;
            case ClaseReporte::CxCResumen:
            case ClaseReporte::CxCDetalle: visible = QStringLiteral("GRANJA O'HIGGINS"); break;
            // Number 28 draws product lines, so it expects the product name; the others expect
            // 1000, the seeded payment, written with a thousands dot and a decimal comma.
            default: visible = n == 28 ? QStringLiteral("ENGORDE POLLOS") : QStringLiteral("1.000,00"); break;
            }
            QTest::newRow(qPrintable(QString::number(n))) << n << visible;
        }
    }
    void cadaReporteCorre() {
        QFETCH(int, numero);
        QFETCH(QString, visible);
        // A fresh folder, templates and seeded week for each row, so one report's staged rows
        // cannot feed the next.
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Semana s = SiembroSemana();
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        const EleccionReporte e = Eleccion(numero, s);
        // A successful run must show no message, record exactly one run, and advance the ring
        // once.
        QCOMPARE(CorroReporte(e, anillo), FinCorrida::Reporte);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(r.corridas.size(), 1);
        const CorridaReporte& k = r.Ultima();
        const EntradaCatalogo* entrada = EntradaReporte(numero);
        QVERIFY2(k.resultado.Bien(), qPrintable(k.resultado.descripcion));
        // The run must have opened the entry's own template and shown its title, with the name
        // taken from the salesman when one was chosen and from the part otherwise.
        QCOMPARE(k.archivo, Plantilla(*entrada));
        QCOMPARE(k.accion, 7);
        QCOMPARE(k.titulo, TituloReporte(*entrada, e.vendedor.isEmpty() ? e.parte : e.vendedor));
        // The option is kGeneral, and AmbitoDe(kGeneral, true) is 2, hence scope 2; reports that
        // stage rows also add the run's own condition, so they read only their own staged rows.
        QCOMPARE(k.formula, FormulaReporte(*entrada, 2, e.vendedor.isEmpty() ? e.parte : e.vendedor) +
                                (ReporteConStaging(*entrada) ? CondicionCorrida() : QString()));
        QVERIFY2(k.filas > 0, qPrintable(k.archivo));
        QVERIFY2(k.textos.join(QLatin1Char(' ')).contains(visible), qPrintable(k.textos.join(QLatin1Char(' '))));
        QCOMPARE(anillo.ContadorCr, 1);
    }

    // Report 28 prints an invoice's number and control as stored, in the
    // group's heading and in its columns: every digit of a long number (a
    // 20-digit number the main file holds as a real, as that real reads
    // back), a fraction as it is, never rounded to another document's number.
    void ventasDetalladasComoGuardadas_data() {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QString>("impreso");
        // Sixteen digits, one past 2^53: a double cannot hold this exactly, so the expected text
        // holds only if the value is not rounded through a double.
        QTest::newRow("16 cifras") << QVariant(Q_INT64_C(9007199254740993)) << "9007199254740993";
        QTest::newRow("17 cifras") << QVariant(Q_INT64_C(12345678901234567)) << "12345678901234567";
        // Twenty digits stored as text; the expected print keeps the 17 significant digits the
        // real reads back as and fills the rest with zeros.
        QTest::newRow("20 cifras") << QVariant(QStringLiteral("12345678901234567890")) << "12345678901234567000";
        QTest::newRow("decimal") << QVariant(12.6) << "12.6";
        // 500 is printed zero-padded to eight digits.
        QTest::newRow("ocho cifras") << QVariant(500) << "00000500";
    }
    void ventasDetalladasComoGuardadas() {
        QFETCH(QVariant, guardado);
        QFETCH(QString, impreso);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Semana s = SiembroSemana();
        // Factura and Control get the same value, so the printed value should appear in the group
        // heading and in both columns of the line.
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Factura = ?, Control = ? WHERE Factura = 500"), {guardado, guardado});
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        QCOMPARE(CorroReporte(Eleccion(28, s), anillo), FinCorrida::Reporte);
        const QStringList& textos = r.Ultima().textos;
        // The heading is one text element: number, two spaces, a dash, two spaces, then the client
        // name.
        QVERIFY2(textos.contains(QStringLiteral("Factura ") + impreso + QStringLiteral("  -  ") + s.cliente),
                 qPrintable(textos.join(QLatin1Char('|'))));
        // The columns Factura and Control of the line.
        QVERIFY2(textos.count(impreso) >= 2, qPrintable(textos.join(QLatin1Char('|'))));
    }

    // Read back from the PDF: a period without documents still prints its
    // dates, and a prior payment prints its amount in the payment column of
    // the receivables detail (26, by client 29, balance at a date 31).
    void reporteEnPdf_data() {
        // "semana" chooses between the seeded week and empty tables; the expected period text
        // checks the dates a run prints even when it reads no rows.
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("semana");
        QTest::addColumn<QString>("periodo");
        QTest::newRow("25 sin documentos") << 25 << false << "Del 01/01/2000 al 10/03/2024";
        QTest::newRow("26 sin documentos") << 26 << false << "Del 01/01/2000 al 10/03/2024";
        // Reports 1, 28 and 30 print the chosen start and end, unlike the receivables reports
        // above them.
        QTest::newRow("1 sin pedidos") << 1 << false << "Período: 01/03/2024 al 09/03/2024";
        QTest::newRow("26 abono previo") << 26 << true << "Del 01/01/2000 al 10/03/2024";
        QTest::newRow("29 abono previo") << 29 << true << "Del 01/01/2000 al 10/03/2024";
        QTest::newRow("31 abono previo") << 31 << true << "Del 01/01/2000 al 09/03/2024";
        QTest::newRow("28 sin ventas") << 28 << false << "Facturas del período: 01/03/2024 al 09/03/2024";
        QTest::newRow("30 sin abonos") << 30 << false << "Abonos del período: 01/03/2024 al 09/03/2024";
    }
    void reporteEnPdf() {
        QFETCH(int, numero);
        QFETCH(bool, semana);
        QFETCH(QString, periodo);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        // Without seeding, Semana{} still supplies the names, so the choice is the same and only
        // the data is missing.
        const Semana s = semana ? SiembroSemana() : Semana{};
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        QCOMPARE(CorroReporte(Eleccion(numero, s), anillo), FinCorrida::Reporte);
        const CorridaReporte k = r.Ultima();
        // Rows are read only when the week is seeded; the empty runs must still produce a page
        // with the period on it.
        QCOMPARE(k.filas > 0, semana);
        // The same run, written as a PDF from the rows it read (the run removes
        // its staged rows once read).
        QVERIFY(anillo.Ultimo());
        const QString texto =
            TextoPdf(*anillo.Ultimo(), CarpetaMuestras() + QStringLiteral("/reporte-%1%2.pdf").arg(numero).arg(semana ? "" : "-vacio"));
        QVERIFY2(texto.contains(periodo), qPrintable(texto));
        if (!semana) return;
        QString previo;
        // Keeps the last line that mentions the prior payment; simplified() collapses the column
        // spacing, so the amount is matched as " 150,00".
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("Previo"))) previo = l.simplified();
        QVERIFY2(previo.contains(QStringLiteral(" 150,00")), qPrintable(texto));
    }

    // The engine sorts its groups in the program's Spanish order: the
    // receivables summary lists ÁLVAREZ before BRAVO and ÑÁÑEZ after NAVAS,
    // GÜEMES with GUE, whatever order the rows were staged in; a name that
    // differs in case alone is a group of its own, never split.
    void gruposEnOrdenEspanol() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        // Twelve clients in scrambled order, mixing accents, Ñ, Ü and case; each gets two
        // invoices, so a correct grouping lists each name once.
        for (const char* n : {"ZERPA", "ÑÁÑEZ", "MATOS", "MÁRQUEZ", "NAVAS", "ÁLVAREZ", "Peña", "BRAVO", "GÜEMES", "GUZMÁN", "álvaro", "PEÑA"}) {
            const int cli = AgregarCliente({.nombre = QString::fromUtf8(n)});
            for (int i = 0; i < 2; ++i)
                AgregarFactura({.cliente = cli, .fecha = QDate(2024, 2, 1 + i), .alicuota = 0, .lineas = {{.kilos = 100, .precio = 1}}});
        }
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        QCOMPARE(CorroReporte(Eleccion(25, {}), anillo), FinCorrida::Reporte);
        QStringList clientes;
        for (const QString& t : r.Ultima().textos)
            if (t.startsWith(QStringLiteral("Cliente: "))) clientes << t.mid(9);
        // Accented and plain forms share a place (ÁLVAREZ before álvaro, PEÑA before Peña); Ñ
        // sorts after N, and Ü sorts with U.
        QCOMPARE(clientes, QString::fromUtf8("ÁLVAREZ álvaro BRAVO GÜEMES GUZMÁN MÁRQUEZ MATOS NAVAS ÑÁÑEZ PEÑA Peña ZERPA").split(QLatin1Char(' ')));
    }

    // "Local" without the right: the message, and nothing else (no control).
    void localSinDerecho() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        // Sesion is shared by every test in the process; tests that depend on the local right set
        // it themselves.
        Sesion.PuedeImprimirLocales = false;
        EleccionReporte e = Eleccion(1, {});
        e.opcion = kLocal;
        QCOMPARE(CorroReporte(e, anillo), FinCorrida::SinDerecho);
        QCOMPARE(m.mensajes, QStringList{kSinDerechoLocal});
        // A refusal for lack of right leaves the ring untouched, unlike a missing choice, which
        // still advances it.
        QCOMPARE(anillo.ContadorCr, 0);
        QVERIFY(r.corridas.isEmpty());
    }

    // A missing choice refuses the run with its message; the ring advances.
    void eleccionQueFalta_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("6") << 6 << "Por favor elija el vendedor";
        QTest::newRow("9") << 9 << "Por favor elija el vendedor";
        QTest::newRow("10") << 10 << "Por favor elija el Cliente";
        QTest::newRow("16") << 16 << "Por favor elija el Proveedor";
        QTest::newRow("17") << 17 << "Por favor elija el Chofer";
        QTest::newRow("22") << 22 << "Por favor elija el Chofer";
        QTest::newRow("20") << 20 << "Por favor elija el Vehículo";
        QTest::newRow("24") << 24 << "Por favor elija el Vehículo";
        QTest::newRow("29") << 29 << "Por favor seleccione al Cliente";
    }
    // The choice has no name at all, so each number must stop at its own "please choose" message
    // before staging anything.
    void eleccionQueFalta() {
        QFETCH(int, numero);
        QFETCH(QString, mensaje);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        EleccionReporte e;
        e.numero = numero;
        e.desde = kDesde;
        e.hasta = kHasta;
        QCOMPARE(CorroReporte(e, anillo), FinCorrida::Rechazada);
        QCOMPARE(m.mensajes, QStringList{mensaje});
        // The refused run still advances the ring, and exactly one control sits under the window
        // afterwards.
        QCOMPARE(anillo.ContadorCr, 1);
        QCOMPARE(ControlesReporte(&ventana).size(), 1);
        QVERIFY(r.corridas.isEmpty());
    }

    // "Todas" without the local-series right is the general series; with it, both.
    void todasSinDerecho_data() {
        QTest::addColumn<bool>("derecho");
        QTest::addColumn<int>("filas");
        QTest::newRow("sin derecho") << false << 1;
        QTest::newRow("con derecho") << true << 2;
    }
    void todasSinDerecho() {
        QFETCH(bool, derecho);
        QFETCH(int, filas);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        // Two orders on the same day, one of them local; with the right "all" counts both, without
        // it only the general one.
        AgregarPedido({.fecha = QDate(2024, 3, 4)});
        AgregarPedido({.fecha = QDate(2024, 3, 4), .local = true});
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        Sesion.PuedeImprimirLocales = derecho;
        EleccionReporte e = Eleccion(1, {});
        e.opcion = kTodas;
        // The run's outcome is not checked here; only the number of rows read matters.
        CorroReporte(e, anillo);
        QCOMPARE(r.Ultima().filas, filas);
    }

    // Numbers 28 and 30 store the period that their saved queries read.
    void periodoGuardado_data() {
        QTest::addColumn<int>("numero");
        QTest::newRow("28") << 28;
        QTest::newRow("30") << 30;
    }
    void periodoGuardado() {
        QFETCH(int, numero);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        EleccionReporte e = Eleccion(numero, {});
        // Ends on 27/02/2024, three days before the start; the stored period keeps the reversed
        // range, and the query then reads no rows.
        e.hasta = kDesde.addDays(-3);  // an end before the start is handed on as it is
        CorroReporte(e, anillo);
        // Configuración holds the period as ISO date text, read back by the saved queries of 28
        // and 30.
        const auto f = Fila(Pri(), QStringLiteral("SELECT Inicio, Final FROM Configuración"));
        QCOMPARE(f->value(0).toString(), QStringLiteral("2024-03-01"));
        QCOMPARE(f->value(1).toString(), QStringLiteral("2024-02-27"));
        QCOMPARE(r.Ultima().filas, 0);
    }

    // The dialog hears of a run at once and then in every phase: the staging
    // (also while the receivables' statements build their rows, before any
    // count is known), the engine reading the rows, placing them on pages,
    // and laying out the first page of the preview. Report 28 stages only
    // its period and still moves the bar.
    void avanceEnCadaFase_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("construyendo");  // (0, 0) calls of the staging at least
        QTest::newRow("3 pedidos") << 3 << 1;
        QTest::newRow("25 resumen de cuentas") << 25 << 2;
        QTest::newRow("26 detalle de cuentas") << 26 << 2;
        QTest::newRow("28 ventas del período") << 28 << 1;
    }
    void avanceEnCadaFase() {
        QFETCH(int, numero);
        QFETCH(int, construyendo);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Semana s = SiembroSemana();
        MensajesGuionados m;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        // Each progress call is kept in order with its phase, the count done and the total, for
        // the checks that follow.
        struct Visto {
            FaseCorrida fase;
            int hechos, total;
        };
        QVector<Visto> vistos;
        const FinCorrida fin = CorroReporte(Eleccion(numero, s), anillo, [&](FaseCorrida f, int h, int t) { vistos.push_back({f, h, t}); });
        QCOMPARE(fin, FinCorrida::Reporte);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QVERIFY(!vistos.isEmpty());
        // The dialog must hear of the run before any work, with phase Preparacion and 0 of 0.
        QVERIFY(vistos.first().fase == FaseCorrida::Preparacion && vistos.first().hechos == 0 && vistos.first().total == 0);
        int vacias = 0;
        for (const Visto& v : vistos) vacias += v.fase == FaseCorrida::Preparacion && v.total == 0;
        // Receivables statements build rows before their count is known, so 25 and 26 must report
        // at least two staging calls with an unknown total.
        QVERIFY2(vacias >= construyendo, qPrintable(QString::number(vacias)));
        // Each phase is heard, in the order of the run, and ends complete.
        int anterior = -1;
        for (const FaseCorrida f : {FaseCorrida::Preparacion, FaseCorrida::Lectura, FaseCorrida::Composicion, FaseCorrida::Pintura}) {
            int primera = -1, ultima = -1;
            for (int i = 0; i < vistos.size(); ++i)
                if (vistos[i].fase == f) {
                    if (primera < 0) primera = i;
                    ultima = i;
                }
            // A phase's first call must come after the previous phase's last, so phases never
            // interleave; Composicion and Pintura must also finish with done equal to total.
            QVERIFY2(primera > anterior, qPrintable(QString::number(int(f))));
            anterior = ultima;
            if (f == FaseCorrida::Composicion || f == FaseCorrida::Pintura)
                QVERIFY(vistos[ultima].hechos == vistos[ultima].total);
        }
        // The last report in the ring must hold a preview.
        QVERIFY(anillo.Ultimo()->Vista());
    }

    // A staging that fails shows its failure and runs no report, and leaves
    // the table as it found it.
    void fallaDePreparacion() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Semana s = SiembroSemana();
        MensajesGuionados m;
        ReportesGrabados r;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        // A first, successful run of 25 gives the baseline count of its staged rows in
        // UsosMúltiples.
        CorroReporte(Eleccion(25, s), anillo);
        QVERIFY(r.Ultima().filas > 0);
        const int antes = Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = 'repmodpedidoscxcresumen.rpt'")).toInt();
        // Makes writing to UsosMúltiples in the module database fail; f is what QuitarFalla needs
        // to undo it before the checks below.
        const QString f = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("UsosMúltiples"));
        QCOMPARE(CorroReporte(Eleccion(25, s), anillo), FinCorrida::Falla);
        QuitarFalla(Sesion.RutaBDModulo, f);
        QCOMPARE(m.mensajes.size(), 1);
        // The failure message starts with a fixed sentence and a carriage return; the database's
        // error text may follow.
        QVERIFY(m.mensajes[0].startsWith(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.\r")));
        // Only the first run was recorded, and the staged row count equals the baseline, so the
        // failed staging left nothing behind.
        QCOMPARE(r.corridas.size(), 1);
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = 'repmodpedidoscxcresumen.rpt'"))
                     .toInt(),
                 antes);
    }

    // Number 11 leaves the grid to the dialog; 27 writes the workbook and
    // hands it to the desktop. Neither runs a report; both advance the ring.
    void especiales() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        SiembroSemana();
        MensajesGuionados m;
        ReportesGrabados r;
        QStringList abiertos;
        const AbridorEscritorio anterior = FijarAbridorEscritorio([&](const QString& ruta) {
            abiertos << ruta;
            return true;
        });
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        QCOMPARE(CorroReporte(Eleccion(11, {}), anillo), FinCorrida::Grilla);
        QCOMPARE(CorroReporte(Eleccion(27, {}), anillo), FinCorrida::Exportacion);
        FijarAbridorEscritorio(anterior);
        QVERIFY(r.corridas.isEmpty());
        QCOMPARE(anillo.ContadorCr, 2);
        // Exactly one file was handed to the desktop, from number 27's workbook, and it exists on
        // disk.
        QCOMPARE(abiertos.size(), 1);
        QVERIFY(QFileInfo(abiertos[0]).isFile());
        QVERIFY(m.mensajes.isEmpty());
    }

    // The invoices of number 11 by the selected option alone.
    void facturasDelPeriodo_data() {
        QTest::addColumn<int>("opcion");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("todas") << int(kTodas) << 3 << "Todas las facturas del período  ( 01/03/2024  al  09/03/2024 )";
        QTest::newRow("generales") << int(kGeneral) << 2 << "Facturas Generales del período  ( 01/03/2024  al  09/03/2024 )";
        QTest::newRow("locales") << int(kLocal) << 1 << "Facturas Locales del período  ( 01/03/2024  al  09/03/2024 )";
    }
    void facturasDelPeriodo() {
        QFETCH(int, opcion);
        QFETCH(int, filas);
        QFETCH(QString, titulo);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        // Four invoices: one on the start date, one voided on the end date, one local, and one the
        // day after the period.
        AgregarFactura({.fecha = kDesde});
        AgregarFactura({.fecha = kHasta, .anulada = true});
        AgregarFactura({.fecha = QDate(2024, 3, 5), .local = true});
        AgregarFactura({.fecha = kHasta.addDays(1)});
        // Only the query is built and run here, with no report, so the row counts come straight
        // from the SQL and its bound values.
        const ConsultaFacturas q = FacturasDelPeriodo(opcion, kDesde, kHasta);
        QCOMPARE(q.titulo, titulo);
        const auto f = Filas(Pri(), q.sql, q.valores);
        // Counts: "all" gives 3 (start, voided, local), general gives 2 (start and voided), local
        // gives 1; the invoice after kHasta is never included.
        QCOMPARE(f.size(), filas);
        int anuladas = 0;
        // A voided invoice is marked by a fixed client-name text; only the general and "all"
        // results contain the voided one.
        for (const QSqlRecord& r : f) anuladas += r.value(QStringLiteral("NombreCliente")).toString() == QStringLiteral(" *** Anulada *** ");
        QCOMPARE(anuladas, opcion == kLocal ? 0 : 1);
    }
};

// Creates the application Qt Test needs for the QWidget-based tests and runs every slot of
// PruebaCatalogo.
QTEST_MAIN(PruebaCatalogo)
#include "test_catalogo.moc"
