// The order picker window, offscreen: the series box per mode and right, the
// number box's life cycle, the double-click dispatcher with the operations of
// later subsystems (registered here by the test), rows leaving the list,
// replication through its options window, and the menu entries.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "orders/RegistroPedidos.h"
#include "orders/frmPedidos.h"
#include "orders/frmBuscarPedido.h"
#include "orders/frmReplicadorPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/ValoresRaros.h"
#include "tables/Comparacion.h"
#include "core/AnilloReportes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

const QDateTime kAhora(QDate(2024, 5, 20), QTime(10, 0));

// A picker of the mode after its first activation.
std::unique_ptr<frmBuscarPedido> Selector(int funcion) {
    auto w = std::make_unique<frmBuscarPedido>();
    w->Funcion = funcion;
    w->Activar();
    return w;
}

QList<int> Listados(const frmBuscarPedido& w) {
    QList<int> r;
    for (int f = 1; f < w.Grid1->Rows(); ++f) r << w.Grid1->TextMatrix(f, ColBuscar::CodigoRegistro).toInt();
    return r;
}

// Double-clicks the row of an order.
void DobleClic(frmBuscarPedido& w, int pedido) {
    for (int f = 1; f < w.Grid1->Rows(); ++f)
        if (w.Grid1->TextMatrix(f, ColBuscar::CodigoRegistro).toInt() == pedido) {
            w.Grid1->SetRow(f);
            w.Grid1_DblClick();
            return;
        }
    QFAIL("the order is not listed");
}

// Records the calls of a registered operation and answers with a fixed map.
struct OperacionFalsa {
    QList<QVariantMap> llamadas;
    QList<bool> habilitado;  // whether the picker was enabled during each call
    QVariantMap respuesta;
    // What the real operation leaves in the files, when a case needs it.
    std::function<void(const QVariantMap&)> hecho;
    void Registrar(const QString& nombre) {
        RegistrarOperacion(nombre, [this](QWidget* llamador, const QVariantList& a) {
            llamadas << a.value(0).toMap();
            habilitado << (llamador && llamador->isEnabled());
            if (hecho) hecho(a.value(0).toMap());
            return QVariant(respuesta);
        });
    }
};

void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

}  // namespace

