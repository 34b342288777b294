#include "core/ImpresionIndicador.h"

#include "core/BaseDatos.h"
#include "platform/Espera.h"

namespace {

struct Textos {
    QString limpio;  // clears every flag of the family
    QString marco;   // sets the flags of one key ("?")
};

Textos TextosDe(Indicador i) {
    switch (i) {
    case Indicador::Factura:
        return {QStringLiteral("UPDATE \"Consulta Ventas Edición\" SET Indicador = 0 WHERE Indicador <> 0"),
                QStringLiteral("UPDATE Ventas SET Indicador = 1 WHERE ModeloFactura = ?")};
    case Indicador::FacturaImpresión:
        return {QStringLiteral("UPDATE Ventas SET Indicador = 0 WHERE Indicador <> 0"),
                QStringLiteral("UPDATE Ventas SET Indicador = 1 WHERE ModeloFactura = ?")};
    case Indicador::NotaDébito:
        return {QStringLiteral("UPDATE \"NotaDébitoVenta\" SET Indicador = 0 WHERE Indicador <> 0"),
                QStringLiteral("UPDATE \"NotaDébitoVenta\" SET Indicador = 1 WHERE \"Código\" = ?")};
    case Indicador::NotaCrédito:
        return {QStringLiteral("UPDATE \"NotaCréditoVenta\" SET Indicador = 0 WHERE Indicador <> 0"),
                QStringLiteral("UPDATE \"NotaCréditoVenta\" SET Indicador = 1 WHERE \"Código\" = ?")};
    case Indicador::AbonoPrincipal:
        return {QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 0 WHERE Indicador <> 0"),
                QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 1 WHERE AbonoPrincipal = ?")};
    case Indicador::Abono:
        return {QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 0 WHERE Indicador <> 0"),
                QStringLiteral("UPDATE \"Consulta AbonosVenta Edición\" SET Indicador = 1 WHERE \"Código\" = ?")};
    }
    return {};
}

}  // namespace

void ImprimoConIndicador(Indicador indicador, std::int64_t clave, int esperaAntes, int esperaDespués,
                         const std::function<void()>& corro, bool marcoImpresas) {
    const Textos t = TextosDe(indicador);
    QSqlDatabase db = Conexión(BD::Principal);
    {
        Transacción tr(db);
        Ejecutar(db, t.limpio);
        Ejecutar(db, t.marco, {static_cast<qlonglong>(clave)});
        tr.Confirmar();
    }
    const QString final = marcoImpresas ? QStringLiteral("UPDATE Ventas SET Indicador = 0, Impresa = 1 WHERE Indicador <> 0") : t.limpio;
    try {
        Espero(esperaAntes);
        if (corro) corro();
        Espero(esperaDespués);
    } catch (...) {
        try {
            Ejecutar(db, final);
        } catch (...) {
        }
        throw;
    }
    Ejecutar(db, final);
}
