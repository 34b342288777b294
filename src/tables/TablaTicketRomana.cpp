/*
 * Reads and writes the scale tickets' table on the caller's connection, with the schema passed
 * through IdentificadorSQL before it is spliced into a statement. Weights are stored as kilograms
 * and held in Ticket as whole grams: Leo converts with Gramos and the inserts convert back with
 * Kilos. Dates are written as TextoDia text, but a stored date may be in another shape, so the
 * range reads test the program's own shape in SQL first and fall back to the other shapes only
 * when that test fails. RecorroMonitor streams one joined statement and caches names by code, so
 * each row costs little.
 */
#include "tables/TablaTicketRomana.h"

#include "tables/DiasGuardados.h"
#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "tables/ComparacionLineas.h"
#include "tables/TablaEscriturasEnCurso.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "tables/TablaMaestros.h"

#include <QHash>
#include <QSqlRecord>
#include <sqlite3.h>

namespace TablaTicketRomana {

namespace {

// Qualifies the fixed table name with the quoted schema; the statements that take `esquema` build
// the name this way or spell out the same expression inline.
QString Tabla(const QString& esquema) { return IdentificadorSQL(esquema) + QStringLiteral(".TicketRomana"); }

// Binds a moment as TextoMomento text, so it goes in the same QVariant list as the other values.
QVariant Momento(const QDateTime& m) { return TextoMomento(m); }

// Whether a date read in column `i` may hold a day from `desde` to `hasta`
// in a shape other than the program's own: PuedeSerDiaOtraForma, and any
// text with a character outside ASCII (where SQLite's count of characters
// and Qt's may part).
bool PuedeSerOtraForma(const FilaSQL& q, int i, const QDate& desde, const QDate& hasta) {
    // Only a value SQLite holds as TEXT is scanned for non-ASCII characters. One such character is
    // enough to force the row test, whatever the value's shape.
    const QVariant v = q.value(i);
    if (q.Clase(i) == SQLITE_TEXT)
        for (const QChar c : v.toString())
            if (c.unicode() > 0x7f) return true;
    // Otherwise the value's own shape decides.
    return PuedeSerDiaOtraForma(v, desde, hasta);
}

}  // namespace

// AUnidades scales by 10^3 and rounds halves to even, so 1.5 kg gives 1500. A value it refuses,
// shown by its false result, becomes 0 grams and not an error.
qint64 Gramos(double kilos) {
    qint64 g = 0;
    return AUnidades(kilos, 3, &g, Mitad::APar) ? g : 0;
}

// 12345 grams gives 12.345; this is the inverse of Gramos up to double precision.
double Kilos(qint64 gramos) { return static_cast<double>(gramos) / 1000.0; }

QVector<Comparacion::Columna<FilaSacos>> ColumnasSacos(QSqlDatabase db, bool recepcion) {
    using Comparacion::De;
    // The %1 is left unfilled in each label built from `fila`.
    const QString fila = recepcion ? QStringLiteral("item %1") : QStringLiteral("línea de sacos %1");
    // One formatter shared by the two gram columns.
    const auto peso = Comparacion::TextoKilos;
    // The product first: a changed line or product is named by the product stored now.
    return {TablaMaestros::ColumnaApuntada(db, QStringLiteral("el producto de su ") + fila, MaestroApuntado::Producto, &FilaSacos::producto),
            De(QStringLiteral("el producto de su ") + fila, &FilaSacos::linea),
            De(QStringLiteral("el peso del vehículo antes de su ") + fila, &FilaSacos::gramosEntrada, peso),
            De(QStringLiteral("el peso del vehículo después de su ") + fila, &FilaSacos::gramosSalida, peso)};
}

// Uses the same item or sacks-line wording that ColumnasSacos picks for the same flag.
QString CuentaSacos(bool recepcion) {
    return recepcion ? QStringLiteral("el número de sus items") : QStringLiteral("el número de sus líneas de sacos");
}

// Both series share the counter table and the ticket table. They differ only in the counter column
// and the Local filter, so a local number is counted only among tickets with Local <> 0.
Numeracion::Serie Serie(const QString& esquema, bool local) {
    const QString e = esquema + QLatin1Char('.');
    return {e + QStringLiteral("ConfiguraciónMódulo"), local ? QStringLiteral("NúmeroTicketRomanaLocal") : QStringLiteral("NúmeroTicketRomana"),
            e + QStringLiteral("TicketRomana"), QStringLiteral("Número"), local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

// SELECT * is read by column name below, so the order of the table's columns does not matter.
std::optional<Ticket> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto r = Fila(db, QStringLiteral("SELECT * FROM %1 WHERE Código = ?").arg(Tabla(esquema)), {codigo});
    if (!r) return std::nullopt;
    auto v = [&](const char* campo) { return r->value(QString::fromUtf8(campo)); };
    Ticket t;
    t.codigo = v("Código").toLongLong();
    t.numero = v("Número").toLongLong();
    t.fecha = DiaGuardado(v("Fecha"));
    t.cliente = v("Cliente").toLongLong();
    t.proveedor = v("Proveedor").toLongLong();
    t.chofer = v("Chofer").toLongLong();
    t.vehiculo = v("Vehiculo").toLongLong();
    t.producto = v("Producto").toLongLong();
    t.operador = v("Operador").toLongLong();
    t.gramosIniciales = Gramos(v("PesoInicial").toDouble());
    t.gramosFinales = Gramos(v("PesoFinal").toDouble());
    // A moment not in exactly this format gives an invalid QDateTime and not a failure, and
    // Inserto then writes back whatever TextoMomento makes of it.
    t.entrada = QDateTime::fromString(v("HoraEntrada").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.salida = QDateTime::fromString(v("HoraSalida").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.usuario = v("Usuario").toLongLong();
    t.pedido = v("Pedido").toLongLong();
    t.pedidoDetalle = v("PedidoDetalle").toLongLong();
    t.recepcion = v("Recepción").toLongLong();
    t.recepcionDetalle = v("RecepciónDetalle").toLongLong();
    // Any nonzero value counts as set.
    t.local = v("Local").toLongLong() != 0;
    t.anulado = v("Anulado").toLongLong() != 0;
    return t;
}

qint64 Inserto(QSqlDatabase db, const QString& esquema, const Ticket& t) {
    // Binds 19 values in column order. Código is left to the table and comes back from Insertar,
    // an invalid date is stored as NULL, and the flags are stored as 1 or 0.
    return Insertar(db,
                    QStringLiteral("INSERT INTO %1 (Número, Fecha, Cliente, Proveedor, Chofer, Vehiculo, Producto, Operador, "
                                   "PesoInicial, PesoFinal, HoraEntrada, HoraSalida, Usuario, Pedido, PedidoDetalle, Recepción, "
                                   "RecepciónDetalle, Local, Anulado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(Tabla(esquema)),
                    {t.numero, t.fecha.isValid() ? QVariant(TextoDia(t.fecha)) : QVariant(), t.cliente, t.proveedor, t.chofer,
                     t.vehiculo, t.producto, t.operador, Kilos(t.gramosIniciales), Kilos(t.gramosFinales), Momento(t.entrada),
                     Momento(t.salida), t.usuario, t.pedido, t.pedidoDetalle, t.recepcion, t.recepcionDetalle, t.local ? 1 : 0,
                     t.anulado ? 1 : 0});
}

bool Borro(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    // True only when exactly one row was deleted, so a missing code gives false.
    return Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE Código = ?").arg(Tabla(esquema)), {codigo}) == 1;
}

qint64 CuentoDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    // The schema is quoted once and used for both tables.
    const QString e = IdentificadorSQL(esquema);
    // Counts TicketRomana rows, so a ticket that matches both the order and one of its lines
    // counts once. The order is bound twice, once per placeholder, and annulled tickets are
    // included.
    return Valor(db,
                 QStringLiteral("SELECT count(*) FROM %1.TicketRomana WHERE Pedido = ? OR PedidoDetalle IN "
                                "(SELECT Código FROM %1.PedidoClienteDetalle WHERE Pedido = ?)")
                     .arg(e),
                 {pedido, pedido}, 0)
        .toLongLong();
}

bool LineaConTicket(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 linea) {
    // Both keys must match, so a line of another order gives false. The values are bound as
    // (linea, pedido) to follow the placeholders.
    return Valor(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE PedidoDetalle = ? AND Pedido = ?)").arg(Tabla(esquema)),
                 {linea, pedido}, 0)
               .toLongLong() != 0;
}

void MarcoAnuladosDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado) {
    // Only tickets with Pedido set to the order are touched. Tickets tied to it only through
    // PedidoDetalle keep their flag.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Anulado = ? WHERE Pedido = ?").arg(Tabla(esquema)), {anulado ? 1 : 0, pedido});
}

}  // namespace TablaTicketRomana

// ---- The tickets of the receptions.
namespace TablaTicketRomana {

qint64 InsertoDeRecepcion(QSqlDatabase db, const QString& esquema, const Ticket& t) {
    // Binds 15 values in the order of the column list, with the moments going straight through
    // TextoMomento. The accented identifiers are double-quoted.
    return Insertar(db,
                    QStringLiteral("INSERT INTO %1 (\"Número\", Fecha, Proveedor, Chofer, Vehiculo, Producto, PesoInicial, PesoFinal, "
                                   "HoraEntrada, HoraSalida, Usuario, \"Recepción\", \"RecepciónDetalle\", Pedido, PedidoDetalle) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(IdentificadorSQL(esquema) + QStringLiteral(".TicketRomana")),
                    {t.numero, t.fecha.isValid() ? QVariant(TextoDia(t.fecha)) : QVariant(), t.proveedor, t.chofer, t.vehiculo,
                     t.producto, Kilos(t.gramosIniciales), Kilos(t.gramosFinales), TextoMomento(t.entrada), TextoMomento(t.salida),
                     t.usuario, t.recepcion, t.recepcionDetalle, t.pedido, t.pedidoDetalle});
}

void CambioProductoDeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion, qint64 producto) {
    // Every ticket of the reception takes the product, annulled ones included.
    Ejecutar(db, QStringLiteral("UPDATE %1.TicketRomana SET Producto = ? WHERE \"Recepción\" = ?").arg(IdentificadorSQL(esquema)),
             {producto, recepcion});
}

qint64 CuentoVigentesDeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion) {
    // Annulled tickets are left out, so 0 means the reception has no active ticket.
    return Valor(db, QStringLiteral("SELECT count(*) FROM %1.TicketRomana WHERE \"Recepción\" = ? AND Anulado = 0")
                         .arg(IdentificadorSQL(esquema)),
                 {recepcion}, 0)
        .toLongLong();
}

void MarcoAnuladosDeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion) {
    // Only ever sets Anulado to 1; no call here reactivates a reception's tickets.
    Ejecutar(db, QStringLiteral("UPDATE %1.TicketRomana SET Anulado = 1 WHERE \"Recepción\" = ?").arg(IdentificadorSQL(esquema)),
             {recepcion});
}

