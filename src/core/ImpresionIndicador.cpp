#include "core/ImpresionIndicador.h"

#include "platform/BaseDatos.h"
#include "tables/TablaVentas.h"
#include "platform/Espera.h"

namespace {

// The statements of one family of flags: the invoices' come from their
// table's rules, the others are this file's own.
struct Familia {
    std::function<void(QSqlDatabase)> limpio;        // clears every flag of the family
    std::function<void(QSqlDatabase, qint64)> marco;  // sets the flags of one key
};

Familia Sentencias(const QString& limpio, const QString& marco) {
    return {[limpio](QSqlDatabase db) { Ejecutar(db, limpio); },
            [marco](QSqlDatabase db, qint64 clave) { Ejecutar(db, marco, {clave}); }};
}

Familia TextosDe(Indicador i) {
    switch (i) {
    case Indicador::Factura:
        return {TablaVentas::LimpioIndicadorVista, TablaVentas::MarcoIndicador};
    case Indicador::FacturaImpresión:
        return {TablaVentas::LimpioIndicador, TablaVentas::MarcoIndicador};
    case Indicador::NotaDébito:
        return Sentencias(QStringLiteral("UPDATE \"NotaDébitoVenta\" SET Indicador = 0 WHERE Indicador <> 0"),
                          QStringLiteral("UPDATE \"NotaDébitoVenta\" SET Indicador = 1 WHERE \"Código\" = ?"));
    case Indicador::NotaCrédito:
        return Sentencias(QStringLiteral("UPDATE \"NotaCréditoVenta\" SET Indicador = 0 WHERE Indicador <> 0"),
                          QStringLiteral("UPDATE \"NotaCréditoVenta\" SET Indicador = 1 WHERE \"Código\" = ?"));
    case Indicador::AbonoPrincipal:
        return Sentencias(QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 0 WHERE Indicador <> 0"),
                          QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 1 WHERE AbonoPrincipal = ?"));
    case Indicador::Abono:
        return Sentencias(QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 0 WHERE Indicador <> 0"),
                          QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 1 WHERE \"Código\" = ?"));
    }
    return {};
}

}  // namespace

void ImprimoConIndicador(Indicador indicador, std::int64_t clave, int esperaAntes, int esperaDespués,
                         const std::function<void()>& corro, bool marcoImpresas) {
    const Familia t = TextosDe(indicador);
    QSqlDatabase db = Conexión(BD::Principal);
    {
        Transacción tr(db);
        t.limpio(db);
        t.marco(db, static_cast<qint64>(clave));
        tr.Confirmar();
    }
    const std::function<void(QSqlDatabase)> final = marcoImpresas ? TablaVentas::LimpioIndicadorMarcoImpresas : t.limpio;
    try {
        Espero(esperaAntes);
        if (corro) corro();
        Espero(esperaDespués);
    } catch (...) {
        try {
            final(db);
        } catch (...) {
        }
        throw;
    }
    final(db);
}
