// The sales-ledger workbook: the rows of the period with their tax split and
// retentions, and the .xlsx file read back (texts as strings, amounts as
// numbers, no formulas).
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/reportes/HojaCalculo.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "reports/LibroVentas.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "support/Alternador.h"
#include "support/ReportesGrabados.h"
#include "core/AnilloReportes.h"
#include "platform/numeros/ValoresCaja.h"
#include "reports/CorridaReportes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(11, 0, 0));
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 9);

QSqlDatabase Pri() { return Conexion(BD::Principal); }

// While alive, files this process writes cannot grow past `bytes` (writes
// beyond fail as on a full disk, instead of raising SIGXFSZ).
class LimiteArchivos {
public:
    explicit LimiteArchivos(rlim_t bytes) {
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit r = antes_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteArchivos() {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};

bool Vacia(const QVariant& v) { return v.isNull() || !v.isValid(); }

QByteArray Parte(const QString& libro, const QString& parte) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), libro, parte});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// The cells of the first sheet: reference ("A1") -> (type, text). Type "s"
// a shared string, "n" a number, "f" a formula.
QMap<QString, QPair<QString, QString>> Celdas(const QString& libro) {
    QStringList compartidas;
    {
        QXmlStreamReader x(Parte(libro, QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("t")) compartidas << x.readElementText();
    }
    QMap<QString, QPair<QString, QString>> celdas;
    QXmlStreamReader x(Parte(libro, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            tipo = x.attributes().value(QLatin1String("t")).toString();
            if (tipo.isEmpty()) tipo = QStringLiteral("n");
        } else if (x.name() == QLatin1String("f")) {
            celdas[ref] = {QStringLiteral("f"), x.readElementText()};
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            celdas[ref] = {tipo, tipo == QStringLiteral("s") ? compartidas.value(v.toInt()) : v};
        }
    }
    return celdas;
}

}  // namespace

class PruebaLibroVentas : public QObject {
    Q_OBJECT
private slots:
    // While another station turns, every few milliseconds, which of an
    // invoice and its annulled copy of another date is the live one, the
    // workbook over a year of invoices, through the report run, writes in
    // every one of ten runs exactly the cells the files give alone in one
    // state or the other: never the invoice twice nor missing. First in
    // this process, so its first run is among them.
    void unEstadoMientrasOtraEstacionEscribe() {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip no está instalado");
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
        const QDate desde = kAhora.date().addYears(-1);
        int dia = 0;
        for (QDate d = desde; d < kAhora.date(); d = d.addDays(1), ++dia)
            AgregarFactura({.cliente = cli, .fecha = d, .factura = 100 + dia, .alicuota = 16, .lineas = {{.kilos = 100.0 + dia, .precio = 2}}});
        const DatosFactura doble{.cliente = cli, .fecha = QDate(2023, 6, 1), .factura = 9000, .alicuota = 16, .lineas = {{.kilos = 1234, .precio = 3}}};
        const int viva = AgregarFactura(doble);
        DatosFactura otraFecha = doble;
        otraFecha.fecha = QDate(2024, 2, 1);
        const int copia = AgregarFactura(otraFecha);
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = ?"), {copia});
        const QStringList aCopia = {QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = %1").arg(viva),
                                    QStringLiteral("UPDATE Ventas SET Anulada = 0 WHERE Código = %1").arg(copia)};
        const QStringList aViva = {QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = %1").arg(copia),
                                   QStringLiteral("UPDATE Ventas SET Anulada = 0 WHERE Código = %1").arg(viva)};
        QStringList abiertos;
        const AbridorEscritorio anterior = FijarAbridorEscritorio([&](const QString& r) {
            abiertos << r;
            return true;
        });
        MensajesGuionados m;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        const auto escrito = [&] {
            EleccionReporte e;
            e.numero = 27;
            e.desde = desde;
            e.hasta = kAhora.date();
            const qsizetype antes = abiertos.size();
            const FinCorrida fin = CorroReporte(e, anillo);
            [&] {
                QCOMPARE(fin, FinCorrida::Exportacion);
                QCOMPARE(abiertos.size(), antes + 1);
            }();
            return QTest::currentTestFailed() ? QMap<QString, QPair<QString, QString>>() : Celdas(abiertos.last());
        };
        constexpr int kCorridas = 10;
        QVector<QMap<QString, QPair<QString, QString>>> durante;
        {
            Alternador otra(Sesion.RutaBDPrincipal, aCopia, aViva);
            for (int k = 0; k < kCorridas; ++k) {
                otra.EsperoVueltas(2);
                durante << escrito();
                if (QTest::currentTestFailed()) break;
            }
            otra.Paro();
            QCOMPARE(otra.Falla(), 0);
        }
        const auto enViva = escrito();
        OtraEstacion(Sesion.RutaBDPrincipal, aCopia);
        const auto enCopia = escrito();
        FijarAbridorEscritorio(anterior);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(durante.size(), kCorridas);
        // A year's rows and the heads, in each state the same count of rows.
        QVERIFY(enViva != enCopia);
        const auto filasDe = [](const QMap<QString, QPair<QString, QString>>& celdas) {
            return std::count_if(celdas.keyBegin(), celdas.keyEnd(), [](const QString& k) { return k.startsWith(QLatin1Char('A')); });
        };
        QVERIFY(filasDe(enViva) > 366);
        QCOMPARE(filasDe(enViva), filasDe(enCopia));
        for (int k = 0; k < durante.size(); ++k) QVERIFY2(durante[k] == enViva || durante[k] == enCopia, qPrintable(QString::number(k)));
    }

