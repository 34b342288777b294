#include "admin/TasaDolar.h"

#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/ReparacionArranque.h"
#include "tables/Comparacion.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaHistoricoTasasUSD.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <cmath>

namespace {

// The largest text the box reads, in millionths: 99.999.999.999,999999.
constexpr qint64 kTasaMaxima = 99'999'999'999'999'999;
const QString kNombreCajaTasa = QStringLiteral("Tasa de Cambio USD");

constexpr std::int32_t kAccionCambiaTasa = 3;

}  // namespace

TablaConfiguracion::Tasa LeoTasaGuardada() {
    const auto t = TablaConfiguracion::LeoTasa(Conexion(BD::Principal));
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
    const LecturaCaja l = LeoCaja(texto, ReglaCaja{kNombreCajaTasa, 6, kTasaMaxima, false, true});
    const QString caja = QLatin1Char('"') + kNombreCajaTasa + QLatin1Char('"');
    const QString limite = caja + QStringLiteral(" no puede ser mayor que %1.").arg(FormatoCentavos(kMontoMaximo));
    if (!l.Ok()) {
        if (mensaje && l.falla != FallaCaja::Vacia) *mensaje = l.falla == FallaCaja::Limite ? limite : l.mensaje;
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
    if (centavos > kMontoMaximo) {
        if (mensaje) *mensaje = limite;
        return std::nullopt;
    }
    return DeCentavos(centavos);
}

qint64 CambioTasa(double tasa, std::int32_t usuario, const TablaConfiguracion::Tasa& mostrada) {
    QSqlDatabase db = ConexionConjunta();
    const QString sinConfiguracion = QStringLiteral("La tabla Configuración no tiene registro. Por favor verifique.");
    const QDateTime momento = Ahora();
    // Rounded once to the cent, as the field keeps it; the rate box gives cents already.
    Dinero nueva;
    if (!Dinero::DeReal(tasa, &nueva)) throw ErrorBD(QStringLiteral("La tasa no es un monto válido. Por favor verifique."));
    qint64 codigo = 0;
    // A change leaves no note of an earlier change behind: notes of a rate
    // left half way go with the history row of the newer one, which stands.
    auto Superadas = [&db] { TablaHistoricoTasasUSD::BorroNotas(db, int(EscrituraEnCurso::Tasa)); };
    if (EscrituraConjuntaAtomica(db)) {
        Transaccion t(db);
        // The rate replaced is the one the window showed, or nothing is written.
        if (!TablaHistoricoTasasUSD::ComprueboTasa(db, mostrada)) throw ErrorBD(sinConfiguracion);
        if (TablaConfiguracion::GuardoTasa(db, nueva) < 1) throw ErrorBD(sinConfiguracion);
        Superadas();
        codigo = TablaHistoricoTasasUSD::Inserto(db, usuario, nueva, momento);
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
            Transaccion t(db);
            // The rate replaced is the one the window showed, or nothing is written.
            const auto anterior = TablaHistoricoTasasUSD::ComprueboTasa(db, mostrada);
            if (!anterior) throw ErrorBD(sinConfiguracion);
            Superadas();
            codigo = TablaHistoricoTasasUSD::Inserto(db, usuario, nueva, momento);
            AnotoEscrituraEnCurso(db, EscrituraEnCurso::Tasa, codigo, nueva.Cent(),
                                  anterior->centavos ? QVariant(qint64(*anterior->centavos)) : QVariant());
            t.Confirmar();
        }
        try {
            Transaccion t(db);
            // Stored only over the rate the first commit compared: a rate
            // another station stored between the two commits stands, and
            // this change's history row and note go.
            if (!TablaHistoricoTasasUSD::ComprueboTasa(db, mostrada)) throw ErrorBD(sinConfiguracion);
            if (TablaConfiguracion::GuardoTasa(db, nueva) < 1) throw ErrorBD(sinConfiguracion);
            t.Confirmar();
        } catch (const Comparacion::RegistroModificado&) {
            // A failure here leaves the note, which the start-up check names
            // without storing the rate (the stored rate is not the one noted).
            try {
                Transaccion t(db);
                TablaHistoricoTasasUSD::BorroCambio(db, codigo);
                BorroEscrituraEnCurso(db, EscrituraEnCurso::Tasa, codigo);
                t.Confirmar();
            } catch (const ErrorBD&) {
            }
            throw;
        } catch (const ErrorBD& e) {
            throw ErrorBD(e.Descripcion() + QChar(13) +
                              QStringLiteral("El cambio quedó en el historial de tasas; la próxima vez que se inicie el programa "
                                             "se completará o se le indicará."),
                          e.Numero());
        }
        // The rate is stored: a note a failure leaves here is dropped without
        // a word by the next start-up check, or by the next change.
        try {
            Transaccion t(db);
            BorroEscrituraEnCurso(db, EscrituraEnCurso::Tasa, codigo);
            t.Confirmar();
        } catch (const ErrorBD&) {
        }
    }
    RegistroAuditoria(usuario, kAccionCambiaTasa, static_cast<std::int32_t>(codigo));
    return codigo;
}

qint64 RepitoTasa(std::int32_t usuario, const TablaConfiguracion::Tasa& mostrada) {
    QSqlDatabase db = ConexionConjunta();
    qint64 codigo = 0;
    {
        // Only the module file is written: one commit is atomic in either journal mode.
        Transaccion t(db);
        if (!TablaHistoricoTasasUSD::ComprueboTasa(db, mostrada))
            throw ErrorBD(QStringLiteral("La tabla Configuración no tiene registro. Por favor verifique."));
        TablaHistoricoTasasUSD::BorroNotas(db, int(EscrituraEnCurso::Tasa));
        codigo = TablaHistoricoTasasUSD::Inserto(db, usuario, mostrada.guardada, Ahora());
        t.Confirmar();
    }
    RegistroAuditoria(usuario, kAccionCambiaTasa, static_cast<std::int32_t>(codigo));
    return codigo;
}
