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

namespace {

QRadioButton* NuevaOpción(QWidget* padre, const char* nombre, const QString& texto, QRect lugar) {
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QString::fromUtf8(nombre));
    o->setGeometry(lugar);
    return o;
}

QDate FechaDe(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("d/M/yyyy"));
}

}  // namespace

frmParámetros::frmParámetros(QWidget* parent) : Ventana(parent), anillo_(this) {
    setObjectName(QStringLiteral("frmParámetros"));
    setWindowTitle(QStringLiteral("Reportes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(470, 200);
    Tapa = new PanelTapa(this);

    Label4 = Etiqueta(this, "Label4", QStringLiteral("Desde"), QRect(12, 14, 60, 20));
    Desde = NuevaFecha(this, "Desde", QRect(76, 12, 120, 24));
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Hasta"), QRect(212, 14, 60, 20));
    Hasta = NuevaFecha(this, "Hasta", QRect(276, 12, 120, 24));
    Option1 = NuevaOpción(this, "Option1", QStringLiteral("Todas"), QRect(12, 48, 100, 22));
    Option2 = NuevaOpción(this, "Option2", QStringLiteral("General"), QRect(116, 48, 100, 22));
    Option3 = NuevaOpción(this, "Option3", QStringLiteral("Local"), QRect(220, 48, 100, 22));
    opciones_ = new QButtonGroup(this);
    opciones_->addButton(Option1, kTodas);
    opciones_->addButton(Option2, kGeneral);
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
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Combo1, Label3, Cliente}) w->hide();
    Aceptar = BotónImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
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
    Data2->SetDatabaseName(Sesión.RutaBDPrincipal);
}

frmParámetros::~frmParámetros() = default;

void frmParámetros::PrimeraActivación() {
    if (StruLocal == 11) {
        Option1->setText(QStringLiteral("Todas"));
        Option2->setText(QStringLiteral("Generales"));
        Option3->setText(QStringLiteral("Locales"));
        Option3->setVisible(true);
    }
}

void frmParámetros::MontoCombos() {
    Combo1->clear();
    try {
        for (const TablaMaestros::Vendedor& v : TablaMaestros::LeoVendedores()) Combo1->addItem(v.nombre, v.código);
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripción());
    }
    Combo1->setCurrentIndex(-1);
}

