#pragma once
// Lays a template's bands out over the rows of a run, page by page, and
// paints the pages with QPainter on any paged device (printer, preview, PDF).
#include "platform/PlantillaReporte.h"

#include <QDateTime>
#include <QHash>
#include <QSqlRecord>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

// One thing drawn on a page; positions in mm from the paper's top left corner.
struct TrazoReporte {
    enum Tipo { Texto, Línea, Rectángulo } tipo = Texto;
    QRectF caja;
    QString texto;
    FuenteReporte fuente;
    Qt::Alignment alineación = Qt::AlignLeft;
    bool ajustar = false;
    bool borde = false;
    double grosor = 0.25;
    QColor relleno;
};

struct PáginaReporte {
    QVector<TrazoReporte> trazos;
};

// What a run shows: the rows read when it started and the formula values.
struct DatosReporte {
    QVector<QSqlRecord> filas;
    QHash<QString, QString> fórmulas;
    // The company heading of the program folder, by mark name ("Empresa", "RIF", ...).
    QHash<QString, QString> empresa;
    QDateTime momento;  // printed by {#Fecha} and {#Hora}
};

// The pages of a run. Always at least one page (a run without rows shows its
// headers and footers with empty fields).
QVector<PáginaReporte> CompongoReporte(const PlantillaReporte& plantilla, const DatosReporte& datos);

// Paints one page on a painter whose origin is the paper's corner.
void PintoPágina(QPainter& pintor, const PáginaReporte& página);
// Paints every page on a paged device (a new page between two). Returns
// false with a description when the device cannot be painted.
bool PintoReporte(QPagedPaintDevice& dispositivo, const QVector<PáginaReporte>& páginas, QString* error = nullptr);

// The texts of every page, in drawing order (for checks without a printer).
QStringList TextosDe(const QVector<PáginaReporte>& páginas);
