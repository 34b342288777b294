/*
 * Tests for the record-editing helpers (AgregoRegistro, ModificoRegistro, EliminoRegistro,
 * GuardoRegistro, CanceloEdicion) driven over a places window built in code around a
 * ContratoEdicion. Each test opens its own CarpetaPrueba and MensajesGuionados before seeding
 * Lugares rows, so every window sees only that test's data and every message it shows is captured.
 * The checks then compare the captured messages and questions, the button and box states through
 * Navegando and EnEdicion, and the row count read straight from the table.
 */
#include "platform/sqlite/BaseDatos.h"
#include "core/EditorRegistros.h"
#include "core/Sesion.h"
#include "platform/controles/ControlDatos.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QtTest>

namespace {

// A places window as the master-data windows build it: Data1 over Lugares,
// txtFields 0 (Código), 1 (Nombre), 2 (Observación), and the six buttons.
struct VentanaLugares {
    // Parent of every control created below, so Qt deletes them with the struct; the pointers in v
    // point at these children.
    QWidget ventana;
    ContratoEdicion v;
    QVector<CajaEnlazada*> cajas;
    // The boxes are bound and the buttons made before Data1->Refresh runs; Guardar and Cancelar
    // start disabled, as in the browse state.
    VentanaLugares() {
        v.Data1 = new ControlDatos(&ventana);
        v.Data1->SetDatabaseName(Sesion.RutaBDModulo);
        v.Data1->SetRecordSource(QStringLiteral("select * from Lugares order by Nombre"));
        for (const char* campo : {"Código", "Nombre", "Observación"}) {
            auto* c = new CajaEnlazada(&ventana);
            c->SetDataSource(v.Data1);
            c->SetDataField(QString::fromUtf8(campo));
            // Boxes start disabled; EnEdicion expects the helpers to enable Nombre and Observación
            // while Código stays disabled.
            c->setEnabled(false);
            cajas << c;
            v.txtFields << c;
        }
        v.cmdAdd = new QPushButton(&ventana);
        v.CmdModificar = new QPushButton(&ventana);
        v.cmdDelete = new QPushButton(&ventana);
        v.cmdUpdate = new QPushButton(&ventana);
        v.Cancel = new QPushButton(&ventana);
        v.cmdRefresh = new QPushButton(&ventana);
        v.cmdUpdate->setEnabled(false);
        v.Cancel->setEnabled(false);
        v.Data1->Refresh();
    }
    QString Caja(int i) const { return cajas[i]->text(); }
    // Browse state. cmdDelete and the Código box are not checked here because Delete's state
    // depends on the rows: tablaVacia expects it off on an empty table, cancelarVuelveAlRegistro
    // on.
    bool Navegando() const {
        return !v.Editando() && v.cmdAdd->isEnabled() && v.CmdModificar->isEnabled() && v.cmdRefresh->isEnabled() &&
               !v.cmdUpdate->isEnabled() && !v.Cancel->isEnabled() && !cajas[1]->isEnabled() && !cajas[2]->isEnabled();
    }
    // Edit state: the mirror of Navegando, with Delete also off and the Código box still disabled.
    bool EnEdicion() const {
        return v.Editando() && !v.cmdAdd->isEnabled() && !v.CmdModificar->isEnabled() && !v.cmdRefresh->isEnabled() &&
               !v.cmdDelete->isEnabled() && v.cmdUpdate->isEnabled() && v.Cancel->isEnabled() && cajas[1]->isEnabled() &&
               cajas[2]->isEnabled() && !cajas[0]->isEnabled();
    }
    // Counts the table itself, not the window's rows, so it shows what was really written.
    int Cuenta() const { return Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Lugares")).toInt(); }
};

}  // namespace

class PruebaEditor : public QObject {
    Q_OBJECT
private slots:
    void derechos_data() {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("agregar") << 0 << kSinPermisoAgregar;
        QTest::newRow("modificar") << 1 << kSinPermisoModificar;
        QTest::newRow("eliminar") << 2 << kSinPermisoEliminar;
    }
    void derechos() {
        QFETCH(int, operacion);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarLugar(QStringLiteral("A"));
        AgregarLugar(QStringLiteral("B"));
        // Only the right for this row's operation is denied. The queued Yes would answer a delete
        // question, so the empty questions list proves the refusal came before any question.
        Sesion.NegarAgregar = operacion == 0;
        Sesion.NegarModificar = operacion == 1;
        Sesion.NegarEliminar = operacion == 2;
        VentanaLugares w;
        mensajes.Responder({vbYes});
        if (operacion == 0) AgregoRegistro(w.v, 2);
        if (operacion == 1) ModificoRegistro(w.v, 2);
        if (operacion == 2) EliminoRegistro(w.v);
        QCOMPARE(mensajes.mensajes, QStringList{mensaje});
        QCOMPARE(mensajes.preguntas, QStringList());
        QVERIFY(w.Navegando());
        QVERIFY(!w.v.Agregando);
        QCOMPARE(w.Cuenta(), 2);
    }

