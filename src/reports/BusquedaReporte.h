#pragma once
// The pick of a client, supplier, driver or vehicle that some reports ask
// for, by report number, as program constants.
#include <QString>

namespace BusquedaReporte {
struct Búsqueda {
    const char* qwery;
    const char* orden;
    const char* campo;  // the search expression
    bool módulo;        // module file (else the main one)
};
// The pick of report `número`; nullptr for a report that asks for none.
const Búsqueda* De(int número);
}  // namespace BusquedaReporte
