// A rule of core as the link check builds it, in a static library: with
// SONDA_LLAMADA it calls a window helper of core (declared here, as a rule
// could declare it without its header), which must fail to link.
#include <QRect>

#ifdef SONDA_LLAMADA
QRect Lugar(int x, int y, int ancho, int alto);
#endif

int SondaLlamada() {
#ifdef SONDA_LLAMADA
    return Lugar(1, 2, 3, 4).width();
#else
    return 0;
#endif
}
