#pragma once
// The statements on the invoices' table (`Ventas`, main file) that several
// rules share. Each runs on the caller's connection (the main file's own or
// the joint one: the table is named in `main`), inside the caller's
// transaction when it has one. A document is the one or two rows that share
// its ModeloFactura.
#include "tables/Numeracion.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace TablaVentas {

// What the writes re-read of one row.
struct Estado {
    qint64 modelo = 0;  // ModeloFactura (0 when NULL)
    bool anulada = false;
    bool local = false;  // a delivery note of the local series
    bool plantillaAuxiliar = false;
};
// Nothing when there is no such row.
std::optional<Estado> LeoEstado(QSqlDatabase db, qint64 codigo);

// The rows of a document, in code order.
QVector<qint64> FilasDocumento(QSqlDatabase db, qint64 modelo);
// The first row of document `modelo` other than the row `modelo` itself
// (the second row of a split invoice); 0 when it has none.
qint64 OtraFilaDocumento(QSqlDatabase db, qint64 modelo);
// Makes row `código` a row of document `modelo`.
void AsignoModelo(QSqlDatabase db, qint64 codigo, qint64 modelo);

// The print flags: the rows of one document flagged, every flag cleared
// (on the table, or through [Consulta Ventas Edición] as the templates'
// view does), and cleared marking the flagged rows printed.
void MarcoIndicador(QSqlDatabase db, qint64 modelo);
void LimpioIndicador(QSqlDatabase db);
void LimpioIndicadorVista(QSqlDatabase db);
void LimpioIndicadorMarcoImpresas(QSqlDatabase db);

// An invoice paid off on `día`.
void MarcoCancelada(QSqlDatabase db, qint64 codigo, const QDate& dia);

// The numbered series of the invoices (general) or delivery notes (local):
// the document number, or with `control` the control number.
Numeracion::Serie Serie(bool local, bool control);

}  // namespace TablaVentas

// ---- A document's number, control number and date, as the control-number
// windows show them and write them back.
#include <QStringList>

namespace TablaVentas {

struct FilaControl {
    qint64 codigo = 0;
    qint64 modelo = 0;   // ModeloFactura (0 when NULL)
    QDate fecha;
    qint64 factura = 0;
    qint64 control = 0;
    qint64 cliente = -1;  // -1: the window did not show it
    bool anulada = false;
    bool local = false;
    bool serieMostrada = true;  // false: the window did not show the series
    // The number, control number and date as stored, where the reader (or
    // the list) kept them: two rows that both keep one compare it exactly
    // (12 and 12,5 differ, so do 12 and '12'); nothing: compared as read above.
    std::optional<QVariant> facturaGuardada;
    std::optional<QVariant> controlGuardado;
    std::optional<QVariant> fechaGuardada;
};
// Nothing when there is no such row.
std::optional<FilaControl> LeoControl(QSqlDatabase db, qint64 codigo);
// Writes what `nueva` changes of the row as stored now (`ahora`): its date
// and number on the row, its control number on every row of its document
// (the row alone when it has no document key). A number whose stored value
// both rows keep is written only when those differ: a caller that sets a
// number sets its stored value too.
void EscriboControl(QSqlDatabase db, const FilaControl& ahora, const FilaControl& nueva);

}  // namespace TablaVentas

// ---- The compare-and-set of a document row that a list showed (its
// number, control number, date, client, series and annulment), and the
// writes that depend on it: the replicator's swap of numbers, the print
// flags and the mark of a printed document.
#include "tables/Comparacion.h"

#include <QVariant>

namespace TablaVentas {

// "La factura 00000120", "La nota de entrega 00000015", as refusals name it.
Comparacion::Registro RegistroDe(const FilaControl& f);
// The columns a document list shows: number, control number, date, client
// (when the list read it: cliente >= 0), series (when it showed it) and
// annulment.
const QVector<Comparacion::Columna<FilaControl>>& ColumnasLista();
// Re-reads the row inside the caller's transaction and refuses
// (Comparacion::RegistroModificado naming the document as `leída` has it,
// nothing written) when it is gone or differs from `leída` on
// ColumnasLista; returns the row as stored now.
FilaControl ComprueboLista(QSqlDatabase db, const FilaControl& leida);

// The row given a number, a control number and its annulment (the swap of
// a replicated document with its copy).
void FijoNumeros(QSqlDatabase db, qint64 codigo, qint64 factura, qint64 control, bool anulada);
// The print flag of one row, through [Consulta Ventas Edición].
void MarcoIndicadorFilaVista(QSqlDatabase db, qint64 codigo, bool marca);
// After the print of document `modelo`: its rows marked printed and their
// flags cleared, also when another station cleared them meanwhile; the
// flags of other documents (another station's print) are left as they are.
void MarcoImpresoDocumento(QSqlDatabase db, qint64 modelo);
// The flags of document `modelo` alone cleared.
void LimpioIndicadorDocumento(QSqlDatabase db, qint64 modelo);

}  // namespace TablaVentas

