// Staging of the period reports: order lines, dispatch tickets and
// raw-material receptions of a period, with their lookups turned into texts.
#include "platform/sqlite/BaseDatos.h"
#include "core/AnilloReportes.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"
#include "reports/CorridaReportes.h"
#include "reports/Preparacion.h"
#include "reports/PreparoPeriodo.h"
#include "support/Apoyo.h"
#include "support/EsperaCerrojo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "tables/TablaUsosMultiples.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <limits>
#include <thread>
#include <mutex>
#include <condition_variable>
#include <atomic>
#include <optional>
#include <sqlite3.h>

using TablaUsosMultiples::CarpetaCorridas;
using TablaUsosMultiples::EnCurso;

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(14, 5, 9));
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 7);

// The clerk's choice of a report over the test's period.
EleccionReporte EleccionDelPeriodo(int numero) {
    EleccionReporte e;
    e.numero = numero;
    e.desde = kDesde;
    e.hasta = kHasta;
    return e;
}
const QString kPedidos = QStringLiteral("repmodpedidosListPedProduc.rpt");
const QString kDespacho = QStringLiteral("repmodpedidospesonetocliente.rpt");
const QString kRecepciones = QStringLiteral("repmodpedidospesonetomatprima.rpt");

QSqlDatabase Mod() { return Conexion(BD::Modulo); }

QVector<QSqlRecord> Preparadas(const QString& etiqueta) {
    return Filas(Mod(), QStringLiteral("SELECT * FROM UsosMúltiples WHERE EncabezadoTexto11 = ? ORDER BY rowid"), {etiqueta});
}

QString Texto(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toString(); }
bool Nulo(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).isNull(); }
double Doble(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toDouble(); }

void Fijo(const QString& sql, const QVariantList& valores) { Ejecutar(Mod(), sql, valores); }

void Pedidos(bool pendientes = false, int ambito = 1, int conChoferVehiculo = 0) {
    PreparoPedidosPeriodo(kDesde, kHasta, pendientes, kPedidos, 0, conChoferVehiculo, ambito);
}
void Despacho(int ambito = 1, int conChoferVehiculo = 0) {
    PreparoDespachoPeriodo(kDesde, kHasta, false, kDespacho, 2, conChoferVehiculo, ambito);
}
void Recepciones(int ambito = 1, int conChoferVehiculo = 0) {
    PreparoRecepcionesPeriodo(kDesde, kHasta, false, kRecepciones, 1, conChoferVehiculo, ambito);
}

int ItemRecepcion(int recepcion) {
    return int(Insertar(Mod(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) "
                                              "VALUES (?, 0, 10, 400)"),
                        {recepcion}));
}

// Checks a staging's progress reports: 0 first, never going back (a long
// statement repeats where it stands), the total last, one total throughout,
// and no batch longer than `lote` rows. The busy notices (0, 0) of the
// count, before the total is known, come first or not at all.
void ComprueboAvance(QVector<QPair<int, int>> avisos, int total, int lote) {
    while (total != 0 && !avisos.isEmpty() && avisos.first() == qMakePair(0, 0)) avisos.removeFirst();
    QVERIFY(!avisos.isEmpty());
    QCOMPARE(avisos.first(), qMakePair(0, total));
    QCOMPARE(avisos.last(), qMakePair(total, total));
    for (int i = 1; i < avisos.size(); ++i) {
        QCOMPARE(avisos[i].second, total);
        QVERIFY2(avisos[i].first >= avisos[i - 1].first, qPrintable(QStringLiteral("aviso %1 retrocede").arg(i)));
        QVERIFY(avisos[i].first - avisos[i - 1].first <= lote);
    }
}


// The period's rows of the three stagings, as sets: each row's values
// (but its run's key) as one text, sorted.
QStringList ComoConjunto(const QString& etiqueta) {
    QStringList filas;
    for (const QSqlRecord& r : Preparadas(etiqueta)) {
        QStringList v;
        for (int k = 0; k < r.count(); ++k)
            if (r.fieldName(k) != kColumnaCorrida) v << r.fieldName(k) + QLatin1Char('=') + r.value(k).toString() + (r.isNull(k) ? "~" : "");
        filas << v.join(QLatin1Char('|'));
    }
    filas.sort();
    return filas;
}
QStringList TresStagings() {
    Pedidos();
    Despacho();
    Recepciones();
    return ComoConjunto(kPedidos) + ComoConjunto(kDespacho) + ComoConjunto(kRecepciones);
}

// Orders, dispatches and receptions over the period and its edges, their
// days stored in every shape a day is kept in; one order line weighed on
// two days of the period, its invoice dated in it.
void DatosDelPeriodo() {
    const int cli = AgregarCliente();
    const int prod = AgregarProducto();
    QVector<int> pedidos;
    for (int d = 0; d <= 8; ++d)
        pedidos << AgregarPedido({.cliente = cli, .fecha = QDate(2024, 2, 29).addDays(d), .numero = 100 + d,
                                  .lineas = {Granel(prod, 100 + d), Granel(prod, 200 + d)}, .pesado = true});
    const int linea = LineasDePedido(pedidos[2])[0];
    const int fa = AgregarFactura({.fecha = QDate(2024, 3, 3), .factura = 300});
    Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET CódigoVenta = ? WHERE Código = ?"), {fa, linea});
    QVector<int> tickets;
    tickets << AgregarTicket({.pedido = pedidos[2], .pedidoDetalle = linea, .fecha = QDate(2024, 3, 2), .numero = 1});
    tickets << AgregarTicket({.pedido = pedidos[2], .pedidoDetalle = linea, .fecha = QDate(2024, 3, 6), .numero = 2});
    for (int d = 0; d <= 8; ++d)
        tickets << AgregarTicket({.pedido = pedidos[d], .pedidoDetalle = LineasDePedido(pedidos[d])[1], .fecha = QDate(2024, 2, 29).addDays(d),
                                  .numero = 10 + d});
    QVector<int> recepciones, tiquetesRecepcion;
    for (int d = 0; d <= 8; ++d) {
        const int r = AgregarRecepcion({.fecha = QDate(2024, 2, 29).addDays(d), .numero = 50 + d, .pesoInicial = 30000, .pesoFinal = 12000});
        const int item = ItemRecepcion(r);
        recepciones << r;
        tiquetesRecepcion << AgregarTicket({.recepcion = r, .pesoInicial = 12000, .pesoFinal = 30000, .fecha = QDate(2024, 2, 29).addDays(d),
                                            .numero = 70 + d});
        Fijo(QStringLiteral("UPDATE TicketRomana SET RecepciónDetalle = ? WHERE Código = ?"), {item, tiquetesRecepcion.last()});
    }
    // Other shapes of a stored day: "dd/MM/yyyy", with a time, a count of days.
    const QVariantList formas{QStringLiteral("02/03/2024"), QStringLiteral("2024-03-04 10:15:00"), 45356, QStringLiteral("07/03/2024 08:00")};
    for (int k = 0; k < formas.size(); ++k) {
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Fecha = ? WHERE Código = ?"), {formas[k], pedidos[2 + k]});
        Fijo(QStringLiteral("UPDATE TicketRomana SET Fecha = ? WHERE Código = ?"), {formas[k], tickets[4 + k]});
        Fijo(QStringLiteral("UPDATE Recepciones SET Fecha = ? WHERE Código = ?"), {formas[k], recepciones[2 + k]});
        Fijo(QStringLiteral("UPDATE TicketRomana SET Fecha = ? WHERE Código = ?"), {formas[k], tiquetesRecepcion[2 + k]});
    }
}
}  // namespace

