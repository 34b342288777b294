#include "platform/numeros/Memoria.h"

// Any C library header first: it is what tells whether this is glibc.
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

void FijarMemoriaPrograma() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kUmbralMapeo);
    mallopt(M_TRIM_THRESHOLD, kUmbralRecorte);
#endif
}
