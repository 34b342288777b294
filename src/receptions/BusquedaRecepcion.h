#pragma once
// The searches of the reception register's pick dialogs, as program
// constants: the query, its order and the expression the typed text is
// matched against. Suppliers and products are in the main file; drivers,
// vehicles and places in the module file.
#include <QString>

namespace BusquedaRecepcion {
inline constexpr char QweryProveedor[] =
    "Select Código, Nombre, COD_PROV, Rif, ifnull(Nombre, '') || ' ' || ifnull(Rif, '') || ' ' || ifnull(COD_PROV, '') "
    "as Vista1 From [Proveedores] Where Código>0 ";
inline constexpr char CampoProveedor[] = "ifnull(Nombre, '') || ' ' || ifnull(Rif, '') || ' ' || ifnull(COD_PROV, '')";
inline constexpr char QweryChofer[] =
    "Select Código, Nombre, Cédula, ifnull(Nombre, '') || ' (' || ifnull(Cédula, '') || ')' as Vista1 From [Choferes] "
    "Where Código>0 ";
inline constexpr char CampoChofer[] = "ifnull(Nombre, '') || ' (' || ifnull(Cédula, '') || ')'";
inline constexpr char QweryVehículo[] =
    "Select Código, Placas, ifnull(Placas, '') || ' ' || ifnull(Tipo, '') || ' ' || ifnull(Marca, '') || ' ' || "
    "ifnull(Modelo, '') || ' Cap: ' || ifnull(Capacidad, '') as Vista1, Placas as Nombre From [Vehículos] Where Código>0 ";
inline constexpr char CampoVehículo[] =
    "ifnull(Placas, '') || ' ' || ifnull(Tipo, '') || ' ' || ifnull(Marca, '') || ' ' || ifnull(Modelo, '') || ' Cap: ' || "
    "ifnull(Capacidad, '')";
inline constexpr char QweryLugar[] = "Select Código, Nombre as Vista1, Nombre From [Lugares] Where Código>0 ";
inline constexpr char OrdenNombre[] = " Order by Nombre;";
inline constexpr char OrdenPlacas[] = " Order by Placas;";

// Raw materials (receptions of raw material) and bulk finished products.
inline const QString QweryMateriaPrima = QStringLiteral(
    "Select Código, Nombre, COD_PROD,  ifnull(Nombre, '') || ' (' || ifnull(COD_PROD, '') || ')' as Vista1 From [Productos] "
    "Where Código>0 and Categoría=1");
inline const QString QweryGranel = QStringLiteral(
    "Select Código, Nombre, COD_PROD,  ifnull(Nombre, '') || ' (' || ifnull(COD_PROD, '') || ')' as Vista1 From [Productos] "
    "Where Código>0 and Categoría=2 and TamañoLote<2");
inline const QString CampoProducto = QStringLiteral("ifnull(Nombre, '') || ' (' || ifnull(COD_PROD, '') || ')'");
inline const QString OrdenProducto = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaRecepcion
