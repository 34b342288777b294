// A reading that the scale dialog refuses stores no weight in any window
// that weighs: the initial weight (tare) of a load, a bulk line, the loaded
// truck of a sacks order, and a reception's entry and exit. The scale is the
// simulator playing a bad scale; the operator takes the reading, presses
// Enter and, the dialog still open, closes it.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "platform/controles/Grilla.h"
#include "platform/numeros/Numeros.h"
#include "receptions/Recepciones.h"
#include "receptions/RegistroRecepciones.h"
#include "receptions/frmRegistroEntrada.h"
#include "support/Apoyo.h"
#include "support/RomanaSimulada.h"
#include "support/Semillas.h"
#include "weighing/AbroPesaje.h"
#include "weighing/Pesaje.h"
#include "weighing/frmAutorizacionCarga.h"
#include "weighing/frmPesarCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

QSqlDatabase M() { return Conexion(BD::Modulo); }
qint64 Num(const QString& sql, const QVariantList& v = {}) { return Valor(M(), sql, v, 0).toLongLong(); }

const QDateTime kMomento(QDate(2024, 3, 15), QTime(10, 0));

// Answers every scale dialog as an operator without the manual-weight
// right: a reading, Enter, and Esc when the dialog did not close.
class Operador {
public:
    Operador()
        : modal_([this](QDialog& d) {
              auto* r = dynamic_cast<frmTomaPesoRomana*>(&d);
              if (!r) return int(QDialog::Rejected);
              casos << r->ElCaso;
              r->Activar();
              r->Command1->click();
              cajas << r->Peso->text();
              r->Aceptar->click();
              if (r->isVisible()) r->Command2->click();
              listos << r->Listo;
              return r->result();
          }) {}
    QList<int> casos;
    QStringList cajas;  // the weight box after each reading
    QList<bool> listos;

private:
    ModalGuionado modal_;
};

// The dispatch weighing window of an authorized order, as its opener fills it.
std::unique_ptr<frmPesarCarga> Pesaje(bool granel) {
    const int pedido = AgregarPedido({.lineas = {granel ? Granel(0, 1000) : Sacos(0, 10)}, .autorizado = true,
                                      .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(), .pesoInicial = 10000});
    const auto o = *Fila(M(), QStringLiteral("SELECT Número, Local, GuiaTraslado FROM PedidoCliente WHERE Código = ?"), {pedido});
    const FilaPedidoPesaje fila{pedido, QStringLiteral("15/03/2024"), NumeroDocumento(o.value(0).toLongLong(), o.value(1).toBool()),
                                QStringLiteral("CLIENTE"), o.value(2).toString()};
    const PesajeAbierto p = LeoPesajePedido(granel, fila);
    if (!p.error.isEmpty()) qFatal("%s", qPrintable(p.error));
    auto w = std::make_unique<frmPesarCarga>();
    LlenoPesajePedido(*w, granel, fila, p);
    w->show();
    w->Activar();
    return w;
}

}  // namespace

class PruebaPesoRechazado : public QObject {
    Q_OBJECT
    std::unique_ptr<CarpetaPrueba> carpeta;
    std::unique_ptr<RelojFijo> reloj;

    // The scale of the row, on the method its settings name.
    std::unique_ptr<RomanaSimulada> Romana(int metodo, const QString& peso, const QStringList& opciones) {
        auto r = std::make_unique<RomanaSimulada>(metodo, peso, 100, opciones);
        Ejecutar(M(), QStringLiteral("UPDATE ConfiguraciónMódulo SET Puerto = 1, Metodo = ?, Baudios = 9600, Paridad = 'N', "
                                     "BitDatos = 8, BitParada = 1"),
                 {metodo});
        return r;
    }

private slots:
    void init() {
        carpeta = std::make_unique<CarpetaPrueba>();
        reloj = std::make_unique<RelojFijo>(kMomento);
        Sesion.UsuarioActual = 2;
        Sesion.PuedePesarManual = false;
        RegistrarRecepciones();
    }
    void cleanup() {
        LimpiarRegistro();
        reloj.reset();
        carpeta.reset();
    }

