/*
 * Reads and writes receptions and their items in the module file. The item editor's replacement of
 * a reception's items is compare-and-set: ReemplazoItems reads the reception again with Leo and
 * checks header and items (ColumnasSacos, ColumnasItem) before it deletes and reinserts. The
 * register reads its rows through ConsultaRegistro and Listadas, which attach exit tickets in a
 * second statement, and offers its own comparison columns (Columnas, built on LeoFila and
 * DeValores) plus per-field writes. The sacks exit weighing reads FilaPesaje with its own columns.
 * Most statements name their tables through Tabla(esquema, …), so they run on either the module
 * file's own connection or the joint one. Functions that hard-code kEsquemaModulo,
 * kEsquemaPrincipal or "modulo." need the joint connection.
 */
#include "tables/TablaRecepciones.h"
#include "tables/TablaTicketRomana.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "tables/ComparacionLineas.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "tables/TablaMaestros.h"
#include "tables/DiasGuardados.h"
#include "platform/serie/Reloj.h"

#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <tuple>

namespace TablaRecepciones {

namespace {

// Only the schema is quoted. A table name that needs quotes is passed already quoted, as
// "\"ConfiguraciónMódulo\"" is.
QString Tabla(const QString& esquema, const char* tabla) { return IdentificadorSQL(esquema) + QLatin1Char('.') + QString::fromUtf8(tabla); }

// A weighing counts as made when its moment is non-NULL and not blank once trimmed, so "  " counts
// as not weighed.
bool Lleno(const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

// The kilograms a REAL field stores, in grams (half to even, as the editor reads them).
qint64 Gramos(const QVariant& v) {
    // AUnidades rounds the kilograms to three decimals, half to even, giving grams: 12.5 kg
    // becomes 12500. The result is -1 when the conversion fails.
    qint64 g = 0;
    return AUnidades(v.toDouble(), 3, &g, Mitad::APar) ? g : -1;
}

}  // namespace

std::optional<Recepcion> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto f = Fila(db, QStringLiteral("SELECT Número, Proveedor, Anulado, FechaInicial, FechaFinal FROM %1 WHERE \"Código\" = ?")
                                .arg(Tabla(esquema, "Recepciones")),
                        {codigo});
    if (!f) return std::nullopt;
    Recepcion r;
    r.codigo = codigo;
    r.numero = f->value(0).toLongLong();
    r.proveedor = f->value(1).toLongLong();
    // Any nonzero Anulado counts as annulled.
    r.anulada = f->value(2).toLongLong() != 0;
    r.pesadaEntrada = Lleno(f->value(3));
    r.pesadaSalida = Lleno(f->value(4));
    // Items are read in Código order, so two reads of the same reception line up item by item.
    // Each item keeps its stored product, sacks and kilograms for the exact comparison.
    for (const QSqlRecord& i : Filas(db, QStringLiteral("SELECT Producto, Cantidad, CantidadDecimal FROM %1 WHERE \"Recepción\" = ? "
                                                        "ORDER BY \"Código\"")
                                             .arg(Tabla(esquema, "RecepcionesDetalle")),
                                     {codigo}))
        r.items.push_back({i.value(0).toLongLong(), i.value(1).toLongLong(), Gramos(i.value(2)),
                           TablaPedidoClienteDetalle::Valores{i.value(0), i.value(1), i.value(2)}});
    return r;
}

Comparacion::Registro Recepcion::Registro() const { return {QStringLiteral("La recepción %1").arg(numero), true}; }

// These are the header fields checked before items are replaced. The supplier is compared through
// TablaMaestros, which names it by its master row.
QVector<Comparacion::Columna<Recepcion>> ColumnasSacos(QSqlDatabase db) {
    using Comparacion::De;
    return {De(QStringLiteral("su número"), &Recepcion::numero),
            TablaMaestros::ColumnaApuntada(db, QStringLiteral("su proveedor"), MaestroApuntado::Proveedor, &Recepcion::proveedor),
            De(QStringLiteral("su anulación"), &Recepcion::anulada),
            De(QStringLiteral("su pesada de entrada"), &Recepcion::pesadaEntrada),
            De(QStringLiteral("su pesada de salida"), &Recepcion::pesadaSalida)};
}

QVector<Comparacion::Columna<Item>> ColumnasItem(QSqlDatabase db) {
    // Items read are compared by their stored values (ValorGuardado::Igual),
    // which a save writes back for an item the clerk left as it was.
    using Valores = TablaPedidoClienteDetalle::Valores;
    // When both items kept their stored values, those are compared exactly. Otherwise the plain
    // numbers are compared, e.g. an item rebuilt with no stored values is compared by its sacks or
    // grams.
    const auto igual = [](qint64 Item::*numero, QVariant Valores::*guardado) {
        return [numero, guardado](const Item& a, const Item& b) {
            return a.guardada && b.guardada ? ValorGuardado::Igual((*a.guardada).*guardado, (*b.guardada).*guardado)
                                            : a.*numero == b.*numero;
        };
    };
    // Each label's text shows the stored value when the item kept it, and the number otherwise.
    // The weight falls back to Comparacion::TextoKilos over the grams.
    return {TablaMaestros::ColumnaApuntada(db, QStringLiteral("el producto de su item %1"), MaestroApuntado::Producto, &Item::producto),
            {QStringLiteral("la cantidad de sacos de su item %1"), igual(&Item::sacos, &Valores::cantidad),
             [](const Item& i) { return i.guardada ? TextoDeValor(i.guardada->cantidad, ClaseValor::Cuenta) : QString::number(i.sacos); }},
            {QStringLiteral("el peso de su item %1"), igual(&Item::gramos, &Valores::cantidadDecimal), [](const Item& i) {
                 return i.guardada ? TextoDeValor(i.guardada->cantidadDecimal, ClaseValor::Cantidad) + QStringLiteral(" kg")
                                   : Comparacion::TextoKilos(i.gramos);
             }}};
}

Recepcion ReemplazoItems(QSqlDatabase db, const QString& esquema, const Recepcion& leida, const QVector<Item>& nuevos,
                         const QVector<int>& posiciones, qint64 unidades, qint64 producto) {
    // The reception is read again inside the caller's transaction. A reception that is gone is
    // refused before anything is compared or written.
    const auto ahora = Leo(db, esquema, leida.codigo);
    if (!ahora) Comparacion::RefusoEliminado(leida.Registro());
    // A change to the header or to any item since `leida` was read refuses the write here, before
    // the check on weighing or annulment.
    Comparacion::ComprueboConLineas(leida.Registro(), ColumnasSacos(db), leida, *ahora, ColumnasItem(db), kCuentaItems, leida.items,
                                    ahora->items);
    // Once weighed in, the items are what the exit weighing will book.
    if (!ahora->SacosEditables())
        throw ErrorBD(leida.Registro().nombre + QStringLiteral(" ya fue pesada o anulada: sus items no se modifican."));
    const QString detalle = Tabla(esquema, "RecepcionesDetalle");
    // The items are rebuilt wholesale: all are deleted, then each of `nuevos` is inserted in
    // order, so every item gets a new Código.
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Recepción\" = ?").arg(detalle), {leida.codigo});
    for (int i = 0; i < nuevos.size(); ++i) {
        // An item the clerk left goes back as stored.
        const Item& n = nuevos[i];
        // A missing position reads 0, since QVector::value returns a default. DetalleCompra and
        // CódigoVenta are written as 0. An item without stored values writes its grams as
        // kilograms: 12345 g becomes 12.345.
        Ejecutar(db, QStringLiteral("INSERT INTO %1 (\"Recepción\", Producto, Cantidad, CantidadDecimal, DetalleCompra, \"Posición\", "
                                    "\"CódigoVenta\") VALUES (?, ?, ?, ?, 0, ?, 0)")
                         .arg(detalle),
                 {leida.codigo, n.guardada ? n.guardada->producto : QVariant(n.producto),
                  n.guardada ? n.guardada->cantidad : QVariant(n.sacos),
                  n.guardada ? n.guardada->cantidadDecimal : QVariant(static_cast<double>(n.gramos) / 1000.0), posiciones.value(i)});
    }
    // The header's Unidades and Producto take the caller's totals in the same transaction as the
    // items.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Unidades = ?, Producto = ? WHERE \"Código\" = ?").arg(Tabla(esquema, "Recepciones")),
             {unidades, producto, leida.codigo});
    // The returned row is the header as read now, with the new items, and serves as the next
    // `leida`.
    Recepcion r = *ahora;
    r.items = nuevos;
    return r;
}

}  // namespace TablaRecepciones

