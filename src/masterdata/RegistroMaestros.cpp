#include "masterdata/RegistroMaestros.h"

#include "core/Registro.h"

void RegistrarMaestros() {}
