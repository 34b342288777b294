// The load-authorization window driven offscreen: its fill from the order
// picker's map, the first activation, the driver and vehicle searches, the
// initial weight, the checks and the question before the write.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "orders/OperacionesBuscarPedido.h"
#include "weighing/AutorizacionCarga.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "support/ValoresRaros.h"
#include "weighing/RegistroPesaje.h"
#include "weighing/frmAutorizacionCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

QSqlDatabase M() { return Conexion(BD::Modulo); }
QSqlRecord Pedido(int p) { return *Fila(M(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {p}); }

const QDateTime kMomento(QDate(2024, 3, 15), QTime(9, 30));

// Every column of the order as sqlite3's quote() gives it.
QMap<QString, QString> Citado(int p) {
    QMap<QString, QString> r;
    for (const QSqlRecord& c : Filas(M(), QStringLiteral("PRAGMA table_info(PedidoCliente)"))) {
        const QString col = c.value(1).toString();
        r.insert(col, Valor(M(), QStringLiteral("SELECT quote(\"%1\") FROM PedidoCliente WHERE Código = ?").arg(col), {p}).toString());
    }
    return r;
}

// The map the order picker passes for a row.
QVariantMap Datos(int pedido, int funcion) {
    const QSqlRecord o = Pedido(pedido);
    QVariantMap d;
    d.insert(QStringLiteral("Función"), funcion);
    d.insert(QStringLiteral("PedidoAutorizado"), pedido);
    d.insert(QStringLiteral("PedidoFueAutorizado"), false);
    d.insert(QStringLiteral("ElCliente"), o.value(QStringLiteral("Cliente")).toLongLong());
    d.insert(QStringLiteral("ElNombreCliente"), QStringLiteral("CLIENTE DE PRUEBA (J-12345678-9)"));
    d.insert(QStringLiteral("LaFecha"), QDate(2024, 3, 14));
    d.insert(QStringLiteral("caption"), QStringLiteral("Tomando Pesaje Inicial Pedido 00000012"));
    d.insert(QStringLiteral("Pedido"), QStringLiteral("12"));
    d.insert(QStringLiteral("Fecha"), QDate(2024, 3, 14));
    d.insert(QStringLiteral("Cliente"), QStringLiteral("CLIENTE DE PRUEBA (J-12345678-9)"));
    d.insert(QStringLiteral("LaGuía"), QString());
    if (funcion == 2) {
        d.insert(QStringLiteral("Guía"), QStringLiteral("G-1"));
        d.insert(QStringLiteral("ElChofer"), o.value(QStringLiteral("Chofer")).toString());
        d.insert(QStringLiteral("Chofer"), QStringLiteral("CHOFER DE PRUEBA"));
        d.insert(QStringLiteral("ElVehiculo"), o.value(QStringLiteral("Vehiculo")).toString());
        d.insert(QStringLiteral("Vehiculos"), QStringLiteral("PRB1  CAMION  MACK  GRANITE Cap: 30000"));
        d.insert(QStringLiteral("PesoInicial"), QStringLiteral("9000"));
        d.insert(QStringLiteral("FechaCarga"), QDate(2024, 3, 10));
    }
    return d;
}

std::unique_ptr<frmAutorizacionCarga> Abierta(const QVariantMap& d) {
    auto w = std::make_unique<frmAutorizacionCarga>();
    LlenoAutorizacion(*w, d);
    w->show();
    w->Activar();
    return w;
}

// Answers the pick dialog with a row (0 cancels) and the scale dialog with a weight.
class Respuestas {
public:
    Respuestas()
        : modal_([this](QDialog& d) {
              if (auto* b = dynamic_cast<frmBuscador*>(&d)) {
                  titulos << b->windowTitle();
                  altas << int(b->Alta());
                  b->Codigo = codigo;
                  b->Nombre = codigo > 0 ? nombre : QString();
                  return int(codigo > 0 ? QDialog::Accepted : QDialog::Rejected);
              }
              if (auto* r = dynamic_cast<frmTomaPesoRomana*>(&d)) {
                  casos << r->ElCaso;
                  r->Activar();
                  if (peso.isEmpty()) {
                      r->Command2->click();
                  } else {
                      r->Peso->setText(peso);
                      r->Aceptar->click();
                  }
                  return r->result();
              }
              return int(QDialog::Rejected);
          }) {}
    int codigo = 0;
    QString nombre;
    QString peso;
    QStringList titulos;
    QList<int> altas;
    QList<int> casos;

private:
    ModalGuionado modal_;
};

}  // namespace

