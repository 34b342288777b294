#include "weighing/frmTomaPesoRomana.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/PesosRomana.h"
#include "core/Sesion.h"
#include "platform/controles/FiltroCajas.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marks a reading as running for as long as it lives.
class MarcaLectura {
public:
    explicit MarcaLectura(bool& marca) : marca_(marca) { marca_ = true; }
    ~MarcaLectura() { marca_ = false; }

private:
    bool& marca_;
};

}  // namespace

frmTomaPesoRomana::frmTomaPesoRomana(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmTomaPesoRomana"));
    setWindowTitle(QStringLiteral("Tomando Peso Romana"));

    Peso = new QLineEdit(this);
    Peso->setObjectName(QStringLiteral("Peso"));
    Peso->setFont(QFont(QStringLiteral("Arial"), 36));
    Peso->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Locked until the first activation looks at the user's right.
    Peso->setReadOnly(true);
    Peso->installEventFilter(this);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(Icono(Figura::PesaSalida));
    Command1->setIconSize(QSize(32, 32));
    Command1->setToolTip(QStringLiteral("Tomar peso de romana"));

    Aceptar = new QPushButton(this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setIcon(Icono(Figura::Aceptar));
    Aceptar->setIconSize(QSize(32, 32));
    Aceptar->setToolTip(QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);

    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setIcon(Icono(Figura::Salir));
    Command2->setIconSize(QSize(32, 32));
    Command2->setToolTip(QStringLiteral("Salir"));

    auto* botones = new QHBoxLayout;
    botones->addWidget(Command1);
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addWidget(Command2);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Peso);
    columna->addLayout(botones);
    setTabOrder(Peso, Command1);
    setTabOrder(Command1, Aceptar);
    setTabOrder(Aceptar, Command2);
    // The dialog opens on its reading button: Enter or Space reads the scale
    // (Enter on a focused button presses it); Aceptar stays the default button.
    Command1->setAutoDefault(false);
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    CargoPuertoRomana();
}

frmTomaPesoRomana::~frmTomaPesoRomana() { PuertoLectura->Cerrar(); }

void frmTomaPesoRomana::CargoPuertoRomana() {
    try {
        config_ = ::CargoPuertoRomana();
    } catch (const ErrorBD& e) {
        // The dialog still opens: a user with the right can type the weight.
        errorConfiguracion_ = e.Descripcion();
    }
}

void frmTomaPesoRomana::PrimeraActivacion() { Peso->setReadOnly(!Sesion.PuedePesarManual); }

void frmTomaPesoRomana::done(int resultado) {
    if (leyendo_) return;
    // The port never stays open after the dialog, whatever closed it.
    PuertoLectura->Cerrar();
    Ventana::done(resultado);
}

void frmTomaPesoRomana::closeEvent(QCloseEvent* e) {
    if (leyendo_) {
        detener_ = true;
        e->ignore();
        return;
    }
    Ventana::closeEvent(e);
}

void frmTomaPesoRomana::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Command2->click();
        e->accept();
        return;
    }
    Ventana::keyPressEvent(e);
}

bool frmTomaPesoRomana::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Peso && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // While a reading runs only Esc (the stop) gets through.
        if (leyendo_) return tecla->key() != Qt::Key_Escape;
        return Peso_KeyPress(tecla);
    }
    return Ventana::eventFilter(objeto, evento);
}

bool frmTomaPesoRomana::Peso_KeyPress(QKeyEvent* e) {
    // An open box keeps every key as typed (and a paste as pasted): what it
    // holds is read whole when the weight is accepted, so a refused character
    // can never leave a different number behind.
    if (!Peso->isReadOnly()) return false;
    // A locked box takes no change; a character that is no part of a weight
    // is still answered with the message. Enter, Esc, editing keys and
    // shortcuts are not judged.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (!filtro_cajas::EscribeTexto(*e)) return false;
    if (filtro_cajas::TextoAdmitido(e->text(), QStringLiteral("0123456789,."))) return false;
    MsgBox(QStringLiteral("Inserte solo números en esta casilla."));
    return true;
}

