#pragma once
// "Múltiples Items": a modal window that shows a grid prepared by its caller,
// optionally with a picture beside it.
#include "platform/controles/Ventana.h"

class Grilla;
class QFrame;
class QLabel;

class frmMostrarItems : public Ventana {
public:
    explicit frmMostrarItems(QWidget* parent = nullptr);

    bool Neutro = false;  // set by the reception register; not used here
    bool Listo = false;   // never set True
    QString Foto;         // picture file shown by MontoImagen

    Grilla* Grid1;
    QFrame* BaseImagen;
    QLabel* Picture1;

    // Two rows and eleven columns; only "Código", "Descripción", "Sacos" and
    // "Kilos" (columns 2 to 5) visible.
    void MontoGrid();
    // Shows the picture named by Foto over the right part of the grid. A file
    // that holds no readable picture leaves the panel hidden (returns false).
    bool MontoImagen();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ColocoImagen();
};
