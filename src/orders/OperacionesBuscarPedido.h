#pragma once
// What the order picker's launchers do before they open a window, without
// widgets: each re-reads the order of the row, refuses a row that is no
// longer valid for its operation with the operation's message, and gathers
// what the window it opens is filled with.
#include "orders/Pedidos.h"
#include "tables/TablaMaestros.h"
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

// Messages of the launchers.
namespace MensajeLanzador {
inline const QString NoExiste =
    QStringLiteral("No se puede editar este pedido. Por favor chequee si está facturado o ha sido anulado.");
inline const QString NoAutorizable = QStringLiteral("Este pedido no podrá autorizarse la carga.");
inline const QString YaPesado = QStringLiteral("Este pedido ya ha sido pesado.");
inline const QString NoEditable = QStringLiteral("Este pedido no podrá editarse.");
inline const QString NoDevolvible = QStringLiteral("Este pedido no podrá devolverse. Está anulado.");
// "Este cliente  (" + Nombre + ")  presenta una condición CNA. Por favor consulte con Administración."
QString ClienteCNA(const QString& nombre);
}  // namespace MensajeLanzador

// The load authorization of the order `pedido` (the Código the picker keeps
// beside its row), for `TomoPesoInicial` (mode 2) and `EditoPesoInicial`
// (mode 7). Everything comes from the order as stored now, never from the
// list, which may be older. When `error` is empty, `datos` holds what the
// authorization window is filled with (keys as its members and boxes):
//   Función (1 take, 2 edit), PedidoAutorizado (order Código), PedidoFueAutorizado (false),
//   ElCliente, ElNombreCliente (the client's NombreRif), LaFecha (the order's date),
//   LaGuía (GuiaTraslado), caption (with the number as the lists show it),
//   Pedido (number as plain digits), Fecha (QDate), Cliente (client's NombreRif);
//   Leída (the order as read, a TablaPedidoCliente::Fila, compared by the save);
//   edit only: Guía, ElChofer, Chofer, ElVehiculo, Vehiculos, PesoInicial (text), FechaCarga (QDate).
struct PreparacionAutorizacion {
    QString error;
    QVariantMap datos;
};
PreparacionAutorizacion PreparoAutorizacion(int funcion, qint64 pedido);

// A line of the order as the order window shows it when editing or returning.
struct LineaPedidoEditado {
    FilaPedido fila;     // product, sacks, kilograms and the product's lot size
    bool productoHallado = false;
    QString codProd;     // the product's COD_PROD
    QString nombre;      // the product's Nombre
};

// An order to edit (`EditoPedido`, mode 1) or to return (`DevuelvoPedido`, mode 6).
struct PreparacionEdicion {
    QString error;
    qint64 pedido = 0;         // PedidoEditado
    int funcionVentana = 1;    // 1 edit, 4 return
    qint64 cliente = 0;        // ElCliente
    QString nombreCliente;     // ElNombreCliente: the client's NombreRif
    QDate fecha;               // LaFecha: the order's date as stored
    QString titulo;            // the order window's caption
    QString numeroSimple;      // the Pedido box
    QString clienteNombreRif;  // the Cliente box; empty when the client is not found
    QString observacion;       // the Observacion box; empty when NULL
    QVector<LineaPedidoEditado> lineas;
    PedidoLeido leido;         // what the save re-checks before it writes
};
// The order `pedido` (the Código the picker keeps beside its row) as stored now.
PreparacionEdicion PreparoEdicion(int funcion, qint64 pedido);

// The vehicle as the authorization window shows it:
// Placas + "  " + Tipo + "  " + Marca + "  " + Modelo + " Cap: " + Capacidad.
QString DescripcionVehiculo(const TablaMaestros::Vehiculo& vehiculo);
