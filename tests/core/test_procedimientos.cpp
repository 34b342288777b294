/*
 * Checks the shared helper procedures against fixed expected values: when an order counts as
 * overdue under a fixed clock, zero padding, how amounts become text, small string cleanups, and
 * the paths and defaults that starting a session fills in. Each data-driven test reads one row per
 * run through QFETCH.
 */
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "support/Apoyo.h"

#include <QTest>

class PruebaProcedimientos : public QObject {
    Q_OBJECT
private slots:
    void vencimiento_data() {
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<bool>("vencido");
        QTest::newRow("hoy") << 0 << false;
        QTest::newRow("mañana") << -1 << false;
        QTest::newRow("ayer") << 1 << false;
        QTest::newRow("4 días") << 4 << false;
        // Four days back is the last day not overdue and five days back is the first that is.
        QTest::newRow("5 días") << 5 << true;
        QTest::newRow("un año") << 365 << true;
    }
    void vencimiento() {
        QFETCH(int, diasAtras);
        QFETCH(bool, vencido);
        // Just after midnight: the time of day plays no part.
        RelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(0, 0, 5)));
        // The order date is the clock's day minus diasAtras, so a row of 5 gives 2024-03-05
        // (overdue) and a row of 4 gives 2024-03-06 (not).
        QCOMPARE(PedidoVencido(QDate(2024, 3, 10).addDays(-diasAtras)), vencido);
    }

    void dosDigitos() {
        QCOMPARE(DosDigitos(7), QStringLiteral("07"));
        QCOMPARE(DosDigitos(0), QStringLiteral("00"));
        QCOMPARE(DosDigitos(10), QStringLiteral("10"));
        QCOMPARE(DosDigitos(2024), QStringLiteral("2024"));
    }

    void montoTexto_data() {
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("texto");
        // The sign is dropped, a lone leading zero is dropped, amounts round to cents, and ".00"
        // is stripped. For example, 1500.5 gives "1500.50", 12.004 gives "12", and 0.125 gives
        // ".13".
        QTest::newRow("negativo") << -12.5 << "12.50";
        QTest::newRow("medio") << 0.5 << ".50";
        QTest::newRow("redondea arriba") << 99.9975 << "100";
        QTest::newRow("millón") << 1000000.0 << "1000000";
        QTest::newRow("casi cero") << 0.001 << "0";
        QTest::newRow("entero") << 12.0 << "12";
        QTest::newRow("sobra") << 12.004 << "12";
        QTest::newRow("casi uno") << 0.999 << "1";
        QTest::newRow("1500,5") << 1500.5 << "1500.50";
        QTest::newRow("-75,126") << -75.126 << "75.13";
        QTest::newRow("medio centavo") << 0.125 << ".13";
    }
    void montoTexto() {
        QFETCH(double, monto);
        QFETCH(QString, texto);
        const QString r = MontoTexto(monto);
        QCOMPARE(r, texto);
        bool ok = false;
        (r.startsWith('.') ? QString('0' + r) : r).toDouble(&ok);
        QVERIFY2(ok, "always a valid number literal");
        QVERIFY(!r.contains(',') && !r.contains(' '));
    }

    void textos() {
        QCOMPARE(QuitoCeros(QStringLiteral("5.00")), QStringLiteral("5"));
        QCOMPARE(QuitoCeros(QStringLiteral("5.001")), QStringLiteral("5.001"));
        // Only the zeros after a dot are removed, so ".00" becomes empty while "00" stays as it
        // is.
        QCOMPARE(QuitoCeros(QStringLiteral(".00")), QString());
        QCOMPARE(QuitoCeros(QStringLiteral("00")), QStringLiteral("00"));
        QCOMPARE(ComasAEspacios(QStringLiteral("a,,b")), QStringLiteral("a  b"));
        QCOMPARE(ComasAEspacios(QString()), QString());
        QCOMPARE(SustituyoApostrofes(QStringLiteral("O'Hara")), QStringLiteral("O`Hara"));
    }

    void arranque() {
        // Sesion is global, so it is cleared before and after this test so that no other test sees
        // these values.
        Sesion = EstadoSesion{};
        IniciarSesion(QDir::tempPath());
        QCOMPARE(Sesion.RutaPrograma, Sesion.RutaImpresion);
        QVERIFY(Sesion.RutaBDPrincipal.endsWith(QStringLiteral("/Base de Datos.dba")));
        QVERIFY(Sesion.RutaBDModulo.endsWith(QStringLiteral("/dbMorlavia.dba")));
        QVERIFY(Sesion.RutaBDAuditoria.endsWith(QStringLiteral("/dbMorlaviaAudit.dba")));
        QVERIFY(Sesion.RutaBDTemporal.endsWith(QStringLiteral("/Temporal.dba")));
        QCOMPARE(Sesion.UsuarioActual, 0);
        QCOMPARE(Sesion.VendedorDefecto, 1);
        QVERIFY(!Sesion.PuedePesarManual && !Sesion.PuedeFacturarLocal && !Sesion.NegarAgregar);
        QVERIFY(Sesion.RifEmpresa.isEmpty());
        QCOMPARE(Sesion.AccionesAuditoria[0], QStringLiteral("Actualiza Base de Datos"));
        QCOMPARE(Sesion.AccionesAuditoria[3], QStringLiteral("Cambia Tasa USD"));
        // Index 19 is a valid slot in the audit action list but holds no text.
        QVERIFY(Sesion.AccionesAuditoria[19].isEmpty());
        Sesion = EstadoSesion{};
    }
};

QTEST_GUILESS_MAIN(PruebaProcedimientos)
#include "test_procedimientos.moc"
