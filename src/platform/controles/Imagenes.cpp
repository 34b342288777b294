/*
 * Draws every picture of the program in code, on a 16-unit square that is scaled to the size asked
 * for, and keeps each result in a cache keyed by figure and size. Dibujo builds the key, sets the
 * painter's scale and hands over to Pintar, whose switch calls small shape helpers. Icono,
 * BotonImagen and ListaImagenes all take their pixmaps from Dibujo. The cache is one hash shared
 * by the whole process and is cleared by an application post routine. Asking again for the same
 * figure and size returns the pixmap already drawn, with the same cacheKey, which is what
 * ListaImagenes::Indice compares.
 */
#include "platform/controles/Imagenes.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPushButton>

namespace {

// Shades shared between figures: changing one here recolours every figure below that paints with
// it.
const QColor kRojo(200, 30, 30);
const QColor kVerde(30, 150, 50);
const QColor kAzul(40, 90, 200);
const QColor kNaranja(230, 130, 20);
const QColor kGris(140, 140, 140);
const QColor kAmarillo(245, 200, 40);

// A triangle pointing right, with no outline, placed in the middle of the 16-unit square.
void Triangulo(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)}));
}

// The arrow is defined pointing up, with its tip at (8,2). When arriba is false each y becomes 16
// - y, so the tip moves to (8,14) and the foot of the shaft moves from y 14 to y 2. The outline is
// the fill colour, darkened.
void Flecha(QPainter& p, const QColor& c, bool arriba) {
    QPolygonF f({QPointF(8, 2), QPointF(14, 8), QPointF(10.5, 8), QPointF(10.5, 14), QPointF(5.5, 14),
                 QPointF(5.5, 8), QPointF(2, 8)});
    if (!arriba) {
        for (QPointF& q : f) q.setY(16 - q.y());
    }
    p.setPen(QPen(c.darker(140), 0.8));
    p.setBrush(c);
    p.drawPolygon(f);
}

// A yellow disc with an exclamation mark in the top-right corner (x 9.5 to 15.5, y 0.5 to 6.5). It
// sets its own pen and brush and is meant to be painted after another figure, so that it lies on
// top.
void MarcaAviso(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAmarillo);
    p.drawEllipse(QRectF(9.5, 0.5, 6, 6));
    p.setPen(QPen(Qt::black, 1.2));
    p.drawLine(QPointF(12.5, 1.8), QPointF(12.5, 4.2));
    p.drawPoint(QPointF(12.5, 5.4));
}

// A sheet whose top-right corner is cut from (10,1.5) to (12.5,4), with text lines on it. When
// local is true, a red triangle is added over the bottom-right corner.
void Documento(QPainter& p, bool local) {
    p.setPen(QPen(QColor(80, 80, 80), 0.8));
    p.setBrush(Qt::white);
    QPolygonF hoja({QPointF(3.5, 1.5), QPointF(10, 1.5), QPointF(12.5, 4), QPointF(12.5, 14.5), QPointF(3.5, 14.5)});
    p.drawPolygon(hoja);
    p.setPen(QPen(QColor(120, 120, 160), 0.8));
    // y takes the values 6, 8, 10 and 12, so the sheet shows four text lines.
    for (double y = 6; y <= 12; y += 2) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    if (local) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRojo);
        p.drawPolygon(QPolygonF({QPointF(8.5, 14.5), QPointF(12.5, 10.5), QPointF(12.5, 14.5)}));
    }
}

// One drawing serves all three check boxes. CasillaGris gets a grey frame and fill, and the other
// two get a dark frame on white. Only CasillaVacia leaves out the tick, so CasillaGris still shows
// a tick, in grey.
void Casilla(QPainter& p, Figura f) {
    const bool gris = f == Figura::CasillaGris;
    p.setPen(QPen(gris ? kGris : QColor(40, 40, 40), 1));
    p.setBrush(gris ? QColor(220, 220, 220) : Qt::white);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    if (f != Figura::CasillaVacia) {
        p.setPen(QPen(gris ? kGris : kVerde.darker(120), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    }
}

// A trapezoid that is wider at the bottom (x 4 to 12 at the top, x 2 to 14 at the bottom), with a
// ring on top. The brush is cleared before the ellipse so that the ring stays hollow.
void Pesa(QPainter& p, const QColor& c) {
    p.setPen(QPen(c.darker(150), 0.8));
    p.setBrush(c);
    QPainterPath cuerpo;
    cuerpo.moveTo(4, 6);
    cuerpo.lineTo(12, 6);
    cuerpo.lineTo(14, 14);
    cuerpo.lineTo(2, 14);
    cuerpo.closeSubpath();
    p.drawPath(cuerpo);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(6, 2, 4, 4));
}

// A table: a frame with a blue heading row and grid lines.
void Tabla(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(60, 60, 90), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kAzul);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
    p.setPen(QPen(QColor(150, 150, 170), 0.6));
    // Row lines start 5.5 units below the top and repeat every 2.5 units while they stay above the
    // bottom. For TablaLista (top 2.5, bottom 13.5) they fall at y 8, 10.5 and 13, which gives
    // three lines. The column divider at one third of the width starts below the 3-unit heading
    // bar.
    for (double y = r.top() + 5.5; y < r.bottom(); y += 2.5) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.drawLine(QPointF(r.left() + r.width() / 3, r.top() + 3), QPointF(r.left() + r.width() / 3, r.bottom()));
}