// ---- The reception register's row and its compare-and-set writes.
namespace TablaRecepciones {

namespace {

// NULL reads as empty, and any other value as its trimmed text.
QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

using Comparacion::De;
using Col = Comparacion::Columna<FilaRecepcion>;
using Guardados = FilaRecepcion::Guardados;

// A column kept as stored, compared exactly.
Col Guardada(const QString& etiqueta, QVariant Guardados::*m, std::function<QString(const QVariant&)> texto = {}) {
    return Comparacion::Guardada<FilaRecepcion>(etiqueta, m, std::move(texto));
}

// Number and annulment come first in every write's column list.
QVector<Col> Identidad() {
    return {Guardada(QStringLiteral("su número"), &Guardados::numero), De(QStringLiteral("su anulación"), &FilaRecepcion::anulado)};
}
// The date and the weight share one label, so a change to either is refused as the same entry
// weighing.
QVector<Col> Entrada() {
    return {De(QStringLiteral("su pesada de entrada"), &FilaRecepcion::fechaInicial),
            Guardada(QStringLiteral("su pesada de entrada"), &Guardados::pesoInicial, Comparacion::TextoPesoGuardado)};
}
QVector<Col> Salida() {
    return {De(QStringLiteral("su pesada de salida"), &FilaRecepcion::fechaFinal),
            Guardada(QStringLiteral("su pesada de salida"), &Guardados::pesoFinal),
            Guardada(QStringLiteral("su ticket"), &Guardados::ticket)};
}
// A master code is compared as stored, through Valores, so a code stored as a text or a fraction
// differs from the whole number it reads as.
QVector<Col> Datos(QSqlDatabase db) {
    const auto apuntada = [db](const QString& etiqueta, MaestroApuntado apuntado, QVariant Guardados::*m) {
        return TablaMaestros::ColumnaApuntadaGuardada<FilaRecepcion>(db, etiqueta, apuntado,
                                                                     [m](const FilaRecepcion& f) { return f.Valores().*m; });
    };
    return {apuntada(QStringLiteral("su proveedor"), MaestroApuntado::Proveedor, &Guardados::proveedor),
            apuntada(QStringLiteral("su chofer"), MaestroApuntado::Chofer, &Guardados::chofer),
            apuntada(QStringLiteral("su vehículo"), MaestroApuntado::Vehiculo, &Guardados::vehiculo),
            apuntada(QStringLiteral("su producto"), MaestroApuntado::Producto, &Guardados::producto),
            apuntada(QStringLiteral("su lugar"), MaestroApuntado::Lugar, &Guardados::lugar)};
}

}  // namespace

Comparacion::Registro FilaRecepcion::Registro() const { return {QStringLiteral("La recepción %1").arg(numero), true}; }

FilaRecepcion DeValores(qint64 codigo, const QVariant& fecha, const QVariant& pesoExt, const QVariant& guia, const QVariant& fechaInicial,
                        const QVariant& fechaFinal, bool anulado, FilaRecepcion::Guardados guardada) {
    FilaRecepcion f;
    f.codigo = codigo;
    f.numero = guardada.numero.toLongLong();
    f.fecha = Texto(fecha);
    f.tipo = guardada.tipo.toLongLong();
    f.proveedor = guardada.proveedor.toLongLong();
    f.producto = guardada.producto.toLongLong();
    f.chofer = guardada.chofer.toLongLong();
    f.vehiculo = guardada.vehiculo.toLongLong();
    f.lugar = guardada.lugar.toLongLong();
    f.pesoExt = pesoExt;
    // The guide is kept untrimmed, unlike the dates, so a write compares it exactly as stored.
    f.guia = guia.isNull() ? QString() : guia.toString();
    f.pesoInicial = guardada.pesoInicial.toDouble();
    f.pesoFinal = guardada.pesoFinal.toDouble();
    f.fechaInicial = Texto(fechaInicial);
    f.fechaFinal = Texto(fechaFinal);
    f.ticket = guardada.ticket.toLongLong();
    f.unidades = guardada.unidades.toLongLong();
    f.anulado = anulado;
    // The stored values are kept only when one of them is not its plain kind: an integer for
    // codes, counts and the ticket, and a real for the weights. A weight stored as the whole
    // number 1500, for example, keeps them.
    const auto entero = [](const QVariant& v) { return v.typeId() == QMetaType::LongLong; };
    const auto real = [](const QVariant& v) { return v.typeId() == QMetaType::Double; };
    const Guardados& g = guardada;
    if (!entero(g.numero) || !entero(g.tipo) || !entero(g.proveedor) || !entero(g.producto) || !entero(g.chofer) ||
        !entero(g.vehiculo) || !entero(g.lugar) || !entero(g.ticket) || !entero(g.unidades) || !real(g.pesoInicial) ||
        !real(g.pesoFinal))
        f.guardada = std::make_shared<const Guardados>(std::move(guardada));
    return f;
}

// When none were kept, every stored value was of its plain kind, so rebuilding them from the
// numbers gives back the stored values.
FilaRecepcion::Guardados FilaRecepcion::Valores() const {
    if (guardada) return *guardada;
    return {numero, tipo, proveedor, producto, chofer, vehiculo, lugar, ticket, unidades, pesoInicial, pesoFinal};
}

std::optional<FilaRecepcion> LeoFila(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    // Every column is read and then picked by name, so the table's column order does not matter.
    const auto r = ::Fila(db, QStringLiteral("SELECT * FROM %1 WHERE \"Código\" = ?").arg(Tabla(esquema, "Recepciones")), {codigo});
    if (!r) return std::nullopt;
    auto v = [&](const char* campo) { return r->value(QString::fromUtf8(campo)); };
    return DeValores(codigo, v("Fecha"), v("PesoExt"), v("GuiaTraslado"), v("FechaInicial"), v("FechaFinal"),
                     v("Anulado").toLongLong() != 0,
                     {v("Número"), v("Tipo"), v("Proveedor"), v("Producto"), v("Chofer"), v("Vehículo"), v("Lugar"), v("TicketRomana"),
                      v("Unidades"), v("PesoInicial"), v("PesoFinal")});
}

QVector<Comparacion::Columna<FilaRecepcion>> Columnas(QSqlDatabase db, Escritura) {
    // Every write of the register stands on the whole row the list shows:
    // a clerk who fixes the guide or picks a driver decides by the truck,
    // supplier and weights in front of him, so a change to any of them
    // meanwhile refuses the write.
    QVector<Col> r = Identidad();
    // The external weight compared as stored: a fraction or a text is not
    // the whole number it would round to.
    const Col pesoExt{QStringLiteral("su peso externo"),
                      [](const FilaRecepcion& a, const FilaRecepcion& b) { return ValorGuardado::Igual(a.pesoExt, b.pesoExt); },
                      {}};
    // The date is compared as its text, but shown in a refusal through TextoDiaGuardado.
    r << Datos(db) << pesoExt << De(QStringLiteral("su guía"), &FilaRecepcion::guia)
      << Entrada() << Salida() << De(QStringLiteral("su fecha"), &FilaRecepcion::fecha,
                                                        [](const QString& f) { return Comparacion::TextoDiaGuardado(f); })
      << Guardada(QStringLiteral("su tipo"), &Guardados::tipo) << Guardada(QStringLiteral("sus unidades"), &Guardados::unidades);
    return r;
}

qint64 InsertoNueva(QSqlDatabase db, const QString& esquema, qint64 numero, const QString& dia, qint64 tipo, qint64 usuario) {
    // A new reception starts with every code, weight and ticket at 0. The result is the new row's
    // Código.
    return Insertar(db, QStringLiteral(
        "INSERT INTO %1 (\"Número\", Fecha, Proveedor, Producto, Entrada, PesoInicial, PesoFinal, TicketRomana, "
        "Anulado, Chofer, \"Vehículo\", Tipo, Unidades, Lugar, PesoExt, Usuario) "
        "VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, ?)").arg(Tabla(esquema, "Recepciones")),
        {numero, dia, tipo, usuario});
}

void Fijo(QSqlDatabase db, const QString& esquema, qint64 codigo, Campo campo, const QVariant& valor) {
    // Per Campo, in its order: the column written.
    static constexpr const char16_t* kColumnas[] = {u"Proveedor", u"Chofer", u"\"Vehículo\"", u"Lugar",
                                                    u"Producto",  u"PesoExt", u"GuiaTraslado"};
    Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"Código\" = ?")
                     .arg(Tabla(esquema, "Recepciones"), QString::fromUtf16(kColumnas[static_cast<int>(campo)])),
             {valor, codigo});
}

