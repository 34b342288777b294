#pragma once
// The payment lines (main file): those of invoices (`AbonosVenta`) and those
// of debit notes (`AbonoNotaDébitoVenta`). Both tables have one shape and
// share one series of payment numbers (`AbonoPrincipal`), so one file holds
// their statements. Each runs on the caller's connection (the tables are
// named in `main`), inside the caller's transaction.
#include "platform/numeros/Numeros.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace TablaAbonosVenta {

// A new payment line: of an invoice, or with `deNota` of a debit note.
struct Nueva {
    bool deNota = false;
    qint64 documento = 0;   // Venta, or Nota
    QDate fecha;
    Centavos monto = 0;
    QString cheque;
    QString banco;
    QVariant externo;       // CódigoExterno; null: none
    int medio = 0;          // TipoMecanismo
    qint64 principal = 0;   // AbonoPrincipal
    qint64 usuario = 0;
    QVariant descrip;       // Descrip; null: none
};
// Returns its Código.
qint64 Inserto(QSqlDatabase db, const Nueva& n);
// The payment number of a line written before its number was known.
void FijoPrincipal(QSqlDatabase db, bool deNota, qint64 codigo, qint64 principal);

// The number of a new payment: the `Código` of its first line when no line
// of either table carries that number yet, else one above the highest
// payment number of both. Called inside the transaction that writes the
// payment, after its first line.
qint64 NumeroPago(QSqlDatabase db, qint64 primeraLinea);

// A stored line of a listed document, as the balance re-check reads it.
struct LineaGuardada {
    qint64 documento = 0;
    Dinero monto;  // rounded once to the cent; 0 when the stored amount is not one
    QString cheque;
};
// The lines of the listed invoices (or, with `deNota`, debit notes), one
// keyed statement for the whole list.
QVector<LineaGuardada> LeoLineas(QSqlDatabase db, bool deNota, const QList<qint64>& documentos);

// A line as its card shows it: its date, reference, bank, the number of its
// document and its amount, as stored.
struct Ficha {
    QString fecha;
    QString cheque;                // NULL reads as empty
    QString banco;                 // NULL reads as empty
    std::optional<QString> numero; // the invoice's Factura, or the note's Número, as text; nothing when NULL
    Dinero monto;                  // rounded once to the cent; 0 when the stored amount is not one
};
// Nothing when there is no such line.
std::optional<Ficha> LeoFicha(QSqlDatabase db, bool deNota, qint64 codigo);
// The line's remark (`Descrip`); nothing when there is no such line.
std::optional<QVariant> LeoDescrip(QSqlDatabase db, bool deNota, qint64 codigo);

// Who booked a line and its payment number (0 when empty: booked alone);
// nothing when there is no such line.
struct Pago {
    qint64 usuario = 0;
    qint64 principal = 0;
};
std::optional<Pago> LeoPago(QSqlDatabase db, bool deNota, qint64 codigo);
// The lines of the payment the line belongs to, invoice lines first, each
// kind by code, as (of a debit note, code): the lines of either table that
// share its payment number, its client (the one of the document paid) and
// its day.
QVector<QPair<bool, qint64>> LineasDelPago(QSqlDatabase db, bool deNota, qint64 codigo);

}  // namespace TablaAbonosVenta

// ---- The print flags of the payments, through [Consulta AbonosVenta
// Edición] as the templates' view does: every flag cleared; the flags of
// the lines of one payment over several documents (by AbonoPrincipal) or
// of one line (by Código) set.
namespace TablaAbonosVenta {

void LimpioIndicadorVista(QSqlDatabase db);
void MarcoIndicadorPrincipalVista(QSqlDatabase db, qint64 principal);
void MarcoIndicadorVista(QSqlDatabase db, qint64 codigo);

}  // namespace TablaAbonosVenta

// ---- Reads of the receivables ledger and of the payment receipt.
#include <QVariantList>
#include <functional>

namespace TablaAbonosVenta {

// How many rows the receipt view `vista` gives for the condition `condición`
// (SQL text over the view's columns, made by the selection formula's
// translation) with its values bound.
int CuentoFilasRecibo(QSqlDatabase db, const QString& vista, const QString& condicion, const QVariantList& valores);

// A payment line as the ledger lists it under its document.
struct LineaLibro {
    qint64 codigo = 0;
    qint64 documento = 0;                  // Venta, or Nota
    QDate fecha;                           // invalid when the stored value is no date
    std::optional<QString> fechaGuardada;  // the stored text, for the clerk; nothing when Null
    QString cheque;
    QString banco;
    int medio = 0;                         // TipoMecanismo
    QVariant medioGuardado;                // TipoMecanismo as stored
    QString descrip;
    std::optional<Dinero> monto;           // nothing when the stored amount is not a number
    std::optional<qint64> externo;         // CódigoExterno; nothing when Null
};
// The payment lines of the listed debit notes (`notas`) or invoices, by
// document, each document's by date and code; a date is one as
// ValoresGuardadosVentas::EsFecha (the date rule every report shares) judges it.
QVector<LineaLibro> LineasDeDocumentos(QSqlDatabase db, bool notas, const QList<qint64>& documentos);

}  // namespace TablaAbonosVenta
