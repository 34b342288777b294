#include "platform/controles/Grilla.h"

#include "platform/controles/Colores.h"
#include "platform/controles/GrillaDatos.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <array>
#include <QHash>
#include <QGlyphRun>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kAnchoDefecto = 960;  // twips
constexpr int kAltoDefecto = 255;   // twips
constexpr qint64 kSinColor = -1;

struct Celda {
    QString texto;
    qint64 fondo = kSinColor;
    qint64 letra = kSinColor;
    int imagen = 0;       // 1-based index into the grid's picture pool; 0 none
    qint8 alineacion = -1;
    bool negrita = false;
    mutable qint8 numero = -1;  // whether the text reads as a number: -1 not yet looked at
};

bool PareceNumero(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?[0-9.,]*[0-9][0-9.,]*\\s*$"));
    return re.match(t).hasMatch();
}

Qt::Alignment Alineacion(int a, const Celda& x) {
    switch (a) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default:
        // Looked at once per text, when the cell is first painted.
        if (x.numero < 0) x.numero = PareceNumero(x.texto) ? 1 : 0;
        return (x.numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// The grid's header row. The grid fixes its height, so the view's layout,
// which asks its size hint at every change of the columns, takes that
// height: the hint does not measure every caption in the style for a
// height the view then bounds to the fixed one.
class CabeceraGrilla : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override { return minimumHeight() == maximumHeight() ? QSize(length(), maximumHeight()) : QHeaderView::sizeHint(); }
};

// The text of a cell laid out in the grid's letter: its width, the height of
// its line, and (for the first texts laid out) the layout itself, one line
// from its start, for the cells to draw it without laying it out again.
struct TextoMedido {
    qreal natural = 0;
    qreal alto = 0;
    std::shared_ptr<const QTextLayout> capa;
};

// Paints a cell as the style does (its background, its picture at the left,
// its text, the focus frame of the current cell) but lays its text out once:
// the style's own painting of a view's item lays every text out twice (once
// to elide it, once to draw it), most of a screen of cells' first paint. A
// text wider than its column is cut on that same layout and ends in "…";
// the whole text is the cell's tooltip. The current cell, which carries the
// focus frame, is painted by the style itself.
class DelegadoGrilla : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override;

private:
    inline static const QString kPuntos = QString(QChar(0x2026));
    // "…" in the last font it was shaped in: its width and glyphs.
    mutable QFont fuentePuntos_;
    mutable qreal anchoPuntos_ = -1;
    mutable QList<QGlyphRun> puntos_;
};

// The text of a cell as the grid measured it, when it did (nullptr otherwise).
const TextoMedido* MedidaGuardada(const QModelIndex& i, const QFont& fuente);

void DelegadoGrilla::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const {
    QStyleOptionViewItem o = opcion;
    initStyleOption(&o, i);
    if (o.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        QStyledItemDelegate::paint(p, opcion, i);
        return;
    }
    const QWidget* w = o.widget;
    const QStyle* estilo = w ? w->style() : nullptr;
    const int margen = (estilo ? estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) : 1) + 1;
    if (o.backgroundBrush.style() != Qt::NoBrush) p->fillRect(o.rect, o.backgroundBrush);
    QRect texto = o.rect.adjusted(margen, 0, -margen, 0);
    if (o.features & QStyleOptionViewItem::HasDecoration) {
        const QPixmap imagen = qvariant_cast<QPixmap>(i.data(Qt::DecorationRole));
        if (!imagen.isNull()) {
            const QSize s = imagen.deviceIndependentSize().toSize();
            p->drawPixmap(QRect(QPoint(o.rect.left() + margen, o.rect.top() + (o.rect.height() - s.height()) / 2), s), imagen);
            texto.setLeft(o.rect.left() + s.width() + 3 * margen);
        }
    }
    if (o.text.isEmpty() || texto.width() <= 0) return;
    const QPalette::ColorGroup grupo = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (o.state & QStyle::State_Active)  ? QPalette::Normal
                                                                           : QPalette::Inactive;
    // A text the grid laid out to measure its column and that fits, the
    // common case, is drawn from that layout, moved to where a layout of it
    // in the cell's width would align it: shaped once, not at every paint.
    // Centred and right-aligned only when no space ends it (the layout
    // aligns such a text without its trailing spaces).
    const Qt::Alignment horizontal = o.displayAlignment & Qt::AlignHorizontal_Mask;
    if (const TextoMedido* m = o.direction == Qt::LeftToRight ? MedidaGuardada(i, o.font) : nullptr;
        m && m->capa && m->natural <= texto.width() &&
        ((horizontal & (Qt::AlignRight | Qt::AlignHCenter)) == 0 || !o.text.back().isSpace())) {
        // In 64ths of a pixel, as the layout aligns a line.
        const qint64 libre = qint64(texto.width()) * 64 - qRound64(m->natural * 64);
        const qreal dx = horizontal & Qt::AlignRight ? libre / 64.0 : horizontal & Qt::AlignHCenter ? (libre / 2) / 64.0 : 0.0;
        const qreal y = qRound(texto.top() + (o.displayAlignment & Qt::AlignTop      ? 0.0
                                              : o.displayAlignment & Qt::AlignBottom ? texto.height() - m->alto
                                                                                     : (texto.height() - m->alto) / 2));
        p->save();
        p->setPen(o.palette.color(grupo, QPalette::Text));
        if (m->alto > texto.height()) p->setClipRect(o.rect, Qt::IntersectClip);
        m->capa->draw(p, QPointF(texto.left() + dx, y));
        p->restore();
        return;
    }
    QString t = o.text;
    if (t.contains(QLatin1Char('\n')) || t.contains(QChar::LineSeparator)) {
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t.replace(QChar::LineSeparator, QLatin1Char(' '));
    }
    // One line laid out in the cell's width, aligned there; it is drawn
    // as laid out when it fits, the common case.
    QTextLayout capa(t, o.font, p->device());
    QTextOption forma(o.displayAlignment & Qt::AlignHorizontal_Mask);
    forma.setWrapMode(QTextOption::NoWrap);
    forma.setTextDirection(o.direction);
    capa.setTextOption(forma);
    capa.beginLayout();
    QTextLine linea = capa.createLine();
    linea.setLineWidth(texto.width());
    capa.endLayout();
    p->save();
    p->setPen(o.palette.color(grupo, QPalette::Text));
    const qreal y = qRound(texto.top() + (o.displayAlignment & Qt::AlignTop      ? 0.0
                                          : o.displayAlignment & Qt::AlignBottom ? texto.height() - linea.height()
                                                                                 : (texto.height() - linea.height()) / 2));
    if (linea.height() > texto.height()) p->setClipRect(o.rect, Qt::IntersectClip);
    if (linea.naturalTextWidth() <= texto.width()) {
        capa.draw(p, QPointF(texto.left(), y));
    } else {
        // Too wide for its column: cut after the last character that
        // leaves room for "…" (found on the layout already made, from
        // where the average character would put it) and drawn with
        // "…" as the cell aligns a text; the clerk sees it goes on.
        if (anchoPuntos_ < 0 || !(fuentePuntos_ == o.font)) {
            fuentePuntos_ = o.font;
            QTextLayout l(kPuntos, o.font, p->device());
            l.beginLayout();
            QTextLine una = l.createLine();
            l.endLayout();
            anchoPuntos_ = una.naturalTextWidth();
            puntos_ = l.glyphRuns();
        }
        const Qt::Alignment h = QStyle::visualAlignment(o.direction, o.displayAlignment);
        // Where the text starts in the line (one aligned to the left
        // starts at its start).
        const qreal inicio = o.direction == Qt::LeftToRight && (h & Qt::AlignLeft) ? 0.0 : linea.cursorToX(0);
        const qreal limite = texto.width() - anchoPuntos_;
        const int n = int(t.size());
        int corte = std::clamp(int(n * limite / linea.naturalTextWidth()), 0, n);
        if (!capa.isValidCursorPosition(corte)) corte = capa.previousCursorPosition(corte);
        while (corte > 0 && linea.cursorToX(corte) - inicio > limite) corte = capa.previousCursorPosition(corte);
        for (int siguiente; corte < n && linea.cursorToX(siguiente = capa.nextCursorPosition(corte)) - inicio <= limite;)
            corte = siguiente;
        const qreal prefijo = corte > 0 ? linea.cursorToX(corte) - inicio : 0.0, ancho = prefijo + anchoPuntos_;
        const qreal x = texto.left() + (h & Qt::AlignRight     ? texto.width() - ancho
                                        : h & Qt::AlignHCenter ? (texto.width() - ancho) / 2
                                                               : 0.0);
        // The glyphs already shaped, then those of "…" (shaped once a font).
        if (corte > 0)
            for (const QGlyphRun& r : capa.glyphRuns(0, corte)) p->drawGlyphRun(QPointF(x - inicio, y), r);
        for (const QGlyphRun& r : puntos_) p->drawGlyphRun(QPointF(x + prefijo, y), r);
    }
    p->restore();
}

}  // namespace

