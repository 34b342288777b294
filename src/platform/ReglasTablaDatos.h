#pragma once
// The rules of a table that a data control writes its rows through, in
// place of its own statements: the table's rules compare the stored row
// with the one the window read and refuse, throwing FilaCambiadaAfuera, when
// it changed. Fields go by their names in the table.
#include "platform/ConsultaSQLite.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The refusal of a write of a row another station changed or deleted since
// the window read it: the table's one refusal text, and the row as stored
// now (every field by name; nothing when the row is gone). Nothing was written.
class FilaCambiadaAfuera : public ErrorDatos {
public:
    FilaCambiadaAfuera(const QString& texto, std::optional<QVariantMap> actual)
        : ErrorDatos(actual ? kErrCambiadoAfuera : kErrEliminadoAfuera, texto), actual_(std::move(actual)) {}
    const std::optional<QVariantMap>& Actual() const { return actual_; }

private:
    std::optional<QVariantMap> actual_;
};

class ReglasTablaDatos {
public:
    virtual ~ReglasTablaDatos() = default;
    // A new row of `tabla` with the fields given; returns its key.
    virtual QVariant Alta(const QString& tabla, const QVariantMap& valores) = 0;
    // Writes `cambios` on the row `clave` when it still holds `leída` (the
    // fields the window showed and those it writes, as read).
    virtual void Cambio(const QString& tabla, const QVariant& clave, const QVariantMap& leída, const QVariantMap& cambios) = 0;
    // Deletes the row `clave` when it still holds `leída` and nothing uses it.
    virtual void Baja(const QString& tabla, const QVariant& clave, const QVariantMap& leída) = 0;
};
