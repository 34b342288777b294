// The module settings window and database revision 8.
#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Programa.h"
#include "core/Revision.h"
#include "core/Sesion.h"
#include "core/frmConfiguracionModulo.h"
#include "support/Apoyo.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The only message a successful revision run is expected to show; revisionNivelSiete compares the
// whole message list against it.
const QString kListo = QStringLiteral("Listo. Operación realizada con éxito.");

// The schema text of a file: every table, column and index as the engine keeps them.
QStringList Esquema(BD bd) {
    // Rows are sorted by type and name, so two snapshots of an unchanged file compare equal as
    // lists, and any created or altered table, column or index makes them differ.
    QStringList r;
    for (const QSqlRecord& f : Filas(Conexion(bd), QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name")))
        r << f.value(0).toString() + '|' + f.value(1).toString() + '|' + f.value(2).toString();
    return r;
}

// Returns the value that Valor gives for one column of the settings table; campo is pasted into
// the SQL text, so it must be a column name, never data.
QVariant Config(const QString& campo) {
    return Valor(Conexion(BD::Modulo), QStringLiteral("SELECT %1 FROM ConfiguraciónMódulo").arg(campo));
}

// Records whether the dialog finished, so a test can tell whether Aceptar closed the window; the
// connection is made before Activar, so a finish emitted during activation is also caught.
struct VentanaConfig {
    frmConfiguracionModulo f;
    bool cerrada = false;
    VentanaConfig() {
        QObject::connect(&f, &QDialog::finished, &f, [this] { cerrada = true; });
        f.Activar();
    }
};

}  // namespace

class PruebaRevision : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with an empty callable as the terminator, and cleanup resets it to an empty
    // function object, so a lambda set inside one test does not stay in place for the next one.
    void init() { FijarTerminador([] {}); }
    void cleanup() { FijarTerminador({}); }

    // Seeds every field through SQL, checks that the window shows the stored values, edits three
    // boxes, then checks that the save writes the edits, keeps the untouched counter and records
    // level 8.
    void cargaYGuarda() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Modulo),
                 QStringLiteral("UPDATE ConfiguraciónMódulo SET NúmeroPedido = 41, NúmeroTicketRomana = 7, NúmeroControlPesado = 3, "
                                "NúmeroRecepción = 12, Puerto = 1, Metodo = NULL, Baudios = 9600, BitDatos = 8, "
                                "BitParada = 1, Paridad = 'N'"));
        MensajesGuionados m;
        VentanaConfig v;
        QCOMPARE(v.f.windowTitle(), QStringLiteral("Configuración de Módulo"));
        QCOMPARE(v.f.T[0]->text(), QStringLiteral("41"));
        QCOMPARE(v.f.T[9]->text(), QStringLiteral("12"));
        QCOMPARE(v.f.T[8]->text(), QStringLiteral("N"));
        QCOMPARE(v.f.T[4]->text(), QString());  // no value: the box keeps its text
        QVERIFY(!v.f.Check1->isChecked());

        v.f.T[4]->setText(QStringLiteral("2"));
        v.f.T[0]->setText(QStringLiteral("50"));
        v.f.T[8]->setText(QStringLiteral("E"));
        // With Check1 left clear, a valid save shows no message and closes the window.
        v.f.Aceptar->click();
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(v.cerrada);
        QCOMPARE(Config("NúmeroPedido").toInt(), 50);
        QCOMPARE(Config("Metodo").toInt(), 2);
        QCOMPARE(Config("Paridad").toString(), QStringLiteral("E"));
        QCOMPARE(Config("NúmeroRecepción").toInt(), 12);
        QCOMPARE(Config("Actualización").toInt(), 8);
    }

    // For each box, "1a-2 b" leaves only its digits, "12", except T[8], the parity box (stored 'N'
    // above), which accepts any text.
    void teclas() {
        CarpetaPrueba c;
        VentanaConfig v;
        for (int i = 0; i < 10; ++i) {
            v.f.T[i]->clear();
            QTest::keyClicks(v.f.T[i], QStringLiteral("1a-2 b"));
            QCOMPARE(v.f.T[i]->text(), i == 8 ? QStringLiteral("1a-2 b") : QStringLiteral("12"));
        }
    }

    // Every numeric box must hold a whole number.
    void incompleto_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::newRow("T(2) vacía") << 2 << "";
        QTest::newRow("T(5) vacía") << 5 << "";
        QTest::newRow("T(9) vacía") << 9 << "";
        QTest::newRow("T(7) no es número") << 7 << "uno";
        // 99999999999 is larger than 2147483647, the largest 32-bit int, so it is refused like
        // text is.
        QTest::newRow("T(3) demasiado grande") << 3 << "99999999999";
    }
    void incompleto() {
        QFETCH(int, caja);
        QFETCH(QString, texto);
        CarpetaPrueba c;
        MensajesGuionados m;
        VentanaConfig v;
        // Every box is filled with a valid 5 first, so only the box named by the row can cause the
        // refusal.
        for (int i = 0; i < 10; ++i) v.f.T[i]->setText(QStringLiteral("5"));
        v.f.T[caja]->setText(texto);
        // The snapshots taken before the click prove that a refused save changes no data and runs
        // no revision.
        const QStringList antes = Esquema(BD::Modulo);
        const QVariant pedido = Config("NúmeroPedido");
        v.f.Aceptar->click();
        QCOMPARE(m.mensajes, QStringList{"Deberá indicar todos los campos."});
        QVERIFY(!v.cerrada);
        QCOMPARE(Config("NúmeroPedido"), pedido);
        QCOMPARE(Esquema(BD::Modulo), antes);
    }

    // With the settings row deleted, Aceptar shows no message, leaves the window open and does not
    // insert a row.
    void sinFilaNoGuarda() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM ConfiguraciónMódulo"));
        MensajesGuionados m;
        VentanaConfig v;
        for (int i = 0; i < 10; ++i) v.f.T[i]->setText(QStringLiteral("5"));
        v.f.Aceptar->click();
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(!v.cerrada);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 0);
    }

    // Revision 8 over a level-7 pair of files, then a second run.
    void revisionNivelSiete() {
        // The files start at level 7: the revision-8 tables and permission columns are asserted
        // absent before the run.
        CarpetaPrueba c(true, 7);
        QVERIFY(!ExisteTabla(Conexion(BD::Modulo), "HistoricoTasasUSD"));
        QVERIFY(!ExisteTabla(Conexion(BD::Auditoria), "Registros"));
        const QStringList columnasAntes = Columnas(Conexion(BD::Modulo), "Usuarios");
        for (const QString& f : CamposPermisosRevision8()) QVERIFY2(!columnasAntes.contains(f), qPrintable(f));

        bool terminado = false;
        FijarTerminador([&terminado] { terminado = true; });
        MensajesGuionados m;
        {
            // The inner block destroys the window before the messages and the schema are checked.
            VentanaConfig v;
            v.f.Check1->setChecked(true);
            v.f.Aceptar->click();
            QVERIFY(v.cerrada);
        }
        QCOMPARE(m.mensajes, QStringList{kListo});
        QVERIFY(terminado);
        QVERIFY(ExisteTabla(Conexion(BD::Modulo), "HistoricoTasasUSD"));
        QVERIFY(ExisteTabla(Conexion(BD::Auditoria), "Registros"));
        const QStringList columnas = Columnas(Conexion(BD::Modulo), "Usuarios");
        // The existing columns keep their order, and the new permission columns are appended in
        // exactly the order CamposPermisosRevision8 lists them.
        QCOMPARE(columnas.mid(0, columnasAntes.size()), columnasAntes);
        QCOMPARE(columnas.mid(columnasAntes.size()), CamposPermisosRevision8());
        QCOMPARE(Config("Actualización").toInt(), 8);
        // Every field the set-up reads is now there.
        for (const CampoDerecho& d : TablaDerechos()) QVERIFY2(columnas.contains(d.campo), qPrintable(d.campo));
        // The audit table takes the audit rows.
        Ejecutar(Conexion(BD::Auditoria), QStringLiteral("INSERT INTO Registros (Usuario, Accion, Momento, Registro) VALUES (1, 1, '2024-01-01 10:00:00', 0)"));

        const QStringList modulo = Esquema(BD::Modulo), auditoria = Esquema(BD::Auditoria);
        // The second run calls AplicoRevision directly; unchanged schemas in both files and the
        // same level show that repeating revision 8 alters nothing.
        m.Limpiar();
        const ResultadoRevision r = AplicoRevision();
        QVERIFY(r.completa);
        QVERIFY(r.fallas.isEmpty());
        QCOMPARE(Esquema(BD::Modulo), modulo);
        QCOMPARE(Esquema(BD::Auditoria), auditoria);
        QCOMPARE(Config("Actualización").toInt(), 8);
    }

    // When the settings row is missing, the revision inserts exactly one row at level 8, with
    // every counter at 0 rather than NULL.
    void revisionSinFilaConfiguracion() {
        CarpetaPrueba c(true, 7);
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM ConfiguraciónMódulo"));
        const ResultadoRevision r = AplicoRevision();
        QVERIFY(r.completa);
        const auto fila = Fila(Conexion(BD::Modulo), QStringLiteral("SELECT * FROM ConfiguraciónMódulo"));
        QVERIFY(fila);
        QCOMPARE(fila->value("Actualización").toInt(), 8);
        for (const char* contador : {"NúmeroPedido", "NúmeroPedidoLocal", "NúmeroTicketRomana", "NúmeroTicketRomanaLocal",
                                     "NúmeroControlPesado", "NúmeroControlPesadoLocal", "NúmeroRecepción"}) {
            QVERIFY2(!fila->value(contador).isNull(), contador);
            QCOMPARE(fila->value(contador).toInt(), 0);
        }
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM ConfiguraciónMódulo")).toInt(), 1);
    }

    // A step that fails is reported; the other steps still run; the level stays.
    void revisionConFalla() {
        CarpetaPrueba c(true, 7);
        // Connections are closed first so the audit file can be deleted; the audit steps then fail
        // while the module steps still run.
        CerrarConexiones();
        QVERIFY(QFile::remove(Sesion.RutaBDAuditoria));
        bool terminado = false;
        FijarTerminador([&terminado] { terminado = true; });
        MensajesGuionados m;
        {
            VentanaConfig v;
            v.f.Check1->setChecked(true);
            v.f.Aceptar->click();
        }
        QCOMPARE(m.mensajes.size(), 1);
        // The message begins with fixed text and a carriage return, and the step failures follow
        // it.
        QVERIFY(m.mensajes[0].startsWith(QStringLiteral("No se pudo completar la revisión de la base de datos. Por favor verifique.\r")));
        QVERIFY(terminado);
        // The failed revision does not recreate the deleted audit file.
        QVERIFY(!QFile::exists(Sesion.RutaBDAuditoria));
        QVERIFY(ExisteTabla(Conexion(BD::Modulo), "HistoricoTasasUSD"));
        QVERIFY(Columnas(Conexion(BD::Modulo), "Usuarios").contains("mnuArchCli"));
        // Because one step failed, the level stays at 7, even though module changes such as
        // HistoricoTasasUSD and mnuArchCli were applied.
        QCOMPARE(Config("Actualización").toInt(), 7);
    }

    // In revision mode the box can be unticked: the shown values are saved unchanged.
    void revisionDesmarcada() {
        CarpetaPrueba c(true, 7);
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE ConfiguraciónMódulo SET Metodo = 1"));
        MensajesGuionados m;
        VentanaConfig v;
        // The box is ticked, the text boxes are disabled, and then the box is unticked; saving
        // stores the shown values, runs no revision, does not end the program and leaves the level
        // at 7.
        v.f.Check1->setChecked(true);
        for (QLineEdit* t : v.f.T) t->setEnabled(false);
        v.f.Check1->setChecked(false);
        v.f.Aceptar->click();
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(v.cerrada);
        QVERIFY(!ProgramaTerminado());
        QCOMPARE(Config("Actualización").toInt(), 7);
    }
};

// QTEST_MAIN creates the application object that the dialog's widgets need before any test runs.
QTEST_MAIN(PruebaRevision)
#include "test_revision.moc"
