#include "core/Buscador.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"

#include <QSqlQuery>
#include <QSqlRecord>

QVector<FilaBuscador> BuscoFilas(const ConsultaBuscador& c, const QString& texto, std::optional<std::int32_t> código) {
    const QString campo = c.campoBúsqueda.isEmpty() ? QStringLiteral("Nombre") : c.campoBúsqueda;
    QString sql = c.qwery;
    QVariantList valores;
    if (código) {
        sql += QStringLiteral(" and (Código = ?)");
        valores << *código;
    } else if (!texto.isEmpty() && texto != kTextoBuscarF6) {
        sql += QStringLiteral(" and (") + campo + QStringLiteral(" LIKE ? ESCAPE '\\')");
        valores << PatrónContiene(texto);
    }
    sql += c.orden;
    const QString ruta = c.base.isEmpty() ? Sesión.RutaBDPrincipal : c.base;
    const QVector<QSqlRecord> filas = Filas(Conexión(ruta), sql, valores);

    QVector<FilaBuscador> r;
    if (filas.isEmpty()) return r;
    const QSqlRecord& primera = filas.front();
    auto columna = [&](const QString& nombre) {
        const int i = primera.indexOf(nombre);
        if (i < 0) throw ErrorBD(QStringLiteral("La consulta no devuelve la columna %1.").arg(nombre));
        return i;
    };
    const int iCódigo = columna(QStringLiteral("Código"));
    const int iTexto = columna(c.campoIdentificador);
    const int iAdic01 = c.campoAdic01.isEmpty() ? -1 : columna(c.campoAdic01);
    const int iAdic02 = c.campoAdic02.isEmpty() ? -1 : columna(c.campoAdic02);
    r.reserve(filas.size());
    for (const QSqlRecord& f : filas) {
        FilaBuscador x;
        x.código = f.value(iCódigo).toInt();
        x.texto = f.value(iTexto).toString();  // a Null shows as an empty text
        if (iAdic01 >= 0) x.adic01 = f.value(iAdic01).toString();
        if (iAdic02 >= 0) x.adic02 = f.value(iAdic02).toString();
        r.push_back(std::move(x));
    }
    return r;
}
