#pragma once
// Stands in for the clerk in every pick dialog shown while it lives: each
// dialog picks the next code of the script (the row of that code), and a
// code below 1, or an empty script, closes it with "Salir". It notes each
// dialog's title and query.
#include "core/frmBuscador.h"
#include "support/Apoyo.h"

#include <QDialog>
#include <QStringList>
#include <deque>

// The clerk's answer in one pick dialog: the row of `código` listed and
// picked, or "Salir" for a code below 1. What exec() would have returned.
inline int RespondoBuscador(frmBuscador& b, int codigo) {
    if (codigo <= 0) {
        b.Salir_Click();
        return QDialog::Rejected;
    }
    b.LlenoLista(codigo);
    if (b.FilasListadas() > 0) b.ResaltoFila(0);
    b.Aceptar_Click();
    return QDialog::Accepted;
}

// The next code of a script; 0 (cancel) when it is used up.
inline int Siguiente(std::deque<int>& guion) {
    if (guion.empty()) return 0;
    const int codigo = guion.front();
    guion.pop_front();
    return codigo;
}

class BuscadorGuionado {
public:
    explicit BuscadorGuionado(std::deque<int> codigos = {})
        : guion(std::move(codigos)), modal_([this](QDialog& d) {
              auto* b = dynamic_cast<frmBuscador*>(&d);
              return b ? Responder(*b) : int(QDialog::Rejected);
          }) {}

    std::deque<int> guion;
    QStringList titulos;
    QStringList consultas;

private:
    int Responder(frmBuscador& b) {
        titulos << b.windowTitle();
        consultas << b.Qwery;
        return RespondoBuscador(b, Siguiente(guion));
    }
    ModalGuionado modal_;
};
