// A report holds the main file no longer than its rows take to read: a
// year's report 28 (its saved query reads the main file and the stored
// period) and a year's report 8 (staged), each run while another connection
// writes the main file every tenth of a second, as the plant's other
// programs do. Every write goes through; while the run lays out its pages a
// write that waits for nothing goes through at once. The longest wait of a
// write is printed.
#include "Generador.h"

#include "core/AnilloReportes.h"
#include "core/PasosEsquema.h"
#include "core/Sesion.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Espera.h"
#include "platform/serie/Reloj.h"
#include "reports/CorridaReportes.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

// Generates the files: with the generator built without the sanitizers
// (HALVENDA_GENERADOR) in a process of its own, else here.
bool Genero(const OpcionesGenerador& o) {
    const QString programa = qEnvironmentVariable("HALVENDA_GENERADOR");
    if (programa.isEmpty()) {
        try {
            GenerarDatos(o);
        } catch (const std::exception& e) {
            qWarning() << e.what();
            return false;
        }
        return true;
    }
    QProcess p;
    p.start(programa, {o.carpeta, QStringLiteral("--años"), QString::number(o.anos), QStringLiteral("--escala"),
                       QString::number(o.escala), QStringLiteral("--semilla"), QString::number(o.semilla),
                       QStringLiteral("--sin-comprobar")});
    const bool bien = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!bien) qWarning().noquote() << programa << p.errorString() << p.readAllStandardError();
    return bien;
}

// A write of the main file on a connection of its own, as another program
// makes it: one row into a table of its own, waiting for a lock up to
// `espera` milliseconds. Returns SQLite's code and how long it took.
struct Escritura {
    int codigo = SQLITE_OK;
    qint64 ms = 0;
};
Escritura Escribo(sqlite3* h) {
    QElapsedTimer t;
    t.start();
    const int rc = sqlite3_exec(h, "INSERT INTO OtroPrograma (Momento) VALUES (julianday('now'))", nullptr, nullptr, nullptr);
    return {rc, t.elapsed()};
}
sqlite3* Abro(const QString& ruta, int espera) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return nullptr;
    }
    sqlite3_busy_timeout(h, espera);
    return h;
}

// Another program writing the main file every 100 ms, each write waiting
// up to 5 s for a lock, from its start to its Termino().
class Escritor {
public:
    explicit Escritor(const QString& ruta) : h_(Abro(ruta, 5000)) {
        hilo_ = std::thread([this] {
            std::unique_lock<std::mutex> l(m_);
            while (!fin_) {
                l.unlock();
                Escritura e;
                {
                    std::lock_guard<std::mutex> una(escribiendo_);
                    e = Escribo(h_);
                }
                l.lock();
                ++escrituras_;
                if (e.codigo != SQLITE_OK) fallas_ << QString::fromUtf8(sqlite3_errmsg(h_));
                maximo_ = std::max(maximo_, e.ms);
                cv_.wait_for(l, std::chrono::milliseconds(100), [this] { return fin_; });
            }
        });
    }
    ~Escritor() {
        Termino();
        sqlite3_close(h_);
    }
    void Termino() {
        {
            std::lock_guard<std::mutex> l(m_);
            fin_ = true;
        }
        cv_.notify_all();
        if (hilo_.joinable()) hilo_.join();
    }
    bool Abierto() const { return h_ != nullptr; }
    // Held by each write of this program: a write of another connection
    // made under it never meets one of these half done.
    std::mutex escribiendo_;
    int escrituras_ = 0;
    qint64 maximo_ = 0;
    QStringList fallas_;

private:
    sqlite3* h_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
};

}  // namespace

class PruebaLecturasCortas : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QDateTime ahora_;
    std::unique_ptr<RelojFijo> reloj_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        OpcionesGenerador o;
        o.carpeta = dir_.path();
        o.anos = 1;
        // A tenth of a busy plant: some thousands of rows in each year's report.
        o.escala = 0.1;
        QVERIFY(Genero(o));
        CerrarConexiones();
        Sesion = EstadoSesion{};
        FijoRutas(dir_.path());
        Sesion.UsuarioActual = 1;
        Sesion.PuedeImprimirLocales = true;
        FijarEscalaEspera(0);
        CopioPlantillas();
        ahora_ = MomentoDeTexto(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT max(ElaboradoEl) FROM PedidoCliente")).toString())
                     .addSecs(60);
        reloj_ = std::make_unique<RelojFijo>(ahora_);
        PongoAlDiaEsquema();
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("CREATE TABLE OtroPrograma (Momento REAL)")});
    }

    void cleanupTestCase() {
        reloj_.reset();
        CerrarConexiones();
        Sesion = EstadoSesion{};
    }

    void escriturasDuranteElReporte_data() {
        QTest::addColumn<int>("reporte");
        QTest::newRow("ventas detalladas (28)") << 28;
        QTest::newRow("peso neto por cliente (8)") << 8;
    }
    void escriturasDuranteElReporte() {
        QFETCH(int, reporte);
        EleccionReporte e;
        e.numero = reporte;
        e.desde = ahora_.date().addYears(-1);
        e.hasta = ahora_.date();
        e.opcion = kTodas;
        MensajesGuionados m;
        ReportesGrabados r;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        // While the pages are laid out, a write that waits for no lock.
        sqlite3* inmediato = Abro(Sesion.RutaBDPrincipal, 0);
        QVERIFY(inmediato);
        std::optional<Escritura> durante;
        Escritor escritor(Sesion.RutaBDPrincipal);
        QVERIFY(escritor.Abierto());
        const auto avance = [&](FaseCorrida fase, int, int) {
            if (fase != FaseCorrida::Composicion || durante) return;
            std::lock_guard<std::mutex> l(escritor.escribiendo_);
            durante = Escribo(inmediato);
        };
        const FinCorrida fin = CorroReporte(e, anillo, avance);
        escritor.Termino();
        sqlite3_close(inmediato);
        qInfo().noquote() << QStringLiteral("reporte %1: %2 filas, %3 escrituras, la más larga esperó %4 ms")
                                 .arg(reporte)
                                 .arg(r.corridas.isEmpty() ? -1 : r.Ultima().filas)
                                 .arg(escritor.escrituras_)
                                 .arg(escritor.maximo_);
        QCOMPARE(fin, FinCorrida::Reporte);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(r.corridas.size(), 1);
        QVERIFY2(r.Ultima().resultado.Bien(), qPrintable(r.Ultima().resultado.descripcion));
        QVERIFY2(r.Ultima().filas > 1000, qPrintable(QString::number(r.Ultima().filas)));
        QVERIFY(durante.has_value());
        QCOMPARE(durante->codigo, SQLITE_OK);
        QVERIFY2(escritor.fallas_.isEmpty(), qPrintable(escritor.fallas_.join(QLatin1Char('|'))));
        QVERIFY(escritor.escrituras_ > 0);
    }
};

QTEST_MAIN(PruebaLecturasCortas)
#include "test_lecturas_cortas.moc"
