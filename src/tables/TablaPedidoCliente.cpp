/*
 * Reads and writes customer orders (`PedidoCliente`) and their lines in the schema the caller
 * names, on the caller's connection. Single-order reads build a `Fila`, `Marcas`, `Apertura`,
 * `ParaElegir`, `NotaDiferencia` or `Documento`. The list readers stream one struct per order to a
 * callback. Writes that act on an order a window showed (`Autorizo`, `GuardoEdicion`) first
 * re-read the order and compare it, by column lists built here, with the row the window read, and
 * only then build an UPDATE. The narrower writes (weighing, invoicing, annulment, copy) write by
 * code without that compare, so the caller orders the reads and writes inside its transaction.
 */
#include "tables/TablaPedidoCliente.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"
#include "tables/DiasGuardados.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/serie/Reloj.h"
#include "tables/ComparacionLineas.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoClienteDetalle.h"

#include <QSqlRecord>

using ValorGuardado::Si;

namespace TablaPedidoCliente {

namespace {

// The table in the schema the caller named (a program constant).
QString Tabla(const QString& esquema) { return IdentificadorSQL(esquema) + QStringLiteral(".PedidoCliente"); }


// A stored weight (kilograms, REAL) in whole grams, halves to even.
qint64 Gramos(const QVariant& v) {
    // AUnidades turns kilograms into thousandths, rounding halves to even (2.5 kg gives 2500).
    // When it fails, the weight counts as 0 grams.
    qint64 g = 0;
    return AUnidades(v.toDouble(), 3, &g, Mitad::APar) ? g : 0;
}
// The inverse of Gramos for writing: 2500 grams are stored as 2.5.
QVariant Kilos(qint64 gramos) { return static_cast<double>(gramos) / 1000.0; }
// An invalid day is written as NULL rather than as text.
QVariant Dia(const QDate& d) { return d.isValid() ? QVariant(TextoDia(d)) : QVariant(); }

// Shown day text for refusals, shared by every date column here.
QString TextoFecha(const QDate& d) { return Comparacion::TextoDiaRechazo(d); }

using Comparacion::De;
using Col = Comparacion::Columna<Fila>;

// Runs "UPDATE ... SET ..." (sql, valores) on the order `código`, with
// `campo` (a program constant) set to `texto` when there is one (an empty
// text stores NULL).
void Actualizo(QSqlDatabase db, QString sql, QVariantList valores, const QString& campo, const std::optional<QString>& texto,
               qint64 codigo) {
    // std::nullopt leaves the column out of the statement, so its stored value stays. An empty
    // text writes NULL, and any other text is written as given.
    if (texto) {
        sql += QStringLiteral(", %1 = ?").arg(IdentificadorSQL(campo));
        valores << (texto->isEmpty() ? QVariant() : QVariant(*texto));
    }
    // The key is bound last, after every SET value the caller placed, so `valores` must already
    // match the SET placeholders in order.
    sql += QStringLiteral(" WHERE Código = ?");
    valores << codigo;
    Ejecutar(db, sql, valores);
}

// The columns every compare names: the order's identity and state, the
// client by its name as stored now on `db`.
QVector<Col> Cabecera(QSqlDatabase db) {
    // Every compare starts with these six columns. The client is compared through
    // TablaMaestros::ColumnaApuntada on this connection.
    return {De(QStringLiteral("su número"), &Fila::numero), De(QStringLiteral("su serie"), &Fila::local),
            TablaMaestros::ColumnaApuntada(db, QStringLiteral("su cliente"), MaestroApuntado::Cliente, &Fila::cliente),
            De(QStringLiteral("su fecha"), &Fila::fecha, TextoFecha), De(QStringLiteral("su anulación"), &Fila::anulado),
            De(QStringLiteral("su facturación"), &Fila::facturado)};
}

}  // namespace

// Only the annulment flag decides equality; the shown text comes from the caller's function.
Comparacion::Columna<Marcas> ColumnaEstado(std::function<QString(const Marcas&)> estado) {
    return {QStringLiteral("su estado"), [](const Marcas& a, const Marcas& b) { return a.anulado == b.anulado; }, std::move(estado)};
}

// The final return covers a value outside the six named cases, which gives an empty text.
QString TextoEstado(Estado e) {
    switch (e) {
    case Estado::Activo: return QStringLiteral("Activo");
    case Estado::Vencido: return QStringLiteral("Vencido");
    case Estado::Despachado: return QStringLiteral("Despachado");
    case Estado::Facturado: return QStringLiteral("Facturado");
    case Estado::NotaEntrega: return QStringLiteral("Nota Entrega");
    case Estado::Anulado: return QStringLiteral("Anulado");
    }
    return {};
}

// The order gives precedence: annulled beats invoiced, invoiced beats weighed, and weighed beats
// expired. An invoiced order of the local series is a delivery note: anulado=false,
// facturado=true, local=true gives NotaEntrega.
Estado EstadoDe(bool anulado, bool facturado, bool local, bool pesado, bool vencido) {
    if (anulado) return Estado::Anulado;
    if (facturado) return local ? Estado::NotaEntrega : Estado::Facturado;
    if (pesado) return Estado::Despachado;
    if (vencido) return Estado::Vencido;
    return Estado::Activo;
}

// The number is shown through NumeroDocumento with the series flag.
Comparacion::Registro RegistroPedido(qint64 numero, bool local) {
    return {QStringLiteral("El pedido ") + NumeroDocumento(numero, local), false};
}
Comparacion::Registro Fila::Registro() const { return RegistroPedido(numero, local); }

namespace {

// The row of a stored record (SELECT * of the table).
Fila DeRegistro(const QSqlRecord& r) {
    // Columns are read by name, so the mapping does not depend on the table's column order.
    auto v = [&](const char* campo) { return r.value(QString::fromUtf8(campo)); };
    Fila f;
    f.codigo = v("Código").toLongLong();
    f.numero = v("Número").toLongLong();
    f.local = Si(v("Local"));
    f.cliente = v("Cliente").toLongLong();
    f.fecha = DiaGuardado(v("Fecha"));
    f.observacion = v("Observación").toString();
    f.vendedor = v("Vendedor").toLongLong();
    f.cantidadItems = v("CantidadItems").toLongLong();
    f.tieneGranel = Si(v("TieneGranel"));
    f.tieneSacos = Si(v("TieneSacos"));
    f.anulado = Si(v("Anulado"));
    f.autorizado = Si(v("Autorizado"));
    f.usuarioAutorizacion = v("UsuarioAutorización").toLongLong();
    f.fechaCargar = DiaGuardado(v("FechaCargar"));
    f.chofer = v("Chofer").toLongLong();
    f.vehiculo = v("Vehiculo").toLongLong();
    // Keeps the stored value itself (NULL stays NULL) so the "exactly as stored" compares see a
    // fraction or text that the toLongLong reads above would lose.
    const auto guardado = [&](const char* campo) {
        const QVariant x = v(campo);
        return x.isNull() ? QVariant() : x;
    };
    f.choferGuardado = guardado("Chofer");
    f.vehiculoGuardado = guardado("Vehiculo");
    f.clienteGuardado = guardado("Cliente");
    f.fechaCargarGuardada = guardado("FechaCargar");
    // The weight is kept twice: as whole grams for arithmetic, and as the raw stored value for the
    // exact compare of ColumnasAutorizacion.
    f.gramosIniciales = Gramos(v("PesoInicial"));
    f.pesoInicial = v("PesoInicial");
    f.gramosFinales = Gramos(v("PesoFinal"));
    f.guia = v("GuiaTraslado").toString();
    f.contadorItemPesado = v("ContadorItemPesado").toLongLong();
    f.numeroControlPesado = v("NúmeroControlPesado").toLongLong();
    f.pesadoGranel = Si(v("PesadoGranel"));
    f.pesadoSacos = Si(v("PesadoSacos"));
    f.pesado = Si(v("Pesado"));
    f.noImprimir = Si(v("NoImprimir"));
    f.gramosDiferencia = Gramos(v("Diferencia"));
    f.facturado = Si(v("Facturado"));
    f.venta = v("Venta").toLongLong();
    return f;
}

}  // namespace

std::optional<Fila> Leo(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    // The table name is built by Tabla, which quotes the schema; std::nullopt when no row has the
    // code.
    const auto r = ::Fila(db, QStringLiteral("SELECT * FROM %1 WHERE Código = ?").arg(Tabla(esquema)), {codigo});
    if (!r) return std::nullopt;
    return DeRegistro(*r);
}

QVector<Comparacion::Columna<Fila>> ColumnasAutorizacion(QSqlDatabase db) {
    // The several "su pesaje" columns (the three weighed flags and the weighed-item counter) share
    // one label, so a refusal names the weighing whichever of them changed.
    QVector<Col> r = Cabecera(db);
    r << De(QStringLiteral("su autorización"), &Fila::autorizado)
      // Driver, vehicle, initial weight and load date compared exactly as stored.
      << TablaMaestros::ColumnaApuntadaGuardada<Fila>(db, QStringLiteral("su chofer"), MaestroApuntado::Chofer,
                                                      [](const Fila& f) { return f.choferGuardado; })
      << TablaMaestros::ColumnaApuntadaGuardada<Fila>(db, QStringLiteral("su vehículo"), MaestroApuntado::Vehiculo,
                                                      [](const Fila& f) { return f.vehiculoGuardado; })
      << Col{QStringLiteral("su peso inicial"), [](const Fila& a, const Fila& b) { return ValorGuardado::Igual(a.pesoInicial, b.pesoInicial); },
             [](const Fila& f) { return Comparacion::TextoPesoGuardado(f.pesoInicial); }}
      << Col{QStringLiteral("su fecha de carga"),
             [](const Fila& a, const Fila& b) { return ValorGuardado::Igual(a.fechaCargarGuardada, b.fechaCargarGuardada); },
             [](const Fila& f) { return f.fechaCargar.isValid() ? TextoFecha(f.fechaCargar) : f.fechaCargarGuardada.toString(); }}
      << De(QStringLiteral("su guía"), &Fila::guia) << De(QStringLiteral("su pesaje"), &Fila::pesado)
      << De(QStringLiteral("su pesaje"), &Fila::pesadoGranel) << De(QStringLiteral("su pesaje"), &Fila::pesadoSacos)
      << De(QStringLiteral("su pesaje"), &Fila::contadorItemPesado);
    // Driver, vehicle, initial weight and load date compare the raw stored values. A stored 3.0
    // against a stored 3 is judged by ValorGuardado::Igual, not by their integer reads.
    return r;
}

// Editing compares the common header plus the observation; the lines are compared separately by
// GuardoEdicion.
QVector<Comparacion::Columna<Fila>> ColumnasEdicion(QSqlDatabase db) {
    QVector<Col> r = Cabecera(db);
    r << De(QStringLiteral("su observación"), &Fila::observacion);
    return r;
}

// This list does not start from Cabecera; the final weight is compared in whole grams.
QVector<Comparacion::Columna<Fila>> ColumnasPesaje(QSqlDatabase db) {
    return {TablaMaestros::ColumnaApuntada(db, QStringLiteral("su cliente"), MaestroApuntado::Cliente, &Fila::cliente),
            TablaMaestros::ColumnaApuntada(db, QStringLiteral("su chofer"), MaestroApuntado::Chofer, &Fila::chofer),
            TablaMaestros::ColumnaApuntada(db, QStringLiteral("su vehículo"), MaestroApuntado::Vehiculo, &Fila::vehiculo),
            De(QStringLiteral("el peso del vehículo"), &Fila::gramosFinales),
            De(QStringLiteral("su guía de traslado"), &Fila::guia)};
}

// The re-read runs inside the lambda that Releo calls. Autorizo uses the row returned here as the
// stored state for its own tests.
Fila Compruebo(QSqlDatabase db, const QString& esquema, const Fila& leida, const QVector<Comparacion::Columna<Fila>>& columnas) {
    return Comparacion::Releo(leida, columnas, [&] { return Leo(db, esquema, leida.codigo); });
}

qint64 Inserto(QSqlDatabase db, const QString& esquema, const Nuevo& n) {
    // Seventeen columns: six bound values, seven fixed zeros (TotalBs to Diferencia), then four
    // more bound values. The `valores` list must follow the same order.
    QString campos = QStringLiteral(
        "Cliente, Fecha, ElaboradoEl, Número, Local, Usuario, TotalBs, TotalDollar, TicketRomana, Venta, "
        "Facturado, NoImprimir, Diferencia, TieneGranel, TieneSacos, Vendedor, CantidadItems");
    QString marcas = QStringLiteral("?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?");
    QVariantList valores{n.cliente, TextoDia(n.fecha), TextoMomento(n.elaborado), n.numero, n.local ? 1 : 0, n.usuario,
                         n.tieneGranel ? 1 : 0, n.tieneSacos ? 1 : 0, n.vendedor, n.cantidadItems};
    // An empty observation leaves the column out, so the table's default stands rather than an
    // empty text.
    if (!n.observacion.isEmpty()) {
        campos += QStringLiteral(", Observación");
        marcas += QStringLiteral(", ?");
        valores << n.observacion;
    }
    return Insertar(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla(esquema), campos, marcas), valores);
}

