// Every test program lays its windows and reports out with the font the
// program ships and shows Qt's own widgets in the program's language: both
// are set as soon as the application object exists. Built twice: for the
// window tests (with Qt Widgets) and for the tests of rules.
#include "platform/numeros/Idioma.h"
#include "platform/reportes/Letra.h"
#ifdef QT_WIDGETS_LIB
#include "platform/reportes/Pantalla.h"
#endif

#include <QGuiApplication>

namespace {
void LetraDePruebas() {
#ifdef QT_WIDGETS_LIB
    FijarLetraPrograma();
#else
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) SustituyoLetrasPrograma();
#endif
    FijarIdiomaPrograma();
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LetraDePruebas)
