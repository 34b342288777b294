// Every test program lays its windows and reports out with the font the
// program ships and shows Qt's own widgets in the program's language: both
// are set as soon as the application object exists. Built twice: for the
// window tests (with Qt Widgets) and for the tests of rules.
// There too, the wait of a statement with no notice to show (5 s in the
// program) is put out of the way: a test of something else must not fail
// because a busy machine kept another connection's lock longer; the tests
// of that wait set their own length.
#include "platform/numeros/Idioma.h"
#include "platform/reportes/Letra.h"
#include "platform/sqlite/EsperaGuardado.h"
#ifdef QT_WIDGETS_LIB
#include "platform/reportes/Pantalla.h"
#endif

#include <QGuiApplication>

namespace {
constexpr int kMilisegundosEsperaPruebas = 120000;

void LetraDePruebas() {
    FijarMilisegundosEsperaSinAviso(kMilisegundosEsperaPruebas);
#ifdef QT_WIDGETS_LIB
    FijarLetraPrograma();
#else
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) SustituyoLetrasPrograma();
#endif
    FijarIdiomaPrograma();
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LetraDePruebas)
