// Read by the layer check as a rule outside the table layer (never
// compiled): a statement split over two literals, neither SQL alone, must be
// reported once.
#include <QString>

QString SondaPartida() {
    return QStringLiteral("SELECT Nombre, RIF "
                          "FROM Clientes");
}
