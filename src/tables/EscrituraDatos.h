#pragma once
// The data controls' own writes (platform/sqlite/ReglasTablaDatos.h): the row of
// the one table a query reads from, inserted, changed or deleted by that
// table's key. Table and field names come only from the query's metadata
// (quoted as identifiers); values are always bound. A change re-reads the
// row in its transaction and compares it with the one the window read.
#include "platform/sqlite/ReglasTablaDatos.h"

class EscrituraDatosTablas : public EscrituraDatos {
public:
    QString SentenciaAlta(const MetadatosConsulta& m, const QStringList& campos) const override;
    QString SentenciaCambio(const MetadatosConsulta& m, const QStringList& campos) const override;
    QString SentenciaBaja(const MetadatosConsulta& m) const override;
    QVariant Alta(QSqlDatabase db, const MetadatosConsulta& m, const QVariantMap& valores) const override;
    void Cambio(QSqlDatabase db, const MetadatosConsulta& m, const QVariant& clave, const QVariantMap& leida,
                const QVariantMap& cambios) const override;
    void Baja(QSqlDatabase db, const MetadatosConsulta& m, const QVariant& clave) const override;
    QVector<QVariant> Fila(QSqlDatabase db, const MetadatosConsulta& m, const QString& origen, const QVariantList& valores,
                           const QVariant& clave) const override;
};
