// Every test program lays its windows out with the font the program ships
// and shows Qt's own widgets in the program's language: both are set as soon
// as the application object exists.
#include "platform/Idioma.h"
#include "platform/Letra.h"

#include <QCoreApplication>

namespace {
void LetraDePruebas() {
    FijarLetraPrograma();
    FijarIdiomaPrograma();
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LetraDePruebas)
