#pragma once
// The searches of the order windows' pick dialogs (main file), as program
// constants, and the product read the order grid makes after a pick.
#include "orders/Pedidos.h"

#include <QString>

// The picks of the order register.
namespace BusquedaPedidos {
inline const QString QweryCliente = QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0");
inline const QString QweryOperador = QStringLiteral("Select Código, Nombre From [Operador] Where Código>0");
inline const QString QweryMáquina = QStringLiteral("Select Código, Nombre From [Máquinas] Where Código>0");
inline const QString QweryLugar = QStringLiteral("Select Código, Nombre From [Lugares] Where Código>0");
// Enabled finished products, and those of them sold in sacks.
inline const QString QweryProducto = QStringLiteral(
    "Select Código, Nombre, COD_PROD, TamañoLote From Productos Where Categoría=2 and Inhabilitado<>true and Código>0 ");
inline const QString QweryProductoSacos = QStringLiteral(
    "Select Código, Nombre, COD_PROD, TamañoLote From Productos Where Categoría=2 and Inhabilitado<>true and "
    "TamañoLote>1 and Código>0 ");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaPedidos

// The client pick of the order lists' filter.
namespace BusquedaFiltroCliente {
inline const QString Qwery = QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0 ");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaFiltroCliente

// The user pick of the difference authorization.
namespace BusquedaUsuario {
inline const QString Qwery = QStringLiteral("Select Código, Nombre, Nombre as Vista1 From [Usuarios] Where Código>0 ");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaUsuario

// The lot size of product `producto` as stored now; not known when the
// product is gone. Throws ErrorBD.
LoteProducto LoteDeProducto(qint64 producto);
