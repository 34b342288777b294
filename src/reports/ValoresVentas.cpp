#include "reports/ValoresVentas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/ValoresAjenos.h"
#include "platform/controles/Mensajes.h"
#include "platform/serie/Reloj.h"

#include <QSqlRecord>

void NombroVentasAjenas(const QDate& desde, const QDate& hasta, int ambito) {
    using namespace valores_ajenos;
    QSqlDatabase db = Conexion(BD::Principal);
    const QString serie = ambito == 3 ? QStringLiteral(" AND v.Local <> 0") : QStringLiteral(" AND ifnull(v.Local, 0) = 0");
    QVector<Documento> docs;
    const QString sql = QStringLiteral("SELECT v.Código FROM Ventas v WHERE v.Fecha >= ? AND v.Fecha < ? AND v.Anulada = 0%1 "
                                       "AND (%2 IS NULL OR EXISTS (SELECT 1 FROM VentasDetalles d WHERE d.Venta = v.Código "
                                       "AND NOT (%3 AND %4 AND %5))) ORDER BY v.Fecha, v.Código")
                            .arg(serie, TasaDeAlicuota(QStringLiteral("v.Alícuota")), EsNumero(QStringLiteral("d.Precio")),
                                 EsNumero(QStringLiteral("d.CantidadDecimal")),
                                 EsMonto(QStringLiteral("d.Precio * d.CantidadDecimal")));
    // The invoices and their descriptions are read in one read transaction:
    // one state of the file, as the report's own reading is.
    TramoLectura lectura(db);
    for (const QSqlRecord& f : Filas(db, sql, {TextoDia(desde), TextoDia(hasta.addDays(1))}))
        docs << Documento{QLatin1Char('F'), f.value(0).toLongLong()};
    // The invoices of the series whose date is none: no period can place
    // them, so the report cannot show them; read through the index of those
    // rows (the condition as the index has it), never the whole history. The
    // order is by the key with its index turned off (unary plus): sorting by
    // the key as it stands leads the planner to walk the whole table in key
    // order rather than sort the few rows the index gives.
    for (const QSqlRecord& f :
         Filas(db, QStringLiteral("SELECT v.Código FROM Ventas v WHERE v.Anulada = 0%1 AND %2 ORDER BY +v.Código")
                       .arg(serie, CondicionSinFechaValida(QStringLiteral("Fecha"))))) {
        const Documento d{QLatin1Char('F'), f.value(0).toLongLong()};
        if (!docs.contains(d)) docs << d;
    }
    if (docs.isEmpty()) return;
    const QStringList d = Describo(db, docs, QString());
    lectura.Termino();
    if (!d.isEmpty()) MsgBox(Mensaje(d, QStringLiteral("el reporte muestra esos renglones sin total")));
}
