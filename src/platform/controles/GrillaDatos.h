#pragma once
// The data-bound grid of the grid viewer; the query it shows is a
// ModeloConsulta.
#include "platform/sqlite/ModeloConsulta.h"

#include <QTableView>

// The start of a stored text that a cell paints, or a tooltip shows: laying
// out a text costs its whole length even where the cell shows a few dozen
// characters, and a stored value may weigh megabytes. A text within the
// bound is returned as it is; a longer one is cut there (never inside a
// character) and ends in "…". The whole value stays in the model, where
// the clerk opens the cell to edit it; a value longer than the cell's box
// holds whole (32767 characters) opens there read-only, by its start, and
// is never written back.
inline constexpr int kCaracteresCelda = 1000;
inline constexpr int kCaracteresAyudaCelda = 4000;
QString InicioTextoCelda(const QString& texto, int caracteres = kCaracteresCelda);

// The data-bound grid: writes a row's typed changes when the user leaves the
// row, offers a new row after the last one, and asks before deleting.
class GrillaDatos : public QTableView {
    Q_OBJECT
public:
    explicit GrillaDatos(QWidget* parent = nullptr);
    ModeloConsulta* Modelo() const { return modelo_; }
    void SetAllowAddNew(bool permitir);
    void SetAllowDelete(bool permitir);
    void SetAllowUpdate(bool permitir);
    // Writes the pending row; a failure raises Error and drops it, except a
    // refusal because another station changed the row: the row stays
    // pending (ModeloConsulta::ConfirmarFila) and becomes current again.
    // A row kept so is written only when the clerk confirms it again:
    // leaving it, closing the window or Esc asks (kConfirmoRetenida,
    // default "No", which drops what was typed and shows the row as stored).
    bool ConfirmarCambios();
    // Whether the pending row is one kept after a refusal.
    bool FilaRetenida() const;
    static const QString kConfirmoRetenida;
    // Deletes the current row (after BeforeDelete lets it).
    void EliminarFilaActual();
    // Modifier keys held at the last mouse release over the grid.
    Qt::KeyboardModifiers ModificadoresUltimoClic() const { return modificadores_; }
    void OlvidarModificadores() { modificadores_ = Qt::NoModifier; }

signals:
    // Before a row is deleted; set *cancel to true to keep it.
    void BeforeDelete(bool* cancel);
    void Error(int number, const QString& description);
    void HeaderClick(int column);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ModeloConsulta* modelo_;
    // The row kept after a refusal; -1 when none.
    int retenida_ = -1;
    Qt::KeyboardModifiers modificadores_ = Qt::NoModifier;
};