QString NumeroTextoSQL(const QString& columna) {
    // printf's "%d" would cut a real and Qt's conversion would round it:
    // only a whole value is padded.
    const QString c = columna;
    // Worked cases: integer 42 gives '00000042', -42 gives '-0000042', NULL gives '00000000'
    // through ifnull, real 42.0 equals its integer cast and gives '00000042', real 4.5 gives '4.5'
    // and text '42' gives '42'.
    return QStringLiteral("CASE WHEN ") + c + QStringLiteral(" IS NULL OR typeof(") + c + QStringLiteral(") = 'integer' OR (typeof(") + c +
           QStringLiteral(") = 'real' AND ") + c + QStringLiteral(" = CAST(") + c + QStringLiteral(" AS INTEGER)) THEN printf('%08d', ifnull(") +
           c + QStringLiteral(", 0)) ELSE CAST(") + c + QStringLiteral(" AS TEXT) END");
}

QVector<SinEntrada> LeoSinEntrada(QSqlDatabase db, const QDate& desde, bool sinNota, int limite) {
    QVector<SinEntrada> r;
    QVariantList valores;
    // CondicionDiasDesde appends its parameters to `valores` first, because its condition (%3)
    // comes before LIMIT ? in the statement.
    const QString dias =
        CondicionDiasDesde(QStringLiteral("t.\"Código\""), QStringLiteral("modulo.TicketRomana"), QStringLiteral("Fecha"), desde, valores);
    valores << limite;
    // The note's class is spliced in as a number, so this clause adds no parameter and `valores`
    // stays in placeholder order.
    const QString sinAnotacion = sinNota ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM modulo.EscriturasEnCurso i "
                                                          "WHERE i.Clase = %1 AND i.Registro = t.\"Código\") ")
                                               .arg(int(EscrituraEnCurso::EntradaTicket))
                                         : QString();
    // The unary plus keeps the planner on the date index.
    RecorroFilas(db,
                 QStringLiteral("SELECT t.\"Código\", %2, r.\"Número\", t.PesoInicial, t.PesoFinal FROM modulo.TicketRomana t "
                                "JOIN modulo.Recepciones r ON r.\"Código\" = t.\"Recepción\" "
                                "WHERE %3 AND +t.\"Recepción\" > 0 AND t.Anulado = 0 AND r.Anulado = 0 "
                                "AND ifnull(r.FechaFinal, '') <> '' AND NOT EXISTS (SELECT 1 FROM main.Entrada e "
                                "WHERE e.RegistroAux01 = t.\"Código\" AND e.\"Observación\" = %2 "
                                "AND ifnull(e.\"CódigoSincronización\", 0) = 0) %1ORDER BY +t.\"Código\" LIMIT ?")
                     .arg(sinAnotacion, NumeroTextoSQL(QStringLiteral("t.\"Número\"")), dias),
                 valores, [&r](const FilaSQL& f) {
                     SinEntrada s;
                     s.codigo = f.value(0).toLongLong();
                     s.numero = f.value(1).toString();
                     s.recepcion = f.value(2).toLongLong();
                     // A weight stored as non-number text stays empty and does not become 0.
                     if (EsNumero(f.value(3))) s.pesoInicial = f.value(3).toDouble();
                     if (EsNumero(f.value(4))) s.pesoFinal = f.value(4).toDouble();
                     r.push_back(s);
                 });
    return r;
}

