/*
 * The receivables window for one client. A client picked in the search dialog is loaded into Libro
 * with progress shown, and MuestroLibro then copies Libro into Grid1. The program never writes to
 * the grid directly. Clicks, Space and "*" mark open documents. "+" then opens either the payment
 * dialog for the selection or, with nothing selected, the prior payment dialog. Other cells open
 * cards or print previews through anillo_. ClienteActual, CNALeido, EnCurso and recargar_ are the
 * state these handlers share. Many handlers disable the window while they work, and the CNA option
 * handler relies on that to tell a clerk's toggle from one made by the program.
 */
#include "receivables/frmCuentasPorCobrar.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "core/ImpresionIndicador.h"
#include "core/PreparoDocumentos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "core/frmMostrarItems.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/PanelTapa.h"
#include "platform/reportes/Letra.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "receivables/BusquedaClienteCuentas.h"
#include "receivables/CargaLibro.h"
#include "receivables/CuentaCambiada.h"
#include "receivables/FichasLibro.h"
#include "receivables/ImpresionCobranza.h"
#include "receivables/PosteoAbonos.h"
#include "receivables/SeleccionLibro.h"
#include "receivables/frmAgregarAbonoPrevio.h"
#include "receivables/frmRegistroAbono.h"
#include "receivables/frmRegistroAbonoAsignacion.h"
#include "tables/Comparacion.h"
#include "tables/TablaNotaDebitoVenta.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTabWidget>

using namespace PlantillaCobranza;

