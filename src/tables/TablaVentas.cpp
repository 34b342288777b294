/*
 * Reads and writes rows of the main file's `Ventas`, each row an invoice or, with `Local` set, a
 * delivery note, several rows sharing one document key `ModeloFactura`. Each function runs a
 * parameterized statement through the `Fila`, `Filas`, `Valor`, `Ejecutar`, `Insertar` and
 * `RecorroFilas` helpers on the caller's connection, and writes go either to one row by `Código`
 * or to every row of a document. Rows are turned into `FilaControl` by `DeControl` in the column
 * order of `kColumnasControl`, and each such row keeps its stored number, control and date.
 * `ComprueboLista` re-reads such a row and checks it against the copy a window showed, using the
 * column set `ColumnasLista` builds once; the row it returns is the kind of current row
 * `EscriboControl` compares its changes with. Other reads build the print window's lists, the
 * receivables ledger's documents and totals, and the orders still waiting for their invoice mark.
 */
#include "tables/TablaVentas.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"
#include "tables/ValoresGuardadosVentas.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/serie/Reloj.h"
#include "tables/DiasGuardados.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>

using ValorGuardado::Si;

namespace TablaVentas {

namespace {



}  // namespace

// One row by code, with its document key and three flags read through `Si`; nothing when no row
// has that code.
std::optional<Estado> LeoEstado(QSqlDatabase db, qint64 codigo) {
    const auto fila =
        Fila(db, QStringLiteral("SELECT ModeloFactura, Anulada, Local, PlantillaAuxiliar FROM main.Ventas WHERE Código = ?"), {codigo});
    if (!fila) return std::nullopt;
    return Estado{fila->value(0).toLongLong(), Si(fila->value(1)), Si(fila->value(2)), Si(fila->value(3))};
}

// The codes of every row of document `modelo`, ascending; empty when the document has none.
QVector<qint64> FilasDocumento(QSqlDatabase db, qint64 modelo) {
    QVector<qint64> r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Código FROM main.Ventas WHERE ModeloFactura = ? ORDER BY Código"), {modelo}))
        r << f.value(0).toLongLong();
    return r;
}

// The same value is bound twice, once as the document key and once as the code to skip, so the row
// whose `Código` is the key itself is left out. With rows 40, 41 and 43 in document 40 the result
// is 41; the result is 0 (the default passed to `Valor`) when no other row exists.
qint64 OtraFilaDocumento(QSqlDatabase db, qint64 modelo) {
    return Valor(db, QStringLiteral("SELECT Código FROM main.Ventas WHERE ModeloFactura = ? AND Código <> ? ORDER BY Código LIMIT 1"),
                 {modelo, modelo}, 0)
        .toLongLong();
}

void AsignoModelo(QSqlDatabase db, qint64 codigo, qint64 modelo) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET ModeloFactura = ? WHERE Código = ?"), {modelo, codigo});
}

// Flags every row of the document, not only the row whose code is `modelo`.
void MarcoIndicador(QSqlDatabase db, qint64 modelo) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Indicador = 1 WHERE ModeloFactura = ?"), {modelo});
}

// `Indicador <> 0` limits the write to the rows that are flagged.
void LimpioIndicador(QSqlDatabase db) { Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Indicador = 0 WHERE Indicador <> 0")); }

void LimpioIndicadorVista(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"Consulta Ventas Edición\" SET Indicador = 0 WHERE Indicador <> 0"));
}

// Clearing the flag and marking the row printed share one statement, so no flagged row ends up
// printed but still flagged.
void LimpioIndicadorMarcoImpresas(QSqlDatabase db) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Indicador = 0, Impresa = 1 WHERE Indicador <> 0"));
}

// The day is stored as text by `TextoDia`.
void MarcoCancelada(QSqlDatabase db, qint64 codigo, const QDate& dia) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Cancelada = 1, FechaCancelación = ? WHERE Código = ?"), {TextoDia(dia), codigo});
}

