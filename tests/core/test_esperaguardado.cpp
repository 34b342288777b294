// A save that meets another connection's lock waits for it, shows its
// notice, and is written once the other commits; cancelled, it writes
// nothing and fails with the busy message.
#include "core/Sesion.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "support/Apoyo.h"

#include <QProcess>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace {

// The notice as a test scripts it: it records what it was told, runs
// `accion` at the try numbered `accionEn`, and answers Cancelar from the
// try numbered `cancelarEn` on (never when 0).
class AvisoGuionado final : public AvisoEspera {
public:
    AvisoGuionado() { anterior_ = FijarAvisoEspera(this); }
    ~AvisoGuionado() override { FijarAvisoEspera(anterior_); }
    bool Disponible() override { return disponible; }
    void Mostrar(const QString& texto) override { textos << texto; }
    bool Cancelado() override {
        ++intentos;
        if (intentos == accionEn && accion) accion();
        return cancelarEn > 0 && intentos >= cancelarEn;
    }
    void Ocultar() override { ++ocultado; }

    bool disponible = true;
    int accionEn = 0;
    int cancelarEn = 0;
    std::function<void()> accion;
    QStringList textos;
    int intentos = 0;
    int ocultado = 0;

private:
    AvisoEspera* anterior_ = nullptr;
};

using Manejador = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

Manejador Abro(const QString& ruta) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    return Manejador(h, sqlite3_close);
}

int Corro(sqlite3* h, const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }

// Where the other connection holds its lock, and how.
enum class Tenencia {
    EscrituraPrincipal,  // a write transaction on the main file
    EscrituraModulo,     // a write transaction on the module file
    LecturaPrincipal,    // a read transaction on the main file: the save's commit waits
};

}  // namespace

class PruebaEsperaGuardado : public QObject {
    Q_OBJECT

