/*
 * Paints the main window background and the program icon with QPainter, without image files.
 * FondoPrincipal works in fixed 2550 x 1650 design coordinates scaled to the requested size. It
 * draws its layers in order, each covering the earlier ones: sky, sun, ground, mill and silos,
 * conveyor, weighbridge with truck, scale house, side fades and title. Silo and Camion are helpers
 * that take the painter, a left edge and a base line. IconoPrograma draws one 64-unit drawing at
 * three pixel sizes into a single QIcon.
 */
#include "core/Fondo.h"


#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The body gets a horizontal gradient, lighter on the left and darker on the right. The roof
// overhangs 6 on each side and rises 0.38 of the width.
void Silo(QPainter& p, qreal x, qreal base, qreal ancho, qreal alto, const QColor& color) {
    QLinearGradient g(x, 0, x + ancho, 0);
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(0.45, color.lighter(108));
    g.setColorAt(1, color.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(x, base - alto, ancho, alto));
    QPainterPath techo;
    techo.moveTo(x - 6, base - alto);
    techo.lineTo(x + ancho / 2, base - alto - ancho * 0.38);
    techo.lineTo(x + ancho + 6, base - alto);
    techo.closeSubpath();
    p.setBrush(color.darker(115));
    p.drawPath(techo);
    p.setPen(QPen(color.darker(140), 3));
    // Bands start 60 below the top, every 70, while above the base. With alto 200 they fall at
    // top+60 and top+130; top+200 is the base and gets none.
    for (qreal y = base - alto + 60; y < base; y += 70) p.drawLine(QPointF(x, y), QPointF(x + ancho, y));
}

// `x` is the trailer's left edge and `suelo` the line the wheels are measured from. The chassis
// spans from x-10 to x+880.
void Camion(QPainter& p, qreal x, qreal suelo) {
    const QColor cabina(0x2f, 0x6d, 0x9e), carga(0xd9, 0xa4, 0x41), rueda(0x2b, 0x2b, 0x2b);
    p.setPen(Qt::NoPen);
    // Trailer with a heap of feed.
    p.setBrush(QColor(0x8a, 0x8f, 0x96));
    p.drawRoundedRect(QRectF(x, suelo - 250, 620, 170), 10, 10);
    QPainterPath monton;
    monton.moveTo(x + 20, suelo - 250);
    // The control points rise 110 above the trailer top, and closeSubpath returns straight along
    // that top edge.
    monton.cubicTo(x + 150, suelo - 360, x + 470, suelo - 360, x + 600, suelo - 250);
    monton.closeSubpath();
    p.setBrush(carga);
    p.drawPath(monton);
    // Cab.
    QPainterPath c;
    c.moveTo(x + 640, suelo - 80);
    c.lineTo(x + 640, suelo - 300);
    c.lineTo(x + 800, suelo - 300);
    c.lineTo(x + 870, suelo - 190);
    c.lineTo(x + 870, suelo - 80);
    c.closeSubpath();
    p.setBrush(cabina);
    p.drawPath(c);
    p.setBrush(QColor(0xcf, 0xe6, 0xf5));
    QPainterPath ventana;
    ventana.moveTo(x + 670, suelo - 200);
    ventana.lineTo(x + 670, suelo - 275);
    ventana.lineTo(x + 785, suelo - 275);
    ventana.lineTo(x + 835, suelo - 200);
    ventana.closeSubpath();
    p.drawPath(ventana);
    p.setBrush(QColor(0x50, 0x50, 0x50));
    // The chassis is drawn after the trailer and cab, so it covers their lower edges.
    p.drawRect(QRectF(x - 10, suelo - 95, 890, 25));
    for (qreal rx : {x + 90, x + 200, x + 470, x + 760}) {
        p.setBrush(rueda);
        // Wheels have radius 52 around suelo-40, so they reach 12 below `suelo`.
        p.drawEllipse(QPointF(rx, suelo - 40), 52, 52);
        p.setBrush(QColor(0xa0, 0xa0, 0xa0));
        p.drawEllipse(QPointF(rx, suelo - 40), 20, 20);
    }
}

}  // namespace

// These are the same numbers FondoPrincipal divides by when scaling.
QSize TamanoFondoPrincipal() { return {2550, 1650}; }

