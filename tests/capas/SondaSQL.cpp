// Read by the layer check as a rule outside the table layer (never
// compiled): its statement must be reported.
#include <QString>

QString SondaRegla() { return QStringLiteral("UPDATE PedidoCliente SET Observación = ? WHERE Código = ?"); }