    static void Tablas() {
        Ejecutar(Conexion(BD::Principal), QStringLiteral("CREATE TABLE EsperaT (Código INTEGER PRIMARY KEY, Texto TEXT)"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("CREATE TABLE EsperaM (Código INTEGER PRIMARY KEY, Texto TEXT)"));
    }

    static int Cuenta(BD bd, const QString& tabla, const QString& texto) {
        return Valor(Conexion(bd), QStringLiteral("SELECT count(*) FROM %1 WHERE Texto = ?").arg(tabla), {texto}).toInt();
    }

    // The save: one row in the main file, and with `conjunta` one in the
    // module file in the same transaction.
    static void Guardo(bool conjunta) {
        QSqlDatabase db = conjunta ? ConexionConjunta() : Conexion(BD::Principal);
        Transaccion t(db);
        Ejecutar(db, QStringLiteral("INSERT INTO main.EsperaT (Texto) VALUES ('nuestra')"));
        if (conjunta) Ejecutar(db, QStringLiteral("INSERT INTO modulo.EsperaM (Texto) VALUES ('nuestra')"));
        t.Confirmar();
    }

private slots:
    void cleanup() { CerrarConexiones(); }

    void esperaYGuardaOCancelaSinEscribir_data() {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("conjunta");
        QTest::addColumn<int>("tenencia");
        QTest::addColumn<bool>("cancelo");
        for (const bool wal : {false, true})
            for (const bool conjunta : {false, true})
                for (const Tenencia t : {Tenencia::EscrituraPrincipal, Tenencia::EscrituraModulo, Tenencia::LecturaPrincipal}) {
                    // A save of the main file alone does not meet the module's lock;
                    // in WAL a reader does not keep a writer from committing.
                    if (t == Tenencia::EscrituraModulo && !conjunta) continue;
                    if (t == Tenencia::LecturaPrincipal && wal) continue;
                    for (const bool cancelo : {false, true})
                        QTest::addRow("%s %s tenencia %d %s", wal ? "wal" : "rollback", conjunta ? "dos archivos" : "un archivo",
                                      int(t), cancelo ? "cancelada" : "esperada")
                            << wal << conjunta << int(t) << cancelo;
                }
    }

    void esperaYGuardaOCancelaSinEscribir() {
        QFETCH(bool, wal);
        QFETCH(bool, conjunta);
        QFETCH(int, tenencia);
        QFETCH(bool, cancelo);
        CarpetaPrueba c;
        Tablas();
        if (wal) Ejecutar(Conexion(BD::Principal), QStringLiteral("PRAGMA journal_mode=WAL"));
        CerrarConexiones();
        const Tenencia t = Tenencia(tenencia);
        const QString ruta = t == Tenencia::EscrituraModulo ? Sesion.RutaBDModulo : Sesion.RutaBDPrincipal;
        Manejador otro = Abro(ruta);
        QVERIFY(otro);
        if (t == Tenencia::LecturaPrincipal) {
            QCOMPARE(Corro(otro.get(), "BEGIN; SELECT count(*) FROM EsperaT;"), SQLITE_OK);
        } else {
            const char* tabla = t == Tenencia::EscrituraModulo ? "EsperaM" : "EsperaT";
            QCOMPARE(Corro(otro.get(), qPrintable(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO %1 (Texto) VALUES ('otra');").arg(tabla))),
                     SQLITE_OK);
        }
        AvisoGuionado aviso;
        // Past the quiet wait the notice shows; at its third try the other
        // connection ends (committed), or the clerk cancels.
        if (cancelo) aviso.cancelarEn = 3;
        else {
            aviso.accionEn = 3;
            aviso.accion = [&] { QCOMPARE(Corro(otro.get(), "COMMIT"), SQLITE_OK); };
        }
        QString falla;
        try {
            Guardo(conjunta);
        } catch (const ErrorBD& e) {
            falla = e.Descripcion();
        }
        QCOMPARE(aviso.textos, QStringList{kTextoEsperaGuardado});
        QCOMPARE(aviso.ocultado, 1);
        if (cancelo) {
            QVERIFY2(falla.contains(QStringLiteral("está siendo usada por otro programa. Por favor intente de nuevo en unos momentos.")),
                     qPrintable(falla));
            QVERIFY2(falla.contains(ruta), qPrintable(falla));
            QCOMPARE(aviso.intentos, 3);
            // The other connection still holds its lock and commits its work.
            QCOMPARE(Corro(otro.get(), "COMMIT"), SQLITE_OK);
        } else {
            QVERIFY2(falla.isEmpty(), qPrintable(falla));
            QCOMPARE(aviso.intentos, 3);
        }
        otro.reset();
        // Both files written, or neither.
        const int esperadas = cancelo ? 0 : 1;
        QCOMPARE(Cuenta(BD::Principal, QStringLiteral("EsperaT"), QStringLiteral("nuestra")), esperadas);
        QCOMPARE(Cuenta(BD::Modulo, QStringLiteral("EsperaM"), QStringLiteral("nuestra")), conjunta ? esperadas : 0);
        if (t != Tenencia::LecturaPrincipal)
            QCOMPARE(Cuenta(t == Tenencia::EscrituraModulo ? BD::Modulo : BD::Principal,
                            t == Tenencia::EscrituraModulo ? QStringLiteral("EsperaM") : QStringLiteral("EsperaT"), QStringLiteral("otra")),
                     1);
        // The connection saves again at once once the file is free.
        aviso.textos.clear();
        Guardo(conjunta);
        QVERIFY(aviso.textos.isEmpty());
    }

    // With no notice to show (no window, or another thread), the wait is
    // bounded: the save fails as busy and writes nothing. The other
    // connection never lets go, so the bound (here a short one, the tests'
    // being out of the way) is what ends the wait on any machine.
    void sinAvisoLaEsperaTieneFin() {
        CarpetaPrueba c;
        Tablas();
        CerrarConexiones();
        Manejador otro = Abro(Sesion.RutaBDPrincipal);
        QCOMPARE(Corro(otro.get(), "BEGIN IMMEDIATE"), SQLITE_OK);
        AvisoGuionado aviso;
        aviso.disponible = false;
        const EsperaSinAviso espera(200);
        QString falla;
        try {
            Guardo(false);
        } catch (const ErrorBD& e) {
            falla = e.Descripcion();
        }
        QVERIFY2(falla.contains(QStringLiteral("está siendo usada por otro programa")), qPrintable(falla));
        QVERIFY(aviso.textos.isEmpty());
        QCOMPARE(Corro(otro.get(), "ROLLBACK"), SQLITE_OK);
        QCOMPARE(Cuenta(BD::Principal, QStringLiteral("EsperaT"), QStringLiteral("nuestra")), 0);
    }

    // A chunk of a read holds both files' read locks (a writer elsewhere
    // cannot commit to either meanwhile) and tells by its versions which
    // file another connection committed to since an earlier chunk.
    void tramoDeLecturaDiceQueCambio() {
        CarpetaPrueba c;
        Tablas();
        QSqlDatabase db = ConexionConjunta();
        const QStringList ambos{kEsquemaPrincipal, kEsquemaModulo};
        Manejador principal = Abro(Sesion.RutaBDPrincipal), modulo = Abro(Sesion.RutaBDModulo);
        QVector<qint64> antes;
        {
            TramoLectura tramo(db, ambos);
            antes = tramo.Versiones();
            QCOMPARE(antes.size(), 2);
            for (sqlite3* otro : {principal.get(), modulo.get()}) {
                QCOMPARE(Corro(otro, "BEGIN IMMEDIATE"), SQLITE_OK);
                QCOMPARE(Corro(otro, "CREATE TABLE Otra (x)"), SQLITE_OK);
                QCOMPARE(Corro(otro, "COMMIT"), SQLITE_BUSY);
                QCOMPARE(Corro(otro, "ROLLBACK"), SQLITE_OK);
            }
        }
        {
            TramoLectura tramo(db, ambos);
            QCOMPARE(tramo.Versiones(), antes);
        }
        QCOMPARE(Corro(modulo.get(), "INSERT INTO EsperaM (Texto) VALUES ('otra')"), SQLITE_OK);
        TramoLectura tramo(db, ambos);
        QCOMPARE(tramo.Versiones().at(0), antes.at(0));
        QVERIFY(tramo.Versiones().at(1) != antes.at(1));
        // The connection's own commits leave its versions as they were.
        tramo.Termino();
        Ejecutar(db, QStringLiteral("INSERT INTO modulo.EsperaM (Texto) VALUES ('nuestra')"));
        const QVector<qint64> despues = TramoLectura(db, ambos).Versiones();
        QCOMPARE(despues, tramo.Versiones());
    }

    // The kernel's lock list as another program could shape it: only a
    // holder (not a waiter) of a lock on one of the files, with a process
    // number of digits that is not this process's, is named.
    void cerrojosDeOtroPrograma_data() {
        QTest::addColumn<QString>("cerrojos");
        QTest::addColumn<QString>("nombre");
        const QString otro = QStringLiteral("1: POSIX  ADVISORY  READ 4242 08:01:77 128 128\n");
        QTest::newRow("holder") << otro << QStringLiteral("otro-4242");
        QTest::newRow("key in capitals") << QStringLiteral("1: POSIX ADVISORY READ 4242 08:01:AB 0 EOF\n") << QStringLiteral("otro-4242");
        QTest::newRow("waiter") << QStringLiteral("1: -> POSIX ADVISORY WRITE 4242 08:01:77 0 EOF\n") << QString();
        QTest::newRow("this process") << QStringLiteral("1: POSIX ADVISORY WRITE 100 08:01:77 0 EOF\n") << QString();
        QTest::newRow("another file") << QStringLiteral("1: POSIX ADVISORY WRITE 4242 08:01:78 0 EOF\n") << QString();
        QTest::newRow("short line") << QStringLiteral("1: POSIX ADVISORY WRITE 4242\n") << QString();
        QTest::newRow("empty") << QString() << QString();
        for (const char* pid : {"../../etc/passwd", "-1", "42a", "", "12345678901"})
            QTest::newRow(pid) << QStringLiteral("1: POSIX ADVISORY WRITE %1 08:01:77 0 EOF\n").arg(QString::fromUtf8(pid)) << QString();
        QTest::newRow("nameless first") << QStringLiteral("1: POSIX ADVISORY WRITE 7 08:01:77 0 EOF\n") + otro << QStringLiteral("otro-4242");
        // The shared memory of a file in WAL: only its write lock (byte 120) keeps a writer waiting.
        QTest::newRow("WAL writer") << QStringLiteral("1: POSIX ADVISORY WRITE 4242 08:01:99 120 120\n") << QStringLiteral("otro-4242");
        QTest::newRow("WAL writer over a range") << QStringLiteral("1: POSIX ADVISORY WRITE 4242 08:01:99 118 EOF\n") << QStringLiteral("otro-4242");
        QTest::newRow("WAL reader") << QStringLiteral("1: POSIX ADVISORY READ 4242 08:01:99 123 123\n") << QString();
        QTest::newRow("WAL shared byte") << QStringLiteral("1: POSIX ADVISORY READ 4242 08:01:99 128 128\n") << QString();
        QTest::newRow("WAL checkpoint") << QStringLiteral("1: POSIX ADVISORY WRITE 4242 08:01:99 121 121\n") << QString();
    }
    void cerrojosDeOtroPrograma() {
        QFETCH(QString, cerrojos);
        QFETCH(QString, nombre);
        QStringList pedidos;
        const qint64 fin = std::numeric_limits<qint64>::max();
        const QVector<CerrojoQueDetiene> claves{
            {QStringLiteral("08:01:77"), 0, fin, false}, {QStringLiteral("08:01:ab"), 0, fin, false}, {QStringLiteral("08:01:99"), 120, 120, true}};
        const QString dado = ProgramaEnCerrojos(cerrojos, claves, QStringLiteral("100"),
                                                [&pedidos](const QString& pid) {
                                                    pedidos << pid;
                                                    return pid == QLatin1String("7") ? QString() : QStringLiteral("otro-") + pid;
                                                });
        QCOMPARE(dado, nombre);
        for (const QString& pid : pedidos) QVERIFY2(pid == QLatin1String("4242") || pid == QLatin1String("7"), qPrintable(pid));
    }

    // With the main file in WAL, another program reading it keeps no save
    // waiting: the notice names the module file and the program writing it.
    void avisoNombraElArchivoTenido() {
        CarpetaPrueba c;
        Tablas();
        Ejecutar(Conexion(BD::Principal), QStringLiteral("PRAGMA journal_mode=WAL"));
        CerrarConexiones();
        const auto empiezo = [](QProcess& p, const QString& ruta, const char* sql) {
            p.start(QStringLiteral("sqlite3"), {ruta});
            if (!p.waitForStarted()) return false;
            p.write(sql);
            p.write("\nSELECT 'listo';\n");
            QByteArray leido;
            while (!leido.contains("listo") && p.waitForReadyRead(30000)) leido += p.readAllStandardOutput();
            return leido.contains("listo");
        };
        const auto termino = [](QProcess& p) {
            p.write("ROLLBACK;\n.quit\n");
            p.closeWriteChannel();
            QVERIFY(p.waitForFinished(30000));
        };
        QProcess lector, escritor;
        if (!empiezo(lector, Sesion.RutaBDPrincipal, "BEGIN; SELECT count(*) FROM EsperaT;")) QSKIP("sqlite3 is not installed");
        QVERIFY(empiezo(escritor, Sesion.RutaBDModulo, "BEGIN IMMEDIATE;"));
        AvisoGuionado aviso;
        aviso.cancelarEn = 1;
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Guardo(true));
        QCOMPARE(aviso.textos.size(), 1);
        QCOMPARE(aviso.textos.first(),
                 kTextoEsperaGuardado + QStringLiteral("\r\n") +
                     kTextoEsperaOtroPrograma.arg(QLatin1Char('"') + Sesion.RutaBDModulo + QLatin1Char('"'), QStringLiteral("sqlite3")));
        termino(escritor);
        termino(lector);
        QCOMPARE(Cuenta(BD::Principal, QStringLiteral("EsperaT"), QStringLiteral("nuestra")), 0);
    }

    // Another program of this machine holding the file is named in the notice.
    void otroProgramaSeNombra() {
        CarpetaPrueba c;
        Tablas();
        CerrarConexiones();
        QProcess otro;
        otro.start(QStringLiteral("sqlite3"), {Sesion.RutaBDPrincipal});
        if (!otro.waitForStarted()) QSKIP("sqlite3 is not installed");
        otro.write("BEGIN IMMEDIATE;\nSELECT 'listo';\n");
        QByteArray leido;
        while (!leido.contains("listo") && otro.waitForReadyRead(30000)) leido += otro.readAllStandardOutput();
        QVERIFY2(leido.contains("listo"), otro.readAllStandardError().constData());
        AvisoGuionado aviso;
        aviso.cancelarEn = 1;
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Guardo(false));
        QCOMPARE(aviso.textos.size(), 1);
        QCOMPARE(aviso.textos.first(),
                 kTextoEsperaGuardado + QStringLiteral("\r\n") +
                     kTextoEsperaOtroPrograma.arg(QLatin1Char('"') + Sesion.RutaBDPrincipal + QLatin1Char('"'), QStringLiteral("sqlite3")));
        otro.write("ROLLBACK;\n.quit\n");
        otro.closeWriteChannel();
        QVERIFY(otro.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(PruebaEsperaGuardado)
#include "test_esperaguardado.moc"
