#include "core/Registro.h"

#include <QHash>

namespace {
QHash<QString, Operación>& Tabla() {
    static QHash<QString, Operación> tabla;
    return tabla;
}
}  // namespace

void RegistrarOperación(const QString& nombre, Operación operación) { Tabla().insert(nombre, std::move(operación)); }

bool ExisteOperación(const QString& nombre) { return Tabla().contains(nombre); }

QVariant LlamarOperación(const QString& nombre, QWidget* llamador, const QVariantList& argumentos) {
    auto it = Tabla().constFind(nombre);
    if (it == Tabla().constEnd() || !*it) return {};
    return (*it)(llamador, argumentos);
}

void LimpiarRegistro() { Tabla().clear(); }
