#include "admin/TasaDolar.h"

#include "core/Auditoria.h"
#include "core/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <cmath>

namespace {

// The largest rate, in millionths: 99.999.999.999,999999.
constexpr qint64 kTasaMáxima = 99'999'999'999'999'999;
const QString kNombreCajaTasa = QStringLiteral("Tasa de Cambio USD");

constexpr std::int32_t kAcciónCambiaTasa = 3;

}  // namespace

std::optional<double> LeoTasa() {
    const QVariant v = Valor(Conexión(BD::Principal), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración LIMIT 1"));
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

std::optional<double> TasaDeTexto(const QString& texto, QString* mensaje) {
    if (mensaje) mensaje->clear();
    // Read to the millionth, then rounded to the cent half away from zero.
    const LecturaCaja l = LeoCaja(texto, ReglaCaja{kNombreCajaTasa, 6, kTasaMáxima, false, true});
    if (!l.Ok()) {
        if (mensaje && l.falla != FallaCaja::Vacía) *mensaje = l.mensaje;
        return std::nullopt;
    }
    return DeCentavos((l.valor + 5000) / 10000);
}

bool CarácterDeTasa(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
}

qint64 CambioTasa(double tasa, std::int32_t usuario) {
    QSqlDatabase db = ConexiónConjunta();
    qint64 código = 0;
    {
        Transacción t(db);
        if (Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET TasaMonedaEspecial = ?"), {tasa}) < 1)
            throw ErrorBD(QStringLiteral("La tabla Configuración no tiene registro. Por favor verifique."));
        código = Insertar(db, QStringLiteral("INSERT INTO modulo.HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (?, ?, ?)"),
                          {usuario, tasa, TextoMomento(Ahora())});
        t.Confirmar();
    }
    RegistroAuditoria(usuario, kAcciónCambiaTasa, static_cast<std::int32_t>(código));
    return código;
}
