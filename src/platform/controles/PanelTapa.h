#pragma once
// The cover panel laid over a list while it is being filled: "Espere...",
// a progress bar and a picture. Hidden until a window shows it.
#include <QFrame>

class QLabel;
class QProgressBar;

class PanelTapa : public QFrame {
public:
    explicit PanelTapa(QWidget* parent = nullptr);

    // Takes the place of the given widget (a sibling) and comes to the front.
    void Cubrir(const QWidget* objetivo);
    // Shows the panel over the widget, with the bar at 0.
    void Mostrar(const QWidget* objetivo);

    QLabel* Label3;      // "Espere..."
    QProgressBar* Barra;
    QLabel* Imagen;
};
