#include "orders/RegistroPedidos.h"

#include "core/Registro.h"
#include "orders/frmPedidos.h"
#include "platform/Modal.h"

void RegistrarPedidos() {
    // Menu "Registro de Pedidos": a new order window for new orders, modal.
    RegistrarOperación(QStringLiteral("mnuOperRegPed"), [](QWidget* llamador, const QVariantList&) {
        frmPedidos ventana(llamador);
        ventana.ModoEdición = false;
        ventana.Funcion = 1;
        MostrarModal(ventana);
        return QVariant();
    });
}
