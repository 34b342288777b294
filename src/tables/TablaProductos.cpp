/*
 * Reads the main file's products for the price adjuster, for invoice lines, for lot-size checks,
 * for the product card and for printed documents, and writes a product's prices by
 * compare-and-set. The adjuster's list is built in one place: ColumnasLista produces the SELECT
 * over "Consulta Productos" with the caller's two price fields, Busco and Leo add a condition to
 * it, and LeoAjuste decodes each row by column position. GuardoPrecios reads the product's price
 * fields again and checks them with ColumnasPrecios against what the caller listed. It updates the
 * row only when nothing changed. Every function runs on the caller's connection.
 */
#include "tables/TablaProductos.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/serie/Reloj.h"
#include "tables/Busqueda.h"
#include "tables/Comparacion.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace TablaProductos {

namespace {

// Any value whose integer reading is nonzero counts as set, so a NULL, or a text that does not
// read as a number, counts as not set.
bool Marca(const QVariant& v) { return v.toInt() != 0; }

// The columns of the list, from "Consulta Productos".
QString ColumnasLista(const QString& campoPrecio, const QString& campoDolar) {
    // The statement ends in "WHERE " so the caller appends its condition. LeoAjuste reads these
    // columns by position (0 to 10), so their order must not change. The caller's field names are
    // quoted by IdentificadorSQL.
    return QStringLiteral("SELECT Código, COD_PROD, Nombre, Importado, ExcentoImpuesto, Marca01, CostoPrevisto, Costo2, ") +
           IdentificadorSQL(campoPrecio) + QStringLiteral(", ") + IdentificadorSQL(campoDolar) +
           QStringLiteral(", TamañoLote FROM \"Consulta Productos\" WHERE ");
}

// Names are compared ignoring ASCII letter case, and Código breaks ties, so products with the same
// name always list in the same order.
const QString kOrdenLista = QStringLiteral(" ORDER BY Nombre COLLATE NOCASE, Código");

Ajuste LeoAjuste(const FilaSQL& f) {
    Ajuste p;
    p.codigo = f.value(0).toString();
    p.codProd = f.value(1).toString();
    p.nombre = f.value(2).toString();
    p.importado = Marca(f.value(3));
    p.exento = Marca(f.value(4));
    p.marca01 = Marca(f.value(5));
    // Besides the booleans, the exemption and VAT marks are kept as stored. A write then compares,
    // for example, a stored 2 as 2 and not as "set".
    p.guardados = {f.value(6), f.value(7), f.value(8), f.value(9), f.value(4), f.value(5)};
    // A NULL or non-numeric lot size reads 0.
    p.lote = f.value(10).toDouble();
    return p;
}

// The products of the condition (bound values in `valores`), by name.
QVector<Ajuste> LeoLista(QSqlDatabase db, const QString& condicion, const QVariantList& valores, const QString& campoPrecio,
                         const QString& campoDolar) {
    QVector<Ajuste> r;
    // The condition's placeholders are bound from `valores` in order, ahead of the fixed ORDER BY.
    RecorroFilas(db, ColumnasLista(campoPrecio, campoDolar) + condicion + kOrdenLista, valores,
                 [&r](const FilaSQL& f) { r << LeoAjuste(f); });
    return r;
}

}  // namespace

QVector<Ajuste> Busco(QSqlDatabase db, const QString& texto, std::optional<bool> importado, const QString& campoPrecio,
                      const QString& campoDolar) {
    QString condicion;
    // With no import flag given, no condition is added and both kinds are listed. Any nonzero
    // Importado counts as imported.
    if (importado) condicion += *importado ? QStringLiteral("Importado <> 0 AND ") : QStringLiteral("Importado = 0 AND ");
    // The condition never ends in a dangling AND, because this clause always closes it.
    condicion += QStringLiteral("(Inhabilitado = 0) AND TamañoLote > 0");
    // Cadena is never Null: with no text every row holds it, and no pattern
    // is matched. The text is matched in the statement that reads the rows
    // (Busqueda::Recorro): its cost depends on the stored names.
    Busqueda::PorTramos b;
    b.consulta = ColumnasLista(campoPrecio, campoDolar) + condicion;
    b.orden = kOrdenLista;
    // With empty text, no fields and no pattern are given, so Busqueda::Recorro keeps every row
    // the condition passes.
    if (!texto.isEmpty()) {
        b.campos = QStringList{QStringLiteral("Cadena")};
        b.patron = PatronContiene(texto);
    }
    QVector<Ajuste> r;
    Busqueda::Recorro(db, b, [&r](const FilaSQL& f) { r << LeoAjuste(f); });
    return r;
}

