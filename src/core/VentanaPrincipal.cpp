#include "core/VentanaPrincipal.h"

#include <QMainWindow>

std::unique_ptr<QWidget> CrearVentanaPrincipal() {
    auto w = std::make_unique<QMainWindow>();
    w->setObjectName(QStringLiteral("frmMain"));
    w->setWindowTitle(QStringLiteral("Halvenda   V.1.0.6  -  Tarvelline"));
    return w;
}
