#include "tables/TablaNotaDebitoVenta.h"
#include "tables/ValorGuardado.h"

#include <QRegularExpression>

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta

#include "platform/sqlite/BaseDatos.h"
#include "platform/serie/Reloj.h"
#include "tables/DiasGuardados.h"

namespace TablaNotaDebitoVenta {

// Binds the note's seven own values and fixes the rest in the statement: Imprimir and Impresa 0,
// both receipt dates '2000-01-01' and MontoEnDollar 0. The amounts go in as Real() and the day as
// TextoDia text. The Código returned is what Insertar gives back for the new row.
qint64 Inserto(QSqlDatabase db, const NotaNueva& n) {
    return Insertar(db, QStringLiteral(
        "INSERT INTO main.NotaDébitoVenta (Venta, Fecha, Número, Control, Observación, Monto, MontoExcento, Imprimir, Impresa, "
        "FechaComprobanteLibro, FechaComprobante, MontoEnDollar) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, '2000-01-01', '2000-01-01', 0)"),
        {n.venta, TextoDia(n.fecha), n.numero, n.control, n.observacion, n.monto.Real(), n.exento.Real()});
}

// max() over an empty table yields NULL, so the default 0 passed to Valor is what comes back then.
qint64 UltimoCodigo(QSqlDatabase db) {
    return Valor(db, QStringLiteral("SELECT max(Código) FROM main.NotaDébitoVenta"), {}, 0).toLongLong();
}

}  // namespace TablaNotaDebitoVenta

// ---- A debit note as the receivables ledger shows it, and its payment.
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"

#include <QSqlQuery>
#include "platform/serie/Reloj.h"

#include <QStringList>

namespace TablaNotaDebitoVenta {

// An empty list returns before any statement runs. Otherwise the codes are bound once as a JSON
// list, which json_each expands inside IN, so one statement serves any count. A code listed twice
// gives one entry, and a code with no row gives none. Through the LEFT JOIN, a note whose invoice
// row is gone still comes back, with cliente 0 (NULL read as a number).
QHash<qint64, TablaVentas::FilaCobro> LeoCobro(QSqlDatabase db, const QList<qint64>& codigos) {
    QHash<qint64, TablaVentas::FilaCobro> r;
    if (codigos.isEmpty()) return r;
    RecorroFilas(db,
                 QStringLiteral("SELECT n.Código, v.Cliente, n.Número, n.Control, n.Fecha, n.Anulada, n.Cancelada "
                                "FROM main.\"NotaDébitoVenta\" n LEFT JOIN main.Ventas v ON v.Código = n.Venta "
                                "WHERE n.Código IN (SELECT value FROM json_each(?))"),
                 {ValorGuardado::ListaCodigos(codigos)}, [&r](const FilaSQL& q) {
                     TablaVentas::FilaCobro f;
                     f.codigo = q.value(0).toLongLong();
                     f.cliente = q.value(1).toLongLong();
                     f.numero = q.value(2).toString();
                     f.control = q.value(3).toString();
                     f.fecha = DiaGuardado(q.value(4));
                     // A NULL flag counts as not annulled; any nonzero value counts as annulled.
                     // The same rule holds for Cancelada below.
                     f.anulada = !q.value(5).isNull() && q.value(5).toLongLong() != 0;
                     f.cancelada = !q.value(6).isNull() && q.value(6).toLongLong() != 0;
                     r.insert(f.codigo, f);
                 });
    return r;
}

// Sets the paid flag and stores the day as TextoDia text; a code with no row changes nothing.
void MarcoCancelada(QSqlDatabase db, qint64 codigo, const QDate& dia) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"NotaDébitoVenta\" SET Cancelada = 1, \"FechaCancelación\" = ? WHERE Código = ?"),
             {TextoDia(dia), codigo});
}

}  // namespace TablaNotaDebitoVenta