int AnotoEntrada(QSqlDatabase db, const QString& esquema, qint64 codigo, const QString& momento, double kilos) {
    // The entry weighing is written only on a reception that is not annulled and has no entry
    // moment (NULL or ''). The count returned is 0 when the entry was already weighed or the
    // reception is annulled.
    return Ejecutar(db, QStringLiteral(
        "UPDATE %1 SET FechaInicial = ?, PesoInicial = ? "
        "WHERE \"Código\" = ? AND Anulado = 0 AND ifnull(FechaInicial, '') = ''").arg(Tabla(esquema, "Recepciones")),
        {momento, kilos, codigo});
}

void AnotoSalida(QSqlDatabase db, const QString& esquema, qint64 codigo, const QString& momento, double kilos, qint64 ticket) {
    // Unlike the entry, the exit overwrites with no condition on its state.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET FechaFinal = ?, PesoFinal = ?, TicketRomana = ? WHERE \"Código\" = ?")
                     .arg(Tabla(esquema, "Recepciones")),
             {momento, kilos, ticket, codigo});
}

void Borro(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    // The header and its items are deleted in the caller's transaction, header first.
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Código\" = ?").arg(Tabla(esquema, "Recepciones")), {codigo});
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Recepción\" = ?").arg(Tabla(esquema, "RecepcionesDetalle")), {codigo});
}

