/*
 * Collects the parameters of a report run — the date range, one of three options, the "Pendientes"
 * box, a seller and a party — and runs the report. The caller shapes the dialog either by report
 * number through AplicoPreajustes, which reads the catalog entry, or by named settings through
 * AplicoAjuste. StruLocal holds the report number and chooses the party search and the option
 * captions. Aceptar_Click packs the controls into an EleccionReporte and runs CorroReporte with a
 * progress callback that covers the dialog with Tapa. Meanwhile ParoCorrida lets only Esc and
 * Cancelar through, either of which asks the run to stop. When the run ends in a grid,
 * MuestroFacturas opens the period's invoices, and each correction goes through
 * CorrijoFilaFacturas.
 */
#include "reports/frmParametros.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "tables/Comparacion.h"
#include "tables/TablaVentas.h"
#include "core/frmDataGrid.h"
#include "invoicing/ListaFacturas.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/sqlite/ModeloConsulta.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/PanelTapa.h"
#include "platform/sqlite/ReglasTablaDatos.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "reports/BusquedaReporte.h"
#include "reports/CorridaReportes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <optional>

namespace {

// Each option gets an object name, so AplicoAjuste can find it with findChild.
QRadioButton* NuevaOpcion(QWidget* padre, const char* nombre, const QString& texto, QRect lugar) {
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QString::fromUtf8(nombre));
    o->setGeometry(lugar);
    return o;
}

// A QDate passes through as is. Any other value is read as text, day first as d/M/yyyy with
// single-digit day and month allowed, and text that does not match gives an invalid QDate.
QDate FechaDe(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("d/M/yyyy"));
}

}  // namespace

