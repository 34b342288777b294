// Read by the layer check as a file of the SQLite layer (never compiled): it
// includes the report engine, a room above it, which must be reported; the
// rooms below it and its own are not.
#include "platform/numeros/Numeros.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/sqlite/BaseDatos.h"

#include <QString>