// ---- The copy of a document (the invoice replicator).
namespace TablaVentas {

// The live (not annulled) rows of document `modelo`, in code order.
QVector<FilaControl> FilasVivasDocumento(QSqlDatabase db, qint64 modelo);

// A copy of the stored row `origen` dated `fecha` under `factura` and
// `control`, neither paid, annulled, printed nor to print, with the rest of
// its fields as the source has them (its document key excepted), copied by
// the statement itself. Returns its Código.
struct Copia {
    QDate fecha;
    qint64 factura = 0;
    qint64 control = 0;
    bool local = false;
};
qint64 InsertoCopia(QSqlDatabase db, qint64 origen, const Copia& c);

}  // namespace TablaVentas

// ---- A document as the receivables ledger shows it, and the writes of the
// payments on it. A debit note gives the same row (its number, control,
// date, state and the client of the invoice it affects: TablaNotaDebitoVenta).
#include "tables/Comparacion.h"

#include <QHash>
#include <QList>

namespace TablaVentas {

struct FilaCobro {
    qint64 codigo = 0;
    qint64 cliente = 0;
    QString numero;    // Factura (a debit note's Número), as stored
    QString control;
    QDate fecha;       // invalid when the stored text is no date
    bool anulada = false;
    bool cancelada = false;
};
// The columns the ledger shows of a document that a payment depends on,
// beside its state (the posting refuses an annulled or paid-off document
// with its own message): client, number, control number and date.
const QVector<Comparacion::Columna<FilaCobro>>& ColumnasCobro();
// The listed invoices as stored now, by code (one keyed statement); an
// invoice that is not there has no entry.
QHash<qint64, FilaCobro> LeoCobro(QSqlDatabase db, const QList<qint64>& codigos);

// The IVA retention of an invoice: its rate, the voucher's dates and number.
void RegistroRetencionIVA(QSqlDatabase db, qint64 codigo, int porcentaje, const QDate& fechaComprobante, const QDate& fechaLibro,
                          const QString& comprobante);

// An invoice's remark (`Observación`); nothing when there is no such invoice.
std::optional<QVariant> LeoObservacion(QSqlDatabase db, qint64 codigo);

}  // namespace TablaVentas

// ---- Invoicing a weighed order, the invoice print window's lists and the
// check of a control number another document holds. Each on the caller's
// connection (the main file's own or the joint one).
#include <QString>
#include <utility>

namespace TablaVentas {

// The first live invoice of the general series holding control number
// `control`, other than the row `excepto` and the rows of its document, as
// "la factura 00000120"; empty when there is none.
QString FacturaConControl(QSqlDatabase db, qint64 control, qint64 excepto);

// The first live document written for order `pedido` under the order's
// number `númeroPedido` (CampoTextoAdic01), main file; nothing when none.
struct DocumentoPedido {
    qint64 factura = 0;
    bool local = false;
};
std::optional<DocumentoPedido> DocumentoDePedido(QSqlDatabase db, qint64 pedido, const QString& numeroPedido);

// A new row of an invoiced order: not paid, annulled, printed nor to print,
// in the special currency's kind 2, with no discounts.
struct FilaPedido {
    QVariant cliente;
    QString fecha;          // the day it is written, stored text
    QString fechaPedido;    // ORD_COMP: the order's day as the lists show it
    qint64 factura = 0;
    qint64 control = 0;
    QString numeroPedido;   // CampoTextoAdic01
    QVariant vendedor;
    QVariant formaPago;
    qint64 pedido = 0;      // CódigoSincronización
    QString hora;
    QString elaboracion;    // FechaElaboración
    QVariant usuario;
    bool local = false;
    QVariant modelo;        // ModeloFactura: Null for the first row
};
// Returns its Código.
qint64 InsertoFilaPedido(QSqlDatabase db, const FilaPedido& f);
// The row's tax rate (Alícuota).
void FijoAlicuota(QSqlDatabase db, qint64 codigo, qint64 alicuota);

// One live row of the print window's list ("Consulta VentasAct").
struct FilaLista {
    qint64 codigo = 0;
    QDate fecha;
    QVariant fechaGuardada;   // Fecha as stored (a time it holds too)
    QVariant factura;
    QVariant control;
    QString nombreCliente;
    QVariant pedido;          // CampoTextoAdic01, Null when none
    qint64 cliente = 0;
    bool plantillaAuxiliar = false;
    bool local = false;       // a delivery note of the local series
};
// The live rows dated on the days from `desde` to `hasta` (CondicionDias:
// any shape a date is stored in), of the series `local` (every series when
// nothing) and of client `cliente` (every client when 0), newest day first,
// then as stored: the latest date text, the highest number, then code.
// Two statements (whether the period has days in other shapes, then the
// rows): the caller reads them in one read transaction. `otrasFormas`, when
// the caller already read it in that transaction (LeoSinFecha), answers the
// first: whether a live row of the series and client is dated on the
// period's days in a shape other than the program's own.
QVector<FilaLista> LeoLista(QSqlDatabase db, std::optional<bool> local, qint64 cliente, const QDate& desde, const QDate& hasta,
                            std::optional<bool> otrasFormas = std::nullopt);

// The numbers and control numbers (as stored, distinct, by number) of the
// live rows of the series and client given (as LeoLista) whose date no
// period lists: read through the rows whose date holds `condiciónSinFecha`,
// the condition over `Fecha` the rows without a date of the program's shape
// keep their index under (a program constant), less those whose date is in
// another shape every list by day finds (DiaGuardado). The same rows answer
// whether any of them is dated on the days from `desde` to `hasta` in a
// shape other than the program's own (LeoLista's question), told from the
// dates read (PuedeSerDiaOtraForma): every such date is one without the
// program's shape.
struct SinFecha {
    QVector<std::pair<QString, QString>> facturas;
    bool otrasFormasEnPeriodo = false;
};
SinFecha LeoSinFecha(QSqlDatabase db, const QString& condicionSinFecha, std::optional<bool> local, qint64 cliente,
                     const QDate& desde, const QDate& hasta);

// The replicator's list of the days from `desde` to `hasta` ("Consulta
// Ventas", CondicionDias): live rows, newest first; its values added to `valores`.
QString ConsultaPeriodo(const QDate& desde, const QDate& hasta, QVariantList& valores);

}  // namespace TablaVentas

