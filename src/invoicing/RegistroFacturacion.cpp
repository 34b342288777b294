#include "invoicing/RegistroFacturacion.h"

#include "core/Registro.h"

void RegistrarFacturación() {}