std::optional<ParaEntrada> LeoParaEntrada(QSqlDatabase db, qint64 ticket) {
    // The LEFT JOIN keeps a ticket whose reception row is missing; its FechaFinal then reads NULL.
    const auto f = Fila(db, QStringLiteral("SELECT t.PesoInicial, t.PesoFinal, r.FechaFinal FROM modulo.TicketRomana t "
                                           "LEFT JOIN modulo.Recepciones r ON r.\"Código\" = t.\"Recepción\" WHERE t.\"Código\" = ?"),
                        {ticket});
    if (!f) return std::nullopt;
    ParaEntrada p;
    p.pesoInicial = f->value(0).toDouble();
    p.pesoFinal = f->value(1).toDouble();
    // A NULL FechaFinal, including one from a missing reception, leaves salida empty.
    if (!f->value(2).isNull()) p.salida = f->value(2).toString();
    return p;
}

QVector<Clave> DeRecepcion(QSqlDatabase db, const QString& esquema, qint64 recepcion) {
    QVector<Clave> r;
    // Annulled tickets are included.
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT \"Código\", \"Número\" FROM %1.TicketRomana WHERE \"Recepción\" = ?")
                                             .arg(IdentificadorSQL(esquema)),
                                     {recepcion}))
        r.push_back({f.value(0).toLongLong(), f.value(1).toLongLong()});
    return r;
}

