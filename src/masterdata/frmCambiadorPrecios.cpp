/*
 * Adjusts product prices. A text search fills the grid of the current tab, Grid1 for national
 * products and Grid2 for imported ones, at the price level chosen in Combo1. It keeps each row's
 * numbers in valores1_ or valores2_, where grid row r matches index r-1. Clicking an editable cell
 * places an editor over it. Enter reads the typed value, works out the row's change, writes the
 * product and moves down one row. A write that meets a product changed elsewhere shows the row as
 * stored and marks the moved cells in marcadas_ until the next change clears them.
 */
#include "masterdata/frmCambiadorPrecios.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/EditorRegistros.h"
#include "masterdata/AjustePrecios.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/DisenoMaestros.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/SentenciaVigilada.h"
#include "core/frmBuscador.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The colour of a changed cell.
constexpr qint64 kMarca = 0xFFFFDD;

// Runs a function on Enter in a box; the key goes no further.
class AlEnter : public QObject {
public:
    // The filter is a child of its editor box, so it is deleted with the box. Only Return and
    // Enter key presses are consumed.
    AlEnter(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        f_();
        return true;
    }

private:
    std::function<void()> f_;
};

// Each editor starts hidden on its grid's tab page and takes the cell's place only when Coloco
// shows it.
QLineEdit* NuevaCasilla(QWidget* padre, const char* nombre, const std::function<void()>& alEnter) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setFrame(false);
    c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(ColorBGR(0xD0FFFF).name()));
    c->setGeometry(Lugar(0, 0, 975, 255));
    c->installEventFilter(new AlEnter(c, alEnter));
    c->hide();
    return c;
}

// Each check box starts ticked.
QCheckBox* NuevaCasillaVerificacion(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setGeometry(lugar);
    c->setChecked(true);
    return c;
}

// Keeps only the header row. titulos and anchos are read column by column, so anchos must have at
// least as many entries. A width of 0 hides a column, such as Grid1's columns 0 and 3. Columns 0
// and 1 are aligned left.
void Encabezado(Grilla* g, const QStringList& titulos, const QList<int>& anchos) {
    g->SetCols(titulos.size());
    g->SetFixedRows(1);
    g->SetRows(1);
    for (int c = 0; c < titulos.size(); ++c) {
        g->SetTextMatrix(0, c, titulos[c]);
        g->SetColWidth(c, anchos[c]);
    }
    g->SetColAlignment(0, flexAlignLeftCenter);
    g->SetColAlignment(1, flexAlignLeftCenter);
}

// Paints each listed column of the row in the kMarca colour, then writes each column-and-text
// pair.
void Aplico(Grilla* g, int fila, const CambioCelda& cambio) {
    for (int c : cambio.marcas) g->SetCellBackColor(fila, c, kMarca);
    for (const auto& celda : cambio.celdas) g->SetTextMatrix(fila, celda.first, celda.second);
}

// Puts the editor over the grid's current cell with the cell's text, selected.
void Coloco(Grilla* g, QLineEdit* casilla, std::initializer_list<int> columnas) {
    // Acts only when there is a data row, the current row is below the header, and the current
    // column is one of the editable ones. Otherwise the editor is left as it is.
    if (g->Rows() <= 1 || g->Row() < 1) return;
    if (std::find(columnas.begin(), columnas.end(), g->Col()) == columnas.end()) return;
    casilla->setGeometry(g->RectCeldaEn(casilla->parentWidget()));
    // The geometry is mapped into the editor's parent, which is the tab page, not the grid.
    casilla->setText(g->Text());
    casilla->show();
    casilla->raise();
    casilla->selectAll();
    casilla->setFocus();
}

}  // namespace

