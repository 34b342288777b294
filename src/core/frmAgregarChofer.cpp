/*
 * Builds the two quick-add dialogs, one for a driver and one for a vehicle. Each constructor lays
 * out labelled boxes and an accept button through Armar. The accept click reads the box texts,
 * runs the add through Intento and passes the result to Termino. Termino either shows the failure
 * and leaves the dialog open, or stores the new row's code and text in RegistroAgregado and
 * NombreAgregado and accepts. Callers read those two fields once the dialog has closed.
 */
#include "core/frmAgregarChofer.h"

#include "core/AltasRapidas.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>

namespace {

// Lays out labelled boxes T(0..n-1) and the picture button Aceptar, centred on the screen.
void Armar(Ventana* v, const QStringList& etiquetas, QVector<QLineEdit*>& T, QPushButton*& aceptar) {
    v->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* formulario = new QFormLayout;
    for (int i = 0; i < etiquetas.size(); ++i) {
        auto* caja = new QLineEdit(v);
        // The object names match the indexes of T, so box i is named "T(i)".
        caja->setObjectName(QStringLiteral("T(%1)").arg(i));
        caja->setMaxLength(255);
        T.push_back(caja);
        formulario->addRow(new QLabel(etiquetas[i], v), caja);
    }
    aceptar = BotonImagen(v, QStringLiteral("Aceptar"), Figura::Aceptar);
    // Enter in the window accepts it.
    aceptar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aceptar);
    auto* todo = new QVBoxLayout(v);
    todo->addLayout(formulario);
    todo->addLayout(botones);
    v->TituloEntero(todo);
    // The fixed-size constraint locks the window to the layout's size. adjustSize applies that
    // size before CentroEnPantalla, so the centring uses the final dimensions.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    v->adjustSize();
    v->CentroEnPantalla();
}

// Runs an add; on success records it and closes, otherwise tells why.
template <class Ventana_>
void Termino(Ventana_* v, const ResultadoAlta& r) {
    // A failed add, including a database error that Intento converted, keeps the dialog open with
    // the boxes as typed, so the user can correct them and press Aceptar again.
    if (!r.Agregado()) {
        MsgBox(r.mensaje);
        return;
    }
    // The out fields are written only on success, so they are set just before accept.
    v->RegistroAgregado = r.codigo;
    v->NombreAgregado = r.texto;
    v->accept();
}

// Only ErrorBD is caught here; any other exception passes on to the caller of Aceptar_Click.
ResultadoAlta Intento(const std::function<ResultadoAlta()>& f) {
    try {
        return f();
    } catch (const ErrorBD& e) {
        ResultadoAlta r;
        // The carriage return puts the database's own description on a line below the fixed
        // notice.
        r.mensaje = QStringLiteral("No se pudo agregar el registro. Por favor verifique.") + QChar(13) + e.Descripcion();
        return r;
    }
}

}  // namespace

frmAgregarChofer::frmAgregarChofer(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAgregarChofer"));
    setWindowTitle(QStringLiteral("Agregando Chofer"));
    Armar(this, {QStringLiteral("Nombre"), QStringLiteral("Cédula"), QStringLiteral("Teléfono"), QStringLiteral("Email")}, T,
          Aceptar);
    // Esc leaves the dialog as its close box does: nothing is added.
    CerrarConEscape = true;
    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
}

void frmAgregarChofer::Aceptar_Click() {
    // The arguments follow the box order set in the constructor: name, identity, phone, email.
    Termino(this, Intento([this] { return AgregoChofer(T[0]->text(), T[1]->text(), T[2]->text(), T[3]->text()); }));
}

frmAgregarVehiculo::frmAgregarVehiculo(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAgregarVehiculo"));
    setWindowTitle(QStringLiteral("Agregando Vehículo"));
    Armar(this,
          {QStringLiteral("Placas"), QStringLiteral("Tipo"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
           QStringLiteral("Año"), QStringLiteral("Color"), QStringLiteral("Capacidad")},
          T, Aceptar);
    // Year and capacity take digits only (typed or pasted).
    T[4]->setMaxLength(4);
    // The pattern [0-9]* also accepts an empty box. Four digits allow years up to 9999.
    T[4]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), T[4]));
    // Nine digits allow at most 999999999.
    T[6]->setMaxLength(9);
    T[6]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), T[6]));
    // Capacity starts at "0" so that a vehicle added without it does not send an empty text.
    T[6]->setText(QStringLiteral("0"));
    // Esc leaves the dialog as its close box does: nothing is added.
    CerrarConEscape = true;
    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
}

void frmAgregarVehiculo::Aceptar_Click() {
    Termino(this, Intento([this] {
                // The fields of VehiculoNuevo are filled in box order, from plates through
                // capacity.
                VehiculoNuevo d{T[0]->text(), T[1]->text(), T[2]->text(), T[3]->text(),
                                T[4]->text(), T[5]->text(), T[6]->text()};
                return AgregoVehiculo(d);
            }));
}
