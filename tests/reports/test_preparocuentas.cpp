// Staging of the receivables summary and detail, with the stored period, the
// series rules, the running balance and the balance at a date.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "core/AnilloReportes.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "reports/CorridaReportes.h"
#include "reports/Preparacion.h"
#include "reports/PreparoCuentasPorCobrar.h"
#include "receivables/Asignacion.h"
#include "tables/TablaUsosMultiples.h"
#include "tables/TablaVentas.h"
#include "support/Apoyo.h"
#include "support/Alternador.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QSet>
#include <QTest>
#include <sqlite3.h>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(16, 45, 0));
const QString kResumen = QStringLiteral("repmodpedidoscxcresumen.rpt");
const QString kDetalle = QStringLiteral("repmodpedidoscxcdetalle.rpt");
const QString kALaFecha = QStringLiteral("repmodpedidoscxcalafecha.rpt");

QSqlDatabase Mod() { return Conexion(BD::Modulo); }
QSqlDatabase Pri() { return Conexion(BD::Principal); }

QVector<QSqlRecord> Preparadas(const QString& etiqueta) {
    return Filas(Mod(), QStringLiteral("SELECT * FROM UsosMúltiples WHERE EncabezadoTexto11 = ? ORDER BY Registro"), {etiqueta});
}

QString Texto(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toString(); }
bool Nulo(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).isNull(); }
double Doble(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toDouble(); }
// A double to its last bit (QCOMPARE on doubles forgives the last digits).
QString Exacto(double v) { return QString::number(v, 'g', 17); }
QString Exacto(const QSqlRecord& r, const char* campo) { return Exacto(Doble(r, campo)); }

// An invoice of the given total without tax.
int Factura(int cliente, double total, const QDate& fecha, bool local = false, const QString& pedido = {}) {
    return AgregarFactura({.cliente = cliente, .fecha = fecha, .local = local, .alicuota = 0, .numeroPedido = pedido,
                           .lineas = {{.kilos = total, .precio = 1}}});
}

QPair<QString, QString> Periodo() {
    const auto f = Fila(Pri(), QStringLiteral("SELECT Inicio, Final FROM Configuración"));
    return {f->value(0).toString(), f->value(1).toString()};
}

// Records the statements a connection runs, with their values in place.
class Rastro {
public:
    explicit Rastro(QSqlDatabase db) : db_(db) {
        sqlite3_trace_v2(ManejadorSQLite(db_), SQLITE_TRACE_STMT, &Rastro::Anoto, this);
    }
    ~Rastro() { sqlite3_trace_v2(ManejadorSQLite(db_), 0, nullptr, nullptr); }
    QStringList sentencias;

private:
    static int Anoto(unsigned, void* yo, void* p, void*) {
        char* t = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
        if (t) {
            const QString s = QString::fromUtf8(t).trimmed();
            if (!s.startsWith(QLatin1String("--"))) static_cast<Rastro*>(yo)->sentencias << s;
            sqlite3_free(t);
        }
        return 0;
    }
    QSqlDatabase db_;
};


}  // namespace

class PruebaPreparoCuentas : public QObject {
    Q_OBJECT