bool HayEntre(QSqlDatabase db, const QString& esquema, const QDate& desde, const QDate& hasta) {
    // The days in the program's own shape first, which nearly always answer;
    // the other shapes only when they do not.
    QVariantList valores;
    const QString tabla = IdentificadorSQL(esquema) + QStringLiteral(".TicketRomana");
    // CondicionDiasPropia appends its parameters to `valores`, which is then bound to the EXISTS
    // statement.
    const QString propia = CondicionDiasPropia(QStringLiteral("Fecha"), desde, hasta, valores);
    bool hay = false;
    RecorroFilas(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(tabla, propia), valores,
                 [&hay](const FilaSQL& f) { hay = f.Entero(0) != 0; });
    // The other-shapes scan runs only when the own-shape test found nothing.
    return hay || HayDiasEnOtrasFormas(db, tabla, QStringLiteral("Fecha"), desde, hasta);
}

}  // namespace TablaTicketRomana

#include "platform/sqlite/RecorridoFilas.h"

#include <QSqlQuery>

namespace TablaTicketRomana {

// ---- The dispatch weighing's re-reads and the revert of its newest number.

qint64 CuentoLineasGranelSinTicket(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    const QString e = IdentificadorSQL(esquema);
    // A line counts when no active ticket names both this order and that line, so an annulled
    // ticket or one on another order leaves it uncovered.
    return Valor(db,
                 QStringLiteral("SELECT count(*) FROM %1.PedidoClienteDetalle d WHERE d.Pedido = ? AND d.Cantidad = 0 "
                                "AND NOT EXISTS (SELECT 1 FROM %1.TicketRomana t WHERE t.Pedido = d.Pedido "
                                "AND t.PedidoDetalle = d.\"Código\" AND t.Anulado = 0)")
                     .arg(e),
                 {pedido}, 0)
        .toLongLong();
}

bool DevuelvoNumero(QSqlDatabase db, const QString& esquema, bool local, qint64 numero) {
    // Example: counter 57 and numero 57 set the counter to 56 and give true, while counter 58
    // leaves it alone and gives false.
    const Numeracion::Serie serie = Serie(esquema, local);
    const QString tabla = IdentificadorSQL(esquema) + QStringLiteral(".\"ConfiguraciónMódulo\"");
    const QString campo = IdentificadorSQL(serie.contador);
    // The first row supplies the counter; the UPDATE below has no WHERE, so every settings row
    // takes the new value.
    const auto fila = Fila(db, QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(campo, tabla));
    if (!fila) throw ErrorBD(QStringLiteral("No se encontró la configuración del módulo."));
    if (fila->value(0).toLongLong() != numero) return false;
    Ejecutar(db, QStringLiteral("UPDATE %2 SET %1 = ?").arg(campo, tabla), {numero - 1});
    return true;
}

qint64 CuentoConPedido(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    // Counts Pedido only, unlike CuentoDePedido, which also counts tickets tied through a line.
    // Annulled tickets are included.
    return Valor(db, QStringLiteral("SELECT count(*) FROM %1 WHERE Pedido = ?").arg(Tabla(esquema)), {pedido}, 0).toLongLong();
}

QVector<TicketDePedido> LeoTicketsDePedido(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    QVector<TicketDePedido> r;
    RecorroFilas(db,
                 QStringLiteral("SELECT Código, Número, PesoInicial, PesoFinal, PedidoDetalle, Usuario FROM %1 WHERE Pedido = ? "
                                "ORDER BY Código")
                     .arg(Tabla(esquema)),
                 {pedido}, [&](const FilaSQL& t) {
                     r.push_back({t.value(0).toLongLong(), t.value(1).toLongLong(), t.value(2).toDouble(), t.value(3).toDouble(),
                                  t.value(2), t.value(3), t.value(4).toLongLong(), ValorGuardado::Clave(t.value(5))});
                 });
    return r;
}

}  // namespace TablaTicketRomana

