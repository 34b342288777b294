#pragma once
#include "platform/sqlite/IdentificadorSQL.h"
// Selection formulas of the report templates ("{UsosMúltiples.Código}= 12 and
// {UsosMúltiples.EncabezadoTexto11}='repmodpedidospedido.rpt'") turned into a
// WHERE clause over one source table, with every value bound, never spliced.
//
// Grammar: comparisons "operand op operand" with = <> < > <= >=, joined by
// and, or, not and parentheses; a field alone tests its flag. Operands:
//   {Tabla.Campo}   a column of the source table (checked against its columns)
//   {?Nombre}       a value the program passes beside the formula
//   'texto' "texto" text literal (a doubled quote stands for itself)
//   12  -3  12.5    number literal
//   true  false     Yes/No literal
//   Date(2016,12,31)  #2016-12-31#  #31/12/2016#   date literal
// Keywords are case-blind.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <stdexcept>

struct CondicionSQL {
    QString sql;            // empty when the formula selects every row
    QVariantList valores;   // bound in order of the "?" in sql
};

// A formula that cannot be read: the description says what and where.
class ErrorFormula : public std::runtime_error {
public:
    explicit ErrorFormula(const QString& descripcion)
        : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion) {}
    const QString& Descripcion() const { return descripcion_; }

private:
    QString descripcion_;
};

// Translates a formula over the table `tabla` whose columns are `columnas`.
// `parámetros` gives the values of {?Nombre}. Throws ErrorFórmula.
CondicionSQL TraduzcoFormula(const QString& formula, const QString& tabla, const QStringList& columnas,
                             const QVariantMap& parametros = {});

