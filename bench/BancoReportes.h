#pragma once
// What the report benchmarks share: the report dialog's choice of a report
// over a period, general series, and the report's catalogue entry.
#include "Banco.h"

#include "platform/Reloj.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"

#include <QDate>

namespace BancoReportes {

inline ElecciónReporte Elección(int número, const QDate& desde) {
    ElecciónReporte e;
    e.número = número;
    e.desde = desde;
    e.hasta = Hoy();
    e.opción = kGeneral;
    return e;
}

inline const EntradaCatálogo& Entrada(int número) {
    const EntradaCatálogo* e = EntradaReporte(número);
    if (!e) FallaBanco(QStringLiteral("No hay reporte %1.").arg(número));
    return *e;
}

}  // namespace BancoReportes
