/*
 * Specializes the shared order list into the status window. Each list read also computes the
 * status of every order into estados_, in the list's order, and a double click passes the current
 * order and its status to the free CambioEstadoPedido, writing the status it returns back into
 * estados_ and the row's status cell.
 */
#include "orders/frmAnularPedido.h"

#include "orders/AnulacionPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/serie/Reloj.h"

#include <QCheckBox>
#include "platform/controles/SelectorFecha.h"

namespace {

const QStringList kTitulos{QString(), QStringLiteral("Fecha"), QStringLiteral("Identificación"), QStringLiteral("Estado"),
                           QStringLiteral("Cliente"), QString(), QString(), QString(), QStringLiteral("Sacos"),
                           QStringLiteral("Kilogramos"), QString()};
// Width 0 keeps a column's text in the grid but hidden.
const QList<int> kAnchos{0, 1300, 1300, 1200, 7800, 0, 0, 0, 1300, 1300, 0};

}  // namespace

frmAnularPedido::frmAnularPedido(QWidget* parent)
    : VentanaListaPedidos(QStringLiteral("frmAnularPedido"), kTitulos, kAnchos, parent) {
    setWindowTitle(QStringLiteral("Estatus de Pedidos"));
    // The last 31 days, today included. The series box is there for every user.
    FF->setDate(Hoy().addDays(-30));
    Check1->setVisible(true);
}

QVector<PedidoListado> frmAnularPedido::Pedidos(const FiltroListaPedidos& filtro) {
    QVector<PedidoListado> pedidos = ListaEstadoPedidos(filtro);
    // Rebuilt with every list, so estados_[r - 1] stays the status of row r.
    estados_.clear();
    for (const PedidoListado& p : pedidos) estados_.push_back(EstadoDePedido(p));
    return pedidos;
}

QStringList frmAnularPedido::Celdas(const PedidoListado& p) const { return CeldasEstado(p); }

void frmAnularPedido::CambioFila() { CambioEstadoPedido(); }

void frmAnularPedido::CambioEstadoPedido() {
    const int fila = Grid1->Row();
    // A list emptied by the client pick has no row to act on.
    const PedidoListado* p = PedidoActual();
    if (!p || fila > estados_.size()) return;
    TablaPedidoCliente::Estado& e = estados_[fila - 1];
    // The :: prefix calls the free function, not this member; an empty result leaves the row
    // unchanged.
    const auto estado = ::CambioEstadoPedido(p->codigo, e);
    if (!estado) return;
    e = *estado;
    Grid1->SetTextMatrix(fila, ColEstado::Estado, TablaPedidoCliente::TextoEstado(*estado));
}
