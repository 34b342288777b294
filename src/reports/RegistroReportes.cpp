#include "reports/RegistroReportes.h"

#include "core/Registro.h"

void RegistrarReportes() {}