// The cells of the grid. Data rows of the view are grid rows from FixedRows on;
// the header row is given to the view as the horizontal header.
class ModeloGrilla : public QAbstractTableModel {
public:
    explicit ModeloGrilla(Grilla* g) : g_(g) {}

    // The grid changes the shape and tells the views.
    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveColumns;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

    // While the grid is being filled the view keeps the rows it was last told of.
    int rowCount(const QModelIndex& padre = QModelIndex()) const override {
        if (padre.isValid()) return 0;
        return llenando ? filasVista : Filas();
    }
    int Filas() const { return std::max(0, int(celdas.size()) - fijas); }
    int columnCount(const QModelIndex& padre = QModelIndex()) const override { return padre.isValid() ? 0 : cols; }

    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid() || i.row() + fijas >= int(celdas.size()) || i.column() >= cols) return {};
        return Valor(i.row() + fijas, i.column(), rol, false);
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
        if (o != Qt::Horizontal || fijas < 1 || celdas.empty() || seccion < 0 || seccion >= cols) return {};
        return Valor(0, seccion, rol, true);
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override {
        return i.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
    }

    QVariant Valor(int r, int c, int rol, bool fija) const {
        const Celda& x = celdas[size_t(r)][size_t(c)];
        switch (rol) {
        case Qt::DisplayRole: return InicioTextoCelda(x.texto);
        case Qt::DecorationRole:
            if (x.imagen > 0) return imagenes[size_t(x.imagen - 1)];
            return {};
        case Qt::BackgroundRole:
            if (x.fondo != kSinColor) return QBrush(ColorBGR(x.fondo));
            return QBrush(ColorBGR(fija ? g_->colorFondoFijo_ : g_->colorFondo_));
        case Qt::ForegroundRole:
            if (x.letra != kSinColor) return QBrush(ColorBGR(x.letra));
            return fija ? QVariant() : QVariant(QBrush(ColorBGR(g_->colorLetra_)));
        case Qt::FontRole:
            if (x.negrita) {
                QFont f = g_->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole: {
            int a = x.alineacion >= 0 ? x.alineacion : (fija ? flexAlignLeftCenter : alineaciones[size_t(c)]);
            return QVariant::fromValue(Alineacion(a, x));
        }
        case Qt::ToolTipRole:
            // A text its column cuts shows whole under the mouse.
            if (!fija && Cortada(x, c)) return InicioTextoCelda(x.texto, kCaracteresAyudaCelda);
            return {};
        default: return {};
        }
    }

    // Whether the cell's text and picture are wider than its column, as the view paints them.
    bool Cortada(const Celda& x, int c) const {
        if (x.texto.trimmed().isEmpty()) return false;
        QFont f = g_->font();
        f.setBold(true);
        return AnchoCelda(x, g_->font(), f, MargenCelda()) > g_->columnWidth(c);
    }
    int MargenCelda() const { return 2 * (g_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g_) + 1); }
    // The pixels a data cell needs to show its text whole: the text laid out
    // in its letter on the screen as the cells paint it, the picture before
    // it, the margins and the grid line. A cell without text needs nothing.
    // `normal` is the grid's letter and `negrita` its bold: a text's width
    // is laid out once and kept (the same texts recur down a column, and a
    // resize or a scroll measures the rows in sight again).
    int AnchoCelda(const Celda& x, const QFont& normal, const QFont& negrita, int margen) const {
        if (x.texto.trimmed().isEmpty()) return 0;
        const int imagen = x.imagen > 0 ? int(imagenes[size_t(x.imagen - 1)].deviceIndependentSize().width()) + 4 : 0;
        return int(std::ceil(Medido(InicioTextoCelda(x.texto), x.negrita, x.negrita ? negrita : normal).natural)) + margen + imagen + 1;
    }
    // At least the pixels AnchoCelda gives the cell, found without laying its
    // text out: the widths of its characters laid out one by one (kept per
    // letter) and a pixel more, for a pair the font's kerning may widen;
    // -1 when a character is not printable ASCII (such a text is laid out).
    int CotaCelda(const Celda& x, const QFont& normal, const QFont& negrita, int margen) const {
        const int k = x.negrita ? 1 : 0;
        const QFont& fuente = x.negrita ? negrita : normal;
        if (!avancesDe[k] || !(fuentesAvances[k] == fuente)) {
            avances[k].fill(-1.0);
            fuentesAvances[k] = fuente;
            avancesDe[k] = true;
        }
        if (x.texto.size() > kCaracteresCelda) return -1;
        qreal suma = 0;
        bool vacio = true;
        for (const QChar ch : x.texto) {
            const char16_t u = ch.unicode();
            if (u < 0x20 || u >= 0x7f) return -1;
            vacio = vacio && u == 0x20;
            qreal& a = avances[k][size_t(u - 0x20)];
            if (a < 0) a = Medido(QString(ch), x.negrita, fuente).natural;
            suma += a;
        }
        if (vacio) return 0;
        const int imagen = x.imagen > 0 ? int(imagenes[size_t(x.imagen - 1)].deviceIndependentSize().width()) + 4 : 0;
        return int(std::ceil(suma + 1.0)) + margen + imagen + 1;
    }
    // A text laid out in the grid's letter, normal or bold (`fuente`): laid
    // out once and kept, with its glyphs for the cells to draw it.
    const TextoMedido& Medido(const QString& texto, bool negrita, const QFont& fuente) const {
        const int k = negrita ? 1 : 0;
        if (!(fuentesMedidas[k] == fuente)) {
            medidas[k].clear();
            capasGuardadas[k] = 0;
            fuentesMedidas[k] = fuente;
        }
        QHash<QString, TextoMedido>& medidos = medidas[k];
        auto hallado = medidos.constFind(texto);
        if (hallado != medidos.cend()) return *hallado;
        // Kept within a bound: a long session fills many grids.
        if (medidos.size() >= kAnchosGuardados) {
            medidos.clear();
            capasGuardadas[k] = 0;
        }
        QString t = texto;
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t.replace(QChar::LineSeparator, QLatin1Char(' '));
        auto capa = std::make_shared<QTextLayout>(t, fuente, g_->viewport());
        QTextOption forma;
        forma.setWrapMode(QTextOption::NoWrap);
        forma.setTextDirection(Qt::LeftToRight);
        capa->setTextOption(forma);
        // Its glyphs kept past the layout, for the cells to draw.
        capa->setCacheEnabled(true);
        capa->beginLayout();
        const QTextLine linea = capa->createLine();
        capa->endLayout();
        TextoMedido m{linea.naturalTextWidth(), linea.height(), nullptr};
        // The layouts weigh more than the widths: fewer are kept.
        if (capasGuardadas[k] < kCapasGuardadas) {
            ++capasGuardadas[k];
            m.capa = std::move(capa);
        }
        return *medidos.insert(texto, std::move(m));
    }
    // The measure of a data cell's text, when it was measured in `fuente`.
    const TextoMedido* Guardado(const QModelIndex& i, const QFont& fuente) const {
        if (!i.isValid() || i.row() + fijas >= int(celdas.size()) || i.column() >= cols) return nullptr;
        const Celda& x = En(i.row() + fijas, i.column());
        const int k = x.negrita ? 1 : 0;
        if (medidas[k].isEmpty() || !(fuentesMedidas[k] == fuente)) return nullptr;
        auto hallado = medidas[k].constFind(InicioTextoCelda(x.texto));
        return hallado == medidas[k].cend() ? nullptr : &*hallado;
    }
    void OlvidoMedidas() {
        for (QHash<QString, TextoMedido>& m : medidas) m.clear();
        capasGuardadas[0] = capasGuardadas[1] = 0;
    }
    // The texts laid out, normal and bold, and the letter each was laid out
    // in; forgotten when the grid's letter changes.
    static constexpr qsizetype kAnchosGuardados = 8192;
    static constexpr int kCapasGuardadas = 2048;
    mutable QHash<QString, TextoMedido> medidas[2];
    // The advances of the printable ASCII characters in each letter (normal
    // and bold), -1 until asked.
    mutable std::array<qreal, 0x5f> avances[2];
    mutable QFont fuentesAvances[2];
    // Whether avances[k] holds widths of fuentesAvances[k] (a grid in the
    // default letter measures its first characters too).
    mutable bool avancesDe[2] = {false, false};
    mutable QFont fuentesMedidas[2];
    mutable int capasGuardadas[2] = {0, 0};

    Celda& En(int r, int c) { return celdas[size_t(r)][size_t(c)]; }
    const Celda& En(int r, int c) const { return celdas[size_t(r)][size_t(c)]; }

    // Tells the view that one cell changed; while the grid is being filled
    // the view is told once, at the end.
    void CeldaCambiada(int r, int c) {
        if (llenando) {
            pendiente = true;
            return;
        }
        g_->PidoMedida();
        if (r < fijas)
            emit headerDataChanged(Qt::Horizontal, c, c);
        else {
            QModelIndex i = index(r - fijas, c);
            emit dataChanged(i, i);
        }
    }

    int IndiceImagen(const QPixmap& p) {
        if (p.isNull()) return 0;
        auto it = porClave.constFind(p.cacheKey());
        if (it != porClave.constEnd()) return *it;
        imagenes.push_back(p);
        int n = int(imagenes.size());
        porClave.insert(p.cacheKey(), n);
        return n;
    }

    void Reiniciar() {
        beginResetModel();
        endResetModel();
    }

    std::vector<std::vector<Celda>> celdas;  // Rows × Cols
    std::vector<int> anchos;                 // twips; -1 default
    std::vector<int> alineaciones;           // per column
    std::vector<int> alturas;                // twips per row; -1 default
    std::vector<QPixmap> imagenes;
    QHash<qint64, int> porClave;
    int cols = 0;
    int fijas = 0;  // header rows in effect: FixedRows, at most Rows
    // Filling: cell and row changes are kept from the view until the fill
    // ends; filasVista is the data row count the view knows meanwhile.
    bool llenando = false;
    bool pendiente = false;        // cells or rows changed during the fill
    bool formaPendiente = false;   // rows, heights or the header changed during the fill
    int filasVista = 0;

