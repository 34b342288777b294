#include "core/Registro.h"

#include "platform/controles/Modal.h"

#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {
QHash<QString, Operacion>& Tabla() {
    static QHash<QString, Operacion> tabla;
    return tabla;
}

QPointer<QMdiArea>& Area() {
    static QPointer<QMdiArea> area;
    return area;
}

QHash<QString, QPointer<QWidget>>& Compartidas() {
    static QHash<QString, QPointer<QWidget>> compartidas;
    return compartidas;
}

// When the child window in front closes (its frame or the window itself
// hidden by a close, an accept or a reject), the child window the clerk
// came from, the one active before it, comes back to the front with the
// focus: the rule that brings back the window a dialog or a preview came
// from. Without it Qt hands the focus, and so the front, to the next child
// window in the order they were created.
class VueltaAlCerrar : public QObject {
public:
    VueltaAlCerrar(QMdiSubWindow* marco, QWidget* ventana) : QObject(marco), marco_(marco), ventana_(ventana) {
        marco->installEventFilter(this);
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show) hecho_ = false;
        // Seen before Qt moves the focus out of the hidden window.
        if (evento->type() == QEvent::Hide && !hecho_ && (objeto == marco_ || objeto == ventana_) &&
            static_cast<QWidget*>(objeto)->isHidden())
            Devuelvo();
        return QObject::eventFilter(objeto, evento);
    }

private:
    void Devuelvo() {
        // A frame being destroyed is no QMdiSubWindow any more: nothing to do.
        auto* marco = qobject_cast<QMdiSubWindow*>(marco_.data());
        QMdiArea* area = marco ? marco->mdiArea() : nullptr;
        if (!area || area->activeSubWindow() != marco) return;
        hecho_ = true;
        const QList<QMdiSubWindow*> historia = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = historia.crbegin(); it != historia.crend(); ++it) {
            QMdiSubWindow* anterior = *it;
            if (anterior == marco || !anterior->isVisible() || !anterior->widget()) continue;
            // Held and let go at once: the window is brought back once Qt is done.
            FrenteAlCerrar frente(anterior->widget());
            return;
        }
    }
    QPointer<QWidget> marco_;  // the frame, held as a widget: it may be on its way out
    QPointer<QWidget> ventana_;
    bool hecho_ = false;
};
}  // namespace

void RegistrarOperacion(const QString& nombre, Operacion operacion) { Tabla().insert(nombre, std::move(operacion)); }

bool ExisteOperacion(const QString& nombre) { return Tabla().contains(nombre); }

QVariant LlamarOperacion(const QString& nombre, QWidget* llamador, const QVariantList& argumentos) {
    auto it = Tabla().constFind(nombre);
    if (it == Tabla().constEnd() || !*it) return {};
    // A copy: the operation may register or clear names while it runs.
    Operacion op = *it;
    return op(llamador, argumentos);
}

void LimpiarRegistro() { Tabla().clear(); }

QVariantMap DescriptorDe(const QVariantList& argumentos) {
    if (argumentos.isEmpty()) return {};
    return argumentos.first().toMap();
}

QVariantList AjustesDe(const QVariantList& argumentos) {
    return DescriptorDe(argumentos).value(QStringLiteral("Ajustes")).toList();
}

QVariant AjusteDe(const QVariantList& argumentos, const QString& nombre, const QVariant& porDefecto) {
    for (const QVariant& a : AjustesDe(argumentos)) {
        const QVariantList par = a.toList();
        if (par.size() == 2 && par[0].toString() == nombre) return par[1];
    }
    return porDefecto;
}

bool TieneAjuste(const QVariantList& argumentos, const QString& nombre) {
    for (const QVariant& a : AjustesDe(argumentos)) {
        const QVariantList par = a.toList();
        if (!par.isEmpty() && par[0].toString() == nombre) return true;
    }
    return false;
}

