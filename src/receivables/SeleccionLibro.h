#pragma once
// The selection of open documents in the ledger (column-5 clicks and "*")
// and the summary of the selection that the "+" button hands to the payment
// dialog, with the tabs and boxes that the selection allows.
#include "receivables/LibroCuentas.h"

#include <QPair>
#include <QSet>
#include <array>

// A click in the mark column of an open document toggles its mark (column 4
// and its picture). Other rows do not change; returns whether the row did.
bool AlternoMarca(LibroCuentas& libro, int fila);

// "*": with no open document marked, marks them all; from the first marked
// one on, unmarks (see the mode rule of the window).
void MarcoTodos(LibroCuentas& libro);

// The documents selected in the ledger, as (invoice, code).
QSet<QPair<bool, qint64>> DocumentosMarcados(const LibroCuentas& libro);
// After the ledger was read again: marks those of `marcados` it shows still open.
void VuelvoAMarcar(LibroCuentas& libro, const QSet<QPair<bool, qint64>>& marcados);

struct ResumenSeleccion {
    int seleccionados = 0;          // selected rows
    int notasDebito = 0;            // of them debit notes
    Centavos deudaSeleccionada = 0; // what the selection still owes
    Centavos abonado = 0;           // already paid on it
    Centavos base = 0;
    Centavos impuesto = 0;
    Centavos exento = 0;
    double tasa = 0;                // rate of the last selected row
    QString documento;              // column 8 of the last selected row
    bool local = false;             // a local-series document is selected
    Centavos deudaCliente = 0;      // what every open document owes
    int abiertosNoSeleccionados = 0;
    int retencionesIVA = 0;         // retentions found among the selected documents' rows
    int retencionesISLR = 0;
    int retencionesMunicipales = 0;
    bool Algo() const { return seleccionados > 0; }
};

ResumenSeleccion ResumoSeleccion(const LibroCuentas& libro);

// What "+" prepares on the payment dialog from the summary.
struct PreparacionAbono {
    std::array<bool, 5> pestana{true, true, true, true, true};  // tabs enabled
    bool descuentoBase = true;    // T(17) enabled
    bool descuentoExento = true;  // T(18) enabled
    QString monto;                // T(0): the selected debt
    QString retenidoIVA;          // T(6): 75 % of the tax
    QString baseISLR;             // T(8): the taxable base
    QString facturaSeleccionada;  // the document text, or "Varias"
};

PreparacionAbono PreparoDialogoAbono(const ResumenSeleccion& r);
