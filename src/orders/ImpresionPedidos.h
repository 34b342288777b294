#pragma once
// The order documents that both the order picker and the order-printing
// window print through their report-control ring: the load authorization and
// the consolidated weighing ticket of an order, each staged and previewed.
#include <QString>
#include <cstdint>

class AnilloReportes;

// The load authorization of order `código`, titled with `número`, the order
// number as the list shows it (the clerk's number, not the internal key);
// the template reads the rows staged for the order sheet.
void ImprimoAutorizacionCarga(AnilloReportes& anillo, std::int32_t codigo, const QString& numero);
// The consolidated weighing ticket of order `código`, titled with `número`,
// the order number as the list shows it.
void ImprimoConsolidadoPedido(AnilloReportes& anillo, std::int32_t codigo, const QString& numero);

// The selection of the staged rows of one document: `código` as it goes into
// the formula, `etiqueta` the template whose staging rows are read.
QString FormulaDocumento(const QString& codigo, const QString& etiqueta);
