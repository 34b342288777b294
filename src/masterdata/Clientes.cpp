/*
 * Holds the client lists and the two checks used before a client is saved or deleted.
 * DuplicadoCliente passes the client to PrimerRepetido with the shared kClienteRepetido tests.
 * ReferenciaCliente passes five uses to PrimerUso, which reports the first one found.
 */
#include "masterdata/Clientes.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "masterdata/Catalogos.h"
#include "tables/TablaMaestros.h"

const QStringList& NivelesPrecioCliente() {
    static const QStringList n{QStringLiteral("Precio Normal"), QStringLiteral("Precio Adicional 1"),
                               QStringLiteral("Precio Adicional 2"), QStringLiteral("Precio Adicional 3"),
                               QStringLiteral("Precio Adicional 4")};
    return n;
}

const QStringList& TiposContribuyente() {
    static const QStringList t{QStringLiteral("No especificado"), QStringLiteral("Ordinario"), QStringLiteral("Formal"),
                               QStringLiteral("Especial")};
    return t;
}

QString DuplicadoCliente(const ClienteNuevo& c) { return DuplicadoCliente(Conexion(BD::Principal), c); }

QString DuplicadoCliente(QSqlDatabase db, const ClienteNuevo& c) {
    // With natural true, conNombre is false, so two natural persons may share a name while RIF,
    // NIT and COD_CLI are still tested.
    return PrimerRepetido(db, kClienteRepetido, c, !c.natural);
}

QString ReferenciaCliente(qint64 codigo, QSqlDatabase db) {
    // The search follows this order, so a client with both sales and orders gets the sales
    // message; only orders come from the module file.
    return PrimerUso({{BD::Principal, "Ventas", "Cliente", kClienteConVentas},
                      {BD::Principal, "Presupuesto", "Cliente", kClienteConPresupuestos},
                      {BD::Principal, "NotasEntrega", "Cliente", kClienteConNotasEntrega},
                      {BD::Modulo, "PedidoCliente", "Cliente", kClienteConPedidos},
                      {BD::Principal, "AbonoPrevioVenta", "Cliente", kClienteConAbonosPrevios}},
                     codigo, db);
}
