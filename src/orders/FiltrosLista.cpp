#include "orders/FiltrosLista.h"

#include "core/frmBuscador.h"
#include "orders/BusquedasPedidos.h"
#include "platform/Modal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

bool EventoCajaBuscar(QLineEdit* caja, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        return k == Qt::Key_Return || k == Qt::Key_Enter;
    }
    case QEvent::FocusIn:
    case QEvent::MouseButtonRelease: {
        // After the click or the focus has placed the cursor.
        QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        return false;
    }
    case QEvent::FocusOut:
        caja->setText(kTextoBuscar);
        return false;
    default:
        return false;
    }
}

std::int32_t EligoClienteFiltro(QWidget* padre, QLineEdit* caja) {
    frmBuscador b(padre);
    b.Qwery = BusquedaFiltroCliente::Qwery;
    b.Orden = BusquedaFiltroCliente::Orden;
    b.CampoBusqueda = QStringLiteral("NombreRif");
    b.CampoIdentificador = QStringLiteral("NombreRif");
    b.CodigoAnt = 0;
    b.NombreAnt.clear();
    b.NombreCampoAdic01.clear();
    b.CampoAdic01.clear();
    MostrarModal(b);
    if (b.Codigo <= 0) {
        caja->clear();
        return 0;
    }
    caja->setText(b.Nombre);
    return b.Codigo;
}
