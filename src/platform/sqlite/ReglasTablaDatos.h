#pragma once
// How the data controls and the data-bound grid write their rows. The
// statements live in the table layer (tables/EscrituraDatos.h), which the
// base library does not link: the program hands its writer to the controls
// once (FijarEscrituraDatos) when it fixes its paths. A table with rules of
// its own is written through them instead (ReglasTablaDatos): they compare
// the stored row with the one the window read and refuse, throwing
// FilaCambiadaAfuera, when it changed. Fields go by their names in the table.
#include "platform/sqlite/ConsultaSQLite.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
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
    virtual void Cambio(const QString& tabla, const QVariant& clave, const QVariantMap& leida, const QVariantMap& cambios) = 0;
    // Deletes the row `clave` when it still holds `leída` and nothing uses it.
    virtual void Baja(const QString& tabla, const QVariant& clave, const QVariantMap& leida) = 0;
};

// The writes of a row of the one table a query reads from (MetadatosConsulta:
// its schema, table and key), built from the query's columns, with bound
// values. Failures throw ErrorDatos.
class EscrituraDatos {
public:
    virtual ~EscrituraDatos() = default;
    // The statements, for a caller that runs them on a connection of its own
    // (the database tool's guarded one). `campos` are the table's field
    // names; the values go in their order, then the key.
    virtual QString SentenciaAlta(const MetadatosConsulta& m, const QStringList& campos) const = 0;
    virtual QString SentenciaCambio(const MetadatosConsulta& m, const QStringList& campos) const = 0;
    virtual QString SentenciaBaja(const MetadatosConsulta& m) const = 0;

    // A new row with the fields given (none: the table's defaults); returns its key.
    virtual QVariant Alta(QSqlDatabase db, const MetadatosConsulta& m, const QVariantMap& valores) const = 0;
    // Writes `cambios` on the row `clave` when, read again in the write's
    // transaction, it still holds `leída` (the fields the window showed and
    // those it writes, as read); otherwise writes nothing and throws
    // FilaCambiadaAfuera with the one refusal text naming every changed
    // field, and the row as stored now (nothing when it is gone).
    virtual void Cambio(QSqlDatabase db, const MetadatosConsulta& m, const QVariant& clave, const QVariantMap& leida,
                        const QVariantMap& cambios) const = 0;
    virtual void Baja(QSqlDatabase db, const MetadatosConsulta& m, const QVariant& clave) const = 0;
    // The row `clave` as the source `origen` (its values bound) shows it or,
    // when it no longer matches the source, the table's fields of it; every
    // value empty when the row is gone.
    virtual QVector<QVariant> Fila(QSqlDatabase db, const MetadatosConsulta& m, const QString& origen, const QVariantList& valores,
                                   const QVariant& clave) const = 0;
};

// The writer the data controls use; throws ErrorDatos while none is set.
void FijarEscrituraDatos(std::shared_ptr<const EscrituraDatos> escritura);
const EscrituraDatos& LaEscrituraDatos();

// Whether two values of a field are the same as the data controls compare
// them: numbers by value (a number and its text alike), texts without
// letter case, NULL only with NULL.
bool ValoresIguales(const QVariant& a, const QVariant& b);
