// How long a report's staging holds the shared files, what its SQL
// functions cost over a long stored text and whether a stop reaches them,
// and the run leases beside other processes that sweep them.
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "core/Sesion.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "reports/LibroVentas.h"
#include "reports/Preparacion.h"
#include "reports/PreparoCuentasPorCobrar.h"
#include "reports/PreparoPeriodo.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "tables/TablaUsosMultiples.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

using TablaUsosMultiples::CarpetaCorridas;
using TablaUsosMultiples::CorridaEnCurso;
using TablaUsosMultiples::EnCurso;

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(16, 45, 0));
const QString kPedidos = QStringLiteral("repmodpedidosListPedProduc.rpt");
const QString kResumen = QStringLiteral("repmodpedidoscxcresumen.rpt");
const QString kDetalle = QStringLiteral("repmodpedidoscxcdetalle.rpt");
// Rows enough for several write transactions of a staging.
constexpr int kFilas = 2 * kFilasPorTramo + 500;

// The environment variable that makes this program a sweeper of the leases
// of the module file it names, until it is killed.
const char* const kBarrido = "HALVENDA_PRUEBA_BARRIDO";
// The one that makes it a run holding a lease of the module file it names
// (its key on a line) until it is killed.
const char* const kArriendo = "HALVENDA_PRUEBA_ARRIENDO";

// Counts, for each write transaction of a connection, the rows it changed
// in the shared files (not in its temporary tables).
class RenglonesPorTransaccion {
public:
    explicit RenglonesPorTransaccion(QSqlDatabase db) : h_(ManejadorSQLite(db)) {
        sqlite3_update_hook(h_, &RenglonesPorTransaccion::Cambio, this);
        sqlite3_commit_hook(h_, &RenglonesPorTransaccion::Confirmacion, this);
        sqlite3_rollback_hook(h_, &RenglonesPorTransaccion::Deshecha, this);
    }
    ~RenglonesPorTransaccion() {
        sqlite3_update_hook(h_, nullptr, nullptr);
        sqlite3_commit_hook(h_, nullptr, nullptr);
        sqlite3_rollback_hook(h_, nullptr, nullptr);
    }
    int maximo = 0;
    int transacciones = 0;
    int total = 0;

private:
    static void Cambio(void* yo, int, const char* esquema, const char*, sqlite3_int64) {
        auto* r = static_cast<RenglonesPorTransaccion*>(yo);
        if (qstrcmp(esquema, "temp") != 0) ++r->enCurso_;
    }
    static int Confirmacion(void* yo) {
        auto* r = static_cast<RenglonesPorTransaccion*>(yo);
        if (r->enCurso_ > 0) {
            r->maximo = std::max(r->maximo, r->enCurso_);
            r->total += r->enCurso_;
            ++r->transacciones;
        }
        r->enCurso_ = 0;
        return 0;
    }
    static void Deshecha(void* yo) { static_cast<RenglonesPorTransaccion*>(yo)->enCurso_ = 0; }

    sqlite3* h_;
    int enCurso_ = 0;
};

