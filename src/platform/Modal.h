#pragma once
// Every window the program shows modally goes through MostrarModal, so a
// test can stand in for the user: it gets the real dialog, fills or clicks
// it, and returns what exec() would have returned.
#include <QDialog>
#include <functional>

using ManejadorModal = std::function<int(QDialog&)>;

// Shows the dialog modally (exec()) unless a test replaced the handler.
int MostrarModal(QDialog& dialogo);
// Replaces the handler (an empty function restores exec()). Returns the old one.
ManejadorModal FijarManejadorModal(ManejadorModal manejador);
