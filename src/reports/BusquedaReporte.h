#pragma once
// The pick of a client, supplier, driver or vehicle that some reports ask
// for, by report number.
#include "tables/TablaMaestros.h"

namespace BusquedaReporte {
// The pick of report `número`; nullptr for a report that asks for none.
const TablaMaestros::BusquedaDeReporte* De(int numero);
}  // namespace BusquedaReporte
