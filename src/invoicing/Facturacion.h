#pragma once
// The sales document of a weighed order, without widgets: an invoice of the
// general series or a delivery note of the local series, written in one
// transaction over the main and the module file (counters, one or two
// `Ventas` rows with their lines, the order's invoice links).
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <cstdint>

// The refusal of an order whose weight difference still needs a supervisor.
inline const QString kPedidoNoAutorizado = QStringLiteral(
    "Disculpe. Este pedido aun no se encuentra autorizado para esta operación. Por favor chequee la impresión del Ticket "
    "Consolidado.");
// The failure of the document's transaction (a line break and the description follow).
inline const QString kFallaFacturacion = QStringLiteral("No se pudo realizar la operación. Por favor verifique:");

// The order to invoice: the key the picker keeps beside its row and the
// series its mode lists. Everything else (date, number, client, state flags,
// weight difference) is read from the stored order when the document is written.
struct PedidoAFacturar {
    qint64 codigo = 0;         // PedidoCliente.Código
    bool notaEntrega = false;  // the local series (delivery note); else an invoice
};

// What the stored order allows now.
struct EstadoPedidoAFacturar {
    QString numero;          // the order's number as listed ("00000012", "-00000012"); empty when not found
    QString rechazo;         // why it cannot take the document now, naming the order; empty when it can
    bool bloqueado = false;  // its stored weight difference still needs a supervisor (rechazo = kPedidoNoAutorizado)
};

// What the user gave for an invoice (the data dialog); unused for a delivery note.
struct DatosFacturacion {
    qint64 control = 0;           // the control number confirmed
    qint64 controlPropuesto = -1; // the proposal the dialog showed (counter + 1 when it opened)
    qint64 formaPago = 1;         // Formas_Pago.Código
    bool controlRepetido = false; // the user accepted a control number another document holds
};

struct ResultadoFacturacion {
    bool bloqueado = false;  // the stored order carries an unauthorized weight difference: nothing written
    qint64 primera = 0;      // Código of the first row (the document's ModeloFactura)
    qint64 segunda = 0;      // Código of the second row, 0 when there is none
    qint64 factura = 0;      // the document number
    qint64 control = 0;      // the control number used
};

// An order number beginning with "-" is of the local series: a delivery note.
bool EsNotaEntrega(const QString& numeroPedido);

// Control numbers of the general series: the document other than the
// document of row `excepto` (0: none) that already holds `control`
// ("la factura 00000120", "la nota de débito 0045"); empty when none.
// Annulled documents and delivery notes do not count.
QString DocumentoConControl(QSqlDatabase db, qint64 control, qint64 excepto = 0);
// The question before saving a control number that `documento` holds.
QString PreguntaControlUsado(qint64 control, const QString& documento);
// The refusal when the number was taken after the question was answered.
QString AvisoControlUsado(qint64 control, const QString& documento);

// The live (not annulled) document already written in the main file for the
// order ("la factura 00000120", "la nota de entrega 00000045"); empty when
// none. `db` is the joint connection.
QString DocumentoDelPedido(QSqlDatabase db, qint64 pedido, qint64 numero, bool local);

// The stored order as the document would find it now, read before the
// questions are asked (CreoDocumento reads it again inside its transaction).
EstadoPedidoAFacturar RevisoPedidoAFacturar(const PedidoAFacturar& pedido);

// Writes the document of the order. The order is read again inside the
// transaction: one that is missing, annulled, already invoiced, not weighed
// or of the other series, or that already has a live document in the main
// file, is refused (ErrorBD naming the order, nothing written); one whose
// stored weight difference needs authorization comes back `bloqueado`.
// The order's client, the client's seller, each line's product and the
// payment form are read inside the transaction too: when any is no longer
// stored, ErrorBD names each one gone and nothing is written (no number of
// the series is taken).
// `ORD_COMP` and `CampoTextoAdic01` take the stored date and number.
// The document takes the next free number of its series; an invoice takes
// the control number confirmed, as shown (a control number another
// document holds is refused unless `controlRepetido`), a delivery note the
// next free control number of its series. Throws ErrorBD after the
// rollback on any failure.
ResultadoFacturacion CreoDocumento(const PedidoAFacturar& pedido, const DatosFacturacion& datos);

// ---- The data dialog's proposals.

// The next general control number: `NúmeroGeneralFacturaControl` + 1.
qint64 PropuestaControlFactura();

struct FormaDePago {
    qint64 codigo = 0;
    QString nombre;
};
// The payment forms in name order.
QVector<FormaDePago> FormasPago();

// What the data dialog shows, read in one state of the main file.
struct PropuestasFacturacion {
    qint64 control = 0;           // PropuestaControlFactura
    QVector<FormaDePago> formas;  // FormasPago
};
PropuestasFacturacion LeoPropuestasFacturacion();
