#pragma once
// The searches of the order windows' pick dialogs (main file), as program
// constants kept with their tables, and the product read the order grid
// makes after a pick.
#include "orders/Pedidos.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaUsuarios.h"

#include <QString>

// The picks of the order register.
namespace BusquedaPedidos {
inline const QString& QweryCliente = TablaMaestros::BusquedaPedido::QweryCliente;
inline const QString& QweryOperador = TablaMaestros::BusquedaPedido::QweryOperador;
inline const QString& QweryMaquina = TablaMaestros::BusquedaPedido::QweryMaquina;
inline const QString& QweryLugar = TablaMaestros::BusquedaPedido::QweryLugar;
// Enabled finished products, and those of them sold in sacks.
inline const QString& QweryProducto = TablaPedidoClienteDetalle::BusquedaProducto::Qwery;
inline const QString& QweryProductoSacos = TablaPedidoClienteDetalle::BusquedaProducto::QwerySacos;
inline const QString& Orden = TablaMaestros::BusquedaPedido::Orden;
}  // namespace BusquedaPedidos

// The client pick of the order lists' filter.
namespace BusquedaFiltroCliente = TablaMaestros::BusquedaFiltroCliente;

// The user pick of the difference authorization.
namespace BusquedaUsuario = TablaUsuarios::BusquedaUsuario;

// The lot size of product `producto` as stored now; not known when the
// product is gone. Throws ErrorBD.
LoteProducto LoteDeProducto(qint64 producto);
