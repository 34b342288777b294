#pragma once
// The registry through which an earlier subsystem opens the windows and
// operations of a later one: each subsystem registers them by name at
// start-up (main.cpp calls the registration functions), and the caller
// runs them by name.
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

// An operation receives the window that calls it and its arguments, and
// may return a result.
using Operación = std::function<QVariant(QWidget* llamador, const QVariantList& argumentos)>;

void RegistrarOperación(const QString& nombre, Operación operación);
bool ExisteOperación(const QString& nombre);
// Runs the operation; an unregistered name does nothing and returns an invalid QVariant.
QVariant LlamarOperación(const QString& nombre, QWidget* llamador = nullptr, const QVariantList& argumentos = {});
// Removes every registration (tests).
void LimpiarRegistro();