void Autorizo(QSqlDatabase db, const QString& esquema, const Fila& leida, const Autorizacion& a) {
    // Compares before anything is built. `actual` is the fresh row, whose load date decides below
    // whether FechaCargar is rewritten.
    const Fila actual = Compruebo(db, esquema, leida, ColumnasAutorizacion(db));
    const QString momento = TextoMomento(a.momento);
    QString sql = QStringLiteral(
                      "UPDATE %1 SET Autorizado = 1, \"UsuarioAutorización\" = ?, "
                      "\"FechaAutorización\" = ?, \"HoraAutorización\" = ?, HoraInicial = ?, HoraFinal = ?")
                      .arg(Tabla(esquema));
    // The same instant fills HoraAutorización, HoraInicial and HoraFinal, and its day fills
    // FechaAutorización.
    QVariantList valores = {a.usuario, TextoDia(a.momento.date()), momento, momento, momento};
    // A driver or vehicle the clerk left stays as stored (a fraction, a text, a code whose row is gone).
    if (!a.choferGuardado) {
        sql += QStringLiteral(", Chofer = ?");
        valores << a.chofer;
    }
    if (!a.vehiculoGuardado) {
        sql += QStringLiteral(", Vehiculo = ?");
        valores << a.vehiculo;
    }
    // The same loading day leaves the stored date as it is (its shape, a time it holds).
    if (!a.fechaGuardada && (!a.fechaCarga.isValid() || a.fechaCarga != actual.fechaCargar)) {
        sql += QStringLiteral(", FechaCargar = ?");
        valores << Dia(a.fechaCarga);
    }
    // A new initial weight sets both weights to it: 2500 g stores 2.5 in PesoInicial and in
    // PesoFinal. Without one, PesoFinal is copied from the stored PesoInicial within the same
    // UPDATE.
    if (a.gramosIniciales) {
        sql += QStringLiteral(", PesoInicial = ?, PesoFinal = ?");
        valores << Kilos(*a.gramosIniciales) << Kilos(*a.gramosIniciales);
    } else {
        sql += QStringLiteral(", PesoFinal = PesoInicial");
    }
    // Actualizo adds the waybill only when the authorization carries one, then the WHERE on the
    // code.
    Actualizo(db, sql, valores, QStringLiteral("GuiaTraslado"), a.guia, leida.codigo);
}

