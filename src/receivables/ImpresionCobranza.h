#pragma once
// What the ledger's prints read before they run: the payment a receipt
// covers and the name of the user who booked it, the prior payment of a
// receipt with its client, and the order behind an invoice's order number.
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// Templates and selections of the ledger's prints. The order sheet and the
// prior-payment receipt are staged under their template's name by the core
// (kEtiquetaPedido, kEtiquetaAbonoPrevio).
namespace PlantillaCobranza {
inline const QString kPlantillaReciboAbono = QStringLiteral("repreciboabonvent.rpt");
inline const QString kPlantillaNotaCrédito = QStringLiteral("repnotacred2.rpt");
inline const QString kPlantillaNotaDébito = QStringLiteral("repnotadebvisor.rpt");

// The selections of the flag prints: the templates show the flagged rows.
inline const QString kSelecciónNotaCrédito = QStringLiteral("{Reporte Nota Crédito.Indicador}=true");
inline const QString kSelecciónNotaDébito = QStringLiteral("{Consulta NotaDébitoVenta.Indicador}=true");
}  // namespace PlantillaCobranza

// The `Nombre` of a user of the main file's directory; empty when missing.
QString NombreUsuario(qint64 usuario);

// The payment a receipt prints: every part, of invoices and of debit notes,
// that shares the clicked part's `AbonoPrincipal`; a part booked alone
// (`AbonoPrincipal` 0) prints by its flag, an invoice part only.
struct ReciboAbono {
    bool porPrincipal = false;  // select by AbonoPrincipal (else flag the invoice part by Código)
    qint64 clave = 0;           // that AbonoPrincipal, or the payment part's Código
    QString usuario;            // name of the user who booked the payment part
    // The receipt template's selection: the payment's parts, or the flagged part.
    QString Selección() const;
};
// For a part of an invoice (`AbonosVenta`) or, with `deNota`, of a debit
// note (`AbonoNotaDébitoVenta`). Nothing when it is not there, or when it is
// a debit-note part booked alone.
std::optional<ReciboAbono> ReciboDeParte(qint64 código, bool deNota);

// The receipt of a prior payment: its row and the client's.
struct ReciboAbonoPrevio {
    std::int32_t código = 0;
    QString nombre;
    QDate fecha;
    double monto = 0;
    QString descripción;
    QString usuario;
    QString rif;
    QString dirección;
};
std::optional<ReciboAbonoPrevio> DatosReciboAbonoPrevio(qint64 código, qint64 cliente);

// The order whose number the invoice's order cell shows ("00000012", or
// "-00000012" for the local series); 0 when there is none or the cell holds
// no number.
std::int32_t PedidoDeNúmero(const QString& textoPedido);
