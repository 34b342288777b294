// The module settings window after another station changed the settings
// row between the window's read and "Aceptar": the boxes the clerk left
// alone show the row as stored now (marked where it moved), the typed box
// keeps the typing, a refusal names the box both wrote, and "Aceptar" again
// stores what the window shows with the other station's values kept.
#include "platform/sqlite/BaseDatos.h"
#include "core/EnlaceRegistro.h"
#include "core/Revision.h"
#include "core/Sesion.h"
#include "core/frmConfiguracionModulo.h"
#include "platform/controles/MarcaCambios.h"
#include "support/Apoyo.h"
#include "support/Tecleo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QSqlDatabase Mod() { return Conexion(BD::Modulo); }

void Siembro() {
    Ejecutar(Mod(), QStringLiteral("UPDATE ConfiguraciónMódulo SET NúmeroPedido = 488, NúmeroTicketRomana = 1153, NúmeroControlPesado = 193, "
                                   "NúmeroRecepción = 40, Puerto = 1, Metodo = 1, Baudios = 9600, BitDatos = 8, BitParada = 1, "
                                   "Paridad = 'N'"));
}

QString Guardado(int caja) {
    return Valor(Mod(), QStringLiteral("SELECT \"%1\" FROM ConfiguraciónMódulo").arg(TablaConfiguracionModulo::Campos()[caja])).toString();
}

}  // namespace

class PruebaRechazoConfiguracion : public QObject {
    Q_OBJECT
private slots:
    // One row per box: the other station writes its column and also the box
    // the clerk types in (Baudios, or Puerto when the row is Baudios).
    void columnaCambiada_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("valor");
        const struct {
            int caja;
            const char* valor;
        } casos[] = {{0, "491"}, {1, "1160"}, {2, "196"}, {3, "2"}, {4, "3"}, {5, "4800"}, {6, "7"}, {7, "2"}, {8, "E"}, {9, "41"}};
        for (const auto& c : casos)
            QTest::addRow("%s", qPrintable(TablaConfiguracionModulo::Campos()[c.caja])) << c.caja << QString::fromUtf8(c.valor);
    }
    void columnaCambiada() {
        QFETCH(int, caja);
        QFETCH(QString, valor);
        CarpetaPrueba carpeta;
        MensajesGuionados m;
        Siembro();
        frmConfiguracionModulo f;
        f.Activar();
        const int tecleada = caja == 5 ? 3 : 5;
        const QString tecleo = caja == 5 ? QStringLiteral("4") : QStringLiteral("19200");
        const QString suya = caja == 5 ? QStringLiteral("5") : QStringLiteral("2400");
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE ConfiguraciónMódulo SET \"%1\" = '%2', \"%3\" = %4")
                                               .arg(TablaConfiguracionModulo::Campos()[caja], valor,
                                                    TablaConfiguracionModulo::Campos()[tecleada], suya)});
        EscriboEnCaja(f.T[tecleada], tecleo, false);
        f.Aceptar->click();
        QCOMPARE(m.mensajes.size(), 1);
        // Both moved settings named, the one the clerk left too.
        QVERIFY2(m.mensajes[0].startsWith(QStringLiteral("La configuración del módulo fue modificada desde otra estación: cambiaron ")) &&
                     m.mensajes[0].contains(QStringLiteral("\"%1\" (ahora %2)").arg(EtiquetasConfiguracion()[tecleada], suya)) &&
                     m.mensajes[0].contains(QStringLiteral("\"%1\" (ahora %2)").arg(EtiquetasConfiguracion()[caja], valor)) &&
                     m.mensajes[0].endsWith(Comparacion::kOfrezco),
                 qPrintable(m.mensajes[0]));
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(Guardado(tecleada), suya);
        // As the clerk sees it.
        QCOMPARE(f.T[caja]->text(), valor);
        QVERIFY(MarcadaCambioAjeno(f.T[caja]));
        QCOMPARE(f.T[tecleada]->text(), tecleo);
        QVERIFY(MarcadaCambioAjeno(f.T[tecleada]));
        for (int i = 0; i < 10; ++i)
            if (i != caja && i != tecleada) QVERIFY(!MarcadaCambioAjeno(f.T[i]));
        // Aceptar again: the typing over the row as stored now, the other's value kept.
        m.Limpiar();
        f.Aceptar->click();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(Guardado(tecleada), tecleo);
        QCOMPARE(Guardado(caja), valor);
    }

    // The settings row deleted meanwhile: told, nothing stored, the window
    // closes when the clerk says so.
    void filaEliminada_data() {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("cerrar") << vbYes;
        QTest::newRow("seguir") << vbNo;
    }
    void filaEliminada() {
        QFETCH(int, respuesta);
        CarpetaPrueba carpeta;
        MensajesGuionados m;
        Siembro();
        frmConfiguracionModulo f;
        f.show();
        f.Activar();
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM ConfiguraciónMódulo")});
        EscriboEnCaja(f.T[5], QStringLiteral("19200"), false);
        m.Responder({respuesta});
        f.Aceptar->click();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(m.preguntas.size(), 1);
        QVERIFY2(m.preguntas[0].startsWith(QStringLiteral("La configuración del módulo ya no existe: fue eliminada desde otra estación.")) &&
                     m.preguntas[0].endsWith(EnlaceCajas::kOfrezcoCerrar),
                 qPrintable(m.preguntas[0]));
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 0);
        if (respuesta == vbYes) {
            QTRY_VERIFY(!f.isVisible());
        } else {
            // Nothing is written while the window holds no row: told again.
            QVERIFY(f.isVisible());
            f.Aceptar->click();
            QCOMPARE(m.preguntas.size(), 2);
            QCOMPARE(Valor(Mod(), QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 0);
        }
    }
};

QTEST_MAIN(PruebaRechazoConfiguracion)
#include "test_rechazo_configuracion.moc"
