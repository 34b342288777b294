#include "tables/TablaNotaDebitoVenta.h"

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta
