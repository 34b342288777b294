#pragma once
// The workstation's settings row (`ConfiguraciónLocal`, workstation file):
// the range of invoice rows its ticket prints read. Runs on the workstation
// file's connection.
#include <QSqlDatabase>

namespace TablaConfiguracionLocal {

// The ticket range: the first and last row of the delivery note to print
// (0, 0: none). The number of rows changed (0: the row is missing).
int FijoRangoTicket(QSqlDatabase db, qint64 primera, qint64 ultima);

}  // namespace TablaConfiguracionLocal