void MarcoAnulada(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    // Only the flag is set; the items stay.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Anulado = 1 WHERE \"Código\" = ?").arg(Tabla(esquema, "Recepciones")), {codigo});
}

// Returns receptions, not annulled, that have a ticket dated from `desde` whose unsynchronised
// main-file entry, matched by the ticket's code and number, is marked 'Anulado'. They come by
// code, at most `limite` of them; a negative limit reads all, as SQLite takes it.
QVector<AnulacionCortada> LeoAnulacionesCortadas(QSqlDatabase db, const QDate& desde, int limite) {
    QVector<AnulacionCortada> r;
    QVariantList valores;
    const QString dias =
        CondicionDiasDesde(QStringLiteral("t.\"Código\""), QStringLiteral("modulo.TicketRomana"), QStringLiteral("Fecha"), desde, valores);
    // The day condition's values are appended first, so `limite` binds to the final placeholder,
    // after those of %2.
    valores << limite;
    // The unary plus keeps the planner on the tickets' date index.
    RecorroFilas(db,
                 QStringLiteral("SELECT DISTINCT r.\"Código\", r.\"Número\" FROM modulo.TicketRomana t "
                                "JOIN modulo.Recepciones r ON r.\"Código\" = t.\"Recepción\" "
                                "WHERE %2 AND +t.\"Recepción\" > 0 AND r.Anulado = 0 AND EXISTS (SELECT 1 FROM main.Entrada e "
                                "WHERE e.RegistroAux01 = t.\"Código\" AND e.\"Observación\" = %1 "
                                "AND ifnull(e.\"CódigoSincronización\", 0) = 0 AND e.CampoTextoAux03 = 'Anulado') "
                                "ORDER BY +r.\"Código\" LIMIT ?")
                     .arg(TablaTicketRomana::NumeroTextoSQL(QStringLiteral("t.\"Número\"")), dias),
                 valores, [&r](const FilaSQL& f) { r.push_back({f.value(0).toLongLong(), f.value(1).toLongLong()}); });
    return r;
}

