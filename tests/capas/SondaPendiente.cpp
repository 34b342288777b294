// Read by the layer check as a listed file (never compiled):
// tests/capas/sonda-pendientes.txt lets it hold one statement, and a second
// one was added, which must be reported.
#include <QString>

QString SondaPendiente() { return QStringLiteral("SELECT Nombre FROM Clientes WHERE Código = ?"); }
QString SondaAgregada() { return QStringLiteral("DELETE FROM Clientes WHERE Código = ?"); }
