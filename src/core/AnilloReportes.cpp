#include "core/AnilloReportes.h"

#include "core/Sesion.h"
#include "tables/Comparacion.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Mensajes.h"

QString NombreControlReporte(std::int32_t número) { return QStringLiteral("Cr") + QString::number(número); }

QList<ControlReporte*> ControlesReporte(QObject* ventana) {
    QList<ControlReporte*> r;
    if (!ventana) return r;
    for (QObject* o : ventana->children())
        if (auto* c = dynamic_cast<ControlReporte*>(o)) r << c;
    return r;
}

AnilloReportes::AnilloReportes(QObject* ventana) : ventana_(ventana) {}

AnilloReportes::~AnilloReportes() { QuitoControlesReporte(); }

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

ControlReporte* AnilloReportes::CreoControlReporte() {
    if (ContadorCr == 11) {
        ContadorCr = 0;
        VueltaCr = true;
    }
    ++ContadorCr;
    const QString nombre = NombreControlReporte(ContadorCr);
    if (VueltaCr) Quito(nombre);
    auto* c = new ControlReporte(ventana_.data());
    c->setObjectName(nombre);
    propios_.append(c);
    último_ = c;
    return c;
}

void AnilloReportes::QuitoControlesReporte() {
    const std::int32_t hasta = VueltaCr ? 11 : ContadorCr;
    for (std::int32_t n = 1; n <= hasta; ++n) Quito(NombreControlReporte(n));
}

ControlReporte* AnilloReportes::NuevoControl(const AjustesCorrida& a) {
    ControlReporte* c = CreoControlReporte();
    c->ReportFileName = Sesión.RutaPrograma + QLatin1Char('/') + a.plantilla;
    c->WindowTitle = a.título;
    if (a.controlesVentana) c->WindowControls = *a.controlesVentana;
    if (a.maximizada) c->WindowState = 2;
    if (a.copias > 0) c->CopiesToPrinter = a.copias;
    return c;
}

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

void AnilloReportes::Corro(ControlReporte* c, const AjustesCorrida& a) {
    c->SelectionFormula = a.fórmula;
    c->ParámetrosSelección = a.parámetros;
    const ResultadoReporte r = c->Action(kAcciónVistaPrevia);
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripción + QChar(13) +
               c->ReportFileName);
}

ControlReporte* AnilloReportes::VistaPreviaConIndicador(const AjustesCorrida& a, Indicador indicador, std::int64_t clave,
                                                        int esperaAntes, int esperaDespués,
                                                        const std::function<void(QSqlDatabase)>& compruebo) {
    ControlReporte* c = NuevoControl(a);
    try {
        ImprimoConIndicador(indicador, clave, esperaAntes, esperaDespués, [&] { Corro(c, a); }, false, compruebo);
    } catch (const Comparacion::RegistroModificado&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + QString::fromUtf8(e.what()));
    }
    return c;
}

bool AnilloReportes::Directa(const AjustesCorrida& a, int esperaAntes, int esperaDespués) {
    ControlReporte* c = NuevoControl(a);
    c->SelectionFormula = a.fórmula;
    c->ParámetrosSelección = a.parámetros;
    Espero(esperaAntes);
    bool hecho = false;
    for (int intento = 1; intento <= 4; ++intento) {
        const ResultadoReporte r = c->Action(kAcciónImprimir);
        if (r.Bien()) {
            hecho = true;
            break;
        }
        // Without a printer another try cannot print: said once, as it is.
        if (r.número == FallaReporte::kSinImpresora) {
            MsgBox(TextoSinImpresora());
            break;
        }
        if (intento == 4)
            MsgBox(QStringLiteral("No se pudo imprimir el documento. Por favor verifique.") + QChar(13) + r.descripción + QChar(13) +
                   c->ReportFileName);
    }
    Espero(esperaDespués);
    return hecho;
}

bool AnilloReportes::Recibo(const AjustesCorrida& a, const QString& nombreUsuario, int esperaAntes) {
    ControlReporte* c = NuevoControl(a);
    c->SelectionFormula = a.fórmula;
    c->ParámetrosSelección = a.parámetros;
    c->Fórmulas = {{QStringLiteral("FormulaNombreUsuario"), nombreUsuario}};
    Espero(esperaAntes);
    ResultadoReporte r = c->Action(kAcciónImprimir);
    if (r.número == FallaReporte::kFórmulaDesconocida) {
        c->Fórmulas.clear();
        r = c->Action(kAcciónImprimir);
    }
    if (r.número == FallaReporte::kSinImpresora)
        MsgBox(TextoSinImpresora());
    else if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo construir el reporte. Verifique la siguiente situación:") + QChar(13) + r.descripción +
               QChar(13) + QStringLiteral("Plantilla: ") + c->ReportFileName);
    return r.Bien();
}
