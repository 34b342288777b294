#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/ValorGuardado.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "tables/ComparacionLineas.h"
#include "tables/TablaMaestros.h"

#include <QSqlRecord>
#include <cmath>
#include <optional>
#include <sqlite3.h>
#include <algorithm>
#include <limits>

namespace TablaPedidoClienteDetalle {

namespace {

QString Tabla(const QString& esquema) { return IdentificadorSQL(esquema) + QStringLiteral(".PedidoClienteDetalle"); }

// A stored number as a count of 10^-decimales units (halves to even);
// nothing when it is NULL, not a number or does not fit.
std::optional<qint64> EnUnidades(const QVariant& v, int decimales) {
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    qint64 u = 0;
    if (!ok || !AUnidades(d, decimales, &u, Mitad::APar)) return std::nullopt;
    return u;
}

// The same, a text that is not a number reading as 0.
std::optional<qint64> Redondeado(const QVariant& v, int decimales) {
    qint64 u = 0;
    if (v.isNull() || !AUnidades(v.toDouble(), decimales, &u, Mitad::APar)) return std::nullopt;
    return u;
}


// A stored whole number; nothing when it is NULL or not a number.
std::optional<qint64> Entero(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return v.isNull() || !ok ? std::nullopt : std::optional<qint64>(n);
}

}  // namespace

QVector<Linea> LeoLineas(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    QVector<Linea> r;
    for (const QSqlRecord& l :
         Filas(db, QStringLiteral("SELECT Código, Producto, Cantidad, CantidadDecimal FROM %1 WHERE Pedido = ? ORDER BY Código")
                       .arg(Tabla(esquema)),
               {pedido}))
        r.push_back({l.value(0).toLongLong(), l.value(1).toLongLong(), l.value(2), l.value(3)});
    return r;
}

void AgregoLineas(QSqlDatabase db, const QString& esquema, qint64 pedido, const QVector<LineaNueva>& lineas) {
    const QString sql = QStringLiteral("INSERT INTO %1 (Pedido, Producto, Cantidad, CantidadDecimal, DetalleVenta) "
                                       "VALUES (?, ?, ?, ?, 0)")
                            .arg(Tabla(esquema));
    for (const LineaNueva& l : lineas) {
        if (l.guardada)
            Ejecutar(db, sql, {pedido, l.guardada->producto, l.guardada->cantidad, l.guardada->cantidadDecimal});
        else
            Ejecutar(db, sql, {pedido, l.producto, l.sacos, static_cast<double>(l.gramos) / 1000.0});
    }
}

int FijoPosicion(QSqlDatabase db, const QString& esquema, qint64 linea, qint64 posicion) {
    return Ejecutar(db, QStringLiteral("UPDATE %1 SET Posición = ? WHERE Código = ?").arg(Tabla(esquema)), {posicion, linea});
}

void BorroLineas(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE Pedido = ?").arg(Tabla(esquema)), {pedido});
}

QVector<Comparacion::Columna<Linea>> ColumnasLinea(QSqlDatabase db) {
    using Comparacion::De;
    return {TablaMaestros::ColumnaApuntada(db, QStringLiteral("el producto de su línea %1"), MaestroApuntado::Producto, &Linea::producto),
            {QStringLiteral("la cantidad de sacos de su línea %1"),
             [](const Linea& a, const Linea& b) { return ValorGuardado::Igual(a.sacos, b.sacos); },
             [](const Linea& l) { return TextoDeValor(l.sacos, ClaseValor::Cuenta); }},
            {QStringLiteral("el peso de su línea %1"), [](const Linea& a, const Linea& b) { return ValorGuardado::Igual(a.kilos, b.kilos); },
             [](const Linea& l) { return TextoDeValor(l.kilos, ClaseValor::Cantidad) + QStringLiteral(" kg"); }}};
}

}  // namespace TablaPedidoClienteDetalle