// A window frame with a blue title bar.
void Marco(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(60, 60, 90), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kAzul);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 2.5));
}

// Paints in a fixed 16 by 16 space, since Dibujo has already scaled the painter. Each case sets
// the pen and brush it needs, because whatever a previous helper left set stays on the painter.
void Pintar(QPainter& p, Figura f) {
    switch (f) {
    case Figura::Blanco:
        // Opaque white, unlike the transparent background every other figure is drawn on.
        p.fillRect(QRectF(0, 0, 16, 16), Qt::white);
        break;
    case Figura::Quitar:
        p.setPen(Qt::NoPen);
        p.setBrush(kRojo);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        // A white bar 8 units wide, from y 7 to y 9, centred across the red disc.
        p.drawRect(QRectF(4, 7, 8, 2));
        break;
    case Figura::MarcaFila: Triangulo(p, kGris); break;
    case Figura::MarcaUltimo: Triangulo(p, kVerde); break;
    case Figura::Impresora:
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10, 7, 4.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawEllipse(QRectF(12, 7.5, 1.5, 1.5));
        break;
    case Figura::CruzRoja:
        // Round caps on a pen 3 wide stretch each stroke 1.5 units past its end points, so the
        // cross spans about 2 to 14.
        p.setPen(QPen(kRojo, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Figura::CasillaMarcada:
    case Figura::CasillaVacia:
    case Figura::CasillaGris: Casilla(p, f); break;
    case Figura::Nota:
        p.setPen(QPen(QColor(150, 120, 30), 0.8));
        p.setBrush(QColor(255, 240, 150));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(QPen(QColor(120, 100, 40), 0.8));
        // y takes the values 5.5, 7.5, 9.5 and 11.5: four ruled lines on the card.
        for (double y = 5.5; y <= 11.5; y += 2) p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
        break;
    case Figura::FlechaRoja:
        p.setPen(Qt::NoPen);
        p.setBrush(kRojo);
        p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(8, 6), QPointF(8, 2.5), QPointF(14, 8), QPointF(8, 13.5),
                                 QPointF(8, 10), QPointF(2, 10)}));
        break;
    case Figura::Documento: Documento(p, false); break;
    case Figura::DocumentoLocal: Documento(p, true); break;
    case Figura::Encontrado:
        p.setPen(QPen(kVerde, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case Figura::FlechaArriba: Flecha(p, kVerde, true); break;
    case Figura::FlechaAbajo: Flecha(p, kAzul, false); break;
    // The arrow is drawn first and the warning mark after it, so the mark covers the arrow's
    // top-right corner.
    case Figura::FlechaArribaAviso:
        Flecha(p, kVerde, true);
        MarcaAviso(p);
        break;
    case Figura::FlechaAbajoAviso:
        Flecha(p, kAzul, false);
        MarcaAviso(p);
        break;
    case Figura::Advertencia:
        p.setPen(QPen(QColor(150, 110, 0), 0.8));
        p.setBrush(kAmarillo);
        p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(15, 14.5), QPointF(1, 14.5)}));
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 6), QPointF(8, 10));
        p.drawPoint(QPointF(8, 12.5));
        break;
    // The two weights differ only in the fill colour passed to Pesa.
    case Figura::PesaSalida: Pesa(p, kNaranja); break;
    case Figura::PesaEntrada: Pesa(p, kAzul); break;
    case Figura::Aceptar:
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawPolygon(QPolygonF({QPointF(1.5, 6), QPointF(8, 6), QPointF(8, 2), QPointF(14.5, 8), QPointF(8, 14),
                                 QPointF(8, 10), QPointF(1.5, 10)}));
        break;
    case Figura::Salir:
        p.setPen(QPen(QColor(110, 70, 30), 0.8));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(7.5, 1.5, 7, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(kRojo);
        p.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(5, 4), QPointF(5, 6.5), QPointF(10, 6.5), QPointF(10, 9.5),
                                 QPointF(5, 9.5), QPointF(5, 12)}));
        break;
    // Two bars for the top and the bottom, then the glass between them, then a small triangle of
    // sand in the lower bulb.
    case Figura::Espera:
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.drawLine(QPointF(3, 1.5), QPointF(13, 1.5));
        p.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
        p.setBrush(QColor(250, 230, 170));
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(12, 2), QPointF(8.6, 8), QPointF(12, 14), QPointF(4, 14),
                                 QPointF(7.4, 8)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 150, 50));
        p.drawPolygon(QPolygonF({QPointF(5.5, 13.5), QPointF(10.5, 13.5), QPointF(8, 10)}));
        break;
    case Figura::Lupa:
        p.setPen(QPen(QColor(60, 60, 60), 1.6));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    case Figura::Agregar:
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawRect(QRectF(6.5, 2, 3, 12));
        p.drawRect(QRectF(2, 6.5, 12, 3));
        break;
    // Marco draws the frame. The loop then adds three fields, at y 6, 9 and 12, each made of a
    // short label line and an input box.
    case Figura::Formulario:
        Marco(p, QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(90, 90, 90), 0.8));
        for (double y = 6; y <= 12; y += 3) {
            p.drawLine(QPointF(3.5, y), QPointF(6, y));
            p.drawRect(QRectF(7, y - 1.2, 6, 2.4));
        }
        break;
    case Figura::Disquete:
        p.setPen(QPen(QColor(30, 30, 60), 0.8));
        p.setBrush(QColor(50, 70, 140));
        p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5),
                                 QPointF(1.5, 14.5)}));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4, 1.5, 7, 4.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 8.5, 9, 6));
        break;
    case Figura::Rejilla:
        p.setPen(QPen(QColor(60, 60, 90), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(200, 200, 215));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.drawRect(QRectF(1.5, 2.5, 3, 11));
        // Vertical lines fall at x 4.5, 7.8 and 11.1 (14.4 fails the test), and horizontal lines
        // at y 5.5, 8.2 and 10.9 (13.6 fails). They are drawn after the shaded heading band and
        // left column, so they cross over them.
        for (double x = 4.5; x < 14; x += 3.3) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
        for (double y = 5.5; y < 13; y += 2.7) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
        break;
    case Figura::TablaLista: Tabla(p, QRectF(1.5, 2.5, 13, 11)); break;
    // A smaller table moved up and to the left, with a plus centred near (12.2, 12) whose bars
    // reach the right and bottom edges of the square.
    case Figura::TablaMas:
        Tabla(p, QRectF(0.5, 1.5, 11, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawRect(QRectF(11, 8, 2.4, 8));
        p.drawRect(QRectF(8.2, 10.8, 8, 2.4));
        break;
    case Figura::Servidor:
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(QRectF(4.5, 4.5, 7, 11));
        p.setPen(QPen(QColor(90, 90, 90), 0.8));
        for (double y = 7; y <= 13; y += 2) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
        p.setPen(QPen(QColor(200, 120, 0), 0.6));
        p.setBrush(kAmarillo);
        // A twelve-point star that alternates outer and inner vertices around (13, 3.8).
        p.drawPolygon(QPolygonF({QPointF(13, 0.5), QPointF(13.8, 2.6), QPointF(15.8, 2.2), QPointF(14.4, 3.8),
                                 QPointF(15.8, 5.4), QPointF(13.8, 5), QPointF(13, 7), QPointF(12.2, 5),
                                 QPointF(10.2, 5.4), QPointF(11.6, 3.8), QPointF(10.2, 2.2), QPointF(12.2, 2.6)}));
        break;
    case Figura::Ventanas:
        Marco(p, QRectF(4.5, 1.5, 10, 8));
        Marco(p, QRectF(1.5, 6.5, 10, 8));
        break;
    // The braces are needed because this case declares a local QFont.
    case Figura::VentanaSQL: {
        Marco(p, QRectF(0.5, 1.5, 15, 13));
        QFont letra(QStringLiteral("Sans"));
        // The font size is given in the 16-unit space, so the painter's scale makes the letters
        // grow with lado.
        letra.setPixelSize(6);
        letra.setBold(true);
        p.setFont(letra);
        p.setPen(kRojo);
        p.drawText(QRectF(0.5, 4, 15, 10), Qt::AlignCenter, QStringLiteral("SQL"));
        break;
    }
    }
}

// The hash is built the first time it is used. The static flag makes sure the clearing routine is
// registered once only, on that first call, and the routine empties the hash when the application
// shuts down.
QHash<quint64, QPixmap>& Cache() {
    static QHash<quint64, QPixmap> cache;
    static bool limpieza = false;
    if (!limpieza) {
        // The pixmaps go before the application does.
        qAddPostRoutine([] { Cache().clear(); });
        limpieza = true;
    }
    return cache;
}

}  // namespace