private:
    Grilla* g_;
};

namespace {
// The grid's delegate paints only the grid's model.
const TextoMedido* MedidaGuardada(const QModelIndex& i, const QFont& fuente) {
    const auto* m = static_cast<const ModeloGrilla*>(i.model());
    return m ? m->Guardado(i, fuente) : nullptr;
}
}  // namespace

Grilla::Grilla(QWidget* parent) : QTableView(parent), modelo_(std::make_unique<ModeloGrilla>(this)) {
    setHorizontalHeader(new CabeceraGrilla(Qt::Horizontal, this));
    setModel(modelo_.get());
    setItemDelegate(new DelegadoGrilla(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setMouseTracking(true);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(PixelesDeTwips(kAltoDefecto));
    QHeaderView* h = horizontalHeader();
    h->setMinimumSectionSize(1);
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->viewport()->installEventFilter(this);
    h->setFixedHeight(PixelesDeTwips(kAltoDefecto));
    // A column or row resized repaints the viewport from its edge on at once,
    // and the scroll bars follow from a zero timer. The table view itself
    // repaints from that timer too, which may fire after the paint that
    // follows a resize of the window: a window that lays its columns out as
    // it opens was painted twice, once more when the timer fired.
    disconnect(h, &QHeaderView::sectionResized, this, nullptr);
    disconnect(verticalHeader(), &QHeaderView::sectionResized, this, nullptr);
    connect(h, &QHeaderView::sectionResized, this, [this](int c) { SeccionCambiada(Qt::Horizontal, c); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int r) { SeccionCambiada(Qt::Vertical, r); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    // Rows that come into sight are measured: a wider text widens its column.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (porContenido_) MidoColumnas(false);
    });

    // Two rows (header and one data row) and two columns, as a fresh grid has.
    SetCols(2);
    SetRows(2);
    fila_ = 1;
    columna_ = 0;
    MostrarActual();
}

Grilla::~Grilla() {
    // The view lets go of the model before the model goes; the scrolling
    // that causes is reported to nobody (the window is being destroyed).
    blockSignals(true);
    setModel(nullptr);
}

bool Grilla::Valida(int row, int col) const {
    return row >= 0 && col >= 0 && row < Rows() && col < Cols();
}

// ---- Shape ----

int Grilla::Rows() const { return int(modelo_->celdas.size()); }
int Grilla::Cols() const { return modelo_->cols; }
int Grilla::FixedRows() const { return fijasPedidas_; }

void Grilla::SetRows(int n) {
    if (n < 0) n = 0;
    ModeloGrilla& m = *modelo_;
    const int actual = Rows();
    if (n == actual) return;
    const int fijas = std::min(fijasPedidas_, n);
    if (m.llenando) {
        // The view hears of the new shape when the fill ends.
        m.fijas = fijas;
        m.celdas.resize(size_t(n), std::vector<Celda>(size_t(m.cols)));
        m.alturas.resize(size_t(n), -1);
        m.formaPendiente = true;
        if (fila_ >= Rows()) fila_ = std::max(0, Rows() - 1);
        return;
    }
    sincronizando_ = true;
    if (fijas != m.fijas) {
        // The header row comes or goes: the view is told everything again.
        m.beginResetModel();
        m.fijas = fijas;
        m.celdas.resize(size_t(n), std::vector<Celda>(size_t(m.cols)));
        m.alturas.resize(size_t(n), -1);
        m.endResetModel();
        AplicarAlturas();
        AplicarAnchos();
    } else if (n > actual) {
        m.beginInsertRows(QModelIndex(), actual - m.fijas, n - m.fijas - 1);
        m.celdas.resize(size_t(n), std::vector<Celda>(size_t(m.cols)));
        m.alturas.resize(size_t(n), -1);
        m.endInsertRows();
    } else {
        m.beginRemoveRows(QModelIndex(), n - m.fijas, actual - m.fijas - 1);
        m.celdas.resize(size_t(n));
        m.alturas.resize(size_t(n));
        m.endRemoveRows();
    }
    sincronizando_ = false;
    if (fila_ >= Rows()) fila_ = std::max(0, Rows() - 1);
    MostrarActual();
    PidoMedida();
}

void Grilla::SetCols(int n) {
    if (n < 0) n = 0;
    ModeloGrilla& m = *modelo_;
    if (n == m.cols) return;
    sincronizando_ = true;
    if (n > m.cols) {
        m.beginInsertColumns(QModelIndex(), m.cols, n - 1);
        for (auto& f : m.celdas) f.resize(size_t(n));
        m.anchos.resize(size_t(n), -1);
        m.alineaciones.resize(size_t(n), flexAlignGeneral);
        const int antes = m.cols;
        m.cols = n;
        m.endInsertColumns();
        for (int c = antes; c < n; ++c) setColumnWidth(c, PixelesDeTwips(kAnchoDefecto));
    } else {
        m.beginRemoveColumns(QModelIndex(), n, m.cols - 1);
        for (auto& f : m.celdas) f.resize(size_t(n));
        m.anchos.resize(size_t(n));
        m.alineaciones.resize(size_t(n));
        m.cols = n;
        m.endRemoveColumns();
    }
    sincronizando_ = false;
    if (columna_ >= n) columna_ = std::max(0, n - 1);
    MostrarActual();
}

void Grilla::SetFixedRows(int n) {
    fijasPedidas_ = std::clamp(n, 0, 1);
    ModeloGrilla& m = *modelo_;
    const int fijas = std::min(fijasPedidas_, Rows());
    if (fijas == m.fijas) return;
    if (m.llenando) {
        m.fijas = fijas;
        m.formaPendiente = true;
        return;
    }
    sincronizando_ = true;
    m.beginResetModel();
    m.fijas = fijas;
    m.endResetModel();
    AplicarAlturas();
    AplicarAnchos();
    sincronizando_ = false;
    MostrarActual();
}

void Grilla::AplicarAnchos() {
    const ModeloGrilla& m = *modelo_;
    for (int c = 0; c < m.cols; ++c) {
        const int w = m.anchos[size_t(c)];
        if (w == 0) {
            setColumnHidden(c, true);
        } else {
            setColumnHidden(c, false);
            setColumnWidth(c, AnchoVista(c));
        }
    }
}

int Grilla::AnchoVista(int col) const {
    const int w = modelo_->anchos[size_t(col)];
    const int pedido = PixelesDeTwips(w < 0 ? kAnchoDefecto : w);
    return porContenido_ && size_t(col) < contenido_.size() ? std::max(pedido, contenido_[size_t(col)]) : pedido;
}

void Grilla::SetAnchoPorContenido(bool si) {
    if (si == porContenido_) return;
    porContenido_ = si;
    contenido_.clear();
    if (si) MidoColumnas(true);
    else AplicarAnchos();
}

void Grilla::PidoMedida() {
    if (!porContenido_ || medidaPedida_) return;
    medidaPedida_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            medidaPedida_ = false;
            MidoColumnas(true);
        },
        Qt::QueuedConnection);
}