class PruebaFrmBuscarPedido : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { LimpiarRegistro(); }

    void cajaLocalSegunModoYDerecho_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<bool>("derecho");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("habilitada");
        QTest::addColumn<bool>("marcada");
        QTest::newRow("1 sin derecho") << 1 << false << false << true << false;
        QTest::newRow("1 con derecho") << 1 << true << true << true << false;
        QTest::newRow("4 con derecho") << 4 << true << false << true << false;
        QTest::newRow("9 sin derecho") << 9 << false << true << false << true;
        QTest::newRow("9 con derecho") << 9 << true << true << false << true;
    }
    void cajaLocalSegunModoYDerecho() {
        QFETCH(int, funcion);
        QFETCH(bool, derecho);
        QFETCH(bool, visible);
        QFETCH(bool, habilitada);
        QFETCH(bool, marcada);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        Sesion.PuedeFacturarLocal = derecho;
        // Weighed orders for invoicing, unweighed ones for editing.
        const int general = AgregarPedido({.pesado = funcion != 1});
        const int local = AgregarPedido({.local = true, .pesado = funcion != 1});
        auto w = Selector(funcion);
        QCOMPARE(w->Check1->isVisibleTo(w.get()), visible);
        QCOMPARE(w->Check1->isEnabled(), habilitada);
        QCOMPARE(w->Check1->isChecked(), marcada);
        QCOMPARE(Listados(*w), QList<int>{marcada ? local : general});
        if (funcion == 1 && derecho) {
            // Ticking the box lists the local series instead.
            w->Check1->setChecked(true);
            QCOMPARE(Listados(*w), QList<int>{local});
            QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Numero).left(1), QStringLiteral("-"));
        }
    }

    void columnasDeLaGrilla() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        auto w = Selector(1);
        QCOMPARE(w->Grid1->Cols(), 14);
        QCOMPARE(w->Grid1->Rows(), 1);
        QCOMPARE(w->FF->Value(), kAhora.date());
        QCOMPARE(w->FFF->Value(), kAhora.date());
        const int anchos[14] = {0, 1300, 1300, 0, 7700, 0, 0, 0, 1300, 1300, 0, 1300, 0, 0};
        for (int col = 0; col < 14; ++col) QCOMPARE(w->Grid1->ColWidth(col), anchos[col]);
        QCOMPARE(w->Grid1->TextMatrix(0, 2), QStringLiteral("Nº Pedido"));
        QCOMPARE(w->Grid1->TextMatrix(0, 3), QStringLiteral(" ' COD_CLI"));
        QCOMPARE(w->Grid1->TextMatrix(0, 9), QStringLiteral("Kilogramos"));
        QCOMPARE(w->Grid1->TextMatrix(0, 11), QStringLiteral("Guía"));
    }

    // The clerk finds an order by its number, moves to the list and takes it
    // with Enter: once it leaves, the list is read again with the filters as
    // they stand (the box reads "Buscar..." again), not left empty while
    // other orders wait.
    void ultimaFilaTratadaRecargaLaLista() {
        CarpetaPrueba c;
        CopioPlantillas();
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        ReportesGrabados reportes;
        OperacionFalsa autorizacion;
        autorizacion.Registrar(kOperAutorizacionCarga);
        autorizacion.hecho = [](const QVariantMap& a) {
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Autorizado = 1 WHERE Código = ?"),
                     {a.value(QStringLiteral("PedidoAutorizado"))});
        };
        const int a = AgregarPedido({.numero = 12});
        const int b = AgregarPedido({.numero = 34});
        autorizacion.respuesta = {{"PedidoFueAutorizado", true}, {"PedidoAutorizado", a}};
        auto w = Selector(2);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->BuscarPalabra->setFocus();
        w->BuscarPalabra->setText(QStringLiteral("12"));
        Enter(w->BuscarPalabra);
        QCOMPARE(Listados(*w), QList<int>{a});
        // Enter moved to the list; the box shows what the list is filtered by.
        QTRY_VERIFY(w->Grid1->hasFocus());
        QCOMPARE(w->BuscarPalabra->text(), QStringLiteral("12"));
        Enter(w->Grid1);
        QCOMPARE(autorizacion.llamadas.size(), 1);
        QCOMPARE(Listados(*w), QList<int>{b});
        QCOMPARE(w->BuscarPalabra->text(), QStringLiteral("Buscar..."));
    }

    void cajaDeNumero() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        for (int n : {12, 21, 112, 1205}) AgregarPedido({.numero = n});
        auto w = Selector(1);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->FilasListadas(), 4);
        w->BuscarPalabra->setFocus();
        w->BuscarPalabra->setText(QStringLiteral("12"));
        Enter(w->BuscarPalabra);
        QCOMPARE(w->FilasListadas(), 3);
        // Leaving the box keeps what the list is filtered by, a new reading too;
        // an emptied box lists every number and shows "Buscar..." again.
        w->FF->setFocus();
        QTRY_VERIFY(w->FF->hasFocus() || w->FF->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(w->BuscarPalabra->text(), QStringLiteral("12"));
        Enter(w->FF);
        QCOMPARE(w->FilasListadas(), 3);
        w->BuscarPalabra->setFocus();
        w->BuscarPalabra->clear();
        Enter(w->BuscarPalabra);
        QCOMPARE(w->FilasListadas(), 4);
        w->FF->setFocus();
        QTRY_COMPARE(w->BuscarPalabra->text(), QStringLiteral("Buscar..."));
        // A typed apostrophe finds nothing, without a message.
        w->BuscarPalabra->setFocus();
        w->BuscarPalabra->setText(QStringLiteral("'"));
        Enter(w->BuscarPalabra);
        QCOMPARE(w->FilasListadas(), 0);
        QVERIFY(m.mensajes.isEmpty());
        // "Hasta" before "Desde" lists nothing.
        w->FF->setFocus();
        w->FF->SetValue(kAhora.date().addDays(1));
        Enter(w->FF);
        QCOMPARE(w->FilasListadas(), 0);
    }

    // The list one key from the search box: Down, or Enter once it filtered;
    // Home and End go to its first and last row.
    void listaPorTeclas() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        for (int n : {12, 21, 112, 1205}) AgregarPedido({.numero = n});
        auto w = Selector(1);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->BuscarPalabra->setFocus();
        QTRY_VERIFY(w->BuscarPalabra->hasFocus());
        QTest::keyClick(w->BuscarPalabra, Qt::Key_Down);
        QVERIFY(w->Grid1->hasFocus());
        QTest::keyClick(w->Grid1, Qt::Key_Home);
        QCOMPARE(w->Grid1->Row(), 1);
        QTest::keyClick(w->Grid1, Qt::Key_End);
        QCOMPARE(w->Grid1->Row(), 4);
        QTest::keyClick(w->Grid1, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w->Grid1->Row(), 1);
        w->BuscarPalabra->setFocus();
        QTRY_VERIFY(w->BuscarPalabra->hasFocus());
        w->BuscarPalabra->setText(QStringLiteral("12"));
        Enter(w->BuscarPalabra);
        QCOMPARE(w->FilasListadas(), 3);
        QVERIFY(w->Grid1->hasFocus());
        QCOMPARE(w->BuscarPalabra->text(), QStringLiteral("12"));
    }

    void filtroDeCliente() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int ana = AgregarCliente({.nombre = QStringLiteral("ANA"), .rif = QStringLiteral("V-1")});
        const int a = AgregarPedido({.cliente = ana});
        const int b = AgregarPedido();
        auto w = Selector(1);
        QCOMPARE(Listados(*w), (QList<int>{b, a}));
        // Picking a client empties the list and leaves it empty.
        QString consulta;
        ModalGuionado guion([&](QDialog& d) {
            auto* bus = dynamic_cast<frmBuscador*>(&d);
            consulta = bus->Qwery + QLatin1Char('|') + bus->Orden + QLatin1Char('|') + bus->CampoBusqueda;
            bus->LlenoLista();
            bus->BuscarPalabra->setText(QStringLiteral("ana"));
            bus->LlenoLista();
            if (bus->FilasListadas() != 1) return 0;
            bus->ResaltoFila(0);
            bus->Aceptar_Click();
            return 1;
        });
        w->Cliente_Click();
        QCOMPARE(consulta, QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0 | "
                                          "Order by Nombre;|NombreRif"));
        QCOMPARE(w->Cliente->text(), QStringLiteral("ANA (V-1)"));
        QCOMPARE(w->Grid1->Rows(), 1);
        // The next rebuild lists the client's orders only.
        Enter(w->FFF);
        QCOMPARE(Listados(*w), QList<int>{a});
        // A cancelled pick removes the filter.
        ModalGuionado cancelo([](QDialog&) { return 0; });
        w->Cliente_Click();
        QCOMPARE(w->Cliente->text(), QString());
        QCOMPARE(w->Grid1->Rows(), 1);
        Enter(w->FFF);
        QCOMPARE(Listados(*w), (QList<int>{b, a}));
    }

    void dobleClicSinFilaNoHaceNada() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        OperacionFalsa autorizacion;
        autorizacion.Registrar(kOperAutorizacionCarga);
        auto w = Selector(2);
        w->Grid1_DblClick();  // empty list
        AgregarPedido();
        w->MontoLista();
        QCOMPARE(w->FilasListadas(), 1);
        w->Grid1->SetRow(0);  // the header row
        w->Grid1_DblClick();
        QVERIFY(autorizacion.llamadas.isEmpty());
    }

    void tomoPesoInicial() {
        CarpetaPrueba c;
        CopioPlantillas();
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        ReportesGrabados reportes;
        OperacionFalsa autorizacion;
        autorizacion.Registrar(kOperAutorizacionCarga);
        const int a = AgregarPedido({.numero = 12});
        const int b = AgregarPedido({.numero = 13});
        auto w = Selector(2);
        QCOMPARE(Listados(*w), (QList<int>{b, a}));
        // Closed without saving: the row stays.
        autorizacion.respuesta = {{"PedidoFueAutorizado", false}};
        DobleClic(*w, a);
        QCOMPARE(autorizacion.llamadas.size(), 1);
        QCOMPARE(autorizacion.llamadas[0].value("PedidoAutorizado").toLongLong(), qint64(a));
        QCOMPARE(autorizacion.llamadas[0].value("caption").toString(), QStringLiteral("Tomando Pesaje Inicial Pedido 00000012"));
        QCOMPARE(Listados(*w), (QList<int>{b, a}));
        QVERIFY(reportes.corridas.isEmpty());
        // Saved: the row leaves the list and the authorization is previewed.
        autorizacion.respuesta = {{"PedidoFueAutorizado", true}, {"PedidoAutorizado", a}};
        DobleClic(*w, a);
        QCOMPARE(Listados(*w), QList<int>{b});
        QCOMPARE(reportes.corridas.size(), 1);
        const CorridaReporte& r = reportes.Ultima();
        QCOMPARE(r.archivo, QStringLiteral("repmodpedidosautorizacioncarga.rpt"));
        // Titled with the order's number as listed, not its internal key.
        QCOMPARE(r.titulo, QStringLiteral("Impresión de Autorización de Carga 00000012"));
        QCOMPARE(r.accion, 7);
        QCOMPARE(r.filas, 1);  // the order's one line, staged for the order sheet
        QVERIFY(m.mensajes.isEmpty());
        // The ring's control is removed when the window closes.
        QCOMPARE(ControlesReporte(w.get()).size(), 1);
        w->close();
        QCOMPARE(ControlesReporte(w.get()).size(), 0);
    }

    // A row that changed since the list was built is refused by each launcher
    // with its message; the operation does not open and the row stays.
    void filaVencidaRechazada_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("tomar peso") << 2 << kOperAutorizacionCarga << QStringLiteral("Este pedido no podrá autorizarse la carga.");
        QTest::newRow("editar peso") << 7 << kOperAutorizacionCarga << QStringLiteral("Este pedido no podrá autorizarse la carga.");
        QTest::newRow("editar") << 1 << QString() << QStringLiteral("Este pedido no podrá editarse.");
        QTest::newRow("devolver") << 6 << QString() << QStringLiteral("Este pedido no podrá devolverse. Está anulado.");
    }
    void filaVencidaRechazada() {
        QFETCH(int, funcion);
        QFETCH(QString, operacion);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        OperacionFalsa op;
        if (!operacion.isEmpty()) op.Registrar(operacion);
        const int p = AgregarPedido({.autorizado = funcion >= 6, .pesado = funcion == 6, .facturado = funcion == 6});
        auto w = Selector(funcion);
        QCOMPARE(Listados(*w), QList<int>{p});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Anulado = 1 WHERE Código = ?"), {p});
        DobleClic(*w, p);
        QCOMPARE(m.mensajes, QStringList{mensaje});
        QCOMPARE(m.titulos, QStringList{QStringLiteral("Halvenda")});
        QVERIFY(op.llamadas.isEmpty());
        QCOMPARE(Listados(*w), QList<int>{p});
    }

    void abroPesaje() {
        CarpetaPrueba c;
        CopioPlantillas();
        RelojFijo reloj(kAhora);
        ReportesGrabados reportes;
        OperacionFalsa pesaje;
        pesaje.Registrar(kOperAbroPesaje);
        const int a = AgregarPedido({.numero = 7, .autorizado = true, .guia = QStringLiteral("G-1")});
        const int b = AgregarPedido({.numero = 8, .autorizado = true});
        auto w = Selector(3);
        // Nothing weighed: the row stays. What the call takes comes from the
        // order as listed, not from the texts the grid shows now.
        pesaje.respuesta = {};
        for (int col : {ColBuscar::Numero, ColBuscar::Fecha, ColBuscar::Guia}) w->Grid1->SetTextMatrix(2, col, QStringLiteral("X"));
        DobleClic(*w, a);
        QCOMPARE(pesaje.llamadas.size(), 1);
        const QVariantMap& arg = pesaje.llamadas[0];
        QCOMPARE(arg.value("Funcion").toInt(), 3);
        QCOMPARE(arg.value("EsGranel").toBool(), true);
        QCOMPARE(arg.value("Código").toLongLong(), qint64(a));
        QCOMPARE(arg.value("Número").toString(), QStringLiteral("00000007"));
        QCOMPARE(arg.value("Fecha").toString(), QStringLiteral("20/05/2024"));
        QCOMPARE(arg.value("Guía").toString(), QStringLiteral("G-1"));
        QCOMPARE(Listados(*w), (QList<int>{b, a}));
        // A partial weighing takes the row out.
        pesaje.respuesta = {{"PesadoParcial", true}};
        DobleClic(*w, a);
        QCOMPARE(Listados(*w), QList<int>{b});
        QVERIFY(reportes.corridas.isEmpty());
        // Completely weighed but flagged: the row leaves, nothing is printed;
        // the only row of the list: the list is read again, and shows the
        // partly weighed order, which its filter still admits.
        pesaje.hecho = [](const QVariantMap& a) {
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET PesadoGranel = 1 WHERE Código = ?"),
                     {a.value(QStringLiteral("Código"))});
        };
        pesaje.respuesta = {{"PedidoFuePesado", true}, {"NoImprimir", true}};
        DobleClic(*w, b);
        QCOMPARE(Listados(*w), QList<int>{a});
        QVERIFY(reportes.corridas.isEmpty());
        // Completely weighed and not flagged: the consolidated ticket.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET PesadoGranel = 1"));
        const int d = AgregarPedido({.numero = 9, .autorizado = true});
        w->MontoLista();
        QCOMPARE(Listados(*w), QList<int>{d});
        pesaje.respuesta = {{"PedidoFuePesado", true}, {"NoImprimir", false}};
        DobleClic(*w, d);
        QCOMPARE(w->Grid1->Rows(), 1);
        QCOMPARE(reportes.corridas.size(), 1);
        QCOMPARE(reportes.Ultima().archivo, QStringLiteral("repmodticketromanaconsolidado.rpt"));
        QCOMPARE(reportes.Ultima().titulo, QStringLiteral("Impresión de Consolidado de Ticket de Romana del Pedido 00000009"));
    }

    void facturoPedido() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        OperacionFalsa factura;
        factura.Registrar(kOperFacturoPedido);
        const int a = AgregarPedido({.pesado = true});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = 1, Diferencia = -31 WHERE Código = ?"), {a});
        auto w = Selector(4);
        factura.respuesta = {{"DocumentoCreado", false}};
        DobleClic(*w, a);
        QCOMPARE(factura.llamadas.size(), 1);
        // The key beside the row and the mode, never the row's texts: the
        // operation reads the block mark and the rest from the stored order.
        QCOMPARE(factura.llamadas[0],
                 (QVariantMap{{QStringLiteral("Funcion"), 4}, {QStringLiteral("Código"), qint64(a)}}));
        QCOMPARE(Listados(*w), QList<int>{a});
        factura.respuesta = {{"DocumentoCreado", true}};
        factura.hecho = [a](const QVariantMap&) {
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Facturado = 1 WHERE Código = ?"), {a});
        };
        DobleClic(*w, a);
        QCOMPARE(w->Grid1->Rows(), 1);
        QVERIFY(w->isEnabled());
    }

    void replicoPedido() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int a = AgregarPedido({.numero = 40, .lineas = {Granel(AgregarProducto(), 100), Granel(AgregarProducto(), 200)}});
        const int b = AgregarPedido({.numero = 41});
        const qint64 local = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT NúmeroPedidoLocal FROM ConfiguraciónMódulo")).toLongLong();
        auto w = Selector(8);
        bool deshabilitado = false, ambas = false;
        // The options window: No keeps it open, then Yes confirms with both boxes ticked.
        ModalGuionado guion([&](QDialog& d) {
            auto* o = dynamic_cast<frmReplicadorPedidos*>(&d);
            if (!o) return 0;
            deshabilitado = !w->isEnabled();
            ambas = o->Check1->isChecked() && o->Check2->isChecked();
            m.Responder({vbNo, vbYes});
            o->Aceptar_Click();
            if (o->Listo) return 0;
            o->Aceptar_Click();
            return 1;
        });
        DobleClic(*w, a);
        QVERIFY(deshabilitado);
        QVERIFY(ambas);
        QVERIFY(w->isEnabled());
        QCOMPARE(m.preguntas.size(), 2);
        QCOMPARE(m.preguntas[0], QStringLiteral("¿Está seguro de querer replicar el Pedido 00000040 ?"));
        QCOMPARE(m.titulosPreguntas[0], QStringLiteral("Atención..."));
        QCOMPARE(Listados(*w), QList<int>{b});
        QSqlDatabase db = Conexion(BD::Modulo);
        QCOMPARE(Valor(db, QStringLiteral("SELECT Anulado FROM PedidoCliente WHERE Código = ?"), {a}).toInt(), 1);
        const auto copia = Fila(db, QStringLiteral("SELECT Código, Número FROM PedidoCliente WHERE Local = 1"));
        QVERIFY(copia);
        QCOMPARE(copia->value(1).toLongLong(), local + 1);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM PedidoClienteDetalle WHERE Pedido = ?"), {copia->value(0)}).toInt(), 2);
        QVERIFY(m.mensajes.isEmpty());
    }

    void replicoPedidoFallido() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int a = AgregarPedido();
        auto w = Selector(8);
        // Annulled since the list was built.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Anulado = 1 WHERE Código = ?"), {a});
        ModalGuionado guion([&](QDialog& d) {
            auto* o = dynamic_cast<frmReplicadorPedidos*>(&d);
            m.Responder({vbYes});
            o->Aceptar_Click();
            return 1;
        });
        DobleClic(*w, a);
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].startsWith(QStringLiteral("No se pudo realizar la operación. Por favor verifique:\r")));
        QCOMPARE(Listados(*w), QList<int>{a});
        QVERIFY(w->isEnabled());
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM PedidoCliente")).toInt(), 1);
    }

    // The order changed by another station while the options window was
    // open: nothing is written, the clerk is told what changed and the list
    // shows the order as stored now (a row of the other series leaves it);
    // unchanged, it is replicated.
    void replicoPedidoCambiadoAfuera_data() {
        QTest::addColumn<QString>("cambio");  // on the module file; %1 the order, %2 another client
        QTest::addColumn<QString>("cambiado");  // what the refusal names; empty: replicated
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("celda");  // the row's cell after; empty: not listed
        QTest::newRow("cliente") << "UPDATE PedidoCliente SET Cliente = %2 WHERE Código = %1"
                                 << "cambió su cliente (ahora OTRO CLIENTE (V-2))" << int(ColBuscar::Cliente) << "OTRO CLIENTE (V-2)";
        QTest::newRow("fecha") << "UPDATE PedidoCliente SET Fecha = '2024-05-19' WHERE Código = %1"
                               << "cambió su fecha (ahora 19/05/2024)" << int(ColBuscar::Fecha) << "19/05/2024";
        QTest::newRow("guía") << "UPDATE PedidoCliente SET GuiaTraslado = 'G-9' WHERE Código = %1" << "cambió su guía"
                              << int(ColBuscar::Guia) << "G-9";
        QTest::newRow("número") << "UPDATE PedidoCliente SET Número = 45 WHERE Código = %1" << "cambió su número"
                                << int(ColBuscar::Numero) << "00000045";
        QTest::newRow("serie") << "UPDATE PedidoCliente SET Local = 1 WHERE Código = %1" << "cambió su serie"
                               << int(ColBuscar::Numero) << "";
        QTest::newRow("sin cambios") << "" << "" << int(ColBuscar::Numero) << "";
    }
    void replicoPedidoCambiadoAfuera() {
        QFETCH(QString, cambio);
        QFETCH(QString, cambiado);
        QFETCH(int, columna);
        QFETCH(QString, celda);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int ana = AgregarCliente({.nombre = QStringLiteral("ANA"), .rif = QStringLiteral("V-1")});
        const int otro = AgregarCliente({.nombre = QStringLiteral("OTRO CLIENTE"), .rif = QStringLiteral("V-2")});
        const int a = AgregarPedido({.cliente = ana, .numero = 40, .guia = QStringLiteral("G-1")});
        QSqlDatabase db = Conexion(BD::Modulo);
        const qint64 local = Valor(db, QStringLiteral("SELECT NúmeroPedidoLocal FROM ConfiguraciónMódulo")).toLongLong();
        auto w = Selector(8);
        w->FF->SetValue(QDate(2024, 5, 18));
        w->MontoLista();
        QCOMPARE(Listados(*w), QList<int>{a});
        ModalGuionado guion([&](QDialog& d) {
            auto* o = dynamic_cast<frmReplicadorPedidos*>(&d);
            if (!o) return 0;
            if (!cambio.isEmpty())
                OtraEstacion(Sesion.RutaBDModulo, {QString(cambio)
                                                       .replace(QStringLiteral("%1"), QString::number(a))
                                                       .replace(QStringLiteral("%2"), QString::number(otro))});
            m.Responder({vbYes});
            o->Aceptar_Click();
            return 1;
        });
        DobleClic(*w, a);
        QVERIFY(w->isEnabled());
        const int pedidos = Valor(db, QStringLiteral("SELECT count(*) FROM PedidoCliente")).toInt();
        const int anulado = Valor(db, QStringLiteral("SELECT Anulado FROM PedidoCliente WHERE Código = ?"), {a}).toInt();
        const qint64 contador = Valor(db, QStringLiteral("SELECT NúmeroPedidoLocal FROM ConfiguraciónMódulo")).toLongLong();
        if (cambiado.isEmpty()) {
            QCOMPARE(m.mensajes, QStringList{});
            QCOMPARE(pedidos, 2);
            QCOMPARE(anulado, 1);
            QCOMPARE(contador, local + 1);
            QCOMPARE(Listados(*w), QList<int>{});
            return;
        }
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("No se pudo realizar la operación. Por favor verifique:\r"
                                                        "El pedido 00000040 fue modificado desde otra estación: ") +
                                         cambiado + QStringLiteral(". No se guardó nada.")});
        QCOMPARE(pedidos, 1);
        QCOMPARE(anulado, 0);
        QCOMPARE(contador, local);
        if (celda.isEmpty()) {
            QCOMPARE(Listados(*w), QList<int>{});
            return;
        }
        QCOMPARE(Listados(*w), QList<int>{a});
        QCOMPARE(w->Grid1->Row(), 1);
        QCOMPARE(w->Grid1->TextMatrix(1, columna), celda);
        QCOMPARE(w->PedidoActual().codigo, qint64(a));
    }

    void replicoCerradoSinConfirmar() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int a = AgregarPedido();
        auto w = Selector(8);
        ModalGuionado guion([](QDialog&) { return 0; });
        DobleClic(*w, a);
        QCOMPARE(Listados(*w), QList<int>{a});
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM PedidoCliente")).toInt(), 1);
        QVERIFY(w->isEnabled());
    }

    void editoPedido_data() {
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("filas");
        QTest::newRow("8 líneas y una vacía") << 8 << 10;
        QTest::newRow("9 líneas") << 9 << 10;
        QTest::newRow("10 líneas") << 10 << 11;
    }
    void editoPedido() {
        QFETCH(int, lineas);
        QFETCH(int, filas);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int cli = AgregarCliente({.nombre = QStringLiteral("ANA"), .rif = QStringLiteral("V-1")});
        const int saco = AgregarProducto({.nombre = QStringLiteral("PURINA"), .codProd = QStringLiteral("P-1"), .tamanoLote = 40});
        QVector<LineaPedido> ls;
        for (int i = 0; i < lineas; ++i) ls << Sacos(saco, i + 1);
        const int p = AgregarPedido({.cliente = cli, .numero = 12, .lineas = ls});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Observación = 'URGENTE' WHERE Código = ?"), {p});
        auto w = Selector(1);
        bool visto = false;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            visto = true;
            [&] {
                QVERIFY(v->ModoEdicion);
                QCOMPARE(v->Funcion, 1);
                QVERIFY(!v->Montando);
                QVERIFY(v->isEnabled());
                QCOMPARE(v->PedidoEditado, p);
                QCOMPARE(v->ElCliente, cli);
                QCOMPARE(v->windowTitle(), QStringLiteral("Editando Pedido 00000012"));
                QCOMPARE(v->Pedido->text(), QStringLiteral("12"));
                QCOMPARE(v->Cliente->text(), QStringLiteral("ANA (V-1)"));
                QCOMPARE(v->Observacion->toPlainText(), QStringLiteral("URGENTE"));
                QCOMPARE(v->Grid1->Rows(), filas);
                QCOMPARE(v->Grid1->TextMatrix(1, ColPedido::Producto), QString::number(saco));
                QCOMPARE(v->Grid1->TextMatrix(1, ColPedido::Ticket), QStringLiteral("0"));
                QCOMPARE(v->Grid1->TextMatrix(1, ColPedido::CodigoProducto), QStringLiteral("P-1"));
                QCOMPARE(v->Grid1->TextMatrix(1, ColPedido::Descripcion), QStringLiteral("PURINA"));
                QCOMPARE(v->Grid1->TextMatrix(1, ColPedido::Lote), QStringLiteral("40"));
                QCOMPARE(v->Grid1->TextMatrix(2, ColPedido::Sacos), QStringLiteral("2"));
                QCOMPARE(v->Grid1->TextMatrix(2, ColPedido::Kilos), QStringLiteral("80"));
                QCOMPARE(v->Grid1->CellPicture(1, ColPedido::Quitar).cacheKey(), v->ImageList1(1).cacheKey());
                if (filas > lineas + 1) QCOMPARE(v->Grid1->TextMatrix(filas - 1, ColPedido::Producto), QString());
            }();
            if (lineas != 8) return 0;
            // Saved with the first line at 5 sacks and a new date.
            v->Grid1->SetTextMatrix(1, ColPedido::Sacos, QStringLiteral("5"));
            v->Grid1->SetTextMatrix(1, ColPedido::Kilos, QStringLiteral("200"));
            v->HagoSuma();
            v->Fecha->SetValue(kAhora.date().addDays(1));
            m.Responder({vbYes});
            v->Aceptar_Click();
            return 1;
        });
        DobleClic(*w, p);
        QVERIFY(visto);
        if (lineas != 8) {
            // Closed without saving: the row is as it was.
            QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Sacos), QString::number(lineas * (lineas + 1) / 2));
            return;
        }
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Edición realizada con éxito.")});
        // 2 + 3 + ... + 8 sacks, plus the 5 of the first line.
        QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Sacos), QStringLiteral("40"));
        QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Kilos), QStringLiteral("1600"));
        QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Fecha), QStringLiteral("21/05/2024"));
        QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Cliente), QStringLiteral("ANA (V-1)"));
        QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Numero), QStringLiteral("00000012"));
    }

    // The edit takes the order as stored now, never the list's copy: a date
    // another station changed after the list was built is the one the window
    // shows and the one saved; the list's row then shows it too.
    void edicionTomaLaFechaGuardada() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int p = AgregarPedido({.numero = 492, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 2)}});
        auto w = Selector(1);
        QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Fecha), QStringLiteral("20/05/2024"));
        OtraEstacion(Sesion.RutaBDModulo,
                     {QStringLiteral("UPDATE PedidoCliente SET Fecha = '2024-05-17' WHERE Código = %1").arg(p)});
        QDate mostrada;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            mostrada = v->Fecha->date();
            m.Responder({vbYes});
            v->Aceptar_Click();
            return 1;
        });
        DobleClic(*w, p);
        QCOMPARE(mostrada, QDate(2024, 5, 17));
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Edición realizada con éxito.")});
        const auto o = Fila(Conexion(BD::Modulo), QStringLiteral("SELECT Fecha, FechaAnterior FROM PedidoCliente WHERE Código = ?"), {p});
        QCOMPARE(o->value(0).toString(), QStringLiteral("2024-05-17"));
        QCOMPARE(o->value(1).toString(), QStringLiteral("2024-05-17"));
        QCOMPARE(w->Grid1->TextMatrix(1, ColBuscar::Fecha), QStringLiteral("17/05/2024"));
    }

    // An order's stored values as a file may hold them: a day in another
    // shape than the program's (with a time, day first) is listed by the day
    // it holds and shows that day; an observation NULL, empty or a number
    // shows as stored. A save of one other box (the observation, or for the
    // observation's rows the day) leaves every column byte for byte as
    // stored (sqlite3's quote()) but the box saved and what an edit writes
    // by design (who, when, the former client and day).
    void valorGuardado_data() {
        QTest::addColumn<QString>("asignacion");
        QTest::addColumn<bool>("listado");
        QTest::addColumn<QString>("observacion");  // what the observation box shows; empty: the clerk types it
        QTest::newRow("día del programa") << "Fecha = '2024-05-20'" << true << "";
        QTest::newRow("día con hora") << "Fecha = '2024-05-20 08:30:00'" << true << "";
        QTest::newRow("día con T") << "Fecha = '2024-05-20T08:30:00'" << true << "";
        QTest::newRow("día primero") << "Fecha = '20/05/2024'" << true << "";
        QTest::newRow("día primero con hora") << "Fecha = '20/05/2024 08:30'" << true << "";
        QTest::newRow("día siguiente, día primero") << "Fecha = '21/05/2024'" << false << "";
        QTest::newRow("otro mes, día primero") << "Fecha = '20/04/2024'" << false << "";
        QTest::newRow("otro año, día primero") << "Fecha = '20/05/2023 10:00'" << false << "";
        // A count of days since 1899-12-30, as the office's other programs store a date.
        QTest::newRow("días contados") << "Fecha = 45432" << true << "";
        QTest::newRow("días contados con hora") << "Fecha = 45432.5" << true << "";
        QTest::newRow("días contados, día anterior") << "Fecha = 45431.75" << false << "";
        QTest::newRow("observación nula") << "Observación = NULL" << true << "-";
        QTest::newRow("observación vacía") << "Observación = ''" << true << "-";
        QTest::newRow("observación número") << "Observación = 12.5" << true << "12.5";
        QTest::newRow("totales mayores y texto") << "TotalBs = 99999999999.99, TotalDollar = 'ABC', Diferencia = NULL" << true << "";
    }
    void valorGuardado() {
        QFETCH(QString, asignacion);
        QFETCH(bool, listado);
        QFETCH(QString, observacion);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int p = AgregarPedido({.numero = 77, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 2)}});
        const int otro = AgregarPedido({.numero = 78});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = ?").arg(asignacion), {p});
        auto w = Selector(1);
        const QList<int> esperados = listado ? QList<int>{otro, p} : QList<int>{otro};
        QCOMPARE(Listados(*w), esperados);
        if (!listado) return;
        QCOMPARE(w->Grid1->TextMatrix(2, ColBuscar::Fecha), QStringLiteral("20/05/2024"));
        // Every column as sqlite3's quote() gives it.
        auto citado = [&] {
            QMap<QString, QString> r;
            for (const QSqlRecord& col : Filas(Conexion(BD::Modulo), QStringLiteral("PRAGMA table_info(PedidoCliente)"))) {
                const QString n = col.value(1).toString();
                r.insert(n, Valor(Conexion(BD::Modulo), QStringLiteral("SELECT quote(\"%1\") FROM PedidoCliente WHERE Código = ?").arg(n), {p})
                                .toString());
            }
            return r;
        };
        const QMap<QString, QString> antes = citado();
        const bool tecleaObservacion = observacion.isEmpty();
        QDate mostrada;
        QString mostradaObservacion;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            mostrada = v->Fecha->date();
            mostradaObservacion = v->Observacion->toPlainText();
            if (tecleaObservacion)
                v->Observacion->setPlainText(QStringLiteral("SOLO ESTO"));
            else
                v->Fecha->SetValue(kAhora.date().addDays(1));
            m.Responder({vbYes});
            v->Aceptar_Click();
            return 1;
        });
        DobleClic(*w, p);
        QCOMPARE(mostrada, QDate(2024, 5, 20));
        if (!tecleaObservacion) QCOMPARE(mostradaObservacion, observacion == QLatin1String("-") ? QString() : observacion);
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Edición realizada con éxito.")});
        const QMap<QString, QString> despues = citado();
        // The former day is the stored one, as stored.
        QCOMPARE(despues.value(QStringLiteral("FechaAnterior")), antes.value(QStringLiteral("Fecha")));
        if (tecleaObservacion) {
            QCOMPARE(despues.value(QStringLiteral("Observación")), QStringLiteral("'SOLO ESTO'"));
            QCOMPARE(w->Grid1->TextMatrix(2, ColBuscar::Fecha), QStringLiteral("20/05/2024"));
        } else {
            QCOMPARE(despues.value(QStringLiteral("Fecha")), QStringLiteral("'2024-05-21'"));
        }
        const QStringList escritas{tecleaObservacion ? QStringLiteral("Observación") : QStringLiteral("Fecha"), QStringLiteral("FechaAnterior"),
                                   QStringLiteral("ClienteAnterior"), QStringLiteral("ModificadoEl"), QStringLiteral("UsuarioModificado")};
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            if (!escritas.contains(it.key()))
                QCOMPARE(it.key() + QLatin1Char('=') + despues.value(it.key()), it.key() + QLatin1Char('=') + it.value());
    }

    // A remark stored as the box cannot show it (line ends of other
    // programs, a NUL, a no-break space, a separator, bytes that are no
    // UTF-8, a BLOB, 40.000 characters): the clerk changes only the day and
    // saves; the remark, and every column an edit does not write by design,
    // keeps each of its bytes.
    void observacionIntacta_data() { FilasValoresRaros(); }
    void observacionIntacta() {
        QFETCH(ValorRaro, valor);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int p = AgregarPedido({.numero = 77, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 2)}});
        GuardoRaro(Conexion(BD::Modulo), QStringLiteral("PedidoCliente"), p, {QStringLiteral("Observación")}, valor);
        const QStringList escritas{QStringLiteral("Fecha"), QStringLiteral("FechaAnterior"), QStringLiteral("ClienteAnterior"),
                                   QStringLiteral("ModificadoEl"), QStringLiteral("UsuarioModificado")};
        const QStringList antes = FotoFila(Conexion(BD::Modulo), QStringLiteral("PedidoCliente"), p, escritas);
        auto w = Selector(1);
        bool visto = false;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            visto = true;
            v->Fecha->SetValue(kAhora.date().addDays(1));
            m.Responder({vbYes});
            v->Aceptar_Click();
            return 1;
        });
        DobleClic(*w, p);
        QVERIFY(visto);
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Edición realizada con éxito.")});
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Fecha FROM PedidoCliente WHERE Código = ?"), {p}).toString(),
                 QStringLiteral("2024-05-21"));
        QCOMPARE(FotoFila(Conexion(BD::Modulo), QStringLiteral("PedidoCliente"), p, escritas), antes);
    }

    // An order line as a file may hold it: sacks or kilograms the grid's
    // cells never take (four decimals, the largest values, a text, NULL,
    // ''). Its cells show the stored value whole in the plant's format; a
    // save of another box (the observation; after another station's change
    // refused the first "Aceptar", the other line's kilograms typed, shown
    // in the plant's format, and "Aceptar" again) writes that line back byte
    // for byte (sqlite3's quote()). So does a save after the clerk opened
    // the line's cells in the editor and left each as it showed, with Enter
    // or Esc (the same text typed again is a change: retyped sacks take the
    // lot size).
    void lineaGuardadaIntacta_data() {
        QTest::addColumn<QString>("asignacion");  // on the sack line
        QTest::addColumn<QString>("sacos");       // what its cells show
        QTest::addColumn<QString>("kilos");
        QTest::addColumn<bool>("rechazo");
        QTest::addColumn<QString>("celdas");      // "", "Enter" or "Esc"
        const char* const casos[][4] = {
            {"kilos con cuatro decimales", "CantidadDecimal = 80.1234", "2", "80,1234"},
            {"kilos mayores", "CantidadDecimal = 99999999999.99", "2", "99.999.999.999,99"},
            {"kilos con miles", "CantidadDecimal = 1234567.89", "2", "1.234.567,89"},
            {"kilos redondos", "CantidadDecimal = 2000000", "2", "2.000.000"},
            {"kilos texto", "CantidadDecimal = 'ABC'", "2", "ABC"},
            {"kilos nulos", "CantidadDecimal = NULL", "2", ""},
            {"kilos vacíos", "CantidadDecimal = ''", "2", ""},
            {"sacos mayores", "Cantidad = 9223372036854775807", "9.223.372.036.854.775.807", "80"},
            {"sacos con decimales", "Cantidad = 2.5", "2,5", "80"},
            {"sacos texto", "Cantidad = 'DOS'", "DOS", "80"},
            {"sacos nulos", "Cantidad = NULL", "", "80"},
        };
        for (const auto& c : casos) {
            const auto fila = [&](const char* nombre, bool rechazo, const char* celdas) {
                QTest::addRow("%s%s", c[0], nombre)
                    << QString::fromUtf8(c[1]) << QString::fromUtf8(c[2]) << QString::fromUtf8(c[3]) << rechazo << QString::fromUtf8(celdas);
            };
            fila("", false, "");
            fila(" tras rechazo", true, "");
            fila(" tras Enter", false, "Enter");
            fila(" tras Esc", false, "Esc");
        }
    }
    void lineaGuardadaIntacta() {
        QFETCH(QString, asignacion);
        QFETCH(QString, sacos);
        QFETCH(QString, kilos);
        QFETCH(bool, rechazo);
        QFETCH(QString, celdas);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int p = AgregarPedido({.numero = 77, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 2), Granel(AgregarProducto({.tamanoLote = 1}), 500)}});
        const qint64 linea = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT MIN(Código) FROM PedidoClienteDetalle WHERE Pedido = ?"), {p})
                                 .toLongLong();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoClienteDetalle SET %1 WHERE Código = ?").arg(asignacion), {linea});
        // The first line's columns but its key, as sqlite3's quote() gives them.
        const auto citada = [&] {
            return Valor(Conexion(BD::Modulo),
                         QStringLiteral("SELECT quote(Pedido) || ' ' || quote(Producto) || ' ' || quote(Cantidad) || ' ' || "
                                        "quote(CantidadDecimal) || ' ' || quote(DetalleVenta) || ' ' || quote(\"Posición\") || ' ' || "
                                        "quote(\"CódigoVenta\") FROM PedidoClienteDetalle WHERE Pedido = ? ORDER BY Código LIMIT 1"),
                         {p})
                .toString();
        };
        const QString antes = citada();
        auto w = Selector(1);
        QString sacosVistos, kilosVistos, tecleada;
        QStringList mensajes, abiertas;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            sacosVistos = v->Grid1->TextMatrix(1, ColPedido::Sacos);
            kilosVistos = v->Grid1->TextMatrix(1, ColPedido::Kilos);
            if (!celdas.isEmpty()) {
                // The sacks open in the editor, and each cell Enter leads to.
                v->Grid1->SetRow(1);
                v->Grid1->SetCol(ColPedido::Sacos);
                v->Grid1_Click();
                for (int i = 0; i < 3 && !v->Casilla->isHidden(); ++i) {
                    abiertas << v->Casilla->text();
                    QTest::keyClick(v->Casilla, celdas == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
                }
                if (!v->Casilla->isHidden()) abiertas << QStringLiteral("sigue abierta");
                v->Observacion->setPlainText(QStringLiteral("SOLO ESTO"));
            } else if (rechazo) {
                // The bulk line's kilograms typed; meanwhile the other station moves the date.
                v->Grid1->SetRow(2);
                v->Grid1->SetCol(ColPedido::Kilos);
                v->Grid1_Click();
                v->Casilla->setText(QStringLiteral("1234"));
                v->Casilla_KeyPress(13);
                tecleada = v->Grid1->TextMatrix(2, ColPedido::Kilos);
                OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE PedidoCliente SET Fecha = '2024-05-18' WHERE Código = %1").arg(p)});
                m.Responder({vbYes});
                v->Aceptar_Click();
            } else {
                v->Observacion->setPlainText(QStringLiteral("SOLO ESTO"));
            }
            m.Responder({vbYes});
            v->Aceptar_Click();
            mensajes = m.mensajes;
            return v->PedidoFueEditado ? 1 : 0;
        });
        DobleClic(*w, p);
        QCOMPARE(sacosVistos, sacos);
        QCOMPARE(kilosVistos, kilos);
        if (!celdas.isEmpty()) {
            QCOMPARE(abiertas.value(0), sacos);
            QVERIFY2(!abiertas.contains(QStringLiteral("sigue abierta")), qPrintable(abiertas.join(QLatin1Char('|'))));
        }
        if (rechazo) QCOMPARE(tecleada, QStringLiteral("1.234"));
        QCOMPARE(mensajes.size(), rechazo ? 2 : 1);
        QCOMPARE(mensajes.last(), QStringLiteral("Listo. Edición realizada con éxito."));
        QCOMPARE(citada(), antes);
        if (rechazo)
            QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT quote(CantidadDecimal) FROM PedidoClienteDetalle WHERE Pedido = ? "
                                                                "ORDER BY Código DESC LIMIT 1"),
                           {p})
                         .toString(),
                     QStringLiteral("1234.0"));
    }

    // An order line whose stored product is no product's key (NULL, a text,
    // 0) shows as stored, its name empty as a product gone; a
    // save of another box is refused naming its row, as for a product gone,
    // and every line stays as stored: none is dropped.
    void lineaSinProducto_data() {
        QTest::addColumn<QString>("producto");
        QTest::newRow("nulo") << "NULL";
        QTest::newRow("texto") << "'MAIZ'";
        QTest::newRow("cero") << "0";
    }
    void lineaSinProducto() {
        QFETCH(QString, producto);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int p = AgregarPedido({.numero = 78, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 2), Granel(AgregarProducto({.tamanoLote = 1}), 500)}});
        const qint64 linea = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT MIN(Código) FROM PedidoClienteDetalle WHERE Pedido = ?"), {p})
                                 .toLongLong();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoClienteDetalle SET Producto = %1 WHERE Código = ?").arg(producto), {linea});
        // The order's lines as sqlite3's quote() gives them.
        const auto citadas = [&] {
            QStringList l;
            for (const QSqlRecord& f : Filas(Conexion(BD::Modulo),
                                             QStringLiteral("SELECT quote(Código) || ' ' || quote(Producto) || ' ' || quote(Cantidad) || ' ' || "
                                                            "quote(CantidadDecimal) FROM PedidoClienteDetalle WHERE Pedido = ? ORDER BY Código"),
                                             {p}))
                l << f.value(0).toString();
            return l;
        };
        const QStringList antes = citadas();
        auto w = Selector(1);
        QStringList vista, mensajes;
        int filaSenalada = 0;
        bool editado = true;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            vista << v->Grid1->TextMatrix(1, ColPedido::CodigoProducto) << v->Grid1->TextMatrix(1, ColPedido::Descripcion)
                  << v->Grid1->TextMatrix(1, ColPedido::Sacos) << v->Grid1->TextMatrix(1, ColPedido::Kilos);
            v->Observacion->setPlainText(QStringLiteral("SOLO ESTO"));
            m.Responder({vbYes});
            v->Aceptar_Click();
            mensajes = m.mensajes;
            filaSenalada = v->Grid1->Row();
            editado = v->PedidoFueEditado;
            return 0;
        });
        DobleClic(*w, p);
        QCOMPARE(vista, (QStringList{QString(), QString(), QStringLiteral("2"), QStringLiteral("80")}));
        QCOMPARE(mensajes, QStringList{kFallaPedido + QLatin1Char('\r') +
                                       QStringLiteral("El producto de la fila 1 no existe. Por favor verifique.")});
        QCOMPARE(filaSenalada, 1);
        QVERIFY(!editado);
        QCOMPARE(citadas(), antes);
    }

    // A second station changes one thing the edit window shows (a box, a
    // line's cell, a line added or removed; one row per column) between the
    // window's read and "Aceptar", while the clerk changed the date. The
    // refusal names every column that changed (a line's change beside the
    // head's); every box and row the clerk left shows the order as stored
    // now, marked where it moved, the clerk's date stays; "Aceptar" again
    // stores exactly what the window shows, keeping the other station's work.
    void edicionTrasCambioAfuera_data() {
        QTest::addColumn<QStringList>("cambio");  // %1 the order, %2 another client, %3 another product
        QTest::addColumn<QStringList>("nombra");  // what the refusal names
        const QString pedido = QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = %2");
        auto cabecera = [&](const char* set) { return pedido.arg(QString::fromUtf8(set), QStringLiteral("%1")); };
        const QString sacos = QStringLiteral("UPDATE PedidoClienteDetalle SET Cantidad = 3, CantidadDecimal = 120 WHERE Pedido = %1 AND Cantidad > 0");
        const QString granel = QStringLiteral("UPDATE PedidoClienteDetalle SET %1 WHERE Pedido = %2 AND Cantidad = 0");
        QTest::newRow("cliente") << QStringList{cabecera("Cliente = %2")} << QStringList{"su cliente (ahora OTRO CLIENTE)"};
        QTest::newRow("fecha") << QStringList{cabecera("Fecha = '2024-05-18'")} << QStringList{"su fecha (ahora 18/05/2024)"};
        QTest::newRow("observación") << QStringList{cabecera("Observación = 'LLAMAR ANTES'")} << QStringList{"su observación"};
        QTest::newRow("sacos de una línea") << QStringList{sacos}
                                            << QStringList{"la cantidad de sacos de su línea 1 (ahora 3)", "el peso de su línea 1 (ahora 120 kg)"};
        QTest::newRow("kilos de una línea") << QStringList{granel.arg(QStringLiteral("CantidadDecimal = 600"), QStringLiteral("%1"))}
                                            << QStringList{"el peso de su línea 2 (ahora 600 kg)"};
        QTest::newRow("producto de una línea") << QStringList{granel.arg(QStringLiteral("Producto = %3"), QStringLiteral("%1"))}
                                               << QStringList{"el producto de su línea 2 (ahora MAIZ)"};
        QTest::newRow("línea agregada")
            << QStringList{QStringLiteral("INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal, DetalleVenta) "
                                          "VALUES (%1, %3, 0, 250, 0)")}
            << QStringList{"el número de sus líneas (ahora 3)"};
        QTest::newRow("línea quitada") << QStringList{QStringLiteral("DELETE FROM PedidoClienteDetalle WHERE Pedido = %1 AND Cantidad = 0")}
                                       << QStringList{"el número de sus líneas (ahora 1)"};
        // A line's change is named beside the head's, never hidden by it.
        QTest::newRow("observación y sacos") << QStringList{cabecera("Observación = 'LLAMAR ANTES'"), sacos}
                                             << QStringList{"su observación", "la cantidad de sacos de su línea 1 (ahora 3)",
                                                            "el peso de su línea 1 (ahora 120 kg)"};
        QTest::newRow("cliente y fecha") << QStringList{cabecera("Cliente = %2, Fecha = '2024-05-18'")}
                                         << QStringList{"su cliente (ahora OTRO CLIENTE)", "su fecha (ahora 18/05/2024)"};
    }
    void edicionTrasCambioAfuera() {
        QFETCH(QStringList, cambio);
        QFETCH(QStringList, nombra);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int saco = AgregarProducto({.nombre = QStringLiteral("PURINA"), .tamanoLote = 40});
        const int otroCliente = AgregarCliente({.nombre = QStringLiteral("OTRO CLIENTE")});
        const int otroProducto = AgregarProducto({.nombre = QStringLiteral("MAIZ")});
        const int p = AgregarPedido({.numero = 492, .lineas = {Sacos(saco, 2), Granel(AgregarProducto(), 500)}});
        auto w = Selector(1);
        const QString tecleada = QStringLiteral("2024-05-21");
        struct Vista {
            int cliente = 0;
            QString nombreCliente, fecha, observacion;
            QStringList filas;  // product, sacks and kilograms of each item row
        };
        auto vista = [](frmPedidos& v) {
            Vista r{v.ElCliente, v.Cliente->text(), v.Fecha->date().toString(Qt::ISODate), v.Observacion->toPlainText(), {}};
            for (int f = 1; f < v.Grid1->Rows(); ++f)
                if (!v.Grid1->TextMatrix(f, ColPedido::Producto).isEmpty())
                    r.filas << v.Grid1->TextMatrix(f, ColPedido::Producto) + QLatin1Char('/') + v.Grid1->TextMatrix(f, ColPedido::Sacos) +
                                   QLatin1Char('/') + v.Grid1->TextMatrix(f, ColPedido::Kilos);
            return r;
        };
        // The order as stored, as the window would show it.
        auto guardada = [&] {
            const QSqlRecord o = *Fila(Conexion(BD::Modulo), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {p});
            const int cliente = o.value(QStringLiteral("Cliente")).toInt();
            Vista r{cliente,
                    Valor(Conexion(BD::Principal), QStringLiteral("SELECT NombreRif FROM \"Consulta Clientes Completo\" WHERE Código = ?"),
                          {cliente})
                        .toString(),
                    o.value(QStringLiteral("Fecha")).toString(), o.value(QStringLiteral("Observación")).toString(), {}};
            for (const QSqlRecord& l : Filas(Conexion(BD::Modulo),
                                             QStringLiteral("SELECT Producto, Cantidad, CantidadDecimal FROM PedidoClienteDetalle "
                                                            "WHERE Pedido = ? ORDER BY Código"),
                                             {p}))
                r.filas << l.value(0).toString() + QLatin1Char('/') + l.value(1).toString() + QLatin1Char('/') +
                               QString::number(l.value(2).toDouble());
            return r;
        };
        bool editado = false;
        Vista trasRechazo, otra, final;
        QStringList mensajes;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            // The clerk changes the date; meanwhile the other station writes.
            v->Fecha->SetValue(QDate::fromString(tecleada, Qt::ISODate));
            QStringList sentencias;
            for (const QString& s : cambio) sentencias << QString(s).replace(QStringLiteral("%1"), QString::number(p))
                                                              .replace(QStringLiteral("%2"), QString::number(otroCliente))
                                                              .replace(QStringLiteral("%3"), QString::number(otroProducto));
            OtraEstacion(Sesion.RutaBDModulo, sentencias);
            otra = guardada();
            m.Responder({vbYes});
            v->Aceptar_Click();
            mensajes = m.mensajes;
            trasRechazo = vista(*v);
            m.Limpiar();
            m.Responder({vbYes});
            v->Aceptar_Click();
            editado = v->PedidoFueEditado;
            final = vista(*v);
            return 0;
        });
        DobleClic(*w, p);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].startsWith(Comparacion::RegistroModificado({QStringLiteral("El pedido 00000492"), false}, nombra).Descripcion()),
                 qPrintable(mensajes[0]));
        // Every box and row the clerk left shows the order as stored; the clerk's date stays.
        QCOMPARE(trasRechazo.cliente, otra.cliente);
        QCOMPARE(trasRechazo.nombreCliente, otra.nombreCliente);
        QCOMPARE(trasRechazo.observacion, otra.observacion);
        QCOMPARE(trasRechazo.filas, otra.filas);
        QCOMPARE(trasRechazo.fecha, tecleada);
        // Saved again: exactly what the window showed.
        QVERIFY(editado);
        const Vista despues = guardada();
        QCOMPARE(despues.cliente, trasRechazo.cliente);
        QCOMPARE(despues.observacion, trasRechazo.observacion);
        QCOMPARE(despues.filas, trasRechazo.filas);
        QCOMPARE(despues.fecha, tecleada);
    }

    // An edit refused because another station changed the order's client,
    // then closed unsaved: back in the picker, the row shows the order as
    // stored now, and it is still the current row.
    void rechazoCerradoMuestraLoGuardado() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int ana = AgregarCliente({.nombre = QStringLiteral("ANA"), .rif = QStringLiteral("V-1")});
        const int otro = AgregarCliente({.nombre = QStringLiteral("OTRO CLIENTE"), .rif = QStringLiteral("V-2")});
        const int p = AgregarPedido({.cliente = ana, .numero = 492, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 2)}});
        AgregarPedido({.cliente = ana, .numero = 493, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 3)}});
        auto w = Selector(1);
        auto fila = [&] {
            for (int f = 1; f < w->Grid1->Rows(); ++f)
                if (w->Grid1->TextMatrix(f, ColBuscar::CodigoRegistro).toInt() == p) return f;
            return -1;
        };
        QCOMPARE(w->Grid1->TextMatrix(fila(), ColBuscar::Cliente), QStringLiteral("ANA (V-1)"));
        bool rechazado = false;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            v->Fecha->SetValue(QDate(2024, 5, 21));
            OtraEstacion(Sesion.RutaBDModulo,
                         {QStringLiteral("UPDATE PedidoCliente SET Cliente = %1 WHERE Código = %2").arg(otro).arg(p)});
            m.Responder({vbYes});
            v->Aceptar_Click();
            rechazado = !v->PedidoFueEditado;
            return 0;
        });
        DobleClic(*w, p);
        QVERIFY(rechazado);
        QCOMPARE(m.mensajes.size(), 1);
        QCOMPARE(w->Grid1->Row(), fila());
        QCOMPARE(w->Grid1->TextMatrix(fila(), ColBuscar::Cliente), QStringLiteral("OTRO CLIENTE (V-2)"));
        QCOMPARE(w->PedidoActual().cliente, QStringLiteral("OTRO CLIENTE (V-2)"));
        QCOMPARE(w->Grid1->TextMatrix(fila(), ColBuscar::Fecha), QStringLiteral("20/05/2024"));
    }

    // The order deleted by another station while the edit window is open:
    // the window says so, offers to close and closes; nothing is written.
    void edicionDePedidoEliminado() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int p = AgregarPedido({.numero = 492, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 2)}});
        auto w = Selector(1);
        bool cerrada = false;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            v->Fecha->SetValue(QDate(2024, 5, 21));
            OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM PedidoCliente WHERE Código = %1").arg(p),
                                               QStringLiteral("DELETE FROM PedidoClienteDetalle WHERE Pedido = %1").arg(p)});
            m.Responder({vbYes, vbYes});
            v->Aceptar_Click();
            cerrada = !v->PedidoFueEditado;
            return 0;
        });
        DobleClic(*w, p);
        QVERIFY(cerrada);
        // Told, with the question that closes the window (after the one of "Aceptar").
        QCOMPARE(m.preguntas.size(), 2);
        QVERIFY2(m.preguntas[1].startsWith(QStringLiteral("El pedido 00000492 ya no existe")), qPrintable(m.preguntas[1]));
        QVERIFY(m.preguntas[1].endsWith(EnlaceCajas::kOfrezcoCerrar));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM PedidoCliente")).toInt(), 0);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM PedidoClienteDetalle")).toInt(), 0);
    }

    // A product's lot size changed by another station while the clerk typed
    // the sacks of its line: the save is refused naming the row's product,
    // and nothing is written. (A line the clerk left is written as stored.)
    void edicionConLoteCambiado() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int saco = AgregarProducto({.nombre = QStringLiteral("PURINA"), .tamanoLote = 40});
        const int p = AgregarPedido({.numero = 492, .lineas = {Sacos(saco, 2)}});
        auto w = Selector(1);
        bool editado = true;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            v->Grid1->SetRow(1);
            v->Grid1->SetCol(ColPedido::Sacos);
            v->Grid1_Click();
            v->Casilla->setText(QStringLiteral("3"));
            v->Casilla_KeyPress(13);
            OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Productos SET TamañoLote = 50 WHERE Código = %1").arg(saco)});
            m.Responder({vbYes});
            v->Aceptar_Click();
            editado = v->PedidoFueEditado;
            return 0;
        });
        DobleClic(*w, p);
        QVERIFY(!editado);
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("El tamaño de lote del producto PURINA (fila 1) cambió en otra estación: "
                                                       "sus sacos son ahora de 50 kg, no de 40 kg.")),
                 qPrintable(m.mensajes[0]));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Cantidad FROM PedidoClienteDetalle WHERE Pedido = ?"), {p}).toInt(), 2);
    }

    void devuelvoPedido() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int saco = AgregarProducto({.tamanoLote = 40});
        const int p = AgregarPedido({.numero = 12, .lineas = {Sacos(saco, 3), Granel(AgregarProducto(), 500)}, .pesado = true,
                                     .facturado = true});
        auto w = Selector(6);
        const QStringList antes = w->FilaActual();
        bool visto = false;
        ModalGuionado guion([&](QDialog& d) {
            auto* v = dynamic_cast<frmPedidos*>(&d);
            if (!v) return 0;
            visto = true;
            [&] {
                QCOMPARE(v->Funcion, 4);
                QCOMPARE(v->windowTitle(), QStringLiteral("Devolviendo Pedido 00000012"));
                QCOMPARE(v->Grid1->Rows(), 3);  // no empty row
                QCOMPARE(v->Grid1->TextMatrix(1, ColPedido::SacosPedido), QStringLiteral("3"));
                QCOMPARE(v->Grid1->TextMatrix(1, ColPedido::KilosPedido), QStringLiteral("120"));
                QCOMPARE(v->Grid1->TextMatrix(2, ColPedido::KilosPedido), QStringLiteral("500"));
                QVERIFY(v->Check1->isHidden());
                QVERIFY(v->Label4->isHidden());
                QVERIFY(v->Observacion->isHidden());
            }();
            return 0;
        });
        DobleClic(*w, p);
        QVERIFY(visto);
        QCOMPARE(w->FilaActual(), antes);
    }

    void entradasDelMenu_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("1") << "mnuOperEdicPed" << 1 << "Seleccione Pedido a Editar";
        QTest::newRow("2") << "mnuOperAutorizarCarga" << 2 << "Seleccione Pedido a Tomar Peso Inicial";
        QTest::newRow("3") << "mnuOperPesarPedidoGranel" << 3 << "Seleccione Pedido (GRANEL) a Pesar";
        QTest::newRow("4") << "mnuOperFacturarPedido" << 4 << "Seleccione Pedido a Facturar";
        QTest::newRow("5") << "mnuOperPesarPedidoSacos" << 5 << "Seleccione Pedido (SACOS) a Pesar";
        QTest::newRow("6") << "mnuRecepRegDev" << 6 << "Seleccione Pedido a devolver";
        QTest::newRow("7") << "mnuOperAutorizarCargaEditar" << 7 << "Seleccione Pedido que desea Editar primer Pesaje";
        QTest::newRow("8") << "mnuOperReplicaPedidos" << 8 << "Seleccione Pedido a Replicar";
        QTest::newRow("9") << "mnuOperNotaEntrega" << 9 << "Seleccione Pedido a para Nota de Entrega";
    }
    void entradasDelMenu() {
        QFETCH(QString, entrada);
        QFETCH(int, funcion);
        QFETCH(QString, titulo);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        RegistrarPedidos();
        // Each use opens a new picker.
        QPointer<QWidget> uno = LlamarOperacion(entrada).value<QWidget*>();
        QPointer<QWidget> dos = LlamarOperacion(entrada).value<QWidget*>();
        QVERIFY(uno && dos && uno != dos);
        auto* w = dynamic_cast<frmBuscarPedido*>(uno.data());
        QVERIFY(w);
        QCOMPARE(w->Funcion, funcion);
        QCOMPARE(w->windowTitle(), titulo);
        QVERIFY(!w->isModal());
        delete uno.data();
        delete dos.data();
    }
};

QTEST_MAIN(PruebaFrmBuscarPedido)
#include "test_frmbuscarpedido.moc"
