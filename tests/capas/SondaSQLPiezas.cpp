// Read by the layer check as a rule outside the table layer (never
// compiled): a statement built from chunks, none of them SQL alone, must be
// reported once.
#include <QString>

QString SondaPiezas(const QString& tabla) {
    return QStringLiteral("update %1 ").arg(tabla) + QStringLiteral("set Nombre = ?");
}
