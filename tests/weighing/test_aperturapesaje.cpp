// What the dispatch weighing of an order is filled with, read without the
// window: refusals, rows of both sides (bulk and sacks), totals, expected weight and the count
// of sack lines weighed before.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/numeros/Numeros.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"
#include "weighing/AperturaPesaje.h"
#include "weighing/Pesaje.h"

#include <QTest>
#include <memory>
#include <optional>

namespace {

// The module file's connection, where the orders and their lines are read and changed; every
// helper and test here goes through it.
QSqlDatabase M() { return Conexion(BD::Modulo); }

// Writes one column of an order straight to the file, outside the program, to put the order in the
// state a test needs. The column name is spliced into the SQL text, so it must be a column of
// PedidoCliente; only the value is bound.
void Fijo(int pedido, const QString& campo, const QVariant& valor) {
    Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET %1 = ? WHERE Código = ?").arg(campo), {valor, pedido});
}

// Builds the grid row the window would hold for the order. Only its number (Número and Local
// through NumeroDocumento) comes from the file; the date and client text are fixed. The order must
// still exist when this is called, which is why rechazos builds the row before it deletes the
// order.
FilaPedidoPesaje FilaDe(int pedido) {
    const auto o = *Fila(M(), QStringLiteral("SELECT Número, Local FROM PedidoCliente WHERE Código = ?"), {pedido});
    return {pedido, QStringLiteral("15/03/2024"), NumeroDocumento(o.value(0).toLongLong(), o.value(1).toBool()),
            QStringLiteral("CLIENTE"), QString()};
}

}  // namespace

// Each test gets a fresh test folder and a clock fixed at 15 March 2024 11:00, made in init and
// dropped in cleanup in the reverse order.
class PruebaAperturaPesaje : public QObject {
    Q_OBJECT
    std::unique_ptr<CarpetaPrueba> carpeta;
    std::unique_ptr<RelojFijo> reloj;

