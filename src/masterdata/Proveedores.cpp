#include "masterdata/Proveedores.h"

#include "core/BaseDatos.h"
#include "core/Procedimientos.h"
#include "masterdata/Clientes.h"

#include <QStringList>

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

bool TieneCompras(qint64 proveedor) {
    return Fila(Conexión(BD::Principal), QStringLiteral("SELECT 1 FROM Compras WHERE Proveedor = ? LIMIT 1"), {proveedor})
        .has_value();
}

ResultadoCopia CopioProveedor(qint64 proveedor, DestinoCopia destino) {
    QSqlDatabase db = Conexión(BD::Principal);
    const QString tabla = destino == DestinoCopia::Clientes ? QStringLiteral("Clientes") : QStringLiteral("ProveedoresServicios");
    QStringList origen;
    for (const QString& c : CamposOrigen()) origen << Nombre(c);
    Transacción t(db);
    const auto fila = Fila(db, QStringLiteral("SELECT ") + origen.join(QStringLiteral(", ")) +
                                   QStringLiteral(" FROM Proveedores WHERE Código = ?"),
                           {proveedor});
    if (!fila) return ResultadoCopia::SinOrigen;
    if (Fila(db, QStringLiteral("SELECT 1 FROM ") + Nombre(tabla) + QStringLiteral(" WHERE Nombre = ? COLLATE NOCASE LIMIT 1"),
             {fila->value(0)})
            .has_value())
        return ResultadoCopia::YaExiste;
    QStringList destinos, marcas;
    QVariantList valores;
    const QStringList campos = CamposDestino(destino);
    for (int i = 0; i < campos.size(); ++i) {
        destinos << Nombre(campos[i]);
        marcas << QStringLiteral("?");
        valores << fila->value(i);
    }
    Insertar(db,
             QStringLiteral("INSERT INTO ") + Nombre(tabla) + QStringLiteral(" (") + destinos.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
             valores);
    t.Confirmar();
    return ResultadoCopia::Copiado;
}