// ---- The scale monitor's list and a ticket's card.

namespace TablaTicketRomana {

void RecorroMonitor(QSqlDatabase db, const QDate& desde, const QDate& hasta, bool soloGeneral,
                    const std::function<void(const DelMonitor&)>& porTicket) {
    // Each date is found by its day in any shape it is stored in: the
    // tickets through the date index, each shape a range. An order, an
    // invoice or a reception is joined by its key and shown when its own
    // date holds one of the days: the program's own shape is a column of
    // the statement, and a date that may be in another shape (rarely one)
    // is tested by the whole condition on its row apart, while the
    // statement is under way (the same read). The statement stays the size
    // of its joins, where three conditions of every shape in it cost more
    // to prepare than the list costs to read.
    QVariantList valores;
    // Turns each own-shape date test into a named boolean result column, which sits right after
    // its date column.
    const QString propio = QStringLiteral("(%1) AS %2");
    const QString pedidos = propio.arg(CondicionDiasPropia(QStringLiteral("pe.Fecha"), desde, hasta, valores), QStringLiteral("hv_pe"));
    // kDiaSinFin leaves the invoice range open, so any invoice from `desde` on qualifies.
    const QString ventas = propio.arg(CondicionDiasPropia(QStringLiteral("v.Fecha"), desde, kDiaSinFin, valores), QStringLiteral("hv_v"));
    const QString recepciones =
        propio.arg(CondicionDiasPropia(QStringLiteral("re.Fecha"), desde, hasta, valores), QStringLiteral("hv_re"));
    // Binds the order join's `? = 0`. Parameters are appended in statement order: the three
    // SELECT-list conditions, this flag, the ticket condition in WHERE, then the second flag. With
    // 1, orders with Local set are not joined.
    valores << (soloGeneral ? 1 : 0);
    const QString tickets =
        CondicionDias(QStringLiteral("t.\"Código\""), QStringLiteral("modulo.TicketRomana"), QStringLiteral("Fecha"), desde, hasta, valores);
    // Binds the WHERE's `? = 0`; with 1, local tickets are dropped.
    valores << (soloGeneral ? 1 : 0);
    // Lists only weighed tickets (PesoFinal <> 0), highest code first. Each LEFT JOIN tests its
    // key > 0 before matching, so a 0 key joins nothing and leaves that side NULL.
    const QString sql = QStringLiteral(
        "SELECT t.\"Código\", t.Fecha, t.\"Número\", t.PesoInicial, t.PesoFinal, t.Local, t.Anulado, "
        "p.\"Código\", p.Nombre, c.\"Código\", c.Nombre, ch.\"Código\", ch.Nombre, "
        "ve.\"Código\", ve.Marca, ve.Modelo, ve.Color, ve.Capacidad, pr.\"Código\", pr.Nombre, "
        "pe.\"Código\", pe.\"Número\", pe.Venta, pe.VentaSecundaria, pe.GuiaTraslado, pe.Diferencia, "
        "v.\"Código\", v.Factura, v.Control, v.ModeloFactura, "
        "re.\"Código\", re.\"Número\", re.GuiaTraslado, "
        "pe.Fecha, %1, v.Fecha, %2, re.Fecha, %3 "
        "FROM modulo.TicketRomana t "
        "LEFT JOIN main.Proveedores p ON t.Proveedor > 0 AND p.\"Código\" = t.Proveedor "
        "LEFT JOIN main.Clientes c ON t.Cliente > 0 AND c.\"Código\" = t.Cliente "
        "LEFT JOIN modulo.Choferes ch ON t.Chofer > 0 AND ch.\"Código\" = t.Chofer "
        "LEFT JOIN modulo.\"Vehículos\" ve ON t.Vehiculo > 0 AND ve.\"Código\" = t.Vehiculo "
        "LEFT JOIN main.Productos pr ON t.Producto > 0 AND pr.\"Código\" = t.Producto "
        "LEFT JOIN modulo.PedidoCliente pe ON t.Pedido > 0 AND pe.\"Código\" = t.Pedido AND (? = 0 OR pe.Local = 0) "
        "LEFT JOIN main.Ventas v ON pe.Venta > 0 AND v.\"Código\" = pe.Venta "
        "LEFT JOIN modulo.Recepciones re ON t.\"Recepción\" > 0 AND re.\"Código\" = t.\"Recepción\" "
        "WHERE %4 AND (? = 0 OR t.Local = 0) AND t.PesoFinal <> 0 ORDER BY t.\"Código\" DESC")
                            .arg(pedidos, ventas, recepciones, tickets);
    // Result column indexes in SELECT order. Each name sits at its code + 1 and each own-shape
    // test at its date + 1; nombrado and fechado read them that way.
    enum { kCodigo, kFecha, kNumero, kInicial, kFinal, kLocal, kAnulado, kpCodigo, kpNombre, kcCodigo, kcNombre, kchCodigo,
           kchNombre, kveCodigo, kveMarca, kveModelo, kveColor, kveCapacidad, kprCodigo, kprNombre, kpeCodigo, kpeNumero,
           kpeVenta, kpeSecundaria, kpeGuia, kpeDiferencia, kvCodigo, kvFactura, kvControl, kvModelo, kreCodigo, kreNumero,
           kreGuia, kpeFecha, kpeCondicion, kvFecha, kvCondicion, kreFecha, kreCondicion };
    // Whether the joined row of `tabla` (its code in `columnaCodigo`, its
    // date in `columnaFecha`, the test of the program's own shape next to
    // it) is dated on the days from `de` to `a`.
    auto fechado = [&db](const FilaSQL& q, int columnaCodigo, int columnaFecha, const QString& tabla, const QDate& de, const QDate& a) {
        // The own-shape column already said yes.
        if (q.Entero(columnaFecha + 1) != 0) return true;
        // A value that cannot be another shape ends the test without a second statement.
        if (!PuedeSerOtraForma(q, columnaFecha, de, a)) return false;
        QVariantList v;
        // Builds a condition for one row and appends the row's code after its parameters, matching
        // the placeholder order. It runs on the same connection while the outer statement is still
        // stepping.
        const QString condicion = CondicionDiaFila(QStringLiteral("Fecha"), de, a, v);
        v << q.Entero(columnaCodigo);
        bool si = false;
        RecorroFilas(db, QStringLiteral("SELECT %1 FROM %2 WHERE \"Código\" = ?").arg(condicion, tabla), v,
                     [&si](const FilaSQL& f) { si = f.Entero(0) != 0; });
        return si;
    };
    // Names repeat down the list and do not change within one statement:
    // each is read once by its code and shared by the rows that show it; the
    // rows come by day, so a day is read once per run of its rows.
    TextosRepetidos<qint64> proveedores, clientes, choferes, productos;
    // Vehicles carry four texts, so they are cached whole by code; the first row of a code inserts
    // it and later rows copy it.
    QHash<qint64, DelMonitor::Vehiculo> vehiculos;
    QString diaTexto;
    QDate dia;
    RecorroFilas(db, sql, valores, [&](const FilaSQL& q) {
        // A NULL code gives nothing. The name sits in the next column and is handed to the cache
        // as a reader, so it is read through that reader.
        auto nombrado = [&q](int columna, TextosRepetidos<qint64>& nombres) -> std::optional<DelMonitor::Nombrado> {
            if (q.isNull(columna)) return std::nullopt;
            const qint64 codigo = q.Entero(columna);
            return DelMonitor::Nombrado{codigo, nombres.De(codigo, [&] { return q.Texto(columna + 1); })};
        };
        auto texto = [&q](int columna) { return q.isNull(columna) ? std::nullopt : std::optional<QString>(q.Texto(columna)); };
        DelMonitor t;
        t.codigo = q.Entero(kCodigo);
        const QString fecha = q.Texto(kFecha);
        // Equal date texts on consecutive rows are parsed once; a new text parses again.
        if (fecha != diaTexto) {
            diaTexto = fecha;
            dia = DiaGuardado(fecha);
        }
        t.fecha = dia;
        t.numero = q.Entero(kNumero);
        t.inicial = q.Real(kInicial);
        t.final = q.Real(kFinal);
        t.local = q.Entero(kLocal) != 0;
        t.anulado = q.Entero(kAnulado) != 0;
        t.proveedor = nombrado(kpCodigo, proveedores);
        t.cliente = nombrado(kcCodigo, clientes);
        t.chofer = nombrado(kchCodigo, choferes);
        t.producto = nombrado(kprCodigo, productos);
        if (!q.isNull(kveCodigo)) {
            const qint64 codigo = q.Entero(kveCodigo);
            auto it = vehiculos.constFind(codigo);
            if (it == vehiculos.constEnd())
                it = vehiculos.insert(codigo, {codigo, q.Texto(kveMarca), q.Texto(kveModelo),
                                               q.Texto(kveColor), q.Texto(kveCapacidad)});
            t.vehiculo = *it;
        }
        // The order's code is NULL when the order is missing, has a 0 key, or is a local order
        // excluded by soloGeneral. Even when joined, the order is shown only if it is dated inside
        // the period.
        if (!q.isNull(kpeCodigo) && fechado(q, kpeCodigo, kpeFecha, QStringLiteral("modulo.PedidoCliente"), desde, hasta)) {
            t.pedido = DelMonitor::Pedido{q.Entero(kpeCodigo), q.Entero(kpeNumero), q.Entero(kpeVenta),
                                          texto(kpeSecundaria), texto(kpeGuia), q.Real(kpeDiferencia)};
            // The invoice joins through pe.Venta, so it is considered only under a shown order and
            // only when dated from `desde` on.
            if (!q.isNull(kvCodigo) && fechado(q, kvCodigo, kvFecha, QStringLiteral("main.Ventas"), desde, kDiaSinFin))
                t.factura = DelMonitor::Factura{q.Entero(kvFactura), q.Entero(kvControl), q.Texto(kvModelo)};
        }
        if (!q.isNull(kreCodigo) && fechado(q, kreCodigo, kreFecha, QStringLiteral("modulo.Recepciones"), desde, hasta))
            t.recepcion = DelMonitor::Recepcion{q.Entero(kreCodigo), q.Entero(kreNumero), texto(kreGuia)};
        // Called once per row, while the statement is still stepping.
        porTicket(t);
    });
}

std::optional<Horas> LeoHoras(QSqlDatabase db, qint64 codigo) {
    // The table name is unqualified, so SQLite resolves it on the connection's own file.
    const auto f = Fila(db, QStringLiteral("SELECT HoraEntrada, HoraSalida FROM TicketRomana WHERE Código = ?"), {codigo});
    if (!f) return std::nullopt;
    // A NULL moment gives a null QString through toString.
    return Horas{f->value(0).toString(), f->value(1).toString()};
}

}  // namespace TablaTicketRomana