void Grilla::MidoColumnas(bool muestra) {
    ModeloGrilla& m = *modelo_;
    // A fill is measured when it ends.
    if (!porContenido_ || m.llenando) return;
    const std::vector<int> antes = contenido_;
    if (muestra) contenido_.assign(size_t(m.cols), 0);
    else contenido_.resize(size_t(m.cols), 0);
    const QFont normal = font();
    QFont negrita = normal;
    negrita.setBold(true);
    const int margen = m.MargenCelda();
    auto mido = [&](int r) {
        for (int c = 0; c < m.cols; ++c)
            if (m.anchos[size_t(c)] != 0)
                contenido_[size_t(c)] = std::max(contenido_[size_t(c)], m.AnchoCelda(m.En(r, c), normal, negrita, margen));
    };
    if (m.fijas >= 1 && !m.celdas.empty()) {
        QFont cabecera = horizontalHeader()->font();
        QFont cabeceraNegrita = cabecera;
        cabeceraNegrita.setBold(true);
        const QFontMetrics fc(cabecera), fcNegrita(cabeceraNegrita);
        const int margenCabecera = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
        for (int c = 0; c < m.cols; ++c) {
            const Celda& x = m.En(0, c);
            if (m.anchos[size_t(c)] == 0 || x.texto.trimmed().isEmpty()) continue;
            const int a = (x.negrita ? fcNegrita : fc).horizontalAdvance(InicioTextoCelda(x.texto)) + margenCabecera + 1;
            contenido_[size_t(c)] = std::max(contenido_[size_t(c)], a);
        }
    }
    const int filas = m.Filas();
    if (filas > 0) {
        // The rows in sight: from the top one to the bottom one, or to the
        // last row when the rows end above the bottom.
        const int primera = std::max(0, rowAt(0));
        int ultima = rowAt(std::max(0, viewport()->height() - 1));
        if (ultima < 0) ultima = filas - 1;
        ultima = std::min({ultima, filas - 1, primera + viewport()->height()});
        for (int r = primera; r <= ultima; ++r) mido(r + m.fijas);
        if (muestra) {
            // Out of sight a text is laid out only when it may widen its
            // column (its cell is not painted from that layout).
            const int n = std::min(filas, kMuestraAnchos);
            for (int k = 0; k < n; ++k) {
                const int r = int(qint64(k) * filas / n) + m.fijas;
                for (int c = 0; c < m.cols; ++c) {
                    if (m.anchos[size_t(c)] == 0) continue;
                    const Celda& x = m.En(r, c);
                    int& ancho = contenido_[size_t(c)];
                    const int cota = m.CotaCelda(x, normal, negrita, margen);
                    if (cota >= 0 && cota <= std::max(ancho, AnchoVista(c))) continue;
                    ancho = std::max(ancho, m.AnchoCelda(x, normal, negrita, margen));
                }
            }
        }
    }
    if (contenido_ != antes) AplicarAnchos();
}

