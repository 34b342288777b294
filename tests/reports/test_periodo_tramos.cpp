// The reports that read the stored period through a saved query (28, 30)
// read it in pieces of days, each a short read transaction: another station
// storing its own period, or saving a row of a day already read, between
// two pieces leaves the rows printed those of one reading of this run's
// period; a period changed at every try is told to the clerk.
#include "core/AnilloReportes.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"
#include "platform/sqlite/BaseDatos.h"
#include "reports/CorridaReportes.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QTest>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(14, 5, 9));
// Sixty-seven days: seven pieces.
const QDate kDesde(2024, 1, 1);
const QDate kHasta(2024, 3, 7);

enum class Cambio { Periodo, Abono };

}  // namespace

class PruebaPeriodoTramos : public QObject {
    Q_OBJECT

private slots:
    void otraEstacionEntreTramos_data() {
        QTest::addColumn<int>("reporte");
        QTest::addColumn<int>("cambio");
        QTest::addColumn<bool>("siempre");
        QTest::newRow("ventas, el período de otra estación") << 28 << int(Cambio::Periodo) << false;
        QTest::newRow("abonos, el período de otra estación") << 30 << int(Cambio::Periodo) << false;
        QTest::newRow("abonos, un abono de otra estación") << 30 << int(Cambio::Abono) << false;
        QTest::newRow("ventas, el período cambiado siempre") << 28 << int(Cambio::Periodo) << true;
        QTest::newRow("abonos, el período cambiado siempre") << 30 << int(Cambio::Periodo) << true;
    }
    void otraEstacionEntreTramos() {
        QFETCH(int, reporte);
        QFETCH(int, cambio);
        QFETCH(bool, siempre);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        // Invoices and payments across the period's pieces, and one on each side of it.
        int primera = 0;
        for (const QDate& d : {QDate(2023, 12, 31), QDate(2024, 1, 2), QDate(2024, 1, 20), QDate(2024, 2, 5), QDate(2024, 2, 25),
                               QDate(2024, 3, 3), QDate(2024, 3, 7), QDate(2024, 3, 8)}) {
            const int f = AgregarFactura({.fecha = d, .lineas = {{.kilos = 500, .precio = 2}, {.kilos = 300, .precio = 3}}});
            if (d == QDate(2024, 1, 2)) primera = f;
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
        // Between two pieces (once a piece's rows are read, outside its transaction).
        int veces = 0;
        const CorridaReporte durante = filas([&](FaseCorrida fase, int hechos, int) {
            if (fase != FaseCorrida::Lectura || hechos <= 0 || (veces > 0 && !siempre)) return;
            ++veces;
            if (cambio == int(Cambio::Periodo))
                OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Configuración SET Inicio = '2024-03-08', Final = '2024-03-09'")});
            else
                OtraEstacion(Sesion.RutaBDPrincipal,
                             {QStringLiteral("INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco) VALUES (%1, '2024-01-02', 7, "
                                             "'0002', 'BANCO')")
                                  .arg(primera)});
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
        // The rows of one reading made now.
        const CorridaReporte despues = filas({});
        QCOMPARE(despues.filas, antes.filas + (cambio == int(Cambio::Abono) ? 1 : 0));
        QCOMPARE(durante.registros, despues.registros);
        QCOMPARE(durante.textos, despues.textos);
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
