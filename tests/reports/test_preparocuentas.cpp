// Staging of the receivables summary and detail, with the stored period, the
// series rules, the running balance and the balance at a date.
#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "reports/PreparoCuentasPorCobrar.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QtTest>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(16, 45, 0));
const QString kResumen = QStringLiteral("repmodpedidoscxcresumen.rpt");
const QString kDetalle = QStringLiteral("repmodpedidoscxcdetalle.rpt");

QSqlDatabase Mod() { return Conexión(BD::Módulo); }
QSqlDatabase Pri() { return Conexión(BD::Principal); }

QVector<QSqlRecord> Preparadas(const QString& etiqueta) {
    return Filas(Mod(), QStringLiteral("SELECT * FROM UsosMúltiples WHERE EncabezadoTexto11 = ? ORDER BY Registro"), {etiqueta});
}

QString Texto(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toString(); }
bool Nulo(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).isNull(); }
double Doble(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toDouble(); }

// An invoice of the given total without tax.
int Factura(int cliente, double total, const QDate& fecha, bool local = false, const QString& pedido = {}) {
    return AgregarFactura({.cliente = cliente, .fecha = fecha, .local = local, .alícuota = 0, .númeroPedido = pedido,
                           .líneas = {{.kilos = total, .precio = 1}}});
}

QPair<QString, QString> Período() {
    const auto f = Fila(Pri(), QStringLiteral("SELECT Inicio, Final FROM Configuración"));
    return {f->value(0).toString(), f->value(1).toString()};
}

}  // namespace

class PruebaPreparoCuentas : public QObject {
    Q_OBJECT
private slots:
    void resumen() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        Sesión.Respuesta = 6;
        const int vendedor = AgregarVendedor(QStringLiteral("ANA"));
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA"), .vendedor = vendedor});
        const int f1 = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 2, 1), .factura = 12, .control = 345, .alícuota = 0,
                                       .vendedor = vendedor, .númeroPedido = QStringLiteral("-00000012"), .líneas = {{.kilos = 100}}});
        AgregarAbono({.venta = f1, .monto = 30, .fecha = QDate(2024, 2, 2)});
        Factura(cli, 40, QDate(2024, 2, 3));                 // nothing paid, no order
        const int pagada = Factura(cli, 10, QDate(2024, 2, 4));
        AgregarAbono({.venta = pagada, .monto = 10});        // fully paid: left out
        AgregarAbonoPrevio(cli, 150, QDate(2024, 2, 5));
        AgregarAbonoPrevio(cli, 99, QDate(2024, 2, 5), 77);  // assigned: left out
        AgregarAbonoPrevio(cli, 0, QDate(2024, 2, 5));       // no amount: left out
        PreparoCxCResumen(kResumen, false, 2);
        QCOMPARE(Período(), qMakePair(QStringLiteral("2000-01-01"), QStringLiteral("2024-03-10")));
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
        const double esperado[4][6] = {{1, 100, 30, 70, 100, 0}, {2, -1, 50, 20, 70, 0}, {3, 40, 0, -1, 60, -1}, {4, 0, 25, -1, 35, 25}};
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
        QCOMPARE(Texto(f[3], "CampoTexto03"), QStringLiteral("           Abono"));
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
        const int nota = AgregarNotaDébito({.venta = f1, .monto = 20, .fecha = QDate(2024, 2, 1)});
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
    // itself still listed, a prior payment assigned on the date listed.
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
        Ejecutar(Pri(), QStringLiteral("UPDATE AbonoPrevioVenta SET FechaAsignación = '2024-02-15' WHERE Código = ?"), {previo});
        AgregarAbonoPrevio(cli, 3, QDate(2024, 2, 5), 98);  // assigned the same day: before the date
        PreparoCxCDetalle(kDetalle, false, 2, true, hasta);
        QCOMPARE(Período(), qMakePair(QStringLiteral("2000-01-01"), QStringLiteral("2024-02-15")));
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

    // A failure leaves the earlier rows and the earlier period.
    void fallaNoCambiaNada() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente();
        Factura(cli, 10, QDate(2024, 1, 1));
        Factura(cli, 20, QDate(2024, 1, 2));
        PreparoCxCDetalle(kDetalle, false, 2, true, QDate(2024, 1, 1));
        QCOMPARE(Preparadas(kDetalle).size(), 1);
        const QString falla = InyectarFalla(Sesión.RutaBDMódulo, QStringLiteral("UsosMúltiples"), QStringLiteral("INSERT"),
                                            QStringLiteral("NEW.Registro = 2"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10)));
        QuitarFalla(Sesión.RutaBDMódulo, falla);
        QCOMPARE(Preparadas(kDetalle).size(), 1);
        QCOMPARE(Período().second, QStringLiteral("2024-01-01"));
    }
};

QTEST_MAIN(PruebaPreparoCuentas)
#include "test_preparocuentas.moc"
