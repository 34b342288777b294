#pragma once
// The client pick of the receivables window (main file): its query and order
// live with the master tables' statements.
#include "tables/TablaMaestros.h"

namespace BusquedaClienteCuentas = TablaMaestros::BusquedaClienteCuentas;