frmCambiadorPrecios::frmCambiadorPrecios(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmCambiadorPrecios"));
    AplicoEstiloMaestro(this, 14820, 9315);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(" Ajustador de Precios por Lotes"));
    setMouseTracking(true);

    Label1 = NuevaEtiqueta(this, QStringLiteral("Label1"), QStringLiteral("Listado de productos con Lote Mayor que cero"),
                           Lugar(120, 120, 10815, 315), true);
    BuscarPalabra = new CajaBuscar(this);
    BuscarPalabra->setObjectName(QStringLiteral("BuscarPalabra"));
    QFont negrita = BuscarPalabra->font();
    negrita.setBold(true);
    BuscarPalabra->setFont(negrita);
    BuscarPalabra->setGeometry(Lugar(3720, 120, 7185, 285));
    // Touching the filter box hides any open editor, and Enter searches.
    BuscarPalabra->AlTocar = [this] { OcultoCasillas(); };
    BuscarPalabra->AlEnter = [this] { Busco(); };
    // Over the grid while a search reads: what is read and since when, and "Cancelar".
    picBuscando = new PanelTrabajo(this, QStringLiteral("picBuscando"), QStringLiteral("lblBuscando"), QStringLiteral("cmdCancelarBusqueda"));
    lblBuscando = picBuscando->Etiqueta();
    cmdCancelarBusqueda = picBuscando->BotonCancelar();
    NuevaEtiqueta(this, QStringLiteral("lblLabels(22)"), QStringLiteral("Precio:"), Lugar(12480, 120, 615, 315));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(Lugar(13080, 120, 1695, 330));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(Lugar(120, 480, 14655, 8775));
    // Both pages belong to SSTab1 once they are added.
    auto* nacional = new QWidget;
    auto* importado = new QWidget;
    SSTab1->addTab(nacional, QStringLiteral("Nacional por Kilo"));
    SSTab1->addTab(importado, QStringLiteral("Importado por Kilo"));

    Check3 = NuevaCasillaVerificacion(nacional, "Check3", QStringLiteral("No mostrar importados"), Lugar(120, 60, 2040, 255));
    Option1 = new QRadioButton(QStringLiteral("Ganancia x Porcentaje"), nacional);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(Lugar(5400, 60, 2040, 255));
    Option2 = new QRadioButton(QStringLiteral("Ganancia / factor"), nacional);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(Lugar(7560, 60, 1575, 255));
    Option2->setChecked(true);
    Check4 = NuevaCasillaVerificacion(nacional, "Check4", QStringLiteral("Mantener la ganancia"), Lugar(10320, 60, 1935, 255));
    Grid1 = new Grilla(nacional);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(Lugar(120, 300, 14400, 7935));
    Check5 = NuevaCasillaVerificacion(importado, "Check5", QStringLiteral("Solo mostrar importados"), Lugar(120, 60, 2175, 255));
    Grid2 = new Grilla(importado);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->setGeometry(Lugar(120, 300, 14400, 7935));
    // Each editor lives on its own grid's page.
    Casilla = NuevaCasilla(nacional, "Casilla", [this] { Casilla_Enter(); });
    Casilla2 = NuevaCasilla(importado, "Casilla2", [this] { Casilla2_Enter(); });

    // Whatever moves the grids or the tabs hides the editors.
    connect(Grid1, &Grilla::Scroll, this, [this] { OcultoCasillas(); });
    connect(Grid2, &Grilla::Scroll, this, [this] { OcultoCasillas(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { OcultoCasillas(); });
    connect(SSTab1, &QTabWidget::tabBarDoubleClicked, this, [this] { OcultoCasillas(); });
    connect(Check3, &QCheckBox::clicked, this, [this] { OcultoCasillas(); });
    connect(Check4, &QCheckBox::clicked, this, [this] { OcultoCasillas(); });
    connect(Grid1, &Grilla::Click, this, [this] { Grid1_Click(); });
    connect(Grid2, &Grilla::Click, this, [this] { Grid2_Click(); });
    // A level change empties both grids: rows on screen are always of the level in force.
    connect(Combo1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        QuitoMarcasFilas();
        Grid1->SetRows(1);
        Grid2->SetRows(1);
        valores1_.clear();
        valores2_.clear();
        OcultoCasillas();
    });
}

// Opens on the national tab, fills the levels, then lays out both grid headers.
void frmCambiadorPrecios::PrimeraActivacion() {
    SSTab1->setCurrentIndex(0);
    MontoNiveles();
    MontoGrid1();
    MontoGrid2();
    OcultoCasillas();
}

