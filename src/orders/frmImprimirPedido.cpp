#include "orders/frmImprimirPedido.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "orders/AutorizacionDiferencia.h"
#include "orders/ImpresionPedidos.h"
#include "orders/frmAutorizacion.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"

#include <QCheckBox>

namespace {

const QStringList kTitulosImpresion{QString(), QStringLiteral("Fecha"), QStringLiteral("Nº Pedido"), QStringLiteral("COD_CLI"),
                           QStringLiteral("Cliente"), QString(), QString(), QString(), QStringLiteral("Sacos"),
                           QStringLiteral("Kilogramos"), QString(), QString(), QString()};
const QList<int> kAnchosImpresion{0, 1300, 1300, 1200, 7800, 0, 0, 0, 1300, 1300, 0, 0, 0};

}  // namespace

frmImprimirPedido::frmImprimirPedido(QWidget* parent)
    : VentanaListaPedidos(QStringLiteral("frmImprimirPedido"), kTitulosImpresion, kAnchosImpresion, parent) {
    Check1->setVisible(false);
}

void frmImprimirPedido::PrimeraActivacion() {
    if (Sesion.PuedeFacturarLocal) Check1->setVisible(true);
    VentanaListaPedidos::PrimeraActivacion();
}

QVector<PedidoListado> frmImprimirPedido::Pedidos(const FiltroListaPedidos& filtro) {
    return ListaImpresionPedidos(Funcion, filtro);
}

QStringList frmImprimirPedido::Celdas(const PedidoListado& p) const { return CeldasImpresion(p); }

void frmImprimirPedido::CambioFila() {
    PedidoListado* p = PedidoActual();
    if (!p) return;
    const int fila = Grid1->Row();
    const std::int32_t codigo = static_cast<std::int32_t>(p->codigo);
    const QString numero = NumeroDocumento(p->numero, p->local);
    switch (Funcion) {
    case kImprimirPedido:
        ImprimoPedido();
        break;
    case kImprimirAutorizacion:
        ImprimoAutorizacion(codigo, numero);
        break;
    case kImprimirConsolidado:
        if (DiferenciaPorAutorizar(p->noImprimir, p->diferencia)) {
            if (!MuestroAutorizacionDiferencia(codigo, p->diferencia, this)) {
                MsgBox(kSinAutorizacionTicket);
                // Weighed again or released elsewhere since it was listed
                // (its authorization compares the difference shown): the list
                // shows the orders as stored now.
                try {
                    if (DiferenciaSinAutorizar(codigo) != std::optional<double>(p->diferencia)) MontoLista();
                } catch (const ErrorBD&) {
                    // Not read: the row stays as listed.
                }
                return;
            }
            // Authorized: the row prints from now on.
            p->noImprimir = false;
            Grid1->SetTextMatrix(fila, ColImprimir::Marca, QStringLiteral("0"));
        }
        ImprimoConsolidado(codigo, numero);
        break;
    default:
        break;
    }
}

void frmImprimirPedido::ImprimoPedido() {
    const PedidoListado* p = PedidoActual();
    if (!p) return;
    const QString codigo = QString::number(p->codigo);
    AjustesCorrida a;
    a.plantilla = kEtiquetaPedido;
    a.titulo = QStringLiteral("Impresión de Pedido ") + NumeroDocumento(p->numero, p->local);
    a.formula = FormulaDocumento(codigo, kEtiquetaPedido) + CondicionCorrida();
    const CorridaEnCurso corrida;
    a.parametros = ParametrosCorrida(corrida.Clave());
    const std::int32_t pedido = static_cast<std::int32_t>(p->codigo);
    // A weighed or invoiced order is refused in the same read as the rows
    // staged, so an order weighed meanwhile never prints its sheet; staged
    // before the preview, so a refusal runs nothing.
    try {
        if (!PreparoImpresionPedidoSalvo(pedido, corrida.Clave(),
                                         [pedido](QSqlDatabase db) { return PedidoDespachado(db, kEsquemaModulo, pedido); })) {
            MsgBox(kNoImprimirDespachado);
            return;
        }
    } catch (const ErrorBD& e) {
        // The staged rows were rolled back: nothing runs, as a failed staging
        // of any preview says.
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + e.Descripcion());
        return;
    }
    Anillo().VistaPrevia(a);
}

void frmImprimirPedido::ImprimoAutorizacion(std::int32_t CodigoRegistro, const QString& Numero) {
    ImprimoAutorizacionCarga(Anillo(), CodigoRegistro, Numero);
}

void frmImprimirPedido::ImprimoConsolidado(std::int32_t CodigoRegistro, const QString& Numero) {
    ImprimoConsolidadoPedido(Anillo(), CodigoRegistro, Numero);
}
