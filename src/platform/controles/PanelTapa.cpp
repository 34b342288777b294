/*
 * Builds the grey cover panel, with the wait picture beside "Espere..." above a progress bar, held
 * mid-height by stretches and hidden from construction. Mostrar resets the bar to 0, lays the
 * panel over a widget and shows it; Cubrir can be called again later (after a resize, say) to
 * re-place and raise it without resetting the bar or showing it.
 */
#include "platform/controles/PanelTapa.h"

#include "platform/controles/Imagenes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

PanelTapa::PanelTapa(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Tapa"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    Label3 = new QLabel(QStringLiteral("Espere..."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setTextVisible(false);
    Barra->setRange(0, 100);
    Barra->setValue(0);
    Imagen = new QLabel(this);
    Imagen->setPixmap(Dibujo(Figura::Espera, 32));
    auto* fila = new QHBoxLayout;
    fila->addWidget(Imagen);
    fila->addWidget(Label3, 1);
    auto* col = new QVBoxLayout(this);
    col->addStretch(1);
    col->addLayout(fila);
    col->addWidget(Barra);
    col->addStretch(1);
    col->setContentsMargins(24, 12, 24, 12);
    hide();
}

void PanelTapa::Cubrir(const QWidget* objetivo) {
    // The geometry is in parent coordinates, so it only matches when the target shares this
    // panel's parent; a null target keeps the current place and only raises.
    if (objetivo) setGeometry(objetivo->geometry());
    raise();
}

void PanelTapa::Mostrar(const QWidget* objetivo) {
    Barra->setValue(0);
    Cubrir(objetivo);
    show();
}
