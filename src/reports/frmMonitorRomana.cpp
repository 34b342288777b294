/*
 * Lists the scale tickets of a date range in a grid, filtered by a search word and, for sessions
 * allowed to see them, by the "Local" box. The constructor builds the controls and sets both dates
 * to today. The first activation builds the header, maximizes the window, lays it out and fills
 * it. LlenoMonitor reads the filter from the controls, takes the rows from FilasMonitor and writes
 * them into Grid1 behind the Tapa panel. A click on a cell is sent by its column to a ticket or
 * order print, a data card or an invoice re-print. The prints run through anillo_, which is
 * emptied on close. primeraVez_ holds back layout and the Local refresh until the first
 * activation, and llenando_ blocks a second fill while one runs.
 */
#include "reports/frmMonitorRomana.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "core/PreparoDocumentos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmMostrarItems.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/numeros/Numeros.h"
#include "platform/controles/PanelTapa.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "reports/MonitorRomana.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace {

// A date picker in the window's letter on a grey field.
SelectorFecha* NuevaFechaGris(QWidget* padre, const char* nombre, QRect lugar) {
    auto* f = NuevaFecha(padre, nombre, lugar);
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    f->setFont(letra);
    f->setStyleSheet(QStringLiteral("QDateEdit { background-color: %1; }").arg(ColorBGR(0xE0E0E0).name()));
    return f;
}

// Returns true only for a key press of Return or keypad Enter. Any other event type returns before
// the cast, so the static_cast to QKeyEvent is reached only for key presses.
bool EsEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// Builds the report's selection formula: the code equal to codigo, and EncabezadoTexto11 equal to
// etiqueta in single quotes. For codigo 42 and label X it reads {UsosMúltiples.Código}=42 and
// {UsosMúltiples.EncabezadoTexto11}='X', provided TextoNumero renders 42 as "42". The callers then
// append CondicionCorrida().
QString Formula(std::int64_t codigo, const QString& etiqueta) {
    return QStringLiteral("{UsosMúltiples.Código}=") + TextoNumero(static_cast<qint64>(codigo)) + QStringLiteral(" and {UsosMúltiples.EncabezadoTexto11}='") +
           etiqueta + QLatin1Char('\'');
}

}  // namespace

