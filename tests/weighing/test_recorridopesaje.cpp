// The road of one order through the weighbridge, as a new user walks it with
// the mouse, against the scale simulator on a pseudo-terminal pair: the order
// picker's "Tomar Peso Inicial" (a driver and a vehicle added on the way, the
// empty truck read from the scale), then "Pesar Pedido Granel" and "Pesar
// Pedido Sacos" until the order is weighed and its consolidated ticket is
// previewed.
//
// With HALVENDA_CAPTURAS naming a folder, the weighing window is saved there
// as ventana-pesaje.png.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmAgregarChofer.h"
#include "core/frmBuscador.h"
#include "orders/frmBuscarPedido.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Modal.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/RomanaSimulada.h"
#include "support/Semillas.h"
#include "weighing/Pesaje.h"
#include "weighing/RegistroPesaje.h"
#include "weighing/frmAutorizacionCarga.h"
#include "weighing/frmPesarCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

QSqlDatabase M() { return Conexion(BD::Modulo); }
QSqlRecord Pedido(int p) { return *Fila(M(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {p}); }

void FijoRomana() {
    Ejecutar(M(), QStringLiteral("UPDATE ConfiguraciónMódulo SET Puerto = 1, Metodo = 1, Baudios = 9600, Paridad = 'N', "
                                 "BitDatos = 8, BitParada = 1"));
}

// The user's hand: every modal window is shown, then handled by the step
// written for its kind.
class Mano {
public:
    Mano()
        : modal_([this](QDialog& d) {
              d.show();
              if (auto* v = qobject_cast<Ventana*>(&d)) v->Activar();
              QCoreApplication::processEvents();
              vistas << d.windowTitle();
              for (auto& [tipo, paso] : pasos_)
                  if (tipo(d)) return paso(d);
              return int(QDialog::Rejected);
          }) {}
    template <class T>
    void Cuando(std::function<int(T&)> paso) {
        pasos_.push_back({[](QDialog& d) { return dynamic_cast<T*>(&d) != nullptr; },
                          [paso](QDialog& d) { return paso(dynamic_cast<T&>(d)); }});
    }
    QStringList vistas;

private:
    std::vector<std::pair<std::function<bool(QDialog&)>, std::function<int(QDialog&)>>> pasos_;
    ModalGuionado modal_;
};

void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// A real double click on a cell of a grid.
void DobleClicCelda(Grilla* g, int fila, int col) {
    QVERIFY(QTest::qWaitForWindowExposed(g->window()));
    const QPoint centro = g->visualRect(g->model()->index(fila - 1, col)).center();  // row 0 is the header
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
}

// The picker's row of an order.
int FilaDe(frmBuscarPedido& w, int pedido) {
    for (int f = 1; f < w.Grid1->Rows(); ++f)
        if (w.Grid1->TextMatrix(f, ColBuscar::CodigoRegistro).toInt() == pedido) return f;
    return -1;
}

void Captura(QWidget* w) {
    const QString carpeta = qEnvironmentVariable("HALVENDA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    // The window is on the screen and what it queued has been painted.
    if (!QTest::qWaitForWindowExposed(w->window())) return;
    QCoreApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(QStringLiteral("ventana-pesaje.png")));
}

}  // namespace

