/*
 * Builds the shared layout and list cycle of the order list windows. The constructor places the
 * controls, hands ConectoLista the three handlers and sets both dates to today, and the first
 * activation clears the client filter and fills the grid. Every rebuild empties the grid and
 * pedidos_, asks the subclass's Pedidos for the orders matching Filtro(), then writes the Celdas
 * of each into grid row i + 1, so grid row r and pedidos_[r - 1] stay paired. A client pick
 * empties both without rebuilding, so PedidoActual returns null until the next rebuild.
 */
#include "orders/VentanaListaPedidos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

VentanaListaPedidos::VentanaListaPedidos(const QString& nombre, const QStringList& titulos, const QList<int>& anchos,
                                         QWidget* parent)
    : Ventana(parent), titulos_(titulos), anchos_(anchos), anillo_(this) {
    setObjectName(nombre);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    setFont(letra);
    // The size and every Lugar position are given in twips and converted to pixels by
    // PixelesDeTwips.
    setFixedSize(PixelesDeTwips(15015), PixelesDeTwips(9330));

    Label3 = Etiqueta(this, "Label3", QStringLiteral("Listado de Registros"), Lugar(120, 120, 3000, 255));
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Desde"), Lugar(10320, 120, 555, 255));
    FF = NuevaFecha(this, "FF", Lugar(10920, 120, 1455, 315));
    Label2 = Etiqueta(this, "Label2", QStringLiteral("Hasta"), Lugar(12960, 120, 555, 255));
    FFF = NuevaFecha(this, "FFF", Lugar(13560, 120, 1335, 315));
    lblLabels1 = Etiqueta(this, "lblLabels(1)", QStringLiteral("Cliente"), Lugar(120, 480, 700, 255));
    Cliente = NuevaCajaCliente(this);
    Cliente->setGeometry(Lugar(840, 480, 5895, 315));
    Label4 = Etiqueta(this, "Label4", QStringLiteral("Filtro de Identificación"), Lugar(6960, 480, 1650, 255));
    BuscarPalabra = NuevaCajaBuscar(this);
    BuscarPalabra->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; }")
                                     .arg(ColorBGR(0xFFFFD0).name(), ColorBGR(0x400000).name()));
    BuscarPalabra->setGeometry(Lugar(8640, 480, 6225, 285));
    Grid1 = NuevaGrillaLista(this);
    Grid1->setGeometry(Lugar(120, 840, 14775, 8055));
    Check1 = NuevaCasillaLocal(this);
    Check1->setGeometry(Lugar(120, 9000, 735, 255));

    // The handlers passed, in order: the list rebuild, the series box click and the grid's double
    // click.
    ConectoLista(this, FF, FFF, Check1, Grid1, [this] { MontoLista(); }, [this] { Check1_Click(); },
                 [this] { Grid1_DblClick(); });

    // Form_Load: both dates today (a window may move the first one back),
    // the list's header, the window at the top left of the main window.
    FF->setDate(Hoy());
    FFF->setDate(Hoy());
    // While this is true, Check1_Click does not rebuild, so no query runs before the first
    // activation.
    PrimeraVez = true;
    MontoEncabezado();
    move(PixelesDeTwips(10), PixelesDeTwips(10));
}

VentanaListaPedidos::~VentanaListaPedidos() = default;

void VentanaListaPedidos::MontoEncabezado() {
    Grid1->SetCols(titulos_.size());
    Grid1->SetFixedRows(1);
    Grid1->SetRows(1);
    for (int c = 0; c < titulos_.size(); ++c) {
        Grid1->SetTextMatrix(0, c, titulos_[c]);
        // anchos_.value(c) gives 0 past the end of anchos_, so a column without a width is hidden
        // rather than out of range.
        Grid1->SetColWidth(c, anchos_.value(c));
    }
}

void VentanaListaPedidos::PrimeraActivacion() {
    // Inside the main window the frame takes the window's place at its top left.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->move(PixelesDeTwips(10), PixelesDeTwips(10));
    // The first list covers every client, whatever the box held.
    ClienteBuscado = 0;
    MontoLista();
    PrimeraVez = false;
}

void VentanaListaPedidos::LimpioLista() {
    // Only the header row is kept; the list and pedidos_ are emptied together.
    Grid1->SetRows(1);
    pedidos_.clear();
}

int VentanaListaPedidos::FilasListadas() const { return Grid1->Rows() - 1; }

PedidoListado* VentanaListaPedidos::PedidoActual() {
    const int r = Grid1->Row();
    // With 3 orders listed the grid has 4 rows, and row 2 gives pedidos_[1]. After LimpioLista
    // pedidos_ is empty, so every row gives null; the count check also refuses a grid whose rows
    // no longer match pedidos_.
    return r >= 1 && r <= pedidos_.size() && Grid1->Rows() - 1 == pedidos_.size() ? &pedidos_[r - 1] : nullptr;
}

FiltroListaPedidos VentanaListaPedidos::Filtro() const {
    FiltroListaPedidos f;
    f.desde = FF->date();
    f.hasta = FFF->date();
    // The box's placeholder text kTextoBuscar means no word filter.
    if (BuscarPalabra->text() != kTextoBuscar) f.palabra = BuscarPalabra->text();
    // A code of 0 or below means every client.
    f.cliente = ClienteBuscado >= 1 ? ClienteBuscado : 0;
    f.local = Check1->isChecked();
    return f;
}

void VentanaListaPedidos::MontoLista() {
    LimpioLista();
    try {
        pedidos_ = Pedidos(Filtro());
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo construir la lista. Por favor verifique.") + QLatin1Char('\r') + e.Descripcion());
        return;
    }
    // Drawing is held off while the cells are filled so the grid repaints once.
    Grid1->SetRedraw(false);
    Grid1->SetRows(pedidos_.size() + 1);
    for (int i = 0; i < pedidos_.size(); ++i) {
        const QStringList celdas = Celdas(pedidos_[i]);
        for (int c = 0; c < celdas.size(); ++c) Grid1->SetTextMatrix(i + 1, c, celdas[c]);
    }
    // The last order's row becomes current.
    if (!pedidos_.isEmpty()) Grid1->SetRow(pedidos_.size());
    Grid1->SetRedraw(true);
}

void VentanaListaPedidos::BuscarPalabra_KeyPress(int keyAscii) {
    // 13 is the carriage return of the Enter key.
    if (keyAscii == 13) MontoLista();
}

void VentanaListaPedidos::Check1_Click() {
    if (!PrimeraVez) MontoLista();
}

void VentanaListaPedidos::Cliente_Click() {
    LimpioLista();
    // The list stays empty until the next rebuild.
    ClienteBuscado = EligoClienteFiltro(this, Cliente);
}

void VentanaListaPedidos::Grid1_DblClick() {
    // Ignored when only the header exists or the header is the current row.
    if (Grid1->Rows() < 2 || Grid1->Row() < 1) return;
    CambioFila();
}

bool VentanaListaPedidos::eventFilter(QObject* objeto, QEvent* evento) {
    // EventoFiltros turns Enter in the search box into a rebuild and a pick request in the client
    // box into Cliente_Click; otherwise the base filter decides.
    return EventoFiltros(objeto, evento, BuscarPalabra, Cliente, [this] { BuscarPalabra_KeyPress(13); }, [this] { Cliente_Click(); }) ||
           Ventana::eventFilter(objeto, evento);
}

void VentanaListaPedidos::closeEvent(QCloseEvent* e) {
    // The report controls leave the ring before the window closes.
    anillo_.QuitoControlesReporte();
    Ventana::closeEvent(e);
}
