#pragma once
// The ISLR retention vouchers of invoices (`RetenciónISLRVenta`, main file),
// and the concepts a voucher names (`TiposConceptos`). Each runs on the
// caller's connection, inside its transaction when it has one.
#include "platform/numeros/Numeros.h"

#include <QDate>
#include <QSqlDatabase>
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

namespace TablaRetencionISLRVenta {

// A voucher of an invoice (TipoDocumento 1, Moneda 2); the amounts stored
// as given, in whole cents.
struct Nueva {
    qint64 concepto = 0;
    QDate fecha;
    qint64 factura = 0;
    Centavos porcentaje = 0;  // the rate in hundredths
    Centavos base = 0;
    Centavos sustraendo = 0;
    Centavos total = 0;
    QString numero;
};
void Inserto(QSqlDatabase db, const Nueva& n);

// The concepts by name (letter case ignored), then code: code and name.
QVector<QPair<qint64, QString>> Conceptos(QSqlDatabase db);
// The rate of one concept (`Porcentaje_PJ_D`); nothing when there is no such concept.
std::optional<double> PorcentajeConcepto(QSqlDatabase db, qint64 concepto);

}  // namespace TablaRetencionISLRVenta
