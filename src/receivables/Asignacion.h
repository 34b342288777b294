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
    CodigoRegistro = 0,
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

const QStringList& TitulosAsignacion();
const QVector<int>& AnchosAsignacion();

// One row of the proposal: the document's key and amounts, its cells as
// shown (made from those values), and the kind of its document ("F" or "D").
// The booking reads the values, never the cells.
struct FilaAsignacion {
    std::array<QString, ColAsig::kColumnas> celdas;
    QString clase = QStringLiteral("F");
    qint64 codigo = 0;
    QString nombre;  // the document as the ledger names it (empty: by its code)
    Dinero monto;    // the document's amount
    Dinero abonado;  // paid on it so far
    Dinero aporte;   // the share of the prior payment
    Dinero saldo;    // what it owes after the share
    TablaVentas::FilaCobro leido;  // the document's row as the ledger read it
    // False when, as stored now, it is gone, annulled, paid off or another
    // client's than the prior payment: it takes nothing.
    bool abierto = true;
};

struct PropuestaAsignacion {
    QVector<FilaAsignacion> filas;
    Centavos resta = 0;  // what the documents do not take
    // True when at least one document takes a part of the prior payment.
    bool AlgoAsignado() const;
};

// The proposal for the prior payment of ledger row `fila`: one row per open
// invoice of the ledger in ledger order, each taking the smaller of what it
// owes and what is left. A document that owes nothing takes nothing.
PropuestaAsignacion MontoAsignacion(const LibroCuentas& libro, int fila);

// What the ledger hands the assignment dialog.
struct DatosAsignacion {
    std::int32_t ElCliente = 0;
    std::int32_t ElAbonoPrevio = 0;
    Dinero MontoResta;
    QString LaDescripcion;
    Dinero MontoAbonoPrevio;  // the prior payment's amount as the ledger showed it
    QDate FechaAbonoPrevio;   // its date as shown; invalid: not compared
};

// What the assignment dialog shows and books: the prior payment and the
// proposal over its documents.
struct AsignacionMostrada {
    DatosAsignacion datos;
    QVector<FilaAsignacion> filas;
};

// Books the proposal in one transaction on the main file: a payment line per
// row that takes something (in AbonosVenta or AbonoNotaDébitoVenta by its
// kind), the documents left owing nothing marked paid, the prior payment
// marked assigned, and the rest as a new pending prior payment. Returns the
// `AbonoPrincipal` of the payment lines; with no payment line to write
// nothing is written and 0 is returned. The rest keeps the prior payment's
// stored date. Inside the transaction the prior payment is compared with
// `datos` (TablaAbonoPrevioVenta::ColumnasAsignación) and each document that
// takes a share with its row (its client, number, control number and date,
// its amount and what was paid on it): a change or a deletion is refused
// with Comparacion::RegistroModificado naming the record and every column
// that changed (nothing written). A document annulled meanwhile, or the
// prior payment assigned by a program that takes no lock, is refused with
// CuentaCambiada. Throws ErrorBD (nothing written).
qint64 AsignoAbonoPrevio(const DatosAsignacion& datos, const QVector<FilaAsignacion>& filas, std::int32_t usuario,
                         const QDate& hoy);
// The prior payment and the documents of `mostrada` as stored now, with the
// proposal spread again over them (the same documents, in the same order);
// nothing when the prior payment is gone. Throws ErrorBD.
std::optional<AsignacionMostrada> ReleoAsignacion(const AsignacionMostrada& mostrada);
