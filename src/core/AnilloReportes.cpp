/*
 * Runs reports through a ring of report controls made as children of a window, named Cr1 to Cr11
 * by a counter that wraps, so at most eleven names are in use and reusing a name first deletes the
 * control this ring made under it. NuevoControl takes the next control and sets its template path,
 * title and window settings. VistaPrevia, VistaPreviaConIndicador, Directa and Recibo then set the
 * selection formula and parameters, run the preview or print Action and show failures with MsgBox.
 * propios_ holds only this ring's controls, so Quito and the destructor leave another ring's
 * controls on the same window alone.
 */
#include "core/AnilloReportes.h"

#include "core/Sesion.h"
#include "tables/Comparacion.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Mensajes.h"

// For example, 3 gives "Cr3".
QString NombreControlReporte(std::int32_t numero) { return QStringLiteral("Cr") + QString::number(numero); }

// Only direct children are looked at, not deeper descendants; a null window gives an empty list.
QList<ControlReporte*> ControlesReporte(QObject* ventana) {
    QList<ControlReporte*> r;
    if (!ventana) return r;
    for (QObject* o : ventana->children())
        if (auto* c = dynamic_cast<ControlReporte*>(o)) r << c;
    return r;
}

AnilloReportes::AnilloReportes(QObject* ventana) : ventana_(ventana) {}

AnilloReportes::~AnilloReportes() { QuitoControlesReporte(); }

// One pass over propios_: entries whose control was already deleted elsewhere are erased, and each
// control with the given name is deleted and erased. The iterator moves on only when nothing was
// erased, because erase already returns the next one.
void AnilloReportes::Quito(const QString& nombre) {
    for (auto it = propios_.begin(); it != propios_.end();) {
        if (!*it) {
            it = propios_.erase(it);
        } else if ((*it)->objectName() == nombre) {
            delete it->data();
            it = propios_.erase(it);
        } else {
            ++it;
        }
    }
}

// Trace: the first call makes Cr1, the eleventh makes Cr11. The twelfth finds 11, resets the
// counter to 0 and sets VueltaCr, then counts up to 1 and deletes this ring's old Cr1 before
// making a new one. Before the wrap no name can repeat, so no removal is needed.
ControlReporte* AnilloReportes::CreoControlReporte() {
    if (ContadorCr == 11) {
        ContadorCr = 0;
        VueltaCr = true;
    }
    ++ContadorCr;
    const QString nombre = NombreControlReporte(ContadorCr);
    if (VueltaCr) Quito(nombre);
    // Parented to the window, so the window's destruction takes the control with it; a window
    // already gone leaves it without a parent.
    auto* c = new ControlReporte(ventana_.data());
    c->setObjectName(nombre);
    propios_.append(c);
    ultimo_ = c;
    return c;
}

void AnilloReportes::QuitoControlesReporte() {
    // Before the wrap only Cr1 to ContadorCr can exist; after it any of the eleven may, so every
    // name is tried.
    const std::int32_t hasta = VueltaCr ? 11 : ContadorCr;
    for (std::int32_t n = 1; n <= hasta; ++n) Quito(NombreControlReporte(n));
}

ControlReporte* AnilloReportes::NuevoControl(const AjustesCorrida& a) {
    ControlReporte* c = CreoControlReporte();
    // The template path is the program folder, a slash and the template's file name.
    c->ReportFileName = Sesion.RutaPrograma + QLatin1Char('/') + a.plantilla;
    c->WindowTitle = a.titulo;
    if (a.controlesVentana) c->WindowControls = *a.controlesVentana;
    if (a.maximizada) c->WindowState = 2;
    if (a.copias > 0) c->CopiesToPrinter = a.copias;
    return c;
}

// The staging step runs after the control exists and before the formula is set. If it throws, the
// run is abandoned and nullptr returned, but the control stays in the ring until its name comes
// round again or the ring is cleared.
ControlReporte* AnilloReportes::VistaPrevia(const AjustesCorrida& a, const std::function<void()>& preparo) {
    ControlReporte* c = NuevoControl(a);
    if (preparo) {
        try {
            preparo();
        } catch (const std::exception& e) {
            // The staged rows were rolled back: the run would show the rows
            // of an earlier document, so it does not start.
            MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + QString::fromUtf8(e.what()));
            return nullptr;
        }
    }
    Corro(c, a);
    return c;
}

// Formula and parameters are set just before the Action. A failure is shown with its description
// and the template path, and nothing is thrown.
void AnilloReportes::Corro(ControlReporte* c, const AjustesCorrida& a) {
    c->SelectionFormula = a.formula;
    c->ParametrosSeleccion = a.parametros;
    const ResultadoReporte r = c->Action(kAccionVistaPrevia);
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) +
               c->ReportFileName);
}

// The preview runs inside ImprimoConIndicador, between the flags being set and cleared. A
// record-changed refusal is rethrown to the window; any other exception is shown, and the control
// is still returned.
ControlReporte* AnilloReportes::VistaPreviaConIndicador(const AjustesCorrida& a, Indicador indicador, std::int64_t clave,
                                                        int esperaAntes, int esperaDespues,
                                                        const std::function<void(QSqlDatabase)>& compruebo) {
    ControlReporte* c = NuevoControl(a);
    try {
        ImprimoConIndicador(indicador, clave, esperaAntes, esperaDespues, [&] { Corro(c, a); }, false, compruebo);
    } catch (const Comparacion::RegistroModificado&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + QString::fromUtf8(e.what()));
    }
    return c;
}

// Up to four print tries. The first success ends the loop, and a no-printer result ends it at once
// with its own message. Other failures are told only after the fourth try. Both waits run whatever
// the outcome.
bool AnilloReportes::Directa(const AjustesCorrida& a, int esperaAntes, int esperaDespues) {
    ControlReporte* c = NuevoControl(a);
    c->SelectionFormula = a.formula;
    c->ParametrosSeleccion = a.parametros;
    Espero(esperaAntes);
    bool hecho = false;
    for (int intento = 1; intento <= 4; ++intento) {
        const ResultadoReporte r = c->Action(kAccionImprimir);
        if (r.Bien()) {
            hecho = true;
            break;
        }
        // Without a printer another try cannot print: said once, as it is.
        if (r.numero == FallaReporte::kSinImpresora) {
            MsgBox(TextoSinImpresora());
            break;
        }
        if (intento == 4)
            MsgBox(QStringLiteral("No se pudo imprimir el documento. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) +
                   c->ReportFileName);
    }
    Espero(esperaDespues);
    return hecho;
}

// Prints once with the user's name as a formula value. A template without that formula is printed
// once more with no formulas, and that second result decides both the message and the return.
bool AnilloReportes::Recibo(const AjustesCorrida& a, const QString& nombreUsuario, int esperaAntes) {
    ControlReporte* c = NuevoControl(a);
    c->SelectionFormula = a.formula;
    c->ParametrosSeleccion = a.parametros;
    c->Formulas = {{QStringLiteral("FormulaNombreUsuario"), nombreUsuario}};
    Espero(esperaAntes);
    ResultadoReporte r = c->Action(kAccionImprimir);
    if (r.numero == FallaReporte::kFormulaDesconocida) {
        c->Formulas.clear();
        r = c->Action(kAccionImprimir);
    }
    if (r.numero == FallaReporte::kSinImpresora)
        MsgBox(TextoSinImpresora());
    else if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo construir el reporte. Verifique la siguiente situación:") + QChar(13) + r.descripcion +
               QChar(13) + QStringLiteral("Plantilla: ") + c->ReportFileName);
    return r.Bien();
}
