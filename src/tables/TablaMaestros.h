#pragma once
// The master tables the master-data windows edit (clients, suppliers,
// sellers, payment forms, drivers, operators, vehicles, places, machines):
// their inserts, and their compare-and-set changes and deletions. Each runs
// in one transaction on the joint connection (main file with the module file
// attached), so a deletion's check for records that use the master runs in
// the deletion's own transaction, over both files.
#include "platform/sqlite/BaseDatos.h"
#include "tables/Busqueda.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace TablaMaestros {

struct Maestro {
    BD archivo = BD::Principal;
    QString tabla;
    QString nombre;  // how a refusal names one of its rows: "El chofer"
    QString campoNombre;  // the field that names a row ("Nombre", "Placas")
};
// The master table of that name; nothing for any other table.
std::optional<Maestro> Buscar(const QString& tabla);
// The schema of the master's file on the joint connection.
QString Esquema(const Maestro& m);

// A new row with the fields given; returns its Código. `revisión`, when
// given, tests the row first, inside the insert's transaction (begun
// immediate: a second station adding at the same moment waits for this one
// and then sees its row); its refusal is thrown as AltaRechazada and nothing
// is written. A code written into a column that points at another record (a
// client's payment form, seller, zone, group) whose row is gone is refused
// the same way, naming it, here and in Cambio.
using RevisionAlta = std::function<QString(QSqlDatabase db)>;
qint64 Alta(const Maestro& m, const QVariantMap& valores, const RevisionAlta& revision = {});
class AltaRechazada : public ErrorBD {
public:
    using ErrorBD::ErrorBD;
};

// What a new client's or supplier's uniqueness test reads of the values its
// insert is given: name, tax ids and code (COD_CLI, COD_PROV), and whether
// it is a natural person (JurídicoNatural not 0). Nothing for another master.
struct PersonaNueva {
    QString nombre;
    QString rif;
    QString nit;
    QString codigo;
    bool natural = false;
};
std::optional<PersonaNueva> LeoPersonaNueva(const Maestro& m, const QVariantMap& valores);

// Writes `cambios` on the row `código` when every field of `leída` (the
// fields the window showed, as it read them, and those it writes) still
// holds what was read; otherwise writes nothing and throws
// Comparacion::RegistroModificado (an ErrorBD) naming the row and the
// fields that changed, carrying the row as stored now (a QVariantMap of
// every field). A row gone is refused too.
void Cambio(const Maestro& m, qint64 codigo, const QVariantMap& leida, const QVariantMap& cambios);

// Deletes the row `código` under the same comparison, when `uso` (run in
// the deletion's transaction, on the joint connection) finds no record that
// names it; its refusal is thrown as ErrorBD and nothing is deleted.
// A row that changed or is gone is refused as Cambio refuses it.
using UsoMaestro = std::function<QString(QSqlDatabase db, qint64 codigo)>;
void Baja(const Maestro& m, qint64 codigo, const QVariantMap& leida, const UsoMaestro& uso);

}  // namespace TablaMaestros

// ---- The statements of the users' and master-data rules (quick additions,
// supplier copies, client tests), each run on the caller's connection in
// its transaction, and the record sources of the master windows' lists.
#include <QStringList>
#include <QVariantList>