// The figure list is fixed here, and LlenoMonitor looks up each cell's picture through
// ImageList1(...) with the value a row carries.
frmMonitorRomana::frmMonitorRomana(QWidget* parent)
    : Ventana(parent),
      ImageList1({Figura::Encontrado, Figura::Documento, Figura::FlechaAbajo, Figura::FlechaArriba, Figura::Advertencia,
                  Figura::FlechaAbajoAviso, Figura::FlechaArribaAviso, Figura::DocumentoLocal, Figura::PesaSalida, Figura::PesaEntrada}),
      anillo_(this) {
    setObjectName(QStringLiteral("frmMonitorRomana"));
    setWindowTitle(QStringLiteral("Monitor Romana"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorBGR(0xE0E0E0));
    setPalette(p);
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(9.75);
    setFont(letra);
    // The minimum is given in twips and converted to pixels; resizeEvent enforces the same minimum
    // when the window is resized by hand.
    setMinimumSize(PixelesDeTwips(kAnchoMinimoMonitor), PixelesDeTwips(kAltoMinimoMonitor));

    BuscarPalabra = new QLineEdit(kBuscarMonitor, this);
    BuscarPalabra->setObjectName(QStringLiteral("BuscarPalabra"));
    BuscarPalabra->setMaxLength(255);
    BuscarPalabra->setToolTip(QStringLiteral("Indique aquí el producto y presione ENTER"));
    BuscarPalabra->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; }")
                                     .arg(ColorBGR(0xFFFFD0).name(), ColorBGR(0x400000).name()));
    BuscarPalabra->setGeometry(Lugar(120, 100, 5265, 360));
    Check1 = new QCheckBox(QStringLiteral("Local"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(Lugar(9480, 120, 855, 255));
    // Stays hidden until PrimeraActivacion shows it for a session with PuedeVerLocalesMonitor.
    Check1->setVisible(false);
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Desde"), Lugar(10560, 120, 615, 255));
    FF = NuevaFechaGris(this, "FF", Lugar(11160, 120, 1575, 255));
    Label2 = Etiqueta(this, "Label2", QStringLiteral("Hasta"), Lugar(13080, 120, 615, 255));
    FFF = NuevaFechaGris(this, "FFF", Lugar(13680, 120, 1335, 255));
    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(Lugar(120, 480, 14895, 9375));
    Tapa = new PanelTapa(this);
    // Covers the grid's area, slightly taller, and is shown over it by LlenoMonitor while a fill
    // runs.
    Tapa->setGeometry(Lugar(120, 480, 14895, 9495));

    // The filter turns Enter in the box into a refresh and selects the box's text on focus or
    // click.
    BuscarPalabra->installEventFilter(this);
    for (SelectorFecha* f : {FF, FFF})
        QObject::connect(f, &SelectorFecha::Tecla, this, [this](int tecla) {
            // Key code 13 is Enter: pressing it in either date picker refreshes the list.
            if (tecla == 13) LlenoMonitor();
        });
    QObject::connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    // A click on the header row acts on no ticket.
    QObject::connect(Grid1, &Grilla::Click, this, [this] {
        // Row 0 is the fixed header, so only data rows reach Grid1_Click.
        if (Grid1->MouseRow() >= 1) Grid1_Click();
    });

    // Load: place and size, both dates today, the ring empty, the first activation pending.
    setGeometry(PixelesDeTwips(10), PixelesDeTwips(10), PixelesDeTwips(kAnchoMinimoMonitor), PixelesDeTwips(kAltoMinimoMonitor));
    FF->SetValue(Hoy());
    FFF->SetValue(Hoy());
    primeraVez_ = true;
}

frmMonitorRomana::~frmMonitorRomana() = default;

void frmMonitorRomana::PrimeraActivacion() {
    if (Sesion.PuedeVerLocalesMonitor) Check1->setVisible(true);
    MontoEncabezado();
    // Cleared before the layout calls below, because AcomodoControles and AjustoColumnas return at
    // once while primeraVez_ is true.
    primeraVez_ = false;
    // When the window lives in an MDI frame, the frame is maximized; otherwise the window
    // maximizes itself.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->showMaximized();
    else
        showMaximized();
    AcomodoControles();
    AjustoColumnas();
    // The window opens with the tickets of the period listed.
    LlenoMonitor();
}

// Resets the grid to the fixed header row alone, with kColumnas columns. Texts and widths come
// from EncabezadosMonitor and AnchosMonitor by column index, so both must hold at least kColumnas
// entries.
void frmMonitorRomana::MontoEncabezado() {
    Grid1->SetRows(1);
    Grid1->SetCols(ColMonitor::kColumnas);
    Grid1->SetFixedRows(1);
    const QStringList& encabezados = EncabezadosMonitor();
    const QVector<int>& anchos = AnchosMonitor();
    for (int c = 0; c < ColMonitor::kColumnas; ++c) {
        Grid1->SetTextMatrix(0, c, encabezados[c]);
        Grid1->SetColWidth(c, anchos[c]);
    }
}

void frmMonitorRomana::LlenoMonitor() {
    // processEvents in the loop below can deliver another Enter or click. This guard makes such a
    // second call return at once instead of refilling the grid mid-fill.
    if (llenando_) return;
    llenando_ = true;
    // Watches for the window being deleted during processEvents; after that no member is touched.
    QPointer<frmMonitorRomana> yo(this);
    // The search word is read first: disabling the window takes the focus
    // from the box, and nothing may change it before the filter has it.
    const QString palabra = BuscarPalabra->text();
    Grid1->SetRows(1);
    setEnabled(false);
    Grid1->hide();
    Tapa->Mostrar(Grid1);
    FiltroMonitor filtro;
    filtro.desde = FF->Value();
    filtro.hasta = FFF->Value();
    filtro.local = Check1->isChecked();
    filtro.palabra = palabra;
    QVector<FilaMonitor> filas;
    // On a database error the message is shown and filas stays empty. The fill then goes on, so
    // the window is re-enabled with the header row alone.
    try {
        filas = FilasMonitor(filtro);
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo construir la lista. Por favor verifique.") + QChar(13) + e.Descripcion());
    }
    // The maximum is at least 1: with zero rows the range would be 0..0, which a QProgressBar
    // shows as a busy indicator.
    Tapa->Barra->setRange(0, std::max<int>(1, filas.size()));
    Tapa->Barra->setValue(0);
    // The rows are made at once and handed to the grid's view in one chunk
    // when the fill ends; the bar moves and the window paints a few times a
    // second, not every row.
    constexpr qint64 kAvanceMs = 250;
    QElapsedTimer reloj;
    reloj.start();
    Grid1->SetRedraw(false);
    // One grid row per data row plus the header, so data row i goes to grid row i + 1.
    Grid1->SetRows(filas.size() + 1);
    for (int i = 0; i < filas.size(); ++i) {
        const FilaMonitor& f = filas[i];
        const int fila = i + 1;
        // Only non-empty texts are written, and a row may carry fewer texts than there are
        // columns.
        for (int c = 0; c < f.textos.size(); ++c)
            if (!f.textos[c].isEmpty()) Grid1->SetTextMatrix(fila, c, f.textos[c]);
        for (int c = 0; c < ColMonitor::kColumnas; ++c)
            if (f.imagenes.contains(c)) Grid1->SetCellPicture(fila, c, ImageList1(f.imagenes.value(c)));
        // A negative color means the row keeps the grid's own background.
        if (f.color >= 0)
            for (int c = 0; c < ColMonitor::kColumnas; ++c) Grid1->SetCellBackColor(fila, c, f.color);
        // A hidden row stays in the grid with height zero, so row numbers still match filas.
        if (f.oculta) Grid1->SetRowHeight(fila, 0);
        // The bar moves and events run at most once every 250 ms. A fill lasting one second
        // therefore repaints about four times, however many rows it has.
        if (reloj.elapsed() >= kAvanceMs) {
            reloj.restart();
            Tapa->Barra->setValue(fila);
            QCoreApplication::processEvents();
            // The window was closed while events ran, so nothing more of it may be used.
            if (!yo) return;
        }
    }
    Grid1->SetRedraw(true);
    // The bar full, and what waited meanwhile handled, before the grid shows.
    if (!filas.isEmpty()) {
        Tapa->Barra->setValue(Tapa->Barra->maximum());
        QCoreApplication::processEvents();
        if (!yo) return;
    }
    Tapa->hide();
    Grid1->show();
    setEnabled(true);
    llenando_ = false;
}

void frmMonitorRomana::Check1_Click() {
    // Before the first activation a click only changes the box; the first fill reads its state
    // later.
    if (!primeraVez_) LlenoMonitor();
}

void frmMonitorRomana::BuscarPalabra_KeyPress(int keyAscii) {
    if (keyAscii == 13) LlenoMonitor();
}

void frmMonitorRomana::resizeEvent(QResizeEvent* e) {
    Ventana::resizeEvent(e);
    // Skipped while minimized, so the minimum size is not forced onto a minimized window.
    if (isMinimized()) return;
    if (width() < PixelesDeTwips(kAnchoMinimoMonitor)) {
        resize(PixelesDeTwips(kAnchoMinimoMonitor), height());
        // Below the minimum width the window is put back to it and the Guia column is given width
        // 0, before AjustoColumnas recomputes the widths.
        Grid1->SetColWidth(ColMonitor::Guia, 0);
    }
    if (height() < PixelesDeTwips(kAltoMinimoMonitor)) resize(width(), PixelesDeTwips(kAltoMinimoMonitor));
    AcomodoControles();
    AjustoColumnas();
}

// Works in twips. The grid spans the width less 300, and the controls chain leftward from FFF, 200
// from the right edge, with 100-twip gaps. At 15300 twips wide with FFF 1335 wide, FFF goes to x =
// 13765, and Label2 (615) goes to 13765 - 615 - 100 = 13050, give or take pixel rounding.
void frmMonitorRomana::AcomodoControles() {
    if (primeraVez_) return;
    const int w = TwipsDePixeles(width());
    const int h = TwipsDePixeles(height());
    auto izquierda = [](QWidget* c, int twips) { c->move(PixelesDeTwips(twips), c->y()); };
    auto ancho = [](QWidget* c) { return TwipsDePixeles(c->width()); };
    auto x = [](QWidget* c) { return TwipsDePixeles(c->x()); };
    Grid1->resize(PixelesDeTwips(w - 300), Grid1->height());
    izquierda(FFF, w - ancho(FFF) - 200);
    izquierda(Label2, x(FFF) - ancho(Label2) - 100);
    izquierda(FF, x(Label2) - ancho(FF) - 100);
    izquierda(Label1, x(FF) - ancho(Label1) - 100);
    izquierda(Check1, x(Label1) - ancho(Check1) - 100);
    Grid1->resize(Grid1->width(), PixelesDeTwips(h - 1000));
    // A visible cover is re-fitted to the grid's new size.
    if (Tapa->isVisible()) Tapa->Cubrir(Grid1);
}

void frmMonitorRomana::AjustoColumnas() {
    if (primeraVez_) return;
    // AnchosAjustados takes the window and grid widths in twips, and as many columns are set as it
    // returns widths.
    const QVector<int> anchos = AnchosAjustados(TwipsDePixeles(width()), TwipsDePixeles(Grid1->width()));
    for (int c = 0; c < anchos.size(); ++c) Grid1->SetColWidth(c, anchos[c]);
}

void frmMonitorRomana::Grid1_Click() {
    // Does nothing on a grid holding only the header, or with the header row current.
    if (Grid1->Rows() < 2 || Grid1->Row() < 1) return;
    const int fila = Grid1->Row();
    auto celda = [&](int c) { return Grid1->TextMatrix(fila, c); };
    // A Documento text starting with 'P' after trimming marks an order. Only then do the Documento
    // and Marca columns act.
    const bool esPedido = celda(ColMonitor::Documento).trimmed().startsWith(QLatin1Char('P'));
    try {
        switch (Grid1->Col()) {
        case ColMonitor::Ticket:
            // An empty CodigoRegistro prints nothing; the code is read with toInt.
            if (!celda(ColMonitor::CodigoRegistro).isEmpty()) ImprimoTicket(celda(ColMonitor::CodigoRegistro).toInt());
            break;
        case ColMonitor::Empresa:
            // The card of the party the row shows, whatever "Documento" holds.
            if (!celda(ColMonitor::Empresa).isEmpty())
                MuestroFicha(ColMonitor::Empresa, celda(ColMonitor::ClaseEmpresa) == QLatin1String("1") ? 1 : 2);
            break;
        case ColMonitor::Chofer:
        case ColMonitor::Vehiculo:
        case ColMonitor::Producto:
        case ColMonitor::Inicial:
        case ColMonitor::Final:
            MuestroFicha(Grid1->Col(), 0);
            break;
        case ColMonitor::Documento:
            // The order's number for the title is the last 8 characters of the trimmed Documento
            // text, so "P 00001234" gives "00001234".
            if (esPedido) ImprimoPedido(celda(ColMonitor::CodigoDocumento).toInt(), celda(ColMonitor::Documento).trimmed().right(8));
            break;
        case ColMonitor::Marca:
            if (esPedido) MuestroFicha(ColMonitor::Marca, 0);
            break;
        case ColMonitor::Factura:
            ReimprimoFactura();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // The monitor stays usable whatever a print or a card meets.
        setEnabled(true);
        // setEnabled(true) above re-enables the window that ReimprimoFactura disables before its
        // call.
        MsgBox(QStringLiteral("No se pudo completar la operación. Por favor verifique.") + QChar(13) + QString::fromUtf8(e.what()));
    }
}

// Takes a new report control from the ring and stages the ticket's data under the key of the
// current run. The control is then bound to that staging by the formula and run parameters.
void frmMonitorRomana::ImprimoTicket(std::int32_t ticket) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaTicketRomana;
    a.titulo = QStringLiteral("Impresión de Ticket de Romana ") + Grid1->TextMatrix(Grid1->Row(), ColMonitor::Ticket).trimmed();
    ControlReporte* c = anillo_.NuevoControl(a);
    const CorridaEnCurso corrida;
    const bool listo = PreparoTicketRomana(ticket, corrida.Clave());
    c->SelectionFormula = Formula(ticket, kEtiquetaTicketRomana) + CondicionCorrida();
    c->ParametrosSeleccion = ParametrosCorrida(corrida.Clave());
    // The formula and parameters are set before this check, but the preview runs only when the
    // staging succeeded; otherwise the method returns silently.
    if (!listo) return;
    const ResultadoReporte r = c->Action(kAccionVistaPrevia);
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) + c->ReportFileName);
}

