#pragma once
// What the load authorization and the dispatch weighing share: the weight
// texts of boxes and cells, ticket numbers, the grid columns of the weighing
// window, the weight tolerance and the messages.
#include "core/PesosRomana.h"
#include "platform/numeros/NumeroPlano.h"
#include "platform/numeros/Numeros.h"

#include <QString>
#include <QVariant>
#include <optional>

// Weights are shown in boxes and cells as plain numbers (NúmeroPlano: no
// thousands separator, the decimal comma only when there are decimals:
// "14500", "10,5", "-500"). LeoPeso reads them back ("." thousands are never
// written).
double LeoPeso(const QString& texto, bool* ok = nullptr);

// A ticket number as eight digits, without a "-" also in the local series.
QString NumeroTicket(qint64 numero);

// The columns of the weighing window's grid.
namespace ColPesaje {
enum : int {
    Linea = 0,         // Código of the order line (or reception item)
    Ticket = 1,        // ticket number "00000000"; "0" not weighed (bulk); " " on sack rows
    CodigoProducto = 2,
    Descripcion = 3,
    Sacos = 4,
    Kilos = 5,
    Entrada = 6,       // truck weight before the line
    Salida = 7,        // truck weight after the line
    Peso = 8,          // net weight of the line
    Libre = 9,         // not used; the openers leave the current cell here
    Producto = 10,     // product Código
    Diferencia = 11,   // net minus ordered kilos
    CodigoTicket = 12, // Código of the line's ticket (bulk)
    Marca = 13,        // row marker picture (bulk)
};
constexpr int kColumnas = 14;
}  // namespace ColPesaje

// A loaded truck is out of tolerance when its weight is more than this many
// kilograms off the expected weight; exactly this much passes.
constexpr double kToleranciaKilos = 30;
enum class Tolerancia { Dentro, Menor, Mayor };
Tolerancia RevisoTolerancia(double medido, double esperado);
// The warning of a weight out of tolerance (empty inside it).
QString AvisoTolerancia(Tolerancia t, double esperado);

namespace MensajePesaje {
inline const QString NoExiste =
    QStringLiteral("No se puede editar este pedido. Por favor chequee si está facturado o ha sido anulado.");
inline const QString NoPesable = QStringLiteral("Este pedido no podrá registrarse el pesaje..");
inline const QString NoEsUltimo =
    QStringLiteral("El ticket seleccionado no es el último. No podrá ser revertida la operación. Por favor verifique.");
inline const QString PesarTodos = QStringLiteral("Debe pesar todos los items.");
// A write refused because another window or workstation changed what this one read.
inline const QString ItemYaPesado =
    QStringLiteral("Este item ya fue pesado desde otra estación. La ventana se actualizará. Por favor verifique.");
inline const QString PedidoPesadoAfuera =
    QStringLiteral("Este pedido fue pesado desde otra estación. La ventana se actualizará. Por favor verifique.");
inline const QString RecepcionCambiada = QStringLiteral(
    "La recepción fue modificada o anulada desde otra estación. No podrá registrarse el pesaje.");
// A revert refused by the order's state, as stored now.
inline const QString RevertirAnulado =
    QStringLiteral("El pedido fue anulado. No podrá ser revertida la operación. Por favor verifique.");
inline const QString RevertirFacturado =
    QStringLiteral("El pedido ya fue facturado. No podrá ser revertida la operación. Por favor verifique.");
inline const QString RevertirConfirmado = QStringLiteral(
    "El pesaje del pedido ya fue confirmado. No podrá ser revertida la operación. Por favor verifique.");
inline const QString TicketYaRevertido = QStringLiteral(
    "El ticket seleccionado ya fue revertido desde otra estación. La ventana se actualizará. Por favor verifique.");
// A bulk confirmation that finds a line without its ticket (reverted elsewhere).
inline const QString ItemSinTicket = QStringLiteral(
    "Un item de este pedido ya no tiene ticket: fue revertido desde otra estación. Debe pesar todos los items.");
inline const QString TomarPeso = QStringLiteral("Por favor tomar el peso del vehículo");
// Followed by character 13 and the error's description.
inline const QString Falla = QStringLiteral("No se pudo realizar la operación. Por favor verifique:");
QString PreguntaRevertir(const QString& ticket);
QString PreguntaConfirmar(int funcion, const QString& pedido);
QString Exito(const QString& pedido);
QString FallaOperacion(const QString& descripcion);
}  // namespace MensajePesaje
