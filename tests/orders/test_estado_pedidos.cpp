// The order lists of the printing and status windows, the annulment and
// reactivation of an order with its tickets, and the difference authorization.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "orders/AnulacionPedidos.h"
#include "orders/AutorizacionDiferencia.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/numeros/Numeros.h"
#include "support/Apoyo.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/Semillas.h"

#include <QTest>

namespace {

// The day every clock in this file stands on; Rango counts back from it, and the data rows write
// their expected days against it, so 09/03/2024 is yesterday and 07/03/2024 three days back.
const QDate kHoy(2024, 3, 10);

using TablaPedidoCliente::Estado;
// The status a row shows, as the list writes it; empty for no change.
QString Texto(const std::optional<Estado>& e) { return e ? TablaPedidoCliente::TextoEstado(*e) : QString(); }
// The status whose text the list shows.
Estado DeTexto(const QString& texto) {
    // Tries the six statuses in turn and returns the first whose list text equals the given one;
    // the data rows name the status a window showed as text, and this turns it back into the value
    // CambioEstadoPedido takes, for example "Despachado" gives Estado::Despachado.
    for (Estado e : {Estado::Activo, Estado::Vencido, Estado::Despachado, Estado::Facturado, Estado::NotaEntrega, Estado::Anulado})
        if (TablaPedidoCliente::TextoEstado(e) == texto) return e;
    // A text that none of the six statuses gives stops the whole run, since qFatal does not
    // return; a misspelled data row fails loudly instead of passing some default status.
    qFatal("estado desconocido");
}

// The module database, which holds PedidoCliente, PedidoClienteDetalle and TicketRomana as the
// queries below read them.
QSqlDatabase Mod() { return Conexion(BD::Modulo); }

// The table and column are pasted into the SQL text because identifiers cannot be bound; only the
// row's code is a bound value, and the column is read as an integer flag.
int Flag(const QString& tabla, const QString& campo, int codigo) {
    return Valor(Mod(), QStringLiteral("SELECT %1 FROM %2 WHERE Código = ?").arg(campo, tabla), {codigo}).toInt();
}

// The order's code is appended after the caller's values so that it binds to the final WHERE
// placeholder; Marcar(p, "NoImprimir = ?, Diferencia = ?", {1, 45.5}) binds 1, 45.5, then p.
// Writing the row directly bypasses the program's own save, which lets tests plant states and
// stored shapes the windows would not write.
void Marcar(int pedido, const QString& asignacion, const QVariantList& valores = {}) {
    QVariantList v = valores;
    v << pedido;
    Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = ?").arg(asignacion), v);
}

// Keeps the codes in the order the list returned them, so each QCOMPARE on the result also checks
// the list's ordering, not just its membership.
QList<qint64> Codigos(const QVector<PedidoListado>& lista) {
    QList<qint64> r;
    for (const PedidoListado& p : lista) r << p.codigo;
    return r;
}

// The range runs from diasAtras days before kHoy through kHoy itself, so Rango(0) covers only
// today and Rango(10) covers 29/02/2024 to 10/03/2024, 2024 being a leap year; local selects the
// local series instead of the regular one.
FiltroListaPedidos Rango(int diasAtras, bool local = false) {
    FiltroListaPedidos f;
    f.desde = kHoy.addDays(-diasAtras);
    f.hasta = kHoy;
    f.local = local;
    return f;
}

// Rights of the session for a status change.
void Derechos(bool facturado, bool pesado, bool reactivar) {
    // These are the three session rights CambioEstadoPedido consults; they live in the global
    // session, so every test that changes a status sets all three before calling it.
    Sesion.PuedeAnularPedidoFacturado = facturado;
    Sesion.PuedeAnularPedidoPesado = pesado;
    Sesion.PuedeReactivarPedidos = reactivar;
}

}  // namespace

// Each test builds its own folder with CarpetaPrueba and, where days matter, a fixed clock on
// kHoy, so no test depends on the real date or on another test's rows.
class PruebaEstadoPedidos : public QObject {
    Q_OBJECT
private slots:
    // Each mode lists exactly its orders: never annulled nor expired, mode 2
    // without invoiced ones, mode 3 weighed ones only; series by the check box.
    void listaImpresionPorModo() {
        CarpetaPrueba c;
        // Fixing the clock at 10:00 of kHoy makes "today" and the age of each order, and with it
        // expiry, measured against kHoy rather than the machine's date.
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        const int activo = AgregarPedido();
        const int autorizado = AgregarPedido({.autorizado = true});
        const int pesado = AgregarPedido({.pesado = true});
        const int facturado = AgregarPedido({.pesado = true, .facturado = true});
        // Annulled orders, weighed or not, must be missing from every printing mode below.
        AgregarPedido({.anulado = true});
        AgregarPedido({.pesado = true, .anulado = true});
        const int cuatroDias = AgregarPedido({.fecha = kHoy.addDays(-4), .pesado = true});
        // Five days back is inside Rango(10) but beyond the printing list's last four days, so
        // neither of these two orders is listed in any mode, weighed or not.
        AgregarPedido({.fecha = kHoy.addDays(-5)});
        AgregarPedido({.fecha = kHoy.addDays(-5), .pesado = true});
        // Dated tomorrow, past the range's end, so it is never listed.
        AgregarPedido({.fecha = kHoy.addDays(1)});  // after the range
        // A weighed local order: it passes all three modes' filters but appears only when the
        // filter asks for the local series.
        const int local = AgregarPedido({.local = true, .pesado = true});

        using L = QList<qint64>;
        // Mode kImprimirPedido lists the five orders that are in range, not annulled and not
        // expired, whatever their weighing or invoicing state.
        QCOMPARE(Codigos(ListaImpresionPedidos(kImprimirPedido, Rango(10))),
                 (L{cuatroDias, facturado, pesado, autorizado, activo}));
        // The authorization mode drops only the invoiced order from the previous list.
        QCOMPARE(Codigos(ListaImpresionPedidos(kImprimirAutorizacion, Rango(10))),
                 (L{cuatroDias, pesado, autorizado, activo}));
        // The consolidated mode keeps only weighed orders: the invoiced one counts, being weighed
        // too.
        QCOMPARE(Codigos(ListaImpresionPedidos(kImprimirConsolidado, Rango(10))), (L{cuatroDias, facturado, pesado}));
        // The local order is weighed and not invoiced, so each of the three modes lists it, and
        // only it, once the local box is ticked.
        for (int modo : {kImprimirPedido, kImprimirAutorizacion, kImprimirConsolidado})
            QCOMPARE(Codigos(ListaImpresionPedidos(modo, Rango(10, true))), L{local});
        // The range of one day: only today's orders.
        QCOMPARE(Codigos(ListaImpresionPedidos(kImprimirConsolidado, Rango(0))), (L{facturado, pesado}));
        // A range that holds only expired orders gives an empty list.
        FiltroListaPedidos viejo;
        // From thirty to five days back: the only orders in this range are the five-day-old ones,
        // which the printing list treats as expired.
        viejo.desde = kHoy.addDays(-30);
        viejo.hasta = kHoy.addDays(-5);
        QVERIFY(ListaImpresionPedidos(kImprimirPedido, viejo).isEmpty());
    }

