#include "admin/RegistroAdministracion.h"

#include "core/Registro.h"

void RegistrarAdministración() {}
