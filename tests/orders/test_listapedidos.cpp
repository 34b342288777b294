// The order picker's lists without widgets: the orders of each mode, the date
// window and expiry, the number, client and series filters, the client and
// total columns and the invoicing block mark.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "orders/ListaPedidos.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/serie/Reloj.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"

#include <QTest>

namespace {

const QDateTime kAhora(QDate(2024, 5, 20), QTime(10, 0));

// Splices the assignment text into the SET clause and binds only the order code, so tests can set
// columns the seed options do not offer, such as PesadoGranel, or a Cliente code with no client
// row behind it.
void Marcar(int pedido, const QString& asignacion) {
    Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = ?").arg(asignacion), {pedido});
}

// The codes of a list, in its order.
QList<int> Codigos(const QVector<QStringList>& filas) {
    // Reads the CodigoRegistro cell of each row as an int, so comparing two of these lists checks
    // both which orders were listed and in what order.
    QList<int> r;
    for (const QStringList& f : filas) r << f[ColBuscar::CodigoRegistro].toInt();
    return r;
}

// With the defaults this lists mode `funcion` over kAhora's day only, with no number text, client
// 0 (no client filter, as filtroDeClienteYSerie shows both clients listed) and non-local orders.
QVector<QStringList> Lista(int funcion, bool local = false, const QString& numero = {}, int cliente = 0,
                           QDate desde = kAhora.date(), QDate hasta = kAhora.date()) {
    FiltroBuscarPedido f;
    f.funcion = funcion;
    f.desde = desde;
    f.hasta = hasta;
    f.numero = numero;
    f.cliente = cliente;
    f.local = local;
    return ListoPedidos(f);
}

// One order per status, all of today.
struct Estados {
    // Order codes returned by AgregarPedido, one per status, so the mode table can name its
    // expected orders before they exist.
    int nuevo, autorizadoGranel, autorizadoSacos, granelPesado, pesado, facturado, anulado, localPesado, localNuevo;
};

// Builds a bulk product and a sack product with lot size 40. The orders are created in field
// order, and the lists show newest code first, so each expected list in the mode table reads in
// reverse creation order.
Estados UnPedidoPorEstado() {
    const int granel = AgregarProducto();
    const int saco = AgregarProducto({.tamanoLote = 40});
    Estados e{};
    e.nuevo = AgregarPedido({.lineas = {Granel(granel, 1000), Sacos(saco, 10)}});
    e.autorizadoGranel = AgregarPedido({.lineas = {Granel(granel, 1000)}, .autorizado = true});
    e.autorizadoSacos = AgregarPedido({.lineas = {Sacos(saco, 10)}, .autorizado = true});
    e.granelPesado = AgregarPedido({.lineas = {Granel(granel, 1000), Sacos(saco, 10)}, .autorizado = true});
    // No seed option sets bulk-weighed, so it is set directly. This makes the order drop out of
    // mode 3 (bulk) and appear in mode 5 (sacks) beside autorizadoSacos.
    Marcar(e.granelPesado, QStringLiteral("PesadoGranel = 1"));
    e.pesado = AgregarPedido({.lineas = {Granel(granel, 1000)}, .pesado = true});
    e.facturado = AgregarPedido({.lineas = {Granel(granel, 1000)}, .pesado = true, .facturado = true});
    // No row of the mode table expects this cancelled order in any mode.
    e.anulado = AgregarPedido({.lineas = {Granel(granel, 1000)}, .anulado = true});
    e.localPesado = AgregarPedido({.local = true, .lineas = {Granel(granel, 1000)}, .pesado = true});
    e.localNuevo = AgregarPedido({.local = true, .lineas = {Granel(granel, 1000)}});
    return e;
}

}  // namespace

