#pragma once
// Staging of the receivables reports of the report dialog into the module
// file's UsosMúltiples. Both routines first store the receivables period in
// the main file's `Configuración` (1 January 2000 to today, or to the chosen
// date of the balance at a date), which the saved queries read, and then
// stage their rows under their tag and the run key `corrida` (a new one when
// empty), replacing the rows their earlier runs left (FilasRemplazadas,
// core/PreparoDocumentos.h). The period is written on its own first; the
// rows are read in one read transaction of the main file, so they are one
// state of it, and written in short write transactions of the module file
// (EscriboPorTramos): a run that fails while writing leaves rows of its own
// key that no other run reads and the next staging of the tag removes.
//
// Series: `ámbito` 2 the general series, 3 the local series, 1 both; unless
// `todas` is true or `ámbito` is 3 the documents are kept to the general
// series. `avance`, when given, is told of the rows written. Throws ErrorBD.
#include <QDate>
#include <QString>

#include "reports/Preparacion.h"

// The summary: every document with an amount owed, in client order, then
// every pending prior payment (not with `ámbito` 3) as a negative amount.
void PreparoCxCResumen(const QString& reporte, bool todas, int ambito, const AvanceStaging& avance = {},
                       const QString& corrida = {});

// The detail: one row per payment of each open document (one when it has
// none) with the client's running balance, then one row per prior payment
// with the client's balance after it. `aLaFecha`: the documents open at
// `hasta` with the payments received up to it, every date read by the
// shared day reader (tables/DiasGuardados) in whichever shape the lists
// take; otherwise the documents open
// today with every payment. `cliente`, when not empty, keeps the rows of the
// clients of that name (the one-client detail): the others are not staged.
void PreparoCxCDetalle(const QString& reporte, bool todas, int ambito, bool aLaFecha, const QDate& hasta,
                       const AvanceStaging& avance = {}, const QString& cliente = {}, const QString& corrida = {});

// The first day of the receivables period.
inline const QDate kInicioCuentas(2000, 1, 1);

// The document text of a prior payment's row of the detail: the word alone,
// so the document column prints it whole.
inline const QString kDocumentoAbonoPrevio = QStringLiteral("Abono");
