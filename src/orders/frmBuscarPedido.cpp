/*
 * Builds the order picker, fills its grid from the filters through ListoPedidos, and on a double
 * click hands the current row's order to the operation of its mode. The grid rows and pedidos_
 * stay in step: index 0 is the header with an empty order, and each later index holds the order
 * listed on that grid row, so PedidoActual and CodigoActual read the order behind the current row.
 * Some operations run here (edit or return through frmPedidos, replication); the others are
 * registered operations called by name with a QVariantMap. Each result decides whether
 * QuitoFilaActual drops the row or the list is read again. Prints go through anillo_, which the
 * constructor creates and closeEvent strips of its report controls.
 */
#include "orders/frmBuscarPedido.h"

#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "orders/FiltrosLista.h"
#include "orders/ImpresionPedidos.h"
#include "orders/OperacionesBuscarPedido.h"
#include "orders/Replicacion.h"
#include "orders/frmPedidos.h"
#include "orders/frmReplicadorPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "tables/Comparacion.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <optional>

namespace {

// One list column: its header text and its width in twips, used by MontoGrid from the table below.
struct Columna {
    const char* titulo;
    int ancho;
};
// Headers and widths (twips) of the list; width 0 hides a column that keeps its data.
const Columna kColumnas[ColBuscar::Total] = {
    {"", 0},        {"Fecha", 1300}, {"Nº Pedido", 1300}, {" ' COD_CLI", 0}, {"Cliente", 7700},
    {"", 0},        {"", 0},         {"", 0},             {"Sacos", 1300},   {"Kilogramos", 1300},
    {"", 0},        {"Guía", 1300},  {"", 0},             {"", 0},
};

// Creates a date picker owned by padre and names it, so "FF" and "FFF" can be found by object
// name.
SelectorFecha* NuevaFecha(QWidget* padre, const char* nombre) {
    auto* f = new SelectorFecha(padre);
    f->setObjectName(QString::fromUtf8(nombre));
    return f;
}


// A preparation of the picked order read from the files, or nothing when it
// failed or refused (its message shown).
template <class Preparar>
auto Preparado(Preparar preparar) -> std::optional<decltype(preparar())> {
    // Default-constructed first so that the try block can assign it; the prepared type must be
    // default-constructible and carry an `error` text.
    decltype(preparar()) p;
    try {
        p = preparar();
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return std::nullopt;
    }
    // A preparation that ran but refused carries its reason in `error`; it ends like a database
    // error, with the message shown and no result.
    if (!p.error.isEmpty()) {
        MsgBox(p.error);
        return std::nullopt;
    }
    return p;
}

}  // namespace

frmBuscarPedido::frmBuscarPedido(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmBuscarPedido"));
    setWindowTitle(QStringLiteral("Buscador de Pedidos"));
    // A fixed-size dialog with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Desde"), this);
    FF = NuevaFecha(this, "FF");
    Label2 = new QLabel(QStringLiteral("Hasta"), this);
    FFF = NuevaFecha(this, "FFF");
    Label3 = new QLabel(QStringLiteral("Filtro de Identificación"), this);
    BuscarPalabra = NuevaCajaBuscar(this);
    Label4 = new QLabel(QStringLiteral("Cliente"), this);
    Cliente = NuevaCajaCliente(this);
    Check1 = NuevaCasillaLocal(this);
    // Hidden until PrimeraActivacion applies the session and mode rules.
    Check1->setVisible(false);
    Label5 = new QLabel(QStringLiteral("Listado de Registros"), this);
    Grid1 = NuevaGrillaLista(this);

    auto* l = new QGridLayout(this);
    l->addWidget(Label1, 0, 0);
    l->addWidget(Label2, 0, 1);
    l->addWidget(Label3, 0, 2);
    l->addWidget(Label4, 0, 3);
    l->addWidget(FF, 1, 0);
    l->addWidget(FFF, 1, 1);
    l->addWidget(BuscarPalabra, 1, 2);
    l->addWidget(Cliente, 1, 3);
    l->addWidget(Check1, 1, 4);
    l->addWidget(Label5, 2, 0, 1, 5);
    l->addWidget(Grid1, 3, 0, 1, 5);
    l->setColumnStretch(3, 1);
    resize(PixelesDeTwips(14800), PixelesDeTwips(7000));

    // The three callbacks rebuild the list, handle the local box and handle the double click.
    ConectoLista(this, FF, FFF, Check1, Grid1, [this] { MontoLista(); }, [this] { Check1_Click(); },
                 [this] { Grid1_DblClick(); });

    // Form_Load.
    FF->SetValue(Hoy());
    // Both dates start on today, so the first list covers the current day; PrimeraVez keeps
    // Check1_Click from rebuilding until the first activation has set the box.
    FFF->SetValue(Hoy());
    PrimeraVez = true;
    MontoGrid();
    // Created after the grid; closeEvent and both prints dereference it, so it must exist for the
    // window's whole life.
    anillo_ = std::make_unique<AnilloReportes>(this);
    move(PixelesDeTwips(10), PixelesDeTwips(10));
}

