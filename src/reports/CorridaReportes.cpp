#include "reports/CorridaReportes.h"
#include "tables/TablaVentas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaUsosMultiples.h"
#include "platform/controles/Mensajes.h"
#include "platform/reportes/PlantillaReporte.h"
#include "platform/serie/Reloj.h"
#include "reports/LibroVentas.h"
#include "reports/PreparoCuentasPorCobrar.h"
#include "reports/PreparoPeriodo.h"
#include "reports/ValoresVentas.h"

#include "platform/sqlite/ConsultaSQLite.h"

#include <sqlite3.h>

#include <optional>

namespace {

// A read transaction on the main file: what its statements read is one
// state of the file, and (outside WAL) no other station commits a write
// while it lasts. Inside a transaction already open it adds nothing.
class LecturaÚnica {
public:
    explicit LecturaÚnica(QSqlDatabase db) : db_(db) {
        sqlite3* h = ManejadorSQLite(db_);
        if (h && !sqlite3_get_autocommit(h)) return;
        Ejecutar(db_, QStringLiteral("BEGIN DEFERRED"));
        abierta_ = true;
    }
    ~LecturaÚnica() {
        if (!abierta_) return;
        for (const char* fin : {"COMMIT", "ROLLBACK"}) {
            try {
                Ejecutar(db_, QString::fromLatin1(fin));
                return;
            } catch (const ErrorBD&) {
                // Nothing was written here: the read ends all the same.
            }
        }
    }
    LecturaÚnica(const LecturaÚnica&) = delete;
    LecturaÚnica& operator=(const LecturaÚnica&) = delete;

private:
    QSqlDatabase db_;
    bool abierta_ = false;
};

// The run of a report whose saved query reads the stored period (28, 30):
// its rows are read in one short read transaction that first finds the
// period this run stored, so a period another station stored meanwhile is
// never the one printed; the transaction ends as soon as the rows are read,
// before their pages are laid out, so the main file is held no longer than
// the reading takes. When the period is found changed, it is stored again
// and the reading tried again, and the last try holds the file's write lock
// from the period to the last row read.
ResultadoReporte CorroConPeríodo(ControlReporte& control, const QDate& desde, const QDate& hasta) {
    QSqlDatabase db = Conexión(BD::Principal);
    // The control is the caller's: it keeps no hook of this run.
    struct Suelto {
        ControlReporte& c;
        ~Suelto() { c.LecturaTerminada = {}; }
    } suelto{control};
    constexpr int kIntentos = 3;
    for (int intento = 1; intento < kIntentos; ++intento) {
        {
            std::optional<LecturaÚnica> lectura(std::in_place, db);
            if (TablaConfiguracion::EsPeríodo(db, desde, hasta)) {
                control.LecturaTerminada = [&lectura] {
                    lectura.reset();
                    return true;
                };
                return control.Action(kAcciónVistaPrevia);
            }
        }
        GuardoPeríodoReporte(desde, hasta);
    }
    std::optional<Transacción> t(std::in_place, db);
    TablaConfiguracion::FijoPeríodo(db, desde, hasta);
    const auto confirmo = [&t] {
        if (!t) return true;
        t->Confirmar();
        t.reset();
        return true;
    };
    control.LecturaTerminada = confirmo;
    const ResultadoReporte r = control.Action(kAcciónVistaPrevia);
    confirmo();
    return r;
}

QString TextoFechaDiálogo(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

bool FaltaElección(const EntradaCatálogo& entrada, const ElecciónReporte& e) {
    switch (entrada.requisito) {
    case RequisitoReporte::Ninguno: return false;
    case RequisitoReporte::Vendedor: return e.vendedor.isEmpty();
    default: return e.parte.isEmpty();
    }
}

QString Elegido(const EntradaCatálogo& entrada, const ElecciónReporte& e) {
    return entrada.requisito == RequisitoReporte::Vendedor ? e.vendedor : e.parte;
}

}  // namespace

QPair<QDate, QDate> PeríodoReporte(const EntradaCatálogo& entrada, const ElecciónReporte& e) {
    switch (entrada.clase) {
    case ClaseReporte::Pedidos:
    case ClaseReporte::Despacho:
    case ClaseReporte::Recepciones: return {e.desde, e.hasta};
    case ClaseReporte::CxCResumen: return {kInicioCuentas, Hoy()};
    case ClaseReporte::CxCDetalle: return {kInicioCuentas, entrada.aLaFecha ? e.hasta : Hoy()};
    case ClaseReporte::Período: return {e.desde, e.hasta};
    default: return {};
    }
}

void GuardoPeríodoReporte(const QDate& desde, const QDate& hasta) {
    TablaConfiguracion::FijoPeríodo(Conexión(BD::Principal), desde, hasta);
}

bool ReporteConStaging(const EntradaCatálogo& entrada) {
    switch (entrada.clase) {
    case ClaseReporte::Pedidos:
    case ClaseReporte::Despacho:
    case ClaseReporte::Recepciones:
    case ClaseReporte::CxCResumen:
    case ClaseReporte::CxCDetalle: return true;
    default: return false;
    }
}

void PreparoReporte(const EntradaCatálogo& entrada, const ElecciónReporte& e, int ámbito, const AvanceStaging& avance,
                    const QString& corrida) {
    const QString reporte = Plantilla(entrada);
    switch (entrada.clase) {
    case ClaseReporte::Pedidos:
        PreparoPedidosPeriodo(e.desde, e.hasta, e.pendientes, reporte, entrada.tipo, entrada.conChoferVehículo, ámbito, avance, corrida);
        break;
    case ClaseReporte::Despacho:
        PreparoDespachoPeriodo(e.desde, e.hasta, e.pendientes, reporte, entrada.tipo, entrada.conChoferVehículo, ámbito, avance, corrida);
        break;
    case ClaseReporte::Recepciones:
        PreparoRecepcionesPeriodo(e.desde, e.hasta, e.pendientes, reporte, entrada.tipo, entrada.conChoferVehículo, ámbito, avance,
                                  corrida);
        break;
    case ClaseReporte::CxCResumen:
        PreparoCxCResumen(reporte, e.opción == kTodas, ámbito, avance, corrida);
        break;
    case ClaseReporte::CxCDetalle:
        // The one-client detail stages that client's documents alone.
        PreparoCxCDetalle(reporte, e.opción == kTodas, ámbito, entrada.aLaFecha, e.hasta, avance,
                          entrada.requisito == RequisitoReporte::Cliente ? e.parte : QString(), corrida);
        break;
    case ClaseReporte::Período:
        GuardoPeríodoReporte(e.desde, e.hasta);
        if (entrada.número == 28) NombroVentasAjenas(e.desde, e.hasta, ámbito);
        break;
    case ClaseReporte::Facturas:
    case ClaseReporte::Exportación:
        break;
    }
}

FinCorrida CorroReporte(const ElecciónReporte& e, AnilloReportes& anillo, const AvanceCorrida& avanceCorrida) {
    const EntradaCatálogo* entrada = EntradaReporte(e.número);
    const AvanceStaging avance = !avanceCorrida ? AvanceStaging() : [avanceCorrida](int hechos, int total) {
        avanceCorrida(FaseCorrida::Preparación, hechos, total);
    };
    if (e.opción == kLocal && !Sesión.PuedeImprimirLocales) {
        MsgBox(kSinDerechoLocal);
        return FinCorrida::SinDerecho;
    }
    const int ámbito = ÁmbitoDe(e.opción, Sesión.PuedeImprimirLocales);
    // Every run takes the next control of the ring, also those that use none
    // and those refused below.
    ControlReporte* control = anillo.CreoControlReporte();
    if (!entrada) return FinCorrida::Rechazada;
    if (entrada->clase == ClaseReporte::Facturas) return FinCorrida::Grilla;
    if (entrada->clase == ClaseReporte::Exportación) {
        ExportoLibroVentasXls(e.desde, e.hasta, avance);
        return FinCorrida::Exportación;
    }
    if (FaltaElección(*entrada, e)) {
        MsgBox(QString::fromUtf8(entrada->mensaje));
        return FinCorrida::Rechazada;
    }
    const QString elegido = Elegido(*entrada, e);
    control->ReportFileName = Sesión.RutaPrograma + QLatin1Char('/') + Plantilla(*entrada);
    control->WindowTitle = TítuloReporte(*entrada, elegido);
    control->SelectionFormula = FórmulaReporte(*entrada, ámbito, elegido);
    // A staged report reads its own run's rows alone, whatever other runs
    // of it (at this station or another) staged meanwhile: the run is in
    // course from before its staging until its rows are read.
    std::optional<CorridaEnCurso> enCurso;
    if (ReporteConStaging(*entrada)) {
        try {
            enCurso.emplace();
        } catch (const ErrorBD& ex) {
            MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + ex.Descripción());
            return FinCorrida::Falla;
        }
    }
    const QString corrida = enCurso ? enCurso->Clave() : QString();
    if (enCurso) {
        control->SelectionFormula += CondiciónCorrida();
        control->ParámetrosSelección = ParámetrosCorrida(corrida);
    }
    if (avanceCorrida) {
        // The bar shows at once, before the staging's first statement.
        avanceCorrida(FaseCorrida::Preparación, 0, 0);
        control->Avance = [avanceCorrida](FaseReporte fase, int hechos, int total) {
            switch (fase) {
            case FaseReporte::Lectura: avanceCorrida(FaseCorrida::Lectura, hechos, total); break;
            case FaseReporte::Composición: avanceCorrida(FaseCorrida::Composición, hechos, total); break;
            default: avanceCorrida(FaseCorrida::Pintura, hechos, total); break;
            }
            return true;
        };
    }
    // The rows the run staged, counted in the staging's own transaction.
    int preparadas = 0;
    try {
        if (enCurso) {
            QSqlDatabase conjunta = ConexiónConjunta();
            Transacción t(conjunta);
            PreparoReporte(*entrada, e, ámbito, avance, corrida);
            preparadas = TablaUsosMultiples::CuentoDeCorrida(conjunta, QStringLiteral("modulo.UsosMúltiples"), Plantilla(*entrada), corrida);
            t.Confirmar();
        } else {
            PreparoReporte(*entrada, e, ámbito, avance, corrida);
        }
    } catch (const std::exception& ex) {
        // The rows and the period of the run before stay: the report does not run.
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + QString::fromUtf8(ex.what()));
        return FinCorrida::Falla;
    }
    // The heading prints the period from these values, so a period without
    // rows still shows its dates. Only a template that declares them gets them.
    const auto [desde, hasta] = PeríodoReporte(*entrada, e);
    if (desde.isValid()) {
        try {
            const PlantillaReporte p = CargoPlantilla(control->ReportFileName);
            if (p.fórmulas.contains(QStringLiteral("Desde")) && p.fórmulas.contains(QStringLiteral("Hasta")))
                control->Fórmulas = {{QStringLiteral("Desde"), TextoFechaDiálogo(desde)}, {QStringLiteral("Hasta"), TextoFechaDiálogo(hasta)}};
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
            control->LecturaTerminada = [tabla, etiqueta, corrida, preparadas] {
                return TablaUsosMultiples::CuentoDeCorrida(Conexión(BD::Módulo), tabla, etiqueta, corrida) == preparadas;
            };
        }
        r = entrada->clase == ClaseReporte::Período ? CorroConPeríodo(*control, e.desde, e.hasta) : control->Action(kAcciónVistaPrevia);
    } catch (const ErrorBD& ex) {
        r = {FallaReporte::kErrorDatos, ex.Descripción()};
    }
    // The control outlives this run (its preview stays open): it tells no one after it.
    control->Avance = {};
    control->LecturaTerminada = {};
    if (r.número == FallaReporte::kLecturaRechazada) {
        MsgBox(kFilasPerdidas);
        return FinCorrida::Falla;
    }
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripción + QChar(13) +
               control->ReportFileName);
    return FinCorrida::Reporte;
}

ConsultaFacturas FacturasDelPeríodo(int opción, const QDate& desde, const QDate& hasta) {
    ConsultaFacturas c;
    std::optional<bool> local;
    QString título;
    switch (opción) {
    case kTodas: título = QStringLiteral("Todas las facturas del período  ( "); break;
    case kLocal:
        local = true;
        título = QStringLiteral("Facturas Locales del período  ( ");
        break;
    default:
        local = false;
        título = QStringLiteral("Facturas Generales del período  ( ");
        break;
    }
    const TablaVentas::FuenteDatos f = TablaVentas::FuenteControlDelPeríodo(local, TextoDía(desde), TextoDía(hasta.addDays(1)));
    c.sql = f.sql;
    c.valores = f.valores;
    c.título = título + TextoFechaDiálogo(desde) + QStringLiteral("  al  ") + TextoFechaDiálogo(hasta) + QStringLiteral(" )");
    return c;
}
