#pragma once
// The rules of the client record: its price levels and contributor types,
// the duplicate tests before a new client is saved and the reference test
// before a client is deleted. They read the main database as it is now.
#include "tables/TablaMaestros.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

inline const QString kClienteIncompleto = QStringLiteral("Deberá indicar los datos completos del cliente. Por favor verifique.");
inline const QString kClienteNombreRepetido = QStringLiteral("Disculpe, ya existe un cliente con ese nombre. Por favor verifique.");
inline const QString kClienteRifRepetido = QStringLiteral("Disculpe, ya existe un cliente con ese RIF. Por favor verifique.");
inline const QString kClienteNitRepetido = QStringLiteral("Disculpe, ya existe un cliente con ese NIT. Por favor verifique.");
inline const QString kClienteCodRepetido = QStringLiteral("Disculpe, ya existe un cliente con ese COD_CLI. Por favor verifique.");
inline const QString kClienteConVentas = QStringLiteral(
    "Existe una o varias ventas registradas a este cliente por lo que no podrá eliminarse. Por favor verifique.");
inline const QString kClienteConPresupuestos = QStringLiteral(
    "Existe uno o varios Presupuestos registrados a este cliente por lo que no podrá eliminarse. Por favor verifique.");
inline const QString kClienteConNotasEntrega = QStringLiteral(
    "Existe una o varias notas de entrega registradas a este cliente por lo que no podrá eliminarse. Por favor verifique.");
inline const QString kClienteConPedidos = QStringLiteral(
    "Existe uno o varios pedidos registrados a este cliente por lo que no podrá eliminarse. Por favor verifique.");
inline const QString kClienteConAbonosPrevios = QStringLiteral(
    "Existe uno o varios abonos previos registrados a este cliente por lo que no podrá eliminarse. Por favor verifique.");

// The five price levels; `PrecioPorDefecto` is the position counted from 1.
const QStringList& NivelesPrecioCliente();
// The contributor types; `TipoContribuyente` is the position counted from 0.
const QStringList& TiposContribuyente();

// Whether a tax id or code takes part in the uniqueness tests: "-" and the
// empty text stand for "not given".
bool Dado(const QString& valor);

// What a new client is checked by.
struct ClienteNuevo {
    QString nombre;
    QString rif;
    QString nit;
    QString codCli;
    bool natural = false;  // a natural person may share a name
};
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
QString ReferenciaCliente(qint64 código, QSqlDatabase db = {});

// The first activation of the client window stops at the first lookup table without rows.
inline const QString kSinFormasPago = QStringLiteral("No se han encontrado formas de pago definidas, por favor verifique.");
inline const QString kSinVendedores = QStringLiteral("No se han encontrado vendedores definidos, por favor verifique.");
inline const QString kSinZonas = QStringLiteral("No se han encontrado zonas definidas, por favor verifique.");

// The record sources of the client window's lookup lists (main file), by name.
namespace FuentesCliente = TablaMaestros::FuentesCliente;
