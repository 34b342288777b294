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
// Callers construct the window, set Funcion and the caption, and show it
// with MostrarModal; nothing is read back.
#include "core/AnilloReportes.h"
#include "platform/Imagenes.h"
#include "platform/Ventana.h"
#include "tables/TablaRecepciones.h"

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
    void MontoRecepciones();
    void PintoFila(int fila, qint64 color);
    void OcultoCasilla();
    // The texts of a row's 34 cells.
    QStringList Celdas(int fila) const;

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
    void PrimeraActivación() override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Busco(int fila, int columna);
    void ProductoMateria(int fila);
    void ProductoSacos(int fila);
    void AbroCasilla();
    void Reimpresión(int fila);
    void ImagenCelda(int fila, int col, int imagen);

    // The reception key of a data row, kept beside the grid (0 outside it).
    qint64 Clave(int fila) const { return fila >= 1 && fila <= leídas_.size() ? leídas_[fila - 1].código : 0; }
    // The reception of a data row as the list shows it, what its writes
    // compare with (nullptr outside the grid).
    TablaRecepciones::FilaRecepción* Leída(int fila) { return fila >= 1 && fila <= leídas_.size() ? &leídas_[fila - 1] : nullptr; }
    // The row of the list's copy as stored now, after a write of another window.
    void ReleoFila(int fila);
    // The grid row of a reception (0 when it is not listed).
    int FilaDe(qint64 recepción) const;

    bool primeraActivación_ = true;
    AnilloReportes anillo_;
    QVector<TablaRecepciones::FilaRecepción> leídas_;  // the receptions of rows 1, 2, ... as listed
};
