#include "support/Ventanas.h"

#include "admin/RegistroAdministracion.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmLogin.h"
#include "invoicing/RegistroFacturacion.h"
#include "masterdata/RegistroMaestros.h"
#include "orders/RegistroPedidos.h"
#include "receivables/RegistroCuentasPorCobrar.h"
#include "receptions/RegistroRecepciones.h"
#include "reports/RegistroReportes.h"
#include "weighing/RegistroPesaje.h"

void RegistrarTodasLasVentanas() {
    LimpiarRegistro();
    RegistrarPedidos();
    RegistrarPesaje();
    RegistrarRecepciones();
    RegistrarFacturación();
    RegistrarCuentasPorCobrar();
    RegistrarReportes();
    RegistrarMaestros();
    RegistrarAdministración();
}

void TodosLosDerechos() {
    Sesión.UsuarioActual = 1;
    Sesión.PuedePesarManual = Sesión.PuedeFacturarLocal = Sesión.PuedeAnularPedidoPesado = true;
    Sesión.PuedeAnularPedidoFacturado = Sesión.PuedeReactivarPedidos = Sesión.PuedeVerOperLocales = true;
    Sesión.PuedeCobrar = Sesión.PuedeImprimirLocales = Sesión.PuedeVerLocalesMonitor = true;
    Sesión.PuedeEliminarRecepcion = Sesión.PuedeModificarUbicación = Sesión.PuedeCambiarMaterialRecep = true;
}

bool EntraPrimerUsuario(QDialog& d) {
    auto* login = dynamic_cast<frmLogin*>(&d);
    if (!login) return false;
    login->Listo = true;
    login->ElUsuario = 1;
    return true;
}