// ---- The print flags of the notes, and a note as the print list shows it.
namespace TablaNotaDebitoVenta {

// The LEFT JOIN keeps a note whose invoice is gone, with factura and cliente read as 0;
// std::nullopt only when the note itself has no row.
std::optional<FilaImpresion> LeoImpresion(QSqlDatabase db, qint64 codigo) {
    const auto q = Fila(db,
                        QStringLiteral("SELECT n.Código, n.Venta, n.Fecha, n.Número, v.Factura, v.Cliente, n.Anulada "
                                       "FROM main.\"NotaDébitoVenta\" n LEFT JOIN main.Ventas v ON v.Código = n.Venta WHERE n.Código = ?"),
                        {codigo});
    if (!q) return std::nullopt;
    FilaImpresion f;
    f.codigo = q->value(0).toLongLong();
    f.venta = q->value(1).toLongLong();
    f.fecha = DiaGuardado(q->value(2));
    f.numero = q->value(3).toString();
    f.factura = q->value(4).toLongLong();
    f.cliente = q->value(5).toLongLong();
    f.anulada = !q->value(6).isNull() && q->value(6).toLongLong() != 0;
    return f;
}

// The stored number is trimmed, so "  9 " names the note as "La nota de débito 9".
Comparacion::Registro RegistroDe(const FilaImpresion& f) { return {QStringLiteral("La nota de débito ") + f.numero.trimmed(), true}; }

// Built once on first call and shared afterwards. venta and factura are compared apart but named
// by the same label, so a change to either is reported alike. The date is shown through
// TextoDiaRechazo.
const QVector<Comparacion::Columna<FilaImpresion>>& ColumnasImpresion() {
    using Comparacion::De;
    static const QVector<Comparacion::Columna<FilaImpresion>> c = {
        De(QStringLiteral("su fecha"), &FilaImpresion::fecha, std::function<QString(const QDate&)>(Comparacion::TextoDiaRechazo)),
        De(QStringLiteral("su número"), &FilaImpresion::numero),
        De(QStringLiteral("la factura que afecta"), &FilaImpresion::venta),
        De(QStringLiteral("la factura que afecta"), &FilaImpresion::factura),
        De(QStringLiteral("su cliente"), &FilaImpresion::cliente),
        De(QStringLiteral("su anulación"), &FilaImpresion::anulada),
    };
    return c;
}

// Only an all-digit number is padded: "  123 " gives "00000123", "123456789" stays as it is
// (rightJustified never cuts), and "A-12" is shown trimmed as "A-12".
QString NumeroImpreso(const QString& guardado) {
    const QString t = guardado.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(t).hasMatch() ? t.rightJustified(8, QLatin1Char('0')) : t;
}

// The re-read comes first; a missing note goes to RefusoEliminado before any compare, and
// otherwise the columns are compared with the fresh row.
void ComprueboImpresion(QSqlDatabase db, const FilaImpresion& leida) {
    const auto ahora = LeoImpresion(db, leida.codigo);
    if (!ahora) Comparacion::RefusoEliminado(RegistroDe(leida));
    Comparacion::Compruebo(RegistroDe(leida), ColumnasImpresion(), leida, *ahora);
}

// The WHERE leaves rows already at 0 untouched, so only flagged rows are rewritten.
void LimpioIndicador(QSqlDatabase db) { Ejecutar(db, QStringLiteral("UPDATE main.\"NotaDébitoVenta\" SET Indicador = 0 WHERE Indicador <> 0")); }

void MarcoIndicador(QSqlDatabase db, qint64 codigo) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"NotaDébitoVenta\" SET Indicador = 1 WHERE \"Código\" = ?"), {codigo});
}

}  // namespace TablaNotaDebitoVenta

// ---- The check of a control number another document holds, and the
// invoicing windows' list of a period.
namespace TablaNotaDebitoVenta {

// The CAST lets a stored text control such as "00123" match 123. Annulled notes are skipped, and
// among several matches the lowest Código is named. ifnull names the note by its Código when
// Número is NULL, and the default QString() is returned when no note matches.
QString NotaConControl(QSqlDatabase db, qint64 control) {
    return Valor(db,
                 QStringLiteral("SELECT 'la nota de débito ' || ifnull(Número, Código) FROM NotaDébitoVenta "
                                "WHERE CAST(Control AS INTEGER) = ? AND Anulada = 0 ORDER BY Código LIMIT 1"),
                 {control}, QString())
        .toString();
}

// The label's day is TextoDiaSQL of Fecha, else the raw Fecha, else ''. CondicionDias appends its
// bound values to `valores` in the order of its placeholders, so the caller binds that list as it
// stands. Annulled notes are left out, and rows are ordered newest day first, then highest number
// first.
QString ConsultaPeriodo(const QDate& desde, const QDate& hasta, QVariantList& valores) {
    // A day stored in a shape the label cannot show is named as stored.
    return QStringLiteral("SELECT ifnull(") + TextoDiaSQL(QStringLiteral("Fecha")) +
           QStringLiteral(", ifnull(Fecha, '')) || ': ' || 'Nº ' || ifnull(Número, '') || ' afectando a: ' || ifnull(Vista1, '') "
                          "AS VistaEspecial, * FROM \"Consulta NotaDébitoVenta\" WHERE ") +
           CondicionDias(QStringLiteral("Código"), QStringLiteral("main.\"NotaDébitoVenta\""), QStringLiteral("Fecha"), desde, hasta, valores) +
           QStringLiteral(" AND Anulada = 0 ORDER BY Fecha DESC, Número DESC");
}

}  // namespace TablaNotaDebitoVenta
