#include "orders/RegistroPedidos.h"

#include "core/Registro.h"
#include "orders/ListaPedidos.h"
#include "orders/frmAnularPedido.h"
#include "orders/frmBuscarPedido.h"
#include "orders/frmImprimirPedido.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Modal.h"

namespace {

// The menu entries of the order-printing window, with its mode and caption.
struct EntradaImprimirPedido {
    const char* menú;
    int función;
    const char* título;
};
constexpr EntradaImprimirPedido kEntradasImprimirPedido[] = {
    {"mnuOperImprPed", 1, "Seleccione el Pedido a Imprimir"},
    {"mnuOperAutorizarCargaImpresion", 2, "Seleccione la Autorización de Carga a Imprimir"},
    {"mnuOperImprimirTicketPedidoRomana", 3, "Seleccione el Pedido cuyo Consolidado de Tickets desea Imprimir"},
};

}  // namespace

void RegistrarPedidos() {
    // Order printing: a new window for each choice, a child of the main window.
    for (const EntradaImprimirPedido& e : kEntradasImprimirPedido)
        RegistrarOperación(QString::fromUtf8(e.menú), [e](QWidget* llamador, const QVariantList& a) {
            auto* w = new frmImprimirPedido;
            w->Funcion = AjusteDe(a, QStringLiteral("Funcion"), e.función).toInt();
            w->setWindowTitle(AjusteDe(a, QStringLiteral("Caption"), QString::fromUtf8(e.título)).toString());
            AbrirHija(w, llamador);
            return QVariant();
        });
    // Order status: one window for the run, brought forward when chosen again.
    RegistrarOperación(QStringLiteral("mnuOperAnulPed"), [](QWidget* llamador, const QVariantList&) {
        AbrirCompartida(QStringLiteral("frmAnularPedido"), [] { return new frmAnularPedido; }, llamador);
        return QVariant();
    });
    // Order entry: a new window for new orders, modal.
    RegistrarOperación(QStringLiteral("mnuOperRegPed"), [](QWidget* llamador, const QVariantList& a) {
        frmPedidos ventana(llamador);
        ventana.ModoEdición = AjusteDe(a, QStringLiteral("ModoEdición"), false).toBool();
        ventana.Funcion = AjusteDe(a, QStringLiteral("Funcion"), 1).toInt();
        MostrarModal(ventana);
        return QVariant();
    });
    // The order picker: one menu entry per mode; each use opens a new picker
    // with the mode and caption of its entry, as a child of the main window.
    for (int función = 1; función <= 9; ++función) {
        const ModoBuscarPedido* m = ModoPedido(función);
        RegistrarOperación(QString::fromUtf8(m->menú), [función](QWidget* llamador, const QVariantList& a) {
            auto* w = new frmBuscarPedido;
            w->Funcion = AjusteDe(a, QStringLiteral("Funcion"), función).toInt();
            w->setWindowTitle(AjusteDe(a, QStringLiteral("Caption"), TítuloModo(función)).toString());
            AbrirHija(w, llamador);
            return QVariant::fromValue<QWidget*>(w);
        });
    }
}
