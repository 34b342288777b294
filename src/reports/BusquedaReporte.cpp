#include "reports/BusquedaReporte.h"

namespace BusquedaReporte {

const TablaMaestros::BúsquedaDeReporte* De(int número) {
    switch (número) {
    case 10:
    case 29: return &TablaMaestros::BúsquedaCliente();
    case 16: return &TablaMaestros::BúsquedaProveedor();
    case 17:
    case 22: return &TablaMaestros::BúsquedaChofer();
    case 20:
    case 24: return &TablaMaestros::BúsquedaVehículo();
    default: return nullptr;
    }
}

}  // namespace BusquedaReporte
