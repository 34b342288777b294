#include "receptions/BotonNuevo.h"

#include "platform/Colores.h"

#include <QPushButton>

QPushButton* BotónNuevo(QWidget* padre, const QString& ayuda) {
    auto* b = new QPushButton(QStringLiteral("+"), padre);
    b->setObjectName(QStringLiteral("Command1"));
    b->setToolTip(ayuda);
    b->setAutoDefault(false);
    QPalette azul = b->palette();
    azul.setColor(QPalette::Button, ColorBGR(0xFFECC5));
    b->setPalette(azul);
    return b;
}
