#pragma once
// Report runs without a printer: while a ReportesGrabados lives, every run of
// the report engine is recorded here (template, title, formula, action,
// copies, rows read, texts of its pages) instead of being shown or printed.
#include "platform/reportes/MotorReportes.h"
#include "reports/CorridaReportes.h"

#include <QVector>

class ReportesGrabados : public SumideroReportes {
public:
    ReportesGrabados();
    ~ReportesGrabados() override;
    ResultadoReporte Antes(const CorridaReporte& corrida) override;
    void Registrar(const CorridaReporte& corrida) override;

    // The next n runs fail with this number and description (a printer that
    // does not answer, for the retries of direct runs).
    void FallarProximas(int n, int numero = FallaReporte::kErrorSalida,
                        const QString& descripcion = QStringLiteral("La impresora no responde."));

    QVector<CorridaReporte> corridas;
    const CorridaReporte& Ultima() const { return corridas.last(); }

private:
    SumideroReportes* anterior_;
    int fallas_ = 0;
    ResultadoReporte falla_;
};

// Writes a run of the control as a PDF file at `ruta` (whatever sink is
// installed) and returns the text pdftotext -layout reads back from it;
// a failed run gives its description with "FALLA:" in front.
QString TextoPdf(ControlReporte& control, const QString& ruta);
// The PDF folder of a test: HALVENDA_MUESTRAS when set (the pictures in docs/
// are made from those files), else the program folder.
QString CarpetaMuestras();

// Copies the project's templates and the company heading file into the
// program folder of the current test (CarpetaPrueba), as the build does
// beside the executable.
void CopioPlantillas();

// The parties of a seeded plant, as the report dialog offers them.
struct PartesReporte {
    QString vendedor;
    QString cliente;
    QString chofer;
    QString placas;
    QString proveedor;
};
// Fills in the seller or the party that report `e.número` asks for.
void ElijoParte(EleccionReporte& e, const PartesReporte& p);
