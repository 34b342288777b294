/*
 * Runs the credit-note statements on the caller's connection through the shared helpers: the
 * number check, the insert of a discount note, the highest code, and the clearing and setting of
 * the print flags.
 */
#include "tables/TablaNotaCreditoVenta.h"

#include "platform/sqlite/BaseDatos.h"

namespace TablaNotaCreditoVenta {

bool NumeroUsado(QSqlDatabase db, const QString& numero) {
    // Both sides are trimmed, so a typed " 0012" matches a stored "0012 ". The first row found
    // answers.
    return Fila(db, QStringLiteral("SELECT 1 FROM main.\"NotaCréditoVenta\" WHERE trim(Número) = ? LIMIT 1"), {numero.trimmed()}).has_value();
}

}  // namespace TablaNotaCreditoVenta

// ---- A credit note for a discount, written by the receivables posting.
#include "platform/serie/Reloj.h"

namespace TablaNotaCreditoVenta {

qint64 Inserto(QSqlDatabase db, const Nueva& n) {
    // Fields the posting does not supply are written as fixed values: zeros, '-' for the amount in
    // words, and '2000-01-01' for both voucher dates.
    return Insertar(db,
                    QStringLiteral("INSERT INTO main.\"NotaCréditoVenta\" (Usuario, Venta, Fecha, Número, Control, \"Observación\", Monto, "
                                   "MontoExcento, PorcentTerceros, \"MáquinaFiscal\", DescuentoFactura, MontoEnLetrasNota, Imprimir, Impresa, "
                                   "FechaComprobanteLibro, FechaComprobante) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, '-', 0, 0, '2000-01-01', '2000-01-01')"),
                    {n.usuario, n.venta, TextoDia(n.fecha), n.numero, n.control, n.observacion, n.monto.Real(), n.montoExento.Real()});
}

qint64 UltimoCodigo(QSqlDatabase db) {
    return Valor(db, QStringLiteral("SELECT max(Código) FROM main.\"NotaCréditoVenta\""), {}, 0).toLongLong();
}

}  // namespace TablaNotaCreditoVenta

// ---- The print flags of the credit notes.
namespace TablaNotaCreditoVenta {

// Only rows not already 0 are written. A NULL flag stays NULL, because NULL <> 0 is not true.
void LimpioIndicador(QSqlDatabase db) { Ejecutar(db, QStringLiteral("UPDATE main.\"NotaCréditoVenta\" SET Indicador = 0 WHERE Indicador <> 0")); }

void MarcoIndicador(QSqlDatabase db, qint64 codigo) {
    // A code with no row updates nothing and raises no error.
    Ejecutar(db, QStringLiteral("UPDATE main.\"NotaCréditoVenta\" SET Indicador = 1 WHERE \"Código\" = ?"), {codigo});
}

}  // namespace TablaNotaCreditoVenta
