#include "support/ReportesGrabados.h"

#include "core/Sesion.h"
#include "support/Apoyo.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

ReportesGrabados::ReportesGrabados() { anterior_ = FijarSumideroReportes(this); }

ReportesGrabados::~ReportesGrabados() { FijarSumideroReportes(anterior_); }

ResultadoReporte ReportesGrabados::Antes(const CorridaReporte&) {
    if (fallas_ <= 0) return {};
    --fallas_;
    return falla_;
}

void ReportesGrabados::Registrar(const CorridaReporte& corrida) { corridas << corrida; }

void ReportesGrabados::FallarPróximas(int n, int número, const QString& descripción) {
    fallas_ = n;
    falla_ = {número, descripción};
}

void CopioPlantillas() {
    const QDir origen(CarpetaFuentes() + QStringLiteral("/templates"));
    const QStringList archivos = origen.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    if (archivos.isEmpty()) throw std::runtime_error("no templates in the sources");
    for (const QString& a : archivos) {
        const QString destino = Sesión.RutaPrograma + QLatin1Char('/') + a;
        QFile::remove(destino);
        if (!QFile::copy(origen.filePath(a), destino)) throw std::runtime_error("cannot copy a template");
    }
}
