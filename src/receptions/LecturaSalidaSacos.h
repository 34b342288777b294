#pragma once
// The reception whose exit weighing of sacks opens, read as it is stored now,
// without widgets.
#include "receptions/Recepciones.h"

#include <QDate>
#include <QString>
#include <QVector>

// The reception as stored when its exit weighing opens: what the window shows
// and what every ticket of the weighing carries (never the register's row,
// which may be older).
struct RecepcionSalidaSacos {
    qint64 codigo = 0;
    qint64 numero = 0;
    QDate fecha;
    qint64 proveedor = 0;
    QString nombreProveedor;
    qint64 chofer = 0;
    QString nombreChofer;
    qint64 vehiculo = 0;
    QString placas;
    double pesoEntrada = 0;          // the stored entry weight
    QVector<ItemRecepcion> items;    // the items with sacks, by Posición then Código
};
// Refused (ErrorBD) when the reception is gone, annulled, not of sacks, not
// weighed in or already weighed out.
RecepcionSalidaSacos LeoRecepcionSalidaSacos(qint64 recepcion);

// The entry weight as the window takes it: the stored weight rounded to a
// whole number, halves to even.
double PesoEntradaEntero(double pesoEntrada);
