#pragma once
// The debit notes (`NotaDébitoVenta`, main file): the statements that write
// a note a window showed. Each runs on the caller's connection, inside its
// transaction.
#include <QSqlDatabase>
#include <QString>

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta

// ---- A new note on an invoice.
#include "platform/Numeros.h"

#include <QDate>

namespace TablaNotaDebitoVenta {

struct NotaNueva {
    qint64 venta = 0;      // Ventas.Código of the invoice affected
    QDate fecha;
    QString número;
    QString control;
    QString observación;
    Dinero monto;          // taxable increase
    Dinero exento;         // exempt increase
};
// Writes the note, neither printed nor to print; returns its Código.
qint64 Inserto(QSqlDatabase db, const NotaNueva& n);
// The largest Código of the notes; 0 when there is none.
qint64 ÚltimoCódigo(QSqlDatabase db);

}  // namespace TablaNotaDebitoVenta