void GuardoEdicion(QSqlDatabase db, const QString& esquema, const Fila& leida,
                   const QVector<TablaPedidoClienteDetalle::Linea>& leidas, const Edicion& e) {
    // Reads the stored header itself rather than through Compruebo, because header and lines are
    // compared together by ComprueboConLineas with the stored lines read now.
    const auto guardada = Leo(db, esquema, leida.codigo);
    if (!guardada) Comparacion::RefusoEliminado(leida.Registro());
    const Fila& actual = *guardada;
    Comparacion::ComprueboConLineas(leida.Registro(), ColumnasEdicion(db), leida, actual, TablaPedidoClienteDetalle::ColumnasLinea(db),
                                    TablaPedidoClienteDetalle::kCuentaLineas, leidas,
                                    TablaPedidoClienteDetalle::LeoLineas(db, esquema, leida.codigo));
    // The same day leaves the stored date as it is (a time it holds, its
    // shape); the former date is the stored one, as stored.
    const bool mismoDia = e.fecha.isValid() && e.fecha == actual.fecha;
    // Both texts copy the stored Fecha into FechaAnterior inside SQL, so the former date keeps its
    // stored shape. The second text also sets Fecha, and its placeholder sits third.
    QString sql = mismoDia ? QStringLiteral("UPDATE %1 SET ClienteAnterior = ?, Cliente = ?, FechaAnterior = Fecha, TieneGranel = ?, "
                                            "TieneSacos = ?, ModificadoEl = ?, UsuarioModificado = ?")
                                 .arg(Tabla(esquema))
                           : QStringLiteral("UPDATE %1 SET ClienteAnterior = ?, Cliente = ?, FechaAnterior = Fecha, Fecha = ?, TieneGranel = ?, "
                                            "TieneSacos = ?, ModificadoEl = ?, UsuarioModificado = ?")
                                 .arg(Tabla(esquema));
    // ClienteAnterior takes the client read now from the table, not the one the window read.
    QVariantList valores = {actual.cliente, e.cliente};
    if (!mismoDia) valores << Dia(e.fecha);
    valores << (e.tieneGranel ? 1 : 0) << (e.tieneSacos ? 1 : 0) << TextoMomento(e.momento) << e.usuario;
    Actualizo(db, sql, valores, QStringLiteral("Observación"), e.observacion, leida.codigo);
}

