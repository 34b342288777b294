// The order-printing window in its three modes, the difference
// authorization on the way to a consolidated ticket, the order-status window
// and the menu entries that open them.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "orders/AnulacionPedidos.h"
#include "orders/AutorizacionDiferencia.h"
#include "orders/RegistroPedidos.h"
#include "orders/frmAnularPedido.h"
#include "orders/frmAutorizacion.h"
#include "orders/frmImprimirPedido.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/SelectorFecha.h"
#include "core/frmBuscador.h"
#include "support/Apoyo.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QtTest>
#include <optional>

namespace {

const QDate kHoy(2024, 3, 10);

QSqlDatabase Mod() { return Conexion(BD::Modulo); }

// Selects the list row of an order; false when it is not listed.
bool Selecciono(VentanaListaPedidos& w, int pedido) {
    for (int r = 1; r < w.Grid1->Rows(); ++r)
        if (w.Grid1->TextMatrix(r, 0) == QString::number(pedido)) {
            w.Grid1->SetRow(r);
            return true;
        }
    return false;
}

QList<int> Listados(VentanaListaPedidos& w) {
    QList<int> r;
    for (int f = 1; f < w.Grid1->Rows(); ++f) r << w.Grid1->TextMatrix(f, 0).toInt();
    return r;
}

// The formula of a staged document: its code, its tag and its run's key.
QString Formula(const QString& codigo, const char* etiqueta) {
    return QStringLiteral("{UsosMúltiples.Código}=%1 and {UsosMúltiples.EncabezadoTexto11}='%2'").arg(codigo, QString::fromUtf8(etiqueta)) +
           CondicionCorrida();
}

// Answers the authorization window: records its caption and, when given a
// user, fills it and presses Aceptar; otherwise closes it by its close box.
struct Autorizador {
    QString usuario, clave, informe;
    QStringList titulos;
    QStringList mensajesAlCerrar;
    std::function<void()> alAbrir;  // another station's save while the window is open
    int operator()(QDialog& d) {
        auto* a = dynamic_cast<frmAutorizacion*>(&d);
        if (!a) return QDialog::Rejected;
        titulos << a->windowTitle();
        if (alAbrir) alAbrir();
        if (usuario.isEmpty()) return QDialog::Rejected;
        a->T0->setText(usuario);
        a->T1->setText(clave);
        a->T2->setPlainText(informe);
        a->Aceptar_Click();
        return a->result();
    }
};

class Entorno {
public:
    Entorno() : reloj(QDateTime(kHoy, QTime(10, 0))) { CopioPlantillas(); }
    CarpetaPrueba c;
    RelojFijo reloj;
    ReportesGrabados g;
    MensajesGuionados m;
};

}  // namespace

class PruebaVentanasImpresion : public QObject {
    Q_OBJECT
private slots:
    // The list of each mode in the window, the series box by right.
    void listaPorModo_data() {
        QTest::addColumn<int>("funcion");
        QTest::newRow("pedido") << 1;
        QTest::newRow("autorización") << 2;
        QTest::newRow("consolidado") << 3;
    }
    void listaPorModo() {
        QFETCH(int, funcion);
        Entorno e;
        const int activo = AgregarPedido();
        const int pesado = AgregarPedido({.pesado = true});
        const int facturado = AgregarPedido({.pesado = true, .facturado = true});
        AgregarPedido({.anulado = true});
        AgregarPedido({.fecha = kHoy.addDays(-5), .pesado = true});
        const int local = AgregarPedido({.local = true, .pesado = true});
        const QMap<int, QList<int>> esperados{{1, {facturado, pesado, activo}}, {2, {pesado, activo}}, {3, {facturado, pesado}}};

        frmImprimirPedido w;
        w.Funcion = funcion;
        w.Activar();
        QCOMPARE(Listados(w), esperados[funcion]);
        QCOMPARE(w.Grid1->Cols(), 13);
        QVERIFY(w.Check1->isHidden());
        QCOMPARE(w.FF->date(), kHoy);
        QCOMPARE(w.FFF->date(), kHoy);

        Sesion.PuedeFacturarLocal = true;
        frmImprimirPedido conLocal;
        conLocal.Funcion = funcion;
        conLocal.Activar();
        QVERIFY(!conLocal.Check1->isHidden());
        conLocal.Check1->setChecked(true);
        QCOMPARE(Listados(conLocal), QList<int>{local});
        QCOMPARE(conLocal.Grid1->TextMatrix(1, 2).left(1), QStringLiteral("-"));
    }

