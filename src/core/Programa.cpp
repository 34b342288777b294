#include "core/Programa.h"

#include <QCoreApplication>

namespace {
bool g_terminado = false;

std::function<void()>& Terminador() {
    static std::function<void()> t;
    return t;
}
}  // namespace

void TerminarPrograma() {
    g_terminado = true;
    if (Terminador()) {
        std::function<void()> t = Terminador();
        t();
        return;
    }
    // Leaves the modal loops and the main loop; main() then destroys the
    // windows without closing them.
    QCoreApplication::exit(0);
}

bool ProgramaTerminado() { return g_terminado; }

void FijarTerminador(std::function<void()> terminador) {
    Terminador() = std::move(terminador);
    g_terminado = false;
}
