#include "reports/PreparoCuentasPorCobrar.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "reports/Preparacion.h"

namespace {

const QString kTabla = QStringLiteral("modulo.UsosMúltiples");

bool Sí(const QVariant& v) { return v.toLongLong() != 0; }

void GuardoPeríodo(QSqlDatabase db, const QDate& final) {
    Ejecutar(db, QStringLiteral("UPDATE main.Configuración SET Inicio = ?, Final = ?"), {TextoDía(kInicioCuentas), TextoDía(final)});
}

// The fixed general-series condition, unless every series or the local one was chosen.
QString SoloGeneral(bool todas, int ámbito, const QString& campo) {
    return todas || ámbito == 3 ? QString() : QStringLiteral(" AND %1 = 0").arg(campo);
}

// The documents of the receivables period with an amount owed.
QVector<QSqlRecord> DocumentosPeríodo(QSqlDatabase db, bool todas, int ámbito) {
    return Filas(db, QStringLiteral("SELECT *, Código AS ElCódigo, Fecha AS LaFecha, Nota AS LaNota "
                                    "FROM main.\"Reporte Cuentas por Cobrar por Período\" "
                                    "WHERE TotalFactura > 0 AND Total > 0%1%2 ORDER BY Cliente, Fecha, Tipo DESC, Código")
                         .arg(SoloGeneral(todas, ámbito, QStringLiteral("Local")), CondiciónSerie(ámbito)));
}

// The payment parts of every listed document, by document, each document's
// in the order of its parts: one statement per kind of document instead of
// one per document.
QHash<qint64, QVector<QSqlRecord>> AbonosDocumentos(QSqlDatabase db, const QVector<QSqlRecord>& documentos, bool notas,
                                                     bool aLaFecha, const QString& díaSiguiente) {
    QStringList códigos;
    for (const QSqlRecord& d : documentos)
        if ((d.value(QStringLiteral("Tipo")).toString() == QStringLiteral("ND")) == notas)
            códigos << QString::number(d.value(QStringLiteral("ElCódigo")).toLongLong());
    QHash<qint64, QVector<QSqlRecord>> r;
    if (códigos.isEmpty()) return r;
    const QString campo = notas ? QStringLiteral("Nota") : QStringLiteral("Venta");
    QVariantList valores;
    if (aLaFecha) valores << díaSiguiente;
    valores << QLatin1Char('[') + códigos.join(QLatin1Char(',')) + QLatin1Char(']');
    const QString sql = QStringLiteral("SELECT * FROM main.%1 WHERE %2%3 IN (SELECT value FROM json_each(?)) ORDER BY %3, Código, Fecha")
                            .arg(notas ? QStringLiteral("AbonoNotaDébitoVenta") : QStringLiteral("AbonosVenta"),
                                 aLaFecha ? QStringLiteral("Fecha < ? AND ") : QString(), campo);
    for (const QSqlRecord& a : Filas(db, sql, valores)) r[a.value(campo).toLongLong()].push_back(a);
    return r;
}

}  // namespace

