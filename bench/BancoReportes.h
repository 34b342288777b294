#pragma once
// What the report benchmarks share: the report dialog's choice of a report
// over a period, general series, and the report's catalogue entry.
#include "Banco.h"

#include "platform/serie/Reloj.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"

#include "core/Sesion.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/reportes/VistaPreviaReporte.h"

#include <QDate>
#include <QDir>
#include <QWidget>

#include <cstdio>

namespace BancoReportes {

inline EleccionReporte Eleccion(int numero, const QDate& desde) {
    EleccionReporte e;
    e.numero = numero;
    e.desde = desde;
    e.hasta = Hoy();
    e.opcion = kGeneral;
    return e;
}

inline const EntradaCatalogo& Entrada(int numero) {
    const EntradaCatalogo* e = EntradaReporte(numero);
    if (!e) FallaBanco(QStringLiteral("No hay reporte %1.").arg(numero));
    return *e;
}

// The report engine after the staging, as the report dialog runs it: the
// preview opened and its first page painted (as the screen shows it), or the
// whole report written to a PDF file. Returns the rows read.
inline long long Motor(const EntradaCatalogo& entrada, int ambito, const QString& elegido, bool pdf) {
    // Two runs compared by their digest print the same hour.
    const bool huella = qEnvironmentVariableIsSet("HALVENDA_HUELLA");
    if (huella) FijarReloj([hoy = Hoy()] { return QDateTime(hoy, QTime(12, 0)); });
    QWidget dueno;
    auto* cr = new ControlReporte(&dueno);
    cr->ReportFileName = QDir(Sesion.RutaPrograma).filePath(Plantilla(entrada));
    cr->WindowTitle = TituloReporte(entrada, elegido);
    cr->SelectionFormula = FormulaReporte(entrada, ambito, elegido);
    const ResultadoReporte r =
        pdf ? cr->GuardoPdf(QDir(CarpetaTrabajo()).filePath(QStringLiteral("informe.pdf"))) : cr->Action(kAccionVistaPrevia);
    if (!r.Bien()) FallaBanco(QStringLiteral("%1: %2").arg(Plantilla(entrada), r.descripcion));
    if (!pdf) {
        auto* vista = dynamic_cast<VistaPreviaReporte*>(cr->Vista());
        if (!vista) FallaBanco(QStringLiteral("%1: no se abrió la vista previa.").arg(Plantilla(entrada)));
        // Paints the window as the screen would show it: the first page.
        vista->grab();
        if (vista->PaginasPintadas() != 1) FallaBanco(QStringLiteral("%1: la vista previa no pintó su primera página.").arg(Plantilla(entrada)));
    }
    // HALVENDA_HUELLA set: the digest of every page of the run, to compare
    // two builds of the engine over the same rows.
    if (huella) {
        const std::shared_ptr<const TrabajoReporte> t = cr->Trabajo();
        std::printf("HUELLA %d %s\n", t->Paginas(), HuellaPaginas(t->Paginas(), [&t](int i) { return t->Pagina(i); }).constData());
        std::fflush(stdout);
    }
    return static_cast<long long>(cr->Trabajo()->datos.filas.size());
}

}  // namespace BancoReportes
