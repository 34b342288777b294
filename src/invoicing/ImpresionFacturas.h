#pragma once
// The prints of invoices, delivery notes and debit notes, without widgets.
// A document is the one or two `Ventas` rows that share its ModeloFactura;
// the invoice templates read the view "Reporte Factura" and are given the
// codes of the document's rows in the invoice selection formula, while the
// rows are also flagged (`Indicador`) for the print's duration.
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaVentas.h"

#include <QString>
#include <QVariant>
#include <optional>

class AnilloReportes;
class ControlReporte;

// Templates of the invoicing prints.
namespace PlantillaFacturacion {
inline const QString kPlantillaFactura1 = QStringLiteral("repfactu.rpt");
inline const QString kPlantillaFactura2 = QStringLiteral("repfactu2.rpt");
inline const QString kPlantillaFactura3 = QStringLiteral("repfactu3.rpt");
inline const QString kPlantillaFacturaAuxiliar = QStringLiteral("repfactuaux.rpt");
inline const QString kPlantillaFacturaVisor = QStringLiteral("repfactu2visor.rpt");
inline const QString kPlantillaTicket = QStringLiteral("repfactTIKET.rpt");
inline const QString kPlantillaTicketAuxiliar = QStringLiteral("repfactTIKETaux.rpt");
inline const QString kPlantillaNotaDebito = QStringLiteral("repnotadeb.rpt");
}  // namespace PlantillaFacturacion

// The failure of a print before its runs (a line break and the description follow).
inline const QString kFallaImpresionFactura =
    QStringLiteral("Disculpe. Ocurrió un error imprimiendo la factura. Por favor verifique:");

// "({Reporte Factura.Código}= A or {Reporte Factura.Código}= B)", the codes
// as plain number text with their leading blank.
QString FormulaFactura(qint64 a, qint64 b);
// The formula of the flag-selected debit notes.
inline const QString kFormulaNotasMarcadas = QStringLiteral("{Consulta NotaDébitoVenta.Indicador}=true");
// A debit note by its key, bound as {?Código}.
inline const QString kFormulaNotaElegida = QStringLiteral("{Consulta NotaDébitoVenta.Código}={?Código}");

// The invoice template model from `VerCantidad` and `VerCantidadDecimal`:
// 1 (True, False), 2 (False, True), 3 (True, True), else 0.
int ModeloReporteDe(const QVariant& verCantidad, const QVariant& verCantidadDecimal);
// The template of a model; empty for 0.
QString PlantillaModelo(int modelo);
// A wait given in seconds as the plant writes numbers ("2,5"), in hundredths
// of a second, rounded; nothing when the text is not a number.
std::optional<int> CentesimasDeSegundos(const QString& segundos);

// The document a `Ventas` row belongs to.
struct DocumentoVenta {
    qint64 modelo = 0;    // its ModeloFactura
    qint64 primera = 0;   // Código of its first row
    qint64 ultima = 0;    // Código of its last row (the first for a one-row document)
    bool plantillaAuxiliar = false;  // of the row given
    bool local = false;
};
// Reads it. A row that is missing or without ModeloFactura throws ErrorBD.
DocumentoVenta LeoDocumento(qint64 codigo);

// The print settings of the invoice print window, read when it opens.
struct AjustesImpresion {
    int modeloReporte = 0;
    QString delayPosterior;   // seconds after a general print, as text
    bool interna = false;     // UsarImpresiónFacturaInt: mark printed without running a report
};
AjustesImpresion LeoAjustesImpresion();

// Runs a report directly (Action 1) up to four times; after the fourth failed
// run shows "No se pudo imprimir el documento..." with the description and
// the template; a station without a printer is told so (TextoSinImpresora)
// at the first run. Returns whether a run went well.
bool CorroConReintentos(ControlReporte* control);

// General invoice of the print window (the chosen row's document). Failures
// before the runs throw ErrorBD (flags already set stay set); from the runs
// on nothing throws. The rows are marked printed when a run went well or
// under internal printing: the rows of that document only, never rows
// another station flagged meanwhile. With `leída` (the row as the window's
// list read it) the flags are set only while the row is still as listed:
// otherwise Comparacion::RegistroModificado, nothing flagged or printed.
void ImprimoFacturaGeneral(AnilloReportes& anillo, qint64 codigo, const AjustesImpresion& ajustes,
                           const std::optional<TablaVentas::FilaControl>& leida = std::nullopt);
// Delivery note of the print window, as a ticket over the workstation range.
void ImprimoFacturaLocal(AnilloReportes& anillo, qint64 codigo);
// The print offered right after an invoice is created (P first row, S second or 0).
// Throws ErrorBD when the flags or the run fail; the flags are cleared.
void ImprimoFactura(AnilloReportes& anillo, qint64 primera, qint64 segunda);
// Re-prints of the scale monitor and the receivables ledger: a general
// invoice in the viewer template, a delivery note as a ticket. Failures of
// their database steps throw ErrorBD.
void ImprimoFacturaVisor(AnilloReportes& anillo, qint64 modelo);
void ImprimoFacturaTicket(AnilloReportes& anillo, qint64 modelo);
// A debit note, flagged and selected by its key (Action 7). With `leída` (the note as a list
// showed it) the flag is set only while the note is still so; otherwise
// Comparacion::RegistroModificado, nothing flagged or run.
void ImprimoNotaDebito(AnilloReportes& anillo, qint64 nota,
                       const std::optional<TablaNotaDebitoVenta::FilaImpresion>& leida = std::nullopt);
