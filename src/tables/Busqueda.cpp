/*
 * Builds and runs the pick dialog's search statements. Filas turns a ConsultaBuscador, typed text
 * or a code into a PorTramos and maps each row it gets into a FilaBuscador. Recorro cuts the
 * caller's query with Parto into select list, source and condition, appends the code and LIKE
 * conditions with their bound values, then the order rewritten by OrdenEspanol, and streams the
 * rows to a callback. BusquedaColumna::Qwery builds the one-column query that such a search starts
 * from.
 */
#include "tables/Busqueda.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"

#include <QRegularExpression>
#include <QStringList>

// Only "order by" followed by comma-separated terms is rewritten, each term being a bare word, a
// [bracketed] or "quoted" name, with an optional asc or desc. Anything else, such as an expression
// or a function call, comes back unchanged. For example, " Order by Nombre desc;" becomes " Order
// by Nombre COLLATE NOCASE desc, Nombre desc;".
QString OrdenEspanol(const QString& orden) {
    static const QRegularExpression clausula(QStringLiteral(R"(^\s*order\s+by\s+(.+?)\s*;?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression termino(QStringLiteral(R"(^([\w]+|\[[^\]]+\]|"[^"]+")(\s+(?:asc|desc))?$)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = clausula.match(orden);
    if (!m.hasMatch()) return orden;
    QStringList terminos;
    // Splitting on commas cuts a name such as [a,b] into "[a" and "b]". Neither piece matches a
    // term, so the clause comes back as given.
    for (const QString& t : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch k = termino.match(t.trimmed());
        if (!k.hasMatch()) return orden;
        // Each term is pushed twice: the NOCASE key first, then the exact text as the tie-break.
        // The direction from captured(2) keeps its leading space.
        terminos << k.captured(1) + QStringLiteral(" COLLATE NOCASE") + k.captured(2) << k.captured(1) + k.captured(2);
    }
    return QStringLiteral(" Order by ") + terminos.join(QStringLiteral(", ")) + QLatin1Char(';');
}

QVector<FilaBuscador> Busqueda::Filas(QSqlDatabase db, const ConsultaBuscador& c, const QString& texto,
                                      std::optional<std::int32_t> codigo) {
    const QString campo = c.campoBusqueda.isEmpty() ? QStringLiteral("Nombre") : c.campoBusqueda;
    PorTramos b;
    b.consulta = c.qwery;
    b.orden = OrdenEspanol(c.orden);
    // A code takes precedence, and the typed text is then ignored. Empty text or the idle
    // kTextoBuscarF6 sets no pattern, so every row is listed.
    if (codigo) {
        b.codigo = *codigo;
    } else if (!texto.isEmpty() && texto != kTextoBuscarF6) {
        b.campos = QStringList{campo};
        b.patron = PatronContiene(texto);
    }
    QVector<FilaBuscador> r;
    int iCodigo = -1, iTexto = -1, iAdic01 = -1, iAdic02 = -1;
    // Rows are read by column position; the names are looked up on the first row.
    Recorro(db, b, [&](const FilaSQL& f) {
        // The column positions are found once, on the first row. With no rows nothing is checked
        // and the result is empty. A missing named column throws ErrorBD.
        if (iCodigo < 0) {
            const QSqlRecord primera = f.record();
            auto columna = [&](const QString& nombre) {
                const int i = primera.indexOf(nombre);
                if (i < 0) throw ErrorBD(QStringLiteral("La consulta no devuelve la columna %1.").arg(nombre));
                return i;
            };
            iCodigo = columna(QStringLiteral("Código"));
            iTexto = columna(c.campoIdentificador);
            // Extra columns that are not configured stay at -1, and their texts stay empty.
            iAdic01 = c.campoAdic01.isEmpty() ? -1 : columna(c.campoAdic01);
            iAdic02 = c.campoAdic02.isEmpty() ? -1 : columna(c.campoAdic02);
        }
        FilaBuscador x;
        x.codigo = f.value(iCodigo).toInt();
        x.texto = f.value(iTexto).toString();  // a Null shows as an empty text
        if (iAdic01 >= 0) x.adic01 = f.value(iAdic01).toString();
        if (iAdic02 >= 0) x.adic02 = f.value(iAdic02).toString();
        r.push_back(std::move(x));
    });
    return r;
}

// For example, Qwery("Nombre", "Choferes") gives "Select Código, Nombre From [Choferes] Where
// Código>0 ". Rows with code 0 or below are left out.
QString BusquedaColumna::Qwery(const QString& campo, const QString& origen) {
    return QStringLiteral("Select Código, %1 From [%2] Where Código>0 ").arg(campo, origen);
}

namespace {

// "Select <lista> From <origen> [Where <condicion>]" cut at its words
// "From" and "Where" outside quotes, brackets and parentheses.
struct PartesConsulta {
    // lista is the text after "select". origen starts at the word "From" itself, and condicion is
    // the text after "Where".
    QString lista, origen, condicion;
};

// Words count only at parenthesis level 0, so a subquery's From or Where is passed over. The first
// word must be select; the first From and the first Where after it are kept. Group, Order, Limit
// and the other listed words after From are refused, because Recorro appends its conditions after
// the condition.
PartesConsulta Parto(const QString& consulta) {
    const auto forma = [&] { return ErrorBD(QStringLiteral("La consulta de búsqueda no tiene la forma esperada: %1").arg(consulta)); };
    int select = -1, from = -1, where = -1, nivel = 0;
    const int n = int(consulta.size());
    for (int i = 0; i < n;) {
        const QChar c = consulta[i];
        // A quoted span is skipped up to its closer, or "]" for "[". A doubled quote as in
        // 'O''Brien' still pairs up as two spans. An unclosed quote throws.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int fin = int(consulta.indexOf(cierre, i + 1));
            if (fin < 0) throw forma();
            i = fin + 1;
            continue;
        }
        if (c == QLatin1Char('(')) ++nivel;
        if (c == QLatin1Char(')')) --nivel;
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_'))) {
            ++i;
            continue;
        }
        // The whole word is read, so "fromage" is never taken for "from".
        int j = i;
        while (j < n && (consulta[j].isLetterOrNumber() || consulta[j] == QLatin1Char('_'))) ++j;
        if (nivel == 0) {
            const QString palabra = consulta.mid(i, j - i).toLower();
            if (select < 0) {
                if (palabra != QLatin1String("select")) throw forma();
                select = j;
            } else if (palabra == QLatin1String("from") && from < 0) {
                from = i;
            } else if (palabra == QLatin1String("where") && from >= 0 && where < 0) {
                where = i;
            } else if (from >= 0 && (palabra == QLatin1String("group") || palabra == QLatin1String("order") ||
                                     palabra == QLatin1String("limit") || palabra == QLatin1String("union") ||
                                     palabra == QLatin1String("having") || palabra == QLatin1String("window") ||
                                     palabra == QLatin1String("except") || palabra == QLatin1String("intersect"))) {
                throw forma();
            }
        }
        i = j;
    }
    if (select < 0 || from < 0) throw forma();
    PartesConsulta p;
    p.lista = consulta.mid(select, from - select).trimmed();
    p.origen = consulta.mid(from, (where < 0 ? n : where) - from).trimmed();
    // where + 5 skips the letters of "where". A trailing semicolon is dropped, and an empty
    // condition becomes "1" so that "WHERE (1)" stays valid.
    QString condicion = where < 0 ? QString() : consulta.mid(where + 5).trimmed();
    if (condicion.endsWith(QLatin1Char(';'))) condicion.chop(1);
    p.condicion = condicion.trimmed().isEmpty() ? QStringLiteral("1") : condicion;
    return p;
}

}  // namespace