QVector<ItemNombrado> LeoItemsNombrados(QSqlDatabase db, qint64 codigo, bool conSacosPorPosicion) {
    // Runs on the joint connection. The LEFT JOIN keeps items whose product is gone, with
    // `hallado` false and empty texts. With `conSacosPorPosicion`, only items with sacks are read,
    // ordered by their position.
    const QString sql = QStringLiteral(
        "SELECT d.\"Código\", d.Producto, d.Cantidad, d.CantidadDecimal, p.\"Código\", p.COD_PROD, p.Nombre, p.\"TamañoLote\" "
        "FROM %1 d LEFT JOIN %2 p ON p.\"Código\" = d.Producto WHERE ")
                            .arg(Tabla(kEsquemaModulo, "RecepcionesDetalle"), Tabla(kEsquemaPrincipal, "Productos")) +
                        (conSacosPorPosicion ? QStringLiteral("d.Cantidad > 0 AND d.\"Recepción\" = ? ORDER BY d.\"Posición\", d.\"Código\"")
                                             : QStringLiteral("d.\"Recepción\" = ? ORDER BY d.\"Código\""));
    QVector<ItemNombrado> r;
    for (const QSqlRecord& f : Filas(db, sql, {codigo})) {
        ItemNombrado i;
        i.codigo = f.value(0).toLongLong();
        i.producto = f.value(1).toLongLong();
        i.sacos = f.value(2).toLongLong();
        i.kilos = f.value(3).toDouble();
        i.hallado = !f.value(4).isNull();
        i.codProd = f.value(5).toString();
        i.nombre = f.value(6).toString();
        i.tamanoLote = f.value(7);
        // The stored values are kept so a save can write back an untouched item exactly.
        i.guardada = {f.value(1), f.value(2), f.value(3)};
        r.push_back(i);
    }
    return r;
}

std::optional<Nombrada> LeoNombrada(QSqlDatabase db, qint64 codigo) {
    const QString m = IdentificadorSQL(kEsquemaModulo);
    // A master code of 0 or less joins nothing, so its name reads as empty rather than matching a
    // row coded 0.
    const auto c = ::Fila(db, QStringLiteral(
        "SELECT r.\"Número\", r.Fecha, r.Proveedor, pv.Nombre, r.Chofer, ch.Nombre, r.\"Vehículo\", ve.Placas, r.PesoInicial "
        "FROM %1.Recepciones r "
        "LEFT JOIN %2.Proveedores pv ON r.Proveedor > 0 AND pv.\"Código\" = r.Proveedor "
        "LEFT JOIN %1.Choferes ch ON r.Chofer > 0 AND ch.\"Código\" = r.Chofer "
        "LEFT JOIN %1.\"Vehículos\" ve ON r.\"Vehículo\" > 0 AND ve.\"Código\" = r.\"Vehículo\" "
        "WHERE r.\"Código\" = ?").arg(m, IdentificadorSQL(kEsquemaPrincipal)),
        {codigo});
    if (!c) return std::nullopt;
    Nombrada n;
    n.numero = c->value(0).toLongLong();
    n.fecha = c->value(1).toString();
    n.proveedor = c->value(2).toLongLong();
    n.nombreProveedor = c->value(3).toString();
    n.chofer = c->value(4).toLongLong();
    n.nombreChofer = c->value(5).toString();
    n.vehiculo = c->value(6).toLongLong();
    n.placas = c->value(7).toString();
    n.pesoInicial = c->value(8).toDouble();
    return n;
}

