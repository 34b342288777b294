#include "core/ReparacionTasa.h"

#include "core/ReparacionArranque.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaHistoricoTasasUSD.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <QSet>
#include <optional>

namespace {

using TablaHistoricoTasasUSD::Cambio;
using TablaHistoricoTasasUSD::NotaCambio;

QString Momento(const QString& texto) {
    const QDateTime m = MomentoDeTexto(texto);
    return m.isValid() ? QStringLiteral("del %1 a las %2").arg(TextoDiaLista(m.date()), m.time().toString(QStringLiteral("HH:mm")))
                       : QStringLiteral("de fecha «%1»").arg(texto);
}

}  // namespace

bool RevisoTasaDolar(QSqlDatabase db, const QString& desde, RevisionPartidas& r, bool escribir) {
    // Files of an older revision may lack the history or the rate.
    if (!TablaHistoricoTasasUSD::HayHistorialYTasa(db)) return false;
    const auto configuracion = TablaConfiguracion::LeoTasa(db);
    std::optional<Centavos> guardada;
    if (configuracion && configuracion->centavos) guardada.emplace(*configuracion->centavos);
    bool hallado = false;
    QSet<qint64> anotados;  // the history rows of the notes, said once
    // The changes this program left half way, each noted with the rate it
    // stores and the rate it found: stored when the history row still holds
    // that rate and the stored rate is still the one it found.
    for (const NotaCambio& i : TablaHistoricoTasasUSD::LeoNotasCambio(db, int(EscrituraEnCurso::Tasa))) {
        if (!escribir) return true;
        hallado = true;
        const std::optional<Centavos>& nueva = i.nueva;
        anotados.insert(i.registro);
        r.notasHechas.push_back({EscrituraEnCurso::Tasa, i.registro});
        // Stored already: only the note was left.
        if (nueva && guardada == nueva) continue;
        const QString cambio = !i.enHistorial || !nueva
                                   ? QStringLiteral("el cambio de tasa %1 del historial").arg(i.registro)
                                   : QStringLiteral("el cambio a %1 %2").arg(FormatoCentavos(*nueva), Momento(i.momento));
        const QString cabeza = QStringLiteral("Tasa del dólar: ") + cambio + QStringLiteral(" quedó a medias");
        if (!configuracion) {
            r.pendientes << cabeza + QStringLiteral(" y la tabla Configuración no tiene registro; no se guardó.");
        } else if (!i.enHistorial) {
            r.pendientes << cabeza + QStringLiteral(" y ya no está en el historial; no se guardó.");
        } else if (!nueva || i.tasaHistorial != nueva) {
            r.pendientes << cabeza + QStringLiteral(" y el historial ya no tiene la tasa que se anotó; no se guardó.");
        } else if (i.hayPosterior) {
            // Only the newest change is completed: a later one stands.
            r.pendientes << cabeza + QStringLiteral(" y después hubo otro cambio de tasa en el historial; no se guardó.");
        } else if (guardada != i.anterior) {
            r.pendientes << cabeza + QStringLiteral(" y la tasa guardada se cambió después (es %1); no se guardó.")
                                         .arg(guardada ? FormatoCentavos(*guardada) : QStringLiteral("otra"));
        } else {
            TablaConfiguracion::GuardoTasa(db, Dinero::EnCentavos(*nueva));
            r.reparadas << QStringLiteral("Tasa del dólar: %1 estaba en el historial sin estar guardado como tasa; quedó guardado.")
                               .arg(cambio);
        }
    }
    // The newest history row ahead of the stored rate with no note of this
    // program: another writer's row, named, never stored. A stored rate
    // that differs from the row before it too was changed since by another
    // program and is left alone.
    const QVector<Cambio> historial = TablaHistoricoTasasUSD::UltimosCambios(db);
    if (historial.isEmpty() || historial[0].momento < desde || !configuracion || anotados.contains(historial[0].codigo))
        return hallado;
    const auto& nueva = historial[0].tasa;
    if (!nueva || guardada == nueva) return hallado;
    if (historial.size() >= 2 && guardada != historial[1].tasa) return hallado;
    if (!escribir) return true;
    const QString cambio = QStringLiteral("el cambio a %1 %2").arg(FormatoCentavos(*nueva), Momento(historial[0].momento));
    r.ajenas << QStringLiteral("Tasa del dólar: el historial tiene %1 y la tasa guardada es %2; revise cuál vale.")
                    .arg(cambio, guardada ? FormatoCentavos(*guardada) : QStringLiteral("otra"));
    return true;
}
