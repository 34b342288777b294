/*
 * Records report runs instead of printing them: a ReportesGrabados installs itself as the engine's
 * sink, and its destructor restores the sink it replaced, so nested instances must end in reverse
 * order. Antes hands out a scripted failure while a countdown lasts, and Registrar keeps each run.
 * The free helpers read a run back as PDF text, pick the PDF folder, copy templates and fill in a
 * report's party.
 */
#include "support/ReportesGrabados.h"

#include "core/Sesion.h"
#include "reports/CatalogoReportes.h"
#include "support/Apoyo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

ReportesGrabados::ReportesGrabados() { anterior_ = FijarSumideroReportes(this); }

ReportesGrabados::~ReportesGrabados() { FijarSumideroReportes(anterior_); }

ResultadoReporte ReportesGrabados::Antes(const CorridaReporte&) {
    // Each call while the countdown is above zero spends one failure: after FallarProximas(2,
    // ...), the first two runs get falla_ and the third gets a default result.
    if (fallas_ <= 0) return {};
    --fallas_;
    return falla_;
}

void ReportesGrabados::Registrar(const CorridaReporte& corrida) { corridas << corrida; }

void ReportesGrabados::FallarProximas(int n, int numero, const QString& descripcion) {
    fallas_ = n;
    falla_ = {numero, descripcion};
}

QString TextoPdf(ControlReporte& control, const QString& ruta) {
    const ResultadoReporte r = control.GuardoPdf(ruta);
    if (!r.Bien()) return QStringLiteral("FALLA: ") + r.descripcion;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    // The reader is bounded at 30 s; a timeout is reported like a failed run, with "FALLA:" in
    // front.
    if (!p.waitForFinished(30000)) return QStringLiteral("FALLA: pdftotext no terminó");
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString CarpetaMuestras() {
    const QString muestras = qEnvironmentVariable("HALVENDA_MUESTRAS");
    return muestras.isEmpty() ? Sesion.RutaPrograma : muestras;
}

void CopioPlantillas() {
    const QDir origen(CarpetaFuentes() + QStringLiteral("/templates"));
    const QStringList archivos = origen.entryList({QStringLiteral("*.rpt"), kArchivoEmpresa}, QDir::Files);
    if (archivos.isEmpty()) throw std::runtime_error("no templates in the sources");
    for (const QString& a : archivos) {
        const QString destino = Sesion.RutaPrograma + QLatin1Char('/') + a;
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(destino);
        if (!QFile::copy(origen.filePath(a), destino)) throw std::runtime_error("cannot copy a template");
    }
}

void ElijoParte(EleccionReporte& e, const PartesReporte& p) {
    // Only the field the report's requirement names is set; the other fields of e keep their
    // values.
    switch (EntradaReporte(e.numero)->requisito) {
    case RequisitoReporte::Ninguno: break;
    case RequisitoReporte::Vendedor: e.vendedor = p.vendedor; break;
    case RequisitoReporte::Cliente: e.parte = p.cliente; break;
    case RequisitoReporte::Proveedor: e.parte = p.proveedor; break;
    case RequisitoReporte::Chofer: e.parte = p.chofer; break;
    case RequisitoReporte::Vehiculo: e.parte = p.placas; break;
    }
}
