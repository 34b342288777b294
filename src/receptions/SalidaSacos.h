#pragma once
// The exit weighing of a reception of finished product in sacks: the
// reception's sack items are listed in the dispatch weighing window (its
// reception mode) as unloaded one after the other from the entry weight; the
// window takes the truck's exit weight and its confirmation writes one ticket
// and one stock entry per item and completes the reception.
#include "receptions/LecturaSalidaSacos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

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
    // Weighed: the sacks register's row of the reception as stored after it,
    // its copy and its exit tickets read in one state of both files (none
    // when it is gone or could not be read).
    std::optional<FilaRegistro> fila;
};
// Reads the reception, fills a new window, shows it modally and returns what
// it did; weighed, the register's row again as the list of the period from
// `desde` to `hasta` reads it. A refusal or a failure while reading the
// reception is shown here and opens nothing.
ResultadoSalidaSacos PesoSalidaSacos(QWidget* padre, qint64 recepcion, const QDate& desde, const QDate& hasta);
