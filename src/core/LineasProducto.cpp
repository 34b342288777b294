/*
 * Implements the product-line arithmetic and checks. A lot size is held in thousandths of a
 * kilogram, rounded to kilograms per sack, and multiplied by sacks with overflow detection.
 * RevisoLineasPedido, RevisoKilosDeSacos and RevisoSacosProducidos share RevisoLineas; they differ
 * in the order-line bound and in the sacks pre-check. Each returns refusal text and reports the
 * row and cell through optional pointers. RevisoLotesActuales rereads each product on the caller's
 * connection and throws RechazoFila when the sack size no longer matches.
 */
#include "core/LineasProducto.h"

#include "platform/numeros/NumeroPlano.h"
#include "platform/numeros/Numeros.h"
#include "tables/TablaPedidoClienteDetalle.h"

qint64 LoteProducto::KilosPorSaco() const {
    // Division truncates toward zero, so the remainder carries the sign. 24500 gives 24 with
    // remainder 500, and 24 is even, so it stays 24. 25500 gives 26. 24600 gives 25. -25500 gives
    // -25 with remainder -500, which becomes -26.
    qint64 kilos = milesimas / 1000;
    const qint64 resto = milesimas % 1000;
    // Halves to the even number; a negative lot size rounds the same way.
    if (resto > 500 || (resto == 500 && kilos % 2 != 0)) ++kilos;
    if (resto < -500 || (resto == -500 && kilos % 2 != 0)) --kilos;
    return kilos;
}

LoteProducto LoteProducto::DeCampo(const QVariant& campo) {
    LoteProducto l;
    // A null or invalid field leaves the lot not known, which counts as bulk.
    if (campo.isNull() || !campo.isValid()) return l;
    bool ok = false;
    const double v = campo.toDouble(&ok);
    if (!ok) return l;
    l.conocido = AUnidades(v, 3, &l.milesimas, Mitad::APar);
    // When AUnidades reports failure, milesimas is reset to 0, so an unknown lot always has
    // milesimas 0.
    if (!l.conocido) l.milesimas = 0;
    return l;
}

std::optional<qint64> KilosDeSacos(const LoteProducto& lote, std::int32_t sacos) {
    qint64 kilos = 0;
    // An overflowing product yields nothing instead of a wrapped number.
    if (__builtin_mul_overflow(lote.KilosPorSaco(), static_cast<qint64>(sacos), &kilos)) return std::nullopt;
    return kilos;
}

namespace {

// Kilograms in thousandths in the plant's format, without trailing zeros: "10.000.000", "9.999.999,5".
QString FormatoKilos(qint64 gramos) {
    // "10.000.000,000" loses its zeros and then the bare comma, becoming "10.000.000".
    QString t = FormatoUnidades(gramos, 3);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t;
}

// The checks of RevisoLíneasPedido; `conMáximo` adds the bound of an order line.
QString RevisoLineas(const QVector<FilaPedido>& filas, bool conMaximo, int* filaMala, CeldaFila* celdaMala) {
    auto senalo = [&](int i, CeldaFila c) {
        // The reported row counts from 1.
        if (filaMala) *filaMala = i + 1;
        if (celdaMala) *celdaMala = c;
    };
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        // Rows without a product and stored lines left as they were are skipped.
        if (f.Producto == 0 || f.guardada) continue;
        if (f.Sacos < 0 || f.Gramos < 0) {
            senalo(i, f.Sacos < 0 ? CeldaFila::Sacos : CeldaFila::Kilos);
            return QStringLiteral("La fila %1 tiene una cantidad negativa. Por favor verifique.").arg(i + 1);
        }
        if (!f.Lote.Granel() && f.Sacos > 0) {
            // Sacks 0 on a sack product: typed kilograms, saved as a bulk line.
            const std::optional<qint64> esperados = KilosDeSacos(f.Lote, f.Sacos);
            // A refusal on the row's sacks: %1 the row, %2 its sacks, %3 the kilograms of a sack.
            const auto sacosMal = [&](const QString& texto) {
                senalo(i, CeldaFila::Sacos);
                return texto.arg(i + 1).arg(f.Sacos).arg(f.Lote.KilosPorSaco());
            };
            // An overflow is refused with the maximum-line message even when `conMaximo` is off.
            // With the bound on, 400000 sacks of 25 kg give 10000000 kg, which is above 9999999.
            if (!esperados || (conMaximo && *esperados > kKilosLineaMaximos))
                return sacosMal(QStringLiteral("Los kilos de la fila %1 superan el máximo de una línea de pedido: %2 sacos de %3 kg "
                                               "pasan de %4 kg. Por favor verifique."))
                    .arg(FormatoUnidades(kKilosLineaMaximos, 0));
            // The kilograms must match exactly. For example, 40 sacks of 25 kg are 1000 kg, which
            // must be stored as 1000000 thousandths.
            if (f.Gramos != *esperados * 1000)
                return sacosMal(QStringLiteral("Los kilos de la fila %1 no corresponden a sus sacos: %2 sacos de %3 kg son %4 kg, no %5. "
                                               "Por favor indique los sacos de nuevo."))
                    .arg(*esperados)
                    .arg(NumeroPlano(static_cast<double>(f.Gramos) / 1000.0));
        }
        // Bulk lines are bounded too, compared in thousandths.
        if (conMaximo && f.Gramos > kKilosLineaMaximos * 1000) {
            senalo(i, CeldaFila::Kilos);
            return QStringLiteral("Los kilos de la fila %1 superan el máximo de una línea de pedido: %2 kg pasan de %3 kg. "
                                  "Por favor verifique.")
                .arg(i + 1)
                .arg(FormatoKilos(f.Gramos), FormatoUnidades(kKilosLineaMaximos, 0));
        }
    }
    return {};
}

}  // namespace