// Diferencia is read as a double (NULL gives 0.0). LiberoDiferenciaMostrada compares that value
// exactly with the one the caller shows.
std::optional<Marcas> LeoMarcas(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto f = ::Fila(db, QStringLiteral("SELECT Número, Local, Fecha, Facturado, Pesado, Anulado, NoImprimir, Diferencia "
                                           "FROM %1 WHERE Código = ?")
                                .arg(Tabla(esquema)),
                        {codigo});
    if (!f) return std::nullopt;
    Marcas m;
    m.numero = f->value(0).toLongLong();
    m.local = Si(f->value(1));
    m.fecha = DiaGuardado(f->value(2));
    m.facturado = Si(f->value(3));
    m.pesado = Si(f->value(4));
    m.anulado = Si(f->value(5));
    m.noImprimir = Si(f->value(6));
    m.diferencia = f->value(7).toDouble();
    return m;
}

int AnotoPesoCamion(QSqlDatabase db, const QString& esquema, qint64 pedido, double kilos, const QDateTime& momento,
                    qint64 contador, const std::optional<Diferencia>& diferencia) {
    // Weight, time and counter are always written; the print flag and difference only when a
    // Diferencia is given. Returns Ejecutar's result.
    QString sql = QStringLiteral("UPDATE %1 SET PesoFinal = ?, HoraFinal = ?, ContadorItemPesado = ?").arg(Tabla(esquema));
    QVariantList valores = {kilos, TextoMomento(momento), contador};
    if (diferencia) {
        sql += QStringLiteral(", NoImprimir = ?, Diferencia = ?");
        valores << (diferencia->noImprimir ? 1 : 0) << diferencia->kilos;
    }
    sql += QStringLiteral(" WHERE Código = ?");
    valores << pedido;
    return Ejecutar(db, sql, valores);
}

int MarcoPesado(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 control, bool granel, bool completo,
                const std::optional<QString>& guia) {
    // `granel` chooses which half's flag is set to 1. `completo` also sets Pesado, so a half
    // weighed alone leaves the order not fully weighed.
    QString sql = QStringLiteral("UPDATE %1 SET NúmeroControlPesado = ?, %2 = 1")
                      .arg(Tabla(esquema), granel ? QStringLiteral("PesadoGranel") : QStringLiteral("PesadoSacos"));
    QVariantList valores = {control};
    if (completo) sql += QStringLiteral(", Pesado = 1");
    // A given waybill is written as it is, an empty text included; unlike Actualizo, no NULL is
    // substituted.
    if (guia) {
        sql += QStringLiteral(", GuiaTraslado = ?");
        valores << *guia;
    }
    sql += QStringLiteral(" WHERE Código = ?");
    valores << pedido;
    return Ejecutar(db, sql, valores);
}

void CuentoLineas(QSqlDatabase db, const QString& esquema, qint64 pedido) {
    // The order code is bound twice, once for the count of its lines and once for the row to
    // update. An order with no lines stores 0.
    Ejecutar(db,
             QStringLiteral("UPDATE %1 SET CantidadItems = (SELECT count(*) FROM %2.PedidoClienteDetalle WHERE Pedido = ?) "
                            "WHERE Código = ?")
                 .arg(Tabla(esquema), IdentificadorSQL(esquema)),
             {pedido, pedido});
}