namespace {

// Dynamic property names. PintoOpcion stores an option's two colours under them, and ColorFondo
// and ColorLetra read them back.
const char* kPropiedadFondo = "BackColor";
const char* kPropiedadLetra = "ForeColor";

// The text of a failure for the user: the database's description, or the exception's.
QString Descripcion(const std::exception& e) {
    // Database errors carry their own description; any other exception falls back to what().
    if (auto* bd = dynamic_cast<const ErrorBD*>(&e)) return bd->Descripcion();
    return QString::fromUtf8(e.what());
}

AjustesCorrida Ajustes(const QString& plantilla, const QString& formula = QString()) {
    AjustesCorrida a;
    a.plantilla = plantilla;
    a.formula = formula;
    return a;
}

// A note's preview, which selects the note by its key, bound as {?Código}.
AjustesCorrida AjustesNota(const QString& plantilla, const QString& formula, qint64 codigo) {
    AjustesCorrida a = Ajustes(plantilla, formula);
    a.parametros = {{QStringLiteral("Código"), codigo}};
    return a;
}

// An empty ledger prints nothing: the clerk is told `aviso`.
bool LibroVacio(const LibroCuentas& libro, const QString& aviso) {
    // Rows() counts the header row, so 1 means there are no data rows.
    if (libro.Rows() > 1) return false;
    MsgBox(aviso);
    return true;
}

// A labelled control (an option, a check box, a label) named and placed.
template <class Control>
Control* Nuevo(QWidget* padre, const char* nombre, const QString& texto, QRect lugar) {
    auto* c = new Control(texto, padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setGeometry(lugar);
    return c;
}

// The grid holds the ledger's visible columns and a vertical scroll bar.
constexpr int kAnchoGrilla = 17700;
// The window is 240 twips wider than the grid; both widths go through PixelesDeTwips.
constexpr int kAnchoVentana = kAnchoGrilla + 240;

}  // namespace

// MuestroLibro turns each cell's picture number into an image through ImageList1(…), using the
// order given here.
frmCuentasPorCobrar::frmCuentasPorCobrar(QWidget* parent)
    : Ventana(parent),
      ImageList1({Figura::Impresora, Figura::CruzRoja, Figura::Blanco, Figura::CasillaMarcada, Figura::CasillaVacia,
                  Figura::DocumentoLocal, Figura::CasillaGris, Figura::Nota, Figura::FlechaRoja, Figura::Documento}),
      anillo_(this) {
    setObjectName(QStringLiteral("frmCuentasPorCobrar"));
    setWindowTitle(QStringLiteral("Cuentas por Cobrar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(LetraPrograma());
    // Wider than its first design: the ledger's columns hold eleven-digit
    // amounts, eight-digit codes, bank names and the longest payment medium.
    setFixedSize(PixelesDeTwips(kAnchoVentana), PixelesDeTwips(9600));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setAutoFillBackground(true);
    QPalette gris = Frame1->palette();
    gris.setColor(QPalette::Window, QColor(224, 224, 224));
    Frame1->setPalette(gris);
    Frame1->setGeometry(Lugar(120, 60, 7000, 420));
    Option4 = Nuevo<QRadioButton>(Frame1, "Option4", QStringLiteral("Cliente"), Lugar(60, 60, 900, 300));
    Option4->setChecked(true);
    // It sits in the same spot as Option4 and stays hidden.
    Option3 = Nuevo<QRadioButton>(Frame1, "Option3", QStringLiteral("Todos"), Lugar(60, 60, 900, 300));
    Option3->setVisible(false);
    Cliente = new QLineEdit(Frame1);
    Cliente->setObjectName(QStringLiteral("Cliente"));
    Cliente->setReadOnly(true);
    Cliente->setGeometry(Lugar(1000, 50, 5900, 315));
    // The name box is read-only; eventFilter makes a choice on it open the client search.
    Cliente->installEventFilter(this);

    Check1 = Nuevo<QCheckBox>(this, "Check1", QStringLiteral("Incluir Cobradas"), Lugar(7300, 140, 1800, 255));
    Label1 = Nuevo<QLabel>(this, "Label1", QStringLiteral("Desde"), Lugar(9500, 140, 555, 255));
    FF = NuevaFecha(this, "FF", Lugar(10100, 110, 1455, 315));
    Label3 = Nuevo<QLabel>(this, "Label3", QStringLiteral("Hasta"), Lugar(11900, 140, 555, 255));
    FFF = NuevaFecha(this, "FFF", Lugar(12500, 110, 1455, 315));

    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(Lugar(120, 600, kAnchoGrilla, 8300));
    Command2 = new QPushButton(QStringLiteral("*"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Marcar o desmarcar todas las facturas pendientes"));
    Command2->setGeometry(Lugar(135, 615, 250, 240));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(Icono(Figura::Agregar));
    Command1->setIconSize(QSize(12, 12));
    Command1->setToolTip(QStringLiteral("Registrar un abono"));
    Command1->setAccessibleName(QStringLiteral("Registrar un abono"));
    // Placed at the right end of the grid's header row: 120 + 17700 - 320 = 17500 twips.
    Command1->setGeometry(Lugar(120 + kAnchoGrilla - 320, 615, 300, 240));
    Tapa = new PanelTapa(this);
    // The cover lies exactly over the grid while the ledger loads or a payment is posted.
    Tapa->setGeometry(Grid1->geometry());

    Check2 = Nuevo<QCheckBox>(this, "Check2", QStringLiteral("Local"), Lugar(120, 9060, 900, 255));
    Check2->setVisible(false);
    // Example with a grid 17700 twips wide: Option1 starts at 14000 twips and Option2 at 15900.
    Option1 = Nuevo<QRadioButton>(this, "Option1", QStringLiteral("CNA Activado"), Lugar(11300 + kAnchoGrilla - 15000, 8980, 1850, 375));
    Option2 = Nuevo<QRadioButton>(this, "Option2", QStringLiteral("CNA Desactivado"), Lugar(13200 + kAnchoGrilla - 15000, 8980, 1900, 375));
    Option2->setChecked(true);
    // Two groups of options: the view (in Frame1) and the CNA condition.
    auto* vista = new QButtonGroup(this);
    vista->addButton(Option4);
    vista->addButton(Option3);
    auto* cna = new QButtonGroup(this);
    cna->addButton(Option1);
    cna->addButton(Option2);
    // Both options start in the neutral colours until PintoOpcionesCNA paints the actual state.
    PintoOpcion(Option1, kFondoOpcionInicial, kLetraOpcionInicial);
    PintoOpcion(Option2, kFondoOpcionInicial, kLetraOpcionInicial);

    QObject::connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    QObject::connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    QObject::connect(Grid1, &Grilla::Click, this, [this] {
        // Clicks on the header row are ignored.
        if (Grid1->MouseRow() >= 1) Grid1_Click(Grid1->Row(), Grid1->Col());
    });
    // Space on a row marks its document, or takes the mark away, whatever
    // the column (Enter does what a click on the current cell does).
    QObject::connect(Grid1, &Grilla::KeyPress, this, [this](int tecla) {
        const int f = Grid1->Row();
        if (tecla != ' ' || !isEnabled() || f < 1 || f >= Libro.Rows() || !Libro.Abierto(f)) return;
        AlternoMarca(Libro, f);
        MuestroLibro();
    });
    // toggled fires for the option turning off as well as the one turning on; only the one turning
    // on reacts, so each change is handled once.
    for (QRadioButton* o : {Option1, Option2})
        QObject::connect(o, &QRadioButton::toggled, this, [this](bool activa) {
            if (activa) OpcionCNA_Click();
        });
    QObject::connect(Option4, &QRadioButton::toggled, this, [this](bool activa) {
        if (activa) Option4_Click();
    });

    // Load: the dates, the grid's layout, the window at the top left.
    FF->SetValue(QDate(2001, 1, 1));
    FFF->SetValue(Hoy());
    Grid1->SetCols(ColCxC::kColumnas);
    Grid1->SetFixedRows(1);
    Grid1->SetRows(1);
    for (int c = 0; c < ColCxC::kColumnas; ++c) {
        Grid1->SetTextMatrix(0, c, TitulosLibro()[c]);
        Grid1->SetColWidth(c, AnchosLibro()[c]);
    }
    // The money columns are right-aligned.
    for (int c : {ColCxC::Debe, ColCxC::Haber, ColCxC::Saldo}) Grid1->SetColAlignment(c, flexAlignRightCenter);
    move(PixelesDeTwips(10), PixelesDeTwips(10));
}

frmCuentasPorCobrar::~frmCuentasPorCobrar() = default;

void frmCuentasPorCobrar::PrimeraActivacion() {
    // When the window lives in an MDI frame, the frame is moved instead of the window.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->move(PixelesDeTwips(10), PixelesDeTwips(10));
    // The Local box is shown only to sessions allowed to bill local documents.
    if (Sesion.PuedeFacturarLocal) Check2->setVisible(true);
}

void frmCuentasPorCobrar::closeEvent(QCloseEvent* e) {
    // The report controls are removed before the base class closes the window.
    anillo_.QuitoControlesReporte();
    Ventana::closeEvent(e);
}

bool frmCuentasPorCobrar::eventFilter(QObject* objeto, QEvent* evento) {
    // While the window is disabled, choices on the name box are passed on and do not open the
    // search.
    if (objeto == Cliente && PideEleccion(evento) && isEnabled()) {
        Cliente_Click();
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

// ------------------------------------------------------------------ the grid

void frmCuentasPorCobrar::MuestroLibro() {
    // Redraw is off during the bulk write so the grid paints once at the end.
    Grid1->SetRedraw(false);
    // Rows the grid adds come empty, with no picture: their empty texts and
    // missing pictures need no writing.
    const int nuevas = Grid1->Rows();
    Grid1->SetRows(Libro.Rows());
    for (int f = 1; f < Libro.Rows(); ++f) {
        const qint64 fondo = Libro.BackColor(f);
        // The ledger's default text colour maps to the grid's own text colour.
        const qint64 letra = Libro.ForeColor(f) == kLetraPredeterminada ? Grid1->ForeColor() : Libro.ForeColor(f);
        const bool nueva = f >= nuevas;
        for (int c = 0; c < ColCxC::kColumnas; ++c) {
            const QString texto = Libro.TextMatrix(f, c);
            if (!nueva || !texto.isEmpty()) Grid1->SetTextMatrix(f, c, texto);
            const int imagen = Libro.Picture(f, c);  // 0: none
            if (!nueva || imagen != 0) Grid1->SetCellPicture(f, c, ImageList1(imagen));
            Grid1->SetCellBackColor(f, c, fondo);
            Grid1->SetCellForeColor(f, c, letra);
        }
    }
    Grid1->SetRedraw(true);
    // The grid always shows a current cell to move from by keys: the first
    // row's mark when there was none.
    if (Libro.Rows() > 1 && (Grid1->Row() < 1 || Grid1->Row() >= Libro.Rows())) {
        Grid1->SetRow(1);
        Grid1->SetCol(ColCxC::Estado);
    }
}

void frmCuentasPorCobrar::LlenoCuentas() {
    // Without a client nothing is read and the alternating band is switched off; the grid is not
    // refreshed here.
    if (ClienteActual < 1) {
        Libro.BandaAlterna = false;
        return;
    }
    // The window stays disabled during the load, so CNA toggles made below do not write anything
    // back.
    setEnabled(false);
    Tapa->Mostrar(Grid1);
    // Local documents are included only when the box is ticked and the session may bill local
    // documents.
    const OpcionesLibro o{ClienteActual, Check1->isChecked(), Check2->isChecked() && Sesion.PuedeFacturarLocal, Hoy()};
    std::optional<bool> cna;
    try {
        // The ledger tells of every row; the bar moves and the window
        // handles its events at most every 250 ms (the bar repaints at once
        // whenever its percentage changes).
        constexpr qint64 kAvanceMs = 250;
        QElapsedTimer reloj;
        bool primera = true;
        MontoCuentasPorCobrar(Libro, o, [this, &reloj, &primera](int hechos, int total) {
            // The first call always updates. After that, calls less than 250 ms after the last
            // update are dropped. Example: calls at 0, 100 and 260 ms update at 0 and 260.
            if (!primera && reloj.elapsed() < kAvanceMs) return;
            primera = false;
            reloj.start();
            // The maximum is kept at 1 or more so the bar never gets the 0..0 range that
            // QProgressBar shows as a busy indicator.
            Tapa->Barra->setMaximum(std::max(total, 1));
            Tapa->Barra->setValue(hechos);
            QCoreApplication::processEvents();
        }, &cna);
    } catch (const std::exception& e) {
        // The grid is still refreshed after a failure, showing whatever rows the ledger holds.
        MsgBox(QStringLiteral("No se pudo cargar la cuenta del cliente. Por favor verifique.") + QChar(13) + Descripcion(e));
    }
    // The CNA condition shown and compared is the one read with the rows
    // (the window is disabled: the options' toggle writes nothing).
    if (cna) {
        CNALeido = *cna;
        (CNALeido ? Option1 : Option2)->setChecked(true);
        PintoOpcionesCNA();
    }
    MuestroLibro();
    Tapa->hide();
    setEnabled(true);
    // The load's warnings are shown in a single message, one per line.
    if (!Libro.Avisos.isEmpty()) MsgBox(Libro.Avisos.join(QChar(13)));
}

// ------------------------------------------------------------------ client and options

void frmCuentasPorCobrar::Cliente_Click() {
    // The ledger and the client are cleared first, so a cancelled search leaves the window empty.
    Libro.SetRows(1);
    MuestroLibro();
    Cliente->clear();
    ClienteActual = 0;
    // While disabled, the option changes below only repaint and write nothing.
    setEnabled(false);
    frmBuscador b(this);
    b.Qwery = BusquedaClienteCuentas::Qwery;
    b.Orden = BusquedaClienteCuentas::Orden;
    b.CampoBusqueda = QStringLiteral("NombreRif");
    b.CampoIdentificador = QStringLiteral("NombreRif");
    b.NombreCampoAdic01 = QStringLiteral("CNA");
    b.CampoAdic01.clear();
    b.NombreAnt.clear();
    b.CodigoAnt = 0;
    b.setWindowTitle(QStringLiteral("Buscando Cliente..."));
    MostrarModal(b);
    // No client picked: the Deactivated option is shown.
    if (b.Codigo <= 0) {
        Option2->setChecked(true);
    } else {
        // The pick's condition until the ledger's read gives the one of its
        // rows (kept when that read fails).
        CNALeido = b.CampoAdic01 == QLatin1String("CNA");
        (CNALeido ? Option1 : Option2)->setChecked(true);
        ClienteActual = b.Codigo;
        Cliente->setText(b.Nombre);
        // A long name shows from its start, and whole in the tooltip.
        Cliente->setCursorPosition(0);
        Cliente->setToolTip(b.Nombre);
        LlenoCuentas();
    }
    PintoOpcionesCNA();
    setEnabled(true);
}

// Reloads only when YaActivada() holds.
void frmCuentasPorCobrar::Check1_Click() {
    if (YaActivada()) LlenoCuentas();
}

void frmCuentasPorCobrar::Check2_Click() {
    // The options are repainted after the reload, because the load may have changed the CNA
    // choice.
    if (!YaActivada()) return;
    LlenoCuentas();
    PintoOpcionesCNA();
}

void frmCuentasPorCobrar::OpcionCNA_Click() {
    // The condition is written only for a clerk's toggle with a client loaded. The old and new
    // values are both passed to FijoCondicionCNA.
    if (isEnabled() && ClienteActual > 0) {
        try {
            FijoCondicionCNA(ClienteActual, CNALeido, Option1->isChecked());
            CNALeido = Option1->isChecked();
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("No se pudo cambiar la condición del cliente. Por favor verifique.") + QChar(13) + Descripcion(e));
            // The condition as stored now becomes the window's, and the options show it.
            try {
                if (const std::optional<bool> ahora = CondicionCNA(ClienteActual)) {
                    CNALeido = *ahora;
                    // Disabled around the toggle so the handler this setChecked triggers does not
                    // try to write again.
                    setEnabled(false);
                    (CNALeido ? Option1 : Option2)->setChecked(true);
                    setEnabled(true);
                }
            } catch (const std::exception&) {
                // The message above already told the clerk; the options stay as they are.
            }
        }
    }
    // The options are repainted in every case, including toggles made by the program.
    PintoOpcionesCNA();
}

void frmCuentasPorCobrar::Option4_Click() {
    // Returns to the single-client view: an empty ledger, no client, and the collection controls
    // shown again.
    Libro.SetRows(1);
    MuestroLibro();
    Cliente->clear();
    ClienteActual = 0;
    Cliente->setEnabled(true);
    Check1->setEnabled(true);
    Check1->setChecked(false);
    Option1->setVisible(true);
    Option2->setVisible(true);
    Command1->setVisible(true);
    Command2->setVisible(true);
}

void frmCuentasPorCobrar::PintoOpcion(QRadioButton* o, qint64 fondo, qint64 letra) {
    // The colours are kept as properties so ColorFondo and ColorLetra can report them; the style
    // sheet draws them through ColorBGR.
    o->setProperty(kPropiedadFondo, fondo);
    o->setProperty(kPropiedadLetra, letra);
    o->setStyleSheet(QStringLiteral("QRadioButton { background-color: %1; color: %2; border: 1px solid #808080; padding: 2px; }")
                         .arg(ColorBGR(fondo).name(), ColorBGR(letra).name()));
}

void frmCuentasPorCobrar::PintoOpcionesCNA() {
    // A checked option gets its own state colours; an unchecked one gets the "off" colours.
    if (Option1->isChecked())
        PintoOpcion(Option1, kFondoCNAActivado, kLetraCNAActivado);
    else
        PintoOpcion(Option1, kFondoOpcionApagada, kLetraOpcionApagada);
    if (Option2->isChecked())
        PintoOpcion(Option2, kFondoCNADesactivado, kLetraCNADesactivado);
    else
        PintoOpcion(Option2, kFondoOpcionApagada, kLetraOpcionApagada);
}

qint64 frmCuentasPorCobrar::ColorFondo(const QRadioButton* o) { return o->property(kPropiedadFondo).toLongLong(); }

qint64 frmCuentasPorCobrar::ColorLetra(const QRadioButton* o) { return o->property(kPropiedadLetra).toLongLong(); }

// ------------------------------------------------------------------ marks and clicks

void frmCuentasPorCobrar::Command2_Click() {
    // With no data rows there is nothing to mark.
    if (Libro.Rows() < 2) return;
    // The key that pressed it presses it again: the focus stays where it was.
    QPointer<QWidget> foco = focusWidget();
    setEnabled(false);
    MarcoTodos(Libro);
    MuestroLibro();
    setEnabled(true);
    if (foco) foco->setFocus(Qt::OtherFocusReason);
}

void frmCuentasPorCobrar::Grid1_Click(int f, int c) {
    // The header row and out-of-range rows are ignored; the column then decides what the click
    // does.
    if (Libro.Rows() < 2 || f < 1 || f >= Libro.Rows()) return;
    const bool documento = Libro.EsDocumento(f);
    const bool abono = Libro.EsAbono(f);
    const bool previo = Libro.EsAbonoPrevio(f);
    const bool factura = documento && Libro.EsFactura(f);
    const bool notaDebito = documento && Libro.EsNotaDebito(f);
    switch (c) {
    case ColCxC::Estado:
        if (Libro.Abierto(f)) {
            AlternoMarca(Libro, f);
            MuestroLibro();
        } else if (previo && Libro.PrevioPendiente(f)) {
            AsignoAbonoPrevio(f);
        }
        break;
    case ColCxC::Documento:
        if (factura) {
            ReimprimoFactura(f);
        } else if (notaDebito) {
            // The window stays disabled while the note preview is prepared.
            setEnabled(false);
            ImprimoNotaDebitoVisor(Libro.Clave(f, ColCxC::CodigoRegistro));
            setEnabled(true);
        }
        break;
    case ColCxC::Pedido:
        if (factura) {
            setEnabled(false);
            ImprimoComprobantePedido(f);
            setEnabled(true);
        }
        break;
    case ColCxC::Referencia:
        // A picture in the reference cell means the payment has a card to show.
        if (abono && Libro.Picture(f, c) > 0) MuestroFicha(kFichaPago, f);
        break;
    case ColCxC::Nota:
        // An empty note cell means there is nothing to show.
        if (Libro.Picture(f, c) == 0) break;
        if (previo)
            MuestroFicha(kFichaAbonoPrevio, f);
        else if (factura)
            MuestroFicha(kFichaFactura, f);
        else if (abono)
            MuestroFicha(kFichaAbono, f);
        break;
    case ColCxC::Imprimir:
        if (abono) {
            // A payment line that stands for a credit note prints the note; any other
            // line (a prior payment's line too) prints the payment's receipt.
            const std::optional<qint64> externo = Libro.Externo(f);
            // A line goes to the credit note print only when it has an external key and its medium
            // is the credit note medium.
            if (externo && Libro.Medio(f) == kMedioNotaCredito)
                ImprimoNotaCredito(*externo);
            else
                ImprimoReciboAbono(f);
        } else if (previo) {
            ImprimoReciboAbonoPrevio(f);
        }
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ "+"

void frmCuentasPorCobrar::Command1_Click() {
    // "+" needs the collect right before anything is reset.
    if (!Sesion.PuedeCobrar) {
        MsgBox(kSinPermisoCobrar);
        return;
    }
    // The entry in progress starts over with today's date for every press.
    EnCurso.Reinicio(Hoy());
    ResumenSeleccion r;
    // The window is disabled only when there are rows to sum; it is enabled again on every path
    // below.
    if (Libro.Rows() > 1) {
        setEnabled(false);
        r = ResumoSeleccion(Libro);
    }
    if (!r.Algo()) {
        // With nothing selected, the prior payment dialog opens only when a client is loaded.
        if (!Cliente->text().isEmpty() && ClienteActual > 0) {
            frmAgregarAbonoPrevio d(this);
            // Booked while the dialog is open, so a failed write leaves the typing there.
            d.Registrar = [this, &d] {
                EnCurso.Nota = d.Nota;
                EnCurso.ElMonto = d.ElMonto;
                EnCurso.ElNumero = d.ElNumero;
                EnCurso.ElBanco = d.ElBanco;
                EnCurso.ElMedio = d.ElMedio;
                return GuardoAbonoPrevio();
            };
            MostrarModal(d);
        }
        setEnabled(true);
        return;
    }
    // The tax rate comes from the last selected row (see ResumoSeleccion).
    EnCurso.ElPorcImpuesto = r.tasa;
    frmRegistroAbono d(this);
    PreparoRegistroAbono(d, r);
    // Booked while the dialog is open, so a failed write leaves the typing there.
    d.Registrar = [this, &d] {
        EnCurso.Nota = d.Nota;
        EnCurso.ElMonto = d.ElMonto;
        EnCurso.ElMontoExento = d.ElMontoExento;
        EnCurso.ElNumero = d.ElNumero;
        EnCurso.ElBanco = d.ElBanco;
        EnCurso.ElMedio = d.ElMedio;
        EnCurso.LaFechaRegistro = d.LaFechaRegistro;
        EnCurso.LaFechaDocumento = d.LaFechaDocumento;
        EnCurso.ElPorcRetIVA = d.ElPorcRetIVA;
        EnCurso.ElPorcRetISLR = d.ElPorcRetISLR;
        EnCurso.ElConceptoISLR = d.ElConceptoISLR;
        EnCurso.LaBaseISLR = d.LaBaseISLR;
        EnCurso.ElSustraendo = d.ElSustraendo;
        EnCurso.ElMontoISLR = d.ElMontoISLR;
        EnCurso.ElCompISLR = d.ElCompISLR;
        EnCurso.ElTipo = d.ElTipo;
        return GuardoAbono();
    };
    // Releer lets the dialog read the ledger again and get a new summary without closing.
    d.Releer = [this] { return ReleoSeleccion(); };
    // GuardoAbono sets this when a selected document turned out to be deleted, and the ledger is
    // then reloaded after the dialog.
    recargar_ = false;
    MostrarModal(d);
    // If the dialog closed without a confirmed entry, the cover may still be up from GuardoAbono,
    // so it is hidden here.
    if (!d.Listo) Tapa->hide();
    if (recargar_) LlenoCuentas();
    setEnabled(true);
}

// The payment dialog loaded with the selection summary: its members and
// labels, the pre-filled boxes and the tabs the selection allows.
void frmCuentasPorCobrar::PreparoRegistroAbono(frmRegistroAbono& d, const ResumenSeleccion& r) {
    // The retention and type fields are cleared before the selection is shown, so nothing from an
    // earlier entry carries over.
    d.ElTipo = d.ElPorcRetIVA = d.ElConceptoISLR = 0;
    d.ElPorcRetISLR = 0;
    d.LaBaseISLR = d.ElSustraendo = d.ElMontoISLR = d.ElMontoExento = Dinero{};
    d.ElCompISLR.clear();
    d.MuestroSeleccion(r);
    d.LaFechaRegistro = EnCurso.LaFechaRegistro;
    d.LaFechaDocumento = EnCurso.LaFechaDocumento;
    d.Listo = false;
}

std::optional<ResumenSeleccion> frmCuentasPorCobrar::ReleoSeleccion() {
    // The keys are taken before the reload because LlenoCuentas rebuilds the rows and their marks.
    const auto marcados = DocumentosMarcados(Libro);
    LlenoCuentas();
    VuelvoAMarcar(Libro, marcados);
    MuestroLibro();
    const ResumenSeleccion r = ResumoSeleccion(Libro);
    // If no selected document is still open after the reload, the result is empty.
    if (!r.Algo()) return std::nullopt;
    EnCurso.ElPorcImpuesto = r.tasa;
    return r;
}

bool frmCuentasPorCobrar::GuardoAbono() {
    Tapa->Mostrar(Grid1);
    // Returns true for both the refused and the moved cases too: the ledger was read again and the
    // entry counts as handled.
    bool hecho = true;
    try {
        ::GuardoAbono(Libro, EnCurso, EnCurso.ElTipo, ClienteActual, Sesion.UsuarioActual, Hoy());
    } catch (const CuentaCambiada& e) {
        // Refused: a selected document is annulled or paid off; the ledger shows it as it is now.
        MsgBox(e.Descripcion());
        LlenoCuentas();
    } catch (const Comparacion::RegistroModificado& e) {
        const DocumentoCobrado* ahora = e.Actual<DocumentoCobrado>();
        // The stored record's client decides the case: another client drops the row, and anything
        // else goes back to the dialog.
        if (ahora && ahora->fila.cliente != ClienteActual) {
            // Moved to another client: it leaves this ledger, which is read again.
            MsgBox(e.Descripcion());
            LlenoCuentas();
        } else {
            // A selected document changed elsewhere: the dialog's binding
            // shows it as stored now (the ledger read again, Releer) or, when
            // it is gone, tells it; the ledger is read again once the dialog closes.
            Tapa->hide();
            if (e.Eliminado()) recargar_ = true;
            // Rethrown so that the payment dialog's Registrar caller handles it.
            throw;
        }
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Ocurrió un error registrando el abono. Por favor verifique.") + QChar(13) + Descripcion(e));
        hecho = false;
    }
    // Every path that does not rethrow ends with the grid refreshed and the cover hidden.
    MuestroLibro();
    Tapa->hide();
    return hecho;
}

// Unlike GuardoAbono, no cover is shown here.
bool frmCuentasPorCobrar::GuardoAbonoPrevio() {
    bool hecho = true;
    try {
        ::GuardoAbonoPrevio(Libro, EnCurso, ClienteActual, Sesion.UsuarioActual, Hoy());
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Ocurrió un error registrando el abono previo. Por favor verifique.") + QChar(13) + Descripcion(e));
        hecho = false;
    }
    MuestroLibro();
    return hecho;
}

// ------------------------------------------------------------------ assignment and cards

void frmCuentasPorCobrar::AsignoAbonoPrevio(int fila) {
    // Assigning books payment lines: it takes the right to collect.
    if (!Sesion.PuedeCobrar) {
        MsgBox(kSinPermisoCobrar);
        return;
    }
    // The dialog gets the prior payment's codes, description, date and amount, plus one row for
    // each proposed document and the amount left over.
    frmRegistroAbonoAsignacion d(this);
    d.MontoEncabezado();
    // Both keys are narrowed to 32 bits for the dialog's fields.
    d.ElAbonoPrevio = static_cast<std::int32_t>(Libro.Clave(fila, ColCxC::CodigoRegistro));
    d.ElCliente = static_cast<std::int32_t>(Libro.Clave(fila, ColCxC::Cliente));
    d.LaDescripcion = Libro.Descripcion(fila);
    const PropuestaAsignacion p = MontoAsignacion(Libro, fila);
    for (const FilaAsignacion& a : p.filas) {
        d.AgregoFila(a);
        // Events are handled after each added row so the window keeps responding during long
        // proposals.
        QCoreApplication::processEvents();
    }
    d.MontoResta = Dinero::EnCentavos(p.resta);
    d.FechaAbonoPrevio = TextoFecha(Libro.Fecha(fila));
    d.MontoAbonoPrevio = Dinero::EnCentavos(Libro.Monto(fila, ColCxC::Haber));
    d.Listo = false;
    // If the proposal assigns nothing, the dialog is not opened.
    if (!p.AlgoAsignado()) {
        MsgBox(QStringLiteral("No se encontraron facturas pendientes. Por favor verifique."));
        return;
    }
    MostrarModal(d);
    // The ledger is reloaded if the assignment was confirmed or the dialog reports a change.
    if (d.Listo || d.Cambiada) LlenoCuentas();
}

void frmCuentasPorCobrar::MuestroFicha(int tipo, int fila) {
    Ficha f;
    try {
        f = ArmoFicha(tipo, Libro, fila);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("No se pudo leer la ficha. Por favor verifique.") + QChar(13) + Descripcion(e));
        return;
    }
    frmMostrarItems v(this);
    v.setWindowTitle(f.titulo);
    v.Grid1->SetCols(4);
    // One grid row per card entry plus the header. Example: 5 entries give 6 rows.
    v.Grid1->SetRows(int(f.filas.size()) + 1);
    v.Grid1->SetTextMatrix(0, 2, QStringLiteral("Propiedad"));
    v.Grid1->SetTextMatrix(0, 3, QString());
    v.Grid1->SetColWidth(2, 2000);
    v.Grid1->SetColWidth(3, 8500);
    for (int i = 0; i < f.filas.size(); ++i) {
        v.Grid1->SetTextMatrix(i + 1, 2, f.filas[i].first);
        v.Grid1->SetTextMatrix(i + 1, 3, f.filas[i].second);
    }
    // The highlighted entry's value cell, in column 3, is set in bold.
    if (f.filaNegrita > 0) {
        v.Grid1->SetRow(f.filaNegrita);
        v.Grid1->SetCol(3);
        v.Grid1->SetCellFontBold(true);
    }
    MostrarModal(v);
}

// ------------------------------------------------------------------ prints

void frmCuentasPorCobrar::ReimprimoFactura(int fila) {
    setEnabled(false);
    QVariantMap factura;
    factura.insert(QStringLiteral("Código"), Libro.Clave(fila, ColCxC::CodigoRegistro));
    // The invoice model and code go to the registered "ReimprimoFactura" operation in one map.
    factura.insert(QStringLiteral("ModeloFactura"), Libro.Clave(fila, ColCxC::Modelo));
    // A local-series document prints as a ticket, any other as the invoice viewer.
    factura.insert(QStringLiteral("Local"), Libro.EsLocal(fila));
    LlamarOperacion(QStringLiteral("ReimprimoFactura"), this, {factura});
    setEnabled(true);
}

void frmCuentasPorCobrar::ImprimoReciboAbono(int fila) {
    // An empty ledger only shows the message.
    if (LibroVacio(Libro, QStringLiteral("Seleccione una factura."))) return;
    setEnabled(false);
    try {
        const qint64 codigo = Libro.Clave(fila, ColCxC::CodigoRegistro);
        const int documento = Libro.DocumentoDe(fila);
        // The second argument is true when the line belongs to a document that is not an invoice.
        const std::optional<ReciboAbono> r = ReciboDeParte(codigo, documento > 0 && !Libro.EsFactura(documento));
        // With no receipt for this line, the clerk is asked to select an invoice.
        if (!r) {
            MsgBox(QStringLiteral("Seleccione una factura."));
        } else {
            // The receipt selects its lines by kind and code: no print flag
            // is written into the shared file.
            anillo_.Recibo(Ajustes(kPlantillaReciboAbono, r->Seleccion()), r->usuario, 200);
        }
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + Descripcion(e));
    }
    setEnabled(true);
}

void frmCuentasPorCobrar::ImprimoReciboAbonoPrevio(int fila) {
    setEnabled(false);
    try {
        if (const auto d = DatosReciboAbonoPrevio(Libro.Clave(fila, ColCxC::CodigoRegistro), ClienteActual)) {
            Espero(50);
            // The same run key goes to the preparation and to the report parameters, so the report
            // picks up only the rows this run prepared.
            const CorridaEnCurso corrida;
            PreparoReciboAbonoPrevio(d->codigo, d->nombre, d->fecha, d->monto, d->descripcion, 0, d->rif, d->direccion,
                                     NombreMedio(Libro.Medio(fila)), corrida.Clave());
            AjustesCorrida a = Ajustes(kEtiquetaAbonoPrevio);
            // Rows are selected by the prior payment label and then by the run condition.
            a.formula = QStringLiteral("{UsosMúltiples.EncabezadoTexto11}='") + kEtiquetaAbonoPrevio + QLatin1Char('\'') + CondicionCorrida();
            a.parametros = ParametrosCorrida(corrida.Clave());
            // Titled with the receipt's number, as it prints it.
            a.titulo = QStringLiteral("Recibo de Abono Previo ") + NumeroDocumento(d->codigo);
            anillo_.Recibo(a, d->usuario, 200);
        }
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + Descripcion(e));
    }
    setEnabled(true);
}

void frmCuentasPorCobrar::ImprimoComprobantePedido(int fila) {
    const QString numero = Libro.Pedido(fila);
    // A blank order number does nothing.
    if (numero.trimmed().isEmpty()) return;
    try {
        const std::int32_t pedido = PedidoDeNumero(numero);
        AjustesCorrida a = Ajustes(kEtiquetaPedido);
        a.titulo = QStringLiteral("Comprobante de Pedido ") + numero;
        a.controlesVentana = false;
        // The control is created before the rows are prepared; if preparation fails, the function
        // returns without a preview.
        ControlReporte* c = anillo_.NuevoControl(a);
        const CorridaEnCurso corrida;
        if (!PreparoImpresionPedido(pedido, corrida.Clave())) return;
        // Rows are selected by order code, label and run.
        c->SelectionFormula = QStringLiteral("{UsosMúltiples.Código}=") + TextoNumero(static_cast<qint64>(pedido)) +
                              QStringLiteral(" and {UsosMúltiples.EncabezadoTexto11}='") + kEtiquetaPedido + QLatin1Char('\'') +
                              CondicionCorrida();
        c->ParametrosSeleccion = ParametrosCorrida(corrida.Clave());
        const ResultadoReporte r = c->Action(kAccionVistaPrevia);
        // A failed preview reports the report's own description and its file name.
        if (!r.Bien())
            MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) +
                   c->ReportFileName);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + Descripcion(e));
    }
}

void frmCuentasPorCobrar::ImprimoNotaCredito(qint64 codigo) {
    // Shows the note with the NotaCredito flag set while it prints.
    if (LibroVacio(Libro, QStringLiteral("Seleccione una factura."))) return;
    setEnabled(false);
    // Flagged while it prints; the note shown is this one, by its key, whatever
    // another station's print does to the flags meanwhile.
    anillo_.VistaPreviaConIndicador(AjustesNota(kPlantillaNotaCredito, kSeleccionNotaCredito, codigo), Indicador::NotaCredito, codigo,
                                    200, 200);
    setEnabled(true);
}

void frmCuentasPorCobrar::ImprimoNotaDebitoVisor(qint64 codigo) {
    // An empty ledger only shows the message.
    if (LibroVacio(Libro, QStringLiteral("Seleccione una Nota de Débito."))) return;
    setEnabled(false);
    AjustesCorrida a = AjustesNota(kPlantillaNotaDebito, kSeleccionNotaDebito, codigo);
    // Window controls are off for this preview, as they are for the order receipt.
    a.controlesVentana = false;
    // Titled with the note's own number.
    try {
        // If the title cannot be read, the preview still runs with its default title.
        if (const auto n = TablaNotaDebitoVenta::LeoImpresion(Conexion(BD::Principal), codigo)) {
            a.titulo = QStringLiteral("Revisión de Nota de Débito ") + TablaNotaDebitoVenta::NumeroImpreso(n->numero);
        }
    } catch (const std::exception&) {
        // The preview's own read says what failed.
    }
    anillo_.VistaPreviaConIndicador(a, Indicador::NotaDebito, codigo, 100, 200);
    setEnabled(true);
}
