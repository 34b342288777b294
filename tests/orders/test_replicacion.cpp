// Order replication without widgets: the copy, the counters, the annulment,
// the refusals of an order that changed since it was listed, and rollback.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "orders/ListaPedidos.h"
#include "orders/Replicacion.h"
#include "platform/serie/Reloj.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QSqlRecord>
#include <QTest>

namespace {

// Orders, their lines, tickets and counters are all read from the module file.
QSqlDatabase M() { return Conexion(BD::Modulo); }

// Table and column names are double-quoted because they hold accented letters; campo is spliced,
// not bound.
qint64 Contador(const char* campo) {
    return Valor(M(), QStringLiteral("SELECT \"%1\" FROM \"ConfiguraciónMódulo\"").arg(QString::fromUtf8(campo))).toLongLong();
}

// tabla is spliced into the SQL, so pass only the fixed table names.
int Cuenta(const QString& tabla) { return Valor(M(), QStringLiteral("SELECT count(*) FROM ") + tabla).toInt(); }

// The result of Fila is dereferenced, so call this only for an order that exists.
QSqlRecord Pedido(qint64 codigo) {
    return *Fila(M(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {codigo});
}

// The lines of an order without their keys and order link.
QList<QStringList> Lineas(qint64 pedido) {
    QList<QStringList> r;
    for (const QSqlRecord& l :
         Filas(M(), QStringLiteral("SELECT * FROM PedidoClienteDetalle WHERE Pedido = ? ORDER BY Código"), {pedido})) {
        QStringList f;
        for (int i = 0; i < l.count(); ++i)
            if (l.fieldName(i) != QStringLiteral("Código") && l.fieldName(i) != QLatin1String("Pedido"))
                f << l.fieldName(i) + QLatin1Char('=') + l.value(i).toString();
        r << f;
    }
    return r;
}

// The lines of an order as stored (SQLite's quote() of every column), without
// their keys and order link.
QStringList Citadas(qint64 pedido) {
    // The column names come from any one line in the table, so at least one line must exist before
    // calling this.
    const QSqlRecord r = *Fila(M(), QStringLiteral("SELECT * FROM PedidoClienteDetalle LIMIT 1"));
    QStringList columnas;
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i) != QStringLiteral("Código") && r.fieldName(i) != QLatin1String("Pedido"))
            columnas << QStringLiteral("'%1=' || quote(\"%1\")").arg(r.fieldName(i));
    QStringList lineas;
    for (const QSqlRecord& l : Filas(M(), QStringLiteral("SELECT %1 FROM PedidoClienteDetalle WHERE Pedido = ? ORDER BY Código")
                                              .arg(columnas.join(QStringLiteral(" || ',' || "))),
                                     {pedido}))
        lineas << l.value(0).toString();
    return lineas;
}

// The order as the replication picker lists it today, in its series.
PedidoElegible Listado(qint64 codigo) {
    for (const bool local : {false, true}) {
        FiltroBuscarPedido f;
        f.funcion = 8;
        f.desde = f.hasta = Hoy();
        f.local = local;
        QVector<PedidoElegible> listados;
        ListoPedidos(f, &listados);
        for (const PedidoElegible& p : listados)
            if (p.codigo == codigo) return p;
    }
    // qFatal ends the whole process, so an unlisted order stops every remaining test, not just
    // this one.
    qFatal("the order is not listed");
}

}  // namespace

class PruebaReplicacion : public QObject {
    Q_OBJECT
private slots:
    // With both flags true the copy goes into the local series and the source is annulled. The
    // source is given a remark, NoImprimir, Diferencia, a driver, an initial weight and a waybill
    // so the field-by-field check below covers them.
    void copiaLocalYAnula() {
        CarpetaPrueba c;
        const int saco = AgregarProducto({.tamanoLote = 40});
        const int origen = AgregarPedido({.numero = 40, .lineas = {Sacos(saco, 12), Granel(AgregarProducto(), 1500.5)},
                                          .autorizado = true, .chofer = AgregarChofer(), .pesoInicial = 9000,
                                          .guia = QStringLiteral("G-1")});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET Observación = 'NOTA', NoImprimir = 1, Diferencia = 3 WHERE Código = ?"),
                 {origen});
        const qint64 general = Contador("NúmeroPedido");
        const qint64 local = Contador("NúmeroPedidoLocal");
        // The snapshot is taken before replication because the source is annulled afterwards, and
        // comparing with it later would differ in Anulado.
        const QSqlRecord antes = Pedido(origen);

        const qint64 copia = ReplicarPedido(Listado(origen), true, true);

