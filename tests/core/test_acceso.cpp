// Login, the session set-up that reads a user's rights, "Cerrar Sesión",
// "Salir" and the close of the main window, driven through the real windows.
#include "core/Acceso.h"
#include "core/Esquema.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmConfiguracionModulo.h"
#include "core/frmLogin.h"
#include "platform/controles/Ventana.h"
#include "support/Apoyo.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/Semillas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QFile>
#include <QtTest>
#include <sqlite3.h>
#include <deque>

namespace {

// Compared word for word with the single message the disabled-user tests expect, so any change to
// the program's wording must be made here too.
const QString kInhabilitado =
    QStringLiteral("Este usuario ha sido inhabilitado. No podrá usar el Sistema. Por Favor consulte con el Administrador del Sistema.");
// Shared by the wrong-password, both injection rows and the padded-password row of mensajesLogin;
// only when this message comes does that test also check that the refused password is left
// selected.
const QString kIncorrecta = QStringLiteral("Usuario o Clave incorrecta. Por favor verifique.");

// Reads the rights row from the module file by its Usuario column; an empty optional means no row
// exists, which nivelSiete and sinDirectorio use to show that no row was created.
std::optional<QSqlRecord> FilaPermisos(int usuario) {
    return Fila(Conexion(BD::Modulo), QStringLiteral("SELECT * FROM Usuarios WHERE Usuario = ?"), {usuario});
}

// The audit rows as "usuario:acción".
QStringList Auditoria() {
    QStringList r;
    // Ordered by Código, so entries come in the order they were written: a login followed by the
    // window's close gives "4:1", "4:2".
    for (const QSqlRecord& f :
         Filas(Conexion(BD::Auditoria), QStringLiteral("SELECT Usuario, Accion FROM Registros ORDER BY Código")))
        r << QStringLiteral("%1:%2").arg(f.value(0).toInt()).arg(f.value(1).toInt());
    return r;
}

// Answers the modal windows in order: each step gets the dialog and returns its result.
class Guion {
public:
    using Paso = std::function<int(QDialog&)>;
    // The lambda handed to ModalGuionado captures this, so a Guion must outlive every dialog it
    // answers; each test keeps it on the stack for the whole window's life.
    Guion()
        : modal_([this](QDialog& d) {
              // Every dialog is recorded, scripted or not, so a test can tell which dialogs opened
              // and in what order.
              vistos << d.objectName();
              // A dialog with no step left is rejected; tests call Agotado to prove each queued
              // step was used.
              if (pasos_.empty()) return int(QDialog::Rejected);
              // The step is taken off the queue before it runs, so a dialog it opens in turn
              // reaches the next step instead of running this one again.
              Paso p = std::move(pasos_.front());
              pasos_.pop_front();
              return p(d);
          }) {}
    // Steps can be added while the window is already running, as primeraCuenta does just before it
    // triggers "Cerrar Sesión".
    Guion& operator<<(Paso p) {
        pasos_.push_back(std::move(p));
        return *this;
    }
    bool Agotado() const { return pasos_.empty(); }
    QStringList vistos;

private:
    std::deque<Paso> pasos_;
    ModalGuionado modal_;
};

// A login attempt: pick the name, type the password, press Aceptar; a dialog
// still open afterwards is closed with its close box.
Guion::Paso Ingreso(const QString& nombre, const QString& clave) {
    // An empty name leaves the combo as the dialog set it; the result comes from Listo, so a
    // refused login reports Rejected even though Aceptar was pressed.
    return [nombre, clave](QDialog& d) {
        auto& login = dynamic_cast<frmLogin&>(d);
        if (!nombre.isEmpty()) login.Combo1->setCurrentIndex(login.Combo1->findText(nombre));
        login.Clave->setText(clave);
        login.Aceptar->click();
        return login.Listo ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// The login closed without logging in.
Guion::Paso CierroLogin() {
    return [](QDialog& d) {
        // Only a warning: the test goes on and the dialog is rejected whatever it is.
        if (d.objectName() != QStringLiteral("frmLogin")) qWarning("expected the login");
        return int(QDialog::Rejected);
    };
}

// What the settings window looked like when the gate opened it.
struct EstadoConfiguracion {
    // Set once the settings dialog reaches its step; it stays false when the gate never opens it.
    bool abierta = false;
    // Whether Check1 was ticked when the dialog opened.
    bool marcada = false;
    // True when at least one box of T was enabled; the revision-mode tests expect it false.
    bool algunaHabilitada = false;
};
Guion::Paso MiroConfiguracion(EstadoConfiguracion* e) {
    // Keeps a raw pointer, so the EstadoConfiguracion must outlive the script that runs this step.
    return [e](QDialog& d) {
        auto& c = dynamic_cast<frmConfiguracionModulo&>(d);
        e->abierta = true;
        e->marcada = c.Check1->isChecked();
        // OR-accumulates, so a single enabled box is enough to set the flag.
        for (QLineEdit* t : c.T) e->algunaHabilitada |= t->isEnabled();
        return int(QDialog::Rejected);
    };
}

// Keeps the order of EntradasControladas, which lets primeraCuenta compare the result with the
// first 29 of that list.
QStringList Habilitadas(const frmMain& w) {
    QStringList r;
    for (const QString& n : EntradasControladas())
        if (w.Entrada(n)->isEnabled()) r << n;
    return r;
}

// A child window that counts its close handling; it may refuse to close.
class Hija : public Ventana {
public:
    // cierres points at the test's counter; every close event is counted, refused ones included.
    Hija(int* cierres, bool rehusa) : cierres_(cierres), rehusa_(rehusa) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        ++*cierres_;
        // Ignoring the event leaves the child open, as a window that keeps an unsaved edit would.
        if (rehusa_)
            e->ignore();
        else
            Ventana::closeEvent(e);
    }

private:
    int* cierres_;
    bool rehusa_;
};

}  // namespace

class PruebaAcceso : public QObject {
    Q_OBJECT
private slots:
    // Starts every test with an empty operation registry and a terminator that does nothing; salir
    // and archivoInservibleTermina install their own flag-setting one.
    void init() {
        LimpiarRegistro();
        FijarTerminador([] {});
    }
    // Clears the registry again and removes the terminator, so no test leaves its operations or
    // its lambda behind.
    void cleanup() {
        LimpiarRegistro();
        FijarTerminador({});
    }