    // The order sheet of a weighed or invoiced order is refused, on the
    // stored order, without using a name of the ring; an active one prints.
    void hojaDePedido() {
        Entorno e;
        const int activo = AgregarPedido({.numero = 12, .lineas = {Sacos(AgregarProducto({.tamanoLote = 40}), 10), Granel(0, 500)}});
        const int pesado = AgregarPedido({.numero = 13});
        const int facturado = AgregarPedido({.numero = 14});
        frmImprimirPedido w;
        w.Funcion = 1;
        w.Activar();
        // Weighed and invoiced after the list was built: the check is on the file.
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET Pesado = 1 WHERE Código = ?"), {pesado});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET Facturado = 1 WHERE Código = ?"), {facturado});
        for (int p : {pesado, facturado}) {
            QVERIFY(Selecciono(w, p));
            w.Grid1_DblClick();
        }
        QCOMPARE(e.m.mensajes, (QStringList{kNoImprimirDespachado, kNoImprimirDespachado}));
        QVERIFY(e.g.corridas.isEmpty());
        QCOMPARE(w.Anillo().ContadorCr, 0);

        QVERIFY(Selecciono(w, activo));
        w.Grid1_DblClick();
        QCOMPARE(e.g.corridas.size(), 1);
        const CorridaReporte& c = e.g.Ultima();
        QCOMPARE(c.archivo, QStringLiteral("repmodpedidospedido.rpt"));
        QCOMPARE(c.titulo, QStringLiteral("Impresión de Pedido 00000012"));
        QCOMPARE(c.formula, Formula(QString::number(activo), "repmodpedidospedido.rpt"));
        QVERIFY(!c.parametros.value(QStringLiteral("Corrida")).toString().isEmpty());
        QCOMPARE(c.accion, 7);
        QCOMPARE(c.filas, 2);
        QCOMPARE(w.Anillo().ContadorCr, 1);
        QCOMPARE(e.m.mensajes.size(), 2);
    }

    // The dispatch check and the rows staged read in one state of the files:
    // an order weighed at another station as that read begins is refused, and
    // a weighing tried during it waits, the sheet printing the order as read.
    void hojaDePedidoPesadaAlImprimir_data() {
        QTest::addColumn<QByteArray>("fragmento");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<bool>("rehusada");
        QTest::newRow("al empezar la lectura") << QByteArray("data_version") << SQLITE_OK << true;
        QTest::newRow("durante la lectura") << QByteArray("Anulado, NoImprimir, Diferencia FROM") << SQLITE_BUSY << false;
    }
    void hojaDePedidoPesadaAlImprimir() {
        QFETCH(QByteArray, fragmento);
        QFETCH(int, resultado);
        QFETCH(bool, rehusada);
        Entorno e;
        const int pedido = AgregarPedido({.numero = 12, .lineas = {Granel(0, 500)}});
        frmImprimirPedido w;
        w.Funcion = 1;
        w.Activar();
        QVERIFY(Selecciono(w, pedido));
        {
            EscrituraEntreLecturas otra(ConexionConjunta(), Sesion.RutaBDModulo, fragmento,
                                        QStringLiteral("UPDATE PedidoCliente SET Pesado = 1 WHERE Código = %1").arg(pedido).toUtf8());
            w.Grid1_DblClick();
            QCOMPARE(otra.resultado, resultado);
        }
        QCOMPARE(e.m.mensajes, rehusada ? QStringList{kNoImprimirDespachado} : QStringList{});
        QCOMPARE(e.g.corridas.size(), rehusada ? 0 : 1);
        QCOMPARE(w.Anillo().ContadorCr, rehusada ? 0 : 1);
    }

    // The load authorization prints the order-sheet rows under its own
    // template, titled with the order's number (not its internal key), both
    // taken from the order the list read, whatever the row's cells show now.
    void autorizacionDeCarga() {
        Entorno e;
        const int pedido = AgregarPedido({.numero = 21, .autorizado = true});
        frmImprimirPedido w;
        w.Funcion = 2;
        w.Activar();
        QVERIFY(Selecciono(w, pedido));
        for (int col : {ColImprimir::CodigoRegistro, ColImprimir::Numero}) w.Grid1->SetTextMatrix(w.Grid1->Row(), col, QStringLiteral("9"));
        w.Grid1_DblClick();
        QCOMPARE(e.g.corridas.size(), 1);
        const CorridaReporte& c = e.g.Ultima();
        QCOMPARE(c.archivo, QStringLiteral("repmodpedidosautorizacioncarga.rpt"));
        QVERIFY(pedido != 21);
        QCOMPARE(c.titulo, QStringLiteral("Impresión de Autorización de Carga 00000021"));
        QCOMPARE(c.formula, Formula(QStringLiteral(" %1").arg(pedido), "repmodpedidospedido.rpt"));
        QCOMPARE(c.filas, 1);
        QVERIFY(e.m.mensajes.isEmpty());
    }

    // A consolidated ticket flagged by more than 30 kg goes through the
    // authorization: closed without authorizing, the refusal message and no
    // print; authorized, the flag clears in the file and in the row, and the
    // next double click prints without asking. 30 kg exactly prints at once.
    void consolidadoConDiferencia() {
        Entorno e;
        const int supervisor = AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR"), .contrasena = QStringLiteral("clave"),
                                               .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        const int marcado = AgregarPedido({.numero = 30, .lineas = {Sacos(0, 20)}, .pesado = true});
        const int limite = AgregarPedido({.numero = 31, .lineas = {Sacos(0, 20)}, .pesado = true});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = 1, Diferencia = 45.5 WHERE Código = ?"), {marcado});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = 1, Diferencia = 30 WHERE Código = ?"), {limite});
        frmImprimirPedido w;
        w.Funcion = 3;
        w.Activar();

        auto autorizador = std::make_shared<Autorizador>();
        ModalGuionado modal([autorizador](QDialog& d) { return (*autorizador)(d); });

        QVERIFY(Selecciono(w, limite));
        w.Grid1_DblClick();
        QVERIFY(autorizador->titulos.isEmpty());
        QCOMPARE(e.g.corridas.size(), 1);
        QCOMPARE(e.g.Ultima().archivo, QStringLiteral("repmodticketromanaconsolidado.rpt"));
        QCOMPARE(e.g.Ultima().titulo, QStringLiteral("Impresión de Consolidado de Ticket de Romana del Pedido 00000031"));
        QCOMPARE(e.g.Ultima().formula, Formula(QStringLiteral(" %1").arg(limite), "repmodticketromanaconsolidado.rpt"));

        QVERIFY(Selecciono(w, marcado));
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColImprimir::Marca), QStringLiteral("1"));
        w.Grid1_DblClick();
        QCOMPARE(autorizador->titulos, QStringList{QStringLiteral("Autorizar diferencia 45,5 Kg.")});
        QCOMPARE(e.m.mensajes, QStringList{kSinAutorizacionTicket});
        QCOMPARE(e.g.corridas.size(), 1);
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColImprimir::Marca), QStringLiteral("1"));
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT NoImprimir FROM PedidoCliente WHERE Código = ?"), {marcado}).toInt(), 1);

        // A wrong password keeps the window open: closing it then refuses the print.
        e.m.Limpiar();
        autorizador->usuario = QStringLiteral("SUPERVISOR");
        autorizador->clave = QStringLiteral("otra");
        autorizador->informe = QStringLiteral("Sacos rotos");
        w.Grid1_DblClick();
        QCOMPARE(e.m.mensajes, (QStringList{kUsuarioClaveIncorrecto, kSinAutorizacionTicket}));
        QCOMPARE(e.g.corridas.size(), 1);

        e.m.Limpiar();
        autorizador->clave = QStringLiteral("CLAVE");
        w.Grid1_DblClick();
        QVERIFY(e.m.mensajes.isEmpty());
        QCOMPARE(autorizador->titulos.size(), 3);
        QCOMPARE(e.g.corridas.size(), 2);
        QCOMPARE(e.g.Ultima().titulo, QStringLiteral("Impresión de Consolidado de Ticket de Romana del Pedido 00000030"));
        QCOMPARE(e.g.Ultima().filas, 1);
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColImprimir::Marca), QStringLiteral("0"));
        const auto fila = Fila(Mod(), QStringLiteral("SELECT NoImprimir, Diferencia, ObservaciónDiferencia, UsuarioAutorizadorDiferencia "
                                                     "FROM PedidoCliente WHERE Código = ?"), {marcado});
        QCOMPARE(fila->value(0).toInt(), 0);
        QCOMPARE(fila->value(1).toDouble(), 45.5);
        QCOMPARE(fila->value(2).toString(), QStringLiteral("Sacos rotos"));
        QCOMPARE(fila->value(3).toInt(), supervisor);

        w.Grid1_DblClick();
        QCOMPARE(autorizador->titulos.size(), 3);
        QCOMPARE(e.g.corridas.size(), 3);
    }

    // The order weighed again at another station while its authorization
    // shows the difference read before (by the list, or by the picker's
    // call): the justification is not stored for the new amount, the order
    // stays flagged and the ticket is refused.
    void consolidadoPesadoDeNuevo_data() {
        QTest::addColumn<bool>("selector");
        QTest::newRow("lista de impresión") << false;
        QTest::newRow("selector de pedidos") << true;
    }
    void consolidadoPesadoDeNuevo() {
        QFETCH(bool, selector);
        Entorno e;
        AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR"), .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        const int marcado = AgregarPedido({.numero = 30, .lineas = {Sacos(0, 20)}, .pesado = true});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = 1, Diferencia = 45.5 WHERE Código = ?"), {marcado});
        auto autorizador = std::make_shared<Autorizador>();
        autorizador->usuario = QStringLiteral("SUPERVISOR");
        autorizador->clave = QStringLiteral("clave");
        autorizador->informe = QStringLiteral("Sacos rotos");
        autorizador->alAbrir = [marcado] {
            Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET Diferencia = 60 WHERE Código = ?"), {marcado});
        };
        ModalGuionado modal([autorizador](QDialog& d) { return (*autorizador)(d); });
        std::optional<frmImprimirPedido> w;
        if (selector) {
            QVERIFY(!AutorizoImpresionConsolidado(marcado));
        } else {
            w.emplace();
            w->Funcion = 3;
            w->Activar();
            QVERIFY(Selecciono(*w, marcado));
            w->Grid1_DblClick();
        }
        QCOMPARE(autorizador->titulos, QStringList{QStringLiteral("Autorizar diferencia 45,5 Kg.")});
        QCOMPARE(e.m.mensajes, QStringList{kSinAutorizacionTicket});
        QVERIFY(e.g.corridas.isEmpty());
        const auto fila = Fila(Mod(), QStringLiteral("SELECT NoImprimir, ObservaciónDiferencia, UsuarioAutorizadorDiferencia "
                                                     "FROM PedidoCliente WHERE Código = ?"), {marcado});
        QCOMPARE(fila->value(0).toInt(), 1);
        QVERIFY(fila->isNull(1));
        QVERIFY(fila->isNull(2));
        if (!w) return;
        // The list was read again after the refusal: the next try shows the
        // difference as stored now, and is released and printed.
        QVERIFY(Selecciono(*w, marcado));
        QCOMPARE(w->Grid1->TextMatrix(w->Grid1->Row(), ColImprimir::Marca), QStringLiteral("1"));
        autorizador->alAbrir = nullptr;
        w->Grid1_DblClick();
        QCOMPARE(autorizador->titulos.value(1), QStringLiteral("Autorizar diferencia 60 Kg."));
        QCOMPARE(e.g.corridas.size(), 1);
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT NoImprimir FROM PedidoCliente WHERE Código = ?"), {marcado}).toInt(), 0);
    }

    // The call the order picker makes before its consolidated ticket.
    void autorizacionParaElSelector() {
        Entorno e;
        AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR"), .derechos = {QStringLiteral("PuedeAutorizarDiferencia")}});
        const int marcado = AgregarPedido({.pesado = true});
        const int libre = AgregarPedido({.pesado = true});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = 1, Diferencia = -30.5 WHERE Código = ?"), {marcado});
        auto autorizador = std::make_shared<Autorizador>();
        ModalGuionado modal([autorizador](QDialog& d) { return (*autorizador)(d); });
        QVERIFY(AutorizoImpresionConsolidado(libre));
        QVERIFY(autorizador->titulos.isEmpty());
        QVERIFY(!AutorizoImpresionConsolidado(marcado));
        QCOMPARE(autorizador->titulos, QStringList{QStringLiteral("Autorizar diferencia -30,5 Kg.")});
        QCOMPARE(e.m.mensajes, QStringList{kSinAutorizacionTicket});
        autorizador->usuario = QStringLiteral("SUPERVISOR");
        autorizador->clave = QStringLiteral("clave");
        autorizador->informe = QStringLiteral("Báscula recalibrada");
        QVERIFY(AutorizoImpresionConsolidado(marcado));
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY(AutorizoImpresionConsolidado(marcado));
        QCOMPARE(autorizador->titulos.size(), 2);
    }

    // The window's own checks: the password box first, the justification
    // held to 255 characters, refusals keep it open.
    void ventanaAutorizacion() {
        Entorno e;
        frmAutorizacion a;
        a.Funcion = 1;
        a.Pedido = AgregarPedido();
        QCOMPARE(a.focusWidget(), static_cast<QWidget*>(a.T1));
        QVERIFY(a.T0->isReadOnly());
        QCOMPARE(a.T1->echoMode(), QLineEdit::Password);
        a.T2->setPlainText(QString(300, QLatin1Char('x')));
        QCOMPARE(a.T2->toPlainText().size(), 255);
        a.Aceptar_Click();
        QCOMPARE(e.m.mensajes, QStringList{kFaltaUsuarioClave});
        QCOMPARE(a.result(), int(QDialog::Rejected));
        QVERIFY(!a.Listo);
        QCOMPARE(a.ElUsuario, 0);
    }

    // The status window: the last 31 days, the series box for everybody, the
    // status column, and a double click that annuls at once (no question).
    void ventanaEstado() {
        Entorno e;
        const int activo = AgregarPedido();
        const int viejo = AgregarPedido({.fecha = kHoy.addDays(-30)});
        AgregarPedido({.fecha = kHoy.addDays(-31)});
        const int local = AgregarPedido({.local = true});
        frmAnularPedido w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Estatus de Pedidos"));
        QCOMPARE(w.FF->date(), kHoy.addDays(-30));
        QCOMPARE(w.FFF->date(), kHoy);
        QVERIFY(!w.Check1->isHidden());
        w.Activar();
        QCOMPARE(Listados(w), (QList<int>{viejo, activo}));
        QVERIFY(Selecciono(w, viejo));
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColEstado::Estado), QStringLiteral("Vencido"));
        w.Grid1_DblClick();
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColEstado::Estado), QStringLiteral("Vencido"));
        QVERIFY(Selecciono(w, activo));
        w.Grid1_DblClick();
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColEstado::Estado), QStringLiteral("Anulado"));
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT Anulado FROM PedidoCliente WHERE Código = ?"), {activo}).toInt(), 1);
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT Anulado FROM PedidoCliente WHERE Código = ?"), {viejo}).toInt(), 0);
        QVERIFY(e.m.mensajes.isEmpty());
        QVERIFY(e.m.preguntas.isEmpty());
        // Without the right to reactivate, a second double click leaves it annulled.
        w.Grid1_DblClick();
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColEstado::Estado), QStringLiteral("Anulado"));
        Sesion.PuedeReactivarPedidos = true;
        w.Grid1_DblClick();
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColEstado::Estado), QStringLiteral("Activo"));
        // The local series for a user without any local right.
        w.Check1->setChecked(true);
        QCOMPARE(Listados(w), QList<int>{local});
        QCOMPARE(w.Anillo().ContadorCr, 0);
        QVERIFY(e.g.corridas.isEmpty());
    }

    // Another station annuls (or reactivates) the order after the list was
    // read: the double click, which meant the other change, writes nothing,
    // names the order and its state now, and leaves the order and its
    // tickets as the other station left them.
    void estadoCambiadoEnOtraEstacion_data() {
        QTest::addColumn<bool>("anuladoAlListar");
        QTest::newRow("anulado afuera") << false;
        QTest::newRow("reactivado afuera") << true;
    }
    void estadoCambiadoEnOtraEstacion() {
        QFETCH(bool, anuladoAlListar);
        Entorno e;
        Sesion.PuedeReactivarPedidos = true;
        const int p = AgregarPedido({.numero = 12, .anulado = anuladoAlListar});
        const int t = AgregarTicket({.pedido = p, .anulado = anuladoAlListar});
        frmAnularPedido w;
        w.Activar();
        QVERIFY(Selecciono(w, p));
        const QString mostrado = anuladoAlListar ? QStringLiteral("Anulado") : QStringLiteral("Activo");
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColEstado::Estado), mostrado);
        const int ahora = anuladoAlListar ? 0 : 1;
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE PedidoCliente SET Anulado = %1 WHERE Código = %2").arg(ahora).arg(p),
                                           QStringLiteral("UPDATE TicketRomana SET Anulado = %1 WHERE Pedido = %2").arg(ahora).arg(p)});
        w.Grid1_DblClick();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("El pedido 00000012 fue modificado desde otra estación: cambió su estado (ahora ") +
                                           (anuladoAlListar ? QStringLiteral("Activo") : QStringLiteral("Anulado")) +
                                           QStringLiteral("). No se guardó nada.")});
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT Anulado FROM PedidoCliente WHERE Código = ?"), {p}).toInt(), ahora);
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT Anulado FROM TicketRomana WHERE Código = ?"), {t}).toInt(), ahora);
        QCOMPARE(w.Grid1->TextMatrix(w.Grid1->Row(), ColEstado::Estado), mostrado);
    }

    // The list is rebuilt by Enter in a date picker or the search box; the
    // search box, when it loses the focus, shows what the list is filtered
    // by, and "Buscar..." again once emptied.
    void reconstruccionDeLista() {
        Entorno e;
        const int doce = AgregarPedido({.numero = 12});
        AgregarPedido({.numero = 7});
        const int ayer = AgregarPedido({.fecha = kHoy.addDays(-1), .numero = 112});
        frmImprimirPedido w;
        w.Funcion = 1;
        w.Activar();
        QCOMPARE(w.FilasListadas(), 2);
        w.FF->setDate(kHoy.addDays(-1));
        QCOMPARE(w.FilasListadas(), 2);
        QTest::keyClick(w.FF, Qt::Key_Return);
        QCOMPARE(w.FilasListadas(), 3);
        w.BuscarPalabra->setText(QStringLiteral("12"));
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(Listados(w), (QList<int>{ayer, doce}));
        QEvent salida(QEvent::FocusOut);
        QCoreApplication::sendEvent(w.BuscarPalabra, &salida);
        QCOMPARE(w.BuscarPalabra->text(), QStringLiteral("12"));
        w.BuscarPalabra->clear();
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(w.FilasListadas(), 3);
        QCoreApplication::sendEvent(w.BuscarPalabra, &salida);
        QCOMPARE(w.BuscarPalabra->text(), kTextoBuscar);
    }

    // The client filter picks through the pick dialog: the list empties and
    // is rebuilt only on request; a cancelled pick clears the filter.
    void filtroDeCliente() {
        Entorno e;
        const int pena = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA PEÑA")});
        const int otro = AgregarCliente({.nombre = QStringLiteral("GRANJA EL SOL")});
        const int dePena = AgregarPedido({.cliente = pena});
        AgregarPedido({.cliente = otro});
        frmAnularPedido w;
        w.Activar();
        QCOMPARE(w.FilasListadas(), 2);
        QString buscado = QStringLiteral("peña");
        ModalGuionado modal([&buscado](QDialog& d) {
            auto* b = dynamic_cast<frmBuscador*>(&d);
            if (!b || buscado.isEmpty()) return int(QDialog::Rejected);
            b->BuscarPalabra->setText(buscado);
            b->LlenoLista();
            if (b->FilasListadas() != 1) return int(QDialog::Rejected);
            b->ResaltoFila(0);
            b->Aceptar_Click();
            return b->result();
        });
        w.Cliente_Click();
        QCOMPARE(w.ClienteBuscado, pena);
        QVERIFY(w.Cliente->text().startsWith(QStringLiteral("AGROPECUARIA PEÑA")));
        QCOMPARE(w.FilasListadas(), 0);
        w.BuscarPalabra_KeyPress(13);
        QCOMPARE(Listados(w), QList<int>{dePena});
        buscado.clear();
        w.Cliente_Click();
        QCOMPARE(w.ClienteBuscado, 0);
        QVERIFY(w.Cliente->text().isEmpty());
        QCOMPARE(w.FilasListadas(), 0);
    }

    // The authorizing user is picked from the directory; a cancelled pick
    // empties the user box.
    void usuarioDeLaAutorizacion() {
        Entorno e;
        AgregarUsuario({.nombre = QStringLiteral("SUPERVISOR")});
        frmAutorizacion a;
        // "visor" leaves out the first account, "Supervisa", which comes first in name order.
        QString buscado = QStringLiteral("visor");
        QString titulo;
        ModalGuionado modal([&](QDialog& d) {
            auto* b = dynamic_cast<frmBuscador*>(&d);
            if (!b) return int(QDialog::Rejected);
            titulo = b->windowTitle();
            if (buscado.isEmpty()) return int(QDialog::Rejected);
            b->BuscarPalabra->setText(buscado);
            b->LlenoLista();
            b->ResaltoFila(0);
            b->Aceptar_Click();
            return b->result();
        });
        a.T0_Click();
        QCOMPARE(titulo, QStringLiteral("Seleccione Usuario..."));
        QCOMPARE(a.T0->text(), QStringLiteral("SUPERVISOR"));
        buscado.clear();
        a.T0_Click();
        QVERIFY(a.T0->text().isEmpty());
    }

    // The menu entries open the windows: a new printing window for each
    // choice, in the entry's mode and caption; one status window for the run.
    void entradasDelMenu() {
        Entorno e;
        LimpiarRegistro();
        RegistrarPedidos();
        {
            frmMain principal;
            struct Caso { const char* entrada; int funcion; const char* titulo; };
            const Caso casos[] = {
                {"mnuOperImprPed", 1, "Seleccione el Pedido a Imprimir"},
                {"mnuOperAutorizarCargaImpresion", 2, "Seleccione la Autorización de Carga a Imprimir"},
                {"mnuOperImprimirTicketPedidoRomana", 3, "Seleccione el Pedido cuyo Consolidado de Tickets desea Imprimir"},
            };
            for (const Caso& c : casos) {
                QAction* a = principal.Entrada(QString::fromUtf8(c.entrada));
                QVERIFY(a);
                a->setEnabled(true);
                a->trigger();
                auto* w = qobject_cast<QMdiSubWindow*>(principal.Area()->subWindowList().last());
                auto* v = dynamic_cast<frmImprimirPedido*>(w->widget());
                QVERIFY(v);
                QCOMPARE(v->Funcion, c.funcion);
                QCOMPARE(v->windowTitle(), QString::fromUtf8(c.titulo));
            }
            principal.Entrada(QStringLiteral("mnuOperImprPed"))->trigger();
            QCOMPARE(principal.Area()->subWindowList().size(), 4);
            QAction* estado = principal.Entrada(QStringLiteral("mnuOperAnulPed"));
            estado->setEnabled(true);
            estado->trigger();
            QWidget* primera = VentanaCompartida(QStringLiteral("frmAnularPedido"));
            QVERIFY(dynamic_cast<frmAnularPedido*>(primera));
            estado->trigger();
            QCOMPARE(VentanaCompartida(QStringLiteral("frmAnularPedido")), primera);
            QCOMPARE(principal.Area()->subWindowList().size(), 5);
            principal.Area()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        LimpiarRegistro();
    }
};

QTEST_MAIN(PruebaVentanasImpresion)
#include "test_ventanas_impresion.moc"
