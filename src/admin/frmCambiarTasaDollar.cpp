#include "admin/frmCambiarTasaDollar.h"

#include "admin/TasaDolar.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Fondo.h"
#include "core/Sesion.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "tables/Comparacion.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void MuestroFalla(const QString& descripcion) {
    MsgBox(QStringLiteral("Disculpe. Se ha encontrado un error intentando realizar la operación.") + QChar(13) + descripcion);
}
void MuestroFalla(const ErrorBD& e) { MuestroFalla(e.Descripcion()); }

// The rate box keeps what is typed or pasted as it is: a key dropped on the
// way ("1e5" read as 15, "12a" as 12) would store another number than the
// one the clerk wrote. Aceptar reads the whole text with the box reader,
// which refuses it with a message naming the box. Enter does nothing: the
// rate is stored with Aceptar only; Esc closes the window, as the close box.
bool TeclaDescartada(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mando = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (mando) return false;
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

frmCambiarTasaDollar::frmCambiarTasaDollar(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmCambiarTasaDollar"));
    setWindowTitle(QStringLiteral("Cambiar Tasa de Dollar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(IconoPrograma());

    Label1 = new QLabel(QStringLiteral("Tasa de Cambio USD"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    T[0] = new QLineEdit(this);
    T[0]->setObjectName(QStringLiteral("T(0)"));
    T[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont letra = T[0]->font();
    letra.setPointSize(20);
    letra.setBold(true);
    T[0]->setFont(letra);
    QPalette colores = T[0]->palette();
    colores.setColor(QPalette::Text, QColor(0, 100, 0));
    T[0]->setPalette(colores);
    T[0]->installEventFilter(this);
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar);

    auto* fila = new QHBoxLayout;
    fila->addWidget(T[0]);
    fila->addWidget(Aceptar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Label1);
    todo->addLayout(fila);
    todo->setSizeConstraint(QLayout::SetFixedSize);

    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    // The rate as stored, whole: 12,345 shows "12,345", a text as stored.
    enlace_.Enlazo(T[0], [](const TablaConfiguracion::Tasa& t) { return TextoDeValor(t.guardada, ClaseValor::Dinero); });
    enlace_.Releo([]() -> std::optional<TablaConfiguracion::Tasa> { return LeoTasaGuardada(); });
    adjustSize();
    CentroEnPantalla();
}

void frmCambiarTasaDollar::PrimeraActivacion() { MontoTasa(); }

void frmCambiarTasaDollar::MontoTasa() {
    try {
        enlace_.Leo(LeoTasaGuardada());
    } catch (const ErrorBD& e) {
        MuestroFalla(e);
    }
}

bool frmCambiarTasaDollar::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == T[0] && evento->type() == QEvent::KeyPress && TeclaDescartada(static_cast<QKeyEvent*>(evento)))
        return true;
    return Ventana::eventFilter(objeto, evento);
}

void frmCambiarTasaDollar::Aceptar_Click() {
    // Writes the change through the binding (a refusal keeps what was typed
    // and takes the rate as stored now as the one a new Aceptar replaces;
    // without a rate read, the read failed, it compares with no rate) and
    // closes on success.
    const auto escribo = [this](const std::function<void(const TablaConfiguracion::Tasa&)>& escritura) {
        try {
            if (!enlace_.HayFila())
                escritura({});
            else if (enlace_.Guardo(escritura) != EnlaceCajas::Guardado)
                return;
        } catch (const ErrorBD& e) {
            MuestroFalla(e);
            return;
        }
        MsgBox(QStringLiteral("Tasa de Venta establecida con éxito."));
        accept();
    };
    // The rate shown as stored and left as it is: it is not read from the box,
    // and the settings row keeps it as stored; the change is still recorded.
    if (enlace_.HayFila() && !enlace_.Cambiada(T[0]) && EsNumero(enlace_.Leida().guardada)) {
        escribo([](const TablaConfiguracion::Tasa& mostrada) { RepitoTasa(Sesion.UsuarioActual, mostrada); });
        return;
    }
    // Empty: nothing happens. Not a number in the plant's format: the reader's refusal.
    QString rechazo;
    const auto tasa = TasaDeTexto(T[0]->text(), &rechazo);
    if (!tasa) {
        if (!rechazo.isEmpty()) MsgBox(rechazo);
        return;
    }
    escribo([&](const TablaConfiguracion::Tasa& mostrada) { CambioTasa(*tasa, Sesion.UsuarioActual, mostrada); });
}
