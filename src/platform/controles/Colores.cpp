/*
 * Converts between QColor and colour numbers stored as blue × 65536 + green × 256 + red, and maps
 * a band of system colour numbers to roles of the application palette as it stands at each call.
 */
#include "platform/controles/Colores.h"

#include <QApplication>
#include <QPalette>

QColor ColorBGR(qint64 numero) {
    // Example: 0x336699 gives red 0x99, green 0x66, blue 0x33.
    if (numero >= 0 && numero <= 0xFFFFFF)
        return QColor(int(numero & 0xFF), int((numero >> 8) & 0xFF), int((numero >> 16) & 0xFF));
    // A number in this band that no case names takes the palette's window colour.
    if (numero >= 0x80000000LL && numero <= 0x80000018LL) {
        const QPalette p = QApplication::palette();
        switch (numero) {
        case vbWindowBackground: return p.color(QPalette::Base);
        case vbWindowText: return p.color(QPalette::Text);
        case vbButtonFace: return p.color(QPalette::Button);
        case vbButtonText: return p.color(QPalette::ButtonText);
        case vbHighlight: return p.color(QPalette::Highlight);
        case vbHighlightText: return p.color(QPalette::HighlightedText);
        case 0x80000010LL: return p.color(QPalette::Dark);       // button shadow
        case 0x80000011LL: return p.color(QPalette::Disabled, QPalette::Text);
        case 0x80000014LL: return p.color(QPalette::Light);      // 3D highlight
        case 0x80000018LL: return p.color(QPalette::ToolTipBase);
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(Qt::black);
}

qint64 NumeroBGR(const QColor& color) {
    // Alpha is dropped; QColor(0x99, 0x66, 0x33) gives back 0x336699.
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}
