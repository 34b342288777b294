#include "receivables/RegistroCuentasPorCobrar.h"

#include "core/Registro.h"
#include "receivables/frmCuentasPorCobrar.h"

void RegistrarCuentasPorCobrar() {
    // The receivables window: one for the run, brought forward when chosen again.
    RegistrarOperacion(QStringLiteral("mnuOperCxC"), [](QWidget* llamador, const QVariantList&) {
        return QVariant::fromValue<QWidget*>(
            AbrirCompartida(QStringLiteral("frmCuentasPorCobrar"), [] { return new frmCuentasPorCobrar; }, llamador));
    });
}