    void nadaSeGuarda_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QStringList>("opciones");
        const QStringList estado{QStringLiteral("--estado"), QStringLiteral("ERR 07")};
        for (const char* v : {"tara", "granel", "sacos", "entrada", "salida"}) {
            QTest::addRow("%s, signo", v) << QString::fromLatin1(v) << 1 << QStringLiteral("-15230") << QStringList();
            QTest::addRow("%s, estado", v) << QString::fromLatin1(v) << 2 << QStringLiteral("15230") << estado;
            QTest::addRow("%s, negativo por línea", v) << QString::fromLatin1(v) << 3 << QStringLiteral("-8000")
                                                        << QStringList();
        }
    }
    void nadaSeGuarda() {
        REQUIERE_SOCAT();
        QFETCH(QString, ventana);
        QFETCH(int, metodo);
        QFETCH(QString, peso);
        QFETCH(QStringList, opciones);
        MensajesGuionados msg;
        const auto romana = Romana(metodo, peso, opciones);
        QVERIFY2(romana->Error().isEmpty(), qPrintable(romana->Error()));
        Operador op;

        if (ventana == QLatin1String("tara")) {
            const int pedido = AgregarPedido({.lineas = {Granel(0, 1000)}});
            frmAutorizacionCarga w;
            LlenoAutorizacion(w, {{QStringLiteral("Función"), 1}, {QStringLiteral("PedidoAutorizado"), pedido},
                                  {QStringLiteral("ElChofer"), QString::number(AgregarChofer())},
                                  {QStringLiteral("Chofer"), QStringLiteral("CHOFER")},
                                  {QStringLiteral("ElVehiculo"), QString::number(AgregarVehiculo())},
                                  {QStringLiteral("Vehiculos"), QStringLiteral("PRB1")}});
            w.show();
            w.Activar();
            w.PesoInicial_Click();
            QCOMPARE(w.PesoInicial->text(), QString());
            w.Aceptar_Click();
            QVERIFY(!w.PedidoFueAutorizado);
            QCOMPARE(Num(QStringLiteral("SELECT count(*) FROM PedidoCliente WHERE Código = ? AND PesoInicial > 0"), {pedido}), 0);
        } else if (ventana == QLatin1String("granel")) {
            auto w = Pesaje(true);
            w->Grid1->SetRow(1);
            w->Grid1->SetCol(2);
            w->Grid1_DblClick();
            QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Ticket), QStringLiteral("0"));
            QCOMPARE(Num(QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        } else if (ventana == QLatin1String("sacos")) {
            auto w = Pesaje(false);
            w->PesoFinal_Click();
            QCOMPARE(w->PesoFinal->text(), QString());
        } else {
            const bool salida = ventana == QLatin1String("salida");
            const int rec = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor({.nombre = QStringLiteral("AGRO SUR")}),
                                              .producto = AgregarProducto({.nombre = QStringLiteral("MAIZ"), .categoria = 1}),
                                              .chofer = AgregarChofer(QStringLiteral("PEDRO PEREZ"), QStringLiteral("V-1")),
                                              .vehiculo = AgregarVehiculo({.placas = QStringLiteral("AB123CD")}),
                                              .lugar = AgregarLugar(QStringLiteral("SILO 2")),
                                              .pesoInicial = salida ? 20000.0 : 0.0});
            frmRegistroEntrada w;
            w.Funcion = 1;
            w.show();
            w.Activar();
            w.Grid1->SetRow(1);
            w.Grid1->SetCol(salida ? ColRecep::SaleKg : ColRecep::Llegada);
            w.Grid1_Click();
            const auto fila = *Fila(M(), QStringLiteral("SELECT PesoInicial, PesoFinal, FechaFinal, TicketRomana FROM "
                                                        "Recepciones WHERE Código = ?"),
                                    {rec});
            QCOMPARE(fila.value(0).toDouble(), salida ? 20000.0 : 0.0);
            QCOMPARE(fila.value(1).toDouble(), 0.0);
            QVERIFY(fila.value(2).isNull());
            QCOMPARE(Num(QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
            QCOMPARE(w.Grid1->TextMatrix(1, salida ? ColRecep::SaleKg : ColRecep::EntraKg), QString());
        }
        // One reading, refused with its message; the box never showed a weight.
        QCOMPARE(op.casos.size(), 1);
        QCOMPARE(op.cajas, QStringList{QString()});
        QCOMPARE(op.listos, QList<bool>{false});
        QCOMPARE(msg.mensajes.size() - (ventana == QLatin1String("tara") ? 1 : 0), 1);
        QVERIFY2(msg.mensajes[0].startsWith(QStringLiteral("Error conectando con pesa: ") + QChar(13)),
                 qPrintable(msg.mensajes[0]));
    }
};

QTEST_MAIN(PruebaPesoRechazado)
#include "test_pesorechazado.moc"
