// The writes of dispatch weighing without its window: bulk-line tickets and
// their revert, the confirmation of a load in both modes, the tolerance, and
// the complete rollback of every transaction.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/numeros/Numeros.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "weighing/OperacionesPesaje.h"
#include "weighing/Pesaje.h"

#include <QSqlRecord>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// The module connection that every helper below reads and writes, unless it asks for P.
QSqlDatabase M() { return Conexion(BD::Modulo); }
// The principal connection, used here only for the stock entries that reception confirmations
// write.
QSqlDatabase P() { return Conexion(BD::Principal); }

// Reads a single value through Valor with 0 as its last argument and converts it to qint64, so a
// fractional column comes back as a whole number.
qint64 Num(QSqlDatabase db, const QString& sql, const QVariantList& v = {}) { return Valor(db, sql, v, 0).toLongLong(); }

// The column name is pasted into the SQL, so campo must be a literal column of ConfiguraciónMódulo
// and never input text.
qint64 Contador(const char* campo) {
    return Num(M(), QStringLiteral("SELECT %1 FROM ConfiguraciónMódulo").arg(QString::fromUtf8(campo)));
}
// The UPDATE has no WHERE clause, so every row of ConfiguraciónMódulo takes the value; init uses
// this to reset each series before every test.
void FijoContador(const char* campo, qint64 v) {
    Ejecutar(M(), QStringLiteral("UPDATE ConfiguraciónMódulo SET %1 = ?").arg(QString::fromUtf8(campo)), {v});
}
// Fila's result is dereferenced, so the order must exist when this is called; the tests that
// delete orders never call it afterwards.
QSqlRecord Pedido(int p) { return *Fila(M(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {p}); }
// The place a line took in the order's weighing sequence; the tests expect 0 for a line that has
// no ticket.
qint64 Posicion(qint64 linea) {
    return Num(M(), QStringLiteral("SELECT Posición FROM PedidoClienteDetalle WHERE Código = ?"), {linea});
}
// The tickets of every order and reception in the module file, so a count proves that no other
// write added one.
qint64 Tickets() { return Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")); }
// The stock entries live in the principal file, which a reception confirmation writes alongside
// the module file.
qint64 Entradas() { return Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")); }

// The window's state for an authorized order.
EstadoPesaje Estado(int pedido, bool local = false) {
    // Reads the stored order the way a window would, so any later change made to the row leaves
    // this state stale.
    const QSqlRecord o = Pedido(pedido);
    EstadoPesaje e;
    e.pedido = pedido;
    e.cliente = o.value(QStringLiteral("Cliente")).toLongLong();
    e.chofer = o.value(QStringLiteral("Chofer")).toLongLong();
    e.vehiculo = o.value(QStringLiteral("Vehiculo")).toLongLong();
    // The local flag is not read from the order; callers pass it to match how the order was
    // created.
    e.esLocal = local;
    // A fixed time before kMomento (10:05), so tickets whose entry time comes from this field are
    // easy to tell apart from their exit time.
    e.horaFinal = QDateTime(QDate(2024, 3, 15), QTime(8, 0));
    // Copied from the stored order; after each weighing the tests copy the returned counter here
    // themselves, as a window would.
    e.contadorItemPesado = o.value(QStringLiteral("ContadorItemPesado")).toLongLong();
    return e;
}

qint64 Producto(qint64 linea) {
    return Num(M(), QStringLiteral("SELECT Producto FROM PedidoClienteDetalle WHERE Código = ?"), {linea});
}

// The clock is fixed at this moment in init; every other moment is an offset from it, for example
// addSecs(600) gives 10:15:00.
const QDateTime kMomento(QDate(2024, 3, 15), QTime(10, 5, 0));

// Every row of a module table as texts, to compare before and after a refused write.
QList<QStringList> Foto(const QString& tabla) {
    QList<QStringList> r;
    for (const QSqlRecord& f : Filas(M(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabla))) {
        QStringList t;
        for (int c = 0; c < f.count(); ++c) t << f.value(c).toString();
        r << t;
    }
    return r;
}
// The four tables a weighing or revert writes; a snapshot taken before a refused or failed write
// that equals one taken after shows that nothing was stored.
QList<QList<QStringList>> FotoPesaje() {
    QList<QList<QStringList>> r;
    for (const char* t : {"TicketRomana", "PedidoCliente", "PedidoClienteDetalle", "ConfiguraciónMódulo"})
        r << Foto(QString::fromUtf8(t));
    return r;
}

// A reception of finished product in sacks with items of the given kilograms.
QVector<qint64> ItemsRecepcion(int recepcion, const QVector<double>& kilos) {
    // One detail row per entry of kilos, each with a new product whose lot size is 40; the codes
    // are returned in the same order as kilos.
    QVector<qint64> r;
    for (double k : kilos)
        r << Insertar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) "
                                          "VALUES (?, ?, ?, ?)"),
                      {recepcion, AgregarProducto({.tamanoLote = 40}), int(k / 40), k});
    return r;
}

}  // namespace

// Each slot runs with a new folder and a fixed clock, and with ticket and control counters reset
// to the same values, so the expected numbers can be written as constants.
class PruebaOperacionesPesaje : public QObject {
    Q_OBJECT
    std::unique_ptr<CarpetaPrueba> carpeta;
    // Created after the folder in init and released before it in cleanup, in the reverse of
    // creation.
    std::unique_ptr<RelojFijo> reloj;

    // Creates an authorized order with a new driver and vehicle; peso is the truck's initial
    // weight, 10000 by default, which is why the tests start their first weighing at 10000.
    int PedidoAutorizado(const QVector<LineaPedido>& lineas, bool local = false, double peso = 10000) {
        return AgregarPedido({.local = local, .lineas = lineas, .autorizado = true, .chofer = AgregarChofer(),
                              .vehiculo = AgregarVehiculo(), .pesoInicial = peso});
    }

private slots:
    // Runs before every slot, so no numbers or rows carry over from one test to the next.
    void init() {
        carpeta = std::make_unique<CarpetaPrueba>();
        reloj = std::make_unique<RelojFijo>(kMomento);
        // Every ticket and stock entry is expected to carry this user.
        Sesion.UsuarioActual = 3;
        // The next general ticket is 121 and the next local one is 41; the next general control
        // number is 71 and the next local one is 10.
        FijoContador("NúmeroTicketRomana", 120);
        FijoContador("NúmeroTicketRomanaLocal", 40);
        FijoContador("NúmeroControlPesado", 70);
        FijoContador("NúmeroControlPesadoLocal", 9);
    }
    void cleanup() {
        reloj.reset();
        carpeta.reset();
    }

