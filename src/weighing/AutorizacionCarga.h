#pragma once
// The load authorization of an order, without widgets: the checks of the
// window's boxes, the searches of driver and vehicle, and the write of the
// authorization and initial weight into the order.
#include "platform/numeros/Numeros.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"

#include <QDate>
#include <QString>

namespace MensajeAutorizacion {
inline const QString TodosLosCampos = QStringLiteral("Por favor indique todos los campos.");
inline const QString TomePeso = QStringLiteral("Por favor tome el peso Inicial del Vehículo.");
inline const QString ClienteNoHallado = QStringLiteral("No se encontró al cliente. Por favor intente de nuevo.");
inline const QString ClienteCNA =
    QStringLiteral("Este cliente presenta una condición CNA. Por favor consulte con Administración.");
inline const QString YaPesado = QStringLiteral("Este pedido ya ha sido pesado. No podrà realizarse la operación.");
// An order annulled (or gone) after the window opened.
inline const QString NoAutorizable = QStringLiteral("Este pedido no podrá autorizarse la carga.");
inline const QString NoExiste =
    QStringLiteral("No se puede editar este pedido. Por favor chequee si está facturado o ha sido anulado.");
QString Pregunta(const QString& pedido);
QString Exito(const QString& pedido);
}  // namespace MensajeAutorizacion

// The searches of the pick dialog (module file), as program constants; the
// queries are kept with the master tables.
namespace BusquedaAutorizacion {
inline const QString& QweryChofer = TablaMaestros::BusquedaAutorizacion::QweryChofer;
inline const QString& OrdenChofer = TablaMaestros::BusquedaAutorizacion::OrdenChofer;
inline const QString CampoChofer = QStringLiteral("ifnull(Nombre, '') || ' (' || ifnull(Cédula, '') || ')'");
inline const QString TituloChofer = QStringLiteral("Buscando Chofer...");
inline const QString& QweryVehiculo = TablaMaestros::BusquedaAutorizacion::QweryVehiculo;
inline const QString& OrdenVehiculo = TablaMaestros::BusquedaAutorizacion::OrdenVehiculo;
inline const QString CampoVehiculo = QStringLiteral(
    "ifnull(Placas, '') || '  ' || ifnull(Tipo, '') || '  ' || ifnull(Marca, '') || '  ' || ifnull(Modelo, '') || "
    "' Cap: ' || ifnull(Capacidad, '')");
inline const QString TituloVehiculo = QStringLiteral("Buscando Vehículos...");
inline const QString CampoVista = QStringLiteral("Vista1");
}  // namespace BusquedaAutorizacion

// The rule of the PesoInicial box: kilograms as the scale gives them.
ReglaCaja CajaPesoInicial();

// Steps 1 and 2 of the confirmation: the boxes, with the weight box read by
// its rule. Returns the message (the reader's refusal for a text that is not
// a weight), or an empty text when the boxes are complete and the weight is
// above 0.
QString RevisoCamposAutorizacion(const LecturaCaja& pesoInicial, const QString& chofer, const QString& vehiculos);

// What the confirmation writes.
struct DatosAutorizacion {
    qint64 pedido = 0;       // PedidoAutorizado
    qint64 cliente = 0;      // ElCliente
    qint64 chofer = 0;       // ElChofer's Código
    qint64 vehiculo = 0;     // ElVehiculo's Código
    qint64 gramosIniciales = 0;  // the PesoInicial box, in thousandths of a kilogram
    QDate fechaCarga;        // the FechaCarga date picker
    QString guia;            // the Guía box: written when not empty (an empty box keeps the stored guide)
    bool edicion = false;    // Función 2: the edit of the initial weighing
    // The order as the window read it. The write compares it with the order
    // as stored now (TablaPedidoCliente::ColumnasAutorización) and refuses
    // naming what changed. Nothing: a caller that showed no order (the state
    // checks alone apply).
    std::optional<TablaPedidoCliente::Fila> leida;
    // An edit whose weight was not taken again: the box is not read, the
    // stored initial weight stays as stored and the truck's current weight takes it.
    bool pesoGuardado = false;
    // An edit whose driver, vehicle or load date box the clerk left as it
    // showed the stored value: that field stays as stored.
    bool choferGuardado = false;
    bool vehiculoGuardado = false;
    bool fechaGuardada = false;
};

// Checks the initial weight against the scale's range, the client, the
// driver and vehicle picked (one deleted since is refused naming it) and the
// order again and writes the authorization, all in one transaction. Returns the refusal message (nothing written), or an empty
// text when saved. Throws ErrorBD when the files fail (nothing written).
// A new authorization (not `edición`) of an order authorized since is
// refused. When the order changed or was deleted since the window read it,
// Comparacion::RegistroModificado (naming what changed) passes to the
// window, whose binding takes the order as stored now: saving again writes
// the clerk's values over it knowingly.
QString GuardoAutorizacion(const DatosAutorizacion& d);

// The order as stored now, for a window filled without the picker's copy.
std::optional<TablaPedidoCliente::Fila> LeoPedidoAutorizacion(qint64 pedido);
