#include "orders/RegistroPedidos.h"

#include "core/Registro.h"
#include "orders/ListaPedidos.h"
#include "orders/frmBuscarPedido.h"

void RegistrarPedidos() {
    // The order picker: one menu entry per mode; each use opens a new picker,
    // with its mode and caption, as a child of the main window.
    for (int funcion = 1; funcion <= 9; ++funcion) {
        const ModoBuscarPedido* m = ModoPedido(funcion);
        RegistrarOperación(QString::fromUtf8(m->menú), [funcion](QWidget* llamador, const QVariantList&) {
            auto* w = new frmBuscarPedido(llamador);
            w->setWindowFlag(Qt::Window, true);
            w->setAttribute(Qt::WA_DeleteOnClose, true);
            w->Funcion = funcion;
            w->setWindowTitle(TítuloModo(funcion));
            w->show();
            return QVariant::fromValue<QWidget*>(w);
        });
    }
}
