#pragma once
// The mark of a box whose stored value another station changed while the
// window had it open: after a refused save the clerk sees which boxes moved
// (those refreshed and those where the clerk's typing now differs from what
// is stored), each with the value as stored now in its tooltip. One look for
// every window: the box's background turns amber.
#include <QColor>
#include <QString>

class QWidget;

// Marks the box; `guardado` is the stored value as the box would show it.
void MarcoCambioAjeno(QWidget* caja, const QString& guardado);
// Takes the mark away (a new read, a save that went through).
void QuitoMarcaCambio(QWidget* caja);
// Whether the box carries the mark.
bool MarcadaCambioAjeno(const QWidget* caja);

// The tooltip of a marked box.
QString TextoMarcaCambio(const QString& guardado);
// The background of a marked box (or grid cell).
QColor ColorMarcaCambio();
