#pragma once
// Staging of the period reports of the report dialog: the lines of the
// orders of a period, the dispatch tickets of a period, or the raw-material
// receptions of a period, written into the module file's UsosMúltiples under
// the template's file name, with clients or suppliers, sellers, products,
// weights, document numbers, drivers and vehicles already turned into texts.
//
// Each routine stages its rows under its tag (`reporte`) and the run key
// `corrida` (a new one when empty), replacing the rows of that tag its
// earlier runs left (FilasRemplazadas, core/PreparoDocumentos.h). The rows
// are read in one read transaction of both files, one state of the files,
// and written after it in short write transactions (EscriboPorTramos): a
// run that fails while reading leaves the rows before it as they were; one
// that fails while writing leaves rows of its own key that no other run
// reads and the next staging of the tag removes.
// Dates: both ends of the period are included. `ámbito`: 2 the general
// series, 3 the local series, any other value both. `avance`, when given, is
// told of the rows written. Throws ErrorBD.
#include <QDate>
#include <QString>

#include "reports/Preparacion.h"

// One row per line of each order dated in the period. `tipo`: 0 every order
// not annulled, 1 and 2 weighed orders, 3 weighed and invoiced orders;
// `pendientes` keeps only the orders not yet weighed.
void PreparoPedidosPeriodo(const QDate& desde, const QDate& hasta, bool pendientes, const QString& reporte, int tipo,
                           int conChoferVehiculo, int ambito, const AvanceStaging& avance = {}, const QString& corrida = {});

// One row per dispatch ticket of the period (not annulled) whose order line
// belongs to a weighed order dated in the period; `Cuenta` is the ticket's
// ordinal among the tickets of the period. `pendientes` is not used.
void PreparoDespachoPeriodo(const QDate& desde, const QDate& hasta, bool pendientes, const QString& reporte, int tipo,
                            int conChoferVehiculo, int ambito, const AvanceStaging& avance = {}, const QString& corrida = {});

// One row per raw-material reception of the period (not annulled, with an
// exit weight), or per item line of such a reception; with `tipo` 1 each row
// carries its reception ticket, taken from the tickets of the period in the
// chosen series. `pendientes` is not used.
void PreparoRecepcionesPeriodo(const QDate& desde, const QDate& hasta, bool pendientes, const QString& reporte, int tipo,
                               int conChoferVehiculo, int ambito, const AvanceStaging& avance = {}, const QString& corrida = {});
