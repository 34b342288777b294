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
    const char* menuPrincipal;
    int funcion;
    const char* titulo;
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
        RegistrarOperacion(QString::fromUtf8(e.menuPrincipal), [e](QWidget* llamador, const QVariantList& a) {
            auto* w = new frmImprimirPedido;
            w->Funcion = AjusteDe(a, QStringLiteral("Funcion"), e.funcion).toInt();
            w->setWindowTitle(AjusteDe(a, QStringLiteral("Caption"), QString::fromUtf8(e.titulo)).toString());
            AbrirHija(w, llamador);
            return QVariant();
        });
    // Order status: one window for the run, brought forward when chosen again.
    RegistrarOperacion(QStringLiteral("mnuOperAnulPed"), [](QWidget* llamador, const QVariantList&) {
        AbrirCompartida(QStringLiteral("frmAnularPedido"), [] { return new frmAnularPedido; }, llamador);
        return QVariant();
    });
    // Order entry: a new window for new orders, modal.
    RegistrarOperacion(QStringLiteral("mnuOperRegPed"), [](QWidget* llamador, const QVariantList& a) {
        frmPedidos ventana(llamador);
        ventana.ModoEdicion = AjusteDe(a, QStringLiteral("ModoEdición"), false).toBool();
        ventana.Funcion = AjusteDe(a, QStringLiteral("Funcion"), 1).toInt();
        MostrarModal(ventana);
        return QVariant();
    });
    // The order picker: one menu entry per mode; each use opens a new picker
    // with the mode and caption of its entry, as a child of the main window.
    for (int funcion = 1; funcion <= 9; ++funcion) {
        const ModoBuscarPedido* m = ModoPedido(funcion);
        RegistrarOperacion(QString::fromUtf8(m->menuPrincipal), [funcion](QWidget* llamador, const QVariantList& a) {
            auto* w = new frmBuscarPedido;
            w->Funcion = AjusteDe(a, QStringLiteral("Funcion"), funcion).toInt();
            w->setWindowTitle(AjusteDe(a, QStringLiteral("Caption"), TituloModo(funcion)).toString());
            AbrirHija(w, llamador);
            return QVariant::fromValue<QWidget*>(w);
        });
    }
}
