#pragma once
// Colours as the windows give them: numbers blue × 65536 + green × 256 + red
// (the form "&H00BBGGRR&"), and the system colours &H80000000 + index.
#include <QColor>
#include <QtGlobal>

// The colour of a number. A system colour takes the application palette's
// colour of the same role; a number outside both ranges gives black.
QColor ColorBGR(qint64 numero);
// The number of a colour (system colours are not given back).
qint64 NumeroBGR(const QColor& color);

// A few system colours by their numbers.
constexpr qint64 vbWindowBackground = 0x80000005LL;
constexpr qint64 vbWindowText = 0x80000008LL;
constexpr qint64 vbButtonFace = 0x8000000FLL;
constexpr qint64 vbButtonText = 0x80000012LL;
constexpr qint64 vbHighlight = 0x8000000DLL;
constexpr qint64 vbHighlightText = 0x8000000ELL;
constexpr qint64 vbWhite = 0xFFFFFF;
constexpr qint64 vbBlack = 0;
