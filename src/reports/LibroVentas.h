#pragma once
// The sales ledger of a period in a spreadsheet workbook: the general-series
// invoices, credit notes and debit notes of the saved query
// "Parte LibroVenta Todo KALDREMO", one document per row under sixteen
// heads, with the tax split and the VAT retentions. The workbook is written
// to a new file in the program folder and opened with the desktop's
// spreadsheet program; saving it elsewhere is left to the user.
#include "reports/Preparacion.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// The sixteen heads of row 1 ("fecfac" ... "observ") and the widths of their
// columns (0 keeps the sheet's default).
const QStringList& EncabezadosLibroVentas();
const QVector<double>& AnchosLibroVentas();

// Stores the period in the main file's `Configuración` (the saved query
// reads it there) and returns the sheet's rows: sixteen values each, a Null
// value for an empty cell, numbers for amounts. The saved query runs on a
// connection of its own in another thread while this thread keeps handling
// events (user input excluded), so a window stays painted; it reads the
// period's rows and the documents without a day in one read transaction, one
// state of the file, that first checks the stored period is still this one
// (when another station stored its own meanwhile, the period is stored
// again and read again, three times at most). A document is in the period
// by its day in whichever shape the lists read it. `avance`, when
// given, is told (0, 1) before the query, whose rows are not known yet, and
// then the rows of the query converted: (0, n), every 200 rows, (n, n).
// Throws ErrorBD.
// A stored amount that is not finite or beyond the program's range is
// written as the text kFueraDeRango, never as 0, and the document is named
// in `avisos`; so is every general-series document whose date is missing or
// is not a date (it cannot be placed in any period).
QVector<QVariantList> FilasLibroVentas(const QDate& desde, const QDate& hasta, const AvanceStaging& avance = {},
                                       QStringList* avisos = nullptr);
inline const QString kFueraDeRango = QStringLiteral("FUERA DE RANGO");

// The general-series invoices, credit notes and debit notes (not annulled)
// whose date is missing or is not a date, as "Factura 123 (control 45)".
QStringList DocumentosSinFecha();

// Writes the heads and the rows into a new workbook at `ruta`; returns an
// empty text or what failed. `avance`, when given, is told the rows
// written: (0, n), every 200 rows, (n, n).
// Texts longer than a cell takes are cut and named in `avisos`.
QString EscriboLibroVentas(const QString& ruta, const QVector<QVariantList>& filas, const AvanceStaging& avance = {},
                           QStringList* avisos = nullptr);

// A message of notes: the heading, then one line per note (the first fifteen
// and how many more).
QString TextoAvisos(const QString& encabezado, const QStringList& avisos);

// A new file in the program folder: "LibroVentas_" + date and time + ".xlsx"
// (a number is added when that name is taken).
QString RutaLibroVentas(const QDateTime& momento);

// The whole export: rows, file and desktop. Failures are shown to the user,
// and so are the notes of the rows and the cells (amounts out of range,
// documents without a date, texts cut).
// Returns the file written, or an empty text. `avance`, when given, follows
// the whole work on one scale: (0, 2) while the saved query runs, then the
// rows converted and the rows written, rising to (n + m, n + m) for n rows
// read and m written (m = n but for rows of another kind).
QString ExportoLibroVentasXls(const QDate& desde, const QDate& hasta, const AvanceStaging& avance = {});
