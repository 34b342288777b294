#include "platform/Modal.h"

#include "platform/Ventana.h"

namespace {
ManejadorModal& Manejador() {
    static ManejadorModal m;
    return m;
}
}  // namespace

int MostrarModal(QDialog& dialogo) {
    if (Manejador()) {
        // The handler gets the dialog as it is when shown: run its first activation.
        if (auto* v = qobject_cast<Ventana*>(&dialogo)) v->Activar();
        ManejadorModal m = Manejador();
        return m(dialogo);
    }
    return dialogo.exec();
}

ManejadorModal FijarManejadorModal(ManejadorModal manejador) {
    ManejadorModal anterior = std::move(Manejador());
    Manejador() = std::move(manejador);
    return anterior;
}