void Grilla::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        modelo_->OlvidoMedidas();
        PidoMedida();
    }
}

void Grilla::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    // Taller, more rows come into sight.
    if (porContenido_) MidoColumnas(false);
}

void Grilla::SeccionCambiada(Qt::Orientation o, int seccion) {
    QWidget* v = viewport();
    // Scrolled to the end, the sections before it move too: all of it.
    const QScrollBar* barra = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    QRect r = v->rect();
    if (barra->value() != barra->maximum()) {
        if (o == Qt::Vertical) {
            r.setTop(rowViewportPosition(seccion));
        } else if (isRightToLeft()) {
            r.setRight(columnViewportPosition(seccion) + columnWidth(seccion));
        } else {
            r.setLeft(columnViewportPosition(seccion));
        }
    }
    v->update(r.normalized());
    // From a zero timer, as the table view does (not a queued call: that
    // comes after the window's first paint, a timer before it).
    if (!geometrias_.isActive()) geometrias_.start(0, this);
}

void Grilla::AcomodoBarras() {
    // A layout the view still has pending (rows or columns changed) is done
    // now too: left to the paint, it repaints the whole view once more.
    executeDelayedItemsLayout();
    if (!geometrias_.isActive()) return;
    geometrias_.stop();
    updateGeometries();
}

void Grilla::timerEvent(QTimerEvent* e) {
    if (e->timerId() == geometrias_.timerId()) {
        geometrias_.stop();
        updateGeometries();
        return;
    }
    QTableView::timerEvent(e);
}