// The selected index, not its text, is the level that Busco, Entro and RefrescoFila pass on.
void frmCambiadorPrecios::MontoNiveles() {
    Combo1->clear();
    Combo1->addItems(NivelesAjuste());
    Combo1->setCurrentIndex(0);
}

void frmCambiadorPrecios::MontoGrid1() {
    Encabezado(Grid1,
               {QString(), QStringLiteral("COD_PROD"), QStringLiteral("Nombre"), QString(), QStringLiteral("Costo Previsto"),
                QString(), QStringLiteral("Ganancia"), QString(), QStringLiteral("Precio Sugerido"), QString(),
                QStringLiteral("Precio Mas IVA"), QString(), QString(), QStringLiteral("Base SACO"), QString(),
                QStringLiteral("Total SACO"), QString(), QString(), QString()},
               {0, 1000, 3700, 0, 1300, 300, 1000, 300, 1300, 300, 1300, 300, 0, 1300, 300, 1300, 300, 0, 0});
}

void frmCambiadorPrecios::MontoGrid2() {
    Encabezado(Grid2,
               {QString(), QStringLiteral("COD_PROD"), QStringLiteral("Nombre"), QString(), QStringLiteral("Costo Dollar"),
                QString(), QStringLiteral("Precio Dollar")},
               {0, 1200, 4400, 0, 1300, 300, 1300});
}

void frmCambiadorPrecios::OcultoCasillas() {
    Casilla->hide();
    Casilla2->hide();
}

// setMouseTracking in the constructor makes moves arrive without a button held, so any move over
// the window hides the editors.
void frmCambiadorPrecios::mouseMoveEvent(QMouseEvent* e) {
    OcultoCasillas();
    Ventana::mouseMoveEvent(e);
}

frmCambiadorPrecios::~frmCambiadorPrecios() {
    // A search still running stops; its thread is joined where it was started.
    CancelarBusqueda();
}

void frmCambiadorPrecios::CancelarBusqueda() { picBuscando->Cancelar(); }

void frmCambiadorPrecios::keyPressEvent(QKeyEvent* e) {
    // While a search reads, Esc stops it (the window stays).
    if (Buscando() && e->key() == Qt::Key_Escape) {
        e->accept();
        CancelarBusqueda();
        return;
    }
    Ventana::keyPressEvent(e);
}

void frmCambiadorPrecios::closeEvent(QCloseEvent* e) {
    // Closed during a search: it stops, and the window stays until it ended.
    if (picBuscando->NiegoCierre(e)) return;
    Ventana::closeEvent(e);
}

// Both grids and both value lists are emptied first, although only the current tab's grid is
// refilled.
void frmCambiadorPrecios::Busco() {
    if (Buscando()) return;
    QuitoMarcasFilas();
    Grid1->SetRows(1);
    Grid2->SetRows(1);
    valores1_.clear();
    valores2_.clear();
    const bool nacional = SSTab1->currentIndex() == 0;
    // FiltroDe combines the tab with Check3 and Check5.
    const FiltroImportado filtro = FiltroDe(nacional, Check3->isChecked(), Check5->isChecked());
    // Read apart on a connection of its own, under the stop ("Cancelar",
    // Esc) and the bound of the database tool's statements: the match
    // costs the length of each stored text, and the window keeps painting.
    Grilla* g = nacional ? Grid1 : Grid2;
    // The text and the level are copied before Corro, so the worker reads these copies and not the
    // widgets.
    const QString texto = BuscarPalabra->text();
    const int nivel = Combo1->currentIndex();
    ListaAjuste lista;
    picBuscando->setGeometry(QRect(g->mapTo(this, QPoint(0, 0)), g->size()));
    ControlSentencia control;
    std::exception_ptr falla;
    // When Corro returns false, the grids stay empty and nothing else happens.
    if (!picBuscando->Corro(QStringLiteral("Buscando"), {BuscarPalabra, Combo1, SSTab1}, control,
                            [&](ControlSentencia& c) { lista = BuscoProductos(texto, filtro, nivel, c); }, falla))
        return;
    // On failure the list is reset, leaving only the header. Only ErrorDatos is handled here; a
    // timeout gets its message, a cancel is silent, and any other exception leaves Busco.
    if (falla) {
        lista = ListaAjuste();
        try {
            std::rethrow_exception(falla);
        } catch (const ErrorDatos& e) {
            if (control.Motivo() == Detencion::Tiempo)
                MsgBox(kBusquedaDetenidaPorTiempo);
            else if (control.Motivo() != Detencion::Cancelada)
                MsgBox(e.Descripcion());
        }
    }
    // Redraw is off while the grid fills and on again at the end. Grid row i+1 matches index i of
    // the value list.
    g->SetRedraw(false);
    g->SetRows(lista.productos.size() + 1);
    for (int i = 0; i < lista.productos.size(); ++i) {
        // Option1, the percentage gain, drives both the shown row and the stored values, so the
        // two agree.
        const QStringList fila = nacional ? FilaNacional(lista.productos[i], lista.tasa, Option1->isChecked())
                                          : FilaImportada(lista.productos[i]);
        for (int c = 0; c < fila.size(); ++c) g->SetTextMatrix(i + 1, c, fila[c]);
        if (nacional)
            valores1_ << ValoresNacional(lista.productos[i], lista.tasa, Option1->isChecked());
        else
            valores2_ << ValoresImportado(lista.productos[i]);
    }
    g->SetRedraw(true);
    BuscarPalabra->Enfocar();
}

