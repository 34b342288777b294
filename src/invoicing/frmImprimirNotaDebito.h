#pragma once
// " Impresión de Notas de Débito": the debit notes of a date range that are
// not annulled, newest first; "Vista Previa" (or a double click) prints the
// chosen one again. One window for the run, a child of the main window.
#include "platform/controles/Ventana.h"
#include "tables/TablaNotaDebitoVenta.h"

#include <memory>

class AnilloReportes;
class ControlDatos;
class ListaEnlazada;
class QLabel;
class QPushButton;
class SelectorFecha;

class frmImprimirNotaDebito : public Ventana {
public:
    explicit frmImprimirNotaDebito(QWidget* parent = nullptr);
    ~frmImprimirNotaDebito() override;

    QLabel* Label1;          // "Listado de Notas de Débito"
    QLabel* lblLabels0;      // "Desde..."
    QLabel* lblLabels1;      // "Hasta..."
    SelectorFecha* FF;
    SelectorFecha* FFF;
    ListaEnlazada* DBList1 = nullptr;  // the notes (VistaEspecial)
    QPushButton* Command1;   // "Vista Previa"
    QPushButton* cmdCerrar;
    ControlDatos* Data1;     // the list; its current row is the chosen note

    // Rebuilds the list from the two dates.
    void MontoNotas();
    void DBList1_Click();
    void DBList1_DblClick();
    void Command1_Click();

    AnilloReportes& Anillo() { return *anillo_; }

protected:
    bool TeclaPrevia(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool Elijo();
    // The current note as the list shows it.
    TablaNotaDebitoVenta::FilaImpresion NotaListada() const;
    std::unique_ptr<AnilloReportes> anillo_;
    int imprimiendo_ = 0;  // prints running (a click during a wait starts one inside another)
};