namespace {
// The columns of the list's rows, by position.
namespace ColumnaRegistro {
// These positions must follow the SELECT in ConsultaRegistro column for column.
constexpr int kCodigo = 0, kNumero = 1, kProveedor = 2, kProducto = 3, kEntrada = 4, kTicket = 5, kPesoInicial = 6, kPesoFinal = 7,
              kChofer = 8, kVehiculo = 9, kFecha = 10, kLugar = 11, kPesoExt = 12, kGuia = 13, kFechaInicial = 14,
              kFechaFinal = 15, kUnidades = 16, kAnulado = 17, kxProveedor = 18, kxProducto = 19, kxChofer = 20, kxPlacas = 21,
              kxLugar = 22, kxTicket = 23, kTipo = 24, khProveedor = 25, khProducto = 26, khChofer = 27, khVehiculo = 28,
              khLugar = 29, kSinTicket = 30;
}

FilaListada Listada(const FilaSQL& f) {
    using namespace ColumnaRegistro;
    auto n = [&](int i) { return f.Entero(i); };
    FilaListada l;
    auto v = [&](int i) { return f.value(i); };
    l.fila = DeValores(n(kCodigo), v(kFecha), v(kPesoExt), v(kGuia), v(kFechaInicial), v(kFechaFinal), n(kAnulado) != 0,
                       {v(kNumero), v(kTipo), v(kProveedor), v(kProducto), v(kChofer), v(kVehiculo), v(kLugar), v(kTicket), v(kUnidades),
                        v(kPesoInicial), v(kPesoFinal)});
    l.entrada = n(kEntrada);
    l.proveedor = f.Texto(kxProveedor);
    l.producto = f.Texto(kxProducto);
    l.chofer = f.Texto(kxChofer);
    l.placas = f.Texto(kxPlacas);
    l.lugar = f.Texto(kxLugar);
    // The ticket's number is set only when the join found the reception's ticket dated inside the
    // period.
    if (const QVariant t = f.value(kxTicket); !t.isNull()) l.numeroTicket = t.toLongLong();
    l.proveedorHallado = !f.isNull(khProveedor);
    l.productoHallado = !f.isNull(khProducto);
    l.choferHallado = !f.isNull(khChofer);
    l.vehiculoHallado = !f.isNull(khVehiculo);
    l.lugarHallado = !f.isNull(khLugar);
    return l;
}

// The list's rows, one per reception; to those with no ticket of their own,
// the live tickets that name them (a sacks exit writes one per item), read
// by the tickets' index on their reception, reception by reception, in a
// second statement of the same read; in the order written, their number 0
// when not a whole number.
std::vector<FilaListada> Listadas(QSqlDatabase db, const QString& sql, const QVariantList& valores) {
    std::vector<FilaListada> filas;
    QList<qint64> sinTicket;
    RecorroFilas(db, sql, valores, [&](const FilaSQL& f) {
        filas.push_back(Listada(f));
        // kSinTicket is 1 when TicketRomana is NULL or not above 0. Such rows get their tickets
        // from the second statement.
        if (f.Entero(ColumnaRegistro::kSinTicket) != 0) sinTicket.push_back(filas.back().fila.codigo);
    });
    // With no such row, the second statement is skipped.
    if (sinTicket.isEmpty()) return filas;
    struct Salida {
        qint64 recepcion, codigo, numero;
        bool operator<(const Salida& o) const { return std::tie(recepcion, codigo, numero) < std::tie(o.recepcion, o.codigo, o.numero); }
    };
    std::vector<Salida> salidas;
    // All the codes go into a single bound list that json_each unrolls, so the statement runs
    // once. Only tickets that are not annulled are read.
    RecorroFilas(db,
                 QStringLiteral("SELECT s.\"Recepción\", s.\"Código\", "
                                "CASE WHEN typeof(s.\"Número\") = 'integer' THEN s.\"Número\" ELSE CAST(s.\"Número\" AS TEXT) END "
                                "FROM json_each(?) j CROSS JOIN %1.TicketRomana s ON s.\"Recepción\" = j.value WHERE s.Anulado = 0")
                     .arg(IdentificadorSQL(kEsquemaModulo)),
                 {ValorGuardado::ListaCodigos(sinTicket)},
                 [&](const FilaSQL& f) { salidas.push_back({f.Entero(0), f.Entero(1), f.Entero(2)}); });
    // Sorted by reception, code and number, so each reception's tickets form one run, in code
    // order.
    std::sort(salidas.begin(), salidas.end());
    for (FilaListada& l : filas) {
        // The key with the lowest possible code lands on the reception's first ticket: for
        // reception 7 with tickets 30 and 31, the search stops at (7, 30) and the loop takes both.
        auto k = std::lower_bound(salidas.begin(), salidas.end(), Salida{l.fila.codigo, std::numeric_limits<qint64>::min(), 0});
        for (; k != salidas.end() && k->recepcion == l.fila.codigo; ++k) l.ticketsSalida.push_back({k->codigo, k->numero});
    }
    return filas;
}

// The list's SELECT up to its WHERE: names joined by their keys; the
// ticket's number only when the ticket is dated inside the period (in any
// shape a date is stored in; its values added to `valores`). The columns in
// the order of ColumnaRegistro.
QString ConsultaRegistro(const QDate& desde, const QDate& hasta, QVariantList& valores) {
    // The ticket join's date condition adds its values to `valores` here, so the caller's WHERE
    // values must be appended after this call.
    const QString m = IdentificadorSQL(kEsquemaModulo), p = IdentificadorSQL(kEsquemaPrincipal);
    return QStringLiteral(
        "SELECT r.\"Código\", r.\"Número\", r.Proveedor, r.Producto, r.Entrada, r.TicketRomana, r.PesoInicial, r.PesoFinal, "
        "r.Chofer, r.\"Vehículo\", r.Fecha, r.Lugar, r.PesoExt, r.GuiaTraslado, r.FechaInicial, r.FechaFinal, r.Unidades, "
        "r.Anulado, pv.Nombre, pr.Nombre, ch.Nombre, ve.Placas, lu.Nombre, tk.\"Número\", r.Tipo, "
        "pv.\"Código\", pr.\"Código\", ch.\"Código\", ve.\"Código\", lu.\"Código\", ifnull(r.TicketRomana > 0, 0) = 0 "
        "FROM %1.Recepciones r "
        "LEFT JOIN %2.Proveedores pv ON r.Proveedor > 0 AND pv.\"Código\" = r.Proveedor "
        "LEFT JOIN %2.Productos pr ON r.Producto > 0 AND pr.\"Código\" = r.Producto "
        "LEFT JOIN %1.Choferes ch ON r.Chofer > 0 AND ch.\"Código\" = r.Chofer "
        "LEFT JOIN %1.\"Vehículos\" ve ON r.\"Vehículo\" > 0 AND ve.\"Código\" = r.\"Vehículo\" "
        "LEFT JOIN %1.Lugares lu ON r.Lugar > 0 AND lu.\"Código\" = r.Lugar "
        "LEFT JOIN %1.TicketRomana tk ON r.TicketRomana > 0 AND tk.\"Código\" = r.TicketRomana AND %3 "
        "WHERE ").arg(m, p, CondicionDiaFila(QStringLiteral("tk.Fecha"), desde, hasta, valores));
}
}  // namespace