    // Seeds an order already authorized for loading. Each call creates a new driver and a vehicle
    // with plate A12BC, and peso becomes the order's initial weight. numero 0 lets the seed take
    // the next number; local true gives a local order, whose number shows with a minus sign (see
    // sacos).
    int Autorizado(const QVector<LineaPedido>& lineas, double peso, bool local = false, int numero = 0) {
        return AgregarPedido({.numero = numero, .local = local, .lineas = lineas, .autorizado = true,
                              .chofer = AgregarChofer(QStringLiteral("PEDRO PÉREZ"), QStringLiteral("V-555")),
                              .vehiculo = AgregarVehiculo({.placas = QStringLiteral("A12BC")}), .pesoInicial = peso});
    }

private slots:
    void init() {
        carpeta = std::make_unique<CarpetaPrueba>();
        reloj = std::make_unique<RelojFijo>(QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
    }
    void cleanup() {
        reloj.reset();
        carpeta.reset();
    }

    // Each row names the side opened (granel true for bulk), the change made after the grid row
    // was taken, and the refusal expected. campo is a column set to valor, the word borrado to
    // delete the order, or, when it holds a comma, a whole SET clause run as it is.
    void rechazos_data() {
        QTest::addColumn<bool>("granel");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QVariant>("valor");
        const QString no = QStringLiteral("Este pedido no podrá registrarse el pesaje..");
        const QString falta =
            QStringLiteral("No se encontraron el chofer, el vehículo o el cliente del pedido. Por favor verifique.");
        // Facturado, Anulado and Pesado close the order whichever side is opened; PesadoGranel and
        // PesadoSacos are each tested on their own side.
        QTest::newRow("facturado") << true << "Facturado" << no << QVariant(1);
        QTest::newRow("anulado") << false << "Anulado" << no << QVariant(1);
        QTest::newRow("pesado") << true << "Pesado" << no << QVariant(1);
        QTest::newRow("granel ya pesado") << true << "PesadoGranel" << no << QVariant(1);
        QTest::newRow("sacos ya pesados") << false << "PesadoSacos" << no << QVariant(1);
        QTest::newRow("no existe") << true << "borrado"
                                   << "No se puede editar este pedido. Por favor chequee si está facturado o ha sido anulado."
                                   << QVariant(1);
        // 999999 is a code taken to match no row, standing for a deleted driver, vehicle or
        // client; a null driver gets the same message.
        QTest::newRow("chofer borrado") << true << "Chofer" << falta << QVariant(999999);
        QTest::newRow("chofer nulo") << false << "Chofer" << falta << QVariant();
        QTest::newRow("vehículo borrado") << true << "Vehiculo" << falta << QVariant(999999);
        QTest::newRow("cliente borrado") << false << "Cliente" << falta << QVariant(999999);
        // A closed order is refused as such even when its driver is gone too.
        QTest::newRow("facturado y sin cliente") << true << "Facturado = 1, Cliente = 999999" << no << QVariant(1);
    }
    void rechazos() {
        QFETCH(bool, granel);
        QFETCH(QString, campo);
        QFETCH(QString, mensaje);
        QFETCH(QVariant, valor);
        // A bulk and a sack line, so either side can be opened on the same order.
        const int p = Autorizado({Granel(0, 5000), Sacos(0, 10)}, 10000);
        // The grid row is taken before the change, as the window holds it from when the list was
        // shown.
        const FilaPedidoPesaje fila = FilaDe(p);
        if (campo == QLatin1String("borrado")) Ejecutar(M(), QStringLiteral("DELETE FROM PedidoCliente WHERE Código = ?"), {p});
        else if (campo.contains(QLatin1Char(',')))
            Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = ?").arg(campo), {p});
        else Fijo(p, campo, valor);
        // Only the error text is compared; on a refusal the other fields are not inspected.
        QCOMPARE(LeoPesajePedido(granel, fila).error, mensaje);
    }

    // The order, its tickets and its lines are read in one state of the
    // files: another station's weighing committed as the tickets are read
    // waits for the window's read.
    void unEstadoMientrasOtraEstacionPesa() {
        const int p = Autorizado({Granel(0, 5000)}, 10000);
        const FilaPedidoPesaje fila = FilaDe(p);
        std::optional<PesajeAbierto> a;
        {
            // The other station's write is given the table TicketRomana and an update of PesoFinal
            // to 15000 on its own connection.
            EscrituraEntreLecturas otra(ConexionConjunta(), Sesion.RutaBDModulo, "TicketRomana",
                                        QStringLiteral("UPDATE PedidoCliente SET PesoFinal = 15000 WHERE Código = %1").arg(p).toUtf8());
            a = LeoPesajePedido(true, fila);
            // SQLITE_BUSY as its result shows the write could not commit while the window's read
            // was open.
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(a->error, QString());
        // The box holds the 10000 of the seed, not the 15000 the other write tried, so the order
        // was read in the same state as the tickets.
        QCOMPARE(a->pesoFinalCaja, QStringLiteral("10000"));
    }

    // The other side weighed does not keep this one from opening.
    void otraParteAbre() {
        const int p = Autorizado({Granel(0, 5000), Sacos(0, 10)}, 10000);
        // PesadoSacos closes the sack side only; the bulk side must open with no error.
        Fijo(p, QStringLiteral("PesadoSacos"), 1);
        QCOMPARE(LeoPesajePedido(true, FilaDe(p)).error, QString());
    }

    // Sacks: the lines stacked on the truck's current weight.
    void sacos() {
        // Lines: 75 sacks of a 40 kg product (3000 kg), a bulk line of 8000 kg, and 50 sacks of a
        // new product. The order is local, number 12, with initial weight 12000.
        const int p = Autorizado({Sacos(AgregarProducto({.nombre = QStringLiteral("CERDO 40"), .codProd = QStringLiteral("C40"),
                                                         .tamanoLote = 40}), 75),
                                  Granel(0, 8000), Sacos(0, 50)},
                                 12000, true, 12);
        // PesoFinal 15000 is the truck's current weight; the first sack line is stacked from it,
        // not from the initial 12000.
        Fijo(p, QStringLiteral("PesoFinal"), 15000);
        const PesajeAbierto a = LeoPesajePedido(false, FilaDe(p));
        QCOMPARE(a.error, QString());
        QCOMPARE(a.titulo, QStringLiteral("Pesando Pedido -00000012 (Local)"));
        QVERIFY(a.esLocal);
        QCOMPARE(a.pedidoCaja, QStringLiteral("-12"));
        // Only the two sack lines are listed; the bulk line belongs to the other side.
        QCOMPARE(a.filas.size(), 2);
        const QStringList& f0 = a.filas[0].celdas;
        QCOMPARE(f0[ColPesaje::Ticket], QStringLiteral(" "));
        QCOMPARE(f0[ColPesaje::CodigoProducto], QStringLiteral(" C40"));
        QCOMPARE(f0[ColPesaje::Descripcion], QStringLiteral("CERDO 40"));
        QCOMPARE(f0[ColPesaje::Sacos], QStringLiteral("75"));
        QCOMPARE(f0[ColPesaje::Kilos], QStringLiteral("3000"));
        // First line: in at 15000, out at 15000 + 3000 = 18000, net 3000. The next line starts
        // where this one ends.
        QCOMPARE(f0.mid(ColPesaje::Entrada, 3), (QStringList{"15000", "18000", "3000"}));
        QCOMPARE(f0[ColPesaje::Diferencia], QStringLiteral("0"));
        QCOMPARE(f0[ColPesaje::CodigoTicket], QString());
        // Second line: 18000 to 20000, so its 50 sacks account for 2000 kg.
        QCOMPARE(a.filas[1].celdas.mid(ColPesaje::Entrada, 3), (QStringList{"18000", "20000", "2000"}));
        // The expected weight is where the last line ends: 15000 + 3000 + 2000 = 20000.
        QCOMPARE(a.pesoEsperado, 20000.0);
        // On the sacks side the final weight box starts empty while the initial box shows the
        // current 15000.
        QCOMPARE(a.pesoFinalCaja, QString());
        QCOMPARE(a.pesoInicialCaja, QStringLiteral("15000"));
        QCOMPARE(a.kilosCargados, QStringLiteral("5000"));
        // Loaded and ordered match here: 3000 + 2000 = 5000 kg and 75 + 50 = 125 sacks.
        QCOMPARE(a.sacosCargados, QStringLiteral("125"));
        QCOMPARE(a.kilosPedidos, QStringLiteral("5000"));
        QCOMPARE(a.sacosPedidos, QStringLiteral("125"));
        QCOMPARE(a.chofer, QStringLiteral("PEDRO PÉREZ"));
        QCOMPARE(a.vehiculos, QStringLiteral("A12BC CAMION MACK GRANITE Cap: 30000"));
        QCOMPARE(a.nombreRif, QStringLiteral("CLIENTE DE PRUEBA (J-12345678-9)"));
    }

    // Ordered kilos are rounded half to even after every line; loaded ones are not.
    void kilosPedidosRedondeados() {
        const int p = Autorizado({Sacos(0, 1), Sacos(0, 1)}, 10000);
        // Both lines set to 10.5 kg, so each sits exactly on a half.
        Ejecutar(M(), QStringLiteral("UPDATE PedidoClienteDetalle SET CantidadDecimal = 10.5 WHERE Pedido = ?"), {p});
        const PesajeAbierto a = LeoPesajePedido(false, FilaDe(p));
        // Ordered: 10.5 rounds to 10, then 10 + 10.5 = 20.5 rounds to 20. Loaded keeps 10.5 + 10.5
        // = 21.
        QCOMPARE(a.kilosPedidos, QStringLiteral("20"));
        QCOMPARE(a.kilosCargados, QStringLiteral("21"));
        // Cells use the comma as decimal sign; the second line enters at 10000 + 10.5 = 10010,5.
        QCOMPARE(a.filas[0].celdas[ColPesaje::Kilos], QStringLiteral("10,5"));
        QCOMPARE(a.filas[1].celdas[ColPesaje::Entrada], QStringLiteral("10010,5"));
    }

    // Bulk: two of three lines weighed earlier, listed by position.
    void granelConPesadas() {
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000), Granel(0, 2000)}, 10000);
        const QVector<int> l = LineasDePedido(p);
        // The third line is weighed first, 10000 to 12010 (2010 kg for 2000 ordered); then the
        // first line, 12010 to 16990 (4980 for 5000).
        const int t1 = AgregarTicket({.pedido = p, .pedidoDetalle = l[2], .pesoInicial = 10000, .pesoFinal = 12010});
        const int t2 = AgregarTicket({.pedido = p, .pedidoDetalle = l[0], .pesoInicial = 12010, .pesoFinal = 16990});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoClienteDetalle SET Posición = 1 WHERE Código = ?"), {l[2]});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoClienteDetalle SET Posición = 2 WHERE Código = ?"), {l[0]});
        // The order row is set as the weighing would leave it: current weight 16990 and two lines
        // counted as weighed.
        Fijo(p, QStringLiteral("PesoFinal"), 16990);
        Fijo(p, QStringLiteral("ContadorItemPesado"), 2);
        const PesajeAbierto a = LeoPesajePedido(true, FilaDe(p));
        QCOMPARE(a.error, QString());
        QCOMPARE(a.filas.size(), 3);
        // Unweighed line (Posición 0) first, then the weighed ones by position.
        QCOMPARE(a.filas[0].celdas[ColPesaje::Linea].toInt(), l[1]);
        QVERIFY(!a.filas[0].pesada);
        QCOMPARE(a.filas[0].celdas[ColPesaje::Ticket], QStringLiteral("0"));
        QCOMPARE(a.filas[0].celdas[ColPesaje::Entrada], QString());
        QCOMPARE(a.filas[1].celdas[ColPesaje::Linea].toInt(), l[2]);
        QVERIFY(a.filas[1].pesada);
        // A weighed line shows its ticket number padded to eight digits; an unweighed line shows
        // 0.
        QCOMPARE(a.filas[1].celdas[ColPesaje::Ticket], QStringLiteral("00000001"));
        QCOMPARE(a.filas[1].celdas[ColPesaje::CodigoTicket].toInt(), t1);
        QCOMPARE(a.filas[1].celdas.mid(ColPesaje::Entrada, 3), (QStringList{"10000", "12010", "2010"}));
        QCOMPARE(a.filas[1].celdas[ColPesaje::Diferencia], QStringLiteral("10"));
        QCOMPARE(a.filas[2].celdas[ColPesaje::CodigoTicket].toInt(), t2);
        QCOMPARE(a.filas[2].celdas[ColPesaje::Diferencia], QStringLiteral("-20"));
        // Loaded sums the weighed nets, 2010 + 4980 = 6990; ordered sums all three lines, 5000 +
        // 3000 + 2000 = 10000.
        QCOMPARE(a.kilosCargados, QStringLiteral("6990"));
        QCOMPARE(a.kilosPedidos, QStringLiteral("10000"));
        QCOMPARE(a.pesoFinalCaja, QStringLiteral("16990"));
        QCOMPARE(a.contadorItemPesado, 2);
        QCOMPARE(a.cuentaItemsSacos, 0);
        // No sack lines and no expected weight on the bulk side: both stay 0.
        QCOMPARE(a.pesoEsperado, 0.0);
    }

    void granelSinPesadas() {
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000)}, 10000);
        const PesajeAbierto a = LeoPesajePedido(true, FilaDe(p));
        for (const FilaPesajeAbierta& f : a.filas) {
            QCOMPARE(f.celdas[ColPesaje::Ticket], QStringLiteral("0"));
            QVERIFY(!f.pesada);
        }
        // With nothing weighed the loaded total is an empty text, not 0.
        QCOMPARE(a.kilosCargados, QString());
        // The order's HoraFinal is empty: the window gets the current moment.
        QCOMPARE(a.horaFinal, QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
        // A non-local order's title is the plain number from FilaDe, with no (Local) suffix.
        QCOMPARE(a.titulo, QStringLiteral("Pesando Pedido ") + FilaDe(p).numero);
        QVERIFY(!a.esLocal);
    }

    // Only the lines' products are read: a product on two lines names both,
    // one missing from the product table leaves its cells empty.
    void productosDeLasLineas() {
        const int maiz = AgregarProducto({.nombre = QStringLiteral("MAÍZ GRANEL"), .codProd = QStringLiteral("MZ")});
        // A product in the table but on no line; none of its data may reach the rows.
        AgregarProducto({.nombre = QStringLiteral("NO LISTADO"), .codProd = QStringLiteral("NL")});
        const int p = Autorizado({Granel(maiz, 5000), Granel(maiz, 3000), Granel(0, 2000)}, 10000);
        // The third line is pointed at code 9999, picked out by its 2000 kg, to stand for a
        // product missing from the table.
        Ejecutar(M(), QStringLiteral("UPDATE PedidoClienteDetalle SET Producto = 9999 WHERE Pedido = ? AND CantidadDecimal = 2000"), {p});
        const PesajeAbierto a = LeoPesajePedido(true, FilaDe(p));
        QCOMPARE(a.filas.size(), 3);
        for (int i : {0, 1}) {
            // Product codes show with a leading space, as in sacos.
            QCOMPARE(a.filas[i].celdas[ColPesaje::CodigoProducto], QStringLiteral(" MZ"));
            QCOMPARE(a.filas[i].celdas[ColPesaje::Descripcion], QStringLiteral("MAÍZ GRANEL"));
        }
        // The line still shows its own product code; only the code text and description from the
        // product table are empty.
        QCOMPARE(a.filas[2].celdas[ColPesaje::Producto], QStringLiteral("9999"));
        QCOMPARE(a.filas[2].celdas[ColPesaje::CodigoProducto], QString());
        QCOMPARE(a.filas[2].celdas[ColPesaje::Descripcion], QString());
    }

    // Five lines, two of them bulk: the sack lines weighed before count 3.
    void sacosPesadosAntes_data() {
        QTest::addColumn<bool>("confirmados");
        QTest::addColumn<int>("cuenta");
        QTest::newRow("sacos confirmados") << true << 3;
        QTest::newRow("sacos sin confirmar") << false << 0;
    }
    void sacosPesadosAntes() {
        QFETCH(bool, confirmados);
        QFETCH(int, cuenta);
        // Sack lines at indexes 0, 2 and 4, bulk at 1 and 3.
        const int p = Autorizado({Sacos(0, 10), Granel(0, 5000), Sacos(0, 10), Granel(0, 3000), Sacos(0, 10)}, 10000);
        const QVector<int> l = LineasDePedido(p);
        if (confirmados) {
            // Each sack line gets a ticket with the seed's default weights, then the order is
            // marked as its sacks weighed with three lines counted.
            for (int i : {0, 2, 4}) AgregarTicket({.pedido = p, .pedidoDetalle = l[i]});
            Fijo(p, QStringLiteral("PesadoSacos"), 1);
            Fijo(p, QStringLiteral("ContadorItemPesado"), 3);
        }
        // Opened on the bulk side. The rows set tickets, flag and counter together or not at all,
        // so the test does not tell which of them the count rests on.
        QCOMPARE(LeoPesajePedido(true, FilaDe(p)).cuentaItemsSacos, cuenta);
    }
};

// Runs with a QCoreApplication only, since nothing here shows a window.
QTEST_GUILESS_MAIN(PruebaAperturaPesaje)
#include "test_aperturapesaje.moc"