void Grilla::AplicarAlturas() {
    const ModeloGrilla& m = *modelo_;
    QHeaderView* h = horizontalHeader();
    if (m.fijas >= 1 && Rows() >= 1) {
        const int a = m.alturas[0];
        h->setVisible(a != 0);
        h->setFixedHeight(PixelesDeTwips(a < 0 ? kAltoDefecto : a));
    } else {
        h->setVisible(false);
    }
    // Rows the view kept through a reset keep their old height: every row is
    // compared with its own, and only those that differ are changed.
    const int defecto = PixelesDeTwips(kAltoDefecto);
    for (int r = m.fijas; r < Rows(); ++r) {
        const int a = m.alturas[size_t(r)];
        const int v = r - m.fijas;
        if (a == 0) {
            if (!isRowHidden(v)) setRowHidden(v, true);
            continue;
        }
        if (isRowHidden(v)) setRowHidden(v, false);
        const int px = a < 0 ? defecto : PixelesDeTwips(a);
        if (rowHeight(v) != px) setRowHeight(v, px);
    }
}

// ---- Texts ----

QString Grilla::TextMatrix(int row, int col) const {
    if (!Valida(row, col)) return {};
    return modelo_->En(row, col).texto;
}

void Grilla::SetTextMatrix(int row, int col, const QString& texto) {
    if (!Valida(row, col)) {
        qWarning("Grilla: celda fuera de rango (%d, %d)", row, col);
        return;
    }
    Celda& c = modelo_->En(row, col);
    if (c.texto == texto) return;
    c.texto = texto;
    c.numero = -1;
    modelo_->CeldaCambiada(row, col);
}

QString Grilla::Text() const { return TextMatrix(fila_, columna_); }
void Grilla::SetText(const QString& texto) { SetTextMatrix(fila_, columna_, texto); }

// ---- Current cell ----

int Grilla::Row() const { return fila_; }
int Grilla::Col() const { return columna_; }

void Grilla::SetRow(int row) {
    if (row < 0 || row >= Rows()) {
        qWarning("Grilla: fila fuera de rango (%d)", row);
        return;
    }
    if (row == fila_) return;
    fila_ = row;
    MostrarActual();
    emit RowColChange();
}

void Grilla::SetCol(int col) {
    if (col < 0 || col >= Cols()) {
        qWarning("Grilla: columna fuera de rango (%d)", col);
        return;
    }
    if (col == columna_) return;
    columna_ = col;
    MostrarActual();
    emit RowColChange();
}

void Grilla::MostrarActual() {
    // During a fill the view may not know the current row yet: it is shown when the fill ends.
    if (!selectionModel() || (modelo_->llenando && (modelo_->pendiente || modelo_->formaPendiente))) return;
    sincronizando_ = true;
    const int f = modelo_->fijas;
    if (fila_ >= f && fila_ < Rows() && columna_ >= 0 && columna_ < Cols()) {
        QModelIndex i = modelo_->index(fila_ - f, columna_);
        selectionModel()->setCurrentIndex(i, modoSeleccion_ == flexSelectionByRow
                                                 ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                 : QItemSelectionModel::NoUpdate);
    } else {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    sincronizando_ = false;
}

void Grilla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QTableView::currentChanged(actual, anterior);
    if (sincronizando_ || !actual.isValid()) return;
    const int f = actual.row() + modelo_->fijas;
    const int c = actual.column();
    if (f == fila_ && c == columna_) return;
    fila_ = f;
    columna_ = c;
    emit RowColChange();
}

int Grilla::TopRow() const {
    const_cast<Grilla*>(this)->Volcar();
    const int r = rowAt(0);
    return r < 0 ? modelo_->fijas : r + modelo_->fijas;
}

void Grilla::SetTopRow(int row) {
    const int f = modelo_->fijas;
    if (row < f || row >= Rows()) return;
    Volcar();
    scrollTo(modelo_->index(row - f, std::max(0, columnAt(0))), QAbstractItemView::PositionAtTop);
}

bool Grilla::RowIsVisible(int row) const {
    if (row < 0 || row >= Rows()) return false;
    const_cast<Grilla*>(this)->Volcar();
    const int f = modelo_->fijas;
    if (row < f) return !horizontalHeader()->isHidden();
    if (isRowHidden(row - f)) return false;
    const int y = rowViewportPosition(row - f);
    return y + rowHeight(row - f) > 0 && y < viewport()->height();
}

// ---- Widths and heights ----

int Grilla::ColWidth(int col) const {
    if (col < 0 || col >= Cols()) return 0;
    const int w = modelo_->anchos[size_t(col)];
    return w < 0 ? kAnchoDefecto : w;
}

void Grilla::SetColWidth(int col, int twips) {
    if (col < 0 || col >= Cols()) {
        qWarning("Grilla: columna fuera de rango (%d)", col);
        return;
    }
    const bool mostrada = modelo_->anchos[size_t(col)] != 0;
    modelo_->anchos[size_t(col)] = twips < 0 ? -1 : twips;
    if (twips == 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, AnchoVista(col));
        // A column shown again was not measured while hidden.
        if (!mostrada) PidoMedida();
    }
}

int Grilla::RowHeight(int row) const {
    if (row < 0 || row >= Rows()) return 0;
    const int a = modelo_->alturas[size_t(row)];
    return a < 0 ? kAltoDefecto : a;
}

void Grilla::SetRowHeight(int row, int twips) {
    if (row < 0 || row >= Rows()) {
        qWarning("Grilla: fila fuera de rango (%d)", row);
        return;
    }
    modelo_->alturas[size_t(row)] = twips < 0 ? -1 : twips;
    const int f = modelo_->fijas;
    const int px = PixelesDeTwips(twips < 0 ? kAltoDefecto : twips);
    if (row < f) {
        horizontalHeader()->setVisible(twips != 0);
        horizontalHeader()->setFixedHeight(px);
        return;
    }
    if (modelo_->llenando) {
        modelo_->formaPendiente = true;
        return;
    }
    setRowHidden(row - f, twips == 0);
    if (twips != 0) setRowHeight(row - f, px);
}

int Grilla::ColAlignment(int col) const {
    if (col < 0 || col >= Cols()) return flexAlignGeneral;
    return modelo_->alineaciones[size_t(col)];
}

