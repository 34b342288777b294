// The order rules and saves without the window.
#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "orders/Pedidos.h"
#include "platform/Reloj.h"
#include "support/Apoyo.h"

#include <QtTest>

namespace {

QSqlDatabase Mod() { return Conexión(BD::Módulo); }
QSqlDatabase Prin() { return Conexión(BD::Principal); }

qint64 Contador(const char* campo) {
    return Valor(Mod(), QStringLiteral("Select %1 from ConfiguraciónMódulo").arg(QString::fromUtf8(campo))).toLongLong();
}

void FijoContadores(qint64 general, qint64 local) {
    Ejecutar(Mod(), QStringLiteral("Update ConfiguraciónMódulo set NúmeroPedido=?, NúmeroPedidoLocal=?"), {general, local});
}

qint64 Cliente(const QString& nombre, const QVariant& vendedor) {
    return Insertar(Prin(), QStringLiteral("Insert into Clientes (Nombre, Vendedor) values (?, ?)"), {nombre, vendedor});
}

// A stored order with two lines; returns its Código.
qint64 PedidoGuardado(qint64 cliente, const QString& fecha, const QString& observación) {
    const qint64 p = Insertar(Mod(),
                              QStringLiteral("Insert into PedidoCliente (Número, Cliente, Fecha, Observación, Vendedor, "
                                             "CantidadItems, TieneGranel) values (40, ?, ?, ?, 3, 1, 1)"),
                              {cliente, fecha, observación});
    Insertar(Mod(), QStringLiteral("Insert into PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal) values (?, 5, 0, 900)"), {p});
    return p;
}

const QVector<FilaPedido> kGranelYSacos{{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("12000")},
                                        {QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("480")},
                                        {QString(), QString(), QString()}};

}  // namespace

class PruebaPedidos : public QObject {
    Q_OBJECT
private slots:
    void kilosDeSacos_data() {
        QTest::addColumn<QString>("lote");
        QTest::addColumn<QString>("sacos");
        QTest::addColumn<QString>("kilos");
        QTest::newRow("40") << "40" << "12" << "480";
        QTest::newRow("24.5 cuenta 24") << "24.5" << "12" << "288";
        QTest::newRow("25.5 cuenta 26") << "25.5" << "12" << "312";
        QTest::newRow("24,5 formato planta") << "24,5" << "12" << "288";
        QTest::newRow("0.4 da cero") << "0.4" << "12" << "0";
        QTest::newRow("cero sacos") << "40" << "0" << "0";
    }
    void kilosDeSacos() {
        QFETCH(QString, lote);
        QFETCH(QString, sacos);
        QFETCH(QString, kilos);
        QCOMPARE(KilosDeSacos(lote, sacos), kilos);
    }

    void loteGranel_data() {
        QTest::addColumn<QString>("lote");
        QTest::addColumn<bool>("granel");
        QTest::newRow("vacío") << "" << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1.0") << "1.0" << true;
        QTest::newRow("25") << "25" << false;
        QTest::newRow("24.5") << "24.5" << false;
        QTest::newRow("0.5") << "0.5" << false;
    }
    void loteGranel() {
        QFETCH(QString, lote);
        QFETCH(bool, granel);
        QCOMPARE(LoteEsGranel(lote), granel);
    }

    void lecturaDeCeldas() {
        QCOMPARE(LeoNúmeroCelda(QStringLiteral("10.4")), 10.4);
        QCOMPARE(LeoNúmeroCelda(QStringLiteral("10,4")), 10.4);
        QCOMPARE(LeoNúmeroCelda(QStringLiteral(" 480")), 480.0);
        bool ok = true;
        QCOMPARE(LeoNúmeroCelda(QString(), &ok), 0.0);
        QVERIFY(!ok);
        QCOMPARE(LeoEnteroCelda(QStringLiteral("12")).value_or(-1), 12);
        QString error;
        QVERIFY(!LeoEnteroCelda(QStringLiteral("99999999999"), &error));
        QVERIFY(error.startsWith(QStringLiteral("Desbordamiento")));
        QVERIFY(!LeoEnteroCelda(QStringLiteral("x"), &error));
    }

