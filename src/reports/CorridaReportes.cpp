#include "reports/CorridaReportes.h"
#include "tables/TablaVentas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaUsosMultiples.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Mensajes.h"
#include "platform/reportes/PlantillaReporte.h"
#include "platform/serie/Reloj.h"
#include "reports/LibroVentas.h"
#include "reports/PreparoCuentasPorCobrar.h"
#include "reports/Preparacion.h"
#include "reports/PreparoPeriodo.h"
#include "reports/ValoresVentas.h"

#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/SentenciaVigilada.h"

#include <sqlite3.h>

#include <optional>

namespace {

// What a period report says when another station stored its own period
// every time the rows were read.
const QString kPeriodoCambiado = QStringLiteral("Otra estación cambió el período mientras se leía el reporte.");
const QString kSinConfiguracion = QStringLiteral("No se encontró la configuración.");

// The run of a report whose saved query reads the stored period (28, 30):
// its rows are read in one read transaction that first finds the period
// this run stored, so a period another station stored meanwhile is never
// the one printed and the rows are one state of the file. When the period
// is found changed it is stored again and the rows read again; after the
// engine's tries the run tells the clerk so.
ResultadoReporte CorroConPeriodo(ControlReporte& control, const QDate& desde, const QDate& hasta) {
    // The control is the caller's: it keeps no check of this run.
    struct Suelto {
        ControlReporte& c;
        ~Suelto() { c.Comprobacion = {}; }
    } suelto{control};
    control.Comprobacion.alEmpezar = [desde, hasta](QSqlDatabase db) { return TablaConfiguracion::EsPeriodo(db, desde, hasta); };
    control.Comprobacion.antesDeRepetir = [desde, hasta] { GuardoPeriodoReporte(desde, hasta); };
    ResultadoReporte r = control.Action(kAccionVistaPrevia);
    if (r.numero == FallaReporte::kLecturaRechazada) {
        // A main file without its configuration row keeps no period at all:
        // that is what the clerk is told, not another station's period.
        const bool sinConfiguracion = !TablaConfiguracion::LeoContadores(Conexion(BD::Principal));
        r = {FallaReporte::kErrorDatos, sinConfiguracion ? kSinConfiguracion : kPeriodoCambiado};
    }
    return r;
}

// Once a run's rows are read it removes them, when they and the rows its
// report's next staging would replace are all the table holds (VacioStaging,
// the table's pages freed whole): that staging then finds the table empty
// and deletes nothing, whichever report it is. Otherwise they stay for that
// staging (or the next start-up). Nothing waits here for another station:
// when the file is busy, or anything fails, the rows stay.
void QuitoCorridaLeida(const QString& etiqueta, const QString& corrida) {
    try {
        QSqlDatabase modulo = Conexion(BD::Modulo);
        sqlite3* h = ManejadorSQLite(modulo);
        if (!h) return;
        const SinEsperaBloqueo sinEspera(h);
        Transaccion t(modulo);
        if (VacioStaging(modulo, QStringLiteral("UsosMúltiples"), etiqueta, corrida, {})) t.Confirmar();
    } catch (const ErrorBD&) {
        // The rows stay, as any ended run's do until they are replaced.
    }
}

QString TextoFechaDialogo(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

bool FaltaEleccion(const EntradaCatalogo& entrada, const EleccionReporte& e) {
    switch (entrada.requisito) {
    case RequisitoReporte::Ninguno: return false;
    case RequisitoReporte::Vendedor: return e.vendedor.isEmpty();
    default: return e.parte.isEmpty();
    }
}

QString Elegido(const EntradaCatalogo& entrada, const EleccionReporte& e) {
    return entrada.requisito == RequisitoReporte::Vendedor ? e.vendedor : e.parte;
}

}  // namespace

QPair<QDate, QDate> PeriodoReporte(const EntradaCatalogo& entrada, const EleccionReporte& e) {
    switch (entrada.clase) {
    case ClaseReporte::Pedidos:
    case ClaseReporte::Despacho:
    case ClaseReporte::Recepciones: return {e.desde, e.hasta};
    case ClaseReporte::CxCResumen: return {kInicioCuentas, Hoy()};
    case ClaseReporte::CxCDetalle: return {kInicioCuentas, entrada.aLaFecha ? e.hasta : Hoy()};
    case ClaseReporte::Periodo: return {e.desde, e.hasta};
    default: return {};
    }
}

void GuardoPeriodoReporte(const QDate& desde, const QDate& hasta) {
    TablaConfiguracion::FijoPeriodo(Conexion(BD::Principal), desde, hasta);
}

bool ReporteConStaging(const EntradaCatalogo& entrada) {
    switch (entrada.clase) {
    case ClaseReporte::Pedidos:
    case ClaseReporte::Despacho:
    case ClaseReporte::Recepciones:
    case ClaseReporte::CxCResumen:
    case ClaseReporte::CxCDetalle: return true;
    default: return false;
    }
}

void PreparoReporte(const EntradaCatalogo& entrada, const EleccionReporte& e, int ambito, const AvanceStaging& avance,
                    const QString& corrida) {
    const QString reporte = Plantilla(entrada);
    switch (entrada.clase) {
    case ClaseReporte::Pedidos:
        PreparoPedidosPeriodo(e.desde, e.hasta, e.pendientes, reporte, entrada.tipo, entrada.conChoferVehiculo, ambito, avance, corrida);
        break;
    case ClaseReporte::Despacho:
        PreparoDespachoPeriodo(e.desde, e.hasta, e.pendientes, reporte, entrada.tipo, entrada.conChoferVehiculo, ambito, avance, corrida);
        break;
    case ClaseReporte::Recepciones:
        PreparoRecepcionesPeriodo(e.desde, e.hasta, e.pendientes, reporte, entrada.tipo, entrada.conChoferVehiculo, ambito, avance,
                                  corrida);
        break;
    case ClaseReporte::CxCResumen:
        PreparoCxCResumen(reporte, e.opcion == kTodas, ambito, avance, corrida);
        break;
    case ClaseReporte::CxCDetalle:
        // The one-client detail stages that client's documents alone.
        PreparoCxCDetalle(reporte, e.opcion == kTodas, ambito, entrada.aLaFecha, e.hasta, avance,
                          entrada.requisito == RequisitoReporte::Cliente ? e.parte : QString(), corrida);
        break;
    case ClaseReporte::Periodo:
        GuardoPeriodoReporte(e.desde, e.hasta);
        if (entrada.numero == 28) NombroVentasAjenas(e.desde, e.hasta, ambito);
        break;
    case ClaseReporte::Facturas:
    case ClaseReporte::Exportacion:
        break;
    }
}

FinCorrida CorroReporte(const EleccionReporte& e, AnilloReportes& anillo, const AvanceCorrida& avanceCorrida) {
    const EntradaCatalogo* entrada = EntradaReporte(e.numero);
    const AvanceStaging avance = !avanceCorrida ? AvanceStaging() : [avanceCorrida](int hechos, int total) {
        avanceCorrida(FaseCorrida::Preparacion, hechos, total);
    };
    if (e.opcion == kLocal && !Sesion.PuedeImprimirLocales) {
        MsgBox(kSinDerechoLocal);
        return FinCorrida::SinDerecho;
    }
    const int ambito = AmbitoDe(e.opcion, Sesion.PuedeImprimirLocales);
    // Every run takes the next control of the ring, also those that use none
    // and those refused below.
    ControlReporte* control = anillo.CreoControlReporte();
    if (!entrada) return FinCorrida::Rechazada;
    if (entrada->clase == ClaseReporte::Facturas) return FinCorrida::Grilla;
    if (entrada->clase == ClaseReporte::Exportacion) {
        ExportoLibroVentasXls(e.desde, e.hasta, avance);
        return FinCorrida::Exportacion;
    }
    if (FaltaEleccion(*entrada, e)) {
        MsgBox(QString::fromUtf8(entrada->mensaje));
        return FinCorrida::Rechazada;
    }
    const QString elegido = Elegido(*entrada, e);
    control->ReportFileName = Sesion.RutaPrograma + QLatin1Char('/') + Plantilla(*entrada);
    control->WindowTitle = TituloReporte(*entrada, elegido);
    control->SelectionFormula = FormulaReporte(*entrada, ambito, elegido);
    // A staged report reads its own run's rows alone, whatever other runs
    // of it (at this station or another) staged meanwhile: the run is in
    // course from before its staging until its rows are read.
    std::optional<CorridaEnCurso> enCurso;
    if (ReporteConStaging(*entrada)) {
        try {
            enCurso.emplace();
        } catch (const ErrorBD& ex) {
            MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + ex.Descripcion());
            return FinCorrida::Falla;
        }
    }
    const QString corrida = enCurso ? enCurso->Clave() : QString();
    if (enCurso) {
        control->SelectionFormula += CondicionCorrida();
        control->ParametrosSeleccion = ParametrosCorrida(corrida);
    }
    if (avanceCorrida) {
        // The bar shows at once, before the staging's first statement.
        avanceCorrida(FaseCorrida::Preparacion, 0, 0);
        control->Avance = [avanceCorrida](FaseReporte fase, int hechos, int total) {
            switch (fase) {
            case FaseReporte::Lectura: avanceCorrida(FaseCorrida::Lectura, hechos, total); break;
            case FaseReporte::Composicion: avanceCorrida(FaseCorrida::Composicion, hechos, total); break;
            default: avanceCorrida(FaseCorrida::Pintura, hechos, total); break;
            }
            // A stop the clerk asked ends the run between two steps.
            return !ParadaFunciones::Pedida();
        };
    }
    // The rows the run staged. Each staging reads what it needs in one read
    // transaction and writes its rows in short write transactions of its
    // own, so another station's save never waits for the whole staging.
    int preparadas = 0;
    try {
        PreparoReporte(*entrada, e, ambito, avance, corrida);
        if (enCurso) {
            QSqlDatabase modulo = Conexion(BD::Modulo);
            // Counting a year's staged rows: the full bar is told again
            // while it runs and once it is done.
            const AvanceStaging lleno = !avance ? AvanceStaging() : [avance](int, int) { avance(1, 1); };
            AvanceSQLite s(modulo, lleno);
            preparadas = TablaUsosMultiples::CuentoDeCorrida(modulo, QStringLiteral("UsosMúltiples"), Plantilla(*entrada), corrida);
            if (lleno) lleno(1, 1);
        }
    } catch (const std::exception& ex) {
        // The rows and the period of the run before stay: the report does not run.
        if (ParadaFunciones::Pedida()) return FinCorrida::Cancelada;
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + QString::fromUtf8(ex.what()));
        return FinCorrida::Falla;
    }
    // The heading prints the period from these values, so a period without
    // rows still shows its dates. Only a template that declares them gets them.
    const auto [desde, hasta] = PeriodoReporte(*entrada, e);
    if (desde.isValid()) {
        try {
            const PlantillaReporte p = CargoPlantilla(control->ReportFileName);
            if (p.formulas.contains(QStringLiteral("Desde")) && p.formulas.contains(QStringLiteral("Hasta")))
                control->Formulas = {{QStringLiteral("Desde"), TextoFechaDialogo(desde)}, {QStringLiteral("Hasta"), TextoFechaDialogo(hasta)}};
        } catch (const ErrorPlantilla&) {
            // The run below reports what is wrong with the template.
        }
    }
    if (avanceCorrida) avanceCorrida(FaseCorrida::Lectura, 0, 0);
    ResultadoReporte r;
    try {
        if (enCurso) {
            // The rows read are the run's only when all it staged were still
            // there once they were read: rows go only as a whole run's, so a
            // run whose rows were removed meanwhile (by a program that does
            // not heed the runs in course) is told, never shown short.
            const QString tabla = QStringLiteral("UsosMúltiples"), etiqueta = Plantilla(*entrada);
            // The count of a year's rows runs with the bar told where the
            // reading stands, so the window keeps painting.
            control->LecturaTerminada = [tabla, etiqueta, corrida, preparadas, avanceCorrida] {
                QSqlDatabase modulo = Conexion(BD::Modulo);
                const AvanceStaging leidas = !avanceCorrida ? AvanceStaging() : [avanceCorrida, preparadas](int, int) {
                    avanceCorrida(FaseCorrida::Lectura, preparadas, 0);
                };
                AvanceSQLite s(modulo, leidas);
                const bool todas = TablaUsosMultiples::CuentoDeCorrida(modulo, tabla, etiqueta, corrida) == preparadas;
                if (leidas) leidas(0, 0);
                return todas;
            };
        }
        r = entrada->clase == ClaseReporte::Periodo ? CorroConPeriodo(*control, e.desde, e.hasta) : control->Action(kAccionVistaPrevia);
    } catch (const ErrorBD& ex) {
        r = {FallaReporte::kErrorDatos, ex.Descripcion()};
    }
    // The control outlives this run (its preview stays open): it tells no one after it.
    control->Avance = {};
    control->LecturaTerminada = {};
    if (enCurso) QuitoCorridaLeida(Plantilla(*entrada), corrida);
    if (!r.Bien() && ParadaFunciones::Pedida()) return FinCorrida::Cancelada;
    if (r.numero == FallaReporte::kLecturaRechazada) {
        MsgBox(kFilasPerdidas);
        return FinCorrida::Falla;
    }
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) +
               control->ReportFileName);
    return FinCorrida::Reporte;
}

ConsultaFacturas FacturasDelPeriodo(int opcion, const QDate& desde, const QDate& hasta) {
    ConsultaFacturas c;
    std::optional<bool> local;
    QString titulo;
    switch (opcion) {
    case kTodas: titulo = QStringLiteral("Todas las facturas del período  ( "); break;
    case kLocal:
        local = true;
        titulo = QStringLiteral("Facturas Locales del período  ( ");
        break;
    default:
        local = false;
        titulo = QStringLiteral("Facturas Generales del período  ( ");
        break;
    }
    const TablaVentas::FuenteDatos f = TablaVentas::FuenteControlDelPeriodo(local, desde, hasta);
    c.sql = f.sql;
    c.valores = f.valores;
    c.titulo = titulo + TextoFechaDialogo(desde) + QStringLiteral("  al  ") + TextoFechaDialogo(hasta) + QStringLiteral(" )");
    return c;
}
