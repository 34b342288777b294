// The saved queries of the main file, as views.
#include "core/EsquemaInterno.h"

const std::vector<SentenciaEsquema>& SentenciasConsultas() {
    static const std::vector<SentenciaEsquema> sentencias;
    return sentencias;
}
