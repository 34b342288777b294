#pragma once
// Booking of the entries of the "+" button: a payment, retention or credit
// note spread over the selected documents of the ledger, and a prior
// payment received without documents. Each writes its records in one
// transaction on the main file and then changes the ledger in place.
#include "receivables/AbonoEnCurso.h"
#include "receivables/LibroCuentas.h"
#include "tables/TablaVentas.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <cstdint>
#include <optional>

struct ResultadoAbono {
    qint64 principal = 0;    // the payment number (AbonoPrincipal) of its lines (0: no line)
    qint64 notaCredito = 0;  // the credit note written (type 5)
    qint64 abonoPrevio = 0;  // the prior payment holding a surplus (0: none)
    int partes = 0;          // payment lines written
};

// The refusal of an amount that is negative, zero or above the largest amount.
inline const QString kMontoAbonoInvalido = QStringLiteral("El monto del abono no es válido.");

// Spreads the entry over the selected open documents in ledger order, each
// receiving at most what it still owes; what is left above 0.01 becomes a
// pending prior payment. The credit note and its counter step (type 5), the
// IVA marks (type 2), the ISLR voucher (type 3), the payment lines, the documents
// they pay off and the surplus are one transaction. Afterwards each new line
// shows under its document, a paid-off document shows paid, the selection of
// the documents that got a line is cleared, and the balance is recomputed.
// Each selected document is read again inside the transaction and compared
// with the ledger's copy (DocumentoCobrado, ColumnasAbono): one gone is
// refused as deleted and one that differs naming it and what changed
// (Comparacion::RegistroModificado, nothing written); one annulled or paid
// off is refused naming it (CuentaCambiada, nothing written).
// Throws ErrorBD: nothing is written and the ledger is unchanged.
ResultadoAbono GuardoAbono(LibroCuentas& libro, const AbonoEnCurso& abono, std::int32_t tipo, std::int32_t cliente,
                           std::int32_t usuario, const QDate& hoy);

// Records a pending prior payment of the client and appends its row at the
// end of the ledger (the balance is not recomputed). Returns its `Código`.
// Throws ErrorBD: nothing is written and the ledger is unchanged.
qint64 GuardoAbonoPrevio(LibroCuentas& libro, const AbonoEnCurso& abono, std::int32_t cliente, std::int32_t usuario,
                         const QDate& hoy);

// Documents of one kind (invoices, or debit notes with `factura` false) as
// stored now, read inside the caller's transaction in one keyed statement
// each: their rows, those still open (present, not annulled, not paid off)
// and the payment lines stored against each, each line rounded to the cent
// and added.
struct DocumentosGuardados {
    QHash<qint64, TablaVentas::FilaCobro> filas;
    QSet<qint64> abiertos;
    QHash<qint64, Centavos> abonado;
    // The retentions (RetenciónParte bits) of each stored line that stands for one.
    QHash<qint64, QVector<int>> retenciones;
    // The invoices' totals (of invoices only).
    QHash<qint64, TablaVentas::TotalFactura> totales;
};
DocumentosGuardados LeoDocumentos(QSqlDatabase db, bool factura, const QList<qint64>& codigos);

// A selected document as the payment dialog shows it and the posting rests
// on: its row, its amounts (an invoice's from its lines; nothing where they
// were not read), what its payment lines add up to and the retentions they
// stand for.
struct DocumentoCobrado {
    TablaVentas::FilaCobro fila;
    std::optional<Dinero> monto;     // what it owes in all
    std::optional<Dinero> base;      // taxable base
    std::optional<Dinero> impuesto;
    std::optional<Dinero> exento;
    Dinero abonado;
    int retencionesIVA = 0;
    int retencionesISLR = 0;
    int retencionesMunicipales = 0;
};
// Its columns: those of the ledger's row (TablaVentas::ColumnasCobro), its
// amounts (compared where both sides have them), what was paid on it and its
// retentions of each kind, with their values now.
const QVector<Comparacion::Columna<DocumentoCobrado>>& ColumnasAbono();
// The document of ledger row `fila` as the ledger holds it.
DocumentoCobrado DocumentoDelLibro(const LibroCuentas& libro, int fila);
// The document `documento` of `d` as stored now (it is in `d.filas`).
DocumentoCobrado DocumentoGuardado(const DocumentosGuardados& d, qint64 documento);

// The descriptions these bookings store.
QString DescripcionAbonoPrevio(qint64 codigo, const QString& numero, const QString& banco, const QString& nota);
QString DescripcionSobrante(std::int32_t tipo, qint64 principal, const QString& numero, const QString& banco, const QString& nota);
