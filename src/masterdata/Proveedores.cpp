/*
 * Implements the supplier checks and the copy of a supplier into the clients or the service
 * suppliers. A copy reads the supplier row in the order of CamposOrigen and maps it by position
 * onto the target's field names through CamposDestino. Into the clients it also runs the same
 * duplicate and sales tests a new client gets. PruebaCopiaCliente runs those tests without
 * writing, and CopioProveedor repeats them inside one transaction, writing only when all pass.
 */
#include "masterdata/Proveedores.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "tables/TablaMaestros.h"

#include <QStringList>
#include <optional>

namespace {

TablaMaestros::Maestro Proveedores() { return *TablaMaestros::Buscar(QStringLiteral("Proveedores")); }

// The fields copied, as the supplier names them and as the target does.
const QStringList& CamposOrigen() {
    static const QStringList c{QStringLiteral("Nombre"),   QStringLiteral("RIF"),
                               QStringLiteral("Nit"),      QStringLiteral("Teléfono"),
                               QStringLiteral("Dirección"), QStringLiteral("Indicador"),
                               QStringLiteral("Email"),    QStringLiteral("Contacto"),
                               QStringLiteral("COD_PROV"), QStringLiteral("TipoContribuyente"),
                               QStringLiteral("JurídicoNatural"), QStringLiteral("DomiciliadoResidente")};
    return c;
}

QStringList CamposDestino(DestinoCopia destino) {
    QStringList c = CamposOrigen();
    // Position 8 is COD_PROV in CamposOrigen; into the clients it becomes COD_CLI, while all
    // twelve names stay as they are for the service suppliers.
    if (destino == DestinoCopia::Clientes) c[8] = QStringLiteral("COD_CLI");
    return c;
}

}  // namespace

QString DuplicadoProveedor(const ProveedorNuevo& p) { return DuplicadoProveedor(Conexion(BD::Principal), p); }

QString DuplicadoProveedor(QSqlDatabase db, const ProveedorNuevo& p) {
    return PrimerRepetido(db, kProveedorRepetido, p);
}

QString ReferenciaProveedor(qint64 proveedor, QSqlDatabase db) {
    return PrimerUso({{BD::Principal, "Compras", "Proveedor", kProveedorConCompras},
                      {BD::Modulo, "Recepciones", "Proveedor", kProveedorConRecepciones},
                      {BD::Modulo, "TicketRomana", "Proveedor", kProveedorConTickets}},
                     proveedor, db);
}

namespace {

// The rules of a new client for the supplier's row (in the order of
// CamposOrigen()); empty when it passes. With `ventas`, its payment form,
// enabled seller and zone must be stored.
QString ReglasClienteNuevo(QSqlDatabase db, const QVariantList& fila, const VentasCliente* ventas) {
    // Positions follow CamposOrigen: 0 Nombre, 1 RIF, 2 Nit, 8 COD_PROV, 10 JurídicoNatural; a
    // nonzero kind marks a natural person, whose name is then not tested.
    const QString duplicado = DuplicadoCliente({fila.value(0).toString(), fila.value(1).toString(), fila.value(2).toString(),
                                                fila.value(8).toString(), fila.value(10).toInt() != 0});
    if (!duplicado.isEmpty()) return duplicado;
    if (!ventas) return {};
    // A zero or negative id counts as not chosen and refuses at once; the stored check runs only
    // when all three are positive.
    if (ventas->formaPago <= 0 || ventas->vendedor <= 0 || ventas->zona <= 0 ||
        !TablaMaestros::VentasGuardadas(db, ventas->formaPago, ventas->vendedor, ventas->zona))
        return kClienteIncompleto;
    return {};
}

std::optional<QVariantList> FilaProveedor(QSqlDatabase db, qint64 proveedor) {
    return TablaMaestros::LeoCampos(db, Proveedores(), proveedor, CamposOrigen());
}

TablaMaestros::Maestro Destino(DestinoCopia destino) {
    return destino == DestinoCopia::Clientes ? *TablaMaestros::Buscar(QStringLiteral("Clientes")) : TablaMaestros::ProveedoresServicios();
}

bool NombreEnDestino(QSqlDatabase db, DestinoCopia destino, const QVariant& nombre) {
    return TablaMaestros::Existe(db, Destino(destino), QStringLiteral("Nombre"), nombre);
}

}  // namespace

ResultadoCopia PruebaCopiaCliente(qint64 proveedor, QString* rechazo) {
    QSqlDatabase db = Conexion(BD::Principal);
    const auto fila = FilaProveedor(db, proveedor);
    if (!fila) return ResultadoCopia::SinOrigen;
    // The name check comes first, so a supplier whose name a client already has gets YaExiste with
    // no message, even if other rules would refuse it.
    if (NombreEnDestino(db, DestinoCopia::Clientes, fila->value(0))) return ResultadoCopia::YaExiste;
    const QString r = ReglasClienteNuevo(db, *fila, nullptr);
    // The message is written even when empty, so a caller's earlier text is cleared on success.
    if (rechazo) *rechazo = r;
    return r.isEmpty() ? ResultadoCopia::Copiado : ResultadoCopia::Rechazado;
}

const QStringList& CamposCopiaProveedor() { return CamposOrigen(); }

QVariantMap LeoProveedorCopia(qint64 proveedor) {
    QVariantMap r;
    if (const auto fila = FilaProveedor(Conexion(BD::Principal), proveedor))
        for (int i = 0; i < CamposOrigen().size(); ++i) r.insert(CamposOrigen()[i], fila->value(i));
    return r;
}

ResultadoCopia CopioProveedor(qint64 proveedor, DestinoCopia destino, const QVariantMap& mostrado, const VentasCliente& ventas,
                              QString* rechazo) {
    QSqlDatabase db = Conexion(BD::Principal);
    const bool clientes = destino == DestinoCopia::Clientes;
    // Every early return below leaves before Confirmar, so nothing of this transaction is
    // confirmed.
    Transaccion t(db);
    const auto fila = FilaProveedor(db, proveedor);
    if (!fila) return ResultadoCopia::SinOrigen;
    // What is copied is what the window showed of the supplier.
    TablaMaestros::Compruebo(db, Proveedores(), proveedor, mostrado);
    if (NombreEnDestino(db, destino, fila->value(0))) return ResultadoCopia::YaExiste;
    QVariantMap valores;
    const QStringList campos = CamposDestino(destino);
    // Each value goes from position i of the supplier row to the target name at position i.
    for (int i = 0; i < campos.size(); ++i) valores.insert(campos[i], fila->value(i));
    if (clientes) {
        const QString r = ReglasClienteNuevo(db, *fila, &ventas);
        if (!r.isEmpty()) {
            if (rechazo) *rechazo = r;
            return ResultadoCopia::Rechazado;
        }
        // Only clients get these three sales fields; a service supplier receives just the twelve
        // copied ones.
        valores.insert(QStringLiteral("TipoPago"), ventas.formaPago);
        valores.insert(QStringLiteral("Vendedor"), ventas.vendedor);
        valores.insert(QStringLiteral("Zona"), ventas.zona);
    }
    TablaMaestros::Inserto(db, Destino(destino), valores);
    // Confirmed only after the insert, so the tests and the write land together.
    t.Confirmar();
    return ResultadoCopia::Copiado;
}
