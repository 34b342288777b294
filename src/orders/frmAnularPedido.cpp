#include "orders/frmAnularPedido.h"

#include "orders/AnulacionPedidos.h"
#include "platform/Grilla.h"
#include "platform/Reloj.h"

#include <QCheckBox>
#include "platform/SelectorFecha.h"

namespace {

const QStringList kTítulos{QString(), QStringLiteral("Fecha"), QStringLiteral("Identificación"), QStringLiteral("Estado"),
                           QStringLiteral("Cliente"), QString(), QString(), QString(), QStringLiteral("Sacos"),
                           QStringLiteral("Kilogramos"), QString()};
const QList<int> kAnchos{0, 1300, 1300, 1200, 7800, 0, 0, 0, 1300, 1300, 0};

}  // namespace

frmAnularPedido::frmAnularPedido(QWidget* parent)
    : VentanaListaPedidos(QStringLiteral("frmAnularPedido"), kTítulos, kAnchos, parent) {
    setWindowTitle(QStringLiteral("Estatus de Pedidos"));
    // The last 31 days, today included. The series box is there for every user.
    FF->setDate(Hoy().addDays(-30));
    Check1->setVisible(true);
}

QVector<QStringList> frmAnularPedido::Filas(const FiltroListaPedidos& filtro) {
    QVector<QStringList> filas;
    estados_.clear();
    for (const PedidoListado& p : ListaEstadoPedidos(filtro)) {
        filas << CeldasEstado(p);
        estados_.push_back({p.código, EstadoDePedido(p)});
    }
    return filas;
}

void frmAnularPedido::CambioFila() { CambioEstadoPedido(); }

void frmAnularPedido::CambioEstadoPedido() {
    const int fila = Grid1->Row();
    // The rows and the values kept beside them are made together; a list
    // emptied by the client pick has no row to act on.
    if (fila < 1 || fila > estados_.size() || Grid1->Rows() - 1 != estados_.size()) return;
    EstadoFila& e = estados_[fila - 1];
    const auto estado = ::CambioEstadoPedido(e.código, e.estado);
    if (!estado) return;
    e.estado = *estado;
    Grid1->SetTextMatrix(fila, ColEstado::Estado, TablaPedidoCliente::TextoEstado(*estado));
}