    // A document dated on one day in each shape the lists take is in the
    // workbook of that day, under that day, and not in the day's before or
    // after; nor named as a document without a date.
    void diaEnCadaForma_data() {
        const QDate dia(2024, 3, 5);
        const qint64 cuenta = QDate(1899, 12, 30).daysTo(dia);
        QTest::addColumn<QVariant>("guardada");
        QTest::newRow("dd/MM/yyyy") << QVariant(QStringLiteral("05/03/2024"));
        QTest::newRow("con hora") << QVariant(QStringLiteral("2024-03-05 08:30:00"));
        QTest::newRow("con T") << QVariant(QStringLiteral("2024-03-05T08:30:00"));
        QTest::newRow("cuenta de días") << QVariant(cuenta);
        QTest::newRow("cuenta con fracción") << QVariant(double(cuenta) + 0.5);
        QTest::newRow("ISO") << QVariant(TextoDia(dia));
    }
    void diaEnCadaForma() {
        QFETCH(QVariant, guardada);
        const QDate dia(2024, 3, 5);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
        const int f = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 1), .factura = 501, .alicuota = 16, .lineas = {{.kilos = 100}}});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = ? WHERE Código = ?"), {guardada, f});
        Ejecutar(Pri(), QStringLiteral("INSERT INTO NotaCréditoVenta (Venta, Fecha, Número, Control, Monto, MontoExcento) VALUES (?, ?, '77', '902', 10, 0)"),
                 {f, guardada});
        Ejecutar(Pri(), QStringLiteral("INSERT INTO NotaDébitoVenta (Venta, Fecha, Número, Control, Monto, MontoExcento, Anulada) "
                                       "VALUES (?, ?, '78', '903', 20, 0, 0)"),
                 {f, guardada});
        for (const int d : {-1, 0, 1}) {
            QStringList avisos;
            const QVector<QVariantList> filas = FilasLibroVentas(dia.addDays(d), dia.addDays(d), {}, &avisos);
            QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('|'))));
            QStringList tipos;
            for (const QVariantList& r : filas) {
                tipos << r[1].toString();
                QCOMPARE(r[0].toString(), QStringLiteral("  05/03/2024"));
            }
            tipos.sort();
            QCOMPARE(tipos, d == 0 ? QStringList({QStringLiteral("F"), QStringLiteral("NC"), QStringLiteral("ND")}) : QStringList());
        }
    }

    void filas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA"), .rif = QStringLiteral("J-1"), .codCli = QStringLiteral("C-1")});
        const int gravado = AgregarProducto({});
        const int exento = AgregarProducto({.exento = true});
        // SubTotal 1000, taxable 800 at 16 %.
        const int f1 = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 2), .factura = 501, .control = 901, .alicuota = 16,
                                       .lineas = {{.producto = gravado, .kilos = 800}, {.producto = exento, .kilos = 200}}});
        // Fully taxed at 12 %, with a VAT retention of 75 %.
        const int f2 = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 3), .factura = 502, .alicuota = 12,
                                       .lineas = {{.producto = gravado, .kilos = 1000}}});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET IVARetenido = 1, PorcRetIVA = 75, Comprobante = '20240300012' WHERE Código = ?"), {f2});
        // 8 %, the reduced rate.
        AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 4), .factura = 503, .alicuota = 8, .lineas = {{.producto = gravado, .kilos = 100}}});
        AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 4), .local = true});
        AgregarFactura({.cliente = cli, .fecha = kHasta.addDays(1)});
        Ejecutar(Pri(), QStringLiteral("INSERT INTO NotaCréditoVenta (Venta, Fecha, Número, Control, Monto, MontoExcento) "
                                       "VALUES (?, '2024-03-05', '77', '902', 100, 0)"),
                 {f1});
        const QVector<QVariantList> f = FilasLibroVentas(kDesde, kHasta);
        const auto periodo = Fila(Pri(), QStringLiteral("SELECT Inicio, Final FROM Configuración"));
        QCOMPARE(periodo->value(0).toString(), QStringLiteral("2024-03-01"));
        QCOMPARE(periodo->value(1).toString(), QStringLiteral("2024-03-09"));
        QCOMPARE(f.size(), 4);
        for (const QVariantList& r : f) QCOMPARE(r.size(), 16);
        // The invoice of the worked example.
        QCOMPARE(f[0][0].toString(), QStringLiteral("  02/03/2024"));
        QCOMPARE(f[0][1].toString(), QStringLiteral("F"));
        QCOMPARE(f[0][2].toInt(), 501);
        QCOMPARE(f[0][4].toString(), QStringLiteral("C-1"));
        QCOMPARE(f[0][5].toString(), QStringLiteral("GRANJA"));
        QCOMPARE(f[0][6].toString(), QStringLiteral("J-1"));
        QCOMPARE(f[0][7].toDouble(), 200.0);
        QVERIFY(Vacia(f[0][8]));
        QCOMPARE(f[0][9].toDouble(), 128.0);
        QCOMPARE(f[0][10].toDouble(), 800.0);
        QCOMPARE(f[0][11].toDouble(), 128.0);
        QCOMPARE(f[0][12].toDouble(), 1128.0);
        QVERIFY(Vacia(f[0][15]));
        // Fully taxed at another rate: no exempt part, neither 8 % nor 16 %; the retention.
        QVERIFY(Vacia(f[1][7]));
        QVERIFY(Vacia(f[1][8]));
        QVERIFY(Vacia(f[1][9]));
        QCOMPARE(f[1][11].toDouble(), 120.0);
        QCOMPARE(f[1][13].toDouble(), 75.0);
        QCOMPARE(f[1][14].toDouble(), 90.0);
        QCOMPARE(f[1][15].toString(), QStringLiteral("  IVA Retenido FAC. #502 Comprobante #20240300012"));
        QCOMPARE(f[2][8].toDouble(), 8.0);
        QVERIFY(Vacia(f[2][9]));
        // The credit note: its own number, the invoice it affects.
        QCOMPARE(f[3][1].toString(), QStringLiteral("NC"));
        QCOMPARE(f[3][2].toString(), QStringLiteral("77"));
        QCOMPARE(f[3][15].toString(), QStringLiteral("Afecta Fact: 501"));
        // Column C holds numbers for invoices and notes alike, so the sheet sorts it as one.
        for (const QVariantList& fila : f)
            QVERIFY2(fila[2].typeId() == QMetaType::LongLong, qPrintable(fila[1].toString() + QLatin1Char(' ') + fila[2].toString()));
    }

    // Amounts in the millions keep their cents: base, tax rounded once on the
    // cent, exempt part and total.
    void millones() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({});
        const int gravado = AgregarProducto({});
        const int exento = AgregarProducto({.exento = true});
        AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 2), .alicuota = 16,
                        .lineas = {{.producto = gravado, .kilos = 1, .precio = 50017284.05},
                                   {.producto = exento, .kilos = 1, .precio = 123456789.12}}});
        const QVector<QVariantList> f = FilasLibroVentas(kDesde, kHasta);
        QCOMPARE(f.size(), 1);
        QCOMPARE(ACentavos(f[0][10].toDouble()), Centavos(5001728405));
        QCOMPARE(ACentavos(f[0][9].toDouble()), Centavos(800276545));
        QCOMPARE(ACentavos(f[0][11].toDouble()), Centavos(800276545));
        QCOMPARE(ACentavos(f[0][7].toDouble()), Centavos(12345678912));
        QCOMPARE(ACentavos(f[0][12].toDouble()), Centavos(18147683862));
    }

    void libroEnArchivo() {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip no está instalado");
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        QStringList abiertos;
        const AbridorEscritorio anterior = FijarAbridorEscritorio([&](const QString& r) {
            abiertos << r;
            return true;
        });
        AgregarFactura({.cliente = AgregarCliente({.nombre = QStringLiteral("=1+1 PEÑA")}), .fecha = QDate(2024, 3, 2), .factura = 7,
                        .alicuota = 16, .lineas = {{.kilos = 1000, .precio = 1.5}}});
        MensajesGuionados m;
        const QString ruta = ExportoLibroVentasXls(kDesde, kHasta);
        FijarAbridorEscritorio(anterior);
        QVERIFY(m.mensajes.isEmpty());
        QCOMPARE(abiertos, QStringList{ruta});
        QCOMPARE(ruta, Sesion.RutaPrograma + QStringLiteral("/LibroVentas_20240310_110000.xlsx"));
        const auto celdas = Celdas(ruta);
        QCOMPARE(celdas.value(QStringLiteral("A1")), qMakePair(QStringLiteral("s"), QStringLiteral("fecfac")));
        QCOMPARE(celdas.value(QStringLiteral("P1")), qMakePair(QStringLiteral("s"), QStringLiteral("observ")));
        QCOMPARE(celdas.value(QStringLiteral("K1")), qMakePair(QStringLiteral("s"), QStringLiteral("base imponible")));
        QCOMPARE(celdas.value(QStringLiteral("A2")), qMakePair(QStringLiteral("s"), QStringLiteral("  02/03/2024")));
        QCOMPARE(celdas.value(QStringLiteral("C2")), qMakePair(QStringLiteral("n"), QStringLiteral("7")));
        // A name that looks like a formula stays a text.
        QCOMPARE(celdas.value(QStringLiteral("F2")), qMakePair(QStringLiteral("s"), QStringLiteral("=1+1 PEÑA")));
        QCOMPARE(celdas.value(QStringLiteral("M2")), qMakePair(QStringLiteral("n"), QStringLiteral("1740")));
        QVERIFY(!celdas.contains(QStringLiteral("H2")));
        QVERIFY(!celdas.contains(QStringLiteral("A3")));
        for (auto it = celdas.begin(); it != celdas.end(); ++it) QVERIFY2(it->first != QStringLiteral("f"), qPrintable(it.key()));
        // A second export in the same second does not overwrite the first.
        QVERIFY(RutaLibroVentas(kAhora) != ruta);
    }

    // The export follows its work on one scale: 0 first, never going back,
    // the placeholder while the query runs, then twice the rows read, ending
    // at the total; batches of 200 rows in between.
    void avanceDelLibro_data() {
        QTest::addColumn<int>("documentos");
        QTest::newRow("ninguno") << 0;
        QTest::newRow("uno") << 1;
        QTest::newRow("un lote y uno") << 201;
    }
    void avanceDelLibro() {
        QFETCH(int, documentos);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const AbridorEscritorio anterior = FijarAbridorEscritorio([](const QString&) { return true; });
        const int cli = AgregarCliente({});
        const int producto = AgregarProducto({});
        for (int i = 0; i < documentos; ++i)
            AgregarFactura({.cliente = cli, .fecha = kDesde.addDays(i % 9), .alicuota = 16, .lineas = {{.producto = producto, .kilos = 10}}});
        QVector<QPair<int, int>> avances;
        MensajesGuionados m;
        const QString ruta = ExportoLibroVentasXls(kDesde, kHasta, [&](int hechos, int total) { avances.push_back({hechos, total}); });
        FijarAbridorEscritorio(anterior);
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(!ruta.isEmpty());
        QVERIFY(avances.size() >= 2);
        QCOMPARE(avances.first().first, 0);
        QVERIFY(avances.first().second > 0);  // the cover shows while the query runs
        const int total = 2 * documentos;
        QCOMPARE(avances.last(), qMakePair(total, total));
        int intermedios = 0;
        for (int i = 1; i < avances.size(); ++i) {
            QVERIFY2(avances[i].first >= avances[i - 1].first, qPrintable(QString::number(i)));
            QCOMPARE(avances[i].second, total);
            QVERIFY(avances[i].first <= total);
            if (avances[i].first > 0 && avances[i].first < total) ++intermedios;
        }
        // Converting and writing each report once past a batch; with fewer rows only the halves show.
        if (documentos > 200) QVERIFY(intermedios >= 3);
    }

    // A failure of the query in its worker thread reaches the caller as ErrorBD.
    void fallaDeLaConsulta() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        Ejecutar(Pri(), QStringLiteral("DROP VIEW \"Parte LibroVenta Todo KALDREMO\""));
        bool lanzo = false;
        try {
            FilasLibroVentas(kDesde, kHasta, [](int, int) {});
        } catch (const ErrorBD& e) {
            lanzo = !e.Descripcion().isEmpty();
        }
        QVERIFY(lanzo);
    }

    // Rows another program wrote: amounts that are not finite or beyond the
    // program's range, and dates that are missing or are not dates. Each is
    // named; no amount is shown as 0.
    void filasHostiles_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("enElLibro");
        QTest::newRow("cantidad y precio 1e300") << "1e300" << "Factura 88 (control 99): un monto guardado no es un número válido" << true;
        QTest::newRow("monto de cien billones") << "1e14" << "Factura 88 (control 99): un monto guardado no es un número válido" << true;
        QTest::newRow("fecha NULL") << "NULL" << "Factura 88 (control 99): no tiene una fecha válida" << false;
        QTest::newRow("fecha que no es fecha") << "'ayer'" << "Factura 88 (control 99): no tiene una fecha válida" << false;
        QTest::newRow("fecha imposible") << "'2024-02-31'" << "Factura 88 (control 99): no tiene una fecha válida" << false;
        QTest::newRow("número que no es un día") << "5" << "Factura 88 (control 99): no tiene una fecha válida" << false;
        // A day of the period with a time of day that is none: listed as
        // stored, as the lists find it, and named.
        QTest::newRow("hora que no existe") << "'2024-03-03 25:99:00'" << "Factura 88 (control 99): no tiene una fecha válida" << true;
        QTest::newRow("hora que no existe dd/MM/yyyy") << "'03/03/2024 25:99'" << "Factura 88 (control 99): no tiene una fecha válida"
                                                       << true;
        QTest::newRow("nota de débito sin fecha") << "ND" << "Nota de débito 5 (control 6): no tiene una fecha válida" << true;
    }
    void filasHostiles() {
        QFETCH(QString, caso);
        QFETCH(QString, aviso);
        QFETCH(bool, enElLibro);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({});
        const int producto = AgregarProducto({.exento = true});
        AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 2), .factura = 87, .control = 98, .lineas = {{.producto = producto, .kilos = 10}}});
        const double cantidad = caso == QLatin1String("1e300") ? 1e300 : caso == QLatin1String("1e14") ? 1e12 : 10;
        const double precio = caso == QLatin1String("1e300") ? 1e300 : caso == QLatin1String("1e14") ? 100 : 1;
        const int f = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 3), .factura = 88, .control = 99,
                                      .lineas = {{.producto = producto, .kilos = cantidad, .precio = precio}}});
        if (caso == QLatin1String("ND")) {
            const int n = AgregarNotaDebito({.venta = f, .fecha = QDate(2024, 3, 4), .numero = QStringLiteral("5")});
            Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Fecha = NULL, Control = '6' WHERE Código = ?"), {n});
        } else if (!caso.startsWith(QLatin1Char('1'))) {
            Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = %1 WHERE Código = ?").arg(caso), {f});
        }
        QStringList avisos;
        const QVector<QVariantList> filas = FilasLibroVentas(kDesde, kHasta, {}, &avisos);
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos[0].startsWith(aviso), qPrintable(avisos[0]));
        bool esta = false;
        for (const QVariantList& r : filas) {
            if (r[2].toLongLong() != 88) continue;
            esta = true;
            // Never a 0 in place of an amount that cannot be held.
            for (int col = 7; col <= 12; ++col)
                if (caso.startsWith(QLatin1Char('1'))) QCOMPARE(r[col].toString(), kFueraDeRango);
        }
        QCOMPARE(esta, enElLibro);
        QCOMPARE(filas.size(), enElLibro ? 2 : 1);
    }

    // A text longer than a cell takes is cut to 32.767 characters and named;
    // the workbook is written whole.
    void textoMasLargoQueUnaCelda() {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip no está instalado");
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const QString largo = QString(40000, QChar(u'Ñ'));
        QVector<QVariantList> filas{QVariantList(16)};
        filas[0][5] = largo;
        filas[0][12] = 1740.0;
        const QString ruta = Sesion.RutaPrograma + QStringLiteral("/largo.xlsx");
        QStringList avisos;
        QCOMPARE(EscriboLibroVentas(ruta, filas, {}, &avisos), QString());
        QCOMPARE(avisos, QStringList{QStringLiteral("La celda F2 tenía 40000 caracteres; se recortó a los 32767 que caben en una celda.")});
        const auto celdas = Celdas(ruta);
        QCOMPARE(celdas.value(QStringLiteral("F2")).second.size(), 32767);
        QCOMPARE(celdas.value(QStringLiteral("M2")), qMakePair(QStringLiteral("n"), QStringLiteral("1740")));
        // Through the export: the clerk is told, in Spanish.
        AgregarFactura({.cliente = AgregarCliente({.nombre = QString(33000, QChar(u'A'))}), .fecha = QDate(2024, 3, 2), .factura = 7});
        const AbridorEscritorio anterior = FijarAbridorEscritorio([](const QString&) { return true; });
        MensajesGuionados m;
        const QString exportado = ExportoLibroVentasXls(kDesde, kHasta);
        FijarAbridorEscritorio(anterior);
        QVERIFY(!exportado.isEmpty());
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].startsWith(QStringLiteral("El libro de ventas se escribió con estas observaciones:\r- La celda F2 tenía 33000")),
                 qPrintable(m.mensajes[0]));
    }

    // A workbook that cannot be written whole (a full disk, here a file-size
    // limit) leaves no file under its name, and says why in Spanish.
    void discoLleno() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        QVector<QVariantList> filas;
        for (int i = 0; i < 3000; ++i) {
            QVariantList r(16);
            r[5] = QStringLiteral("CLIENTE %1 CON UN NOMBRE LARGO DE VERDAD").arg(i);
            r[12] = 1000.0 + i;
            filas << r;
        }
        const QString ruta = Sesion.RutaPrograma + QStringLiteral("/lleno.xlsx");
        QString falla;
        {
            LimiteArchivos limite(4096);
            falla = EscriboLibroVentas(ruta, filas);
        }
        QVERIFY(!falla.isEmpty());
        QVERIFY2(falla.startsWith(QStringLiteral("No se pudo escribir el libro")), qPrintable(falla));
        QVERIFY2(!falla.contains(QStringLiteral("Error")) && !falla.contains(QStringLiteral("error")), qPrintable(falla));
        QVERIFY(!QFileInfo::exists(ruta));
        QCOMPARE(QDir(Sesion.RutaPrograma).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("lleno")), QStringList());
        // Without the limit the same rows are written.
        QCOMPARE(EscriboLibroVentas(ruta, filas), QString());
        QVERIFY(QFileInfo(ruta).size() > 4096);
    }

    // Document and control numbers as stored: a number the sheet keeps
    // whole (15 figures) is a number cell; a longer one (16, 17 digits, a
    // 20-digit number the main file holds as a real, a note's 20-digit text)
    // is the text of its digits, never a number with other digits or in
    // scientific notation; a fraction is the number stored, not rounded.
    void numerosComoGuardados() {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip no está instalado");
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        FijarAbridorEscritorio([](const QString&) { return true; });
        const int cli = AgregarCliente({});
        struct Caso {
            QVariant guardado;
            QString tipo;
            QString celda;
        };
        const QVector<Caso> casos{
            {QVariant(Q_INT64_C(123456789012345)), QStringLiteral("n"), QStringLiteral("123456789012345")},
            {QVariant(Q_INT64_C(9007199254740993)), QStringLiteral("s"), QStringLiteral("9007199254740993")},
            {QVariant(Q_INT64_C(12345678901234567)), QStringLiteral("s"), QStringLiteral("12345678901234567")},
            // Twenty digits do not fit an integer: the file holds the real.
            {QVariant(QStringLiteral("12345678901234567890")), QStringLiteral("s"), QStringLiteral("12345678901234567000")},
            {QVariant(12.6), QStringLiteral("n"), QStringLiteral("12.6")},
        };
        int dia = 1;
        for (const Caso& k : casos) {
            const int f = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, dia++), .alicuota = 16});
            Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Factura = ?, Control = ? WHERE Código = ?"), {k.guardado, k.guardado, f});
        }
        // A credit note whose number and control are texts of twenty digits.
        const int f = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 6), .alicuota = 16});
        Ejecutar(Pri(), QStringLiteral("INSERT INTO NotaCréditoVenta (Venta, Fecha, Número, Control, Monto, MontoExcento) "
                                       "VALUES (?, '2024-03-08', '12345678901234567890', '98765432109876543210', 10, 0)"),
                 {f});
        MensajesGuionados m;
        const QString ruta = ExportoLibroVentasXls(kDesde, kHasta);
        FijarAbridorEscritorio({});
        QVERIFY2(!ruta.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        const auto celdas = Celdas(ruta);
        // Rows by date: the cases, then the invoice of the note, then the note.
        for (int i = 0; i < casos.size(); ++i) {
            const int fila = i + 2;
            for (const QString& columna : {QStringLiteral("C"), QStringLiteral("D")}) {
                const QString ref = columna + QString::number(fila);
                QCOMPARE(celdas.value(ref), qMakePair(casos[i].tipo, casos[i].celda));
            }
        }
        QCOMPARE(celdas.value(QStringLiteral("C8")), qMakePair(QStringLiteral("s"), QStringLiteral("12345678901234567890")));
        QCOMPARE(celdas.value(QStringLiteral("D8")), qMakePair(QStringLiteral("s"), QStringLiteral("98765432109876543210")));
    }

    // A period longer than one chunk of the reading: the rows are those of
    // the saved query read at once, in its order, with documents on the
    // first and last day, on both sides of every boundary between chunks,
    // with a time of day, and just outside the period.
    void periodoEnTramos() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({});
        const QDate desde(2024, 1, 1), hasta(2024, 3, 9);
        for (QDate d = desde.addDays(-1); d <= hasta.addDays(1); d = d.addDays(1)) {
            const int dia = static_cast<int>(desde.daysTo(d));
            if (dia % 10 != 0 && dia % 10 != 9 && dia % 10 != 1 && d != hasta && d != hasta.addDays(1)) continue;
            // Numbers that do not follow the dates: the order is by date, then number.
            AgregarFactura({.cliente = cli, .fecha = d, .factura = 1000 - dia});
            const int f = AgregarFactura({.cliente = cli, .fecha = d, .factura = 2000 + dia});
            if (dia % 3 == 0) Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = Fecha || ' 23:59:59' WHERE Código = ?"), {f});
        }
        const QVector<QVariantList> f = FilasLibroVentas(desde, hasta);
        QStringList leidas, esperadas;
        for (const QVariantList& r : f) leidas << r[0].toString() + QLatin1Char(' ') + r[2].toString();
        for (const QSqlRecord& r : Filas(Pri(), QStringLiteral("SELECT * FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Local = 0 ORDER BY Fecha, Documento")))
            esperadas << QStringLiteral("  ") + DiaDeTexto(r.value(QStringLiteral("Fecha")).toString()).toString(QStringLiteral("dd/MM/yyyy")) +
                             QLatin1Char(' ') + r.value(QStringLiteral("Documento")).toString();
        QCOMPARE(leidas, esperadas);
        QVERIFY(leidas.size() > 40);
        QCOMPARE(leidas.first(), QStringLiteral("  01/01/2024 1000"));
        QCOMPARE(leidas.last(), QStringLiteral("  09/03/2024 2068"));
    }

    void sinDocumentos() {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip no está instalado");
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const QString ruta = Sesion.RutaPrograma + QStringLiteral("/vacío.xlsx");
        QCOMPARE(EscriboLibroVentas(ruta, {}), QString());
        const auto celdas = Celdas(ruta);
        QCOMPARE(celdas.size(), 16);
    }
};

QTEST_MAIN(PruebaLibroVentas)
#include "test_libroventas.moc"
