#pragma once
// The flexible grid of the windows: a table of texts addressed by row and
// column, with a fixed header row (row 0), column widths and row heights in
// twips (0 hides a column or row that keeps its data), cell colours given as
// BGR numbers, cell pictures, bold cells, a current cell (Row, Col), click and
// double click, and the place of a cell for an editor laid over it.
//
// It is a model/view table (one model, one view), never one widget per cell.
// Row and column numbers are those of the windows: row 0 is the header row
// when FixedRows is 1, and Rows counts it.
#include <QBasicTimer>
#include <QPixmap>
#include <QTableView>
#include <memory>
#include <vector>

class ModeloGrilla;

constexpr int kTwipsPorPixel = 15;
inline int PixelesDeTwips(int twips) { return (twips + kTwipsPorPixel / 2) / kTwipsPorPixel; }
inline int TwipsDePixeles(int pixeles) { return pixeles * kTwipsPorPixel; }

// Alignments (ColAlignment, CellAlignment), numbered as the windows use them.
enum AlineacionGrilla {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,  // texts left, numbers right
};

// Selection modes.
enum { flexSelectionFree = 0, flexSelectionByRow = 1 };

class Grilla : public QTableView {
    Q_OBJECT
public:
    explicit Grilla(QWidget* parent = nullptr);
    ~Grilla() override;

    // ---- Shape. Rows counts the header row. Growing adds empty rows or
    // columns, shrinking drops the last ones.
    int Rows() const;
    void SetRows(int n);
    int Cols() const;
    void SetCols(int n);
    // 1: row 0 is the header row, shown frozen above the others (default).
    // 0: no header; every row is an ordinary row. Only 0 and 1 are supported.
    int FixedRows() const;
    void SetFixedRows(int n);

    // ---- Texts. Out-of-range cells read as empty and ignore writes.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& texto);
    // The current cell's text.
    QString Text() const;
    void SetText(const QString& texto);

    // ---- Current cell. Code may make any cell current, the header row too;
    // a click makes the clicked data cell current.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // The cell under the mouse at the last mouse event (row 0 on the header).
    int MouseRow() const { return filaRaton_; }
    int MouseCol() const { return columnaRaton_; }
    // The first data row shown at the top; setting it scrolls.
    int TopRow() const;
    void SetTopRow(int row);
    // Whether a cell is on the screen now (not hidden, not scrolled away).
    bool RowIsVisible(int row) const;

    // ---- Widths and heights in twips (15 per pixel). Width or height 0 hides
    // the column or row; it keeps its texts. RowHeight(0) is the header's.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alineacion);
    // Columns as wide as what they show (off by default). On, a shown column
    // is laid out at least as wide as its header and as the widest text, with
    // its picture, of the rows in sight and of a sample of at most
    // kMuestraAnchos rows spread over the rest (never every row: rows that
    // come into sight by scrolling widen it as they show). ColWidth keeps the
    // width asked for; past the grid's width it scrolls sideways.
    static constexpr int kMuestraAnchos = 128;
    bool AnchoPorContenido() const { return porContenido_; }
    void SetAnchoPorContenido(bool si);
    // Lays the scroll bars out now for widths and heights just changed (they
    // follow from a zero timer otherwise): a window that lays its columns out
    // as it is resized calls it last, so it is painted once, with its bars.
    void AcomodoBarras();

