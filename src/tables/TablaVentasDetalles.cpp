/*
 * Writes invoice lines into main.VentasDetalles through one INSERT builder: Inserto writes a
 * single new line, and CopioLineas copies every line of one document row onto another. Both build
 * a list of column names and a matching list of values in the same order, then pass them to
 * InsertoCampos, which adds one placeholder per column. Each statement runs on the caller's
 * connection through Ejecutar and Filas.
 */
#include "tables/TablaVentasDetalles.h"

#include "platform/sqlite/BaseDatos.h"

#include <QSqlRecord>
#include <QStringList>

namespace TablaVentasDetalles {

namespace {

// The fields a copied line takes unchanged.
const char* const kCopiados[] = {
    "Producto", "Cantidad", "Precio", "CantidadDecimal", "Especificación", "Ordenar", "NoMostrarEnFactura", "Costo",
    "MarcaEspecial", "MarcaEspecial2", "MarcaEspecial3", "ComponenteDe", "Almacén", "DescuentoDetalle", "CódigoSincronización",
    "Serial", "TipoPrecio", "CódigoDetalle",
};

// A NULL read becomes 0; any other value is passed on unchanged.
QVariant CeroSiVacio(const QVariant& v) { return v.isNull() ? QVariant(0) : v; }

// "INSERT INTO main.VentasDetalles (campos) VALUES (?, ...)": the fields are program constants.
void InsertoCampos(QSqlDatabase db, const QStringList& campos, const QVariantList& valores) {
    // There is one "?" per column, and values bind by position, so `campos` and `valores` must
    // have the same length and the same order.
    QStringList marcas;
    for (qsizetype i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
    Ejecutar(db, QStringLiteral("INSERT INTO main.VentasDetalles (%1) VALUES (%2)")
                     .arg(campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
             valores);
}

}  // namespace

void Inserto(QSqlDatabase db, const LineaNueva& l) {
    QStringList campos = {QStringLiteral("Venta"), QStringLiteral("Producto")};
    QVariantList valores = {l.venta, l.producto};
    // A column is added only when its optional holds a value, so the table's default stays. For
    // example, with only cantidad and precio set, the columns are Venta, Producto, Cantidad,
    // Precio and then the six fixed ones.
    auto opcional = [&](const char* campo, const std::optional<QVariant>& v) {
        if (!v) return;
        campos << QString::fromUtf8(campo);
        valores << *v;
    };
    opcional("Cantidad", l.cantidad);
    opcional("CantidadDecimal", l.cantidadDecimal);
    opcional("Precio", l.precio);
    opcional("Costo", l.costo);
    opcional("PrecioDollar", l.precioDollar);
    campos << QStringLiteral("Ordenar") << QStringLiteral("NoMostrarEnFactura") << QStringLiteral("PorcentTerceros")
           << QStringLiteral("Almacén") << QStringLiteral("CódigoSincronización") << QStringLiteral("TipoPrecio");
    // These values follow the six names above in order: 0 goes to NoMostrarEnFactura,
    // PorcentTerceros, Almacén and TipoPrecio.
    valores << l.ordenar << 0 << 0 << 0 << l.codigoSincronizacion << 0;
    InsertoCampos(db, campos, valores);
}

void CopioLineas(QSqlDatabase db, qint64 origen, qint64 copia) {
    // Venta, PorcentTerceros and PrecioDollar come first and kCopiados follows in array order; the
    // value list below is built in this same order, with Venta set to `copia`.
    QStringList campos = {QStringLiteral("Venta"), QStringLiteral("PorcentTerceros"), QStringLiteral("PrecioDollar")};
    for (const char* c : kCopiados) campos << QString::fromUtf8(c);
    // Lines are read in Código order and each gets its own INSERT. Código itself is not among the
    // written columns, so the source's key is not copied.
    for (const QSqlRecord& l : Filas(db, QStringLiteral("SELECT * FROM main.VentasDetalles WHERE Venta = ? ORDER BY Código"), {origen})) {
        QVariantList v = {copia, CeroSiVacio(l.value(QStringLiteral("PorcentTerceros"))), CeroSiVacio(l.value(QStringLiteral("PrecioDollar")))};
        for (const char* c : kCopiados) v << l.value(QString::fromUtf8(c));
        InsertoCampos(db, campos, v);
    }
}

}  // namespace TablaVentasDetalles