// The counter field is built from the two flags: local with control gives
// "NúmeroLocalFacturaControl", and neither gives "NúmeroGeneralFactura". The numbered column is
// `Control` or `Factura`, and the series' rows are picked by `Local`.
Numeracion::Serie Serie(bool local, bool control) {
    const QString contador = (local ? QStringLiteral("NúmeroLocalFactura") : QStringLiteral("NúmeroGeneralFactura")) +
                             (control ? QStringLiteral("Control") : QString());
    // Unqualified, the names find the main file's tables on either connection
    // (the module file has neither), and the missing-row message names the table alone.
    return {QStringLiteral("Configuración"), contador, QStringLiteral("Ventas"),
            control ? QStringLiteral("Control") : QStringLiteral("Factura"),
            local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

}  // namespace TablaVentas

namespace TablaVentas {

namespace {

// The columns of a FilaControl, in the order DeControl reads them.
const QString kColumnasControl = QStringLiteral("Código, ModeloFactura, Fecha, Factura, Control, Cliente, Anulada, Local");

// Reads by position, so it must stay in step with `kColumnasControl`. Each stored-value field
// always holds a value here, an invalid QVariant when the field is null, so rows read here always
// carry their stored values when `ColumnasLista` and `EscriboControl` compare them.
FilaControl DeControl(const QSqlRecord& f) {
    FilaControl r;
    r.codigo = f.value(0).toLongLong();
    r.modelo = f.value(1).toLongLong();
    r.fecha = DiaGuardado(f.value(2));
    r.factura = f.value(3).toLongLong();
    r.control = f.value(4).toLongLong();
    r.cliente = f.value(5).toLongLong();
    r.anulada = Si(f.value(6));
    r.local = Si(f.value(7));
    const auto guardado = [&f](int i) { return f.isNull(i) ? QVariant() : f.value(i); };
    r.fechaGuardada = guardado(2);
    r.facturaGuardada = guardado(3);
    r.controlGuardado = guardado(4);
    return r;
}

}  // namespace

// Nothing when no row has that code.
std::optional<FilaControl> LeoControl(QSqlDatabase db, qint64 codigo) {
    const auto f = Fila(db, QStringLiteral("SELECT %1 FROM main.Ventas WHERE Código = ?").arg(kColumnasControl), {codigo});
    if (!f) return std::nullopt;
    return DeControl(*f);
}

// Writes only what differs between `f` and `ahora`, one UPDATE per field. The date is compared as
// a day, and the control number is written across the whole document when the row has a key.
void EscriboControl(QSqlDatabase db, const FilaControl& ahora, const FilaControl& f) {
    if (f.fecha != ahora.fecha)
        Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Fecha = ? WHERE Código = ?"), {TextoDia(f.fecha), f.codigo});
    // A number is left alone when it is the one read, and, where both rows keep
    // the stored value, when that is exactly the same (a 12 typed over a stored
    // 12,5 is written; a field the caller left keeps 12,5).
    using ValorGuardado::MismoGuardado;
    if (!MismoGuardado(f.facturaGuardada, ahora.facturaGuardada, f.factura == ahora.factura))
        Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Factura = ? WHERE Código = ?"), {f.factura, f.codigo});
    // An unchanged control number ends the write here.
    if (MismoGuardado(f.controlGuardado, ahora.controlGuardado, f.control == ahora.control)) return;
    // A row without a document key changes alone, never every row that lacks one.
    if (f.modelo > 0)
        Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Control = ? WHERE ModeloFactura = ?"), {f.control, f.modelo});
    else
        Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Control = ? WHERE Código = ?"), {f.control, f.codigo});
}

}  // namespace TablaVentas

#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"

namespace TablaVentas {

namespace {

using Comparacion::De;
using ColLista = Comparacion::Columna<FilaControl>;

QString TextoFechaLista(const QDate& d) { return Comparacion::TextoDiaRechazo(d); }

}  // namespace

// Refusals name the row by its series and its number as `NumeroDocumento` formats it: a local row
// reads "La nota de entrega …" and any other "La factura …".
Comparacion::Registro RegistroDe(const FilaControl& f) {
    return {(f.local ? QStringLiteral("La nota de entrega ") : QStringLiteral("La factura ")) + NumeroDocumento(f.factura), true};
}

// Built once, on the first call, and shared by every later call. The six columns each pair a
// caption with an equality test of (row as read, row now), and some also carry a text that shows
// the value.
const QVector<Comparacion::Columna<FilaControl>>& ColumnasLista() {
    static const QVector<ColLista> c = [] {
        QVector<ColLista> r;
        // Exactly as stored where both rows keep the stored value, else as read.
        const auto exacta = [](auto leido, std::optional<QVariant> FilaControl::*m) {
            return [leido, m](const FilaControl& a, const FilaControl& b) {
                return ValorGuardado::MismoGuardado(a.*m, b.*m, a.*leido == b.*leido);
            };
        };
        r << ColLista{QStringLiteral("su número"), exacta(&FilaControl::factura, &FilaControl::facturaGuardada),
                      [](const FilaControl& f) { return NumeroDocumento(f.factura); }}
          << ColLista{QStringLiteral("su número de control"), exacta(&FilaControl::control, &FilaControl::controlGuardado),
                      [](const FilaControl& f) {
                          // The control number is shown from the stored value, as digits, when the
                          // row keeps it; otherwise the read number is shown.
                          return f.controlGuardado ? TextoDeValor(*f.controlGuardado, ClaseValor::Digitos) : QString::number(f.control);
                      }}
          << ColLista{QStringLiteral("su fecha"), exacta(&FilaControl::fecha, &FilaControl::fechaGuardada),
                      [](const FilaControl& f) { return TextoFechaLista(f.fecha); }};
        // The client only where the list read it.
        r << ColLista{QStringLiteral("su cliente"),
                      [](const FilaControl& leida, const FilaControl& ahora) { return leida.cliente < 0 || leida.cliente == ahora.cliente; },
                      {}};
        // A row read without its series shown (`serieMostrada` false) passes whatever `Local` is
        // now.
        r << ColLista{QStringLiteral("su serie"),
                      [](const FilaControl& leida, const FilaControl& ahora) { return !leida.serieMostrada || leida.local == ahora.local; },
                      {}};
        // The void flag is compared directly as read.
        r << De(QStringLiteral("su anulación"), &FilaControl::anulada);
        return r;
    }();
    return c;
}

// The re-read decides the refusal. The next line reads `*ahora`, so it relies on `RefusoEliminado`
// not returning.
FilaControl ComprueboLista(QSqlDatabase db, const FilaControl& leida) {
    const auto ahora = LeoControl(db, leida.codigo);
    if (!ahora) Comparacion::RefusoEliminado(RegistroDe(leida));
    // The refusal is named after the row as read, so it quotes the number the user saw, not the
    // current one.
    Comparacion::Compruebo(RegistroDe(leida), ColumnasLista(), leida, *ahora);
    return *ahora;
}

// Sets both numbers and the void flag, stored as 1 or 0, in one statement.
void FijoNumeros(QSqlDatabase db, qint64 codigo, qint64 factura, qint64 control, bool anulada) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Factura = ?, Control = ?, Anulada = ? WHERE Código = ?"),
             {factura, control, anulada ? 1 : 0, codigo});
}