Numeracion::Serie SerieControlPesado(const QString& esquema, bool local) {
    // The names are built from the schema text joined with a dot. The local series reads its own
    // configuration column and counts only rows with Local <> 0; the other series counts rows with
    // Local = 0.
    const QString e = esquema + QLatin1Char('.');
    return {e + QStringLiteral("ConfiguraciónMódulo"),
            local ? QStringLiteral("NúmeroControlPesadoLocal") : QStringLiteral("NúmeroControlPesado"),
            e + QStringLiteral("PedidoCliente"), QStringLiteral("NúmeroControlPesado"),
            local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

void MarcoFacturado(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta) {
    // Links the invoice and sets the invoiced flag in one statement.
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Venta = ?, Facturado = 1 WHERE Código = ?").arg(Tabla(esquema)), {venta, pedido});
}

// Records a second sale code without touching Facturado or Venta.
void AnotoVentaSecundaria(QSqlDatabase db, const QString& esquema, qint64 pedido, qint64 venta) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET VentaSecundaria = ? WHERE Código = ?").arg(Tabla(esquema)), {venta, pedido});
}

// Sets or clears the annulment as the caller's flag says.
void MarcoAnulado(QSqlDatabase db, const QString& esquema, qint64 pedido, bool anulado) {
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Anulado = ? WHERE Código = ?").arg(Tabla(esquema)), {anulado ? 1 : 0, pedido});
}

namespace {

// The table's columns except its key, quoted, and the same list with the
// given columns replaced by "?" (for INSERT ... SELECT).
struct Copia {
    // Destination column list, quoted, without the key.
    QString destino;
    // Source expression list, same positions as `destino`, with "?" for replaced columns.
    QString origen;
};
// For columns (Código, Número, Cliente, Local) with Número and Local replaced, `destino` lists
// Número, Cliente, Local and `origen` lists ?, Cliente, ?. Código is always skipped so the copy
// gets a new key.
Copia ColumnasCopia(QSqlDatabase db, const QString& esquema, const QString& tabla, const QStringList& reemplazadas) {
    Copia c;
    for (const QString& col : Columnas(db, tabla, esquema)) {
        if (col == QStringLiteral("Código")) continue;
        if (!c.destino.isEmpty()) {
            c.destino += QStringLiteral(", ");
            c.origen += QStringLiteral(", ");
        }
        c.destino += IdentificadorSQL(col);
        c.origen += reemplazadas.contains(col) ? QStringLiteral("?") : IdentificadorSQL(col);
    }
    return c;
}

}  // namespace

qint64 Replico(QSqlDatabase db, const QString& esquema, qint64 codigo, qint64 numero, bool local) {
    const QString e = IdentificadorSQL(esquema);
    // The header: every column of the source row but the key.
    const Copia cabecera = ColumnasCopia(db, esquema, QStringLiteral("PedidoCliente"), {QStringLiteral("Número"), QStringLiteral("Local")});
    QVariantList valores;
    // The values are pushed in the table's column order, the same walk ColumnasCopia made, so each
    // lines up with its "?" in `cabecera.origen`.
    for (const QString& col : Columnas(db, QStringLiteral("PedidoCliente"), esquema)) {
        if (col == QStringLiteral("Número")) valores << numero;
        else if (col == QLatin1String("Local")) valores << (local ? 1 : 0);
    }
    // The source key is bound last, for the WHERE of the SELECT.
    valores << codigo;
    const qint64 nuevo = Insertar(db,
                                  QStringLiteral("INSERT INTO %1.PedidoCliente (%2) SELECT %3 FROM %1.PedidoCliente "
                                                 "WHERE \"Código\" = ?")
                                      .arg(e, cabecera.destino, cabecera.origen),
                                  valores);
    // The lines, in the order of their keys.
    const Copia lineas = ColumnasCopia(db, esquema, QStringLiteral("PedidoClienteDetalle"), {QStringLiteral("Pedido")});
    Ejecutar(db,
             QStringLiteral("INSERT INTO %1.PedidoClienteDetalle (%2) SELECT %3 FROM %1.PedidoClienteDetalle "
                            "WHERE Pedido = ? ORDER BY \"Código\"")
                 .arg(e, lineas.destino, lineas.origen),
             {nuevo, codigo});
    return nuevo;
}

// Changes nothing when the order is annulled or its print hold is already off, so a repeat call
// gives the count Ejecutar returns for no matching row.
int LiberoDiferencia(QSqlDatabase db, const QString& esquema, qint64 pedido, const QString& informe, qint64 usuario) {
    return Ejecutar(db,
                    QStringLiteral("UPDATE %1 SET NoImprimir = 0, ObservaciónDiferencia = ?, UsuarioAutorizadorDiferencia = ? "
                                   "WHERE Código = ? AND NoImprimir <> 0 AND Anulado = 0")
                        .arg(Tabla(esquema)),
                    {informe, usuario, pedido});
}

int LiberoDiferenciaMostrada(QSqlDatabase db, const QString& esquema, qint64 pedido, double diferencia,
                             const QString& informe, qint64 usuario) {
    // A missing order, or a stored difference not exactly equal to the shown one, returns 0 with
    // nothing written. A difference changed since it was shown is therefore not released.
    const auto m = LeoMarcas(db, esquema, pedido);
    if (!m || m->diferencia != diferencia) return 0;
    return LiberoDiferencia(db, esquema, pedido, informe, usuario);
}

std::optional<Apertura> LeoApertura(QSqlDatabase db, qint64 pedido, bool granel) {
    // The indexes follow the SELECT's column order one by one; adding or moving a column in the
    // statement needs the same change here.
    enum { cFacturado, cAnulado, cPesado, cPesadoParte, cCliente, cNoImprimir, cPesoFinal, cContador, cHoraFinal,
           cTieneSacos, cPesadoSacos, cCantidadItems, cChofer, cNombreChofer, cVehiculo, cPlacas, cTipo, cMarca, cModelo,
           cCapacidad, cClienteHallado, cNombreRif, cNumero, cLocal, cFecha, cGuia };
    // Reads from the fixed schemas modulo and main. %1 picks the flag of the half being weighed.
    // ifnull(...,0) sends a NULL driver, vehicle or client key to code 0 in the join.
    const auto f = ::Fila(db, QStringLiteral(
        "SELECT P.Facturado, P.Anulado, P.Pesado, P.%1, P.Cliente, P.NoImprimir, P.PesoFinal, P.ContadorItemPesado, "
        "P.HoraFinal, P.TieneSacos, P.PesadoSacos, P.CantidadItems, "
        "H.\"Código\", H.Nombre, V.\"Código\", V.Placas, V.Tipo, V.Marca, V.Modelo, V.Capacidad, C.\"Código\", C.NombreRif, "
        "P.\"Número\", P.Local, P.Fecha, P.GuiaTraslado "
        "FROM modulo.PedidoCliente P "
        "LEFT JOIN modulo.Choferes H ON H.\"Código\" = ifnull(P.Chofer, 0) "
        "LEFT JOIN modulo.\"Vehículos\" V ON V.\"Código\" = ifnull(P.Vehiculo, 0) "
        "LEFT JOIN main.\"Consulta Clientes Completo\" C ON C.\"Código\" = ifnull(P.Cliente, 0) "
        "WHERE P.\"Código\" = ?").arg(granel ? QStringLiteral("PesadoGranel") : QStringLiteral("PesadoSacos")),
        {pedido});
    if (!f) return std::nullopt;
    const QSqlRecord& o = *f;
    Apertura a;
    a.facturado = Si(o.value(cFacturado));
    a.anulado = Si(o.value(cAnulado));
    a.pesado = Si(o.value(cPesado));
    a.pesadoParte = Si(o.value(cPesadoParte));
    a.cliente = o.value(cCliente).toLongLong();
    a.noImprimir = Si(o.value(cNoImprimir));
    a.pesoFinal = o.value(cPesoFinal).toDouble();
    a.contadorItemPesado = o.value(cContador).toLongLong();
    a.horaFinal = o.value(cHoraFinal).toString();
    a.tieneSacos = Si(o.value(cTieneSacos));
    a.pesadoSacos = Si(o.value(cPesadoSacos));
    a.cantidadItems = o.value(cCantidadItems).toLongLong();
    // A driver, vehicle or client counts as found when the joined row's key is not NULL, that is,
    // when the LEFT JOIN matched.
    a.choferHallado = !o.isNull(cChofer);
    a.chofer = o.value(cChofer).toString();
    a.nombreChofer = o.value(cNombreChofer).toString();
    a.vehiculoHallado = !o.isNull(cVehiculo);
    a.vehiculo = o.value(cVehiculo).toString();
    a.placas = o.value(cPlacas).toString();
    a.tipo = o.value(cTipo).toString();
    a.marca = o.value(cMarca).toString();
    a.modelo = o.value(cModelo).toString();
    // A NULL capacity leaves the field untouched rather than reading it as 0.
    if (!o.isNull(cCapacidad)) a.capacidad = o.value(cCapacidad).toDouble();
    a.clienteHallado = !o.isNull(cClienteHallado);
    a.nombreRif = o.value(cNombreRif).toString();
    a.numero = o.value(cNumero).toLongLong();
    a.local = Si(o.value(cLocal));
    a.fecha = DiaGuardado(o.value(cFecha));
    a.guia = o.value(cGuia).toString();
    return a;
}

}  // namespace TablaPedidoCliente

