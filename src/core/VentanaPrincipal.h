#pragma once
// The main window of the program.
#include <QWidget>
#include <memory>

std::unique_ptr<QWidget> CrearVentanaPrincipal();
