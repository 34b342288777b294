#include "admin/TasaDolar.h"

#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/ReparacionArranque.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaHistoricoTasasUSD.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <cmath>

namespace {

// The largest text the box reads, in millionths: 99.999.999.999,999999.
constexpr qint64 kTasaMáxima = 99'999'999'999'999'999;
const QString kNombreCajaTasa = QStringLiteral("Tasa de Cambio USD");

constexpr std::int32_t kAcciónCambiaTasa = 3;

}  // namespace

TablaConfiguracion::Tasa LeoTasaGuardada() {
    const auto t = TablaConfiguracion::LeoTasa(Conexión(BD::Principal));
    return t ? *t : TablaConfiguracion::Tasa{};
}

std::optional<double> LeoTasa() {
    const TablaConfiguracion::Tasa t = LeoTasaGuardada();
    if (t.nula) return std::nullopt;
    return t.real;
}

std::optional<double> TasaDeTexto(const QString& texto, QString* mensaje) {
    if (mensaje) mensaje->clear();
    // Read to the millionth, then rounded to the cent half away from zero.
    const LecturaCaja l = LeoCaja(texto, ReglaCaja{kNombreCajaTasa, 6, kTasaMáxima, false, true});
    const QString caja = QLatin1Char('"') + kNombreCajaTasa + QLatin1Char('"');
    const QString límite = caja + QStringLiteral(" no puede ser mayor que %1.").arg(FormatoCentavos(kMontoMáximo));
    if (!l.Ok()) {
        if (mensaje && l.falla != FallaCaja::Vacía) *mensaje = l.falla == FallaCaja::Límite ? límite : l.mensaje;
        return std::nullopt;
    }
    const Centavos centavos = (l.valor + 5000) / 10000;
    // The field keeps cents: a rate that would be stored as another number
    // than the one typed beyond its rounding (0, which means "no rate", or
    // one past the field) is refused.
    if (centavos == 0 && l.valor != 0) {
        if (mensaje)
            *mensaje = caja + QStringLiteral(" no puede ser menor que 0,01: %1 se guardaría como 0,00, que significa que no hay tasa.")
                                  .arg(texto.trimmed());
        return std::nullopt;
    }
    if (centavos > kMontoMáximo) {
        if (mensaje) *mensaje = límite;
        return std::nullopt;
    }
    return DeCentavos(centavos);
}

qint64 CambioTasa(double tasa, std::int32_t usuario, const TablaConfiguracion::Tasa& mostrada) {
    QSqlDatabase db = ConexiónConjunta();
    const QString sinConfiguración = QStringLiteral("La tabla Configuración no tiene registro. Por favor verifique.");
    const QDateTime momento = Ahora();
    // Rounded once to the cent, as the field keeps it; the rate box gives cents already.
    Dinero nueva;
    if (!Dinero::DeReal(tasa, &nueva)) throw ErrorBD(QStringLiteral("La tasa no es un monto válido. Por favor verifique."));
    qint64 código = 0;
    // A change leaves no note of an earlier change behind: notes of a rate
    // left half way go with the history row of the newer one, which stands.
    auto Superadas = [&db] { TablaHistoricoTasasUSD::BorroNotas(db, int(EscrituraEnCurso::Tasa)); };
    if (EscrituraConjuntaAtómica(db)) {
        Transacción t(db);
        // The rate replaced is the one the window showed, or nothing is written.
        if (!TablaHistoricoTasasUSD::ComprueboTasa(db, mostrada)) throw ErrorBD(sinConfiguración);
        if (TablaConfiguracion::GuardoTasa(db, nueva) < 1) throw ErrorBD(sinConfiguración);
        Superadas();
        código = TablaHistoricoTasasUSD::Inserto(db, usuario, nueva, momento);
        t.Confirmar();
    } else {
        // With a file in WAL SQLite commits the two files one after the
        // other, in an order that depends on which file is in WAL; so each
        // commit here writes one file only. The history row goes first: a
        // crash before the rate is stored leaves the newest history row
        // ahead of the stored rate, which the start-up check completes
        // (ReparacionTasa.h); the reverse would leave a rate no history row
        // tells of. With the history row goes the note that the rate is
        // still to be stored (the rate and the one it replaces, in cents):
        // the start-up check completes only a change noted so. The note is
        // dropped last, once the rate is stored.
        {
            Transacción t(db);
            // The rate replaced is the one the window showed, or nothing is written.
            const auto anterior = TablaHistoricoTasasUSD::ComprueboTasa(db, mostrada);
            if (!anterior) throw ErrorBD(sinConfiguración);
            Superadas();
            código = TablaHistoricoTasasUSD::Inserto(db, usuario, nueva, momento);
            AnotoEscrituraEnCurso(db, EscrituraEnCurso::Tasa, código, nueva.Cent(),
                                  anterior->centavos ? QVariant(qint64(*anterior->centavos)) : QVariant());
            t.Confirmar();
        }
        try {
            Transacción t(db);
            if (TablaConfiguracion::GuardoTasa(db, nueva) < 1) throw ErrorBD(sinConfiguración);
            t.Confirmar();
        } catch (const ErrorBD& e) {
            throw ErrorBD(e.Descripción() + QChar(13) +
                              QStringLiteral("El cambio quedó en el historial de tasas; la próxima vez que se inicie el programa "
                                             "se completará o se le indicará."),
                          e.Número());
        }
        // The rate is stored: a note a failure leaves here is dropped without
        // a word by the next start-up check, or by the next change.
        try {
            Transacción t(db);
            BorroEscrituraEnCurso(db, EscrituraEnCurso::Tasa, código);
            t.Confirmar();
        } catch (const ErrorBD&) {
        }
    }
    RegistroAuditoria(usuario, kAcciónCambiaTasa, static_cast<std::int32_t>(código));
    return código;
}