frmParametros::frmParametros(QWidget* parent) : Ventana(parent), anillo_(this) {
    setObjectName(QStringLiteral("frmParámetros"));
    setWindowTitle(QStringLiteral("Reportes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(470, 200);
    Tapa = new PanelTapa(this);
    // Cancelar is a child of Tapa, so it shows only while the panel covers the dialog during a
    // run.
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), Tapa);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setGeometry(QRect(185, 160, 100, 28));
    Cancelar->setAutoDefault(false);

    Label4 = Etiqueta(this, "Label4", QStringLiteral("Desde"), QRect(12, 14, 60, 20));
    Desde = NuevaFecha(this, "Desde", QRect(76, 12, 120, 24));
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Hasta"), QRect(212, 14, 60, 20));
    Hasta = NuevaFecha(this, "Hasta", QRect(276, 12, 120, 24));
    Option1 = NuevaOpcion(this, "Option1", QStringLiteral("Todas"), QRect(12, 48, 100, 22));
    Option2 = NuevaOpcion(this, "Option2", QStringLiteral("General"), QRect(116, 48, 100, 22));
    Option3 = NuevaOpcion(this, "Option3", QStringLiteral("Local"), QRect(220, 48, 100, 22));
    opciones_ = new QButtonGroup(this);
    opciones_->addButton(Option1, kTodas);
    opciones_->addButton(Option2, kGeneral);
    // The button ids are what Opcion returns and what EleccionReporte and FacturasDelPeriodo
    // receive.
    opciones_->addButton(Option3, kLocal);
    Option2->setChecked(true);
    Check1 = new QCheckBox(QStringLiteral("Pendientes"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(QRect(330, 48, 120, 22));
    Label2 = Etiqueta(this, "Label2", QStringLiteral("Vendedor"), QRect(12, 86, 60, 20));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setGeometry(QRect(76, 84, 320, 24));
    Label3 = Etiqueta(this, "Label3", QStringLiteral("Cliente"), QRect(12, 120, 60, 20));
    Cliente = new QLineEdit(this);
    Cliente->setObjectName(QStringLiteral("Cliente"));
    Cliente->setReadOnly(true);
    Cliente->setGeometry(QRect(76, 118, 320, 24));
    Cliente->installEventFilter(this);
    // The seller and party rows stay hidden until a preset or an AplicoAjuste setting shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Combo1, Label3, Cliente}) w->hide();
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    Aceptar->setGeometry(QRect(410, 140, 48, 48));
    Data2 = new ControlDatos(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->hide();
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    // Enter anywhere in the window runs the report.
    Aceptar->setDefault(true);

    // Load: both dates today; the ring starts empty; Data2 on the main file.
    Desde->SetValue(Hoy());
    Hasta->SetValue(Hoy());
    Data2->SetDatabaseName(Sesion.RutaBDPrincipal);
}

frmParametros::~frmParametros() = default;

void frmParametros::PrimeraActivacion() {
    // Only for StruLocal 11 do the options take plural captions and the third one is shown.
    if (StruLocal == 11) {
        Option1->setText(QStringLiteral("Todas"));
        Option2->setText(QStringLiteral("Generales"));
        Option3->setText(QStringLiteral("Locales"));
        Option3->setVisible(true);
    }
}

// Each item carries the seller's code as its data. On a database error the message is shown and
// the combo keeps what was added before it. No item is selected at the end, so an untouched combo
// sends an empty vendedor.
void frmParametros::MontoCombos() {
    Combo1->clear();
    try {
        for (const TablaMaestros::Vendedor& v : TablaMaestros::LeoVendedores()) Combo1->addItem(v.nombre, v.codigo);
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
    }
    Combo1->setCurrentIndex(-1);
}

// Three names act on the whole dialog. Any other name is read as "Control.Property", so
// "Check1.Visible" with true shows Check1. A name without a dot, an unknown control, or a property
// that does not fit the widget's kind is ignored. findChild searches recursively, so Cancelar
// under Tapa is found too.
void frmParametros::AplicoAjuste(const QString& nombre, const QVariant& valor) {
    if (nombre == QStringLiteral("StruLocal")) {
        StruLocal = valor.toInt();
        return;
    }
    if (nombre == QStringLiteral("Caption")) {
        setWindowTitle(valor.toString());
        return;
    }
    if (nombre == QStringLiteral("MontoCombos")) {
        MontoCombos();
        return;
    }
    const int punto = nombre.indexOf(QLatin1Char('.'));
    if (punto < 0) return;
    const QString control = nombre.left(punto);
    const QString propiedad = nombre.mid(punto + 1);
    QWidget* w = findChild<QWidget*>(control);
    if (!w) return;
    if (propiedad == QStringLiteral("Visible")) {
        w->setVisible(valor.toBool());
    } else if (propiedad == QStringLiteral("Enabled")) {
        w->setEnabled(valor.toBool());
    } else if (propiedad == QStringLiteral("Caption")) {
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(valor.toString());
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(valor.toString());
    } else if (propiedad == QStringLiteral("Valor") || propiedad == QStringLiteral("Value")) {
        if (auto* f = qobject_cast<SelectorFecha*>(w)) f->SetValue(FechaDe(valor));
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(valor.toBool());
    }
}

void frmParametros::AplicoPreajustes(int numero) {
    // An unknown number leaves the dialog, StruLocal included, as it was.
    const EntradaCatalogo* e = EntradaReporte(numero);
    if (!e) return;
    StruLocal = numero;
    setWindowTitle(QString::fromUtf8(e->leyenda));
    // Fixes Desde at the code's start date and disables it, sets Hasta to today (editable only
    // when asked), and hides Check1; Saldo is the only preset that keeps Hasta editable.
    auto fijo2000 = [this](bool hastaHabilitado) {
        Desde->SetValue(QDate(2000, 1, 1));
        Desde->setEnabled(false);
        Hasta->SetValue(Hoy());
        Hasta->setEnabled(hastaHabilitado);
        Check1->hide();
    };
    switch (e->preajuste) {
    case PreajusteReporte::Ninguno: break;
    case PreajusteReporte::Vendedores:
        MontoCombos();
        Label2->setText(QStringLiteral("Vendedor"));
        Label2->show();
        Combo1->show();
        break;
    case PreajusteReporte::Parte:
        Cliente->show();
        Label3->setText(QString::fromUtf8(e->palabra));
        Label3->show();
        break;
    case PreajusteReporte::Fijo2000: fijo2000(false); break;
    case PreajusteReporte::Fijo2000Parte:
        fijo2000(false);
        Cliente->show();
        Label3->show();
        break;
    case PreajusteReporte::Abonos:
        Desde->SetValue(Hoy());
        Hasta->SetValue(Hoy());
        Check1->hide();
        break;
    case PreajusteReporte::Saldo: fijo2000(true); break;
    case PreajusteReporte::SinOpciones:
        Option1->hide();
        Option2->hide();
        Option3->hide();
        break;
    }
}

int frmParametros::Opcion() const {
    const int id = opciones_->checkedId();
    // checkedId is -1 when no button is checked, and then kGeneral is returned.
    return id > 0 ? id : kGeneral;
}

void frmParametros::Cliente_Click() {
    // Reports without a search in BusquedaReporte have no party to pick, so the click does
    // nothing.
    const TablaMaestros::BusquedaDeReporte* s = BusquedaReporte::De(StruLocal);
    if (!s) return;
    frmBuscador b(this);
    b.Qwery = s->qwery;
    b.Orden = s->orden;
    b.CampoBusqueda = s->campo;
    // Searches the module's database instead of the main one when the report's search says so.
    if (s->modulo) b.LaBase = Sesion.RutaBDModulo;
    b.CampoIdentificador = QStringLiteral("NombreRif");
    b.NombreCampoAdic01 = QStringLiteral("ElNombre");
    b.CampoAdic01.clear();
    b.CodigoAnt = 0;
    b.NombreAnt.clear();
    b.PermitirAlta(AltaRapida::Ninguna);
    MostrarModal(b);
    // A code below 1 (nothing picked) empties the field; otherwise it shows the name returned in
    // CampoAdic01.
    if (b.Codigo < 1)
        Cliente->clear();
    else
        Cliente->setText(b.CampoAdic01);
}

namespace {
// While a run lasts: of the clerk's input only the Esc key and the clicks on
// the panel's Cancelar reach their aim; both ask the run to stop.
class ParoCorrida : public QObject {
public:
    // A click on the button marks the stop. The filter is installed application-wide for the
    // object's lifetime and removed by the destructor.
    explicit ParoCorrida(QPushButton* boton) : boton_(boton) {
        QObject::connect(boton_, &QPushButton::clicked, this, [this] { pedida = true; });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ParoCorrida() override { QCoreApplication::instance()->removeEventFilter(this); }
    ParoCorrida(const ParoCorrida&) = delete;
    ParoCorrida& operator=(const ParoCorrida&) = delete;

    bool pedida = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A message the run shows (a window of its own, modal) takes its input.
        const auto* w = qobject_cast<const QWidget*>(o);
        const QWidget* modal = QApplication::activeModalWidget();
        // Events aimed at a widget inside some other modal window, not the dialog's own, pass
        // untouched.
        if (w && modal && modal != boton_->window() && w->window() == modal) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) pedida = true;
            // Every key press is swallowed, and Esc also marks the stop. ShortcutOverride is
            // caught as well, so Esc cannot reach a shortcut first.
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The window hands a click to the widget under it: only widgets are held back.
            return w && o != boton_;
        default: return false;
        }
    }

private:
    QPushButton* boton_;
};
}  // namespace

void frmParametros::Aceptar_Click() {
    EleccionReporte e;
    e.numero = StruLocal;
    e.desde = Desde->Value();
    e.hasta = Hasta->Value();
    e.opcion = Opcion();
    e.pendientes = Check1->isChecked();
    // The seller's text only when one is selected; an unselected combo gives an empty string.
    e.vendedor = Combo1->currentIndex() >= 0 ? Combo1->currentText() : QString();
    e.parte = Cliente->text();
    // The staging, the workbook or the report's rows can take seconds over
    // years of data: the panel covers the window with its bar from the start
    // of the run, every phase moves it (a busy bar while a phase does not
    // know its size yet), and the window keeps painting.
    // The clerk's input reaches the panel's Cancelar and the Esc key alone
    // meanwhile; either stops the run: the program's SQL functions and the
    // statements of the staging end at their next question to the stop, and
    // the report engine between two steps.
    std::optional<ParoCorrida> paro(std::in_place, Cancelar);
    // The stop check reads paro's flag, so parada is built after paro and reset before it below.
    std::optional<ParadaFunciones> parada(std::in_place, [&paro] { return paro->pedida; });
    // The first call covers the whole dialog with Tapa and raises Cancelar above it. A total of 0
    // or less gives a 0..0 busy bar, and done counts are clamped, so 120 of 100 shows as 100.
    // processEvents keeps painting and lets the filter see Esc.
    const auto avance = [this](FaseCorrida, int hechos, int total) {
        if (!Tapa->isVisible()) {
            Tapa->setGeometry(rect());
            Tapa->Mostrar(nullptr);
            Cancelar->raise();
            Cancelar->show();
        }
        Tapa->Barra->setMaximum(std::max(total, 0));
        Tapa->Barra->setValue(total > 0 ? std::min(hechos, total) : 0);
        QCoreApplication::processEvents();
    };
    const FinCorrida fin = CorroReporte(e, anillo_, avance);
    parada.reset();
    paro.reset();
    Tapa->hide();
    // Only a run that ends in a grid opens the invoices of the period.
    if (fin == FinCorrida::Grilla) MuestroFacturas();
}

namespace {

// The name column of an annulled invoice in the grid.
const QString kMarcaAnulada = QStringLiteral(" *** Anulada *** ");

// The invoice grid's row (Código, Fecha, Factura, Control, NombreCliente) as
// the typed row of its invoice, and the clerk's corrections of it.
bool CorrijoFilaFacturas(const QVector<QVariant>& fila, const QMap<int, QVariant>& cambios) {
    // Column indices of the grid's row, in the order of the invoice query's columns.
    enum { kCodigo, kFecha, kFactura, kControl, kNombre };
    TablaVentas::FilaControl leida;
    leida.codigo = fila.value(kCodigo).toLongLong();
    leida.fecha = DiaGuardado(fila.value(kFecha));
    leida.factura = fila.value(kFactura).toLongLong();
    leida.control = fila.value(kControl).toLongLong();
    // An annulled invoice is recognized only by its name cell being exactly the marker.
    leida.anulada = fila.value(kNombre).toString() == kMarcaAnulada;
    leida.serieMostrada = false;
    TablaVentas::FilaControl nueva = leida;
    // Only Fecha, Factura and Control take changes; edits to other columns are ignored.
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) {
        switch (it.key()) {
        case kFecha:
            nueva.fecha = DiaDeTexto(it.value().toString());
            // An unreadable date throws before anything is compared or written.
            if (!nueva.fecha.isValid())
                throw ErrorDatos(kErrConversion, QStringLiteral("La fecha \"%1\" no es válida. Por favor verifique.").arg(it.value().toString()));
            break;
        case kFactura: nueva.factura = it.value().toLongLong(); break;
        case kControl: nueva.control = it.value().toLongLong(); break;
        default: break;
        }
    }
    try {
        // PreguntaNo answers the confirmations CorrijoControl asks while comparing the row as read
        // with the corrected one.
        return CorrijoControl(leida, nueva, [](const QString& p) { return PreguntaNo(p); });
    } catch (const Comparacion::RegistroModificado& e) {
        // Changed or deleted elsewhere: the grid keeps what the clerk typed
        // over the row as stored now, or drops a row that is gone.
        throw FilaCambiadaAfuera(e.Eliminado() ? e.Descripcion() : e.Descripcion() + QChar(13) + Comparacion::kOfrezco,
                                 e.Eliminado() ? std::nullopt : std::optional<QVariantMap>(QVariantMap()));
    } catch (const ErrorBD& e) {
        // Any other database error is reported with the changed-elsewhere code, keeping its
        // description.
        throw ErrorDatos(kErrCambiadoAfuera, e.Descripcion());
    }
}

}  // namespace

