#pragma once
// The preview window of a report run: one page at a time, zoomed to the
// page's width or whole, with a print button unless the run hides its
// controls. A page is laid out and painted only when it is shown, so the
// first page of a long run is on screen at once. It opens inside the
// screen's free area and closes with Escape; once closed, the window it was
// opened from is in front again with the focus (Modal.h).
#include "platform/reportes/MotorReportes.h"

#include <QWidget>
#include <memory>

class QPrinter;

// Prints a run on a printer as the print dialog left it: a printer set to
// write a PDF file goes through the program's own writer (EscriboPdf) with
// that file name, any other through Qt's printing.
ResultadoReporte ImprimoTrabajo(const TrabajoReporte& trabajo, QPrinter& impresora, AvanceReporte avance = {},
                                QWidget* dueno = nullptr);

// The engine's windows on screen (this preview, the default printer, the
// progress window), which InstaloPantalla (Pantalla.h) installs.
VentanasReporte& VentanasReportePantalla();

class VistaPreviaReporte : public QWidget {
public:
    VistaPreviaReporte(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, QWidget* dueno = nullptr);
    ~VistaPreviaReporte() override;

    int Paginas() const;
    // The page shown (1-based) and a move to another.
    int PaginaActual() const;
    void IrAPagina(int pagina);
    // How many pages were laid out and painted so far.
    int PaginasPintadas() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Ajusto();
    struct Datos;
    std::unique_ptr<Datos> d_;
};
