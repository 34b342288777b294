/*
 * Builds the SQL text of single-row reads, inserts, updates and deletes by key on the table named
 * in MetadatosConsulta. Schema, table and key go through IdentificadorSQL, while callers' field
 * lists are joined as given. Every value is a ? mark, bound by the caller in mark order.
 */
#include "platform/SentenciasRegistro.h"

#include "platform/IdentificadorSQL.h"

namespace {

// " WHERE <key> = ?"
QString PorClave(const MetadatosConsulta& m) {
    return QStringLiteral(" WHERE ") + IdentificadorSQL(m.campoClave) + QStringLiteral(" = ?");
}

}  // namespace

QString TablaEscrita(const MetadatosConsulta& m) {
    return IdentificadorSQL(m.esquema) + QLatin1Char('.') + IdentificadorSQL(m.tablaBase);
}

QString SentenciaFilaDelOrigen(const QString& origen, const QString& columnaClave) {
    // The source is wrapped as a subquery, after SinPuntoYComa, so the key filter applies to its
    // result rows.
    return QStringLiteral("SELECT * FROM (") + SinPuntoYComa(origen) + QStringLiteral(") WHERE ") +
           IdentificadorSQL(columnaClave) + QStringLiteral(" = ?");
}

QString SentenciaFilaDeTabla(const MetadatosConsulta& m) {
    return QStringLiteral("SELECT * FROM ") + TablaEscrita(m) + PorClave(m);
}

QString SentenciaAlta(const MetadatosConsulta& m, const QStringList& campos) {
    // With no fields, the insert takes the table's defaults for every column.
    if (campos.isEmpty()) return QStringLiteral("INSERT INTO ") + TablaEscrita(m) + QStringLiteral(" DEFAULT VALUES");
    QStringList marcas;
    for (int i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
    // Example: fields a and b give "INSERT INTO <table> (a, b) VALUES (?, ?)".
    return QStringLiteral("INSERT INTO ") + TablaEscrita(m) + QStringLiteral(" (") + campos.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString SentenciaClaveDeRowid(const MetadatosConsulta& m) {
    return QStringLiteral("SELECT ") + IdentificadorSQL(m.campoClave) + QStringLiteral(" FROM ") + TablaEscrita(m) +
           QStringLiteral(" WHERE rowid = ?");
}

QString SentenciaCambio(const MetadatosConsulta& m, const QStringList& campos, const QStringList& iguales) {
    QStringList asignaciones;
    for (const QString& c : campos) asignaciones << c + QStringLiteral(" = ?");
    QString sql = QStringLiteral("UPDATE ") + TablaEscrita(m) + QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", ")) +
                  PorClave(m);
    // IS rather than = makes a NULL read value match a NULL stored one. A row that no longer
    // matches is updated zero times. Example: campos {x} and iguales {y} give "SET x = ? WHERE
    // <key> = ? AND y IS ?".
    for (const QString& c : iguales) sql += QStringLiteral(" AND ") + c + QStringLiteral(" IS ?");
    return sql;
}

QString SentenciaBaja(const MetadatosConsulta& m) { return QStringLiteral("DELETE FROM ") + TablaEscrita(m) + PorClave(m); }
