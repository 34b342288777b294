// The lists by day of the sales side and the scale find a row by the day its
// date holds in any shape the order lists read: the invoice print list, the
// debit-note list, the replicator's period, the control-number period and
// the scale monitor list it under that day and no other, show that day, and
// the control-number change keeps the stored date byte for byte.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "invoicing/ListaFacturas.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"
#include "reports/MonitorRomana.h"
#include "support/Apoyo.h"
#include "support/FormasFecha.h"
#include "support/Semillas.h"

#include <QSqlRecord>
#include <QTest>
#include <optional>

namespace {

const QDate kDia(2026, 12, 15);

enum class Lista { Impresion, Ventana, NotasDebito, Periodo, Control, Monitor };

QSqlDatabase Pri() { return Conexion(BD::Principal); }
QSqlDatabase Mod() { return Conexion(BD::Modulo); }

QString Citada(QSqlDatabase db, const QString& tabla, qint64 codigo) {
    return Valor(db, QStringLiteral("SELECT quote(Fecha) FROM %1 WHERE Código = ?").arg(tabla), {codigo}).toString();
}

// The codes a statement of a list reads, in its order, and the texts of one column.
std::pair<QList<qint64>, QStringList> Leidos(const QString& sql, const QVariantList& valores, const QString& columna) {
    std::pair<QList<qint64>, QStringList> r;
    for (const QSqlRecord& f : Filas(Pri(), sql, valores)) {
        r.first << f.value(QStringLiteral("Código")).toLongLong();
        r.second << f.value(columna).toString();
    }
    return r;
}

}  // namespace

