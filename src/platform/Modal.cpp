#include "platform/Modal.h"

namespace {
ManejadorModal& Manejador() {
    static ManejadorModal m;
    return m;
}
}  // namespace

int MostrarModal(QDialog& dialogo) {
    if (Manejador()) {
        // The handler gets the dialog as it is when shown: run its first activation.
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
