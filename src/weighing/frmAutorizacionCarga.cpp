#include "weighing/frmAutorizacionCarga.h"

#include "platform/BaseDatos.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "platform/Imagenes.h"
#include "platform/Mensajes.h"
#include "platform/Modal.h"
#include "platform/Reloj.h"
#include "platform/SelectorFecha.h"
#include "weighing/AutorizacionCarga.h"
#include "weighing/Pesaje.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* Caja(QWidget* padre, const char* nombre, bool bloqueada) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setReadOnly(bloqueada);
    return c;
}

// The driver or vehicle search of the module file, with its quick add. A
// pick puts its Código as text into `código` and its text into the box; a
// cancelled search clears both ("0" and empty).
void BuscoEnMódulo(QWidget* padre, const QString& qwery, const QString& orden, const QString& campo,
                   const QString& título, AltaRápida alta, QString& código, QLineEdit* caja) {
    frmBuscador b(padre);
    b.LaBase = Sesión.RutaBDMódulo;
    b.Qwery = qwery;
    b.Orden = orden;
    b.CampoBusqueda = campo;
    b.CampoIdentificador = BusquedaAutorizacion::CampoVista;
    b.CodigoAnt = 0;
    b.setWindowTitle(título);
    b.PermitirAlta(alta);
    MostrarModal(b);
    if (b.Codigo < 1) {
        código = QStringLiteral("0");
        caja->clear();
    } else {
        código = QString::number(b.Codigo);
        caja->setText(b.Nombre);
    }
}

}  // namespace

