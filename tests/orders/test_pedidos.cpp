// The order rules and saves without the window.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "orders/OperacionesBuscarPedido.h"
#include "orders/Pedidos.h"
#include "platform/serie/Reloj.h"
#include "support/Apoyo.h"

#include <QTest>
#include <limits>

// Registers FilaPedido as a metatype so lineaSobreElMaximo_data can declare a FilaPedido column
// and fetch it with QFETCH.
Q_DECLARE_METATYPE(FilaPedido)

namespace {

// Orders, their lines and both order counters are read from the module file; clients, products and
// sellers are written to the main file.
QSqlDatabase Mod() { return Conexion(BD::Modulo); }
QSqlDatabase Prin() { return Conexion(BD::Principal); }

// The column name is spliced into the SQL text rather than bound, so pass only the fixed counter
// column names used here, NúmeroPedido or NúmeroPedidoLocal.
qint64 Contador(const char* campo) {
    return Valor(Mod(), QStringLiteral("Select %1 from ConfiguraciónMódulo").arg(QString::fromUtf8(campo))).toLongLong();
}

// Sets the general counter (NúmeroPedido) and the local counter (NúmeroPedidoLocal) in one update.
// Tests call this first so they know which number a save should take next.
void FijoContadores(qint64 general, qint64 local) {
    Ejecutar(Mod(), QStringLiteral("Update ConfiguraciónMódulo set NúmeroPedido=?, NúmeroPedidoLocal=?"), {general, local});
}

// Returns the key Insertar reports for the new client. The seller given here is the one a new
// order for this client is expected to store as Vendedor.
qint64 Cliente(const QString& nombre, const QVariant& vendedor) {
    return Insertar(Prin(), QStringLiteral("Insert into Clientes (Nombre, Vendedor) values (?, ?)"), {nombre, vendedor});
}

// A stored order with two lines; returns its Código.
qint64 PedidoGuardado(qint64 cliente, const QString& fecha, const QString& observacion) {
    // Stores number 40, seller 3, one item and the bulk flag directly in the file, bypassing the
    // save checks. The fecha text is stored as given, so it may carry a time, as in
    // edicionGuardaLaHora.
    const qint64 p = Insertar(Mod(),
                              QStringLiteral("Insert into PedidoCliente (Número, Cliente, Fecha, Observación, Vendedor, "
                                             "CantidadItems, TieneGranel) values (40, ?, ?, ?, 3, 1, 1)"),
                              {cliente, fecha, observacion});
    // A single line: product 5, no sacks, 900 kg. Later tests expect exactly one line and read it
    // back as "900.0".
    Insertar(Mod(), QStringLiteral("Insert into PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal) values (?, 5, 0, 900)"), {p});
    return p;
}

// Lines as the window hands them: product, sacks, kilograms in thousandths, lot size.
FilaPedido Granel(std::int32_t producto, qint64 kilos) { return {producto, 0, kilos * 1000, LoteProducto::DeKilos(1)}; }
// kilos are whole kilograms, scaled to thousandths for the third field (Gramos). For example,
// EnSacos(6, 12, 480) gives {6, 12, 480000, a 40 kg lot}.
FilaPedido EnSacos(std::int32_t producto, std::int32_t sacos, qint64 kilos, qint64 lote = 40) {
    return {producto, sacos, kilos * 1000, LoteProducto::DeKilos(lote)};
}

// 12000 kg of bulk product 5, then 12 sacks of 40 kg (480 kg) of product 6, then a default row
// with no product. creaPedidoGeneral expects only the first two to be stored and counted as items.
const QVector<FilaPedido> kGranelYSacos{Granel(5, 12000), EnSacos(6, 12, 480), FilaPedido{}};

// Fresh files holding the products the lines name and the sellers the
// clients name (a save refuses an order pointing at a record that is gone):
// product 5 sold in bulk, 6 in sacks of 40 kg; sellers 2 and 9.
struct CarpetaConMaestros {
    // As a member, carpeta is built before the constructor body runs, so the inserts below land in
    // the fresh files.
    CarpetaPrueba carpeta;
    CarpetaConMaestros() {
        // Lot size 1 makes product 5 a bulk product, and lot size 40 makes product 6 a sack
        // product, matching Granel and EnSacos.
        Ejecutar(Prin(), QStringLiteral("Insert into Productos (Código, Nombre, TamañoLote) values (5, 'MAIZ', 1), (6, 'ALIMENTO', 40)"));
        Ejecutar(Prin(), QStringLiteral("Insert into Vendedor (Código, Nombre) values (2, 'ANA'), (9, 'LUIS')"));
    }
};

}  // namespace

