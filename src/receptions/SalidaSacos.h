#pragma once
// The exit weighing of a reception of finished product in sacks: the
// reception's sack items are listed in the dispatch weighing window (its
// reception mode) as unloaded one after the other from the entry weight; the
// window takes the truck's exit weight and its confirmation writes one ticket
// and one stock entry per item and completes the reception.
#include "receptions/Recepciones.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

class QWidget;
class frmPesarCarga;

// The reception as stored when its exit weighing opens: what the window shows
// and what every ticket of the weighing carries (never the register's row,
// which may be older).
struct RecepciónSalidaSacos {
    qint64 código = 0;
    qint64 número = 0;
    QDate fecha;
    qint64 proveedor = 0;
    QString nombreProveedor;
    qint64 chofer = 0;
    QString nombreChofer;
    qint64 vehículo = 0;
    QString placas;
    double pesoEntrada = 0;          // the stored entry weight
    QVector<ÍtemRecepción> ítems;    // the items with sacks, by Posición then Código
};
// Refused (ErrorBD) when the reception is gone, annulled, not of sacks, not
// weighed in or already weighed out.
RecepciónSalidaSacos LeoRecepciónSalidaSacos(qint64 recepción);

// The entry weight as the window takes it: the stored weight rounded to a
// whole number, halves to even.
double PesoEntradaEntero(double pesoEntrada);

// Fills a new weighing window with the reception as read, as the opener does
// before showing it. `ahora` is the truck's previous weighing moment the
// window keeps.
void LlenoSalidaSacos(frmPesarCarga& w, const RecepciónSalidaSacos& r, const QDateTime& ahora);

struct ResultadoSalidaSacos {
    bool pesada = false;        // RecepciónPesada
    qint64 tickets = 0;         // ContadorItemPesado: tickets written
    qint64 número = 0;          // NúmeroTicketRomana: the last ticket's number
    qint64 códigoTicket = 0;    // its Código
    double pesoSalida = 0;      // CantidadPesada
    bool cambiada = false;      // refused: the reception changed elsewhere (the list is stale)
};
// Reads the reception, fills a new window, shows it modally and returns what
// it did. A refusal or a failure while reading is shown here and opens nothing.
ResultadoSalidaSacos PesoSalidaSacos(QWidget* padre, qint64 recepción);
