#pragma once
// The document lists of the invoicing windows and the control-number change,
// without widgets. Dates are compared on the stored day: a document dated on
// the last day of the range is listed, one dated the day after is not.
#include "tables/TablaVentas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// The series of the print window's list: its hidden options.
enum class SerieFacturas { General, Local, Todas };

struct FiltroFacturas {
    SerieFacturas serie = SerieFacturas::General;
    qint64 cliente = 0;  // 0: every client
    QDate desde;
    QDate hasta;
};

// One `Ventas` row of the print window's list ("Consulta VentasAct").
using RegistroFactura = TablaVentas::FilaLista;
// The row as the list read it, for the writes that compare it with the
// stored row (the list holds live rows only).
TablaVentas::FilaControl FilaControlListada(const RegistroFactura& r);

// The rows of the period, not annulled, newest date first and, within a
// date, the highest number first (the rows of a split document side by
// side, its first row first).
QVector<RegistroFactura> ListoFacturas(const FiltroFacturas& filtro);

// The invoices of the filter's series and client (not annulled) that no
// period can list because their date is missing or is not a date, as
// "Factura 123 (control 45)", by number.
QStringList FacturasSinFecha(const FiltroFacturas& filtro);

// The print window's list: the filter's rows (as ListoFacturas) and the
// invoices no period can list (as FacturasSinFecha), both read in one read
// transaction, so they show one state of the main file.
struct ListaImpresionFacturas {
    QVector<RegistroFactura> registros;
    QStringList sinFecha;
};
ListaImpresionFacturas ListoImpresionFacturas(const FiltroFacturas& filtro);

// A list query for a data control: its SQL (a program constant) and bound values.
struct ConsultaLista {
    QString sql;
    QVariantList valores;
};
// Debit notes of a period, not annulled, newest first, with their list text
// `VistaEspecial` ("31/12/2016: Nº 11 afectando a: 00000123  CLIENTE").
ConsultaLista ConsultaNotasDebito(const QDate& desde, const QDate& hasta);
// `Ventas` rows of a period for the replicator ("Consulta Ventas"), not annulled, newest first.
ConsultaLista ConsultaVentasPeriodo(const QDate& desde, const QDate& hasta);

// ---- Control numbers. The two windows that change them (the print
// window's "Cambiar Control" and the invoice grid of "Ajustar Número de
// Control") hand the row as they read it and the values the clerk typed.

// How far past the next control number a typed one is taken without asking.
inline constexpr qint64 kSaltoControlSinPregunta = 100;

// Asks the clerk a Yes/No question; true for Yes.
using PreguntaControl = std::function<bool(const QString& pregunta)>;

// Gives the row `leída` (as the window read it) the date, number and
// control number of `nueva`: the control number goes to every row of its
// document, the date and number to the row alone, and the series' control
// counter is raised to the new number when it is below it (never lowered),
// all in one transaction. Refused (ErrorBD, nothing written) when the row is
// gone, annulled, or no longer as read (the refusal names the document and
// what changed). A control number another document holds, or one more than
// kSaltoControlSinPregunta past the next number of the counter, is asked
// about before anything is written; No returns false and writes nothing.
bool CorrijoControl(const TablaVentas::FilaControl& leida, const TablaVentas::FilaControl& nueva, const PreguntaControl& pregunta);

// The control number of `leída` accepted as shown: the document keeps it as
// stored and the series' control counter is raised to it when below it
// (never lowered), in one transaction. Refused (nothing written) when the
// row is gone or no longer as read.
void ElevoContadorAlControl(const TablaVentas::FilaControl& leida);

// The question for a control number far past the counter.
QString PreguntaSaltoControl(qint64 nuevo, qint64 contador);
