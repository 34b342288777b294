#include "platform/controles/CajaNombre.h"

#include "platform/controles/GrillaDatos.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

// Watches one box: its width, its font and the focus leaving it.
class GuardaNombre : public QObject {
public:
    explicit GuardaNombre(QLineEdit* caja) : QObject(caja), caja_(caja), propia_(caja->toolTip()) {
        setObjectName(QStringLiteral("GuardaNombre"));
        caja->installEventFilter(this);
        // What the user types or pastes (edited, announced before the change)
        // keeps its cursor; a text the program sets shows from its start,
        // focus or not, unless it answers a key of the user's in the box.
        QObject::connect(caja, &QLineEdit::textEdited, this, [this] {
            editado_ = true;
            tecleado_ = true;
        });
        QObject::connect(caja, &QLineEdit::textChanged, this, [this] {
            if (!editado_ && !tecla_) caja_->setCursorPosition(0);
            editado_ = false;
            Ayuda();
        });
        // A text set before the window was shown.
        if (!caja->hasFocus()) caja->setCursorPosition(0);
        Ayuda();
    }

    // The tooltip: the whole text while the box cuts it, the box's own otherwise.
    void Ayuda() {
        // A tooltip the window set since the last time is the box's own now.
        if (caja_->toolTip() != puesta_) propia_ = caja_->toolTip();
        const QString t = caja_->text();
        const bool cortado = caja_->echoMode() == QLineEdit::Normal && !t.isEmpty() && !CabeEnCaja(caja_);
        // The box's own hint stays under the name.
        // A stored text of megabytes: its start, up to what a tooltip lays out at once.
        const QString nombre = InicioTextoCelda(t, kCaracteresAyudaCelda);
        puesta_ = !cortado ? propia_ : propia_.isEmpty() ? nombre : nombre + QLatin1Char('\n') + propia_;
        if (caja_->toolTip() != puesta_) caja_->setToolTip(puesta_);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // A box being destroyed with the focus still gets its focus-out, by
        // then no longer a line box: nothing to do for it.
        if (objeto == caja_ && qobject_cast<QLineEdit*>(objeto)) {
            switch (evento->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::FontChange:
            case QEvent::StyleChange:
                Ayuda();
                break;
            case QEvent::KeyPress:
            case QEvent::InputMethod:
                // While the box handles the key, a text set in answer to it keeps the cursor.
                if (!tecla_) {
                    tecla_ = true;
                    QTimer::singleShot(0, this, [this] { tecla_ = false; });
                }
                break;
            case QEvent::FocusIn: {
                const auto* foco = dynamic_cast<QFocusEvent*>(evento);
                const Qt::FocusReason r = foco ? foco->reason() : Qt::OtherFocusReason;
                // Back from a message or a popup, the typing goes on where it was.
                if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) {
                    if (tecleado_) break;
                } else {
                    tecleado_ = false;
                }
                // A click puts the cursor where it was clicked.
                if (r == Qt::MouseFocusReason) break;
                // Entered with the keyboard the box selects its whole text and
                // shows its end: the name shows from its start, still selected.
                QTimer::singleShot(0, this, [this] {
                    if (!caja_->hasFocus() || tecleado_) return;
                    const int n = int(caja_->text().size());
                    if (caja_->hasSelectedText() && caja_->selectedText().size() == n)
                        caja_->setSelection(n, -n);
                    else if (!caja_->hasSelectedText())
                        caja_->setCursorPosition(0);
                });
                break;
            }
            case QEvent::FocusOut: {
                // A bare focus-out (sent by code, not by Qt) counts as an ordinary one.
                const auto* foco = dynamic_cast<QFocusEvent*>(evento);
                const Qt::FocusReason r = foco ? foco->reason() : Qt::OtherFocusReason;
                // A message or a popup takes the focus for a moment: the typing goes on where it was.
                if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
                    caja_->setCursorPosition(0);
                    tecleado_ = false;
                }
                break;
            }
            default:
                break;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QLineEdit* caja_;
    QString propia_;
    QString puesta_;
    bool editado_ = false;
    bool tecla_ = false;     // a key of the user's is being handled by the box
    bool tecleado_ = false;  // the user typed in the box since it took the focus
};

GuardaNombre* Guarda(QLineEdit* caja) {
    for (QObject* h : caja->children())
        if (h->objectName() == QLatin1String("GuardaNombre")) return static_cast<GuardaNombre*>(h);
    return nullptr;
}

}  // namespace

bool CabeEnCaja(const QLineEdit* caja) {
    QStyleOptionFrame op;
    op.initFrom(caja);
    op.rect = caja->rect();
    op.lineWidth = caja->hasFrame() ? caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &op, caja) : 0;
    op.midLineWidth = 0;
    op.state |= QStyle::State_Sunken;
    op.features = QStyleOptionFrame::None;
    const QRect r = caja->style()->subElementRect(QStyle::SE_LineEditContents, &op, caja).marginsRemoved(caja->textMargins());
    // The box keeps two pixels on each side of its text. A long text is
    // measured by its start first: what does not fit, whole does not either.
    const QString t = caja->text();
    if (t.size() > kCaracteresCelda && caja->fontMetrics().horizontalAdvance(t.left(kCaracteresCelda)) > r.width() - 4) return false;
    return caja->fontMetrics().horizontalAdvance(t) <= r.width() - 4;
}

void MuestroNombre(QLineEdit* caja, const QString& nombre) {
    if (!caja) return;
    caja->setText(nombre);
    caja->setCursorPosition(0);
    GuardaNombre* g = Guarda(caja);
    if (!g) g = new GuardaNombre(caja);
    g->Ayuda();
}

void NombresEnteros(QWidget* raiz) {
    if (!raiz) return;
    for (QLineEdit* caja : raiz->findChildren<QLineEdit*>()) {
        // The boxes of spin and date boxes hold figures their own widget formats.
        if (qobject_cast<QAbstractSpinBox*>(caja->parentWidget())) continue;
        if (!Guarda(caja)) new GuardaNombre(caja);
    }
}