#include "platform/sqlite/RecorridoFilas.h"

#include <QSqlQuery>

namespace TablaPedidoClienteDetalle {

// ---- The dispatch weighing's re-reads of the lines.

QVector<Comparacion::Columna<LineaPesaje>> ColumnasLineaPesaje(QSqlDatabase db) {
    using Comparacion::De;
    return {TablaMaestros::ColumnaApuntada(db, QStringLiteral("el producto de una línea"), MaestroApuntado::Producto, &LineaPesaje::producto),
            De(QStringLiteral("el producto de una línea"), &LineaPesaje::sacos)};
}

std::optional<LineaPesaje> LeoLineaPesaje(QSqlDatabase db, const QString& esquema, qint64 linea) {
    const auto f = Fila(db, QStringLiteral("SELECT Pedido, Producto, Cantidad FROM %1 WHERE Código = ?").arg(Tabla(esquema)), {linea});
    if (!f) return std::nullopt;
    return LineaPesaje{f->value(0).toLongLong(), f->value(1).toLongLong(), f->value(2).toDouble()};
}

QVector<LineaSacos> LeoLineasSacos(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    QVector<LineaSacos> r;
    for (const QSqlRecord& l :
         Filas(db, QStringLiteral("SELECT Código, Producto, CantidadDecimal FROM %1 WHERE Pedido = ? AND Cantidad > 0").arg(Tabla(esquema)),
               {pedido}))
        r.push_back({l.value(0).toLongLong(), l.value(1).toLongLong(), l.value(2).toDouble()});
    return r;
}

// ---- The order replication's read of the lines.

QVector<LineaCopiada> LeoLineasCopiadas(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    QVector<LineaCopiada> r;
    for (const QSqlRecord& l : Filas(db, QStringLiteral("SELECT Producto, Cantidad, CantidadDecimal FROM %1 WHERE Pedido = ? "
                                                        "ORDER BY \"Código\"")
                                             .arg(Tabla(esquema)),
                                     {pedido}))
        r.push_back({l.isNull(0) ? std::nullopt : std::optional<qint64>(l.value(0).toLongLong()), Redondeado(l.value(1), 0),
                     Redondeado(l.value(2), 3)});
    return r;
}

// ---- The dispatch weighing window's lines.

QVector<LineaApertura> LeoLineasApertura(QSqlDatabase db, const QString& esquema, qint64 pedido, bool granel) {
    QVector<LineaApertura> r;
    RecorroFilas(db,
                 QStringLiteral("SELECT D.\"Código\", D.Producto, D.Cantidad, D.CantidadDecimal, R.\"Código\", R.COD_PROD, R.Nombre "
                                "FROM %1 D "
                                "LEFT JOIN main.Productos R ON R.\"Código\" = ifnull(D.Producto, 0) "
                                "WHERE D.Cantidad %2 0 AND D.Pedido = ? ORDER BY D.\"Posición\", D.\"Código\"")
                     .arg(Tabla(esquema), granel ? QStringLiteral("=") : QStringLiteral(">")),
                 {pedido}, [&](const FilaSQL& l) {
                     r.push_back({l.value(0).toLongLong(), l.value(1).toLongLong(), l.value(2).toDouble(), l.value(3).toDouble(),
                                  !l.isNull(4), l.value(5).toString(), l.value(6).toString()});
                 });
    return r;
}

}  // namespace TablaPedidoClienteDetalle

// ---- The lines of an order as invoicing it takes them.
namespace TablaPedidoClienteDetalle {

QVector<LineaFactura> LeoLineasFactura(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    QVector<LineaFactura> r;
    for (const QSqlRecord& l : Filas(db,
                                     QStringLiteral("SELECT Código, Producto, Cantidad, CantidadDecimal, Posición FROM %1 "
                                                    "WHERE Pedido = ? ORDER BY Código")
                                         .arg(Tabla(esquema)),
                                     {pedido}))
        r.push_back({l.value(0).toLongLong(), l.value(1), l.value(2), l.value(3), Entero(l.value(4))});
    return r;
}

void AnotoVenta(QSqlDatabase db, const QString& esquema, qint64 linea, qint64 venta) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET CódigoVenta = ? WHERE Código = ?").arg(Tabla(esquema)), {venta, linea});
}

