/*
 * Reads and writes the production records (`Producción`, module file), either by their code or as
 * the list the registry window streams, and compares a record read earlier against a fresh re-read
 * before it is changed. DeValores turns stored columns into a typed Fila and keeps a copy of the
 * stored values only when some column is not of the type the program reads there; Valores gives
 * the stored values back for writing. The list statements join the main file's products, so they
 * need the joint connection. The entry statements link a production record to the inventory entry
 * it was written from, matching it by the entry's code and its copied columns.
 */
#include "tables/TablaProduccion.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/Numeros.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "tables/DiasGuardados.h"
#include "tables/TablaMaestros.h"
#include "tables/ValorGuardado.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TablaProduccion {

namespace {

QString Tabla(const QString& esquema) { return IdentificadorSQL(esquema) + QStringLiteral(".\"Producción\""); }

// A NULL date, time or order reads as an empty text.
QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }


using Comparacion::De;
using Col = Comparacion::Columna<Fila>;
using Guardados = Fila::Guardados;

// A column kept as stored, compared exactly.
Col Guardada(const QString& etiqueta, QVariant Guardados::*m, std::function<QString(const QVariant&)> texto = {}) {
    return Comparacion::Guardada<Fila>(etiqueta, m, std::move(texto));
}

}  // namespace

Comparacion::Registro Fila::Registro() const { return {QStringLiteral("El registro de producción %1").arg(codigo), false}; }

Fila DeValores(qint64 codigo, const QVariant& fecha, const QVariant& inicial, const QVariant& final, const QVariant& orden,
               Fila::Guardados guardada) {
    Fila f;
    f.codigo = codigo;
    f.maquina = guardada.maquina.toLongLong();
    f.producto = guardada.producto.toLongLong();
    f.entrada = guardada.entrada.toLongLong();
    f.operador = guardada.operador.toLongLong();
    f.lugar = guardada.lugar.toLongLong();
    f.fecha = Texto(fecha);
    f.inicial = Texto(inicial);
    f.final = Texto(final);
    f.sacos = guardada.sacos.toLongLong();
    f.kilos = guardada.kilos.toDouble();
    f.orden = Texto(orden);
    // The stored copy is kept only when some value is not of the type it would be written back as.
    // For example, a NULL machine, a text in Cantidad, or kilograms stored as the integer 25
    // (LongLong, not Double) each keep it. An ordinary row carries no copy.
    const auto entero = [](const QVariant& v) { return v.typeId() == QMetaType::LongLong; };
    const Guardados& g = guardada;
    if (!entero(g.maquina) || !entero(g.producto) || !entero(g.entrada) || !entero(g.operador) || !entero(g.lugar) ||
        !entero(g.sacos) || g.kilos.typeId() != QMetaType::Double)
        f.guardada = std::make_shared<const Guardados>(std::move(guardada));
    return f;
}

// With a stored copy, a save writes back exactly what was read. Otherwise the typed fields are
// written, in the order of Guardados.
Fila::Guardados Fila::Valores() const {
    if (guardada) return *guardada;
    return {maquina, producto, entrada, operador, lugar, sacos, kilos};
}

std::optional<Fila> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto r = ::Fila(db, QStringLiteral("SELECT \"Máquina\", Producto, Entrada, Operador, Lugar, Fecha, MomentoInicial, MomentoFinal, "
                                             "Cantidad, CantidadDecimal, Orden FROM %1 WHERE \"Código\" = ?")
                                  .arg(Tabla(esquema)),
                          {codigo});
    if (!r) return std::nullopt;
    auto v = [&](int i) { return r->value(i); };
    // The SELECT's columns 5, 6, 7 and 10 are the texts, and the others go to Guardados in its
    // field order; a change to the SELECT must keep this mapping.
    return DeValores(codigo, v(5), v(6), v(7), v(10), {v(0), v(1), v(2), v(3), v(4), v(8), v(9)});
}

QVector<Comparacion::Columna<Fila>> ColumnasRegistro(QSqlDatabase db) {
    // Names the master row as stored now on `db`, and compares the value through Valores, so a
    // stored oddity is compared as stored and not as its typed reading.
    const auto apuntada = [db](const QString& etiqueta, MaestroApuntado apuntado, QVariant Guardados::*m) {
        return TablaMaestros::ColumnaApuntadaGuardada<Fila>(db, etiqueta, apuntado,
                                                            [m](const Fila& f) { return f.Valores().*m; });
    };
    return {
        apuntada(QStringLiteral("su máquina"), MaestroApuntado::Maquina, &Guardados::maquina),
        apuntada(QStringLiteral("su producto"), MaestroApuntado::Producto, &Guardados::producto),
        Guardada(QStringLiteral("su entrada de inventario"), &Guardados::entrada),
        apuntada(QStringLiteral("su operador"), MaestroApuntado::Operador, &Guardados::operador),
        apuntada(QStringLiteral("su lugar"), MaestroApuntado::Lugar, &Guardados::lugar),
        De(QStringLiteral("su fecha"), &Fila::fecha,
           [](const QString& f) { return Comparacion::TextoDiaGuardado(f); }),
        De(QStringLiteral("su hora"), &Fila::inicial),
        De(QStringLiteral("su hora"), &Fila::final),
        Guardada(QStringLiteral("sus sacos"), &Guardados::sacos),
        Guardada(QStringLiteral("su peso"), &Guardados::kilos, Comparacion::TextoPesoGuardado),
        De(QStringLiteral("su orden"), &Fila::orden),
    };
}