std::optional<Ajuste> Leo(QSqlDatabase db, qint64 codigo, const QString& campoPrecio, const QString& campoDolar) {
    // Unlike Busco, this applies no enabled or lot-size filter, so a disabled product can still be
    // read back by its code.
    const QVector<Ajuste> p = LeoLista(db, QStringLiteral("Código = ?"), {codigo}, campoPrecio, campoDolar);
    if (p.isEmpty()) return std::nullopt;
    return p.first();
}

namespace {

// A field compared as stored: 12,341 and 12,34, Null and 0, a text and 0 differ.
Comparacion::Columna<Precios> Exacta(const QString& etiqueta, QVariant Precios::*m) {
    return {etiqueta, [m](const Precios& a, const Precios& b) { return ValorGuardado::Igual(a.*m, b.*m); }, {}};
}

}  // namespace

const QVector<Comparacion::Columna<Precios>>& ColumnasPrecios() {
    // Built once, on the first call, and shared by every later call. Each label names the field in
    // a refusal.
    static const QVector<Comparacion::Columna<Precios>> c{
        Exacta(QStringLiteral("su costo"), &Precios::costo),
        Exacta(QStringLiteral("su costo en dólares"), &Precios::costo2),
        Exacta(QStringLiteral("su precio"), &Precios::precio),
        Exacta(QStringLiteral("su precio en dólares"), &Precios::dolar),
        Exacta(QStringLiteral("su exención de impuesto"), &Precios::exento),
        Exacta(QStringLiteral("su marca de IVA reducido"), &Precios::marca01),
    };
    return c;
}

void GuardoPrecios(QSqlDatabase db, qint64 codigo, const QString& nombre, const QString& campoPrecio, const QString& campoDolar,
                   const Precios& leidos, const QVector<QPair<QString, Dinero>>& campos, const QDateTime& momento) {
    const Comparacion::Registro registro{QStringLiteral("El producto ") + nombre, false};
    // The columns are read in the order of Precios's fields (Costo3 into costo2), so `actuales`
    // and `leidos` compare field by field.
    const auto ahora = Fila(db, QStringLiteral("SELECT CostoPrevisto, Costo3, ") + IdentificadorSQL(campoPrecio) + QStringLiteral(", ") +
                                    IdentificadorSQL(campoDolar) +
                                    QStringLiteral(", ExcentoImpuesto, Marca01 FROM Productos WHERE Código = ?"),
                            {codigo});
    // A product that is gone is refused before any comparison or write.
    if (!ahora) Comparacion::RefusoEliminado(registro);
    const Precios actuales{ahora->value(0), ahora->value(1), ahora->value(2), ahora->value(3), ahora->value(4), ahora->value(5)};
    Comparacion::Compruebo(registro, ColumnasPrecios(), leidos, actuales);
    // ModificadoEl is always written, even when `campos` is empty. Each amount then follows as a
    // real, and the product's code goes last to bind the WHERE.
    QStringList asignaciones{QStringLiteral("ModificadoEl = ?")};
    QVariantList valores{TextoMomento(momento)};
    for (const auto& c : campos) {
        asignaciones << IdentificadorSQL(c.first) + QStringLiteral(" = ?");
        valores << c.second.Real();
    }
    valores << codigo;
    Ejecutar(db, QStringLiteral("UPDATE Productos SET ") + asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Código = ?"),
             valores);
}

}  // namespace TablaProductos

