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

class BuscadorGuionado {
public:
    explicit BuscadorGuionado(std::deque<int> códigos = {})
        : guion(std::move(códigos)), modal_([this](QDialog& d) {
              auto* b = dynamic_cast<frmBuscador*>(&d);
              return b ? Responder(*b) : int(QDialog::Rejected);
          }) {}

    std::deque<int> guion;
    QStringList títulos;
    QStringList consultas;

private:
    int Responder(frmBuscador& b) {
        títulos << b.windowTitle();
        consultas << b.Qwery;
        const int código = guion.empty() ? 0 : guion.front();
        if (!guion.empty()) guion.pop_front();
        if (código <= 0) {
            b.Salir_Click();
            return QDialog::Rejected;
        }
        b.LlenoLista(código);
        if (b.FilasListadas() > 0) b.ResaltoFila(0);
        b.Aceptar_Click();
        return QDialog::Accepted;
    }
    ModalGuionado modal_;
};
