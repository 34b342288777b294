#include "platform/controles/GrillaDatos.h"

#include "platform/controles/MarcaCambios.h"
#include "platform/controles/Mensajes.h"
#include "platform/sqlite/ReglasTablaDatos.h"

#include <algorithm>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// A cell whose stored value another station changed (the pending row after
// a refusal) carries the mark every window uses: its background, and the
// stored value in its tooltip.
class DelegadoMarcas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* op, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(op, i);
        // The cell paints, and is measured by, the start of its text.
        op->text = InicioTextoCelda(op->text);
        if (i.data(kRolGuardadoAjeno).isValid()) {
            // The mark shows also on the current cell (the one the clerk typed).
            op->backgroundBrush = ColorMarcaCambio();
            op->state &= ~QStyle::State_Selected;
        }
    }
    // The box where the clerk opens a cell holds a text of at most
    // maxLength() characters (32767) and would cut a longer stored value
    // there, and the cut would be written back as a change when the clerk
    // leaves the row; a box that holds megabytes whole takes seconds to lay
    // them out. A value longer than the box holds opens read-only, showing
    // its start as the tooltip does, and nothing of it is written back: the
    // stored value stays whole. A shorter one opens whole and editable.
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        if (auto* linea = qobject_cast<QLineEdit*>(editor)) {
            const QString texto = i.data(Qt::EditRole).toString();
            if (texto.size() > linea->maxLength()) {
                linea->setReadOnly(true);
                linea->setText(InicioTextoCelda(texto, kCaracteresAyudaCelda));
                linea->setCursorPosition(0);
                return;
            }
        }
        QStyledItemDelegate::setEditorData(editor, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override {
        if (auto* linea = qobject_cast<QLineEdit*>(editor); linea && linea->isReadOnly()) return;
        QStyledItemDelegate::setModelData(editor, modelo, i);
    }
    bool helpEvent(QHelpEvent* e, QAbstractItemView* vista, const QStyleOptionViewItem& op, const QModelIndex& i) override {
        const QVariant guardado = i.data(kRolGuardadoAjeno);
        if (e && e->type() == QEvent::ToolTip && guardado.isValid()) {
            QToolTip::showText(e->globalPos(), TextoMarcaCambio(guardado.toString()), vista->viewport(), vista->visualRect(i));
            return true;
        }
        if (e && e->type() == QEvent::ToolTip) {
            // The whole text, up to a bound a tooltip lays out at once.
            const QString t = InicioTextoCelda(i.data(Qt::ToolTipRole).toString(), kCaracteresAyudaCelda);
            QToolTip::showText(e->globalPos(), t, vista->viewport(), vista->visualRect(i));
            return !t.isEmpty();
        }
        return QStyledItemDelegate::helpEvent(e, vista, op, i);
    }
};

}  // namespace

QString InicioTextoCelda(const QString& texto, int caracteres) {
    if (texto.size() <= caracteres) return texto;
    int n = std::max(0, caracteres - 1);
    if (n > 0 && texto.at(n - 1).isHighSurrogate()) --n;
    return texto.left(n) + QChar(0x2026);
}

GrillaDatos::GrillaDatos(QWidget* parent) : QTableView(parent), modelo_(new ModeloConsulta(this)) {
    setModel(modelo_);
    setItemDelegate(new DelegadoMarcas(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { emit HeaderClick(s); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex&, const QModelIndex& antes) {
        // A row's changes are written when the user leaves it.
        if (antes.isValid() && antes.row() == modelo_->FilaPendiente()) ConfirmarCambios();
    });
}

void GrillaDatos::SetAllowAddNew(bool permitir) { modelo_->PermitirAgregar(permitir); }

void GrillaDatos::SetAllowDelete(bool permitir) { modelo_->AllowDelete = permitir; }
void GrillaDatos::SetAllowUpdate(bool permitir) { modelo_->AllowUpdate = permitir; }

const QString GrillaDatos::kConfirmoRetenida = QStringLiteral(
    "La fila que otra estación modificó conserva lo que usted escribió. ¿Desea guardarlo sobre lo que está guardado ahora? "
    "Si responde No, la fila queda como está guardada.");

bool GrillaDatos::FilaRetenida() const { return retenida_ >= 0 && modelo_->FilaPendiente() == retenida_; }

bool GrillaDatos::ConfirmarCambios() {
    if (FilaRetenida()) {
        // Asked once: the answer is the clerk's confirmation, or dropping the row.
        if (!PreguntaNo(kConfirmoRetenida)) {
            retenida_ = -1;
            modelo_->DescartarFila();
            return true;
        }
    }
    retenida_ = -1;
    try {
        modelo_->ConfirmarFila();
        return true;
    } catch (const FilaCambiadaAfuera& e) {
        // The row another station changed stays pending with what the clerk
        // typed, and current; it is written only when the clerk confirms it again.
        if (const int fila = modelo_->FilaPendiente(); fila >= 0) {
            retenida_ = fila;
            if (currentIndex().row() != fila) setCurrentIndex(modelo_->index(fila, std::max(0, currentIndex().column())));
        }
        emit Error(e.Numero(), e.Descripcion());
        return false;
    } catch (const ErrorDatos& e) {
        modelo_->DescartarFila();
        emit Error(e.Numero(), e.Descripcion());
        return false;
    }
}

void GrillaDatos::EliminarFilaActual() {
    const int fila = currentIndex().row();
    if (!modelo_->AllowDelete || !modelo_->Actualizable() || fila < 0 || fila >= modelo_->RecordCount()) return;
    bool cancelar = false;
    emit BeforeDelete(&cancelar);
    if (cancelar) return;
    if (modelo_->FilaPendiente() >= 0 && modelo_->FilaPendiente() != fila) ConfirmarCambios();
    modelo_->DescartarFila();
    try {
        modelo_->EliminarFila(fila);
    } catch (const ErrorDatos& e) {
        emit Error(e.Numero(), e.Descripcion());
    }
}

void GrillaDatos::keyPressEvent(QKeyEvent* e) {
    // Esc on a row kept after a refusal asks whether to write it.
    if (e->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState && FilaRetenida()) {
        e->accept();
        ConfirmarCambios();
        return;
    }
    if (e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        EliminarFilaActual();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

bool GrillaDatos::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == viewport() || objeto == horizontalHeader()->viewport()) && evento->type() == QEvent::MouseButtonRelease)
        modificadores_ = static_cast<QMouseEvent*>(evento)->modifiers();
    return QTableView::eventFilter(objeto, evento);
}
