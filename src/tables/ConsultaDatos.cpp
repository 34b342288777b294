/*
 * Builds the SQL texts of the grid's SentenciasFilas. Envuelta wraps the source as a subquery,
 * bounded when asked, and adds one placeholder condition per filter. Filas orders those rows by
 * column position or by the key, and Cuenta counts the same rows. Pagina pages by offset or from a
 * key, and CuentaPorClave counts a bounded run of keys. The caller binds condition values first,
 * then the key and limits in placeholder order.
 */
#include "tables/ConsultaDatos.h"

#include "platform/sqlite/IdentificadorSQL.h"

namespace {

// SELECT columnas FROM (the source) WHERE the conditions; with a bound, the
// source's first rows only, in the source's own order.
QString Envuelta(const PedidoFilas& p, const QString& columnas) {
    // A positive limite bounds the source before the conditions apply, so the conditions filter
    // only its first rows.
    const QString fuente = p.limite > 0 ? QStringLiteral("SELECT * FROM (") + p.origen + QStringLiteral(") LIMIT ") +
                                               QString::number(p.limite)
                                         : p.origen;
    QString s = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM (") + fuente + QLatin1Char(')');
    if (!p.condiciones.isEmpty()) {
        QStringList condiciones;
        for (const PedidoFilas::Condicion& c : p.condiciones) {
            // The column goes through IdentificadorSQL. LIKE gets a backslash escape, while
            // another operator on a text value compares with NOCASE.
            QString t = IdentificadorSQL(c.columna) + QLatin1Char(' ') + c.operador + QStringLiteral(" ?");
            if (c.operador == QLatin1String("LIKE"))
                t += QStringLiteral(" ESCAPE '\\'");
            else if (c.texto)
                t += QStringLiteral(" COLLATE NOCASE");
            condiciones << t;
        }
        s += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    }
    return s;
}

}  // namespace

QString ConsultaDatosTablas::Filas(const PedidoFilas& p) const {
    QString s = Envuelta(p, QStringLiteral("*"));
    if (!p.orden.isEmpty()) {
        QStringList claves;
        // Each pair holds a 0-based column and a descending flag. For example,
        // {(2,true),(0,false)} gives "ORDER BY 3 DESC, 1". An explicit order wins over the key.
        for (const auto& o : p.orden) claves << QString::number(o.first + 1) + (o.second ? QStringLiteral(" DESC") : QString());
        s += QStringLiteral(" ORDER BY ") + claves.join(QStringLiteral(", "));
    } else if (!p.clave.isEmpty()) {
        s += QStringLiteral(" ORDER BY ") + IdentificadorSQL(p.clave);
    }
    return s;
}

QString ConsultaDatosTablas::Cuenta(const PedidoFilas& p) const { return Envuelta(p, QStringLiteral("count(*)")); }

QString ConsultaDatosTablas::Pagina(const PedidoFilas& p, PaginaFilas modo) const {
    // The offset mode appends its two placeholders, limit then offset, after any condition values.
    if (modo == PaginaFilas::Desplazada) return Filas(p) + QStringLiteral(" LIMIT ? OFFSET ?");
    const QString clave = IdentificadorSQL(p.clave);
    // The key modes wrap the ordered rows and order them again by the key. The key before mode
    // returns the rows below the key in descending order.
    const QString fuente = QStringLiteral("SELECT * FROM (") + Filas(p) + QLatin1Char(')');
    switch (modo) {
    case PaginaFilas::TrasClave:
        return fuente + QStringLiteral(" WHERE ") + clave + QStringLiteral(" > ? ORDER BY ") + clave + QStringLiteral(" LIMIT ?");
    case PaginaFilas::AntesDeClave:
        return fuente + QStringLiteral(" WHERE ") + clave + QStringLiteral(" < ? ORDER BY ") + clave + QStringLiteral(" DESC LIMIT ?");
    case PaginaFilas::PrimerasPorClave: return fuente + QStringLiteral(" ORDER BY ") + clave + QStringLiteral(" LIMIT ? OFFSET ?");
    case PaginaFilas::UltimasPorClave:
    case PaginaFilas::Desplazada: break;
    }
    // UltimasPorClave reads from the highest key down.
    return fuente + QStringLiteral(" ORDER BY ") + clave + QStringLiteral(" DESC LIMIT ? OFFSET ?");
}

QString ConsultaDatosTablas::CuentaPorClave(const PedidoFilas& p, bool trasClave) const {
    const QString clave = IdentificadorSQL(p.clave);
    // Counts at most LIMIT rows in key order, after the bound key when trasClave is set, and
    // returns the highest key among them.
    return QStringLiteral("SELECT count(*), max(k) FROM (SELECT ") + clave + QStringLiteral(" AS k FROM (") +
           Envuelta(p, QStringLiteral("*")) + QLatin1Char(')') +
           (trasClave ? QStringLiteral(" WHERE ") + clave + QStringLiteral(" > ?") : QString()) + QStringLiteral(" ORDER BY ") + clave +
           QStringLiteral(" LIMIT ?)");
}

// Any "ORDER BY" in the source text, in any case, counts as the source's own order.
bool ConsultaDatosTablas::OrdenPropio(const QString& origen) const { return origen.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive); }