class PruebaFrmAutorizacion : public QObject {
    Q_OBJECT
    std::unique_ptr<CarpetaPrueba> carpeta;
    std::unique_ptr<RelojFijo> reloj;
    std::unique_ptr<MensajesGuionados> msg;

private slots:
    void init() {
        carpeta = std::make_unique<CarpetaPrueba>();
        reloj = std::make_unique<RelojFijo>(kMomento);
        msg = std::make_unique<MensajesGuionados>();
        Sesion.UsuarioActual = 4;
        Sesion.PuedePesarManual = true;
    }
    void cleanup() {
        msg.reset();
        reloj.reset();
        carpeta.reset();
        LimpiarRegistro();
    }

    void llenado_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QDate>("fechaCarga");
        QTest::newRow("tomar: hoy") << 1 << kMomento.date();
        QTest::newRow("editar: la guardada") << 2 << QDate(2024, 3, 10);
    }
    void llenado() {
        QFETCH(int, funcion);
        QFETCH(QDate, fechaCarga);
        const int p = AgregarPedido({.autorizado = funcion == 2, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 9000});
        auto w = Abierta(Datos(p, funcion));
        QCOMPARE(w->windowTitle(), QStringLiteral("Tomando Pesaje Inicial Pedido 00000012"));
        QCOMPARE(w->FechaCarga->Value(), fechaCarga);
        QCOMPARE(w->Fecha->Value(), QDate(2024, 3, 14));
        QCOMPARE(w->Cliente->text(), QStringLiteral("CLIENTE DE PRUEBA (J-12345678-9)"));
        QVERIFY(!w->Cliente->isEnabled());
        QVERIFY(!w->Pedido->isVisible());
        QVERIFY(!w->Command1->isVisible() && !w->Command2->isVisible());
        QVERIFY(w->Chofer->isReadOnly() && w->Vehiculos->isReadOnly() && w->PesoInicial->isReadOnly());
        QVERIFY(!w->Guia->isReadOnly());
        QVERIFY(w->isEnabled());
        if (funcion == 2) QCOMPARE(w->PesoInicial->text(), QStringLiteral("9000"));
        // A second activation keeps what the user set.
        w->FechaCarga->SetValue(QDate(2024, 4, 1));
        w->hide();
        w->show();
        // Whatever showing it again queued has run.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();
        QCOMPARE(w->FechaCarga->Value(), QDate(2024, 4, 1));
    }

    // The searches: a pick fills the box and member, a cancel clears them.
    void busquedas() {
        const int p = AgregarPedido();
        auto w = Abierta(Datos(p, 1));
        Respuestas r;
        r.codigo = 5;
        r.nombre = QStringLiteral("JOSÉ PAZ (V-77)");
        w->Chofer_Click();
        QCOMPARE(w->ElChofer, QStringLiteral("5"));
        QCOMPARE(w->Chofer->text(), QStringLiteral("JOSÉ PAZ (V-77)"));
        r.nombre = QStringLiteral("AB1  CAMION  MACK  X Cap: 30000");
        w->Vehiculos_Click();
        QCOMPARE(w->ElVehiculo, QStringLiteral("5"));
        QCOMPARE(r.titulos, (QStringList{"Buscando Chofer...", "Buscando Vehículos..."}));
        QCOMPARE(r.altas, (QList<int>{int(AltaRapida::Chofer), int(AltaRapida::Vehiculo)}));
        r.codigo = 0;
        w->Vehiculos_Click();
        QCOMPARE(w->ElVehiculo, QStringLiteral("0"));
        QCOMPARE(w->Vehiculos->text(), QString());
        // With the vehicle search cancelled the confirmation asks for every field.
        r.peso = QStringLiteral("10500");
        w->PesoInicial_Click();
        QCOMPARE(r.casos, (QList<int>{1}));
        QCOMPARE(w->PesoInicial->text(), QStringLiteral("10500"));
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes, (QStringList{"Por favor indique todos los campos."}));
        QVERIFY(msg->preguntas.isEmpty());
        // A cancelled weighing leaves the box.
        r.peso.clear();
        w->PesoInicial_Click();
        QCOMPARE(w->PesoInicial->text(), QStringLiteral("10500"));
    }

    // The question answered No, then Yes.
    void confirmacion() {
        const int chofer = AgregarChofer(), vehiculo = AgregarVehiculo();
        const int p = AgregarPedido({.guia = QStringLiteral("G-OLD")});
        auto w = Abierta(Datos(p, 1));
        w->ElChofer = QString::number(chofer);
        w->Chofer->setText(QStringLiteral("CHOFER"));
        w->ElVehiculo = QString::number(vehiculo);
        w->Vehiculos->setText(QStringLiteral("VEHICULO"));
        w->PesoInicial->setText(QStringLiteral("0"));
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Por favor tome el peso Inicial del Vehículo."));
        msg->Limpiar();
        w->PesoInicial->setText(QStringLiteral("10480,5"));
        msg->Responder({vbNo});
        w->Aceptar_Click();
        QCOMPARE(msg->preguntas.value(0),
                 QStringLiteral("¿Está seguro de querer establecer el peso inicial del vehículo al pedido 12?"));
        QCOMPARE(Pedido(p).value(QStringLiteral("Autorizado")).toInt(), 0);
        QVERIFY(w->isVisible());
        w->Guia->setText(QStringLiteral("G-NEW"));
        msg->Responder({vbYes});
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Pedido 12 autorizado con éxito."));
        QVERIFY(w->PedidoFueAutorizado);
        QCOMPARE(w->LaGuia, QStringLiteral("G-NEW"));
        QCOMPARE(w->result(), int(QDialog::Accepted));
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("Autorizado")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("PesoInicial")).toDouble(), 10480.5);
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 10480.5);
        QCOMPARE(o.value(QStringLiteral("Chofer")).toInt(), chofer);
        QCOMPARE(o.value(QStringLiteral("Vehiculo")).toInt(), vehiculo);
        QCOMPARE(o.value(QStringLiteral("UsuarioAutorización")).toInt(), 4);
        QCOMPARE(o.value(QStringLiteral("FechaCargar")).toString(), QStringLiteral("2024-03-15"));
        QCOMPARE(o.value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("G-NEW"));
    }

    // Editing after a line was weighed is refused at confirmation; the window stays.
    void edicionTrasLineaPesada() {
        const int p = AgregarPedido({.lineas = {Granel(0, 5000), Granel(0, 3000)}, .autorizado = true,
                                     .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(), .pesoInicial = 9000});
        auto w = Abierta(Datos(p, 2));
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET ContadorItemPesado = 1, PesoFinal = 14000 WHERE Código = ?"), {p});
        msg->Responder({vbYes});
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Este pedido ya ha sido pesado. No podrà realizarse la operación."));
        QVERIFY(!w->PedidoFueAutorizado);
        QVERIFY(w->isVisible());
        QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), 14000.0);
    }

    // Another station writes the order between the window's read (the
    // picker's, as it opens the window) and Aceptar, one column the window
    // shows or the write rests on per row, for the new authorization and
    // for "Editar Peso Inicial" (where the clerk changed the weight alone).
    // The save refuses naming the order and what changed and writes nothing;
    // every box the clerk left shows the order as stored now (driver,
    // vehicle, loading date, guide, client, date), the clerk's values stay;
    // Aceptar again writes what the window shows, so nothing of the other
    // station's that the clerk did not overwrite is lost (a new
    // authorization never replaces one stored by another station).
    void cambioAfuera_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("cambio");   // the other station's SET clause; %1 another driver, %2 another vehicle
        QTest::addColumn<QString>("mensajeCambio");   // what the refusal names
        for (int funcion : {1, 2}) {
            const QString modo = funcion == 1 ? QStringLiteral("tomar: ") : QStringLiteral("editar: ");
            auto fila = [&](const char* nombre, const char* cambio, const QString& mensajeCambio) {
                QTest::newRow(qPrintable(modo + QString::fromUtf8(nombre))) << funcion << QString::fromUtf8(cambio) << mensajeCambio;
            };
            fila("número", "Número = 483", QStringLiteral("cambió su número"));
            fila("cliente", "Cliente = %3", QStringLiteral("cambió su cliente (ahora OTRO CLIENTE)"));
            fila("fecha", "Fecha = '2024-03-13'", QStringLiteral("cambió su fecha (ahora 13/03/2024)"));
            fila("chofer", "Chofer = %1", QStringLiteral("cambió su chofer (ahora OTRO CHOFER)"));
            fila("vehículo", "Vehiculo = %2", QStringLiteral("cambió su vehículo (ahora ZZ999ZZ)"));
            fila("peso inicial", "PesoInicial = 17500", QStringLiteral("cambió su peso inicial (ahora 17.500)"));
            fila("fecha de carga", "FechaCargar = '2024-03-12'", QStringLiteral("cambió su fecha de carga (ahora 12/03/2024)"));
            fila("guía", "GuiaTraslado = 'G-OTRA'", QStringLiteral("cambió su guía"));
            fila("chofer, peso y guía", "Chofer = %1, PesoInicial = 17500, GuiaTraslado = 'G-OTRA'",
                 QStringLiteral("cambiaron su chofer (ahora OTRO CHOFER), su peso inicial (ahora 17.500) y su guía"));
        }
        QTest::newRow("tomar: autorizado afuera")
            << 1 << "Autorizado = 1, Chofer = %1, Vehiculo = %2, PesoInicial = 20000"
            << QStringLiteral("cambiaron su autorización, su chofer (ahora OTRO CHOFER), su vehículo (ahora ZZ999ZZ) y su peso inicial "
                              "(ahora 20.000)");
    }
    void cambioAfuera() {
        QFETCH(int, funcion);
        QFETCH(QString, cambio);
        QFETCH(QString, mensajeCambio);
        const int chofer = AgregarChofer(), vehiculo = AgregarVehiculo();
        const int otroChofer = AgregarChofer(QStringLiteral("OTRO CHOFER"), QStringLiteral("V-9"));
        const int otroVehiculo = AgregarVehiculo({.placas = QStringLiteral("ZZ999ZZ")});
        const int otroCliente = AgregarCliente({.nombre = QStringLiteral("OTRO CLIENTE")});
        const int p = AgregarPedido({.numero = 482, .autorizado = funcion == 2, .chofer = chofer, .vehiculo = vehiculo,
                                     .pesoInicial = funcion == 2 ? 16900.0 : 0.0, .guia = QStringLiteral("G-1")});
        const PreparacionAutorizacion a = PreparoAutorizacion(funcion == 1 ? 2 : 7, p);
        QCOMPARE(a.error, QString());
        auto w = Abierta(a.datos);
        // The clerk's values: a new authorization's boxes, an edit's weight alone.
        if (funcion == 1) {
            w->ElChofer = QString::number(chofer);
            w->Chofer->setText(QStringLiteral("CHOFER DE PRUEBA"));
            w->ElVehiculo = QString::number(vehiculo);
            w->Vehiculos->setText(QStringLiteral("PRB1"));
            w->Guia->setText(QStringLiteral("G-CLERK"));
        }
        w->PesoInicial->setText(QStringLiteral("15000"));
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = %2")
                                               .arg(QString(cambio).replace(QStringLiteral("%1"), QString::number(otroChofer))
                                                        .replace(QStringLiteral("%2"), QString::number(otroVehiculo))
                                                        .replace(QStringLiteral("%3"), QString::number(otroCliente)))
                                               .arg(p)});
        const QSqlRecord otra = Pedido(p);
        // The order as stored now, as the window shows it.
        const PreparacionAutorizacion ahora = PreparoAutorizacion(7, p);

        msg->Responder({vbYes});
        w->Aceptar_Click();
        const bool autorizadoAfuera = funcion == 1 && cambio.startsWith(QLatin1String("Autorizado"));
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("El pedido 00000482 fue modificado desde otra estación: ") + mensajeCambio +
                                             QStringLiteral(". No se guardó nada.") + QChar(13) + Comparacion::kOfrezco);
        QVERIFY(!w->PedidoFueAutorizado);
        QVERIFY(w->isVisible());
        // Nothing of the other station's work was written over.
        const QSqlRecord o = Pedido(p);
        for (const char* c : {"Número", "Cliente", "Fecha", "Autorizado", "Chofer", "Vehiculo", "PesoInicial", "PesoFinal",
                              "FechaCargar", "GuiaTraslado", "HoraFinal", "UsuarioAutorización"})
            QCOMPARE(o.value(QString::fromUtf8(c)), otra.value(QString::fromUtf8(c)));
        // The clerk's values are still in the window; the boxes the clerk
        // left show the order as stored now.
        QCOMPARE(w->PesoInicial->text(), QStringLiteral("15000"));
        QCOMPARE(w->Cliente->text(), ahora.datos.value(QStringLiteral("Cliente")).toString());
        QCOMPARE(w->Fecha->date(), ahora.datos.value(QStringLiteral("Fecha")).toDate());
        if (funcion == 1) {
            QCOMPARE(w->Guia->text(), QStringLiteral("G-CLERK"));
            QCOMPARE(w->ElChofer, QString::number(chofer));
        } else {
            QCOMPARE(w->Chofer->text(), ahora.datos.value(QStringLiteral("Chofer")).toString());
            QCOMPARE(w->ElChofer, ahora.datos.value(QStringLiteral("ElChofer")).toString());
            QCOMPARE(w->Vehiculos->text(), ahora.datos.value(QStringLiteral("Vehiculos")).toString());
            QCOMPARE(w->ElVehiculo, ahora.datos.value(QStringLiteral("ElVehiculo")).toString());
            QCOMPARE(w->FechaCarga->date(), ahora.datos.value(QStringLiteral("FechaCarga")).toDate());
            QCOMPARE(w->Guia->text(), ahora.datos.value(QStringLiteral("Guía")).toString());
        }

        // Aceptar again: what the window shows; authorized elsewhere, the
        // window went on as the edit of that authorization and writes over it.
        msg->Responder({vbYes});
        w->Aceptar_Click();
        if (autorizadoAfuera) {
            QCOMPARE(w->FuncionCarga, 2);
            QCOMPARE(msg->mensajes.value(1), QStringLiteral("Pedido 482 autorizado con éxito."));
            QCOMPARE(Pedido(p).value(QStringLiteral("PesoInicial")).toDouble(), 15000.0);
            QCOMPARE(Pedido(p).value(QStringLiteral("Chofer")).toInt(), chofer);
            QCOMPARE(Pedido(p).value(QStringLiteral("Vehiculo")).toInt(), vehiculo);
            return;
        }
        QCOMPARE(msg->mensajes.value(1), QStringLiteral("Pedido 482 autorizado con éxito."));
        QVERIFY(w->PedidoFueAutorizado);
        const QSqlRecord d = Pedido(p);
        QCOMPARE(d.value(QStringLiteral("PesoInicial")).toDouble(), 15000.0);
        QCOMPARE(d.value(QStringLiteral("Número")), otra.value(QStringLiteral("Número")));
        QCOMPARE(d.value(QStringLiteral("Cliente")), otra.value(QStringLiteral("Cliente")));
        QCOMPARE(d.value(QStringLiteral("Fecha")), otra.value(QStringLiteral("Fecha")));
        if (funcion == 1) {
            QCOMPARE(d.value(QStringLiteral("Chofer")).toInt(), chofer);
            QCOMPARE(d.value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("G-CLERK"));
        } else {
            for (const char* c : {"Chofer", "Vehiculo", "FechaCargar", "GuiaTraslado"})
                QCOMPARE(d.value(QString::fromUtf8(c)), otra.value(QString::fromUtf8(c)));
        }
    }

    // "Editar Peso Inicial" over the largest and oddest stored values: the
    // weight box shows the stored weight whole in the office's format (a
    // text as stored, NULL empty), the loading day the day it holds; a save
    // of the guide alone, and the same save again after a refusal, leaves
    // every column as stored byte for byte but those the authorization
    // writes anew (its user, day and times) and the truck's current weight,
    // which takes the stored initial weight as stored.
    void valorGuardado_data() {
        QTest::addColumn<QString>("asignacion");
        QTest::addColumn<QString>("peso");   // what the weight box shows
        QTest::addColumn<QDate>("carga");    // what the loading date box shows
        const QDate dia(2024, 3, 10);
        QTest::newRow("peso mayor") << "PesoInicial = 99999999999.99" << "99.999.999.999,99" << dia;
        QTest::newRow("peso con miles") << "PesoInicial = 1234567.89" << "1.234.567,89" << dia;
        QTest::newRow("peso redondo") << "PesoInicial = 2000000" << "2.000.000" << dia;
        QTest::newRow("peso de tres decimales") << "PesoInicial = 12.345" << "12,345" << dia;
        QTest::newRow("peso texto") << "PesoInicial = 'ABC'" << "ABC" << dia;
        QTest::newRow("peso nulo") << "PesoInicial = NULL" << "" << dia;
        QTest::newRow("peso vacío") << "PesoInicial = ''" << "" << dia;
        QTest::newRow("carga día primero") << "FechaCargar = '14/12/2026'" << "9.000" << QDate(2026, 12, 14);
        QTest::newRow("carga con hora") << "FechaCargar = '2026-12-14 08:30:00'" << "9.000" << QDate(2026, 12, 14);
    }
    void valorGuardado() {
        QFETCH(QString, asignacion);
        QFETCH(QString, peso);
        QFETCH(QDate, carga);
        const int otroChofer = AgregarChofer(QStringLiteral("OTRO CHOFER"), QStringLiteral("V-9"));
        const int p = AgregarPedido({.numero = 482, .autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 9000, .guia = QStringLiteral("G-1")});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET FechaCargar = '2024-03-10', %1 WHERE Código = ?").arg(asignacion), {p});
        // Written anew by every authorization, the current weight from the initial one.
        const QStringList nuevas{QStringLiteral("GuiaTraslado"), QStringLiteral("PesoFinal"), QStringLiteral("HoraInicial"),
                                 QStringLiteral("HoraFinal"), QStringLiteral("HoraAutorización"), QStringLiteral("FechaAutorización"),
                                 QStringLiteral("UsuarioAutorización"), QStringLiteral("Chofer")};
        auto comparo = [&](const QMap<QString, QString>& antes, const QString& guia) {
            const QMap<QString, QString> ahora = Citado(p);
            for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                if (!nuevas.contains(it.key())) QCOMPARE(it.key() + QLatin1Char('=') + ahora.value(it.key()), it.key() + QLatin1Char('=') + it.value());
            QCOMPARE(ahora.value(QStringLiteral("PesoFinal")), antes.value(QStringLiteral("PesoInicial")));
            QCOMPARE(ahora.value(QStringLiteral("GuiaTraslado")), guia);
        };

        for (const bool rechazo : {false, true}) {
            msg->Limpiar();
            const PreparacionAutorizacion a = PreparoAutorizacion(7, p);
            QCOMPARE(a.error, QString());
            auto w = Abierta(a.datos);
            QCOMPARE(w->PesoInicial->text(), peso);
            QCOMPARE(w->FechaCarga->date(), carga);
            const QMap<QString, QString> antes = Citado(p);
            const QString guia = rechazo ? QStringLiteral("G-3") : QStringLiteral("G-2");
            w->Guia->setText(guia);
            if (rechazo)
                OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE PedidoCliente SET Chofer = %1 WHERE Código = %2").arg(otroChofer).arg(p)});
            const QMap<QString, QString> guardado = Citado(p);
            msg->Responder({vbYes});
            w->Aceptar_Click();
            if (rechazo) {
                QCOMPARE(msg->mensajes.size(), 1);
                QVERIFY2(msg->mensajes[0].contains(QStringLiteral("cambió su chofer (ahora OTRO CHOFER)")), qPrintable(msg->mensajes[0]));
                QCOMPARE(Citado(p), guardado);
                QCOMPARE(w->PesoInicial->text(), peso);
                QCOMPARE(w->FechaCarga->date(), carga);
                msg->Limpiar();
                msg->Responder({vbYes});
                w->Aceptar_Click();
            }
            QCOMPARE(msg->mensajes, QStringList{QStringLiteral("Pedido 482 autorizado con éxito.")});
            comparo(antes, QLatin1Char('\'') + guia + QLatin1Char('\''));
            if (rechazo) QCOMPARE(Pedido(p).value(QStringLiteral("Chofer")).toInt(), otroChofer);
        }
    }

    // A guide stored as the box cannot show it (line ends of other
    // programs, a NUL, a no-break space, a separator, bytes that are no
    // UTF-8, a BLOB, 40.000 characters): the edit of the authorization with
    // only the loading date changed keeps the guide, and every column the
    // authorization does not write anew, byte for byte.
    void guiaIntacta_data() { FilasValoresRaros(); }
    void guiaIntacta() {
        QFETCH(ValorRaro, valor);
        const int p = AgregarPedido({.numero = 482, .autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 9000, .guia = QStringLiteral("G-1")});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET FechaCargar = '2024-03-10' WHERE Código = ?"), {p});
        GuardoRaro(M(), QStringLiteral("PedidoCliente"), p, {QStringLiteral("GuiaTraslado")}, valor);
        const QStringList nuevas{QStringLiteral("FechaCargar"), QStringLiteral("PesoFinal"), QStringLiteral("HoraInicial"),
                                 QStringLiteral("HoraFinal"), QStringLiteral("HoraAutorización"), QStringLiteral("FechaAutorización"),
                                 QStringLiteral("UsuarioAutorización")};
        const QStringList antes = FotoFila(M(), QStringLiteral("PedidoCliente"), p, nuevas);
        const PreparacionAutorizacion a = PreparoAutorizacion(7, p);
        QCOMPARE(a.error, QString());
        auto w = Abierta(a.datos);
        w->FechaCarga->SetValue(QDate(2024, 3, 12));
        msg->Responder({vbYes});
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("Pedido 482 autorizado con éxito.")});
        QCOMPARE(Pedido(p).value(QStringLiteral("FechaCargar")).toString(), QStringLiteral("2024-03-12"));
        QCOMPARE(FotoFila(M(), QStringLiteral("PedidoCliente"), p, nuevas), antes);
    }

    // The order deleted by another station while the window is open: the
    // window says so and offers to close; nothing is written.
    void pedidoEliminadoAfuera() {
        const int p = AgregarPedido({.numero = 482, .autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 16900, .guia = QStringLiteral("G-1")});
        auto w = Abierta(PreparoAutorizacion(7, p).datos);
        w->PesoInicial->setText(QStringLiteral("15000"));
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM PedidoCliente WHERE Código = %1").arg(p)});
        msg->Responder({vbYes, vbYes});
        w->Aceptar_Click();
        QVERIFY(!w->PedidoFueAutorizado);
        QCOMPARE(msg->preguntas.size(), 2);
        QVERIFY2(msg->preguntas[1].startsWith(QStringLiteral("El pedido 00000482 ya no existe")), qPrintable(msg->preguntas[1]));
        QVERIFY(msg->preguntas[1].endsWith(EnlaceCajas::kOfrezcoCerrar));
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(Valor(M(), QStringLiteral("SELECT count(*) FROM PedidoCliente")).toInt(), 0);
    }

    // "Editar Peso Inicial" on an order stored with weight 0 asks for the
    // weight, as a new authorization does, and writes nothing.
    void edicionConPesoCero() {
        const int p = AgregarPedido({.autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 0});
        const QString antes = Valor(M(), QStringLiteral("SELECT quote(PesoInicial) || quote(PesoFinal) || quote(HoraInicial) "
                                                        "FROM PedidoCliente WHERE Código = ?"), {p}).toString();
        auto w = Abierta(PreparoAutorizacion(7, p).datos);
        msg->Responder({vbYes});
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("Por favor tome el peso Inicial del Vehículo.")});
        QVERIFY(msg->preguntas.isEmpty());
        QVERIFY(!w->PedidoFueAutorizado);
        QCOMPARE(Valor(M(), QStringLiteral("SELECT quote(PesoInicial) || quote(PesoFinal) || quote(HoraInicial) "
                                           "FROM PedidoCliente WHERE Código = ?"), {p}).toString(), antes);
    }

    // "Editar Peso Inicial" with the guide box emptied keeps the stored guide.
    void edicionGuiaVaciaConservaLaGuardada() {
        const int p = AgregarPedido({.autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 9000, .guia = QStringLiteral("G-7")});
        auto w = Abierta(PreparoAutorizacion(7, p).datos);
        QCOMPARE(w->Guia->text(), QStringLiteral("G-7"));
        w->Guia->clear();
        msg->Responder({vbYes});
        w->Aceptar_Click();
        QVERIFY(w->PedidoFueAutorizado);
        QCOMPARE(Pedido(p).value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("G-7"));
        QCOMPARE(w->LaGuia, QStringLiteral("G-7"));
    }

    // Through the registry, as the picker calls it.
    void registro() {
        RegistrarPesaje();
        const int p = AgregarPedido({.autorizado = true, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                     .pesoInicial = 9000});
        ModalGuionado modal([&](QDialog& d) {
            auto* w = dynamic_cast<frmAutorizacionCarga*>(&d);
            if (!w) return int(QDialog::Rejected);
            w->Activar();
            msg->Responder({vbYes});
            w->Aceptar_Click();
            return w->result();
        });
        const QVariantMap r = LlamarOperacion(QStringLiteral("frmAutorizaciónCarga"), nullptr, {Datos(p, 2)}).toMap();
        QVERIFY(r.value(QStringLiteral("PedidoFueAutorizado")).toBool());
        QCOMPARE(r.value(QStringLiteral("PedidoAutorizado")).toInt(), p);
        QCOMPARE(Pedido(p).value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("G-1"));
        QCOMPARE(Pedido(p).value(QStringLiteral("FechaCargar")).toString(), QStringLiteral("2024-03-10"));
    }

    // The initial weight typed, or pasted, in the scale dialog by a user with
    // the manual-weight right, then confirmed through the window: the order
    // holds exactly what the box ends with, or nothing is written; a key or
    // a text refused is refused with a message the clerk sees. The dialog
    // refuses at the key what is not a digit or a decimal mark (a "." types
    // the decimal comma) and takes no paste; the window reads the box.
    void pesoTecleado_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<double>("guardado");  // PesoInicial written; 0: nothing
        QTest::addColumn<QString>("mensaje");  // the start of the first message; empty: none
        // The scale dialog's box keeps every key and paste; its text is read
        // whole at acceptance, and a refusal names the box.
        const QString noValido = QStringLiteral("\"Peso\" no es un número válido");
        const QString negativo = QStringLiteral("\"Peso\" no admite valores negativos.");
        const QString mayor = QStringLiteral("\"Peso\" no puede ser mayor que 9.999.999,999.");
        const QString todos = QStringLiteral("Por favor indique todos los campos.");
        auto fila = [](const char* texto, bool pegado, double guardado, const QString& mensaje) {
            QTest::addRow("%s%s", texto, pegado ? " pegado" : "") << QString::fromUtf8(texto) << pegado << guardado << mensaje;
        };
        for (bool pegado : {false, true}) {
            fila("12,5", pegado, 12.5, QString());
            fila("1.234,5", pegado, 1234.5, QString());
            fila("1234.5", pegado, 0, noValido);
            fila("1e5", pegado, 0, noValido);
            fila("-3", pegado, 0, negativo);
            fila("0", pegado, 0, todos);
            fila("99999999999", pegado, 0, mayor);
            fila("12a", pegado, 0, noValido);
            fila("12,5 kg", pegado, 0, noValido);
        }
        fila("10480", false, 10480, QString());
        fila("9999999,999", false, 9999999.999, QString());
    }
    void pesoTecleado() {
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(double, guardado);
        QFETCH(QString, mensaje);
        const int p = AgregarPedido();
        auto w = Abierta(Datos(p, 1));
        w->ElChofer = QString::number(AgregarChofer());
        w->Chofer->setText(QStringLiteral("CHOFER"));
        w->ElVehiculo = QString::number(AgregarVehiculo());
        w->Vehiculos->setText(QStringLiteral("VEHICULO"));
        ModalGuionado modal([&](QDialog& d) {
            auto* r = dynamic_cast<frmTomaPesoRomana*>(&d);
            if (!r) return int(QDialog::Rejected);
            r->Activar();
            r->Peso->selectAll();
            if (pegado) {
                QGuiApplication::clipboard()->setText(texto);
                QTest::keyClick(r->Peso, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(r->Peso, texto);
            }
            r->Aceptar->click();
            return r->result();
        });
        QTest::mouseClick(w->PesoInicial, Qt::LeftButton);
        msg->Responder({vbYes});
        w->Aceptar->click();
        const QSqlRecord o = Pedido(p);
        if (!mensaje.isEmpty())
            QVERIFY2(msg->mensajes.value(0).startsWith(mensaje), qPrintable(msg->mensajes.join(QLatin1Char('|'))));
        if (guardado > 0) {
            QVERIFY2(w->PedidoFueAutorizado, qPrintable(msg->mensajes.join(QLatin1Char('|'))));
            QCOMPARE(msg->mensajes.last(), QStringLiteral("Pedido 12 autorizado con éxito."));
            if (mensaje.isEmpty()) QCOMPARE(msg->mensajes.size(), 1);
            QCOMPARE(o.value(QStringLiteral("PesoInicial")).toDouble(), guardado);
            QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), guardado);
            return;
        }
        QVERIFY(!w->PedidoFueAutorizado);
        QCOMPARE(o.value(QStringLiteral("Autorizado")).toInt(), 0);
        QVERIFY(o.value(QStringLiteral("PesoInicial")).isNull() || o.value(QStringLiteral("PesoInicial")).toDouble() == 0);
    }
};

QTEST_MAIN(PruebaFrmAutorizacion)
#include "test_frmautorizacion.moc"
