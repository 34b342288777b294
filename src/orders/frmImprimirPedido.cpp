#include "orders/frmImprimirPedido.h"

#include "platform/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "orders/AutorizacionDiferencia.h"
#include "orders/ImpresionPedidos.h"
#include "orders/frmAutorizacion.h"
#include "platform/Grilla.h"
#include "platform/Mensajes.h"
#include "platform/Numeros.h"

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

QVector<QStringList> frmImprimirPedido::Filas(const FiltroListaPedidos& filtro) {
    QVector<QStringList> filas;
    for (const PedidoListado& p : ListaImpresiónPedidos(Funcion, filtro)) filas << CeldasImpresión(p);
    return filas;
}

void frmImprimirPedido::CambioFila() {
    const int fila = Grid1->Row();
    const std::int32_t código = Grid1->TextMatrix(fila, ColImprimir::Código).toInt();
    switch (Funcion) {
    case kImprimirPedido:
        ImprimoPedido();
        break;
    case kImprimirAutorización:
        ImprimoAutorización(código, Grid1->TextMatrix(fila, ColImprimir::Número));
        break;
    case kImprimirConsolidado:
        if (Grid1->TextMatrix(fila, ColImprimir::Marca) == QStringLiteral("1")) {
            const QString diferencia = Grid1->TextMatrix(fila, ColImprimir::Diferencia);
            if (LeoNúmero(diferencia) == 0) {
                Grid1->SetTextMatrix(fila, ColImprimir::Marca, QStringLiteral("0"));
            } else {
                if (!MuestroAutorizaciónDiferencia(código, diferencia, this)) {
                    MsgBox(kSinAutorizaciónTicket);
                    return;
                }
                Grid1->SetTextMatrix(fila, ColImprimir::Marca, QStringLiteral("0"));
            }
        }
        ImprimoConsolidado(código);
        break;
    default:
        break;
    }
}

void frmImprimirPedido::ImprimoPedido() {
    const int fila = Grid1->Row();
    const QString código = Grid1->TextMatrix(fila, ColImprimir::Código);
    try {
        if (PedidoDespachado(código.toLongLong())) {
            MsgBox(kNoImprimirDespachado);
            return;
        }
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripción());
        return;
    }
    AjustesCorrida a;
    a.plantilla = kEtiquetaPedido;
    a.título = QStringLiteral("Impresión de Pedido ") + Grid1->TextMatrix(fila, ColImprimir::Número);
    a.fórmula = FórmulaDocumento(código, kEtiquetaPedido) + CondiciónCorrida();
    const QString corrida = NuevaCorrida();
    a.parámetros = ParámetrosCorrida(corrida);
    const std::int32_t pedido = código.toInt();
    Anillo().VistaPrevia(a, [pedido, corrida] { PreparoImpresionPedido(pedido, corrida); });
}

void frmImprimirPedido::ImprimoAutorización(std::int32_t Código, const QString& Número) {
    ImprimoAutorizaciónCarga(Anillo(), Código, Número);
}

void frmImprimirPedido::ImprimoConsolidado(std::int32_t Código) {
    ImprimoConsolidadoPedido(Anillo(), Código, Grid1->TextMatrix(Grid1->Row(), ColImprimir::Número));
}