void frmParametros::MuestroFacturas() {
    const ConsultaFacturas c = FacturasDelPeriodo(Opcion(), Desde->Value(), Hasta->Value());
    Data2->SetRecordSource(c.sql, c.valores);
    frmDataGrid visor(this);
    // When the recordset cannot be bound, no grid is shown.
    if (!visor.FijarRecordset(*Data2)) return;
    // The key stays with the rows (corrections are written back by it) but is not shown.
    visor.grdDataGrid->setColumnHidden(0, true);
    visor.setWindowTitle(QStringLiteral(" Consulta: ") + c.titulo);
    // Rows can only be corrected, not added or deleted.
    visor.PermitirAgregar(false);
    visor.PermitirEliminar(false);
    // A corrected row goes through the invoices' rules with the row as the grid read it.
    visor.Data1->FijarGuardado([](const QVector<QVariant>& leida, const QMap<int, QVariant>& cambios) {
        return CorrijoFilaFacturas(leida, cambios);
    });
    MostrarModal(visor);
}

bool frmParametros::eventFilter(QObject* objeto, QEvent* evento) {
    // Cliente is read-only; the events PideEleccion accepts open the party search and are
    // consumed.
    if (objeto == Cliente && PideEleccion(evento)) {
        Cliente_Click();
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmParametros::closeEvent(QCloseEvent* e) {
    // The ring's report controls are removed before the dialog's own close handling.
    anillo_.QuitoControlesReporte();
    Ventana::closeEvent(e);
}
