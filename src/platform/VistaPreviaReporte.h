#pragma once
// The preview window of a report run: one page at a time, zoomed to the
// page's width or whole, with a print button unless the run hides its
// controls. A page is laid out and painted only when it is shown, so the
// first page of a long run is on screen at once. It opens inside the
// screen's free area and closes with Escape.
#include <QWidget>
#include <memory>

struct TrabajoReporte;

class VistaPreviaReporte : public QWidget {
public:
    VistaPreviaReporte(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, QWidget* dueño = nullptr);
    ~VistaPreviaReporte() override;

    int Páginas() const;
    // The page shown (1-based) and a move to another.
    int PáginaActual() const;
    void IrAPágina(int página);
    // How many pages were laid out and painted so far.
    int PáginasPintadas() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Ajusto();
    struct Datos;
    std::unique_ptr<Datos> d_;
};
