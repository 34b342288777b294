#pragma once
// Values of the sales documents that another program stored where the
// program needs a number or a date and that are none: a text, a Null (a NaN
// is stored as Null), an infinity or an amount beyond 99.999.999.999,99. The
// saved queries give no amount for what they touch (never 0), and every
// list, ledger, report and workbook that reads them names the document to
// the clerk.
#include <QChar>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace valores_ajenos {

// SQL conditions, true when the stored value `x` (an expression of program
// constants) is what the program needs:
// a number within the amounts' range,
QString EsMonto(const QString& x);
// a number within the range of a price or a quantity (a line's total is
// checked as an amount),
QString EsNúmero(const QString& x);
// a date: text "YYYY-MM-DD" that is a day of the calendar, a time may follow.
QString EsFecha(const QString& x);
// An invoice row's tax rate as a fraction: 0.08 for `Alícuota` 11, else
// `Alícuota` / 100; Null when `Alícuota` is not a number from 0 to 100.
QString TasaDeAlícuota(const QString& alícuota);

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
QString Mensaje(const QStringList& descripciones, const QString& qué);

}  // namespace valores_ajenos