frmAutorizaciónCarga::frmAutorizaciónCarga(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAutorizaciónCarga"));
    setWindowTitle(QStringLiteral("Toma de Peso Inicial"));
    CerrarConEscape = true;

    Cliente = Caja(this, "Cliente", true);
    Cliente->setEnabled(false);
    Fecha = new SelectorFecha(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Chofer = Caja(this, "Chofer", true);
    Vehiculos = Caja(this, "Vehiculos", true);
    Guía = Caja(this, "Guía", false);
    PesoInicial = Caja(this, "PesoInicial", true);
    PesoInicial->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FechaCarga = new SelectorFecha(this);
    FechaCarga->setObjectName(QStringLiteral("FechaCarga"));
    Pedido = Caja(this, "Pedido", true);
    Pedido->setVisible(false);
    Label1 = new QLabel(QStringLiteral("Pedido"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setVisible(false);
    for (QLineEdit* c : {Chofer, Vehiculos, PesoInicial}) c->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("+"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setVisible(false);
    Command2 = new QPushButton(QStringLiteral("+"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setVisible(false);

    Aceptar = BotónImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Autorizar la carga"));
    Salir = BotónImagen(this, QStringLiteral("Salir"), Figura::Salir, QStringLiteral("Salir"));

    auto* rejilla = new QGridLayout;
    int fila = 0;
    const auto línea = [&](const QString& texto, QWidget* w, QWidget* extra = nullptr) {
        rejilla->addWidget(new QLabel(texto, this), fila, 0);
        rejilla->addWidget(w, fila, 1);
        if (extra) rejilla->addWidget(extra, fila, 2);
        ++fila;
    };
    línea(QStringLiteral("Cliente"), Cliente);
    línea(QStringLiteral("Fecha"), Fecha);
    línea(QStringLiteral("Chofer"), Chofer, Command1);
    línea(QStringLiteral("Vehículo"), Vehiculos, Command2);
    línea(QStringLiteral("Guía"), Guía);
    línea(QStringLiteral("Peso Inicial"), PesoInicial);
    línea(QStringLiteral("Fecha de Carga"), FechaCarga);
    rejilla->addWidget(Label1, fila, 0);
    rejilla->addWidget(Pedido, fila, 1);
    rejilla->setColumnStretch(1, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addWidget(Salir);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(rejilla);
    columna->addLayout(botones);
    resize(560, 300);

    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    connect(Salir, &QPushButton::clicked, this, [this] { Salir_Click(); });
}

frmAutorizaciónCarga::~frmAutorizaciónCarga() = default;

void frmAutorizaciónCarga::PrimeraActivación() {
    // A new authorization loads today; an edit keeps the stored loading date.
    if (Función == 1) FechaCarga->SetValue(Hoy());
}

bool frmAutorizaciónCarga::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == Chofer) {
            Chofer_Click();
            return true;
        }
        if (objeto == Vehiculos) {
            Vehiculos_Click();
            return true;
        }
        if (objeto == PesoInicial) {
            PesoInicial_Click();
            return true;
        }
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmAutorizaciónCarga::Chofer_Click() {
    BuscoEnMódulo(this, BusquedaAutorizacion::QweryChofer, BusquedaAutorizacion::OrdenChofer,
                  BusquedaAutorizacion::CampoChofer, BusquedaAutorizacion::TítuloChofer, AltaRápida::Chofer, ElChofer,
                  Chofer);
}

void frmAutorizaciónCarga::Vehiculos_Click() {
    BuscoEnMódulo(this, BusquedaAutorizacion::QweryVehículo, BusquedaAutorizacion::OrdenVehículo,
                  BusquedaAutorizacion::CampoVehículo, BusquedaAutorizacion::TítuloVehículo, AltaRápida::Vehículo,
                  ElVehiculo, Vehiculos);
}

void frmAutorizaciónCarga::PesoInicial_Click() {
    frmTomaPesoRomana romana(this);
    romana.ElPeso = 0;
    romana.ElCaso = 1;
    romana.Listo = false;
    MostrarModal(romana);
    if (romana.Listo) PesoInicial->setText(NúmeroPlano(romana.ElPeso));
}

void frmAutorizaciónCarga::Aceptar_Click() {
    // The weight box read once, by the reader of typed numbers.
    const LecturaCaja peso = LeoCaja(PesoInicial->text(), CajaPesoInicial());
    const QString falta = RevisoCamposAutorización(peso, Chofer->text(), Vehiculos->text());
    if (!falta.isEmpty()) {
        MsgBox(falta);
        PesoInicial->setFocus();
        return;
    }
    if (MsgBoxSiNo(MensajeAutorizacion::Pregunta(Pedido->text())) != vbYes) return;
    DatosAutorización d;
    d.pedido = PedidoAutorizado;
    d.cliente = ElCliente;
    // The codes the searches (or the caller) put as plain digits.
    const ReglaCaja código{QStringLiteral("Código"), 0, kMontoMáximo, false, true};
    d.chofer = LeoCaja(ElChofer, código).valor;
    d.vehiculo = LeoCaja(ElVehiculo, código).valor;
    d.gramosIniciales = peso.valor;
    d.fechaCarga = FechaCarga->Value();
    d.guía = Guía->text();
    d.guíaMostrada = GuíaMostrada;
    d.edición = Función == 2;
    d.leída = Leída;
    QString rechazo;
    std::optional<TablaPedidoCliente::Fila> actual;
    try {
        rechazo = GuardoAutorización(d, &actual);
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        return;
    }
    if (!rechazo.isEmpty()) {
        // Another station's change: the boxes keep what the clerk typed, a box
        // the clerk left as it was shows the order as it is now, and that
        // order becomes the window's copy.
        if (actual) {
            if (Función == 2 && Guía->text() == GuíaMostrada) {
                Guía->setText(actual->guía);
                GuíaMostrada = actual->guía;
            }
            if (Función == 2 && Leída && PesoInicial->text() == NúmeroPlano(static_cast<double>(Leída->gramosIniciales) / 1000.0))
                PesoInicial->setText(NúmeroPlano(static_cast<double>(actual->gramosIniciales) / 1000.0));
            Leída = actual;
        }
        MsgBox(rechazo);
        return;
    }
    if (!d.guía.isEmpty() || d.guía != d.guíaMostrada) LaGuía = d.guía;
    GuíaMostrada = d.guía;
    PedidoFueAutorizado = true;
    MsgBox(MensajeAutorizacion::Éxito(Pedido->text()));
    accept();
}

void frmAutorizaciónCarga::Salir_Click() { reject(); }

void LlenoAutorización(frmAutorizaciónCarga& w, const QVariantMap& d) {
    const auto texto = [&](const char* clave) { return d.value(QString::fromUtf8(clave)).toString(); };
    const auto hay = [&](const char* clave) { return d.contains(QString::fromUtf8(clave)); };
    w.Función = d.value(QStringLiteral("Función"), 1).toInt();
    w.Montando = true;
    w.setEnabled(false);
    w.PedidoAutorizado = d.value(QStringLiteral("PedidoAutorizado")).toLongLong();
    w.PedidoFueAutorizado = false;
    w.ElCliente = d.value(QStringLiteral("ElCliente")).toLongLong();
    w.ElNombreCliente = texto("ElNombreCliente");
    w.LaFecha = d.value(QStringLiteral("LaFecha")).toDate();
    w.setWindowTitle(texto("caption"));
    w.Pedido->setText(texto("Pedido"));
    w.Fecha->SetValue(d.value(QStringLiteral("Fecha")).toDate());
    w.Cliente->setText(texto("Cliente"));
    w.LaGuía = texto("LaGuía");
    if (hay("Guía")) w.Guía->setText(texto("Guía"));
    if (hay("ElChofer")) w.ElChofer = texto("ElChofer");
    if (hay("Chofer")) w.Chofer->setText(texto("Chofer"));
    if (hay("ElVehiculo")) w.ElVehiculo = texto("ElVehiculo");
    if (hay("Vehiculos")) w.Vehiculos->setText(texto("Vehiculos"));
    if (hay("PesoInicial")) w.PesoInicial->setText(texto("PesoInicial"));
    if (hay("FechaCarga")) w.FechaCarga->SetValue(d.value(QStringLiteral("FechaCarga")).toDate());
    w.GuíaMostrada = w.Guía->text();
    // The order as the picker read it; read now when the caller gave no copy.
    const QVariant leída = d.value(QStringLiteral("Leída"));
    if (leída.metaType() == QMetaType::fromType<TablaPedidoCliente::Fila>()) {
        w.Leída = leída.value<TablaPedidoCliente::Fila>();
    } else {
        try {
            w.Leída = LeoPedidoAutorización(w.PedidoAutorizado);
        } catch (const ErrorBD&) {
            w.Leída.reset();  // the save reads the order and reports the failure
        }
    }
    w.Montando = false;
    w.setEnabled(true);
}

QVariantMap AbroAutorización(QWidget* llamador, const QVariantMap& datos) {
    frmAutorizaciónCarga w(llamador);
    LlenoAutorización(w, datos);
    MostrarModal(w);
    QVariantMap r;
    r.insert(QStringLiteral("PedidoFueAutorizado"), w.PedidoFueAutorizado);
    r.insert(QStringLiteral("PedidoAutorizado"), w.PedidoAutorizado);
    return r;
}
