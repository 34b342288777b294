#include "orders/ImpresionPedidos.h"

#include "core/AnilloReportes.h"
#include "core/PreparoDocumentos.h"
#include "platform/numeros/Numeros.h"

QString FórmulaDocumento(const QString& código, const QString& etiqueta) {
    return QStringLiteral("{UsosMúltiples.Código}=") + código + QStringLiteral(" and {UsosMúltiples.EncabezadoTexto11}='") +
           etiqueta + QLatin1Char('\'');
}

void ImprimoAutorizaciónCarga(AnilloReportes& anillo, std::int32_t código, const QString& número) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaAutorizaciónCarga;
    a.título = QStringLiteral("Impresión de Autorización de Carga ") + número;
    a.fórmula = FórmulaDocumento(TextoNúmero(código), kEtiquetaPedido) + CondiciónCorrida();
    // In course until the preview has read its rows.
    const CorridaEnCurso corrida;
    a.parámetros = ParámetrosCorrida(corrida.Clave());
    anillo.VistaPrevia(a, [código, &corrida] { PreparoImpresionPedido(código, corrida.Clave()); });
}

void ImprimoConsolidadoPedido(AnilloReportes& anillo, std::int32_t código, const QString& número) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaConsolidado;
    a.título = QStringLiteral("Impresión de Consolidado de Ticket de Romana del Pedido ") + número;
    a.fórmula = FórmulaDocumento(TextoNúmero(código), kEtiquetaConsolidado) + CondiciónCorrida();
    const CorridaEnCurso corrida;
    a.parámetros = ParámetrosCorrida(corrida.Clave());
    anillo.VistaPrevia(a, [código, &corrida] { PreparoTicketConsolidado(código, corrida.Clave()); });
}
