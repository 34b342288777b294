// Every test program lays its windows out with the font the program ships:
// the font is set as soon as the application object exists.
#include "platform/Letra.h"

#include <QCoreApplication>

namespace {
void LetraDePruebas() { FijarLetraPrograma(); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LetraDePruebas)
