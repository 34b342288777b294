#include "admin/TasaDolar.h"

#include "core/Auditoria.h"
#include "core/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <cmath>

namespace {

// Beyond this the cents of a rate no longer fit the "#,##0.00" format.
constexpr double kTasaMáxima = 1e13;

constexpr std::int32_t kAcciónCambiaTasa = 3;

}  // namespace

std::optional<double> LeoTasa() {
    const QVariant v = Valor(Conexión(BD::Principal), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración LIMIT 1"));
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

std::optional<double> TasaDeTexto(const QString& texto) {
    if (texto.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = LeoNúmero(texto, &ok);
    if (!ok || std::fabs(v) >= kTasaMáxima) return std::nullopt;
    return LeoNúmero(FormatoMonto(v));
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
