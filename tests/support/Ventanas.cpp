/*
 * Sets up a test that walks the program's windows: the registry emptied and then filled by every
 * subsystem, a session for account 1 with each listed operation flag set true, and a scripted
 * login that chooses account 1.
 */
#include "support/Ventanas.h"

#include "RegistroPrograma.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmLogin.h"

void RegistrarTodasLasVentanas() {
    LimpiarRegistro();
    RegistrarSubsistemas();
}

void TodosLosDerechos() {
    Sesion.UsuarioActual = 1;
    Sesion.PuedePesarManual = Sesion.PuedeFacturarLocal = Sesion.PuedeAnularPedidoPesado = true;
    Sesion.PuedeAnularPedidoFacturado = Sesion.PuedeReactivarPedidos = Sesion.PuedeVerOperLocales = true;
    Sesion.PuedeCobrar = Sesion.PuedeImprimirLocales = Sesion.PuedeVerLocalesMonitor = true;
    Sesion.PuedeEliminarRecepcion = Sesion.PuedeModificarUbicacion = Sesion.PuedeCambiarMaterialRecep = true;
}

bool EntraPrimerUsuario(QDialog& d) {
    auto* login = dynamic_cast<frmLogin*>(&d);
    if (!login) return false;
    // Both fields are set only on a frmLogin; any other dialog gets false and is left as it was.
    login->Listo = true;
    login->ElUsuario = 1;
    return true;
}
