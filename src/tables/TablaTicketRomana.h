#pragma once
// The scale tickets' table (`TicketRomana`, module file): the statements
// that several rules share. Each runs on the caller's connection, inside the
// caller's transaction; `esquema` names the module file on that connection.
#include <QSqlDatabase>
#include <QString>

namespace TablaTicketRomana {

// The tickets of the order: written against it or against one of its lines.
qint64 CuentoDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido);
// Every ticket written against the order annulled, or reactivated.
void MarcoAnuladosDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado);

}  // namespace TablaTicketRomana
