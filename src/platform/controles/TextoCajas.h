#pragma once
// Texts typed or pasted into the boxes of a window are kept free of control
// characters: a tab, a NUL or a line break pasted into a name would be stored
// and later shift or cut what reads it back (grid rows, prints, exports).
#include <QString>

class QWidget;

namespace TextoCajas {

// `texto` without control characters: a tab, and a line break ("\r\n",
// "\r", "\n") where the box is one line, becomes one blank; NUL, DEL and the
// other control characters go. A multi-line box keeps its line breaks, as "\n".
QString SinControles(const QString& texto, bool variasLineas = false);

// Keeps every text box under `raíz` (one-line and multi-line, grid-cell
// editors too) free of them as the user types or pastes. Boxes that already
// have it are skipped, so it can run again when new boxes appear.
void LimpioCajas(QWidget* raiz);

}  // namespace TextoCajas
