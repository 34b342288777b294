#include "admin/RegistroAdministracion.h"

#include "admin/frmAdministradorBaseDeDatos.h"
#include "admin/frmCambiarTasaDollar.h"
#include "admin/frmUsuarios.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "platform/controles/Modal.h"

#include <QMdiSubWindow>

void RegistrarAdministracion() {
    // The rights editor: a new window each time, modal.
    RegistrarOperacion(QStringLiteral("mnuSegUsu"), [](QWidget* llamador, const QVariantList&) {
        frmUsuarios ventana(llamador);
        MostrarModal(ventana);
        return QVariant();
    });
    // The rate dialog: a new window each time, modal.
    RegistrarOperacion(QStringLiteral("mnuDespCambiarTasa"), [](QWidget* llamador, const QVariantList&) {
        frmCambiarTasaDollar ventana(llamador);
        MostrarModal(ventana);
        return QVariant();
    });
    // The database tool: a new window each time on the file it is given,
    // a child of the main window placed at its top left corner.
    RegistrarOperacion(QStringLiteral("mnuArchBaseDAtos"), [](QWidget* llamador, const QVariantList& a) {
        auto* w = new frmAdministradorBaseDeDatos;
        w->LaBD = AjusteDe(a, QStringLiteral("LaBD"), Sesion.RutaBDModulo).toString();
        if (QMdiSubWindow* marco = AbrirHija(w, llamador))
            marco->move(10, 10);
        else
            w->move(10, 10);
        return QVariant::fromValue<QWidget*>(w);
    });
}
