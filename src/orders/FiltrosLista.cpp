#include "orders/FiltrosLista.h"

#include "core/frmBuscador.h"
#include "orders/BusquedasPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Modal.h"
#include "platform/controles/SelectorFecha.h"
#include "platform/controles/Ventana.h"

#include <QCheckBox>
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

bool EventoFiltros(QObject* objeto, QEvent* evento, QLineEdit* buscar, QLineEdit* cliente, const std::function<void()>& monto,
                   const std::function<void()>& clickCliente) {
    if (objeto == buscar) {
        if (!EventoCajaBuscar(buscar, evento)) return false;
        monto();
        return true;
    }
    if (objeto == cliente && PideEleccion(evento)) {
        clickCliente();
        return true;
    }
    return false;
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

QLineEdit* NuevaCajaBuscar(QWidget* padre) {
    auto* caja = new QLineEdit(kTextoBuscar, padre);
    caja->setObjectName(QStringLiteral("BuscarPalabra"));
    caja->setMaxLength(255);
    caja->setToolTip(QStringLiteral("Indique aquí el producto y presione ENTER"));
    caja->installEventFilter(padre);
    return caja;
}

QLineEdit* NuevaCajaCliente(QWidget* padre) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QStringLiteral("Cliente"));
    caja->setReadOnly(true);
    caja->installEventFilter(padre);
    return caja;
}

QCheckBox* NuevaCasillaLocal(QWidget* padre) {
    auto* casilla = new QCheckBox(QStringLiteral("Local"), padre);
    casilla->setObjectName(QStringLiteral("Check1"));
    return casilla;
}

Grilla* NuevaGrillaLista(QWidget* padre) {
    auto* grilla = new Grilla(padre);
    grilla->setObjectName(QStringLiteral("Grid1"));
    grilla->SetSelectionMode(flexSelectionByRow);
    return grilla;
}

void ConectoLista(QWidget* ventana, SelectorFecha* desde, SelectorFecha* hasta, QCheckBox* local, Grilla* grilla,
                  const std::function<void()>& monto, const std::function<void()>& clickLocal,
                  const std::function<void()>& dobleClick) {
    for (SelectorFecha* f : {desde, hasta})
        QObject::connect(f, &SelectorFecha::Tecla, ventana, [monto](int tecla) {
            if (tecla == 13) monto();
        });
    QObject::connect(local, &QCheckBox::toggled, ventana, [clickLocal] { clickLocal(); });
    QObject::connect(grilla, &Grilla::DblClick, ventana, dobleClick);
}