frmBuscarPedido::~frmBuscarPedido() = default;

void frmBuscarPedido::MontoGrid() {
    // One fixed header row and no data rows; each column takes its header and width from
    // kColumnas.
    Grid1->SetCols(ColBuscar::Total);
    Grid1->SetFixedRows(1);
    Grid1->SetRows(1);
    for (int c = 0; c < ColBuscar::Total; ++c) {
        Grid1->SetTextMatrix(0, c, QString::fromUtf8(kColumnas[c].titulo));
        Grid1->SetColWidth(c, kColumnas[c].ancho);
    }
}

void frmBuscarPedido::PrimeraActivacion() {
    // Inside the main window the frame takes the window's place at its top left.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->move(PixelesDeTwips(10), PixelesDeTwips(10));
    // The series rule: the box for users who may see the local series; mode 4
    // lists the general series only, mode 9 the local series only.
    if (Sesion.PuedeFacturarLocal) Check1->setVisible(true);
    // The order matters: mode 4 hides the box even when the session may see local series, and mode
    // 9 then forces it visible, checked and locked. For example, a user who may invoice locally
    // sees the box in mode 1, does not see it in mode 4, and sees it checked and disabled in mode
    // 9.
    if (Funcion == 4) Check1->setVisible(false);
    if (Funcion == 9) {
        Check1->setVisible(true);
        Check1->setEnabled(false);
        Check1->setChecked(true);
    }
    // Starts with no client picked; a Check1_Click fired by the lines above does not rebuild,
    // since PrimeraVez is still true, so the list is built once here.
    ClienteBuscado = 0;
    MontoLista();
    PrimeraVez = false;
}

void frmBuscarPedido::LimpioLista() {
    // Grid and pedidos_ shrink together to their header entry.
    Grid1->SetRows(1);
    pedidos_.resize(1);
}

int frmBuscarPedido::FilasListadas() const { return Grid1->Rows() - 1; }

void frmBuscarPedido::MontoLista() {
    // Cleared first, so a database error or an empty result leaves only the header row.
    LimpioLista();
    FiltroBuscarPedido f;
    f.funcion = Funcion;
    f.desde = FF->Value();
    f.hasta = FFF->Value();
    f.numero = BuscarPalabra->text();
    f.cliente = ClienteBuscado;
    f.local = Check1->isChecked();
    QVector<QStringList> filas;
    QVector<PedidoElegible> pedidos;
    try {
        filas = ListoPedidos(f, &pedidos);
    } catch (const ErrorBD& e) {
        // The list stays empty; the picker stays usable.
        MsgBox(e.Descripcion());
        return;
    }
    if (filas.isEmpty()) return;
    Grid1->SetRedraw(false);
    // One grid row per order plus the header, and pedidos_ gets the same leading empty entry:
    // three orders give four grid rows and pedidos_ = [empty, o1, o2, o3].
    Grid1->SetRows(filas.size() + 1);
    pedidos_ = QVector<PedidoElegible>{PedidoElegible{}} + pedidos;
    // Each row text list must hold at least ColBuscar::Total entries.
    for (int i = 0; i < filas.size(); ++i)
        for (int c = 0; c < ColBuscar::Total; ++c) Grid1->SetTextMatrix(i + 1, c, filas[i][c]);
    // The last listed order becomes the current row.
    Grid1->SetRow(filas.size());
    Grid1->SetRedraw(true);
}