// ---- The document stagings' reads.
#include "tables/TablaUsosMultiples.h"

namespace TablaTicketRomana {

std::optional<Documento> LeoDocumento(QSqlDatabase db, qint64 codigo) {
    // Annulled tickets match no row and give nothing. The global Fila is named explicitly.
    const auto t = ::Fila(db, QStringLiteral(
        "SELECT Fecha, Número, Local, Cliente, Proveedor, Recepción, Chofer, Vehiculo, Producto, Usuario, PesoInicial, PesoFinal, "
        "HoraEntrada, HoraSalida FROM TicketRomana WHERE Código = ? AND Anulado = 0"), {codigo});
    if (!t) return std::nullopt;
    Documento d;
    // The date stays the raw stored value.
    d.fecha = t->value(0);
    d.numero = t->value(1).toLongLong();
    d.local = t->value(2).toLongLong() != 0;
    d.cliente = t->value(3).toLongLong();
    d.proveedor = t->value(4).toLongLong();
    d.recepcion = t->value(5).toLongLong();
    // Keys go through ValorGuardado::Clave, weights through Numero and moments through Hora, each
    // of which returns its empty form for a value it cannot read.
    d.chofer = ValorGuardado::Clave(t->value(6));
    d.vehiculo = ValorGuardado::Clave(t->value(7));
    d.producto = ValorGuardado::Clave(t->value(8));
    d.usuario = ValorGuardado::Clave(t->value(9));
    d.kilosIniciales = ValorGuardado::Numero(t->value(10));
    d.kilosFinales = ValorGuardado::Numero(t->value(11));
    d.entrada = ValorGuardado::Hora(t->value(12));
    d.salida = ValorGuardado::Hora(t->value(13));
    return d;
}

}  // namespace TablaTicketRomana
