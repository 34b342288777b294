#include "receivables/RegistroCuentasPorCobrar.h"

#include "core/Registro.h"

void RegistrarCuentasPorCobrar() {}