void Busqueda::Recorro(QSqlDatabase db, const PorTramos& b, const std::function<void(const FilaSQL&)>& porFila) {
    const PartesConsulta p = Parto(b.consulta);
    // For example, "Select Código, Nombre From Choferes" gives "SELECT Código, Nombre From
    // Choferes WHERE (1)".
    QString sql = QStringLiteral("SELECT ") + p.lista + QLatin1Char(' ') + p.origen + QStringLiteral(" WHERE (") + p.condicion +
                  QLatin1Char(')');
    // The bound values follow the placeholder order: the caller's condition values first, then the
    // code, then one pattern per field.
    QVariantList valores = b.valores;
    if (b.codigo) {
        sql += QStringLiteral(" AND (Código = ?)");
        valores << *b.codigo;
    }
    if (b.patron) {
        if (b.campos.isEmpty()) throw ErrorBD(QStringLiteral("La búsqueda no indica dónde buscar."));
        // unlikely() leaves the value as it is and tells SQLite that few rows
        // match: it then reads the source once and sorts the few found,
        // instead of walking an index in the list's order and looking every
        // row up.
        QStringList partes;
        for (const QString& c : b.campos) {
            // Each field expression is wrapped in parentheses and matched with backslash as the
            // escape. The same pattern is bound once per field.
            partes << QStringLiteral("(") + c + QStringLiteral(") LIKE ? ESCAPE '\\'");
            valores << *b.patron;
        }
        sql += QStringLiteral(" AND unlikely(") + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    RecorroFilas(db, sql + b.orden, valores, porFila);
}
