// The US-dollar rate dialog: the typed text read as a rate, the rate stored
// with its history row and audit record, and the window.
#include "admin/RegistroAdministracion.h"
#include "admin/TasaDolar.h"
#include "admin/frmCambiarTasaDollar.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "platform/controles/MarcaCambios.h"
#include "support/Apoyo.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/Tecleo.h"
#include "tables/Comparacion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Fixed instant for RelojFijo, so Momento texts can be compared exactly: the first change is
// stamped with it and, after Avanzar(60), the second one a minute later.
const QDateTime kAhora(QDate(2024, 5, 20), QTime(10, 30, 15));

// Reads the stored rate straight from the principal file, bypassing the dialog, so each check sees
// what a later session would read.
double TasaGuardada() {
    return Valor(Conexion(BD::Principal), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble();
}

// History rows in Código order, so index 0 is the earliest change; checks read columns by
// position: 0 Código, 1 Usuario, 2 Tasa, 3 Momento.
QVector<QSqlRecord> Historial() {
    return Filas(Conexion(BD::Modulo), QStringLiteral("SELECT Código, Usuario, Tasa, Momento FROM HistoricoTasasUSD ORDER BY Código"));
}

// Audit records in insertion (rowid) order; column 3, Registro, is compared with a history row's
// Código to prove the two belong to one change.
QVector<QSqlRecord> Auditoria() {
    return Filas(Conexion(BD::Auditoria), QStringLiteral("SELECT Usuario, Accion, Momento, Registro FROM Registros ORDER BY rowid"));
}

// Opens the real dialog with captured messages. m is declared before f, so it is constructed first
// and destroyed last, and f's messages land in m.mensajes and m.titulos rather than on screen.
struct Dialogo {
    MensajesGuionados m;
    frmCambiarTasaDollar f;
    bool aceptado = false;
    Dialogo() {
        // aceptado turns true only through QDialog::accepted, so a refusal or failure that leaves
        // the dialog open keeps it false; f as context object drops the connection with the
        // dialog.
        QObject::connect(&f, &QDialog::accepted, &f, [this] { aceptado = true; });
        f.show();
        f.Activar();
        // Focus goes to the rate box so QTest key events and EscriboEnCaja reach it.
        f.T[0]->setFocus();
    }
};

}  // namespace

