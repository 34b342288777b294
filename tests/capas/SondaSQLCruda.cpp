// Read by the layer check as a rule outside the table layer (never
// compiled): a statement in a raw literal that opens on the line before it
// must be reported once.
#include <QString>

QString SondaCruda() {
    return QStringLiteral(R"(
        SELECT Nombre FROM Clientes
    )");
}
