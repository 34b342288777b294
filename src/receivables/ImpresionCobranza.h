#pragma once
// What the ledger's prints read before they run: the payment a receipt
// covers and the name of the user who booked it, the prior payment of a
// receipt with its client, and the order behind an invoice's order number.
#include "platform/numeros/Numeros.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

// Templates and selections of the ledger's prints. The order sheet and the
// prior-payment receipt are staged under their template's name by the core
// (kEtiquetaPedido, kEtiquetaAbonoPrevio).
namespace PlantillaCobranza {
inline const QString kPlantillaReciboAbono = QStringLiteral("repreciboabonvent.rpt");
inline const QString kPlantillaNotaCredito = QStringLiteral("repnotacred2.rpt");
inline const QString kPlantillaNotaDebito = QStringLiteral("repnotadebvisor.rpt");

// The selections of the notes' prints: the note by its key, bound as {?Código}.
inline const QString kSeleccionNotaCredito = QStringLiteral("{Reporte Nota Crédito.Código}={?Código}");
inline const QString kSeleccionNotaDebito = QStringLiteral("{Consulta NotaDébitoVenta.Código}={?Código}");
}  // namespace PlantillaCobranza

// The `Nombre` of a user of the main file's directory; empty when missing.
QString NombreUsuario(qint64 usuario);

// A line of a payment: on an invoice (`AbonosVenta`) or on a debit note
// (`AbonoNotaDébitoVenta`), by its `Código` in that table.
struct PartePago {
    bool deNota = false;
    qint64 codigo = 0;
    bool operator==(const PartePago&) const = default;
};

// The lines of the payment a line belongs to, invoice lines first, each kind
// by code: the lines of either table that share its `AbonoPrincipal`, its
// client (the one of the document paid) and its day, as every posting writes
// them. Files of earlier versions numbered the two tables apart, so an
// invoice payment and a debit-note payment of another client, or of another
// day, may share a number: they stay two payments. A line whose
// `AbonoPrincipal` is 0 or empty was booked alone. Empty when the line is not
// there.
QVector<PartePago> PartesDelPago(qint64 codigo, bool deNota);

// The payment a receipt prints: its lines, named by kind and code in the
// receipt's view.
struct ReciboAbono {
    qint64 principal = 0;       // the payment number (AbonoPrincipal); 0 for a line booked alone
    QVector<PartePago> partes;  // PartesDelPago
    QString usuario;            // name of the user who booked the clicked line
    // The receipt template's selection: exactly these lines.
    QString Seleccion() const;
};
// For a line of an invoice or, with `deNota`, of a debit note. Nothing when
// it is not there. Throws ErrorBD when the receipt's view does not show every
// line (a receipt is never printed without its lines).
std::optional<ReciboAbono> ReciboDeParte(qint64 codigo, bool deNota);

// The receipt of a prior payment: its row and the client's.
struct ReciboAbonoPrevio {
    std::int32_t codigo = 0;
    QString nombre;
    QDate fecha;
    Dinero monto;
    QString descripcion;
    QString usuario;
    QString rif;
    QString direccion;
};
std::optional<ReciboAbonoPrevio> DatosReciboAbonoPrevio(qint64 codigo, qint64 cliente);

// The order whose number the invoice's order cell shows ("00000012", or
// "-00000012" for the local series); 0 when there is none or the cell holds
// no number.
std::int32_t PedidoDeNumero(const QString& textoPedido);