// Returns the cached pixmap if there is one. Otherwise it draws the pixmap, stores it and returns
// it.
QPixmap Dibujo(Figura figura, int lado) {
    QHash<quint64, QPixmap>& cache = Cache();
    // A size of zero or less falls back to 16, so Dibujo(f, 0) and Dibujo(f, 16) share the same
    // cache entry.
    if (lado < 1) lado = 16;
    // The figure number goes in the high 32 bits and the size in the low 32 bits. For example,
    // Impresora (4) at 24 gives (4 << 32) | 24 = 17179869208, and two different sizes never share
    // a key.
    const quint64 clave = (quint64(static_cast<int>(figura)) << 32) | quint32(lado);
    auto it = cache.constFind(clave);
    if (it != cache.constEnd()) return *it;
    QPixmap px(lado, lado);
    // Starts transparent, so whatever the figure leaves unpainted lets the background show
    // through.
    px.fill(Qt::transparent);
    {
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        // At a size of 24 the factor is 1.5, so the 16-unit point (8,2) lands on pixel (12,3).
        p.scale(lado / 16.0, lado / 16.0);
        Pintar(p, figura);
    }
    // The stored copy and the returned copy share their data, so later calls return the same
    // cacheKey.
    cache.insert(clave, px);
    return px;
}

