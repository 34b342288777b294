#pragma once
// What the ledger's prints read before they run: the payment a receipt
// covers and the name of the user who booked it, the prior payment of a
// receipt with its client, and the order behind an invoice's order number.
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// Templates of the ledger's prints.
inline const QString kPlantillaReciboAbono = QStringLiteral("repreciboabonvent.rpt");
inline const QString kPlantillaReciboAbonoPrevio = QStringLiteral("reprecabonoprevio.rpt");
inline const QString kPlantillaNotaCrédito = QStringLiteral("repnotacred2.rpt");
inline const QString kPlantillaNotaDébito = QStringLiteral("repnotadebvisor.rpt");
inline const QString kPlantillaPedido = QStringLiteral("repmodpedidospedido.rpt");

// The selections of the flag prints: the templates show the flagged rows.
inline const QString kSelecciónReciboAbono = QStringLiteral("{Reporte Recibo Abono.Indicador}=true");
inline const QString kSelecciónNotaCrédito = QStringLiteral("{Reporte Nota Crédito.Indicador}=true");
inline const QString kSelecciónNotaDébito = QStringLiteral("{Consulta NotaDébitoVenta.Indicador}=true");

// The `Nombre` of a user of the main file's directory; empty when missing.
QString NombreUsuario(qint64 usuario);

// The payment a receipt prints: the invoice parts that share the clicked
// payment part's `AbonoPrincipal`, or that payment part alone when it has none.
struct ReciboAbono {
    bool porPrincipal = false;  // flag by AbonoPrincipal (else by Código)
    qint64 clave = 0;           // that AbonoPrincipal, or the payment part's Código
    QString usuario;            // name of the user who booked the payment part
};
// For a part of an invoice (`AbonosVenta`). Nothing when it is not there.
std::optional<ReciboAbono> ReciboDeAbono(qint64 código);
// For a part of a debit note (`AbonoNotaDébitoVenta`): the invoice parts of
// the same payment, when the payment has any.
std::optional<ReciboAbono> ReciboDeAbonoNota(qint64 código);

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
