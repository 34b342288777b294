#include "receptions/RegistroRecepciones.h"

#include "core/Registro.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Modal.h"
#include "receptions/GuardadosEditor.h"
#include "receptions/frmRegProduccion.h"
#include "receptions/frmRegistroEntrada.h"

namespace {

// The menu entries of the reception register, with its mode and caption.
struct EntradaRegistro {
    const char* menuPrincipal;
    int funcion;
    const char* titulo;
};
constexpr EntradaRegistro kEntradasRegistro[] = {
    {"mnuRecepEntrada", 1, "Registro de Entradas de Materia Prima"},
    {"mnuRecepEntradaProd", 2, "Registro de Entradas de Producto Terminado GRANEL"},
    {"mnuRecepEntradaProdSacos", 3, "Registro de Entradas de Producto Terminado SACOS"},
    {"mnuRecepEntradaAnulacion", 4, "Anulación de Entradas"},
};

}  // namespace

void RegistrarRecepciones() {
    // The reception register: a new window for each choice, modal; the mode first.
    for (const EntradaRegistro& e : kEntradasRegistro)
        RegistrarOperacion(QString::fromUtf8(e.menuPrincipal), [e](QWidget* llamador, const QVariantList& a) {
            frmRegistroEntrada w(llamador);
            w.Funcion = AjusteDe(a, QStringLiteral("Funcion"), e.funcion).toInt();
            w.setWindowTitle(AjusteDe(a, QStringLiteral("Caption"), QString::fromUtf8(e.titulo)).toString());
            MostrarModal(w);
            return QVariant();
        });
    // The production register: a new window, modal.
    RegistrarOperacion(QStringLiteral("mnuRecepRegProduc"), [](QWidget* llamador, const QVariantList& a) {
        frmRegProduccion w(llamador);
        w.Funcion = AjusteDe(a, QStringLiteral("Funcion"), 1).toInt();
        w.setWindowTitle(AjusteDe(a, QStringLiteral("Caption"), QStringLiteral("Registro de Producción")).toString());
        MostrarModal(w);
        return QVariant();
    });
    // The saves of the order item editor's reception and production modes.
    RegistrarOperacion(kOperGuardoDetalleRecepcion, [](QWidget* llamador, const QVariantList&) {
        auto* w = dynamic_cast<frmPedidos*>(llamador);
        return QVariant(w && GuardoDetalleRecepcion(*w));
    });
    RegistrarOperacion(kOperGuardoProduccion, [](QWidget* llamador, const QVariantList&) {
        auto* w = dynamic_cast<frmPedidos*>(llamador);
        return QVariant(w && GuardoProduccion(*w));
    });
}
