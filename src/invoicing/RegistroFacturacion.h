#pragma once
// Registers the windows and operations of this subsystem by name.
//
// Operations run by other subsystems (core/Registro.h), each with one
// QVariantMap argument and a QVariantMap result:
//
// "FacturoPedido" (the order picker, modes 4 and 9): the argument of
//   orders/frmBuscarPedido.h (Funcion, Código). Refuses an order whose stored
//   state no longer takes the document (its weight difference unauthorized,
//   annulled, invoiced...), asks for the control number and payment form (invoice)
//   or the Yes/No question (delivery note), writes the document, and offers
//   to print an invoice. The picker is disabled while it writes.
//   Result: DocumentoCreado (bool); Venta, VentaSecundaria (qint64, the
//   document's rows) when created.
//
// "ReimprimoFactura" (scale monitor, receivables ledger): re-prints one
//   document on the caller window's report-control ring.
//   Argument:
//     ModeloFactura qint64  the document's key: Ventas.ModeloFactura, which
//                           for a delivery note is the Código of its first
//                           row (PedidoCliente.Venta)
//     Código        qint64  instead of ModeloFactura: any Ventas.Código of
//                           the document (its ModeloFactura is looked up)
//     Local         bool    optional: true prints the delivery-note ticket
//                           ("repfactTIKET.rpt"), false the invoice viewer
//                           ("repfactu2visor.rpt"); absent: the document's own series
//   Result: Hecho (bool). Failures are shown ("Disculpe. Ocurrió un error
//   imprimiendo la factura. ..."); the caller disables and enables its window.
void RegistrarFacturacion();
