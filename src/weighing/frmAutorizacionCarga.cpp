#include "weighing/frmAutorizacionCarga.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "platform/numeros/ValoresCaja.h"
#include "orders/OperacionesBuscarPedido.h"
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
void BuscoEnModulo(QWidget* padre, const QString& qwery, const QString& orden, const QString& campo,
                   const QString& titulo, AltaRapida alta, QString& codigo, QLineEdit* caja) {
    frmBuscador b(padre);
    b.LaBase = Sesion.RutaBDModulo;
    b.Qwery = qwery;
    b.Orden = orden;
    b.CampoBusqueda = campo;
    b.CampoIdentificador = BusquedaAutorizacion::CampoVista;
    b.CodigoAnt = 0;
    b.setWindowTitle(titulo);
    b.PermitirAlta(alta);
    MostrarModal(b);
    if (b.Codigo < 1) {
        codigo = QStringLiteral("0");
        caja->clear();
    } else {
        codigo = QString::number(b.Codigo);
        caja->setText(b.Nombre);
    }
}

}  // namespace

frmAutorizacionCarga::frmAutorizacionCarga(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAutorizaciónCarga"));
    setWindowTitle(QStringLiteral("Toma de Peso Inicial"));
    CerrarConEscape = true;

    Cliente = Caja(this, "Cliente", true);
    Cliente->setEnabled(false);
    Fecha = new SelectorFecha(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Chofer = Caja(this, "Chofer", true);
    Vehiculos = Caja(this, "Vehiculos", true);
    Guia = Caja(this, "Guía", false);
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

    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Autorizar la carga"));

    // Enter in the window accepts it.

    Aceptar->setDefault(true);
    Salir = BotonImagen(this, QStringLiteral("Salir"), Figura::Salir, QStringLiteral("Salir"));

    auto* rejilla = new QGridLayout;
    int fila = 0;
    const auto linea = [&](const QString& texto, QWidget* w, QWidget* extra = nullptr) {
        rejilla->addWidget(new QLabel(texto, this), fila, 0);
        rejilla->addWidget(w, fila, 1);
        if (extra) rejilla->addWidget(extra, fila, 2);
        ++fila;
    };
    linea(QStringLiteral("Cliente"), Cliente);
    linea(QStringLiteral("Fecha"), Fecha);
    linea(QStringLiteral("Chofer"), Chofer, Command1);
    linea(QStringLiteral("Vehículo"), Vehiculos, Command2);
    linea(QStringLiteral("Guía"), Guia);
    linea(QStringLiteral("Peso Inicial"), PesoInicial);
    linea(QStringLiteral("Fecha de Carga"), FechaCarga);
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

frmAutorizacionCarga::~frmAutorizacionCarga() = default;

void frmAutorizacionCarga::PrimeraActivacion() {
    // A new authorization loads today; an edit keeps the stored loading date.
    if (FuncionCarga == 1) FechaCarga->SetValue(Hoy());
}

bool frmAutorizacionCarga::eventFilter(QObject* objeto, QEvent* evento) {
    // Each pick box opens its pick by a click or from the keyboard.
    if (PideEleccion(evento)) {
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

void frmAutorizacionCarga::Chofer_Click() {
    BuscoEnModulo(this, BusquedaAutorizacion::QweryChofer, BusquedaAutorizacion::OrdenChofer,
                  BusquedaAutorizacion::CampoChofer, BusquedaAutorizacion::TituloChofer, AltaRapida::Chofer, ElChofer,
                  Chofer);
}

void frmAutorizacionCarga::Vehiculos_Click() {
    BuscoEnModulo(this, BusquedaAutorizacion::QweryVehiculo, BusquedaAutorizacion::OrdenVehiculo,
                  BusquedaAutorizacion::CampoVehiculo, BusquedaAutorizacion::TituloVehiculo, AltaRapida::Vehiculo,
                  ElVehiculo, Vehiculos);
}

void frmAutorizacionCarga::PesoInicial_Click() {
    frmTomaPesoRomana romana(this);
    romana.ElPeso = 0;
    romana.ElCaso = 1;
    romana.Listo = false;
    MostrarModal(romana);
    if (romana.Listo) PesoInicial->setText(NumeroPlano(romana.ElPeso));
}

void frmAutorizacionCarga::Aceptar_Click() {
    // The weight box read once, by the reader of typed numbers; in an edit
    // whose weight was not taken again it is not read: the stored weight
    // stays. A stored weight of 0 or less is no weight to keep: it is refused
    // as a typed one.
    bool pesoGuardado = FuncionCarga == 2 && Enlace && !Enlace->Cambiada(PesoInicial);
    if (pesoGuardado && RevisoCamposAutorizacion(LeoCaja(PesoInicial->text(), CajaPesoInicial()), Chofer->text(), Vehiculos->text()) ==
                            MensajeAutorizacion::TomePeso)
        pesoGuardado = false;
    const LecturaCaja peso = pesoGuardado ? LecturaCaja{1, FallaCaja::Ninguna, {}} : LeoCaja(PesoInicial->text(), CajaPesoInicial());
    const QString falta = RevisoCamposAutorizacion(peso, Chofer->text(), Vehiculos->text());
    if (!falta.isEmpty()) {
        MsgBox(falta);
        PesoInicial->setFocus();
        return;
    }
    if (MsgBoxSiNo(MensajeAutorizacion::Pregunta(Pedido->text())) != vbYes) return;
    DatosAutorizacion d;
    d.pedido = PedidoAutorizado;
    d.cliente = ElCliente;
    // The codes the searches (or the caller) put as plain digits.
    const ReglaCaja codigo{QStringLiteral("Código"), 0, kMontoMaximo, false, true};
    d.chofer = LeoCaja(ElChofer, codigo).valor;
    d.vehiculo = LeoCaja(ElVehiculo, codigo).valor;
    d.gramosIniciales = peso.valor;
    d.pesoGuardado = pesoGuardado;
    // In an edit opened on the order as stored (the picker's map carries the
    // stored load date), a box left as it showed the stored value is not written.
    const bool guardados = FuncionCarga == 2 && Enlace && Enlace->HayFila() &&
                           Enlace->Leida().contains(QStringLiteral("FechaCargaGuardada"));
    d.choferGuardado = guardados && !Enlace->Cambiada(Chofer);
    d.vehiculoGuardado = guardados && !Enlace->Cambiada(Vehiculos);
    d.fechaGuardada = guardados && !Enlace->Cambiada(FechaCarga);
    d.fechaCarga = FechaCarga->Value();
    // In that edit a guide the clerk left as it showed stays as stored (an
    // empty guide writes none): a long one shows only its start.
    d.guia = guardados && !Enlace->Cambiada(Guia) ? QString() : Guia->text();
    d.edicion = FuncionCarga == 2;
    QString rechazo;
    try {
        if (!Enlace) {
            d.leida = Leida;
            rechazo = GuardoAutorizacion(d);
        } else {
            // Another station's change: the binding shows the order as stored
            // now and keeps what the clerk typed, which Aceptar again writes.
            const auto resultado = Enlace->Guardo([&](const QVariantMap& leida) {
                d.leida = leida.value(QStringLiteral("Leída")).value<TablaPedidoCliente::Fila>();
                rechazo = GuardoAutorizacion(d);
            });
            if (resultado != EnlaceCajas::Guardado) return;
        }
    } catch (const Comparacion::RegistroModificado& e) {
        MsgBox(e.Descripcion());
        return;
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return;
    }
    if (!rechazo.isEmpty()) {
        MsgBox(rechazo);
        return;
    }
    if (!d.guia.isEmpty()) LaGuia = d.guia;
    PedidoFueAutorizado = true;
    MsgBox(MensajeAutorizacion::Exito(Pedido->text()));
    accept();
}

void frmAutorizacionCarga::Salir_Click() { reject(); }

namespace {

// The driver or vehicle box with the code the window keeps beside it:
// bound as one ("code\nname"), an empty box as empty.
EnlaceCajas::Acceso CajaConCodigo(QLineEdit* caja, QString& codigo) {
    EnlaceCajas::Acceso a = EnlaceCajas::De(caja);
    a.texto = [caja, &codigo] { return caja->text().isEmpty() ? QString() : codigo + QLatin1Char('\n') + caja->text(); };
    a.fijo = [caja, &codigo](const QString& t) {
        codigo = t.isEmpty() ? QStringLiteral("0") : t.section(QLatin1Char('\n'), 0, 0);
        caja->setText(t.section(QLatin1Char('\n'), 1));
    };
    return a;
}

QString TextoConCodigo(const QVariantMap& m, const char* codigo, const char* nombre) {
    const QString n = m.value(QString::fromUtf8(nombre)).toString();
    return n.isEmpty() ? QString() : m.value(QString::fromUtf8(codigo)).toString() + QLatin1Char('\n') + n;
}

// Binds the window's boxes to the order as the map shows it (EnlaceRegistro).
void EnlazoAutorizacion(frmAutorizacionCarga& w, const QVariantMap& datos) {
    w.Enlace = std::make_unique<EnlaceRegistro<QVariantMap>>(&w);
    EnlaceRegistro<QVariantMap>& e = *w.Enlace;
    const auto texto = [](const char* clave) {
        return [k = QString::fromUtf8(clave)](const QVariantMap& m) { return m.value(k).toString(); };
    };
    const auto dia = [](const char* clave) {
        return [k = QString::fromUtf8(clave)](const QVariantMap& m) { return m.value(k).toDate().toString(Qt::ISODate); };
    };
    // The load date as stored, where the map carries it: its day, or a text
    // that is no date as stored (the date box then shows that text).
    const auto diaGuardado = [](const QVariantMap& m) {
        const QString guardada = QStringLiteral("FechaCargaGuardada");
        if (!m.contains(guardada)) return m.value(QStringLiteral("FechaCarga")).toDate().toString(Qt::ISODate);
        const QVariant v = m.value(guardada);
        const QDate d = DiaGuardado(v);
        return d.isValid() ? d.toString(Qt::ISODate) : v.toString();
    };
    e.Enlazo(w.Cliente, texto("Cliente"));
    e.Enlazo(w.Fecha, dia("Fecha"));
    // The edit shows the stored driver, vehicle, weight, loading date and
    // guide. A new authorization starts from what the window holds; when
    // another station authorized the order meanwhile, the refusal shows its
    // authorization in the boxes the clerk left (and marks the typed ones),
    // and the window goes on as the edit of that authorization.
    e.Enlazo(CajaConCodigo(w.Chofer, w.ElChofer), [](const QVariantMap& m) { return TextoConCodigo(m, "ElChofer", "Chofer"); });
    e.Enlazo(CajaConCodigo(w.Vehiculos, w.ElVehiculo), [](const QVariantMap& m) { return TextoConCodigo(m, "ElVehiculo", "Vehiculos"); });
    e.Enlazo(w.PesoInicial, texto("PesoInicial"));
    e.Enlazo(w.FechaCarga, diaGuardado);
    e.Enlazo(w.Guia, texto("Guía"));
    // The order as stored now, as the picker would show it for an edit.
    const qint64 pedido = w.PedidoAutorizado;
    e.Releo([pedido]() -> std::optional<QVariantMap> {
        const PreparacionAutorizacion a = PreparoAutorizacion(7, pedido);
        if (!a.error.isEmpty()) return std::nullopt;
        return a.datos;
    });
    e.AlTomar([&w](const QVariantMap& m) {
        w.Leida = m.value(QStringLiteral("Leída")).value<TablaPedidoCliente::Fila>();
        if (w.FuncionCarga == 1 && w.Leida->autorizado) w.FuncionCarga = 2;
    });
    QVariantMap leida = datos;
    if (w.FuncionCarga == 1) {
        leida.insert(QStringLiteral("ElChofer"), w.ElChofer);
        leida.insert(QStringLiteral("Chofer"), w.Chofer->text());
        leida.insert(QStringLiteral("ElVehiculo"), w.ElVehiculo);
        leida.insert(QStringLiteral("Vehiculos"), w.Vehiculos->text());
        leida.insert(QStringLiteral("PesoInicial"), w.PesoInicial->text());
        leida.insert(QStringLiteral("FechaCarga"), w.FechaCarga->Value());
        leida.insert(QStringLiteral("Guía"), w.Guia->text());
    }
    leida.insert(QStringLiteral("Leída"), QVariant::fromValue(*w.Leida));
    e.Leo(leida);
}

}  // namespace

void LlenoAutorizacion(frmAutorizacionCarga& w, const QVariantMap& d) {
    const auto texto = [&](const char* clave) { return d.value(QString::fromUtf8(clave)).toString(); };
    const auto hay = [&](const char* clave) { return d.contains(QString::fromUtf8(clave)); };
    w.FuncionCarga = d.value(QStringLiteral("Función"), 1).toInt();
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
    w.LaGuia = texto("LaGuía");
    if (hay("Guía")) w.Guia->setText(texto("Guía"));
    if (hay("ElChofer")) w.ElChofer = texto("ElChofer");
    if (hay("Chofer")) w.Chofer->setText(texto("Chofer"));
    if (hay("ElVehiculo")) w.ElVehiculo = texto("ElVehiculo");
    if (hay("Vehiculos")) w.Vehiculos->setText(texto("Vehiculos"));
    if (hay("PesoInicial")) w.PesoInicial->setText(texto("PesoInicial"));
    if (hay("FechaCarga")) w.FechaCarga->SetValue(d.value(QStringLiteral("FechaCarga")).toDate());
    // The order as the picker read it; read now when the caller gave no copy.
    const QVariant leida = d.value(QStringLiteral("Leída"));
    if (leida.metaType() == QMetaType::fromType<TablaPedidoCliente::Fila>()) {
        w.Leida = leida.value<TablaPedidoCliente::Fila>();
    } else {
        try {
            w.Leida = LeoPedidoAutorizacion(w.PedidoAutorizado);
        } catch (const ErrorBD&) {
            w.Leida.reset();  // the save reads the order and reports the failure
        }
    }
    if (w.Leida) EnlazoAutorizacion(w, d);
    w.Montando = false;
    w.setEnabled(true);
}

QVariantMap AbroAutorizacion(QWidget* llamador, const QVariantMap& datos) {
    frmAutorizacionCarga w(llamador);
    LlenoAutorizacion(w, datos);
    MostrarModal(w);
    QVariantMap r;
    r.insert(QStringLiteral("PedidoFueAutorizado"), w.PedidoFueAutorizado);
    r.insert(QStringLiteral("PedidoAutorizado"), w.PedidoAutorizado);
    return r;
}
