// Read by the layer check as a rule outside the table layer (never
// compiled): texts that only look like SQL must not be reported: comments,
// the words of a message split by a value, a quote in a character literal.
#include "platform/controles/Mensajes.h"

#include <QString>

// SELECT Nombre FROM Clientes WHERE Código = 1
/* DELETE FROM Clientes */
QString SondaSinSQL(const QString& cliente, int n) {
    const QChar comilla = '"';
    return QStringLiteral("Seleccione ") + cliente + comilla + QStringLiteral(" desde la lista") +
           QStringLiteral(" (%1 de ellos)").arg(n);
}
