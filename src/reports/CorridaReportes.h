#pragma once
// The run of one report of the report dialog, without widgets: the series
// rule, the required choice, the stored period, the template, title and
// selection formula on a fresh control of the dialog's ring, the staging and
// the preview. Messages go through the message service.
#include "core/AnilloReportes.h"
#include "reports/CatalogoReportes.h"
#include "reports/Preparacion.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>

// What the dialog holds when "Aceptar" is clicked.
struct EleccionReporte {
    int numero = 0;
    QDate desde;
    QDate hasta;
    int opcion = kGeneral;  // kTodas, kGeneral or kLocal
    bool pendientes = false;
    QString vendedor;       // the seller chosen in the list; empty when none
    QString parte;          // the text of the party box
};

enum class FinCorrida {
    SinDerecho,    // "Local" without the right: nothing happened
    Rechazada,     // the required choice is missing (the ring advanced)
    Reporte,       // the report ran (or its failure was shown)
    Falla,         // the preparation failed; the failure was shown
    Grilla,        // number 11: the caller opens the invoices in the grid viewer
    Exportacion,   // number 27: the workbook was written (or its failure shown)
    Cancelada,     // the clerk stopped the run (ParadaFunciones): nothing was shown
};

inline const QString kSinDerechoLocal =
    QStringLiteral("No podrá imprimir usando esta opción. Por favor consulte con el Administrador del Sistema.");
// A staged run whose rows were removed before it read them: nothing is shown.
inline const QString kFilasPerdidas =
    QStringLiteral("Las filas preparadas para este reporte fueron borradas por otro programa antes de leerse, y no se muestra "
                   "incompleto. Por favor ejecútelo de nuevo.");

// The phases of a run as the dialog's bar shows them: the staging of the
// rows (or the workbook), the report engine reading them, placing them on
// pages, and laying out and painting the first page shown.
enum class FaseCorrida { Preparacion, Lectura, Composicion, Pintura };
// Told how far a phase has come; total 0 while it is not known.
using AvanceCorrida = std::function<void(FaseCorrida fase, int hechos, int total)>;

// Runs the report of `e` on a fresh control of `anillo`. `avance`, when
// given, is told at once and then in every phase how far the run has come.
FinCorrida CorroReporte(const EleccionReporte& e, AnilloReportes& anillo, const AvanceCorrida& avance = {});

// Prepares the rows or the stored period of a report (the staging call of
// its catalogue row), the rows under the run key `corrida` (a new one when
// empty). `avance`, when given, is told of the rows written. Throws ErrorBD.
void PreparoReporte(const EntradaCatalogo& entrada, const EleccionReporte& e, int ambito, const AvanceStaging& avance = {},
                    const QString& corrida = {});

// Whether a report's template reads rows a staging writes (and selects them
// by the run's key).
bool ReporteConStaging(const EntradaCatalogo& entrada);

// The period a report covers (what its heading prints): the dialog's dates
// (the staged reports, and 28 and 30, which store them for their saved
// queries), or for the receivables reports 1 January 2000 to today (to the
// chosen date for the balance at a date). Invalid dates for the other kinds.
QPair<QDate, QDate> PeriodoReporte(const EntradaCatalogo& entrada, const EleccionReporte& e);

// Stores a report period in the main file's `Configuración`. Throws ErrorBD.
void GuardoPeriodoReporte(const QDate& desde, const QDate& hasta);

// The invoices of the period for number 11, by the selected option alone.
struct ConsultaFacturas {
    QString sql;
    QVariantList valores;
    QString titulo;
};
ConsultaFacturas FacturasDelPeriodo(int opcion, const QDate& desde, const QDate& hasta);
