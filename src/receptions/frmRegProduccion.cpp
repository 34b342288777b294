/*
 * Lists production records between two dates and deletes them one at a time. The constructor
 * builds the controls, binds `enlace_` to `leidas_` and the grid, sets both dates to today and
 * lays out the header, without reading the database. The first activation and each date change run
 * MontoProduccion, which relists the grid and `leidas_` together so that grid row r is
 * `leidas_[r-1]`. "+" opens the order item editor in its production mode and relists when it was
 * confirmed. A click on a row's delete mark asks first, then deletes through the binding. The
 * in-cell box `Casilla` is only ever hidden here.
 */
#include "receptions/frmRegProduccion.h"

#include "platform/sqlite/BaseDatos.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "receptions/BotonNuevo.h"
#include "receptions/GuardadosEditor.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "weighing/Pesaje.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kAltoFilaProduccion = 300;
// The row shows this colour while the deletion question is open.
constexpr qint64 kColorEliminando = 12640511;
constexpr qint64 kColorBlanco = 16777215;

struct ColumnaProduccion {
    const char* titulo;
    int ancho;
};
// There is one entry per grid column, in column order, and its width goes straight to
// `SetColWidth`. Entries with width 0 give columns that hold row data but take no width.
const ColumnaProduccion kColumnasProduccion[ColProd::kColumnas] = {
    {"Num", 1000},      {"", 0},           {"", 0},           {"", 0},        {"", 0},          {"", 0},
    {"", 0},            {"Fecha", 1000},   {"Máquina", 1300}, {"Operador", 1300}, {"Ubicación", 1300},
    {"Producto", 3300}, {"Inicio", 1200},  {"", 0},           {"Final", 1200}, {"", 0},         {"Peso", 1000},
    {"Sacos", 700},     {"Orden", 800},    {"", 0},           {"", 0},        {"", 300},
};

}  // namespace

