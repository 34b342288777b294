// Read by the layer check as a rule (never compiled): it reaches a window
// header by a relative path, which the check must report.
#include "../../src/core/frmBuscador.h"
