/*
 * Wraps a name in double quotes, doubling every double quote inside it.
 */
#include "platform/sqlite/IdentificadorSQL.h"

QString IdentificadorSQL(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
