/*
 * Holds the one writer the data controls use, which throws while unset, and compares field values:
 * numbers by value even against their text, otherwise texts without letter case.
 */
#include "platform/sqlite/ReglasTablaDatos.h"

#include "platform/numeros/Numeros.h"

namespace {

// A function-local static, so the slot exists before any call sets it.
std::shared_ptr<const EscrituraDatos>& Fijada() {
    static std::shared_ptr<const EscrituraDatos> e;
    return e;
}

}  // namespace

void FijarEscrituraDatos(std::shared_ptr<const EscrituraDatos> escritura) { Fijada() = std::move(escritura); }

const EscrituraDatos& LaEscrituraDatos() {
    if (!Fijada()) throw ErrorDatos(kErrNoActualizable, QStringLiteral("No se puede actualizar. Base de datos u objeto de sólo lectura."));
    return *Fijada();
}

bool ValoresIguales(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    auto numerico = [](const QVariant& v) { return EsNumero(v) || v.typeId() == QMetaType::Bool; };
    if (numerico(a) && numerico(b)) return a.toDouble() == b.toDouble();
    // A number against text parses both, so 5 and " 5.0 " are equal; if either fails to parse, the
    // texts are compared.
    if (numerico(a) || numerico(b)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toString().trimmed().toDouble(&ok1);
        const double y = b.toString().trimmed().toDouble(&ok2);
        if (ok1 && ok2) return x == y;
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}