// ---- The receivables ledger's documents and invoice totals.
#include "platform/numeros/Numeros.h"

#include <functional>

namespace TablaVentas {

// A document of the ledger: an invoice of the totals' rows or a debit note.
struct DocumentoCobro {
    bool factura = true;                   // false: a debit note
    qint64 codigo = 0;
    bool local = false;
    qint64 cliente = 0;
    bool cancelada = false;
    bool anulada = false;
    QDate fecha;                           // invalid when the stored value is no date
    std::optional<QString> fechaGuardada;  // the stored text, for the clerk; nothing when Null
    QString numero;                        // Factura, or the note's Número
    QString control;
    std::optional<QString> pedido;         // CampoTextoAdic01 (a note's is empty); nothing when Null
    QString afectada;                      // a note's invoice number
    qint64 formaPago = 0;
    QString observacion;
    qint64 modelo = 0;                     // ModeloFactura
    // A note's amounts and tax rate (an invoice's are its totals'); nothing
    // when the stored value is not a number.
    std::optional<Dinero> base;
    std::optional<Dinero> exento;
    std::optional<double> tasa;            // PorcentImpuesto, a fraction
};
// The documents of client `cliente`, annulled ones left out, by date and
// then number over both kinds; the local series only with `local`, paid
// ones only with `incluirCobradas`. A date is one as
// ValoresGuardadosVentas::EsFecha (the date rule every report shares) judges it.
QVector<DocumentoCobro> DocumentosDeCliente(QSqlDatabase db, qint64 cliente, bool incluirCobradas, bool local);

// The totals of an invoice ("Consulta Ventas Productos Total Act"), each
// nothing when the stored value is not a number.
struct TotalFactura {
    std::optional<Dinero> total;        // TotalFactura
    std::optional<Dinero> base;         // TotalAporteImpuesto
    std::optional<Dinero> impuesto;     // Impuesto
    std::optional<Dinero> suma;         // "Suma De PrecioTotal"
    std::optional<double> tasa;         // PorcentImpuesto
};
// The totals of the listed invoices by code, as the view gives them, read in
// one pass over their lines; an invoice without lines has no entry.
QHash<qint64, TotalFactura> TotalesFacturas(QSqlDatabase db, const QList<qint64>& codigos);

}  // namespace TablaVentas

// ---- The start-up check's read of the documents an order's marks lack.

namespace TablaVentas {

// A live invoice or delivery note (its first row) that names an order by its
// code and number text, as the invoicing writes them, while the order is
// not marked invoiced: a document whose order's marks a crash lost.
struct DocumentoSinMarca {
    qint64 pedido = 0;         // the order's Código
    qint64 numeroPedido = 0;
    bool pedidoLocal = false;
    bool pedidoAnulado = false;
    qint64 codigo = 0;         // the document's first row
    qint64 factura = 0;        // its number
    bool local = false;        // a delivery note
};
// Those dated from the day `desde` on (CondicionDias), by order and then
// document, at most `límite` (all with -1). Joint connection.
QVector<DocumentoSinMarca> DocumentosSinMarca(QSqlDatabase db, const QDate& desde, int limite);

}  // namespace TablaVentas

// ---- The invoices of a period as the control-number grid lists them.

namespace TablaVentas {

// The data control's source: the statement and its values. The invoice's
// key goes with the rows so that corrections are written back to it; the
// name column (the client's, or " *** Anulada *** ") is computed and cannot
// be edited.
struct FuenteDatos {
    QString sql;
    QVariantList valores;
};
// The invoice rows dated on the days from `desde` to `hasta` (CondicionDias),
// of both series, the local one only (`local` true) or the general one only
// (false), by date as stored, number and key.
FuenteDatos FuenteControlDelPeriodo(std::optional<bool> local, const QDate& desde, const QDate& hasta);

}  // namespace TablaVentas
