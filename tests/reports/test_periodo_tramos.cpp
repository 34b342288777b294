// A report prints one state of the files: while another connection flips,
// commit after commit, which of two equal documents is live, a report over
// a year prints the totals the files print with no one else writing, in
// every run of a process, its first one too. The reports that read the
// stored period through a saved query (28, 30) check in the same read that
// the period is the run's; a period changed at every try is told to the clerk.
#include "core/AnilloReportes.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "reports/CorridaReportes.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(14, 5, 9));
// Sixty-seven days.
const QDate kDesde(2024, 1, 1);
const QDate kHasta(2024, 3, 7);
// A year.
const QDate kInicioAno(2023, 1, 1);
const QDate kFinAno(2023, 12, 31);

// What a report prints of its rows: how many, and the sum of one column in
// cents (or grams).
struct Totales {
    int filas = 0;
    qint64 suma = 0;
    bool operator==(const Totales&) const = default;
};
char* toString(const Totales& t) { return qstrdup(QStringLiteral("%1 · %2").arg(t.filas).arg(t.suma).toUtf8().constData()); }

Totales TotalesDe(const CorridaReporte& c, const QString& columna) {
    Totales t;
    for (const QSqlRecord& r : c.registros) {
        ++t.filas;
        t.suma += qRound64(r.value(columna).toDouble() * 100);
    }
    return t;
}