QString RevisoKilosDeSacos(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    return RevisoLineas(filas, false, fila, celda);
}
QString RevisoSacosProducidos(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0) continue;
        // A bulk product is produced in kilograms (0 sacks), a sack product in sacks.
        const bool granel = f.Lote.Granel();
        // A bulk row passes only with 0 sacks and a sack row only with sacks. Stored lines are not
        // skipped in this pass, unlike in RevisoLineas.
        if (granel ? f.Sacos == 0 : f.Sacos != 0) continue;
        if (fila) *fila = i + 1;
        if (celda) *celda = CeldaFila::Sacos;
        if (granel)
            return QStringLiteral("El producto de la fila %1 se vende a granel y no lleva sacos. "
                                  "Por favor deje en 0 los Sacos e indique los Kilos producidos.")
                .arg(i + 1);
        return QStringLiteral("La fila %1 no tiene sacos. Por favor indique en Sacos los sacos producidos.").arg(i + 1);
    }
    return RevisoLineas(filas, false, fila, celda);
}
QString RevisoLineasPedido(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    return RevisoLineas(filas, true, fila, celda);
}

void RevisoLotesActuales(QSqlDatabase db, const QString& main, const QVector<FilaPedido>& filas) {
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0 || f.guardada) continue;
        // The product is read on the caller's connection, inside its transaction.
        const auto p = TablaPedidoClienteDetalle::LeoProducto(db, main, f.Producto);
        // The kilograms of a sack line were computed from the lot size the
        // row was filled with; a bulk line's kilograms were typed. A product
        // no longer listed keeps the line as it is (its name shows empty).
        if (!p || f.Sacos <= 0 || f.Lote.Granel()) continue;
        const LoteProducto ahora = LoteProducto::DeMilesimas(p->lote);
        // Only the rounded kilograms per sack are compared. A row filled at 25 kg passes if the
        // lot is now 25.4, but is refused at 24.5 (rounds to 24) or if the product became bulk.
        if (!ahora.Granel() && ahora.KilosPorSaco() == f.Lote.KilosPorSaco()) continue;
        const QString nombre = p->nombre;
        const QString ahoraTexto = ahora.Granel() ? QStringLiteral("ahora se vende a granel")
                                                  : QStringLiteral("sus sacos son ahora de %1 kg").arg(ahora.KilosPorSaco());
        throw RechazoFila(QStringLiteral("El tamaño de lote del producto %1 (fila %2) cambió en otra estación: %3, no de %4 kg. "
                                         "Por favor indique los sacos de nuevo.")
                              .arg(nombre)
                              .arg(i + 1)
                              .arg(ahoraTexto)
                              .arg(f.Lote.KilosPorSaco()),
                          i + 1, CeldaFila::Sacos);
    }
}