void frmCambiadorPrecios::Grid1_Click() {
    OcultoCasillas();
    // A click on header row 0 only hides the editors.
    if (Grid1->MouseRow() == 0) return;
    ColocoCasilla1();
}

void frmCambiadorPrecios::Grid2_Click() {
    OcultoCasillas();
    if (Grid2->MouseRow() == 0) return;
    ColocoCasilla2();
}

void frmCambiadorPrecios::ColocoCasilla1() {
    Coloco(Grid1, Casilla, {ColNacional::Costo, ColNacional::Ganancia, ColNacional::Precio, ColNacional::PrecioIVA});
}

void frmCambiadorPrecios::ColocoCasilla2() { Coloco(Grid2, Casilla2, {ColImportado::CostoDolar, ColImportado::PrecioDolar}); }

// Returns true when Enter may move to the next row and false to keep the editor on its cell. Rows
// outside valores pass without a change.
bool frmCambiadorPrecios::Entro(Grilla* g, QLineEdit* casilla, QVector<FilaAjuste>& valores, bool nacional) {
    const int fila = g->Row(), k = g->Col();
    if (fila < 1 || fila > valores.size()) return true;
    const QString texto = casilla->text();
    // An editor left as its cell shows it (a stored value whole, whatever it
    // holds) or emptied changes nothing and moves on: only typing is read.
    if (texto == g->TextMatrix(fila, k) || texto.trimmed().isEmpty()) return true;
    // The typed text read once, whole; a refusal names the column and keeps
    // the editor on its cell with what was typed.
    const LecturaCaja l = LeoCaja(texto, CajaAjuste(g->TextMatrix(0, k)));
    // CajaAjuste chooses the reading rule from the column's title in row 0.
    if (!l.Ok()) {
        MsgBox(l.mensaje);
        casilla->setFocus();
        return false;
    }
    // The change is worked out from the stored row values, not from the grid text. The national
    // case also uses the percentage option, the keep-gain box and the level.
    const CambioCelda cambio =
        nacional ? CambioNacional(valores[fila - 1], k, l.valor, {Option1->isChecked(), Check4->isChecked(), Combo1->currentIndex()})
                 : CambioImportado(valores[fila - 1], k, l.valor, Combo1->currentIndex());
    if (!cambio.rechazo.isEmpty()) {
        MsgBox(cambio.rechazo);
        casilla->setFocus();
        return false;
    }
    // When the change needs no write, Entro succeeds without touching the database or the grid.
    if (!cambio.escribir) return true;
    try {
        GuardoProducto(valores[fila - 1], Combo1->currentIndex(), cambio.campos);
    } catch (const Comparacion::RegistroModificado& e) {
        // Another station changed the product: nothing was written. The row
        // shows the product as stored now, its cells that moved marked; the
        // editor keeps what was typed, so Enter again writes it over that.
        QStringList antes;
        // The row's texts are saved before the refresh so the cells that moved can be found
        // afterwards.
        for (int c = 0; c < g->Cols(); ++c) antes << g->TextMatrix(fila, c);
        // Earlier marks are cleared so that only this conflict's cells stay marked.
        QuitoMarcasFilas();
        RefrescoFila(g, fila, valores, nacional);
        if (e.Eliminado()) {
            // Gone: its row leaves the grid, nothing of it stays shown.
            OcultoCasillas();
            g->RemoveItem(fila);
            valores.removeAt(fila - 1);
            MsgBox(e.Descripcion());
            return false;
        }
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->TextMatrix(fila, c) == antes.value(c)) continue;
            EnlaceCajas::Acceso celda = EnlaceCajas::Celda(g, fila, c);
            celda.marca(true, g->TextMatrix(fila, c));
            marcadas_.push_back(std::move(celda));
        }
        MsgBox(e.Descripcion() + QChar(13) + Comparacion::kOfrezco);
        casilla->setText(texto);
        casilla->setFocus();
        return false;
    } catch (const ErrorBD& e) {
        // Any other database failure leaves the grid, the values and the editor as they were.
        MsgBox(kFallaEdicion + QChar(13) + e.Descripcion());
        return false;
    }
    // Marks from an earlier conflict are cleared before the new values are painted.
    QuitoMarcasFilas();
    Aplico(g, fila, cambio);
    // The edited cell shows the text as typed when the amount kept it whole.
    if (cambio.tecleado) g->SetTextMatrix(fila, k, texto);
    // The stored row follows the grid, so the next edit of this row starts from these values.
    valores[fila - 1] = cambio.fila;
    return true;
}