frmRegProduccion::frmRegProduccion(QWidget* parent)
    : Ventana(parent), ImageList1({Figura::Impresora, Figura::CruzRoja, Figura::Blanco}), anillo_(this) {
    setObjectName(QStringLiteral("frmRegProducción"));
    setWindowTitle(QStringLiteral("Registro de Producción"));
    AspectoRegistro(this);
    resize(PixelesDeTwips(15090), PixelesDeTwips(8550));

    // Created with this window as parent, so Qt deletes it with the window.
    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // As in the reception register: the planned widths are the least, a
    // longer name or figure widens its column and the grid scrolls sideways.
    Grid1->SetAnchoPorContenido(true);
    Label1 = new QLabel(QStringLiteral("Desde"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    FF = new SelectorFecha(this);
    FF->setObjectName(QStringLiteral("FF"));
    Label2 = new QLabel(QStringLiteral("Hasta"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    FFF = new SelectorFecha(this);
    FFF->setObjectName(QStringLiteral("FFF"));
    Command1 = BotonNuevo(this, QStringLiteral("Registrar producción"));
    Casilla = new QLineEdit(this);
    Casilla->setObjectName(QStringLiteral("Casilla"));
    Casilla->hide();
    // Must come after `Grid1` exists. It is given `leidas_` and the delete column.
    enlace_ = std::make_unique<EnlaceFilas<FilaProduccion>>(this, Grid1, leidas_, ColProd::kColumnas, QList<int>{ColProd::Eliminar});

    ConectoRegistro(this, {Grid1, Casilla, FF, FFF, Command1},
                    {[this] { OcultoCasilla(); }, [this] { Grid1_Click(); }, [this] { Command1_Click(); },
                     [this] { MontoProduccion(); }});

    // Load.
    FF->SetValue(Hoy());
    FFF->SetValue(Hoy());
    MontoEncabezado();
    anillo_.ContadorCr = 0;
    anillo_.VueltaCr = false;
    move(PixelesDeTwips(10), PixelesDeTwips(10));
}

// Takes off the report controls the ring created.
frmRegProduccion::~frmRegProduccion() { anillo_.QuitoControlesReporte(); }

void frmRegProduccion::PrimeraActivacion() {
    OcultoCasilla();
    MontoProduccion();
}

void frmRegProduccion::resizeEvent(QResizeEvent* e) {
    Ventana::resizeEvent(e);
    // Date pickers at the top right, the grid below them.
    const int w = width();
    const int h = height();
    // `alto` is the date pickers' height. FFF sits 200 twips from the right edge, and each control
    // to its left is placed 100 twips before the previous one.
    const int alto = PixelesDeTwips(255) + 6;
    FFF->setGeometry(w - PixelesDeTwips(1335 + 200), 5, PixelesDeTwips(1335), alto);
    Label2->setGeometry(FFF->x() - PixelesDeTwips(615 + 100), 8, PixelesDeTwips(615), alto - 6);
    FF->setGeometry(Label2->x() - PixelesDeTwips(1455 + 100), 5, PixelesDeTwips(1455), alto);
    Label1->setGeometry(FF->x() - PixelesDeTwips(615 + 100), 8, PixelesDeTwips(615), alto - 6);
    Command1->setGeometry(w - PixelesDeTwips(255 + 250), alto + 8, PixelesDeTwips(255) + 2, PixelesDeTwips(255) + 2);
    // The grid starts below the button and stops 10 pixels above the bottom edge.
    Grid1->setGeometry(PixelesDeTwips(120), alto + 12 + Command1->height(), w - PixelesDeTwips(300),
                       h - (alto + 12 + Command1->height()) - 10);
}

void frmRegProduccion::MontoEncabezado() {
    // Leaves only the header row before the columns and titles are set.
    Grid1->SetRows(1);
    Grid1->SetCols(ColProd::kColumnas);
    for (int c = 0; c < ColProd::kColumnas; ++c) {
        Grid1->SetTextMatrix(0, c, QString::fromUtf8(kColumnasProduccion[c].titulo));
        Grid1->SetColWidth(c, kColumnasProduccion[c].ancho);
    }
    Grid1->SetRowHeight(0, kAltoFilaProduccion);
}

void frmRegProduccion::MontoProduccion() {
    OcultoCasilla();
    // The marks of the old list go with its rows.
    enlace_->Suelto();
    Grid1->SetRows(1);
    leidas_.clear();
    QVector<FilaProduccion> filas;
    try {
        filas = ListoProduccion(FF->Value(), FFF->Value());
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return;
    }
    Grid1->SetRedraw(false);
    // The rows are made at once (one insertion into the view, not one per
    // row); the last one ends current, as when they were appended one by one.
    Grid1->SetRows(filas.size() + 1);
    const int columnas = Grid1->Cols();
    for (int i = 0; i < filas.size(); ++i) {
        const FilaProduccion& f = filas[i];
        const int r = i + 1;
        // Cells beyond the grid's columns are dropped, and empty cells are skipped because the new
        // rows are blank.
        for (int c = 0; c < f.celdas.size() && c < columnas; ++c)
            if (!f.celdas[c].isEmpty()) Grid1->SetTextMatrix(r, c, f.celdas[c]);
        Grid1->SetRowHeight(r, kAltoFilaProduccion);
        if (f.eliminar) Grid1->SetCellPicture(r, ColProd::Eliminar, ImageList1(2));
    }
    // Filled only after the grid, keeping row r paired with `leidas_[r-1]`.
    leidas_ = std::move(filas);
    // With five records, row 5 ends current.
    if (!leidas_.isEmpty()) Grid1->SetRow(leidas_.size());
    Grid1->SetRedraw(true);
}

void frmRegProduccion::OcultoCasilla() { Casilla->hide(); }

void frmRegProduccion::PintoFila(int fila, qint64 color) {
    // Leaves the current cell on the row's last column.
    Grid1->SetRow(fila);
    for (int c = 0; c < Grid1->Cols(); ++c) {
        Grid1->SetCol(c);
        Grid1->SetCellBackColor(color);
    }
}

void frmRegProduccion::Command1_Click() {
    OcultoCasilla();
    frmPedidos ed(this);
    PreparoEditorSacos(ed, QStringLiteral("Seleccione los Sacos Producidos"), QStringLiteral("Lugar"), QString(),
                       QStringLiteral("Operador"), QString(), 3);
    // Recepcion 0 and machine 0 start a new production, with the machine field shown.
    ed.Recepcion = 0;
    ed.LaMaquina = 0;
    ed.Maquina->show();
    ed.Label5->show();
    ed.ElOperador = 0;
    MostrarModal(ed);
    if (!ed.Listo) return;
    // Only a confirmed editor moves the range's end to today before relisting.
    FFF->SetValue(Hoy());
    MontoProduccion();
}

void frmRegProduccion::Grid1_Click() {
    OcultoCasilla();
    if (Grid1->Rows() <= 1) return;
    const int fila = Grid1->Row();
    // Only a record (not a production left half way) is deleted.
    if (fila < 1 || fila > leidas_.size() || Grid1->Col() != ColProd::Eliminar || leidas_[fila - 1].codigo == 0) return;
    // The grid stays disabled through the question and the write, and is enabled again at the end
    // of every path that returns normally.
    Grid1->setEnabled(false);
    PintoFila(fila, kColorEliminando);
    const bool si = PreguntaNo(MensajeRecepcion::PreguntaEliminar);
    // White again before the write: a refusal marks the cells that moved.
    PintoFila(fila, kColorBlanco);
    if (si) {
        const qint64 codigo = leidas_[fila - 1].codigo;
        // The binding rereads the row's record by its code, through `LeoFilaProduccion`.
        enlace_->Enlazo(fila, [](qint64 c) { return LeoFilaProduccion(c); });
        try {
            // The deletion gets the listed code and the copy taken as listed. Only `Guardado`
            // takes the row off by its code; any other result leaves the row as the binding set
            // it.
            if (enlace_->Guardo([](const FilaProduccion& copia) { EliminoProduccion(copia.leida.codigo, &copia.leida); }) ==
                EnlaceFilas<FilaProduccion>::Guardado)
                enlace_->Quito(codigo);
        } catch (const ErrorBD& e) {
            MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        }
    }
    Grid1->setEnabled(true);
}

bool frmRegProduccion::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Casilla) {
        // Enter, Return and Escape in the box are consumed after hiding it. All other events go on
        // to `Ventana`.
        if (evento->type() == QEvent::FocusOut) OcultoCasilla();
        if (evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
                OcultoCasilla();
                return true;
            }
        }
    } else if ((objeto == FF || objeto == FFF) && evento->type() == QEvent::FocusIn) {
        OcultoCasilla();
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmRegProduccion::mouseMoveEvent(QMouseEvent* e) {
    // Any mouse movement over the window hides the box.
    OcultoCasilla();
    Ventana::mouseMoveEvent(e);
}
