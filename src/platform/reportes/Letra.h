#pragma once
// The program's font. The windows were drawn in twips for Arial and MS Sans
// Serif 8; Liberation Sans has Arial's metrics, so the designs fit with it.
#include <QFont>

namespace letra {
inline constexpr const char* kFamilia = "Liberation Sans";
inline constexpr double kPuntos = 8.25;
}  // namespace letra

// The font the windows are laid out for (Liberation Sans 8.25 points).
QFont LetraPrograma();
// Maps "Arial" and "MS Sans Serif" to it, so that a window or a report
// asking for either gets the same metrics. FijarLetraPrograma (Pantalla.h)
// also makes it the windows' font.
void SustituyoLetrasPrograma();
