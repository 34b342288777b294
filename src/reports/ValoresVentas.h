#pragma once
// The detailed sales of a period (report 28) read the invoice lines through
// the saved queries: a line whose price or quantity another program stored
// as something that is not a number shows no total, and an invoice whose
// date is none is in no period. Before the report runs, the invoices of the
// period that hold such a value, and those of the series without a valid
// date, are named to the clerk.
#include <QDate>

// `ámbito` as the report dialog gives it (3 the local series, otherwise the
// general one). Shows one message when there is something to name. Throws ErrorBD.
void NombroVentasAjenas(const QDate& desde, const QDate& hasta, int ambito);
