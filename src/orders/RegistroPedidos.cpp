#include "orders/RegistroPedidos.h"

#include "core/Registro.h"

void RegistrarPedidos() {}
