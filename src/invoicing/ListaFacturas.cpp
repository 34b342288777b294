#include "invoicing/ListaFacturas.h"

#include "platform/BaseDatos.h"
#include "core/Esquema.h"
#include "platform/RecorridoFilas.h"
#include "tables/TablaVentas.h"
#include "invoicing/Facturacion.h"
#include "platform/Reloj.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QSqlDatabase Principal() { return Conexión(BD::Principal); }

// The range [desde, hasta] as stored dates: Fecha >= desde and Fecha < the day after hasta.
QVariantList Rango(const QDate& desde, const QDate& hasta) { return {TextoDía(desde), TextoDía(hasta.addDays(1))}; }

// The series and client conditions of a filter, added to a statement's WHERE.
void FiltroSerieYCliente(const FiltroFacturas& f, QString& sql, QVariantList& valores) {
    if (f.serie == SerieFacturas::General) sql += QStringLiteral(" AND Local = 0");
    if (f.serie == SerieFacturas::Local) sql += QStringLiteral(" AND Local <> 0");
    if (f.cliente > 0) {
        sql += QStringLiteral(" AND Cliente = ?");
        valores << f.cliente;
    }
}

}  // namespace

QVector<RegistroFactura> ListoFacturas(const FiltroFacturas& f) {
    QString sql = QStringLiteral(
        "SELECT Código, Fecha, Factura, Control, NombCli, CampoTextoAdic01, Cliente, PlantillaAuxiliar FROM \"Consulta VentasAct\" "
        "WHERE Anulada = 0");
    QVariantList valores;
    FiltroSerieYCliente(f, sql, valores);
    sql += QStringLiteral(" AND Fecha >= ? AND Fecha < ? ORDER BY Fecha DESC, Factura DESC, Código");
    valores << Rango(f.desde, f.hasta);
    QVector<RegistroFactura> r;
    RecorroFilas(Principal(), sql, valores, [&r](const QSqlQuery& x) {
        RegistroFactura g;
        g.código = x.value(0).toLongLong();
        g.fecha = DíaDeTexto(x.value(1).toString());
        g.factura = x.value(2);
        g.control = x.value(3);
        g.nombreCliente = x.value(4).toString();
        g.pedido = x.value(5);
        g.cliente = x.value(6).toLongLong();
        g.plantillaAuxiliar = !x.value(7).isNull() && x.value(7).toLongLong() != 0;
        r.push_back(std::move(g));
    });
    return r;
}

QStringList FacturasSinFecha(const FiltroFacturas& f) {
    // A date the lists can place: text "YYYY-MM-DD", or a moment that starts
    // with one. The condition reads the index of the rows without one, so
    // the check costs what those rows cost at every refresh; the client is
    // tested on them (unary plus), not looked up through its own index.
    QString sql = QStringLiteral("SELECT DISTINCT Factura, Control FROM Ventas WHERE Anulada = 0 AND %1")
                      .arg(CondiciónSinFechaVálida(QStringLiteral("Fecha")));
    QVariantList valores;
    if (f.serie == SerieFacturas::General) sql += QStringLiteral(" AND Local = 0");
    if (f.serie == SerieFacturas::Local) sql += QStringLiteral(" AND Local <> 0");
    if (f.cliente > 0) {
        sql += QStringLiteral(" AND +Cliente = ?");
        valores << f.cliente;
    }
    sql += QStringLiteral(" ORDER BY Factura, Control");
    QStringList r;
    for (const QSqlRecord& x : Filas(Principal(), sql, valores))
        r << QStringLiteral("Factura %1 (control %2)").arg(x.value(0).toString(), x.value(1).toString());
    return r;
}

qint64 ClientePorNombreRif(const QString& nombreRif) {
    return Valor(Principal(), QStringLiteral("SELECT Código FROM \"Consulta Clientes Completo\" WHERE NombreRif = ? ORDER BY Nombre LIMIT 1"),
                 {nombreRif}, 0)
        .toLongLong();
}

ConsultaLista ConsultaNotasDébito(const QDate& desde, const QDate& hasta) {
    return {QStringLiteral(
                "SELECT strftime('%d/%m/%Y', Fecha) || ': ' || 'Nº ' || ifnull(Número, '') || ' afectando a: ' || ifnull(Vista1, '') "
                "AS VistaEspecial, * FROM \"Consulta NotaDébitoVenta\" WHERE Fecha >= ? AND Fecha < ? AND Anulada = 0 "
                "ORDER BY Fecha DESC, Número DESC"),
            Rango(desde, hasta)};
}

ConsultaLista ConsultaVentasPeríodo(const QDate& desde, const QDate& hasta) {
    return {QStringLiteral("SELECT * FROM \"Consulta Ventas\" WHERE Fecha >= ? AND Fecha < ? AND Anulada = 0 "
                           "ORDER BY Fecha DESC, Factura DESC, Código"),
            Rango(desde, hasta)};
}

void CambioControl(qint64 código, qint64 nuevo, bool repetidoAceptado) {
    QSqlDatabase db = Principal();
    Transacción t(db);
    const auto venta = TablaVentas::LeoEstado(db, código);
    if (!venta) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    if (venta->anulada) throw ErrorBD(QStringLiteral("La factura fue anulada."));
    if (!repetidoAceptado) {
        const QString otro = DocumentoConControl(db, nuevo, código);
        if (!otro.isEmpty()) throw ErrorBD(AvisoControlUsado(nuevo, otro));
    }
    Ejecutar(db, QStringLiteral("UPDATE Configuración SET NúmeroGeneralFacturaControl = ? WHERE NúmeroGeneralFacturaControl < ?"),
             {nuevo, nuevo});
    const qint64 modelo = venta->modelo;
    // A row without a document key changes alone, never every row that lacks one.
    if (modelo > 0)
        Ejecutar(db, QStringLiteral("UPDATE Ventas SET Control = ? WHERE ModeloFactura = ?"), {nuevo, modelo});
    else
        Ejecutar(db, QStringLiteral("UPDATE Ventas SET Control = ? WHERE Código = ?"), {nuevo, código});
    t.Confirmar();
}