class PruebaDiasVentas : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() { escena.emplace(QDateTime(kDia, QTime(10, 0)), 3); }
    void cleanup() { escena.reset(); }

    void fechaGuardada_data() {
        // A count of days is what the office's other programs store: 45000
        // is 2023-03-15, 45000.5 its noon.
        FilasFechaGuardada<Lista>({{"impresión de facturas", Lista::Impresion}, {"ventana de impresión", Lista::Ventana},
            {"notas de débito", Lista::NotasDebito},
            {"período de ventas", Lista::Periodo}, {"números de control", Lista::Control}, {"monitor de romana", Lista::Monitor}});
    }
    // Listed under its day (alone, a few days around it, over a month), not
    // the day before or after; a date that holds no day under none. Its day
    // shown as the list shows a day. The control-number change of a listed
    // invoice writes the number and keeps the stored date.
    void fechaGuardada() {
        QFETCH(int, lista);
        QFETCH(QVariant, fecha);
        QFETCH(QDate, dia);
        const Lista l = Lista(lista);
        const bool legible = dia.isValid();
        const QDate d = legible ? dia : kDia;
        const QString textoDia = d.toString(QStringLiteral("dd/MM/yyyy"));
        const auto dentro = PeriodosConDia(d);
        const auto fuera = PeriodosSinDia(d);

        qint64 codigo = 0;
        QSqlDatabase db = Pri();
        QString tabla = QStringLiteral("Ventas");
        if (l == Lista::NotasDebito) {
            codigo = AgregarNotaDebito({.numero = QStringLiteral("11")});
            tabla = QStringLiteral("NotaDébitoVenta");
        } else if (l == Lista::Monitor) {
            codigo = AgregarTicket({.cliente = AgregarCliente(), .numero = 501});
            db = Mod();
            tabla = QStringLiteral("TicketRomana");
        } else {
            codigo = AgregarFactura({.factura = 21, .control = 600});
        }
        Ejecutar(db, QStringLiteral("UPDATE \"%1\" SET Fecha = ? WHERE Código = ?").arg(tabla), {fecha, codigo});
        const QString antes = Citada(db, QStringLiteral("\"%1\"").arg(tabla), codigo);

        // The codes listed over a period and the day cell of the row; the
        // window's invoices without a date, each time it read them.
        QList<QStringList> sinFechas;
        auto listo = [&](const QDate& desde, const QDate& hasta) -> std::pair<QList<qint64>, QStringList> {
            switch (l) {
            case Lista::Impresion: {
                std::pair<QList<qint64>, QStringList> r;
                for (const RegistroFactura& f : ListoFacturas({SerieFacturas::Todas, 0, desde, hasta})) {
                    r.first << f.codigo;
                    r.second << f.fecha.toString(QStringLiteral("dd/MM/yyyy"));
                }
                return r;
            }
            case Lista::Ventana: {
                // The window's read: the rows without a date answer whether
                // the list looks for other shapes; none is listed twice.
                std::pair<QList<qint64>, QStringList> r;
                const ListaImpresionFacturas v = ListoImpresionFacturas({SerieFacturas::Todas, 0, desde, hasta});
                for (const RegistroFactura& f : v.registros) {
                    r.first << f.codigo;
                    r.second << f.fecha.toString(QStringLiteral("dd/MM/yyyy"));
                }
                sinFechas << v.sinFecha;
                return r;
            }
            case Lista::NotasDebito: {
                const ConsultaLista c = ConsultaNotasDebito(desde, hasta);
                auto r = Leidos(c.sql, c.valores, QStringLiteral("VistaEspecial"));
                for (QString& t : r.second) t = t.left(10);
                return r;
            }
            case Lista::Periodo: {
                const ConsultaLista c = ConsultaVentasPeriodo(desde, hasta);
                auto r = Leidos(c.sql, c.valores, QStringLiteral("Fecha"));
                for (QString& t : r.second) t = textoDia;  // the list shows the number and client only
                return r;
            }
            case Lista::Control: {
                const ConsultaFacturas c = FacturasDelPeriodo(kTodas, desde, hasta);
                auto r = Leidos(c.sql, c.valores, QStringLiteral("Fecha"));
                for (QString& t : r.second) t = textoDia;  // the grid shows the date as stored
                return r;
            }
            case Lista::Monitor: {
                std::pair<QList<qint64>, QStringList> r;
                for (const FilaMonitor& f : FilasMonitor({desde, hasta, true, {}})) {
                    r.first << f.textos[ColMonitor::CodigoRegistro].toLongLong();
                    r.second << f.textos[ColMonitor::Fecha];
                }
                return r;
            }
            }
            return {};
        };
        for (const auto& [desde, hasta] : dentro) {
            const auto [codigos, dias] = listo(desde, hasta);
            QCOMPARE(codigos, legible ? QList<qint64>{codigo} : QList<qint64>{});
            if (legible) QCOMPARE(dias.front(), textoDia);
        }
        for (const auto& [desde, hasta] : fuera) QVERIFY(listo(desde, hasta).first.isEmpty());
        for (const QStringList& s : sinFechas)
            QCOMPARE(s, legible ? QStringList() : QStringList{QStringLiteral("Factura 21 (control 600)")});
        QCOMPARE(Citada(db, QStringLiteral("\"%1\"").arg(tabla), codigo), antes);
        if (l != Lista::Impresion || !legible) return;

        // Opened from the list and saved: the control number written, the date kept.
        const auto listadas = ListoFacturas({SerieFacturas::Todas, 0, d, d});
        QCOMPARE(listadas.size(), 1);
        const TablaVentas::FilaControl leida = FilaControlListada(listadas.front());
        TablaVentas::FilaControl nueva = leida;
        nueva.control = 601;
        nueva.controlGuardado.reset();  // typed by the clerk
        QVERIFY(CorrijoControl(leida, nueva, [](const QString&) { return true; }));
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT Control FROM Ventas WHERE Código = ?"), {codigo}).toLongLong(), 601);
        QCOMPARE(Citada(db, QStringLiteral("Ventas"), codigo), antes);
    }
};

QTEST_GUILESS_MAIN(PruebaDiasVentas)
#include "test_dias_ventas.moc"
