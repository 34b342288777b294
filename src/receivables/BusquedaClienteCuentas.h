#pragma once
// The client pick of the receivables window (main file), as program
// constants: each client with "CNA" beside the inactive ones.
#include <QString>

namespace BusquedaClienteCuentas {
inline const QString Qwery = QStringLiteral(
    "Select Código, NombreRif, CASE WHEN Inactivo THEN 'CNA' ELSE '' END as CNA "
    "From [Consulta Clientes Completo] Where Código>0");
inline const QString Orden = QStringLiteral(" Order by Nombre;");
}  // namespace BusquedaClienteCuentas