    // Runs report 31, the balances at `hasta`, and checks it ended without a
    // message; what it printed is the last run of `r`.
    static void CorroSaldosALaFecha(const QDate& hasta, ReportesGrabados& r) {
        MensajesGuionados m;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        EleccionReporte e;
        e.numero = 31;
        e.desde = kInicioCuentas;
        e.hasta = hasta;
        QCOMPARE(CorroReporte(e, anillo), FinCorrida::Reporte);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
    }

private slots:
    // While another station turns a prior payment of 1.000, every few
    // milliseconds, between pending and assigned to an open invoice of its
    // client (its payment line written and taken back), the summary and the
    // detail over a year of documents print, in every one of ten runs each,
    // exactly what the files print alone in one state or the other: never
    // the payment counted both as open credit and as paid, nor not at all.
    // First in this process, so its first report run is among them.
    void unEstadoMientrasOtraEstacionEscribe() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        QVector<int> clientes;
        for (int k = 0; k < 8; ++k) clientes << AgregarCliente({.nombre = QStringLiteral("CLIENTE %1").arg(k)});
        int dia = 0;
        for (QDate d = kAhora.date().addYears(-1); d < kAhora.date(); d = d.addDays(1), ++dia) {
            const int f = Factura(clientes[dia % clientes.size()], 1000 + dia, d);
            if (dia % 5 == 0) AgregarAbono({.venta = f, .monto = 100, .fecha = d.addDays(1)});
        }
        const int factura = Factura(clientes[3], 5000, QDate(2024, 1, 15));
        const int previo = AgregarAbonoPrevio(clientes[3], 1000, QDate(2024, 1, 20));
        const QStringList asigno = {
            QStringLiteral("UPDATE AbonoPrevioVenta SET Abono = 1, FechaAsignación = '2024-03-10' WHERE Código = %1").arg(previo),
            QStringLiteral("INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco) VALUES (%1, '2024-03-10', 1000, '0', 'PREVIO')")
                .arg(factura)};
        const QStringList deshago = {QStringLiteral("DELETE FROM AbonosVenta WHERE Venta = %1 AND Banco = 'PREVIO'").arg(factura),
                                     QStringLiteral("UPDATE AbonoPrevioVenta SET Abono = 0, FechaAsignación = NULL WHERE Código = %1").arg(previo)};
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        const auto impreso = [&](int numero) {
            EleccionReporte e;
            e.numero = numero;
            e.desde = kInicioCuentas;
            e.hasta = kAhora.date();
            const FinCorrida fin = CorroReporte(e, anillo);
            [&] { QCOMPARE(fin, FinCorrida::Reporte); }();
            return r.Ultima().textos;
        };
        constexpr int kCorridas = 10;
        QMap<int, QVector<QStringList>> durante;
        {
            Alternador otra(Sesion.RutaBDPrincipal, asigno, deshago);
            for (int k = 0; k < kCorridas; ++k)
                for (const int numero : {25, 26}) {
                    otra.EsperoVueltas(2);
                    durante[numero] << impreso(numero);
                    if (QTest::currentTestFailed()) return;
                }
            otra.Paro();
            QCOMPARE(otra.Falla(), 0);
            QVERIFY(otra.Vueltas() >= 4 * kCorridas);
        }
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        for (const int numero : {25, 26}) {
            const QStringList pendiente = impreso(numero);
            OtraEstacion(Sesion.RutaBDPrincipal, asigno);
            const QStringList asignado = impreso(numero);
            OtraEstacion(Sesion.RutaBDPrincipal, deshago);
            // The two states print differently, with the same total owed.
            QVERIFY(pendiente != asignado);
            const qsizetype i = pendiente.indexOf(QStringLiteral("Total general")), j = asignado.indexOf(QStringLiteral("Total general"));
            QVERIFY(i >= 0 && j >= 0 && i + 1 < pendiente.size() && j + 1 < asignado.size());
            QCOMPARE(pendiente[i + 1], asignado[j + 1]);
            int enUno = 0;
            for (const QStringList& t : durante[numero]) {
                QVERIFY2(t == pendiente || t == asignado, qPrintable(QStringLiteral("reporte %1, corrida %2").arg(numero).arg(enUno)));
                ++enUno;
            }
        }
    }

    void resumen() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        Sesion.Respuesta = 6;
        const int vendedor = AgregarVendedor(QStringLiteral("ANA"));
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA"), .vendedor = vendedor});
        const int f1 = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 2, 1), .factura = 12, .control = 345, .alicuota = 0,
                                       .vendedor = vendedor, .numeroPedido = QStringLiteral("-00000012"), .lineas = {{.kilos = 100}}});
        AgregarAbono({.venta = f1, .monto = 30, .fecha = QDate(2024, 2, 2)});
        Factura(cli, 40, QDate(2024, 2, 3));                 // nothing paid, no order
        const int pagada = Factura(cli, 10, QDate(2024, 2, 4));
        AgregarAbono({.venta = pagada, .monto = 10});        // fully paid: left out
        AgregarAbonoPrevio(cli, 150, QDate(2024, 2, 5));
        AgregarAbonoPrevio(cli, 99, QDate(2024, 2, 5), 77);  // assigned: left out
        AgregarAbonoPrevio(cli, 0, QDate(2024, 2, 5));       // no amount: left out
        PreparoCxCResumen(kResumen, false, 2);
        QCOMPARE(Periodo(), qMakePair(QStringLiteral("2000-01-01"), QStringLiteral("2024-03-10")));
        const auto f = Preparadas(kResumen);
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].value("Registro").toInt(), 1);
        QCOMPARE(f[0].value("Cuenta").toInt(), 6);
        QCOMPARE(Texto(f[0], "Fecha"), QStringLiteral("2024-02-01"));
        QCOMPARE(Texto(f[0], "Inicio"), QStringLiteral("2000-01-01"));
        QCOMPARE(Texto(f[0], "Final"), QStringLiteral("2024-03-10"));
        QCOMPARE(Texto(f[0], "CampoTexto01"), QStringLiteral("GRANJA"));
        QCOMPARE(Texto(f[0], "CampoTexto02"), QStringLiteral("ANA"));
        QCOMPARE(Texto(f[0], "CampoTexto03"), QStringLiteral("00000012"));
        QCOMPARE(Texto(f[0], "CampoTexto04"), QStringLiteral("00000345"));
        QCOMPARE(Texto(f[0], "CampoTexto05"), QStringLiteral("-00000012"));
        QCOMPARE(Doble(f[0], "Doble01"), 100.0);
        QCOMPARE(Doble(f[0], "Doble02"), 30.0);
        QCOMPARE(Doble(f[0], "Doble03"), 70.0);
        QCOMPARE(Doble(f[0], "Doble05"), 100.0);
        QCOMPARE(Texto(f[0], "EncabezadoTexto10"), QStringLiteral("16:45:00"));
        QCOMPARE(Texto(f[1], "CampoTexto05"), QStringLiteral(" "));
        QVERIFY(!Nulo(f[1], "Doble02"));
        QCOMPARE(Doble(f[1], "Doble02"), 0.0);
        QCOMPARE(f[2].value("Registro").toInt(), 3);
        QCOMPARE(f[2].value("Cuenta").toInt(), 1000000);
        QCOMPARE(f[2].value("Lógico").toInt(), 0);
        QCOMPARE(Texto(f[2], "CampoTexto01"), QStringLiteral("GRANJA"));
        QCOMPARE(Texto(f[2], "CampoTexto02"), QStringLiteral(" "));
        QCOMPARE(Texto(f[2], "CampoTexto05"), QStringLiteral(" "));
        QCOMPARE(Doble(f[2], "Doble03"), -150.0);
        QCOMPARE(Doble(f[2], "Doble01"), 0.0);
    }

    // The summary works out every invoice's total its own way (each line
    // rounded once, the taxable base summed again only where an exempt
    // product may be): its totals must be the saved queries' to the last bit,
    // and it must list exactly the invoices the saved queries leave owing.
    void totalesComoLasConsultas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
        const int gravado = AgregarProducto();
        const int exento = AgregarProducto({.exento = true});
        const QDate dia(2024, 2, 1);
        struct Caso {
            int alicuota;
            QVector<LineaFactura> lineas;
            double pagado;
        };
        QVector<LineaFactura> muchas;
        for (int i = 0; i < 30; ++i)
            muchas << LineaFactura{.producto = i % 7 == 3 ? exento : gravado, .kilos = 1234.5 + i * 0.125, .precio = 2.3749 + i * 0.000013};
        const QVector<Caso> casos = {
            {16, {{.producto = gravado, .kilos = 1234.5, .precio = 2.3749}, {.producto = exento, .kilos = 17, .precio = 0.125}}, 100},
            {16, {{.producto = exento, .kilos = 10, .precio = 3.335}}, 0},
            {11, {{.producto = gravado, .kilos = 3, .precio = 0.335}, {.producto = gravado, .kilos = 1, .precio = 0.005}}, 0},
            {16, muchas, 500},
            {16, {{.producto = gravado, .kilos = 100, .precio = 1}}, 116},     // paid to the cent: left out
            {16, {{.producto = gravado, .kilos = 100, .precio = 1}}, 116.01},  // paid over: left out
            {16, {{.producto = gravado, .kilos = 100, .precio = 1}}, 115.99},
            {0, {{.producto = gravado, .kilos = 2.5, .precio = 0.01}}, 0},     // 0,025 rounds as the queries round it
            {16, {{.producto = gravado, .kilos = 50, .precio = 2}, {.producto = exento, .kilos = 50, .precio = 2}}, 0},
            {16, {{.producto = gravado, .kilos = 7, .precio = 1.11}}, 0},      // its product turned into a text below
            {16, {{.producto = gravado, .kilos = 9, .precio = 1.11}}, 0},      // its product emptied below
            {16, {{.producto = gravado, .kilos = 11, .precio = 1.11}}, 0},     // its product gone below
        };
        QVector<int> ventas;
        for (int i = 0; i < casos.size(); ++i) {
            const int v = AgregarFactura({.cliente = cli, .fecha = dia, .factura = 100 + i, .alicuota = casos[i].alicuota,
                                          .lineas = casos[i].lineas});
            if (casos[i].pagado > 0) AgregarAbono({.venta = v, .monto = casos[i].pagado, .fecha = dia});
            ventas << v;
        }
        const int perdido = AgregarProducto();
        Ejecutar(Pri(), QStringLiteral("UPDATE VentasDetalles SET Producto = 'sin código' WHERE Venta = ?"), {ventas[9]});
        Ejecutar(Pri(), QStringLiteral("UPDATE VentasDetalles SET Producto = NULL WHERE Venta = ?"), {ventas[10]});
        Ejecutar(Pri(), QStringLiteral("UPDATE VentasDetalles SET Producto = ? WHERE Venta = ?"), {perdido, ventas[11]});
        Ejecutar(Pri(), QStringLiteral("DELETE FROM Productos WHERE Código = ?"), {perdido});

        PreparoCxCResumen(kResumen, false, 2);
        QHash<QString, QSqlRecord> porFactura;
        for (const QSqlRecord& r : Preparadas(kResumen)) porFactura.insert(Texto(r, "CampoTexto03"), r);
        int abiertas = 0;
        for (int i = 0; i < ventas.size(); ++i) {
            const auto vista = Fila(Pri(), QStringLiteral("SELECT t.TotalFactura, (SELECT round(sum(Monto), 2) FROM AbonosVenta WHERE Venta = t.Código), "
                                                          "round(t.TotalFactura - ifnull((SELECT round(sum(Monto), 2) FROM AbonosVenta "
                                                          "WHERE Venta = t.Código), 0), 2) "
                                                          "FROM \"Consulta Ventas Productos Total Act\" t WHERE t.Código = ?"),
                                    {ventas[i]});
            QVERIFY(vista);
            const QString numero = QStringLiteral("%1").arg(100 + i, 8, 10, QLatin1Char('0'));
            const bool debe = vista->value(0).toDouble() > 0 && vista->value(2).toDouble() > 0;
            QVERIFY2(porFactura.contains(numero) == debe, qPrintable(numero));
            if (!debe) continue;
            ++abiertas;
            const QSqlRecord& r = porFactura[numero];
            QCOMPARE(Exacto(r, "Doble01"), Exacto(vista->value(0).toDouble()));
            QCOMPARE(Exacto(r, "Doble02"), Exacto(vista->value(1).toDouble()));
            QCOMPARE(Exacto(r, "Doble03"), Exacto(vista->value(2).toDouble()));
        }
        QCOMPARE(abiertas, casos.size() - 2);
    }

    void resumenPorSerie_data() {
        QTest::addColumn<bool>("todas");
        QTest::addColumn<int>("ambito");
        QTest::addColumn<QStringList>("clientes");
        QTest::newRow("todas") << true << 1 << QStringList{"GENERAL", "LOCAL", "PREVIO"};
        QTest::newRow("general") << false << 2 << QStringList{"GENERAL", "PREVIO"};
        QTest::newRow("todas sin derecho") << true << 2 << QStringList{"GENERAL", "PREVIO"};
        QTest::newRow("local") << false << 3 << QStringList{"LOCAL"};
    }
    void resumenPorSerie() {
        QFETCH(bool, todas);
        QFETCH(int, ambito);
        QFETCH(QStringList, clientes);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        Factura(AgregarCliente({.nombre = QStringLiteral("GENERAL")}), 10, QDate(2024, 1, 1));
        Factura(AgregarCliente({.nombre = QStringLiteral("LOCAL")}), 10, QDate(2024, 1, 2), true);
        AgregarAbonoPrevio(AgregarCliente({.nombre = QStringLiteral("PREVIO")}), 5, QDate(2024, 1, 3));
        PreparoCxCResumen(kResumen, todas, ambito);
        QStringList vistos;
        for (const QSqlRecord& r : Preparadas(kResumen)) vistos << Texto(r, "CampoTexto01");
        QCOMPARE(vistos, clientes);
    }

    // The worked example: invoice A of 100 with payments of 30 and 50,
    // invoice B of 40 without payments, a pending prior payment of 25.
    void detalleEjemplo() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
        const int a = Factura(cli, 100, QDate(2024, 2, 1), false, QStringLiteral("00000007"));
        AgregarAbono({.venta = a, .monto = 30, .fecha = QDate(2024, 2, 2), .cheque = QStringLiteral("CH-1"), .banco = QStringLiteral("BANESCO")});
        AgregarAbono({.venta = a, .monto = 50, .fecha = QDate(2024, 2, 3)});
        Factura(cli, 40, QDate(2024, 2, 4));
        const int previo = AgregarAbonoPrevio(cli, 25, QDate(2024, 2, 5));
        PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10));
        const auto f = Preparadas(kDetalle);
        QCOMPARE(f.size(), 4);
        // Registro, Doble01, Doble04, Doble05, Doble06, Doble07 (-1: empty)
        const double esperado[4][6] = {{1, 100, 30, 70, 100, 0}, {2, -1, 50, 20, 70, 0}, {3, 40, 0, -1, 60, -1}, {4, 0, 0, -1, 35, 25}};
        const char* columnas[] = {"Registro", "Doble01", "Doble04", "Doble05", "Doble06", "Doble07"};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 6; ++k) {
                if (esperado[i][k] < 0)
                    QVERIFY2(Nulo(f[i], columnas[k]), columnas[k]);
                else
                    QCOMPARE(Doble(f[i], columnas[k]), esperado[i][k]);
            }
        QCOMPARE(Texto(f[0], "CampoTextoEsp01"), QStringLiteral("2024-02-02"));
        QCOMPARE(Texto(f[0], "CampoTextoEsp02"), QStringLiteral("CH-1"));
        QCOMPARE(Texto(f[0], "CampoTextoEsp03"), QStringLiteral("BANESCO"));
        QVERIFY(Nulo(f[2], "CampoTextoEsp01"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Texto(f[i], "CampoTexto06"), QStringLiteral("V"));
            QCOMPARE(f[i].value("Cuenta").toInt(), cli);
            QCOMPARE(Doble(f[i], "Doble02"), i < 2 ? 80.0 : 0.0);  // period mode: what was paid, on every row
        }
        QCOMPARE(Texto(f[0], "CampoTexto05"), QStringLiteral("00000007"));
        QCOMPARE(Texto(f[2], "CampoTexto05"), QStringLiteral(" "));
        QCOMPARE(f[0].value("Código").toInt(), a);
        QCOMPARE(f[3].value("Código").toInt(), 1000004);
        QCOMPARE(Texto(f[3], "CampoTexto03"), QStringLiteral("Abono"));
        QCOMPARE(Texto(f[3], "CampoTexto05"), QStringLiteral("Previo ") + QString::number(previo));
        QCOMPARE(Texto(f[3], "CampoTexto06"), QStringLiteral("ZZ"));
        QCOMPARE(f[3].value("Lógico").toInt(), 1);
        QCOMPARE(Doble(f[3], "Doble02"), 25.0);
        QCOMPARE(Texto(f[3], "Final"), QStringLiteral("2024-03-10"));
    }

    // An invoice and a debit note that share a code are two documents; the
    // balance restarts with each client; a client with prior payments only
    // goes below zero; clients that share a name keep their own balances.
    void detalleSaldos() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int uno = AgregarCliente({.nombre = QStringLiteral("ACME")});
        const int dos = AgregarCliente({.nombre = QStringLiteral("ACME")});
        const int solo = AgregarCliente({.nombre = QStringLiteral("ZETA")});
        const int f1 = Factura(uno, 100, QDate(2024, 2, 1));
        const int nota = AgregarNotaDebito({.venta = f1, .monto = 20, .fecha = QDate(2024, 2, 1)});
        QCOMPARE(nota, f1);  // the same code in the two tables
        Factura(dos, 300, QDate(2024, 2, 2));
        AgregarAbonoPrevio(uno, 10, QDate(2024, 2, 3));
        AgregarAbonoPrevio(dos, 50, QDate(2024, 2, 3));
        AgregarAbonoPrevio(solo, 25, QDate(2024, 2, 3));
        PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10));
        const auto f = Preparadas(kDetalle);
        QCOMPARE(f.size(), 6);
        QCOMPARE(Texto(f[0], "CampoTexto06"), QStringLiteral("V"));
        QCOMPARE(Texto(f[1], "CampoTexto06"), QStringLiteral("ND"));
        QCOMPARE(Doble(f[1], "Doble01"), 20.0 + 20.0 * 0);  // the note's amount (its invoice bears no tax)
        QCOMPARE(Doble(f[1], "Doble06"), 120.0);
        QCOMPARE(Texto(f[1], "CampoTexto05"), Texto(f[0], "CampoTexto03"));
        QCOMPARE(Doble(f[2], "Doble06"), 300.0);  // the next client starts at 0
        QHash<int, double> previos;
        for (const QSqlRecord& r : f)
            if (Texto(r, "CampoTexto06") == QStringLiteral("ZZ")) previos.insert(r.value("Cuenta").toInt(), Doble(r, "Doble06"));
        QCOMPARE(previos.value(uno), 110.0);
        QCOMPARE(previos.value(dos), 250.0);
        QCOMPARE(previos.value(solo), -25.0);
    }

    void detalleLocalSinPrevios() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente();
        Factura(cli, 10, QDate(2024, 1, 1), true);
        Factura(cli, 20, QDate(2024, 1, 2));
        AgregarAbonoPrevio(cli, 5, QDate(2024, 1, 3));
        PreparoCxCDetalle(kDetalle, false, 3, false, QDate(2024, 3, 10));
        const auto f = Preparadas(kDetalle);
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].value("Lógico").toInt(), 1);
        QCOMPARE(Doble(f[0], "Doble06"), 10.0);
    }

    // At a date: payments after it left out, a document paid off on the date
    // itself still listed, a prior payment assigned after the date listed;
    // one assigned on the date is not (its payments, dated that day, are).
    void detalleALaFecha() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const QDate hasta(2024, 2, 15);
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
        const int a = Factura(cli, 100, QDate(2024, 2, 1));
        AgregarAbono({.venta = a, .monto = 30, .fecha = QDate(2024, 2, 10)});
        AgregarAbono({.venta = a, .monto = 70, .fecha = QDate(2024, 2, 20)});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Cancelada = 1, FechaCancelación = '2024-02-20' WHERE Código = ?"), {a});
        const int b = Factura(cli, 40, QDate(2024, 2, 2));
        AgregarAbono({.venta = b, .monto = 40, .fecha = QDate(2024, 2, 15)});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Cancelada = 1, FechaCancelación = '2024-02-15' WHERE Código = ?"), {b});
        const int pagada = Factura(cli, 5, QDate(2024, 2, 3));
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Cancelada = 1, FechaCancelación = '2024-02-14' WHERE Código = ?"), {pagada});
        Factura(cli, 7, QDate(2024, 2, 16));  // after the date
        const int previo = AgregarAbonoPrevio(cli, 12, QDate(2024, 2, 5), 99);
        Ejecutar(Pri(), QStringLiteral("UPDATE AbonoPrevioVenta SET FechaAsignación = '2024-02-16' WHERE Código = ?"), {previo});
        const int elDia = AgregarAbonoPrevio(cli, 20, QDate(2024, 2, 5), 97);
        Ejecutar(Pri(), QStringLiteral("UPDATE AbonoPrevioVenta SET FechaAsignación = '2024-02-15' WHERE Código = ?"), {elDia});
        AgregarAbonoPrevio(cli, 3, QDate(2024, 2, 5), 98);  // assigned the same day: before the date
        PreparoCxCDetalle(kDetalle, false, 2, true, hasta);
        QCOMPARE(Periodo(), qMakePair(QStringLiteral("2000-01-01"), QStringLiteral("2024-02-15")));
        const auto f = Preparadas(kDetalle);
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].value("Código").toInt(), a);
        QCOMPARE(Doble(f[0], "Doble04"), 30.0);
        QCOMPARE(Doble(f[0], "Doble02"), 30.0);
        QCOMPARE(Doble(f[0], "Doble03"), 0.0);
        QCOMPARE(Doble(f[0], "Doble05"), 70.0);
        QCOMPARE(f[1].value("Código").toInt(), b);
        QCOMPARE(Doble(f[1], "Doble06"), 110.0);
        QCOMPARE(Doble(f[1], "Doble05"), 70.0);
        QCOMPARE(Texto(f[1], "Final"), QStringLiteral("2024-02-15"));
        QCOMPARE(Texto(f[2], "CampoTexto06"), QStringLiteral("ZZ"));
        QCOMPARE(Doble(f[2], "Doble06"), 58.0);
    }

    // The balance at a date printed through report 31 on the days around
    // the assignment of prior payments (the assignment books a payment of
    // that day on each document and marks the prior payment assigned that
    // day): each client's last balance equals the one worked out here by
    // SQL of its own from the stored documents, payments and prior
    // payments, so a prior payment lowers a balance once.
    void saldoALaFechaConPreviosAsignados() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const int uno = AgregarCliente({.nombre = QStringLiteral("GRANJA UNO")});
        const int dos = AgregarCliente({.nombre = QStringLiteral("GRANJA DOS")});
        const int a = Factura(uno, 100, QDate(2024, 1, 5));
        const int b = Factura(dos, 80, QDate(2024, 1, 6));
        Factura(dos, 30, QDate(2024, 1, 7));
        // Prior payments received on the 10th; the first two assigned on the 20th.
        const QDate asignacion(2024, 1, 20);
        for (const auto& [cliente, venta, monto] : {std::tuple{uno, a, 60.0}, std::tuple{dos, b, 80.0}}) {
            const int previo = AgregarAbonoPrevio(cliente, monto, QDate(2024, 1, 10));
            const int pago = AgregarAbono({.venta = venta, .monto = monto, .fecha = asignacion, .tipoMecanismo = 10});
            Ejecutar(Pri(), QStringLiteral("UPDATE AbonoPrevioVenta SET Abono = ?, FechaAsignación = ? WHERE Código = ?"),
                     {pago, TextoDia(asignacion), previo});
        }
        AgregarAbonoPrevio(dos, 5, QDate(2024, 1, 10));  // still pending
        for (const QDate hasta : {asignacion.addDays(-1), asignacion, asignacion.addDays(1)}) {
            // Each client's balance at the date, by SQL of its own.
            const QString dia = TextoDia(hasta);
            QHash<int, Centavos> esperado;
            for (const QSqlRecord& f : Filas(Pri(), QStringLiteral(
                     "SELECT c.Código, "
                     " (SELECT ifnull(sum(round(t.TotalFactura * 100)), 0) FROM Ventas v JOIN \"Consulta Ventas Productos Total Act\" t "
                     "  ON t.Código = v.Código WHERE v.Cliente = c.Código AND v.Fecha <= ?) "
                     "- (SELECT ifnull(sum(round(g.Monto * 100)), 0) FROM AbonosVenta g JOIN Ventas v ON v.Código = g.Venta "
                     "  WHERE v.Cliente = c.Código AND g.Fecha <= ?) "
                     "- (SELECT ifnull(sum(round(p.Monto * 100)), 0) FROM AbonoPrevioVenta p WHERE p.Cliente = c.Código "
                     "  AND p.Fecha <= ? AND (p.FechaAsignación IS NULL OR p.FechaAsignación > ?)) "
                     "FROM Clientes c"), {dia, dia, dia, dia}))
                esperado.insert(f.value(0).toInt(), f.value(1).toLongLong());
            ReportesGrabados r;
            CorroSaldosALaFecha(hasta, r);
            if (QTest::currentTestFailed()) return;
            // The last row of each client carries its balance.
            QHash<int, Centavos> impreso;
            for (const QSqlRecord& f : r.Ultima().registros) {
                const bool previo = f.value(QStringLiteral("CampoTexto06")).toString() == QLatin1String("ZZ");
                const QVariant saldo = !previo && !f.value(QStringLiteral("Doble05")).isNull() ? f.value(QStringLiteral("Doble05"))
                                                                                                : f.value(QStringLiteral("Doble06"));
                impreso.insert(f.value(QStringLiteral("Cuenta")).toInt(), ACentavos(saldo.toDouble()));
            }
            const QString fecha = hasta.toString(Qt::ISODate);
            QCOMPARE(impreso.value(uno, -1), esperado.value(uno));
            QCOMPARE(impreso.value(dos, -1), esperado.value(dos));
            QVERIFY2(esperado.value(uno) == 4000 && esperado.value(dos) == 2500, qPrintable(fecha));
        }
    }

    // Money received is counted once at every date. Two prior payments
    // received on the 3rd; one assigned in part on the 17th (its remainder
    // written as a new prior payment dated the 3rd), that remainder in part
    // on the 20th, the last remainder on the 24th. Reports 25, 26, 29 and 31
    // run on each day (the clock on it) and report 31 again at every date
    // afterwards: each client balance and "Abonos previos" equal what SQL
    // of the money actually received and assigned gives.
    void dineroRecibidoUnaVez() {
        RelojFijo reloj(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        CarpetaPrueba c;
        CopioPlantillas();
        const QString nombre = QStringLiteral("GRANJA PREVIA");
        const int cli = AgregarCliente({.nombre = nombre});
        const int i1 = Factura(cli, 1160, QDate(2024, 3, 1));
        const int i2 = Factura(cli, 2320, QDate(2024, 3, 1));
        QList<int> recibidos;  // the prior payments that are money received
        // Books `aportes` (invoice, amount) of a pending prior payment on the clock's day.
        const auto asigno = [&](int previo, QVector<QPair<int, Centavos>> aportes) {
            const auto p = Fila(Pri(), QStringLiteral("SELECT Monto, Descripción, Fecha FROM AbonoPrevioVenta WHERE Código = ?"), {previo});
            QVERIFY(p);
            Centavos total = ACentavos(p->value(0).toDouble()), dado = 0;
            QVector<FilaAsignacion> filas;
            for (const auto& [venta, aporte] : aportes) {
                FilaAsignacion f;
                f.codigo = venta;
                f.leido = TablaVentas::LeoCobro(Pri(), {venta}).value(venta);
                const auto t = Fila(Pri(), QStringLiteral("SELECT t.TotalFactura, (SELECT ifnull(sum(Monto), 0) FROM AbonosVenta WHERE Venta = ?) "
                                                          "FROM \"Consulta Ventas Productos Total Act\" t WHERE t.Código = ?"),
                                    {venta, venta});
                f.monto = Dinero::EnCentavos(ACentavos(t->value(0).toDouble()));
                f.abonado = Dinero::EnCentavos(ACentavos(t->value(1).toDouble()));
                f.aporte = Dinero::EnCentavos(aporte);
                dado += aporte;
                filas << f;
            }
            const DatosAsignacion d{cli, previo, Dinero::EnCentavos(total - dado), p->value(1).toString(), Dinero::EnCentavos(total),
                                    QDate::fromString(p->value(2).toString(), Qt::ISODate)};
            QVERIFY(AsignoAbonoPrevio(d, filas, 1, Hoy()) > 0);
        };
        const auto resto = [&](int previo) {
            return Valor(Pri(), QStringLiteral("SELECT Código FROM AbonoPrevioVenta WHERE Descripción = ?"),
                         {QStringLiteral("Resto del abono Código ") + TextoNumero(qint64(previo))}).toInt();
        };
        // What SQL of the money gives at a date, in cents: the prior
        // payments received and not yet assigned ("Abonos previos"), and the
        // client's balance.
        const auto esperado = [&](const QDate& d) {
            QStringList codigos;
            for (int r : std::as_const(recibidos)) codigos << QString::number(r);
            const QString dia = TextoDia(d);
            const Centavos recibido = Valor(Pri(), QStringLiteral("SELECT ifnull(sum(round(Monto * 100)), 0) FROM AbonoPrevioVenta "
                                                                  "WHERE Fecha <= ? AND Código IN (%1)").arg(codigos.isEmpty() ? QStringLiteral("0") : codigos.join(QLatin1Char(','))),
                                            {dia}).toLongLong();
            const Centavos asignado = Valor(Pri(), QStringLiteral("SELECT ifnull(sum(round(Monto * 100)), 0) FROM AbonosVenta "
                                                                  "WHERE TipoMecanismo = 10 AND Fecha <= ?"), {dia}).toLongLong();
            const Centavos documentos = Valor(Pri(), QStringLiteral(
                "SELECT (SELECT ifnull(sum(round(t.TotalFactura * 100)), 0) FROM Ventas v JOIN \"Consulta Ventas Productos Total Act\" t "
                "        ON t.Código = v.Código WHERE v.Fecha <= ?) "
                "     - (SELECT ifnull(sum(round(Monto * 100)), 0) FROM AbonosVenta WHERE Fecha <= ?)"), {dia, dia}).toLongLong();
            const Centavos previos = recibido - asignado;
            return qMakePair(previos, documentos - previos);
        };
        // What a report printed: its "Abonos previos" and the client's last balance.
        const auto impreso = [&](int numero, const QDate& hasta) {
            MensajesGuionados m;
            QObject ventana;
            AnilloReportes anillo(&ventana);
            EleccionReporte e;
            e.numero = numero;
            e.desde = kInicioCuentas;
            e.hasta = hasta;
            e.parte = nombre;
            ReportesGrabados r;
            const FinCorrida fin = CorroReporte(e, anillo);
            [&] {
                QCOMPARE(fin, FinCorrida::Reporte);
                QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
            }();
            Centavos previos = 0, saldo = 0;
            if (r.corridas.isEmpty()) return qMakePair(Centavos(-1), Centavos(-1));
            const CorridaReporte& k = r.Ultima();
            if (numero == 25) {
                // The summary: each row's amount owed; a prior payment's, negative.
                for (const QSqlRecord& f : k.registros) {
                    const Centavos v = ACentavos(f.value(QStringLiteral("Doble03")).toDouble());
                    if (f.value(QStringLiteral("Cuenta")).toInt() == 1000000) previos -= v;
                    saldo += v;
                }
                return qMakePair(previos, saldo);
            }
            for (const QSqlRecord& f : k.registros) {
                const bool previo = f.value(QStringLiteral("CampoTexto06")).toString() == QLatin1String("ZZ");
                if (previo) previos += ACentavos(f.value(QStringLiteral("Doble07")).toDouble());
                saldo = ACentavos((!previo && !f.value(QStringLiteral("Doble05")).isNull() ? f.value(QStringLiteral("Doble05"))
                                                                                           : f.value(QStringLiteral("Doble06")))
                                      .toDouble());
            }
            // The printed "Abonos previos" says the same.
            const qsizetype i = k.textos.lastIndexOf(QStringLiteral("Abonos previos"));
            if (i < 0 || i + 1 >= k.textos.size() || k.textos[i + 1] != FormatoCentavos(previos)) return qMakePair(Centavos(-2), saldo);
            return qMakePair(previos, saldo);
        };
        const auto compruebo = [&](const QDate& hoy, const QVector<int>& reportes, const QDate& hasta) {
            const auto quiero = esperado(hasta);
            for (int numero : reportes) {
                const auto tengo = impreso(numero, hasta);
                const QByteArray donde = QStringLiteral("reporte %1 el %2 a la fecha %3: previos %4 saldo %5, SQL %6 y %7")
                                             .arg(numero).arg(hoy.toString(Qt::ISODate), hasta.toString(Qt::ISODate))
                                             .arg(tengo.first).arg(tengo.second).arg(quiero.first).arg(quiero.second).toUtf8();
                QVERIFY2(tengo == quiero, donde.constData());
            }
        };
        struct Paso {
            QDate dia;
            std::function<void()> hecho;  // what happens that day, before the reports run
        };
        const QVector<Paso> pasos{
            {QDate(2024, 3, 2), [] {}},
            {QDate(2024, 3, 3), [&] {
                 recibidos << AgregarAbonoPrevio(cli, 1000, QDate(2024, 3, 3)) << AgregarAbonoPrevio(cli, 1660, QDate(2024, 3, 3));
             }},
            {QDate(2024, 3, 17), [&] { asigno(recibidos[1], {{i1, 116000}}); }},
            {QDate(2024, 3, 18), [] {}},
            {QDate(2024, 3, 20), [&] { asigno(resto(recibidos[1]), {{i2, 30000}}); }},
            {QDate(2024, 3, 21), [] {}},
            {QDate(2024, 3, 24), [&] { asigno(resto(resto(recibidos[1])), {{i2, 20000}}); }},
            {QDate(2024, 3, 25), [] {}},
        };
        for (const Paso& p : pasos) {
            reloj.Fijar(QDateTime(p.dia, QTime(10, 0)));
            p.hecho();
            if (QTest::currentTestFailed()) return;
            compruebo(p.dia, {25, 26, 29, 31}, p.dia);
            if (QTest::currentTestFailed()) return;
        }
        QVERIFY(resto(resto(recibidos[1])) > 0);
        // Afterwards, the balance at every one of those dates and the days between.
        for (QDate d(2024, 3, 2); d <= QDate(2024, 3, 25); d = d.addDays(1)) {
            compruebo(QDate(2024, 3, 25), {31}, d);
            if (QTest::currentTestFailed()) return;
        }
    }

    // One client's detail (report 29) stages that client's documents and
    // prior payments alone, the same rows (balances included) as the
    // whole detail (26) holds for that client.
    void detalleDeUnCliente() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const int elegido = AgregarCliente({.nombre = QStringLiteral("GRANJA ELEGIDA")});
        const int otro = AgregarCliente({.nombre = QStringLiteral("OTRA GRANJA")});
        const int a = Factura(elegido, 100, QDate(2024, 1, 5));
        AgregarAbono({.venta = a, .monto = 30, .fecha = QDate(2024, 1, 8)});
        Factura(otro, 70, QDate(2024, 1, 4));
        Factura(elegido, 20, QDate(2024, 1, 9));
        AgregarNotaDebito({.venta = a, .monto = 5, .fecha = QDate(2024, 1, 10)});
        AgregarAbonoPrevio(elegido, 12, QDate(2024, 1, 11));
        AgregarAbonoPrevio(otro, 9, QDate(2024, 1, 11));
        auto corro = [](int numero, const QString& parte) {
            MensajesGuionados m;
            ReportesGrabados r;
            QObject ventana;
            AnilloReportes anillo(&ventana);
            EleccionReporte e;
            e.numero = numero;
            e.desde = kInicioCuentas;
            e.hasta = kAhora.date();
            e.parte = parte;
            const FinCorrida fin = CorroReporte(e, anillo);
            QStringList filas;
            for (const QSqlRecord& f : r.Ultima().registros) {
                if (f.value(QStringLiteral("Cuenta")).toInt() == 0) continue;
                QStringList v;
                for (const char* campo : {"Cuenta", "Código", "CampoTexto01", "CampoTexto03", "CampoTexto06", "Doble01", "Doble04",
                                          "Doble05", "Doble06", "Doble07"})
                    v << f.value(QString::fromUtf8(campo)).toString();
                filas << v.join(QLatin1Char('|'));
            }
            return std::tuple{fin, m.mensajes, filas};
        };
        const auto [fin, mensajes, filas] = corro(29, QStringLiteral("GRANJA ELEGIDA"));
        QCOMPARE(fin, FinCorrida::Reporte);
        QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join(QLatin1Char('|'))));
        QCOMPARE(filas.size(), 4);  // a with its payment, the second invoice, the note, the prior payment
        // Only the chosen client's rows were staged.
        const int staged = Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ? AND Cuenta <> ?"),
                                 {kDetalle, elegido}).toInt();
        QCOMPARE(staged, 0);
        const auto [fin26, mensajes26, todas] = corro(26, QString());
        QCOMPARE(fin26, FinCorrida::Reporte);
        QStringList delElegido;
        for (const QString& f : todas)
            if (f.startsWith(QString::number(elegido) + QLatin1Char('|'))) delElegido << f;
        QCOMPARE(delElegido.size(), filas.size());
        // The prior payment's code column counts rows: compare the rest.
        auto sinCodigo = [](QStringList l) {
            for (QString& f : l) {
                QStringList v = f.split(QLatin1Char('|'));
                if (v[4] == QLatin1String("ZZ")) v[1].clear();
                f = v.join(QLatin1Char('|'));
            }
            return l;
        };
        QCOMPARE(sinCodigo(filas), sinCodigo(delElegido));
    }

    // A document number printed on reports 25, 26, 29 and 31 as the file
    // stores it, from its own digits: eight to seventeen digits, 2^53+1
    // (which a double turns into its neighbour), an order number of twenty
    // digits kept as text, and texts that are no number ("inf" among them),
    // never cast.
    void numerosComoGuardados_data() {
        QTest::addColumn<QVariant>("factura");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QString>("facturaImpresa");
        QTest::addColumn<QString>("pedidoImpreso");
        QTest::newRow("8 cifras") << QVariant(qint64(12345678)) << "87654321" << "12345678" << "87654321";
        QTest::newRow("15 cifras") << QVariant(qint64(123456789012345)) << "1" << "123456789012345" << "00000001";
        QTest::newRow("16 cifras") << QVariant(qint64(1234567890123456)) << "2" << "1234567890123456" << "00000002";
        QTest::newRow("17 cifras") << QVariant(qint64(12345678901234567)) << "12345678901234567" << "12345678901234567"
                                   << "12345678901234567";
        QTest::newRow("2^53+1") << QVariant(qint64(9007199254740993)) << "9007199254740993" << "9007199254740993"
                                << "9007199254740993";
        QTest::newRow("pedido de 20 cifras") << QVariant(qint64(7)) << "12345678901234567890" << "00000007" << "12345678901234567890";
        QTest::newRow("texto") << QVariant(QStringLiteral("F-12/B")) << "OC-15/B" << "F-12/B" << "OC-15/B";
        QTest::newRow("inf") << QVariant(QStringLiteral("inf")) << "inf" << "inf" << "inf";
    }
    void numerosComoGuardados() {
        QFETCH(QVariant, factura);
        QFETCH(QString, pedido);
        QFETCH(QString, facturaImpresa);
        QFETCH(QString, pedidoImpreso);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const QString nombre = QStringLiteral("GRANJA");
        const int cli = AgregarCliente({.nombre = nombre});
        const int f = Factura(cli, 10, QDate(2024, 1, 1));
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Factura = ?, CampoTextoAdic01 = ? WHERE Código = ?"), {factura, pedido, f});
        for (const int numero : {25, 26, 29, 31}) {
            MensajesGuionados m;
            ReportesGrabados r;
            QObject ventana;
            AnilloReportes anillo(&ventana);
            EleccionReporte e;
            e.numero = numero;
            e.desde = kInicioCuentas;
            e.hasta = kAhora.date();
            e.parte = nombre;
            QCOMPARE(CorroReporte(e, anillo), FinCorrida::Reporte);
            QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
            const QStringList& textos = r.Ultima().textos;
            QVERIFY2(textos.contains(facturaImpresa), qPrintable(QString::number(numero) + QLatin1Char(' ') + textos.join(QLatin1Char('|'))));
            QVERIFY2(textos.contains(pedidoImpreso), qPrintable(QString::number(numero) + QLatin1Char(' ') + textos.join(QLatin1Char('|'))));
        }
    }

    // The number columns of a document as the report prints them: eight
    // digits with the sign, longer numbers whole, an order number given as
    // text parsed when it is a number and kept when it is not; an empty
    // name is Null. Summary and detail store the same texts.
    void textosDeDocumento_data() {
        QTest::addColumn<QVariant>("factura");
        QTest::addColumn<QVariant>("pedido");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QVariant>("texto03");
        QTest::addColumn<QVariant>("texto05");
        QTest::addColumn<QVariant>("texto01");
        const QVariant nulo;
        QTest::newRow("plain") << QVariant(12) << QVariant(QStringLiteral("7")) << QStringLiteral("GRANJA") << QVariant(QStringLiteral("00000012"))
                               << QVariant(QStringLiteral("00000007")) << QVariant(QStringLiteral("GRANJA"));
        QTest::newRow("negative") << QVariant(-5) << QVariant(QStringLiteral("-12")) << QStringLiteral("G") << QVariant(QStringLiteral("-00000005"))
                                  << QVariant(QStringLiteral("-00000012")) << QVariant(QStringLiteral("G"));
        QTest::newRow("nine digits") << QVariant(123456789) << QVariant(QStringLiteral("000000001")) << QStringLiteral("G")
                                     << QVariant(QStringLiteral("123456789")) << QVariant(QStringLiteral("00000001")) << QVariant(QStringLiteral("G"));
        QTest::newRow("order as text") << QVariant(0) << QVariant(QStringLiteral("OC-15/B")) << QStringLiteral("G")
                                       << QVariant(QStringLiteral("00000000")) << QVariant(QStringLiteral("OC-15/B")) << QVariant(QStringLiteral("G"));
        QTest::newRow("order with blanks") << QVariant(1) << QVariant(QStringLiteral(" 12 ")) << QStringLiteral("G")
                                           << QVariant(QStringLiteral("00000001")) << QVariant(QStringLiteral("00000012")) << QVariant(QStringLiteral("G"));
        QTest::newRow("order decimal") << QVariant(1) << QVariant(QStringLiteral("12.6")) << QStringLiteral("G")
                                       << QVariant(QStringLiteral("00000001")) << QVariant(QStringLiteral("12.6")) << QVariant(QStringLiteral("G"));
        QTest::newRow("order empty") << QVariant(1) << QVariant(QString(QLatin1String(""))) << QString(QLatin1String(""))
                                     << QVariant(QStringLiteral("00000001")) << QVariant(QString(QLatin1String(""))) << nulo;
        QTest::newRow("no order, no number") << nulo << nulo << QStringLiteral("G") << nulo << QVariant(QStringLiteral(" "))
                                             << QVariant(QStringLiteral("G"));
    }
    void textosDeDocumento() {
        QFETCH(QVariant, factura);
        QFETCH(QVariant, pedido);
        QFETCH(QString, nombre);
        QFETCH(QVariant, texto03);
        QFETCH(QVariant, texto05);
        QFETCH(QVariant, texto01);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("X")});
        const int f = Factura(cli, 10, QDate(2024, 1, 1));
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Factura = ?, CampoTextoAdic01 = ? WHERE Código = ?"), {factura, pedido, f});
        Ejecutar(Pri(), QStringLiteral("UPDATE Clientes SET Nombre = ? WHERE Código = ?"), {nombre, cli});
        PreparoCxCResumen(kResumen, false, 2);
        PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10));
        PreparoCxCDetalle(kALaFecha, false, 2, true, QDate(2024, 3, 10));
        for (const QString& etiqueta : {kResumen, kDetalle, kALaFecha}) {
            const auto r = Preparadas(etiqueta);
            QCOMPARE(r.size(), 1);
            for (const auto& [campo, esperado] : {std::pair<const char*, QVariant>{"CampoTexto03", texto03},
                                                  {"CampoTexto05", texto05}, {"CampoTexto01", texto01}}) {
                const QVariant v = r[0].value(QString::fromUtf8(campo));
                QVERIFY2(v.isNull() == esperado.isNull(), qPrintable(etiqueta + QLatin1Char(' ') + QString::fromUtf8(campo)));
                if (!esperado.isNull()) QCOMPARE(v.toString(), esperado.toString());
            }
        }
    }

    // Balances run in row order, in whole cents:
    // a document's total, then each of its payments (by payment code, not
    // date), then the prior payments. A note whose invoice is gone has no
    // client and keeps a balance of its own.
    void saldosEnOrden() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
        const int a = Factura(cli, 0.1, QDate(2024, 1, 1));
        AgregarAbono({.venta = a, .monto = 0.03, .fecha = QDate(2024, 1, 9)});
        AgregarAbono({.venta = a, .monto = 0.01, .fecha = QDate(2024, 1, 2)});
        Factura(cli, 0.2, QDate(2024, 1, 3));
        const int b = Factura(cli, 0.7, QDate(2024, 1, 4));
        AgregarAbono({.venta = b, .monto = 0.3, .fecha = QDate(2024, 1, 5)});
        AgregarAbonoPrevio(cli, 0.6, QDate(2024, 1, 6));
        AgregarAbonoPrevio(cli, 0.1, QDate(2024, 1, 7));
        const int huerfana = AgregarNotaDebito({.monto = 0.3, .fecha = QDate(2024, 1, 8)});
        Ejecutar(Pri(), QStringLiteral("DELETE FROM Ventas WHERE Código = (SELECT Venta FROM NotaDébitoVenta WHERE Código = ?)"), {huerfana});
        PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10));
        const auto f = Preparadas(kDetalle);
        QCOMPARE(f.size(), 7);
        // The note without a client sorts first.
        QVERIFY(f[0].value("Cuenta").isNull());
        QCOMPARE(Texto(f[0], "CampoTexto06"), QStringLiteral("ND"));
        QVERIFY(Nulo(f[0], "CampoTexto05"));
        QCOMPARE(Exacto(f[0], "Doble06"), Exacto(0.3));
        // Balances are kept in whole cents: no drift from summing binary fractions.
        const double d1 = 0.1, p1 = 0.07, p2 = 0.06, d2 = 0.26, d3 = 0.96, p3 = 0.66, z1 = 0.06, z2 = -0.04;
        // Doble06: the balance before the row's payment; Doble05: after it.
        const double esperado06[] = {d1, p1, d2, d3, z1, z2};
        const double esperado05[] = {p1, p2, -1, p3, -1, -1};
        // Prior payments carry nothing in the payment column, their amount in Doble07.
        const double pagos[] = {0.03, 0.01, 0, 0.3, 0, 0};
        for (int i = 0; i < 6; ++i) {
            const QSqlRecord& r = f[i + 1];
            QCOMPARE(r.value("Cuenta").toInt(), cli);
            QCOMPARE(Exacto(r, "Doble06"), Exacto(esperado06[i]));
            QCOMPARE(Exacto(r, "Doble04"), Exacto(pagos[i]));
            if (esperado05[i] < 0)
                QVERIFY(Nulo(r, "Doble05"));
            else
                QCOMPARE(Exacto(r, "Doble05"), Exacto(esperado05[i]));
        }
        QCOMPARE(Exacto(f[5], "Doble07"), Exacto(0.6));
        QCOMPARE(Exacto(f[6], "Doble07"), Exacto(0.1));
        QCOMPARE(Texto(f[1], "CampoTextoEsp01"), QStringLiteral("2024-01-09"));  // the lower payment code first
        QCOMPARE(Doble(f[1], "Doble01"), 0.1);
        QVERIFY(Nulo(f[2], "Doble01"));
    }

    // Progress of a staging: (0, 0) while SQLite builds the rows, before
    // their count is known; then 0 of the total, the total last, rising in
    // batches. Summary and detail alike.
    void avanceDeStaging_data() {
        QTest::addColumn<bool>("detalle");
        QTest::newRow("detalle") << true;
        QTest::newRow("resumen") << false;
    }
    void avanceDeStaging() {
        QFETCH(bool, detalle);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente();
        for (int i = 0; i < 450; ++i) AgregarAbonoPrevio(cli, 1 + i, QDate(2024, 1, 1));
        QVector<QPair<int, int>> vistos;
        const auto avance = [&](int hechos, int total) { vistos.push_back({hechos, total}); };
        if (detalle)
            PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10), avance);
        else
            PreparoCxCResumen(kResumen, false, 2, avance);
        int construyendo = 0;
        while (!vistos.isEmpty() && vistos.first() == qMakePair(0, 0)) {
            vistos.removeFirst();
            ++construyendo;
        }
        QVERIFY(construyendo >= 1);
        QVERIFY(vistos.size() >= 3);
        QCOMPARE(vistos.first(), qMakePair(0, 450));
        QCOMPARE(vistos.last(), qMakePair(450, 450));
        for (int i = 1; i < vistos.size(); ++i) QVERIFY(vistos[i].first > vistos[i - 1].first);
        QCOMPARE(Preparadas(detalle ? kDetalle : kResumen).size(), 450);
    }

    // The balance at a date printed through the report: at three dates, on
    // debit notes and invoices whose tax falls on half a cent (15 % of an
    // amount ending in 10 cents), the printed "Total general" of amounts and
    // of payments equals the sum of the printed lines and the totals worked
    // out here in whole cents from the stored amounts.
    void saldoALaFechaCuadra() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        struct Doc {
            QDate fecha;
            Centavos total;
            QDate cancelada;          // empty: open
            QVector<QPair<QDate, Centavos>> pagos;
        };
        QVector<Doc> docs;
        const auto mitad = [](Centavos base) { return (base * 15 + 50) / 100; };  // half a cent goes up
        int dia = 1;
        for (int k = 0; k < 6; ++k) {
            const int cli = AgregarCliente({.nombre = QStringLiteral("CLIENTE %1").arg(k)});
            const Centavos base = 1010 + 20 * k;  // 10,10 ... 11,10: 15 % ends in half a cent
            const QDate f(2024, 1, dia++);
            const int v = AgregarFactura({.cliente = cli, .fecha = f, .alicuota = 15,
                                          .lineas = {{.kilos = double(base) / 100, .precio = 1}}});
            docs << Doc{f, base + mitad(base), {}, {}};
            for (int n = 0; n < 3; ++n) {
                const Centavos monto = 10 + 20 * (n + k), exento = 5 * n;
                const QDate fn(2024, 1, dia++);
                const int nota = AgregarNotaDebito({.venta = v, .monto = double(monto) / 100, .exento = double(exento) / 100, .fecha = fn});
                Doc d{fn, monto + exento + mitad(monto), {}, {}};
                if (n == 1) {
                    const QDate fp = fn.addDays(3);
                    AgregarAbono({.nota = nota, .monto = 0.05, .fecha = fp});
                    d.pagos << qMakePair(fp, Centavos(5));
                }
                if (n == 2 && k % 2 == 0) {
                    d.cancelada = fn.addDays(5);
                    Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?"),
                             {TextoDia(d.cancelada), nota});
                }
                docs << d;
            }
        }
        for (const QDate hasta : {QDate(2024, 1, 8), QDate(2024, 1, 15), QDate(2024, 2, 28)}) {
            Centavos montos = 0, pagos = 0;
            for (const Doc& d : docs) {
                if (d.fecha > hasta || (d.cancelada.isValid() && d.cancelada < hasta)) continue;
                montos += d.total;
                for (const auto& [fp, m] : d.pagos)
                    if (fp <= hasta) pagos += m;
            }
            ReportesGrabados r;
            CorroSaldosALaFecha(hasta, r);
            if (QTest::currentTestFailed()) return;
            const CorridaReporte& k = r.Ultima();
            QVERIFY2(k.resultado.Bien(), qPrintable(k.resultado.descripcion));
            Centavos lineasMontos = 0, lineasPagos = 0;
            for (const QSqlRecord& f : k.registros) {
                for (auto [campo, suma] : {std::pair{"Doble01", &lineasMontos}, std::pair{"Doble04", &lineasPagos}}) {
                    const QVariant v = f.value(QString::fromUtf8(campo));
                    if (v.isNull()) continue;
                    bool ok = false;
                    *suma += ACentavos(LeoNumero(FormatoMonto(v.toDouble()), &ok));
                    QVERIFY(ok);
                }
            }
            const qsizetype i = k.textos.indexOf(QStringLiteral("Total general"));
            QVERIFY(i >= 0 && i + 2 < k.textos.size());
            const QString fecha = hasta.toString(Qt::ISODate);
            QVERIFY2(montos > 0 && pagos > 0, qPrintable(fecha));
            QCOMPARE(lineasMontos, montos);
            QCOMPARE(lineasPagos, pagos);
            QCOMPARE(k.textos[i + 1], FormatoCentavos(montos));
            QCOMPARE(k.textos[i + 2], FormatoCentavos(pagos));
        }
    }

    // The paid mark is trusted only where it says paid with the day it was
    // paid: an unpaid invoice or debit note whose mark is a text, Access's
    // -1 or 1 without that day is still found and listed, in the summary
    // and the detail alike; one marked paid with its day is not summed.
    void marcaDePagada_data() {
        QTest::addColumn<QVariant>("cancelada");
        QTest::addColumn<QVariant>("fechaCancelacion");
        QTest::addColumn<bool>("listada");
        QTest::newRow("abierta") << QVariant(0) << QVariant() << true;
        QTest::newRow("marca de texto") << QVariant(QStringLiteral("no")) << QVariant() << true;
        QTest::newRow("verdadero de Access") << QVariant(-1) << QVariant(QStringLiteral("2024-02-20")) << true;
        QTest::newRow("pagada sin día") << QVariant(1) << QVariant() << true;
        QTest::newRow("pagada con día") << QVariant(1) << QVariant(QStringLiteral("2024-02-20")) << false;
    }
    void marcaDePagada() {
        QFETCH(QVariant, cancelada);
        QFETCH(QVariant, fechaCancelacion);
        QFETCH(bool, listada);
        RelojFijo reloj(kAhora);
        for (const bool enNota : {false, true}) {
            CarpetaPrueba c;
            const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA")});
            Factura(cli, 10, QDate(2024, 2, 1));
            const int v = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 2, 2), .factura = 77, .alicuota = 0,
                                          .lineas = {{.kilos = 40, .precio = 1}}});
            if (!enNota) {
                AgregarAbono({.venta = v, .monto = 15, .fecha = QDate(2024, 2, 3)});
                Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Cancelada = ?, FechaCancelación = ? WHERE Código = ?"),
                         {cancelada, fechaCancelacion, v});
            } else {
                // The invoice paid off; a debit note of 40 on it, 15 paid.
                AgregarAbono({.venta = v, .monto = 40, .fecha = QDate(2024, 2, 3)});
                Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Cancelada = 1, FechaCancelación = '2024-02-03' WHERE Código = ?"), {v});
                const int n = AgregarNotaDebito({.venta = v, .monto = 40, .fecha = QDate(2024, 2, 4)});
                AgregarAbono({.nota = n, .monto = 15, .fecha = QDate(2024, 2, 5)});
                Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Cancelada = ?, FechaCancelación = ? WHERE Código = ?"),
                         {cancelada, fechaCancelacion, n});
            }
            PreparoCxCResumen(kResumen, false, 2);
            PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10));
            for (const QString& etiqueta : {kResumen, kDetalle}) {
                const auto f = Preparadas(etiqueta);
                QCOMPARE(f.size(), listada ? 2 : 1);
                if (!listada) continue;
                if (!enNota) QCOMPARE(Texto(f[1], "CampoTexto03"), QStringLiteral("00000077"));
                QCOMPARE(Doble(f[1], "Doble01"), 40.0);
                QCOMPARE(Doble(f[1], "Doble02"), 15.0);
                QCOMPARE(Doble(f[1], "Doble03"), 25.0);
            }
        }
    }

    // The summary and the detail find the open invoices through the paid
    // mark: their plans reach the invoices through the index of those not
    // marked paid and the lines and payments by invoice, never walking the
    // whole table of invoice lines or of payments.
    void planPorIndices() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente();
        const int v = Factura(cli, 100, QDate(2024, 1, 1));
        AgregarAbono({.venta = v, .monto = 10, .fecha = QDate(2024, 1, 2)});
        AgregarNotaDebito({.venta = v, .monto = 5, .fecha = QDate(2024, 1, 3)});
        QSqlDatabase db = ConexionConjunta();
        for (int caso = 0; caso < 3; ++caso) {
            QStringList sentencias;
            {
                Rastro r(db);
                if (caso == 0) PreparoCxCResumen(kResumen, false, 2);
                else PreparoCxCDetalle(kDetalle, false, 2, caso == 2, QDate(2024, 3, 10));
                sentencias = r.sentencias;
            }
            // The staging's own working tables, made again to explain the statements that fill them.
            for (const QString& t : sentencias)
                if (t.startsWith(QLatin1String("CREATE TEMP TABLE"))) Ejecutar(db, t);
            QStringList plan;
            for (const QString& t : sentencias) {
                if (!t.contains(QLatin1String("main.Ventas")) && !t.contains(QLatin1String("Consulta VentasAct")) &&
                    !t.contains(QLatin1String("main.AbonoPrevioVenta")))
                    continue;
                for (const QSqlRecord& f : Filas(db, QStringLiteral("EXPLAIN QUERY PLAN ") + t)) plan << f.value(3).toString();
            }
            QVERIFY2(!plan.isEmpty(), "no statement over the invoices");
            if (caso < 2)
                for (const char* indice : {"SCAN a USING INDEX Ventas_PorCobrar", "SCAN n USING INDEX NotaDébitoVenta_PorCobrar"})
                    QVERIFY2(plan.contains(QString::fromUtf8(indice)), qPrintable(plan.join(u'\n')));
            if (caso < 2)
                QVERIFY2(plan.join(u'\n').contains(QLatin1String("USING INDEX AbonoPrevioVenta_PorAsignar")), qPrintable(plan.join(u'\n')));
            const QString todo = plan.join(QLatin1Char('\n'));
            QVERIFY2(todo.contains(QLatin1String("INDEX VentasDetalles_Venta (Venta=?)")), qPrintable(todo));
            for (const QString& l : plan) {
                // A table walked whole reads "SCAN <name>", alone or through a
                // whole index; only the indexes of the documents not marked
                // paid and of the prior payments not assigned may be walked so.
                static const QRegularExpression recorrido(QStringLiteral("^SCAN (\\S+)(?: USING (?:COVERING )?INDEX (\\S+))?$"));
                const QRegularExpressionMatch m = recorrido.match(l);
                if (!m.hasMatch() || m.captured(2).endsWith(QLatin1String("_PorCobrar")) ||
                    m.captured(2) == QLatin1String("AbonoPrevioVenta_PorAsignar"))
                    continue;
                QVERIFY2(m.captured(2).isEmpty() &&
                             !QStringList({"VentasDetalles", "AbonosVenta", "Ventas", "a", "g", "n", "pv", "pn", "x"}).contains(m.captured(1)),
                         qPrintable(l + QLatin1Char('\n') + todo));
            }
            Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_saldos"));
            Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_cxc_filas"));
        }
    }

    // The balance at a date reads every date through the shared day reader:
    // an invoice dated, an invoice paid off, a prior payment received and
    // one assigned on one day, stored in each shape the lists take, are
    // listed as of that day, and not on the day before or after it.
    void saldoALaFechaPorDia_data() {
        const QDate dia(2024, 2, 15);
        const qint64 cuenta = QDate(1899, 12, 30).daysTo(dia);
        QTest::addColumn<QVariant>("guardada");
        QTest::newRow("dd/MM/yyyy") << QVariant(QStringLiteral("15/02/2024"));
        QTest::newRow("con hora") << QVariant(QStringLiteral("2024-02-15 08:30:00"));
        QTest::newRow("con T") << QVariant(QStringLiteral("2024-02-15T08:30:00"));
        QTest::newRow("cuenta de días") << QVariant(cuenta);
        QTest::newRow("cuenta con fracción") << QVariant(double(cuenta) + 0.5);
        QTest::newRow("ISO") << QVariant(TextoDia(dia));
    }
    void saldoALaFechaPorDia() {
        QFETCH(QVariant, guardada);
        const QDate dia(2024, 2, 15);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("DÍAS")});
        const int fechada = Factura(cli, 100, QDate(2024, 1, 2));
        const int pagada = Factura(cli, 200, QDate(2024, 1, 3));
        const int recibido = AgregarAbonoPrevio(cli, 30, QDate(2024, 1, 4));
        const int asignado = AgregarAbonoPrevio(cli, 40, QDate(2024, 1, 5));
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = ? WHERE Código = ?"), {guardada, fechada});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?"), {guardada, pagada});
        Ejecutar(Pri(), QStringLiteral("UPDATE AbonoPrevioVenta SET Fecha = ? WHERE Código = ?"), {guardada, recibido});
        Ejecutar(Pri(), QStringLiteral("UPDATE AbonoPrevioVenta SET Abono = 1, FechaAsignación = ? WHERE Código = ?"), {guardada, asignado});
        MensajesGuionados m;
        for (const int d : {-1, 0, 1}) {
            PreparoCxCDetalle(kALaFecha, true, 1, true, dia.addDays(d));
            QSet<QString> listados;
            for (const QSqlRecord& f : Preparadas(kALaFecha)) {
                if (Texto(f, "CampoTexto06") == QStringLiteral("ZZ")) {
                    listados << Texto(f, "CampoTexto05");
                    continue;
                }
                listados << QString::number(f.value(QStringLiteral("Código")).toLongLong());
                // Under its day, whichever shape it was stored in.
                if (f.value(QStringLiteral("Código")).toLongLong() == fechada)
                    QCOMPARE(DiaGuardado(f.value(QStringLiteral("Fecha"))), dia);
            }
            const QString cuando = QStringLiteral("al %1").arg(dia.addDays(d).toString(Qt::ISODate));
            // Dated on the day: open from it on.
            QVERIFY2(listados.contains(QString::number(fechada)) == (d >= 0), qPrintable(cuando));
            // Paid off on the day: open up to it.
            QVERIFY2(listados.contains(QString::number(pagada)) == (d <= 0), qPrintable(cuando));
            // Received on the day: pending from it on.
            QVERIFY2(listados.contains(QStringLiteral("Previo %1").arg(recibido)) == (d >= 0), qPrintable(cuando));
            // Assigned on the day: pending before it.
            QVERIFY2(listados.contains(QStringLiteral("Previo %1").arg(asignado)) == (d < 0), qPrintable(cuando));
        }
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
    }

    // A failure while writing leaves the earlier period and none of its
    // own rows; the earlier rows, all the table held, went before the new
    // ones, as a staging removes them.
    void fallaNoCambiaNada() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente();
        Factura(cli, 10, QDate(2024, 1, 1));
        Factura(cli, 20, QDate(2024, 1, 2));
        PreparoCxCDetalle(kDetalle, false, 2, true, QDate(2024, 1, 1));
        QCOMPARE(Preparadas(kDetalle).size(), 1);
        const QString falla = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("UsosMúltiples"), QStringLiteral("INSERT"),
                                            QStringLiteral("NEW.Registro = 2"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10)));
        QuitarFalla(Sesion.RutaBDModulo, falla);
        QCOMPARE(Preparadas(kDetalle).size(), 0);
        QCOMPARE(Periodo().second, QStringLiteral("2024-01-01"));
    }
};

QTEST_MAIN(PruebaPreparoCuentas)
#include "test_preparocuentas.moc"
