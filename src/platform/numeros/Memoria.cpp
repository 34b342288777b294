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

void DevuelvoMemoriaHilo() {
#ifdef __GLIBC__
    // A block of half the mapping threshold, taken from this thread's heap
    // and freed: freeing one that large makes glibc merge the small free
    // blocks into the heap's top and give back the top.
    void* volatile bloque = malloc(kUmbralMapeo / 2);
    free(bloque);
#endif
}