void RecorroRegistro(QSqlDatabase db, int tipo, const QDate& desde, const QDate& hasta,
                     const std::function<void(const FilaListada&)>& cada) {
    QVariantList valores;
    QString sql = ConsultaRegistro(desde, hasta, valores);
    // Type 0 lists receptions that have a ticket of their own, of any type and annulled ones too.
    // Any other type lists that type's receptions that are not annulled.
    if (tipo == 0) {
        sql += QStringLiteral("r.TicketRomana > 0");
    } else {
        sql += QStringLiteral("r.Tipo = ? AND r.Anulado = 0");
        valores << tipo;
    }
    // The condition on the period's days goes last, its values appended after the type's.
    sql += QStringLiteral(" AND ") +
           CondicionDiasPreguntada(db, QStringLiteral("r.\"Código\""), Tabla(kEsquemaModulo, "Recepciones"), QStringLiteral("Fecha"),
                                   QStringLiteral("r.Fecha"), desde, hasta, valores);
    // Newest first: sorted here, where an ORDER BY led SQLite to read the
    // whole table in its key's order rather than the period's days by index.
    std::vector<FilaListada> filas = Listadas(db, sql, valores);
    std::sort(filas.begin(), filas.end(), [](const FilaListada& a, const FilaListada& b) { return a.fila.codigo > b.fila.codigo; });
    for (const FilaListada& f : filas) cada(f);
}

void RecorroRecepcion(QSqlDatabase db, qint64 codigo, const QDate& desde, const QDate& hasta,
                      const std::function<void(const FilaListada&)>& cada) {
    QVariantList valores;
    // One reception, with the register's row shape. The period only decides whether its own
    // ticket's number shows.
    const QString sql = ConsultaRegistro(desde, hasta, valores) + QStringLiteral("r.\"Código\" = ?");
    valores << codigo;
    for (const FilaListada& f : Listadas(db, sql, valores)) cada(f);
}

qint64 LeoContador(QSqlDatabase db, const QString& esquema) {
    // Only the first row of the configuration is read. An empty table throws ErrorBD rather than
    // returning 0.
    const auto fila = ::Fila(db, QStringLiteral("SELECT \"NúmeroRecepción\" FROM %1 LIMIT 1").arg(Tabla(esquema, "\"ConfiguraciónMódulo\"")));
    if (!fila) throw ErrorBD(QStringLiteral("No se encontró la configuración del módulo."));
    return fila->value(0).toLongLong();
}

