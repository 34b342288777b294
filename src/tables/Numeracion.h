#pragma once
// The next free number of a numbered series (orders, invoices, delivery
// notes), taken inside the transaction that writes the document: the
// counter of the series says where to start, the documents already stored
// say which numbers are used.
#include <QSqlDatabase>
#include <QString>

namespace Numeracion {

// A series: the counter field of its settings table, and the table and
// field where its documents keep their numbers, with the condition that
// picks the series' documents. Every name and the condition are program
// constants (never typed text).
struct Serie {
    QString tablaContador;  // e.g. "modulo.ConfiguraciónMódulo"
    QString contador;       // e.g. "NúmeroPedido"
    QString tabla;          // e.g. "modulo.PedidoCliente"
    QString campo;          // e.g. "Número"
    QString condicion;      // e.g. "Local = 0"; empty: every row
};

// Takes the number of a new document of the series. Call it inside the open
// transaction that writes the document (the counter's write lock is taken
// here and held until that transaction ends). `propuesto` (the number the
// window showed) is taken when it is above 0 and free; otherwise the counter
// plus one, moved on past every number already used. The counter is set to
// the larger of its value plus one and the number taken. Throws ErrorBD when
// the settings row is missing.
qint64 TomoNumeroLibre(QSqlDatabase db, const Serie& serie, qint64 propuesto = 0);

// Whether `número` is used by a document of the series.
bool NumeroUsado(QSqlDatabase db, const Serie& serie, qint64 numero);

}  // namespace Numeracion
