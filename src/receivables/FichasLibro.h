#pragma once
// The read-only cards of the ledger: the note of a prior payment, of an
// invoice or of a payment line, and the whole payment a line belongs to.
#include "receivables/LibroCuentas.h"

#include <QPair>
#include <QVector>

enum TipoFicha : int {
    kFichaAbonoPrevio = 1,
    kFichaFactura = 2,
    kFichaAbono = 3,
    kFichaPago = 4,
};

struct Ficha {
    QString titulo;
    // Grid rows 1 and on: property name (column 2) and value (column 3).
    QVector<QPair<QString, QString>> filas;
    int filaNegrita = 0;  // grid row whose value is bold (0: none)
};

// The card of the given type for ledger row `fila`. A record that no longer
// exists gives a card of blank values. Throws ErrorBD.
Ficha ArmoFicha(int tipo, const LibroCuentas& libro, int fila);