void ColocoEnArea(QMdiSubWindow* marco, QWidget* dueno) {
    QMdiArea* area = marco ? marco->mdiArea() : nullptr;
    if (!area) return;
    const QRect libre = area->viewport()->rect();
    // The owner: the frame of the child window that opened it, or the whole area.
    QRect sobre = libre;
    for (QWidget* w = dueno; w; w = w->parentWidget()) {
        auto* m = qobject_cast<QMdiSubWindow*>(w);
        if (m && m != marco && m->mdiArea() == area) {
            sobre = m->geometry();
            break;
        }
        if (w->isWindow()) break;
    }
    QPoint p = sobre.center() - QPoint(marco->width() / 2, marco->height() / 2);
    // Whole inside the area where it fits; its title bar always in sight.
    p.setX(std::max(0, std::min(p.x(), libre.width() - marco->width())));
    p.setY(std::max(0, std::min(p.y(), libre.height() - marco->height())));
    marco->move(p);
}

void FijarAreaPrincipal(QMdiArea* area) { Area() = area; }

QMdiArea* AreaPrincipal() { return Area().data(); }

QMdiSubWindow* AbrirHija(QWidget* ventana, QWidget* llamador) {
    if (!ventana) return nullptr;
    auto* dialogo = qobject_cast<QDialog*>(ventana);
    QMdiArea* area = AreaPrincipal();
    if (!area) {
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        if (dialogo) QObject::connect(dialogo, &QDialog::finished, dialogo, &QObject::deleteLater);
        ventana->show();
        return nullptr;
    }
    // The size the window was designed at (fixed, or given with resize):
    // the frame is made to hold it whole, never smaller.
    const bool fijo = ventana->minimumSize() == ventana->maximumSize() && !ventana->minimumSize().isEmpty();
    const QSize diseno = fijo || ventana->testAttribute(Qt::WA_Resized) ? ventana->size() : QSize();
    Qt::WindowFlags marcoFlags = Qt::SubWindow;
    if (fijo) {
        // A fixed window keeps a fixed frame, with only the buttons it asks for.
        marcoFlags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        marcoFlags |= ventana->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    }
    QMdiSubWindow* marco = area->addSubWindow(ventana, marcoFlags);
    marco->setAttribute(Qt::WA_DeleteOnClose);
    new VueltaAlCerrar(marco, ventana);
    QPointer<QMdiSubWindow> m(marco);
    // A window that ends itself (accept, reject, done) takes its frame with it.
    if (dialogo)
        QObject::connect(dialogo, &QDialog::finished, marco, [m] {
            if (m) m->close();
        });
    ventana->show();
    marco->show();
    if (diseno.isValid()) {
        const QMargins m = marco->contentsMargins();
        const QSize total = diseno + QSize(m.left() + m.right(), m.top() + m.bottom());
        if (fijo) marco->setFixedSize(total);
        else marco->resize(total.expandedTo(marco->size()));
    }
    ColocoEnArea(marco, llamador);
    area->setActiveSubWindow(marco);
    return marco;
}

QWidget* VentanaCompartida(const QString& nombre) {
    auto it = Compartidas().constFind(nombre);
    return it == Compartidas().constEnd() ? nullptr : it->data();
}

QWidget* AbrirCompartida(const QString& nombre, const std::function<QWidget*()>& crear, QWidget* llamador) {
    if (QWidget* abierta = VentanaCompartida(nombre)) {
        if (auto* marco = qobject_cast<QMdiSubWindow*>(abierta->parentWidget())) {
            if (marco->isMinimized()) marco->showNormal();
            marco->raise();
            if (QMdiArea* area = marco->mdiArea()) area->setActiveSubWindow(marco);
        } else {
            abierta->raise();
            abierta->activateWindow();
        }
        return abierta;
    }
    QWidget* nueva = crear ? crear() : nullptr;
    if (!nueva) return nullptr;
    Compartidas().insert(nombre, nueva);
    AbrirHija(nueva, llamador);
    return nueva;
}