void FijoContador(QSqlDatabase db, const QString& esquema, qint64 valor) {
    // No WHERE: every row of the configuration takes the new counter.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET \"NúmeroRecepción\" = ?").arg(Tabla(esquema, "\"ConfiguraciónMódulo\"")), {valor});
}

}  // namespace TablaRecepciones

// ---- The sacks exit weighing of a reception.
#include "platform/serie/Reloj.h"

namespace TablaRecepciones {

Comparacion::Registro FilaPesaje::Registro() const {
    return {QStringLiteral("La recepción ") + QString::number(numero), true};
}

std::optional<FilaPesaje> LeoPesaje(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto f = Fila(db, QStringLiteral("SELECT Tipo, Anulado, FechaInicial, FechaFinal, \"Número\", Proveedor, Chofer, "
                                           "\"Vehículo\", PesoInicial FROM %1 WHERE \"Código\" = ?")
                                .arg(Tabla(esquema, "Recepciones")),
                        {codigo});
    if (!f) return std::nullopt;
    FilaPesaje r;
    r.codigo = codigo;
    r.tipo = f->value(0).toLongLong();
    r.anulada = f->value(1).toLongLong() != 0;
    r.pesadaEntrada = Lleno(f->value(2));
    r.pesadaSalida = Lleno(f->value(3));
    r.numero = f->value(4).toLongLong();
    r.proveedor = f->value(5).toLongLong();
    r.chofer = f->value(6).toLongLong();
    r.vehiculo = f->value(7).toLongLong();
    r.kilosIniciales = f->value(8).toDouble();
    return r;
}

QVector<Comparacion::Columna<FilaPesaje>> ColumnasPesaje(QSqlDatabase db) {
    using TablaMaestros::ColumnaApuntada;
    // Only these three masters are compared before the exit weighing.
    return {ColumnaApuntada(db, QStringLiteral("su proveedor"), MaestroApuntado::Proveedor, &FilaPesaje::proveedor),
            ColumnaApuntada(db, QStringLiteral("su chofer"), MaestroApuntado::Chofer, &FilaPesaje::chofer),
            ColumnaApuntada(db, QStringLiteral("su vehículo"), MaestroApuntado::Vehiculo, &FilaPesaje::vehiculo)};
}

QVector<ItemSacos> LeoItemsSacos(QSqlDatabase db, const QString& esquema, qint64 recepcion) {
    QVector<ItemSacos> r;
    // Only items with sacks are read. There is no ORDER BY, so callers must not rely on their
    // order.
    for (const QSqlRecord& i : Filas(db, QStringLiteral("SELECT \"Código\", Producto, CantidadDecimal FROM %1 "
                                                        "WHERE \"Recepción\" = ? AND Cantidad > 0")
                                             .arg(Tabla(esquema, "RecepcionesDetalle")),
                                     {recepcion}))
        r.push_back({i.value(0).toLongLong(), i.value(1).toLongLong(), i.value(2).toDouble()});
    return r;
}

// The count returned is 0 when the item is gone.
int FijoPosicionItem(QSqlDatabase db, const QString& esquema, qint64 itemRecepcion, qint64 posicion) {
    return Ejecutar(db, QStringLiteral("UPDATE %1 SET \"Posición\" = ? WHERE \"Código\" = ?").arg(Tabla(esquema, "RecepcionesDetalle")),
                    {posicion, itemRecepcion});
}

// Unlike the register's AnotoSalida, this sets no ticket. It writes the moment through
// TextoMomento, with no condition on the reception's state.
int AnotoSalida(QSqlDatabase db, const QString& esquema, qint64 codigo, double kilosFinales, const QDateTime& momento) {
    return Ejecutar(db, QStringLiteral("UPDATE %1 SET PesoFinal = ?, FechaFinal = ? WHERE \"Código\" = ?").arg(Tabla(esquema, "Recepciones")),
                    {kilosFinales, TextoMomento(momento), codigo});
}

}  // namespace TablaRecepciones

// ---- The document stagings' reads.
#include "tables/TablaUsosMultiples.h"

namespace TablaRecepciones {

std::optional<ParaTicket> LeoParaTicket(QSqlDatabase db, qint64 codigo) {
    // The tables are unqualified. The LEFT JOIN gives an empty place name when the place is gone.
    const auto f = Fila(db, QStringLiteral("SELECT r.PesoExt, l.Nombre FROM Recepciones r LEFT JOIN Lugares l ON l.Código = r.Lugar "
                                           "WHERE r.Código = ?"),
                        {codigo});
    if (!f) return std::nullopt;
    return ParaTicket{ValorGuardado::Numero(f->value(0)), f->value(1).toString()};
}

}  // namespace TablaRecepciones
