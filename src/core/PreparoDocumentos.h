#pragma once
// Staging of single documents for their report templates: the rows a
// template reads are written into UsosMúltiples, tagged with the template's
// file name, in one transaction. Each routine first removes every row of its
// tag, so a template never shows two documents of the same report.
#include "platform/Numeros.h"

#include <QDate>
#include <QString>
#include <cstdint>

// Tags (the template file names) of the staged rows.
inline const QString kEtiquetaPedido = QStringLiteral("repmodpedidospedido.rpt");
inline const QString kEtiquetaAutorizaciónCarga = QStringLiteral("repmodpedidosautorizacioncarga.rpt");
inline const QString kEtiquetaConsolidado = QStringLiteral("repmodticketromanaconsolidado.rpt");
inline const QString kEtiquetaTicketRomana = QStringLiteral("repmodticketromana.rpt");
inline const QString kEtiquetaAbonoPrevio = QStringLiteral("reprecabonoprevio.rpt");

// Order sheet and load authorization: one row per order line under
// "repmodpedidospedido.rpt". False, after the message "Por favor chequee si
// el Pedido fué Anulado. No podrá imprimirse.", when the order is annulled,
// missing or has no lines. Throws ErrorBD (nothing is changed then).
bool PreparoImpresionPedido(std::int32_t pedido);

// Consolidated weighing ticket: the order rows above under
// "repmodticketromanaconsolidado.rpt", with the first weighing's time and the
// user who weighed each line. Same message when the order cannot be printed.
void PreparoTicketConsolidado(std::int32_t pedido);

// One scale ticket under "repmodticketromana.rpt". False, after "Por favor
// chequee si el ticket fué anulado. No podrá imprimirse.", when the ticket is
// annulled or missing.
bool PreparoTicketRomana(std::int32_t ticket);

// The receipt of a prior payment: the main file's UsosMúltiples is emptied and
// holds this one row. A missing text is staged as the empty text.
void PreparoReciboAbonoPrevio(std::int32_t cuenta, const QString& texto01, const QDate& fecha, Dinero monto,
                              const QString& observación, std::int32_t registro, const QString& texto02,
                              const QString& texto03, const QString& texto04);

// The time of day of a stored moment ("2024-03-05 14:07:09" -> "14:07:09");
// the empty text when there is none. The staged times use this form.
QString HoraDelDía(const QVariant& momento);
