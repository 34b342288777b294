/*
 * Hands out document numbers for a series, using a settings counter and the documents already
 * stored. NumeroUsado checks with one EXISTS query whether a number is taken, narrowed by the
 * series' condition. TomoNumeroLibre locks and reads the counter, picks a number, then stores the
 * advanced counter, all in the caller's transaction.
 */
#include "tables/Numeracion.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"

#include <algorithm>

namespace Numeracion {

namespace {

// "schema.Tabla" or "Tabla", each part quoted.
QString Calificado(const QString& nombre) {
    // Only the first dot splits the name: "a.b.c" gives schema "a" and table "b.c".
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    if (punto < 0) return IdentificadorSQL(nombre);
    return IdentificadorSQL(nombre.left(punto)) + QLatin1Char('.') + IdentificadorSQL(nombre.mid(punto + 1));
}

}  // namespace

bool NumeroUsado(QSqlDatabase db, const Serie& s, qint64 numero) {
    QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ?").arg(Calificado(s.tabla), IdentificadorSQL(s.campo));
    if (!s.condicion.isEmpty()) sql += QStringLiteral(" AND (") + s.condicion + QLatin1Char(')');
    sql += QLatin1Char(')');
    return Valor(db, sql, {numero}, 0).toLongLong() != 0;
}

qint64 TomoNumeroLibre(QSqlDatabase db, const Serie& s, qint64 propuesto) {
    const QString tablaContador = Calificado(s.tablaContador);
    const QString contador = IdentificadorSQL(s.contador);
    // A write first, so the transaction holds the write lock from here on
    // and no other workstation reads the same counter meanwhile.
    if (Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 = %2").arg(tablaContador, contador)) < 1)
        throw ErrorBD(QStringLiteral("No se encuentra la configuración (%1).").arg(s.tablaContador));
    // ifnull turns a counter never set into 0, so the first number taken is 1.
    const qint64 actual =
        Valor(db, QStringLiteral("SELECT ifnull(%2, 0) FROM %1 LIMIT 1").arg(tablaContador, contador), {}, 0).toLongLong();
    qint64 numero = propuesto;
    if (numero <= 0 || NumeroUsado(db, s, numero)) {
        numero = actual + 1;
        while (NumeroUsado(db, s, numero)) ++numero;
    }
    // The counter never moves back: with it at 7 and a proposed 3 taken, it becomes 8; with 12
    // taken, it becomes 12.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 = ?").arg(tablaContador, contador), {std::max(actual + 1, numero)});
    return numero;
}

}  // namespace Numeracion