void frmBuscarPedido::MontoListaEn(qint64 codigo) {
    MontoLista();
    // When codigo is not listed, the current row stays where MontoLista left it, on the last
    // order.
    for (int r = 1; r < pedidos_.size(); ++r)
        if (pedidos_[r].codigo == codigo) {
            Grid1->SetRow(r);
            break;
        }
}

bool frmBuscarPedido::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter in the search box runs like KeyPress 13 and a click in the client box picks the
    // client; any other event gets the window's usual handling.
    return EventoFiltros(objeto, evento, BuscarPalabra, Cliente, [this] { BuscarPalabra_KeyPress(13); }, [this] { Cliente_Click(); }) ||
           Ventana::eventFilter(objeto, evento);
}

void frmBuscarPedido::BuscarPalabra_KeyPress(int keyAscii) {
    if (keyAscii == 13) MontoLista();
}

void frmBuscarPedido::Check1_Click() {
    if (!PrimeraVez) MontoLista();
}

void frmBuscarPedido::Cliente_Click() {
    // Cleared before the client dialog, so the list never shows orders of a client other than the
    // one picked.
    LimpioLista();
    // The list stays empty until the next rebuild.
    ClienteBuscado = EligoClienteFiltro(this, Cliente);
}

void frmBuscarPedido::closeEvent(QCloseEvent* e) {
    // The report controls go before the window closes.
    anillo_->QuitoControlesReporte();
    Ventana::closeEvent(e);
}

QStringList frmBuscarPedido::FilaActual() const {
    QStringList f;
    const int r = Grid1->Row();
    // On the header row this returns the column titles.
    for (int c = 0; c < ColBuscar::Total; ++c) f << Grid1->TextMatrix(r, c);
    return f;
}

const PedidoElegible& frmBuscarPedido::PedidoActual() const {
    const int r = Grid1->Row();
    // The header row or an index outside pedidos_ falls back to the empty order, so callers get
    // Código 0 rather than an invalid index.
    return r >= 1 && r < pedidos_.size() ? pedidos_[r] : pedidos_[0];
}

void frmBuscarPedido::QuitoFilaActual() {
    // More than two rows means at least two orders: with the header and two orders the current one
    // is removed, and with one order left the list is read again. Removing the same index from
    // pedidos_ keeps it aligned with the grid.
    if (Grid1->Rows() > 2) {
        const int r = Grid1->Row();
        Grid1->RemoveItem(r);
        if (r >= 1 && r < pedidos_.size()) pedidos_.remove(r);
    } else {
        // The last row dealt with: the list is read again with the filters as
        // they stand, so the orders they still admit show instead of an empty
        // list; the number searched was the one dealt with, and goes.
        if (!BuscarPalabra->hasFocus()) QuitoFiltroBuscar(BuscarPalabra);
        MontoLista();
    }
}

void frmBuscarPedido::Grid1_DblClick() {
    // Nothing happens with no order rows or the header current. Modes 1 and 6 open the order
    // window, 2 and 7 the load authorization, 3 and 5 the weighing, 4 and 9 invoicing, and 8
    // replication; any other mode does nothing.
    if (Grid1->Rows() < 2 || Grid1->Row() < 1) return;
    switch (Funcion) {
    case 1: EditoPedido(); break;
    case 2: TomoPesoInicial(); break;
    case 3:
    case 5: AbroPesaje(); break;
    case 4:
    case 9: FacturoPedido(); break;
    case 6: DevuelvoPedido(); break;
    case 7: EditoPesoInicial(); break;
    case 8: ReplicoPedido(); break;
    default: break;
    }
}

QVariantMap frmBuscarPedido::ArgumentosFila() const {
    // The texts come from the order kept beside the row, not from the grid cells.
    const PedidoElegible& p = PedidoActual();
    QVariantMap a;
    a.insert(QStringLiteral("Funcion"), Funcion);
    a.insert(QStringLiteral("Código"), p.codigo);
    a.insert(QStringLiteral("Fecha"), TextoDiaLista(p.fecha));
    a.insert(QStringLiteral("Número"), p.Numero());
    a.insert(QStringLiteral("Cliente"), p.cliente);
    a.insert(QStringLiteral("Guía"), p.guia);
    return a;
}

// ---------------------------------------------------------------- initial weight