        QVERIFY(copia != origen);
        // The copy takes the local counter plus one and moves that counter, while the general
        // counter is untouched.
        QCOMPARE(Contador("NúmeroPedidoLocal"), local + 1);
        QCOMPARE(Contador("NúmeroPedido"), general);
        const QSqlRecord nuevo = Pedido(copia);
        QCOMPARE(nuevo.value("Número").toLongLong(), local + 1);
        QCOMPARE(nuevo.value("Local").toInt(), 1);
        // Every other field comes from the source as it was.
        for (int i = 0; i < antes.count(); ++i) {
            const QString campo = antes.fieldName(i);
            if (campo == QStringLiteral("Código") || campo == QStringLiteral("Número") || campo == QLatin1String("Local")) continue;
            QVERIFY2(nuevo.value(campo) == antes.value(campo), qPrintable(campo));
        }
        QCOMPARE(Lineas(copia), Lineas(origen));
        QCOMPARE(Lineas(copia).size(), 2);
        // The source keeps its number 40 and is only marked annulled.
        QCOMPARE(Pedido(origen).value("Anulado").toInt(), 1);
        QCOMPARE(Pedido(origen).value("Número").toInt(), 40);
    }

    // A local source copied with both flags false gives a general copy with the general counter
    // plus one, and the source is left active.
    void copiaGeneralSinAnular() {
        CarpetaPrueba c;
        const int origen = AgregarPedido({.local = true});
        const qint64 general = Contador("NúmeroPedido");
        const qint64 local = Contador("NúmeroPedidoLocal");
        const qint64 copia = ReplicarPedido(Listado(origen), false, false);
        QCOMPARE(Contador("NúmeroPedido"), general + 1);
        QCOMPARE(Contador("NúmeroPedidoLocal"), local);
        QCOMPARE(Pedido(copia).value("Local").toInt(), 0);
        QCOMPARE(Pedido(copia).value("Número").toLongLong(), general + 1);
        QCOMPARE(Pedido(origen).value("Anulado").toInt(), 0);
        // The source stays replicable.
        ReplicarPedido(Listado(origen), false, false);
        QCOMPARE(Contador("NúmeroPedido"), general + 2);
    }

    // The settings window wrote back an older counter: the copy takes the
    // next number no order of its series holds, and the counter follows it.
    void contadorAtrasadoTomaNumeroLibre_data() {
        QTest::addColumn<bool>("local");
        QTest::newRow("general") << false;
        QTest::newRow("local") << true;
    }
    void contadorAtrasadoTomaNumeroLibre() {
        QFETCH(bool, local);
        CarpetaPrueba c;
        const char* campo = local ? "NúmeroPedidoLocal" : "NúmeroPedido";
        for (int n : {5, 6, 8}) AgregarPedido({.numero = n, .local = local, .anulado = n == 6});
        const int origen = AgregarPedido({.numero = 30, .local = !local});
        Ejecutar(M(), QStringLiteral("UPDATE ConfiguraciónMódulo SET %1 = 4").arg(QString::fromUtf8(campo)));
        for (const qint64 esperado : {7, 9}) {
            const qint64 copia = ReplicarPedido(Listado(origen), local, false);
            QCOMPARE(Pedido(copia).value("Número").toLongLong(), esperado);
            QCOMPARE(Pedido(copia).value("Local").toBool(), local);
            QCOMPARE(Contador(campo), esperado);
        }
        // No two active orders share a series and a number after the copies.
        QCOMPARE(Valor(M(), QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM PedidoCliente WHERE Anulado = 0 "
                                           "GROUP BY Local, Número HAVING count(*) > 1)"))
                     .toInt(),
                 0);
    }

    // Two active orders of one series cannot share a number; an annulled
    // one, or one of the other series, can.
    void unNumeroActivoPorSerie() {
        CarpetaPrueba c;
        AgregarPedido({.numero = 12});
        AgregarPedido({.numero = 12, .local = true});
        AgregarPedido({.numero = 12, .anulado = true});
        bool rechazado = false;
        try {
            Insertar(M(), QStringLiteral("INSERT INTO PedidoCliente (Número, Local) VALUES (12, 0)"));
        } catch (const ErrorBD&) {
            rechazado = true;
        }
        QVERIFY(rechazado);
    }

    // A source with no lines is still copied, giving two orders and a copy with no lines.
    void pedidoSinLineas() {
        CarpetaPrueba c;
        const int origen = AgregarPedido();
        Ejecutar(M(), QStringLiteral("DELETE FROM PedidoClienteDetalle WHERE Pedido = ?"), {origen});
        const qint64 copia = ReplicarPedido(Listado(origen), true, true);
        QVERIFY(Lineas(copia).isEmpty());
        QCOMPARE(Cuenta(QStringLiteral("PedidoCliente")), 2);
    }

    // Columns added to both tables after creation come along in the copy, so the copy takes its
    // columns from the tables as they are.
    void camposAgregadosVienenEnLaCopia() {
        CarpetaPrueba c;
        Ejecutar(M(), QStringLiteral("ALTER TABLE PedidoCliente ADD COLUMN CampoNuevo TEXT"));
        Ejecutar(M(), QStringLiteral("ALTER TABLE PedidoClienteDetalle ADD COLUMN OtroCampo INTEGER"));
        const int origen = AgregarPedido();
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET CampoNuevo = 'X' WHERE Código = ?"), {origen});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoClienteDetalle SET OtroCampo = 7 WHERE Pedido = ?"), {origen});
        const qint64 copia = ReplicarPedido(Listado(origen), true, false);
        QCOMPARE(Pedido(copia).value("CampoNuevo").toString(), QStringLiteral("X"));
        QCOMPARE(Valor(M(), QStringLiteral("SELECT OtroCampo FROM PedidoClienteDetalle WHERE Pedido = ?"), {copia}).toInt(), 7);
    }

    // An order that changed since it was listed is refused and nothing is written.
    void rechazaPedidoCambiado_data() {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("anulado") << "UPDATE PedidoCliente SET Anulado = 1 WHERE Código = ?";
        QTest::newRow("granel pesado") << "UPDATE PedidoCliente SET PesadoGranel = 1 WHERE Código = ?";
        QTest::newRow("sacos pesados") << "UPDATE PedidoCliente SET PesadoSacos = 1 WHERE Código = ?";
        QTest::newRow("pesado") << "UPDATE PedidoCliente SET Pesado = 1 WHERE Código = ?";
        QTest::newRow("facturado") << "UPDATE PedidoCliente SET Facturado = 1 WHERE Código = ?";
        QTest::newRow("con ticket") << "INSERT INTO TicketRomana (Pedido, Número) VALUES (?, 1)";
        QTest::newRow("borrado") << "DELETE FROM PedidoCliente WHERE Código = ?";
        // A copied line is an order line born again: within 9.999.999 kg.
        QTest::newRow("línea de 10.000.000 kg")
            << "INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal) VALUES (?, 1, 0, 10000000)";
        QTest::newRow("9.999.999 sacos de 40 kg")
            << "INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal) VALUES (?, 1, 9999999, 399999960)";
    }
    void rechazaPedidoCambiado() {
        QFETCH(QString, cambio);
        CarpetaPrueba c;
        const int origen = AgregarPedido({.autorizado = true});
        const PedidoElegible listado = Listado(origen);
        Ejecutar(M(), cambio, {origen});
        // The baselines are read after the change, so a line inserted by the change counts in
        // them; only the refused copy must leave them unchanged.
        const qint64 general = Contador("NúmeroPedido");
        const qint64 local = Contador("NúmeroPedidoLocal");
        const int pedidos = Cuenta(QStringLiteral("PedidoCliente"));
        const int lineas = Cuenta(QStringLiteral("PedidoClienteDetalle"));
        // The refusal must reach the caller as ErrorBD.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ReplicarPedido(listado, true, true));
        QCOMPARE(Contador("NúmeroPedido"), general);
        QCOMPARE(Contador("NúmeroPedidoLocal"), local);
        QCOMPARE(Cuenta(QStringLiteral("PedidoCliente")), pedidos);
        QCOMPARE(Cuenta(QStringLiteral("PedidoClienteDetalle")), lineas);
    }

    // A line copies unchanged whatever its product's lot size is now: 12
    // sacks of 20 kg stay 240 kg, byte for byte, after the product became 25 kg a sack.
    void loteCambiadoCopiaLasLineas() {
        CarpetaPrueba c;
        const int saco = AgregarProducto({.tamanoLote = 20});
        const int origen = AgregarPedido({.numero = 40, .lineas = {Sacos(saco, 12), Granel(AgregarProducto(), 1500.5)}});
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Productos SET TamañoLote = 25")});
        const qint64 copia = ReplicarPedido(Listado(origen), true, true);
        QCOMPARE(Citadas(copia), Citadas(origen));
        QCOMPARE(Citadas(copia).size(), 2);
        QVERIFY2(Citadas(copia)[0].contains(QStringLiteral("Cantidad=12")), qPrintable(Citadas(copia)[0]));
    }

    // Every copied line holds its product, sacks and kilograms: a NULL is
    // refused naming the order, and nothing is written.
    void rechazaLineasQueNoCorresponden_data() {
        // Every row leaves principal empty, so only the module statement runs. Its %1 becomes the
        // order key.
        QTest::addColumn<QString>("principal");  // run on the main file
        QTest::addColumn<QString>("modulo");     // run on the module file (%1: the order)
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sacos NULL") << "" << "UPDATE PedidoClienteDetalle SET Cantidad = NULL WHERE Pedido = %1"
                                    << "La línea 1 del pedido 00000040 no tiene producto, sacos o kilos válidos";
        QTest::newRow("kilos NULL") << "" << "UPDATE PedidoClienteDetalle SET CantidadDecimal = NULL WHERE Pedido = %1"
                                    << "La línea 1 del pedido 00000040 no tiene producto, sacos o kilos válidos";
        QTest::newRow("producto NULL") << "" << "UPDATE PedidoClienteDetalle SET Producto = NULL WHERE Pedido = %1"
                                       << "La línea 1 del pedido 00000040 no tiene producto, sacos o kilos válidos";
    }
    void rechazaLineasQueNoCorresponden() {
        QFETCH(QString, principal);
        QFETCH(QString, modulo);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        const int saco = AgregarProducto({.tamanoLote = 40});
        const int origen = AgregarPedido({.numero = 40, .lineas = {Sacos(saco, 12)}});
        if (!principal.isEmpty()) OtraEstacion(Sesion.RutaBDPrincipal, {principal});
        if (!modulo.isEmpty()) OtraEstacion(Sesion.RutaBDModulo, {modulo.arg(origen)});
        const qint64 local = Contador("NúmeroPedidoLocal");
        const int pedidos = Cuenta(QStringLiteral("PedidoCliente"));
        // QFAIL is reached only if the copy was not refused.
        try {
            ReplicarPedido(Listado(origen), true, true);
            QFAIL("the copy must be refused");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Descripcion().startsWith(mensaje), qPrintable(e.Descripcion()));
        }
        // The local counter, the order count and the active source are checked so the refusal is
        // shown to have written nothing.
        QCOMPARE(Contador("NúmeroPedidoLocal"), local);
        QCOMPARE(Cuenta(QStringLiteral("PedidoCliente")), pedidos);
        QCOMPARE(Pedido(origen).value(QStringLiteral("Anulado")).toInt(), 0);
    }

    // A failure at any step leaves the counter, the source and the lines as they were.
    void fallaDejaTodoComoEstaba_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::newRow("cabecera") << "PedidoCliente" << "INSERT";
        QTest::newRow("segunda línea") << "PedidoClienteDetalle" << "INSERT";
        QTest::newRow("anulación") << "PedidoCliente" << "UPDATE";
    }
    void fallaDejaTodoComoEstaba() {
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        CarpetaPrueba c;
        const int origen = AgregarPedido({.lineas = {Granel(AgregarProducto(), 100), Granel(AgregarProducto(), 200)}});
        const qint64 local = Contador("NúmeroPedidoLocal");
        const int pedidos = Cuenta(QStringLiteral("PedidoCliente"));
        const int lineas = Cuenta(QStringLiteral("PedidoClienteDetalle"));
        // The second line copied fails: the first was already written.
        const QString condicion = tabla == QLatin1String("PedidoClienteDetalle")
                                      ? QStringLiteral("(SELECT count(*) FROM PedidoClienteDetalle) >= %1").arg(lineas + 1)
                                      : QStringLiteral("1");
        InyectarFalla(Sesion.RutaBDModulo, tabla, evento, condicion);
        try {
            ReplicarPedido(Listado(origen), true, true);
            QFAIL("the failure must reach the caller");
        } catch (const ErrorBD& e) {
            QVERIFY(e.Descripcion().contains(QStringLiteral("Falla de prueba")));
        }
        // After the failure the counter, the order and line counts, and the source's active state
        // must all be back as they were before the copy began.
        QCOMPARE(Contador("NúmeroPedidoLocal"), local);
        QCOMPARE(Cuenta(QStringLiteral("PedidoCliente")), pedidos);
        QCOMPARE(Cuenta(QStringLiteral("PedidoClienteDetalle")), lineas);
        QCOMPARE(Pedido(origen).value("Anulado").toInt(), 0);
    }
};

// QTEST_GUILESS_MAIN runs each private slot under a QCoreApplication, and the .moc include is
// needed for the Q_OBJECT class in this file.
QTEST_GUILESS_MAIN(PruebaReplicacion)
#include "test_replicacion.moc"
