// The dialogs that show a stored record and save it, over values another
// program may have left in the files: each box shows the stored value whole
// in the plant's format (a text as stored, NULL empty), a flag that is
// neither 1 nor 0 shows neither state, and a save of another box (or of the
// box left as shown) leaves the column exactly as it was, its type too. A
// write compares the value as stored: a change another station made below
// what the box shows is refused.
#include "admin/DerechosUsuarios.h"
#include "admin/frmCambiarTasaDollar.h"
#include "admin/frmUsuarios.h"
#include "core/Esquema.h"
#include "core/Revision.h"
#include "core/Sesion.h"
#include "core/frmConfiguracionModulo.h"
#include "invoicing/frmFacturandoPedido.h"
#include "invoicing/frmImprimirFactura.h"
#include "orders/OperacionesBuscarPedido.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/SelectorFecha.h"
#include "platform/sqlite/BaseDatos.h"
#include "support/Apoyo.h"
#include "support/ApoyoVentanas.h"
#include "support/Semillas.h"
#include "support/Tecleo.h"
#include "tables/TablaConfiguracionModulo.h"
#include "weighing/frmAutorizacionCarga.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

QSqlDatabase Mod() { return Conexion(BD::Modulo); }
QSqlDatabase Pri() { return Conexion(BD::Principal); }

// A column's stored bytes as SQLite holds them: its type and its literal ("real:12.345").
QString Crudo(QSqlDatabase db, const QString& tabla, const QString& campo, const QString& donde = QStringLiteral("1"),
              const QVariantList& valores = {}) {
    const QString c = QStringLiteral("\"%1\"").arg(campo);
    return Valor(db, QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM %2 WHERE %3").arg(c, tabla, donde), valores).toString();
}

int Historial() { return Valor(Mod(), QStringLiteral("SELECT count(*) FROM HistoricoTasasUSD")).toInt(); }

const QDate kHoy(2024, 3, 12);

bool Elijo(frmImprimirFactura& w, int codigo) { return ElijoClave(w, codigo); }

int FilaDe(const frmImprimirFactura& w, int codigo) { return FilaDeClave(w, codigo); }

// Today's invoice 30, control 530, with `asignacion` (an SQL SET) stored over it.
int FacturaGuardada(const QString& asignacion) {
    const int a = AgregarFactura({.fecha = kHoy, .factura = 30, .control = 530});
    Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET %1 WHERE Código = ?").arg(asignacion), {a});
    return a;
}

}  // namespace

