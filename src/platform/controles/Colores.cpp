#include "platform/controles/Colores.h"

#include <QApplication>
#include <QPalette>

QColor ColorBGR(qint64 número) {
    if (número >= 0 && número <= 0xFFFFFF)
        return QColor(int(número & 0xFF), int((número >> 8) & 0xFF), int((número >> 16) & 0xFF));
    if (número >= 0x80000000LL && número <= 0x80000018LL) {
        const QPalette p = QApplication::palette();
        switch (número) {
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

qint64 NúmeroBGR(const QColor& color) {
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}
