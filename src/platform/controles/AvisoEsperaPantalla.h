#pragma once
// The notice of a save that waits for another station's lock, on screen: a
// small window over the active one with the wait's words and Cancelar.
#include "platform/sqlite/EsperaGuardado.h"

// The one notice of the program's windows (FijarAvisoEsperaPantalla puts it).
AvisoEspera& AvisoEsperaEnPantalla();
