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
