#pragma once
// The debit notes (`NotaDébitoVenta`, main file): the statements that write
// a note a window showed. Each runs on the caller's connection, inside its
// transaction.
#include <QSqlDatabase>
#include <QString>

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta

// ---- A new note on an invoice.
#include "platform/numeros/Numeros.h"

#include <QDate>

namespace TablaNotaDebitoVenta {

struct NotaNueva {
    qint64 venta = 0;      // Ventas.Código of the invoice affected
    QDate fecha;
    QString numero;
    QString control;
    QString observacion;
    Dinero monto;          // taxable increase
    Dinero exento;         // exempt increase
};
// Writes the note, neither printed nor to print; returns its Código.
qint64 Inserto(QSqlDatabase db, const NotaNueva& n);
// The largest Código of the notes; 0 when there is none.
qint64 UltimoCodigo(QSqlDatabase db);

}  // namespace TablaNotaDebitoVenta

// ---- A debit note as the receivables ledger shows it, and its payment.
#include "tables/TablaVentas.h"

namespace TablaNotaDebitoVenta {

// The listed notes as stored now, by code (one keyed statement), each as
// the ledger shows it: its number, control number, date, state and the
// client of the invoice it affects. A note that is not there has no entry.
QHash<qint64, TablaVentas::FilaCobro> LeoCobro(QSqlDatabase db, const QList<qint64>& codigos);
// A note paid off on `día`.
void MarcoCancelada(QSqlDatabase db, qint64 codigo, const QDate& dia);

}  // namespace TablaNotaDebitoVenta

// ---- The print flags of the notes, and a note as the print list shows it
// (its date, number, the invoice it affects with that invoice's client,
// and its annulment).
#include "tables/Comparacion.h"

#include <optional>

namespace TablaNotaDebitoVenta {

struct FilaImpresion {
    qint64 codigo = 0;
    qint64 venta = 0;    // Ventas.Código of the invoice affected (0 when NULL)
    QDate fecha;         // invalid when the stored text is no date
    QString numero;      // as stored
    qint64 factura = 0;  // the affected invoice's number
    qint64 cliente = 0;  // the affected invoice's client
    bool anulada = false;
};
// Nothing when there is no such note.
std::optional<FilaImpresion> LeoImpresion(QSqlDatabase db, qint64 codigo);
// "La nota de débito 9", as refusals name it.
Comparacion::Registro RegistroDe(const FilaImpresion& f);
// A note's number as its print's title shows it: its digits in eight places
// at least; a number stored with other characters, as it is stored.
QString NumeroImpreso(const QString& guardado);
const QVector<Comparacion::Columna<FilaImpresion>>& ColumnasImpresion();
// Re-reads the note inside the caller's transaction and refuses
// (Comparacion::RegistroModificado, nothing written) when it is gone or
// differs from `leída` on ColumnasImpresión.
void ComprueboImpresion(QSqlDatabase db, const FilaImpresion& leida);

// Every note's flag cleared; the flag of note `código` set.
void LimpioIndicador(QSqlDatabase db);
void MarcoIndicador(QSqlDatabase db, qint64 codigo);

}  // namespace TablaNotaDebitoVenta

// ---- The check of a control number another document holds, and the
// invoicing windows' list of a period.
#include <QString>

namespace TablaNotaDebitoVenta {

// The first live note holding control number `control`, as "la nota de
// débito 11" (its key when it has no number); empty when there is none.
QString NotaConControl(QSqlDatabase db, qint64 control);

// The live notes dated on the days from `desde` to `hasta` (CondicionDias),
// newest first, with their list text `VistaEspecial` ("31/12/2016: Nº 11
// afectando a: ..."); its values added to `valores`.
QString ConsultaPeriodo(const QDate& desde, const QDate& hasta, QVariantList& valores);

}  // namespace TablaNotaDebitoVenta
