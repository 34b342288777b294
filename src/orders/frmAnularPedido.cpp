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
    for (const PedidoListado& p : ListaEstadoPedidos(filtro)) filas << CeldasEstado(p);
    return filas;
}

void frmAnularPedido::CambioFila() { CambioEstadoPedido(); }

void frmAnularPedido::CambioEstadoPedido() {
    const int fila = Grid1->Row();
    const QString estado = ::CambioEstadoPedido(Grid1->TextMatrix(fila, ColEstado::Código).toLongLong(),
                                                Grid1->TextMatrix(fila, ColEstado::Estado));
    if (!estado.isEmpty()) Grid1->SetTextMatrix(fila, ColEstado::Estado, estado);
}
