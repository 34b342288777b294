// Read by the layer check as a window file (never compiled): its statement
// must be reported, since SQL lives in the table files.
#include <QString>

QString SondaVentana() { return QStringLiteral("SELECT Nombre FROM Clientes WHERE Código = ?"); }