class PruebaPedidos : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a stored TamañoLote, a sack count, the expected kilograms and the expected
    // bulk flag. The rows pin the rounding of fractional lots: 24.5 counts as 24 and 25.5 as 26,
    // so halves go to the even neighbour. A 0.4 lot rounds to zero, and 0.5 also gives zero
    // kilograms without counting as bulk. A lot of 1, 0 or NULL is bulk.
    void kilosDeSacos_data() {
        QTest::addColumn<QVariant>("lote");  // the stored TamañoLote
        QTest::addColumn<int>("sacos");
        QTest::addColumn<qint64>("kilos");
        QTest::addColumn<bool>("granel");
        QTest::newRow("40") << QVariant(40.0) << 12 << qint64(480) << false;
        QTest::newRow("24.5 cuenta 24") << QVariant(24.5) << 12 << qint64(288) << false;
        QTest::newRow("25.5 cuenta 26") << QVariant(25.5) << 12 << qint64(312) << false;
        QTest::newRow("0.4 da cero") << QVariant(0.4) << 12 << qint64(0) << false;
        QTest::newRow("0.5 no es granel") << QVariant(0.5) << 12 << qint64(0) << false;
        QTest::newRow("cero sacos") << QVariant(40.0) << 0 << qint64(0) << false;
        QTest::newRow("1: granel") << QVariant(1.0) << 0 << qint64(0) << true;
        QTest::newRow("0: granel") << QVariant(0.0) << 0 << qint64(0) << true;
        QTest::newRow("NULL: granel") << QVariant() << 0 << qint64(0) << true;
        // 2147483647 sacks × 40 = 85899345880 kg. The result must come out exact, so the
        // multiplication must be done in 64 bits.
        QTest::newRow("el mayor de 32 bits") << QVariant(40.0) << std::numeric_limits<std::int32_t>::max()
                                             << qint64(40) * std::numeric_limits<std::int32_t>::max() << false;
    }
    // KilosDeSacos returns an optional. value_or(-1) turns an empty result into -1, which matches
    // no expected value in the table, so an empty result fails the row.
    void kilosDeSacos() {
        QFETCH(QVariant, lote);
        QFETCH(int, sacos);
        QFETCH(qint64, kilos);
        QFETCH(bool, granel);
        // DeCampo takes the raw column value, a null QVariant included, so the NULL row exercises
        // the path of a product without a stored lot.
        const LoteProducto l = LoteProducto::DeCampo(lote);
        QCOMPARE(l.Granel(), granel);
        QCOMPARE(KilosDeSacos(l, sacos).value_or(-1), kilos);
    }

    // Each list entry gives the sacks of one row, and -1 stands for a default row with no product.
    // The expected flags show that a product row with 0 sacks sets TieneGranel and one with sacks
    // sets TieneSacos, while rows without a product set neither.
    void banderas_data() {
        QTest::addColumn<QList<int>>("sacos");  // -1: a row without a product
        QTest::addColumn<bool>("granel");
        QTest::addColumn<bool>("conSacos");
        QTest::newRow("solo granel") << QList<int>{0, 0} << true << false;
        QTest::newRow("solo sacos") << QList<int>{3, -1} << false << true;
        QTest::newRow("ambos") << QList<int>{0, 12} << true << true;
        QTest::newRow("sin producto no cuentan") << QList<int>{-1, -1} << false << false;
    }
    void banderas() {
        QFETCH(QList<int>, sacos);
        QFETCH(bool, granel);
        QFETCH(bool, conSacos);
        QVector<FilaPedido> filas;
        // Every product row uses lot 40, so the bulk flag here follows zero sacks, not the lot
        // size.
        for (int s : sacos) filas.push_back(s < 0 ? FilaPedido{} : FilaPedido{1, s, 1000, LoteProducto::DeKilos(40)});
        const BanderasPedido b = CalculoBanderas(filas);
        QCOMPARE(b.TieneGranel, granel);
        QCOMPARE(b.TieneSacos, conSacos);
    }

    // A line against its sacks, lot size and the largest kilograms of a line.
    void revisionDeLineas_data() {
        QTest::addColumn<int>("sacos");
        QTest::addColumn<qint64>("gramos");
        QTest::addColumn<QVariant>("lote");
        QTest::addColumn<QString>("rechazo");  // the start of the refusal; empty: taken
        const QString noCorresponden = QStringLiteral("Los kilos de la fila 2 no corresponden a sus sacos");
        const QString maximo = QStringLiteral("Los kilos de la fila 2 superan el máximo de una línea de pedido");
        QTest::newRow("12 x 40 = 480") << 12 << qint64(480'000) << QVariant(40.0) << QString();
        QTest::newRow("12 x 40 no es 360") << 12 << qint64(360'000) << QVariant(40.0) << noCorresponden;
        QTest::newRow("12 x 40 no es 480,5") << 12 << qint64(480'500) << QVariant(40.0) << noCorresponden;
        QTest::newRow("lote 24,5 cuenta 24") << 12 << qint64(288'000) << QVariant(24.5) << QString();
        QTest::newRow("0 sacos: kilos tecleados") << 0 << qint64(700'000) << QVariant(40.0) << QString();
        QTest::newRow("granel") << 0 << qint64(12'345'000) << QVariant(1.0) << QString();
        QTest::newRow("granel con decimales") << 0 << qint64(400'500) << QVariant(1.0) << QString();
        QTest::newRow("lote desconocido") << 12 << qint64(360'000) << QVariant() << QString();
        QTest::newRow("granel 9.999.999 kg") << 0 << qint64(9'999'999'000) << QVariant(1.0) << QString();
        QTest::newRow("granel 9.999.999,001 kg") << 0 << qint64(9'999'999'001) << QVariant(1.0) << maximo;
        QTest::newRow("granel 10.000.000 kg") << 0 << qint64(10'000'000'000) << QVariant(1.0) << maximo;
        QTest::newRow("249.999 x 40 = 9.999.960") << 249'999 << qint64(9'999'960'000) << QVariant(40.0) << QString();
        QTest::newRow("9.999.999 sacos de 40") << 9'999'999 << qint64(399'999'960'000) << QVariant(40.0) << maximo;
        // 2147483647 sacks of a 9e12 lot must be refused as above the maximum rather than
        // overflow; kilos are 0 here.
        QTest::newRow("sacos del mayor lote")
            << std::numeric_limits<std::int32_t>::max() << qint64(0) << QVariant(9e12) << maximo;
        QTest::newRow("sacos negativos") << -3 << qint64(0) << QVariant(40.0) << QStringLiteral("La fila 2 tiene una cantidad negativa");
        QTest::newRow("kilos negativos") << 0 << qint64(-3000) << QVariant(1.0) << QStringLiteral("La fila 2 tiene una cantidad negativa");
    }
    // Row 1 is always a valid 700 kg bulk line, so each refusal must name row 2, counted from 1.
    // An accepted line must give an empty string; a refusal is matched only on its start, so the
    // text after it may vary.
    void revisionDeLineas() {
        QFETCH(int, sacos);
        QFETCH(qint64, gramos);
        QFETCH(QVariant, lote);
        QFETCH(QString, rechazo);
        const QVector<FilaPedido> filas{Granel(5, 700), {6, sacos, gramos, LoteProducto::DeCampo(lote)}};
        const QString error = RevisoLineasPedido(filas);
        if (rechazo.isEmpty())
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.startsWith(rechazo), qPrintable(error));
    }

    // Sacks produced: sacks on a bulk product, or a sack product without
    // sacks, is refused naming its row and the column to correct; a bulk
    // line in kilograms is taken; a sack line still meets the sack check.
    void sacosProducidos_data() {
        // Unlike RevisoLineasPedido, this check treats a sack line with an unknown lot as bulk and
        // refuses it. It also refuses 0 sacks on a 40 kg product, where typed kilos were accepted
        // before.
        QTest::addColumn<int>("sacos");
        QTest::addColumn<qint64>("gramos");
        QTest::addColumn<QVariant>("lote");
        QTest::addColumn<QString>("rechazo");  // empty: taken
        QTest::addColumn<int>("celda");
        QTest::newRow("12 sacos de 40") << 12 << qint64(480'000) << QVariant(40.0) << QString() << int(CeldaFila::Ninguna);
        QTest::newRow("granel en kilos") << 0 << qint64(5'000) << QVariant(1.0) << QString() << int(CeldaFila::Ninguna);
        QTest::newRow("sacos de un producto a granel")
            << 5 << qint64(5'000) << QVariant(1.0)
            << QStringLiteral("El producto de la fila 1 se vende a granel y no lleva sacos. Por favor deje en 0 los Sacos e indique los "
                              "Kilos producidos.")
            << int(CeldaFila::Sacos);
        QTest::newRow("sacos con lote desconocido") << 3 << qint64(3'000) << QVariant()
                                                    << QStringLiteral("El producto de la fila 1 se vende a granel") << int(CeldaFila::Sacos);
        QTest::newRow("0 sacos de un producto en sacos")
            << 0 << qint64(700'000) << QVariant(40.0)
            << QStringLiteral("La fila 1 no tiene sacos. Por favor indique en Sacos los sacos producidos.") << int(CeldaFila::Sacos);
        QTest::newRow("kilos que no son sus sacos") << 12 << qint64(360'000) << QVariant(40.0)
                                                    << QStringLiteral("Los kilos de la fila 1 no corresponden a sus sacos") << int(CeldaFila::Sacos);
    }
    void sacosProducidos() {
        QFETCH(int, sacos);
        QFETCH(qint64, gramos);
        QFETCH(QVariant, lote);
        QFETCH(QString, rechazo);
        QFETCH(int, celda);
        // The second, default row has no product, and no row in the table may be refused because
        // of it.
        const QVector<FilaPedido> filas{{6, sacos, gramos, LoteProducto::DeCampo(lote)}, {}};
        // fila and donde start at 0 and Ninguna, so the final checks also require that an accepted
        // line leaves both untouched and a refusal sets fila to 1.
        int fila = 0;
        CeldaFila donde = CeldaFila::Ninguna;
        const QString error = RevisoSacosProducidos(filas, &fila, &donde);
        QVERIFY2(rechazo.isEmpty() ? error.isEmpty() : error.startsWith(rechazo), qPrintable(error));
        QCOMPARE(int(donde), celda);
        QCOMPARE(fila, rechazo.isEmpty() ? 0 : 1);
    }

    // The saves refuse a sack line whose kilograms do not match, with nothing written.
    void kilosQueNoCorrespondenNoSeGuardan() {
        CarpetaConMaestros c;
        // The tests read each message the saves would show from m.mensajes, and its title from
        // m.titulos.
        MensajesGuionados m;
        FijoContadores(12, 7);
        const qint64 cliente = Cliente(QStringLiteral("GRANJA"), 9);
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04"), QString());
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        d.Fecha = QDate(2024, 3, 4);
        d.NumeroMostrado = 13;
        d.Filas = {EnSacos(6, 12, 360)};
        QVERIFY(!CreoPedido(d));
        QVERIFY(!GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(m.mensajes.size(), 2);
        for (const QString& t : m.mensajes) QVERIFY(t.startsWith(kFallaPedido + QStringLiteral("\rLos kilos de la fila 1 ")));
        // Only the order stored by PedidoGuardado exists, and the general counter keeps 12, so the
        // refused new order took no number.
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 1);
        QCOMPARE(Contador("NúmeroPedido"), 12);
    }

    // The fixed clock gives ElaboradoEl and the session user gives Usuario. The client "OTRO" with
    // seller 2 is stored first, so GRANJA gets a second key and seller 9 can only have come from
    // the chosen client.
    void creaPedidoGeneral() {
        CarpetaConMaestros c;
        MensajesGuionados m;
        RelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
        Sesion.UsuarioActual = 4;
        FijoContadores(12, 7);
        Cliente(QStringLiteral("OTRO"), 2);
        const qint64 cliente = Cliente(QStringLiteral("GRANJA"), 9);
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        d.Fecha = QDate(2024, 3, 4);
        d.TextoObservacion = QStringLiteral("entregar temprano");
        // LeoNumeroPedido is expected to return the stored counter, 12, so the shown number is 13.
        d.NumeroMostrado = LeoNumeroPedido() + 1;
        d.Filas = kGranelYSacos;
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        QVERIFY(m.mensajes.isEmpty());
        QCOMPARE(creado.Numero, 13);
        const auto p = Fila(Mod(), QStringLiteral("Select * from PedidoCliente Where Código=?"), {creado.CodigoRegistro});
        QVERIFY(p);
        QCOMPARE(p->value("Número").toLongLong(), 13);
        QCOMPARE(p->value("Cliente").toLongLong(), cliente);
        QCOMPARE(p->value("Vendedor").toInt(), 9);
        QCOMPARE(p->value("TieneGranel").toInt(), 1);
        QCOMPARE(p->value("TieneSacos").toInt(), 1);
        // Two items, not three: the default row of kGranelYSacos is neither stored nor counted.
        QCOMPARE(p->value("CantidadItems").toInt(), 2);
        QCOMPARE(p->value("Local").toInt(), 0);
        QCOMPARE(p->value("Usuario").toInt(), 4);
        QCOMPARE(p->value("Fecha").toString(), QStringLiteral("2024-03-04"));
        QCOMPARE(p->value("ElaboradoEl").toString(), QStringLiteral("2024-03-05 09:30:00"));
        QCOMPARE(p->value("Observación").toString(), QStringLiteral("entregar temprano"));
        QCOMPARE(p->value("Facturado").toInt(), 0);
        QCOMPARE(p->value("Anulado").toInt(), 0);
        const auto lineas = Filas(Mod(), QStringLiteral("Select Producto, Cantidad, CantidadDecimal, DetalleVenta from "
                                                        "PedidoClienteDetalle Where Pedido=? Order by Código"),
                                  {creado.CodigoRegistro});
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas[0].value(0).toInt(), 5);
        QCOMPARE(lineas[0].value(1).toInt(), 0);
        // CantidadDecimal holds kilograms: 12,000,000 thousandths are stored as 12000.0.
        QCOMPARE(lineas[0].value(2).toDouble(), 12000.0);
        QCOMPARE(lineas[1].value(1).toInt(), 12);
        QCOMPARE(lineas[1].value(2).toDouble(), 480.0);
        QCOMPARE(Contador("NúmeroPedido"), 13);
        // A general order advances only the general counter; the local one stays at 7.
        QCOMPARE(Contador("NúmeroPedidoLocal"), 7);
    }

    // A local order ignores the shown 13 and takes the local counter plus one, 7 + 1 = 8. With no
    // client it stores Cliente 0 and Vendedor 1, and with no typed remark it stores NULL in
    // Observación. The general counter stays at 12.
    void creaPedidoLocalSinCliente() {
        CarpetaConMaestros c;
        MensajesGuionados m;
        FijoContadores(12, 7);
        Cliente(QStringLiteral("GRANJA"), 9);
        ContenidoPedido d;
        d.Fecha = QDate(2024, 3, 4);
        d.Local = true;
        d.NumeroMostrado = 13;
        d.Filas = {Granel(5, 700)};
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        const auto p = Fila(Mod(), QStringLiteral("Select * from PedidoCliente Where Código=?"), {creado.CodigoRegistro});
        QCOMPARE(p->value("Número").toLongLong(), 8);
        QCOMPARE(p->value("Local").toInt(), 1);
        QCOMPARE(p->value("Cliente").toInt(), 0);
        QCOMPARE(p->value("Vendedor").toInt(), 1);
        QCOMPARE(p->value("TieneGranel").toInt(), 1);
        QCOMPARE(p->value("TieneSacos").toInt(), 0);
        QVERIFY(p->value("Observación").isNull());
        QCOMPARE(Contador("NúmeroPedido"), 12);
        QCOMPARE(Contador("NúmeroPedidoLocal"), 8);
    }

    // General numbers 13 and 14 are taken and the counter reads 14, so the shown 13 cannot be
    // used. The save takes 15, the next general number free, because the local order 15 does not
    // count, and it moves the counter to 15.
    void numeroTomadoMientras() {
        CarpetaConMaestros c;
        MensajesGuionados m;
        FijoContadores(12, 0);
        // Another workstation saved 13 and 14 after this window proposed 13.
        for (int n : {13, 14})
            Insertar(Mod(), QStringLiteral("Insert into PedidoCliente (Número, Local) values (?, 0)"), {n});
        FijoContadores(14, 0);
        // A local order numbered 15 does not occupy a general number.
        Insertar(Mod(), QStringLiteral("Insert into PedidoCliente (Número, Local) values (15, 1)"));
        ContenidoPedido d;
        d.Fecha = QDate(2024, 3, 4);
        d.NumeroMostrado = 13;
        d.Filas = {Granel(5, 700)};
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        QCOMPARE(creado.Numero, 15);
        QCOMPARE(Contador("NúmeroPedido"), 15);
        QCOMPARE(LeoNumeroPedido() + 1, 16);
    }

    // The settings window wrote back an older counter: each series takes
    // the next number no order of it holds (an annulled one included), the
    // counter follows, and the message names the number saved when it is
    // not the general-series number shown.
    void contadorAtrasado_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<qint64>("mostrado");
        QTest::addColumn<qint64>("guardado");
        QTest::addColumn<QString>("mensaje");
        const QString listo = QStringLiteral("Listo. Pedido realizado con éxito.");
        QTest::newRow("general, shown number taken")
            << false << qint64(3) << qint64(5) << listo + QStringLiteral("\rEl número 3 ya estaba tomado: el pedido se guardó con el número 5.");
        QTest::newRow("general, shown number free") << false << qint64(6) << qint64(6) << listo;
        QTest::newRow("local") << true << qint64(3) << qint64(5) << listo;
    }
    void contadorAtrasado() {
        QFETCH(bool, local);
        QFETCH(qint64, mostrado);
        QFETCH(qint64, guardado);
        QFETCH(QString, mensaje);
        CarpetaConMaestros c;
        MensajesGuionados m;
        // Both series get the same taken numbers, so the counter of the series not saved into must
        // stay at 2 in every row.
        for (const int serie : {0, 1}) {
            Insertar(Mod(), QStringLiteral("Insert into PedidoCliente (Número, Local) values (3, ?)"), {serie});
            Insertar(Mod(), QStringLiteral("Insert into PedidoCliente (Número, Local, Anulado) values (4, ?, 1)"), {serie});
        }
        FijoContadores(2, 2);
        ContenidoPedido d;
        d.Fecha = QDate(2024, 3, 4);
        d.Local = local;
        d.NumeroMostrado = mostrado;
        d.Filas = {Granel(5, 700)};
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        QCOMPARE(creado.Numero, guardado);
        QCOMPARE(Contador(local ? "NúmeroPedidoLocal" : "NúmeroPedido"), guardado);
        QCOMPARE(Contador(local ? "NúmeroPedido" : "NúmeroPedidoLocal"), 2);
        // The text is built from the content and the result after the save; the save itself shows
        // nothing, so m.mensajes stays empty.
        QCOMPARE(MensajePedidoCreado(d, creado), mensaje);
        QCOMPARE(m.mensajes, QStringList());
    }

    // The injected failure fires only on a line with sacks. In kGranelYSacos the bulk line is
    // inserted first, then the sack line fails, so no order header, no line and no counter change
    // may remain. Both series are tried against the same failure.
    void fallaEnLineasNoDejaNada() {
        CarpetaConMaestros c;
        MensajesGuionados m;
        FijoContadores(12, 7);
        // InyectarFalla returns a name that QuitarFalla needs to remove the failure after both
        // passes.
        const QString falla = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("PedidoClienteDetalle"),
                                            QStringLiteral("INSERT"), QStringLiteral("NEW.Cantidad > 0"));
        // m.Limpiar empties the captured messages so each pass checks only its own single message.
        for (bool local : {false, true}) {
            m.Limpiar();
            ContenidoPedido d;
            d.Fecha = QDate(2024, 3, 4);
            d.Local = local;
            d.NumeroMostrado = 13;
            d.Filas = kGranelYSacos;
            QVERIFY(!CreoPedido(d));
            QCOMPARE(m.mensajes.size(), 1);
            QVERIFY(m.mensajes[0].startsWith(kFallaPedido + QLatin1Char('\r')));
            QVERIFY(m.mensajes[0].contains(QStringLiteral("Falla de prueba")));
            QCOMPARE(m.titulos[0], QStringLiteral("Halvenda"));
            QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 0);
            QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoClienteDetalle")).toInt(), 0);
            QCOMPARE(Contador("NúmeroPedido"), 12);
            QCOMPARE(Contador("NúmeroPedidoLocal"), 7);
        }
        QuitarFalla(Sesion.RutaBDModulo, falla);
    }

    // A line above the largest kilograms of an order line is refused where
    // it is born, new or edited, and nothing is written; one at the limit is taken.
    void lineaSobreElMaximo_data() {
        QTest::addColumn<FilaPedido>("linea");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("granel 9.999.999 kg") << Granel(5, 9'999'999) << true;
        QTest::newRow("granel 10.000.000 kg") << Granel(5, 10'000'000) << false;
        QTest::newRow("granel 9.999.999,5 kg") << FilaPedido{5, 0, 9'999'999'500, LoteProducto::DeKilos(1)} << false;
        QTest::newRow("9.999.999 sacos de 40 kg") << EnSacos(6, 9'999'999, 399'999'960) << false;
        QTest::newRow("250.000 sacos de 40 kg") << EnSacos(6, 250'000, 10'000'000) << false;
        QTest::newRow("249.999 sacos de 40 kg") << EnSacos(6, 249'999, 9'999'960) << true;
    }
    void lineaSobreElMaximo() {
        QFETCH(FilaPedido, linea);
        QFETCH(bool, aceptada);
        CarpetaConMaestros c;
        MensajesGuionados m;
        FijoContadores(12, 7);
        const qint64 cliente = Cliente(QStringLiteral("GRANJA"), 9);
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04"), QString());
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        d.Fecha = QDate(2024, 3, 4);
        d.NumeroMostrado = 13;
        d.Filas = {Granel(5, 700), linea};
        // The same content must get the same answer from a new save and from editing order p,
        // whose one stored line starts at 900 kg.
        QCOMPARE(CreoPedido(d), aceptada);
        QCOMPARE(GuardoPedidoEditado(static_cast<int>(p), d), aceptada);
        // group_concat runs over an ordered subquery so the kilograms come out in line key order,
        // separated by spaces.
        const auto kilos = [](qint64 pedido) {
            return Valor(Mod(), QStringLiteral("Select group_concat(CantidadDecimal, ' ') from (Select CantidadDecimal from "
                                               "PedidoClienteDetalle Where Pedido=? Order by Código)"), {pedido}).toString();
        };
        if (aceptada) {
            QVERIFY(m.mensajes.isEmpty());
            // After an accepted edit, p holds the 700 kg line and the tested line, printed as
            // SQLite prints a real. For example, Gramos 9,999,960,000 gives "700.0 9999960.0".
            const QString esperados = QStringLiteral("700.0 ") + QString::number(static_cast<double>(linea.Gramos) / 1000.0, 'f', 1);
            QCOMPARE(kilos(p), esperados);
            return;
        }
        // Each of the two refusals names row 2 and the limit "9.999.999". Order p still holds only
        // its old 900 kg line, and the counter stays at 12.
        QCOMPARE(m.mensajes.size(), 2);
        for (const QString& t : m.mensajes)
            QVERIFY2(t.startsWith(kFallaPedido + QStringLiteral("\rLos kilos de la fila 2 ")) && t.contains(QStringLiteral("9.999.999")),
                     qPrintable(t));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 1);
        QCOMPARE(kilos(p), QStringLiteral("900.0"));
        QCOMPARE(Contador("NúmeroPedido"), 12);
    }

    // The edit records the previous client and date in ClienteAnterior and FechaAnterior. It keeps
    // the stored seller 3 and number 40 even though the new client's seller is 8. An empty remark
    // keeps the stored one, and the fixed clock and session user fill ModificadoEl and
    // UsuarioModificado.
    void edicion() {
        CarpetaConMaestros c;
        MensajesGuionados m;
        RelojFijo reloj(QDateTime(QDate(2024, 3, 6), QTime(11, 0, 0)));
        Sesion.UsuarioActual = 2;
        const qint64 antes = Cliente(QStringLiteral("PRIMERO"), 3);
        const qint64 despues = Cliente(QStringLiteral("SEGUNDO"), 8);
        const qint64 p = PedidoGuardado(antes, QStringLiteral("2024-03-04"), QStringLiteral("nota guardada"));
        const qint64 lineaVieja = Valor(Mod(), QStringLiteral("Select Código from PedidoClienteDetalle")).toLongLong();
        ContenidoPedido d;
        d.Cliente = static_cast<int>(despues);
        d.Fecha = QDate(2024, 3, 5);
        d.Filas = kGranelYSacos;
        QVERIFY(GuardoPedidoEditado(static_cast<int>(p), d));
        QVERIFY(m.mensajes.isEmpty());
        const auto r = Fila(Mod(), QStringLiteral("Select * from PedidoCliente Where Código=?"), {p});
        QCOMPARE(r->value("ClienteAnterior").toLongLong(), antes);
        QCOMPARE(r->value("Cliente").toLongLong(), despues);
        QCOMPARE(r->value("FechaAnterior").toString(), QStringLiteral("2024-03-04"));
        QCOMPARE(r->value("Fecha").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(r->value("Observación").toString(), QStringLiteral("nota guardada"));
        QCOMPARE(r->value("Vendedor").toInt(), 3);
        QCOMPARE(r->value("Número").toInt(), 40);
        QCOMPARE(r->value("CantidadItems").toInt(), 2);
        QCOMPARE(r->value("TieneSacos").toInt(), 1);
        QCOMPARE(r->value("ModificadoEl").toString(), QStringLiteral("2024-03-06 11:00:00"));
        QCOMPARE(r->value("UsuarioModificado").toInt(), 2);
        const auto lineas = Filas(Mod(), QStringLiteral("Select Código from PedidoClienteDetalle Where Pedido=?"), {p});
        QCOMPARE(lineas.size(), 2);
        // Every stored line has a new key, so an edit deletes the old lines and inserts the rows
        // again rather than updating them in place.
        for (const auto& l : lineas) QVERIFY(l.value(0).toLongLong() != lineaVieja);
        // A typed remark replaces the stored one.
        d.TextoObservacion = QStringLiteral("nueva");
        QVERIFY(GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select Observación from PedidoCliente Where Código=?"), {p}).toString(),
                 QStringLiteral("nueva"));
    }

    // Each row names a state that blocks editing: a scale ticket pointing at one line or at the
    // whole order, weighed bulk or sacks, invoiced, annulled, or the order deleted. The last five
    // are SQL run as written.
    void edicionRechazada_data() {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("ticket de una línea") << "ticket línea";
        QTest::newRow("ticket del pedido") << "ticket pedido";
        QTest::newRow("pesado granel") << "Update PedidoCliente set PesadoGranel=1";
        QTest::newRow("pesado sacos") << "Update PedidoCliente set PesadoSacos=1";
        QTest::newRow("facturado") << "Update PedidoCliente set Facturado=1";
        QTest::newRow("anulado") << "Update PedidoCliente set Anulado=1";
        QTest::newRow("ya no existe") << "Delete from PedidoCliente";
    }
    void edicionRechazada() {
        QFETCH(QString, cambio);
        CarpetaConMaestros c;
        MensajesGuionados m;
        const qint64 cliente = Cliente(QStringLiteral("PRIMERO"), 3);
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04"), QString());
        const qint64 linea = Valor(Mod(), QStringLiteral("Select Código from PedidoClienteDetalle")).toLongLong();
        if (cambio == QStringLiteral("ticket línea"))
            Insertar(Mod(), QStringLiteral("Insert into TicketRomana (Pedido, PedidoDetalle) values (0, ?)"), {linea});
        else if (cambio == QLatin1String("ticket pedido"))
            Insertar(Mod(), QStringLiteral("Insert into TicketRomana (Pedido, PedidoDetalle) values (?, 0)"), {p});
        else
            Ejecutar(Mod(), cambio);
        ContenidoPedido d;
        d.Cliente = 0;
        d.Fecha = QDate(2024, 3, 5);
        d.Filas = kGranelYSacos;
        // The edit is refused with one message; the old line keeps its key and is still the only
        // line. The client check is skipped for the deleted order, which has no row to read.
        QVERIFY(!GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].startsWith(kFallaPedido + QLatin1Char('\r')));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoClienteDetalle Where Código=?"), {linea}).toInt(), 1);
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoClienteDetalle")).toInt(), 1);
        if (cambio != QLatin1String("Delete from PedidoCliente"))
            QCOMPARE(Valor(Mod(), QStringLiteral("Select Cliente from PedidoCliente")).toLongLong(), cliente);
    }

    // An order the window read and another station closed meanwhile: the
    // refusal names it by its number (the window offers to close), nothing
    // is told here and nothing is written.
    void edicionDeUnPedidoCerrado_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("cierre");
        QTest::newRow("anulado") << "Update PedidoCliente set Anulado=1" << "anulado";
        QTest::newRow("facturado") << "Update PedidoCliente set Facturado=1" << "facturado";
        QTest::newRow("pesado") << "Update PedidoCliente set PesadoSacos=1" << "pesado";
    }
    void edicionDeUnPedidoCerrado() {
        QFETCH(QString, cambio);
        QFETCH(QString, cierre);
        CarpetaConMaestros c;
        MensajesGuionados m;
        const qint64 cliente = Cliente(QStringLiteral("PRIMERO"), 3);
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04"), QString());
        // The read done when the window opens the order is kept in e.leido and passed as d.Leido.
        // With it, a later closure throws PedidoCerrado instead of showing a message as in
        // edicionRechazada.
        const PreparacionEdicion e = PreparoEdicion(1, p);
        QCOMPARE(e.error, QString());
        Ejecutar(Mod(), cambio);
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        d.Fecha = QDate(2024, 3, 5);
        d.Filas = e.leido.Lineas;
        d.Leido = e.leido;
        QString texto;
        // If no PedidoCerrado is thrown, texto stays empty and the comparison below fails.
        try {
            GuardoPedidoEditado(static_cast<int>(p), d);
        } catch (const PedidoCerrado& x) {
            texto = x.Descripcion();
        }
        // The number is shown padded to eight digits (40 becomes 00000040), followed by the
        // closing word of each row. The stored date keeps its old day, so nothing was written.
        QCOMPARE(texto, QStringLiteral("El pedido 00000040 fue %1 desde otra estación. No se guardó nada.").arg(cierre));
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Valor(Mod(), QStringLiteral("Select Fecha from PedidoCliente")).toString(), QStringLiteral("2024-03-04"));
    }

    // The remark of an edited order: a changed one is stored, an emptied box keeps the stored one.
    void edicionObservacion_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("queda");
        QTest::newRow("vaciada") << "" << "nota guardada";
        QTest::newRow("cambiada") << "otra nota" << "otra nota";
        QTest::newRow("igual") << "nota guardada" << "nota guardada";
    }
    void edicionObservacion() {
        QFETCH(QString, caja);
        QFETCH(QString, queda);
        CarpetaConMaestros c;
        MensajesGuionados m;
        const qint64 cliente = Cliente(QStringLiteral("PRIMERO"), 3);
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04"), QStringLiteral("nota guardada"));
        const PreparacionEdicion e = PreparoEdicion(1, p);
        QCOMPARE(e.error, QString());
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        // e.fecha is the day as prepared for the window, so this save keeps the stored day.
        d.Fecha = e.fecha;
        d.TextoObservacion = caja;
        d.Filas = e.leido.Lineas;
        d.Leido = e.leido;
        QVERIFY(GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Valor(Mod(), QStringLiteral("Select Observación from PedidoCliente Where Código=?"), {p}).toString(), queda);
    }

    // A save that keeps the day keeps the stored date as it is, its time too.
    void edicionGuardaLaHora() {
        CarpetaConMaestros c;
        MensajesGuionados m;
        const qint64 cliente = Cliente(QStringLiteral("PRIMERO"), 3);
        // The stored date carries a time of day, 08:30:00, which a day-only QDate cannot hold.
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04 08:30:00"), QStringLiteral("nota"));
        const PreparacionEdicion e = PreparoEdicion(1, p);
        QCOMPARE(e.error, QString());
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        d.Fecha = e.fecha;
        d.TextoObservacion = QStringLiteral("otra nota");
        d.Filas = e.leido.Lineas;
        d.Leido = e.leido;
        QVERIFY(GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(m.mensajes, QStringList());
        const auto r = Fila(Mod(), QStringLiteral("Select Fecha, FechaAnterior, Observación from PedidoCliente Where Código=?"), {p});
        // Fecha keeps its full text, time included, and FechaAnterior receives the same text,
        // while the remark still changes.
        QCOMPARE(r->value(0).toString(), QStringLiteral("2024-03-04 08:30:00"));
        QCOMPARE(r->value(1).toString(), QStringLiteral("2024-03-04 08:30:00"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("otra nota"));
    }
};

// QTEST_GUILESS_MAIN runs each private slot under a QCoreApplication, feeding it the rows of its
// _data slot. The .moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(PruebaPedidos)
#include "test_pedidos.moc"
