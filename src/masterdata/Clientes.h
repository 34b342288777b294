#pragma once
// The rules of the client record: its price levels and contributor types,
// the duplicate tests before a new client is saved and the reference test
// before a client is deleted. They read the main database as it is now.
#include "masterdata/Catalogos.h"
#include "tables/TablaMaestros.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

inline const QString kClienteIncompleto = QStringLiteral("Deberá indicar los datos completos del cliente. Por favor verifique.");
inline const PruebaRepetido kClienteRepetido{QStringLiteral("Clientes"), QStringLiteral("un cliente"), QStringLiteral("COD_CLI")};
inline const QString kClienteConVentas = NoSeElimina(QStringLiteral("una o varias ventas registradas"), QStringLiteral("cliente"));
inline const QString kClienteConPresupuestos = NoSeElimina(QStringLiteral("uno o varios Presupuestos registrados"), QStringLiteral("cliente"));
inline const QString kClienteConNotasEntrega = NoSeElimina(QStringLiteral("una o varias notas de entrega registradas"), QStringLiteral("cliente"));
inline const QString kClienteConPedidos = NoSeElimina(QStringLiteral("uno o varios pedidos registrados"), QStringLiteral("cliente"));
inline const QString kClienteConAbonosPrevios = NoSeElimina(QStringLiteral("uno o varios abonos previos registrados"), QStringLiteral("cliente"));

// The five price levels; `PrecioPorDefecto` is the position counted from 1.
const QStringList& NivelesPrecioCliente();
// The contributor types; `TipoContribuyente` is the position counted from 0.
const QStringList& TiposContribuyente();

// What a new client is checked by: name, RIF, NIT, COD_CLI, and whether it
// is a natural person (who may share a name).
using ClienteNuevo = TablaMaestros::PersonaNueva;
// The message of the first test another client fails (name for a legal
// person, RIF, NIT, COD_CLI, letter case ignored; name and RIF compared as
// BlancosSimples leaves them); empty when none does. Without `db`, on the
// main file's connection; the insert tests again on its own, inside its
// transaction.
QString DuplicadoCliente(const ClienteNuevo& c);
QString DuplicadoCliente(QSqlDatabase db, const ClienteNuevo& c);

// The message of the first record that names the client, read as the files
// are now: sales, quotations, delivery notes and prior payments of the main
// file, orders of any state of the module file (a dispatch ticket names the
// client of its order); empty when none does.
QString ReferenciaCliente(qint64 codigo, QSqlDatabase db = {});

// The first activation of the client window stops at the first lookup table without rows.
inline const QString kSinFormasPago = QStringLiteral("No se han encontrado formas de pago definidas, por favor verifique.");
inline const QString kSinVendedores = QStringLiteral("No se han encontrado vendedores definidos, por favor verifique.");
inline const QString kSinZonas = QStringLiteral("No se han encontrado zonas definidas, por favor verifique.");

// The record sources of the client window's lookup lists (main file), by name.
namespace FuentesCliente = TablaMaestros::FuentesCliente;