namespace TablaMaestros {

// Refuses, as Cambio does (ErrorBD naming the row and the fields that
// changed, or the row gone), when the row `código` no longer holds `leída`;
// on the caller's connection, inside its transaction: the master's own file
// (its table read as "main") or the joint connection.
void Compruebo(QSqlDatabase db, const Maestro& m, qint64 codigo, const QVariantMap& leida);

// The quick additions (a driver, a vehicle from the pick dialogs), each in
// the caller's transaction on the joint connection.
// Whether a row of the master holds `valor` in the field `campo` (letter case ignored).
bool Existe(QSqlDatabase db, const Maestro& m, const QString& campo, const QVariant& valor);
// A new row with the fields given; returns its Código.
qint64 Inserto(QSqlDatabase db, const Maestro& m, const QVariantMap& valores);

// The copies of a supplier and the tests of a new client, on the main
// file's connection or the joint one, in the caller's transaction.
// The service suppliers, where a supplier is copied (no master window edits them).
const Maestro& ProveedoresServicios();
// The fields `campos` of the row `código`, in that order; nothing when it is gone.
std::optional<QVariantList> LeoCampos(QSqlDatabase db, const Maestro& m, qint64 codigo, const QStringList& campos);
// Whether the payment form, the enabled seller and the zone a new client gets are all stored.
bool VentasGuardadas(QSqlDatabase db, qint64 formaPago, qint64 vendedor, qint64 zona);

// The record sources of the master windows' lists: the SQL text and its
// bound values, run on the connection of the table's file.
struct Fuente {
    QString sql;
    QVariantList valores;
    // The same rows read through Busqueda::Recorro, for a search whose
    // cost depends on what is stored.
    Busqueda::PorTramos tramos;
};
// What a list shows beside the row's fields: nothing, a driver's or
// operator's "NAME(ID)", or a vehicle's plates, kind, make and model (with
// one or two blanks before the model) as Vista1.
enum class Vista { Ninguna, Persona, Placas, PlacasFiltrado };
// Every row of the table (a program constant), or those whose fields
// `campos` hold `patrón` (a LIKE pattern with "\" as escape), by name
// (vehicles by plates), then code; letter case ignored.
Fuente Lista(const QString& tabla, Vista vista, const QStringList& campos, const std::optional<QString>& patron);

// Whether a row of the table (in `esquema` when it is not empty) holds
// `código` in the field `campo`: a record that uses a master row.
bool Usado(QSqlDatabase db, const QString& esquema, const QString& tabla, const QString& campo, qint64 codigo);

// The record sources of the client window's lookup lists (main file), by name.
namespace FuentesCliente {
inline const QString FormasPago = QStringLiteral("SELECT * FROM Formas_Pago ORDER BY Nombre COLLATE NOCASE, Código");
// Sellers that are not disabled.
inline const QString Vendedores =
    QStringLiteral("SELECT * FROM Vendedor WHERE Inhabilitado = 0 ORDER BY Nombre COLLATE NOCASE, Código");
inline const QString Zonas = QStringLiteral("SELECT * FROM Zonas ORDER BY Nombre COLLATE NOCASE, Código");
inline const QString Grupos = QStringLiteral("SELECT * FROM GruposClientes ORDER BY Nombre COLLATE NOCASE, Código");
// The lists above, for the text of a code a list leaves out.
enum class Lista { FormasPago, Vendedores, Zonas, Grupos };
// How a lookup shows a stored code its list has no entry for: the row's
// name with " (inhabilitado)" (a disabled seller), the name alone when the
// row is in the list after all, or the code with " (no existe)" when no row
// has it. Throws ErrorBD.
QString FueraDeLista(Lista lista, const QString& codigo);
}  // namespace FuentesCliente

// The picks of the client data a supplier copied into the clients asks for
// (main file): the pick dialog's query and its order.
namespace BusquedaCopiaCliente {
inline const QString QweryFormaPago = QStringLiteral("Select Código, Nombre From Formas_Pago Where Código>0");
inline const QString QweryVendedor = QStringLiteral("Select Código, Nombre From Vendedor Where Inhabilitado = 0 and Código>0");
inline const QString QweryZona = QStringLiteral("Select Código, Nombre From Zonas Where Código>0");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaCopiaCliente

}  // namespace TablaMaestros

// ---- One row of a client or supplier, a driver or a vehicle as stored now,
// read on the joint connection; each nothing when there is no such row. NULL
// texts read as empty.
namespace TablaMaestros {

// A client (`Clientes`) or a supplier (`Proveedores`).
struct Empresa {
    qint64 codigo = 0;
    QString codigoExterno;  // COD_CLI of a client, COD_PROV of a supplier
    QString nombre, rif, telefono, direccion, contacto;
    QString nota;           // CampoAux06 of a client, CampoAux03 of a supplier
    bool inactivo = false;  // the client's CNA condition
};
std::optional<Empresa> LeoEmpresa(bool cliente, qint64 codigo);

struct Chofer {
    qint64 codigo = 0;
    QString nombre, cedula, telefono, email;
};
std::optional<Chofer> LeoChofer(qint64 codigo);

struct Vehiculo {
    qint64 codigo = 0;
    QString placas, tipo, marca, modelo, color;
    std::optional<qint64> ano;        // nothing when NULL
    std::optional<qint64> capacidad;  // whole kilograms; nothing when NULL
};
std::optional<Vehiculo> LeoVehiculo(qint64 codigo);

}  // namespace TablaMaestros

// ---- What invoicing reads of the clients and payment forms (main file, on
// the caller's connection).
#include <QVector>
#include <utility>

namespace TablaMaestros {

// The payment forms (code, name) by name, letter case ignored, then code.
QVector<std::pair<qint64, QString>> FormasPago(QSqlDatabase db);

}  // namespace TablaMaestros

// ---- The client as the order windows show it, and the picks of the order
// and load-authorization windows: the pick dialog's query and its order.
namespace TablaMaestros {

// The client as the saved query "Consulta Clientes Completo" lists it.
struct ClienteCompleto {
    qint64 codigo = 0;
    QString nombreRif;      // "Nombre (RIF)"
    QString nombre, rif, codCli, direccion, nit, telefono, contacto;
    bool inactivo = false;  // the CNA condition
    qint64 vendedor = 0;    // 0 when NULL
};
// The client `código`, on the main file's connection; nothing when it is
// not listed.
std::optional<ClienteCompleto> LeoClienteCompleto(QSqlDatabase db, qint64 codigo);
// The client's CNA mark (`Clientes.Inactivo`) as stored, on a connection
// whose main file holds the clients; nothing when there is no such client.
std::optional<QVariant> LeoInactivoGuardado(QSqlDatabase db, qint64 cliente);

// The picks of the order register (main file).
namespace BusquedaPedido {
inline const QString QweryCliente = QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0");
inline const QString QweryOperador = QStringLiteral("Select Código, Nombre From [Operador] Where Código>0");
inline const QString QweryMaquina = QStringLiteral("Select Código, Nombre From [Máquinas] Where Código>0");
inline const QString QweryLugar = QStringLiteral("Select Código, Nombre From [Lugares] Where Código>0");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaPedido

// The client pick of the order lists' filter (main file).
namespace BusquedaFiltroCliente {
inline const QString Qwery = QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0 ");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaFiltroCliente

// The driver and vehicle picks of the load authorization (module file).
namespace BusquedaAutorizacion {
inline const QString QweryChofer = QStringLiteral(
    "Select Código, Nombre, Cédula, ifnull(Nombre, '') || ' (' || ifnull(Cédula, '') || ')' as Vista1 "
    "From [Choferes] Where Código>0 ");
inline const QString OrdenChofer = QStringLiteral(" Order by Nombre;");
inline const QString QweryVehiculo = QStringLiteral(
    "Select Código, Placas, Capacidad, ifnull(Placas, '') || '  ' || ifnull(Tipo, '') || '  ' || ifnull(Marca, '') || "
    "'  ' || ifnull(Modelo, '') || ' Cap: ' || ifnull(Capacidad, '') as Vista1 From [Vehículos] Where Código>0 ");
inline const QString OrdenVehiculo = QStringLiteral(" Order by Placas;");
}  // namespace BusquedaAutorizacion

}  // namespace TablaMaestros

// ---- Reads of receivables and receptions over master tables: the pick
// dialogs' searches (query, order and the expression the typed text is
// matched against), the ledger's payment terms and a client's receipt data.
#include <QVector>

namespace TablaMaestros {

// The client pick of the receivables window (main file): each client with
// "CNA" beside the inactive ones.
namespace BusquedaClienteCuentas {
inline const QString Qwery = QStringLiteral(
    "Select Código, NombreRif, CASE WHEN Inactivo THEN 'CNA' ELSE '' END as CNA "
    "From [Consulta Clientes Completo] Where Código>0");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaClienteCuentas

// The searches of the reception register's pick dialogs. Suppliers and
// products are in the main file; drivers, vehicles and places in the module
// file.
namespace BusquedaRecepcion {
inline constexpr char QweryProveedor[] =
    "Select Código, Nombre, COD_PROV, Rif, ifnull(Nombre, '') || ' ' || ifnull(Rif, '') || ' ' || ifnull(COD_PROV, '') "
    "as Vista1 From [Proveedores] Where Código>0 ";
inline constexpr char CampoProveedor[] = "ifnull(Nombre, '') || ' ' || ifnull(Rif, '') || ' ' || ifnull(COD_PROV, '')";
inline constexpr char QweryChofer[] =
    "Select Código, Nombre, Cédula, ifnull(Nombre, '') || ' (' || ifnull(Cédula, '') || ')' as Vista1 From [Choferes] "
    "Where Código>0 ";
inline constexpr char CampoChofer[] = "ifnull(Nombre, '') || ' (' || ifnull(Cédula, '') || ')'";
inline constexpr char QweryVehiculo[] =
    "Select Código, Placas, ifnull(Placas, '') || ' ' || ifnull(Tipo, '') || ' ' || ifnull(Marca, '') || ' ' || "
    "ifnull(Modelo, '') || ' Cap: ' || ifnull(Capacidad, '') as Vista1, Placas as Nombre From [Vehículos] Where Código>0 ";
inline constexpr char CampoVehiculo[] =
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

// A payment term: its name and the days a document it names runs.
struct PlazoPago {
    qint64 codigo = 0;
    QString nombre;
    int dias = 0;  // DuraciónDías
};
// Every payment term (main file) by code.
QVector<PlazoPago> FormasPagoPorCodigo(QSqlDatabase db);

// The RIF and address of a client as its receipt prints them.
struct RifDireccion {
    QString rif;
    QString direccion;
};
// Of client `cliente` (main file); nothing when there is no such client.
std::optional<RifDireccion> LeoRifDireccionCliente(QSqlDatabase db, qint64 cliente);

}  // namespace TablaMaestros

#include "tables/Comparacion.h"
#include "tables/ValorGuardado.h"

// ---- The master records a save points at (an order's client and seller, a
// load authorization's driver and vehicle, an invoice's payment form, the
// account whose rights are written), looked up again inside the save's
// transaction on the joint connection: another station or program may have
// deleted one after the window read it. (The enum is declared outside the
// namespace: moc stops on an accented enumerator inside one.)
enum class MaestroApuntado { Cliente, Vendedor, Chofer, Vehiculo, Proveedor, Lugar, Producto, Operador, Maquina, FormaPago, Usuario };

namespace TablaMaestros {

using Apuntado = MaestroApuntado;
// Whether the row `código` of that master is stored.
bool Existe(QSqlDatabase db, Apuntado apuntado, qint64 codigo);
// How a refusal names the row `código` of that master as stored now, read
// on the write's connection inside its transaction (the joint connection,
// or one file's own, which reads the other file's masters on that file's
// connection): its name (a vehicle's plates; the code when it has none),
// "ninguno" for code 0, the code with " (no existe)" for a row not stored.
QString NombreApuntado(QSqlDatabase db, Apuntado apuntado, qint64 codigo);
// A column of a row that points at a master row, compared by code and shown
// in a refusal by the pointed row's name (NombreApuntado on `db`).
template <class Fila>
Comparacion::Columna<Fila> ColumnaApuntada(QSqlDatabase db, const QString& etiqueta, Apuntado apuntado, qint64 Fila::*miembro) {
    return {etiqueta, [miembro](const Fila& a, const Fila& b) { return a.*miembro == b.*miembro; },
            [db, apuntado, miembro](const Fila& f) { return NombreApuntado(db, apuntado, f.*miembro); }};
}
// The same for a column kept as stored (`guardado` gives it): compared
// exactly (ValorGuardado::Igual: 5 and 5.2, 0 and NULL differ), named by
// NombreGuardado.
QString NombreGuardado(QSqlDatabase db, Apuntado apuntado, const QVariant& guardado);
// How every box, cell and refusal shows a stored code no row has: the code
// whole as stored, with " (no existe)" ("99 (no existe)", "2,5 (no existe)").
QString CodigoSinFila(const QVariant& guardado);
template <class Fila, class Guardado>
Comparacion::Columna<Fila> ColumnaApuntadaGuardada(QSqlDatabase db, const QString& etiqueta, Apuntado apuntado, Guardado guardado) {
    return {etiqueta, [guardado](const Fila& a, const Fila& b) { return ValorGuardado::Igual(guardado(a), guardado(b)); },
            [db, apuntado, guardado](const Fila& f) { return NombreGuardado(db, apuntado, guardado(f)); }};
}
// The refusal that names it when it is gone: "El chofer seleccionado no
// existe. Por favor verifique."
QString NoExiste(Apuntado apuntado);
// The refusal that names every one of `apuntados` that is gone, in their
// order ("El operador seleccionado no existe. La máquina seleccionada no
// existe. Por favor verifique."); empty when all are stored.
QString NoExisten(QSqlDatabase db, const QVector<std::pair<Apuntado, qint64>>& apuntados);
// The same with the name each refusal gives its record ("El cliente del
// pedido"); an empty name is the master's own.
struct ApuntadoNombrado {
    Apuntado apuntado = Apuntado::Cliente;
    qint64 codigo = 0;
    QString nombre;
};
QString NoExistenNombrados(QSqlDatabase db, const QVector<ApuntadoNombrado>& apuntados);
// The sentences of that refusal, one per record gone, without the request to verify.
QStringList FrasesNoExisten(QSqlDatabase db, const QVector<ApuntadoNombrado>& apuntados);

// A record a write points at through a code stored in another record, read
// inside the write's transaction: the code when it is one (ClaveCopiada)
// and its row is stored; else the refusal's sentence naming both records
// and the value as stored: "El vendedor del cliente LA GRANJA es 'abc', que
// no es un código.", "El vendedor 7 del cliente LA GRANJA no existe.".
// `que` names the pointed record ("El vendedor"), `deQuien` the pointing
// one ("del cliente LA GRANJA").
ValorGuardado::Copiado<qint64> ApuntadoCopiado(QSqlDatabase db, Apuntado apuntado, const QVariant& guardado, const QString& que,
                                               const QString& deQuien);
// The same for every record one write points at through values stored in
// `registro` ("El pedido 00000012", "La recepción 194"), each named as
// pointed at from it ("del pedido 00000012"): the sentences of those that
// cannot be taken, in order (ValorGuardado::RechazoCopiados joins them). A
// code 0 points at none and is taken as it is.
struct CopiaApuntada {
    Apuntado apuntado = Apuntado::Cliente;
    QVariant guardado;
    QString que;  // "El chofer"
};
QStringList FrasesApuntados(QSqlDatabase db, const Comparacion::Registro& registro, const QVector<CopiaApuntada>& copias);
// The seller a document of client `cliente` takes (an order, an invoice),
// one rule for both: `defecto` when no client is given (0), the client is
// not stored or its seller is empty (NULL, blank, or 0, the code of none,
// when no seller has it); else the client's stored seller, which must name
// a stored seller (ApuntadoCopiado: a text, a fraction or a code without
// its row is refused naming the client). On the joint connection, inside
// the caller's transaction.
ValorGuardado::Copiado<qint64> VendedorParaDocumento(QSqlDatabase db, qint64 cliente, qint64 defecto);

// The record sources the main menu gives the drivers-and-operators window and
// the places-and-machines window (module file): every field of the table, the
// drivers and operators with their name and id card joined for the list.
namespace FuentesListados {
inline constexpr char Choferes[] =
    "select *, ifnull(Nombre,'') || '(' || ifnull(Cédula,'') || ')' as Vista1 from [Choferes] "
    "order by Nombre COLLATE NOCASE, Código;";
inline constexpr char Operadores[] =
    "select *, ifnull(Nombre,'') || '(' || ifnull(Cédula,'') || ')' as Vista1 from [Operador] "
    "order by Nombre COLLATE NOCASE, Código;";
inline constexpr char Lugares[] = "select * from [Lugares] order by Nombre COLLATE NOCASE, Código;";
inline constexpr char Maquinas[] = "select * from [Máquinas] order by Nombre COLLATE NOCASE, Código;";
}  // namespace FuentesListados

}  // namespace TablaMaestros

// ---- The reports' picks and lists of master records.

namespace TablaMaestros {

// Every seller (disabled ones too), by name in Spanish order and then code
// (main file): the report dialog's seller list. Throws ErrorBD.
struct Vendedor {
    qint64 codigo = 0;
    QString nombre;
};
QVector<Vendedor> LeoVendedores();

// A pick some reports ask for: the pick dialog's query (ending in a Where
// clause), its order and the expression the typed text is matched
// against; the list shows `NombreRif` and hands back `ElNombre`.
struct BusquedaDeReporte {
    QString qwery;
    QString orden;
    QString campo;
    bool modulo = false;  // module file (else the main one)
};
const BusquedaDeReporte& BusquedaCliente();
const BusquedaDeReporte& BusquedaProveedor();
const BusquedaDeReporte& BusquedaChofer();
const BusquedaDeReporte& BusquedaVehiculo();

}  // namespace TablaMaestros
