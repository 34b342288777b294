#pragma once
// Fixtures of the window tests.
#include "platform/controles/Modal.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The first data row of a window's list (`Grid1`) whose first column reads
// `clave`; -1 when none does.
template <class Ventana>
int FilaDeClave(const Ventana& w, int clave) {
    for (int f = 1; f < w.Grid1->Rows(); ++f)
        if (w.Grid1->TextMatrix(f, 0).toInt() == clave) return f;
    return -1;
}

// Makes that row current and clicks it, as the clerk picks it; false when
// the list does not show it.
template <class Ventana>
bool ElijoClave(Ventana& w, int clave) {
    const int f = FilaDeClave(w, clave);
    if (f < 0) return false;
    w.Grid1->SetRow(f);
    w.Grid1_Click();
    return true;
}

// Answers every modal window with the given handler while it lives.
class ModalGuionado {
public:
    explicit ModalGuionado(ManejadorModal m) : anterior_(FijarManejadorModal(std::move(m))) {}
    ~ModalGuionado() { FijarManejadorModal(std::move(anterior_)); }

private:
    ManejadorModal anterior_;
};

// True once the whole screen has come out the same in four grabs in a row:
// the window manager has framed and drawn what was shown, and a capture of
// the screen shows it. Each call grabs once more.
class PantallaQuieta {
public:
    bool operator()() {
        const QImage ahora = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        iguales_ = !anterior_.isNull() && ahora == anterior_ ? iguales_ + 1 : 0;
        anterior_ = ahora;
        return iguales_ >= 3;
    }

private:
    QImage anterior_;
    int iguales_ = 0;
};

// A window shown on the screen and framed by the window manager (its frame
// is known to be larger than the window).
inline bool Enmarcada(const QWidget* ventana) {
    return ventana->isVisible() && ventana->windowHandle() && ventana->windowHandle()->isExposed() &&
           ventana->frameGeometry() != ventana->geometry();
}

// Waits (up to 30 s) until the window (none: nullptr) is framed and the
// screen is quiet: before a capture of the screen.
#define ESPERO_PANTALLA_QUIETA(ventana)                                                \
    do {                                                                               \
        const QWidget* ventana_ = (ventana);                                           \
        PantallaQuieta quieta_;                                                        \
        QTRY_VERIFY_WITH_TIMEOUT((!ventana_ || Enmarcada(ventana_)) && quieta_(), 30000); \
    } while (0)