// Same path as ImprimoTicket with the order template; numero only names the preview's title.
void frmMonitorRomana::ImprimoPedido(std::int32_t pedido, const QString& numero) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaPedido;
    a.titulo = QStringLiteral("Impresión de Pedido ") + numero;
    ControlReporte* c = anillo_.NuevoControl(a);
    const CorridaEnCurso corrida;
    const bool listo = PreparoImpresionPedido(pedido, corrida.Clave());
    c->SelectionFormula = Formula(pedido, kEtiquetaPedido) + CondicionCorrida();
    c->ParametrosSeleccion = ParametrosCorrida(corrida.Clave());
    if (!listo) return;
    const ResultadoReporte r = c->Action(kAccionVistaPrevia);
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) + c->ReportFileName);
}

// Copies every cell of the current row into a list, lets FichaDe build the card from it, and shows
// the card modally. Columns 0 and 1 of the card's grid have zero width, property names go in
// column 2 and values in column 3.
void frmMonitorRomana::MuestroFicha(int columna, int tipoParte) {
    QStringList fila;
    for (int c = 0; c < ColMonitor::kColumnas; ++c) fila << Grid1->TextMatrix(Grid1->Row(), c);
    const FichaMonitor ficha = FichaDe(columna, tipoParte, fila);
    frmMostrarItems v(this);
    v.setWindowTitle(ficha.titulo);
    v.Grid1->SetCols(4);
    v.Grid1->SetRows(ficha.filas.size() + 1);
    v.Grid1->SetTextMatrix(0, 2, QStringLiteral("Propiedad"));
    v.Grid1->SetTextMatrix(0, 3, QString());
    v.Grid1->SetColWidth(0, 0);
    v.Grid1->SetColWidth(1, 0);
    v.Grid1->SetColWidth(2, 2000);
    v.Grid1->SetColWidth(3, 8500);
    for (int i = 0; i < ficha.filas.size(); ++i) {
        v.Grid1->SetTextMatrix(i + 1, 2, ficha.filas[i].first);
        v.Grid1->SetTextMatrix(i + 1, 3, ficha.filas[i].second);
    }
    // The picture is loaded only when the card carries one.
    if (!ficha.foto.isEmpty()) {
        v.Foto = ficha.foto;
        v.MontoImagen();
    }
    MostrarModal(v);
}

