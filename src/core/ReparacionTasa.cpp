#include "core/ReparacionTasa.h"

#include "core/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSqlRecord>
#include <optional>

namespace {

// A stored rate in cents; nothing when it is not an amount.
std::optional<Centavos> CentavosDe(const QVariant& v) {
    Dinero d;
    if (!EsNúmero(v) || !Dinero::DeReal(v.toDouble(), &d)) return std::nullopt;
    return d.Cent();
}

QString Momento(const QVariant& v) {
    const QDateTime m = MomentoDeTexto(v.toString());
    return m.isValid() ? QStringLiteral("del %1 a las %2").arg(TextoDíaLista(m.date()), m.time().toString(QStringLiteral("HH:mm")))
                       : QStringLiteral("de fecha «%1»").arg(v.toString());
}

}  // namespace

bool RevisoTasaDólar(QSqlDatabase db, const QString& desde, RevisiónPartidas& r, bool escribir) {
    // Files of an older revision may lack the history or the rate.
    if (!Fila(db, QStringLiteral("SELECT 1 FROM modulo.sqlite_master WHERE type = 'table' AND name = 'HistoricoTasasUSD'")) ||
        !Fila(db, QStringLiteral("SELECT 1 FROM pragma_table_info('Configuración', 'main') WHERE name = 'TasaMonedaEspecial'")))
        return false;
    const QVector<QSqlRecord> historial =
        Filas(db, QStringLiteral("SELECT Código, Tasa, Momento FROM modulo.HistoricoTasasUSD ORDER BY Código DESC LIMIT 2"));
    if (historial.isEmpty() || historial[0].value(2).toString() < desde) return false;
    const auto configuración = Fila(db, QStringLiteral("SELECT TasaMonedaEspecial FROM main.Configuración LIMIT 1"));
    if (!configuración) return false;
    const auto nueva = CentavosDe(historial[0].value(1));
    if (!nueva) return false;
    const auto guardada = CentavosDe(configuración->value(0));
    if (guardada == nueva) return false;
    // A stored rate that differs from the one before too was changed since.
    const bool cortado = historial.size() >= 2;
    if (cortado && guardada != CentavosDe(historial[1].value(1))) return false;
    if (!escribir) return true;
    const QString cambio = QStringLiteral("el cambio a %1 %2").arg(FormatoCentavos(*nueva), Momento(historial[0].value(2)));
    if (!cortado) {
        r.pendientes << QStringLiteral("Tasa del dólar: el historial tiene %1 y la tasa guardada es %2; revise cuál vale.")
                            .arg(cambio, guardada ? FormatoCentavos(*guardada) : QStringLiteral("otra"));
        return true;
    }
    Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET TasaMonedaEspecial = ?"), {DeCentavos(*nueva)});
    r.reparadas << QStringLiteral("Tasa del dólar: %1 estaba en el historial sin estar guardado como tasa; quedó guardado.").arg(cambio);
    return true;
}
