#pragma once
// The searches of the reception register's pick dialogs: their queries,
// orders and matched expressions live with the master tables' statements.
#include "tables/TablaMaestros.h"

namespace BusquedaRecepcion = TablaMaestros::BusquedaRecepcion;
