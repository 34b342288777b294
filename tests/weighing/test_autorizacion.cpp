// The load authorization without its window: the box checks and the write of
// the order row, with the re-checks of the client and the order.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "weighing/AutorizacionCarga.h"
#include "weighing/Pesaje.h"

#include <QSqlRecord>
#include <QTest>
#include <optional>

namespace {

// Reads the whole order row from the module file; the result is dereferenced, so the order must
// exist.
QSqlRecord Pedido(int codigo) {
    return *Fila(Conexion(BD::Modulo), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {codigo});
}

// The column name is spliced into the SQL text, so it must be a column of PedidoCliente; only the
// value is bound.
void Fijo(int pedido, const QString& campo, const QVariant& valor) {
    Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET %1 = ? WHERE Código = ?").arg(campo), {valor, pedido});
}

}  // namespace

// Each test runs in an Escena with the clock at 15 March 2024 09:41:07 and the number 7, which
// comes back as UsuarioAutorización in guardaLaAutorizacion.
class PruebaAutorizacion : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() { escena.emplace(QDateTime(QDate(2024, 3, 15), QTime(9, 41, 7)), 7); }
    void cleanup() { escena.reset(); }

    // Each row is the three boxes as typed and the message expected, empty when accepted. An empty
    // box is reported before the weight is judged: letters in the weight with no driver still give
    // the missing-fields message.
    void campos_data() {
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("chofer");
        QTest::addColumn<QString>("vehiculo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("completo") << "10500" << "JUAN (V-1)" << "ABC" << "";
        // The comma is the decimal sign, so 10500,5 is accepted.
        QTest::newRow("decimales") << "10500,5" << "JUAN (V-1)" << "ABC" << "";
        QTest::newRow("sin vehículo") << "10500" << "JUAN (V-1)" << "" << "Por favor indique todos los campos.";
        QTest::newRow("sin chofer") << "10500" << "" << "ABC" << "Por favor indique todos los campos.";
        QTest::newRow("sin peso") << "" << "JUAN (V-1)" << "ABC" << "Por favor indique todos los campos.";
        // Zero and negative weights parse but are refused as no weight taken.
        QTest::newRow("peso 0") << "0" << "JUAN (V-1)" << "ABC" << "Por favor tome el peso Inicial del Vehículo.";
        QTest::newRow("peso negativo") << "-5" << "JUAN (V-1)" << "ABC" << "Por favor tome el peso Inicial del Vehículo.";
        QTest::newRow("peso con letras") << "12a" << "JUAN (V-1)" << "ABC"
                                         << "\"Peso Inicial\" no es un número válido. Escríbalo así: 1.234.567,891.";
        QTest::newRow("peso con letras, sin chofer") << "12a" << "" << "ABC" << "Por favor indique todos los campos.";
        // Eleven digits go past 9.999.999,999, the largest weight the message allows.
        QTest::newRow("peso de 11 dígitos") << "99999999999" << "JUAN (V-1)" << "ABC"
                                            << "\"Peso Inicial\" no puede ser mayor que 9.999.999,999.";
    }
    void campos() {
        QFETCH(QString, peso);
        QFETCH(QString, chofer);
        QFETCH(QString, vehiculo);
        QFETCH(QString, mensaje);
        // The weight text is first read by LeoCaja under CajaPesoInicial, and that result goes
        // with the driver and vehicle texts to the check.
        QCOMPARE(RevisoCamposAutorizacion(LeoCaja(peso, CajaPesoInicial()), chofer, vehiculo), mensaje);
    }

    void guardaLaAutorizacion_data() {
        QTest::addColumn<QString>("guia");
        QTest::addColumn<QString>("guardada");
        QTest::newRow("guía escrita") << "G-778" << "G-778";
        // An empty guide leaves the G-001 stored by the seed; a written one replaces it.
        QTest::newRow("guía vacía conserva la guardada") << "" << "G-001";
    }
    void guardaLaAutorizacion() {
        QFETCH(QString, guia);
        QFETCH(QString, guardada);
        const int chofer = AgregarChofer();
        const int vehiculo = AgregarVehiculo();
        const int p = AgregarPedido({.guia = QStringLiteral("G-001")});
        // gramosIniciales is the weight in grams: 10'500'500 g is 10500.5 kg, stored as both
        // PesoInicial and PesoFinal.
        const QString r = GuardoAutorizacion({.pedido = p,
                                              .cliente = Pedido(p).value(QStringLiteral("Cliente")).toLongLong(),
                                              .chofer = chofer,
                                              .vehiculo = vehiculo,
                                              .gramosIniciales = 10'500'500,
                                              .fechaCarga = QDate(2024, 3, 18),
                                              .guia = guia});
        QCOMPARE(r, QString());
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("Autorizado")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("Chofer")).toInt(), chofer);
        QCOMPARE(o.value(QStringLiteral("Vehiculo")).toInt(), vehiculo);
        QCOMPARE(o.value(QStringLiteral("UsuarioAutorización")).toInt(), 7);
        // Dates and times come from the scene's clock, stored as "YYYY-MM-DD" and "YYYY-MM-DD
        // HH:MM:SS"; only FechaCargar takes the date passed in.
        QCOMPARE(o.value(QStringLiteral("FechaAutorización")).toString(), QStringLiteral("2024-03-15"));
        QCOMPARE(o.value(QStringLiteral("HoraAutorización")).toString(), QStringLiteral("2024-03-15 09:41:07"));
        QCOMPARE(o.value(QStringLiteral("FechaCargar")).toString(), QStringLiteral("2024-03-18"));
        QCOMPARE(o.value(QStringLiteral("PesoInicial")).toDouble(), 10500.5);
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 10500.5);
        QCOMPARE(o.value(QStringLiteral("HoraInicial")).toString(), QStringLiteral("2024-03-15 09:41:07"));
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), QStringLiteral("2024-03-15 09:41:07"));
        QCOMPARE(o.value(QStringLiteral("GuiaTraslado")).toString(), guardada);
    }

    // An edit that keeps the stored weight refuses one of 0: there is no weight to keep.
    void edicionConPesoGuardadoCero() {
        // An authorized order whose stored initial weight is 0; no gramosIniciales is passed
        // below.
        const int p = AgregarPedido({.autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 0});
        const QSqlRecord antes = Pedido(p);
        const QString r = GuardoAutorizacion({.pedido = p,
                                              .cliente = antes.value(QStringLiteral("Cliente")).toLongLong(),
                                              .chofer = antes.value(QStringLiteral("Chofer")).toLongLong(),
                                              .vehiculo = antes.value(QStringLiteral("Vehiculo")).toLongLong(),
                                              .fechaCarga = QDate(2024, 3, 15),
                                              .edicion = true,
                                              .pesoGuardado = true});
        QCOMPARE(r, QStringLiteral("Por favor tome el peso Inicial del Vehículo."));
        const QSqlRecord despues = Pedido(p);
        // Every column is compared by position: the refusal leaves the row unchanged.
        for (int i = 0; i < antes.count(); ++i)
            QVERIFY2(despues.value(i) == antes.value(i), qPrintable(antes.fieldName(i)));
    }

    // Editing rewrites the weights and times of an authorized order.
    void edicionSobrescribe() {
        const int p = AgregarPedido({.autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 9000});
        const QSqlRecord antes = Pedido(p);
        // Without edicion, an order already authorized is rewritten: 9'000'000 g gives 9000 kg and
        // both times move to the scene's moment.
        const QString r = GuardoAutorizacion({.pedido = p,
                                              .cliente = antes.value(QStringLiteral("Cliente")).toLongLong(),
                                              .chofer = antes.value(QStringLiteral("Chofer")).toLongLong(),
                                              .vehiculo = antes.value(QStringLiteral("Vehiculo")).toLongLong(),
                                              .gramosIniciales = 9'000'000,
                                              .fechaCarga = QDate(2024, 3, 15)});
        QCOMPARE(r, QString());
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 9000.0);
        QCOMPARE(o.value(QStringLiteral("HoraInicial")).toString(), QStringLiteral("2024-03-15 09:41:07"));
        QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), QStringLiteral("2024-03-15 09:41:07"));
    }

    // The re-checks at confirmation: whatever changed since the window opened.
    void rechazos_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");
        // One refusal covers every sign the order was weighed or invoiced: a flag, the
        // weighed-line counter or a ticket.
        const QString pesado = QStringLiteral("Este pedido ya ha sido pesado. No podrà realizarse la operación.");
        QTest::newRow("granel pesado") << "PesadoGranel" << pesado;
        QTest::newRow("sacos pesados") << "PesadoSacos" << pesado;
        QTest::newRow("pesado") << "Pesado" << pesado;
        QTest::newRow("facturado") << "Facturado" << pesado;
        QTest::newRow("una línea pesada") << "ContadorItemPesado" << pesado;
        QTest::newRow("un ticket") << "ticket" << pesado;
        QTest::newRow("anulado") << "Anulado" << "Este pedido no podrá autorizarse la carga.";
        QTest::newRow("cliente CNA")
            << "Inactivo" << "Este cliente presenta una condición CNA. Por favor consulte con Administración.";
        QTest::newRow("cliente borrado") << "sin cliente" << "No se encontró al cliente. Por favor intente de nuevo.";
        QTest::newRow("pedido borrado")
            << "sin pedido" << "No se puede editar este pedido. Por favor chequee si está facturado o ha sido anulado.";
        // An initial weight (in grams) the scale cannot give.
        QTest::newRow("peso de 11 dígitos") << "peso 99999999999000" << PesoFueraDeRango(QStringLiteral("inicial"), 99999999999.0);
        QTest::newRow("peso de un gramo de más") << "peso 10000000000" << PesoFueraDeRango(QStringLiteral("inicial"), 10000000.0);
        // A weight of 0 grams reaches the same range refusal.
        QTest::newRow("peso 0") << "peso 0" << PesoFueraDeRango(QStringLiteral("inicial"), 0.0);
    }
    void rechazos() {
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        // The client is seeded here so it can be marked inactive or deleted in the main file.
        const int cliente = AgregarCliente();
        const int p = AgregarPedido({.cliente = cliente, .autorizado = true, .chofer = AgregarChofer(),
                                     .vehiculo = AgregarVehiculo(), .pesoInicial = 9000});
        const QSqlRecord antes = Pedido(p);
        // Each change is made after antes was read, as another station would between opening and
        // confirming. Words that name a column are set to 1 through Fijo; the other words pick a
        // change of their own.
        if (cambio == QLatin1String("ticket")) AgregarTicket({.pedido = p, .pedidoDetalle = LineasDePedido(p)[0]});
        else if (cambio == QLatin1String("Inactivo"))
            Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Clientes SET Inactivo = 1 WHERE Código = ?"), {cliente});
        else if (cambio == QLatin1String("sin cliente"))
            Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Clientes WHERE Código = ?"), {cliente});
        else if (cambio == QLatin1String("sin pedido"))
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM PedidoCliente WHERE Código = ?"), {p});
        else if (!cambio.startsWith(QLatin1String("peso "))) Fijo(p, cambio, 1);
        // Unless the row names a weight, 12'000'000 g (12000 kg) is sent, a value in range, so the
        // refusal comes from the change.
        const qint64 gramos = cambio.startsWith(QLatin1String("peso ")) ? cambio.mid(5).toLongLong() : 12'000'000;
        const QString r = GuardoAutorizacion({.pedido = p, .cliente = cliente, .chofer = 1,
                                              .vehiculo = 1, .gramosIniciales = gramos,
                                              .fechaCarga = QDate(2024, 3, 15), .guia = QStringLiteral("NUEVA")});
        QCOMPARE(r, mensaje);
        // A deleted order has no row left to compare.
        if (cambio != QLatin1String("sin pedido")) {
            const QSqlRecord o = Pedido(p);
            // The seed's 9000 kg, the null guide (NUEVA not written), HoraFinal and the user are
            // all as before, so no part of the update ran.
            QCOMPARE(o.value(QStringLiteral("PesoInicial")).toDouble(), 9000.0);
            QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 9000.0);
            QVERIFY(o.value(QStringLiteral("GuiaTraslado")).isNull());
            QCOMPARE(o.value(QStringLiteral("HoraFinal")).toString(), antes.value(QStringLiteral("HoraFinal")).toString());
            QCOMPARE(o.value(QStringLiteral("UsuarioAutorización")), antes.value(QStringLiteral("UsuarioAutorización")));
        }
    }

    // A failure of the write leaves the order as it was.
    void fallaNoEscribe() {
        const int p = AgregarPedido();
        InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("PedidoCliente"), QStringLiteral("UPDATE"));
        // With the failure set for an UPDATE of PedidoCliente in the module file, the save throws
        // ErrorBD rather than returning a message.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GuardoAutorizacion({.pedido = p,
                                                              .cliente = Pedido(p).value(QStringLiteral("Cliente")).toLongLong(),
                                                              .chofer = AgregarChofer(),
                                                              .vehiculo = AgregarVehiculo(),
                                                              .gramosIniciales = 12'000'000}));
        // Autorizado is still 0: the seed's order was never authorized and the failed write left
        // it so.
        QCOMPARE(Pedido(p).value(QStringLiteral("Autorizado")).toInt(), 0);
    }
};

// Runs with a QCoreApplication only, since nothing here shows a window.
QTEST_GUILESS_MAIN(PruebaAutorizacion)
#include "test_autorizacion.moc"