void AnotoVentaDeDocumento(QSqlDatabase db, qint64 pedido, qint64 venta, qint64 segunda) {
    const QString fuente = QStringLiteral("FROM main.VentasDetalles d WHERE d.Venta IN (?, ?) "
                                          "AND d.\"CódigoSincronización\" = PedidoClienteDetalle.\"Código\"");
    Ejecutar(db, QStringLiteral("UPDATE modulo.PedidoClienteDetalle SET \"CódigoVenta\" = (SELECT d.Venta %1 ORDER BY d.\"Código\" LIMIT 1) "
                                "WHERE Pedido = ? AND EXISTS (SELECT 1 %1)").arg(fuente),
             {venta, segunda, pedido, venta, segunda});
}

}  // namespace TablaPedidoClienteDetalle

// ---- The lines as the order lists and the order window read them.
namespace TablaPedidoClienteDetalle {

namespace {

// Both columns are of a numeric type, where a stored text or blob sorts above
// every number: one range of numbers tells a number within the ledger's range
// from everything else, with no function called per line (and the least whole
// number, whose absolute value has none, is out of range, not an error).
QString NumeroDelLibro(const QString& x) {
    return QStringLiteral("%1 BETWEEN -%2 AND %2").arg(x, ValorGuardado::kTextoMaximoNumeroLibro);
}

}  // namespace

QString SacosSumables(const QString& x) {
    // Whole when its whole part is itself (a number of the range has one).
    return QStringLiteral("(%1 IS NULL OR (%2 AND CAST(%1 AS INTEGER) = %1))").arg(x, NumeroDelLibro(x));
}

QString KilosSumables(const QString& x) { return QStringLiteral("(%1 IS NULL OR %2)").arg(x, NumeroDelLibro(x)); }

QString TextoTotal(const QString& cifra, qint64 sinSumar) {
    return sinSumar > 0 ? cifra + QStringLiteral(" (%1 sin sumar)").arg(sinSumar) : cifra;
}

namespace {

// A sum as SQLite's SUM() makes it: whole while every value is whole and
// the total fits, a real once a value is real (or the whole total would
// overflow, which SQLite refuses and a list cannot reach: ten million lines
// of an order); nothing when no value was summed.
class Suma {
public:
    void Entero(qint64 v) {
        hay_ = true;
        real_ += double(v);
        if (!aprox_ && __builtin_add_overflow(entero_, v, &entero_)) aprox_ = true;
    }
    void Real(double v) {
        hay_ = true;
        real_ += v;
        aprox_ = true;
    }
    QVariant Valor() const { return !hay_ ? QVariant() : aprox_ ? QVariant(real_) : QVariant(entero_); }

private:
    qint64 entero_ = 0;
    double real_ = 0;
    bool hay_ = false, aprox_ = false;
};

// Whether a number lies in the ledger's range (as NumeroDelLibro's SQL).
bool DelLibro(double x) { return x >= -ValorGuardado::MaximoNumeroLibro() && x <= ValorGuardado::MaximoNumeroLibro(); }

}  // namespace

void RecorroTotales(QSqlDatabase db, qint64 menor, qint64 mayor, const std::function<void(const TotalesPedido&)>& porPedido) {
    // The lines in the order of the order's index, summed here with the test
    // of SacosSumables and KilosSumables: the SQL form ran both tests twice
    // per line beside four aggregates.
    struct Pedido {
        QVariant codigo;
        Suma sacos, kilos;
        qint64 sacosSinSumar = 0, kilosSinSumar = 0;
    };
    std::optional<Pedido> actual;
    const auto entrego = [&] {
        if (!actual) return;
        porPedido({actual->codigo.toLongLong(), actual->sacos.Valor().toLongLong(), actual->kilos.Valor().toDouble(),
                   actual->sacosSinSumar, actual->kilosSinSumar});
    };
    RecorroFilas(db, QStringLiteral("SELECT Pedido, Cantidad, CantidadDecimal FROM modulo.PedidoClienteDetalle "
                                    "WHERE Pedido >= ? AND Pedido <= ? ORDER BY Pedido"),
                 {menor, mayor}, [&](const FilaSQL& r) {
                     // An order's lines come together; its key compared as stored
                     // (a whole number nearly always).
                     const bool mismo = actual && (r.Clase(0) == SQLITE_INTEGER && actual->codigo.typeId() == QMetaType::LongLong
                                                       ? actual->codigo.toLongLong() == r.Entero(0)
                                                       : actual->codigo == r.value(0));
                     if (!mismo) {
                         entrego();
                         actual.emplace();
                         actual->codigo = r.value(0);
                     }
                     // A value summed, or counted apart; NULL neither (as SUM() skips it).
                     const auto sumo = [&r](int columna, bool entera, Suma& suma, qint64& sinSumar) {
                         switch (r.Clase(columna)) {
                         case SQLITE_NULL: return;
                         case SQLITE_INTEGER:
                             if (const qint64 v = r.Entero(columna); DelLibro(double(v))) return suma.Entero(v);
                             break;
                         case SQLITE_FLOAT:
                             if (const double v = r.Real(columna); DelLibro(v) && (!entera || std::trunc(v) == v)) return suma.Real(v);
                             break;
                         default: break;
                         }
                         ++sinSumar;
                     };
                     sumo(1, true, actual->sacos, actual->sacosSinSumar);
                     sumo(2, false, actual->kilos, actual->kilosSinSumar);
                 });
    entrego();
}

QVector<LineaConProducto> LeoLineasConProducto(QSqlDatabase db, qint64 pedido) {
    const QString sql = QStringLiteral(
                            "SELECT D.Producto, D.Cantidad, D.CantidadDecimal, Pr.\"Código\" AS Hallado, Pr.COD_PROD, "
                            "Pr.Nombre, Pr.\"TamañoLote\" FROM %1.PedidoClienteDetalle D "
                            "LEFT JOIN %2.Productos Pr ON Pr.\"Código\" = D.Producto "
                            "WHERE D.Pedido = ? ORDER BY D.\"Código\"")
                            .arg(kEsquemaModulo, kEsquemaPrincipal);
    QVector<LineaConProducto> r;
    for (const QSqlRecord& l : Filas(db, sql, {pedido})) {
        LineaConProducto linea;
        linea.producto = l.value(0).toLongLong();
        linea.sacos = EnUnidades(l.value(1).isNull() ? QVariant(0) : l.value(1), 0);
        linea.gramos = EnUnidades(l.value(2).isNull() ? QVariant(0) : l.value(2), 3);
        linea.productoHallado = !l.isNull(3);
        if (linea.productoHallado) {
            linea.codProd = l.value(4).toString();
            linea.nombre = l.value(5).toString();
            linea.lote = EnUnidades(l.value(6), 3);
        }
        linea.guardada = {l.value(0), l.value(1), l.value(2)};
        r.push_back(linea);
    }
    return r;
}

std::optional<Producto> LeoProducto(QSqlDatabase db, const QString& prefijo, qint64 producto) {
    const auto f =
        Fila(db, QStringLiteral("SELECT Nombre, \"TamañoLote\" FROM %1Productos WHERE \"Código\" = ?").arg(prefijo), {producto});
    if (!f) return std::nullopt;
    return Producto{f->value(0).toString(), EnUnidades(f->value(1), 3)};
}

}  // namespace TablaPedidoClienteDetalle