// Re-reads the record by its code with Leo and compares it column by column with `leida`;
// Comparacion::Releo decides what a difference or a missing row gives.
Fila Compruebo(QSqlDatabase db, const QString& esquema, const Fila& leida, const QVector<Comparacion::Columna<Fila>>& columnas) {
    return Comparacion::Releo(leida, columnas, [&] { return Leo(db, esquema, leida.codigo); });
}

int Borro(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    return Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Código\" = ?").arg(Tabla(esquema)), {codigo});
}

// Orden is always written as '-'. The eleven bound values follow the column list with Orden
// skipped, so their order must change together with it.
qint64 Inserto(QSqlDatabase db, const QString& esquema, const Nuevo& n) {
    return Insertar(db, QStringLiteral(
        "INSERT INTO %1 (Usuario, Fecha, Entrada, Orden, MomentoInicial, MomentoFinal, Operador, Lugar, "
        "\"Máquina\", Producto, Cantidad, CantidadDecimal) VALUES (?, ?, ?, '-', ?, ?, ?, ?, ?, ?, ?, ?)").arg(Tabla(esquema)),
        {n.usuario, n.dia, n.entrada, n.inicial, n.final, n.operador, n.lugar, n.maquina, n.producto, n.sacos, n.kilos});
}

namespace {
// The list's SELECT up to its WHERE, the columns in the order of ColumnaRegistro.
QString ConsultaRegistro() {
    // The LEFT JOIN keeps records whose product is 0, negative or gone, with pr."Código" NULL. The
    // text ends at WHERE, so every caller appends a condition.
    return QStringLiteral("SELECT p.\"Código\", p.\"Máquina\", p.Producto, p.Entrada, p.Operador, p.Lugar, p.Fecha, p.MomentoInicial, "
                          "p.MomentoFinal, p.Cantidad, p.CantidadDecimal, p.Orden, pr.Nombre, pr.\"Código\" FROM %1 p "
                          "LEFT JOIN %2.Productos pr ON p.Producto > 0 AND pr.\"Código\" = p.Producto WHERE ")
        .arg(Tabla(kEsquemaModulo), IdentificadorSQL(kEsquemaPrincipal));
}
}  // namespace

namespace {
// The listed row from a row read in the columns of ColumnaRegistro.
FilaListada Listada(const FilaSQL& f) {
    using namespace ColumnaRegistro;
    auto v = [&](int i) { return f.value(i); };
    // The product counts as found only when the join matched, that is, when the product's code
    // column is not NULL.
    return {DeValores(f.value(kCodigo).toLongLong(), v(kFecha), v(kInicial), v(kFinal), v(kOrden),
                      {v(kMaquina), v(kProducto), v(kEntrada), v(kOperador), v(kLugar), v(kCantidad), v(kKilos)}),
            f.value(kxProducto).toString(), !f.isNull(khProducto)};
}
}  // namespace

void RecorroListadas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                     const std::function<void(const FilaListada&)>& cada) {
    // `sql` must select the columns in the order ColumnaRegistro names, as ConsultaRegistro
    // followed by a condition does.
    RecorroFilas(db, sql, valores, [&](const FilaSQL& f) { cada(Listada(f)); });
}

void RecorroRegistro(QSqlDatabase db, const QDate& desde, const QDate& hasta, const std::function<void(const FilaListada&)>& cada) {
    QVariantList valores;
    // The date condition appends its own bound values to `valores`. The list is read newest code
    // first.
    const QString dias = CondicionDiasPreguntada(db, QStringLiteral("p.\"Código\""), Tabla(kEsquemaModulo), QStringLiteral("Fecha"),
                                                 QStringLiteral("p.Fecha"), desde, hasta, valores);
    RecorroFilas(db, ConsultaRegistro() + dias + QStringLiteral(" ORDER BY p.\"Código\" DESC"), valores,
                 [&](const FilaSQL& f) { cada(Listada(f)); });
}

