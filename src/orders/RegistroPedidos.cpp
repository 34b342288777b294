#include "orders/RegistroPedidos.h"

#include "core/Registro.h"
#include "orders/ListaPedidos.h"
#include "orders/frmBuscarPedido.h"

void RegistrarPedidos() {
    // The order picker: one menu entry per mode; each use opens a new picker
    // with the mode and caption of its entry, as a child of the main window.
    for (int funcion = 1; funcion <= 9; ++funcion) {
        const ModoBuscarPedido* m = ModoPedido(funcion);
        RegistrarOperación(QString::fromUtf8(m->menú), [funcion](QWidget* llamador, const QVariantList& a) {
            auto* w = new frmBuscarPedido;
            w->Funcion = AjusteDe(a, QStringLiteral("Funcion"), funcion).toInt();
            w->setWindowTitle(AjusteDe(a, QStringLiteral("Caption"), TítuloModo(funcion)).toString());
            AbrirHija(w, llamador);
            return QVariant::fromValue<QWidget*>(w);
        });
    }
}