    // Lines A, B, C weighed C then B: consecutive tickets, positions 1 and 2,
    // and the order's truck weight, time and counter follow each weighing.
    void granelCYLuegoB() {
        // Three bulk lines of 5000, 3000 and 2000; they are weighed out of line order on purpose.
        const int p = PedidoAutorizado({Granel(0, 5000), Granel(0, 3000), Granel(0, 2000)});
        const QVector<int> l = LineasDePedido(p);
        EstadoPesaje e = Estado(p);
        // The third line is weighed first, from 10000 to 12010; it takes ticket 121 and becomes
        // weighed item 1, so its position follows the weighing order, not the line order.
        const TicketGranel c = PesoLineaGranel(e, {l[2], Producto(l[2]), 10000, 12010}, kMomento);
        QCOMPARE(c.numero, 121);
        QCOMPARE(c.contador, 1);
        QCOMPARE(Posicion(l[2]), 1);
        // Updates the state as a window would after a weighing; a state still holding the old
        // count is refused, as otraLineaDosVentanas shows.
        e.contadorItemPesado = c.contador;
        e.horaFinal = kMomento;
        const QDateTime despues = kMomento.addSecs(600);
        // The entry weight 12010 repeats the previous exit, keeping the truck's weight continuous
        // from one ticket to the next.
        const TicketGranel b = PesoLineaGranel(e, {l[1], Producto(l[1]), 12010, 14500}, despues);
        QCOMPARE(b.numero, 122);
        QCOMPARE(b.contador, 2);
        QCOMPARE(Posicion(l[1]), 2);
        // The first line was never weighed, so its position stays 0.
        QCOMPARE(Posicion(l[0]), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 122);
        // A general order leaves the local series untouched.
        QCOMPARE(Contador("NúmeroTicketRomanaLocal"), 40);
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 14500.0);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 2);
        // The order's final time is the moment of the latest weighing: kMomento plus 600 seconds
        // is 10:15.
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), QStringLiteral("2024-03-15 10:15:00"));

        const QSqlRecord t = *Fila(M(), QStringLiteral("SELECT * FROM TicketRomana WHERE Código = ?"), {b.codigo});
        QCOMPARE(t.value(QStringLiteral("Número")).toInt(), 122);
        QCOMPARE(t.value(QStringLiteral("Fecha")).toString(), QStringLiteral("2024-03-15"));
        QCOMPARE(t.value(QStringLiteral("Cliente")).toLongLong(), e.cliente);
        QCOMPARE(t.value(QStringLiteral("Chofer")).toLongLong(), e.chofer);
        QCOMPARE(t.value(QStringLiteral("Vehiculo")).toLongLong(), e.vehiculo);
        QCOMPARE(t.value(QStringLiteral("Producto")).toLongLong(), Producto(l[1]));
        QCOMPARE(t.value(QStringLiteral("PesoInicial")).toDouble(), 12010.0);
        QCOMPARE(t.value(QStringLiteral("PesoFinal")).toDouble(), 14500.0);
        // The entry time 10:05 is the state's horaFinal set above, while the exit time 10:15 is
        // the moment passed to the call, so the entry time comes from the state.
        QCOMPARE(t.value(QStringLiteral("HoraEntrada")).toString(), QStringLiteral("2024-03-15 10:05:00"));
        QCOMPARE(t.value(QStringLiteral("HoraSalida")).toString(), QStringLiteral("2024-03-15 10:15:00"));
        QCOMPARE(t.value(QStringLiteral("Usuario")).toInt(), 3);
        QCOMPARE(t.value(QStringLiteral("Pedido")).toInt(), p);
        QCOMPARE(t.value(QStringLiteral("PedidoDetalle")).toInt(), l[1]);
        QCOMPARE(t.value(QStringLiteral("Local")).toInt(), 0);
        QCOMPARE(t.value(QStringLiteral("Anulado")).toInt(), 0);
        // An order ticket carries no reception; a reception ticket has the reverse links, as
        // recepcionDosItems checks.
        QCOMPARE(t.value(QStringLiteral("Recepción")).toInt(), 0);
    }

    // Each of the four writes of a weighing failing leaves nothing of it.
    void granelFallaRevierteTodo_data() {
        // Each row names a table and an SQL event; InyectarFalla makes that write of the weighing
        // fail.
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::newRow("ticket") << "TicketRomana" << "INSERT";
        QTest::newRow("contador") << "ConfiguraciónMódulo" << "UPDATE";
        QTest::newRow("pedido") << "PedidoCliente" << "UPDATE";
        QTest::newRow("línea") << "PedidoClienteDetalle" << "UPDATE";
    }
    void granelFallaRevierteTodo() {
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        const int p = PedidoAutorizado({Granel(0, 5000)});
        const qint64 l = LineasDePedido(p)[0];
        // The failure is installed in the module file only, since a bulk weighing writes nothing
        // to the principal file.
        InyectarFalla(Sesion.RutaBDModulo, tabla, evento);
        // The weighing must throw ErrorBD; the checks below show that the ticket, the counter, the
        // order's weight and count, and the line's position all keep their earlier values, so
        // every write is undone together.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, PesoLineaGranel(Estado(p), {l, Producto(l), 10000, 15000}, kMomento));
        QCOMPARE(Tickets(), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 120);
        QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), 10000.0);
        QCOMPARE(Pedido(p).value(QStringLiteral("ContadorItemPesado")).toInt(), 0);
        QCOMPARE(Posicion(l), 0);
    }

    // The newest ticket goes back; the next weighing reuses its number.
    void revierteElUltimo() {
        // Two bulk lines weighed in order: 10000 to 15000 takes ticket 121, then 15000 to 18000
        // takes 122.
        const int p = PedidoAutorizado({Granel(0, 5000), Granel(0, 3000)});
        const QVector<int> l = LineasDePedido(p);
        EstadoPesaje e = Estado(p);
        const TicketGranel a = PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, 15000}, kMomento);
        e.contadorItemPesado = a.contador;
        const TicketGranel b = PesoLineaGranel(e, {l[1], Producto(l[1]), 15000, 18000}, kMomento);
        e.contadorItemPesado = b.contador;
        QCOMPARE(Contador("NúmeroTicketRomana"), 122);

        // The older ticket is not the newest: nothing changes.
        const Reversion no = RevierteTicket(e, a.codigo, l[0], kMomento.addSecs(60));
        QVERIFY(!no.hecha);
        QCOMPARE(Tickets(), 2);
        QCOMPARE(Contador("NúmeroTicketRomana"), 122);

        // Reverting b at kMomento plus 120 seconds sets the series counter back from 122 to 121
        // and removes the ticket.
        const Reversion si = RevierteTicket(e, b.codigo, l[1], kMomento.addSecs(120));
        QVERIFY(si.hecha);
        // The returned count is one lower than the state's count of 2, which the window then
        // copies into its state.
        QCOMPARE(si.contador, 1);
        QCOMPARE(Contador("NúmeroTicketRomana"), 121);
        QCOMPARE(Tickets(), 1);
        QCOMPARE(Posicion(l[1]), 1);
        const QSqlRecord o = Pedido(p);
        // The order's weight goes back to 15000, the exit of the remaining ticket a, and its final
        // time becomes the revert moment, 10:07:00.
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 15000.0);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), QStringLiteral("2024-03-15 10:07:00"));

        // Now the first one is the newest, and a new weighing takes 122 again.
        e.contadorItemPesado = si.contador;
        // With the counter at 121 again, the next ticket of the series takes 122, the number the
        // revert freed.
        const TicketGranel c = PesoLineaGranel(e, {l[1], Producto(l[1]), 15000, 17900}, kMomento);
        QCOMPARE(c.numero, 122);
    }

    // The local and the general series are separate, for weighing and revert.
    void seriesSeparadas() {
        // One general and one local order, each with a single bulk line, so each series is used
        // once.
        const int g = PedidoAutorizado({Granel(0, 5000)});
        const int lo = PedidoAutorizado({Granel(0, 5000)}, true);
        const qint64 lg = LineasDePedido(g)[0], ll = LineasDePedido(lo)[0];
        // A local ticket takes 41 from the local counter set to 40 in init and is stored with
        // Local = 1.
        const TicketGranel tl = PesoLineaGranel(Estado(lo, true), {ll, Producto(ll), 10000, 15000}, kMomento);
        QCOMPARE(tl.numero, 41);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Local FROM TicketRomana WHERE Código = ?"), {tl.codigo}), 1);
        // The general ticket takes 121 whether or not the local series moved.
        const TicketGranel tg = PesoLineaGranel(Estado(g), {lg, Producto(lg), 10000, 15000}, kMomento);
        QCOMPARE(tg.numero, 121);
        QCOMPARE(Contador("NúmeroTicketRomanaLocal"), 41);
        QCOMPARE(Contador("NúmeroTicketRomana"), 121);
        // A general ticket written after the local one does not keep it from being the newest of its series.
        EstadoPesaje el = Estado(lo, true);
        QVERIFY(RevierteTicket(el, tl.codigo, ll, kMomento).hecha);
        // Only the local counter goes back; the general one stays at 121.
        QCOMPARE(Contador("NúmeroTicketRomanaLocal"), 40);
        QCOMPARE(Contador("NúmeroTicketRomana"), 121);
    }

    // Another order or a reception took a later number of the series.
    void revertirTrasOtroPedido() {
        const int p = PedidoAutorizado({Granel(0, 5000)});
        const qint64 l = LineasDePedido(p)[0];
        EstadoPesaje e = Estado(p);
        const TicketGranel t = PesoLineaGranel(e, {l, Producto(l), 10000, 15000}, kMomento);
        e.contadorItemPesado = t.contador;
        // Adds a reception ticket that takes the next general number; the counter reads 122
        // afterwards, so ticket t is no longer the newest of its series.
        AgregarTicket({.recepcion = AgregarRecepcion()});
        // The revert is refused, and the counter and the line's position keep the values the
        // weighing gave them.
        QVERIFY(!RevierteTicket(e, t.codigo, l, kMomento).hecha);
        QCOMPARE(Contador("NúmeroTicketRomana"), 122);
        QCOMPARE(Posicion(l), 1);
    }

    // The four writes of a revert; each row makes one of them fail.
    void revertirFallaRevierteTodo_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::newRow("contador") << "ConfiguraciónMódulo" << "UPDATE";
        QTest::newRow("pedido") << "PedidoCliente" << "UPDATE";
        QTest::newRow("línea") << "PedidoClienteDetalle" << "UPDATE";
        QTest::newRow("ticket") << "TicketRomana" << "DELETE";
    }
    void revertirFallaRevierteTodo() {
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        const int p = PedidoAutorizado({Granel(0, 5000)});
        const qint64 l = LineasDePedido(p)[0];
        EstadoPesaje e = Estado(p);
        // A first weighing succeeds before the failure is installed, so there is something to
        // revert.
        const TicketGranel t = PesoLineaGranel(e, {l, Producto(l), 10000, 15000}, kMomento);
        e.contadorItemPesado = t.contador;
        InyectarFalla(Sesion.RutaBDModulo, tabla, evento);
        // The revert must throw ErrorBD, and every value below is still the one the weighing left:
        // one ticket, counter 121, weight 15000, count 1 and position 1.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, RevierteTicket(e, t.codigo, l, kMomento.addSecs(60)));
        QCOMPARE(Tickets(), 1);
        QCOMPARE(Contador("NúmeroTicketRomana"), 121);
        QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), 15000.0);
        QCOMPARE(Pedido(p).value(QStringLiteral("ContadorItemPesado")).toInt(), 1);
        QCOMPARE(Posicion(l), 1);
    }

    void tolerancia_data() {
        // The measured weight is compared with an expected weight of 20000 in every row.
        QTest::addColumn<double>("medido");
        QTest::addColumn<QString>("aviso");
        const QString menor = QStringLiteral("Por favor enviar a revisión al vehículo. El peso es menor al esperado. ( 20000)");
        const QString mayor = QStringLiteral("Por favor enviar a revisión al vehículo. El peso es mayor al esperado. ( 20000)");
        // A difference of up to 30 kg on either side gives an empty warning; 30.5 kg gives one, so
        // exactly 30 is still within tolerance.
        QTest::newRow("exacto") << 20000.0 << "";
        QTest::newRow("30 menos") << 19970.0 << "";
        QTest::newRow("30 más") << 20030.0 << "";
        QTest::newRow("30,5 menos") << 19969.5 << menor;
        QTest::newRow("30,5 más") << 20030.5 << mayor;
        // A weight far below the expected one gives the same warning as one just outside the
        // limit.
        QTest::newRow("lejos") << 15000.0 << menor;
    }
    // The ticket number as every list and ticket prints it: eight digits at
    // least, zeros before; the sign of a negative one before its zeros.
    void numeroTicket_data() {
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << qint64(0) << "00000000";
        QTest::newRow("501") << qint64(501) << "00000501";
        QTest::newRow("ocho cifras") << qint64(12345678) << "12345678";
        QTest::newRow("más de ocho") << qint64(123456789012) << "123456789012";
        QTest::newRow("el mayor") << std::numeric_limits<qint64>::max() << "9223372036854775807";
        // The sign counts toward the eight characters: -5 becomes a minus and seven digits,
        // "-0000005".
        QTest::newRow("-5") << qint64(-5) << "-0000005";
        // The smallest qint64 is printed in full, since it already has more than eight characters.
        QTest::newRow("el menor") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }
    void numeroTicket() {
        QFETCH(qint64, numero);
        QFETCH(QString, texto);
        QCOMPARE(NumeroTicket(numero), texto);
    }

    void tolerancia() {
        QFETCH(double, medido);
        QFETCH(QString, aviso);
        // The tolerance check's result is turned into text together with the expected weight,
        // which the warning repeats at its end.
        QCOMPARE(AvisoTolerancia(RevisoTolerancia(medido, 20000), 20000), aviso);
    }

    // Three sack lines after two weighed bulk lines: consecutive tickets,
    // positions 3 to 5, and the order's weight, counter, difference and flags.
    void sacosTrasGranel() {
        // Two bulk lines and three sack lines of 20, 30 and 10 sacks; the bulk part is confirmed
        // first.
        const int p = PedidoAutorizado({Granel(0, 5000), Granel(0, 3000), Sacos(0, 20), Sacos(0, 30), Sacos(0, 10)});
        const QVector<int> l = LineasDePedido(p);
        EstadoPesaje e = Estado(p);
        // The bulk lines take tickets 121 and 122 and leave the truck at 18000 with a count of 2.
        e.contadorItemPesado = PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, 15000}, kMomento).contador;
        e.contadorItemPesado = PesoLineaGranel(e, {l[1], Producto(l[1]), 15000, 18000}, kMomento).contador;
        // Sack lines remain unconfirmed, so the bulk confirmation is partial; the control number
        // 71 is given here.
        QCOMPARE(ConfirmoCarga({.funcion = 1, .esGranel = true, .estado = e, .momento = kMomento}).pesadoParcial, true);
        QCOMPARE(Contador("NúmeroControlPesado"), 71);

        // The sack tickets' entry time comes from this field; the confirmation moment, 15 minutes
        // later, becomes their exit time.
        e.horaFinal = kMomento;
        DatosConfirmacion d{.funcion = 1, .esGranel = false, .estado = e, .noImprimir = false, .diferencia = 12,
                            .pesoMedido = 20412, .momento = kMomento.addSecs(900)};
        // Each sack row starts where the previous one ended, beginning at the 18000 the bulk
        // weighing left, and adds that line's kilograms.
        double corriente = 18000;
        for (int i = 2; i < 5; ++i) {
            // Each line's kilograms are read from its detail row, so the rows follow whatever the
            // order was created with.
            const double kilos = Num(M(), QStringLiteral("SELECT CantidadDecimal FROM PedidoClienteDetalle WHERE Código = ?"), {l[i]});
            d.filas << FilaCarga{l[i], corriente, corriente + kilos, Producto(l[i])};
            corriente += kilos;
        }
        const ResultadoConfirmacion r = ConfirmoCarga(d);
        QVERIFY(r.pedidoFuePesado);
        QVERIFY(!r.pesadoParcial);
        QCOMPARE(r.tickets.size(), 3);
        // Three tickets after 122 are 123, 124 and 125; the result carries the last one.
        QCOMPARE(r.numeroTicket, 125);
        // Two bulk items plus three sack items make a count of 5.
        QCOMPARE(r.contador, 5);
        QCOMPARE(Posicion(l[2]), 3);
        QCOMPARE(Posicion(l[3]), 4);
        QCOMPARE(Posicion(l[4]), 5);
        QCOMPARE(Contador("NúmeroTicketRomana"), 125);
        QCOMPARE(Contador("NúmeroControlPesado"), 71);  // kept from the bulk side
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 5);
        // Compared with corriente, the exit weight of the last sack row.
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), corriente);
        // The difference is stored as given in the confirmation data.
        QCOMPARE(o.value(QStringLiteral("Diferencia")).toDouble(), 12.0);
        QCOMPARE(o.value(QStringLiteral("NúmeroControlPesado")).toInt(), 71);
        QCOMPARE(o.value(QStringLiteral("PesadoGranel")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("PesadoSacos")).toInt(), 1);
        // Both parts are confirmed, so the order as a whole is marked weighed.
        QCOMPARE(o.value(QStringLiteral("Pesado")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), QStringLiteral("2024-03-15 10:20:00"));
        // Each sack ticket's net is its line's kilograms; they share the entry and exit moments.
        const auto tickets = Filas(M(), QStringLiteral("SELECT Número, PesoInicial, PesoFinal, HoraEntrada, HoraSalida, PedidoDetalle, "
                                                       "Recepción, RecepciónDetalle, Proveedor FROM TicketRomana "
                                                       "WHERE Código IN (?, ?, ?) ORDER BY Número"),
                                   {r.tickets[0], r.tickets[1], r.tickets[2]});
        QCOMPARE(tickets.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Ordered by number, the tickets are 123, 124 and 125 and match the rows in the order
            // they were given.
            QCOMPARE(tickets[i].value(0).toInt(), 123 + i);
            QCOMPARE(tickets[i].value(1).toDouble(), d.filas[i].entrada);
            QCOMPARE(tickets[i].value(2).toDouble(), d.filas[i].salida);
            QCOMPARE(tickets[i].value(3).toString(), QStringLiteral("2024-03-15 10:05:00"));
            QCOMPARE(tickets[i].value(4).toString(), QStringLiteral("2024-03-15 10:20:00"));
            QCOMPARE(tickets[i].value(5).toInt(), l[2 + i]);
            // An order ticket has no reception, reception item or supplier.
            QCOMPARE(tickets[i].value(6).toInt(), 0);
            QCOMPARE(tickets[i].value(7).toInt(), 0);
            QCOMPARE(tickets[i].value(8).toInt(), 0);
        }
    }

    // The status of each confirmation and the control number given once.
    void estados_data() {
        // Each row says whether the order has a bulk line, a sack line, and which part is
        // confirmed first.
        QTest::addColumn<bool>("granel");
        QTest::addColumn<bool>("sacos");
        QTest::addColumn<bool>("primeroGranel");
        QTest::newRow("solo granel") << true << false << true;
        QTest::newRow("solo sacos") << false << true << false;
        QTest::newRow("mixto, granel primero") << true << true << true;
        QTest::newRow("mixto, sacos primero") << true << true << false;
    }
    void estados() {
        QFETCH(bool, granel);
        QFETCH(bool, sacos);
        QFETCH(bool, primeroGranel);
        QVector<LineaPedido> lineas;
        if (granel) lineas << Granel(0, 5000);
        if (sacos) lineas << Sacos(0, 10);
        // A local order, so the control number comes from the local series, 9 in init, and the
        // general series stays at 70.
        const int p = PedidoAutorizado(lineas, true);
        const QVector<int> l = LineasDePedido(p);
        // The bulk line's ticket, as its weighing left it.
        if (granel) AgregarTicket({.pedido = p, .pedidoDetalle = l[0], .numero = 7, .local = true});
        // Builds a new state from the stored order on each call, so the second confirmation sees
        // the flags the first one wrote.
        const auto parte = [&](bool esGranel) {
            EstadoPesaje e = Estado(p, true);
            DatosConfirmacion d{.funcion = 1, .esGranel = esGranel, .estado = e, .pesoMedido = 10400, .momento = kMomento};
            // Only a sack confirmation carries a row; the sack line is always the last line of the
            // order.
            if (!esGranel) d.filas << FilaCarga{l.last(), 10000, 10400, Producto(l.last())};
            return ConfirmoCarga(d);
        };
        const ResultadoConfirmacion r1 = parte(primeroGranel);
        const bool mixto = granel && sacos;
        // A confirmation is partial only when the other part is still open, which happens only for
        // a mixed order.
        QCOMPARE(r1.pesadoParcial, mixto);
        QCOMPARE(r1.pedidoFuePesado, !mixto);
        // The first confirmation takes control number 10, partial or not.
        QCOMPARE(r1.controlPesado, 10);
        QCOMPARE(Contador("NúmeroControlPesadoLocal"), 10);
        QCOMPARE(Contador("NúmeroControlPesado"), 70);
        QCOMPARE(Pedido(p).value(QStringLiteral("Pesado")).toInt(), mixto ? 0 : 1);
        QCOMPARE(Pedido(p).value(primeroGranel ? QStringLiteral("PesadoGranel") : QStringLiteral("PesadoSacos")).toInt(), 1);
        // An order with one kind of line is complete after its only confirmation.
        if (!mixto) return;
        const ResultadoConfirmacion r2 = parte(!primeroGranel);
        QVERIFY(r2.pedidoFuePesado);
        QVERIFY(!r2.pesadoParcial);
        // The second part keeps the control number the first part gave, and the local counter
        // stays at 10.
        QCOMPARE(r2.controlPesado, 10);
        QCOMPARE(Contador("NúmeroControlPesadoLocal"), 10);
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("Pesado")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("NúmeroControlPesado")).toInt(), 10);
        // The sack ticket is local.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Local = 1 AND Número = 41")), 1);
        // The sack ticket took 41 from the local series, so the general ticket counter did not
        // move from 120.
        QCOMPARE(Contador("NúmeroTicketRomana"), 120);
    }

    // A bulk confirmation writes no ticket and moves no weight, time or counter.
    void confirmarGranelNoEscribeTickets() {
        // A single bulk line whose ticket is added directly; the weighing itself is not run here.
        const int p = PedidoAutorizado({Granel(0, 5000)});
        // The line's ticket, as its weighing left it (the counter is not touched here).
        AgregarTicket({.pedido = p, .pedidoDetalle = LineasDePedido(p)[0], .numero = 99});
        const QSqlRecord antes = Pedido(p);
        EstadoPesaje e = Estado(p);
        e.contadorItemPesado = 1;  // what the window holds after weighing its line
        // The guide is the only new value; a bulk confirmation writes it to the order.
        const ResultadoConfirmacion r = ConfirmoCarga({.funcion = 1, .esGranel = true, .estado = e,
                                                       .guia = QStringLiteral("G-55"), .momento = kMomento});
        QVERIFY(r.pedidoFuePesado);
        // No ticket is written, so there is no ticket number to return.
        QCOMPARE(r.numeroTicket, 0);
        QCOMPARE(Tickets(), 1);
        QCOMPARE(Contador("NúmeroTicketRomana"), 120);
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("PesoFinal")), antes.value(QStringLiteral("PesoFinal")));
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), antes.value(QStringLiteral("HoraFinal")).toString());
        // The stored count stays 0 although the state holds 1, so the confirmation does not write
        // the state's count.
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 0);
        QCOMPARE(o.value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("G-55"));
        // noImprimir was left at its default, and the order stores 0.
        QCOMPARE(o.value(QStringLiteral("NoImprimir")).toInt(), 0);
    }

    // The out-of-tolerance flag goes with the order.
    void noImprimirSeGuarda() {
        // A single sack line confirmed with the out-of-tolerance flag set and a negative
        // difference.
        const int p = PedidoAutorizado({Sacos(0, 10)});
        const qint64 l = LineasDePedido(p)[0];
        ConfirmoCarga({.funcion = 1, .esGranel = false, .estado = Estado(p), .noImprimir = true, .diferencia = -45,
                       .pesoMedido = 10355, .filas = {FilaCarga{l, 10000, 10400, Producto(l)}}, .momento = kMomento});
        QCOMPARE(Pedido(p).value(QStringLiteral("NoImprimir")).toInt(), 1);
        // A negative difference is stored with its sign.
        QCOMPARE(Pedido(p).value(QStringLiteral("Diferencia")).toDouble(), -45.0);
    }

    // A failure at the second sack ticket, or at any later write, leaves no
    // ticket, counter, flag or control number in the file.
    void sacosFallaRevierteTodo_data() {
        // The condition limits the failure: the first ticket insert passes and the second one
        // fails.
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("segundo ticket") << "TicketRomana" << "INSERT" << "(SELECT count(*) FROM TicketRomana) >= 1";
        // Fails the update of the second line, the one that takes position 2.
        QTest::newRow("segunda línea") << "PedidoClienteDetalle" << "UPDATE" << "NEW.Posición = 2";
        // Fails when the counter reaches 122, the number of the second ticket; the first ticket's
        // 121 goes through.
        QTest::newRow("contador del segundo ticket")
            << "ConfiguraciónMódulo" << "UPDATE" << "NEW.NúmeroTicketRomana = 122";
    }
    void sacosFallaRevierteTodo() {
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        QFETCH(QString, condicion);
        // Two sack lines, so the confirmation writes two tickets and fails partway through.
        const int p = PedidoAutorizado({Sacos(0, 10), Sacos(0, 20)});
        const QVector<int> l = LineasDePedido(p);
        const QSqlRecord antes = Pedido(p);
        InyectarFalla(Sesion.RutaBDModulo, tabla, evento, condicion);
        // The data sets a guide, a flag, a difference and a control number, so the checks below
        // can show that none of them was kept.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ConfirmoCarga({.funcion = 1, .esGranel = false, .estado = Estado(p),
                                                         .noImprimir = true, .diferencia = 50, .pesoMedido = 11250,
                                                         .guia = QStringLiteral("G-9"),
                                                         .filas = {FilaCarga{l[0], 10000, 10400, Producto(l[0])},
                                                                   FilaCarga{l[1], 10400, 11200, Producto(l[1])}},
                                                         .momento = kMomento}));
        // The first ticket, written before the failure, is gone as well.
        QCOMPARE(Tickets(), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 120);
        QCOMPARE(Contador("NúmeroControlPesado"), 70);
        const QSqlRecord o = Pedido(p);
        // Each flag, the control number and the count are back to 0.
        for (const char* campo : {"PesadoSacos", "Pesado", "NoImprimir", "NúmeroControlPesado", "ContadorItemPesado"})
            QCOMPARE(o.value(QString::fromUtf8(campo)).toInt(), 0);
        // The truck weight keeps its initial 10000.
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 10000.0);
        QCOMPARE(o.value(QStringLiteral("GuiaTraslado")).toString(), antes.value(QStringLiteral("GuiaTraslado")).toString());
        QCOMPARE(Posicion(l[0]), 0);
    }

    // Mode 2: two items give two tickets and two stock entries linked to them.
    void recepcionDosItems() {
        // A reception with its own supplier, driver and vehicle and an initial weight of 20000.
        const int proveedor = AgregarProveedor();
        const int chofer = AgregarChofer(), vehiculo = AgregarVehiculo();
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = proveedor, .chofer = chofer, .vehiculo = vehiculo,
                                          .pesoInicial = 20000});
        const QVector<qint64> items = ItemsRecepcion(rec, {3000, 2000.5});
        // For a reception the state's pedido holds the reception and its cliente holds the
        // supplier.
        EstadoPesaje e{.pedido = rec, .cliente = proveedor, .chofer = chofer, .vehiculo = vehiculo,
                       .horaFinal = QDateTime(QDate(2024, 3, 15), QTime(9, 0))};
        const qint64 p0 = Num(M(), QStringLiteral("SELECT Producto FROM RecepcionesDetalle WHERE Código = ?"), {items[0]});
        const qint64 p1 = Num(M(), QStringLiteral("SELECT Producto FROM RecepcionesDetalle WHERE Código = ?"), {items[1]});
        // Mode 2: the truck goes from 20000 to 17000 for the first item (3000 kg) and to 14999.5
        // for the second (2000.5 kg).
        const ResultadoConfirmacion r = ConfirmoCarga({.funcion = 2, .estado = e, .noImprimir = true, .pesoMedido = 15020,
                                                       .filas = {FilaCarga{items[0], 20000, 17000, p0},
                                                                 FilaCarga{items[1], 17000, 14999.5, p1}},
                                                       .momento = kMomento});
        QCOMPARE(r.tickets.size(), 2);
        QCOMPARE(r.contador, 2);
        // Two tickets after 120 are 121 and 122; the result carries the last one.
        QCOMPARE(r.numeroTicket, 122);
        QCOMPARE(Contador("NúmeroTicketRomana"), 122);
        // A reception confirmation does not give a control number.
        QCOMPARE(Contador("NúmeroControlPesado"), 70);
        // Items take positions in the order of the rows, as order lines do.
        QCOMPARE(Num(M(), QStringLiteral("SELECT Posición FROM RecepcionesDetalle WHERE Código = ?"), {items[0]}), 1);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Posición FROM RecepcionesDetalle WHERE Código = ?"), {items[1]}), 2);
        const QSqlRecord rr = *Fila(M(), QStringLiteral("SELECT * FROM Recepciones WHERE Código = ?"), {rec});
        // The reception's final weight is the measured 15020, not the last row's exit of 14999.5.
        QCOMPARE(rr.value(QStringLiteral("PesoFinal")).toDouble(), 15020.0);
        QCOMPARE(rr.value(QStringLiteral("FechaFinal")).toString(), QStringLiteral("2024-03-15 10:05:00"));
        // The reception's own ticket link stays 0; each ticket points to the reception instead.
        QCOMPARE(rr.value(QStringLiteral("TicketRomana")).toInt(), 0);

        const auto tickets = Filas(M(), QStringLiteral("SELECT * FROM TicketRomana ORDER BY Código"));
        // The stock entries are read from the principal file, in the same order as the tickets.
        const auto entradas = Filas(P(), QStringLiteral("SELECT * FROM Entrada ORDER BY Código"));
        QCOMPARE(tickets.size(), 2);
        QCOMPARE(entradas.size(), 2);
        const double kilos[] = {3000, 2000};  // 2000.5 whole, halves to even
        for (int i = 0; i < 2; ++i) {
            const QSqlRecord& t = tickets[i];
            QCOMPARE(t.value(QStringLiteral("Código")).toLongLong(), r.tickets[i]);
            // Tickets 121 and 122 in the order of the rows; the entry time 09:00 comes from the
            // state's horaFinal.
            QCOMPARE(t.value(QStringLiteral("Número")).toInt(), 121 + i);
            QCOMPARE(t.value(QStringLiteral("Proveedor")).toInt(), proveedor);
            QCOMPARE(t.value(QStringLiteral("Cliente")).toInt(), 0);
            QCOMPARE(t.value(QStringLiteral("Pedido")).toInt(), 0);
            QCOMPARE(t.value(QStringLiteral("PedidoDetalle")).toInt(), 0);
            QCOMPARE(t.value(QStringLiteral("Recepción")).toInt(), rec);
            QCOMPARE(t.value(QStringLiteral("RecepciónDetalle")).toLongLong(), items[i]);
            QCOMPARE(t.value(QStringLiteral("HoraEntrada")).toString(), QStringLiteral("2024-03-15 09:00:00"));
            QCOMPARE(t.value(QStringLiteral("Local")).toInt(), 0);
            const QSqlRecord& en = entradas[i];
            // Each stock entry points back to its ticket and carries the ticket number printed as
            // NumeroTicket gives it, for example "00000121".
            QCOMPARE(en.value(QStringLiteral("RegistroAux01")).toLongLong(), r.tickets[i]);
            QCOMPARE(en.value(QStringLiteral("Observación")).toString(), NumeroTicket(121 + i));
            QCOMPARE(en.value(QStringLiteral("Producto")).toLongLong(), i == 0 ? p0 : p1);
            QCOMPARE(en.value(QStringLiteral("CantidadDecimal")).toDouble(), kilos[i]);
            QCOMPARE(en.value(QStringLiteral("Cantidad")).toInt(), 0);
            QCOMPARE(en.value(QStringLiteral("Almacén")).toInt(), 0);
            QCOMPARE(en.value(QStringLiteral("Usuario")).toInt(), 3);
            QCOMPARE(en.value(QStringLiteral("Fecha")).toString(), QStringLiteral("2024-03-15"));
            // Nothing else of the stock entry is written.
            QCOMPARE(en.value(QStringLiteral("RegistroAux02")).toInt(), 0);
            QCOMPARE(en.value(QStringLiteral("CódigoSincronización")).toInt(), 0);
            QVERIFY(en.value(QStringLiteral("CampoTextoAux03")).isNull());
            QVERIFY(en.value(QStringLiteral("FechaProducción")).isNull());
        }
    }

    // A failure in either file leaves nothing in both.
    void recepcionFallaRevierteAmbos_data() {
        // principal chooses which file gets the failure: the principal file for stock entries, the
        // module file otherwise.
        QTest::addColumn<bool>("principal");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("segunda entrada") << true << "Entrada" << "INSERT" << "(SELECT count(*) FROM Entrada) >= 1";
        QTest::newRow("segundo ticket") << false << "TicketRomana" << "INSERT" << "(SELECT count(*) FROM TicketRomana) >= 1";
        // The condition "1" holds on every row, so the reception's update always fails.
        QTest::newRow("recepción") << false << "Recepciones" << "UPDATE" << "1";
    }
    void recepcionFallaRevierteAmbos() {
        QFETCH(bool, principal);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        QFETCH(QString, condicion);
        const int rec = AgregarRecepcion({.tipo = 3, .pesoInicial = 20000});
        const QVector<qint64> items = ItemsRecepcion(rec, {3000, 2000});
        // The failure goes to the file named by the row; the checks below cover both files.
        InyectarFalla(principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo, tabla, evento, condicion);
        // Only the reception is set in the state; product 1 is given for both rows.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ConfirmoCarga({.funcion = 2, .estado = {.pedido = rec}, .pesoMedido = 15000,
                                                         .filas = {FilaCarga{items[0], 20000, 17000, 1},
                                                                   FilaCarga{items[1], 17000, 15000, 1}},
                                                         .momento = kMomento}));
        QCOMPARE(Tickets(), 0);
        QCOMPARE(Entradas(), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 120);
        // No item keeps a position.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle WHERE Posición <> 0")), 0);
        // The reception's final weight stays 0.
        QCOMPARE(Num(M(), QStringLiteral("SELECT PesoFinal FROM Recepciones WHERE Código = ?"), {rec}), 0);
    }

    // ---- What another window or workstation changed meanwhile.

    // Two windows read the same order; the first weighs the line. The second
    // window's ticket for the same line is refused and the files hold exactly
    // the first ticket, its number and the order's weights.
    void mismaLineaDosVentanas() {
        // Two bulk lines; both windows read the order before either one writes.
        const int p = PedidoAutorizado({Granel(0, 5000), Granel(0, 3000)});
        const QVector<int> l = LineasDePedido(p);
        const EstadoPesaje una = Estado(p), otra = Estado(p);
        // The first window weighs the first line and takes ticket 121.
        const TicketGranel t = PesoLineaGranel(una, {l[0], Producto(l[0]), 10000, 15010}, kMomento);
        try {
            // The second window tries the same line, from the same stale state, a minute later.
            PesoLineaGranel(otra, {l[0], Producto(l[0]), 10000, 15200}, kMomento.addSecs(60));
            QFAIL("the second ticket of the line was written");
        } catch (const PesajeCambiado& e) {
            // Refused as an item that already has a ticket.
            QCOMPARE(e.Descripcion(), MensajePesaje::ItemYaPesado);
        }
        QCOMPARE(Tickets(), 1);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Código FROM TicketRomana")), t.codigo);
        QCOMPARE(Contador("NúmeroTicketRomana"), 121);
        const QSqlRecord o = Pedido(p);
        // The order keeps the first window's weight, count and time.
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 15010.0);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), QStringLiteral("2024-03-15 10:05:00"));
        QCOMPARE(Posicion(l[0]), 1);
        // The other line is still open to the second window.
        QCOMPARE(PesoLineaGranel({.pedido = p, .cliente = otra.cliente, .chofer = otra.chofer, .vehiculo = otra.vehiculo,
                                  .contadorItemPesado = 1}, {l[1], Producto(l[1]), 15010, 18000},
                                 kMomento.addSecs(120))
                     .numero,
                 122);
    }

    // The second window weighs another line from the truck weight it read
    // before the first window's ticket: refused, since its running weight and
    // its count of weighed lines are stale.
    void otraLineaDosVentanas() {
        // Both windows read the order while its count is 0 and the truck is at 10000.
        const int p = PedidoAutorizado({Granel(0, 5000), Granel(0, 3000)});
        const QVector<int> l = LineasDePedido(p);
        const EstadoPesaje una = Estado(p), otra = Estado(p);
        PesoLineaGranel(una, {l[0], Producto(l[0]), 10000, 15000}, kMomento);
        try {
            // The second window's line differs, but its entry weight 10000 and count 0 no longer
            // match the order, which is now at 15000 with a count of 1.
            PesoLineaGranel(otra, {l[1], Producto(l[1]), 10000, 13000}, kMomento);
            QFAIL("a ticket from a stale truck weight was written");
        } catch (const PesajeCambiado& e) {
            // Refused as an order weighed elsewhere, not as an item already weighed.
            QCOMPARE(e.Descripcion(), MensajePesaje::PedidoPesadoAfuera);
        }
        QCOMPARE(Tickets(), 1);
        QCOMPARE(Contador("NúmeroTicketRomana"), 121);
        // The second line has no ticket and no position.
        QCOMPARE(Posicion(l[1]), 0);
        QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), 15000.0);
    }

    // The order changed after the window read it: a bulk line, a sacks
    // confirmation and a bulk confirmation are refused and write nothing.
    void pedidoCambiado_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("operacion");  // "línea", "sacos" or "granel"
        QTest::addColumn<QString>("mensaje");
        // Four changes made after the window read the order; the loop gives each to every kind of
        // write.
        const QString anulado = QStringLiteral("UPDATE PedidoCliente SET Anulado = 1");
        const QString facturado = QStringLiteral("UPDATE PedidoCliente SET Facturado = 1");
        const QString sinAutorizar = QStringLiteral("UPDATE PedidoCliente SET Autorizado = 0");
        const QString borrado = QStringLiteral("DELETE FROM PedidoCliente");
        for (const char* op : {"línea", "sacos", "granel"}) {
            const QString o = QString::fromUtf8(op);
            // An annulled, invoiced or unauthorized order is refused as not weighable; a deleted
            // one is refused as not existing.
            QTest::addRow("%s, anulado", op) << anulado << o << MensajePesaje::NoPesable;
            QTest::addRow("%s, facturado", op) << facturado << o << MensajePesaje::NoPesable;
            QTest::addRow("%s, sin autorizar", op) << sinAutorizar << o << MensajePesaje::NoPesable;
            QTest::addRow("%s, eliminado", op) << borrado << o << MensajePesaje::NoExiste;
        }
        // Each kind of write is also refused when its own part is already confirmed.
        QTest::newRow("sacos, ya confirmados") << QStringLiteral("UPDATE PedidoCliente SET PesadoSacos = 1") << "sacos"
                                               << MensajePesaje::NoPesable;
        QTest::newRow("línea, ya confirmado") << QStringLiteral("UPDATE PedidoCliente SET PesadoGranel = 1, Pesado = 1") << "línea"
                                              << MensajePesaje::NoPesable;
        QTest::newRow("granel, ya confirmado") << QStringLiteral("UPDATE PedidoCliente SET PesadoGranel = 1") << "granel"
                                               << MensajePesaje::NoPesable;
    }
    void pedidoCambiado() {
        QFETCH(QString, cambio);
        QFETCH(QString, operacion);
        QFETCH(QString, mensaje);
        // One bulk and one sack line, so every kind of write has a line to use.
        const int p = PedidoAutorizado({Granel(0, 5000), Sacos(0, 10)});
        const QVector<int> l = LineasDePedido(p);
        // The state is read before the change below, so it is stale when the write runs.
        const EstadoPesaje e = Estado(p);
        // Applied through the test's own connection, as another station's write would be.
        Ejecutar(M(), cambio);
        // Every row and column of the orders, to compare after the refusal.
        const auto antes = Filas(M(), QStringLiteral("SELECT * FROM PedidoCliente"));
        try {
            if (operacion == QStringLiteral("línea"))
                PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, 15000}, kMomento);
            else
                ConfirmoCarga({.funcion = 1, .esGranel = operacion == QLatin1String("granel"), .estado = e, .pesoMedido = 10400,
                               .filas = {FilaCarga{l[1], 10000, 10400, Producto(l[1])}}, .momento = kMomento});
            QFAIL("the write was not refused");
        } catch (const PesajeCambiado& x) {
            QCOMPARE(x.Descripcion(), mensaje);
        }
        QCOMPARE(Tickets(), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 120);
        QCOMPARE(Contador("NúmeroControlPesado"), 70);
        // No line took a position.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM PedidoClienteDetalle WHERE Posición <> 0")), 0);
        const auto despues = Filas(M(), QStringLiteral("SELECT * FROM PedidoCliente"));
        QCOMPARE(despues.size(), antes.size());
        // Every column of every order row is compared, so no flag, weight or time was written.
        for (int i = 0; i < antes.size(); ++i)
            for (int c = 0; c < antes[i].count(); ++c) QCOMPARE(despues[i].value(c), antes[i].value(c));
    }

    // Two windows confirm the sacks of one order: the second is refused and
    // the files hold the first confirmation's tickets only.
    void sacosDosVentanas() {
        // Two sack lines of 10 and 5 sacks; both confirmations use the same stale state.
        const int p = PedidoAutorizado({Sacos(0, 10), Sacos(0, 5)});
        const QVector<int> l = LineasDePedido(p);
        const EstadoPesaje e = Estado(p);
        // The first confirmation is stored: two tickets, 121 and 122, and control number 71.
        const DatosConfirmacion d{.funcion = 1, .esGranel = false, .estado = e, .diferencia = 4, .pesoMedido = 10604,
                                  .filas = {FilaCarga{l[0], 10000, 10400, Producto(l[0])},
                                            FilaCarga{l[1], 10400, 10600, Producto(l[1])}},
                                  .momento = kMomento};
        const ResultadoConfirmacion r = ConfirmoCarga(d);
        // A copy with another difference and a later moment, so that a second write would show in
        // the order.
        DatosConfirmacion segunda = d;
        segunda.diferencia = 90;
        segunda.momento = kMomento.addSecs(300);
        // The second confirmation is refused because the sack part is already confirmed.
        QVERIFY_THROWS_EXCEPTION(PesajeCambiado, ConfirmoCarga(segunda));
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Pedido = ?"), {p}), 2);
        // The newest ticket is still the first confirmation's last one.
        QCOMPARE(Num(M(), QStringLiteral("SELECT max(Código) FROM TicketRomana")), r.tickets.last());
        QCOMPARE(Contador("NúmeroTicketRomana"), 122);
        QCOMPARE(Contador("NúmeroControlPesado"), 71);
        const QSqlRecord o = Pedido(p);
        // The first confirmation's difference of 4 and its time of 10:05 are kept, not the
        // second's 90 and 10:10.
        QCOMPARE(o.value(QStringLiteral("Diferencia")).toDouble(), 4.0);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 2);
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), QStringLiteral("2024-03-15 10:05:00"));
    }

    // The sacks exit of a reception that is no longer open is refused: no
    // ticket, stock entry, position or exit weight is written.
    void recepcionCambiada_data() {
        QTest::addColumn<QString>("cambio");
        // Each change leaves the reception unable to take its exit weighing.
        QTest::newRow("anulada") << QStringLiteral("UPDATE Recepciones SET Anulado = 1");
        QTest::newRow("ya pesada la salida") << QStringLiteral("UPDATE Recepciones SET PesoFinal = 14000, FechaFinal = '2024-03-15 09:30:00'");
        QTest::newRow("eliminada") << QStringLiteral("DELETE FROM Recepciones");
        // Clearing the entry time makes the reception look as if its entry was never weighed.
        QTest::newRow("sin entrada") << QStringLiteral("UPDATE Recepciones SET FechaInicial = NULL");
    }
    void recepcionCambiada() {
        QFETCH(QString, cambio);
        const int rec = AgregarRecepcion({.tipo = 3, .pesoInicial = 20000});
        const QVector<qint64> items = ItemsRecepcion(rec, {3000});
        // Applied after the reception and its item are created and before the confirmation.
        Ejecutar(M(), cambio);
        // Empty when the reception was deleted.
        const auto antes = Filas(M(), QStringLiteral("SELECT PesoFinal, FechaFinal FROM Recepciones"));
        try {
            ConfirmoCarga({.funcion = 2, .estado = {.pedido = rec}, .pesoMedido = 17000,
                           .filas = {FilaCarga{items[0], 20000, 17000, 1}}, .momento = kMomento});
            QFAIL("the exit was not refused");
        } catch (const PesajeCambiado& e) {
            // Every change gives the same message, whatever made the reception not open.
            QCOMPARE(e.Descripcion(), MensajePesaje::RecepcionCambiada);
        }
        QCOMPARE(Tickets(), 0);
        QCOMPARE(Entradas(), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 120);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Posición FROM RecepcionesDetalle WHERE Código = ?"), {items[0]}), 0);
        const auto despues = Filas(M(), QStringLiteral("SELECT PesoFinal, FechaFinal FROM Recepciones"));
        QCOMPARE(despues.size(), antes.size());
        // Only the exit time is compared; when the reception was deleted both lists are empty and
        // there is nothing to compare.
        if (!antes.isEmpty()) QCOMPARE(despues[0].value(1), antes[0].value(1));
    }

    // ---- Another workstation changed the order between the window's read and a revert.

    void revertirPedidoCambiado_data() {
        // Each row lists statements another station runs between the window's read and its revert.
        QTest::addColumn<QStringList>("cambio");  // %1: the order, %2: the newest ticket
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("anulado") << QStringList{"UPDATE PedidoCliente SET Anulado = 1 WHERE Código = %1"}
                                 << MensajePesaje::RevertirAnulado;
        QTest::newRow("facturado") << QStringList{"UPDATE PedidoCliente SET Facturado = 1 WHERE Código = %1"}
                                   << MensajePesaje::RevertirFacturado;
        QTest::newRow("confirmado") << QStringList{"UPDATE PedidoCliente SET PesadoGranel = 1, Pesado = 1 WHERE Código = %1"}
                                    << MensajePesaje::RevertirConfirmado;
        // Replays what a revert on the other station writes: the ticket deleted, the counter back
        // to 121, and the order back to a count of 1 and a weight of 15000.
        QTest::newRow("revertido en la otra")
            << QStringList{"DELETE FROM TicketRomana WHERE Código = %2", "UPDATE ConfiguraciónMódulo SET NúmeroTicketRomana = 121",
                           "UPDATE PedidoCliente SET ContadorItemPesado = 1, PesoFinal = 15000 WHERE Código = %1"}
            << MensajePesaje::TicketYaRevertido;
        // A count of 3 means another line was weighed elsewhere after the window's read.
        QTest::newRow("otra línea pesada en la otra")
            << QStringList{"UPDATE PedidoCliente SET ContadorItemPesado = 3 WHERE Código = %1"} << MensajePesaje::PedidoPesadoAfuera;
    }
    void revertirPedidoCambiado() {
        QFETCH(QStringList, cambio);
        QFETCH(QString, mensaje);
        // Two bulk lines weighed in this window; ticket b is the newest one, the one the revert
        // targets.
        const int p = PedidoAutorizado({Granel(0, 5000), Granel(0, 3000)});
        const QVector<int> l = LineasDePedido(p);
        EstadoPesaje e = Estado(p);
        e.contadorItemPesado = PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, 15000}, kMomento).contador;
        const TicketGranel b = PesoLineaGranel(e, {l[1], Producto(l[1]), 15000, 18000}, kMomento);
        e.contadorItemPesado = b.contador;
        QStringList sentencias;
        // %1 becomes the order and %2 the newest ticket's code.
        for (QString c : cambio)
            sentencias << c.replace(QStringLiteral("%1"), QString::number(p)).replace(QStringLiteral("%2"), QString::number(b.codigo));
        // The statements go to the module file from outside the window's connection.
        OtraEstacion(Sesion.RutaBDModulo, sentencias);
        // Taken after the other station's change, so an equal snapshot afterwards shows that the
        // refused revert added nothing.
        const auto antes = FotoPesaje();
        try {
            RevierteTicket(e, b.codigo, l[1], kMomento.addSecs(60));
            QFAIL("the revert was not refused");
        } catch (const PesajeCambiado& x) {
            QCOMPARE(x.Descripcion(), mensaje);
        }
        // All four weighing tables are compared, row by row.
        QCOMPARE(FotoPesaje(), antes);
    }

    // Station 1 weighs three bulk lines; station 2 reads the order; station 1
    // reverts the third ticket; station 2's confirmation is refused and the
    // order stays unconfirmed, so the third line can be weighed again.
    void confirmarTrasReversionAjena() {
        // Three bulk lines of 1000 kg each: 10000 to 11000, 11000 to 12000 and 12000 to 13000,
        // taking tickets 121, 122 and 123.
        const int p = PedidoAutorizado({Granel(0, 5000), Granel(0, 3000), Granel(0, 2000)});
        const QVector<int> l = LineasDePedido(p);
        EstadoPesaje una = Estado(p);
        double peso = 10000;
        TicketGranel ultimo;
        for (int i = 0; i < 3; ++i) {
            ultimo = PesoLineaGranel(una, {l[i], Producto(l[i]), peso, peso + 1000}, kMomento);
            una.contadorItemPesado = ultimo.contador;
            peso += 1000;
        }
        // The second station reads the order while all three lines have tickets.
        const EstadoPesaje otra = Estado(p);
        // The first station reverts ticket 123; the order's weight goes back to 12000, the second
        // ticket's exit.
        const Reversion r = RevierteTicket(una, ultimo.codigo, l[2], kMomento.addSecs(60));
        QVERIFY(r.hecha);
        QCOMPARE(r.pesoFinal, 12000.0);
        una.contadorItemPesado = r.contador;
        // Taken after the revert, so the comparison below covers only the refused confirmation.
        const auto antes = FotoPesaje();
        try {
            // The second station's stale state still counts three weighed items.
            ConfirmoCarga({.funcion = 1, .esGranel = true, .estado = otra, .momento = kMomento.addSecs(120)});
            QFAIL("the confirmation with a line without ticket was not refused");
        } catch (const PesajeCambiado& x) {
            // Refused because the third line no longer has a ticket.
            QCOMPARE(x.Descripcion(), MensajePesaje::ItemSinTicket);
        }
        QCOMPARE(FotoPesaje(), antes);
        // The refused confirmation gave no control number.
        QCOMPARE(Contador("NúmeroControlPesado"), 70);
        // Nothing else took a number since: the reverted number goes to the same line again.
        QCOMPARE(PesoLineaGranel(una, {l[2], Producto(l[2]), 12000, 13010}, kMomento.addSecs(180)).numero, 123);
    }

    // Another station changes, between the window's read and its write,
    // what the write's tickets carry or start from: the write is refused
    // naming the order (or reception) and every column that changed, and
    // both files stay row for row as they were. A column the write does not
    // depend on (the guide of a line's weighing, the driver of a bulk
    // confirmation, which writes no ticket) does not refuse it, and with
    // nothing changed each write is stored.
    void escrituraComparada_data() {
        // Each row names a kind of write, the changes another station makes and the expected list
        // of changed columns.
        QTest::addColumn<QString>("operacion");  // "línea", "sacos", "granel" or "recepción"
        QTest::addColumn<QStringList>("cambio");  // %1 the document, %2 another driver, %3 another vehicle, %4 another party
        QTest::addColumn<QString>("que");         // empty: the write is stored
        // Builds a one-statement change on the order's head row, with the order's code in place of
        // %1.
        auto p = [](const char* set) {
            return QStringList{QStringLiteral("UPDATE PedidoCliente SET ") + QString::fromUtf8(set) + QStringLiteral(" WHERE Código = %1")};
        };
        // A new client is named by its name in the refusal.
        QTest::newRow("línea: cliente") << "línea" << p("Cliente = %4") << "cambió su cliente (ahora OTRO CLIENTE)";
        QTest::newRow("línea: chofer y vehículo") << "línea" << p("Chofer = %2, Vehiculo = %3")
                                                  << "cambiaron su chofer (ahora OTRO CHOFER) y su vehículo (ahora ZZ999ZZ)";
        // A driver set to 0 is shown as none.
        QTest::newRow("línea: sin chofer") << "línea" << p("Chofer = 0") << "cambió su chofer (ahora ninguno)";
        // A vehicle code with no row is shown as the code followed by a note that it does not
        // exist.
        QTest::newRow("línea: vehículo que no existe") << "línea" << p("Vehiculo = 9999") << "cambió su vehículo (ahora 9999 (no existe))";
        // A change of the order's truck weight is named without its new value.
        QTest::newRow("línea: peso del vehículo") << "línea" << p("PesoFinal = 10500") << "cambió el peso del vehículo";
        // A bulk line's ticket does not carry the guide, so changing it does not refuse the
        // weighing.
        QTest::newRow("línea: guía, no la lleva") << "línea" << p("GuiaTraslado = 'G-9'") << "";
        // No change at all: the write must be stored.
        QTest::newRow("línea: nada") << "línea" << QStringList{} << "";
        QTest::newRow("sacos: vehículo") << "sacos" << p("Vehiculo = %3") << "cambió su vehículo (ahora ZZ999ZZ)";
        // The guide counts for a sack confirmation, which stores the guide on the order.
        QTest::newRow("sacos: cliente y guía") << "sacos" << p("Cliente = %4, GuiaTraslado = 'G-9'")
                                               << "cambiaron su cliente (ahora OTRO CLIENTE) y su guía de traslado";
        // The sack lines are compared with the head as one row: a line's
        // change is named beside the head's.
        const QString kilosSacos = QStringLiteral("UPDATE PedidoClienteDetalle SET CantidadDecimal = 450 WHERE Pedido = %1 AND Cantidad > 0");
        QTest::newRow("sacos: kilos de la línea") << "sacos" << QStringList{kilosSacos}
                                                  << "cambió el peso del vehículo después de su línea de sacos 1 (ahora 10.450 kg)";
        QTest::newRow("sacos: vehículo y kilos de la línea")
            << "sacos" << (p("Vehiculo = %3") << kilosSacos)
            << "cambiaron su vehículo (ahora ZZ999ZZ) y el peso del vehículo después de su línea de sacos 1 (ahora 10.450 kg)";
        // Copies the sack line, so the order now has two sack lines against the one the window
        // read.
        QTest::newRow("sacos: otra línea de sacos")
            << "sacos"
            << QStringList{QStringLiteral("INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal, DetalleVenta) "
                                          "SELECT Pedido, Producto, 1, 40, 0 FROM PedidoClienteDetalle WHERE Pedido = %1 AND Cantidad > 0")}
            << "cambió el número de sus líneas de sacos (ahora 2)";
        QTest::newRow("sacos: nada") << "sacos" << QStringList{} << "";
        // The window read G-1; clearing the guide refuses a bulk confirmation, which writes the
        // guide.
        QTest::newRow("granel: guía") << "granel" << p("GuiaTraslado = NULL") << "cambió su guía de traslado";
        // A bulk confirmation writes no ticket, so a change of driver does not refuse it.
        QTest::newRow("granel: chofer, no lo lleva") << "granel" << p("Chofer = %2") << "";
        QTest::newRow("granel: nada") << "granel" << QStringList{} << "";
        // Builds a one-statement change on the reception's head row.
        auto r = [](const char* set) {
            return QStringList{QStringLiteral("UPDATE Recepciones SET ") + QString::fromUtf8(set) + QStringLiteral(" WHERE Código = %1")};
        };
        QTest::newRow("recepción: proveedor") << "recepción" << r("Proveedor = %4") << "cambió su proveedor (ahora OTRO PROVEEDOR)";
        QTest::newRow("recepción: chofer y vehículo") << "recepción" << r("Chofer = %2, Vehículo = %3")
                                                      << "cambiaron su chofer (ahora OTRO CHOFER) y su vehículo (ahora ZZ999ZZ)";
        // A supplier code with no row is shown as the code followed by a note that it does not
        // exist.
        QTest::newRow("recepción: proveedor que no existe") << "recepción" << r("Proveedor = 9999")
                                                            << "cambió su proveedor (ahora 9999 (no existe))";
        QTest::newRow("recepción: proveedor y kilos del item")
            << "recepción"
            << (r("Proveedor = %4") << QStringLiteral("UPDATE RecepcionesDetalle SET CantidadDecimal = 2500 WHERE Recepción = %1"))
            << "cambiaron su proveedor (ahora OTRO PROVEEDOR) y el peso del vehículo después de su item 1 (ahora 17.500 kg)";
        QTest::newRow("recepción: nada") << "recepción" << QStringList{} << "";
    }
    void escrituraComparada() {
        QFETCH(QString, operacion);
        QFETCH(QStringList, cambio);
        QFETCH(QString, que);
        // The reception writes follow their own branch: a different document, party and message.
        const bool esRecepcion = operacion == QStringLiteral("recepción");
        std::function<void()> escribo;
        QString documento;
        // The document's code, substituted for %1 in every change.
        int clave = 0;
        EstadoPesaje e;
        if (esRecepcion) {
            const int proveedor = AgregarProveedor();
            const int chofer = AgregarChofer(), vehiculo = AgregarVehiculo();
            // Reception number 31 is what the refusal names, as "La recepción 31".
            clave = AgregarRecepcion({.tipo = 3, .proveedor = proveedor, .chofer = chofer, .vehiculo = vehiculo,
                                      .numero = 31, .pesoInicial = 20000});
            const QVector<qint64> items = ItemsRecepcion(clave, {3000});
            // The supplier takes the place of the client in the state.
            e = {.pedido = clave, .cliente = proveedor, .chofer = chofer, .vehiculo = vehiculo};
            const qint64 producto = Num(M(), QStringLiteral("SELECT Producto FROM RecepcionesDetalle WHERE Código = ?"), {items[0]});
            documento = QStringLiteral("La recepción 31");
            // The lambda captures the state by reference, so it uses e as it stands when the write
            // runs.
            escribo = [&, items, producto] {
                ConfirmoCarga({.funcion = 2, .estado = e, .pesoMedido = 17000,
                               .filas = {FilaCarga{items[0], 20000, 17000, producto}}, .momento = kMomento});
            };
        } else {
            // An order with one bulk and one sack line, given guide G-1 as the value a window
            // reads.
            clave = PedidoAutorizado({Granel(0, 5000), Sacos(0, 10)});
            Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET GuiaTraslado = 'G-1' WHERE Código = ?"), {clave});
            const QVector<int> l = LineasDePedido(clave);
            e = Estado(clave);
            // A bulk confirmation needs its line weighed first, or it would be refused for a line
            // without ticket.
            if (operacion == QStringLiteral("granel"))
                e.contadorItemPesado = PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, 15000}, kMomento).contador;
            // The refusal names the order by its number, printed as NumeroDocumento gives it.
            documento = QStringLiteral("El pedido ") +
                        NumeroDocumento(Pedido(clave).value(QStringLiteral("Número")).toLongLong());
            if (operacion == QStringLiteral("línea"))
                escribo = [&, l] { PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, 15000}, kMomento); };
            else
                escribo = [&, l] {
                    const bool granel = operacion == QStringLiteral("granel");
                    // G-2 is the guide to write; G-1 is what the window read, so a change to the
                    // guide made meanwhile is detected.
                    DatosConfirmacion d{.funcion = 1, .esGranel = granel, .estado = e, .pesoMedido = 10400,
                                        .guia = QStringLiteral("G-2"), .guiaLeida = QStringLiteral("G-1"), .momento = kMomento};
                    // Only a sack confirmation carries a row, that of the sack line.
                    if (!granel) d.filas = {FilaCarga{l[1], 10000, 10400, Producto(l[1])}};
                    ConfirmoCarga(d);
                };
        }
        // The other party is a supplier for a reception and a client for an order, matching what
        // %4 replaces.
        const int otro = esRecepcion ? AgregarProveedor({.nombre = QStringLiteral("OTRO PROVEEDOR")})
                                     : AgregarCliente({.nombre = QStringLiteral("OTRO CLIENTE")});
        const int chofer = AgregarChofer(QStringLiteral("OTRO CHOFER")), vehiculo = AgregarVehiculo({.placas = QStringLiteral("ZZ999ZZ")});
        QStringList sentencias;
        for (QString c : cambio) {
            // %1 to %4 are replaced in turn by the document, the other driver, the other vehicle
            // and the other party.
            const int valores[] = {clave, chofer, vehiculo, otro};
            for (int i = 0; i < 4; ++i) c.replace(QStringLiteral("%") + QString::number(i + 1), QString::number(valores[i]));
            sentencias << c;
        }
        // With no statements the other station is not run at all.
        if (!sentencias.isEmpty()) OtraEstacion(Sesion.RutaBDModulo, sentencias);
        // The reception tables are added, so a refused reception write is shown to leave them as
        // they were too.
        const auto antes = FotoPesaje() << Foto(QStringLiteral("Recepciones")) << Foto(QStringLiteral("RecepcionesDetalle"));
        const qint64 tickets = Tickets();
        if (que.isEmpty()) {
            escribo();
            // A bulk confirmation writes no ticket; every other kind of write adds exactly one.
            QCOMPARE(Tickets(), operacion == QStringLiteral("granel") ? tickets : tickets + 1);
            if (esRecepcion)
                QVERIFY(!Fila(M(), QStringLiteral("SELECT FechaFinal FROM Recepciones WHERE Código = ?"), {clave})->isNull(0));
            else if (operacion != QStringLiteral("línea"))
                QCOMPARE(Pedido(clave).value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("G-2"));
            return;
        }
        try {
            escribo();
            QFAIL("the write was not refused");
        } catch (const Comparacion::RegistroModificado& x) {
            // The refusal starts with the document and "fue modificada" for a reception or "fue
            // modificado" for an order.
            QVERIFY2(x.Descripcion().startsWith(documento + (esRecepcion ? QStringLiteral(" fue modificada") : QStringLiteral(" fue modificado"))),
                     qPrintable(x.Descripcion()));
            // The changed columns, as text, must match the row's expected list exactly.
            QCOMPARE(Comparacion::TextoCambios(x.Cambios()), que);
        }
        // Both the weighing tables and the reception tables are compared, row by row.
        QCOMPARE(FotoPesaje() << Foto(QStringLiteral("Recepciones")) << Foto(QStringLiteral("RecepcionesDetalle")), antes);
        // No stock entry reaches the principal file.
        QCOMPARE(Entradas(), 0);
    }

    // Weights the scale cannot give are refused before anything is written;
    // the largest weight it can give is taken.
    void pesoFueraDeRango_data() {
        // Each row is a weight and whether it is accepted.
        QTest::addColumn<double>("peso");
        QTest::addColumn<bool>("tomado");
        // 99999999999 and 1e20 are far too large; 10000000 is the first whole number above the
        // largest accepted weight.
        QTest::newRow("11 dígitos") << 99999999999.0 << false;
        QTest::newRow("1e20") << 1e20 << false;
        QTest::newRow("negativo") << -5.0 << false;
        // Zero and negative weights are refused as well as values that are not numbers.
        QTest::newRow("cero") << 0.0 << false;
        QTest::newRow("no es número") << std::nan("") << false;
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("8 dígitos") << 10000000.0 << false;
        // 9999999.999, seven whole digits and three decimals, is the largest weight accepted.
        QTest::newRow("el mayor") << 9999999.999 << true;
    }
    void pesoFueraDeRango() {
        QFETCH(double, peso);
        QFETCH(bool, tomado);
        // A bulk line and a sack line, so the weight can be tried in each place a write takes one.
        const int p = PedidoAutorizado({Granel(0, 5000), Sacos(0, 10)});
        const QVector<int> l = LineasDePedido(p);
        const EstadoPesaje e = Estado(p);
        // Taken once; the weight is tried in three writes and every refusal must leave these
        // tables unchanged.
        const auto antes = FotoPesaje();
        // A bulk line read at that weight.
        if (tomado) {
            // An accepted weight becomes the exit of ticket 121 and the order's weight.
            QCOMPARE(PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, peso}, kMomento).numero, 121);
            QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), peso);
            return;
        }
        // The refusal is ErrorBD, and nothing is written.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, PesoLineaGranel(e, {l[0], Producto(l[0]), 10000, peso}, kMomento));
        QCOMPARE(FotoPesaje(), antes);
        // The loaded truck of a sacks confirmation at that weight.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ConfirmoCarga({.funcion = 1, .esGranel = false, .estado = e, .pesoMedido = peso,
                                                         .filas = {FilaCarga{l[1], 10000, 10400, Producto(l[1])}},
                                                         .momento = kMomento}));
        // A sack row whose exit weight is that weight.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ConfirmoCarga({.funcion = 1, .esGranel = false, .estado = e, .pesoMedido = 10400,
                                                         .filas = {FilaCarga{l[1], 10000, peso, Producto(l[1])}},
                                                         .momento = kMomento}));
        QCOMPARE(FotoPesaje(), antes);
        // The net kilograms between it and another weight: no other value takes its place.
        if (!std::isfinite(peso) || std::fabs(peso) > 9999999.999) QVERIFY_THROWS_EXCEPTION(ErrorBD, KilosEntre(peso, 5000));
    }
};

// Runs the slots without a GUI application, since no window is created.
QTEST_GUILESS_MAIN(PruebaOperacionesPesaje)
#include "test_operacionespesaje.moc"
