#include "platform/numeros/Memoria.h"

// Any C library header first: it is what tells whether this is glibc.
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

void FijarMemoriaPrograma() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}
