#pragma once
// The sales ledger of a period in a spreadsheet workbook: the general-series
// invoices, credit notes and debit notes of the saved query
// "Parte LibroVenta Todo KALDREMO", one document per row under sixteen
// heads, with the tax split and the VAT retentions. The workbook is written
// to a new file in the program folder and opened with the desktop's
// spreadsheet program; saving it elsewhere is left to the user.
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
// value for an empty cell, numbers for amounts. Throws ErrorBD.
QVector<QVariantList> FilasLibroVentas(const QDate& desde, const QDate& hasta);

// Writes the heads and the rows into a new workbook at `ruta`; returns an
// empty text or what failed.
QString EscriboLibroVentas(const QString& ruta, const QVector<QVariantList>& filas);

// A new file in the program folder: "LibroVentas_" + date and time + ".xlsx"
// (a number is added when that name is taken).
QString RutaLibroVentas(const QDateTime& momento);

// The whole export: rows, file and desktop. Failures are shown to the user.
// Returns the file written, or an empty text.
QString ExportoLibroVentasXls(const QDate& desde, const QDate& hasta);