void frmMonitorRomana::ReimprimoFactura() {
    const int fila = Grid1->Row();
    const bool local = Grid1->TextMatrix(fila, ColMonitor::Local) == QStringLiteral("1");
    // The local ticket goes by the order's first invoice row, the review by
    // the invoice's model; both are the same number on a local invoice.
    const qint64 venta = Grid1->TextMatrix(fila, ColMonitor::Venta).toLongLong();
    const qint64 modelo = local ? venta : Grid1->TextMatrix(fila, ColMonitor::Modelo).toLongLong();
    if (modelo <= 0) return;  // an order not invoiced
    QVariantMap argumentos;
    argumentos.insert(QStringLiteral("Código"), venta);
    argumentos.insert(QStringLiteral("ModeloFactura"), modelo);
    // Disabled for the length of the call. On an exception it is re-enabled only if the window
    // still exists, and the error is rethrown to Grid1_Click, which shows it.
    setEnabled(false);
    QPointer<frmMonitorRomana> yo(this);
    try {
        LlamarOperacion(QStringLiteral("ReimprimoFactura"), this, {argumentos});
    } catch (...) {
        if (yo) setEnabled(true);
        throw;
    }
    if (yo) setEnabled(true);
}

bool frmMonitorRomana::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == BuscarPalabra) {
        if (EsEnter(evento)) {
            // Enter is consumed here, so the line edit never sees it.
            BuscarPalabra_KeyPress(13);
            return true;
        }
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::MouseButtonRelease) {
            QPointer<QLineEdit> caja(BuscarPalabra);
            // The select-all runs on a zero timer, after the line edit has handled the focus or
            // click itself. The QPointer skips it if the box is gone by then.
            QTimer::singleShot(0, this, [caja] {
                if (caja) caja->selectAll();
            });
        } else if (evento->type() == QEvent::FocusOut) {
            // The idle text comes back only to an empty box: a word typed
            // stays, and so does its filter.
            if (BuscarPalabra->text().trimmed().isEmpty()) BuscarPalabra->setText(kBuscarMonitor);
        }
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmMonitorRomana::closeEvent(QCloseEvent* e) {
    // The ring's report controls are removed before the window's own close handling.
    anillo_.QuitoControlesReporte();
    Ventana::closeEvent(e);
}
