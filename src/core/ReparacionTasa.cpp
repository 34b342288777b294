#include "core/ReparacionTasa.h"

#include "platform/BaseDatos.h"
#include "core/ReparacionArranque.h"
#include "tables/TablaConfiguracion.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSet>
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
    const auto configuración = TablaConfiguracion::LeoTasa(db);
    std::optional<Centavos> guardada;
    if (configuración && configuración->centavos) guardada.emplace(*configuración->centavos);
    bool hallado = false;
    QSet<qint64> anotados;  // the history rows of the notes, said once
    // The changes this program left half way, each noted with the rate it
    // stores and the rate it found: stored when the history row still holds
    // that rate and the stored rate is still the one it found.
    if (ExisteTabla(db, kTablaEscriturasEnCurso, kEsquemaMódulo)) {
        for (const QSqlRecord& i : Filas(db, QStringLiteral(
                 "SELECT i.Registro, i.Valor, i.Anterior, h.Código, h.Tasa, h.Momento, "
                 "EXISTS (SELECT 1 FROM modulo.HistoricoTasasUSD d WHERE d.Código > i.Registro) FROM modulo.EscriturasEnCurso i "
                 "LEFT JOIN modulo.HistoricoTasasUSD h ON h.Código = i.Registro WHERE i.Clase = ? ORDER BY i.Código"),
                 {int(EscrituraEnCurso::Tasa)})) {
            if (!escribir) return true;
            hallado = true;
            // Only a rate the rate window takes: cents from 0 to the largest amount.
            std::optional<Centavos> nueva;
            if (EsNúmero(i.value(1)) && i.value(1).typeId() != QMetaType::Double && i.value(1).toLongLong() >= 0 &&
                i.value(1).toLongLong() <= kMontoMáximo)
                nueva = i.value(1).toLongLong();
            const qint64 registro = i.value(0).toLongLong();
            anotados.insert(registro);
            r.notasHechas.push_back({EscrituraEnCurso::Tasa, registro});
            // Stored already: only the note was left.
            if (nueva && guardada == nueva) continue;
            const QString cambio = i.value(3).isNull() || !nueva
                                       ? QStringLiteral("el cambio de tasa %1 del historial").arg(registro)
                                       : QStringLiteral("el cambio a %1 %2").arg(FormatoCentavos(*nueva), Momento(i.value(5)));
            const QString cabeza = QStringLiteral("Tasa del dólar: ") + cambio + QStringLiteral(" quedó a medias");
            if (!configuración) {
                r.pendientes << cabeza + QStringLiteral(" y la tabla Configuración no tiene registro; no se guardó.");
            } else if (i.value(3).isNull()) {
                r.pendientes << cabeza + QStringLiteral(" y ya no está en el historial; no se guardó.");
            } else if (!nueva || CentavosDe(i.value(4)) != nueva) {
                r.pendientes << cabeza + QStringLiteral(" y el historial ya no tiene la tasa que se anotó; no se guardó.");
            } else if (i.value(6).toLongLong() != 0) {
                // Only the newest change is completed: a later one stands.
                r.pendientes << cabeza + QStringLiteral(" y después hubo otro cambio de tasa en el historial; no se guardó.");
            } else if (EsNúmero(i.value(2)) ? guardada != i.value(2).toLongLong() : guardada.has_value()) {
                r.pendientes << cabeza + QStringLiteral(" y la tasa guardada se cambió después (es %1); no se guardó.")
                                             .arg(guardada ? FormatoCentavos(*guardada) : QStringLiteral("otra"));
            } else {
                TablaConfiguracion::GuardoTasa(db, Dinero::EnCentavos(*nueva));
                r.reparadas << QStringLiteral("Tasa del dólar: %1 estaba en el historial sin estar guardado como tasa; quedó guardado.")
                                   .arg(cambio);
            }
        }
    }
    // The newest history row ahead of the stored rate with no note of this
    // program: another writer's row, named, never stored. A stored rate
    // that differs from the row before it too was changed since by another
    // program and is left alone.
    const QVector<QSqlRecord> historial =
        Filas(db, QStringLiteral("SELECT Código, Tasa, Momento FROM modulo.HistoricoTasasUSD ORDER BY Código DESC LIMIT 2"));
    if (historial.isEmpty() || historial[0].value(2).toString() < desde || !configuración ||
        anotados.contains(historial[0].value(0).toLongLong()))
        return hallado;
    const auto nueva = CentavosDe(historial[0].value(1));
    if (!nueva || guardada == nueva) return hallado;
    if (historial.size() >= 2 && guardada != CentavosDe(historial[1].value(1))) return hallado;
    if (!escribir) return true;
    const QString cambio = QStringLiteral("el cambio a %1 %2").arg(FormatoCentavos(*nueva), Momento(historial[0].value(2)));
    r.ajenas << QStringLiteral("Tasa del dólar: el historial tiene %1 y la tasa guardada es %2; revise cuál vale.")
                    .arg(cambio, guardada ? FormatoCentavos(*guardada) : QStringLiteral("otra"));
    return true;
}
