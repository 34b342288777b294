#include "receptions/RegistroRecepciones.h"

#include "core/Registro.h"

void RegistrarRecepciones() {}