    void banderas_data() {
        QTest::addColumn<QStringList>("sacos");
        QTest::addColumn<bool>("granel");
        QTest::addColumn<bool>("conSacos");
        QTest::newRow("solo granel") << QStringList{"0", "0"} << true << false;
        QTest::newRow("solo sacos") << QStringList{"3", ""} << false << true;
        QTest::newRow("ambos") << QStringList{"0", "12"} << true << true;
        QTest::newRow("vacías no cuentan") << QStringList{"", ""} << false << false;
    }
    void banderas() {
        QFETCH(QStringList, sacos);
        QFETCH(bool, granel);
        QFETCH(bool, conSacos);
        QVector<FilaPedido> filas;
        for (const QString& s : sacos) filas.push_back({QStringLiteral("1"), s, QStringLiteral("1")});
        const BanderasPedido b = CalculoBanderas(filas);
        QCOMPARE(b.TieneGranel, granel);
        QCOMPARE(b.TieneSacos, conSacos);
    }

    // Kilograms of a sack line against its sacks and lot size.
    void kilosContraSacos_data() {
        QTest::addColumn<QString>("sacos");
        QTest::addColumn<QString>("kilos");
        QTest::addColumn<QString>("lote");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("12 x 40 = 480") << "12" << "480" << "40" << true;
        QTest::newRow("12 x 40 no es 360") << "12" << "360" << "40" << false;
        QTest::newRow("lote 24,5 cuenta 24") << "12" << "288" << "24.5" << true;
        QTest::newRow("kilos vacíos") << "12" << "" << "40" << false;
        QTest::newRow("0 sacos: kilos tecleados") << "0" << "700" << "40" << true;
        QTest::newRow("granel") << "0" << "12345" << "1" << true;
        QTest::newRow("lote desconocido") << "12" << "360" << "" << true;
    }
    void kilosContraSacos() {
        QFETCH(QString, sacos);
        QFETCH(QString, kilos);
        QFETCH(QString, lote);
        QFETCH(bool, aceptada);
        const QVector<FilaPedido> filas{{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("1")},
                                        {QStringLiteral("6"), sacos, kilos, lote}};
        const QString error = RevisoKilosDeSacos(filas);
        QCOMPARE(error.isEmpty(), aceptada);
        if (!aceptada) QVERIFY(error.startsWith(QStringLiteral("Los kilos de la fila 2 ")));
    }

    // The saves refuse a sack line whose kilograms do not match, with nothing written.
    void kilosQueNoCorrespondenNoSeGuardan() {
        CarpetaPrueba c;
        MensajesGuionados m;
        FijoContadores(12, 7);
        const qint64 cliente = Cliente(QStringLiteral("GRANJA"), 9);
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04"), QString());
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        d.Fecha = QDate(2024, 3, 4);
        d.NúmeroMostrado = 13;
        d.Filas = {{QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("360"), QStringLiteral("40")}};
        QVERIFY(!CreoPedido(d));
        QVERIFY(!GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(m.mensajes.size(), 2);
        for (const QString& t : m.mensajes) QVERIFY(t.startsWith(kFallaPedido + QStringLiteral("\rLos kilos de la fila 1 ")));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 1);
        QCOMPARE(Contador("NúmeroPedido"), 12);
    }

    void creaPedidoGeneral() {
        CarpetaPrueba c;
        MensajesGuionados m;
        RelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
        Sesión.UsuarioActual = 4;
        FijoContadores(12, 7);
        Cliente(QStringLiteral("OTRO"), 2);
        const qint64 cliente = Cliente(QStringLiteral("GRANJA"), 9);
        ContenidoPedido d;
        d.Cliente = static_cast<int>(cliente);
        d.Fecha = QDate(2024, 3, 4);
        d.Observación = QStringLiteral("entregar temprano");
        d.NúmeroMostrado = LeoNúmeroPedido() + 1;
        d.Filas = kGranelYSacos;
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        QVERIFY(m.mensajes.isEmpty());
        QCOMPARE(creado.Número, 13);
        const auto p = Fila(Mod(), QStringLiteral("Select * from PedidoCliente Where Código=?"), {creado.Código});
        QVERIFY(p);
        QCOMPARE(p->value("Número").toLongLong(), 13);
        QCOMPARE(p->value("Cliente").toLongLong(), cliente);
        QCOMPARE(p->value("Vendedor").toInt(), 9);
        QCOMPARE(p->value("TieneGranel").toInt(), 1);
        QCOMPARE(p->value("TieneSacos").toInt(), 1);
        QCOMPARE(p->value("CantidadItems").toInt(), 2);
        QCOMPARE(p->value("Local").toInt(), 0);
        QCOMPARE(p->value("Usuario").toInt(), 4);
        QCOMPARE(p->value("Fecha").toString(), QStringLiteral("2024-03-04"));
        QCOMPARE(p->value("ElaboradoEl").toString(), QStringLiteral("2024-03-05 09:30:00"));
        QCOMPARE(p->value("Observación").toString(), QStringLiteral("entregar temprano"));
        QCOMPARE(p->value("Facturado").toInt(), 0);
        QCOMPARE(p->value("Anulado").toInt(), 0);
        const auto líneas = Filas(Mod(), QStringLiteral("Select Producto, Cantidad, CantidadDecimal, DetalleVenta from "
                                                        "PedidoClienteDetalle Where Pedido=? Order by Código"),
                                  {creado.Código});
        QCOMPARE(líneas.size(), 2);
        QCOMPARE(líneas[0].value(0).toInt(), 5);
        QCOMPARE(líneas[0].value(1).toInt(), 0);
        QCOMPARE(líneas[0].value(2).toDouble(), 12000.0);
        QCOMPARE(líneas[1].value(1).toInt(), 12);
        QCOMPARE(líneas[1].value(2).toDouble(), 480.0);
        QCOMPARE(Contador("NúmeroPedido"), 13);
        QCOMPARE(Contador("NúmeroPedidoLocal"), 7);
    }

