#include "tables/TablaNotaDebitoVenta.h"
#include "tables/ValorGuardado.h"

namespace TablaNotaDebitoVenta {

}  // namespace TablaNotaDebitoVenta

#include "platform/sqlite/BaseDatos.h"
#include "platform/serie/Reloj.h"

namespace TablaNotaDebitoVenta {

qint64 Inserto(QSqlDatabase db, const NotaNueva& n) {
    return Insertar(db, QStringLiteral(
        "INSERT INTO main.NotaDébitoVenta (Venta, Fecha, Número, Control, Observación, Monto, MontoExcento, Imprimir, Impresa, "
        "FechaComprobanteLibro, FechaComprobante, MontoEnDollar) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, '2000-01-01', '2000-01-01', 0)"),
        {n.venta, TextoDía(n.fecha), n.número, n.control, n.observación, n.monto.Real(), n.exento.Real()});
}

qint64 ÚltimoCódigo(QSqlDatabase db) {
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

QHash<qint64, TablaVentas::FilaCobro> LeoCobro(QSqlDatabase db, const QList<qint64>& códigos) {
    QHash<qint64, TablaVentas::FilaCobro> r;
    if (códigos.isEmpty()) return r;
    RecorroFilas(db,
                 QStringLiteral("SELECT n.Código, v.Cliente, n.Número, n.Control, n.Fecha, n.Anulada, n.Cancelada "
                                "FROM main.\"NotaDébitoVenta\" n LEFT JOIN main.Ventas v ON v.Código = n.Venta "
                                "WHERE n.Código IN (SELECT value FROM json_each(?))"),
                 {ValorGuardado::ListaCódigos(códigos)}, [&r](const FilaSQL& q) {
                     TablaVentas::FilaCobro f;
                     f.código = q.value(0).toLongLong();
                     f.cliente = q.value(1).toLongLong();
                     f.número = q.value(2).toString();
                     f.control = q.value(3).toString();
                     f.fecha = DíaDeTexto(q.value(4).toString());
                     f.anulada = !q.value(5).isNull() && q.value(5).toLongLong() != 0;
                     f.cancelada = !q.value(6).isNull() && q.value(6).toLongLong() != 0;
                     r.insert(f.código, f);
                 });
    return r;
}

void MarcoCancelada(QSqlDatabase db, qint64 código, const QDate& día) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"NotaDébitoVenta\" SET Cancelada = 1, \"FechaCancelación\" = ? WHERE Código = ?"),
             {TextoDía(día), código});
}

}  // namespace TablaNotaDebitoVenta

// ---- The print flags of the notes, and a note as the print list shows it.
namespace TablaNotaDebitoVenta {

std::optional<FilaImpresión> LeoImpresión(QSqlDatabase db, qint64 código) {
    const auto q = Fila(db,
                        QStringLiteral("SELECT n.Código, n.Venta, n.Fecha, n.Número, v.Factura, v.Cliente, n.Anulada "
                                       "FROM main.\"NotaDébitoVenta\" n LEFT JOIN main.Ventas v ON v.Código = n.Venta WHERE n.Código = ?"),
                        {código});
    if (!q) return std::nullopt;
    FilaImpresión f;
    f.código = q->value(0).toLongLong();
    f.venta = q->value(1).toLongLong();
    f.fecha = DíaDeTexto(q->value(2).toString());
    f.número = q->value(3).toString();
    f.factura = q->value(4).toLongLong();
    f.cliente = q->value(5).toLongLong();
    f.anulada = !q->value(6).isNull() && q->value(6).toLongLong() != 0;
    return f;
}

Comparacion::Registro RegistroDe(const FilaImpresión& f) { return {QStringLiteral("La nota de débito ") + f.número.trimmed(), true}; }

const QVector<Comparacion::Columna<FilaImpresión>>& ColumnasImpresión() {
    using Comparacion::De;
    static const QVector<Comparacion::Columna<FilaImpresión>> c = {
        De(QStringLiteral("su fecha"), &FilaImpresión::fecha, std::function<QString(const QDate&)>(TextoDíaLista)),
        De(QStringLiteral("su número"), &FilaImpresión::número),
        De(QStringLiteral("la factura que afecta"), &FilaImpresión::venta),
        De(QStringLiteral("la factura que afecta"), &FilaImpresión::factura),
        De(QStringLiteral("su cliente"), &FilaImpresión::cliente),
        De(QStringLiteral("su anulación"), &FilaImpresión::anulada),
    };
    return c;
}

void ComprueboImpresión(QSqlDatabase db, const FilaImpresión& leída) {
    const auto ahora = LeoImpresión(db, leída.código);
    if (!ahora) Comparacion::RefusoEliminado(RegistroDe(leída));
    Comparacion::Compruebo(RegistroDe(leída), ColumnasImpresión(), leída, *ahora);
}

void LimpioIndicador(QSqlDatabase db) { Ejecutar(db, QStringLiteral("UPDATE main.\"NotaDébitoVenta\" SET Indicador = 0 WHERE Indicador <> 0")); }

void MarcoIndicador(QSqlDatabase db, qint64 código) {
    Ejecutar(db, QStringLiteral("UPDATE main.\"NotaDébitoVenta\" SET Indicador = 1 WHERE \"Código\" = ?"), {código});
}

}  // namespace TablaNotaDebitoVenta

// ---- The check of a control number another document holds, and the
// invoicing windows' list of a period.
namespace TablaNotaDebitoVenta {

QString NotaConControl(QSqlDatabase db, qint64 control) {
    return Valor(db,
                 QStringLiteral("SELECT 'la nota de débito ' || ifnull(Número, Código) FROM NotaDébitoVenta "
                                "WHERE CAST(Control AS INTEGER) = ? AND Anulada = 0 ORDER BY Código LIMIT 1"),
                 {control}, QString())
        .toString();
}

QString ConsultaPeríodo() {
    return QStringLiteral(
        "SELECT strftime('%d/%m/%Y', Fecha) || ': ' || 'Nº ' || ifnull(Número, '') || ' afectando a: ' || ifnull(Vista1, '') "
        "AS VistaEspecial, * FROM \"Consulta NotaDébitoVenta\" WHERE Fecha >= ? AND Fecha < ? AND Anulada = 0 "
        "ORDER BY Fecha DESC, Número DESC");
}

}  // namespace TablaNotaDebitoVenta
