/*
 * Asks for a user's password and a justification to authorize an order's kilogram difference. The
 * user is picked only through the user finder, opened by the event filter on the read-only user
 * box, and Aceptar hands user, password and text to AutorizoDiferencia, whose result sets
 * ElUsuario and Listo and decides whether the window closes. MuestroAutorizacionDiferencia runs
 * the window modally for one order, and AutorizoImpresionConsolidado asks for it only when
 * DiferenciaSinAutorizar reports a difference.
 */
#include "orders/frmAutorizacion.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "core/frmBuscador.h"
#include "orders/AutorizacionDiferencia.h"
#include "orders/BusquedasPedidos.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmAutorizacion::frmAutorizacion(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAutorización"));
    setWindowTitle(QStringLiteral("Autorización"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(PixelesDeTwips(5400), PixelesDeTwips(3900));

    Label1 = new QLabel(QStringLiteral("Usuario"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Lugar(120, 180, 900, 255));
    T0 = new QLineEdit(this);
    T0->setObjectName(QStringLiteral("T(0)"));
    // Typing is refused here: a user is chosen only through T0_Click.
    T0->setReadOnly(true);
    T0->setGeometry(Lugar(1080, 120, 4080, 315));
    Label2 = new QLabel(QStringLiteral("Clave"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Lugar(120, 600, 900, 255));
    T1 = new QLineEdit(this);
    T1->setObjectName(QStringLiteral("T(1)"));
    T1->setEchoMode(QLineEdit::Password);
    T1->setGeometry(Lugar(1080, 540, 4080, 315));
    Label3 = new QLabel(QStringLiteral("Informe"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(Lugar(120, 1020, 900, 255));
    T2 = new QPlainTextEdit(this);
    T2->setObjectName(QStringLiteral("T(2)"));
    // Tab moves the focus on instead of inserting a tab character.
    T2->setTabChangesFocus(true);
    T2->setGeometry(Lugar(1080, 960, 4080, 1800));
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    // Enter in the window accepts it.
    Aceptar->setDefault(true);
    Aceptar->setGeometry(Lugar(4440, 2940, 720, 720));

    // The password box comes first: it has the focus when the window opens.
    setTabOrder(T1, T2);
    setTabOrder(T2, Aceptar);
    setTabOrder(Aceptar, T0);
    T1->setFocus();

    T0->installEventFilter(this);
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    // The justification is kept within what the order's field holds.
    QObject::connect(T2, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = T2->toPlainText();
        // A paste longer than kLargoObservacionDiferencia is cut to that many characters;
        // setPlainText fires textChanged again, which then returns at this check, so it does not
        // loop.
        if (texto.size() <= kLargoObservacionDiferencia) return;
        T2->setPlainText(texto.left(kLargoObservacionDiferencia));
        T2->moveCursor(QTextCursor::End);
    });
}

void frmAutorizacion::T0_Click() {
    frmBuscador b(this);
    b.setWindowTitle(QStringLiteral("Seleccione Usuario..."));
    b.Qwery = BusquedaUsuario::Qwery;
    b.Orden = BusquedaUsuario::Orden;
    b.CampoBusqueda = QStringLiteral("Nombre");
    b.CampoIdentificador = QStringLiteral("Vista1");
    b.CodigoAnt = 0;
    MostrarModal(b);
    // Nothing chosen: the box is cleared so no earlier user remains.
    if (b.Codigo <= 0) {
        T0->clear();
        return;
    }
    T0->setText(b.Nombre);
    T1->setFocus();
}

void frmAutorizacion::Aceptar_Click() {
    // Reset first, so a refused attempt does not keep the user of an earlier one.
    ElUsuario = 0;
    const ResultadoAutorizacion r = AutorizoDiferencia(Funcion, Pedido, Diferencia, T0->text(), T1->text(), T2->toPlainText());
    ElUsuario = static_cast<std::int32_t>(r.usuario);
    Listo = r.listo;
    // When the result does not close the window, it stays open for another attempt.
    if (r.cerrar) {
        // The password is not kept once the window is done with it.
        T1->clear();
        accept();
    }
}

bool frmAutorizacion::eventFilter(QObject* objeto, QEvent* evento) {
    // The pick request is consumed so the box does not handle it too.
    if (objeto == T0 && PideEleccion(evento)) {
        T0_Click();
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

// Runs the window in its difference mode, Funcion 1, with the difference in the title; returns
// Listo as the last Aceptar_Click left it.
bool MuestroAutorizacionDiferencia(std::int32_t pedido, double diferencia, QWidget* padre) {
    frmAutorizacion a(padre);
    a.Funcion = 1;
    a.setWindowTitle(QStringLiteral("Autorizar diferencia ") + NumeroPlano(diferencia) + QStringLiteral(" Kg."));
    a.Pedido = pedido;
    a.Diferencia = diferencia;
    MostrarModal(a);
    return a.Listo;
}

bool AutorizoImpresionConsolidado(std::int32_t pedido, QWidget* padre) {
    std::optional<double> diferencia;
    try {
        diferencia = DiferenciaSinAutorizar(pedido);
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return false;
    }
    // No difference to authorize: printing goes ahead without asking.
    if (!diferencia) return true;
    if (MuestroAutorizacionDiferencia(pedido, *diferencia, padre)) return true;
    // The authorization was refused or the window closed without it, so printing is refused.
    MsgBox(kSinAutorizacionTicket);
    return false;
}