// Three sizes let the icon pick the nearest pixmap for the size it is shown at. Each of the three
// comes from the cache.
QIcon Icono(Figura figura) {
    QIcon icono;
    for (int lado : {16, 24, 32}) icono.addPixmap(Dibujo(figura, lado));
    return icono;
}

namespace {

// The action a picture stands for on a button, when the picture alone says it.
QString AccionDeFigura(Figura figura) {
    // Any figure not listed gives an empty string, and BotonImagen then sets neither a tooltip nor
    // an accessible name.
    switch (figura) {
    case Figura::Aceptar: return QStringLiteral("Aceptar");
    case Figura::Salir: return QStringLiteral("Salir");
    case Figura::Disquete: return QStringLiteral("Guardar");
    case Figura::Formulario: return QStringLiteral("Editar");
    case Figura::Impresora: return QStringLiteral("Imprimir");
    case Figura::Lupa: return QStringLiteral("Buscar");
    case Figura::Agregar: return QStringLiteral("Agregar");
    default: return QString();
    }
}

}  // namespace

// The button is created with padre as its Qt parent, which owns it. The text passed in ayuda takes
// precedence over the action derived from the figure.
QPushButton* BotonImagen(QWidget* padre, const QString& nombre, Figura figura, const QString& ayuda) {
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setIcon(Icono(figura));
    b->setIconSize(QSize(32, 32));
    // Keeps the button from becoming the dialog's default button when it receives focus, so Enter
    // does not press it just because it has focus.
    b->setAutoDefault(false);
    const QString accion = ayuda.isEmpty() ? AccionDeFigura(figura) : ayuda;
    if (!accion.isEmpty()) {
        b->setToolTip(accion);
        b->setAccessibleName(accion);
    }
    return b;
}

// Adds the figures in the order given, so the first one is number 1.
ListaImagenes::ListaImagenes(std::initializer_list<Figura> figuras, int lado) {
    for (Figura f : figuras) Agregar(f, lado);
}

// The size after the push is the 1-based number of the new picture: the first picture added
// returns 1.
int ListaImagenes::Agregar(const QPixmap& imagen) {
    imagenes_.push_back(imagen);
    return imagenes_.size();
}

// The pixmap comes from the cache, so the same figure and size share one cacheKey across every
// list.
int ListaImagenes::Agregar(Figura figura, int lado) { return Agregar(Dibujo(figura, lado)); }

// Returns a reference into the vector; a later Agregar can reallocate the vector and invalidate
// it. Any n outside 1..Count(), including 0 and negatives, gets a shared empty pixmap.
const QPixmap& ListaImagenes::ListImages(int n) const {
    static const QPixmap ninguna;
    if (n < 1 || n > imagenes_.size()) return ninguna;
    return imagenes_[n - 1];
}

// A null pixmap returns 0 at once. Otherwise the search is linear by cacheKey, and a picture added
// twice gives its lowest number.
int ListaImagenes::Indice(const QPixmap& imagen) const {
    if (imagen.isNull()) return 0;
    for (int i = 0; i < imagenes_.size(); ++i)
        if (imagenes_[i].cacheKey() == imagen.cacheKey()) return i + 1;
    return 0;
}
