/*
 * Gathers the eight subsystems' registration calls into one function, so a caller registers every
 * subsystem with a single call, always in the order written below.
 */
#include "RegistroPrograma.h"

#include "admin/RegistroAdministracion.h"
#include "invoicing/RegistroFacturacion.h"
#include "masterdata/RegistroMaestros.h"
#include "orders/RegistroPedidos.h"
#include "receivables/RegistroCuentasPorCobrar.h"
#include "receptions/RegistroRecepciones.h"
#include "reports/RegistroReportes.h"
#include "weighing/RegistroPesaje.h"

void RegistrarSubsistemas() {
    RegistrarPedidos();
    RegistrarPesaje();
    RegistrarRecepciones();
    RegistrarFacturacion();
    RegistrarCuentasPorCobrar();
    RegistrarReportes();
    RegistrarMaestros();
    RegistrarAdministracion();
}
