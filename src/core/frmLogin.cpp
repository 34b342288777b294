/*
 * The login dialog lays out a user list and a password box beside a default Aceptar button. On its
 * first activation it fills the list from the user directory, and Aceptar_Click checks the chosen
 * name against the typed password. A success sets Listo and ElUsuario, copies the user's three
 * deny flags into Sesion, clears the password and accepts. A refusal or a read failure shows a
 * message and leaves the dialog open. When the main file cannot be opened while the users are
 * listed, the program ends instead.
 */
#include "core/frmLogin.h"

#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Fondo.h"
#include "core/Programa.h"
#include "core/Sesion.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmLogin::frmLogin(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Identifíquese..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(IconoPrograma());

    auto* rejilla = new QGridLayout(this);
    auto* lblUsuario = new QLabel(QStringLiteral("Usuario"), this);
    auto* lblClave = new QLabel(QStringLiteral("Clave"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setMinimumWidth(220);
    Clave = new QLineEdit(this);
    Clave->setObjectName(QStringLiteral("Clave"));
    Clave->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*".
    Clave->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);
    Aceptar->setAutoDefault(true);
    lblUsuario->setBuddy(Combo1);
    lblClave->setBuddy(Clave);

    rejilla->addWidget(lblUsuario, 0, 0);
    rejilla->addWidget(Combo1, 0, 1);
    rejilla->addWidget(lblClave, 1, 0);
    rejilla->addWidget(Clave, 1, 1);
    // The button spans both rows in the third column, so it sits beside the user list and the
    // password box.
    rejilla->addWidget(Aceptar, 0, 2, 2, 1);
    // The dialog takes the layout's own size and cannot be resized.
    rejilla->setSizeConstraint(QLayout::SetFixedSize);

    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });

    Listo = false;
    ElUsuario = 0;

    adjustSize();
    CentroEnPantalla();
}

void frmLogin::PrimeraActivacion() {
    MontoUsuarios();
    // Listo stays false until a successful Aceptar_Click in this showing.
    Listo = false;
}

void frmLogin::MontoUsuarios() {
    Combo1->clear();
    Combo1->setCurrentIndex(-1);
    try {
        const QVector<UsuarioLista> usuarios = ::MontoUsuarios();
        for (const UsuarioLista& u : usuarios) Combo1->addItem(u.nombre, u.codigo);
        // Exactly one user is preselected. With several users, or none, nothing is selected, so
        // Aceptar_Click asks for a user first.
        Combo1->setCurrentIndex(usuarios.size() == 1 ? 0 : -1);
    } catch (const ErrorBD& e) {
        // The list is read whole before any item is added, so after a failure it stays empty.
        if (EsFallaDeArchivo(e)) {
            // Without the main file nobody can log in: the message, then the end.
            MsgBox(e.Descripcion());
            TerminarPrograma();
            reject();
            return;
        }
        MsgBox(QStringLiteral("No se pudo leer la lista de usuarios. Por favor verifique.") + QChar(13) + e.Descripcion());
    }
}

void frmLogin::Aceptar_Click() {
    if (Combo1->currentIndex() < 0) {
        MsgBox(QStringLiteral("Por favor selecccione su Usuario."));
        Combo1->setFocus();
        return;
    }
    // A password of only spaces counts as empty, but the check receives the text untrimmed.
    if (Clave->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Por favor indique su clave."));
        Clave->setFocus();
        return;
    }
    std::optional<UsuarioVerificado> u;
    try {
        // The password goes to the check as typed and is kept nowhere else.
        u = VerificoClave(Combo1->currentText(), Clave->text());
    } catch (const ErrorBD& e) {
        // The dialog stays open with the password kept, so the clerk can try again.
        MsgBox(QStringLiteral("No se pudo verificar la clave. Por favor verifique.") + QChar(13) + e.Descripcion());
        return;
    }
    if (!u) {
        MsgBox(QStringLiteral("Usuario o Clave incorrecta. Por favor verifique."));
        // The refused password is selected: what is typed next replaces it.
        Clave->setFocus();
        Clave->selectAll();
        return;
    }
    // These results and the Sesion flags are set only after a verified password.
    Listo = true;
    ElUsuario = u->codigo;
    Sesion.NegarAgregar = u->negarAgregar;
    Sesion.NegarModificar = u->negarModificar;
    Sesion.NegarEliminar = u->negarEliminar;
    Clave->clear();
    accept();
}
