#include "weighing/RegistroPesaje.h"

#include "core/Registro.h"
#include "weighing/AbroPesaje.h"
#include "weighing/frmAutorizacionCarga.h"

// The order picker opens the load authorization (modes 2 and 7) and the
// dispatch weighing (modes 3 and 5) by these names, with one QVariantMap
// argument, and reads a QVariantMap back.
void RegistrarPesaje() {
    RegistrarOperacion(QStringLiteral("frmAutorizaciónCarga"), [](QWidget* llamador, const QVariantList& a) {
        return QVariant(AbroAutorizacion(llamador, a.value(0).toMap()));
    });
    RegistrarOperacion(QStringLiteral("AbroPesaje"), [](QWidget* llamador, const QVariantList& a) {
        return QVariant(AbroPesaje(llamador, a.value(0).toMap()));
    });
}
