#pragma once
// Values of the sales documents that another program stored where the
// program needs a number or a date and that are none: a text, a Null (a NaN
// is stored as Null), an infinity or an amount beyond 99.999.999.999,99. The
// saved queries give no amount for what they touch (never 0), and every
// list, ledger, report and workbook that reads them names the document to
// the clerk.
#include "tables/ValoresGuardadosVentas.h"

#include <QChar>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace valores_ajenos {

// The SQL conditions on stored values (EsMonto, EsNúmero, EsFecha) and an
// invoice row's tax rate as a fraction (TasaDeAlícuota): the table layer's.
using ValoresGuardadosVentas::EsFecha;
using ValoresGuardadosVentas::EsMonto;
using ValoresGuardadosVentas::EsNumero;
using ValoresGuardadosVentas::TasaDeAlicuota;

// A document the sales files hold: 'F' an invoice row (`Ventas`), 'D' a debit
// note, 'P' a prior payment.
using Documento = QPair<QChar, qint64>;

// What is wrong in the stored values of each document, its lines and its
// payments, one sentence per value, naming the document ("Factura 00000012:
// el precio de un renglón es «abc», que no es un número."). `esquema` is the
// main file's schema on the connection ("main", or empty on the main file's
// own connection). Throws ErrorBD.
QStringList Describo(QSqlDatabase db, const QVector<Documento>& documentos, const QString& esquema = QStringLiteral("main"));

// The message that heads them for the clerk, with the sentences (the first
// twenty and how many more); empty when there are none.
QString Mensaje(const QStringList& descripciones, const QString& que);

}  // namespace valores_ajenos
