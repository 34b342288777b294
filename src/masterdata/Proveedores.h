#pragma once
// The rules of the supplier record: the uniqueness tests before a new
// supplier is saved, the purchase test before a supplier is deleted, and the
// copy of a stored supplier into the service suppliers or into the clients.
#include <QString>

inline const QString kProveedorNombreRepetido = QStringLiteral("Disculpe, ya existe un proveedor con ese nombre. Por favor verifique.");
inline const QString kProveedorRifRepetido = QStringLiteral("Disculpe, ya existe un proveedor con ese RIF. Por favor verifique.");
inline const QString kProveedorNitRepetido = QStringLiteral("Disculpe, ya existe un proveedor con ese NIT. Por favor verifique.");
inline const QString kProveedorCodRepetido = QStringLiteral("Disculpe, ya existe un proveedor con ese COD_PROV. Por favor verifique.");
inline const QString kProveedorConCompras = QStringLiteral(
    "Existe una o varias compras registradas a este proveedor por lo que no podrá eliminarse. Por favor verifique.");
inline const QString kPreguntaReplicar = QStringLiteral(
    "¿Está seguro de querer crear un duplicado de este proveedor en los otros tipos definidos?");
inline const QString kPreguntaEsCliente = QStringLiteral(
    "¿Está seguro de querer crear un duplicado de este proveedor en los registros de clientes?");

struct ProveedorNuevo {
    QString nombre;
    QString rif;
    QString nit;
    QString codProv;
};
// The message of the first test another supplier fails (name, RIF, NIT,
// COD_PROV, letter case ignored; name and RIF compared as BlancosSimples
// leaves them; "-" and empty tax ids and codes are not tested); empty when
// none does.
QString DuplicadoProveedor(const ProveedorNuevo& p);

// Whether a purchase names the supplier.
bool TieneCompras(qint64 proveedor);

// Where a supplier is copied to.
enum class DestinoCopia { ProveedoresServicios, Clientes };
enum class ResultadoCopia {
    Copiado,     // one new row in the target
    YaExiste,    // the target has a row of the same name: nothing written
    SinOrigen,   // the supplier is not stored: nothing written
};
// Copies the stored supplier (its name, tax ids, phone, address, flag,
// e-mail, contact, code, contributor type, person kind and residence) into
// the target, unless a row of the same name (letter case ignored) is there.
// The test and the write are one transaction.
ResultadoCopia CopioProveedor(qint64 proveedor, DestinoCopia destino);