// Each test that touches the database opens its own CarpetaPrueba and a RelojFijo pinned to kAhora
// before seeding, so the default one-day window in Lista matches the seeded orders.
class PruebaListaPedidos : public QObject {
    Q_OBJECT
private slots:
    void pedidosDeCadaModo_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QStringList>("esperados");
        const auto fila = [](const char* nombre, int f, bool local, QStringList esperados) {
            QTest::newRow(nombre) << f << local << esperados;
        };
        // Newest code first.
        fila("1 edición", 1, false, {"granelPesado", "autorizadoSacos", "autorizadoGranel", "nuevo"});
        fila("2 peso inicial", 2, false, {"nuevo"});
        fila("3 granel", 3, false, {"autorizadoGranel"});
        fila("4 facturar", 4, false, {"pesado"});
        fila("5 sacos", 5, false, {"granelPesado", "autorizadoSacos"});
        fila("6 devolución", 6, false, {"facturado"});
        fila("7 editar peso inicial", 7, false, {"autorizadoSacos", "autorizadoGranel"});
        fila("8 replicar", 8, false, {"autorizadoSacos", "autorizadoGranel", "nuevo"});
        fila("9 nota de entrega", 9, true, {"localPesado"});
        // With local set, modes 1 and 2 give only localNuevo and mode 9 gives localPesado. No
        // non-local row lists either local order.
        fila("2 local", 2, true, {"localNuevo"});
        fila("1 local", 1, true, {"localNuevo"});
    }
    void pedidosDeCadaModo() {
        QFETCH(int, funcion);
        QFETCH(bool, local);
        QFETCH(QStringList, esperados);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const Estados e = UnPedidoPorEstado();
        // Codes exist only after seeding, so each row's names are turned into codes here.
        // QHash::value yields 0 for a misspelt name, which makes the comparison fail instead of
        // passing.
        const QHash<QString, int> codigo{{"nuevo", e.nuevo},
                                         {"autorizadoGranel", e.autorizadoGranel},
                                         {"autorizadoSacos", e.autorizadoSacos},
                                         {"granelPesado", e.granelPesado},
                                         {"pesado", e.pesado},
                                         {"facturado", e.facturado},
                                         {"anulado", e.anulado},
                                         {"localPesado", e.localPesado},
                                         {"localNuevo", e.localNuevo}};
        QList<int> esperadosCodigos;
        for (const QString& n : esperados) esperadosCodigos << codigo.value(n);
        QCOMPARE(Codigos(Lista(funcion, local)), esperadosCodigos);
    }

    void ventanaDeFechasYVencimiento() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const QDate hoy = kAhora.date();
        // Together with the month-wide check below, this order five days old is left out while the
        // one four days old stays. The expiry boundary therefore lies between 4 and 5 days before
        // kAhora's day.
        const int hace5 = AgregarPedido({.fecha = hoy.addDays(-5)});
        const int hace4 = AgregarPedido({.fecha = hoy.addDays(-4)});
        const int ayer = AgregarPedido({.fecha = hoy.addDays(-1)});
        const int deHoy = AgregarPedido({.fecha = hoy});
        const int manana = AgregarPedido({.fecha = hoy.addDays(1)});
        // The default window lists today's orders only.
        QCOMPARE(Codigos(Lista(1)), QList<int>{deHoy});
        // A window over the whole month still leaves the expired order out.
        QCOMPARE(Codigos(Lista(1, false, {}, 0, hoy.addDays(-30), hoy.addDays(30))),
                 (QList<int>{manana, deHoy, ayer, hace4}));
        // "Hasta" takes its whole day; "Hasta" before "Desde" lists nothing.
        QCOMPARE(Codigos(Lista(1, false, {}, 0, hoy.addDays(-4), hoy.addDays(-4))), QList<int>{hace4});
        // Desde today and Hasta yesterday is an inverted window, and it must give an empty list
        // rather than an error or every order.
        QVERIFY(Lista(1, false, {}, 0, hoy, hoy.addDays(-1)).isEmpty());
        // hace5 is created only so the expiry cut has an order to exclude; it is never compared
        // directly.
        Q_UNUSED(hace5);
    }

    // Orders numbered 12, 21, 112, 130, 1205 are created in that order. "12" is found inside 12,
    // 112 and 1205, newest first; "120" only inside 1205. Blanks around the text are ignored, and
    // the placeholder text or an empty text lists all five.
    void filtroDeNumero_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("numeros");
        QTest::newRow("12") << "12" << QList<int>{1205, 112, 12};
        QTest::newRow("con blancos") << " 12 " << QList<int>{1205, 112, 12};
        QTest::newRow("120") << "120" << QList<int>{1205};
        QTest::newRow("Buscar...") << kTextoBuscar << QList<int>{1205, 130, 112, 21, 12};
        QTest::newRow("vacío") << "" << QList<int>{1205, 130, 112, 21, 12};
        QTest::newRow("apóstrofo") << "'" << QList<int>{};
        QTest::newRow("inyección") << "1' OR '1'='1" << QList<int>{};
        // An apostrophe, a quoted OR clause and a percent sign all list nothing. The text is
        // matched as given, not run as SQL or widened as a LIKE wildcard.
        QTest::newRow("comodín") << "%" << QList<int>{};
        // Zero padding finds nothing even though the Numero column shows numbers padded, such as
        // "00000007". Matching is against the plain number, not the displayed text.
        QTest::newRow("con ceros") << "00000012" << QList<int>{};
    }
    void filtroDeNumero() {
        QFETCH(QString, texto);
        QFETCH(QList<int>, numeros);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        for (int n : {12, 21, 112, 130, 1205}) AgregarPedido({.numero = n});
        QList<int> hallados;
        // The Numero cell is padded text; toInt turns "00000012" back into 12 for the comparison.
        for (const QStringList& f : Lista(1, false, texto)) hallados << f[ColBuscar::Numero].toInt();
        QCOMPARE(hallados, numeros);
    }

    void filtroDeClienteYSerie() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int ana = AgregarCliente({.nombre = QStringLiteral("ANA")});
        const int beto = AgregarCliente({.nombre = QStringLiteral("BETO")});
        const int a1 = AgregarPedido({.cliente = ana});
        const int b1 = AgregarPedido({.cliente = beto});
        const int aLocal = AgregarPedido({.cliente = ana, .numero = 12, .local = true});
        QCOMPARE(Codigos(Lista(1, false, {}, ana)), QList<int>{a1});
        QCOMPARE(Codigos(Lista(1, false, {}, beto)), QList<int>{b1});
        // Client 0 lists both non-local orders, b1 first because it was created after a1. The
        // local order of ANA is still left out.
        QCOMPARE(Codigos(Lista(1, false, {}, 0)), (QList<int>{b1, a1}));
        const auto locales = Lista(1, true, {}, ana);
        QCOMPARE(Codigos(locales), QList<int>{aLocal});
        // Local orders show their number with a leading minus and eight-digit zero padding, so
        // number 12 reads "-00000012".
        QCOMPARE(locales[0][ColBuscar::Numero], QStringLiteral("-00000012"));
    }

    void columnasDelCliente() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int cli = AgregarCliente({.nombre = QStringLiteral("PEÑA"), .rif = QStringLiteral("J-1"),
                                        .codCli = QStringLiteral("C77"), .direccion = QStringLiteral("CALLE 5")});
        const int conCliente = AgregarPedido({.cliente = cli, .numero = 7, .guia = QStringLiteral("G-9")});
        const int sinCliente = AgregarPedido({.numero = 8});
        Marcar(sinCliente, QStringLiteral("Cliente = 0"));
        const int clienteBorrado = AgregarPedido({.numero = 9});
        // This client code has no client row behind it.
        Marcar(clienteBorrado, QStringLiteral("Cliente = 999999"));
        const auto filas = Lista(1);
        QCOMPARE(filas.size(), 3);
        // The newest code is listed first, so the oldest order, the one with a client, is the last
        // of the three rows.
        const QStringList& f = filas[2];
        // Every row carries exactly ColBuscar::Total cells, including the two columns that are
        // always empty.
        QCOMPARE(f.size(), ColBuscar::Total);
        QCOMPARE(f[ColBuscar::CodigoRegistro], QString::number(conCliente));
        QCOMPARE(f[ColBuscar::Fecha], QStringLiteral("20/05/2024"));
        QCOMPARE(f[ColBuscar::Numero], QStringLiteral("00000007"));
        QCOMPARE(f[ColBuscar::CodCli], QStringLiteral("C77"));
        // The client cell joins the name with the RIF in parentheses, while Rif also keeps the RIF
        // alone.
        QCOMPARE(f[ColBuscar::Cliente], QStringLiteral("PEÑA (J-1)"));
        QCOMPARE(f[ColBuscar::Rif], QStringLiteral("J-1"));
        QCOMPARE(f[ColBuscar::Direccion], QStringLiteral("CALLE 5"));
        QCOMPARE(f[ColBuscar::Guia], QStringLiteral("G-9"));
        QCOMPARE(f[ColBuscar::Vacia6], QString());
        QCOMPARE(f[ColBuscar::Vacia7], QString());
        // Client 0 and a client code with no row give the same cells: "Varios" as client code and
        // empty name, RIF and guide.
        for (const QStringList& sin : {filas[1], filas[0]}) {
            QCOMPARE(sin[ColBuscar::CodCli], QStringLiteral("Varios"));
            QCOMPARE(sin[ColBuscar::Cliente], QString());
            QCOMPARE(sin[ColBuscar::Rif], QString());
            QCOMPARE(sin[ColBuscar::Guia], QString());
        }
    }

    void totalesDeLasLineas() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int saco = AgregarProducto({.tamanoLote = 40});
        const int granel = AgregarProducto();
        // Kilos come from each line's own kilograms: 12 sacks × 40 = 480, plus 1000.5 bulk, plus 3
        // × 40 = 120, gives 1600.5. It is shown with a comma decimal as "1600,5"; sacks are 12 + 3
        // = 15.
        const int mixto = AgregarPedido({.lineas = {Sacos(saco, 12), Granel(granel, 1000.5), Sacos(saco, 3)}});
        const int sinLineas = AgregarPedido();
        // The seed always writes lines, so they are removed by hand to get an order with none.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM PedidoClienteDetalle WHERE Pedido = ?"), {sinLineas});
        auto filas = Lista(1);
        QCOMPARE(Codigos(filas), (QList<int>{sinLineas, mixto}));
        QCOMPARE(filas[1][ColBuscar::Sacos], QStringLiteral("15"));
        QCOMPARE(filas[1][ColBuscar::Kilos], QStringLiteral("1600,5"));
        // Without lines: "0" while another listed order has lines...
        QCOMPARE(filas[0][ColBuscar::Sacos], QStringLiteral("0"));
        QCOMPARE(filas[0][ColBuscar::Kilos], QStringLiteral("0"));
        // ...and empty when no listed order has a line.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM PedidoClienteDetalle"));
        filas = Lista(1);
        QCOMPARE(filas.size(), 2);
        for (const QStringList& f : filas) {
            QCOMPARE(f[ColBuscar::Sacos], QString());
            QCOMPARE(f[ColBuscar::Kilos], QString());
        }
    }

    // A line whose quantities are NULL still counts as a line: its order
    // shows "0" and the totals columns are filled.
    void lineaConCantidadesNulas() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int saco = AgregarProducto({.tamanoLote = 40});
        const int nulo = AgregarPedido({.lineas = {Sacos(saco, 12)}});
        Ejecutar(Conexion(BD::Modulo),
                 QStringLiteral("UPDATE PedidoClienteDetalle SET Cantidad = NULL, CantidadDecimal = NULL WHERE Pedido = ?"), {nulo});
        auto filas = Lista(1);
        QCOMPARE(Codigos(filas), QList<int>{nulo});
        QCOMPARE(filas[0][ColBuscar::Sacos], QStringLiteral("0"));
        QCOMPARE(filas[0][ColBuscar::Kilos], QStringLiteral("0"));
        // Mixed with a line that has quantities: the NULL adds nothing.
        const int mixto = AgregarPedido({.lineas = {Sacos(saco, 3), Sacos(saco, 2)}});
        // Only Cantidad of the later line (the 2-sack one) is nulled. Sacks sum to 3, while kilos
        // still read 3 × 40 + 2 × 40 = 200 from CantidadDecimal. The two totals are read from
        // separate columns.
        Ejecutar(Conexion(BD::Modulo),
                 QStringLiteral("UPDATE PedidoClienteDetalle SET Cantidad = NULL WHERE Código = "
                                "(SELECT max(Código) FROM PedidoClienteDetalle WHERE Pedido = ?)"), {mixto});
        filas = Lista(1);
        QCOMPARE(Codigos(filas), (QList<int>{mixto, nulo}));
        QCOMPARE(filas[0][ColBuscar::Sacos], QStringLiteral("3"));
        QCOMPARE(filas[0][ColBuscar::Kilos], QStringLiteral("200"));
    }

    // A line whose sacks or kilograms hold a value no total reads (a text,
    // a date, a fraction of a sack, an infinity, beyond the ledger's range)
    // is left out of that total and counted beside it, in the picker and in
    // the status list alike; the other total takes the line.
    void totalesSinLeer_data() {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("valor");  // an SQL literal
        QTest::addColumn<QString>("sacos");
        QTest::addColumn<QString>("kilos");
        // The order has lines of 20 and 70 sacks (800 and 2800 kg). A sacks value that is not read
        // leaves 20, with the skipped line counted in parentheses, while kilos keep 3600 because
        // only Cantidad changed.
        for (const char* v : {"'abc'", "'NaN'", "'2024-03-05'", "1.5", "1e999", "1e300", "X'00'", "-9223372036854775808"})
            QTest::addRow("sacos %s", v) << "Cantidad" << QString::fromUtf8(v) << "20 (1 sin sumar)" << "3600";
        // A kilos value that is not read leaves 800 from the 20-sack line, marked as one unsummed
        // line, while sacks keep 20 + 70 = 90.
        for (const char* v : {"'abc'", "'NaN'", "'2024-03-05'", "1e999", "-1e999", "1e300", "X'00'"})
            QTest::addRow("kilos %s", v) << "CantidadDecimal" << QString::fromUtf8(v) << "90" << "800 (1 sin sumar)";
        // Read whole: a whole REAL and NULL (0).
        QTest::newRow("sacos 70.0") << "Cantidad" << "70.0" << "90" << "3600";
        // NULL kilos adds zero and is not counted as unsummed, leaving 800 with no parentheses.
        QTest::newRow("kilos NULL") << "CantidadDecimal" << "NULL" << "90" << "800";
        // Summed as stored: a fraction of a kilogram, a whole number stored as such.
        QTest::newRow("kilos 0.125") << "CantidadDecimal" << "0.125" << "90" << "800,125";
        // 800 + 7 = 807, whether the kilograms are stored as REAL or INTEGER.
        QTest::newRow("kilos 7 entero") << "CantidadDecimal" << "CAST(7 AS INTEGER)" << "90" << "807";
    }
    void totalesSinLeer() {
        QFETCH(QString, columna);
        QFETCH(QString, valor);
        QFETCH(QString, sacos);
        QFETCH(QString, kilos);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int saco = AgregarProducto({.tamanoLote = 40});
        const int o = AgregarPedido({.lineas = {Sacos(saco, 20), Sacos(saco, 70)}});
        // The targeted line is the one with the highest Código in the order; the expected totals
        // show it is the 70-sack line. The column name is quoted and the value spliced as a raw
        // SQL literal taken from the data row.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoClienteDetalle SET \"%1\" = %2 WHERE Código = "
                                                      "(SELECT max(Código) FROM PedidoClienteDetalle WHERE Pedido = ?)")
                                           .arg(columna, valor),
                 {o});
        const auto filas = Lista(1);
        QCOMPARE(Codigos(filas), QList<int>{o});
        QCOMPARE(filas[0][ColBuscar::Sacos], sacos);
        QCOMPARE(filas[0][ColBuscar::Kilos], kilos);
        FiltroListaPedidos f;
        f.desde = f.hasta = kAhora.date();
        const auto estado = ListaEstadoPedidos(f);
        QCOMPARE(estado.size(), 1);
        // In the status list, cells 8 and 9 hold the same sacks and kilos texts, unsummed mark
        // included, as the picker's Sacos and Kilos columns.
        QCOMPARE(CeldasEstado(estado[0]).mid(8, 2), (QStringList{sacos, kilos}));
    }

    // The printing and status lists read the orders and their totals in one
    // state of the files: another station's save made as the totals' statement
    // begins waits for the list, which shows the totals of the lines as they
    // were when it read its orders.
    void totalesDelMismoEstado_data() {
        QTest::addColumn<bool>("estado");
        QTest::newRow("lista de estado") << true;
        QTest::newRow("lista de impresión") << false;
    }
    void totalesDelMismoEstado() {
        QFETCH(bool, estado);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int saco = AgregarProducto({.tamanoLote = 40});
        AgregarPedido({.lineas = {Sacos(saco, 20), Sacos(saco, 70)}});
        FiltroListaPedidos f;
        f.desde = f.hasta = kAhora.date();
        QVector<PedidoListado> lista;
        {
            // The other writer works on a separate connection to the module database file and
            // would add 5 sacks to every line while the list is being read.
            EscrituraEntreLecturas otra(ConexionConjunta(), Sesion.RutaBDModulo, "PedidoClienteDetalle",
                                        "UPDATE PedidoClienteDetalle SET Cantidad = Cantidad + 5");
            lista = estado ? ListaEstadoPedidos(f) : ListaImpresionPedidos(kImprimirPedido, f);
            // SQLITE_BUSY shows the write was refused while the list held its read, rather than
            // slipping in between the orders' and the totals' statements.
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(lista.size(), 1);
        // The total is 20 + 70 = 90, not 100 with the two +5 changes, so the totals came from the
        // same state as the orders.
        QCOMPARE(lista[0].sacos, qint64(90));
    }

    void marcaDeBloqueo_data() {
        QTest::addColumn<int>("noImprimir");
        QTest::addColumn<double>("diferencia");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("columna13");
        // The mark is "1" only with NoImprimir 1 and a difference beyond 30 either way: ±30 gives
        // "0", ±30.5 gives "1". The Diferencia column shows the value, comma decimal and no ",0"
        // for whole values, only when marked.
        QTest::newRow("30") << 1 << 30.0 << "0" << "";
        QTest::newRow("-30") << 1 << -30.0 << "0" << "";
        QTest::newRow("30,5") << 1 << 30.5 << "1" << "30,5";
        QTest::newRow("-30,5") << 1 << -30.5 << "1" << "-30,5";
        QTest::newRow("-31") << 1 << -31.0 << "1" << "-31";
        QTest::newRow("sin bandera") << 0 << 50.0 << "0" << "";
    }
    void marcaDeBloqueo() {
        QFETCH(int, noImprimir);
        QFETCH(double, diferencia);
        QFETCH(QString, marca);
        QFETCH(QString, columna13);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        // A weighed order appears in mode 4 (invoicing), the mode read here, as pedidosDeCadaModo
        // shows.
        const int p = AgregarPedido({.pesado = true});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = ?, Diferencia = ? WHERE Código = ?"),
                 {noImprimir, diferencia, p});
        const auto filas = Lista(4);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0][ColBuscar::Bloqueo], marca);
        QCOMPARE(filas[0][ColBuscar::Diferencia], columna13);
    }

    void marcaConNulos() {
        // MarcaBloqueo is called directly. A NULL flag or a NULL difference yields "0" whatever
        // the other value.
        QCOMPARE(MarcaBloqueo(QVariant(), 50.0), QStringLiteral("0"));
        QCOMPARE(MarcaBloqueo(1, QVariant()), QStringLiteral("0"));
        QCOMPARE(MarcaBloqueo(1, 31.0), QStringLiteral("1"));
    }

    // The list's day text is written digit by digit; any day gives what
    // QDate::toString gives, years outside four digits and invalid days included.
    void diaDeLaLista_data() {
        QTest::addColumn<QDate>("dia");
        QTest::newRow("un dígito") << QDate(2024, 5, 2);
        QTest::newRow("fin de año") << QDate(2025, 12, 31);
        QTest::newRow("bisiesto") << QDate(2024, 2, 29);
        QTest::newRow("año mil") << QDate(1000, 1, 1);
        QTest::newRow("año 999") << QDate(999, 12, 31);
        QTest::newRow("año 9999") << QDate(9999, 12, 31);
        QTest::newRow("año 10000") << QDate(10000, 1, 1);
        QTest::newRow("año negativo") << QDate(-44, 3, 15);
        QTest::newRow("inválido") << QDate();
        // 30 February is not a valid QDate, so this row takes the same path as the
        // default-constructed date above it.
        QTest::newRow("30 de febrero") << QDate(2024, 2, 30);
    }
    void diaDeLaLista() {
        QFETCH(QDate, dia);
        // Every row, including years of three or five digits, a negative year and invalid dates,
        // must match QDate::toString with "dd/MM/yyyy" exactly.
        QCOMPARE(TextoDiaLista(dia), dia.toString(QStringLiteral("dd/MM/yyyy")));
    }

    void modoDesconocidoNoLista() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        AgregarPedido();
        // Modes 0 and 10, just outside 1–9, list nothing even though an order of today exists.
        QVERIFY(Lista(0).isEmpty());
        QVERIFY(Lista(10).isEmpty());
    }
};

// Runs the test slots with a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(PruebaListaPedidos)
#include "test_listapedidos.moc"
