#include "tables/TablaUsosMultiples.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/serie/Reloj.h"

#include <QStringList>
#include <cmath>

namespace TablaUsosMultiples {

CondiciónRemplazo CondiciónRemplazadas(const Remplazo& r) {
    const QString c = kColumnaCorrida;
    CondiciónRemplazo k;
    k.condición = QStringLiteral("%1 = ? AND (%2 IS NULL OR %2 = ? OR %2 < ?").arg(kColumnaEtiqueta, c);
    k.valores = {r.etiqueta, r.corrida, r.anterioresA};
    if (!r.instancia.isEmpty()) {
        k.condición += QStringLiteral(" OR substr(%1, 16, 12) = ?").arg(c);
        k.valores << r.instancia;
    }
    k.condición += QLatin1Char(')');
    return k;
}

void BorroRemplazadas(QSqlDatabase db, const Remplazo& r) {
    const CondiciónRemplazo k = CondiciónRemplazadas(r);
    Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples WHERE ") + k.condición, k.valores);
}

void Inserto(QSqlDatabase db, const Fila& fila) {
    QStringList nombres, marcas;
    QVariantList valores;
    for (const auto& [columna, valor] : fila.Columnas()) {
        nombres << IdentificadorSQL(columna);
        marcas << QStringLiteral("?");
        valores << valor;
    }
    Ejecutar(db,
             QStringLiteral("INSERT INTO UsosMúltiples (%1) VALUES (%2)").arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
             valores);
}

}  // namespace TablaUsosMultiples
