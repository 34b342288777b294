/*
 * A dialog that asks for the control number and payment form of an invoice. The constructor lays
 * out the widgets, fills the number box with the proposed control number and fills the combo with
 * the payment forms, each carrying its code as item data. The window's event filter on T0 drops
 * non-digit characters and makes Enter accept. Aceptar_Click checks the input and sets
 * NumeroGeneralFacturaControl, FormaPago and Listo before accept(), so a caller reads these fields
 * after the modal call returns.
 */
#include "invoicing/frmFacturandoPedido.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "invoicing/Facturacion.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

// A key that types a character other than a digit is dropped; keys that
// type a control character (Tab, Backspace, Esc) and shortcuts pass.
bool TeclaRechazada(const QKeyEvent* e) {
    // With Ctrl, Alt or Meta held, the key is a shortcut and passes, so pasted text can still
    // reach the box; this is why Aceptar_Click checks for digits again.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    // Keys that type no text, such as the arrows, Home or the function keys, pass so the cursor
    // can move.
    if (t.isEmpty()) return false;
    const QChar c = t.front();
    if (c.category() == QChar::Other_Control) return false;
    // Only ASCII '0'–'9' pass. For example, U+0663 satisfies isDigit, but its code 0x663 is not
    // below 128, so it is dropped.
    return !(c.isDigit() && c.unicode() < 128);
}

}  // namespace

frmFacturandoPedido::frmFacturandoPedido(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmFacturandoPedido"));
    setWindowTitle(QStringLiteral("Facturando Pedido"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(PixelesDeTwips(4560), PixelesDeTwips(2160));

    Label2 = new QLabel(QStringLiteral("Número de Control"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Lugar(120, 180, 1575, 255));
    T0 = new QLineEdit(this);
    T0->setObjectName(QStringLiteral("T(0)"));
    T0->setGeometry(Lugar(1800, 120, 2595, 315));
    T0->setContextMenuPolicy(Qt::NoContextMenu);
    // This window is the filter, so eventFilter sees T0's key presses before the line edit does.
    T0->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("Forma de Pago"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Lugar(120, 660, 1575, 255));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(Lugar(1800, 600, 2595, 315));
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    // Enter in the window accepts it.
    Aceptar->setDefault(true);
    Aceptar->setGeometry(Lugar(3675, 1140, 720, 720));
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });

    // Form_Load: the proposal and the payment forms.
    try {
        // If this throws, the message is shown and the dialog still opens with an empty box and no
        // forms, and Aceptar then refuses.
        const PropuestasFacturacion p = LeoPropuestasFacturacion();
        ControlPropuesto = p.control;
        T0->setText(QString::number(ControlPropuesto));
        for (const FormaDePago& f : p.formas) Combo1->addItem(InicioTextoCelda(f.nombre), f.codigo);
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
    }
    // The first form is preselected, so the clerk can accept without opening the combo.
    if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
}

bool frmFacturandoPedido::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == T0 && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Enter in the number box accepts, as Aceptar does.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Returning true consumes the key, so the line edit never receives it.
            Aceptar_Click();
            return true;
        }
        if (TeclaRechazada(k)) return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmFacturandoPedido::Aceptar_Click() {
    // Listo is cleared first, so a refused attempt followed by closing the dialog reports it as
    // not done.
    Listo = false;
    // The number must be digits only and fit a 32-bit integer.
    const QString texto = T0->text();
    // The limit of 10 characters keeps toLongLong in range; the int32 check then refuses
    // "2147483648" (10 characters, one past the maximum), while "12345678901" already fails on its
    // length.
    bool valido = !texto.isEmpty() && texto.size() <= 10;
    for (QChar c : texto) valido = valido && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 numero = valido ? texto.toLongLong() : 0;
    valido = valido && numero <= std::numeric_limits<std::int32_t>::max();
    // currentIndex is -1 when no payment form was loaded.
    if (valido && Combo1->currentIndex() >= 0) {
        NumeroGeneralFacturaControl = numero;
        FormaPago = Combo1->currentData().toLongLong();
        Listo = true;
        accept();
        return;
    }
    // The dialog stays open after this message so the clerk can correct the input.
    MsgBox(QStringLiteral("Por favor elija los datos de la factura."));
}
