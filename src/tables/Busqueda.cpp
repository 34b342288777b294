#include "tables/Busqueda.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"

#include <QRegularExpression>
#include <QStringList>

QString OrdenEspañol(const QString& orden) {
    static const QRegularExpression cláusula(QStringLiteral(R"(^\s*order\s+by\s+(.+?)\s*;?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression término(QStringLiteral(R"(^([\w]+|\[[^\]]+\]|"[^"]+")(\s+(?:asc|desc))?$)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = cláusula.match(orden);
    if (!m.hasMatch()) return orden;
    QStringList términos;
    for (const QString& t : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch k = término.match(t.trimmed());
        if (!k.hasMatch()) return orden;
        términos << k.captured(1) + QStringLiteral(" COLLATE NOCASE") + k.captured(2) << k.captured(1) + k.captured(2);
    }
    return QStringLiteral(" Order by ") + términos.join(QStringLiteral(", ")) + QLatin1Char(';');
}

QVector<FilaBuscador> Busqueda::Filas(QSqlDatabase db, const ConsultaBuscador& c, const QString& texto,
                                      std::optional<std::int32_t> código) {
    const QString campo = c.campoBúsqueda.isEmpty() ? QStringLiteral("Nombre") : c.campoBúsqueda;
    QString sql = c.qwery;
    QVariantList valores;
    if (código) {
        sql += QStringLiteral(" and (Código = ?)");
        valores << *código;
    } else if (!texto.isEmpty() && texto != kTextoBuscarF6) {
        // unlikely() leaves the value as it is and tells SQLite that few rows
        // match: it then reads the table and sorts the few matches, instead of
        // walking an index in the list's order and looking every row up.
        sql += QStringLiteral(" and unlikely(") + campo + QStringLiteral(" LIKE ? ESCAPE '\\')");
        valores << PatrónContiene(texto);
    }
    sql += OrdenEspañol(c.orden);
    QVector<FilaBuscador> r;
    int iCódigo = -1, iTexto = -1, iAdic01 = -1, iAdic02 = -1;
    // Rows are read by column position; the names are looked up on the first row.
    RecorroFilas(db, sql, valores, [&](const FilaSQL& f) {
        if (iCódigo < 0) {
            const QSqlRecord primera = f.record();
            auto columna = [&](const QString& nombre) {
                const int i = primera.indexOf(nombre);
                if (i < 0) throw ErrorBD(QStringLiteral("La consulta no devuelve la columna %1.").arg(nombre));
                return i;
            };
            iCódigo = columna(QStringLiteral("Código"));
            iTexto = columna(c.campoIdentificador);
            iAdic01 = c.campoAdic01.isEmpty() ? -1 : columna(c.campoAdic01);
            iAdic02 = c.campoAdic02.isEmpty() ? -1 : columna(c.campoAdic02);
        }
        FilaBuscador x;
        x.código = f.value(iCódigo).toInt();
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