    // Empty table: Modify and Delete each give kSinRegistros, yet Add still opens an edit, with
    // CodigoAnterior 0 since no record was current.
    void tablaVacia() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        VentanaLugares w;
        ModificoRegistro(w.v, 2);
        EliminoRegistro(w.v);
        QCOMPARE(mensajes.mensajes, (QStringList{kSinRegistros, kSinRegistros}));
        QVERIFY(w.Navegando());
        mensajes.Limpiar();
        AgregoRegistro(w.v, 2);
        QVERIFY(w.EnEdicion());
        QVERIFY(w.v.Agregando);
        QCOMPARE(w.v.CodigoAnterior, 0);
        CanceloEdicion(w.v, 2);
        QVERIFY(!w.v.Editando());
        QVERIFY(!w.v.cmdDelete->isEnabled());
        QVERIFY(!w.v.Agregando);
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    void cancelarVuelveAlRegistro() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        // Two-digit padding keeps the "order by Nombre" list in numeric order: 5 becomes "LUGAR
        // 05", which sorts before "LUGAR 10".
        for (int i = 1; i <= 15; ++i) AgregarLugar(QStringLiteral("LUGAR %1").arg(i, 2, 10, QLatin1Char('0')));
        VentanaLugares w;
        QVERIFY(w.v.Data1->FindFirst(QStringLiteral("Código"), 12));
        QCOMPARE(w.Caja(1), QStringLiteral("LUGAR 12"));
        AgregoRegistro(w.v, 2);
        // CodigoAnterior keeps the record that was current when Add began, and Cancel returns to
        // it.
        QCOMPARE(w.v.CodigoAnterior, 12);
        QCOMPARE(w.Caja(1), QString());
        w.cajas[1]->setText(QStringLiteral("NUEVO"));
        CanceloEdicion(w.v, 2);
        QVERIFY(w.Navegando());
        QVERIFY(w.v.cmdDelete->isEnabled());
        QCOMPARE(w.Caja(0), QStringLiteral("12"));
        QCOMPARE(w.Caja(1), QStringLiteral("LUGAR 12"));
        QCOMPARE(w.Cuenta(), 15);

        // Modify then cancel: the record keeps its values and stays current.
        w.v.Data1->FindFirst(QStringLiteral("Código"), 5);
        ModificoRegistro(w.v, 2);
        QVERIFY(w.EnEdicion());
        QVERIFY(!w.v.Agregando);
        QCOMPARE(w.v.CodigoAnterior, 5);
        w.cajas[1]->setText(QStringLiteral("CAMBIADO"));
        CanceloEdicion(w.v, 2);
        // Cancel reloads the box from the stored row, and the row itself was never written.
        QCOMPARE(w.Caja(1), QStringLiteral("LUGAR 05"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Nombre FROM Lugares WHERE Código = 5")).toString(),
                 QStringLiteral("LUGAR 05"));
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    void guardar() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarLugar(QStringLiteral("A"));
        VentanaLugares w;
        AgregoRegistro(w.v, 2);
        w.cajas[1]->setText(QStringLiteral("GALPON 9"));
        // A required field empty: refused, the edit stays open.
        GuardoRegistro(w.v, 2);
        QCOMPARE(mensajes.mensajes, QStringList{kIndiqueCampos});
        QVERIFY(w.EnEdicion());
        w.cajas[2]->setText(QStringLiteral("NORTE"));
        GuardoRegistro(w.v, 2);
        QVERIFY(w.Navegando());
        QVERIFY(!w.v.Agregando);
        QCOMPARE(w.Cuenta(), 2);
        // The saved record is the current one.
        QCOMPARE(w.Caja(1), QStringLiteral("GALPON 9"));
        // The code is checked only loosely, as above 1, since its value is assigned by the save.
        QVERIFY(w.Caja(0).toInt() > 1);
    }