QImage FondoPrincipal(const QSize& tamano) {
    // Drawn straight at the size it is shown at, in the picture's own
    // coordinates (2550 x 1650) scaled: no picture larger than the window is
    // made or kept.
    QImage img(tamano, QImage::Format_RGB32);
    img.fill(Qt::white);
    // An empty size gives a null image, which is returned unpainted. This also keeps the divisions
    // below from using a zero width.
    if (img.isNull()) return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // For example, 1275 x 825 scales by 0.5 on both axes. A size of another proportion stretches
    // the picture.
    p.scale(tamano.width() / 2550.0, tamano.height() / 1650.0);

    // Sky fading into the white of the window.
    QLinearGradient cielo(0, 0, 0, 1150);
    cielo.setColorAt(0, QColor(0xd6, 0xe8, 0xf5));
    cielo.setColorAt(1, Qt::white);
    // The sky ends at 1150 and the ground starts at 1240, so the white fill shows between them.
    p.fillRect(QRectF(0, 0, 2550, 1150), cielo);
    QRadialGradient sol(QPointF(2150, 260), 260);
    sol.setColorAt(0, QColor(255, 246, 214));
    // The sun's gradient is fully transparent at its radius, so the ellipse has no visible edge.
    sol.setColorAt(1, QColor(255, 246, 214, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sol);
    p.drawEllipse(QPointF(2150, 260), 260, 260);

    const qreal suelo = 1240;
    // Ground.
    QLinearGradient tierra(0, suelo, 0, 1650);
    tierra.setColorAt(0, QColor(0xe7, 0xe1, 0xd3));
    tierra.setColorAt(1, Qt::white);
    p.fillRect(QRectF(0, suelo, 2550, 410), tierra);

    // The mill: a building and a row of silos.
    p.setBrush(QColor(0xe9, 0xec, 0xef));
    p.drawRect(QRectF(1500, suelo - 470, 520, 470));
    p.setBrush(QColor(0xc3, 0xcb, 0xd3));
    // There are three rows of four 70 x 60 windows, spaced 120 apart inside the 520-wide building.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 4; ++c) p.drawRect(QRectF(1545 + c * 120, suelo - 420 + f * 120, 70, 60));
    const QColor gris(0xb9, 0xc2, 0xcb);
    // This small silo's base is the building's top, so it stands on the roof.
    Silo(p, 1560, suelo - 470, 140, 200, gris);
    Silo(p, 2060, suelo, 190, 720, gris);
    Silo(p, 2280, suelo, 190, 640, gris.darker(105));
    // Conveyor from the building to the tall silo.
    p.setPen(QPen(QColor(0x7d, 0x86, 0x90), 14));
    // The conveyor runs from the building's top right corner to near the roof of the silo at 2060,
    // whose body top is at suelo-720.
    p.drawLine(QPointF(1990, suelo - 470), QPointF(2150, suelo - 790));

    // The weighbridge with a loaded truck on it, and the scale house.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6f, 0x76, 0x7d));
    p.drawRect(QRectF(300, suelo - 18, 1080, 36));
    p.setBrush(QColor(0x9a, 0xa1, 0xa8));
    p.drawRect(QRectF(320, suelo - 30, 1040, 14));
    // The truck is given suelo-30, so its wheels' bottoms reach suelo-18, the top of the platform
    // slab.
    Camion(p, 420, suelo - 30);
    p.setBrush(QColor(0xf3, 0xf1, 0xec));
    p.drawRect(QRectF(1390, suelo - 260, 90, 260));
    p.setBrush(QColor(0x1e, 0x3a, 0x2c));
    p.drawRoundedRect(QRectF(1400, suelo - 240, 70, 40), 4, 4);
    // The pen colour set here is what drawText uses for the "kg" label.
    p.setPen(QColor(0x7c, 0xf2, 0x9c));
    QFont fd(QStringLiteral("DejaVu Sans Mono"));
    fd.setPixelSize(24);
    fd.setBold(true);
    p.setFont(fd);
    p.drawText(QRectF(1400, suelo - 240, 70, 40), Qt::AlignCenter, QStringLiteral("kg"));

    // The sides fade into the white of the window.
    for (bool izquierda : {true, false}) {
        const qreal x0 = izquierda ? 0 : 2550 - 320;
        QLinearGradient borde(x0, 0, x0 + 320, 0);
        borde.setColorAt(izquierda ? 0 : 1, Qt::white);
        borde.setColorAt(izquierda ? 1 : 0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(x0, 0, 320, 1650), borde);
    }

    // Name of the program.
    QFont titulo(QStringLiteral("DejaVu Sans"));
    titulo.setPixelSize(190);
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(QColor(0x2f, 0x6d, 0x9e, 210));
    // The title occupies the band from 170 to 410 and the motto the band from 420 to 520.
    p.drawText(QRectF(0, 170, 2550, 240), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Halvenda"));
    QFont lema(QStringLiteral("DejaVu Sans"));
    lema.setPixelSize(64);
    p.setFont(lema);
    p.setPen(QColor(0x55, 0x6b, 0x80, 220));
    p.drawText(QRectF(0, 420, 2550, 100), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Romana, despacho y facturación"));
    return img;
}

QIcon IconoPrograma() {
    QIcon icono;
    // Each size is painted separately from the same 64-unit drawing, so QIcon holds a pixmap per
    // size.
    for (int lado : {16, 32, 64}) {
        QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(lado / 64.0, lado / 64.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2f, 0x6d, 0x9e));
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        p.setBrush(QColor(0xd9, 0xa4, 0x41));
        // The drawing is a gold base bar under two white uprights joined by a crossbar.
        p.drawRect(QRectF(12, 40, 40, 8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(16, 14, 9, 26));
        p.drawRect(QRectF(39, 14, 9, 26));
        p.drawRect(QRectF(25, 24, 14, 7));
        // The painter must finish before the image is converted into a pixmap.
        p.end();
        icono.addPixmap(QPixmap::fromImage(img));
    }
    return icono;
}
