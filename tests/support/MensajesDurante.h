#pragma once
// Messages recorded, where the next question first runs what another
// station does meanwhile (between a window's read and the write its answer
// starts).
#include "support/Apoyo.h"

#include <functional>
#include <utility>

class MensajesDurante : public MensajesGuionados {
public:
    int Preguntar(const QString& texto, const QString& titulo) override {
        if (durante) std::exchange(durante, {})();
        return MensajesGuionados::Preguntar(texto, titulo);
    }
    std::function<void()> durante;
};