    void creaPedidoLocalSinCliente() {
        CarpetaPrueba c;
        MensajesGuionados m;
        FijoContadores(12, 7);
        Cliente(QStringLiteral("GRANJA"), 9);
        ContenidoPedido d;
        d.Fecha = QDate(2024, 3, 4);
        d.Local = true;
        d.NúmeroMostrado = 13;
        d.Filas = {{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("700")}};
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        const auto p = Fila(Mod(), QStringLiteral("Select * from PedidoCliente Where Código=?"), {creado.Código});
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

    void numeroTomadoMientras() {
        CarpetaPrueba c;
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
        d.NúmeroMostrado = 13;
        d.Filas = {{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("700")}};
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        QCOMPARE(creado.Número, 15);
        QCOMPARE(Contador("NúmeroPedido"), 15);
        QCOMPARE(LeoNúmeroPedido() + 1, 16);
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
        CarpetaPrueba c;
        MensajesGuionados m;
        for (const int serie : {0, 1}) {
            Insertar(Mod(), QStringLiteral("Insert into PedidoCliente (Número, Local) values (3, ?)"), {serie});
            Insertar(Mod(), QStringLiteral("Insert into PedidoCliente (Número, Local, Anulado) values (4, ?, 1)"), {serie});
        }
        FijoContadores(2, 2);
        ContenidoPedido d;
        d.Fecha = QDate(2024, 3, 4);
        d.Local = local;
        d.NúmeroMostrado = mostrado;
        d.Filas = {{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("700")}};
        PedidoCreado creado;
        QVERIFY(CreoPedido(d, &creado));
        QCOMPARE(creado.Número, guardado);
        QCOMPARE(Contador(local ? "NúmeroPedidoLocal" : "NúmeroPedido"), guardado);
        QCOMPARE(Contador(local ? "NúmeroPedido" : "NúmeroPedidoLocal"), 2);
        QCOMPARE(MensajePedidoCreado(d, creado), mensaje);
        QCOMPARE(m.mensajes, QStringList());
    }

    void fallaEnLineasNoDejaNada() {
        CarpetaPrueba c;
        MensajesGuionados m;
        FijoContadores(12, 7);
        const QString falla = InyectarFalla(Sesión.RutaBDMódulo, QStringLiteral("PedidoClienteDetalle"),
                                            QStringLiteral("INSERT"), QStringLiteral("NEW.Cantidad > 0"));
        for (bool local : {false, true}) {
            m.Limpiar();
            ContenidoPedido d;
            d.Fecha = QDate(2024, 3, 4);
            d.Local = local;
            d.NúmeroMostrado = 13;
            d.Filas = kGranelYSacos;
            QVERIFY(!CreoPedido(d));
            QCOMPARE(m.mensajes.size(), 1);
            QVERIFY(m.mensajes[0].startsWith(kFallaPedido + QLatin1Char('\r')));
            QVERIFY(m.mensajes[0].contains(QStringLiteral("Falla de prueba")));
            QCOMPARE(m.títulos[0], QStringLiteral("Halvenda"));
            QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 0);
            QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoClienteDetalle")).toInt(), 0);
            QCOMPARE(Contador("NúmeroPedido"), 12);
            QCOMPARE(Contador("NúmeroPedidoLocal"), 7);
        }
        // A sacks text too long for a whole number fails the same way.
        QuitarFalla(Sesión.RutaBDMódulo, falla);
        m.Limpiar();
        ContenidoPedido d;
        d.Fecha = QDate(2024, 3, 4);
        d.NúmeroMostrado = 13;
        d.Filas = {{QStringLiteral("6"), QStringLiteral("99999999999"), QStringLiteral("1")}};
        QVERIFY(!CreoPedido(d));
        QVERIFY(m.mensajes.value(0).startsWith(kFallaPedido + QLatin1Char('\r')));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 0);
        QCOMPARE(Contador("NúmeroPedido"), 12);
    }

    void edicion() {
        CarpetaPrueba c;
        MensajesGuionados m;
        RelojFijo reloj(QDateTime(QDate(2024, 3, 6), QTime(11, 0, 0)));
        Sesión.UsuarioActual = 2;
        const qint64 antes = Cliente(QStringLiteral("PRIMERO"), 3);
        const qint64 después = Cliente(QStringLiteral("SEGUNDO"), 8);
        const qint64 p = PedidoGuardado(antes, QStringLiteral("2024-03-04"), QStringLiteral("nota guardada"));
        const qint64 líneaVieja = Valor(Mod(), QStringLiteral("Select Código from PedidoClienteDetalle")).toLongLong();
        ContenidoPedido d;
        d.Cliente = static_cast<int>(después);
        d.Fecha = QDate(2024, 3, 5);
        d.Filas = kGranelYSacos;
        QVERIFY(GuardoPedidoEditado(static_cast<int>(p), d));
        QVERIFY(m.mensajes.isEmpty());
        const auto r = Fila(Mod(), QStringLiteral("Select * from PedidoCliente Where Código=?"), {p});
        QCOMPARE(r->value("ClienteAnterior").toLongLong(), antes);
        QCOMPARE(r->value("Cliente").toLongLong(), después);
        QCOMPARE(r->value("FechaAnterior").toString(), QStringLiteral("2024-03-04"));
        QCOMPARE(r->value("Fecha").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(r->value("Observación").toString(), QStringLiteral("nota guardada"));
        QCOMPARE(r->value("Vendedor").toInt(), 3);
        QCOMPARE(r->value("Número").toInt(), 40);
        QCOMPARE(r->value("CantidadItems").toInt(), 2);
        QCOMPARE(r->value("TieneSacos").toInt(), 1);
        QCOMPARE(r->value("ModificadoEl").toString(), QStringLiteral("2024-03-06 11:00:00"));
        QCOMPARE(r->value("UsuarioModificado").toInt(), 2);
        const auto líneas = Filas(Mod(), QStringLiteral("Select Código from PedidoClienteDetalle Where Pedido=?"), {p});
        QCOMPARE(líneas.size(), 2);
        for (const auto& l : líneas) QVERIFY(l.value(0).toLongLong() != líneaVieja);
        // A typed remark replaces the stored one.
        d.Observación = QStringLiteral("nueva");
        QVERIFY(GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select Observación from PedidoCliente Where Código=?"), {p}).toString(),
                 QStringLiteral("nueva"));
    }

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
        CarpetaPrueba c;
        MensajesGuionados m;
        const qint64 cliente = Cliente(QStringLiteral("PRIMERO"), 3);
        const qint64 p = PedidoGuardado(cliente, QStringLiteral("2024-03-04"), QString());
        const qint64 línea = Valor(Mod(), QStringLiteral("Select Código from PedidoClienteDetalle")).toLongLong();
        if (cambio == QStringLiteral("ticket línea"))
            Insertar(Mod(), QStringLiteral("Insert into TicketRomana (Pedido, PedidoDetalle) values (0, ?)"), {línea});
        else if (cambio == QLatin1String("ticket pedido"))
            Insertar(Mod(), QStringLiteral("Insert into TicketRomana (Pedido, PedidoDetalle) values (?, 0)"), {p});
        else
            Ejecutar(Mod(), cambio);
        ContenidoPedido d;
        d.Cliente = 0;
        d.Fecha = QDate(2024, 3, 5);
        d.Filas = kGranelYSacos;
        QVERIFY(!GuardoPedidoEditado(static_cast<int>(p), d));
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].startsWith(kFallaPedido + QLatin1Char('\r')));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoClienteDetalle Where Código=?"), {línea}).toInt(), 1);
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoClienteDetalle")).toInt(), 1);
        if (cambio != QLatin1String("Delete from PedidoCliente"))
            QCOMPARE(Valor(Mod(), QStringLiteral("Select Cliente from PedidoCliente")).toLongLong(), cliente);
    }
};

QTEST_GUILESS_MAIN(PruebaPedidos)
#include "test_pedidos.moc"
