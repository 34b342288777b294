#include "reports/BusquedaReporte.h"

namespace BusquedaReporte {

const Búsqueda* De(int número) {
    static const Búsqueda cliente{"Select Código, NombreRif, Nombre as ElNombre From [Consulta Clientes Completo] Where Código>0 ",
                                  " Order by Nombre;", "NombreRif", false};
    static const Búsqueda proveedor{
        "Select Código, ifnull(Nombre,'') || ' ' || ifnull(Rif,'') as NombreRif, Nombre as ElNombre From [Proveedores] Where Código>0 ",
        " Order by Nombre;", "ifnull(Nombre,'') || ' ' || ifnull(Rif,'')", false};
    static const Búsqueda chofer{
        "Select Código, ifnull(Nombre,'') || ' ' || ifnull(Cédula,'') as NombreRif, Nombre as ElNombre From [Choferes] Where Código>0 ",
        " Order by Nombre;", "ifnull(Nombre,'') || ' ' || ifnull(Cédula,'')", true};
    static const Búsqueda vehículo{
        "Select Código, ifnull(Placas,'') || ' ' || ifnull(Tipo,'') || ' ' || ifnull(Marca,'') || ' ' || ifnull(Modelo,'') || ' ' || "
        "ifnull(Color,'') as NombreRif, Placas as ElNombre From [Vehículos] Where Código>0 ",
        " Order by Placas;",
        "ifnull(Placas,'') || ' ' || ifnull(Tipo,'') || ' ' || ifnull(Marca,'') || ' ' || ifnull(Modelo,'') || ' ' || ifnull(Color,'')",
        true};
    switch (número) {
    case 10:
    case 29: return &cliente;
    case 16: return &proveedor;
    case 17:
    case 22: return &chofer;
    case 20:
    case 24: return &vehículo;
    default: return nullptr;
    }
}

}  // namespace BusquedaReporte
