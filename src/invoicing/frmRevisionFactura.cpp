/*
 * Builds a read-only invoice review window: a header grid, an item grid and five amount labels
 * stacked vertically. The constructor lays out the widgets and calls MontoGrids, which fixes both
 * grids' shapes and captions. After that, whoever opens the window fills the header through the
 * Monto setters, which write into the cell after each caption, and appends items with AgregoItem.
 * The amount labels start at "0,00" and are set directly by that caller.
 */
#include "invoicing/frmRevisionFactura.h"

#include "platform/controles/Grilla.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

frmRevisionFactura::frmRevisionFactura(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmRevisiónFactura"));
    setWindowTitle(QStringLiteral("Revisión Factura"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    CerrarConEscape = true;

    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setMinimumHeight(PixelesDeTwips(1300));
    Grid2 = new Grilla(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->setMinimumHeight(PixelesDeTwips(3600));

    auto* montos = new QGridLayout;
    // The three arrays are parallel: entry i gives the caption, the object name and the member
    // that receives the label, so the loop's 5 must match all of them.
    const char* titulos[] = {"Sub Total", "Exento", "Base Imponible", "Impuesto IVA", "Total"};
    const char* nombres[] = {"SubTotal", "Exento", "BaseImponible", "Impuesto", "Total"};
    QLabel** etiquetas[] = {&SubTotal, &Exento, &BaseImponible, &Impuesto, &Total};
    for (int i = 0; i < 5; ++i) {
        montos->addWidget(new QLabel(QString::fromUtf8(titulos[i]), this), i, 0);
        auto* l = new QLabel(QStringLiteral("0,00"), this);
        l->setObjectName(QString::fromUtf8(nombres[i]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(PixelesDeTwips(2000));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        montos->addWidget(l, i, 1);
        *etiquetas[i] = l;
    }
    // Only the caption column stretches, so the amounts stay at their minimum width on the right.
    montos->setColumnStretch(0, 1);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Grid1);
    // Stretch factor 1 gives the item grid any extra height; the header grid keeps its minimum.
    todo->addWidget(Grid2, 1);
    todo->addLayout(montos);
    resize(PixelesDeTwips(11800), PixelesDeTwips(8000));
    MontoGrids();
}

void frmRevisionFactura::MontoGrids() {
    Grid1->SetFixedRows(0);
    // Seven columns but widths for only the first five; columns 5 and 6 keep the grid's default
    // width.
    Grid1->SetCols(7);
    Grid1->SetRows(4);
    const int anchos1[] = {1000, 1000, 1000, 1200, 4000};
    for (int c = 0; c < 5; ++c) Grid1->SetColWidth(c, anchos1[c]);
    const struct {
        int fila, columna;
        const char* texto;
    } fijos[] = {{0, 0, "Fecha"},      {0, 3, "Factura"},     {0, 5, "Control"},     {1, 0, "Cod Cli"}, {1, 3, "Cliente"},
                 {2, 0, "Fecha Ped"},  {2, 3, "Observación"}, {3, 0, "Pedido"},      {3, 3, "Descripción"}};
    // Captions sit in columns 0 and 3, plus Control in 5; each value goes in the column right
    // after its caption, e.g. Factura at (0,3) and its number at (0,4).
    for (const auto& f : fijos) {
        Grid1->SetTextMatrix(f.fila, f.columna, QString::fromUtf8(f.texto));
        Grid1->SetCellFontBold(f.fila, f.columna, true);
    }

    // One fixed header row and no item rows yet; each AgregoItem call adds one.
    Grid2->SetFixedRows(1);
    Grid2->SetCols(6);
    Grid2->SetRows(1);
    const char* titulos[] = {"COD_PROD", "Descripción", "Sacos", "Cantidad", "Precio", "Total"};
    const int anchos2[] = {1100, 4700, 1000, 1000, 1600, 2000};
    for (int c = 0; c < 6; ++c) {
        Grid2->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        Grid2->SetColWidth(c, anchos2[c]);
    }
}

void frmRevisionFactura::Celda(int fila, int columna, const QString& texto) { Grid1->SetTextMatrix(fila, columna, QLatin1Char(' ') + texto); }

void frmRevisionFactura::MontoFecha(const QDate& fecha) { Celda(0, 1, fecha.toString(QStringLiteral("dd/MM/yyyy"))); }
void frmRevisionFactura::MontoFactura(const QString& texto) { Celda(0, 4, texto); }
void frmRevisionFactura::MontoControl(const QString& texto) { Celda(0, 6, texto); }
void frmRevisionFactura::MontoCodCli(const QString& texto) { Celda(1, 1, texto); }
void frmRevisionFactura::MontoNombreCliente(const QString& texto) { Celda(1, 4, texto); }
void frmRevisionFactura::MontoOrdComp(const QString& texto) { Celda(2, 1, texto); }
void frmRevisionFactura::MontoObservacion(const QString& texto) { Celda(2, 4, texto); }
void frmRevisionFactura::MontoStatus(const QString& texto) { Celda(3, 1, texto); }
void frmRevisionFactura::MontoDescripcion(const QString& texto) { Celda(3, 4, texto); }

void frmRevisionFactura::AgregoItem(const QString& codProd, const QString& descripcion, const QString& sacos, const QString& cantidad,
                                   const QString& precio, const QString& total) {
    // The current row count is the new row's index: with only the header, Rows() is 1 and the
    // first item lands in row 1.
    const int fila = Grid2->Rows();
    Grid2->SetRows(fila + 1);
    Grid2->SetTextMatrix(fila, 0, QLatin1Char(' ') + codProd);
    Grid2->SetTextMatrix(fila, 1, QLatin1Char(' ') + descripcion);
    Grid2->SetTextMatrix(fila, 2, QLatin1Char(' ') + sacos);
    // The numeric columns are written as given, without the leading blank the text columns get.
    Grid2->SetTextMatrix(fila, 3, cantidad);
    Grid2->SetTextMatrix(fila, 4, precio);
    Grid2->SetTextMatrix(fila, 5, total);
}