    // ---- The login dialog ----

    void unUsuarioPreseleccionado() {
        CarpetaPrueba c;
        frmLogin d;
        d.Activar();
        // With the seeded account as the only user, it is preselected and its code travels as the
        // item's data.
        QCOMPARE(d.Combo1->count(), 1);
        QCOMPARE(d.Combo1->currentIndex(), 0);
        QCOMPARE(d.Combo1->currentText(), QStringLiteral("Supervisa"));
        QCOMPARE(d.Combo1->itemData(0).toInt(), 1);

        AgregarUsuario({.nombre = "ana", .contrasena = "x", .codigo = 2, .conPermisos = false});
        frmLogin d2;
        d2.Activar();
        QCOMPARE(d2.Combo1->count(), 2);
        // With two users nothing is preselected, so the user must choose one.
        QCOMPARE(d2.Combo1->currentIndex(), -1);
        QCOMPARE(d2.Combo1->itemText(0), QStringLiteral("ana"));
    }

    void mensajesLogin_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        // The foco column holds the objectName that must end up with focus after the message.
        QTest::newRow("sin usuario") << "" << "algo" << "Por favor selecccione su Usuario." << "Combo1";
        QTest::newRow("clave en blanco") << "Ana" << "   " << "Por favor indique su clave." << "Clave";
        QTest::newRow("clave errada") << "Ana" << "otra" << kIncorrecta << "Clave";
        // Both injection rows must fail exactly like a wrong password.
        QTest::newRow("inyección") << "Ana" << "' or ''='" << kIncorrecta << "Clave";
        QTest::newRow("inyección en comillas") << "Ana" << "\" or \"\"=\"" << kIncorrecta << "Clave";
        // The stored password padded with blanks is refused: blanks are not trimmed before the
        // comparison.
        QTest::newRow("con blancos") << "Ana" << " Secreta " << kIncorrecta << "Clave";
    }
    void mensajesLogin() {
        QFETCH(QString, nombre);
        QFETCH(QString, clave);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Ana", .contrasena = "Secreta", .codigo = 2, .conPermisos = false});
        MensajesGuionados m;
        frmLogin d;
        // The dialog is shown so it can take focus; the focus check below needs a visible window.
        d.show();
        d.Activar();
        if (!nombre.isEmpty()) d.Combo1->setCurrentIndex(d.Combo1->findText(nombre));
        d.Clave->setText(clave);
        d.Aceptar->click();
        QCOMPARE(m.mensajes, QStringList{mensaje});
        QCOMPARE(m.titulos, QStringList{QStringLiteral("Halvenda")});
        QVERIFY(!d.Listo);
        QCOMPARE(d.ElUsuario, 0);
        QVERIFY(d.isVisible());
        QCOMPARE(d.Clave->text(), clave);
        // QTRY_COMPARE because focus moves through the event loop after the message closes.
        if (!foco.isEmpty()) QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        if (mensaje == kIncorrecta) {
            // The refused password is selected: the retyped one replaces it.
            QCOMPARE(d.Clave->selectedText(), clave);
            // Since the refused text is selected, typing replaces it, so the box holds only the
            // new password.
            QTest::keyClicks(d.Clave, QStringLiteral("Secreta"));
            QCOMPARE(d.Clave->text(), QStringLiteral("Secreta"));
        }
    }

