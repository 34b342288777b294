#pragma once
// Filling the data-bound document list of a print window.
#include "invoicing/ListaFacturas.h"

class ControlDatos;
class ListaEnlazada;

// Reads `consulta` into `datos` (a failure is told and the list goes on with
// what it has) and fills `lista` again.
void CargoLista(ControlDatos* datos, ListaEnlazada* lista, const ConsultaLista& consulta);