void Grilla::SetColAlignment(int col, int alineacion) {
    if (col < 0 || col >= Cols()) return;
    modelo_->alineaciones[size_t(col)] = alineacion;
    if (modelo_->llenando)
        modelo_->pendiente = true;
    else if (Rows() > modelo_->fijas)
        emit modelo_->dataChanged(modelo_->index(0, col), modelo_->index(Rows() - modelo_->fijas - 1, col));
}

// ---- Cell formats ----

qint64 Grilla::CellBackColor(int row, int col) const {
    if (!Valida(row, col)) return colorFondo_;
    const qint64 c = modelo_->En(row, col).fondo;
    if (c != kSinColor) return c;
    return row < modelo_->fijas ? colorFondoFijo_ : colorFondo_;
}

void Grilla::SetCellBackColor(int row, int col, qint64 bgr) {
    if (!Valida(row, col)) return;
    modelo_->En(row, col).fondo = bgr;
    modelo_->CeldaCambiada(row, col);
}

qint64 Grilla::CellForeColor(int row, int col) const {
    if (!Valida(row, col)) return colorLetra_;
    const qint64 c = modelo_->En(row, col).letra;
    return c != kSinColor ? c : colorLetra_;
}

void Grilla::SetCellForeColor(int row, int col, qint64 bgr) {
    if (!Valida(row, col)) return;
    modelo_->En(row, col).letra = bgr;
    modelo_->CeldaCambiada(row, col);
}

bool Grilla::CellFontBold(int row, int col) const { return Valida(row, col) && modelo_->En(row, col).negrita; }

void Grilla::SetCellFontBold(int row, int col, bool negrita) {
    if (!Valida(row, col)) return;
    modelo_->En(row, col).negrita = negrita;
    modelo_->CeldaCambiada(row, col);
}

int Grilla::CellAlignment(int row, int col) const {
    if (!Valida(row, col)) return -1;
    return modelo_->En(row, col).alineacion;
}

void Grilla::SetCellAlignment(int row, int col, int alineacion) {
    if (!Valida(row, col)) return;
    modelo_->En(row, col).alineacion = qint8(std::clamp(alineacion, -1, 9));
    modelo_->CeldaCambiada(row, col);
}

QPixmap Grilla::CellPicture(int row, int col) const {
    if (!Valida(row, col)) return {};
    const int i = modelo_->En(row, col).imagen;
    return i > 0 ? modelo_->imagenes[size_t(i - 1)] : QPixmap();
}

void Grilla::SetCellPicture(int row, int col, const QPixmap& imagen) {
    if (!Valida(row, col)) {
        qWarning("Grilla: celda fuera de rango (%d, %d)", row, col);
        return;
    }
    modelo_->En(row, col).imagen = modelo_->IndiceImagen(imagen);
    modelo_->CeldaCambiada(row, col);
}

void Grilla::SetBackColor(qint64 bgr) {
    colorFondo_ = bgr;
    viewport()->update();
}

void Grilla::SetForeColor(qint64 bgr) {
    colorLetra_ = bgr;
    viewport()->update();
}

void Grilla::SetBackColorFixed(qint64 bgr) {
    colorFondoFijo_ = bgr;
    horizontalHeader()->viewport()->update();
}

// ---- Geometry ----

QRect Grilla::RectCelda(int row, int col) const {
    if (!Valida(row, col)) return {};
    const_cast<Grilla*>(this)->Volcar();
    const QHeaderView* h = horizontalHeader();
    // Left edge and width, in the grid's coordinates.
    int x;
    int ancho;
    if (isColumnHidden(col)) {
        ancho = 0;
        int siguiente = -1;
        for (int c = col + 1; c < Cols(); ++c)
            if (!isColumnHidden(c)) {
                siguiente = c;
                break;
            }
        if (siguiente >= 0) {
            x = columnViewportPosition(siguiente);
        } else {
            x = 0;
            for (int c = col - 1; c >= 0; --c)
                if (!isColumnHidden(c)) {
                    x = columnViewportPosition(c) + columnWidth(c);
                    break;
                }
        }
    } else {
        x = columnViewportPosition(col);
        ancho = columnWidth(col);
    }
    x += viewport()->geometry().left();
    const int f = modelo_->fijas;
    if (row < f) {
        const int alto = h->isHidden() ? 0 : h->height();
        return QRect(x, h->geometry().top(), ancho, alto);
    }
    const int r = row - f;
    const int y = viewport()->geometry().top() + rowViewportPosition(r);
    const int alto = isRowHidden(r) ? 0 : rowHeight(r);
    return QRect(x, y, ancho, alto);
}

QRect Grilla::RectCeldaEn(const QWidget* destino) const {
    const QRect r = RectCelda();
    if (!destino) return r;
    QPoint p;
    if (destino == this)
        p = r.topLeft();
    else if (destino->isAncestorOf(this))
        p = mapTo(destino, r.topLeft());
    else
        p = destino->mapFromGlobal(mapToGlobal(r.topLeft()));
    return QRect(p, r.size());
}

// ---- Rows ----

void Grilla::AddItem(const QString& item, int index) { AgregoFila(item.split(QLatin1Char('\t')), index); }

void Grilla::AgregoFila(const QStringList& partes, int index) {
    ModeloGrilla& m = *modelo_;
    if (index < 0 || index > Rows()) index = Rows();
    if (index < m.fijas) index = m.fijas;
    std::vector<Celda> fila(size_t(m.cols));
    for (int c = 0; c < partes.size() && c < m.cols; ++c) fila[size_t(c)].texto = partes[c];
    if (m.llenando) {
        m.celdas.insert(m.celdas.begin() + index, std::move(fila));
        m.alturas.insert(m.alturas.begin() + index, -1);
        m.formaPendiente = true;
        return;
    }
    sincronizando_ = true;
    m.beginInsertRows(QModelIndex(), index - m.fijas, index - m.fijas);
    m.celdas.insert(m.celdas.begin() + index, std::move(fila));
    m.alturas.insert(m.alturas.begin() + index, -1);
    m.endInsertRows();
    sincronizando_ = false;
    MostrarActual();
    PidoMedida();
}

