/*
 * Builds the "+" button and the shared look and wiring of the register windows. BotonNuevo and
 * AspectoRegistro only set widget properties. ConectoRegistro routes the edit box's and date
 * selectors' key events to the window's event filter and connects grid, button and date signals to
 * the AccionesRegistro callbacks. The lambdas capture those callbacks by copy, so each connection
 * keeps its own copy of them.
 */
#include "receptions/BotonNuevo.h"

#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/SelectorFecha.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

QPushButton* BotonNuevo(QWidget* padre, const QString& ayuda) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QStringLiteral("Command1"));
    b->setIcon(Icono(Figura::Agregar));
    b->setIconSize(QSize(13, 13));
    // Its key: Insert, anywhere in the window.
    b->setShortcut(QKeySequence(Qt::Key_Insert));
    b->setToolTip(ayuda + QStringLiteral(" (Ins)"));
    b->setAccessibleName(ayuda);
    // With autoDefault off, Enter in the window never presses this button.
    b->setAutoDefault(false);
    QPalette azul = b->palette();
    azul.setColor(QPalette::Button, ColorBGR(0xFFECC5));
    b->setPalette(azul);
    return b;
}

void AspectoRegistro(QWidget* ventana) {
    ventana->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                            Qt::WindowCloseButtonHint);
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    ventana->setFont(letra);
    ventana->setAutoFillBackground(true);
    QPalette fondo = ventana->palette();
    fondo.setColor(QPalette::Window, ColorBGR(0xE0E0E0));
    ventana->setPalette(fondo);
    ventana->setMouseTracking(true);
}

void ConectoRegistro(QWidget* ventana, const ControlesRegistro& c, const AccionesRegistro& a) {
    c.casilla->installEventFilter(ventana);
    c.desde->installEventFilter(ventana);
    c.hasta->installEventFilter(ventana);
    Grilla* grilla = c.grilla;
    QLineEdit* casilla = c.casilla;
    // The operation of a row disables the grid while it runs, which sends
    // the focus to the dates: it comes back to the grid unless the edit box
    // took it.
    auto accion = [grilla, casilla, a] {
        a.clickFila();
        // The focus goes back to the grid only when it is still enabled and visible and the edit
        // box is hidden; otherwise it stays where the operation left it.
        if (grilla->isEnabled() && grilla->isVisible() && !casilla->isVisible())
            grilla->setFocus(Qt::OtherFocusReason);
    };
    QObject::connect(grilla, &Grilla::Click, ventana, [grilla, a, accion] {
        // Row 0 is the header: a click there only hides the edit box and runs no row operation.
        if (grilla->MouseRow() < 1) {
            a.ocultoCasilla();
            return;
        }
        accion();
    });
    QObject::connect(grilla, &Grilla::Scroll, ventana, a.ocultoCasilla);
    QObject::connect(c.nuevo, &QPushButton::clicked, ventana, a.clickNuevo);
    // Both key signals of each date selector relist on Enter (13).
    for (SelectorFecha* f : {c.desde, c.hasta}) {
        QObject::connect(f, &SelectorFecha::Tecla, ventana, [a](int k) {
            if (k == 13) a.monto();
        });
        QObject::connect(f, &SelectorFecha::Tecla2, ventana, [a](int k) {
            if (k == 13) a.monto();
        });
    }
}
