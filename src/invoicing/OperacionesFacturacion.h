#pragma once
// The operations other subsystems run by name (RegistroFacturacion.cpp):
// the invoice of the order picker's row and the re-print of an invoice.
#include <QVariantMap>

class AnilloReportes;
class QWidget;

// The report-control ring of a window for the prints of this subsystem: the
// order picker's own ring, else one kept on the window (created at first
// use, removed with it). The window must not be null.
AnilloReportes& AnilloDe(QWidget* ventana);

// Invoice (mode 4) or delivery note (mode 9) of the order of the picker's
// row; `argumentos` as the picker passes it (Funcion, Código). The stored
// order decides: one blocked by its weight difference, annulled, invoiced
// or otherwise changed is refused naming it before anything is asked, and
// again inside the document's transaction. Asks its questions, disables the
// picker while it writes and enables it again. Result: DocumentoCreado (bool).
QVariantMap FacturoPedido(QWidget* picker, const QVariantMap& argumentos);

// Re-print of an invoice from the scale monitor or the receivables ledger:
// the viewer template for a general invoice, the ticket for a delivery note.
// Result: Hecho (bool).
QVariantMap ReimprimoFactura(QWidget* llamador, const QVariantMap& argumentos);
