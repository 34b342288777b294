/*
 * Builds labels, buttons and date pickers as children of a window, each with an object name and a
 * geometry that Lugar converts from twips to pixels.
 */
#include "core/DisenoVentanas.h"

#include "platform/controles/Grilla.h"
#include "platform/controles/SelectorFecha.h"

#include <QLabel>
#include <QPushButton>

QRect Lugar(int x, int y, int ancho, int alto) {
    // Each value is converted on its own. At 15 twips per pixel, Lugar(150, 300, 1200, 315) gives
    // QRect(10, 20, 80, 21).
    return QRect(PixelesDeTwips(x), PixelesDeTwips(y), PixelesDeTwips(ancho), PixelesDeTwips(alto));
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, QRect lugar, bool centrada) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromUtf8(nombre));
    l->setGeometry(lugar);
    if (centrada) l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda, QRect lugar) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromUtf8(nombre));
    b->setToolTip(ayuda);
    // With auto-default off, pressing Enter in a dialog does not press this button.
    b->setAutoDefault(false);
    b->setGeometry(lugar);
    return b;
}

SelectorFecha* NuevaFecha(QWidget* padre, const char* nombre, QRect lugar) {
    auto* f = new SelectorFecha(padre);
    f->setObjectName(QString::fromUtf8(nombre));
    f->setGeometry(lugar);
    return f;
}
