#include "tables/TablaNotaCreditoVenta.h"

#include "platform/BaseDatos.h"

namespace TablaNotaCreditoVenta {

bool NúmeroUsado(QSqlDatabase db, const QString& número) {
    return Fila(db, QStringLiteral("SELECT 1 FROM main.\"NotaCréditoVenta\" WHERE trim(Número) = ? LIMIT 1"), {número.trimmed()}).has_value();
}

}  // namespace TablaNotaCreditoVenta
