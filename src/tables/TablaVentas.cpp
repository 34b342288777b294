#include "tables/TablaVentas.h"

#include "platform/BaseDatos.h"
#include "platform/Reloj.h"

namespace TablaVentas {

namespace {

bool Sí(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

}  // namespace

std::optional<Estado> LeoEstado(QSqlDatabase db, qint64 código) {
    const auto fila =
        Fila(db, QStringLiteral("SELECT ModeloFactura, Anulada, Local, PlantillaAuxiliar FROM main.Ventas WHERE Código = ?"), {código});
    if (!fila) return std::nullopt;
    return Estado{fila->value(0).toLongLong(), Sí(fila->value(1)), Sí(fila->value(2)), Sí(fila->value(3))};
}

QVector<qint64> FilasDocumento(QSqlDatabase db, qint64 modelo) {
    QVector<qint64> r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Código FROM main.Ventas WHERE ModeloFactura = ? ORDER BY Código"), {modelo}))
        r << f.value(0).toLongLong();
    return r;
}

qint64 OtraFilaDocumento(QSqlDatabase db, qint64 modelo) {
    return Valor(db, QStringLiteral("SELECT Código FROM main.Ventas WHERE ModeloFactura = ? AND Código <> ? ORDER BY Código LIMIT 1"),
                 {modelo, modelo}, 0)
        .toLongLong();
}

void AsignoModelo(QSqlDatabase db, qint64 código, qint64 modelo) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET ModeloFactura = ? WHERE Código = ?"), {modelo, código});
}

void MarcoIndicador(QSqlDatabase db, qint64 modelo) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Indicador = 1 WHERE ModeloFactura = ?"), {modelo});
}

void LimpioIndicador(QSqlDatabase db) { Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Indicador = 0 WHERE Indicador <> 0")); }

void LimpioIndicadorVista(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"Consulta Ventas Edición\" SET Indicador = 0 WHERE Indicador <> 0"));
}

void LimpioIndicadorMarcoImpresas(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Indicador = 0, Impresa = 1 WHERE Indicador <> 0"));
}

void MarcoCancelada(QSqlDatabase db, qint64 código, const QDate& día) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?"), {TextoDía(día), código});
}

Numeracion::Serie Serie(bool local, bool control) {
    const QString contador = (local ? QStringLiteral("NúmeroLocalFactura") : QStringLiteral("NúmeroGeneralFactura")) +
                             (control ? QStringLiteral("Control") : QString());
    // Unqualified, the names find the main file's tables on either connection
    // (the module file has neither), and the missing-row message names the table alone.
    return {QStringLiteral("Configuración"), contador, QStringLiteral("Ventas"),
            control ? QStringLiteral("Control") : QStringLiteral("Factura"),
            local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

}  // namespace TablaVentas