    void claveSinDistinguirMayusculas_data() {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("escrita");
        QTest::newRow("ascii") << "Secreta" << "sECRETA";
        QTest::newRow("acentos") << "Ñandú" << "ñANDÚ";
        QTest::newRow("apóstrofo") << "o'Clave" << "O'CLAVE";
    }
    void claveSinDistinguirMayusculas() {
        QFETCH(QString, guardada);
        QFETCH(QString, escrita);
        CarpetaPrueba c;
        // The apostrophe in the name and the password checks that quotes reach the comparison
        // unchanged.
        AgregarUsuario({.nombre = "O'Neil", .contrasena = guardada, .codigo = 7, .conPermisos = false});
        // Sets one deny flag in the principal file so the test can see that the session reads it
        // at login.
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Usuarios SET NegarModificar = 1 WHERE Código = 7"));
        MensajesGuionados m;
        frmLogin d;
        d.Activar();
        d.Combo1->setCurrentIndex(d.Combo1->findText(QStringLiteral("O'Neil")));
        d.Clave->setText(escrita);
        d.Aceptar->click();
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(d.Listo);
        QCOMPARE(d.ElUsuario, 7);
        QVERIFY(Sesion.NegarModificar);
        QVERIFY(!Sesion.NegarAgregar);
        // The password is not kept in the dialog.
        QVERIFY(d.Clave->text().isEmpty());
    }

    // ---- The session set-up ----

    void primeraCuenta() {
        CarpetaPrueba c;
        MensajesGuionados m;
        Guion g;
        // c.Contrasena() is the password the test folder gave the seeded account.
        g << Ingreso("Supervisa", c.Contrasena());
        frmMain w;
        w.Activar();
        QVERIFY(g.Agotado());
        QVERIFY(m.mensajes.isEmpty());
        QCOMPARE(Sesion.UsuarioActual, 1);
        // The new row: exactly the thirty rights.
        auto fila = FilaPermisos(1);
        QVERIFY(fila);
        QStringList verdaderos;
        // Every non-zero field except the key and user columns counts as a granted right.
        for (int i = 0; i < fila->count(); ++i) {
            const QString n = fila->fieldName(i);
            if (n == "Código" || n == "Usuario") continue;
            if (fila->value(i).toInt() != 0) verdaderos << n;
        }
        QStringList treinta = DerechosPrimeraCuenta();
        verdaderos.sort();
        treinta.sort();
        // Both lists are sorted first, so the order of the columns does not matter.
        QCOMPARE(verdaderos, treinta);
        QCOMPARE(fila->value("Nivel").toInt(), 0);
        QCOMPARE(Auditoria(), QStringList{"1:1"});
        // The login that creates the account's rights enables nothing yet; it only writes the row.
        QVERIFY(Habilitadas(w).isEmpty());
        QVERIFY(!Sesion.PuedePesarManual);

        // The next login enables entries 1 to 29 and the manual weight.
        g << Ingreso("Supervisa", c.Contrasena());
        // "Cerrar Sesión" opens the login again, which takes the step queued just above.
        w.Entrada("mnuCerrarSesion")->trigger();
        QVERIFY(g.Agotado());
        QCOMPARE(Habilitadas(w), EntradasControladas().mid(0, 29));
        QVERIFY(Sesion.PuedePesarManual);
        // The rights outside the first thirty stay off after the second login.
        QVERIFY(!Sesion.PuedeFacturarLocal && !Sesion.PuedeCobrar && !Sesion.PuedeAnularPedidoPesado);
        QCOMPARE(Auditoria(), (QStringList{"1:1", "1:1"}));
        QVERIFY(m.mensajes.isEmpty());
    }

