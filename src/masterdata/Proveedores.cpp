#include "masterdata/Proveedores.h"

#include "platform/BaseDatos.h"
#include "core/Procedimientos.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "tables/TablaMaestros.h"

#include <QSqlRecord>
#include <QStringList>
#include <optional>

namespace {

bool Repetido(QSqlDatabase db, const char* campo, const QString& valor) {
    return Fila(db,
                QStringLiteral("SELECT 1 FROM Proveedores WHERE ") + Nombre(QString::fromUtf8(campo)) +
                    QStringLiteral(" = ? COLLATE NOCASE LIMIT 1"),
                {valor})
        .has_value();
}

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
    if (destino == DestinoCopia::Clientes) c[8] = QStringLiteral("COD_CLI");
    return c;
}

}  // namespace

QString DuplicadoProveedor(const ProveedorNuevo& p) {
    QSqlDatabase db = Conexión(BD::Principal);
    if (!Fila(db, QStringLiteral("SELECT 1 FROM Proveedores LIMIT 1")).has_value()) return {};
    const QString nombre = BlancosSimples(p.nombre), rif = BlancosSimples(p.rif);
    if (Repetido(db, "Nombre", nombre)) return kProveedorNombreRepetido;
    if (Dado(rif) && Repetido(db, "RIF", rif)) return kProveedorRifRepetido;
    if (Dado(p.nit) && Repetido(db, "Nit", p.nit)) return kProveedorNitRepetido;
    if (Dado(p.codProv) && Repetido(db, "COD_PROV", p.codProv)) return kProveedorCodRepetido;
    return {};
}

QString ReferenciaProveedor(qint64 proveedor, QSqlDatabase db) {
    return PrimerUso({{BD::Principal, "Compras", "Proveedor", kProveedorConCompras},
                      {BD::Módulo, "Recepciones", "Proveedor", kProveedorConRecepciones},
                      {BD::Módulo, "TicketRomana", "Proveedor", kProveedorConTickets}},
                     proveedor, db);
}

namespace {

// The rules of a new client for the supplier's row (in the order of
// CamposOrigen()); empty when it passes. With `ventas`, its payment form,
// enabled seller and zone must be stored.
QString ReglasClienteNuevo(QSqlDatabase db, const QSqlRecord& fila, const VentasCliente* ventas) {
    const QString duplicado = DuplicadoCliente({fila.value(0).toString(), fila.value(1).toString(), fila.value(2).toString(),
                                                fila.value(8).toString(), fila.value(10).toInt() != 0});
    if (!duplicado.isEmpty()) return duplicado;
    if (!ventas) return {};
    const struct {
        const char* consulta;
        std::int32_t código;
    } buscadas[] = {
        {"SELECT 1 FROM Formas_Pago WHERE Código = ?", ventas->formaPago},
        {"SELECT 1 FROM Vendedor WHERE Código = ? AND Inhabilitado = 0", ventas->vendedor},
        {"SELECT 1 FROM Zonas WHERE Código = ?", ventas->zona},
    };
    for (const auto& b : buscadas)
        if (b.código <= 0 || !Fila(db, QString::fromUtf8(b.consulta), {b.código}).has_value()) return kClienteIncompleto;
    return {};
}

std::optional<QSqlRecord> FilaProveedor(QSqlDatabase db, qint64 proveedor) {
    QStringList origen;
    for (const QString& c : CamposOrigen()) origen << Nombre(c);
    return Fila(db, QStringLiteral("SELECT ") + origen.join(QStringLiteral(", ")) + QStringLiteral(" FROM Proveedores WHERE Código = ?"),
                {proveedor});
}

bool NombreEnDestino(QSqlDatabase db, const QString& tabla, const QVariant& nombre) {
    return Fila(db, QStringLiteral("SELECT 1 FROM ") + Nombre(tabla) + QStringLiteral(" WHERE Nombre = ? COLLATE NOCASE LIMIT 1"),
                {nombre})
        .has_value();
}

}  // namespace

ResultadoCopia PruebaCopiaCliente(qint64 proveedor, QString* rechazo) {
    QSqlDatabase db = Conexión(BD::Principal);
    const auto fila = FilaProveedor(db, proveedor);
    if (!fila) return ResultadoCopia::SinOrigen;
    if (NombreEnDestino(db, QStringLiteral("Clientes"), fila->value(0))) return ResultadoCopia::YaExiste;
    const QString r = ReglasClienteNuevo(db, *fila, nullptr);
    if (rechazo) *rechazo = r;
    return r.isEmpty() ? ResultadoCopia::Copiado : ResultadoCopia::Rechazado;
}

const QStringList& CamposCopiaProveedor() { return CamposOrigen(); }

QVariantMap LeoProveedorCopia(qint64 proveedor) {
    QVariantMap r;
    if (const auto fila = FilaProveedor(Conexión(BD::Principal), proveedor))
        for (int i = 0; i < CamposOrigen().size(); ++i) r.insert(CamposOrigen()[i], fila->value(i));
    return r;
}

ResultadoCopia CopioProveedor(qint64 proveedor, DestinoCopia destino, const QVariantMap& mostrado, const VentasCliente& ventas,
                              QString* rechazo) {
    QSqlDatabase db = Conexión(BD::Principal);
    const bool clientes = destino == DestinoCopia::Clientes;
    const QString tabla = clientes ? QStringLiteral("Clientes") : QStringLiteral("ProveedoresServicios");
    Transacción t(db);
    const auto fila = FilaProveedor(db, proveedor);
    if (!fila) return ResultadoCopia::SinOrigen;
    // What is copied is what the window showed of the supplier.
    TablaMaestros::Compruebo(db, *TablaMaestros::Buscar(QStringLiteral("Proveedores")), proveedor, mostrado);
    if (NombreEnDestino(db, tabla, fila->value(0))) return ResultadoCopia::YaExiste;
    QStringList destinos, marcas;
    QVariantList valores;
    const QStringList campos = CamposDestino(destino);
    for (int i = 0; i < campos.size(); ++i) {
        destinos << Nombre(campos[i]);
        marcas << QStringLiteral("?");
        valores << fila->value(i);
    }
    if (clientes) {
        const QString r = ReglasClienteNuevo(db, *fila, &ventas);
        if (!r.isEmpty()) {
            if (rechazo) *rechazo = r;
            return ResultadoCopia::Rechazado;
        }
        destinos << QStringLiteral("TipoPago") << QStringLiteral("Vendedor") << QStringLiteral("Zona");
        marcas << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
        valores << ventas.formaPago << ventas.vendedor << ventas.zona;
    }
    Insertar(db,
             QStringLiteral("INSERT INTO ") + Nombre(tabla) + QStringLiteral(" (") + destinos.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
             valores);
    t.Confirmar();
    return ResultadoCopia::Copiado;
}