// ---- A product as the lines of an invoiced order take it.
namespace TablaProductos {

std::optional<ParaFactura> LeoParaFactura(QSqlDatabase db, qint64 codigo, QStringList* rechazos) {
    const auto p = Fila(
        db, QStringLiteral("SELECT PrecioSugerido, CostoPrevisto, ExcentoImpuesto, Marca01, Nombre FROM main.Productos WHERE Código = ?"),
        {codigo});
    if (!p) return std::nullopt;
    const QString nombre = p->value(4).toString().trimmed();
    // A blank name falls back to the code, e.g. " del producto 42", so each refusal still names
    // the product.
    const QString producto = QStringLiteral(" del producto ") + (nombre.isEmpty() ? QString::number(codigo) : nombre);
    const auto precio = ValorGuardado::MontoCopiado(p->value(0), QStringLiteral("El precio") + producto);
    const auto costo = ValorGuardado::MontoCopiado(p->value(1), QStringLiteral("El costo") + producto);
    // No exemption stored: exempt.
    const auto exento = p->value(2).isNull() ? ValorGuardado::Copiado<bool>{true, {}}
                                             : ValorGuardado::MarcaCopiada(p->value(2), QStringLiteral("La exención de impuesto") + producto);
    const auto marca01 = ValorGuardado::MarcaCopiada(p->value(3), QStringLiteral("La marca de IVA reducido") + producto);
    bool bien = true;
    // Every field is checked, not just the first bad one, so the caller gets all refusals at once.
    // A null `rechazos` only drops the sentences.
    for (const QString* r : {&precio.rechazo, &costo.rechazo, &exento.rechazo, &marca01.rechazo})
        if (!r->isEmpty()) {
            bien = false;
            if (rechazos) *rechazos << *r;
        }
    if (!bien) return std::nullopt;
    // The values are dereferenced only after every refusal came back empty.
    return ParaFactura{*precio.valor, *costo.valor, *exento.valor, *marca01.valor};
}

}  // namespace TablaProductos

// ---- The lot size a production or reception line is checked against.

namespace TablaProductos {

std::optional<QVariant> LeoTamanoLote(QSqlDatabase db, const QString& prefijo, qint64 codigo) {
    // `prefijo` is inserted as given: "modulo." reads modulo.Productos, and empty reads the
    // unqualified table.
    const auto p = Fila(db, QStringLiteral("SELECT \"TamañoLote\" FROM %1Productos WHERE \"Código\" = ?").arg(prefijo), {codigo});
    if (!p) return std::nullopt;
    // The stored value is returned unconverted. A product with a NULL lot size yields a present
    // optional that holds a null QVariant, which differs from a missing product.
    return p->value(0);
}

bool Existe(QSqlDatabase db, const QString& prefijo, qint64 codigo) {
    return Fila(db, QStringLiteral("SELECT 1 FROM %1Productos WHERE \"Código\" = ?").arg(prefijo), {codigo}).has_value();
}

}  // namespace TablaProductos

// ---- A product's card.

namespace TablaProductos {

std::optional<Ficha> LeoFicha(QSqlDatabase db, qint64 codigo) {
    const auto f = Fila(db, QStringLiteral("SELECT Código, COD_PROD, Nombre, NombreCategoría, NombreSubCatrg01, NombreUnidad, "
                                           "TamañoLote, Foto1 FROM \"Consulta Productos\" WHERE Código = ?"),
                        {codigo});
    if (!f) return std::nullopt;
    bool ok = false;
    // When the lot size is NULL or fails to convert to a number, the card gets no lot size rather
    // than 0.
    const double lote = f->value(6).toDouble(&ok);
    return Ficha{f->value(0).toLongLong(), f->value(1).toString(), f->value(2).toString(), f->value(3).toString(),
                 f->value(4).toString(), f->value(5).toString(),
                 f->isNull(6) || !ok ? std::nullopt : std::optional<double>(lote), f->value(7).toString()};
}

}  // namespace TablaProductos

// ---- The document stagings' reads.
namespace TablaProductos {

std::optional<ParaDocumento> LeoParaDocumento(QSqlDatabase db, qint64 codigo) {
    // The table is unqualified, so this runs on the main file's own connection.
    const auto f = Fila(db, QStringLiteral("SELECT COD_PROD, Nombre, TamañoLote FROM Productos WHERE Código = ?"), {codigo});
    if (!f) return std::nullopt;
    return ParaDocumento{f->value(0).toString(), f->value(1).toString(), f->value(2)};
}

}  // namespace TablaProductos
