/*
 * Lists the invoices of a date range, for one client or for all, in a grid and acts on the chosen
 * one: it prints it as a general or local invoice, makes and prints a debit note on it, or gives
 * it a new control number. Nothing is listed until the first activation. That activation builds
 * the grid header, reads the print settings, clears PrimeraVez and calls MontoFacturas, which
 * rebuilds registros_ and the grid on every later filter change. A click on a row maps the row's
 * hidden code column back to an index in registros_ (actual_). Elegido, the print path and the
 * control change all read that index. The report ring anillo_ lives as long as the window, and its
 * report controls are removed when the window closes.
 */
#include "invoicing/frmImprimirFactura.h"

#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "core/EnlaceRegistro.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "invoicing/BuscadorClientes.h"
#include "invoicing/Facturacion.h"
#include "invoicing/NotasDebito.h"
#include "invoicing/frmFacturandoPedido.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "invoicing/frmNotaDebito.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The white button of this window.
QPushButton* BotonBlanco(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda, QRect lugar) {
    auto* b = Boton(padre, nombre, texto, ayuda, lugar);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: white; }"));
    return b;
}

// A stored number as the list shows it: whole, plain digits (a fraction or a text as stored, NULL empty).
QString EnteroPlano(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong ? TextoEntero(v.toLongLong()) : TextoDeValor(v, ClaseValor::Digitos);
}

// A stored day as the list shows it: "dd/MM/yyyy", followed by the time
// the stored value holds, if any ("12/03/2024 08:30:00").
QString FechaListada(const RegistroFactura& r) {
    const QString dia = r.fecha.isValid() ? TextoDiaLista(r.fecha) : QString();
    const QString guardada = r.fechaGuardada.toString();
    return guardada.size() > 11 && DiaGuardado(r.fechaGuardada) == r.fecha ? dia + QLatin1Char(' ') + guardada.mid(11) : dia;
}

const QString kSinCliente = QStringLiteral("Seleccione el cliente...");

}  // namespace