// Another station that flips, one commit after another, which of two rows
// is live: `sql` run in a write transaction of its own connection to
// `ruta`, waiting for any lock as long as it lasts (it never fails), with a
// pause of a couple of milliseconds between commits.
class Alternador {
public:
    Alternador(const QString& ruta, QByteArray sql) : sql_(std::move(sql)) {
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("no se abrió la otra estación");
        sqlite3_busy_timeout(h_, 120000);
        hilo_ = std::thread([this] {
            while (!fin_) {
                if (sqlite3_exec(h_, sql_.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) ++cambios_;
                else ++fallas_;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~Alternador() {
        fin_ = true;
        hilo_.join();
        sqlite3_close(h_);
    }
    // Waits for the next commit.
    void EsperoOtro() const {
        const int antes = cambios_;
        while (cambios_ == antes && fallas_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int Cambios() const { return cambios_; }
    int Fallas() const { return fallas_; }

private:
    QByteArray sql_;
    sqlite3* h_ = nullptr;
    std::atomic<bool> fin_{false};
    std::atomic<int> cambios_{0}, fallas_{0};
    std::thread hilo_;
};

}  // namespace

class PruebaPeriodoTramos : public QObject {
    Q_OBJECT

private slots:
    // Report 8 (net weight by client, its rows staged) over a year: a line
    // weighed in January and December, one of its two equal tickets live.
    // Report 28 (the period's sales, a saved query) over a year: an invoice
    // of January and its copy of December, one of them annulled. This runs
    // first in the process, so each report's first run is the process's.
    void unEstadoMientrasOtraEstacionCambia_data() {
        QTest::addColumn<int>("reporte");
        QTest::newRow("8, un tique y su copia") << 8;
        QTest::newRow("28, una factura y su copia anulada") << 28;
    }
    void unEstadoMientrasOtraEstacionCambia() {
        QFETCH(int, reporte);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const int cli = AgregarCliente();
        const int prod = AgregarProducto();
        QString ruta, columna;
        QByteArray cambio;
        if (reporte == 8) {
            for (QDate d = kInicioAno; d <= kFinAno; d = d.addDays(3)) {
                const int p = AgregarPedido({.cliente = cli, .fecha = d, .lineas = {Granel(prod, 20000)}, .pesado = true});
                AgregarTicket({.pedido = p, .pedidoDetalle = LineasDePedido(p)[0], .pesoInicial = 10000, .pesoFinal = 10000.0 + d.dayOfYear(),
                               .fecha = d});
            }
            const int p = AgregarPedido({.cliente = cli, .fecha = QDate(2023, 1, 4), .lineas = {Granel(prod, 20000)}, .pesado = true});
            const int linea = LineasDePedido(p)[0];
            const int vivo = AgregarTicket({.pedido = p, .pedidoDetalle = linea, .pesoInicial = 10500, .pesoFinal = 30000,
                                            .fecha = QDate(2023, 1, 5)});
            const int copia = AgregarTicket({.pedido = p, .pedidoDetalle = linea, .pesoInicial = 10500, .pesoFinal = 30000,
                                             .fecha = QDate(2023, 12, 20), .anulado = true});
            ruta = Sesion.RutaBDModulo;
            columna = QStringLiteral("Doble04");
            cambio = QStringLiteral("UPDATE TicketRomana SET Anulado = 1 - Anulado WHERE Código IN (%1, %2)").arg(vivo).arg(copia).toUtf8();
        } else {
            for (QDate d = kInicioAno; d <= kFinAno; d = d.addDays(3))
                AgregarFactura({.cliente = cli, .fecha = d, .lineas = {{.producto = prod, .kilos = 100.0 + d.dayOfYear(), .precio = 2}}});
            const QVector<LineaFactura> lineas{{.producto = prod, .kilos = 1500, .precio = 3}, {.producto = prod, .kilos = 700, .precio = 1.5}};
            const int viva = AgregarFactura({.cliente = cli, .fecha = QDate(2023, 1, 5), .lineas = lineas});
            const int copia = AgregarFactura({.cliente = cli, .fecha = QDate(2023, 12, 20), .anulada = true, .lineas = lineas});
            ruta = Sesion.RutaBDPrincipal;
            columna = QStringLiteral("PrecioTotal");
            cambio = QStringLiteral("UPDATE Ventas SET Anulada = 1 - Anulada WHERE Código IN (%1, %2)").arg(viva).arg(copia).toUtf8();
        }
        EleccionReporte e;
        e.numero = reporte;
        e.desde = kInicioAno;
        e.hasta = kFinAno;
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        const auto corro = [&] {
            const FinCorrida fin = CorroReporte(e, anillo, {});
            [&] {
                QCOMPARE(fin, FinCorrida::Reporte);
                QVERIFY2(r.Ultima().resultado.Bien(), qPrintable(r.Ultima().resultado.descripcion));
            }();
            return TotalesDe(r.Ultima(), columna);
        };
        // Ten runs, the first of the process among them, each after
        // another commit of the other station and while it goes on.
        QVector<Totales> durante;
        {
            Alternador otra(ruta, cambio);
            for (int vez = 0; vez < 10; ++vez) {
                otra.EsperoOtro();
                durante << corro();
            }
            QVERIFY(otra.Cambios() >= 10);
            QCOMPARE(otra.Fallas(), 0);
        }
        // What the files print with no one else writing, in each of the two
        // states: the same totals, the two documents being equal.
        const Totales solos = corro();
        // The 122 documents of every third day and the live one of the two.
        QCOMPARE(solos.filas, reporte == 8 ? 122 + 1 : 122 + 2);
        OtraEstacion(ruta, {QString::fromUtf8(cambio)});
        QCOMPARE(corro(), solos);
        for (int vez = 0; vez < durante.size(); ++vez) QCOMPARE(durante[vez], solos);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
    }

    // Another station stores its own period before the read (28, 30): the
    // run finds it in its read, stores its own again and reads again, its
    // rows those of its period; a period changed before every try is told.
    void otraEstacionCambiaElPeriodo_data() {
        QTest::addColumn<int>("reporte");
        QTest::addColumn<bool>("siempre");
        QTest::newRow("ventas, una vez") << 28 << false;
        QTest::newRow("abonos, una vez") << 30 << false;
        QTest::newRow("ventas, siempre") << 28 << true;
        QTest::newRow("abonos, siempre") << 30 << true;
    }
    void otraEstacionCambiaElPeriodo() {
        QFETCH(int, reporte);
        QFETCH(bool, siempre);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        // Invoices and payments in the period, and one on each side of it.
        for (const QDate& d : {QDate(2023, 12, 31), QDate(2024, 1, 2), QDate(2024, 1, 20), QDate(2024, 2, 5), QDate(2024, 2, 25),
                               QDate(2024, 3, 3), QDate(2024, 3, 7), QDate(2024, 3, 8)}) {
            const int f = AgregarFactura({.fecha = d, .lineas = {{.kilos = 500, .precio = 2}, {.kilos = 300, .precio = 3}}});
            AgregarAbono({.venta = f, .monto = 10, .fecha = d});
        }
        EleccionReporte e;
        e.numero = reporte;
        e.desde = kDesde;
        e.hasta = kHasta;
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        const auto filas = [&](const AvanceCorrida& avance) {
            const FinCorrida fin = CorroReporte(e, anillo, avance);
            [&] { QCOMPARE(fin, FinCorrida::Reporte); }();
            return r.Ultima();
        };
        const CorridaReporte antes = filas({});
        QVERIFY2(antes.resultado.Bien(), qPrintable(antes.resultado.descripcion));
        QCOMPARE(antes.filas, reporte == 28 ? 12 : 6);
        // The reading's notices with nothing read yet come before each try's
        // read, outside it.
        int veces = 0;
        QSqlDatabase principal = Conexion(BD::Principal);
        sqlite3* h = ManejadorSQLite(principal);
        const CorridaReporte durante = filas([&](FaseCorrida fase, int hechos, int) {
            if (fase != FaseCorrida::Lectura || hechos != 0 || (veces > 0 && !siempre) || !sqlite3_get_autocommit(h)) return;
            ++veces;
            OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Configuración SET Inicio = '2024-03-08', Final = '2024-03-09'")});
        });
        QVERIFY(veces > 0);
        if (siempre) {
            QVERIFY(!durante.resultado.Bien());
            QCOMPARE(m.mensajes.size(), 1);
            QVERIFY2(m.mensajes[0].contains(QStringLiteral("Otra estación cambió el período mientras se leía el reporte.")),
                     qPrintable(m.mensajes[0]));
            return;
        }
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QVERIFY2(durante.resultado.Bien(), qPrintable(durante.resultado.descripcion));
        QCOMPARE(durante.registros, antes.registros);
        QCOMPARE(durante.textos, antes.textos);
    }

    // A main file without its configuration row keeps no period: the run
    // says so, not that another station changed the period.
    void sinConfiguracion() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Configuración"));
        EleccionReporte e;
        e.numero = 28;
        e.desde = kDesde;
        e.hasta = kHasta;
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        CorroReporte(e, anillo, {});
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("No se encontró la configuración.")), qPrintable(m.mensajes[0]));
    }
};

QTEST_MAIN(PruebaPeriodoTramos)
#include "test_periodo_tramos.moc"