void RecorroUno(QSqlDatabase db, qint64 codigo, const std::function<void(const FilaListada&)>& cada) {
    RecorroFilas(db, ConsultaRegistro() + QStringLiteral("p.\"Código\" = ?"), {codigo}, [&](const FilaSQL& f) { cada(Listada(f)); });
}

namespace {
// Per Referido, in its order: the table in the module file.
QString TablaReferida(Referido r) {
    // Indexed by the Referido value, so this order must follow that enumeration's order.
    static constexpr const char16_t* kTablas[] = {u"Operador", u"Lugares", u"\"Máquinas\""};
    return IdentificadorSQL(kEsquemaModulo) + QLatin1Char('.') + QString::fromUtf16(kTablas[static_cast<int>(r)]);
}
}  // namespace

QHash<qint64, QString> Nombres(QSqlDatabase db, Referido referido) {
    QHash<qint64, QString> n;
    // A code that appears twice keeps the last name read, since QHash::insert replaces.
    RecorroFilas(db, QStringLiteral("SELECT \"Código\", Nombre FROM %1").arg(TablaReferida(referido)), {},
                 [&](const FilaSQL& q) { n.insert(q.value(0).toLongLong(), q.value(1).toString()); });
    return n;
}

std::optional<qint64> EscritoDeEntrada(QSqlDatabase db, qint64 entrada) {
    // Finds the oldest production record that copies entry `entrada`: same date and entry code,
    // with the product, quantities, operator, place, machine and start time equal through IS, so
    // NULL matches NULL. Records that an entry already names back through its CódigoSincronización
    // are skipped. Nothing is returned when no record matches.
    const auto f = ::Fila(db, QStringLiteral(
        "SELECT p.\"Código\" FROM main.Entrada e CROSS JOIN modulo.\"Producción\" p ON p.Fecha = e.Fecha AND p.Entrada = e.\"Código\" "
        "WHERE e.\"Código\" = ? AND p.Producto IS e.Producto AND p.Cantidad IS e.Cantidad "
        "AND p.CantidadDecimal IS e.CantidadDecimal AND p.Operador IS e.RegistroAux01 AND p.Lugar IS e.RegistroAux02 "
        "AND p.\"Máquina\" IS e.RegistroAux03 AND p.MomentoInicial IS e.\"FechaProducción\" AND NOT EXISTS (SELECT 1 FROM main.Entrada o "
        "WHERE o.\"CódigoSincronización\" = p.\"Código\" AND o.\"Código\" = p.Entrada) ORDER BY p.\"Código\" LIMIT 1"),
        {entrada});
    if (!f) return std::nullopt;
    return f->value(0).toLongLong();
}

qint64 InsertoDeEntrada(QSqlDatabase db, qint64 entrada) {
    // Copies the entry into a new record, with its production moment as both start and end and
    // Orden '-'. When no entry has that code, the SELECT yields no row and nothing is inserted.
    return Insertar(db, QStringLiteral(
        "INSERT INTO modulo.\"Producción\" (Usuario, Fecha, Entrada, Orden, MomentoInicial, MomentoFinal, Operador, Lugar, "
        "\"Máquina\", Producto, Cantidad, CantidadDecimal) SELECT e.Usuario, e.Fecha, e.\"Código\", '-', e.\"FechaProducción\", "
        "e.\"FechaProducción\", e.RegistroAux01, e.RegistroAux02, e.RegistroAux03, e.Producto, e.Cantidad, e.CantidadDecimal "
        "FROM main.Entrada e WHERE e.\"Código\" = ?"),
        {entrada});
}

QVector<SinEntrada> LeoSinEntrada(QSqlDatabase db, const QDate& desde, int limite) {
    QVector<SinEntrada> r;
    QVariantList valores;
    const QString dias = CondicionDiasDesde(QStringLiteral("p.\"Código\""), Tabla(kEsquemaModulo), QStringLiteral("Fecha"), desde, valores);
    // The limit's placeholder is the last one in the statement, so its value goes after those of
    // the date condition.
    valores << limite;
    // The unary plus keeps the planner on the date index.
    RecorroFilas(db,
                 QStringLiteral("SELECT p.\"Código\", p.Fecha, p.Entrada FROM modulo.\"Producción\" p WHERE ") + dias +
                     QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM main.Entrada e WHERE e.\"Código\" = p.Entrada "
                                    "AND e.\"CódigoSincronización\" = p.\"Código\") ORDER BY +p.\"Código\" LIMIT ?"),
                 valores, [&r](const FilaSQL& f) {
                     // The record's code, its date as stored text, and the entry it names.
                     r.push_back({f.value(0).toLongLong(), f.value(1).toString(), f.value(2).toLongLong()});
                 });
    return r;
}

}  // namespace TablaProduccion

