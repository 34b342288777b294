#pragma once
// The audit log (`Registros`, audit file): one line per action a user took.
// Runs on the caller's connection to the audit file.
#include <QSqlDatabase>
#include <QString>

namespace TablaRegistros {

// A line: the user, the action's number, the moment (as stored text) and the
// record the action concerns.
void Inserto(QSqlDatabase db, qint32 usuario, qint32 accion, const QString& momento, qint32 registro);

}  // namespace TablaRegistros
