#include "weighing/RegistroPesaje.h"

#include "core/Registro.h"

void RegistrarPesaje() {}
