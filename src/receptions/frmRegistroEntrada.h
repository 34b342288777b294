#pragma once
// The reception register "Registro de Entradas": the receptions of a period
// for one mode (Funcion 1 raw material, 2 finished product in bulk, 3 finished
// product in sacks, 4 annulment), newest first, one row per reception. "+"
// creates a reception; a click on a cell picks or types its data, weighs it
// in or out, reprints its ticket or deletes the newest unfinished one; in
// mode 4 a click annuls the reception of the row. The list is read at the
// first activation and on Enter in a date picker; every operation rewrites
// only its own row.
//
// The window keeps each row as it listed it (FilaRegistro) beside the grid;
// every write on a row goes through the binding of the row's cells
// (core/EnlaceRegistro.h): a refusal shows the reception as stored now in
// the row, marks the cells that moved and keeps what the clerk typed in the
// in-cell editor; a reception deleted meanwhile is told and its row taken
// off.
//
// Callers construct the window, set Funcion and the caption, and show it
// with MostrarModal; nothing is read back.
#include "core/AnilloReportes.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Ventana.h"
#include "receptions/EnlaceFilas.h"
#include "receptions/Recepciones.h"

#include <functional>
#include <memory>

#include <QStringList>
#include <QVector>
#include <cstdint>

class Grilla;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectorFecha;

class frmRegistroEntrada : public Ventana {
public:
    explicit frmRegistroEntrada(QWidget* parent = nullptr);
    ~frmRegistroEntrada() override;

    std::int32_t Funcion = 1;  // in: 1 to 4

    // ---- Controls.
    Grilla* Grid1;
    QLabel* Label1;        // "Desde"
    SelectorFecha* FF;     // period start
    QLabel* Label2;        // "Hasta"
    SelectorFecha* FFF;    // period end
    QPushButton* Command1; // "+"
    QLineEdit* Casilla;    // the in-cell editor
    ListaImagenes ImageList1;  // 1 reprint, 2 delete, 3 blank

    // Row colours while an operation runs on a row.
    static constexpr qint64 kColorPesando = 16772293;   // light blue
    static constexpr qint64 kColorEliminando = 12640511; // light orange
    static constexpr qint64 kColorBlanco = 16777215;

    // ---- Routines of the window.
    void MontoEncabezado();
    void MontoAnchos();
    void AjustoAnchos();
    void AcomodoControles();
    void FijoLetra(int ancho);
    void MontoRecepciones();
    void PintoFila(int fila, qint64 color);
    void OcultoCasilla();

    // ---- Event handlers (public so that tests can run them).
    void Command1_Click();
    void Grid1_Click();
    // The in-cell editor's key (13 Enter, 27 Esc, 8 Backspace or a
    // character's code); sets it to 0 when the key is used up (Enter, Esc).
    // Every other key reaches the editor as typed.
    void Casilla_KeyPress(int& KeyAscii);

    // ---- Operations on a row.
    void PesoEntrada(int fila);
    void PesoSalida(int fila);
    void PesoSalidaSacos(int fila);
    void ImprimoTicket(std::int32_t Ticket);
    void EliminoRecepcion(int fila);
    void AnuloRecepcion(int fila);

    AnilloReportes& Anillo() { return anillo_; }

protected:
    void PrimeraActivacion() override;
    void resizeEvent(QResizeEvent* e) override;
    // Esc closes the register as the title bar's close button does (Esc in
    // the in-cell editor closes only the editor, dropping what was typed).
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Busco(int fila, int columna);
    void ProductoMateria(int fila);
    void ProductoSacos(int fila);
    void AbroCasilla();
    void Reimpresion(int fila);
    void ImagenCelda(int fila, int col, int imagen);

    // The reception key of a data row, kept beside the grid (0 outside it).
    qint64 Clave(int fila) const { return fila >= 1 && fila <= leidas_.size() ? leidas_[fila - 1].codigo : 0; }
    // The row as the list holds it (nullptr outside the grid).
    const FilaRegistro* Listada(int fila) const { return fila >= 1 && fila <= leidas_.size() ? &leidas_[fila - 1] : nullptr; }
    // The row's copy as stored now, after a write of another window.
    void ReleoFila(int fila);
    // The grid row of a reception (0 when it is not listed).
    int FilaDe(qint64 recepcion) const { return enlace_->FilaDe(recepcion); }
    // Runs a write of the row with the row as the window holds it (the
    // write updates it to the row as written). Refused: the binding told it
    // and the row shows the reception as stored now. Deleted meanwhile: told,
    // the row taken off. Another failure: told with `falla`.
    enum class Escritura { Hecha, Rechazada, Eliminada, Fallida };
    Escritura Escribo(int fila, const std::function<void(TablaRecepciones::FilaRecepcion&)>& escritura,
                      const std::function<QString(const QString&)>& falla);
    // A cell of a data row after a write, and the listed row with it.
    void FijoCelda(int fila, int columna, const QString& texto);
    // After a write: the binding takes the listed row as the row shows it now.
    void TomoFila(int fila);
    // The reception's row as stored now, read as the list reads it, after
    // another window's save or refusal (taken off when the reception is gone).
    void RefrescoFila(qint64 recepcion);
    // The reception's row taken off the grid; the newest incomplete one
    // then carries the delete picture.
    void QuitoFila(qint64 recepcion);

    bool primeraActivacion_ = true;
    AnilloReportes anillo_;
    QVector<FilaRegistro> leidas_;  // the receptions of rows 1, 2, ... as listed
    std::unique_ptr<EnlaceFilas<FilaRegistro>> enlace_;  // the binding of the row worked on
};