class PruebaPreparoPeriodo : public QObject {
    Q_OBJECT
private slots:
    // An order of three lines gives three rows with the order's number, client
    // and seller and each line's product and quantities.
    void pedidoDeTresLineas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        Sesion.UltimoCodigo = 77;
        const int vendedor = AgregarVendedor(QStringLiteral("LUIS PÉREZ"));
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL SOL"), .rif = QStringLiteral("J-1"),
                                        .codCli = QStringLiteral("C-9"), .inactivo = true, .direccion = QStringLiteral("VALENCIA")});
        const int sacos = AgregarProducto({.nombre = QStringLiteral("ENGORDE"), .codProd = QStringLiteral("E-40"), .tamanoLote = 40});
        const int granel = AgregarProducto({.nombre = QStringLiteral("INICIO"), .codProd = QStringLiteral("I-1")});
        AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 4), .numero = 12,
                       .lineas = {Sacos(sacos, 20), Granel(granel, 5000), Sacos(sacos, 5)}, .vendedor = vendedor});
        Pedidos();
        const auto f = Preparadas(kPedidos);
        QCOMPARE(f.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f[i].value("Cuenta").toInt(), i + 1);
            QCOMPARE(f[i].value("Código").toInt(), 77);
            QCOMPARE(Texto(f[i], "Fecha"), QStringLiteral("2024-03-04"));
            QCOMPARE(Texto(f[i], "Inicio"), QStringLiteral("2024-03-01"));
            QCOMPARE(Texto(f[i], "Final"), QStringLiteral("2024-03-07"));
            QCOMPARE(Texto(f[i], "CampoTexto03"), QStringLiteral("00000012"));
            QCOMPARE(Texto(f[i], "CampoTexto04"), QStringLiteral("GRANJA EL SOL"));
            QCOMPARE(Texto(f[i], "CampoTexto05"), QStringLiteral("C-9"));
            QCOMPARE(Texto(f[i], "CampoTexto06"), QStringLiteral("J-1"));
            QCOMPARE(Texto(f[i], "CampoTexto07"), QStringLiteral("VALENCIA"));
            QCOMPARE(Texto(f[i], "CampoTexto08"), QStringLiteral("CNA"));
            QCOMPARE(Texto(f[i], "EncabezadoTexto09"), QStringLiteral("LUIS PÉREZ"));
            QVERIFY(!Nulo(f[i], "EncabezadoTexto06"));
            QCOMPARE(Texto(f[i], "EncabezadoTexto10"), QStringLiteral("14:05:09"));
            QCOMPARE(Texto(f[i], "CampoTextoEsp30"), QStringLiteral("14:05:09"));
            QCOMPARE(f[i].value("Lógico").toInt(), 0);
            QVERIFY(Nulo(f[i], "Doble04"));
            QVERIFY(Nulo(f[i], "EncabezadoTexto08"));
            QVERIFY(Nulo(f[i], "CampoTextoEsp01"));
        }
        QCOMPARE(Texto(f[0], "CampoTexto11"), QStringLiteral("ENGORDE"));
        QCOMPARE(Texto(f[0], "CampoTexto10"), QStringLiteral("E-40"));
        QCOMPARE(Doble(f[0], "Doble09"), 40.0);
        QCOMPARE(Doble(f[0], "Doble01"), 20.0);
        QCOMPARE(Doble(f[0], "Doble02"), 800.0);
        QCOMPARE(Texto(f[1], "CampoTexto11"), QStringLiteral("INICIO"));
        QCOMPARE(Doble(f[1], "Doble01"), 0.0);
        QCOMPARE(Doble(f[1], "Doble02"), 5000.0);
        QCOMPARE(Doble(f[2], "Doble01"), 5.0);
    }

    // The rows go in numbered by the order's number, then its code, then the
    // line's code, whatever order the orders were entered in; a number the
    // general and the local series share is told apart by the code.
    void ordenDeLasFilas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarPedido({.fecha = QDate(2024, 3, 2), .numero = 30, .lineas = {Granel(0, 301), Granel(0, 302)}});
        AgregarPedido({.fecha = QDate(2024, 3, 6), .numero = 10, .local = true, .lineas = {Granel(0, 111)}});
        AgregarPedido({.fecha = QDate(2024, 3, 3), .numero = 5, .anulado = true});
        AgregarPedido({.fecha = QDate(2024, 3, 5), .numero = 20, .lineas = {Granel(0, 201), Granel(0, 202), Granel(0, 203)}});
        AgregarPedido({.fecha = QDate(2024, 3, 4), .numero = 10, .lineas = {Granel(0, 101), Granel(0, 102)}});
        AgregarPedido({.fecha = QDate(2024, 2, 28), .numero = 1});
        Pedidos();
        const QStringList numeros{"-00000010", "00000010", "00000010", "00000020", "00000020", "00000020", "00000030", "00000030"};
        const QVector<double> kilos{111, 101, 102, 201, 202, 203, 301, 302};
        const auto f = Preparadas(kPedidos);
        QCOMPARE(f.size(), numeros.size());
        for (int i = 0; i < f.size(); ++i) {
            QCOMPARE(f[i].value("Cuenta").toInt(), i + 1);
            QCOMPARE(Texto(f[i], "CampoTexto03"), numeros[i]);
            QCOMPARE(Doble(f[i], "Doble02"), kilos[i]);
        }
    }

    // Which orders the period, the series and the pending flag keep; the
    // local-series number carries its sign; both ends of the period count.
    void seleccionDePedidos_data() {
        QTest::addColumn<bool>("pendientes");
        QTest::addColumn<int>("ambito");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("todas") << false << 1 << QStringList{"00000001", "00000002", "-00000012", "00000020"};
        QTest::newRow("general") << false << 2 << QStringList{"00000001", "00000002", "00000020"};
        QTest::newRow("local") << false << 3 << QStringList{"-00000012"};
        QTest::newRow("pendientes") << true << 1 << QStringList{"00000001", "-00000012"};
    }
    void seleccionDePedidos() {
        QFETCH(bool, pendientes);
        QFETCH(int, ambito);
        QFETCH(QStringList, numeros);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarPedido({.fecha = kDesde, .numero = 1});
        AgregarPedido({.fecha = kHasta, .numero = 2, .pesado = true});
        AgregarPedido({.fecha = QDate(2024, 3, 5), .numero = 12, .local = true});
        AgregarPedido({.fecha = QDate(2024, 3, 5), .numero = 20, .pesado = true, .facturado = true});
        AgregarPedido({.fecha = kHasta.addDays(1), .numero = 3});
        AgregarPedido({.fecha = kDesde.addDays(-1), .numero = 4});
        AgregarPedido({.fecha = QDate(2024, 3, 5), .numero = 5, .anulado = true});
        Pedidos(pendientes, ambito);
        QStringList vistos;
        for (const QSqlRecord& r : Preparadas(kPedidos)) vistos << Texto(r, "CampoTexto03");
        vistos.sort();
        numeros.sort();
        QCOMPARE(vistos, numeros);
    }

    // A client missing from Clientes leaves its columns empty; the row stays.
    // A driver code 0 leaves the driver columns empty, the vehicle's are filled.
    void busquedasQueNoEncuentran() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int v = AgregarVehiculo({.placas = QStringLiteral("AB123CD"), .ano = 2019, .capacidad = 28000});
        const int o = AgregarPedido({.fecha = QDate(2024, 3, 3), .numero = 8, .vehiculo = v});
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Cliente = 9999, Vendedor = 9999 WHERE Código = ?"), {o});
        Pedidos(false, 1, 1);
        const auto f = Preparadas(kPedidos);
        QCOMPARE(f.size(), 1);
        for (const char* col : {"CampoTexto04", "CampoTexto05", "CampoTexto06", "CampoTexto07", "CampoTexto08", "EncabezadoTexto09",
                                "EncabezadoTexto06", "CampoTextoEsp01", "CampoTextoEsp02"})
            QVERIFY2(Nulo(f[0], col), col);
        QCOMPARE(Texto(f[0], "CampoTextoEsp03"), QStringLiteral("AB123CD"));
        QCOMPARE(Texto(f[0], "CampoTextoEsp07"), QStringLiteral("2019"));
        QCOMPARE(Texto(f[0], "CampoTextoEsp09"), QStringLiteral("28000"));
    }

    // A small table whose key is not its row id (as another program may have
    // made it: no key at all, with a column it computes; a table without row
    // ids whose integer key holds a text too) is looked up by that key all
    // the same.
    void maestraSinClaveDeFila_data() {
        QTest::addColumn<QString>("crear");
        QTest::addColumn<QString>("despues");
        QTest::newRow("sin clave, con una columna calculada")
            << QStringLiteral("CREATE TABLE Clientes AS SELECT * FROM ClientesAntes ORDER BY Código DESC")
            << QStringLiteral("ALTER TABLE Clientes ADD COLUMN Doble INT AS (Código * 2)");
        // The file's own definition, without row ids.
        QTest::newRow("sin identificador de fila")
            << QString()
            << QStringLiteral("INSERT INTO Clientes (Código, Nombre) SELECT Código, Nombre FROM ClientesAntes UNION ALL "
                              "SELECT 'C-9', 'CON CLAVE DE TEXTO'");
    }
    void maestraSinClaveDeFila() {
        QFETCH(QString, crear);
        QFETCH(QString, despues);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL SOL")});
        AgregarCliente({.nombre = QStringLiteral("OTRA")});
        // As many rows as the table has clients, so the table is copied whole.
        for (int n = 8; n <= 10; ++n) AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 3), .numero = n});
        QSqlDatabase pri = Conexion(BD::Principal);
        if (crear.isEmpty())
            crear = Valor(pri, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Clientes'")).toString().remove(QStringLiteral("AUTOINCREMENT")) +
                    QStringLiteral(" WITHOUT ROWID");
        Ejecutar(pri, QStringLiteral("CREATE TABLE ClientesAntes AS SELECT * FROM Clientes"));
        Ejecutar(pri, QStringLiteral("DROP TABLE Clientes"));
        Ejecutar(pri, crear);
        Ejecutar(pri, despues);
        Pedidos(false, 1, 1);
        const auto f = Preparadas(kPedidos);
        QCOMPARE(f.size(), 3);
        for (const auto& fila : f) QCOMPARE(Texto(fila, "CampoTexto04"), QStringLiteral("GRANJA EL SOL"));
    }

    // Values of every storage class in a looked-up column become the staged
    // text: numbers in their plain form, the empty text Null, other texts and
    // blobs as they are. Año and Capacidad are integer columns, so a text or
    // a real stays what it is there; Nombre is a text column.
    void textosDeValores_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("texto");
        const QVariant nulo;
        QTest::newRow("entero") << QVariant(2019) << QVariant(QStringLiteral("2019"));
        QTest::newRow("negativo") << QVariant(-7) << QVariant(QStringLiteral("-7"));
        QTest::newRow("enorme") << QVariant(Q_INT64_C(9223372036854775807)) << QVariant(QStringLiteral("9223372036854775807"));
        QTest::newRow("decimal") << QVariant(2.5) << QVariant(QStringLiteral("2.5"));
        QTest::newRow("suma inexacta") << QVariant(0.1 + 0.2) << QVariant(QStringLiteral("0.3"));
        QTest::newRow("exponente") << QVariant(1e20) << QVariant(QStringLiteral("1e+20"));
        QTest::newRow("pequeño") << QVariant(-1.25e-7) << QVariant(QStringLiteral("-1.25e-07"));
        QTest::newRow("vacío") << QVariant(QString()) << nulo;
        QTest::newRow("texto") << QVariant(QStringLiteral("AÑO X")) << QVariant(QStringLiteral("AÑO X"));
        QTest::newRow("control") << QVariant(QString::fromUtf8("a\tb\x01" "c")) << QVariant(QString::fromUtf8("a\tb\x01" "c"));
        QTest::newRow("nulo") << nulo << nulo;
        QTest::newRow("blob") << QVariant(QByteArray("ABÇ")) << QVariant(QStringLiteral("ABÇ"));
    }
    void textosDeValores() {
        QFETCH(QVariant, valor);
        QFETCH(QVariant, texto);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int v = AgregarVehiculo({.placas = QStringLiteral("AB123CD")});
        const int ch = AgregarChofer(QStringLiteral("X"));
        Fijo(QStringLiteral("UPDATE Vehículos SET Año = ?, Capacidad = ? WHERE Código = ?"), {valor, valor, v});
        Fijo(QStringLiteral("UPDATE Choferes SET Nombre = ? WHERE Código = ?"), {valor, ch});
        AgregarPedido({.fecha = QDate(2024, 3, 3), .numero = 8, .chofer = ch, .vehiculo = v});
        Pedidos(false, 1, 1);
        const auto f = Preparadas(kPedidos);
        QCOMPARE(f.size(), 1);
        for (const char* col : {"CampoTextoEsp07", "CampoTextoEsp09"}) {
            QCOMPARE(Nulo(f[0], col), texto.isNull());
            if (!texto.isNull()) QCOMPARE(Texto(f[0], col), texto.toString());
        }
        // A text column turns a real into the engine's own text first.
        QCOMPARE(Nulo(f[0], "CampoTextoEsp01"), texto.isNull());
        if (!texto.isNull() && valor.typeId() != QMetaType::Double) QCOMPARE(Texto(f[0], "CampoTextoEsp01"), texto.toString());
    }

    // Document numbers: eight digits without sign, the local series marked
    // with "-", longer numbers with every digit; an empty number counts as
    // 0; a text or a fraction that is no whole number as it is stored. The dispatch weights read a
    // missing weight as 0.
    void numerosYPesos_data() {
        QTest::addColumn<QVariant>("numero");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QVariant>("pesoInicial");
        QTest::addColumn<QVariant>("pesoFinal");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<double>("neto");
        QTest::newRow("general") << QVariant(12) << false << QVariant(1000.0) << QVariant(1500.5) << "00000012" << 500.5;
        QTest::newRow("local") << QVariant(12) << true << QVariant(1000.0) << QVariant(400.0) << "-00000012" << -600.0;
        QTest::newRow("cero") << QVariant(0) << false << QVariant() << QVariant(700.0) << "00000000" << 700.0;
        QTest::newRow("nulo") << QVariant() << true << QVariant(300.0) << QVariant() << "-00000000" << -300.0;
        QTest::newRow("negativo") << QVariant(-45) << false << QVariant() << QVariant() << "00000045" << 0.0;
        QTest::newRow("nueve cifras") << QVariant(123456789) << false << QVariant(0.0) << QVariant(0.0) << "123456789" << 0.0;
        QTest::newRow("texto") << QVariant(QStringLiteral("x7")) << false << QVariant(1.0) << QVariant(2.0) << "x7" << 1.0;
        QTest::newRow("mayor local") << QVariant(Q_INT64_C(9223372036854775807)) << true << QVariant(1.0) << QVariant(2.0)
                                     << "-9223372036854775807" << 1.0;
        QTest::newRow("decimal") << QVariant(12.6) << false << QVariant(1.0) << QVariant(2.0) << "12.6" << 1.0;
        QTest::newRow("17 cifras") << QVariant(Q_INT64_C(12345678901234567)) << false << QVariant(1.0) << QVariant(2.0)
                                   << "12345678901234567" << 1.0;
    }
    void numerosYPesos() {
        QFETCH(QVariant, numero);
        QFETCH(bool, local);
        QFETCH(QVariant, pesoInicial);
        QFETCH(QVariant, pesoFinal);
        QFETCH(QString, documento);
        QFETCH(double, neto);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int o = AgregarPedido({.fecha = QDate(2024, 3, 4), .local = local, .pesado = true});
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Número = ? WHERE Código = ?"), {numero, o});
        const int t = AgregarTicket({.pedido = o, .pedidoDetalle = LineasDePedido(o)[0], .fecha = QDate(2024, 3, 5), .local = local});
        Fijo(QStringLiteral("UPDATE TicketRomana SET Número = ?, PesoInicial = ?, PesoFinal = ? WHERE Código = ?"),
             {numero, pesoInicial, pesoFinal, t});
        Pedidos();
        QCOMPARE(Texto(Preparadas(kPedidos).value(0), "CampoTexto03"), documento);
        Despacho();
        const auto f = Preparadas(kDespacho);
        QCOMPARE(f.size(), 1);
        QCOMPARE(Texto(f[0], "CampoTexto03"), documento);
        // The ticket's number never carries the series mark.
        QCOMPARE(Texto(f[0], "EncabezadoTexto08"), documento.startsWith(QLatin1Char('-')) ? documento.mid(1) : documento);
        QVERIFY(!Nulo(f[0], "Doble04"));
        QCOMPARE(Doble(f[0], "Doble04"), neto);
    }

    // Each staging reads its rows in one read transaction of both files:
    // another connection's write met there (a weighed line's kilograms
    // changed) waits for the whole read and commits after it, and the rows
    // staged are those before it, as a staging run with no one else gives.
    // Days stored in every shape are found.
    void otraEstacionEsperaLaLectura() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        DatosDelPeriodo();
        const QStringList etiquetas{kPedidos, kDespacho, kRecepciones};
        // 2 lines an order on each of the 7 days; the 7 tickets of the
        // days and the two of the line weighed twice; 7 receptions.
        QCOMPARE(TresStagings().size(), 14 + 9 + 7);
        // Each reception with its ticket, whichever shape its day or its ticket's is stored in.
        for (const QSqlRecord& r : Preparadas(kRecepciones)) QVERIFY(!Texto(r, "EncabezadoTexto08").isEmpty());
        QVector<QStringList> antes;
        for (const QString& e : etiquetas) antes << ComoConjunto(e);
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(Sesion.RutaBDModulo).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EsperaCerrojo espera;
        espera.Instalo(otra);
        std::atomic<int> codigo{-1};
        std::thread escritor;
        for (int k = 0; k < 3; ++k) {
            // Once the read has begun (the staging's first notice, given
            // while its statement runs) the other connection writes.
            espera.esperando = false;
            const AvanceStaging avance = [&](int, int) {
                if (escritor.joinable()) return;
                escritor = std::thread([&] {
                    codigo = sqlite3_exec(otra,
                                          "UPDATE TicketRomana SET PesoFinal = PesoFinal + 1000; "
                                          "UPDATE PedidoClienteDetalle SET Cantidad = Cantidad + 1; "
                                          "UPDATE Recepciones SET PesoExt = ifnull(PesoExt, 0) + 1",
                                          nullptr, nullptr, nullptr);
                });
                std::unique_lock<std::mutex> l(espera.m);
                espera.cv.wait(l, [&] { return espera.esperando; });
            };
            if (k == 0) PreparoPedidosPeriodo(kDesde, kHasta, false, kPedidos, 0, 0, 1, avance);
            if (k == 1) PreparoDespachoPeriodo(kDesde, kHasta, false, kDespacho, 2, 0, 1, avance);
            if (k == 2) PreparoRecepcionesPeriodo(kDesde, kHasta, false, kRecepciones, 1, 0, 1, avance);
            QVERIFY(escritor.joinable());
            escritor.join();
            escritor = {};
            QCOMPARE(codigo.load(), SQLITE_OK);
            // What was staged is the state before the write.
            const QStringList& esperadas = antes[k];
            QCOMPARE(ComoConjunto(etiquetas[k]), esperadas);
            // A staging now reads the write.
            if (k == 0) Pedidos();
            if (k == 1) Despacho();
            if (k == 2) Recepciones();
            QVERIFY(ComoConjunto(etiquetas[k]) != esperadas);
            // Back as it was for the next staging.
            QCOMPARE(sqlite3_exec(otra,
                                  "UPDATE TicketRomana SET PesoFinal = PesoFinal - 1000; "
                                  "UPDATE PedidoClienteDetalle SET Cantidad = Cantidad - 1; "
                                  "UPDATE Recepciones SET PesoExt = PesoExt - 1",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        sqlite3_close(otra);
    }

    // The row writer reports its progress in batches, over any number of rows,
    // and writes every row.
    void avanceDelEscritor_data() {
        QTest::addColumn<int>("filas");
        for (int n : {0, 1, 199, 200, 201, 450}) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void avanceDelEscritor() {
        QFETCH(int, filas);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        QVector<FilaUsos> lista;
        for (int i = 1; i <= filas; ++i) {
            FilaUsos f;
            f.Fijo(QStringLiteral("Cuenta"), i);
            lista << f;
        }
        QVector<QPair<int, int>> avisos;
        EscriboFilasUsos(Mod(), QStringLiteral("UsosMúltiples"), kPedidos, lista,
                         [&](int hechos, int total) { avisos.push_back({hechos, total}); });
        ComprueboAvance(avisos, filas, 200);
        QCOMPARE(int(Preparadas(kPedidos).size()), filas);
        // One report a batch, not one a row.
        QVERIFY(avisos.size() <= filas / 200 + 2);
    }

    // A staging passes its progress on, ending at the rows it staged.
    void avanceDeUnaPreparacion() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarPedido({.fecha = QDate(2024, 3, 3), .lineas = {Granel(0, 100), Granel(0, 200), Granel(0, 300)}});
        QVector<QPair<int, int>> avisos;
        PreparoPedidosPeriodo(kDesde, kHasta, false, kPedidos, 0, 0, 1, [&](int hechos, int total) { avisos.push_back({hechos, total}); });
        ComprueboAvance(avisos, 3, 200);
        QCOMPARE(Preparadas(kPedidos).size(), 3);
    }

    // A period without rows deletes the earlier run's rows; other tags stay.
    void periodoVacioReemplaza() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarPedido({.fecha = QDate(2024, 3, 3)});
        Pedidos();
        PreparoPedidosPeriodo(kDesde, kHasta, false, QStringLiteral("repmodpedidodiarios.rpt"), 0, 0, 1);
        QCOMPARE(Preparadas(kPedidos).size(), 1);
        PreparoPedidosPeriodo(QDate(2023, 1, 1), QDate(2023, 1, 31), false, kPedidos, 0, 0, 1);
        QCOMPARE(Preparadas(kPedidos).size(), 0);
        QCOMPARE(Preparadas(QStringLiteral("repmodpedidodiarios.rpt")).size(), 1);
    }

    // A staging that fails while writing leaves none of its own rows, and
    // the next run stages them all. The rows of the run before stay when
    // other reports' rows share the table (they go once the new ones are
    // written); when they are all the table holds they went first, at once.
    void fallaEscribiendo_data() {
        QTest::addColumn<bool>("compartida");
        QTest::newRow("con filas de otro reporte") << true;
        QTest::newRow("solo las del reporte") << false;
    }
    void fallaEscribiendo() {
        QFETCH(bool, compartida);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarPedido({.fecha = QDate(2024, 3, 3), .lineas = {Granel(0, 100), Granel(0, 200)}});
        if (compartida) PreparoPedidosPeriodo(kDesde, kHasta, false, QStringLiteral("repmodpedidodiarios.rpt"), 0, 0, 1);
        Pedidos();
        QCOMPARE(Preparadas(kPedidos).size(), 2);
        AgregarPedido({.fecha = QDate(2024, 3, 4)});
        const QString falla = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("UsosMúltiples"), QStringLiteral("INSERT"),
                                            QStringLiteral("NEW.Cuenta = 3"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Pedidos());
        QuitarFalla(Sesion.RutaBDModulo, falla);
        const auto f = Preparadas(kPedidos);
        if (compartida) {
            QCOMPARE(f.size(), 2);
            QCOMPARE(Doble(f[1], "Doble02"), 200.0);
            QCOMPARE(Preparadas(QStringLiteral("repmodpedidodiarios.rpt")).size(), 2);
        } else {
            QCOMPARE(f.size(), 0);
        }
        Pedidos();
        QCOMPARE(Preparadas(kPedidos).size(), 3);
    }

    // A new run replaces the run before's rows of its report, and only them,
    // also when the table's last rowid is taken (new rows then get rowids
    // below the old ones).
    void otraCorridaReemplazaLaAnterior() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarPedido({.fecha = QDate(2024, 3, 3), .lineas = {Granel(0, 100), Granel(0, 200)}});
        for (const bool ultimaTomada : {false, true}) {
            Fijo(QStringLiteral("DELETE FROM UsosMúltiples"), {});
            Fijo(QStringLiteral("INSERT INTO UsosMúltiples (rowid, EncabezadoTexto11) VALUES (?, 'otro.rpt')"),
                 {ultimaTomada ? std::numeric_limits<qlonglong>::max() : qlonglong(5)});
            Pedidos();
            Pedidos();
            const auto f = Preparadas(kPedidos);
            QCOMPARE(f.size(), 2);
            QCOMPARE(Doble(f[0], "Doble02") + Doble(f[1], "Doble02"), 300.0);
            QCOMPARE(Preparadas(QStringLiteral("otro.rpt")).size(), 1);
        }
    }

    // Two runs of one report at once, each over its own period, at two
    // stations whose clocks disagree (one two days behind, the other two
    // days ahead): the other station stages its period between this run's
    // staging and its template's reading, and then reads its own. Each
    // prints its own period's rows alone, headed with its period, whichever
    // clock is behind; a later run leaves the other station's rows while its
    // run is in course and removes them once it ended.
    void dosCorridasALaVez_data() {
        QTest::addColumn<int>("diasAqui");
        QTest::addColumn<int>("diasAlla");
        QTest::newRow("aquí atrasada") << -2 << 2;
        QTest::newRow("aquí adelantada") << 2 << -2;
    }
    void dosCorridasALaVez() {
        QFETCH(int, diasAqui);
        QFETCH(int, diasAlla);
        RelojFijo reloj(kAhora.addDays(diasAqui));
        CarpetaPrueba c;
        CopioPlantillas();
        AgregarPedido({.fecha = QDate(2024, 3, 3), .lineas = {Granel(0, 100), Granel(0, 200)}});
        AgregarPedido({.fecha = QDate(2024, 3, 5)});
        AgregarPedido({.fecha = QDate(2024, 3, 8), .lineas = {Granel(0, 300), Granel(0, 400)}});
        const EntradaCatalogo& entrada = *EntradaReporte(1);
        const EleccionReporte aqui = EleccionDelPeriodo(1);
        EleccionReporte alla = aqui;
        alla.desde = QDate(2024, 3, 8);
        alla.hasta = QDate(2024, 3, 9);
        const int ambito = AmbitoDe(aqui.opcion, Sesion.PuedeImprimirLocales);
        // The other station's run, in course until it has read its rows.
        std::optional<CorridaEnCurso> otra(std::in_place);
        const QString claveOtra = otra->Clave();
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        bool hecha = false;
        const auto avance = [&](FaseCorrida fase, int, int) {
            if (fase != FaseCorrida::Lectura || hecha) return;
            hecha = true;
            reloj.Fijar(kAhora.addDays(diasAlla));
            PreparoReporte(entrada, alla, ambito, {}, claveOtra);
            reloj.Fijar(kAhora.addDays(diasAqui));
        };
        QCOMPARE(CorroReporte(aqui, anillo, avance), FinCorrida::Reporte);
        QVERIFY(hecha);
        reloj.Fijar(kAhora.addDays(diasAlla));
        ControlReporte suya;
        suya.ReportFileName = Sesion.RutaPrograma + QLatin1Char('/') + Plantilla(entrada);
        suya.SelectionFormula = FormulaReporte(entrada, ambito, {}) + CondicionCorrida();
        suya.ParametrosSeleccion = ParametrosCorrida(claveOtra);
        suya.Formulas = {{QStringLiteral("Desde"), alla.desde.toString(QStringLiteral("dd/MM/yyyy"))},
                         {QStringLiteral("Hasta"), alla.hasta.toString(QStringLiteral("dd/MM/yyyy"))}};
        QVERIFY(suya.Action(kAccionVistaPrevia).Bien());
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(r.corridas.size(), 2);
        for (const auto& [k, e, filas] : {std::tuple{0, aqui, 3}, std::tuple{1, alla, 2}}) {
            const CorridaReporte& corrida = r.corridas[k];
            QVERIFY2(corrida.resultado.Bien(), qPrintable(corrida.resultado.descripcion));
            QCOMPARE(corrida.filas, filas);
            for (const QSqlRecord& f : corrida.registros) {
                QCOMPARE(Texto(f, "Inicio"), TextoDia(e.desde));
                QCOMPARE(Texto(f, "Final"), TextoDia(e.hasta));
            }
            QVERIFY(corrida.textos.join(QLatin1Char(' ')).contains(e.desde.toString(QStringLiteral("dd/MM/yyyy"))));
        }
        const auto deOtra = [&] {
            return Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE CampoTexto09 = ?"), {claveOtra}).toInt();
        };
        // A run of this station (its clock four days off) while the other's is in course, and after it ended.
        reloj.Fijar(kAhora.addDays(diasAqui));
        Pedidos();
        QCOMPARE(deOtra(), 2);
        otra.reset();
        Pedidos();
        QCOMPARE(deOtra(), 0);
    }

    // A run whose rows were removed before it read them (by a program that
    // does not heed the runs in course) is told to the clerk and not shown:
    // never an empty report as if it were one.
    void filasBorradasAntesDeLeer() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        AgregarPedido({.fecha = QDate(2024, 3, 3), .lineas = {Granel(0, 100), Granel(0, 200)}});
        EleccionReporte e = EleccionDelPeriodo(1);
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        bool borradas = false;
        const auto avance = [&](FaseCorrida fase, int, int) {
            if (fase != FaseCorrida::Lectura || borradas) return;
            borradas = true;
            OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM UsosMúltiples")});
        };
        QCOMPARE(CorroReporte(e, anillo, avance), FinCorrida::Falla);
        QCOMPARE(m.mensajes, QStringList{kFilasPerdidas});
        QCOMPARE(r.corridas.size(), 1);
        QCOMPARE(r.corridas[0].resultado.numero, FallaReporte::kLecturaRechazada);
    }

    // Once a report run has read its rows they are gone, with the rows of
    // its report that runs before it left (one without a key, one of a run
    // that ended): the next staging finds the table empty. While another
    // run is in course, or another report's rows are in the table, the
    // run's rows stay for its report's next staging, and the others' rows
    // are left alone.
    void corridaLeidaSeBorra_data() {
        QTest::addColumn<bool>("otraEnCurso");
        QTest::addColumn<bool>("otroReporte");
        QTest::newRow("sola") << false << false;
        QTest::newRow("otra corrida en curso") << true << false;
        QTest::newRow("filas de otro reporte") << false << true;
    }
    void corridaLeidaSeBorra() {
        QFETCH(bool, otraEnCurso);
        QFETCH(bool, otroReporte);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        AgregarPedido({.fecha = QDate(2024, 3, 3), .lineas = {Granel(0, 100), Granel(0, 200)}});
        const EleccionReporte e = EleccionDelPeriodo(1);
        const QString etiqueta = Plantilla(*EntradaReporte(1));
        for (const QVariant& clave : {QVariant(), QVariant(QStringLiteral("0123456789abcdef0123456789abcdef"))})
            Fijo(QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11, CampoTexto09) VALUES (1, ?, ?)"), {etiqueta, clave});
        std::optional<CorridaEnCurso> otra;
        if (otraEnCurso) {
            otra.emplace();
            Fijo(QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11, CampoTexto09) VALUES (1, ?, ?)"), {etiqueta, otra->Clave()});
        }
        if (otroReporte) Fijo(QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11) VALUES (1, 'otro.rpt')"), {});
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        QCOMPARE(CorroReporte(e, anillo), FinCorrida::Reporte);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(r.Ultima().filas, 2);
        const auto cuantas = [](const QString& donde, const QVariantList& valores) {
            return Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE ") + donde, valores).toInt();
        };
        // The run's own rows, those of its key.
        const QString propias = QStringLiteral("EncabezadoTexto11 = ? AND CampoTexto09 IS NOT NULL AND CampoTexto09 <> ?");
        const QString otraClave = otra ? otra->Clave() : QStringLiteral("-");
        QCOMPARE(cuantas(propias + QStringLiteral(" AND CampoTexto09 <> '0123456789abcdef0123456789abcdef'"), {etiqueta, otraClave}),
                 otraEnCurso || otroReporte ? 2 : 0);
        QCOMPARE(cuantas(QStringLiteral("CampoTexto09 = ?"), {otraClave}), otraEnCurso ? 1 : 0);
        QCOMPARE(cuantas(QStringLiteral("EncabezadoTexto11 = 'otro.rpt'"), {}), otroReporte ? 1 : 0);
        // The earlier runs' rows went with the staging.
        QCOMPARE(cuantas(QStringLiteral("CampoTexto09 IS NULL AND EncabezadoTexto11 = ?"), {etiqueta}), 0);
        QCOMPARE(cuantas(QStringLiteral("CampoTexto09 = '0123456789abcdef0123456789abcdef'"), {}), 0);
    }

    // The staging's commit waits for the disk, and for another station's
    // read of the module file to end, off the window's thread: a timer of
    // the window's thread runs meanwhile, and here it ends that read, so the
    // commit goes through. When the read lasts past the wait, the commit's
    // failure is told to the clerk and nothing of the run stays staged.
    void confirmacionAparte_data() {
        QTest::addColumn<bool>("lectorSuelta");
        QTest::newRow("la lectura termina mientras espera") << true;
        QTest::newRow("la lectura no termina") << false;
    }
    void confirmacionAparte() {
        QFETCH(bool, lectorSuelta);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        AgregarPedido({.fecha = QDate(2024, 3, 3), .lineas = {Granel(0, 100), Granel(0, 200)}});
        EleccionReporte e = EleccionDelPeriodo(1);
        // Another station's read of the module file, begun before the
        // staging: it holds the file's shared lock until it ends.
        sqlite3* lector = nullptr;
        const QByteArray ruta = Sesion.RutaBDModulo.toUtf8();
        QCOMPARE(sqlite3_open_v2(ruta.constData(), &lector, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const auto termina = [&lector] {
            sqlite3_close_v2(lector);
            lector = nullptr;
        };
        QCOMPARE(sqlite3_exec(lector, "BEGIN; SELECT count(*) FROM UsosMúltiples;", nullptr, nullptr, nullptr), SQLITE_OK);
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        bool puesto = false;
        const auto avance = [&](FaseCorrida, int, int) {
            if (puesto || !lectorSuelta) return;
            puesto = true;
            // Runs at the first turn of the window's thread's events: the
            // staging runs none, so that is while the commit waits.
            QTimer::singleShot(0, &ventana, termina);
        };
        const FinCorrida fin = CorroReporte(e, anillo, avance);
        if (lector) termina();
        if (lectorSuelta) {
            QCOMPARE(fin, FinCorrida::Reporte);
            QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
            QCOMPARE(r.Ultima().filas, 2);
        } else {
            QCOMPARE(fin, FinCorrida::Falla);
            QCOMPARE(m.mensajes.size(), 1);
            QVERIFY2(m.mensajes[0].startsWith(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13)),
                     qPrintable(m.mensajes[0]));
            QVERIFY(r.corridas.isEmpty());
            QCOMPARE(Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples")).toInt(), 0);
        }
    }

    // A run that crashed (its process killed while its lease was held, as
    // another station's process here) keeps its rows while the process
    // lives, and they are gone after the next start; a run in course keeps
    // its rows through the start.
    void corridaCaidaSeBorraAlArrancar() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const QString caida = QStringLiteral("0123456789abcdef0123456789abcdef");
        QVERIFY(QDir().mkpath(CarpetaCorridas()));
        const QString archivo = CarpetaCorridas() + QStringLiteral("/") + caida + QStringLiteral(".corrida");
        QProcess otro;
        otro.start(QStringLiteral("sqlite3"), {archivo});
        QVERIFY(otro.waitForStarted());
        otro.write("BEGIN EXCLUSIVE;\nSELECT 'listo';\n");
        QByteArray leido;
        while (!leido.contains("listo") && otro.waitForReadyRead(30000)) leido += otro.readAllStandardOutput();
        QVERIFY2(leido.contains("listo"), otro.readAllStandardError().constData());
        const CorridaEnCurso viva;
        for (const QString& clave : {caida, viva.Clave(), QStringLiteral("20240308140509-00000000f00d-1")})
            for (int i = 0; i < 3; ++i)
                Fijo(QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11, CampoTexto09) VALUES (?, ?, ?)"),
                     {i, kPedidos, clave});
        const auto de = [](const QString& clave) {
            return Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE CampoTexto09 = ?"), {clave}).toInt();
        };
        QVERIFY(EnCurso(caida));
        BorroCorridasTerminadas();
        QCOMPARE(de(caida), 3);
        QCOMPARE(de(viva.Clave()), 3);
        // A key a clock made, with no lease, is a run that ended.
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples")).toInt(), 6);
        otro.kill();
        QVERIFY(otro.waitForFinished());
        BorroCorridasTerminadas();
        QCOMPARE(de(caida), 0);
        QCOMPARE(de(viva.Clave()), 3);
        QVERIFY(!QFileInfo::exists(archivo));
    }

    // With no lease held the start-up removes, in the module file, the rows
    // of every tag and every run (those without a key, of a key of another
    // form, of a crashed run whose lease file was left), and in the main
    // file those of the tag the program stages there alone; the lease file
    // left goes too, and the connection's settings stay as they were.
    void sinCorridasSeBorraTodoAlArrancar() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const QString caida = QStringLiteral("fedcba9876543210fedcba9876543210");
        QVERIFY(QDir().mkpath(CarpetaCorridas()));
        const QString archivo = CarpetaCorridas() + QStringLiteral("/") + caida + QStringLiteral(".corrida");
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString otraEtiqueta = QStringLiteral("repotra.rpt");
        for (const QVariant& clave : {QVariant(caida), QVariant(QStringLiteral("20240308140509-00000000f00d-1")), QVariant()})
            for (const QString& etiqueta : {kPedidos, otraEtiqueta, kEtiquetaAbonoPrevio}) {
                Fijo(QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11, CampoTexto09) VALUES (1, ?, ?)"), {etiqueta, clave});
                Ejecutar(Conexion(BD::Principal),
                         QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11, CampoTexto09) VALUES (1, ?, ?)"), {etiqueta, clave});
            }
        const QVariant seguro = Valor(Mod(), QStringLiteral("PRAGMA secure_delete"));
        BorroCorridasTerminadas();
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples")).toInt(), 0);
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"),
                       {kEtiquetaAbonoPrevio})
                     .toInt(),
                 0);
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT count(*) FROM UsosMúltiples")).toInt(), 6);
        QVERIFY(!QFileInfo::exists(archivo));
        QCOMPARE(Valor(Mod(), QStringLiteral("PRAGMA secure_delete")), seguro);
    }

    // A report that reads the stored period (the payments of a period)
    // while another station stores its own period between this run's and
    // its reading: the run prints its own period's payments alone.
    void periodoGuardadoPropio() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const int f = AgregarFactura({.fecha = QDate(2024, 3, 1)});
        AgregarAbono({.venta = f, .monto = 10, .fecha = QDate(2024, 3, 2)});
        AgregarAbono({.venta = f, .monto = 20, .fecha = QDate(2024, 3, 3)});
        AgregarAbono({.venta = f, .monto = 40, .fecha = QDate(2024, 3, 8)});
        EleccionReporte e = EleccionDelPeriodo(30);
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        bool hecha = false;
        const auto avance = [&](FaseCorrida fase, int, int) {
            if (fase != FaseCorrida::Lectura || hecha) return;
            hecha = true;
            OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Configuración SET Inicio = '2024-03-08', Final = '2024-03-09'")});
        };
        QCOMPARE(CorroReporte(e, anillo, avance), FinCorrida::Reporte);
        QVERIFY(hecha);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        const CorridaReporte& k = r.Ultima();
        QVERIFY2(k.resultado.Bien(), qPrintable(k.resultado.descripcion));
        QCOMPARE(k.filas, 2);
        double suma = 0;
        for (const QSqlRecord& fila : k.registros) suma += fila.value(QStringLiteral("Monto")).toDouble();
        QCOMPARE(suma, 30.0);
    }

    // Dispatch: one row per ticket of the period whose line belongs to a
    // weighed order of the period; the counter counts every ticket.
    void despacho() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int chofer = AgregarChofer(QStringLiteral("PEDRO"), QStringLiteral("V-1"));
        const int cli = AgregarCliente({.nombre = QStringLiteral("AVÍCOLA")});
        const int antes = AgregarPedido({.cliente = cli, .fecha = kDesde.addDays(-1), .numero = 40, .pesado = true});
        const int o = AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 4), .numero = 41, .lineas = {Granel(0, 9000), Granel(0, 7000)},
                                     .pesado = true, .chofer = chofer});
        const auto l = LineasDePedido(o);
        const int f1 = AgregarFactura({.fecha = QDate(2024, 3, 5), .factura = 300});
        const int fDespues = AgregarFactura({.fecha = kHasta.addDays(2), .factura = 301});
        Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET CódigoVenta = ? WHERE Código = ?"), {f1, l[0]});
        Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET CódigoVenta = ? WHERE Código = ?"), {fDespues, l[1]});
        AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 10000, .pesoFinal = 19000, .fecha = QDate(2024, 3, 5), .numero = 7});
        AgregarTicket({.pedido = antes, .pedidoDetalle = LineasDePedido(antes)[0], .fecha = QDate(2024, 3, 5)});
        AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .pesoInicial = 12000, .pesoFinal = 19000, .fecha = QDate(2024, 3, 5), .numero = 9});
        AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .fecha = QDate(2024, 3, 5), .anulado = true});
        AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 10000, .pesoFinal = 10500, .fecha = QDate(2024, 3, 6), .numero = 11});
        Despacho(1, 1);
        const auto f = Preparadas(kDespacho);
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].value("Cuenta").toInt(), 1);
        QCOMPARE(f[1].value("Cuenta").toInt(), 3);  // the ticket of the order dated before the period counts
        QCOMPARE(f[2].value("Cuenta").toInt(), 4);  // an annulled ticket is not among them
        QCOMPARE(Texto(f[0], "EncabezadoTexto08"), QStringLiteral("00000007"));
        QCOMPARE(Doble(f[0], "Doble04"), 9000.0);
        QCOMPARE(Texto(f[0], "EncabezadoTexto07"), QStringLiteral("00000300"));
        QCOMPARE(Doble(f[0], "Doble02"), 9000.0);
        QVERIFY(Nulo(f[1], "EncabezadoTexto07"));  // invoiced after the period
        QCOMPARE(Doble(f[1], "Doble04"), 7000.0);
        QCOMPARE(Texto(f[2], "EncabezadoTexto08"), QStringLiteral("00000011"));
        for (const QSqlRecord& r : f) {
            QCOMPARE(r.value("Lógico").toInt(), 1);
            QCOMPARE(Texto(r, "Fecha"), QStringLiteral("2024-03-04"));  // the order's date
            QCOMPARE(Texto(r, "CampoTexto03"), QStringLiteral("00000041"));
            QCOMPARE(Texto(r, "CampoTexto04"), QStringLiteral("AVÍCOLA"));
            QCOMPARE(Texto(r, "CampoTextoEsp01"), QStringLiteral("PEDRO"));
            QCOMPARE(Texto(r, "CampoTextoEsp02"), QStringLiteral("V-1"));
            QVERIFY(Nulo(r, "CampoTextoEsp03"));
        }
    }

    // A period's orders, dispatches (ticket, order and invoice) and
    // receptions (and their ticket) are found by the day their date holds in
    // any shape a list by day reads (a count of days too), and only then.
    void fechaGuardada_data() {
        QTest::addColumn<QVariant>("fecha");
        QTest::addColumn<bool>("hallada");
        QTest::newRow("del programa") << QVariant(QStringLiteral("2024-03-04")) << true;
        QTest::newRow("día primero") << QVariant(QStringLiteral("04/03/2024")) << true;
        QTest::newRow("con hora") << QVariant(QStringLiteral("2024-03-04 08:30:00")) << true;
        QTest::newRow("con T") << QVariant(QStringLiteral("2024-03-04T08:30:00")) << true;
        QTest::newRow("días contados") << QVariant(qint64(45355)) << true;
        QTest::newRow("días contados con hora") << QVariant(45355.5) << true;
        QTest::newRow("día primero, después") << QVariant(QStringLiteral("08/03/2024")) << false;
        QTest::newRow("días contados, antes") << QVariant(qint64(45351)) << false;
        QTest::newRow("texto") << QVariant(QStringLiteral("MAÑANA")) << false;
    }
    void fechaGuardada() {
        QFETCH(QVariant, fecha);
        QFETCH(bool, hallada);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int o = AgregarPedido({.fecha = QDate(2024, 3, 4), .numero = 41, .pesado = true});
        const int linea = LineasDePedido(o)[0];
        const int fa = AgregarFactura({.fecha = QDate(2024, 3, 4), .factura = 300});
        Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET CódigoVenta = ? WHERE Código = ?"), {fa, linea});
        const int tk = AgregarTicket({.pedido = o, .pedidoDetalle = linea, .fecha = QDate(2024, 3, 4), .numero = 7});
        const int r = AgregarRecepcion({.fecha = QDate(2024, 3, 4), .numero = 5, .pesoInicial = 30000, .pesoFinal = 12000});
        const int tr = AgregarTicket({.recepcion = r, .pesoInicial = 12000, .pesoFinal = 30000, .fecha = QDate(2024, 3, 4), .numero = 70});
        for (const auto& [tabla, codigo] : {std::pair{"PedidoCliente", o}, {"TicketRomana", tk}, {"Recepciones", r}, {"TicketRomana", tr}})
            Fijo(QStringLiteral("UPDATE %1 SET Fecha = ? WHERE Código = ?").arg(QString::fromUtf8(tabla)), {fecha, codigo});
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Ventas SET Fecha = ? WHERE Código = ?"), {fecha, fa});
        const QString guardada = Valor(Mod(), QStringLiteral("SELECT Fecha FROM PedidoCliente WHERE Código = ?"), {o}).toString();

        Pedidos();
        const auto p = Preparadas(kPedidos);
        QCOMPARE(p.size(), hallada ? 1 : 0);
        if (hallada) QCOMPARE(Texto(p[0], "Fecha"), guardada);
        Despacho();
        const auto d = Preparadas(kDespacho);
        QCOMPARE(d.size(), hallada ? 1 : 0);
        if (hallada) {
            QCOMPARE(Texto(d[0], "EncabezadoTexto08"), QStringLiteral("00000007"));
            QCOMPARE(Texto(d[0], "EncabezadoTexto07"), QStringLiteral("00000300"));
        }
        Recepciones();
        const auto e = Preparadas(kRecepciones);
        QCOMPARE(e.size(), hallada ? 1 : 0);
        if (hallada) QCOMPARE(Texto(e[0], "EncabezadoTexto08"), QStringLiteral("00000070"));
    }

    // Dispatch by series: local tickets and local invoices only with 3 or 1.
    void despachoPorSerie_data() {
        QTest::addColumn<int>("ambito");
        QTest::addColumn<int>("filas");
        QTest::newRow("todas") << 1 << 2;
        QTest::newRow("general") << 2 << 1;
        QTest::newRow("local") << 3 << 1;
    }
    void despachoPorSerie() {
        QFETCH(int, ambito);
        QFETCH(int, filas);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int g = AgregarPedido({.fecha = QDate(2024, 3, 4), .pesado = true});
        const int l = AgregarPedido({.fecha = QDate(2024, 3, 4), .local = true, .pesado = true});
        AgregarTicket({.pedido = g, .pedidoDetalle = LineasDePedido(g)[0], .fecha = QDate(2024, 3, 4)});
        AgregarTicket({.pedido = l, .pedidoDetalle = LineasDePedido(l)[0], .fecha = QDate(2024, 3, 4), .local = true});
        Despacho(ambito);
        QCOMPARE(Preparadas(kDespacho).size(), filas);
    }

    // Receptions: one row per item line (or one without lines), the weights,
    // the ticket of the period in the chosen series, the product from it.
    void recepciones() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int prov = AgregarProveedor({.nombre = QStringLiteral("MOLINOS"), .codProv = QStringLiteral("PR-3"), .inactivo = true});
        const int maiz = AgregarProducto({.nombre = QStringLiteral("MAÍZ"), .codProd = QStringLiteral("MP-1"), .categoria = 1});
        const int chofer = AgregarChofer(QStringLiteral("ANA"));
        const int sinItems = AgregarRecepcion({.proveedor = prov, .fecha = QDate(2024, 3, 2), .numero = 5, .pesoInicial = 30000, .pesoFinal = 12000});
        Fijo(QStringLiteral("UPDATE Recepciones SET Unidades = 3, PesoExt = 17950, Chofer = ? WHERE Código = ?"), {chofer, sinItems});
        AgregarTicket({.recepcion = sinItems, .proveedor = prov, .producto = maiz, .pesoInicial = 12000, .pesoFinal = 30000,
                       .fecha = QDate(2024, 3, 2), .numero = 70});
        const int conItems = AgregarRecepcion({.proveedor = prov, .fecha = QDate(2024, 3, 3), .numero = 6, .pesoInicial = 25000, .pesoFinal = 10000});
        const int i1 = ItemRecepcion(conItems);
        ItemRecepcion(conItems);
        const int t = AgregarTicket({.recepcion = conItems, .proveedor = prov, .producto = maiz, .pesoInicial = 25000, .pesoFinal = 10000,
                                     .fecha = QDate(2024, 3, 3), .numero = 71});
        Fijo(QStringLiteral("UPDATE TicketRomana SET RecepciónDetalle = ? WHERE Código = ?"), {i1, t});
        AgregarRecepcion({.proveedor = prov, .fecha = QDate(2024, 3, 3), .pesoInicial = 25000});  // no exit weight
        AgregarRecepcion({.tipo = 2, .proveedor = prov, .fecha = QDate(2024, 3, 3), .pesoInicial = 25000, .pesoFinal = 10000});
        AgregarRecepcion({.proveedor = prov, .fecha = QDate(2024, 3, 3), .pesoInicial = 25000, .pesoFinal = 10000, .anulado = true});
        Recepciones(1, 1);
        const auto f = Preparadas(kRecepciones);
        QCOMPARE(f.size(), 3);
        QCOMPARE(Texto(f[0], "CampoTexto03"), QStringLiteral("00000005"));
        QCOMPARE(Texto(f[0], "CampoTexto04"), QStringLiteral("MOLINOS"));
        QCOMPARE(Texto(f[0], "CampoTexto05"), QStringLiteral("PR-3"));
        QVERIFY(Nulo(f[0], "CampoTexto08"));  // no CNA mark on receptions
        QCOMPARE(Doble(f[0], "Doble01"), 3.0);
        QCOMPARE(Doble(f[0], "Doble02"), 18000.0);
        QCOMPARE(Doble(f[0], "Doble04"), 18000.0);
        QCOMPARE(Doble(f[0], "Doble05"), 17950.0);
        QCOMPARE(Texto(f[0], "EncabezadoTexto08"), QStringLiteral("00000070"));
        QCOMPARE(Texto(f[0], "CampoTexto11"), QStringLiteral("MAÍZ"));
        QCOMPARE(Texto(f[0], "CampoTextoEsp01"), QStringLiteral("ANA"));
        QCOMPARE(f[0].value("Lógico").toInt(), 0);
        QVERIFY(Nulo(f[0], "CampoTextoEsp30"));
        // The two item lines: the first has its ticket, the second none.
        QCOMPARE(Texto(f[1], "CampoTexto03"), QStringLiteral("00000006"));
        QCOMPARE(Texto(f[1], "EncabezadoTexto08"), QStringLiteral("00000071"));
        QCOMPARE(Doble(f[1], "Doble02"), 15000.0);
        QCOMPARE(Doble(f[2], "Doble02"), 15000.0);
        QVERIFY(Nulo(f[2], "EncabezadoTexto08"));
        QVERIFY(Nulo(f[2], "CampoTexto11"));
        QCOMPARE(f[1].value("Cuenta").toInt(), 2);
        QCOMPARE(f[2].value("Cuenta").toInt(), 3);

        // Local series: every reception is still listed, without its general ticket.
        Recepciones(3);
        const auto l = Preparadas(kRecepciones);
        QCOMPARE(l.size(), 3);
        for (const QSqlRecord& r : l) {
            QVERIFY(Nulo(r, "EncabezadoTexto08"));
            QVERIFY(Nulo(r, "Doble04"));
            QVERIFY(Nulo(r, "CampoTexto10"));
        }
    }
};

QTEST_MAIN(PruebaPreparoPeriodo)
#include "test_preparoperiodo.moc"
