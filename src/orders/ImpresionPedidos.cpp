/*
 * Builds the record-selection formula for staged document rows and previews two order documents.
 * Each print creates a run key, passes it as a report parameter, stages the order's rows under
 * that key through the callback, and previews the template filtered by order code, staging label
 * and the run's condition.
 */
#include "orders/ImpresionPedidos.h"

#include "core/AnilloReportes.h"
#include "core/PreparoDocumentos.h"
#include "platform/numeros/Numeros.h"

QString FormulaDocumento(const QString& codigo, const QString& etiqueta) {
    // For example, FormulaDocumento("25", "X") gives {UsosMúltiples.Código}=25 and
    // {UsosMúltiples.EncabezadoTexto11}='X'. The code is unquoted, so it must be numeric text.
    return QStringLiteral("{UsosMúltiples.Código}=") + codigo + QStringLiteral(" and {UsosMúltiples.EncabezadoTexto11}='") +
           etiqueta + QLatin1Char('\'');
}

void ImprimoAutorizacionCarga(AnilloReportes& anillo, std::int32_t codigo, const QString& numero) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaAutorizacionCarga;
    a.titulo = QStringLiteral("Impresión de Autorización de Carga ") + numero;
    // The template is kEtiquetaAutorizacionCarga, but the rows are selected under kEtiquetaPedido,
    // the order sheet's staging.
    a.formula = FormulaDocumento(TextoNumero(codigo), kEtiquetaPedido) + CondicionCorrida();
    // In course until the preview has read its rows.
    const CorridaEnCurso corrida;
    a.parametros = ParametrosCorrida(corrida.Clave());
    anillo.VistaPrevia(a, [codigo, &corrida] { PreparoImpresionPedido(codigo, corrida.Clave()); });
}

void ImprimoConsolidadoPedido(AnilloReportes& anillo, std::int32_t codigo, const QString& numero) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaConsolidado;
    a.titulo = QStringLiteral("Impresión de Consolidado de Ticket de Romana del Pedido ") + numero;
    a.formula = FormulaDocumento(TextoNumero(codigo), kEtiquetaConsolidado) + CondicionCorrida();
    const CorridaEnCurso corrida;
    a.parametros = ParametrosCorrida(corrida.Clave());
    anillo.VistaPrevia(a, [codigo, &corrida] { PreparoTicketConsolidado(codigo, corrida.Clave()); });
}
