#include "tables/Busqueda.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"

#include <QRegularExpression>
#include <QStringList>

QString OrdenEspanol(const QString& orden) {
    static const QRegularExpression clausula(QStringLiteral(R"(^\s*order\s+by\s+(.+?)\s*;?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression termino(QStringLiteral(R"(^([\w]+|\[[^\]]+\]|"[^"]+")(\s+(?:asc|desc))?$)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = clausula.match(orden);
    if (!m.hasMatch()) return orden;
    QStringList terminos;
    for (const QString& t : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch k = termino.match(t.trimmed());
        if (!k.hasMatch()) return orden;
        terminos << k.captured(1) + QStringLiteral(" COLLATE NOCASE") + k.captured(2) << k.captured(1) + k.captured(2);
    }
    return QStringLiteral(" Order by ") + terminos.join(QStringLiteral(", ")) + QLatin1Char(';');
}

QVector<FilaBuscador> Busqueda::Filas(QSqlDatabase db, const ConsultaBuscador& c, const QString& texto,
                                      std::optional<std::int32_t> codigo) {
    const QString campo = c.campoBusqueda.isEmpty() ? QStringLiteral("Nombre") : c.campoBusqueda;
    QString sql = c.qwery;
    QVariantList valores;
    if (codigo) {
        sql += QStringLiteral(" and (Código = ?)");
        valores << *codigo;
    } else if (!texto.isEmpty() && texto != kTextoBuscarF6) {
        // unlikely() leaves the value as it is and tells SQLite that few rows
        // match: it then reads the table and sorts the few matches, instead of
        // walking an index in the list's order and looking every row up.
        sql += QStringLiteral(" and unlikely(") + campo + QStringLiteral(" LIKE ? ESCAPE '\\')");
        valores << PatronContiene(texto);
    }
    sql += OrdenEspanol(c.orden);
    QVector<FilaBuscador> r;
    int iCodigo = -1, iTexto = -1, iAdic01 = -1, iAdic02 = -1;
    // Rows are read by column position; the names are looked up on the first row.
    RecorroFilas(db, sql, valores, [&](const FilaSQL& f) {
        if (iCodigo < 0) {
            const QSqlRecord primera = f.record();
            auto columna = [&](const QString& nombre) {
                const int i = primera.indexOf(nombre);
                if (i < 0) throw ErrorBD(QStringLiteral("La consulta no devuelve la columna %1.").arg(nombre));
                return i;
            };
            iCodigo = columna(QStringLiteral("Código"));
            iTexto = columna(c.campoIdentificador);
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

QString BusquedaColumna::Qwery(const QString& campo, const QString& origen) {
    return QStringLiteral("Select Código, %1 From [%2] Where Código>0 ").arg(campo, origen);
}
