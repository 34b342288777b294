// A rule of core as the layer check builds it: with SONDA_VENTANA it also
// includes a widget header, which must not compile in a rules library.
#include "platform/sqlite/BaseDatos.h"
#ifdef SONDA_VENTANA
#include <QWidget>
#endif

int SondaRegla() { return 0; }