// ---- The order lists.
namespace TablaPedidoCliente {

namespace {
// Orders listed by code come mostly by day: a day's text is read once per
// run of its rows.
struct UltimoDia {
    // Last day text seen.
    QString texto;
    QDate dia;
    // Parses only when the text differs from the previous row's, so a run of rows of one day costs
    // one DiaGuardado.
    QDate De(const QString& t) {
        if (t != texto) {
            texto = t;
            dia = DiaGuardado(t);
        }
        return dia;
    }
};

// The orders of the days from `desde` to `hasta` by the date index, as the
// condition " AND <alias>."Código" IN (...)", its values added to `valores`.
// A listed row's day is read by DiaGuardado, which reads the same shapes.
QString CodigosDeDias(const QString& alias, const QDate& desde, const QDate& hasta, QVariantList& valores) {
    // The order table is named in the module schema; the bound values go into `valores` in
    // placeholder order.
    return QStringLiteral(" AND ") + CondicionDias(alias + QStringLiteral(".\"Código\""),
                                                   QStringLiteral("%1.PedidoCliente").arg(kEsquemaModulo), QStringLiteral("Fecha"),
                                                   desde, hasta, valores);
}

// The order picker's columns of an order (P) and its client (C), the list
// and the read of one order alike; the list's line totals follow them.
const QString kColumnasElegir = QStringLiteral(
    "P.\"Código\", P.Fecha, P.\"Número\", P.Local, P.Cliente, P.NoImprimir, P.Diferencia, "
    "P.GuiaTraslado, C.\"Código\" AS ClienteHallado, C.COD_CLI, C.NombreRif, C.RIF, C.\"Dirección\"");
// Positions of kColumnasElegir, in the same order; kColumnasElegidas is their count, and the
// list's totals start there.
enum { cElegirCodigo, cElegirFecha, cElegirNumero, cElegirLocal, cElegirCliente, cElegirNoImprimir, cElegirDiferencia,
       cElegirGuia, cElegirHallado, cElegirCodCli, cElegirNombreRif, cElegirRif, cElegirDireccion, kColumnasElegidas };
QString OrigenElegir() {
    // The client join is tried only for a positive client code, so 0 or a negative code leaves the
    // client not found.
    return QStringLiteral("FROM %1.PedidoCliente P "
                          "LEFT JOIN %2.\"Consulta Clientes Completo\" C ON P.Cliente > 0 AND C.\"Código\" = P.Cliente ")
        .arg(kEsquemaModulo, kEsquemaPrincipal);
}

// An order's picker columns of a row, its day read by `dia`.
template <typename Fila, typename Dia>
ParaElegir LeoElegida(const Fila& p, Dia&& dia) {
    // `dia` lets the list use its UltimoDia cache while the single read parses directly.
    ParaElegir e;
    e.codigo = p.value(cElegirCodigo).toLongLong();
    e.fecha = dia(p.value(cElegirFecha).toString());
    e.numero = p.value(cElegirNumero).toLongLong();
    e.local = Si(p.value(cElegirLocal));
    e.noImprimir = Si(p.value(cElegirNoImprimir));
    e.diferencia = p.value(cElegirDiferencia).toDouble();
    e.guia = p.value(cElegirGuia).toString();
    e.clienteHallado = !p.isNull(cElegirHallado);
    // Client fields are read only when the join matched; otherwise they keep their defaults.
    if (e.clienteHallado) {
        e.codCli = p.value(cElegirCodCli).toString();
        e.nombreRif = p.value(cElegirNombreRif).toString();
        e.rif = p.value(cElegirRif).toString();
        e.direccion = p.value(cElegirDireccion).toString();
    }
    return e;
}
}  // namespace

void RecorroParaElegir(QSqlDatabase db, const FiltroElegir& f, const std::function<void(ParaElegir&&)>& porPedido) {
    // Expired orders are left out by the caller's date bound: SQLite walks
    // the date index from one bound only.
    QString sql = QStringLiteral("SELECT ") + kColumnasElegir + QStringLiteral(", ") +
                  QStringLiteral(
                      // The line totals of each listed order in one pass over its lines, by
                      // the line table's order index. A NULL quantity adds 0, so the sacks
                      // total is NULL only for an order without lines (its one joined row has
                      // no line); a value the totals cannot read adds 0 and is counted. The
                      // counts are read only for an order with lines; each test is a CASE's
                      // (it stops at its first answer), the same 0 or 1 as NOT of it.
                      "Sum(CASE WHEN D.\"Código\" IS NULL THEN NULL WHEN %2 THEN ifnull(D.Cantidad, 0) ELSE 0 END) AS TotalCantidad, "
                      "Sum(CASE WHEN %3 THEN D.CantidadDecimal END) AS TotalCantDec, "
                      "Sum(CASE WHEN %2 THEN 0 ELSE 1 END) AS SacosSinSumar, Sum(CASE WHEN %3 THEN 0 ELSE 1 END) AS KilosSinSumar ")
                      .arg(TablaPedidoClienteDetalle::SacosSumables(QStringLiteral("D.Cantidad")),
                           TablaPedidoClienteDetalle::KilosSumables(QStringLiteral("D.CantidadDecimal"))) +
                  OrigenElegir() +
                  QStringLiteral("LEFT JOIN %1.PedidoClienteDetalle D ON D.Pedido = P.\"Código\" WHERE ").arg(kEsquemaModulo) +
                  f.condicion;
    // f.condicion follows the WHERE directly, and the further conditions below are each added with
    // " AND ".
    QVariantList valores;
    // Whether the period holds days in other shapes is asked first (the
    // caller reads it and the rows in one read): when it holds none the
    // orders come by a range of the date index, with no set of the period's
    // keys built.
    sql += QStringLiteral(" AND ") + CondicionDiasPreguntada(db, QStringLiteral("P.\"Código\""),
                                                             QStringLiteral("%1.PedidoCliente").arg(kEsquemaModulo),
                                                             QStringLiteral("Fecha"), QStringLiteral("P.Fecha"), f.desde, f.hasta, valores);
    // A substring match on the number's text: "12" finds 12, 312 and 1204.
    if (!f.numero.isEmpty()) {
        sql += QStringLiteral(" AND instr(CAST(P.\"Número\" AS TEXT), ?) > 0");
        valores << f.numero;
    }
    // A client code below 1 means no client filter.
    if (f.cliente >= 1) {
        sql += QStringLiteral(" AND P.Cliente = ?");
        valores << f.cliente;
    }
    // "+P.Local": the series is no index key here. The partial index on
    // (Local, Número) of active orders would otherwise be walked over every
    // active order of the series instead of the date index over the range.
    // One row per order (its code is the table's key; the client is found by
    // its key). "+P.Código": grouping and ordering by the key must not make
    // SQLite walk every order by its key instead of the period's range.
    sql += QStringLiteral(" AND +P.Local = ? GROUP BY +P.\"Código\" ORDER BY +P.\"Código\" DESC");
    // The series value is bound last, matching the placeholder before GROUP BY.
    valores << (f.local ? 1 : 0);
    // The four totals follow the picker's columns in the SELECT.
    enum { cSacos = kColumnasElegidas, cKilos, cSacosSinSumar, cKilosSinSumar };
    UltimoDia dia;
    RecorroFilas(db, sql, valores, [&](const FilaSQL& p) {
        ParaElegir e = LeoElegida(p, [&dia](const QString& t) { return dia.De(t); });
        // A NULL sacks total marks an order without lines, whose totals keep their defaults.
        if (!p.isNull(cSacos)) {
            e.sacos = p.value(cSacos).toDouble();
            e.kilos = p.value(cKilos).toDouble();
            e.sacosSinSumar = p.value(cSacosSinSumar).toLongLong();
            e.kilosSinSumar = p.value(cKilosSinSumar).toLongLong();
        }
        // The struct is moved to the callback, one per order, in descending code order.
        porPedido(std::move(e));
    });
}

// No line totals and no day cache here: the day is parsed once with DiaGuardado.
std::optional<ParaElegir> LeoParaElegir(QSqlDatabase db, qint64 codigo) {
    // The picker's columns, client join and readers, for one order.
    const auto p = ::Fila(db, QStringLiteral("SELECT ") + kColumnasElegir + QLatin1Char(' ') + OrigenElegir() +
                                  QStringLiteral("WHERE P.\"Código\" = ?"),
                          {codigo});
    if (!p) return std::nullopt;
    return LeoElegida(*p, [](const QString& t) { return DiaGuardado(t); });
}

void RecorroDeFechas(QSqlDatabase db, const FiltroFechas& f, const std::function<void(DeFechas&&)>& porPedido) {
    QString sql = QStringLiteral(
        "SELECT p.Código, p.Fecha, p.Número, p.Local, p.Cliente, p.Anulado, p.Pesado, p.Facturado, "
        "p.NoImprimir, p.Diferencia, c.Código AS ClienteHallado, c.COD_CLI, c.Nombre, c.RIF, c.Dirección "
        "FROM modulo.PedidoCliente p "
        "LEFT JOIN main.\"Consulta Clientes\" c ON p.Cliente > 0 AND c.Código = p.Cliente "
        "WHERE +p.Local = ?");
    // "+p.Local": the series is no index key here. With "Anulado = 0" the
    // partial index on (Local, Número) of active orders would otherwise be
    // walked over every active order of the series instead of the date index.
    QVariantList valores{f.local ? 1 : 0};
    // The caller's condition comes after the day condition.
    sql += CodigosDeDias(QStringLiteral("p"), f.desde, f.hasta, valores);
    sql += f.condicion;
    if (f.patronNumero) {
        // The number is zero-padded to eight digits before LIKE, so order 42 is matched as
        // "00000042". A backslash in the pattern escapes % and _.
        sql += QStringLiteral(" AND printf('%08d', p.Número) LIKE ? ESCAPE '\\'");
        valores << *f.patronNumero;
    }
    if (f.cliente >= 1) {
        sql += QStringLiteral(" AND p.Cliente = ?");
        valores << f.cliente;
    }
    sql += QStringLiteral(" ORDER BY p.Código DESC");
    UltimoDia dia;
    RecorroFilas(db, sql, valores, [&](const FilaSQL& r) {
        DeFechas p;
        p.codigo = r.value(0).toLongLong();
        // The same day cache as the picker list, since rows come by code and so mostly by day.
        p.fecha = dia.De(r.value(1).toString());
        p.numero = r.value(2).toLongLong();
        p.local = r.value(3).toInt() != 0;
        p.cliente = r.value(4).toLongLong();
        p.anulado = r.value(5).toInt() != 0;
        p.pesado = r.value(6).toInt() != 0;
        p.facturado = r.value(7).toInt() != 0;
        p.noImprimir = r.value(8).toInt() != 0;
        p.diferencia = r.value(9).toDouble();
        // The client fields come from the plain client view; when the join found nothing they read
        // as empty texts.
        p.clienteHallado = !r.isNull(10);
        p.codCli = r.value(11).toString();
        p.nombre = r.value(12).toString();
        p.rif = r.value(13).toString();
        p.direccion = r.value(14).toString();
        porPedido(std::move(p));
    });
}

}  // namespace TablaPedidoCliente

