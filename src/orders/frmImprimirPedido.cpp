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

const QStringList kTítulosImpresión{QString(), QStringLiteral("Fecha"), QStringLiteral("Nº Pedido"), QStringLiteral("COD_CLI"),
                           QStringLiteral("Cliente"), QString(), QString(), QString(), QStringLiteral("Sacos"),
                           QStringLiteral("Kilogramos"), QString(), QString(), QString()};
const QList<int> kAnchosImpresión{0, 1300, 1300, 1200, 7800, 0, 0, 0, 1300, 1300, 0, 0, 0};

}  // namespace

frmImprimirPedido::frmImprimirPedido(QWidget* parent)
    : VentanaListaPedidos(QStringLiteral("frmImprimirPedido"), kTítulosImpresión, kAnchosImpresión, parent) {
    Check1->setVisible(false);
}

void frmImprimirPedido::PrimeraActivación() {
    if (Sesión.PuedeFacturarLocal) Check1->setVisible(true);
    VentanaListaPedidos::PrimeraActivación();
}

QVector<PedidoListado> frmImprimirPedido::Pedidos(const FiltroListaPedidos& filtro) {
    return ListaImpresiónPedidos(Funcion, filtro);
}

QStringList frmImprimirPedido::Celdas(const PedidoListado& p) const { return CeldasImpresión(p); }

void frmImprimirPedido::CambioFila() {
    PedidoListado* p = PedidoActual();
    if (!p) return;
    const int fila = Grid1->Row();
    const std::int32_t código = static_cast<std::int32_t>(p->código);
    const QString número = NúmeroDocumento(p->número, p->local);
    switch (Funcion) {
    case kImprimirPedido:
        ImprimoPedido();
        break;
    case kImprimirAutorización:
        ImprimoAutorización(código, número);
        break;
    case kImprimirConsolidado:
        if (DiferenciaPorAutorizar(p->noImprimir, p->diferencia)) {
            if (!MuestroAutorizaciónDiferencia(código, NúmeroPlano(p->diferencia), this)) {
                MsgBox(kSinAutorizaciónTicket);
                return;
            }
            // Authorized: the row prints from now on.
            p->noImprimir = false;
            Grid1->SetTextMatrix(fila, ColImprimir::Marca, QStringLiteral("0"));
        }
        ImprimoConsolidado(código, número);
        break;
    default:
        break;
    }
}

void frmImprimirPedido::ImprimoPedido() {
    const PedidoListado* p = PedidoActual();
    if (!p) return;
    try {
        if (PedidoDespachado(p->código)) {
            MsgBox(kNoImprimirDespachado);
            return;
        }
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripción());
        return;
    }
    const QString código = QString::number(p->código);
    AjustesCorrida a;
    a.plantilla = kEtiquetaPedido;
    a.título = QStringLiteral("Impresión de Pedido ") + NúmeroDocumento(p->número, p->local);
    a.fórmula = FórmulaDocumento(código, kEtiquetaPedido) + CondiciónCorrida();
    const CorridaEnCurso corrida;
    a.parámetros = ParámetrosCorrida(corrida.Clave());
    const std::int32_t pedido = static_cast<std::int32_t>(p->código);
    Anillo().VistaPrevia(a, [pedido, &corrida] { PreparoImpresionPedido(pedido, corrida.Clave()); });
}

void frmImprimirPedido::ImprimoAutorización(std::int32_t Código, const QString& Número) {
    ImprimoAutorizaciónCarga(Anillo(), Código, Número);
}

void frmImprimirPedido::ImprimoConsolidado(std::int32_t Código, const QString& Número) {
    ImprimoConsolidadoPedido(Anillo(), Código, Número);
}