    void guardarFallido() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarLugar(QStringLiteral("A"));
        VentanaLugares w;
        // Saves to Lugares fail until the handle returned here is passed to QuitarFalla.
        const QString falla = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("Lugares"));
        AgregoRegistro(w.v, 2);
        w.cajas[1]->setText(QStringLiteral("B"));
        w.cajas[2]->setText(QStringLiteral("-"));
        GuardoRegistro(w.v, 2);
        QCOMPARE(mensajes.mensajes.size(), 1);
        // The message is kFallaEdicion, then a carriage return (character 13), then the database's
        // own error text.
        QVERIFY(mensajes.mensajes[0].startsWith(kFallaEdicion + QChar(13)));
        QVERIFY(mensajes.mensajes[0].contains(QStringLiteral("Falla de prueba")));
        // Still in the edit, with what was typed.
        QVERIFY(w.EnEdicion());
        QVERIFY(w.v.Agregando);
        QCOMPARE(w.Caja(1), QStringLiteral("B"));
        QCOMPARE(w.Cuenta(), 1);
        // Once the cause is gone the same save goes through.
        QuitarFalla(Sesion.RutaBDModulo, falla);
        // The same save, with the typing still in the boxes, now goes through without retyping.
        GuardoRegistro(w.v, 2);
        QVERIFY(w.Navegando());
        QCOMPARE(w.Cuenta(), 2);
    }

    // Three scenarios, each with a fresh window, so each one reads the table as the previous
    // scenario left it.
    void eliminar() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarLugar(QStringLiteral("A"));
        {
            // One record: no question, it stays.
            VentanaLugares w;
            EliminoRegistro(w.v);
            QCOMPARE(mensajes.preguntas, QStringList());
            // With one record, Delete is refused before any question is asked.
            QCOMPARE(mensajes.mensajes, QStringList{kUnicoRegistro});
            QCOMPARE(w.Cuenta(), 1);
        }
        mensajes.Limpiar();
        AgregarLugar(QStringLiteral("B"));
        AgregarLugar(QStringLiteral("C"));
        {
            // No: nothing changes and nothing more is said (three remain).
            VentanaLugares w;
            // No answer is queued here, so the question is not answered Yes and nothing is
            // deleted.
            EliminoRegistro(w.v);
            QCOMPARE(mensajes.preguntas, QStringList{kPreguntaEliminar});
            QCOMPARE(mensajes.titulosPreguntas, QStringList{QStringLiteral("Atención")});
            QCOMPARE(mensajes.mensajes, QStringList());
            QCOMPARE(w.Cuenta(), 3);
        }
        // Removed directly in the database, leaving A and B for the next scenario.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM Lugares WHERE Nombre = 'C'"));
        mensajes.Limpiar();
        {
            // Two records, Yes: deleted, then the last-record message.
            VentanaLugares w;
            mensajes.Responder({vbYes});
            EliminoRegistro(w.v);
            // A, first by name and so current, is deleted; B becomes current, and since it is now
            // alone kUnicoRegistro follows.
            QCOMPARE(mensajes.mensajes, (QStringList{kRegistroEliminado, kUnicoRegistro}));
            QCOMPARE(w.Cuenta(), 1);
            QCOMPARE(w.Caja(1), QStringLiteral("B"));
            QVERIFY(!w.v.Agregando);
            // Sesion.Respuesta keeps the answer given to the last question.
            QCOMPARE(int(Sesion.Respuesta), vbYes);
        }
    }
};

QTEST_MAIN(PruebaEditor)
#include "test_editor.moc"