    // An order's day stored in another shape than the program's (with a
    // time, with a "T", day first) is listed by the day it holds in the
    // printing and status lists, over a few days and over a month, and
    // shows that day; a day outside the range is not listed.
    void fechaEnOtraForma_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<int>("diasAtras");
        const QDate ayer = kHoy.addDays(-1);
        // Each row gives the text stored in Fecha, the day that text should be read as, and how
        // many days back the range reaches.
        QTest::newRow("del programa") << "2024-03-09" << ayer << 2;
        QTest::newRow("con hora") << "2024-03-09 08:30:00" << ayer << 2;
        QTest::newRow("con T") << "2024-03-09T08:30:00" << ayer << 2;
        QTest::newRow("día primero") << "09/03/2024" << ayer << 2;
        QTest::newRow("día primero con hora") << "09/03/2024 08:30" << ayer << 2;
        // Today's date written day first must fall inside Rango(0), which covers a single day.
        QTest::newRow("día primero, hoy") << "10/03/2024" << kHoy << 0;
        // Three days back is outside Rango(2), which covers 08/03 to 10/03, so neither list shows
        // the order.
        QTest::newRow("día primero, antes del rango") << "07/03/2024" << QDate(2024, 3, 7) << 2;
        // Read day first this is 09/04/2024, after kHoy, so the order is listed in neither list.
        QTest::newRow("día primero, otro mes") << "09/04/2024" << QDate(2024, 4, 9) << 2;
        // Same day and month one year back; the time part must not make it match this year's
        // range.
        QTest::newRow("día primero, otro año") << "09/03/2023 10:00" << QDate(2023, 3, 9) << 2;
        // Rango(30) starts on 09/02/2024, so 15/02 is in the status list but older than four days,
        // so the printing list omits it.
        QTest::newRow("día primero, un mes") << "15/02/2024" << QDate(2024, 2, 15) << 30;
        // Four days before Rango(30) starts on 09/02, so neither list shows it.
        QTest::newRow("día primero, antes del mes") << "05/02/2024" << QDate(2024, 2, 5) << 30;
        // The last second of the day still belongs to 15/02, not the next day.
        QTest::newRow("con hora, un mes") << "2024-02-15 23:59:59" << QDate(2024, 2, 15) << 30;
        // A count of days since 1899-12-30 (45360 is 2024-03-09), its fraction the time.
        QTest::newRow("días contados") << "45360" << ayer << 2;
        // A fraction of .5 is noon of the same day, so the day stays 09/03.
        QTest::newRow("días contados con hora") << "45360.5" << ayer << 2;
        // 45358 is 07/03/2024; a fraction of .99 is late that day and must not round up to the
        // 8th, which would bring it into the range.
        QTest::newRow("días contados, antes del rango") << "45358.99" << QDate(2024, 3, 7) << 2;
        // 45360 minus 23 days: 15/02/2024, inside Rango(30) but outside the printing list's four
        // days.
        QTest::newRow("días contados, un mes") << "45337" << QDate(2024, 2, 15) << 30;
    }
    void fechaEnOtraForma() {
        QFETCH(QString, fecha);
        QFETCH(QDate, dia);
        QFETCH(int, diasAtras);
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        // Two orders under one client series: only p gets the odd date, and otro keeps the
        // program's own date as a control that every case lists.
        const int p = AgregarPedido({.numero = 77});
        const int otro = AgregarPedido({.numero = 78});
        // The text is bound as it stands, so the row holds exactly the shape under test rather
        // than one the program would normalize.
        Marcar(p, QStringLiteral("Fecha = ?"), {fecha});
        const FiltroListaPedidos f = Rango(diasAtras);
        // The status list lists the range; the printing list its last four days.
        const bool enEstado = dia >= f.desde && dia <= f.hasta;
        // The printing list applies the same range and also drops anything older than four days
        // before kHoy.
        const bool enImpresion = enEstado && dia >= kHoy.addDays(-4);
        const auto estado = ListaEstadoPedidos(f);
        const auto impresion = ListaImpresionPedidos(kImprimirPedido, f);
        // When listed, p comes after otro; otherwise otro alone must appear, showing the odd date
        // neither hides the other order nor breaks the query.
        QCOMPARE(Codigos(estado), enEstado ? (QList<qint64>{otro, p}) : QList<qint64>{otro});
        QCOMPARE(Codigos(impresion), enImpresion ? (QList<qint64>{otro, p}) : QList<qint64>{otro});
        // Cell 1 is the day as shown, always dd/MM/yyyy whatever shape was stored; last() is p
        // whenever p was listed.
        if (enEstado) QCOMPARE(CeldasEstado(estado.last())[1], dia.toString(QStringLiteral("dd/MM/yyyy")));
        if (enImpresion) QCOMPARE(CeldasImpresion(impresion.last())[1], dia.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // The cells of the printing list: number, client code or "Varios",
    // totals as plain numbers, the difference flag beyond 30 kg.
    void celdasImpresion() {
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        // Client code, name, RIF and address here reappear as cells 3, 4, 5 and 10 of the printing
        // row.
        const int cliente = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA PEÑA"), .rif = QStringLiteral("J-1"),
                                            .codCli = QStringLiteral("AP01"), .direccion = QStringLiteral("MARACAY")});
        // A sack product of 40 kg per lot: 20 sacks weigh 800 kg, plus the 1000.5 kg bulk line,
        // giving the "1800,5" total cell below.
        const int p = AgregarProducto({.tamanoLote = 40});
        const int g = AgregarProducto();
        const int conCliente = AgregarPedido({.cliente = cliente, .numero = 12, .lineas = {Sacos(p, 20), Granel(g, 1000.5)},
                                              .pesado = true});
        const int sinCliente = AgregarPedido({.numero = 13, .pesado = true});
        // Client code 0 lists as "Varios" with an empty name.
        Marcar(sinCliente, QStringLiteral("Cliente = 0"));
        const int perdido = AgregarPedido({.numero = 14, .pesado = true});
        // A client code no row matches lists the same way as code 0.
        Marcar(perdido, QStringLiteral("Cliente = 99999"));
        // The same number 12 in the local series; it appears only in the local list, with its
        // number shown as "-00000012".
        const int local = AgregarPedido({.numero = 12, .local = true, .pesado = true});
        // Differences: exactly 30 does not flag, 30.5 does, a negative one by its size.
        Marcar(conCliente, QStringLiteral("NoImprimir = 1, Diferencia = 30.5"));
        Marcar(sinCliente, QStringLiteral("NoImprimir = 1, Diferencia = 30"));
        Marcar(perdido, QStringLiteral("NoImprimir = 1, Diferencia = -45"));

        QHash<qint64, QStringList> filas;
        // Today's consolidated list holds the three weighed regular orders; the local one stays
        // out.
        for (const PedidoListado& x : ListaImpresionPedidos(kImprimirConsolidado, Rango(0)))
            filas.insert(x.codigo, CeldasImpresion(x));
        QCOMPARE(filas.size(), 3);
        const QStringList a = filas.value(conCliente);
        QCOMPARE(a.size(), 13);
        // Number padded to eight digits, sacks as a count, kilograms as a plain number with a
        // decimal comma, cell 11 the flag for a difference beyond 30 kg and cell 12 that
        // difference.
        QCOMPARE(a, (QStringList{QString::number(conCliente), QStringLiteral("10/03/2024"), QStringLiteral("00000012"),
                                 QStringLiteral("AP01"), QStringLiteral("AGROPECUARIA PEÑA"), QStringLiteral("J-1"), QString(),
                                 QString(), QStringLiteral("20"), QStringLiteral("1800,5"), QStringLiteral("MARACAY"),
                                 QStringLiteral("1"), QStringLiteral("30,5")}));
        const QStringList b = filas.value(sinCliente);
        QCOMPARE(b[3], QStringLiteral("Varios"));
        QCOMPARE(b[4], QString());
        // A difference of exactly 30 kg leaves the flag at 0 and the difference cell empty, even
        // though NoImprimir is 1.
        QCOMPARE(b[11], QStringLiteral("0"));
        QCOMPARE(b[12], QString());
        const QStringList d = filas.value(perdido);
        QCOMPARE(d[3], QStringLiteral("Varios"));
        QCOMPARE(d[4], QString());
        // For -45 kg the size, not the sign, sets the flag, and the cell keeps the minus sign.
        QCOMPARE(d[11], QStringLiteral("1"));
        QCOMPARE(d[12], QStringLiteral("-45"));

        const auto locales = ListaImpresionPedidos(kImprimirConsolidado, Rango(0, true));
        QCOMPARE(locales.size(), 1);
        // The local series shows its number with a leading minus sign.
        QCOMPARE(CeldasImpresion(locales.first())[2], QStringLiteral("-00000012"));
        QCOMPARE(locales.first().codigo, qint64(local));
    }

    // The search word finds the typed digits anywhere in the number as listed,
    // as a bound value: an apostrophe or a wildcard finds nothing, without error.
    void palabraBuscaNumero_data() {
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<QList<int>>("numeros");
        // The digits 12 occur in 1205, 112 and 12 but not in 7, and the expected order is the
        // list's own.
        QTest::newRow("12") << "12" << QList<int>{1205, 112, 12};
        // The listed form is padded to eight digits, so the padded "00000012" finds only order 12;
        // "00000112" does not contain it.
        QTest::newRow("como se lista") << "00000012" << QList<int>{12};
        QTest::newRow("local con guion") << "-00000012" << QList<int>{12};
        // The word is bound as a value, so quote-laden text is matched as plain characters, finds
        // nothing and raises no SQL error.
        QTest::newRow("apóstrofo") << "' or '1'='1" << QList<int>{};
        // A bare percent sign or underscore is expected to find no order, so neither acts as a
        // wildcard in the search.
        QTest::newRow("comodín") << "%" << QList<int>{};
        QTest::newRow("guion bajo") << "_" << QList<int>{};
    }
    void palabraBuscaNumero() {
        QFETCH(QString, palabra);
        QFETCH(QList<int>, numeros);
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        // Maps each order's code back to the number typed for it, so the result can be compared as
        // order numbers.
        QHash<int, int> porCodigo;
        for (int n : {12, 112, 7, 1205}) porCodigo.insert(AgregarPedido({.numero = n}), n);
        FiltroListaPedidos f = Rango(0);
        f.palabra = palabra;
        QList<int> hallados;
        // The status list must find the same orders, in the same order, for the same word.
        for (const PedidoListado& p : ListaImpresionPedidos(kImprimirPedido, f)) hallados << porCodigo.value(int(p.codigo));
        QCOMPARE(hallados, numeros);
        hallados.clear();
        for (const PedidoListado& p : ListaEstadoPedidos(f)) hallados << porCodigo.value(int(p.codigo));
        QCOMPARE(hallados, numeros);
    }

    void filtroCliente() {
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        const int uno = AgregarCliente();
        const int a = AgregarPedido({.cliente = uno});
        // An order of another client must not pass the client filter.
        AgregarPedido();
        const int b = AgregarPedido({.cliente = uno, .anulado = true});
        FiltroListaPedidos f = Rango(0);
        f.cliente = uno;
        // The annulled order of the client is left out of the printing list but kept in the status
        // list.
        QCOMPARE(Codigos(ListaImpresionPedidos(kImprimirPedido, f)), QList<qint64>{a});
        QCOMPARE(Codigos(ListaEstadoPedidos(f)), (QList<qint64>{b, a}));
    }

    // Totals: "0" for an order without lines while others have lines; both
    // cells empty when no order of the listed range has any line.
    void totalesSinLineas() {
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        // One order with a 500 kg bulk line; the other's lines are deleted below so it has none.
        const int conLineas = AgregarPedido({.lineas = {Granel(AgregarProducto(), 500)}});
        const int vacio = AgregarPedido();
        Ejecutar(Mod(), QStringLiteral("DELETE FROM PedidoClienteDetalle WHERE Pedido = ?"), {vacio});
        auto lista = ListaEstadoPedidos(Rango(0));
        QCOMPARE(lista.size(), 2);
        // Cells 8 and 9 are the sacks and kilograms totals; the order without lines shows "0" in
        // both because another listed order has lines.
        QCOMPARE(CeldasEstado(lista[0]).mid(8, 2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(CeldasEstado(lista[1]).mid(8, 2), (QStringList{QStringLiteral("0"), QStringLiteral("500")}));
        Ejecutar(Mod(), QStringLiteral("DELETE FROM PedidoClienteDetalle WHERE Pedido = ?"), {conLineas});
        lista = ListaEstadoPedidos(Rango(0));
        // With no line left in any listed order, both total cells turn empty for every row rather
        // than "0".
        QCOMPARE(CeldasEstado(lista[0]).mid(8, 2), (QStringList{QString(), QString()}));
        QCOMPARE(CeldasEstado(lista[1]).mid(8, 2), (QStringList{QString(), QString()}));
    }

    void precedenciaEstado_data() {
        QTest::addColumn<bool>("anulado");
        QTest::addColumn<bool>("facturado");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("pesado");
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<QString>("estado");
        // Annulled wins over every other flag; then a local invoiced order is a delivery note, a
        // regular one invoiced; then weighed is "Despachado" however old; only an unweighed order
        // can expire, at five days but not four.
        QTest::newRow("anulado sobre todo") << true << true << true << true << 30 << "Anulado";
        QTest::newRow("nota de entrega") << false << true << true << true << 30 << "Nota Entrega";
        QTest::newRow("facturado") << false << true << false << true << 30 << "Facturado";
        QTest::newRow("despachado vencido") << false << false << false << true << 30 << "Despachado";
        QTest::newRow("vencido") << false << false << false << false << 5 << "Vencido";
        QTest::newRow("cuatro días") << false << false << false << false << 4 << "Activo";
        QTest::newRow("activo local") << false << false << true << false << 0 << "Activo";
    }
    void precedenciaEstado() {
        QFETCH(bool, anulado);
        QFETCH(bool, facturado);
        QFETCH(bool, local);
        QFETCH(bool, pesado);
        QFETCH(int, diasAtras);
        QFETCH(QString, estado);
        // At 23:59 the count of days still goes by date, so four days back stays active however
        // late it is today.
        RelojFijo reloj(QDateTime(kHoy, QTime(23, 59)));
        // EstadoPedido works on flags and a date alone, so this test needs no folder.
        QCOMPARE(EstadoPedido(anulado, facturado, local, pesado, kHoy.addDays(-diasAtras)), estado);
    }

    // The status list holds annulled and expired orders; local ones for
    // anybody who ticks the box; an order without client shows its true status.
    void listaEstado() {
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        // Twenty days old and unweighed: expired, yet still shown by the status list.
        const int vencido = AgregarPedido({.fecha = kHoy.addDays(-20)});
        const int anulado = AgregarPedido({.fecha = kHoy.addDays(-20), .anulado = true});
        const int despachado = AgregarPedido({.pesado = true});
        // Without a client the row still shows its status, "Despachado", with an empty name cell.
        Marcar(despachado, QStringLiteral("Cliente = 0"));
        // A local invoiced order, which appears only when the status list asks for the local
        // series.
        const int nota = AgregarPedido({.local = true, .pesado = true, .facturado = true});
        const auto lista = ListaEstadoPedidos(Rango(30));
        QCOMPARE(Codigos(lista), (QList<qint64>{despachado, anulado, vencido}));
        QCOMPARE(CeldasEstado(lista[0])[3], QStringLiteral("Despachado"));
        QCOMPARE(CeldasEstado(lista[0])[4], QString());
        QCOMPARE(CeldasEstado(lista[1])[3], QStringLiteral("Anulado"));
        QCOMPARE(CeldasEstado(lista[2])[3], QStringLiteral("Vencido"));
        // The status row has 11 cells, against the printing row's 13.
        QCOMPARE(CeldasEstado(lista[0]).size(), 11);
        const auto locales = ListaEstadoPedidos(Rango(30, true));
        QCOMPARE(Codigos(locales), QList<qint64>{nota});
        QCOMPARE(CeldasEstado(locales[0])[3], QStringLiteral("Nota Entrega"));
        // The local order's number cell is the NumeroDocumento text for a local document.
        QCOMPARE(CeldasEstado(locales[0])[2], NumeroDocumento(locales[0].numero, true));
    }

    // Annulling an order with five tickets marks the order and the five
    // tickets and no other; reactivating clears them all.
    void anularReactivarCincoTickets() {
        CarpetaPrueba c;
        MensajesGuionados m;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        const int pedido = AgregarPedido({.pesado = true});
        QVector<int> tickets;
        // Five tickets on the order's first line; all five must follow the order when it is
        // annulled and reactivated.
        for (int i = 0; i < 5; ++i) tickets << AgregarTicket({.pedido = pedido, .pedidoDetalle = LineasDePedido(pedido)[0]});
        const int otroPedido = AgregarPedido({.pesado = true});
        // A ticket of another order, which must be left untouched.
        const int ajeno = AgregarTicket({.pedido = otroPedido});
        // Weighed, not invoiced: the weighed right suffices to annul it, and the reactivate right
        // allows the way back.
        Derechos(false, true, true);

        // Called with the status the window showed, it returns the status the order now has.
        QCOMPARE(Texto(CambioEstadoPedido(pedido, Estado::Despachado)), QStringLiteral("Anulado"));
        QVERIFY(m.mensajes.isEmpty());
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("Anulado"), pedido), 1);
        for (int t : tickets) QCOMPARE(Flag(QStringLiteral("TicketRomana"), QStringLiteral("Anulado"), t), 1);
        QCOMPARE(Flag(QStringLiteral("TicketRomana"), QStringLiteral("Anulado"), ajeno), 0);
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("Anulado"), otroPedido), 0);
        // The order keeps its other flags.
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("Pesado"), pedido), 1);

        // Reactivating returns the status the remaining flags give: weighed, so "Despachado".
        QCOMPARE(Texto(CambioEstadoPedido(pedido, Estado::Anulado)), QStringLiteral("Despachado"));
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("Anulado"), pedido), 0);
        for (int t : tickets) QCOMPARE(Flag(QStringLiteral("TicketRomana"), QStringLiteral("Anulado"), t), 0);
        QVERIFY(m.mensajes.isEmpty());
    }

    // The rights check comes first, on the stored order, for annulment and
    // reactivation alike; an expired order offers no change.
    void derechos_data() {
        QTest::addColumn<bool>("pesado");
        QTest::addColumn<bool>("facturado");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("anulado");
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("dFacturado");
        QTest::addColumn<bool>("dPesado");
        QTest::addColumn<bool>("dReactivar");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("anuladoDespues");
        QTest::addColumn<QString>("resultado");
        // The two refusal messages: one for invoiced orders, one for weighed ones.
        const QString despachado = kNoAnularDespachado, yaPesado = kNoAnularPesado;
        // An active order needs no right to annul.
        QTest::newRow("activo sin derechos") << false << false << false << false << 0 << "Activo" << false << false << false << "" << 1 << "Anulado";
        // Weighed without rights: refused with the weighed message, and nothing is written.
        QTest::newRow("pesado sin derechos") << true << false << false << false << 0 << "Despachado" << false << false << false << yaPesado << 0 << "";
        QTest::newRow("pesado con pesado") << true << false << false << false << 0 << "Despachado" << false << true << false << "" << 1 << "Anulado";
        // The invoiced right also allows annulling an order that is only weighed.
        QTest::newRow("pesado con facturado") << true << false << false << false << 0 << "Despachado" << true << false << false << "" << 1 << "Anulado";
        // An invoiced order needs the invoiced right; with only the weighed right it is refused
        // with the invoiced message.
        QTest::newRow("facturado sin derechos") << true << true << false << false << 0 << "Facturado" << false << false << false << despachado << 0 << "";
        QTest::newRow("facturado con pesado") << true << true << false << false << 0 << "Facturado" << false << true << false << despachado << 0 << "";
        QTest::newRow("facturado con facturado") << true << true << false << false << 0 << "Facturado" << true << false << false << "" << 1 << "Anulado";
        // Expired: even with every right, no change, no message, and the flag stays 0.
        QTest::newRow("vencido") << false << false << false << false << 20 << "Vencido" << true << true << true << "" << 0 << "";
        // Without the reactivate right an annulled order stays annulled, silently, and the call
        // returns "Anulado".
        QTest::newRow("anulado sin reactivar") << false << false << false << true << 0 << "Anulado" << true << true << false << "" << 1 << "Anulado";
        // Reactivating an annulled order dated twenty days back, with no flags left, gives
        // "Activo".
        QTest::newRow("anulado reactivado") << false << false << false << true << 20 << "Anulado" << false << false << true << "" << 0 << "Activo";
        // Reactivating an annulled invoiced order still needs the invoiced right: the weighed and
        // reactivate rights are refused with the invoiced message.
        QTest::newRow("anulado facturado sin derecho") << true << true << false << true << 0 << "Anulado" << false << true << true << despachado << 1 << "";
        // A local invoiced order comes back as a delivery note, a regular one as invoiced.
        QTest::newRow("nota reactivada") << true << true << true << true << 0 << "Anulado" << true << false << true << "" << 0 << "Nota Entrega";
        QTest::newRow("factura reactivada") << true << true << false << true << 0 << "Anulado" << true << false << true << "" << 0 << "Facturado";
        // An annulled order that is only weighed comes back with just the weighed right.
        QTest::newRow("anulado pesado solo pesado") << true << false << false << true << 0 << "Anulado" << false << true << true << "" << 0 << "Despachado";
    }
    void derechos() {
        QFETCH(bool, pesado);
        QFETCH(bool, facturado);
        QFETCH(bool, local);
        QFETCH(bool, anulado);
        QFETCH(int, diasAtras);
        QFETCH(QString, mostrado);
        QFETCH(bool, dFacturado);
        QFETCH(bool, dPesado);
        QFETCH(bool, dReactivar);
        QFETCH(QString, mensaje);
        QFETCH(int, anuladoDespues);
        QFETCH(QString, resultado);
        CarpetaPrueba c;
        MensajesGuionados m;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        const int pedido = AgregarPedido({.fecha = kHoy.addDays(-diasAtras), .local = local, .pesado = pesado,
                                          .facturado = facturado, .anulado = anulado});
        // The ticket starts with the order's annulled flag and must end with it, so order and
        // ticket never disagree.
        const int ticket = AgregarTicket({.pedido = pedido, .anulado = anulado});
        Derechos(dFacturado, dPesado, dReactivar);
        // The shown status is passed, not the stored one; the checks themselves go by the stored
        // order.
        QCOMPARE(Texto(CambioEstadoPedido(pedido, DeTexto(mostrado))), resultado);
        QCOMPARE(m.mensajes, mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
        // The order's flag and its ticket's must match the expected value after the call.
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("Anulado"), pedido), anuladoDespues);
        QCOMPARE(Flag(QStringLiteral("TicketRomana"), QStringLiteral("Anulado"), ticket), anuladoDespues);
    }

    // A failure at the last ticket, or at the order after its tickets, leaves
    // the order and every ticket as they were, with the failure message.
    void fallaDejaTodoIgual_data() {
        QTest::addColumn<bool>("enElPedido");
        QTest::addColumn<bool>("reactivando");
        QTest::newRow("último ticket, anulando") << false << false;
        QTest::newRow("pedido tras los tickets, anulando") << true << false;
        QTest::newRow("último ticket, reactivando") << false << true;
    }
    void fallaDejaTodoIgual() {
        QFETCH(bool, enElPedido);
        QFETCH(bool, reactivando);
        CarpetaPrueba c;
        MensajesGuionados m;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        // When reactivating, the order and its five tickets start annulled and must stay so after
        // the failure.
        const int pedido = AgregarPedido({.pesado = true, .anulado = reactivando});
        QVector<int> tickets;
        for (int i = 0; i < 5; ++i) tickets << AgregarTicket({.pedido = pedido, .anulado = reactivando});
        // Every right is granted, so the only thing stopping the change is the injected failure.
        Derechos(true, true, true);
        if (enElPedido)
            InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("PedidoCliente"), QStringLiteral("UPDATE"));
        else
            InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("TicketRomana"), QStringLiteral("UPDATE"),
                          QStringLiteral("OLD.Código = %1").arg(tickets.last()));
        // A failed change returns no status, just as a refused one does.
        QCOMPARE(Texto(CambioEstadoPedido(pedido, reactivando ? Estado::Anulado : Estado::Despachado)), QString());
        QCOMPARE(m.mensajes.size(), 1);
        // The message is the failure text, a carriage return, then the database error, which
        // carries the injected "Falla de prueba".
        QVERIFY(m.mensajes[0].startsWith(kFallaCambioEstado + QLatin1Char('\r')));
        QVERIFY(m.mensajes[0].contains(QStringLiteral("Falla de prueba")));
        const int antes = reactivando ? 1 : 0;
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("Anulado"), pedido), antes);
        for (int t : tickets) QCOMPARE(Flag(QStringLiteral("TicketRomana"), QStringLiteral("Anulado"), t), antes);
    }

    // Each message of the authorization, in the order of the checks; a
    // refusal writes nothing and keeps the window open.
    void autorizacionMensajes_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("informe");
        QTest::addColumn<QString>("mensaje");
        // The checks run in order: user and password present, then the report text, then the
        // credentials, then the right; each row trips exactly one.
        QTest::newRow("todo vacío") << "" << "" << "" << kFaltaUsuarioClave;
        // A missing password is reported as missing credentials before the report is even checked.
        QTest::newRow("sin clave") << "SUPERVISOR" << "" << "texto" << kFaltaUsuarioClave;
        QTest::newRow("sin informe") << "SUPERVISOR" << "secreta" << "" << kFaltaInforme;
        QTest::newRow("clave errada") << "SUPERVISOR" << "otra" << "texto" << kUsuarioClaveIncorrecto;
        // Quote-laden text in the password or in the name is just a wrong login.
        QTest::newRow("inyección") << "SUPERVISOR" << "' or '1'='1" << "texto" << kUsuarioClaveIncorrecto;
        QTest::newRow("inyección en el nombre") << "' or 1=1 --" << "x" << "texto" << kUsuarioClaveIncorrecto;
        // No right, a disabled account and an account without a rights row all get the same
        // refusal.
        QTest::newRow("sin derecho") << "OPERADOR" << "clave" << "texto" << kNoPuedeAutorizar;
        QTest::newRow("inhabilitado") << "INHABILITADO" << "clave" << "texto" << kNoPuedeAutorizar;
        QTest::newRow("sin fila de derechos") << "NUEVO" << "clave" << "texto" << kNoPuedeAutorizar;
    }
    void autorizacionMensajes() {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, informe);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        MensajesGuionados m;
        AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR"), .contrasena = QStringLiteral("secreta"),
                        .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        AgregarUsuario({.nombre = QStringLiteral("OPERADOR")});
        AgregarUsuario({.nombre = QStringLiteral("INHABILITADO"), .derechos = {QStringLiteral("PuedeAutorizarDiferencia")},
                        .inhabilitado = true});
        AgregarUsuario({.nombre = QStringLiteral("NUEVO"), .conPermisos = false});
        const int pedido = AgregarPedido({.pesado = true});
        Marcar(pedido, QStringLiteral("NoImprimir = 1, Diferencia = 45"));
        // Mode 1 is the one that writes a release; see the mode 2 case below.
        const ResultadoAutorizacion r = AutorizoDiferencia(1, pedido, 45.0, usuario, clave, informe);
        QCOMPARE(m.mensajes, QStringList{mensaje});
        // A refusal keeps the window open, is not ready to print, and leaves the flag set and the
        // justification empty.
        QVERIFY(!r.cerrar);
        QVERIFY(!r.listo);
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("NoImprimir"), pedido), 1);
        QVERIFY(Valor(Mod(), QStringLiteral("SELECT ObservaciónDiferencia FROM PedidoCliente WHERE Código = ?"), {pedido}).isNull());
    }

    // A success clears the flag, keeps the difference and stores the
    // justification (at most 255 characters) and the authorizing user; the
    // password is compared without regard to case.
    void autorizacionExitosa() {
        CarpetaPrueba c;
        MensajesGuionados m;
        // Stored in mixed case and typed in other case; the login still succeeds, so the name is
        // matched regardless of case as well.
        const int supervisor = AgregarUsuario({.nombre = QStringLiteral("Supervisor"), .contrasena = QStringLiteral("Secreta"),
                                               .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        const int pedido = AgregarPedido({.pesado = true});
        const int otro = AgregarPedido({.pesado = true});
        Marcar(pedido, QStringLiteral("NoImprimir = 1, Diferencia = -45.5"));
        Marcar(otro, QStringLiteral("NoImprimir = 1, Diferencia = 50"));
        // 25 characters of text plus 300 x's makes 325; only the first 255 are stored.
        const QString informe = QStringLiteral("Sacos rotos en la carga. ") + QString(300, QLatin1Char('x'));
        const ResultadoAutorizacion r = AutorizoDiferencia(1, pedido, -45.5, QStringLiteral("SUPERVISOR"), QStringLiteral("secreta"), informe);
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(r.cerrar);
        QVERIFY(r.listo);
        QCOMPARE(r.usuario, qint64(supervisor));
        const auto fila = Fila(Mod(), QStringLiteral("SELECT NoImprimir, Diferencia, ObservaciónDiferencia, UsuarioAutorizadorDiferencia "
                                                     "FROM PedidoCliente WHERE Código = ?"), {pedido});
        QCOMPARE(fila->value(0).toInt(), 0);
        // The release keeps the stored difference, sign included.
        QCOMPARE(fila->value(1).toDouble(), -45.5);
        QCOMPARE(fila->value(2).toString(), informe.left(255));
        QCOMPARE(fila->value(3).toInt(), supervisor);
        // An order flagged alongside is left untouched.
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("NoImprimir"), otro), 1);
    }

    // The write happens only while the order is flagged and not annulled; a
    // mode other than 1 closes without writing.
    void autorizacionSoloPedidoMarcado() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const int supervisor = AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR"),
                                               .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        const int yaAutorizado = AgregarPedido({.pesado = true});
        // Not flagged, with a justification already stored: the release must not overwrite either
        // the justification or the authorizing user.
        Marcar(yaAutorizado, QStringLiteral("Diferencia = 45, ObservaciónDiferencia = 'primera', UsuarioAutorizadorDiferencia = 77"));
        const int anulado = AgregarPedido({.pesado = true, .anulado = true});
        Marcar(anulado, QStringLiteral("NoImprimir = 1, Diferencia = 45"));

        ResultadoAutorizacion r = AutorizoDiferencia(1, yaAutorizado, 45.0, QStringLiteral("SUPERVISOR"), QStringLiteral("clave"), QStringLiteral("segunda"));
        QVERIFY(r.cerrar);
        // No longer flagged, so it may print even though nothing was written.
        QVERIFY(r.listo);  // no longer flagged: it may print
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT ObservaciónDiferencia FROM PedidoCliente WHERE Código = ?"), {yaAutorizado}).toString(),
                 QStringLiteral("primera"));
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("UsuarioAutorizadorDiferencia"), yaAutorizado), 77);

        r = AutorizoDiferencia(1, anulado, 45.0, QStringLiteral("SUPERVISOR"), QStringLiteral("clave"), QStringLiteral("texto"));
        QVERIFY(r.cerrar);
        // An annulled order closes the window without a release and stays not ready.
        QVERIFY(!r.listo);
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("NoImprimir"), anulado), 1);

        const int marcado = AgregarPedido({.pesado = true});
        Marcar(marcado, QStringLiteral("NoImprimir = 1, Diferencia = 45"));
        // Mode 2 closes without writing and reports not ready, even for a flagged order.
        r = AutorizoDiferencia(2, marcado, 45.0, QStringLiteral("SUPERVISOR"), QStringLiteral("clave"), QStringLiteral("texto"));
        QVERIFY(r.cerrar);
        QVERIFY(!r.listo);
        QCOMPARE(Flag(QStringLiteral("PedidoCliente"), QStringLiteral("NoImprimir"), marcado), 1);
        QVERIFY(m.mensajes.isEmpty());
        // The supervisor's code is not checked here; this only silences the unused-variable
        // warning.
        Q_UNUSED(supervisor);
    }

    // The release holds only while the order keeps the difference the window
    // showed, compared as stored (not rounded); otherwise nothing is written
    // and, as for any order nothing was released for, it may print only when
    // no longer flagged.
    void autorizacionDiferenciaMostrada_data() {
        QTest::addColumn<int>("noImprimir");
        QTest::addColumn<double>("guardada");
        QTest::addColumn<QVariant>("mostrada");  // invalid: the window showed none
        QTest::addColumn<bool>("liberado");
        QTest::addColumn<bool>("listo");
        // Stored equal to what was shown, so the order is released.
        QTest::newRow("la mostrada") << 1 << 45.5 << QVariant(45.5) << true << true;
        // Weighed again since the window showed it: nothing is written and the order stays
        // flagged.
        QTest::newRow("pesado de nuevo") << 1 << 60.0 << QVariant(45.5) << false << false;
        // A ten-thousandth apart: rounded for display they would match, but the stored value is
        // compared and the release is refused.
        QTest::newRow("una diezmilésima") << 1 << 45.5001 << QVariant(45.5) << false << false;
        // With no difference shown there is nothing to match, so nothing is released.
        QTest::newRow("sin diferencia mostrada") << 1 << 45.5 << QVariant() << false << false;
        // Not flagged: nothing is written, yet the order may print.
        QTest::newRow("pesado de nuevo sin marca") << 0 << 20.0 << QVariant(45.5) << false << true;
    }
    void autorizacionDiferenciaMostrada() {
        QFETCH(int, noImprimir);
        QFETCH(double, guardada);
        QFETCH(QVariant, mostrada);
        QFETCH(bool, liberado);
        QFETCH(bool, listo);
        CarpetaPrueba c;
        MensajesGuionados m;
        AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR"), .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        const int pedido = AgregarPedido({.pesado = true});
        Marcar(pedido, QStringLiteral("NoImprimir = ?, Diferencia = ?"), {noImprimir, guardada});
        // An invalid QVariant in the row stands for a window that showed no difference.
        const std::optional<double> diferencia = mostrada.isValid() ? std::optional<double>(mostrada.toDouble()) : std::nullopt;
        const ResultadoAutorizacion r =
            AutorizoDiferencia(1, pedido, diferencia, QStringLiteral("SUPERVISOR"), QStringLiteral("clave"), QStringLiteral("texto"));
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(r.cerrar);
        QCOMPARE(r.listo, listo);
        const auto fila = Fila(Mod(), QStringLiteral("SELECT NoImprimir, Diferencia, ObservaciónDiferencia FROM PedidoCliente WHERE Código = ?"),
                               {pedido});
        // A release clears the flag and stores the text; otherwise the flag keeps the row's value
        // and the justification stays null.
        QCOMPARE(fila->value(0).toInt(), liberado ? 0 : noImprimir);
        QCOMPARE(fila->value(1).toDouble(), guardada);
        QCOMPARE(fila->isNull(2), !liberado);
        if (liberado) QCOMPARE(fila->value(2).toString(), QStringLiteral("texto"));
    }

    // The right and the release in one write transaction: another station's
    // save (the right taken away, the order weighed again) tried as the
    // release is written waits for it, so the order is released only on the
    // right and the difference it read.
    void autorizacionEnUnaEscritura_data() {
        QTest::addColumn<QString>("escritura");  // %1: the supervisor's code or the order's
        QTest::addColumn<bool>("delUsuario");
        // Each row's other station either removes the supervisor's right or weighs the order
        // again.
        QTest::newRow("derecho quitado") << "UPDATE Usuarios SET PuedeAutorizarDiferencia = 0 WHERE Usuario = %1" << true;
        QTest::newRow("pesado de nuevo") << "UPDATE PedidoCliente SET Diferencia = 60 WHERE Código = %1" << false;
    }
    void autorizacionEnUnaEscritura() {
        QFETCH(QString, escritura);
        QFETCH(bool, delUsuario);
        CarpetaPrueba c;
        MensajesGuionados m;
        const int supervisor = AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR"), .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        const int pedido = AgregarPedido({.pesado = true});
        Marcar(pedido, QStringLiteral("NoImprimir = 1, Diferencia = 45.5"));
        std::optional<ResultadoAutorizacion> r;
        {
            // The other station's write must come back SQLITE_BUSY while the release is being
            // written, so it cannot land between the check and the write; the scope closes it
            // before the row is read.
            EscrituraEntreLecturas otra(Mod(), Sesion.RutaBDModulo, "SET NoImprimir = 0", escritura.arg(delUsuario ? supervisor : pedido).toUtf8());
            r = AutorizoDiferencia(1, pedido, 45.5, QStringLiteral("SUPERVISOR"), QStringLiteral("clave"), QStringLiteral("texto"));
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QVERIFY(m.mensajes.isEmpty());
        // The release went through on the right and the 45.5 kg read; the other station's change
        // did not take the difference to 60.
        QVERIFY(r->listo);
        const auto fila = Fila(Mod(), QStringLiteral("SELECT NoImprimir, Diferencia, ObservaciónDiferencia FROM PedidoCliente WHERE Código = ?"),
                               {pedido});
        QCOMPARE(fila->value(0).toInt(), 0);
        QCOMPARE(fila->value(1).toDouble(), 45.5);
        QCOMPARE(fila->value(2).toString(), QStringLiteral("texto"));
    }
};

// The tests open no windows, so a GUI-less test main suffices.
QTEST_GUILESS_MAIN(PruebaEstadoPedidos)
#include "test_estado_pedidos.moc"