    void primerIngresoOrdinario_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("otro usuario") << 5 << "Ana";
        // Rows that share only half of the first account's identity, name or code, so each must
        // get an ordinary all-zero row.
        QTest::newRow("ese nombre con otro código") << 6 << "Supervisa";
        QTest::newRow("código 1 con otro nombre") << 1 << "Jefe";
    }
    void primerIngresoOrdinario() {
        QFETCH(int, codigo);
        QFETCH(QString, nombre);
        CarpetaPrueba c;
        // Code 1 already exists in the seeded folder, so it is renamed rather than added.
        if (codigo == 1)
            Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Usuarios SET Nombre = ?, Pasword = 'x' WHERE Código = 1"), {nombre});
        else
            AgregarUsuario({.nombre = nombre, .contrasena = "x", .codigo = codigo, .conPermisos = false});
        MensajesGuionados m;
        Guion g;
        // Chosen by code, not by name, because two users may both be called "Supervisa"; it
        // returns Accepted whatever the login decided.
        g << [codigo](QDialog& d) {
            auto& login = dynamic_cast<frmLogin&>(d);
            login.Combo1->setCurrentIndex(login.Combo1->findData(codigo));
            login.Clave->setText(QStringLiteral("x"));
            login.Aceptar->click();
            return int(QDialog::Accepted);
        };
        frmMain w;
        w.Activar();
        auto fila = FilaPermisos(codigo);
        QVERIFY(fila);
        for (int i = 0; i < fila->count(); ++i) {
            const QString n = fila->fieldName(i);
            if (n == "Código") continue;
            // Every rights column is zero; only Usuario holds the code.
            QCOMPARE(fila->value(i).toInt(), n == "Usuario" ? codigo : 0);
        }
        QVERIFY(Habilitadas(w).isEmpty());
        QCOMPARE(Auditoria(), QStringList{QStringLiteral("%1:1").arg(codigo)});
    }

    void usuarioInhabilitado() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Luis", .contrasena = "x", .codigo = 3, .todos = true, .inhabilitado = true});
        MensajesGuionados m;
        Guion g;
        g << Ingreso("Luis", "x");
        frmMain w;
        w.Activar();
        // A disabled user gets only this message: no audit row is written, yet UsuarioActual still
        // holds its code.
        QCOMPARE(m.mensajes, QStringList{kInhabilitado});
        QVERIFY(Habilitadas(w).isEmpty());
        QVERIFY(!Sesion.PuedeCobrar);
        QCOMPARE(Sesion.UsuarioActual, 3);
        // The Sistema menu, "Cerrar Sesión" and "Salir" stay usable, so a disabled user can leave
        // or hand over the station.
        QVERIFY(w.Entrada("mnuSist")->isEnabled());
        QVERIFY(w.Entrada("mnuCerrarSesion")->isEnabled());
        QVERIFY(w.Entrada("mnuSistSalir")->isEnabled());
        QVERIFY(Auditoria().isEmpty());
    }

    void usuarioNormal() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4,
                        .derechos = {"mnuOper", "mnuOperCxC", "mnuArchCli", "PuedeCobrar", "PuedeCambiarMaterialRecep"}});
        Guion g;
        g << Ingreso("Eva", "x");
        frmMain w;
        w.Activar();
        QCOMPARE(Habilitadas(w), (QStringList{"mnuOper", "mnuOperCxC", "mnuArchCli"}));
        QVERIFY(Sesion.PuedeCobrar);
        QVERIFY(Sesion.PuedeCambiarMaterialRecep);
        QVERIFY(!Sesion.PuedePesarManual);
        QCOMPARE(Auditoria(), QStringList{"4:1"});
    }

    void nivelSiete() {
        CarpetaPrueba c(true, 7);
        MensajesGuionados m;
        EstadoConfiguracion e;
        Guion g;
        // The login is followed by the settings dialog, which must open ticked and with all its
        // boxes disabled.
        g << Ingreso("Supervisa", c.Contrasena()) << MiroConfiguracion(&e);
        frmMain w;
        w.Activar();
        QVERIFY(g.Agotado());
        QVERIFY(e.abierta);
        QVERIFY(e.marcada);
        QVERIFY(!e.algunaHabilitada);
        QVERIFY(m.mensajes.isEmpty());
        // No rights row and no audit table: the gate stops before either is written.
        QVERIFY(!FilaPermisos(1));
        QVERIFY(Habilitadas(w).isEmpty());
        QVERIFY(!ExisteTabla(Conexion(BD::Auditoria), "Registros"));
    }

    // A missing field stops the set-up exactly there.
    void campoFaltante_data() {
        QTest::addColumn<QString>("campo");
        // Each row drops a different rights column: an entry, a right with no session member, and
        // the last entry.
        QTest::newRow("entrada 36") << "mnuOperCxC";
        QTest::newRow("derecho sin miembro") << "PuedeAutorizarDiferencia";
        QTest::newRow("última entrada") << "mnuDespCambiarTasa";
    }
    void campoFaltante() {
        QFETCH(QString, campo);
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("ALTER TABLE Usuarios DROP COLUMN %1").arg(Nombre(campo)));

        // The order up to the stop.
        QStringList antes;
        // Walks the rights table up to the dropped field, keeping only menu fields: these are the
        // callbacks CargoPermisos must have made before it stopped.
        for (const CampoDerecho& d : TablaDerechos()) {
            if (d.campo == campo) break;
            if (d.esMenu) antes << d.campo;
        }
        QStringList llamadas;
        // The callback records each menu name in the order it is reported.
        const ResultadoPermisos r = CargoPermisos(4, [&llamadas](const QString& n, bool) { llamadas << n; });
        QCOMPARE(int(r.fin), int(FinPermisos::Falla));
        QCOMPARE(r.campo, campo);
        QVERIFY(r.descripcion.contains(campo));
        QCOMPARE(llamadas, antes);
        QCOMPARE(Sesion.PuedeImprimirLocales, true);                        // read before
        // True only in the rows whose stop falls after this right is read: the entry row and the
        // last-entry row, not the member-less right.
        QCOMPARE(Sesion.PuedeEliminarRecepcion, campo == "mnuOperCxC" || campo == "mnuDespCambiarTasa");
        QVERIFY(Auditoria().isEmpty());

        // Through the window: the message, then revision mode, with nothing enabled.
        MensajesGuionados m;
        EstadoConfiguracion e;
        Guion g;
        g << Ingreso("Eva", "x") << MiroConfiguracion(&e);
        frmMain w;
        w.Activar();
        // The failure's description is shown unchanged as the only message.
        QCOMPARE(m.mensajes, QStringList{r.descripcion});
        // After the failure the settings dialog opens in revision mode, right after the login.
        QCOMPARE(g.vistos, (QStringList{"frmLogin", "frmConfiguraciónModulo"}));
        QVERIFY(e.marcada && !e.algunaHabilitada);
        QVERIFY(Habilitadas(w).isEmpty());
        QVERIFY(Auditoria().isEmpty());
    }

    void sinDirectorio() {
        CarpetaPrueba c;
        // User 99 has no account: the result says so, UsuarioActual is set anyway and no rights
        // row is created.
        const ResultadoPermisos r = CargoPermisos(99, {});
        QCOMPARE(int(r.fin), int(FinPermisos::SinDirectorio));
        QCOMPARE(Sesion.UsuarioActual, 99);
        QVERIFY(!FilaPermisos(99));
    }

    // The account and its rights read in one state of the two files: a
    // right another station takes from the account as its rights are read
    // waits for them.
    void derechosDeUnEstado() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        ResultadoPermisos r;
        {
            // Another connection tries to write while the read is under way; SQLITE_BUSY shows it
            // had to wait for the read's snapshot to end.
            EscrituraEntreLecturas otra(Conexion(BD::Modulo), Sesion.RutaBDPrincipal, "WHERE Usuario",
                                        "UPDATE Usuarios SET NegarAgregar = 1 WHERE Código = 4");
            // The block scope ends the writer before the result is checked, so its pending update
            // cannot affect the assertions below.
            r = CargoPermisos(4, {});
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(int(r.fin), int(FinPermisos::Completo));
        // The rights still show the state before the other station's write.
        QVERIFY(!Sesion.NegarAgregar);
        QVERIFY(Sesion.PuedeCobrar);
    }

    // ---- Shut-down ----

    void cierroLoginAlInicio() {
        CarpetaPrueba c;
        Guion g;
        g << CierroLogin();
        frmMain w;
        w.show();
        w.Activar();
        // Closing the login at start-up closes the main window too, and writes one audit row with
        // user 0 and action 2.
        QVERIFY(!w.isVisible());
        QCOMPARE(Auditoria(), QStringList{"0:2"});
        QVERIFY(!ProgramaTerminado());
    }

    void cierroVentanaPrincipal() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        Guion g;
        g << Ingreso("Eva", "x");
        frmMain w;
        w.show();
        w.Activar();
        w.close();
        // The window's close writes action 2 for the logged-in user after the login's action 1.
        QCOMPARE(Auditoria(), (QStringList{"4:1", "4:2"}));
    }

    void salir() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        bool terminado = false;
        FijarTerminador([&terminado] { terminado = true; });
        Guion g;
        g << Ingreso("Eva", "x");
        frmMain w;
        w.show();
        w.Activar();
        w.Entrada("mnuSistSalir")->trigger();
        QVERIFY(terminado);
        // Whatever closes the window afterwards writes nothing.
        w.close();
        QCOMPARE(Auditoria(), QStringList{"4:1"});
    }

    void cerrarSesionConHijas() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        int cierres = 0;
        // Two child windows of the same entry plus a shared one, so the session's close must
        // handle every child, not one per entry.
        RegistrarOperacion("mnuOperEdicPed", [&cierres](QWidget* p, const QVariantList&) {
            AbrirHija(new Hija(&cierres, false), p);
            return QVariant();
        });
        RegistrarOperacion("mnuArchCli", [&cierres](QWidget* p, const QVariantList&) {
            AbrirCompartida("frmClientes", [&cierres] { return new Hija(&cierres, false); }, p);
            return QVariant();
        });
        // A window that will not close (an edit it does not give up).
        RegistrarOperacion("mnuOperCxC", [&cierres](QWidget* p, const QVariantList&) {
            AbrirHija(new Hija(&cierres, true), p);
            return QVariant();
        });
        Guion g;
        g << Ingreso("Eva", "x");
        frmMain w;
        w.show();
        w.Activar();
        Sesion.PuedeCobrar = true;
        // The first entry is triggered twice and each trigger opens its own window, giving four
        // children.
        for (const char* n : {"mnuOperEdicPed", "mnuOperEdicPed", "mnuArchCli", "mnuOperCxC"}) w.Entrada(n)->trigger();
        QCOMPARE(w.Area()->subWindowList().size(), 4);
        QList<QPointer<QWidget>> hijas;
        // QPointer turns null once its widget is destroyed, which the check after the close relies
        // on.
        for (QMdiSubWindow* s : w.Area()->subWindowList()) hijas << s->widget();

        // While the new login is shown, nobody is logged in and no right is left.
        bool sinDerechos = false;
        // Runs while the new login is on screen, so it sees the session as it stands between the
        // two users.
        g << [&sinDerechos, &w](QDialog&) {
            sinDerechos = Sesion.UsuarioActual == 0 && !Sesion.PuedePesarManual && !Sesion.PuedeFacturarLocal &&
                          !Sesion.PuedeCobrar && !Sesion.PuedeCambiarMaterialRecep && Sesion.NegarAgregar &&
                          Sesion.NegarModificar && Sesion.NegarEliminar && Habilitadas(w).isEmpty() &&
                          w.Area()->subWindowList().isEmpty();
            return int(QDialog::Rejected);
        };
        w.Entrada("mnuCerrarSesion")->trigger();
        QVERIFY(sinDerechos);
        // Each child got exactly one close event, including the one that refuses it.
        QCOMPARE(cierres, 4);
        // Even the refusing child is gone afterwards.
        for (const auto& h : hijas) QVERIFY(!h);
        QVERIFY(!VentanaCompartida("frmClientes"));
        // The login closed without success ends the program through the main window's close.
        QVERIFY(!w.isVisible());
        // The failed new login ends with the same "0:2" row as a login closed at start-up.
        QCOMPARE(Auditoria(), (QStringList{"4:1", "0:2"}));
    }

    // After "Cerrar Sesión" the next user's set-up starts from no rights.
    void derechosNoSobreviven() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        // The second user is disabled, so any right still set after the switch could only be
        // Eva's.
        AgregarUsuario({.nombre = "Luis", .contrasena = "y", .codigo = 5, .inhabilitado = true});
        MensajesGuionados m;
        Guion g;
        g << Ingreso("Eva", "x");
        frmMain w;
        w.Activar();
        QVERIFY(Sesion.PuedeCobrar && Sesion.PuedeVerLocalesMonitor);
        g << Ingreso("Luis", "y");
        w.Entrada("mnuCerrarSesion")->trigger();
        QCOMPARE(m.mensajes, QStringList{kInhabilitado});
        QCOMPARE(Sesion.UsuarioActual, 5);
        // Eva's session rights are gone even though Luis's set-up stops at the disabled-user
        // message.
        QVERIFY(!Sesion.PuedeCobrar && !Sesion.PuedeVerLocalesMonitor && !Sesion.PuedeAnularPedidoPesado);
        QVERIFY(Habilitadas(w).isEmpty());
    }

    // A file that cannot be used at start-up: its message, then the end of
    // the program; the revision window is not offered.
    void archivoInservibleTermina_data() {
        QTest::addColumn<bool>("principal");
        QTest::newRow("archivo principal dañado") << true;
        QTest::newRow("archivo del módulo dañado") << false;
    }
    void archivoInservibleTermina() {
        QFETCH(bool, principal);
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        const QString ruta = principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo;
        // Connections are closed first so the overwrite reaches the file on disk and the next open
        // reads it fresh.
        CerrarConexiones();
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // 4096 bytes of 'x' over the file's start make SQLite refuse it with SQLITE_NOTADB,
            // the code the message below is built from.
            f.write(QByteArray(4096, 'x'));
        }
        bool terminado = false;
        FijarTerminador([&terminado] { terminado = true; });
        MensajesGuionados m;
        Guion g;
        // A damaged principal file fails before any login succeeds, so the login is closed; a
        // damaged module file is only read after a good login.
        if (principal)
            g << CierroLogin();
        else
            g << Ingreso("Eva", "x");
        frmMain w;
        w.Activar();
        QVERIFY(terminado);
        QCOMPARE(m.mensajes, QStringList{MensajeFallaMotor(SQLITE_NOTADB, ruta)});
        // Only the login appears: the settings window is never offered after such a failure.
        QCOMPARE(g.vistos, QStringList{"frmLogin"});
        QVERIFY(Habilitadas(w).isEmpty());
    }

    // An audit file without its table: the set-up's failure says so in Spanish.
    void auditoriaSinTabla() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        Ejecutar(Conexion(BD::Auditoria), QStringLiteral("DROP TABLE Registros"));
        MensajesGuionados m;
        EstadoConfiguracion e;
        Guion g;
        g << Ingreso("Eva", "x") << MiroConfiguracion(&e);
        frmMain w;
        w.Activar();
        // The engine's missing-table error reaches the user as a Spanish sentence that names the
        // table.
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("No existe la tabla o consulta \"main.Registros\".")});
        QVERIFY(e.abierta);
        QVERIFY(Habilitadas(w).isEmpty());
    }

    // The audit append that fails ends the set-up as a failure, with its description.
    void auditoriaFallida() {
        CarpetaPrueba c;
        AgregarUsuario({.nombre = "Eva", .contrasena = "x", .codigo = 4, .todos = true});
        // Makes every write to Registros in the audit file fail; the test only checks that its
        // text appears in the one message.
        InyectarFalla(Sesion.RutaBDAuditoria, QStringLiteral("Registros"));
        MensajesGuionados m;
        EstadoConfiguracion e;
        Guion g;
        g << Ingreso("Eva", "x") << MiroConfiguracion(&e);
        frmMain w;
        w.Activar();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].contains(QStringLiteral("Falla de prueba")));
        QVERIFY(e.abierta);
        QVERIFY(Habilitadas(w).isEmpty());
    }
};

QTEST_MAIN(PruebaAcceso)
#include "test_acceso.moc"