class PruebaDialogosGuardados : public QObject {
    Q_OBJECT
private slots:
    // "Configuración de Módulo": one row per box and odd stored value; the
    // clerk types in another box and accepts.
    void configuracion_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("guardado");  // an SQL literal
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("pedido con decimales") << 0 << "12.345" << "12,345";
        QTest::newRow("ticket 1e20") << 1 << "1e20" << "100000000000000000000";
        QTest::newRow("consolidados negativo") << 2 << "-5" << "-5";
        QTest::newRow("recepción texto") << 9 << "'abc'" << "abc";
        QTest::newRow("puerto nulo") << 3 << "NULL" << "";
        QTest::newRow("baudios texto") << 5 << "'1200 bps'" << "1200 bps";
        QTest::newRow("bit de datos fracción") << 6 << "8.5" << "8,5";
        QTest::newRow("paridad nula") << 8 << "NULL" << "";
    }
    void configuracion() {
        QFETCH(int, caja);
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        CarpetaPrueba carpeta;
        MensajesGuionados m;
        const QString campo = TablaConfiguracionModulo::Campos()[caja];
        Ejecutar(Mod(), QStringLiteral("UPDATE ConfiguraciónMódulo SET NúmeroPedido = 488, NúmeroTicketRomana = 1153, NúmeroControlPesado = 193, "
                                       "NúmeroRecepción = 40, Puerto = 1, Metodo = 1, Baudios = 9600, BitDatos = 8, BitParada = 1, "
                                       "Paridad = 'N'"));
        Ejecutar(Mod(), QStringLiteral("UPDATE ConfiguraciónMódulo SET \"%1\" = %2").arg(campo, guardado));
        const QString antes = Crudo(Mod(), QStringLiteral("ConfiguraciónMódulo"), campo);
        frmConfiguracionModulo f;
        f.Activar();
        QCOMPARE(f.T[caja]->text(), mostrado);
        const int otra = caja == 7 ? 6 : 7;
        EscriboEnCaja(f.T[otra], QStringLiteral("2"), false);
        f.Aceptar->click();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(Crudo(Mod(), QStringLiteral("ConfiguraciónMódulo"), campo), antes);
        QCOMPARE(Crudo(Mod(), QStringLiteral("ConfiguraciónMódulo"), TablaConfiguracionModulo::Campos()[otra]), QStringLiteral("integer:2"));
    }

    // "Cambiar Tasa de Dollar": the rate shown whole and, accepted as shown,
    // kept byte for byte (the change is still recorded in the history).
    void tasa_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("cambio");  // a history row is added
        QTest::newRow("tres decimales") << "12.345" << "12,345" << true;
        QTest::newRow("1e20") << "1e20" << "100.000.000.000.000.000.000,00" << true;
        QTest::newRow("negativa") << "-3.5" << "-3,50" << true;
        QTest::newRow("texto") << "'abc'" << "abc" << false;
        QTest::newRow("nula") << "NULL" << "" << false;
    }
    void tasa() {
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        QFETCH(bool, cambio);
        CarpetaPrueba carpeta;
        MensajesGuionados m;
        Sesion.UsuarioActual = 1;
        Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = %1").arg(guardado));
        const QString antes = Crudo(Pri(), QStringLiteral("Configuración"), QStringLiteral("TasaMonedaEspecial"));
        const int historial = Historial();
        frmCambiarTasaDollar f;
        f.Activar();
        QCOMPARE(f.T[0]->text(), mostrado);
        f.Aceptar->click();
        QCOMPARE(Crudo(Pri(), QStringLiteral("Configuración"), QStringLiteral("TasaMonedaEspecial")), antes);
        QCOMPARE(Historial(), historial + (cambio ? 1 : 0));
        if (cambio) {
            QCOMPARE(f.result(), int(QDialog::Accepted));
            // The history keeps the rate as stored.
            QCOMPARE(Crudo(Mod(), QStringLiteral("HistoricoTasasUSD"), QStringLiteral("Tasa"), QStringLiteral("Código = (SELECT max(Código) FROM HistoricoTasasUSD)")),
                     antes);
        }
    }

    // Another station's change below the cent is refused; the box the clerk typed keeps the typing.
    void tasaComparada() {
        CarpetaPrueba carpeta;
        MensajesGuionados m;
        Sesion.UsuarioActual = 1;
        Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 36.121"));
        frmCambiarTasaDollar f;
        f.Activar();
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 36.124")});
        EscriboEnCaja(f.T[0], QStringLiteral("40"), false);
        f.Aceptar->click();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("(ahora 36,124)")), qPrintable(m.mensajes[0]));
        QCOMPARE(Crudo(Pri(), QStringLiteral("Configuración"), QStringLiteral("TasaMonedaEspecial")), QStringLiteral("real:36.124"));
        QCOMPARE(f.T[0]->text(), QStringLiteral("40"));
    }

    // "Gestión de Usuarios": a right stored as neither 1 nor 0 shows as every
    // flag does (a number but 0 ticked, a text neither); ticking another right
    // leaves it as stored.
    void derechos_data() {
        QTest::addColumn<int>("casilla");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("estado");  // Qt::CheckState
        QTest::newRow("dos") << 0 << "2" << int(Qt::Checked);
        QTest::newRow("menos uno") << 5 << "-1" << int(Qt::Checked);
        QTest::newRow("texto") << 10 << "'sí'" << int(Qt::PartiallyChecked);
        QTest::newRow("fracción") << 20 << "0.5" << int(Qt::Checked);
        QTest::newRow("cero coma") << 30 << "0.0" << int(Qt::Unchecked);
        QTest::newRow("uno") << 25 << "1" << int(Qt::Checked);
    }
    void derechos() {
        QFETCH(int, casilla);
        QFETCH(QString, guardado);
        QFETCH(int, estado);
        CarpetaPrueba carpeta;
        MensajesGuionados m;
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA")});
        const QString campo = CamposPermisos()[casilla];
        Ejecutar(Mod(), QStringLiteral("UPDATE Usuarios SET \"%1\" = %2 WHERE Usuario = ?").arg(campo, guardado), {u});
        const QString donde = QStringLiteral("Usuario = ?");
        const QString antes = Crudo(Mod(), QStringLiteral("Usuarios"), campo, donde, {u});
        frmUsuarios f;
        f.Activar();
        const auto items = f.List1->findItems(QStringLiteral("ANA"), Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        f.List1->setCurrentItem(items.first());
        QCOMPARE(int(f.Check[casilla]->checkState()), estado);
        QCOMPARE(f.Check[casilla]->toolTip(), estado == Qt::PartiallyChecked ? QStringLiteral("Valor guardado: sí") : QString());
        f.Command1_Click();
        const int otra = casilla == 3 ? 4 : 3;
        f.Check[otra]->click();
        f.Command2_Click();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Crudo(Mod(), QStringLiteral("Usuarios"), campo, donde, {u}), antes);
        QCOMPARE(Crudo(Mod(), QStringLiteral("Usuarios"), CamposPermisos()[otra], donde, {u}), QStringLiteral("integer:1"));
        // Shown again as stored.
        QCOMPARE(int(f.Check[casilla]->checkState()), estado);
    }

    // A right another station moved from 2 to 1 (both "yes") is refused and named.
    void derechosComparados() {
        CarpetaPrueba carpeta;
        MensajesGuionados m;
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA")});
        const QString campo = CamposPermisos()[0];
        Ejecutar(Mod(), QStringLiteral("UPDATE Usuarios SET \"%1\" = 2 WHERE Usuario = ?").arg(campo), {u});
        frmUsuarios f;
        f.Activar();
        f.List1->setCurrentItem(f.List1->findItems(QStringLiteral("ANA"), Qt::MatchExactly).first());
        f.Command1_Click();
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Usuarios SET \"%1\" = 1 WHERE Usuario = %2").arg(campo).arg(u)});
        f.Check[3]->click();
        f.Command2_Click();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("el permiso \"Archivos\" (ahora sí)")), qPrintable(m.mensajes[0]));
        QCOMPARE(Crudo(Mod(), QStringLiteral("Usuarios"), CamposPermisos()[3], QStringLiteral("Usuario = ?"), {u}), QStringLiteral("integer:0"));
        // The binding shows the right as stored now and keeps the tick typed.
        QCOMPARE(f.Check[0]->checkState(), Qt::Checked);
        QVERIFY(f.Check[3]->isChecked());
    }

    // The invoice print window's list and its "Cambio de Control" dialog:
    // the control number shown whole; accepted as shown, nothing is written.
    void control_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("fracción") << "530.25" << "530,25";
        QTest::newRow("1e20") << "1e20" << "100000000000000000000";
        QTest::newRow("texto") << "'A-530'" << "A-530";
        QTest::newRow("nulo") << "NULL" << "";
        QTest::newRow("negativo") << "-7" << "-7";
    }
    void control() {
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados m;
        const int a = FacturaGuardada(QStringLiteral("Control = ") + guardado);
        const QString antes = Crudo(Pri(), QStringLiteral("Ventas"), QStringLiteral("Control"), QStringLiteral("Código = ?"), {a});
        frmImprimirFactura w;
        w.Command8->setVisible(true);
        w.Activar();
        QVERIFY(FilaDe(w, a) > 0);
        QCOMPARE(w.Grid1->TextMatrix(FilaDe(w, a), 3), mostrado);
        QString enCaja;
        ModalGuionado guion([&](QDialog& d) {
            auto* f = dynamic_cast<frmFacturandoPedido*>(&d);
            if (!f) return 0;
            enCaja = f->T0->text();
            f->Aceptar_Click();
            return f->result();
        });
        QVERIFY(Elijo(w, a));
        w.Command8_Click();
        QCOMPARE(enCaja, mostrado);
        QCOMPARE(Crudo(Pri(), QStringLiteral("Ventas"), QStringLiteral("Control"), QStringLiteral("Código = ?"), {a}), antes);
    }

    // The list shows a stored date whole: a time it holds too.
    void fechaListada() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados m;
        const int a = FacturaGuardada(QStringLiteral("Fecha = '2024-03-12 08:30:00'"));
        frmImprimirFactura w;
        w.Activar();
        QVERIFY(FilaDe(w, a) > 0);
        QCOMPARE(w.Grid1->TextMatrix(FilaDe(w, a), 1), QStringLiteral("12/03/2024 08:30:00"));
    }

    // Another station's change of a control number below a unit is refused.
    void controlComparado() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados m;
        const int a = FacturaGuardada(QStringLiteral("Control = 530.25"));
        frmImprimirFactura w;
        w.Command8->setVisible(true);
        w.Activar();
        int vueltas = 0;
        ModalGuionado guion([&](QDialog& d) {
            auto* f = dynamic_cast<frmFacturandoPedido*>(&d);
            if (!f || ++vueltas > 1) return 0;
            OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Ventas SET Control = 530.4 WHERE Código = %1").arg(a)});
            f->T0->setText(QStringLiteral("531"));
            f->Aceptar_Click();
            return f->result();
        });
        QVERIFY(Elijo(w, a));
        w.Command8_Click();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("su número de control (ahora 530,4)")), qPrintable(m.mensajes[0]));
        QCOMPARE(Crudo(Pri(), QStringLiteral("Ventas"), QStringLiteral("Control"), QStringLiteral("Código = ?"), {a}), QStringLiteral("real:530.4"));
    }

    // "Editando Pesaje Inicial": the stored driver, vehicle and load date
    // that are no row's key or no day show as stored, a code with
    // " (no existe)" as every box shows one; a save of the guide
    // leaves them byte for byte.
    void autorizacion_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("guardado");  // %1: the driver's code, %2: the vehicle's
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("chofer fracción") << "Chofer" << "%1 + 0.25" << "";
        QTest::newRow("chofer texto") << "Chofer" << "'X-12'" << "X-12 (no existe)";
        QTest::newRow("chofer sin fila") << "Chofer" << "999" << "999 (no existe)";
        QTest::newRow("vehículo fracción") << "Vehiculo" << "%2 + 0.25" << "";
        QTest::newRow("vehículo 1e20") << "Vehiculo" << "1e20" << "100000000000000000000 (no existe)";
        QTest::newRow("carga inválida") << "FechaCargar" << "'2026-02-31'" << "2026-02-31";
        QTest::newRow("carga texto") << "FechaCargar" << "'mañana'" << "mañana";
        QTest::newRow("carga nula") << "FechaCargar" << "NULL" << "";
    }
    void autorizacion() {
        QFETCH(QString, campo);
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
        MensajesGuionados m;
        Sesion.UsuarioActual = 4;
        const int chofer = AgregarChofer();
        const int vehiculo = AgregarVehiculo();
        const int p = AgregarPedido({.numero = 482, .autorizado = true, .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 9000,
                                     .guia = QStringLiteral("G-1")});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET FechaCargar = '2024-03-10', \"%1\" = %2 WHERE Código = ?")
                            .arg(campo, guardado.arg(chofer).arg(vehiculo)),
                 {p});
        // A fraction names the code as the client window does.
        if (mostrado.isEmpty() && guardado.contains(QLatin1Char('+')))
            mostrado = QStringLiteral("%1.25 (no existe)").arg(campo == QLatin1String("Chofer") ? chofer : vehiculo);
        const QString antes = Crudo(Mod(), QStringLiteral("PedidoCliente"), campo, QStringLiteral("Código = ?"), {p});
        const PreparacionAutorizacion a = PreparoAutorizacion(7, p);
        QCOMPARE(a.error, QString());
        frmAutorizacionCarga w;
        LlenoAutorizacion(w, a.datos);
        w.show();
        w.Activar();
        QLineEdit* caja = campo == QLatin1String("Chofer") ? w.Chofer : campo == QLatin1String("Vehiculo") ? w.Vehiculos : nullptr;
        if (caja)
            QCOMPARE(caja->text(), mostrado);
        else
            QCOMPARE(w.FechaCarga->text().trimmed(), mostrado);
        w.Guia->setText(QStringLiteral("G-2"));
        m.Responder({vbYes});
        w.Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Pedido 482 autorizado con éxito.")});
        QCOMPARE(Crudo(Mod(), QStringLiteral("PedidoCliente"), campo, QStringLiteral("Código = ?"), {p}), antes);
        QCOMPARE(Crudo(Mod(), QStringLiteral("PedidoCliente"), QStringLiteral("GuiaTraslado"), QStringLiteral("Código = ?"), {p}),
                 QStringLiteral("text:'G-2'"));
    }
};

QTEST_MAIN(PruebaDialogosGuardados)
#include "test_dialogos_guardados.moc"
