/*
 * Wraps a print run in flagging of database rows. TextosDe picks the clearing and marking
 * statements for an Indicador. The flags for the key are set in one transaction. The caller's run
 * then happens between two waits. Finally, the flags are cleared or the document is marked
 * printed, and this step also runs when the run throws.
 */
#include "core/ImpresionIndicador.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaNotaCreditoVenta.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaVentas.h"
#include "platform/controles/Espera.h"

namespace {

// The statements of one family of flags, from its table's rules.
struct Familia {
    std::function<void(QSqlDatabase)> limpio;         // clears every flag of the family
    std::function<void(QSqlDatabase, qint64)> marco;  // sets the flags of one key
};

// Factura and FacturaImpresion share the marking statement and differ only in where the flags are
// cleared. An enum value not listed gets empty functions.
Familia TextosDe(Indicador i) {
    switch (i) {
    case Indicador::Factura: return {TablaVentas::LimpioIndicadorVista, TablaVentas::MarcoIndicador};
    case Indicador::FacturaImpresion: return {TablaVentas::LimpioIndicador, TablaVentas::MarcoIndicador};
    case Indicador::NotaDebito: return {TablaNotaDebitoVenta::LimpioIndicador, TablaNotaDebitoVenta::MarcoIndicador};
    case Indicador::NotaCredito: return {TablaNotaCreditoVenta::LimpioIndicador, TablaNotaCreditoVenta::MarcoIndicador};
    case Indicador::AbonoPrincipal: return {TablaAbonosVenta::LimpioIndicadorVista, TablaAbonosVenta::MarcoIndicadorPrincipalVista};
    case Indicador::Abono: return {TablaAbonosVenta::LimpioIndicadorVista, TablaAbonosVenta::MarcoIndicadorVista};
    }
    return {};
}

}  // namespace

void ImprimoConIndicador(Indicador indicador, std::int64_t clave, int esperaAntes, int esperaDespues,
                         const std::function<void()>& corro, bool marcoImpresas,
                         const std::function<void(QSqlDatabase)>& compruebo) {
    const Familia t = TextosDe(indicador);
    QSqlDatabase db = Conexion(BD::Principal);
    {
        Transaccion tr(db);
        // The check runs before the clearing, so a throwing check leaves the clearing and marking
        // unrun and Confirmar unreached.
        if (compruebo) compruebo(db);
        t.limpio(db);
        t.marco(db, static_cast<qint64>(clave));
        tr.Confirmar();
    }
    // Only the printed document's rows are marked: a flag another station
    // set meanwhile is cleared, never taken for printed.
    const qint64 documento = static_cast<qint64>(clave);
    // The final step is chosen once, so the success path and the failure path run the same step.
    const std::function<void(QSqlDatabase)> final =
        marcoImpresas ? std::function<void(QSqlDatabase)>([documento](QSqlDatabase d) { TablaVentas::MarcoImpresoDocumento(d, documento); })
                      : t.limpio;
    try {
        Espero(esperaAntes);
        if (corro) corro();
        Espero(esperaDespues);
    } catch (...) {
        try {
            // A failure of the final step is swallowed here, so the caller sees the run's own
            // exception.
            final(db);
        } catch (...) {
        }
        throw;
    }
    // On success, an error from the final step propagates.
    final(db);
}