void frmBuscarPedido::TomoPesoInicial() { TomoOEditoPesoInicial(); }
void frmBuscarPedido::EditoPesoInicial() { TomoOEditoPesoInicial(); }

void frmBuscarPedido::TomoOEditoPesoInicial() {
    const auto preparada = Preparado([this] { return PreparoAutorizacion(Funcion, CodigoActual()); });
    if (!preparada) return;
    const PreparacionAutorizacion& p = *preparada;
    const QVariantMap r = LlamarOperacion(kOperAutorizacionCarga, this, {p.datos}).toMap();
    if (!r.value(QStringLiteral("PedidoFueAutorizado")).toBool()) return;
    // Without PedidoAutorizado in the result, the order key sent in the argument is used.
    const qint64 pedido =
        r.value(QStringLiteral("PedidoAutorizado"), p.datos.value(QStringLiteral("PedidoAutorizado"))).toLongLong();
    // The number is read before QuitoFilaActual, which changes the current row or rebuilds the
    // list.
    const QString numero = PedidoActual().Numero();
    QuitoFilaActual();
    ImprimoAutorizacion(static_cast<std::int32_t>(pedido), numero);
}

// ---------------------------------------------------------------- weighing, invoicing

void frmBuscarPedido::AbroPesaje() {
    QVariantMap a = ArgumentosFila();
    a.insert(QStringLiteral("EsGranel"), Funcion == 3);
    // Key and number are taken before the operation, since the row may leave the list before the
    // print.
    const qint64 codigo = a.value(QStringLiteral("Código")).toLongLong();
    const QString numero = a.value(QStringLiteral("Número")).toString();
    const QVariantMap r = LlamarOperacion(kOperAbroPesaje, this, {a}).toMap();
    const bool completo = r.value(QStringLiteral("PedidoFuePesado")).toBool();
    // A partial weighing also drops the row, but only a complete one without NoImprimir prints the
    // consolidated ticket.
    if (completo || r.value(QStringLiteral("PesadoParcial")).toBool()) QuitoFilaActual();
    if (completo && !r.value(QStringLiteral("NoImprimir")).toBool())
        ImprimoConsolidado(static_cast<std::int32_t>(codigo), numero);
}

void frmBuscarPedido::FacturoPedido() {
    // The key beside the row and the mode: the operation reads the rest from the stored order.
    const QVariantMap a{{QStringLiteral("Funcion"), Funcion}, {QStringLiteral("Código"), CodigoActual()}};
    const QVariantMap r = LlamarOperacion(kOperFacturoPedido, this, {a}).toMap();
    // The operation may leave the picker disabled while it writes; it is enabled again whatever
    // the result.
    setEnabled(true);
    // FilaQuitada means the operation already removed the row; removing again would take out a
    // different order.
    if (r.value(QStringLiteral("DocumentoCreado")).toBool() && !r.value(QStringLiteral("FilaQuitada")).toBool())
        QuitoFilaActual();
}

// ---------------------------------------------------------------- replication

void frmBuscarPedido::ReplicoPedido() {
    // A copy, because QuitoFilaActual and MontoListaEn change pedidos_ while it is still needed.
    const PedidoElegible pedido = PedidoActual();
    setEnabled(false);
    frmReplicadorPedidos opciones(this);
    opciones.Listo = false;
    opciones.ElPedido = pedido.Numero();
    MostrarModal(opciones);
    // Replication runs only when the options dialog was accepted; every path ends with the picker
    // enabled again.
    if (opciones.Listo) {
        try {
            ReplicarPedido(pedido, opciones.EsLocal, opciones.AnularPedido);
            QuitoFilaActual();
        } catch (const Comparacion::RegistroModificado& e) {
            // Changed elsewhere since it was listed: the list shows the order
            // as stored now, so that replicating again acts on it knowingly.
            setEnabled(true);
            MsgBox(kFallaReplicacion + QLatin1Char('\r') + e.Descripcion());
            MontoListaEn(pedido.codigo);
        } catch (const ErrorBD& e) {
            setEnabled(true);
            MsgBox(kFallaReplicacion + QLatin1Char('\r') + e.Descripcion());
        }
    }
    setEnabled(true);
}

// ---------------------------------------------------------------- order window

