/*
 * Maps a report number to the master-table search its dialog offers: the client, supplier, driver
 * and vehicle reports get one, and every other number gets nullptr.
 */
#include "reports/BusquedaReporte.h"

namespace BusquedaReporte {

const TablaMaestros::BusquedaDeReporte* De(int numero) {
    switch (numero) {
    case 10:
    case 29: return &TablaMaestros::BusquedaCliente();
    case 16: return &TablaMaestros::BusquedaProveedor();
    case 17:
    case 22: return &TablaMaestros::BusquedaChofer();
    case 20:
    case 24: return &TablaMaestros::BusquedaVehiculo();
    default: return nullptr;
    }
}

}  // namespace BusquedaReporte
