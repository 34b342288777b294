#pragma once
// The exit weighing of a reception of finished product in sacks: the
// reception's sack items are listed in the dispatch weighing window (its
// reception mode) as unloaded one after the other from the entry weight; the
// window takes the truck's exit weight and its confirmation writes one ticket
// and one stock entry per item and completes the reception.
#include "receptions/Recepciones.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

class QWidget;
class frmPesarCarga;

// The reception's items with sacks, by Posición then Código, with their
// products, and its stored entry weight (`pesoEntrada`, when given).
// Refused (ErrorBD) when the reception is gone, annulled, not of sacks, not
// weighed in or already weighed out.
QVector<ÍtemRecepción> LeoÍtemsSalidaSacos(qint64 recepción, double* pesoEntrada = nullptr);

// The entry weight as the window takes it: the stored weight rounded to a
// whole number, halves to even.
double PesoEntradaEntero(double pesoEntrada);

// Fills a new weighing window with the register row (its 34 cells, for the
// names and codes it shows), the items and the stored entry weight, as the
// opener does before showing it. `ahora` is the truck's previous weighing
// moment the window keeps.
void LlenoSalidaSacos(frmPesarCarga& w, qint64 recepción, const QStringList& fila, const QVector<ÍtemRecepción>& ítems,
                      double pesoEntrada, const QDateTime& ahora);

struct ResultadoSalidaSacos {
    bool pesada = false;        // RecepciónPesada
    qint64 tickets = 0;         // ContadorItemPesado: tickets written
    qint64 número = 0;          // NúmeroTicketRomana: the last ticket's number
    qint64 códigoTicket = 0;    // its Código
    double pesoSalida = 0;      // CantidadPesada
    bool cambiada = false;      // refused: the reception changed elsewhere (the list is stale)
};
// Reads the items, fills a new window, shows it modally and returns what it
// did. A refusal or a failure while reading is shown here and opens nothing.
ResultadoSalidaSacos PesoSalidaSacos(QWidget* padre, qint64 recepción, const QStringList& fila);
