#pragma once
// The assignment of a pending prior payment: the proposal over the client's
// open invoices, oldest first, and its booking in one transaction.
#include "receivables/LibroCuentas.h"

#include <QDate>
#include <array>
#include <cstdint>

// Columns of the assignment grid.
namespace ColAsig {
enum : int {
    Código = 0,
    Fecha = 6,
    Factura = 7,
    Monto = 8,
    Abonado = 9,
    Deuda = 10,
    Aporte = 11,  // "Aporte Abono Previo"
    Saldo = 12,   // "Saldo Final Factura"
};
constexpr int kColumnas = 13;
}  // namespace ColAsig

const QStringList& TítulosAsignación();
const QVector<int>& AnchosAsignación();

// One row of the proposal: the document's key and amounts, its cells as
// shown (made from those values), and the kind of its document ("F" or "D").
// The booking reads the values, never the cells.
struct FilaAsignación {
    std::array<QString, ColAsig::kColumnas> celdas;
    QString clase = QStringLiteral("F");
    qint64 código = 0;
    QString nombre;  // the document as the ledger names it (empty: by its code)
    Dinero monto;    // the document's amount
    Dinero abonado;  // paid on it so far
    Dinero aporte;   // the share of the prior payment
    Dinero saldo;    // what it owes after the share
    TablaVentas::FilaCobro leído;  // the document's row as the ledger read it
};

struct PropuestaAsignación {
    QVector<FilaAsignación> filas;
    Centavos resta = 0;  // what the documents do not take
    // True when at least one document takes a part of the prior payment.
    bool AlgoAsignado() const;
};

// The proposal for the prior payment of ledger row `fila`: one row per open
// invoice of the ledger in ledger order, each taking the smaller of what it
// owes and what is left. A document that owes nothing takes nothing.
PropuestaAsignación MontoAsignación(const LibroCuentas& libro, int fila);

// What the ledger hands the assignment dialog.
struct DatosAsignación {
    std::int32_t ElCliente = 0;
    std::int32_t ElAbonoPrevio = 0;
    Dinero MontoResta;
    QString LaDescripción;
    Dinero MontoAbonoPrevio;  // the prior payment's amount as the ledger showed it
};

// Books the proposal in one transaction on the main file: a payment line per
// row that takes something (in AbonosVenta or AbonoNotaDébitoVenta by its
// kind), the documents left owing nothing marked paid, the prior payment
// marked assigned, and the rest as a new pending prior payment. Returns the
// `AbonoPrincipal` of the payment lines; with no payment line to write nothing is written and
// 0 is returned. The rest keeps the prior payment's stored date. Refused
// with CuentaCambiada naming the record (nothing written) when the files no
// longer hold what the proposal rests on: the prior payment no longer
// pending (assigned elsewhere), its amount or client changed, a document that takes a share gone,
// annulled or paid off, or with payments other than the proposal's
// "Abonado" (so it would owe less than its share); and with
// Comparacion::RegistroModificado naming the document and what changed when
// its client, number, control number or date differ from `leído` (nothing
// written). A document is marked paid
// when its share covers its amount less its stored payments. Throws ErrorBD
// (nothing written).
qint64 AsignoAbonoPrevio(const DatosAsignación& datos, const QVector<FilaAsignación>& filas, std::int32_t usuario,
                         const QDate& hoy);
// After such a refusal: the documents' rows as stored now become the
// proposal's copies, so that the next booking writes over them knowingly.
// Throws ErrorBD.
void TomoDocumentosGuardados(QVector<FilaAsignación>& filas);