void frmParámetros::AplicoAjuste(const QString& nombre, const QVariant& valor) {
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

void frmParámetros::AplicoPreajustes(int número) {
    const EntradaCatálogo* e = EntradaReporte(número);
    if (!e) return;
    StruLocal = número;
    setWindowTitle(QString::fromUtf8(e->leyenda));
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

int frmParámetros::Opción() const {
    const int id = opciones_->checkedId();
    return id > 0 ? id : kGeneral;
}

void frmParámetros::Cliente_Click() {
    const TablaMaestros::BúsquedaDeReporte* s = BusquedaReporte::De(StruLocal);
    if (!s) return;
    frmBuscador b(this);
    b.Qwery = s->qwery;
    b.Orden = s->orden;
    b.CampoBusqueda = s->campo;
    if (s->módulo) b.LaBase = Sesión.RutaBDMódulo;
    b.CampoIdentificador = QStringLiteral("NombreRif");
    b.NombreCampoAdic01 = QStringLiteral("ElNombre");
    b.CampoAdic01.clear();
    b.CodigoAnt = 0;
    b.NombreAnt.clear();
    b.PermitirAlta(AltaRápida::Ninguna);
    MostrarModal(b);
    if (b.Codigo < 1)
        Cliente->clear();
    else
        Cliente->setText(b.CampoAdic01);
}

void frmParámetros::Aceptar_Click() {
    ElecciónReporte e;
    e.número = StruLocal;
    e.desde = Desde->Value();
    e.hasta = Hasta->Value();
    e.opción = Opción();
    e.pendientes = Check1->isChecked();
    e.vendedor = Combo1->currentIndex() >= 0 ? Combo1->currentText() : QString();
    e.parte = Cliente->text();
    // The staging, the workbook or the report's rows can take seconds over
    // years of data: the panel covers the window with its bar from the start
    // of the run, every phase moves it (a busy bar while a phase does not
    // know its size yet), and the window keeps painting.
    const auto avance = [this](FaseCorrida, int hechos, int total) {
        if (!Tapa->isVisible()) {
            Tapa->setGeometry(rect());
            Tapa->Mostrar(nullptr);
        }
        Tapa->Barra->setMaximum(std::max(total, 0));
        Tapa->Barra->setValue(total > 0 ? std::min(hechos, total) : 0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const FinCorrida fin = CorroReporte(e, anillo_, avance);
    Tapa->hide();
    if (fin == FinCorrida::Grilla) MuestroFacturas();
}

namespace {

// The name column of an annulled invoice in the grid.
const QString kMarcaAnulada = QStringLiteral(" *** Anulada *** ");

// The invoice grid's row (Código, Fecha, Factura, Control, NombreCliente) as
// the typed row of its invoice, and the clerk's corrections of it.
bool CorrijoFilaFacturas(const QVector<QVariant>& fila, const QMap<int, QVariant>& cambios) {
    enum { kCódigo, kFecha, kFactura, kControl, kNombre };
    TablaVentas::FilaControl leída;
    leída.código = fila.value(kCódigo).toLongLong();
    leída.fecha = DíaDeTexto(fila.value(kFecha).toString());
    leída.factura = fila.value(kFactura).toLongLong();
    leída.control = fila.value(kControl).toLongLong();
    leída.anulada = fila.value(kNombre).toString() == kMarcaAnulada;
    leída.serieMostrada = false;
    TablaVentas::FilaControl nueva = leída;
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) {
        switch (it.key()) {
        case kFecha:
            nueva.fecha = DíaDeTexto(it.value().toString());
            if (!nueva.fecha.isValid())
                throw ErrorDatos(kErrConversión, QStringLiteral("La fecha \"%1\" no es válida. Por favor verifique.").arg(it.value().toString()));
            break;
        case kFactura: nueva.factura = it.value().toLongLong(); break;
        case kControl: nueva.control = it.value().toLongLong(); break;
        default: break;
        }
    }
    try {
        return CorrijoControl(leída, nueva, [](const QString& p) { return PreguntaNo(p); });
    } catch (const Comparacion::RegistroModificado& e) {
        // Changed or deleted elsewhere: the grid keeps what the clerk typed
        // over the row as stored now, or drops a row that is gone.
        throw FilaCambiadaAfuera(e.Eliminado() ? e.Descripción() : e.Descripción() + QChar(13) + Comparacion::kOfrezco,
                                 e.Eliminado() ? std::nullopt : std::optional<QVariantMap>(QVariantMap()));
    } catch (const ErrorBD& e) {
        throw ErrorDatos(kErrCambiadoAfuera, e.Descripción());
    }
}

}  // namespace

void frmParámetros::MuestroFacturas() {
    const ConsultaFacturas c = FacturasDelPeríodo(Opción(), Desde->Value(), Hasta->Value());
    Data2->SetRecordSource(c.sql, c.valores);
    frmDataGrid visor(this);
    if (!visor.FijarRecordset(*Data2)) return;
    // The key stays with the rows (corrections are written back by it) but is not shown.
    visor.grdDataGrid->setColumnHidden(0, true);
    visor.setWindowTitle(QStringLiteral(" Consulta: ") + c.título);
    visor.PermitirAgregar(false);
    visor.PermitirEliminar(false);
    // A corrected row goes through the invoices' rules with the row as the grid read it.
    visor.Data1->FijarGuardado([](const QVector<QVariant>& leída, const QMap<int, QVariant>& cambios) {
        return CorrijoFilaFacturas(leída, cambios);
    });
    MostrarModal(visor);
}

bool frmParámetros::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Cliente && PideElección(evento)) {
        Cliente_Click();
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmParámetros::closeEvent(QCloseEvent* e) {
    anillo_.QuitoControlesReporte();
    Ventana::closeEvent(e);
}
