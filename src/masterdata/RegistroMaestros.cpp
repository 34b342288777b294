#include "masterdata/RegistroMaestros.h"

#include "core/Registro.h"
#include "masterdata/frmCambiadorPrecios.h"
#include "masterdata/frmChoferes.h"
#include "masterdata/frmClientes.h"
#include "masterdata/frmProveedores.h"
#include "masterdata/frmVehiculos.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Modal.h"

#include <QLabel>

namespace {

// Makes the opener's settings on a new drivers or places window, in their
// order, then shows it as a child of the main window.
template <class Ventana_>
QVariant AbroCatalogo(QWidget* llamador, const QVariantList& a) {
    auto* w = new Ventana_;
    for (const QVariant& ajuste : AjustesDe(a)) {
        const QVariantList par = ajuste.toList();
        if (par.size() != 2) continue;
        const QString nombre = par[0].toString();
        const QVariant& valor = par[1];
        if (nombre == QLatin1String("Data1.DatabaseName"))
            w->Data1->SetDatabaseName(valor.toString());
        else if (nombre == QLatin1String("Data1.RecordSource"))
            w->Data1->SetRecordSource(valor.toString());
        else if (nombre == QLatin1String("Tabla"))
            w->Tabla = valor.toString();
        else if (nombre == QLatin1String("Caption"))
            w->setWindowTitle(valor.toString());
        else if (nombre == QLatin1String("lblLabels(11).Caption"))
            w->lblLabels.value(11)->setText(valor.toString());
        else if (nombre == QLatin1String("Refrescar"))
            w->Refrescar();
    }
    AbrirHija(w, llamador);
    return QVariant::fromValue<QWidget*>(w);
}

}  // namespace

void RegistrarMaestros() {
    // Drivers and operators, places and machines: a new window each time.
    for (const char* menuPrincipal : {"mnuArchChoferes", "mnuArchOperador"})
        RegistrarOperacion(QString::fromUtf8(menuPrincipal), AbroCatalogo<frmChoferes>);
    for (const char* menuPrincipal : {"mnuArchLugares", "mnuArchMáquinas"})
        RegistrarOperacion(QString::fromUtf8(menuPrincipal), AbroCatalogo<frmGenerico>);
    // Vehicles: one window for the run, brought forward when chosen again.
    RegistrarOperacion(QStringLiteral("mnuArchVehiculs"), [](QWidget* llamador, const QVariantList&) {
        return QVariant::fromValue(
            AbrirCompartida(QStringLiteral("frmVehiculos"), [] { return new frmVehiculos; }, llamador));
    });
    // Clients and suppliers: one window each for the run.
    RegistrarOperacion(QStringLiteral("mnuArchCli"), [](QWidget* llamador, const QVariantList&) {
        return QVariant::fromValue(AbrirCompartida(QStringLiteral("frmClientes"), [] { return new frmClientes; }, llamador));
    });
    RegistrarOperacion(QStringLiteral("mnuArchProv"), [](QWidget* llamador, const QVariantList&) {
        return QVariant::fromValue(
            AbrirCompartida(QStringLiteral("frmProveedores"), [] { return new frmProveedores; }, llamador));
    });
    // The price adjuster: a new window each time, modal.
    RegistrarOperacion(QStringLiteral("mnuArchAjustPrec"), [](QWidget* llamador, const QVariantList&) {
        frmCambiadorPrecios ventana(llamador);
        MostrarModal(ventana);
        return QVariant();
    });
}