    // ---- Format of the current cell (Row, Col) and of any cell.
    // Colours are BGR numbers (blue × 65536 + green × 256 + red). A cell
    // without its own colour reads as the grid's BackColor / ForeColor.
    qint64 CellBackColor() const { return CellBackColor(Row(), Col()); }
    void SetCellBackColor(qint64 bgr) { SetCellBackColor(Row(), Col(), bgr); }
    qint64 CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, qint64 bgr);
    qint64 CellForeColor() const { return CellForeColor(Row(), Col()); }
    void SetCellForeColor(qint64 bgr) { SetCellForeColor(Row(), Col(), bgr); }
    qint64 CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, qint64 bgr);
    bool CellFontBold() const { return CellFontBold(Row(), Col()); }
    void SetCellFontBold(bool negrita) { SetCellFontBold(Row(), Col(), negrita); }
    bool CellFontBold(int row, int col) const;
    void SetCellFontBold(int row, int col, bool negrita);
    int CellAlignment() const { return CellAlignment(Row(), Col()); }
    void SetCellAlignment(int alineacion) { SetCellAlignment(Row(), Col(), alineacion); }
    int CellAlignment(int row, int col) const;  // -1: the column's
    void SetCellAlignment(int row, int col, int alineacion);
    // A cell picture is drawn at the left of the cell, before its text. An
    // empty pixmap removes it. Compare pictures with cacheKey().
    QPixmap CellPicture() const { return CellPicture(Row(), Col()); }
    void SetCellPicture(const QPixmap& imagen) { SetCellPicture(Row(), Col(), imagen); }
    QPixmap CellPicture(int row, int col) const;
    void SetCellPicture(int row, int col, const QPixmap& imagen);

    // Colours of the grid as a whole (BGR numbers).
    qint64 BackColor() const { return colorFondo_; }
    void SetBackColor(qint64 bgr);
    qint64 ForeColor() const { return colorLetra_; }
    void SetForeColor(qint64 bgr);
    qint64 BackColorFixed() const { return colorFondoFijo_; }
    void SetBackColorFixed(qint64 bgr);

    // ---- Place of the current cell, in twips from the grid's top left
    // corner (the grid's own border included), as an overlaid editor needs:
    // editor left = grid left + CellLeft, and so on. A hidden cell is 0 wide
    // or high.
    int CellLeft() const { return TwipsDePixeles(RectCelda().left()); }
    int CellTop() const { return TwipsDePixeles(RectCelda().top()); }
    int CellWidth() const { return TwipsDePixeles(RectCelda().width()); }
    int CellHeight() const { return TwipsDePixeles(RectCelda().height()); }
    // The same in pixels, in the grid's coordinates or in those of another
    // widget (usually the grid's parent, where the editor lives).
    QRect RectCelda() const { return RectCelda(Row(), Col()); }
    QRect RectCelda(int row, int col) const;
    QRect RectCeldaEn(const QWidget* destino) const;

    // ---- Rows. AddItem adds a row at the end, or before row `index`, with
    // the texts of `item` separated by tabs from column 0 on. AgregoFila
    // does the same with one text per cell, split nowhere: a text holding a
    // tab stays in its cell (rows filled from stored texts use it). RemoveItem
    // removes a data row. Clear empties every cell (texts, pictures and
    // formats) and keeps the shape.
    void AddItem(const QString& item, int index = -1);
    void AgregoFila(const QStringList& celdas, int index = -1);
    void RemoveItem(int index);
    void Clear();

    // SetRedraw(false) starts a fill: drawing stops and the view is told
    // nothing of the cells and rows set meanwhile; SetRedraw(true) ends it,
    // handing the view every row at once (one reset when rows came or went,
    // else one notice for all the cells) and drawing again. Asking the view
    // for a place (TopRow, RowIsVisible, RectCelda, SetTopRow) during a fill
    // hands it the rows so far first.
    void SetRedraw(bool dibujar);
    int SelectionMode() const { return modoSeleccion_; }
    void SetSelectionMode(int modo);

signals:
    // A click on a cell (after the clicked data cell became current) or on
    // the header (MouseRow 0; the current cell does not change).
    void Click();
    void DblClick();
    // The current cell changed (by code, click or keys).
    void RowColChange();
    // A character key typed in the grid (Enter is 13, Esc 27, Backspace 8).
    // Enter on a data row is also reported, after KeyPress, as a click on the
    // current cell and then as DblClick, as a double click on it would be,
    // with MouseRow and MouseCol the current cell's: whatever a click or a
    // double click on a cell does, Enter does by keyboard.
    void KeyPress(int keyAscii);
    // The grid scrolled.
    void Scroll();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class ModeloGrilla;
    bool Valida(int row, int col) const;
    void AplicarAlturas();
    void AplicarAnchos();
    // The width in pixels column `col` is laid out at.
    int AnchoVista(int col) const;
    // Measures the header and the rows in sight and, `muestra`, the sample:
    // from nothing (a column may narrow) or, without the sample, only
    // widening. Shown columns then follow.
    void MidoColumnas(bool muestra);
    // A measure from nothing when the events in hand are done: many writes,
    // one measure.
    void PidoMedida();
    // A section of a header resized: what it moved repainted now, the
    // scroll bars set from a zero timer (once for many).
    void SeccionCambiada(Qt::Orientation o, int seccion);
    void MostrarActual();
    void Volcar();
    void RatonEn(const QPoint& posViewport);

    std::unique_ptr<ModeloGrilla> modelo_;
    int fila_ = 0;
    int columna_ = 0;
    int filaRaton_ = 0;
    int columnaRaton_ = 0;
    int modoSeleccion_ = flexSelectionFree;
    int fijasPedidas_ = 1;
    qint64 colorFondo_ = 0xFFFFFF;
    qint64 colorLetra_ = 0;
    qint64 colorFondoFijo_ = 0x8000000FLL;
    bool sincronizando_ = false;
    bool trasDobleClic_ = false;
    bool presionado_ = false;
    bool porContenido_ = false;
    bool medidaPedida_ = false;
    QBasicTimer geometrias_;
    std::vector<int> contenido_;  // pixels each column's shown texts need
};