void PreparoCxCResumen(const QString& reporte, bool todas, int ámbito, const AvanceStaging& avance) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    const QDate hoy = Hoy();
    GuardoPeríodo(db, hoy);
    const QString hora = HoraDeStaging();
    QVector<FilaUsos> filas;
    int registro = 0;
    auto nueva = [&](const QVariant& fecha) {
        FilaUsos f;
        f.Fijo(QStringLiteral("Registro"), ++registro);
        f.Fijo(QStringLiteral("Código"), Sesión.ÚltimoCódigo);
        f.Fijo(QStringLiteral("Fecha"), fecha);
        f.Fijo(QStringLiteral("Inicio"), TextoDía(kInicioCuentas));
        f.Fijo(QStringLiteral("Final"), TextoDía(hoy));
        return f;
    };
    for (const QSqlRecord& d : DocumentosPeríodo(db, todas, ámbito)) {
        FilaUsos f = nueva(d.value(QStringLiteral("Fecha")));
        f.Fijo(QStringLiteral("Cuenta"), Sesión.Respuesta);
        f.Fijo(QStringLiteral("Lógico"), Sí(d.value(QStringLiteral("Local"))) ? 1 : 0);
        f.Fijo(QStringLiteral("CampoTexto01"), TextoDeValor(d.value(QStringLiteral("NombreCliente"))));
        f.Fijo(QStringLiteral("CampoTexto02"), TextoDeValor(d.value(QStringLiteral("NombreVendedor"))));
        f.Fijo(QStringLiteral("CampoTexto03"), OchoDígitos(d.value(QStringLiteral("Factura"))));
        f.Fijo(QStringLiteral("CampoTexto04"), OchoDígitos(d.value(QStringLiteral("Control"))));
        const QVariant pedido = d.value(QStringLiteral("CampoTextoAdic01"));
        f.Fijo(QStringLiteral("CampoTexto05"), pedido.isNull() ? QStringLiteral(" ") : OchoDígitos(pedido));
        const QVariant abonado = d.value(QStringLiteral("TotalAbonado"));
        f.Fijo(QStringLiteral("Doble01"), d.value(QStringLiteral("TotalFactura")).toDouble());
        f.Fijo(QStringLiteral("Doble02"), abonado.isNull() ? 0.0 : abonado.toDouble());
        f.Fijo(QStringLiteral("Doble03"), d.value(QStringLiteral("Total")).toDouble());
        f.Fijo(QStringLiteral("Doble05"), d.value(QStringLiteral("TotalFactura")).toDouble());
        f.Fijo(QStringLiteral("EncabezadoTexto10"), hora);
        filas << f;
    }
    if (ámbito != 3)
        for (const QSqlRecord& a : Filas(db, QStringLiteral("SELECT * FROM main.\"Consulta AbonoPrevioVenta\" "
                                                            "WHERE Abono = 0 AND Monto > 0 ORDER BY Cliente, Fecha, Código"))) {
            FilaUsos f = nueva(a.value(QStringLiteral("Fecha")));
            f.Fijo(QStringLiteral("Cuenta"), 1000000);
            f.Fijo(QStringLiteral("Lógico"), 0);
            f.Fijo(QStringLiteral("CampoTexto01"), TextoDeValor(a.value(QStringLiteral("Nombre"))));
            for (const char* c : {"CampoTexto02", "CampoTexto03", "CampoTexto04", "CampoTexto05"})
                f.Fijo(QString::fromUtf8(c), QStringLiteral(" "));
            f.Fijo(QStringLiteral("Doble01"), 0.0);
            f.Fijo(QStringLiteral("Doble02"), 0.0);
            f.Fijo(QStringLiteral("Doble03"), -a.value(QStringLiteral("Monto")).toDouble());
            f.Fijo(QStringLiteral("EncabezadoTexto10"), hora);
            filas << f;
        }
    EscriboFilasUsos(db, kTabla, reporte, filas, avance);
    t.Confirmar();
}