void frmBuscarPedido::EditoPedido() { EditoODevuelvo(); }
void frmBuscarPedido::DevuelvoPedido() { EditoODevuelvo(); }

void frmBuscarPedido::EditoODevuelvo() {
    const auto preparada = Preparado([this] { return PreparoEdicion(Funcion, CodigoActual()); });
    if (!preparada) return;
    const PreparacionEdicion& p = *preparada;
    // Mode 6 is the return: no extra line, no binding to the order as read, and the note controls
    // hidden.
    const bool devolucion = Funcion == 6;

    frmPedidos ventana(this);
    ventana.ModoEdicion = true;
    ventana.Funcion = p.funcionVentana;
    // Montando stays true while the lines are filled, and the window stays disabled until it is
    // complete.
    ventana.Montando = true;
    ventana.setEnabled(false);
    ventana.PedidoEditado = static_cast<std::int32_t>(p.pedido);
    ventana.PedidoFueEditado = false;
    ventana.ElCliente = static_cast<std::int32_t>(p.cliente);
    ventana.ElNombreCliente = p.nombreCliente;
    ventana.LaFecha = p.fecha;
    ventana.Leido = p.leido;
    ventana.setWindowTitle(p.titulo);
    ventana.Pedido->setText(p.numeroSimple);
    ventana.Fecha->SetValue(p.fecha);
    ventana.Cliente->setText(p.clienteNombreRif);
    if (!p.observacion.isEmpty()) ventana.Observacion->setPlainText(p.observacion);

    // The order's lines, each with its product and the remove mark.
    Grilla* g = ventana.Grid1;
    g->SetRows(1);
    for (const LineaPedidoEditado& l : p.lineas) {
        // Each line goes to the next free row, so lines keep their order after the header, with
        // the sum updated per line.
        ventana.PongoLinea(g->Rows(), l.fila, l.codProd, l.nombre);
        ventana.HagoSuma();
    }
    // Room for one more line while the order has fewer than nine.
    if (!devolucion && g->Rows() < 10) g->SetRows(g->Rows() + 1);
    // An edit's boxes and rows bound to the order as read.
    if (!devolucion) ventana.EnlazoPedido(p);
    // The cursor starts at the top-left cell before the window is shown.
    g->SetRow(0);
    g->SetCol(0);
    ventana.Montando = false;
    if (devolucion) {
        ventana.Check1->hide();
        ventana.Label4->hide();
        ventana.Observacion->hide();
    }
    ventana.setEnabled(true);
    MostrarModal(ventana);

    // Closed without a save (a refusal included: another station may have
    // changed or deleted the order): the list is read again and shows the
    // order as stored now, on its row when the filters still admit it.
    if (!ventana.PedidoFueEditado) {
        MontoListaEn(p.pedido);
        return;
    }
    // A saved edit shows in the row; the number stays as it was.
    const int r = Grid1->Row();
    // pedidos_ is updated only for an order row, so PedidoActual and ArgumentosFila see the edited
    // client and date.
    if (r >= 1 && r < pedidos_.size()) {
        pedidos_[r].cliente = ventana.ElNombreCliente;
        pedidos_[r].fecha = ventana.LaFecha;
    }
    Grid1->SetTextMatrix(r, ColBuscar::Cliente, ventana.ElNombreCliente);
    Grid1->SetTextMatrix(r, ColBuscar::Fecha, ventana.LaFecha.toString(QStringLiteral("dd/MM/yyyy")));
    Grid1->SetTextMatrix(r, ColBuscar::Sacos, QString::number(ventana.NuevaCantidad));
    Grid1->SetTextMatrix(r, ColBuscar::Kilos, NumeroPlano(ventana.NuevaCantidadDecimal));
}

// ---------------------------------------------------------------- prints

void frmBuscarPedido::ImprimoAutorizacion(std::int32_t CodigoRegistro, const QString& Numero) {
    // The load authorization prints through the picker's own report ring.
    ImprimoAutorizacionCarga(*anillo_, CodigoRegistro, Numero);
}

void frmBuscarPedido::ImprimoConsolidado(std::int32_t CodigoRegistro, const QString& Numero) {
    // The consolidated ticket prints through the same ring as the authorization.
    ImprimoConsolidadoPedido(*anillo_, CodigoRegistro, Numero);
}
