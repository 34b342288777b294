#include "receptions/BotonNuevo.h"

#include "platform/Colores.h"
#include "platform/Imagenes.h"

#include <QPushButton>

QPushButton* BotónNuevo(QWidget* padre, const QString& ayuda) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QStringLiteral("Command1"));
    b->setIcon(Icono(Figura::Agregar));
    b->setIconSize(QSize(13, 13));
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setAutoDefault(false);
    QPalette azul = b->palette();
    azul.setColor(QPalette::Button, ColorBGR(0xFFECC5));
    b->setPalette(azul);
    return b;
}