class PruebaRecorridoPesaje : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { LimpiarRegistro(); }

    void pedidoDeLaAutorizacionAlConsolidado() {
        REQUIERE_SOCAT();
        CarpetaPrueba carpeta;
        CopioPlantillas();
        MensajesGuionados msg;
        ReportesGrabados reportes;
        RegistrarPesaje();
        FijoRomana();
        Sesion.UsuarioActual = AgregarUsuario({.nombre = QStringLiteral("NUEVO")});
        QVERIFY(!Sesion.PuedePesarManual);
        RomanaSimulada romana(1, QStringLiteral("10480"));
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        // Every scale dialog reads through this port, on a clock that moves
        // only as the reading looks at the line and finds nothing: a stall
        // of the machine is no pause of the scale.
        RelojDePrueba relojLectura;
        PuertoDemorado puerto({}, &relojLectura);

        const int cliente = AgregarCliente({.nombre = QStringLiteral("GRANJA LA ESPERANZA")});
        const int maiz = AgregarProducto({.nombre = QStringLiteral("ENGORDE GRANEL"), .codProd = QStringLiteral("EG01")});
        const int sacos = AgregarProducto({.nombre = QStringLiteral("INICIADOR 40 KG"), .codProd = QStringLiteral("IN40"),
                                           .tamanoLote = 40});
        const int p = AgregarPedido({.cliente = cliente, .numero = 12,
                                     .lineas = {Granel(maiz, 5000), Sacos(sacos, 100), Sacos(sacos, 50)}});

        // ---- "Tomar Peso Inicial": a driver and a vehicle added from the pick dialog.
        {
            Mano mano;
            mano.Cuando<frmAutorizacionCarga>([&](frmAutorizacionCarga& w) {
                Clic(w.Chofer);
                Clic(w.Vehiculos);
                Clic(w.PesoInicial);
                w.Guia->setText(QStringLiteral("GT-4410"));
                msg.Responder({vbYes});
                Clic(w.Aceptar);
                return w.result();
            });
            mano.Cuando<frmBuscador>([&](frmBuscador& b) {
                Clic(b.Command1);  // "+": nobody there yet
                Clic(b.Aceptar);   // the one just added is the pick
                return b.result();
            });
            mano.Cuando<frmAgregarChofer>([&](frmAgregarChofer& a) {
                QTest::keyClicks(a.T[0], QStringLiteral("Luis Mora"));
                QTest::keyClicks(a.T[1], QStringLiteral("V-12345"));
                Clic(a.Aceptar);
                return a.result();
            });
            mano.Cuando<frmAgregarVehiculo>([&](frmAgregarVehiculo& a) {
                const QStringList datos = {"AB123CD", "CHUTO", "MACK", "VISION", "2019", "ROJO", "30000"};
                for (int i = 0; i < datos.size(); ++i) QTest::keyClicks(a.T[i], datos[i]);
                Clic(a.Aceptar);
                return a.result();
            });
            mano.Cuando<frmTomaPesoRomana>([&](frmTomaPesoRomana& r) {
                r.PuertoLectura = &puerto;
                Clic(r.Command1);  // read the scale
                Clic(r.Aceptar);
                return r.result();
            });
            frmBuscarPedido picker;
            picker.Funcion = 2;
            picker.show();
            picker.Activar();
            const int fila = FilaDe(picker, p);
            QVERIFY(fila > 0);
            DobleClicCelda(picker.Grid1, fila, ColBuscar::Cliente);
            QCOMPARE(msg.preguntas.value(0),
                     QStringLiteral("¿Está seguro de querer establecer el peso inicial del vehículo al pedido 12?"));
            QCOMPARE(msg.mensajes, (QStringList{"Pedido 12 autorizado con éxito."}));
            QCOMPARE(FilaDe(picker, p), -1);
            QCOMPARE(reportes.corridas.size(), 1);
            QCOMPARE(reportes.Ultima().archivo, QStringLiteral("repmodpedidosautorizacioncarga.rpt"));
            QCOMPARE(reportes.Ultima().accion, 7);
        }
        const QSqlRecord autorizado = Pedido(p);
        QCOMPARE(autorizado.value(QStringLiteral("Autorizado")).toInt(), 1);
        QCOMPARE(autorizado.value(QStringLiteral("PesoInicial")).toDouble(), 10480.0);
        QCOMPARE(autorizado.value(QStringLiteral("PesoFinal")).toDouble(), 10480.0);
        QCOMPARE(autorizado.value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("GT-4410"));
        QCOMPARE(autorizado.value(QStringLiteral("UsuarioAutorización")).toInt(), Sesion.UsuarioActual);
        QCOMPARE(Valor(M(), QStringLiteral("SELECT Nombre FROM Choferes WHERE Código = ?"),
                       {autorizado.value(QStringLiteral("Chofer"))}).toString(),
                 QStringLiteral("LUIS MORA"));
        QCOMPARE(Valor(M(), QStringLiteral("SELECT Placas FROM Vehículos WHERE Código = ?"),
                       {autorizado.value(QStringLiteral("Vehiculo"))}).toString(),
                 QStringLiteral("AB123CD"));
        msg.Limpiar();

        // ---- "Pesar Pedido Granel": the bulk line on the scale, then the confirmation.
        QVERIFY(romana.Arrancar(1, QStringLiteral("15490")));
        {
            Mano mano;
            mano.Cuando<frmPesarCarga>([&](frmPesarCarga& w) {
                DobleClicCelda(w.Grid1, 1, ColPesaje::Descripcion);
                msg.Responder({vbYes});
                Clic(w.Aceptar);
                return w.result();
            });
            mano.Cuando<frmTomaPesoRomana>([&](frmTomaPesoRomana& r) {
                r.PuertoLectura = &puerto;
                Clic(r.Command1);
                Clic(r.Aceptar);
                return r.result();
            });
            frmBuscarPedido picker;
            picker.Funcion = 3;
            picker.show();
            picker.Activar();
            DobleClicCelda(picker.Grid1, FilaDe(picker, p), ColBuscar::Cliente);
            QCOMPARE(mano.vistas.value(0), QStringLiteral("Pesando Pedido 00000012 (GRANEL)"));
            QCOMPARE(msg.mensajes, (QStringList{"Pedido 12 pesado con éxito."}));
            QCOMPARE(FilaDe(picker, p), -1);
            QCOMPARE(reportes.corridas.size(), 1);  // one side only: nothing printed
        }
        QCOMPARE(Pedido(p).value(QStringLiteral("PesadoGranel")).toInt(), 1);
        QCOMPARE(Pedido(p).value(QStringLiteral("Pesado")).toInt(), 0);
        QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), 15490.0);
        msg.Limpiar();

        // ---- "Pesar Pedido Sacos": the loaded truck, 15 kg over the expected 21,490.
        QVERIFY(romana.Arrancar(1, QStringLiteral("21505")));
        {
            Mano mano;
            mano.Cuando<frmPesarCarga>([&](frmPesarCarga& w) {
                Clic(w.PesoFinal);
                Captura(&w);
                msg.Responder({vbYes});
                Clic(w.Aceptar);
                return w.result();
            });
            mano.Cuando<frmTomaPesoRomana>([&](frmTomaPesoRomana& r) {
                r.PuertoLectura = &puerto;
                Clic(r.Command1);
                Clic(r.Aceptar);
                return r.result();
            });
            frmBuscarPedido picker;
            picker.Funcion = 5;
            picker.show();
            picker.Activar();
            DobleClicCelda(picker.Grid1, FilaDe(picker, p), ColBuscar::Cliente);
            QCOMPARE(mano.vistas.value(0), QStringLiteral("Pesando Pedido 00000012 (SACOS)"));
            QCOMPARE(msg.mensajes, (QStringList{"Pedido 12 pesado con éxito."}));
            QCOMPARE(FilaDe(picker, p), -1);
            QCOMPARE(reportes.corridas.size(), 2);
            const CorridaReporte& c = reportes.Ultima();
            QCOMPARE(c.archivo, QStringLiteral("repmodticketromanaconsolidado.rpt"));
            QCOMPARE(c.titulo, QStringLiteral("Impresión de Consolidado de Ticket de Romana del Pedido 00000012"));
            QCOMPARE(c.accion, 7);
            QCOMPARE(c.filas, 3);
        }
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("Pesado")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("NoImprimir")).toInt(), 0);
        QCOMPARE(o.value(QStringLiteral("Diferencia")).toDouble(), 15.0);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 3);
        QCOMPARE(o.value(QStringLiteral("NúmeroControlPesado")).toInt(), 1);
        QCOMPARE(Valor(M(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Pedido = ?"), {p}).toInt(), 3);
    }

    // The picker refuses a client in the CNA condition before the window opens.
    void clienteCNA() {
        CarpetaPrueba carpeta;
        MensajesGuionados msg;
        RegistrarPesaje();
        const int cliente = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA SUR"), .inactivo = true});
        const int p = AgregarPedido({.cliente = cliente});
        int ventanas = 0;
        ModalGuionado modal([&](QDialog&) {
            ++ventanas;
            return int(QDialog::Rejected);
        });
        frmBuscarPedido picker;
        picker.Funcion = 2;
        picker.Activar();
        picker.Grid1->SetRow(FilaDe(picker, p));
        picker.Grid1_DblClick();
        QCOMPARE(ventanas, 0);
        QCOMPARE(msg.mensajes, (QStringList{QStringLiteral(
                                   "Este cliente  (AGROPECUARIA SUR)  presenta una condición CNA. Por favor consulte con Administración.")}));
    }
};

QTEST_MAIN(PruebaRecorridoPesaje)
#include "test_recorridopesaje.moc"
