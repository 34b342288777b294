// The order picker's launchers without widgets: what each one reads again
// from the files, what it refuses, and what it fills the window with.
#include "platform/sqlite/BaseDatos.h"
#include "orders/ListaPedidos.h"
#include "orders/OperacionesBuscarPedido.h"
#include "platform/serie/Reloj.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"
#include "core/Sesion.h"

#include <QTest>
#include <optional>

namespace {

const QDateTime kAhora(QDate(2024, 5, 20), QTime(10, 0));

// The list row of an order as the picker of that mode shows it.
QStringList FilaDe(int funcion, int pedido, bool local = false) {
    FiltroBuscarPedido f;
    f.funcion = funcion;
    f.desde = f.hasta = kAhora.date();
    f.local = local;
    for (const QStringList& fila : ListoPedidos(f))
        if (fila[ColBuscar::CodigoRegistro].toInt() == pedido) return fila;
    return {};
}

// The key the picker keeps beside a row.
qint64 Clave(const QStringList& fila) { return fila.value(ColBuscar::CodigoRegistro).toLongLong(); }

void Cambio(const QString& sql, int pedido) { Ejecutar(Conexion(BD::Modulo), sql, {pedido}); }

}  // namespace

class PruebaLanzadores : public QObject {
    Q_OBJECT
private slots:
    void tomoPesoInicialLlenaLaVentana() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int cli = AgregarCliente({.nombre = QStringLiteral("PEÑA"), .rif = QStringLiteral("J-1")});
        const int p = AgregarPedido({.cliente = cli, .numero = 12, .guia = QStringLiteral("G-7")});
        const QStringList fila = FilaDe(2, p);
        QVERIFY(!fila.isEmpty());
        const PreparacionAutorizacion r = PreparoAutorizacion(2, Clave(fila));
        QCOMPARE(r.error, QString());
        const QVariantMap& d = r.datos;
        QCOMPARE(d.value("Función").toInt(), 1);
        QCOMPARE(d.value("PedidoAutorizado").toLongLong(), qint64(p));
        QCOMPARE(d.value("PedidoFueAutorizado").toBool(), false);
        QCOMPARE(d.value("ElCliente").toLongLong(), qint64(cli));
        QCOMPARE(d.value("ElNombreCliente").toString(), QStringLiteral("PEÑA (J-1)"));
        QCOMPARE(d.value("LaFecha").toDate(), kAhora.date());
        QCOMPARE(d.value("Fecha").toDate(), kAhora.date());
        QCOMPARE(d.value("caption").toString(), QStringLiteral("Tomando Pesaje Inicial Pedido 00000012"));
        QCOMPARE(d.value("Pedido").toString(), QStringLiteral("12"));
        QCOMPARE(d.value("Cliente").toString(), QStringLiteral("PEÑA (J-1)"));
        QCOMPARE(d.value("LaGuía").toString(), QStringLiteral("G-7"));
        // The boxes of an edit are left to the edit.
        for (const char* k : {"Guía", "ElChofer", "Chofer", "ElVehiculo", "Vehiculos", "PesoInicial", "FechaCarga"})
            QVERIFY2(!d.contains(QString::fromUtf8(k)), k);
    }

    void editoPesoInicialLlenaLaVentana() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int chofer = AgregarChofer(QStringLiteral("JUAN PEREZ"));
        const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("AB123CD"), .capacidad = 30000});
        const int p = AgregarPedido({.numero = 12, .local = true, .autorizado = true, .chofer = chofer,
                                     .vehiculo = vehiculo, .pesoInicial = 9000.5, .guia = QStringLiteral("G-7")});
        const QStringList fila = FilaDe(7, p, true);
        QVERIFY(!fila.isEmpty());
        const PreparacionAutorizacion r = PreparoAutorizacion(7, Clave(fila));
        QCOMPARE(r.error, QString());
        const QVariantMap& d = r.datos;
        QCOMPARE(d.value("Función").toInt(), 2);
        QCOMPARE(d.value("caption").toString(), QStringLiteral("Editando Pesaje Inicial Pedido -00000012"));
        QCOMPARE(d.value("Pedido").toString(), QStringLiteral("-12"));
        QCOMPARE(d.value("Guía").toString(), QStringLiteral("G-7"));
        QCOMPARE(d.value("ElChofer").toString(), QString::number(chofer));
        QCOMPARE(d.value("Chofer").toString(), QStringLiteral("JUAN PEREZ"));
        QCOMPARE(d.value("ElVehiculo").toString(), QString::number(vehiculo));
        QCOMPARE(d.value("Vehiculos").toString(), QStringLiteral("AB123CD  CAMION  MACK  GRANITE Cap: 30000"));
        QCOMPARE(d.value("PesoInicial").toString(), QStringLiteral("9.000,5"));
        QCOMPARE(d.value("FechaCarga").toDate(), kAhora.date());
    }

    void choferYVehiculoQueYaNoExisten() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int p = AgregarPedido({.autorizado = true, .chofer = 999, .vehiculo = 998});
        const PreparacionAutorizacion r = PreparoAutorizacion(7, Clave(FilaDe(7, p)));
        QCOMPARE(r.error, QString());
        // No row: the boxes name the stored codes as every box does, with no code beside them.
        QCOMPARE(r.datos.value(QStringLiteral("ElChofer")).toString(), QString());
        QCOMPARE(r.datos.value(QStringLiteral("Chofer")).toString(), QStringLiteral("999 (no existe)"));
        QCOMPARE(r.datos.value(QStringLiteral("ElVehiculo")).toString(), QString());
        QCOMPARE(r.datos.value(QStringLiteral("Vehiculos")).toString(), QStringLiteral("998 (no existe)"));
    }

    // A row that was valid when listed and no longer is: each launcher refuses
    // it with its own message.
    void filaVencidaRechazada_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");
        const QString anular = QStringLiteral("UPDATE PedidoCliente SET Anulado = 1 WHERE Código = ?");
        const QString facturar = QStringLiteral("UPDATE PedidoCliente SET Facturado = 1 WHERE Código = ?");
        const QString borrar = QStringLiteral("DELETE FROM PedidoCliente WHERE Código = ?");
        const QString ticket = QStringLiteral("INSERT INTO TicketRomana (Pedido, Número) VALUES (?, 1)");
        QTest::newRow("peso inicial: anulado") << 2 << anular << MensajeLanzador::NoAutorizable;
        QTest::newRow("peso inicial: facturado") << 2 << facturar << MensajeLanzador::NoAutorizable;
        QTest::newRow("peso inicial: ya autorizado")
            << 2 << QStringLiteral("UPDATE PedidoCliente SET Autorizado = 1 WHERE Código = ?") << MensajeLanzador::NoAutorizable;
        QTest::newRow("peso inicial: borrado") << 2 << borrar << MensajeLanzador::NoExiste;
        QTest::newRow("editar peso: anulado") << 7 << anular << MensajeLanzador::NoAutorizable;
        QTest::newRow("editar peso: facturado") << 7 << facturar << MensajeLanzador::NoAutorizable;
        QTest::newRow("editar peso: granel pesado")
            << 7 << QStringLiteral("UPDATE PedidoCliente SET PesadoGranel = 1 WHERE Código = ?") << MensajeLanzador::YaPesado;
        QTest::newRow("editar peso: sacos pesados")
            << 7 << QStringLiteral("UPDATE PedidoCliente SET PesadoSacos = 1 WHERE Código = ?") << MensajeLanzador::YaPesado;
        QTest::newRow("editar peso: con ticket") << 7 << ticket << MensajeLanzador::YaPesado;
        QTest::newRow("editar peso: línea pesada")
            << 7 << QStringLiteral("UPDATE PedidoCliente SET ContadorItemPesado = 1 WHERE Código = ?")
            << MensajeLanzador::YaPesado;
        QTest::newRow("editar peso: borrado") << 7 << borrar << MensajeLanzador::NoExiste;
        QTest::newRow("editar: facturado") << 1 << facturar << MensajeLanzador::NoEditable;
        QTest::newRow("editar: anulado") << 1 << anular << MensajeLanzador::NoEditable;
        QTest::newRow("editar: con ticket") << 1 << ticket << MensajeLanzador::NoEditable;
        QTest::newRow("editar: borrado") << 1 << borrar << MensajeLanzador::NoExiste;
        QTest::newRow("devolver: anulado") << 6 << anular << MensajeLanzador::NoDevolvible;
        QTest::newRow("devolver: borrado") << 6 << borrar << MensajeLanzador::NoExiste;
    }
    void filaVencidaRechazada() {
        QFETCH(int, funcion);
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int p = AgregarPedido({.autorizado = funcion == 7 || funcion == 6, .pesado = funcion == 6,
                                     .facturado = funcion == 6});
        const QStringList fila = FilaDe(funcion, p);
        QVERIFY(!fila.isEmpty());
        // As listed, the row passes.
        if (funcion == 2 || funcion == 7) QCOMPARE(PreparoAutorizacion(funcion, Clave(fila)).error, QString());
        else QCOMPARE(PreparoEdicion(funcion, Clave(fila)).error, QString());
        Cambio(cambio, p);
        if (funcion == 2 || funcion == 7) {
            const PreparacionAutorizacion r = PreparoAutorizacion(funcion, Clave(fila));
            QCOMPARE(r.error, mensaje);
            QVERIFY(r.datos.isEmpty());
        } else {
            QCOMPARE(PreparoEdicion(funcion, Clave(fila)).error, mensaje);
        }
    }

    void clienteCNA_data() {
        QTest::addColumn<int>("funcion");
        QTest::newRow("tomar") << 2;
        QTest::newRow("editar") << 7;
    }
    void clienteCNA() {
        QFETCH(int, funcion);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int cli = AgregarCliente({.nombre = QStringLiteral("PEÑA"), .inactivo = true});
        const int p = AgregarPedido({.cliente = cli, .autorizado = funcion == 7});
        QCOMPARE(PreparoAutorizacion(funcion, Clave(FilaDe(funcion, p))).error,
                 QStringLiteral("Este cliente  (PEÑA)  presenta una condición CNA. Por favor consulte con Administración."));
        // A client that is not found passes.
        Cambio(QStringLiteral("UPDATE PedidoCliente SET Cliente = 999 WHERE Código = ?"), p);
        const PreparacionAutorizacion r = PreparoAutorizacion(funcion, Clave(FilaDe(funcion, p)));
        QCOMPARE(r.error, QString());
        QCOMPARE(r.datos.value("Cliente").toString(), QString());
    }

    void edicionLeeLasLineas() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int cli = AgregarCliente({.nombre = QStringLiteral("ANA"), .rif = QStringLiteral("V-2")});
        const int saco = AgregarProducto({.nombre = QStringLiteral("PURINA"), .codProd = QStringLiteral("P-1"), .tamanoLote = 40});
        const int granel = AgregarProducto({.nombre = QStringLiteral("GRANEL"), .codProd = QStringLiteral("G-1")});
        const int perdido = AgregarProducto();
        const int p = AgregarPedido({.cliente = cli, .numero = 12,
                                     .lineas = {Sacos(saco, 12), Granel(granel, 1500.5), Granel(perdido, 10)}});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Observación = 'URGENTE' WHERE Código = ?"), {p});
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Productos WHERE Código = ?"), {perdido});
        const PreparacionEdicion e = PreparoEdicion(1, Clave(FilaDe(1, p)));
        QCOMPARE(e.error, QString());
        QCOMPARE(e.pedido, qint64(p));
        QCOMPARE(e.funcionVentana, 1);
        QCOMPARE(e.cliente, qint64(cli));
        QCOMPARE(e.nombreCliente, QStringLiteral("ANA (V-2)"));
        QCOMPARE(e.clienteNombreRif, QStringLiteral("ANA (V-2)"));
        QCOMPARE(e.fecha, kAhora.date());
        QCOMPARE(e.titulo, QStringLiteral("Editando Pedido 00000012"));
        QCOMPARE(e.numeroSimple, QStringLiteral("12"));
        QCOMPARE(e.observacion, QStringLiteral("URGENTE"));
        QCOMPARE(e.lineas.size(), 3);
        QCOMPARE(e.lineas[0].fila.Producto, saco);
        QCOMPARE(e.lineas[0].codProd, QStringLiteral("P-1"));
        QCOMPARE(e.lineas[0].nombre, QStringLiteral("PURINA"));
        QVERIFY(e.lineas[0].fila.Lote.conocido);
        QCOMPARE(e.lineas[0].fila.Lote.milesimas, 40'000);
        QCOMPARE(e.lineas[0].fila.Sacos, 12);
        QCOMPARE(e.lineas[0].fila.Gramos, 480'000);
        QCOMPARE(e.lineas[1].fila.Sacos, 0);
        QCOMPARE(e.lineas[1].fila.Gramos, 1'500'500);
        QVERIFY(!e.lineas[2].productoHallado);
        QCOMPARE(e.lineas[2].codProd, QString());
        QCOMPARE(e.lineas[2].nombre, QString());
        QVERIFY(!e.lineas[2].fila.Lote.conocido);

        const int devuelto = AgregarPedido({.numero = 13, .pesado = true, .facturado = true});
        const PreparacionEdicion d = PreparoEdicion(6, Clave(FilaDe(6, devuelto)));
        QCOMPARE(d.error, QString());
        QCOMPARE(d.funcionVentana, 4);
        QCOMPARE(d.titulo, QStringLiteral("Devolviendo Pedido 00000013"));
    }

    // The edit reads the order, its tickets, its client and its lines in one
    // state of the files: another station's edit committed as the lines are
    // read waits for it, so the header shown goes with the lines shown.
    void edicionDeUnEstado() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int saco = AgregarProducto({.tamanoLote = 40});
        const int p = AgregarPedido({.lineas = {Sacos(saco, 12)}});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Observación = 'ANTES' WHERE Código = ?"), {p});
        const auto fila = FilaDe(1, p);
        std::optional<PreparacionEdicion> e;
        {
            EscrituraEntreLecturas otra(ConexionConjunta(), Sesion.RutaBDModulo, "PedidoClienteDetalle",
                                        QStringLiteral("UPDATE PedidoCliente SET Observación = 'DESPUÉS' WHERE Código = %1").arg(p).toUtf8());
            e = PreparoEdicion(1, Clave(fila));
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(e->error, QString());
        QCOMPARE(e->observacion, QStringLiteral("ANTES"));
    }
};

QTEST_GUILESS_MAIN(PruebaLanzadores)
#include "test_lanzadores.moc"