void frmTomaPesoRomana::Command1_Click() {
    if (leyendo_) return;
    if (!errorConfiguracion_.isEmpty()) {
        MsgBox(QStringLiteral("No se pudo leer la configuración de la pesa.") + QChar(13) + errorConfiguracion_);
        return;
    }
    if (config_.metodo.isEmpty()) MsgBox(QStringLiteral("Por favor seleccione un Método en la configuración"));
    else if (config_.metodo == QLatin1String("1")) LeoRomanaMetodo1();
    else if (config_.metodo == QLatin1String("2")) LeoRomanaMetodo2();
    else if (config_.metodo == QLatin1String("3")) LeoRomanaMetodo3();
}

void frmTomaPesoRomana::LeoRomanaMetodo1() {
    Leo([this](QString& paso, const AlPasar& alPasar) { return ::LeoRomanaMetodo1(*PuertoLectura, config_, paso, alPasar); });
}

void frmTomaPesoRomana::LeoRomanaMetodo2() {
    Leo([this](QString& paso, const AlPasar& alPasar) { return ::LeoRomanaMetodo2(*PuertoLectura, config_, paso, alPasar); });
}

void frmTomaPesoRomana::LeoRomanaMetodo3() {
    const QString antes = Peso->text();
    Peso->clear();
    Leo([this](QString& paso, const AlPasar& alPasar) { return ::LeoRomanaMetodo3(*PuertoLectura, config_, paso, alPasar); },
        antes);
}

void frmTomaPesoRomana::Leo(const std::function<TramaLeida(QString&, const AlPasar&)>& metodo,
                            const std::optional<QString>& antes) {
    MarcaLectura marca(leyendo_);
    detener_ = false;
    const QString texto = antes ? *antes : Peso->text();
    // The window paints and takes the stop while the method waits; nothing
    // is typed into the box meanwhile.
    const bool bloqueado = Peso->isReadOnly();
    Peso->setReadOnly(true);
    const AlPasar alPasar = [this] {
        QCoreApplication::processEvents();
        return !detener_;
    };
    QString paso = QStringLiteral("1");
    try {
        // The box shows only a steady weight; a refused reading leaves it as
        // it was, and a stopped one puts back what it held before.
        Peso->setText(metodo(paso, alPasar).Texto());
        // A weight read: Enter now accepts it, not a second reading.
        Aceptar->setFocus(Qt::OtherFocusReason);
    } catch (const ErrorPuerto& e) {
        MsgBox(MensajeErrorPesa(e.Descripcion(), paso));
    } catch (const FallaLectura& e) {
        MsgBox(MensajeErrorPesa(e.Descripcion(), paso));
    } catch (const LecturaDetenida&) {
        Peso->setText(texto);
    }
    Peso->setReadOnly(bloqueado);
}

void frmTomaPesoRomana::Aceptar_Click() {
    if (leyendo_) return;
    if (Peso->text().isEmpty()) Peso->setText(QStringLiteral("0"));
    // Read once, as typed, pasted or read from the scale; a text that is not
    // one weight is refused whole and nothing is taken from it. A weight of
    // 0 is no weight: the dialog stays open without a word.
    ReglaCaja regla = CajaRomana(QStringLiteral("Peso"));
    regla.cero = true;
    const LecturaCaja l = LeoCaja(Peso->text(), regla);
    if (!l.Ok()) {
        MsgBox(l.mensaje);
        Peso->setFocus();
        return;
    }
    if (l.valor == 0) return;
    ElPeso = static_cast<double>(l.valor) / 1000.0;
    const DecisionCaso d = RevisoCaso(ElCaso, ElPeso, PesoAnterior, PesoPedido);
    switch (d.tipo) {
    case DecisionCaso::Acepta:
        Listo = true;
        break;
    case DecisionCaso::Rechaza:
        MsgBox(d.texto);
        Listo = false;
        return;
    case DecisionCaso::Pregunta:
        if (MsgBoxSiNo(d.texto) != vbYes) {
            Listo = false;
            return;
        }
        Listo = true;
        break;
    case DecisionCaso::Ignora:
        break;
    }
    accept();
}

void frmTomaPesoRomana::Command2_Click() {
    if (leyendo_) {
        detener_ = true;
        return;
    }
    Listo = false;
    reject();
}
