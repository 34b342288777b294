#pragma once
// The rules of the supplier record: the uniqueness tests before a new
// supplier is saved, the purchase test before a supplier is deleted, and the
// copy of a stored supplier into the service suppliers or into the clients.
#include "masterdata/Catalogos.h"
#include "tables/TablaMaestros.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>

inline const PruebaRepetido kProveedorRepetido{QStringLiteral("Proveedores"), QStringLiteral("un proveedor"),
                                               QStringLiteral("COD_PROV")};
inline const QString kProveedorConCompras = NoSeElimina(QStringLiteral("una o varias compras registradas"), QStringLiteral("proveedor"));
inline const QString kProveedorConRecepciones = NoSeElimina(QStringLiteral("una o varias recepciones registradas"), QStringLiteral("proveedor"));
inline const QString kProveedorConTickets = NoSeElimina(QStringLiteral("uno o varios tickets de romana registrados"), QStringLiteral("proveedor"));
inline const QString kPreguntaReplicar = QStringLiteral(
    "¿Está seguro de querer crear un duplicado de este proveedor en los otros tipos definidos?");
inline const QString kPreguntaEsCliente = QStringLiteral(
    "¿Está seguro de querer crear un duplicado de este proveedor en los registros de clientes?");

// The picks of the client data a supplier copied into the clients asks for
// (main file).
namespace BusquedaCopiaCliente = TablaMaestros::BusquedaCopiaCliente;

// What a new supplier is checked by: name, RIF, NIT and COD_PROV.
using ProveedorNuevo = TablaMaestros::PersonaNueva;
// The message of the first test another supplier fails (name, RIF, NIT,
// COD_PROV, letter case ignored; name and RIF compared as BlancosSimples
// leaves them; "-" and empty tax ids and codes are not tested); empty when
// none does. Without `db`, on the main file's connection; the insert tests
// again on its own, inside its transaction.
QString DuplicadoProveedor(const ProveedorNuevo& p);
QString DuplicadoProveedor(QSqlDatabase db, const ProveedorNuevo& p);

// The message of the first record that names the supplier, read as the
// files are now: purchases of the main file, receptions and scale tickets of
// the module file; empty when none does.
QString ReferenciaProveedor(qint64 proveedor, QSqlDatabase db = {});

// Where a supplier is copied to.
enum class DestinoCopia { ProveedoresServicios, Clientes };
enum class ResultadoCopia {
    Copiado,     // one new row in the target
    YaExiste,    // the target has a row of the same name: nothing written
    SinOrigen,   // the supplier is not stored: nothing written
    Rechazado,   // the new client breaks a rule of the client window: nothing written
};
// What a new client takes from the clerk: its payment form, seller and zone,
// as the client window asks them of every new client.
struct VentasCliente {
    std::int32_t formaPago = 0;
    std::int32_t vendedor = 0;
    std::int32_t zona = 0;
};
// The supplier's fields a copy takes (name, tax ids, phone, address, flag,
// e-mail, contact, code, contributor type, person kind and residence).
const QStringList& CamposCopiaProveedor();
// Those fields of the stored supplier, by name; empty when it is not stored.
QVariantMap LeoProveedorCopia(qint64 proveedor);

// Copies the stored supplier (the fields CamposCopiaProveedor names) into
// the target, unless a row of the same name (letter case ignored) is there.
// The supplier must still hold `mostrado`, those fields as the window showed
// them: when another station changed one, nothing is written and ErrorBD
// names the supplier and the fields that changed.
// Into the clients the new client is first checked as the client window
// checks a new one, as the files are now: a RIF, NIT or code another client
// has, or a payment form, enabled seller or zone that is not stored, is
// refused (Rechazado, the client window's message in *rechazo), and the
// client gets the payment form, seller and zone given. The tests and the
// write are one transaction.
ResultadoCopia CopioProveedor(qint64 proveedor, DestinoCopia destino, const QVariantMap& mostrado, const VentasCliente& ventas = {},
                              QString* rechazo = nullptr);
// The same tests for a copy into the clients before the clerk is asked for
// anything: YaExiste, SinOrigen, Rechazado with the message, or Copiado when
// the copy may go on. Nothing is written.
ResultadoCopia PruebaCopiaCliente(qint64 proveedor, QString* rechazo = nullptr);
