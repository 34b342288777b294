/*
 * Reads and updates the main file's settings row `main.Configuración`: the special currency rate,
 * the invoice control counters, the report period and the invoice print and invoicing settings.
 * Each reader returns nothing, or a fixed fallback, when the row is missing, and no UPDATE has a
 * key, so each one acts on every row of the table. The counter writes compare inside the UPDATE
 * itself, so they act on the value stored at that moment.
 */
#include "tables/TablaConfiguracion.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/serie/Reloj.h"

namespace TablaConfiguracion {

std::optional<Tasa> LeoTasa(QSqlDatabase db) {
    const auto fila = Fila(db, QStringLiteral("SELECT TasaMonedaEspecial FROM main.Configuración LIMIT 1"));
    if (!fila) return std::nullopt;
    const QVariant v = fila->value(0);
    Tasa t;
    // A NULL field reads as 0 in `real` and leaves `guardada` invalid; `centavos` is set only when
    // the field is a number that DeReal turns into an amount.
    t.nula = v.isNull();
    t.real = v.toDouble();
    if (!v.isNull()) t.guardada = v;
    Dinero d;
    if (EsNumero(v) && Dinero::DeReal(v.toDouble(), &d)) t.centavos = d.Cent();
    return t;
}

int GuardoTasa(QSqlDatabase db, Dinero tasa) {
    return Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET TasaMonedaEspecial = ?"), {tasa.Real()});
}

std::optional<Contadores> LeoContadores(QSqlDatabase db) {
    const auto fila = Fila(db, QStringLiteral("SELECT NúmeroGeneralFacturaControl, BrincoND, BrincoNC FROM main.Configuración LIMIT 1"));
    if (!fila) return std::nullopt;
    return Contadores{fila->value(0).toLongLong(), fila->value(1).toLongLong(), fila->value(2).toLongLong()};
}

void AvanzoControlGeneral(QSqlDatabase db) {
    // Incremented inside the UPDATE, so it starts from the stored value rather than one read
    // earlier.
    Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET NúmeroGeneralFacturaControl = NúmeroGeneralFacturaControl + 1"));
}

void FijoPeriodo(QSqlDatabase db, const QDate& desde, const QDate& hasta) {
    Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET Inicio = ?, Final = ?"), {TextoDia(desde), TextoDia(hasta)});
}

bool EsPeriodo(QSqlDatabase db, const QDate& desde, const QDate& hasta) {
    // Both days go through TextoDia as in FijoPeriodo, so the stored text compares equal only in
    // that same layout.
    return Valor(db, QStringLiteral("SELECT count(*) FROM main.Configuración WHERE Inicio = ? AND Final = ?"),
                 {TextoDia(desde), TextoDia(hasta)})
               .toInt() > 0;
}

}  // namespace TablaConfiguracion

namespace TablaConfiguracion {

namespace {

// The column name is pasted into the SQL, but it is only ever one of these two fixed names.
QString CampoControl(bool local) {
    return local ? QStringLiteral("NúmeroLocalFacturaControl") : QStringLiteral("NúmeroGeneralFacturaControl");
}

}  // namespace

std::optional<qint64> LeoControl(QSqlDatabase db, bool local) {
    const auto fila = Fila(db, QStringLiteral("SELECT %1 FROM main.Configuración LIMIT 1").arg(CampoControl(local)));
    if (!fila) return std::nullopt;
    return fila->value(0).toLongLong();
}

void ElevoControl(QSqlDatabase db, bool local, qint64 numero) {
    // NULL counts as 0. Example: a stored 40 with `numero` 42 becomes 42; with `numero` 38 it
    // stays 40.
    Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET %1 = ? WHERE ifnull(%1, 0) < ?").arg(CampoControl(local)), {numero, numero});
}

}  // namespace TablaConfiguracion

namespace TablaConfiguracion {

std::optional<AjustesImpresionFactura> LeoAjustesImpresionFactura(QSqlDatabase db) {
    const auto fila = Fila(db, QStringLiteral("SELECT DelayPosteriorFactGen, VerCantidad, VerCantidadDecimal, UsarImpresiónFacturaInt "
                                              "FROM main.Configuración LIMIT 1"));
    if (!fila) return std::nullopt;
    return AjustesImpresionFactura{fila->value(0), fila->value(1), fila->value(2), fila->value(3)};
}

qint64 LeoCopiasFactura(QSqlDatabase db, bool local) {
    const QString campo = local ? QStringLiteral("CopiasFacturalocal") : QStringLiteral("CopiasFacturaGeneral");
    // The 1 is the fallback when no row is read.
    return Valor(db, QStringLiteral("SELECT %1 FROM main.Configuración LIMIT 1").arg(campo), {}, 1).toLongLong();
}

}  // namespace TablaConfiguracion

// ---- Invoicing a weighed order.
namespace TablaConfiguracion {

std::optional<AjustesFacturacion> LeoAjustesFacturacion(QSqlDatabase db) {
    const auto f = Fila(db, QStringLiteral("SELECT IVAdefecto, TasaMonedaEspecial FROM main.Configuración LIMIT 1"));
    if (!f) return std::nullopt;
    // Each field is kept both converted and as stored.
    return AjustesFacturacion{f->value(0).toLongLong(), f->value(1).toDouble(), f->value(0), f->value(1)};
}

void FijoControlGeneral(QSqlDatabase db, qint64 numero, qint64 mostrado) {
    // Example: the proposal showed 40 and the invoice took 41; a stored 40 becomes 41; a counter
    // raised meanwhile to 45 stays 45; a `numero` of 39 while 40 is still stored sets it to 39.
    // `IS` also matches a NULL counter when `mostrado` is null.
    Ejecutar(db,
             QStringLiteral("UPDATE main.Configuración SET NúmeroGeneralFacturaControl = ? "
                            "WHERE NúmeroGeneralFacturaControl IS ? OR ifnull(NúmeroGeneralFacturaControl, 0) < ?"),
             {numero, mostrado, numero});
}

}  // namespace TablaConfiguracion
