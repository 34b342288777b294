#pragma once
// The exit weighing of a reception of finished product in sacks: the
// reception's sack items are listed in the dispatch weighing window (its
// reception mode) as unloaded one after the other from the entry weight; the
// window takes the truck's exit weight and its confirmation writes one ticket
// and one stock entry per item and completes the reception.
#include "receptions/LecturaSalidaSacos.h"

#include <QDateTime>
#include <QString>

class QWidget;
class frmPesarCarga;

// Fills a new weighing window with the reception as read, as the opener does
// before showing it. `ahora` is the truck's previous weighing moment the
// window keeps.
void LlenoSalidaSacos(frmPesarCarga& w, const RecepcionSalidaSacos& r, const QDateTime& ahora);

struct ResultadoSalidaSacos {
    bool pesada = false;        // RecepciónPesada
    qint64 tickets = 0;         // ContadorItemPesado: tickets written
    qint64 numero = 0;          // NúmeroTicketRomana: the last ticket's number
    qint64 codigoTicket = 0;    // its Código
    double pesoSalida = 0;      // CantidadPesada
    bool cambiada = false;      // refused: the reception changed elsewhere (the list is stale)
};
// Reads the reception, fills a new window, shows it modally and returns what
// it did. A refusal or a failure while reading is shown here and opens nothing.
ResultadoSalidaSacos PesoSalidaSacos(QWidget* padre, qint64 recepcion);
