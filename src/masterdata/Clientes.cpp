#include "masterdata/Clientes.h"

#include "platform/BaseDatos.h"
#include "core/Procedimientos.h"
#include "masterdata/Catalogos.h"
#include "tables/TablaMaestros.h"

namespace {

// Whether another client has that value in the field (letter case ignored).
bool Repetido(QSqlDatabase db, const char* campo, const QString& valor) {
    return TablaMaestros::Existe(db, *TablaMaestros::Buscar(QStringLiteral("Clientes")), QString::fromUtf8(campo), valor);
}

}  // namespace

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

bool Dado(const QString& valor) { return !valor.isEmpty() && valor != QLatin1String("-"); }

QString DuplicadoCliente(const ClienteNuevo& c) { return DuplicadoCliente(Conexión(BD::Principal), c); }

QString DuplicadoCliente(QSqlDatabase db, const ClienteNuevo& c) {
    const QString nombre = BlancosSimples(c.nombre), rif = BlancosSimples(c.rif);
    if (!c.natural && Repetido(db, "Nombre", nombre)) return kClienteNombreRepetido;
    if (Dado(rif) && Repetido(db, "RIF", rif)) return kClienteRifRepetido;
    if (Dado(c.nit) && Repetido(db, "Nit", c.nit)) return kClienteNitRepetido;
    if (Dado(c.codCli) && Repetido(db, "COD_CLI", c.codCli)) return kClienteCodRepetido;
    return {};
}

QString ReferenciaCliente(qint64 código, QSqlDatabase db) {
    return PrimerUso({{BD::Principal, "Ventas", "Cliente", kClienteConVentas},
                      {BD::Principal, "Presupuesto", "Cliente", kClienteConPresupuestos},
                      {BD::Principal, "NotasEntrega", "Cliente", kClienteConNotasEntrega},
                      {BD::Módulo, "PedidoCliente", "Cliente", kClienteConPedidos},
                      {BD::Principal, "AbonoPrevioVenta", "Cliente", kClienteConAbonosPrevios}},
                     código, db);
}
