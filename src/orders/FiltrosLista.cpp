/*
 * Creates and wires the filter row shared by the order lists. Factory functions build the search
 * box, the client box, the Local check box and the grid, and give them object names that the event
 * code relies on. The window's event filter hands events to EventoFiltros, which uses
 * EventoCajaBuscar. The text last applied as a filter lives in a property on the search box, so
 * the box can show it again after edits that were never applied. ConectoLista connects the date
 * pickers, the Local box and the grid's double click, and adds Home/End handling to the grid.
 */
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
#include <QPointer>
#include <QTimer>

namespace {
// The search box's property holding the text the list was last filtered by.
constexpr const char* kFiltroAplicado = "filtroAplicado";
}  // namespace

bool EventoCajaBuscar(QLineEdit* caja, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        // Only Return and Enter report true. Every other key returns false, so typing still
        // reaches the box.
        return k == Qt::Key_Return || k == Qt::Key_Enter;
    }
    case QEvent::FocusIn:
    case QEvent::MouseButtonRelease: {
        // After the click or the focus has placed the cursor.
        QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        return false;
    }
    case QEvent::FocusOut: {
        // The box shows what the list is filtered by; the prompt only when nothing is.
        const QString aplicado = caja->property(kFiltroAplicado).toString();
        // For example, with the list filtered by "MAIZ", typing "ARROZ" and leaving without Enter
        // shows "MAIZ" again.
        caja->setText(aplicado.isEmpty() ? kTextoBuscar : aplicado);
        return false;
    }
    default:
        return false;
    }
}

void QuitoFiltroBuscar(QLineEdit* caja) {
    caja->setProperty(kFiltroAplicado, QString());
    caja->setText(kTextoBuscar);
}

bool EventoFiltros(QObject* objeto, QEvent* evento, QLineEdit* buscar, QLineEdit* cliente, const std::function<void()>& monto,
                   const std::function<void()>& clickCliente) {
    if (objeto == buscar) {
        // The grid is found by the object name Grid1 that NuevaGrillaLista gives it. With no
        // parent or no such child, lista is null: Down is then left to the box, and focus stays
        // put after filtering.
        auto* lista = buscar->parentWidget() ? buscar->parentWidget()->findChild<Grilla*>(QStringLiteral("Grid1")) : nullptr;
        // Down goes to the list, at its current row.
        if (evento->type() == QEvent::KeyPress && lista) {
            const auto* k = static_cast<QKeyEvent*>(evento);
            // The keypad flag is masked out so the keypad's Down arrow counts too, while
            // Shift+Down or Ctrl+Down stay with the box.
            if (k->key() == Qt::Key_Down && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                lista->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        if (!EventoCajaBuscar(buscar, evento)) return false;
        const QString texto = buscar->text().trimmed();
        // Text equal to the prompt is stored as empty, so the prompt itself is never used as a
        // filter.
        buscar->setProperty(kFiltroAplicado, texto == kTextoBuscar ? QString() : texto);
        // monto may rebuild or close the window and destroy the box, so the guarded pointer is
        // checked before focus moves.
        QPointer<QLineEdit> viva(buscar);
        monto();
        // Enter filters, then the list has the keyboard when it shows rows.
        if (viva && lista && lista->Rows() > lista->FixedRows()) lista->setFocus(Qt::TabFocusReason);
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
    // A cancelled pick leaves Codigo at 0 or below. The box is then emptied and 0 is returned.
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
    // Events reach the window's eventFilter only through this call, and that filter must pass them
    // to EventoFiltros.
    caja->installEventFilter(padre);
    return caja;
}

QLineEdit* NuevaCajaCliente(QWidget* padre) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QStringLiteral("Cliente"));
    // The box is read-only, so the client filter changes only through the pick dialog.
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

namespace {

// Home and End (with or without Ctrl) in a list go to its first and last row.
class ExtremosLista : public QObject {
public:
    explicit ExtremosLista(Grilla* grilla) : QObject(grilla), grilla_(grilla) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == grilla_ && evento->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(evento);
            // Keypad and Ctrl are ignored so that Ctrl+Home acts like Home, while Shift or Alt
            // with Home/End go to the grid unchanged.
            const Qt::KeyboardModifiers m = k->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
            if (m == Qt::NoModifier && (k->key() == Qt::Key_Home || k->key() == Qt::Key_End)) {
                if (grilla_->Rows() > grilla_->FixedRows()) {
                    // For example, with 10 rows of which 1 is fixed, Home selects row 1 and End
                    // selects row 9.
                    const int fila = k->key() == Qt::Key_Home ? grilla_->FixedRows() : grilla_->Rows() - 1;
                    grilla_->SetRow(fila);
                }
                // The key is consumed even when there are no data rows, so the grid's own Home/End
                // handling never runs.
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    Grilla* grilla_;
};

}  // namespace

void ConectoLista(QWidget* ventana, SelectorFecha* desde, SelectorFecha* hasta, QCheckBox* local, Grilla* grilla,
                  const std::function<void()>& monto, const std::function<void()>& clickLocal,
                  const std::function<void()>& dobleClick) {
    // The filter object has the grid as its parent and is deleted with it.
    grilla->installEventFilter(new ExtremosLista(grilla));
    for (SelectorFecha* f : {desde, hasta})
        QObject::connect(f, &SelectorFecha::Tecla, ventana, [monto](int tecla) {
            // Only key code 13 runs monto, and the pickers' other key reports are ignored.
            if (tecla == 13) monto();
        });
    // toggled also fires when the box is set from code, not only on a click.
    QObject::connect(local, &QCheckBox::toggled, ventana, [clickLocal] { clickLocal(); });
    QObject::connect(grilla, &Grilla::DblClick, ventana, dobleClick);
}
