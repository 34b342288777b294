#pragma once
// Fixtures of the window tests.
#include "platform/Modal.h"

// Answers every modal window with the given handler while it lives.
class ModalGuionado {
public:
    explicit ModalGuionado(ManejadorModal m) : anterior_(FijarManejadorModal(std::move(m))) {}
    ~ModalGuionado() { FijarManejadorModal(std::move(anterior_)); }

private:
    ManejadorModal anterior_;
};
