#include "tables/EscrituraDatos.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/TextoRechazo.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// "esquema"."tabla" of the table the rows are written to.
QString TablaEscrita(const MetadatosConsulta& m) {
    return IdentificadorSQL(m.esquema) + QLatin1Char('.') + IdentificadorSQL(m.tablaBase);
}

// " WHERE <key> = ?"
QString PorClave(const MetadatosConsulta& m) {
    return QStringLiteral(" WHERE ") + IdentificadorSQL(m.campoClave) + QStringLiteral(" = ?");
}

QString FilaDeTabla(const MetadatosConsulta& m) { return QStringLiteral("SELECT * FROM ") + TablaEscrita(m) + PorClave(m); }

QStringList Citados(const QStringList& campos) {
    QStringList r;
    for (const QString& c : campos) r << IdentificadorSQL(c);
    return r;
}

// The table's row `clave`, every field by name; nothing when it is gone.
std::optional<QVariantMap> FilaGuardada(QSqlDatabase& db, const MetadatosConsulta& m, const QVariant& clave) {
    std::optional<QVariantMap> r;
    QSqlQuery q = Correr(db, FilaDeTabla(m), {clave});
    if (q.next()) {
        const QSqlRecord rec = q.record();
        r.emplace();
        for (int i = 0; i < rec.count(); ++i) r->insert(rec.fieldName(i), q.value(i));
    }
    q.finish();
    return r;
}

}  // namespace

QString EscrituraDatosTablas::SentenciaAlta(const MetadatosConsulta& m, const QStringList& campos) const {
    if (campos.isEmpty()) return QStringLiteral("INSERT INTO ") + TablaEscrita(m) + QStringLiteral(" DEFAULT VALUES");
    QStringList marcas;
    for (int i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + TablaEscrita(m) + QStringLiteral(" (") + Citados(campos).join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString EscrituraDatosTablas::SentenciaCambio(const MetadatosConsulta& m, const QStringList& campos) const {
    QStringList asignaciones;
    for (const QString& c : Citados(campos)) asignaciones << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + TablaEscrita(m) + QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", ")) + PorClave(m);
}

QString EscrituraDatosTablas::SentenciaBaja(const MetadatosConsulta& m) const {
    return QStringLiteral("DELETE FROM ") + TablaEscrita(m) + PorClave(m);
}

QVariant EscrituraDatosTablas::Alta(QSqlDatabase db, const MetadatosConsulta& m, const QVariantMap& valores) const {
    QSqlQuery q = Correr(db, SentenciaAlta(m, valores.keys()), valores.values());
    const QVariant rowid = q.lastInsertId();
    q.finish();
    QVariant clave;
    QSqlQuery k = Correr(db, QStringLiteral("SELECT ") + IdentificadorSQL(m.campoClave) + QStringLiteral(" FROM ") + TablaEscrita(m) +
                                 QStringLiteral(" WHERE rowid = ?"),
                         {rowid});
    if (k.next()) clave = k.value(0);
    k.finish();
    return clave;
}

void EscrituraDatosTablas::Cambio(QSqlDatabase db, const MetadatosConsulta& m, const QVariant& clave, const QVariantMap& leida,
                                  const QVariantMap& cambios) const {
    if (cambios.isEmpty()) return;
    // The row as stored now, compared in the write's transaction on every
    // field the window showed or writes: a change another station made since
    // to one of them (or the row's deletion) is refused with the one refusal
    // text, and nothing is written. Fields the window leaves alone keep
    // whatever the other wrote.
    Transaccion t(db);
    const std::optional<QVariantMap> ahora = FilaGuardada(db, m, clave);
    QStringList cambiados;
    if (ahora) {
        for (auto it = leida.cbegin(); it != leida.cend(); ++it)
            if (!ValoresIguales(it.value(), ahora->value(it.key()))) cambiados << it.key();
    }
    if (!ahora || !cambiados.isEmpty())
        throw FilaCambiadaAfuera(TextoFilaModificada(clave.toString(), m.tablaBase, cambiados, !ahora), ahora);
    QVariantList valores = cambios.values();
    valores << clave;
    Correr(db, SentenciaCambio(m, cambios.keys()), valores).finish();
    t.Confirmar();
}

void EscrituraDatosTablas::Baja(QSqlDatabase db, const MetadatosConsulta& m, const QVariant& clave) const {
    Correr(db, SentenciaBaja(m), {clave}).finish();
}

QVector<QVariant> EscrituraDatosTablas::Fila(QSqlDatabase db, const MetadatosConsulta& m, const QString& origen,
                                             const QVariantList& valores, const QVariant& clave) const {
    const int n = m.columnas.size();
    QVector<QVariant> r(n);
    // The row as the source shows it (computed columns included)...
    {
        QVariantList v = valores;
        v << clave;
        QSqlQuery q = Correr(db,
                             QStringLiteral("SELECT * FROM (") + SinPuntoYComa(origen) + QStringLiteral(") WHERE ") +
                                 IdentificadorSQL(m.columnas[m.clave].nombre) + QStringLiteral(" = ?"),
                             v);
        if (q.next()) {
            for (int i = 0; i < n; ++i) r[i] = q.value(i);
            q.finish();
            return r;
        }
        q.finish();
    }
    // ...or, when it no longer matches the source, as the table holds it.
    if (const std::optional<QVariantMap> guardada = FilaGuardada(db, m, clave)) {
        for (int i = 0; i < n; ++i) {
            const ColumnaConsulta& c = m.columnas[i];
            if (c.escribible && guardada->contains(c.origen)) r[i] = guardada->value(c.origen);
        }
    }
    return r;
}