void PreparoCxCDetalle(const QString& reporte, bool todas, int ámbito, bool aLaFecha, const QDate& hasta,
                       const AvanceStaging& avance) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    GuardoPeríodo(db, aLaFecha ? hasta : Hoy());
    const QString díaHasta = TextoDía(hasta);
    const QString díaSiguiente = TextoDía(hasta.addDays(1));

    QVector<QSqlRecord> documentos;
    if (!aLaFecha) {
        documentos = DocumentosPeríodo(db, todas, ámbito);
    } else {
        // Open at the date: dated on or before it, not annulled, not paid off before it.
        documentos = Filas(
            db,
            QStringLiteral(
                "SELECT a.Código AS ElCódigo, '' AS LaNota, a.Fecha AS LaFecha, 0 AS Total, 'V' AS Tipo, 0 AS TotalAbonado, "
                "t.TotalFactura AS TotalFactura, a.Cliente AS Cliente, a.Factura AS Factura, a.Fecha AS Fecha, "
                "a.NombreCliente AS NombreCliente, a.Control AS Control, a.NombreVendedor AS NombreVendedor, a.Local AS Local, "
                "a.CampoTextoAdic01 AS CampoTextoAdic01 "
                "FROM main.\"Consulta VentasAct\" a "
                "LEFT JOIN main.\"Consulta Ventas Productos Total Act\" t ON a.Código = t.Código "
                "WHERE a.Fecha < ? AND a.Anulada = 0%1 AND (a.FechaCancelación IS NULL OR a.FechaCancelación >= ?)%2 "
                "UNION ALL "
                "SELECT n.Código, n.Número, n.Fecha, 0, 'ND', 0, "
                "ifnull(n.Monto, 0) + ifnull(n.MontoExcento, 0) + (ifnull(n.Monto, 0) * ifnull(n.PorcentImpuesto, 0)), "
                "n.Cliente, n.Factura, n.Fecha, n.NombreCliente, n.Control, n.NombreVendedor, 0, '' "
                "FROM main.\"Consulta NotaDébitoVenta\" n "
                "WHERE n.Fecha < ? AND n.Anulada = 0 AND (n.FechaCancelación IS NULL OR n.FechaCancelación >= ?)%3 "
                "ORDER BY Cliente, Fecha, Tipo DESC, ElCódigo")
                .arg(SoloGeneral(todas, ámbito, QStringLiteral("a.Local")), CondiciónSerie(ámbito, QStringLiteral("a.Local")),
                     // Debit notes count as general series.
                     CondiciónSerie(ámbito, QStringLiteral("0"))),
            {díaSiguiente, díaHasta, díaSiguiente, díaHasta});
    }

    const QString hora = HoraDeStaging();
    QVector<FilaUsos> filas;
    int registro = 0;
    qint64 clienteActual = 0, documentoActual = 0;
    QString tipoActual;
    double saldo = 0;
    auto identidad = [&](FilaUsos& f, const QVariant& código, const QVariant& fecha, const QVariant& cliente, bool lógico) {
        f.Fijo(QStringLiteral("Registro"), ++registro);
        f.Fijo(QStringLiteral("Código"), código);
        f.Fijo(QStringLiteral("Fecha"), fecha);
        f.Fijo(QStringLiteral("Inicio"), TextoDía(kInicioCuentas));
        f.Fijo(QStringLiteral("Final"), díaHasta);
        f.Fijo(QStringLiteral("Cuenta"), cliente);
        f.Fijo(QStringLiteral("Lógico"), lógico ? 1 : 0);
    };

    const QHash<qint64, QVector<QSqlRecord>> abonosFacturas = AbonosDocumentos(db, documentos, false, aLaFecha, díaSiguiente);
    const QHash<qint64, QVector<QSqlRecord>> abonosNotas = AbonosDocumentos(db, documentos, true, aLaFecha, díaSiguiente);
    for (const QSqlRecord& d : documentos) {
        const QString tipo = d.value(QStringLiteral("Tipo")).toString();
        const qint64 código = d.value(QStringLiteral("ElCódigo")).toLongLong();
        const bool nota = tipo == QStringLiteral("ND");
        const QVector<QSqlRecord> abonos = (nota ? abonosNotas : abonosFacturas).value(código);
        int siguiente = 0;
        do {
            FilaUsos f;
            const qint64 cliente = d.value(QStringLiteral("Cliente")).toLongLong();
            identidad(f, código, d.value(QStringLiteral("LaFecha")), d.value(QStringLiteral("Cliente")), Sí(d.value(QStringLiteral("Local"))));
            f.Fijo(QStringLiteral("Doble04"), 0.0);
            if (cliente != clienteActual) {
                clienteActual = cliente;
                saldo = 0;
            }
            if (tipo != tipoActual || código != documentoActual) {
                // An invoice missing from the totals query counts as 0.
                const double total = d.value(QStringLiteral("TotalFactura")).toDouble();
                f.Fijo(QStringLiteral("Doble01"), total);
                saldo += total;
                documentoActual = código;
                tipoActual = tipo;
            }
            f.Fijo(QStringLiteral("CampoTexto01"), TextoDeValor(d.value(QStringLiteral("NombreCliente"))));
            f.Fijo(QStringLiteral("CampoTexto02"), TextoDeValor(d.value(QStringLiteral("NombreVendedor"))));
            f.Fijo(QStringLiteral("CampoTexto03"), OchoDígitos(d.value(nota ? QStringLiteral("LaNota") : QStringLiteral("Factura"))));
            f.Fijo(QStringLiteral("CampoTexto04"), OchoDígitos(d.value(QStringLiteral("Control"))));
            if (tipo == QStringLiteral("V")) {
                const QVariant pedido = d.value(QStringLiteral("CampoTextoAdic01"));
                f.Fijo(QStringLiteral("CampoTexto05"), pedido.isNull() ? QStringLiteral(" ") : OchoDígitos(pedido));
            } else if (nota) {
                f.Fijo(QStringLiteral("CampoTexto05"), OchoDígitos(d.value(QStringLiteral("Factura"))));
            }
            f.Fijo(QStringLiteral("CampoTexto06"), tipo);
            if (!aLaFecha) {
                const QVariant abonado = d.value(QStringLiteral("TotalAbonado"));
                f.Fijo(QStringLiteral("Doble02"), abonado.isNull() ? 0.0 : abonado.toDouble());
            }
            f.Fijo(QStringLiteral("Doble03"), d.value(QStringLiteral("Total")).toDouble());
            f.Fijo(QStringLiteral("Doble06"), saldo);
            if (siguiente < abonos.size()) {
                const QSqlRecord& a = abonos[siguiente++];
                const double monto = a.value(QStringLiteral("Monto")).toDouble();
                f.Fijo(QStringLiteral("CampoTextoEsp01"), TextoDeValor(a.value(QStringLiteral("Fecha"))));
                f.Fijo(QStringLiteral("CampoTextoEsp02"), TextoDeValor(a.value(QStringLiteral("Cheque"))));
                f.Fijo(QStringLiteral("CampoTextoEsp03"), TextoDeValor(a.value(QStringLiteral("Banco"))));
                f.Fijo(QStringLiteral("Doble04"), monto);
                saldo -= monto;
                f.Fijo(QStringLiteral("Doble05"), saldo);
                f.Fijo(QStringLiteral("Doble07"), 0.0);
                if (aLaFecha) f.Fijo(QStringLiteral("Doble02"), monto);
            }
            f.Fijo(QStringLiteral("EncabezadoTexto10"), hora);
            filas << f;
        } while (siguiente < abonos.size());
    }

    if (ámbito != 3) {
        const QVector<QSqlRecord> previos =
            aLaFecha ? Filas(db,
                             QStringLiteral("SELECT * FROM main.\"Consulta AbonoPrevioVenta\" WHERE Fecha < ? AND "
                                            "(FechaAsignación IS NULL OR FechaAsignación >= ?) AND Monto > 0 "
                                            "ORDER BY Cliente, Fecha, Código"),
                             {díaSiguiente, díaHasta})
                     : Filas(db, QStringLiteral("SELECT * FROM main.\"Consulta AbonoPrevioVenta\" WHERE Abono = 0 AND Monto > 0 "
                                                "ORDER BY Cliente, Fecha, Código"));
        for (const QSqlRecord& a : previos) {
            FilaUsos f;
            identidad(f, QVariant(), a.value(QStringLiteral("Fecha")), a.value(QStringLiteral("Cliente")), true);
            f.Fijo(QStringLiteral("Código"), 1000000 + registro);
            const double monto = a.value(QStringLiteral("Monto")).toDouble();
            f.Fijo(QStringLiteral("CampoTexto01"), TextoDeValor(a.value(QStringLiteral("Nombre"))));
            f.Fijo(QStringLiteral("CampoTexto02"), QStringLiteral(" "));
            f.Fijo(QStringLiteral("CampoTexto03"), QStringLiteral("           Abono"));
            f.Fijo(QStringLiteral("CampoTexto04"), QStringLiteral(" "));
            f.Fijo(QStringLiteral("CampoTexto05"), QStringLiteral("Previo") + TextoNúmero(a.value(QStringLiteral("Código")).toLongLong()));
            f.Fijo(QStringLiteral("CampoTexto06"), QStringLiteral("ZZ"));
            f.Fijo(QStringLiteral("Doble01"), 0.0);
            f.Fijo(QStringLiteral("Doble02"), monto);
            f.Fijo(QStringLiteral("Doble03"), 0.0);
            // Printed in the payment column, so the report shows what was received.
            f.Fijo(QStringLiteral("Doble04"), monto);
            f.Fijo(QStringLiteral("Doble06"), 0.0);
            f.Fijo(QStringLiteral("Doble07"), monto);
            f.Fijo(QStringLiteral("EncabezadoTexto10"), hora);
            filas << f;
        }
    }

    // Balance pass: each client's rows in the order they were numbered; a
    // document row sets the client's balance, a prior payment lowers it and
    // keeps the result. Clients are told apart by code, also when two share
    // a name.
    QHash<qint64, double> saldos;
    for (FilaUsos& f : filas) {
        const qint64 cliente = f.Valor(QStringLiteral("Cuenta")).toLongLong();
        double& s = saldos[cliente];
        if (f.Valor(QStringLiteral("CampoTexto06")).toString() != QStringLiteral("ZZ")) {
            s = f.Tiene(QStringLiteral("Doble05")) ? f.Valor(QStringLiteral("Doble05")).toDouble()
                                                  : f.Valor(QStringLiteral("Doble06")).toDouble();
        } else {
            s -= f.Valor(QStringLiteral("Doble07")).toDouble();
            f.Fijo(QStringLiteral("Doble06"), s);
        }
    }

    EscriboFilasUsos(db, kTabla, reporte, filas, avance);
    t.Confirmar();
}