frmImprimirFactura::frmImprimirFactura(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmImprimirFactura"));
    setWindowTitle(QStringLiteral("Impresión de Facturas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The sizes are given in twips and turned into pixels, as with every Lugar rectangle below.
    setFixedSize(PixelesDeTwips(12720), PixelesDeTwips(6600));
    FijarVistaPreviaTeclas(true);
    CerrarConEscape = true;

    QUORBuscador1 = new BuscadorClientes(this);
    QUORBuscador1->setObjectName(QStringLiteral("QUORBuscador1"));
    QUORBuscador1->setGeometry(Lugar(120, 70, 300, 375));
    ElCliente = new QLineEdit(kSinCliente, this);
    ElCliente->setObjectName(QStringLiteral("ElCliente"));
    ElCliente->setReadOnly(true);
    ElCliente->setGeometry(Lugar(405, 100, 4620, 285));
    Command4 =
        BotonBlanco(this, "Command4", QStringLiteral("*"), QStringLiteral("Todos los registros"), Lugar(5040, 100, 255, 290));
    lblLabels0 = Etiqueta(this, "lblLabels(0)", QStringLiteral("Desde..."), Lugar(7680, 150, 975, 255), true);
    FF = NuevaFecha(this, "FF", Lugar(8640, 120, 1455, 255));
    lblLabels1 = Etiqueta(this, "lblLabels(1)", QStringLiteral("Hasta..."), Lugar(10320, 150, 975, 255), true);
    FFF = NuevaFecha(this, "FFF", Lugar(11160, 120, 1455, 255));
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Listado de Facturas"), Lugar(120, 480, 9855, 255));
    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(Lugar(120, 720, 12495, 4815));
    Grid1->SetSelectionMode(flexSelectionByRow);
    Command8 = BotonBlanco(this, "Command8", QStringLiteral("Cambiar Control"), QString(), Lugar(120, 6240, 1815, 255));
    // Hidden here; only an opener that shows it offers the control-number change.
    Command8->setVisible(false);
    Command1 = BotonBlanco(this, "Command1", QStringLiteral("Imprimir"), QStringLiteral("Haga click aquí para imprimir el documento seleccionado"),
                           Lugar(10560, 6240, 975, 300));
    cmdCerrar = BotonBlanco(this, "cmdCerrar", QStringLiteral("Cerrar"), QStringLiteral("Haga click aquí para cerrar el formulario"),
                            Lugar(11640, 6240, 975, 300));
    Option1 = new QRadioButton(QStringLiteral("solo facturas generales"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("solo facturas locales"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("todas"), this);
    Option3->setObjectName(QStringLiteral("Option3"));
    // The series choice stays hidden; Option1 starts checked, so the list shows general invoices
    // unless the opener ticks another option.
    for (QRadioButton* o : {Option1, Option2, Option3}) o->setVisible(false);
    Option1->setChecked(true);

    QObject::connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    QObject::connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(cmdCerrar, &QPushButton::clicked, this, [this] { close(); });
    QObject::connect(QUORBuscador1, &BuscadorClientes::Elegido, this,
                     [this](qint64 codigo, const QString& t) { QUORBuscador1_Elegido(codigo, t); });
    for (SelectorFecha* f : {FF, FFF})
        QObject::connect(f, &SelectorFecha::Tecla, this, [this](int tecla) {
            // Key 13 (Enter) in either date box rebuilds the list with the dates as they stand.
            if (tecla == 13) MontoFacturas();
        });
    QObject::connect(FF, &SelectorFecha::Salto, this, [this] { FFF->setFocus(); });
    QObject::connect(FFF, &SelectorFecha::Salto, this, [this] { Grid1->setFocus(); });
    QObject::connect(Grid1, &Grilla::Click, this, [this] { Grid1_Click(); });
    QObject::connect(Grid1, &Grilla::DblClick, this, [this] { Grid1_DblClick(); });
    for (QRadioButton* o : {Option1, Option2, Option3})
        QObject::connect(o, &QRadioButton::toggled, this, [this](bool marcada) {
            // A radio change emits toggled twice, once for the option losing its mark and once for
            // the one gaining it; only the marked one rebuilds, so each change lists once.
            if (marcada) MontoFacturas();
        });

    // Form_Load.
    PrimeraVez = true;
    ModeloReporte = 0;
    ClienteFiltro = 0;
    move(PixelesDeTwips(100), PixelesDeTwips(10));
    // The default period runs from 31 days before today through today.
    FF->SetValue(Hoy().addDays(-31));
    FFF->SetValue(Hoy());
    // The ring is made once per window; the print calls take it by reference and closeEvent
    // empties it.
    anillo_ = std::make_unique<AnilloReportes>(this);
    Imprimiendo = false;
    QUORBuscador1->Base = Sesion.RutaBDPrincipal;
    QUORBuscador1->Origen = QStringLiteral("Consulta Clientes Completo");
    QUORBuscador1->Campo = QStringLiteral("NombreRif");
    QUORBuscador1->Numero = 1;
    QUORBuscador1->Titulo = QStringLiteral("Clientes");
    QUORBuscador1->CampoEspecial = QStringLiteral("CampoBúsquedaEspecial");
    QUORBuscador1->setEnabled(true);
}

frmImprimirFactura::~frmImprimirFactura() = default;

void frmImprimirFactura::MontoEncabezado() {
    // Column 0 has width 0: it holds the invoice code that Elijo reads back, unseen by the clerk.
    static const struct {
        const char* titulo;
        int ancho;
    } kColumnas[] = {{"", 0}, {"Fecha", 1200}, {"Factura", 1200}, {"Control", 1200}, {"Cliente", 7000}, {"Pedido", 1200}};
    Grid1->SetCols(6);
    Grid1->SetFixedRows(1);
    Grid1->SetRows(1);
    for (int c = 0; c < 6; ++c) {
        Grid1->SetTextMatrix(0, c, QString::fromUtf8(kColumnas[c].titulo));
        Grid1->SetColWidth(c, kColumnas[c].ancho);
    }
}

void frmImprimirFactura::PrimeraActivacion() {
    MontoEncabezado();
    try {
        // When reading the settings fails, the message is shown and the earlier values stay
        // (ModeloReporte 0, empty delay, internal printing off), and the list is still built.
        const AjustesImpresion a = LeoAjustesImpresion();
        DelayPosterior = a.delayPosterior;
        ModeloReporte = a.modeloReporte;
        ImpresionInterna = a.interna;
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
    }
    PrimeraVez = false;
    MontoFacturas();
}

void frmImprimirFactura::MontoFacturas() {
    if (PrimeraVez) return;
    FiltroFacturas f;
    // The hidden options, tested in the order todas, generales, locales.
    f.serie = Option3->isChecked() ? SerieFacturas::Todas : Option1->isChecked() ? SerieFacturas::General : SerieFacturas::Local;
    f.cliente = ClienteFiltro;
    f.desde = FF->Value();
    f.hasta = FFF->Value();
    // The old records and the choice are dropped before the query, so a failed query leaves an
    // empty list, Elegido returns nullptr, and printing asks for an invoice.
    registros_.clear();
    actual_ = -1;
    Grid1->SetRows(1);
    QStringList sinFecha;
    try {
        ListaImpresionFacturas lista = ListoImpresionFacturas(f);
        registros_ = std::move(lista.registros);
        sinFecha = std::move(lista.sinFecha);
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return;
    }
    // Invoices no period can list are named, once for the same list.
    if (!sinFecha.isEmpty() && sinFecha != sinFechaAvisadas_) {
        sinFechaAvisadas_ = sinFecha;
        QString t = QStringLiteral("Estas facturas no tienen una fecha válida y no aparecen en la lista de ningún período:");
        for (int i = 0; i < sinFecha.size() && i < 15; ++i) t += QChar(13) + QStringLiteral("- ") + sinFecha[i];
        if (sinFecha.size() > 15) t += QChar(13) + QStringLiteral("... y %1 más.").arg(sinFecha.size() - 15);
        MsgBox(t);
    }
    // One row per document number: the rows of a split document come side
    // by side, and the first of them gives the row its code. The grid takes
    // its rows at once (counted first, then filled, only the cells with a
    // text written); rows come by date, so a date's text is made once per
    // run of its rows.
    struct Listado {
        int registro;
        QString numero;
    };
    QVector<Listado> listados;
    listados.reserve(registros_.size());
    for (int i = 0; i < registros_.size(); ++i) {
        QString numero = EnteroPlano(registros_[i].factura);
        // Records with the same number next to each other make one row: with invoice numbers 101,
        // 101, 102 at indexes 0, 1, 2, listados holds {0,"101"} and {2,"102"}, and the grid gets 3
        // rows with the header.
        if (!listados.isEmpty() && numero == listados.last().numero) continue;
        listados.push_back({i, std::move(numero)});
    }
    // Redraw stays off while the rows are filled, so the grid paints once at the end.
    Grid1->SetRedraw(false);
    Grid1->SetRows(int(listados.size()) + 1);
    QString fechaAnterior, textoFecha;
    for (int k = 0; k < listados.size(); ++k) {
        const RegistroFactura& r = registros_[listados[k].registro];
        const int fila = k + 1;
        const QString guardada = r.fechaGuardada.toString();
        // FechaListada runs only when the stored date text changes from the row before, so a run
        // of rows with the same date reuses textoFecha.
        if (k == 0 || guardada != fechaAnterior) {
            fechaAnterior = guardada;
            textoFecha = FechaListada(r);
        }
        // The hidden code comes from the first record of the run, so a click on the row picks that
        // record.
        Grid1->SetTextMatrix(fila, 0, TextoEntero(r.codigo));
        if (!textoFecha.isEmpty()) Grid1->SetTextMatrix(fila, 1, textoFecha);
        if (!listados[k].numero.isEmpty()) Grid1->SetTextMatrix(fila, 2, listados[k].numero);
        const QString control = EnteroPlano(r.control);
        if (!control.isEmpty()) Grid1->SetTextMatrix(fila, 3, control);
        if (!r.nombreCliente.isEmpty()) Grid1->SetTextMatrix(fila, 4, r.nombreCliente);
        if (!r.pedido.isNull()) Grid1->SetTextMatrix(fila, 5, r.pedido.toString());
    }
    Grid1->SetRedraw(true);
}

void frmImprimirFactura::HabilitoControles(bool habilitado) {
    for (QWidget* w : std::initializer_list<QWidget*>{QUORBuscador1, FF, FFF, Option1, Option2, Option3, cmdCerrar, Command1, Command4})
        w->setEnabled(habilitado);
}

const RegistroFactura* frmImprimirFactura::Elegido() const {
    // A valid index yields a pointer into registros_, which MontoFacturas clears; a caller must
    // not keep it across a relisting.
    return actual_ >= 0 && actual_ < registros_.size() ? &registros_[actual_] : nullptr;
}

bool frmImprimirFactura::Elijo() {
    // Before the first activation, or with only the header row, nothing is chosen and actual_
    // keeps its value.
    if (PrimeraVez || Grid1->Rows() < 2) return false;
    const qint64 codigo = Grid1->TextMatrix(Grid1->Row(), 0).toLongLong();
    // The first record whose code equals the hidden cell becomes the choice; when no code matches,
    // false is returned and the earlier choice stays.
    for (int i = 0; i < registros_.size(); ++i)
        if (registros_[i].codigo == codigo) {
            actual_ = i;
            return true;
        }
    return false;
}

void frmImprimirFactura::Grid1_Click() { Elijo(); }

void frmImprimirFactura::Grid1_DblClick() {
    // A double click runs the action only when the row maps to a record.
    if (Elijo()) Command1_Click();
}

void frmImprimirFactura::Command1_Click() {
    // Funcion 3 makes a debit note; any other value prints, as a local invoice when Option2 is
    // ticked and as a general one otherwise.
    if (Funcion == 3) {
        CreoNotaDebito();
        return;
    }
    ImprimoDocumento(Option2->isChecked());
}

void frmImprimirFactura::ImprimoDocumento(bool local) {
    // Imprimiendo stops a second print from starting while one is running; the controls are
    // disabled for the same span.
    if (Imprimiendo) return;
    if (RecordCount() < 1) {
        MsgBox(QStringLiteral("Seleccione una factura."));
        return;
    }
    Imprimiendo = true;
    HabilitoControles(false);
    try {
        const RegistroFactura* e = Elegido();
        if (!e) throw ErrorBD(QStringLiteral("No hay una factura elegida en la lista."));
        if (local) {
            ImprimoFacturaLocal(*anillo_, e->codigo);
        } else {
            // The general print gets the settings read at the first activation and the chosen
            // invoice's control row as the list read it.
            AjustesImpresion a;
            a.modeloReporte = ModeloReporte;
            a.delayPosterior = DelayPosterior;
            a.interna = ImpresionInterna;
            ImprimoFacturaGeneral(*anillo_, e->codigo, a, FilaControlListada(*e));
        }
    } catch (const Comparacion::RegistroModificado& x) {
        // A record changed since the list was read is reported and the list is rebuilt; any other
        // ErrorBD is reported with the list left as it is.
        MsgBox(kFallaImpresionFactura + QChar(13) + x.Descripcion());
        // The list shows the invoices as they are now.
        MontoFacturas();
    } catch (const ErrorBD& x) {
        MsgBox(kFallaImpresionFactura + QChar(13) + x.Descripcion());
    }
    // Reached on success and after either caught error, so the window becomes usable again.
    Imprimiendo = false;
    HabilitoControles(true);
}

void frmImprimirFactura::Command4_Click() {
    // Clearing the filter: code 0 stands for every client.
    ElCliente->setText(kSinCliente);
    ClienteFiltro = 0;
    MontoFacturas();
}

void frmImprimirFactura::QUORBuscador1_Elegido(qint64 codigo, const QString& texto) {
    // The row the clerk picked, by the code read with its text: not looked up
    // again by the text, which another client may hold by now.
    ClienteFiltro = texto.isEmpty() ? 0 : codigo;
    ElCliente->setText(texto.isEmpty() ? kSinCliente : texto);
    MontoFacturas();
}

void frmImprimirFactura::Command8_Click() {
    const RegistroFactura* e = Elegido();
    // No change is offered unless a record is chosen in a non-empty list.
    if (RecordCount() < 1 || !e) return;
    frmFacturandoPedido dialogo(this);
    // The payment form is hidden, so only the control number is asked for.
    dialogo.Label1->hide();
    dialogo.Combo1->hide();
    dialogo.setWindowTitle(QStringLiteral("Cambio de Control"));
    // The number box bound to the invoice's control number as the list read
    // it: after a refusal the dialog opens again with the number typed kept
    // (or the one stored now, when the clerk left it) and the invoice as
    // stored now as its copy.
    EnlaceRegistro<TablaVentas::FilaControl> enlace(&dialogo);
    enlace.Enlazo(dialogo.T0, [](const TablaVentas::FilaControl& f) {
        // When the stored control is present, its digits are shown as stored; otherwise the
        // numeric control is shown.
        return f.controlGuardado ? EnteroPlano(*f.controlGuardado) : QString::number(f.control);
    });
    enlace.AlCerrar([] {});
    enlace.Leo(FilaControlListada(*e));
    for (;;) {
        // Listo is cleared before each showing; the dialog leaves it false when closed by its
        // close box, which ends the loop.
        dialogo.Listo = false;
        MostrarModal(dialogo);
        if (!dialogo.Listo) break;
        // The number left as shown is not written: the invoice keeps it as
        // stored, and the counter is raised to it.
        const bool tocado = enlace.Cambiada(dialogo.T0);
        try {
            bool escrito = true;
            // Guardo hands the callback the row as stored now; escrito stays true unless
            // CorrijoControl declines the new number.
            const auto resultado = enlace.Guardo([&](const TablaVentas::FilaControl& leida) {
                if (!tocado) return ElevoContadorAlControl(leida);
                TablaVentas::FilaControl nueva = leida;
                nueva.control = dialogo.NumeroGeneralFacturaControl;
                nueva.controlGuardado = QVariant(nueva.control);
                // A number another document holds, or one far past the
                // counter, is used only when the user says so; No is the default.
                escrito = CorrijoControl(leida, nueva, [](const QString& p) { return PreguntaNo(p); });
            });
            // Refused, or answered No: the dialog opens again with the typed number.
            if (resultado == EnlaceCajas::Rechazado || (resultado == EnlaceCajas::Guardado && !escrito)) continue;
        } catch (const ErrorBD& x) {
            MsgBox(QStringLiteral("No se pudo cambiar el número de control. Por favor verifique:") + QChar(13) + x.Descripcion());
        }
        break;
    }
    // The list shows the invoices as they are now.
    MontoFacturas();
}

void frmImprimirFactura::CreoNotaDebito() {
    // The note works from the grid's current row, not from Elegido: the sale code comes from the
    // hidden column and the title from the number column.
    if (Grid1->Rows() < 2 || Grid1->Row() < 1) return;
    const int fila = Grid1->Row();
    frmNotaDebito dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Elaborar Nota de Débito a Factura ") + Grid1->TextMatrix(fila, 2));
    dialogo.CodigoVenta = Grid1->TextMatrix(fila, 0).toLongLong();
    dialogo.Listo = false;
    MostrarModal(dialogo);
    if (!dialogo.Listo) return;
    NotaDebitoNueva n;
    n.venta = dialogo.CodigoVenta;
    n.monto = dialogo.ElMonto;
    n.exento = dialogo.ElMontoExento;
    n.numero = dialogo.ElNumero;
    // The dialog's control number travels in its ElBanco field.
    n.control = dialogo.ElBanco;
    n.nota = dialogo.Nota;
    n.propuesta = dialogo.Propuesta;
    // The control row of the listed invoice goes with the note; when no record has that code,
    // n.factura stays as default-constructed.
    for (const RegistroFactura& r : registros_)
        if (r.codigo == n.venta) {
            n.factura = FilaControlListada(r);
            break;
        }
    qint64 codigo = 0;
    try {
        // The global function makes the note and returns the new record's code, which is printed
        // right after; a failure returns before printing.
        codigo = ::CreoNotaDebito(n);
    } catch (const Comparacion::RegistroModificado& x) {
        MsgBox(kFallaNotaDebito + QChar(13) + x.Descripcion());
        // The list shows the invoices as they are now.
        MontoFacturas();
        return;
    } catch (const ErrorBD& x) {
        MsgBox(kFallaNotaDebito + QChar(13) + x.Descripcion());
        return;
    }
    ImprimoNotaDebito(codigo);
}

void frmImprimirFactura::ImprimoNotaDebito(qint64 CodigoRegistro) {
    // Filters and buttons stay disabled only while this print runs.
    HabilitoControles(false);
    ::ImprimoNotaDebito(*anillo_, CodigoRegistro);
    HabilitoControles(true);
}

bool frmImprimirFactura::TeclaPrevia(QKeyEvent* e) {
    // Only F1 without modifiers is taken, and it opens the help; every other key goes on to the
    // window.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        MuestroAyuda(0);
        return true;
    }
    return false;
}

void frmImprimirFactura::closeEvent(QCloseEvent* e) {
    // The report ring drops its report controls before the window closes.
    anillo_->QuitoControlesReporte();
    Ventana::closeEvent(e);
}