class PruebaTasa : public QObject {
    Q_OBJECT
private slots:
    void tasaDeTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("vale");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<QString>("mensaje");
        const QString malo = QStringLiteral("\"Tasa de Cambio USD\" no es un número válido. Escríbalo así: 1.234.567,891234.");
        // Empty text is refused with an empty message, so the dialog shows nothing for it.
        QTest::newRow("vacío") << "" << false << 0.0 << "";
        QTest::newRow("letras") << "abc" << false << 0.0 << malo;
        QTest::newRow("solo coma") << "," << false << 0.0 << malo;
        QTest::newRow("dos comas") << "1,2,3" << false << 0.0 << malo;
        QTest::newRow("cero") << "0" << true << 0.0 << "";
        QTest::newRow("con miles") << "1.234,5" << true << 1234.5 << "";
        QTest::newRow("tres decimales") << "36,125" << true << 36.13 << "";
        QTest::newRow("redondeo hacia abajo") << "36,124" << true << 36.12 << "";
        QTest::newRow("punto inglés") << "36.5" << false << 0.0 << malo;
        QTest::newRow("punto inglés corto") << "12.5" << false << 0.0 << malo;
        QTest::newRow("punto de miles") << "12.500" << true << 12500.0 << "";
        QTest::newRow("negativo") << "-36" << false << 0.0 << "\"Tasa de Cambio USD\" no admite valores negativos.";
        QTest::newRow("exponente") << "3e1" << false << 0.0 << malo;
        QTest::newRow("demasiado grande") << "99999999999999999999" << false << 0.0
                                          << "\"Tasa de Cambio USD\" no puede ser mayor que 99.999.999.999,99.";
        QTest::newRow("máximo") << "99.999.999.999,99" << true << 99999999999.99 << "";
        QTest::newRow("sube al máximo") << "99.999.999.999,994999" << true << 99999999999.99 << "";
        QTest::newRow("pasa del máximo al redondear") << "99.999.999.999,995" << false << 0.0
                                                      << "\"Tasa de Cambio USD\" no puede ser mayor que 99.999.999.999,99.";
        QTest::newRow("cero con decimales") << "0,00" << true << 0.0 << "";
        QTest::newRow("medio centavo sube") << "0,005" << true << 0.01 << "";
        QTest::newRow("redondea a cero") << "0,004999" << false << 0.0
                                         << "\"Tasa de Cambio USD\" no puede ser menor que 0,01: 0,004999 se guardaría como 0,00, "
                                            "que significa que no hay tasa.";
    }
    void tasaDeTexto() {
        QFETCH(QString, texto);
        QFETCH(bool, vale);
        QFETCH(double, tasa);
        QFETCH(QString, mensaje);
        // Seeded with "?" so the final compare proves TasaDeTexto always writes the message,
        // clearing it to empty for accepted and empty text.
        QString rechazo = QStringLiteral("?");
        const auto r = TasaDeTexto(texto, &rechazo);
        QCOMPARE(r.has_value(), vale);
        // The rate is compared only when one was returned; dereferencing an empty optional is
        // undefined.
        if (vale) QCOMPARE(*r, tasa);
        QCOMPARE(rechazo, mensaje);
    }

    // The rate, its history row and the audit record whose Registro is the history row.
    void cambioTasa() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        // CambioTasa takes the new rate, the user and the rate as the window read it, and returns
        // the new history row's Código. Each call is given a fresh read, so neither is refused as
        // stale.
        const qint64 uno = CambioTasa(36.13, 7, LeoTasaGuardada());
        reloj.Avanzar(60);
        const qint64 dos = CambioTasa(36.13, 8, LeoTasaGuardada());
        QCOMPARE(TasaGuardada(), 36.13);
        const auto h = Historial();
        QCOMPARE(h.size(), 2);
        QCOMPARE(h[0].value(0).toLongLong(), uno);
        QCOMPARE(h[1].value(0).toLongLong(), dos);
        // Only the first row's user, rate and time are checked field by field; the second row is
        // checked by its Código and Momento, and its user through the audit record.
        QCOMPARE(h[0].value(1).toInt(), 7);
        QCOMPARE(h[0].value(2).toDouble(), 36.13);
        QCOMPARE(h[0].value(3).toString(), QStringLiteral("2024-05-20 10:30:15"));
        QCOMPARE(h[1].value(3).toString(), QStringLiteral("2024-05-20 10:31:15"));
        const auto a = Auditoria();
        QCOMPARE(a.size(), 2);
        // The second audit record carries user 8, the clock after the minute's advance, and
        // Registro equal to the second history Código.
        QCOMPARE(a[1].value(0).toInt(), 8);
        QCOMPARE(a[1].value(1).toInt(), 3);
        QCOMPARE(a[1].value(2).toString(), QStringLiteral("2024-05-20 10:31:15"));
        QCOMPARE(a[1].value(3).toLongLong(), dos);
    }

    // The rate and its history row are stored together or not at all.
    void cambioTasaFallido_data() {
        // Two ways the change can fail: no Configuración row to update, or the history table made
        // to fail through InyectarFalla.
        QTest::addColumn<QString>("falla");
        QTest::newRow("sin fila de configuración") << "configuración";
        QTest::newRow("historial que falla") << "historial";
    }
    void cambioTasaFallido() {
        QFETCH(QString, falla);
        CarpetaPrueba c;
        // Starting rate 30 differs from the attempted 40, so a partly applied change would show.
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        if (falla == QLatin1String("configuración"))
            Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Configuración"));
        else
            InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("HistoricoTasasUSD"));
        // The whole expression, including LeoTasaGuardada, must throw ErrorBD.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CambioTasa(40, 1, LeoTasaGuardada()));
        // With the row deleted there is no rate to read back, so the rate is checked only in the
        // history case.
        if (falla != QLatin1String("configuración")) QCOMPARE(TasaGuardada(), 30.0);
        QVERIFY(Historial().isEmpty());
        QVERIFY(Auditoria().isEmpty());
    }

    // Another station changes the stored rate between the window's read and
    // the change: nothing is stored (rate, history, audit, notes), the
    // refusal says what the rate is now; unchanged, the change is stored.
    // With either file in WAL too, where the change commits file by file.
    // The same for the rate accepted as shown: its history row and audit
    // record are added, the stored rate is not rewritten.
    void cambioComparado_data() {
        // Three journal setups times new or repeated rate times changed or untouched by another
        // station give twelve rows.
        QTest::addColumn<QString>("wal");
        QTest::addColumn<bool>("cambia");
        QTest::addColumn<bool>("repetida");
        for (const char* wal : {"ninguno", "principal", "módulo"})
            for (const bool repetida : {false, true}) {
                const char* como = repetida ? "aceptada como se muestra" : "nueva";
                QTest::addRow("%s en WAL, %s, sin cambio", wal, como) << QString::fromUtf8(wal) << false << repetida;
                QTest::addRow("%s en WAL, %s, cambiada", wal, como) << QString::fromUtf8(wal) << true << repetida;
            }
    }
    void cambioComparado() {
        QFETCH(QString, wal);
        QFETCH(bool, cambia);
        QFETCH(bool, repetida);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        if (wal != QLatin1String("ninguno")) {
            // This code's own connections are closed before another connection switches one file
            // to WAL.
            CerrarConexiones();
            OtraEstacion(wal == QLatin1String("principal") ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo,
                         {QStringLiteral("PRAGMA journal_mode=WAL")});
        }
        // A joint write is reported atomic only when neither file is in WAL.
        QCOMPARE(EscrituraConjuntaAtomica(ConexionConjunta()), wal == QLatin1String("ninguno"));
        // Read before any other station's change, as the window reads it when it opens.
        const TablaConfiguracion::Tasa mostrada = LeoTasaGuardada();
        // RepitoTasa takes no new rate: it records the shown rate again.
        const auto escribo = [&] { return repetida ? RepitoTasa(7, mostrada) : CambioTasa(36.13, 7, mostrada); };
        if (!cambia) {
            const qint64 h = escribo();
            // A repeated rate leaves the stored 30 as it was; a new one stores 36.13. Either way
            // there is exactly one history row and one audit record pointing at it.
            QCOMPARE(TasaGuardada(), repetida ? 30.0 : 36.13);
            QCOMPARE(Historial().size(), 1);
            QCOMPARE(Auditoria().size(), 1);
            QCOMPARE(Auditoria()[0].value(3).toLongLong(), h);
            return;
        }
        // The other station writes after mostrada was read, so the shown rate is stale.
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 31.5")});
        try {
            escribo();
            QFAIL("el cambio no se rechazó");
        } catch (const Comparacion::RegistroModificado& e) {
            // The refusal gives the current value in the plant's format: 31.5 shows as "31,50".
            QCOMPARE(e.Descripcion(), QStringLiteral("La tasa de cambio USD fue modificada desde otra estación: "
                                                     "cambió su valor (ahora 31,50). No se guardó nada."));
        }
        QCOMPARE(TasaGuardada(), 31.5);
        QVERIFY(Historial().isEmpty());
        QVERIFY(Auditoria().isEmpty());
        // EscriturasEnCurso is checked only where the table exists; when it does, no note of the
        // refused change may remain.
        if (ExisteTabla(Conexion(BD::Modulo), QStringLiteral("EscriturasEnCurso")))
            QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM EscriturasEnCurso")).toInt(), 0);
    }

    // With a file in WAL the rate is stored in a commit after its history
    // row's: another station's rate stored between the two commits stands,
    // and the change leaves nothing (history row, note, audit record).
    void cambioEntreLosDosCommits_data() {
        QTest::addColumn<QString>("wal");
        QTest::newRow("principal en WAL") << QStringLiteral("principal");
        QTest::newRow("módulo en WAL") << QStringLiteral("módulo");
    }
    void cambioEntreLosDosCommits() {
        QFETCH(QString, wal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        CerrarConexiones();
        OtraEstacion(wal == QLatin1String("principal") ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo,
                     {QStringLiteral("PRAGMA journal_mode=WAL")});
        QSqlDatabase db = ConexionConjunta();
        // With a file in WAL the change is not one atomic write, which is what lets another write
        // land between its commits.
        QVERIFY(!EscrituraConjuntaAtomica(db));
        const TablaConfiguracion::Tasa mostrada = LeoTasaGuardada();
        {
            // At the second commit's BEGIN.
            EscrituraEntreLecturas otra(db, Sesion.RutaBDPrincipal, "BEGIN", "UPDATE Configuración SET TasaMonedaEspecial = 31.5", 2);
            // While otra is alive, its write to the principal file happens at the second commit's
            // BEGIN. CambioTasa must still notice it and undo the history row already committed.
            try {
                CambioTasa(36.13, 7, mostrada);
                QFAIL("el cambio no se rechazó");
            } catch (const Comparacion::RegistroModificado& e) {
                QCOMPARE(e.Descripcion(), QStringLiteral("La tasa de cambio USD fue modificada desde otra estación: "
                                                         "cambió su valor (ahora 31,50). No se guardó nada."));
            }
            // The other station's write must have succeeded, so the refusal is caused by its rate
            // and not by a failed write.
            QCOMPARE(otra.resultado, SQLITE_OK);
        }
        QCOMPARE(TasaGuardada(), 31.5);
        QVERIFY(Historial().isEmpty());
        QVERIFY(Auditoria().isEmpty());
        // The table is queried without an existence check: in this WAL case the change must leave
        // it present and empty.
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM EscriturasEnCurso")).toInt(), 0);
    }

    // What the clerk types or pastes is what is stored, or nothing is and a
    // message names the box: never another number. Enter does not accept.
    void tecleoYPegado_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<double>("tasa");  // -1: refused
        QTest::addColumn<QString>("mensaje");
        // Only a prefix of the message is checked, through startsWith, so the format hint after it
        // is not compared here.
        const QString formato = QStringLiteral("\"Tasa de Cambio USD\" no es un número válido.");
        QTest::newRow("decimal") << "12,5" << false << 12.5 << "";
        QTest::newRow("miles") << "1.234,5" << false << 1234.5 << "";
        QTest::newRow("punto inglés") << "1234.5" << false << -1.0 << formato;
        QTest::newRow("exponente") << "1e5" << false << -1.0 << formato;
        QTest::newRow("negativo") << "-3" << false << -1.0 << "\"Tasa de Cambio USD\" no admite valores negativos.";
        QTest::newRow("cero") << "0" << false << 0.0 << "";
        // Eleven nines without separators are under the ceiling and accepted as 99999999999.
        QTest::newRow("once nueves") << "99999999999" << false << 99999999999.0 << "";
        QTest::newRow("letra al final") << "12a" << false << -1.0 << formato;
        // Pasted text with a unit is not trimmed to its number; the whole text is refused.
        QTest::newRow("pegado con unidad") << "12,5 kg" << true << -1.0 << formato;
        QTest::newRow("pegado") << "36,25" << true << 36.25 << "";
        QTest::newRow("redondea a cero") << "0,004999" << false << -1.0
                                         << "\"Tasa de Cambio USD\" no puede ser menor que 0,01: 0,004999 se guardaría como 0,00";
        QTest::newRow("pasa del campo") << "99.999.999.999,999999" << false << -1.0
                                        << "\"Tasa de Cambio USD\" no puede ser mayor que 99.999.999.999,99.";
        QTest::newRow("pegado pasa del campo") << "99.999.999.999,995" << true << -1.0
                                               << "\"Tasa de Cambio USD\" no puede ser mayor que 99.999.999.999,99.";
    }
    void tecleoYPegado() {
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(double, tasa);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        Dialogo d;
        QLineEdit* t = d.f.T[0];
        // The stored 30 is shown with two decimals and a decimal comma.
        QCOMPARE(t->text(), QStringLiteral("30,00"));
        EscriboEnCaja(t, texto, pegado);
        // The box keeps exactly what was typed or pasted; no input filter rewrites or drops
        // characters.
        QCOMPARE(t->text(), texto);
        // Return must neither accept the dialog nor raise a message; only the Aceptar button acts.
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(!d.aceptado);
        QVERIFY(d.m.mensajes.isEmpty());
        QTest::mouseClick(d.f.Aceptar, Qt::LeftButton);
        if (tasa < 0) {
            QCOMPARE(d.m.mensajes.size(), 1);
            QVERIFY2(d.m.mensajes[0].startsWith(mensaje), qPrintable(d.m.mensajes[0]));
            QVERIFY(!d.aceptado);
            QCOMPARE(TasaGuardada(), 30.0);
            QVERIFY(Historial().isEmpty());
            // On refusal the typed text stays in the box for the clerk to correct.
            QCOMPARE(t->text(), texto);
        } else {
            // On success the stored rate and the history row's Tasa both equal the value read from
            // the text.
            QCOMPARE(d.m.mensajes, QStringList{"Tasa de Venta establecida con éxito."});
            QVERIFY(d.aceptado);
            QCOMPARE(TasaGuardada(), tasa);
            QCOMPARE(Historial().size(), 1);
            QCOMPARE(Historial()[0].value(2).toDouble(), tasa);
        }
    }

    void acepto() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        // User 5 must appear as Usuario in the history row.
        Sesion.UsuarioActual = 5;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 1234.5"));
        Dialogo d;
        QCOMPARE(d.f.windowTitle(), QStringLiteral("Cambiar Tasa de Dollar"));
        // The stored 1234.5 is shown with a thousands dot and two decimals.
        QCOMPARE(d.f.T[0]->text(), QStringLiteral("1.234,50"));
        QVERIFY(d.f.T[0]->alignment() & Qt::AlignRight);
        // Empty: nothing. Not a number in the plant's format: refused with a message naming the box.
        for (const char* texto : {"", ",", "1,2,3", "36.5"}) {
            d.f.T[0]->setText(QString::fromLatin1(texto));
            d.f.Aceptar->click();
        }
        QVERIFY(!d.aceptado);
        QCOMPARE(d.m.mensajes.size(), 3);
        for (const QString& m : d.m.mensajes) QVERIFY(m.startsWith(QStringLiteral("\"Tasa de Cambio USD\" no es un número válido.")));
        // Clears the captured messages so the next compare sees only what the following click
        // shows.
        d.m.Limpiar();
        QVERIFY(Historial().isEmpty());
        // The shown rate accepted unchanged is stored again, with its history and audit.
        d.f.T[0]->setText(QStringLiteral("1.234,50"));
        d.f.Aceptar->click();
        QCOMPARE(d.m.mensajes, QStringList{"Tasa de Venta establecida con éxito."});
        QCOMPARE(d.m.titulos, QStringList{"Halvenda"});
        QVERIFY(d.aceptado);
        QCOMPARE(TasaGuardada(), 1234.5);
        QCOMPARE(Historial().size(), 1);
        QCOMPARE(Historial()[0].value(1).toInt(), 5);
        QCOMPARE(Auditoria().size(), 1);
        // The audit record's Registro is the history row's Código.
        QCOMPARE(Auditoria()[0].value(3).toLongLong(), Historial()[0].value(0).toLongLong());
    }

    // The rate changed by another station while the dialog shows it: the
    // refusal is shown with the offer, the text typed stays, and Aceptar
    // again stores it over the rate as it is now.
    void cambiadaEnLaVentana() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        Dialogo d;
        QCOMPARE(d.f.T[0]->text(), QStringLiteral("30,00"));
        // Changed after the dialog read 30, so the window's rate is stale.
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 31.5")});
        d.f.T[0]->setText(QStringLiteral("40"));
        d.f.Aceptar->click();
        QCOMPARE(d.m.mensajes.size(), 1);
        QVERIFY2(d.m.mensajes[0].contains(QStringLiteral("La tasa de cambio USD fue modificada desde otra estación: "
                                                        "cambió su valor (ahora 31,50).")),
                 qPrintable(d.m.mensajes[0]));
        // The refusal ends with Comparacion::kOfrezco, the offer to store the typed rate anyway.
        QVERIFY(d.m.mensajes[0].endsWith(Comparacion::kOfrezco));
        QVERIFY(!d.aceptado);
        QCOMPARE(d.f.T[0]->text(), QStringLiteral("40"));
        QCOMPARE(TasaGuardada(), 31.5);
        QVERIFY(Historial().isEmpty());
        d.m.Limpiar();
        // The second click succeeds without reopening, so the refusal must have adopted 31.5 as
        // the rate to compare against; otherwise the click would be refused again.
        d.f.Aceptar->click();
        QCOMPARE(d.m.mensajes, QStringList{"Tasa de Venta establecida con éxito."});
        QVERIFY(d.aceptado);
        QCOMPARE(TasaGuardada(), 40.0);
        QCOMPARE(Historial().size(), 1);
    }

    // The same with the box left as it was shown: the refusal puts the rate
    // as stored now in it, marked, and Aceptar again stores what it shows.
    void cambiadaSinTeclear() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        Dialogo d;
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 31.5")});
        // Nothing typed: the box still shows 30,00 when Aceptar is pressed.
        d.f.Aceptar->click();
        QCOMPARE(d.m.mensajes.size(), 1);
        QVERIFY(d.m.mensajes[0].endsWith(Comparacion::kOfrezco));
        QCOMPARE(d.f.T[0]->text(), QStringLiteral("31,50"));
        // The box now holds the current rate and is marked as changed by someone else.
        QVERIFY(MarcadaCambioAjeno(d.f.T[0]));
        QVERIFY(Historial().isEmpty());
        d.m.Limpiar();
        d.f.Aceptar->click();
        QCOMPARE(d.m.mensajes, QStringList{"Tasa de Venta establecida con éxito."});
        // The second click stores the rate the box shows, which equals the current one.
        QCOMPARE(TasaGuardada(), 31.5);
        QCOMPARE(Historial().size(), 1);
    }

    // A failure is shown, and the dialog stays open with its text.
    void fallaVisible() {
        CarpetaPrueba c;
        Dialogo d;
        // The row is deleted after the dialog has read the rate, so opening works and only the
        // change fails.
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Configuración"));
        d.f.T[0]->setText(QStringLiteral("40"));
        d.f.Aceptar->click();
        QCOMPARE(d.m.mensajes.size(), 1);
        // The failure is shown as the generic error message and the dialog is not accepted.
        QVERIFY(d.m.mensajes[0].startsWith(QStringLiteral("Disculpe. Se ha encontrado un error intentando realizar la operación.")));
        QVERIFY(!d.aceptado);
        QCOMPARE(d.f.T[0]->text(), QStringLiteral("40"));
    }

    void entradaDelMenu() {
        CarpetaPrueba c;
        MensajesGuionados m;
        // The registry is cleared before and after, so this registration neither sees nor leaves
        // entries that other tests share.
        LimpiarRegistro();
        RegistrarAdministracion();
        int vistas = 0;
        // Intercepts modal dialogs, counting only those that are frmCambiarTasaDollar and
        // answering every one with 0.
        ModalGuionado modal([&](QDialog& d) {
            if (dynamic_cast<frmCambiarTasaDollar*>(&d)) ++vistas;
            return 0;
        });
        // The menu operation must open the rate dialog exactly once.
        LlamarOperacion(QStringLiteral("mnuDespCambiarTasa"));
        QCOMPARE(vistas, 1);
        LimpiarRegistro();
    }
};

// Runs every private slot, and each slot with a _data twin once per data row.
QTEST_MAIN(PruebaTasa)
#include "test_tasa.moc"
