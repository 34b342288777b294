#pragma once
// The preview window of a report run: its pages, page by page or zoomed,
// with a print button unless the run hides its controls.
#include <QWidget>
#include <memory>

struct TrabajoReporte;

class VistaPreviaReporte : public QWidget {
public:
    VistaPreviaReporte(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, QWidget* dueño = nullptr);
    ~VistaPreviaReporte() override;

    int Páginas() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};