// ---- Reads of receivables and the scale monitor.

namespace TablaPedidoCliente {

qint64 CodigoDeNumero(QSqlDatabase db, qint64 numero, bool local) {
    // Among several orders with one number in one series, the highest code is taken; 0 when none
    // matches.
    return Valor(db, QStringLiteral("SELECT Código FROM PedidoCliente WHERE Número = ? AND Local = ? ORDER BY Código DESC"),
                 {numero, local ? 1 : 0}, 0)
        .toLongLong();
}

std::optional<NotaDiferencia> LeoNotaDiferencia(QSqlDatabase db, qint64 codigo) {
    const auto f = ::Fila(db, QStringLiteral("SELECT ObservaciónDiferencia, UsuarioAutorizadorDiferencia FROM PedidoCliente WHERE Código = ?"),
                          {codigo});
    if (!f) return std::nullopt;
    NotaDiferencia n;
    n.nota = f->value(0).toString();
    // A NULL authorizer leaves the field unset rather than 0.
    if (!f->isNull(1)) n.autorizador = f->value(1).toLongLong();
    return n;
}

}  // namespace TablaPedidoCliente

// ---- The document stagings' reads.
#include "tables/TablaUsosMultiples.h"

namespace TablaPedidoCliente {

std::optional<Documento> LeoDocumento(QSqlDatabase db, qint64 pedido) {
    // The query starts from the lines, so an annulled order, a missing order and an order with no
    // lines all come back empty.
    const QVector<QSqlRecord> filas = Filas(db, QStringLiteral(
        "SELECT p.Número, p.Local, p.Cliente, p.Fecha, p.Autorizado, p.FechaAutorización, p.FechaCargar, p.HoraAutorización, "
        "p.Chofer, p.Vehiculo, p.PesoInicial, p.PesoFinal, p.Diferencia, p.ObservaciónDiferencia, p.Pesado, "
        "p.NúmeroControlPesado, p.HoraInicial, p.HoraFinal, d.Código, d.Producto, d.Cantidad, d.CantidadDecimal, d.Posición "
        "FROM PedidoClienteDetalle d JOIN PedidoCliente p ON d.Pedido = p.Código "
        "WHERE p.Anulado = 0 AND p.Código = ? ORDER BY d.Código"), {pedido});
    // No rows gives std::nullopt, with the cases above alike.
    if (filas.isEmpty()) return std::nullopt;
    // Every row repeats the header columns, so the first row supplies them.
    const QSqlRecord& o = filas.first();
    Documento d;
    d.numero = o.value(0).toLongLong();
    d.local = Si(o.value(1));
    d.cliente = o.value(2).toLongLong();
    // Dates and weights keep their stored values, not parsed ones.
    d.fecha = o.value(3);
    d.autorizado = Si(o.value(4));
    d.fechaAutorizacion = o.value(5);
    d.fechaCargar = o.value(6);
    d.horaAutorizacion = ValorGuardado::Hora(o.value(7));
    d.chofer = ValorGuardado::Clave(o.value(8));
    d.vehiculo = ValorGuardado::Clave(o.value(9));
    d.pesoInicial = o.value(10);
    d.pesoFinal = o.value(11);
    d.diferencia = o.value(12);
    d.observacionDiferencia = o.value(13);
    d.pesado = Si(o.value(14));
    d.numeroControlPesado = o.value(15).toLongLong();
    d.horaInicial = ValorGuardado::Hora(o.value(16));
    d.horaFinal = ValorGuardado::Hora(o.value(17));
    // One line per joined row, in line-key order, each from columns 18 to 22.
    for (const QSqlRecord& l : filas)
        d.lineas.push_back({l.value(18).toLongLong(), ValorGuardado::Clave(l.value(19)), l.value(20), l.value(21), l.value(22)});
    return d;
}

}  // namespace TablaPedidoCliente