void MarcoIndicadorFilaVista(QSqlDatabase db, qint64 codigo, bool marca) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"Consulta Ventas Edición\" SET Indicador = ? WHERE Código = ?"), {marca ? 1 : 0, codigo});
}

// Marks the whole document printed and clears its flag in one write.
void MarcoImpresoDocumento(QSqlDatabase db, qint64 modelo) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Impresa = 1, Indicador = 0 WHERE ModeloFactura = ?"), {modelo});
}

void LimpioIndicadorDocumento(QSqlDatabase db, qint64 modelo) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Indicador = 0 WHERE ModeloFactura = ? AND Indicador <> 0"), {modelo});
}

}  // namespace TablaVentas

namespace TablaVentas {

namespace {

// The fields a copy takes unchanged from its source.
const char* const kCopiadosVenta[] = {
    "Cliente", "ORD_COMP", "Alícuota", "Vendedor", "FormaPago", "Observación", "TipoMoneda", "Indicador", "FechaCancelación",
    "TotalEnLetras", "Cheque", "Descuento01", "Descuento02", "Descuento03", "Desc01", "Desc02", "Desc03", "NotaEntrega",
    "IVARetenido", "PorcRetIVA", "Comprobante", "Planilla", "Expediente", "DespachoAutorizado", "DespachoRealizado",
    "DespachoFecha", "Hora", "FechaElaboración", "FormaEnvío", "CampoTextoAdic01", "CampoTextoAdic02", "CampoTextoAdic03", "Grupo",
    "CampoTextoAdic04", "CampoTextoAdic05", "PlantillaAuxiliar", "MáquinaFiscal", "Usuario", "Cortesía", "Especial", "MontoEnDollar",
};

}  // namespace

// The rows of the document that are not voided, ascending by code, each keeping its stored values
// through `DeControl`.
QVector<FilaControl> FilasVivasDocumento(QSqlDatabase db, qint64 modelo) {
    QVector<FilaControl> r;
    for (const QSqlRecord& f :
         Filas(db, QStringLiteral("SELECT %1 FROM main.Ventas WHERE ModeloFactura = ? AND Anulada = 0 ORDER BY Código").arg(kColumnasControl),
               {modelo}))
        r.push_back(DeControl(f));
    return r;
}

// The new row is built by INSERT … SELECT from row `origen`. Its 13 fixed fields take the bound
// values: the new date, numbers and series, with zeros for every status flag and the sync code.
// Every name in `kCopiadosVenta` is copied from the origin. The 14th value binds `origen` in the
// WHERE. `ModeloFactura` is in neither list, so this statement does not set it.
qint64 InsertoCopia(QSqlDatabase db, qint64 origen, const Copia& c) {
    const QStringList fijos = {QStringLiteral("Fecha"), QStringLiteral("Factura"), QStringLiteral("Control"), QStringLiteral("Local"),
                               QStringLiteral("Cancelada"), QStringLiteral("Anulada"), QStringLiteral("PagadaEmpleado"),
                               QStringLiteral("ReciboComisión"), QStringLiteral("PagadaEmpleadoComisProd"),
                               QStringLiteral("ReciboComisiónComisProd"), QStringLiteral("CódigoSincronización"), QStringLiteral("Impresa"),
                               QStringLiteral("Imprimir")};
    const QVariantList valores = {TextoDia(c.fecha), c.factura, c.control, c.local ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, origen};
    QStringList campos = fijos, copiados;
    // Each name goes into both lists in the same order, so SELECT column i lands in insert column
    // 13 + i.
    for (const char* campo : kCopiadosVenta) {
        campos << IdentificadorSQL(QString::fromUtf8(campo));
        copiados << IdentificadorSQL(QString::fromUtf8(campo));
    }
    QStringList marcas;
    // One placeholder per fixed field; the placeholder of the WHERE is not built here.
    for (qsizetype i = 0; i < fijos.size(); ++i) marcas << QStringLiteral("?");
    return Insertar(db,
                    QStringLiteral("INSERT INTO main.Ventas (%1) SELECT %2, %3 FROM main.Ventas WHERE Código = ?")
                        .arg(campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")), copiados.join(QStringLiteral(", "))),
                    valores);
}

}  // namespace TablaVentas

// ---- A document as the receivables ledger shows it.
#include "platform/sqlite/RecorridoFilas.h"


#include <QStringList>

namespace TablaVentas {

namespace {

QString TextoFechaCobro(const QDate& d) { return Comparacion::TextoDiaRechazo(d); }

}  // namespace

// Built once. The four columns are compared as read, and the date is shown as refusals write days.
const QVector<Comparacion::Columna<FilaCobro>>& ColumnasCobro() {
    using Comparacion::De;
    static const QVector<Comparacion::Columna<FilaCobro>> c{
        De(QStringLiteral("su cliente"), &FilaCobro::cliente), De(QStringLiteral("su número"), &FilaCobro::numero),
        De(QStringLiteral("su número de control"), &FilaCobro::control),
        De(QStringLiteral("su fecha"), &FilaCobro::fecha, TextoFechaCobro)};
    return c;
}

// Any number of codes costs one statement: they are bound as one JSON list and expanded by
// `json_each`. Codes with no row are simply missing from the hash, and an empty list returns
// without a query.
QHash<qint64, FilaCobro> LeoCobro(QSqlDatabase db, const QList<qint64>& codigos) {
    QHash<qint64, FilaCobro> r;
    if (codigos.isEmpty()) return r;
    RecorroFilas(db,
                 QStringLiteral("SELECT Código, Cliente, Factura, Control, Fecha, Anulada, Cancelada FROM main.Ventas "
                                "WHERE Código IN (SELECT value FROM json_each(?))"),
                 {ValorGuardado::ListaCodigos(codigos)}, [&r](const FilaSQL& q) {
                     FilaCobro f;
                     f.codigo = q.value(0).toLongLong();
                     f.cliente = q.value(1).toLongLong();
                     f.numero = q.value(2).toString();
                     f.control = q.value(3).toString();
                     // Here the number and control are kept as text, and the date is parsed from
                     // text.
                     f.fecha = DiaDeTexto(q.value(4).toString());
                     f.anulada = Si(q.value(5));
                     f.cancelada = Si(q.value(6));
                     r.insert(f.codigo, f);
                 });
    return r;
}

// Marks the retention and stores its rate, both dates and the voucher in one statement.
void RegistroRetencionIVA(QSqlDatabase db, qint64 codigo, int porcentaje, const QDate& fechaComprobante, const QDate& fechaLibro,
                          const QString& comprobante) {
    Ejecutar(db,
             QStringLiteral("UPDATE main.Ventas SET IVARetenido = 1, PorcRetIVA = ?, FechaComprobante = ?, FechaComprobanteLibro = ?, "
                            "Comprobante = ? WHERE Código = ?"),
             {porcentaje, TextoDia(fechaComprobante), TextoDia(fechaLibro), comprobante, codigo});
}

// Nothing only when the row is missing; a row with no observation still gives its stored value.
std::optional<QVariant> LeoObservacion(QSqlDatabase db, qint64 codigo) {
    const auto f = Fila(db, QStringLiteral("SELECT \"Observación\" FROM main.Ventas WHERE Código = ?"), {codigo});
    if (!f) return std::nullopt;
    return f->value(0);
}

}  // namespace TablaVentas

// ---- Invoicing a weighed order, the invoice print window's lists and the
// check of a control number another document holds.
#include "platform/sqlite/RecorridoFilas.h"

#include <QSqlRecord>

namespace TablaVentas {

// The lowest-code non-local, non-voided row holding `control`, except row `excepto` and, when its
// document key is above 0, the other rows of that document. When `excepto` has no row, `ifnull`
// gives -1, which no key above 0 matches. Factura 1234 gives "la factura 00001234", and the result
// is an empty string when no row matches.
QString FacturaConControl(QSqlDatabase db, qint64 control, qint64 excepto) {
    return Valor(db,
                 QStringLiteral("SELECT 'la factura ' || printf('%08d', Factura) FROM Ventas WHERE Control = ? AND Local = 0 AND Anulada = 0 "
                                "AND Código <> ? AND NOT (ModeloFactura > 0 AND ModeloFactura = "
                                "ifnull((SELECT ModeloFactura FROM Ventas WHERE Código = ?), -1)) ORDER BY Código LIMIT 1"),
                 {control, excepto, excepto}, QString())
        .toString();
}

// Matched on the sync code and on `CampoTextoAdic01`, which `InsertoFilaPedido` fills with the
// order number; the lowest-code non-voided row wins.
std::optional<DocumentoPedido> DocumentoDePedido(QSqlDatabase db, qint64 pedido, const QString& numeroPedido) {
    const auto v = Fila(db, QStringLiteral("SELECT Factura, Local FROM main.Ventas WHERE CódigoSincronización = ? AND "
                                           "CampoTextoAdic01 = ? AND Anulada = 0 ORDER BY Código LIMIT 1"),
                        {pedido, numeroPedido});
    if (!v) return std::nullopt;
    return DocumentoPedido{v->value(0).toLongLong(), v->value(1).toLongLong() != 0};
}

// The 14 bound values fill the columns in order: the order's date goes to `ORD_COMP`, its number
// to `CampoTextoAdic01` and its code to `CódigoSincronización`. Every other field gets the
// constant written in VALUES.
qint64 InsertoFilaPedido(QSqlDatabase db, const FilaPedido& f) {
    return Insertar(db, QStringLiteral(
        "INSERT INTO main.Ventas (Cliente, Fecha, ORD_COMP, Factura, Control, CampoTextoAdic01, Vendedor, FormaPago, Cancelada, "
        "Anulada, TotalEnLetras, Cheque, Descuento01, Descuento02, Descuento03, Desc01, Desc02, Desc03, CódigoSincronización, "
        "Hora, FechaElaboración, TipoMoneda, NotaEntrega, Impresa, Imprimir, NúmeroZ, MáquinaFiscal, MontoEnDollar, Usuario, "
        "Local, ModeloFactura) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ' ', '0', 0, 0, 0, 0, 0, 0, ?, ?, ?, 2, ' ', 0, 0, 0, 0, 0, ?, ?, ?)"),
        {f.cliente, f.fecha, f.fechaPedido, f.factura, f.control, f.numeroPedido, f.vendedor, f.formaPago, f.pedido, f.hora,
         f.elaboracion, f.usuario, f.local ? 1 : 0, f.modelo});
}

void FijoAlicuota(QSqlDatabase db, qint64 codigo, qint64 alicuota) {
    Ejecutar(db, QStringLiteral("UPDATE main.Ventas SET Alícuota = ? WHERE Código = ?"), {alicuota, codigo});
}

namespace {

// The series and client conditions of a list, added to a statement's WHERE;
// `campoCliente` as the statement names it.
void SerieYCliente(std::optional<bool> local, qint64 cliente, const QString& campoCliente, QString& sql, QVariantList& valores) {
    // With no series given, both series pass. A client code of 0 or less adds no client condition.
    if (local == false) sql += QStringLiteral(" AND Local = 0");
    if (local == true) sql += QStringLiteral(" AND Local <> 0");
    if (cliente > 0) {
        sql += QStringLiteral(" AND ") + campoCliente + QStringLiteral(" = ?");
        valores << cliente;
    }
}

}  // namespace

QVector<FilaLista> LeoLista(QSqlDatabase db, std::optional<bool> local, qint64 cliente, const QDate& desde, const QDate& hasta,
                            std::optional<bool> otrasFormas) {
    // Each value is read in the type it is stored in, without a QVariant of
    // the engine's per value: the number, control number and date keep their
    // stored value (a write compares it exactly), made from the typed read
    // when the stored type is the usual one.
    QString sql = QStringLiteral(
        "SELECT Código, Fecha, Factura, Control, NombCli, CampoTextoAdic01, Cliente, PlantillaAuxiliar, Local, "
        "typeof(Fecha) = 'text', typeof(Factura) = 'integer', typeof(Control) = 'integer', typeof(Cliente) = 'integer' "
        "FROM \"Consulta VentasAct\" "
        "WHERE Anulada = 0");
    QVariantList deFiltro;
    SerieYCliente(local, cliente, QStringLiteral("Cliente"), sql, deFiltro);
    // The rows dated as the program writes them come by the date index as a
    // plain range does; the few in other shapes, when the period has any,
    // by their keys in a second SELECT of the same statement.
    QVariantList valores;
    // A caller that already knows whether other date shapes exist passes it and skips the check.
    if (otrasFormas ? *otrasFormas : HayDiasEnOtrasFormas(db, QStringLiteral("main.Ventas"), QStringLiteral("Fecha"), desde, hasta)) {
        sql = CompuestaPropiaYOtras(sql, deFiltro, QStringLiteral("Código"), QStringLiteral("main.Ventas"), QStringLiteral("Fecha"),
                                    desde, hasta, valores);
    } else {
        // The filter values come first because their placeholders come before the day condition's
        // in the statement.
        valores = deFiltro;
        sql += QStringLiteral(" AND (") + CondicionDiasPropia(QStringLiteral("Fecha"), desde, hasta, valores) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY Fecha DESC, Factura DESC, Código");
    // These indexes follow the SELECT's column order; the last four are the `typeof` tests.
    enum { cCodigo, cFecha, cFactura, cControl, cNombre, cPedido, cCliente, cPlantilla, cLocal, cFechaTexto, cFacturaEntera,
           cControlEntero, cClienteEntero };
    QVector<FilaLista> r;
    // The rows come by date: a date's day is read once per run of its rows.
    // A client's name is its row's (joined by the client's code): read once
    // per client and shared by its invoices.
    TextosRepetidos<qint64> nombres;
    QString ultimaFecha;
    QDate ultimoDia;
    RecorroFilas(db, sql, valores, [&](const FilaSQL& x) {
        FilaLista g;
        g.codigo = x.Entero(cCodigo);
        // A text date is parsed only when it differs from the previous row's, so a run of ten rows
        // with the same day parses it once.
        if (x.Entero(cFechaTexto) != 0) {
            const QString fecha = x.Texto(cFecha);
            if (fecha != ultimaFecha) {
                ultimaFecha = fecha;
                ultimoDia = DiaGuardado(fecha);
            }
            g.fecha = ultimoDia;
            g.fechaGuardada = ultimaFecha;
        } else {
            // A date stored in any other type keeps its stored value and is parsed from it.
            g.fechaGuardada = x.value(cFecha);
            g.fecha = DiaGuardado(g.fechaGuardada);
        }
        // An integer number is read as an integer; any other stored type keeps the value the
        // engine gives.
        g.factura = x.Entero(cFacturaEntera) != 0 ? QVariant(x.Entero(cFactura)) : x.value(cFactura);
        g.control = x.Entero(cControlEntero) != 0 ? QVariant(x.Entero(cControl)) : x.value(cControl);
        g.cliente = x.Entero(cCliente);
        // Names are cached per client only when the client code is stored as an integer; any other
        // row reads its own name.
        g.nombreCliente = x.Entero(cClienteEntero) != 0 ? nombres.De(g.cliente, [&x] { return x.Texto(cNombre); }) : x.Texto(cNombre);
        // A null order number leaves `pedido` unset.
        if (!x.isNull(cPedido)) g.pedido = x.Texto(cPedido);
        g.plantillaAuxiliar = x.Entero(cPlantilla) != 0;
        g.local = x.Entero(cLocal) != 0;
        r.push_back(std::move(g));
    });
    // Stored texts sort by day only in the program's own shape: a day stored
    // in another shape goes to its day's place, the order within a day kept.
    const auto porDia = [](const FilaLista& a, const FilaLista& b) { return a.fecha > b.fecha; };
    // Sorts only when the rows are out of day order; the stable sort keeps the number-descending
    // order within each day.
    if (!std::is_sorted(r.begin(), r.end(), porDia)) std::stable_sort(r.begin(), r.end(), porDia);
    return r;
}

SinFecha LeoSinFecha(QSqlDatabase db, const QString& condicionSinFecha, std::optional<bool> local, qint64 cliente,
                     const QDate& desde, const QDate& hasta) {
    // The condition reads the index of the rows without a date, so the read
    // costs what those rows cost; the client is tested on them (unary plus),
    // not looked up through its own index.
    QString sql = QStringLiteral("SELECT Factura, Control, Fecha FROM Ventas WHERE Anulada = 0 AND %1").arg(condicionSinFecha);
    QVariantList valores;
    SerieYCliente(local, cliente, QStringLiteral("+Cliente"), sql, valores);
    sql += QStringLiteral(" ORDER BY Factura, Control");
    SinFecha r;
    RecorroFilas(db, sql, valores, [&](const FilaSQL& x) {
        const QVariant fecha = x.value(2);
        // Once one row may hold a day of the period in another shape, the test is not run again.
        if (!r.otrasFormasEnPeriodo && PuedeSerDiaOtraForma(fecha, desde, hasta)) r.otrasFormasEnPeriodo = true;
        // A day in another shape: the lists by day find it.
        if (DiaGuardado(fecha).isValid()) return;
        std::pair<QString, QString> p{x.value(0).toString(), x.value(1).toString()};
        // The ORDER BY makes equal (number, control) pairs adjacent, so two rows holding 100 and 5
        // give one entry.
        if (r.facturas.isEmpty() || r.facturas.back() != p) r.facturas.push_back(std::move(p));
    });
    return r;
}

// The day condition appends its values to `valores`, and the caller binds them in that order.
QString ConsultaPeriodo(const QDate& desde, const QDate& hasta, QVariantList& valores) {
    return QStringLiteral("SELECT * FROM \"Consulta Ventas\" WHERE ") +
           CondicionDias(QStringLiteral("Código"), QStringLiteral("main.Ventas"), QStringLiteral("Fecha"), desde, hasta, valores) +
           QStringLiteral(" AND Anulada = 0 ORDER BY Fecha DESC, Factura DESC, Código");
}

}  // namespace TablaVentas

// ---- The receivables ledger's documents and invoice totals.

namespace TablaVentas {

namespace {


// A stored rate; nothing when it is not a finite number.
std::optional<double> TasaGuardada(const QVariant& v) {
    // Rejects values that `EsNumero` does not accept, as well as infinities and NaN.
    if (!EsNumero(v) || !std::isfinite(v.toDouble())) return std::nullopt;
    return v.toDouble();
}

}  // namespace

// Joins invoices and delivery notes (type 'F') with debit notes (type 'D'), both halves filtered
// by the same client and flags, so the client is bound twice. Rows sort by the stored date text,
// then by the number as an integer, then by code.
QVector<DocumentoCobro> DocumentosDeCliente(QSqlDatabase db, qint64 cliente, bool incluirCobradas, bool local) {
    const QString filtroLocal = local ? QString() : QStringLiteral(" AND Local = 0");
    const QString filtroCobradas = incluirCobradas ? QString() : QStringLiteral(" AND Cancelada = 0");
    const QString sql =
        QStringLiteral(
            "SELECT * FROM (SELECT 'F' AS Tipo, Código, Local, Cliente, Cancelada, Fecha, Factura AS Fact, Control, CampoTextoAdic01, "
            "FormaPago, Observación, Anulada, NULL AS Afectada, 0 AS MontoBase, 0 AS MontoExento, PorcentImpuesto, "
            "ModeloFactura, %3 AS FechaVálida "
            "FROM \"Consulta VentasAct\" WHERE Anulada = 0 AND Cliente = ?%1%2 "
            "UNION ALL "
            "SELECT 'D' AS Tipo, Código, 0 AS Local, Cliente, Cancelada, Fecha, Número AS Fact, Control, '' AS CampoTextoAdic01, "
            "1 AS FormaPago, Observación, Anulada, Factura AS Afectada, Monto AS MontoBase, MontoExcento AS MontoExento, "
            "PorcentImpuesto, 0 AS ModeloFactura, %3 AS FechaVálida "
            "FROM \"Consulta NotaDébitoVenta\" WHERE Anulada = 0 AND Cliente = ?%1%2) "
            "ORDER BY Fecha, CAST(Fact AS INTEGER), Código")
            .arg(filtroLocal, filtroCobradas, ValoresGuardadosVentas::EsFecha(QStringLiteral("Fecha")));
    QVector<DocumentoCobro> r;
    RecorroFilas(db, sql, {cliente, cliente}, [&r](const FilaSQL& q) {
        DocumentoCobro d;
        d.factura = q.Texto(0) == QLatin1String("F");
        d.codigo = q.Entero(1);
        d.local = Si(q.value(2));
        d.cliente = q.Entero(3);
        d.cancelada = Si(q.value(4));
        const QVariant fecha = q.value(5);
        // A null date leaves the stored text unset.
        if (!fecha.isNull()) d.fechaGuardada = fecha.toString();
        // The day is parsed only where the `EsFecha` test, column 17, accepts the stored date.
        if (q.Entero(17) != 0) d.fecha = DiaDeTexto(fecha.toString());
        d.numero = q.Texto(6);
        d.control = q.Texto(7);
        if (!q.value(8).isNull()) d.pedido = q.Texto(8);
        d.formaPago = q.Entero(9);
        d.observacion = q.Texto(10);
        d.anulada = Si(q.value(11));
        d.afectada = q.Texto(12);
        // Invoice rows carry 0 here from the SELECT; debit notes carry their own amounts.
        d.base = ValorGuardado::Monto(q.value(13));
        d.exento = ValorGuardado::Monto(q.value(14));
        d.tasa = TasaGuardada(q.value(15));
        d.modelo = q.Entero(16);
        r.push_back(std::move(d));
    });
    return r;
}

// The `count(*) = count(p)` tests make the sums null when any line total is null. With Base 100,
// PorcentImpuesto 0.16 and Suma 120, the tax is 16 and the total 136. An invoice with no lines has
// no joined rows and is missing from the hash.
QHash<qint64, TotalFactura> TotalesFacturas(QSqlDatabase db, const QList<qint64>& codigos) {
    QHash<qint64, TotalFactura> r;
    if (codigos.isEmpty()) return r;
    // The totals view's sums, without its correlated subqueries: the view
    // repeats them for every column built on them (five passes over an
    // invoice's lines). Here each line's total is computed once (the inner
    // ORDER BY keeps the lines a subquery of their own, in the order the
    // view sums them: by invoice, then line), both sums are made in one
    // pass, and the tax and the total from them as the view makes them. The
    // line totals and the rate come from the views that hold their rules.
    RecorroFilas(db,
                 QStringLiteral(
                     "SELECT round(Suma + round(Base * PorcentImpuesto, 2), 2), Base, round(Base * PorcentImpuesto, 2), Suma, "
                     "PorcentImpuesto, Código FROM (SELECT Código, PorcentImpuesto, "
                     "CASE WHEN count(*) = count(p) THEN round(sum(p), 2) END AS Suma, "
                     "CASE WHEN count(*) = count(p) THEN round(sum(CASE WHEN e THEN 0 ELSE p END), 2) END AS Base "
                     "FROM (SELECT t.Código, t.PorcentImpuesto, d.PrecioTotal AS p, d.ExcentoImpuesto AS e "
                     "FROM \"Consulta Ventas Tasa\" t JOIN \"Consulta VentasDetalles Total\" d ON d.Venta = t.Código "
                     "WHERE t.Código IN (SELECT value FROM json_each(?)) ORDER BY t.Código, d.Renglón) GROUP BY Código)"),
                 {ValorGuardado::ListaCodigos(codigos)}, [&r](const FilaSQL& q) {
                     r.insert(q.Entero(5), {ValorGuardado::Monto(q.value(0)), ValorGuardado::Monto(q.value(1)), ValorGuardado::Monto(q.value(2)),
                                            ValorGuardado::Monto(q.value(3)), TasaGuardada(q.value(4))});
                 });
    return r;
}

}  // namespace TablaVentas

namespace TablaVentas {

// Pairs each order not yet marked invoiced with the key rows (`ModeloFactura = Código`) of
// non-voided documents dated from `desde` and made from it. The match uses the sync code and the
// order number written as `InsertoFilaPedido` stores it: a local order 57 matches "-00000057", a
// general one "00000057". The statement reads the attached file `modulo`. In SQLite, CROSS JOIN
// keeps `Ventas` as the outer loop. `limite` is bound after the day values because its placeholder
// comes last.
QVector<DocumentoSinMarca> DocumentosSinMarca(QSqlDatabase db, const QDate& desde, int limite) {
    QVector<DocumentoSinMarca> r;
    QVariantList valores;
    const QString dias = CondicionDiasDesde(QStringLiteral("v.\"Código\""), QStringLiteral("main.Ventas"), QStringLiteral("Fecha"), desde, valores);
    valores << limite;
    // The unary plus keeps the planner on the date index.
    RecorroFilas(db,
                 QStringLiteral("SELECT p.\"Código\", p.\"Número\", p.Local, p.Anulado, v.\"Código\", v.Factura, v.Local FROM main.Ventas v "
                                "CROSS JOIN modulo.PedidoCliente p ON p.\"Código\" = v.\"CódigoSincronización\" "
                                "WHERE ") + dias + QStringLiteral(" AND v.Anulada = 0 AND v.ModeloFactura = v.\"Código\" "
                                "AND +v.\"CódigoSincronización\" > 0 AND p.Facturado = 0 "
                                "AND v.CampoTextoAdic01 = (CASE WHEN p.Local <> 0 THEN '-' ELSE '' END) || printf('%08d', abs(p.\"Número\")) "
                                "ORDER BY p.\"Código\", v.\"Código\" LIMIT ?"),
                 valores, [&r](const FilaSQL& f) {
                     r.push_back({f.value(0).toLongLong(), f.value(1).toLongLong(), f.value(2).toLongLong() != 0,
                                  f.value(3).toLongLong() != 0, f.value(4).toLongLong(), f.value(5).toLongLong(),
                                  f.value(6).toLongLong() != 0});
                 });
    return r;
}

}  // namespace TablaVentas

namespace TablaVentas {

// Returns the statement and its values without running them. With no series given, both series are
// listed. Voided rows stay in the list, showing " *** Anulada *** " in place of the client, and
// the LEFT JOIN keeps rows whose client is missing, with a null name.
FuenteDatos FuenteControlDelPeriodo(std::optional<bool> local, const QDate& desde, const QDate& hasta) {
    const QString serie = !local ? QString() : *local ? QStringLiteral(" AND Ventas.Local <> 0") : QStringLiteral(" AND Ventas.Local = 0");
    QVariantList valores;
    const QString dias =
        CondicionDias(QStringLiteral("Ventas.Código"), QStringLiteral("main.Ventas"), QStringLiteral("Fecha"), desde, hasta, valores);
    return {QStringLiteral("SELECT Ventas.Código, Ventas.Fecha, Ventas.Factura, Ventas.Control, "
                           "CASE WHEN Ventas.Anulada THEN ' *** Anulada *** ' ELSE Clientes.Nombre END AS NombreCliente "
                           "FROM Ventas LEFT JOIN Clientes ON Clientes.Código = Ventas.Cliente "
                           "WHERE %1%2 ORDER BY Ventas.Fecha, Ventas.Factura, Ventas.Código")
                .arg(dias, serie),
            valores};
}

}  // namespace TablaVentas