// Each mark is undone through its cell access before the list is emptied.
void frmCambiadorPrecios::QuitoMarcasFilas() {
    for (EnlaceCajas::Acceso& c : marcadas_) c.marca(false, {});
    marcadas_.clear();
}

// Reads the product again at the current level. A read error is shown and the row keeps its texts.
// A product that is not found changes nothing here.
void frmCambiadorPrecios::RefrescoFila(Grilla* g, int fila, QVector<FilaAjuste>& valores, bool nacional) {
    std::optional<ProductoAjuste> p;
    double tasa = 0;
    try {
        const ProductoConTasa leido = LeoProductoConTasa(valores[fila - 1].codigo, Combo1->currentIndex());
        p = leido.producto;
        tasa = leido.tasa;
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return;
    }
    if (!p) return;
    const QStringList textos = nacional ? FilaNacional(*p, tasa, Option1->isChecked()) : FilaImportada(*p);
    for (int c = 0; c < textos.size(); ++c) g->SetTextMatrix(fila, c, textos[c]);
    // The stored values are replaced as well, so valores matches the texts shown.
    valores[fila - 1] = nacional ? ValoresNacional(*p, tasa, Option1->isChecked()) : ValoresImportado(*p);
}

// Row and column are captured before Entro. A refused Enter keeps the editor in place. After Enter
// on the last row the editor hides; otherwise it moves down in the same column, for example from
// row 3, column 4 to row 4, column 4.
void frmCambiadorPrecios::Casilla_Enter() {
    const int fila = Grid1->Row(), k = Grid1->Col();
    if (!Entro(Grid1, Casilla, valores1_, true)) return;
    if (fila >= Grid1->Rows() - 1) {
        OcultoCasillas();
        return;
    }
    Grid1->SetRow(fila + 1);
    Grid1->SetCol(k);
    OcultoCasillas();
    ColocoCasilla1();
}

// Follows the same flow as Casilla_Enter, for the imported grid and valores2_.
void frmCambiadorPrecios::Casilla2_Enter() {
    const int fila = Grid2->Row(), k = Grid2->Col();
    if (!Entro(Grid2, Casilla2, valores2_, false)) return;
    if (fila >= Grid2->Rows() - 1) {
        OcultoCasillas();
        return;
    }
    Grid2->SetRow(fila + 1);
    Grid2->SetCol(k);
    OcultoCasillas();
    ColocoCasilla2();
}