void Grilla::RemoveItem(int index) {
    ModeloGrilla& m = *modelo_;
    if (index < m.fijas || index >= Rows()) {
        qWarning("Grilla: no se puede quitar la fila %d", index);
        return;
    }
    if (m.llenando) {
        m.celdas.erase(m.celdas.begin() + index);
        m.alturas.erase(m.alturas.begin() + index);
        m.formaPendiente = true;
        if (fila_ >= Rows()) fila_ = std::max(0, Rows() - 1);
        return;
    }
    sincronizando_ = true;
    m.beginRemoveRows(QModelIndex(), index - m.fijas, index - m.fijas);
    m.celdas.erase(m.celdas.begin() + index);
    m.alturas.erase(m.alturas.begin() + index);
    m.endRemoveRows();
    sincronizando_ = false;
    if (fila_ >= Rows()) fila_ = std::max(0, Rows() - 1);
    MostrarActual();
    PidoMedida();
}

void Grilla::Clear() {
    ModeloGrilla& m = *modelo_;
    for (auto& f : m.celdas)
        for (auto& c : f) c = Celda{};
    m.imagenes.clear();
    m.porClave.clear();
    if (m.llenando) {
        m.pendiente = true;
        return;
    }
    if (m.rowCount() > 0 && m.cols > 0) emit m.dataChanged(m.index(0, 0), m.index(m.rowCount() - 1, m.cols - 1));
    if (m.cols > 0) emit m.headerDataChanged(Qt::Horizontal, 0, m.cols - 1);
    PidoMedida();
}

void Grilla::SetRedraw(bool dibujar) {
    ModeloGrilla& m = *modelo_;
    if (!dibujar) {
        if (!m.llenando) {
            m.filasVista = m.Filas();
            m.llenando = true;
        }
        setUpdatesEnabled(false);
        return;
    }
    if (m.llenando) {
        Volcar();
        m.llenando = false;
        MostrarActual();
        MidoColumnas(true);
        // The new rows laid out now, not from the paint (which then paints
        // the whole view again).
        executeDelayedItemsLayout();
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void Grilla::Volcar() {
    ModeloGrilla& m = *modelo_;
    if (!m.llenando || (!m.pendiente && !m.formaPendiente)) return;
    sincronizando_ = true;
    if (m.formaPendiente) {
        // The rows changed: the view takes them all at once.
        m.beginResetModel();
        m.filasVista = m.Filas();
        m.endResetModel();
        AplicarAlturas();
        AplicarAnchos();
        // Laid out now, so that the current row is scrolled to over the new rows.
        executeDelayedItemsLayout();
    } else {
        // Only texts and formats changed: one notice for every cell.
        if (m.filasVista > 0 && m.cols > 0) emit m.dataChanged(m.index(0, 0), m.index(m.filasVista - 1, m.cols - 1));
        if (m.cols > 0) emit m.headerDataChanged(Qt::Horizontal, 0, m.cols - 1);
    }
    m.pendiente = false;
    m.formaPendiente = false;
    sincronizando_ = false;
    MostrarActual();
}

void Grilla::SetSelectionMode(int modo) {
    modoSeleccion_ = modo == flexSelectionByRow ? flexSelectionByRow : flexSelectionFree;
    if (modoSeleccion_ == flexSelectionByRow) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        setSelectionMode(QAbstractItemView::NoSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
    }
    MostrarActual();
}

// ---- Mouse and keys ----

void Grilla::RatonEn(const QPoint& p) {
    const int r = rowAt(p.y());
    const int c = columnAt(p.x());
    filaRaton_ = r < 0 ? -1 : r + modelo_->fijas;
    columnaRaton_ = c;
}

void Grilla::mousePressEvent(QMouseEvent* e) {
    RatonEn(e->position().toPoint());
    presionado_ = true;
    QTableView::mousePressEvent(e);
}

void Grilla::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    const bool hubo = presionado_ && !trasDobleClic_;
    presionado_ = false;
    trasDobleClic_ = false;
    if (hubo && filaRaton_ >= 0 && columnaRaton_ >= 0) emit Click();
}

void Grilla::mouseDoubleClickEvent(QMouseEvent* e) {
    RatonEn(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    trasDobleClic_ = true;
    if (filaRaton_ >= 0 && columnaRaton_ >= 0) emit DblClick();
}

void Grilla::mouseMoveEvent(QMouseEvent* e) {
    RatonEn(e->position().toPoint());
    QTableView::mouseMoveEvent(e);
}

void Grilla::keyPressEvent(QKeyEvent* e) {
    int codigo = 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: codigo = 13; break;
    case Qt::Key_Escape: codigo = 27; break;
    case Qt::Key_Backspace: codigo = 8; break;
    default:
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) codigo = e->text().at(0).unicode();
    }
    if (codigo) emit KeyPress(codigo);
    if (codigo == 13) {
        // The grid takes Enter, as the original did; it never presses a default button.
        e->accept();
        // Enter on a data row does what a double click on its current cell
        // does (a click, then the double click), so whatever a window does on
        // a click or a double click on a cell it also does by keyboard.
        if (Row() >= FixedRows() && Row() < Rows()) {
            QPointer<Grilla> yo(this);
            filaRaton_ = Row();
            columnaRaton_ = Col();
            emit Click();
            // The click may have closed the window or moved the current cell.
            if (!yo || filaRaton_ < FixedRows() || filaRaton_ >= Rows()) return;
            emit DblClick();
        }
        return;
    }
    QTableView::keyPressEvent(e);
}

bool Grilla::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == horizontalHeader()->viewport()) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(evento);
            filaRaton_ = 0;
            columnaRaton_ = horizontalHeader()->logicalIndexAt(m->position().toPoint());
            presionado_ = true;
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const bool hubo = presionado_ && !trasDobleClic_;
            presionado_ = false;
            trasDobleClic_ = false;
            if (hubo && columnaRaton_ >= 0) emit Click();
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(evento);
            filaRaton_ = 0;
            columnaRaton_ = horizontalHeader()->logicalIndexAt(m->position().toPoint());
            trasDobleClic_ = true;
            if (columnaRaton_ >= 0) emit DblClick();
            return true;
        }
        default: break;
        }
    }
    return QTableView::eventFilter(objeto, evento);
}
