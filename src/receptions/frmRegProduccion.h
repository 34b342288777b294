#pragma once
// The production register "Registro de Producción": the production records
// of a range of dates, newest first; "+" records new production in sacks
// through the order item editor, and a click on a row's delete mark deletes
// the record together with its stock entry.
//
// The window keeps each row as it listed it beside the grid; the deletion
// goes through the binding of the row's cells (core/EnlaceRegistro.h): a
// refusal shows the record as stored now in its row and marks the cells
// that moved; a record deleted meanwhile is told and its row taken off.
//
// Callers construct the window, set Funcion (1) and the caption, and show it
// with MostrarModal; nothing is read back.
#include "core/AnilloReportes.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Ventana.h"
#include "receptions/EnlaceFilas.h"
#include "receptions/Produccion.h"

#include <QVector>
#include <cstdint>
#include <memory>

class Grilla;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectorFecha;

class frmRegProduccion : public Ventana {
public:
    explicit frmRegProduccion(QWidget* parent = nullptr);
    ~frmRegProduccion() override;

    std::int32_t Funcion = 1;  // in: 1, the only mode

    // ---- Controls.
    Grilla* Grid1;
    QLabel* Label1;        // "Desde"
    SelectorFecha* FF;
    QLabel* Label2;        // "Hasta"
    SelectorFecha* FFF;
    QPushButton* Command1; // "+"
    QLineEdit* Casilla;    // never shown in this window
    ListaImagenes ImageList1;  // 2: the delete mark

    void MontoEncabezado();
    void MontoProduccion();
    void OcultoCasilla();
    void PintoFila(int fila, qint64 color);

    // ---- Event handlers (public so that tests can run them).
    void Command1_Click();
    void Grid1_Click();

protected:
    void PrimeraActivacion() override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    AnilloReportes anillo_;
    // By grid row from 1: the production record as listed (código 0: none), what its deletion compares with.
    QVector<FilaProduccion> leidas_;
    std::unique_ptr<EnlaceFilas<FilaProduccion>> enlace_;
};