// Another station writing the module file over and over while it lives,
// each write waiting for the lock as a save does (busy timeout of 5 s).
class EstacionEscribiendo {
public:
    explicit EstacionEscribiendo(const QString& ruta) {
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h_, 5000);
        sqlite3_exec(h_, "CREATE TABLE IF NOT EXISTS OtraEstacion (Momento)", nullptr, nullptr, nullptr);
        hilo_ = std::thread([this] {
            while (!fin_) {
                const int rc = sqlite3_exec(h_, "INSERT INTO OtraEstacion (Momento) VALUES (julianday('now'))", nullptr, nullptr, nullptr);
                ++escrituras;
                if (rc != SQLITE_OK) ++fallas;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~EstacionEscribiendo() {
        Termino();
        sqlite3_close(h_);
    }
    void Termino() {
        fin_ = true;
        if (hilo_.joinable()) hilo_.join();
    }
    std::atomic<int> escrituras{0};
    std::atomic<int> fallas{0};

private:
    sqlite3* h_ = nullptr;
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

// Another station holding a file until it commits, on a connection of its
// own: a save in course (`inicio` "BEGIN EXCLUSIVE": nobody reads or
// writes the file meanwhile) or a read in course (a read transaction:
// nobody commits a write of it meanwhile).
class OtraEstacionEnCurso {
public:
    explicit OtraEstacionEnCurso(const QString& ruta) {
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr);
    }
    void Tomo(const char* inicio) {
        intentado = true;
        tomado = sqlite3_exec(h_, inicio, nullptr, nullptr, nullptr) == SQLITE_OK && !sqlite3_get_autocommit(h_);
        desde.start();
    }
    ~OtraEstacionEnCurso() {
        Confirmo();
        sqlite3_close(h_);
    }
    void Confirmo() {
        if (sqlite3_get_autocommit(h_)) return;
        sqlite3_exec(h_, "COMMIT", nullptr, nullptr, nullptr);
    }
    bool Confirmado() const { return sqlite3_get_autocommit(h_) != 0; }
    bool intentado = false, tomado = false;
    QElapsedTimer desde;

private:
    sqlite3* h_ = nullptr;
};

// One order of the period with `lineas` lines, written in one statement.
void PedidoDeMuchasLineas(int lineas) {
    const int cliente = AgregarCliente();
    const int producto = AgregarProducto();
    const int pedido = AgregarPedido({.cliente = cliente, .fecha = QDate(2024, 3, 3), .lineas = {Granel(producto, 100)}});
    Ejecutar(Conexion(BD::Modulo),
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                            "INSERT INTO PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal) "
                            "SELECT ?, ?, i, i FROM n"),
             {lineas - 1, pedido, producto});
}

// A text of digits of about 8 MB.
QString OchoMegas(QChar cifra) { return QString(8 * 1024 * 1024, cifra); }

}  // namespace

class PruebaTramos : public QObject {
    Q_OBJECT

private slots:
    // A staging writes its rows in write transactions of at most
    // kFilasPorTramo rows, committing between them, and another station
    // writing the module file meanwhile never fails; the rows are all there.
    // The rows of the run before go in steps too when other reports' rows
    // share the table, and at once, before the new ones, when they are all
    // it holds.
    void stagingEnTramos_data() {
        QTest::addColumn<int>("cual");
        QTest::addColumn<bool>("compartida");
        QTest::newRow("pedidos del período") << 0 << false;
        QTest::newRow("pedidos del período, con filas de otro reporte") << 0 << true;
        QTest::newRow("resumen de cuentas por cobrar") << 1 << false;
        QTest::newRow("detalle de cuentas por cobrar") << 2 << false;
    }
    void stagingEnTramos() {
        QFETCH(int, cual);
        QFETCH(bool, compartida);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        QString etiqueta;
        if (cual == 0) {
            PedidoDeMuchasLineas(kFilas);
            etiqueta = kPedidos;
        } else {
            const int cliente = AgregarCliente();
            Ejecutar(Conexion(BD::Principal),
                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO AbonoPrevioVenta (Cliente, Monto, Fecha, Abono) SELECT ?, i, '2024-01-01', 0 FROM n"),
                     {kFilas, cliente});
            etiqueta = cual == 1 ? kResumen : kDetalle;
        }
        const auto corro = [&] {
            if (cual == 0) PreparoPedidosPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 7), false, kPedidos, 0, 0, 1);
            else if (cual == 1) PreparoCxCResumen(kResumen, false, 2);
            else PreparoCxCDetalle(kDetalle, false, 2, false, QDate(2024, 3, 10));
        };
        if (compartida) Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO UsosMúltiples (EncabezadoTexto11) VALUES ('otro.rpt')"));
        // A first run, so the second replaces its rows too.
        corro();
        EstacionEscribiendo otra(Sesion.RutaBDModulo);
        {
            RenglonesPorTransaccion r(ConexionConjunta());
            corro();
            QVERIFY2(r.maximo <= kFilasPorTramo, qPrintable(QString::number(r.maximo)));
            // The new rows, and in a shared table the removal of the run
            // before's, in several steps.
            QVERIFY(r.transacciones >= (compartida ? 4 : 3));
            QVERIFY(r.total >= (compartida ? 2 : 1) * kFilas);
        }
        otra.Termino();
        QCOMPARE(otra.fallas.load(), 0);
        QVERIFY(otra.escrituras.load() > 0);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"), {etiqueta}).toInt(),
                 kFilas);
    }

    // A staging's rows go over once each, in the order of their row ids,
    // whatever gaps lie between those (a negative one, missing ones, a jump
    // of a thousand billion), in steps of at most kFilasPorTramo rows.
    void filasConHuecos() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        QSqlDatabase db = ConexionConjunta();
        Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.hv_prueba_huecos"));
        Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_prueba_huecos (n)"));
        Ejecutar(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO temp.hv_prueba_huecos (rowid, n) SELECT i, i FROM n WHERE i % 7 <> 0"),
                 {kFilas});
        Ejecutar(db, QStringLiteral("INSERT INTO temp.hv_prueba_huecos (rowid, n) VALUES (-5, -5), (1000000000000000, 1000000000000000), "
                                    "(1000000000000001, 1000000000000001)"));
        const int esperadas = Valor(db, QStringLiteral("SELECT count(*) FROM temp.hv_prueba_huecos")).toInt();
        const QString etiqueta = QStringLiteral("prueba.rpt");
        const CorridaEnCurso corrida;
        int hechas = 0;
        {
            RenglonesPorTransaccion r(db);
            hechas = EscriboPorTramos(db, QStringLiteral("temp.hv_prueba_huecos"),
                                      {QStringLiteral("EncabezadoTexto11"), TablaUsosMultiples::kColumnaCorrida, QStringLiteral("Doble01")},
                                      {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("f.n")}, {etiqueta, corrida.Clave()}, etiqueta,
                                      corrida.Clave(), {}, {});
            QVERIFY2(r.maximo <= kFilasPorTramo, qPrintable(QString::number(r.maximo)));
        }
        QCOMPARE(hechas, esperadas);
        QSqlDatabase mod = Conexion(BD::Modulo);
        QCOMPARE(Valor(mod, QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"), {etiqueta}).toInt(), esperadas);
        QCOMPARE(Valor(mod, QStringLiteral("SELECT count(DISTINCT Doble01) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"), {etiqueta}).toInt(),
                 esperadas);
        QCOMPARE(Valor(mod, QStringLiteral("SELECT count(*) FROM (SELECT Doble01, lag(Doble01) OVER (ORDER BY rowid) AS antes FROM UsosMúltiples "
                                           "WHERE EncabezadoTexto11 = ?) WHERE antes >= Doble01"),
                       {etiqueta}).toInt(),
                 0);
        QCOMPARE(Valor(mod, QStringLiteral("SELECT max(Doble01) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"), {etiqueta}).toDouble(),
                 1000000000000001.0);
    }

    // A run the clerk started (a staging, whose commits run off the window's
    // thread; the workbook, read on a thread of its own) meets another
    // station's save holding the file: it waits, under the run's stop,
    // past the bounded wait of a thread with no notice, and succeeds once
    // that save commits; a stop asked meanwhile ends it, nothing of it written.
    void esperaHastaParada_data() {
        QTest::addColumn<bool>("libro");
        QTest::addColumn<bool>("cancela");
        QTest::newRow("staging, la otra estación confirma") << false << false;
        QTest::newRow("staging, el empleado cancela") << false << true;
        QTest::newRow("libro de ventas, la otra estación confirma") << true << false;
        QTest::newRow("libro de ventas, el empleado cancela") << true << true;
    }
    void esperaHastaParada() {
        QFETCH(bool, libro);
        QFETCH(bool, cancela);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        if (libro) {
            const int cli = AgregarCliente({});
            AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 2)});
        } else {
            PedidoDeMuchasLineas(kFilasPorTramo + 10);
        }
        // No notice: every wait is one of a thread with none on screen, and
        // the bounded wait of such a thread short, so that waiting well past
        // it takes little.
        AvisoEspera* antes = FijarAvisoEspera(nullptr);
        constexpr int kEsperaAcotada = 200;
        const EsperaSinAviso acotada(kEsperaAcotada);
        // The staging writes the module file beside another station's read
        // of it, and its commit (off the window's thread) waits for that
        // read to end. The workbook's read (on a thread of its own) meets a
        // save holding the main file, taken once the run stored its period:
        // at the first question to the run's stop, as the read starts.
        OtraEstacionEnCurso otra(libro ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo);
        if (!libro) {
            otra.Tomo("BEGIN; SELECT count(*) FROM sqlite_master");
            QVERIFY(otra.tomado);
        }
        // The run's stop, asked while it waits: once it has waited past the
        // bounded wait of a thread with no notice, the other station
        // commits, or the clerk cancels.
        bool pedida = false, esperoDeMas = false;
        std::optional<ParadaFunciones> parada(std::in_place, [&] {
            if (libro && !otra.intentado) otra.Tomo("BEGIN EXCLUSIVE");
            if (otra.tomado && !otra.Confirmado() && otra.desde.elapsed() > kEsperaAcotada + 500) {
                esperoDeMas = true;
                if (cancela) pedida = true;
                else otra.Confirmo();
            }
            return pedida;
        });
        QString falla;
        int filas = -1;
        try {
            if (libro) {
                filas = FilasLibroVentas(QDate(2024, 3, 1), QDate(2024, 3, 31)).size();
            } else {
                PreparoPedidosPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 7), false, kPedidos, 0, 0, 1);
                filas = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"),
                              {kPedidos})
                            .toInt();
            }
        } catch (const std::exception& e) {
            falla = QString::fromUtf8(e.what());
        }
        parada.reset();
        FijarAvisoEspera(antes);
        QVERIFY(otra.tomado);
        QVERIFY2(esperoDeMas, qPrintable(falla));
        if (cancela) {
            QVERIFY2(!falla.isEmpty(), "the run ended without the clerk's stop");
            otra.Confirmo();
            if (!libro)
                QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"), {kPedidos})
                             .toInt(),
                         0);
        } else {
            QVERIFY2(falla.isEmpty(), qPrintable(falla));
            QCOMPARE(filas, libro ? 1 : kFilasPorTramo + 10);
        }
    }

    // The document-number and text functions over stored texts: the same
    // texts as the program's own formatting, also over 8 MB; a stop asked
    // ends the statement as interrupted.
    void funcionesSobreTextos_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("cifras") << QStringLiteral("12");
        QTest::newRow("ceros delante") << QStringLiteral("000000000012");
        QTest::newRow("negativo") << QStringLiteral("-12");
        QTest::newRow("cero negativo") << QStringLiteral("-0");
        QTest::newRow("con signo más") << QStringLiteral("+123456789");
        QTest::newRow("blancos") << QStringLiteral("  45\t");
        QTest::newRow("blanco de otro alfabeto") << QStringLiteral("45\u00a0");
        QTest::newRow("no es número") << QStringLiteral("12a");
        QTest::newRow("letra acentuada") << QStringLiteral("1ñ");
        QTest::newRow("solo signo") << QStringLiteral("-");
        QTest::newRow("solo blancos") << QStringLiteral("   ");
        QTest::newRow("vacío") << QString(QLatin1String(""));
        QTest::newRow("veinte cifras") << QStringLiteral("12345678901234567890");
        QTest::newRow("8 MB de cifras") << OchoMegas(QLatin1Char('7'));
        QTest::newRow("8 MB de ceros") << OchoMegas(QLatin1Char('0'));
        QTest::newRow("8 MB de letras") << OchoMegas(QLatin1Char('x'));
    }
    void funcionesSobreTextos() {
        QFETCH(QString, texto);
        CarpetaPrueba c;
        QSqlDatabase db = ConexionConjunta();
        FuncionesStaging(db);
        // The receivables functions are registered by a staging of theirs.
        PreparoCxCResumen(kResumen, false, 2);
        const QVariant ocho = OchoDigitos(texto);
        const auto uno = [&](const char* sql, const QVariantList& v) { return Valor(db, QString::fromUtf8(sql), v); };
        QCOMPARE(uno("SELECT hv_cxc_ocho(?)", {texto}).toString(), ocho.toString());
        QCOMPARE(uno("SELECT hv_cxc_ocho(?)", {texto}).isNull(), ocho.isNull());
        const QVariant comoTexto = TextoDeValor(texto);
        QCOMPARE(uno("SELECT texto_de_valor(?)", {texto}).isNull(), comoTexto.isNull());
        QCOMPARE(uno("SELECT texto_de_valor(?)", {texto}).toString(), comoTexto.toString());
        QCOMPARE(uno("SELECT hv_cxc_texto(?)", {texto}).toString(), comoTexto.toString());
        for (const int local : {0, 1}) {
            // NúmeroDocumento's form of a whole number; any other text as it is.
            QString esperado = ocho.toString();
            const QStringView cifras = esperado.startsWith(QLatin1Char('-')) ? QStringView(esperado).mid(1) : QStringView(esperado);
            if (!cifras.isEmpty() && std::all_of(cifras.begin(), cifras.end(), [](QChar x) { return x.isDigit() && x.unicode() < 128; }))
                esperado = (local ? QStringLiteral("-") : QString()) + cifras.toString();
            const QVariant r = uno("SELECT numero_documento(?, ?)", {texto, local});
            QCOMPARE(r.toString(), esperado);
        }
        if (texto.size() < 1024 * 1024) return;
        bool parar = true;
        const ParadaFunciones parada([&parar] { return parar; });
        for (const char* sql : {"SELECT numero_documento(?, 0)", "SELECT texto_de_valor(?)", "SELECT hv_cxc_ocho(?)", "SELECT hv_cxc_texto(?)",
                                "SELECT hv_cxc_doble(?)"}) {
            try {
                uno(sql, {texto});
                QFAIL(sql);
            } catch (const ErrorBD& e) {
                QVERIFY2(e.Numero() == SQLITE_INTERRUPT || e.Descripcion().contains(QStringLiteral("interrupt")), qPrintable(e.Descripcion()));
            }
        }
    }

    // Two other processes sweep the folder of leases without pause while
    // runs take and let go their leases: every run takes its lease, and it
    // is held (and its file there) until the run lets it go.
    void arriendosBarridos() {
        CarpetaPrueba c;
        QVERIFY(QDir().mkpath(CarpetaCorridas()));
        QList<QProcess*> barrenderos;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QString::fromLatin1(kBarrido), Sesion.RutaBDModulo);
            p->setProcessEnvironment(entorno);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(p->waitForStarted());
            // Sweeping once it says so.
            QVERIFY(p->waitForReadyRead(30000));
            barrenderos << p;
        }
        int fallas = 0;
        QStringList descripciones;
        const int corridas = qEnvironmentVariableIntValue("HALVENDA_CORRIDAS_BARRIDAS") > 0 ? qEnvironmentVariableIntValue("HALVENDA_CORRIDAS_BARRIDAS")
                                                                                              : 5000;
        for (int i = 0; i < corridas; ++i) {
            try {
                const CorridaEnCurso corrida;
                const QString archivo = CarpetaCorridas() + QLatin1Char('/') + corrida.Clave() + QStringLiteral(".corrida");
                if (!QFileInfo::exists(archivo) || !EnCurso(corrida.Clave()) || !QFileInfo::exists(archivo)) {
                    ++fallas;
                    descripciones << QStringLiteral("perdida");
                }
            } catch (const ErrorBD& e) {
                ++fallas;
                descripciones << e.Descripcion();
            }
        }
        for (QProcess* p : barrenderos) {
            QVERIFY2(p->state() == QProcess::Running, "a sweeper ended");
            p->kill();
            p->waitForFinished();
        }
        QVERIFY2(fallas == 0, qPrintable(QString::number(fallas) + QLatin1Char(' ') + descripciones.mid(0, 3).join(QLatin1Char('|'))));
        // Nothing is left behind.
        QCOMPARE(QDir(CarpetaCorridas()).entryList(QDir::Files).size(), 0);
    }

    // A run killed while it holds its lease leaves its lease file and what
    // taking it left; another station's look at the leases removes every
    // one of them once it finds the lease free, and no file of a live run.
    void restosDeCorridaCaida() {
        CarpetaPrueba c;
        QVERIFY(QDir().mkpath(CarpetaCorridas()));
        const auto empiezo = [](QProcess& p) -> QString {
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QString::fromLatin1(kArriendo), Sesion.RutaBDModulo);
            p.setProcessEnvironment(entorno);
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {});
            QByteArray leido;
            while (!leido.contains('\n') && p.waitForReadyRead(30000)) leido += p.readAllStandardOutput();
            return QString::fromLatin1(leido).trimmed();
        };
        const auto de = [](const QString& clave) {
            return QDir(CarpetaCorridas()).entryList({clave + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
        };
        QProcess viva, caida;
        const QString claveViva = empiezo(viva), claveCaida = empiezo(caida);
        QCOMPARE(claveViva.size(), 32);
        QCOMPARE(claveCaida.size(), 32);
        const QStringList deViva = de(claveViva);
        QVERIFY2(deViva.contains(claveViva + QStringLiteral(".corrida")), qPrintable(deViva.join(QLatin1Char(' '))));
        caida.kill();
        QVERIFY(caida.waitForFinished(30000));
        QVERIFY(de(claveCaida).contains(claveCaida + QStringLiteral(".corrida")));
        QVERIFY(TablaUsosMultiples::OtraEnCurso({}));
        QCOMPARE(de(claveCaida), QStringList());
        QCOMPARE(de(claveViva), deViva);
        viva.kill();
        QVERIFY(viva.waitForFinished(30000));
        QVERIFY(!TablaUsosMultiples::OtraEnCurso({}));
        QCOMPARE(QDir(CarpetaCorridas()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A lease that cannot be taken says so in Spanish, with the folder.
    void arriendoImposible() {
        CarpetaPrueba c;
        if (geteuid() == 0) {
            // The folder's permissions do not bind root: a file in the way stands for it.
            QFile f(CarpetaCorridas());
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(CarpetaCorridas()));
            QVERIFY(QFile::setPermissions(CarpetaCorridas(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        try {
            const CorridaEnCurso corrida;
            QFAIL("the lease was taken");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Descripcion().contains(QDir::toNativeSeparators(CarpetaCorridas())), qPrintable(e.Descripcion()));
            QVERIFY2(e.Descripcion().startsWith(QStringLiteral("No se pudo")), qPrintable(e.Descripcion()));
            QVERIFY2(!e.Descripcion().contains(QStringLiteral("unable")), qPrintable(e.Descripcion()));
        }
        QFile::setPermissions(CarpetaCorridas(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kBarrido)) {
        // A sweeper: another station checking the leases without pause.
        QCoreApplication app(argc, argv);
        FijoRutasBases(QString(), qEnvironmentVariable(kBarrido), QString(), QString());
        std::fputs("barriendo\n", stdout);
        std::fflush(stdout);
        for (;;) TablaUsosMultiples::OtraEnCurso({});
    }
    if (qEnvironmentVariableIsSet(kArriendo)) {
        QCoreApplication app(argc, argv);
        FijoRutasBases(QString(), qEnvironmentVariable(kArriendo), QString(), QString());
        const TablaUsosMultiples::CorridaEnCurso corrida;
        std::fputs(qPrintable(corrida.Clave() + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
        for (;;) ::pause();
    }
    QGuiApplication app(argc, argv);
    PruebaTramos prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_tramos.moc"
