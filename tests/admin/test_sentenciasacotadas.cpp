// The database tool never stops the plant: what it runs can be stopped by
// the clerk and is stopped by its bounds, the window painting meanwhile,
// the file as it was, and another station's write going through. A file
// another program holds is not called damaged.
#include "admin/AdministradorBD.h"
#include "admin/frmAdministradorBaseDeDatos.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "core/ExportacionCSV.h"
#include "core/frmBuscador.h"
#include "core/frmDataGrid.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/frmCambiadorPrecios.h"
#include "masterdata/frmChoferes.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/PanelTapa.h"
#include "platform/serie/Reloj.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/sqlite/ModeloConsulta.h"
#include "platform/sqlite/ReglasTablaDatos.h"
#include "platform/numeros/TextoRechazo.h"
#include "support/Apoyo.h"
#include "support/Partes.h"
#include "support/Semillas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QListView>
#include <QHelpEvent>
#include <QToolTip>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <thread>
#include <mutex>
#include <chrono>
#include <atomic>
#include <limits>
#include <sqlite3.h>

namespace {

// What a test waits for, at most: a bound no machine reaches (the wait
// ends as soon as the condition holds).
constexpr int kEsperaCondicion = 120000;

QString Modulo() { return Sesion.RutaBDModulo; }

QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

const QString kSinFin = QStringLiteral("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r)");

// The texts the LIKE statements search: a client's name of 47 characters,
// two texts with "%" and "_" for the viewer's search box (in `textos`), and
// 8 MB of letters (in `grande`).
const QString kCliente = QStringLiteral("GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024");
constexpr int kBytesGrande = 8000000;

// The module file with a table of 2000 rows to work on, three saved
// queries without end (one that gives rows at once, one that gives a row
// now and then, one that never gives one) and the texts. Made once per
// program (its texts of megabytes took a good part of each case's time
// with the sanitizers) and copied over the fresh module file of each test.
// The module file copied from `copia` when it was made before in this
// program; made by `hago` and kept there otherwise.
void CopioOHago(QTemporaryDir& guardado, const QString& copia, const std::function<void()>& hago) {
    CerrarConexiones();
    if (QFileInfo::exists(copia)) {
        QVERIFY(QFile::remove(Modulo()));
        QVERIFY(QFile::copy(copia, Modulo()));
        return;
    }
    hago();
    CerrarConexiones();
    QVERIFY(guardado.isValid());
    QVERIFY(!QFileInfo::exists(Modulo() + QStringLiteral("-wal")));
    QVERIFY(QFile::copy(Modulo(), copia));
}

void PreparoArchivo() {
    static QTemporaryDir guardado;
    CopioOHago(guardado, guardado.filePath(QStringLiteral("preparado.dba")), [] {
        QSqlDatabase db = Conexion(BD::Modulo);
        Ejecutar(db, QStringLiteral("CREATE TABLE mia (x)"));
        Ejecutar(db, QStringLiteral("INSERT INTO mia ") + kSinFin.left(kSinFin.size() - 1) +
                         QStringLiteral(" WHERE x < 2000) SELECT x FROM r"));
        Ejecutar(db, QStringLiteral("CREATE VIEW Sinfin AS ") + kSinFin + QStringLiteral(" SELECT x FROM r"));
        Ejecutar(db, QStringLiteral("CREATE VIEW Lenta AS ") + kSinFin + QStringLiteral(" SELECT x FROM r WHERE x < 0"));
        Ejecutar(db, QStringLiteral("CREATE VIEW Goteo AS ") + kSinFin + QStringLiteral(" SELECT x FROM r WHERE x % 100000 = 0"));
        Ejecutar(db, QStringLiteral("CREATE TABLE textos (n INTEGER PRIMARY KEY, t TEXT)"));
        Ejecutar(db, QStringLiteral("INSERT INTO textos (n, t) VALUES (1, ?), (2, 'DESCUENTO 50%_X'), (3, 'DESCUENTO 50XYX')"), {kCliente});
        Ejecutar(db, QStringLiteral("CREATE TABLE grande (t TEXT)"));
        Ejecutar(db, QStringLiteral("INSERT INTO grande (t) VALUES (?)"), {QString(kBytesGrande, QLatin1Char('A'))});
        // Two names of some 8 MB that begin with "α" and are the same up to
        // their last letter, with letters of two bytes and loose accents
        // along them: the accent-blind order reads each pair whole.
        const QString cuerpo = QString::fromUtf8("α") + QString::fromUtf8("Məmmədov a\u0301 ").repeated(499000);
        Ejecutar(db, QStringLiteral("CREATE TABLE largos (n INTEGER PRIMARY KEY, t TEXT)"));
        Ejecutar(db, QStringLiteral("INSERT INTO largos (n, t) VALUES (1, ?), (2, ?)"), {cuerpo + QLatin1Char('a'), cuerpo + QLatin1Char('b')});
        // The same, of some 16 kB each: a statement over them ends well within its bound.
        const QString corto = QString::fromUtf8("α") + QString::fromUtf8("Məmmədov a\u0301 ").repeated(1000);
        Ejecutar(db, QStringLiteral("CREATE TABLE cortos (n INTEGER PRIMARY KEY, t TEXT)"));
        Ejecutar(db, QStringLiteral("INSERT INTO cortos (n, t) VALUES (1, ?), (2, ?), (3, ?)"),
                 {corto + QLatin1Char('b'), corto + QLatin1Char('a'), corto + QLatin1Char('c')});
    });
}

// The module file as PreparoArchivo leaves it with one table more, which
// `llena` writes: made once per program in a file of its own (`archivo`
// in `guardado`), apart from the smaller file the other cases copy, and
// copied for each case that needs that table (a file of 100 MB each).
void PreparoConTabla(QTemporaryDir& guardado, const QString& archivo, const std::function<void(QSqlDatabase&)>& llena) {
    PreparoArchivo();
    CopioOHago(guardado, guardado.filePath(archivo), [&llena] {
        QSqlDatabase db = Conexion(BD::Modulo);
        Transaccion t(db);
        llena(db);
        t.Confirmar();
    });
}

// 12 texts of 8 MB in `big`: letters of two bytes, composed and loose by
// turns, in one phase or the other by the row (the accent-blind order
// reads a pair of rows of different phase whole).
void PreparoGrandes() {
    static QTemporaryDir guardado;
    PreparoConTabla(guardado, QStringLiteral("grandes.dba"), [](QSqlDatabase& db) {
        Ejecutar(db, QStringLiteral("CREATE TABLE big (n INTEGER PRIMARY KEY, x TEXT)"));
        const QByteArray par = QByteArray("\xC3\xA9") + "e\xCC\x81", parAlReves = QByteArray("e\xCC\x81") + "\xC3\xA9";
        for (int n = 1; n <= 12; ++n) {
            QByteArray x = (n % 2 ? par : parAlReves).repeated(1599998);
            x += QByteArray::number(n).rightJustified(10, '0');
            Ejecutar(db, QStringLiteral("INSERT INTO big (n, x) VALUES (?, CAST(? AS TEXT))"), {n, x});
        }
    });
}

// 12 texts of 8 MB of bad bytes, apart only at their end, in `malos` (the
// accent-blind order reads each pair whole, the long way).
void PreparoMalos() {
    static QTemporaryDir guardado;
    PreparoConTabla(guardado, QStringLiteral("malos.dba"), [](QSqlDatabase& db) {
        // The column sorts in the accent-blind order, as the grid viewer sorts it.
        Ejecutar(db, QStringLiteral("CREATE TABLE malos (n INTEGER PRIMARY KEY, t TEXT COLLATE NOCASE)"));
        const QByteArray malos(7999999, '\x80');
        for (int n = 1; n <= 12; ++n)
            Ejecutar(db, QStringLiteral("INSERT INTO malos (n, t) VALUES (?, CAST(? AS TEXT))"), {n, malos + char('a' + n - 1)});
    });
}

// 16 replace() nested over `big`'s text, each over all of it: é and ë by turns.
QString ReemplazosAnidados() {
    QString e = QStringLiteral("x");
    for (int i = 0; i < 16; ++i)
        e = QStringLiteral("replace(%1, '%2', '%3')").arg(e, i % 2 ? QStringLiteral("ë") : QStringLiteral("é"),
                                                         i % 2 ? QStringLiteral("é") : QStringLiteral("ë"));
    return e;
}

// Another station on its own connection: it writes a row every 100 ms and
// waits for a lock as the program's writes wait (5 s), until it is told to
// stop (at least once); every write that failed is kept.
class Escritor {
public:
    explicit Escritor(const QString& ruta, const QByteArray& tabla = "Lugares") {
        hilo_ = std::thread([this, ruta = ruta.toUtf8(), tabla] {
            sqlite3* h = nullptr;
            if (sqlite3_open_v2(ruta.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                std::lock_guard<std::mutex> l(m_);
                fallas_ << QStringLiteral("no se abrió");
                sqlite3_close(h);
                return;
            }
            sqlite3_busy_timeout(h, kMilisegundosEsperaBloqueo);
            // The first write is made whatever happens meanwhile: told to stop
            // before it, the station still writes once (waiting for the file
            // if it must), so every case sees a write of the station's.
            for (int k = 0; k == 0 || !parar_.load(); ++k) {
                const QByteArray sql = "INSERT INTO " + tabla + " (Nombre) VALUES ('OTRA ESTACIÓN " + QByteArray::number(k) + "')";
                QElapsedTimer espera;
                espera.start();
                const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
                {
                    std::lock_guard<std::mutex> l(m_);
                    mayorEspera_ = std::max(mayorEspera_, espera.elapsed());
                    if (rc == SQLITE_OK) ++escritas_;
                    else fallas_ << QStringLiteral("%1 tras %2 ms: %3").arg(rc).arg(espera.elapsed()).arg(QString::fromUtf8(sqlite3_errmsg(h)));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            sqlite3_close(h);
        });
    }
    ~Escritor() { Paro(); }
    void Paro() {
        parar_.store(true);
        if (hilo_.joinable()) hilo_.join();
    }
    int escritas() {
        std::lock_guard<std::mutex> l(m_);
        return escritas_;
    }
    QStringList fallas() {
        std::lock_guard<std::mutex> l(m_);
        return fallas_;
    }
    qint64 mayorEspera() {
        std::lock_guard<std::mutex> l(m_);
        return mayorEspera_;
    }

private:
    std::thread hilo_;
    std::atomic<bool> parar_{false};
    std::mutex m_;
    int escritas_ = 0;
    qint64 mayorEspera_ = 0;
    QStringList fallas_;
};

// The accent-blind order over the long names, in the statements a clerk
// types: a comparison, a maximum, a sort and an index. `r` is a row source
// without end, so that none of them ends on its own; the index, which
// ends, is held at its commit by another program reading the file.
QString ComparacionSinFin() {
    return QStringLiteral("INSERT INTO mia ") + kSinFin +
           QStringLiteral(" SELECT x.t < y.t COLLATE NOCASE FROM largos x, largos y, r WHERE x.n = 1 AND y.n = 2");
}
QString MaximoSinFin() { return QStringLiteral("INSERT INTO mia ") + kSinFin + QStringLiteral(" SELECT max(t COLLATE NOCASE) FROM largos, r"); }
QString OrdenSinFin() {
    return QStringLiteral("INSERT INTO mia ") + kSinFin + QStringLiteral(" SELECT t FROM largos, r ORDER BY t COLLATE NOCASE LIMIT 1");
}
const QString kIndiceLargos = QStringLiteral("CREATE INDEX largos_t ON largos (t COLLATE NOCASE)");

// A statement without end that calls LIKE once for each step over a text
// (`de` a scalar query giving it) and never inserts a row: only the LIKE works.
QString LikeSinFin(const QString& de, const QString& patron) {
    return QStringLiteral("INSERT INTO mia WITH RECURSIVE r(x, t) AS (SELECT 1, (%1) UNION ALL SELECT x + 1, t FROM r) "
                          "SELECT x FROM r WHERE t LIKE '%2'")
        .arg(de, patron);
}

// Counts the paint events of a widget while durante() holds, and the
// longest stretch between two of them.
class Pintadas : public QObject {
public:
    Pintadas(QWidget* w, std::function<bool()> durante) : durante_(std::move(durante)) { w->installEventFilter(this); }
    int cuenta = 0;
    qint64 mayorPausa = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint || !durante_()) return false;
        if (cuenta > 0) mayorPausa = std::max(mayorPausa, reloj_.restart());
        else reloj_.start();
        ++cuenta;
        return false;
    }

private:
    std::function<bool()> durante_;
    QElapsedTimer reloj_;
};

// Runs `acción` once, the first time `cuando` holds, looked at every 10 ms
// while the test waits in an event loop (the window's own, while it works).
class AlCumplirse : public QObject {
public:
    AlCumplirse(std::function<bool()> cuando, std::function<void()> accion)
        : cuando_(std::move(cuando)), accion_(std::move(accion)) {
        connect(&pulso_, &QTimer::timeout, this, [this] {
            if (hecho || !cuando_()) return;
            hecho = true;
            accion_();
        });
        pulso_.start(10);
    }
    bool hecho = false;

private:
    std::function<bool()> cuando_;
    std::function<void()> accion_;
    QTimer pulso_;
};

QList<frmDataGrid*> Visores() {
    QList<frmDataGrid*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<frmDataGrid*>(w)) r << v;
    return r;
}

QString Clave(const frmAdministradorBaseDeDatos& f, const QString& texto) {
    for (QTreeWidgetItemIterator it(f.TreeView); *it; ++it)
        if ((*it)->text(0) == texto) return (*it)->data(0, Qt::UserRole).toString();
    return {};
}

// The tool on the module file, shown as the clerk has it.
void Abro(frmAdministradorBaseDeDatos& f) {
    f.LaBD = Modulo();
    f.show();
    f.Activar();
}

enum Accion { Sentencia, Abrir };
// How the work is stopped: by the clerk, by its time bound (passed when the
// test says so), or not at all (it ends on its own).
enum Parada { PorCancelar, PorEsc, PorLimite, SinParada = 4 };
constexpr int kCerrarVisor = 3;  // the viewer's window closed while it reads

// The time bound of what the windows run is the process's: out of the way
// of every case (no machine is so slow), and passed at once (0) when a case
// of the bound has seen the work running and the window painting.
void SinLimite() { FijarMilisegundosBloqueoVigente(std::numeric_limits<int>::max()); }
void PasoElLimite() { FijarMilisegundosBloqueoVigente(0); }

// The rows the export reads: HALVENDA_FILAS_EXPORTACION of them when set
// (the plant's figure is 7 000 000; the file is made once per program).
int FilasExportacion() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("HALVENDA_FILAS_EXPORTACION", &ok);
    return ok && n > 0 ? n : 500000;
}

// The module file as PreparoArchivo leaves it with `muchas`, the rows the
// export reads (a key, a text and a number), and `nombres`, four names of
// 8 MB of "A" for the searches.
void PreparoLecturas() {
    static QTemporaryDir guardado;
    PreparoConTabla(guardado, QStringLiteral("lecturas.dba"), [](QSqlDatabase& db) {
        Ejecutar(db, QStringLiteral("CREATE TABLE muchas (n INTEGER PRIMARY KEY, a TEXT, b REAL)"));
        Ejecutar(db, QStringLiteral("INSERT INTO muchas (n, a, b) ") + kSinFin.left(kSinFin.size() - 1) +
                         QStringLiteral(" WHERE x < ?) SELECT x, 'CLIENTE NÚMERO ' || x, x / 4.0 FROM r"),
                 {FilasExportacion()});
        Ejecutar(db, QStringLiteral("CREATE TABLE nombres (Código INTEGER PRIMARY KEY, Nombre TEXT)"));
        Ejecutar(db, QStringLiteral("INSERT INTO nombres (Nombre) SELECT printf('%.*c', ?, 'A') FROM muchas WHERE n <= 4"),
                 {kBytesGrande});
    });
}

// A search text of 255 letters that no name holds and that each name of
// 8 MB of "A" compares almost whole at each of its places.
QString BusquedaLarga() { return QString(254, QLatin1Char('A')) + QLatin1Char('B'); }

// Stops a window's work once it is seen working and its panel has
// painted twice: "Cancelar", Esc, or closing the window as the clerk does,
// or (PorLimite) its time bound passed; SinParada leaves it to end.
// `pedida` gets the moment it asked.
std::unique_ptr<AlCumplirse> Detengo(int parada, QWidget* ventana, QAbstractButton* cancelar, std::function<bool()> trabajando,
                                     const Pintadas& pintadas, const QElapsedTimer& reloj, qint64& pedida) {
    return std::make_unique<AlCumplirse>([=, &pintadas] { return parada != SinParada && trabajando() && pintadas.cuenta >= 2; },
                                         [=, &reloj, &pedida] {
                                             pedida = reloj.elapsed();
                                             if (parada == PorCancelar)
                                                 cancelar->click();
                                             else if (parada == PorEsc)
                                                 QTest::keyClick(ventana->focusWidget() ? ventana->focusWidget() : ventana, Qt::Key_Escape);
                                             else if (parada == PorLimite)
                                                 PasoElLimite();
                                             else
                                                 ventana->close();
                                         });
}

}  // namespace

class PruebaSentenciasAcotadas : public QObject {
    Q_OBJECT
    // Reads `lectura` on a thread of its own while another program holds the
    // file: once it waits for the lock, "Cancelar" ends it as cancelled.
    static void CanceloEsperando(ModeloConsulta::Lectura& lectura) {
        ControlSentencia control;
        std::atomic<bool> detenida{false};
        std::thread hilo([&] {
            try {
                lectura.Leer(control);
            } catch (const ErrorDatos&) {
                detenida.store(true);
            }
        });
        QTRY_COMPARE_WITH_TIMEOUT(control.Fase(), FaseSentencia::Esperando, kEsperaCondicion);
        control.Cancelar();
        hilo.join();
        QVERIFY(detenida.load());
        QCOMPARE(control.Motivo(), Detencion::Cancelada);
    }

private slots:
    // Most of the run is waiting on the tool's time bound and on locks
    // another program holds: CMake runs its cases in six processes side by side.
    void init() {
        if (!EnEstaParte()) QSKIP("Caso de otra parte.");
        SinLimite();
    }
    void cleanup() {
        for (frmDataGrid* v : Visores()) delete v;
        SinLimite();
    }

    // Through the real window: each statement is stopped by "Cancelar" or by
    // Esc while it runs (seen working, the window having painted meanwhile),
    // or by its bound; the window paints meanwhile; another station (another
    // process) that writes while it runs goes through; the tool says it was
    // stopped, and the file ends as it would with only that station's
    // write: nothing of the statement stays, also when it reached its end
    // before the stop.
    void detenidas_data() {
        QTest::addColumn<int>("accion");
        QTest::addColumn<QString>("texto");  // the typed statement, or the saved query opened
        QTest::addColumn<int>("parada");
        QTest::addColumn<bool>("lector");  // another program reads the file meanwhile, which holds the commit
        QTest::addColumn<QStringList>("mensajes");  // one of them is the message shown
        const QString error = QStringLiteral("Error aplicando qwery.") + QChar(13);
        const QString insercion = QStringLiteral("INSERT INTO mia ") + kSinFin + QStringLiteral(" SELECT zeroblob(20000) FROM r");
        // The same rows one every 100 000 steps: however fast the build, the
        // file grows far less than the growth bound before the clerk stops it.
        const QString insercionPausada =
            QStringLiteral("INSERT INTO mia ") + kSinFin + QStringLiteral(" SELECT zeroblob(20000) FROM r WHERE x % 100000 = 0");
        // Small rows one every thousand steps: no build writes 128 MB of them within the time bound.
        const QString lenta = QStringLiteral("INSERT INTO mia ") + kSinFin + QStringLiteral(" SELECT x FROM r WHERE x % 1000 = 0");
        const QString cruce = QStringLiteral("DELETE FROM mia WHERE x IN (SELECT a.x + b.x + c.x FROM mia a, mia b, mia c)");
        const QString tiempo = TextoDetencion(Detencion::Tiempo);
        const QString crecimiento = TextoDetencion(Detencion::Crecimiento);
        const QStringList cancelada{kSentenciaCancelada};
        QTest::newRow("inserción sin fin, Cancelar") << int(Sentencia) << insercionPausada << int(PorCancelar) << false << cancelada;
        QTest::newRow("inserción sin fin, Esc") << int(Sentencia) << insercionPausada << int(PorEsc) << false << cancelada;
        // Whichever bound comes first: 128 MB of rows, or the time.
        QTest::newRow("inserción sin fin, límite") << int(Sentencia) << insercion << int(PorLimite) << false
                                                   << QStringList{error + crecimiento, error + tiempo};
        QTest::newRow("inserción lenta, límite de tiempo") << int(Sentencia) << lenta << int(PorLimite) << false << QStringList{error + tiempo};
        QTest::newRow("borrado con producto cruzado, Cancelar") << int(Sentencia) << cruce << int(PorCancelar) << false << cancelada;
        QTest::newRow("borrado con producto cruzado, límite") << int(Sentencia) << cruce << int(PorLimite) << false
                                                              << QStringList{error + tiempo};
        // The accent-blind order over names of 8 MB.
        const struct {
            const char* nombre;
            QString sentencia;
            bool lector;
        } ordenes[] = {{"comparación sin caso", ComparacionSinFin(), false},
                       {"máximo sin caso", MaximoSinFin(), false},
                       {"orden sin caso", OrdenSinFin(), false},
                       {"índice sin caso", kIndiceLargos, true}};
        for (const auto& o : ordenes) {
            QTest::addRow("%s, Cancelar", o.nombre) << int(Sentencia) << o.sentencia << int(PorCancelar) << o.lector << cancelada;
            QTest::addRow("%s, Esc", o.nombre) << int(Sentencia) << o.sentencia << int(PorEsc) << o.lector << cancelada;
            QTest::addRow("%s, límite de tiempo", o.nombre) << int(Sentencia) << o.sentencia << int(PorLimite) << o.lector
                                                            << QStringList{error + tiempo};
        }
        // The program's own LIKE with 10 to 30 wildcards, over 47 characters
        // and over 8 MB; with one "%" and 29 "_" a single call over 8 MB is
        // long, and is stopped inside.
        const QString cliente = QStringLiteral("SELECT t FROM textos WHERE n = 1");
        const QString grande = QStringLiteral("SELECT t FROM grande");
        const QString veinticinco = QStringLiteral("%_%_%_%_%_%_%_%_%_%_%_%_%9");
        const QString diez = QString(QStringLiteral("%_")).repeated(5) + QStringLiteral("9");
        const QString treinta = QStringLiteral("%") + QString(29, QLatin1Char('_')) + QStringLiteral("9");
        QTest::newRow("LIKE de 25 comodines sobre 47 caracteres, Cancelar")
            << int(Sentencia) << LikeSinFin(cliente, veinticinco) << int(PorCancelar) << false << cancelada;
        QTest::newRow("LIKE de 25 comodines sobre 47 caracteres, límite de tiempo")
            << int(Sentencia) << LikeSinFin(cliente, veinticinco) << int(PorLimite) << false << QStringList{error + tiempo};
        QTest::newRow("LIKE de 10 comodines sobre 8 MB, Esc")
            << int(Sentencia) << LikeSinFin(grande, diez) << int(PorEsc) << false << cancelada;
        QTest::newRow("LIKE de 25 comodines sobre 8 MB, Cancelar")
            << int(Sentencia) << LikeSinFin(grande, veinticinco) << int(PorCancelar) << false << cancelada;
        QTest::newRow("LIKE de 30 comodines sobre 8 MB, Cancelar")
            << int(Sentencia) << LikeSinFin(grande, treinta) << int(PorCancelar) << false << cancelada;
        QTest::newRow("LIKE de 30 comodines sobre 8 MB, límite de tiempo")
            << int(Sentencia) << LikeSinFin(grande, treinta) << int(PorLimite) << false << QStringList{error + tiempo};
        QTest::newRow("consulta sin filas, Cancelar") << int(Abrir) << "Lenta" << int(PorCancelar) << false
                                                      << QStringList{QStringLiteral("Se canceló la lectura de \"Lenta\".")};
        QTest::newRow("consulta sin filas, Esc") << int(Abrir) << "Lenta" << int(PorEsc) << false
                                                 << QStringList{QStringLiteral("Se canceló la lectura de \"Lenta\".")};
        QTest::newRow("consulta sin filas, límite de tiempo") << int(Abrir) << "Lenta" << int(PorLimite) << false
                                                              << QStringList{QStringLiteral("Descripción: ") + tiempo};
        // Rows now and then, never the bound's: the time stops it, and the viewer,
        // which would run it again for each page, is not opened.
        QTest::newRow("consulta con goteo de filas, límite de tiempo") << int(Abrir) << "Goteo" << int(PorLimite) << false
                                                                        << QStringList{QStringLiteral("Descripción: ") + tiempo};
        QTest::newRow("consulta sin fin, límite de filas")
            << int(Abrir) << "Sinfin" << int(PorLimite) << false
            << QStringList{QStringLiteral("La consulta \"Sinfin\" tiene más filas de las que se pueden mostrar: se muestran las "
                                          "primeras 50.000. Se leen como máximo 50.000 filas o 64 MB de datos.")};
    }
    void detenidas() {
        QFETCH(int, accion);
        QFETCH(QString, texto);
        QFETCH(int, parada);
        QFETCH(bool, lector);
        QFETCH(QStringList, mensajes);
        CarpetaPrueba c;
        PreparoArchivo();
        // What the file should be afterwards: as it is, with the other station's row.
        const QString referencia = c.Ruta() + QStringLiteral("/referencia.dba");
        QVERIFY(QFile::copy(Modulo(), referencia));
        const QString deLaOtra = QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('OTRA ESTACIÓN');");
        {
            OtroProceso copia(referencia);
            QCOMPARE(copia.Ejecuto(deLaOtra), QString());
        }

        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        OtroProceso otra(Modulo());
        // Another program that keeps reading the file, so that the statement
        // cannot commit while it reads.
        std::unique_ptr<OtroProceso> lee;
        if (lector) {
            lee = std::make_unique<OtroProceso>(Modulo());
            QCOMPARE(lee->Ejecuto(QStringLiteral("BEGIN; SELECT count(*) > 0 FROM mia;")), QStringLiteral("1\n"));
        }
        Pintadas pintadas(f.lblTrabajo, [&f] { return f.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        // Once the statement works, the other station writes; once the
        // window has painted meanwhile, the clerk stops it.
        AlCumplirse escribe([&f] { return f.Fase() == FaseSentencia::Trabajando; }, [&] { otra.Envio(deLaOtra); });
        // A case of the time bound passes it as the clerk would stop it; the
        // bound of rows ends its read alone.
        const bool porTiempo = std::any_of(mensajes.cbegin(), mensajes.cend(),
                                           [](const QString& t) { return t.endsWith(TextoDetencion(Detencion::Tiempo)); });
        AlCumplirse detiene(
            [&] {
                return (parada != PorLimite || porTiempo) && escribe.hecho && pintadas.cuenta >= 2 &&
                       f.Fase() == FaseSentencia::Trabajando;
            },
            [&] {
                QVERIFY(f.Picture2->isVisible());
                QVERIFY(f.lblTrabajo->text().contains(QStringLiteral(" desde las ")));
                pedida = reloj.elapsed();
                if (parada == PorCancelar)
                    f.cmdCancelar->click();
                else if (parada == PorEsc)
                    QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, Qt::Key_Escape);
                else
                    PasoElLimite();
            });
        reloj.start();
        if (accion == Sentencia) {
            f.QUERY->setText(texto);
            f.Command7->click();
        } else {
            f.TreeView_NodeClick(f.Nodo(Clave(f, texto)));
            f.Command2->click();
        }
        const qint64 fin = reloj.elapsed();
        SinLimite();
        QVERIFY(!f.Trabajando());
        QVERIFY(!f.Picture2->isVisible());
        QVERIFY(f.Command7->isEnabled() && f.TreeView->isEnabled() && f.QUERY->isEnabled());
        QCOMPARE(m.mensajes.size(), 1);
        bool esperado = false;
        for (const QString& t : mensajes) esperado = esperado || m.mensajes[0] == t || m.mensajes[0].endsWith(t);
        QVERIFY2(esperado, qPrintable(m.mensajes[0]));
        if (parada != PorLimite || porTiempo) QVERIFY(detiene.hecho);
        const bool filas = QString::fromUtf8(QTest::currentDataTag()).contains(QStringLiteral("límite de filas"));
        // The window painted while it worked (the read of the rows up to
        // their bound may end before).
        if (!filas) QVERIFY2(pintadas.cuenta >= 1, qPrintable(QString::number(pintadas.cuenta)));
        // How long it took goes to the log, not into a bound (the benchmark
        // page has these figures measured on a quiet machine).
        qInfo("%s: terminó a los %lld ms%s; %d pintadas, la mayor pausa entre dos %lld ms", QTest::currentDataTag(), fin,
              pedida >= 0 ? qPrintable(QStringLiteral(", %1 ms después de pedir que se detuviera").arg(fin - pedida)) : "",
              pintadas.cuenta, pintadas.mayorPausa);
        // The other station's write went through (a read that stopped at its
        // bound may end before the station writes), and the file holds only it.
        if (!escribe.hecho) otra.Envio(deLaOtra);
        if (lee) QCOMPARE(lee->Ejecuto(QStringLiteral("COMMIT;")), QString());
        QCOMPARE(otra.Espero(), QString());
        QCOMPARE(Huella(Modulo()), Huella(referencia));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM mia")).toInt(), 2000);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'largos_t'")).toInt(), 0);
        CerrarConexiones();
        if (filas) {
            QCOMPARE(Visores().size(), 1);
            QCOMPARE(Visores()[0]->Data1->RecordCount(), kFilasMaximasLeidas);
            QCOMPARE(Visores()[0]->windowTitle(), QStringLiteral(" Consulta: Sinfin"));
            QCOMPARE(f.Data1->RecordCount(), kFilasMaximasLeidas);
            QVERIFY(f.Data1->HayMasFilas());
        } else {
            QVERIFY(Visores().isEmpty());
        }
        // The tool goes on working.
        m.Limpiar();
        f.QUERY->setText(QStringLiteral("INSERT INTO mia VALUES (-1)"));
        f.Command7->click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo.")});
    }

    // Statements of few but long steps (one call of replace() over 8 MB, a
    // comparison of two texts of 8 MB, an index over such values), each
    // stopped by "Cancelar", by Esc or by its time bound while it works: the
    // tool says so at once (the time from the stop to its end goes to the
    // log), nothing of it stays, and another station that writes every
    // 100 ms meanwhile never fails.
    void pasosLargos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("parada");
        const QString malos = QStringLiteral("INSERT INTO mia ") + kSinFin +
                              QStringLiteral(" SELECT x.t < y.t COLLATE NOCASE FROM malos x, malos y, r WHERE x.n = 1 AND y.n = 2");
        // The index over `big` ends before the time bound in a fast build
        // (some 1,2 s in Release): the bound is shown on the same sort, one
        // long step of 11 or 12 keys of 8 MB, repeated without end.
        const QString ordenSinFin = QStringLiteral(
            "INSERT INTO mia WITH RECURSIVE r(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM r) "
            "SELECT (SELECT group_concat(n) FROM (SELECT n FROM big WHERE n <> r.k ORDER BY x COLLATE NOCASE)) FROM r");
        const struct {
            const char* nombre;
            QString sentencia;
            bool porParada;  // stopped by Cancelar and Esc
            bool porLimite;  // stopped by the time bound
        } sentencias[] = {
            {"índice de 16 replace() anidados", QStringLiteral("CREATE INDEX mi ON big (length(%1))").arg(ReemplazosAnidados()), true, true},
            {"índice sin caso de 12 textos de 8 MB", QStringLiteral("CREATE INDEX mi ON big (x COLLATE NOCASE)"), true, false},
            {"orden sin caso de 12 textos de 8 MB, sin fin", ordenSinFin, false, true},
            {"16 replace() anidados sobre 8 MB", QStringLiteral("INSERT INTO mia SELECT length(%1) FROM big").arg(ReemplazosAnidados()), true, true},
            {"comparación sin caso de 8 MB de bytes malos", malos, true, true}};
        for (const auto& o : sentencias) {
            if (o.porParada) {
                QTest::addRow("%s, Cancelar", o.nombre) << o.sentencia << int(PorCancelar);
                QTest::addRow("%s, Esc", o.nombre) << o.sentencia << int(PorEsc);
            }
            if (o.porLimite) QTest::addRow("%s, límite de tiempo", o.nombre) << o.sentencia << int(PorLimite);
        }
    }
    void pasosLargos() {
        QFETCH(QString, texto);
        QFETCH(int, parada);
        CarpetaPrueba c;
        if (texto.contains(QLatin1String("FROM malos")))
            PreparoMalos();
        else
            PreparoGrandes();
        const int lugares = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Lugares")).toInt();
        CerrarConexiones();
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        Pintadas pintadas(f.lblTrabajo, [&f] { return f.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        Escritor otra(Modulo());
        AlCumplirse detiene([&] { return pintadas.cuenta >= 2 && f.Fase() == FaseSentencia::Trabajando; },
                            [&] {
                                pedida = reloj.elapsed();
                                if (parada == PorCancelar)
                                    f.cmdCancelar->click();
                                else if (parada == PorEsc)
                                    QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, Qt::Key_Escape);
                                else
                                    PasoElLimite();
                            });
        reloj.start();
        f.QUERY->setText(texto);
        f.Command7->click();
        const qint64 fin = reloj.elapsed();
        SinLimite();
        QVERIFY(!f.Trabajando());
        QVERIFY(detiene.hecho);
        const QString tiempo = QStringLiteral("Error aplicando qwery.") + QChar(13) + TextoDetencion(Detencion::Tiempo);
        QCOMPARE(m.mensajes, QStringList{parada == PorLimite ? tiempo : kSentenciaCancelada});
        otra.Paro();
        // From the stop (the clerk's, or the bound passed) to the end, for the log.
        qInfo("%s: terminó a los %lld ms, %lld ms después de %s; la otra estación escribió %d filas, su mayor espera %lld ms",
              QTest::currentDataTag(), fin, fin - pedida, parada == PorLimite ? "pasar su límite" : "pedir que se detuviera",
              otra.escritas(), otra.mayorEspera());
        QCOMPARE(otra.fallas(), QStringList());
        QVERIFY(otra.escritas() > 0);
        QSqlDatabase db = Conexion(BD::Modulo);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM mia")).toInt(), 2000);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'mi'")).toInt(), 0);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Lugares")).toInt(), lugares + otra.escritas());
        CerrarConexiones();
    }

    // The grid viewer reads a new sort apart from the window, as the tool
    // runs its statements: its sort of 12 texts of 8 MB of bad bytes (a
    // column in the accent-blind order, every pair read whole) is stopped
    // by "Cancelar", by Esc or by closing the window (which then closes)
    // while the window paints, the rows stay as
    // they were, and another station that writes every 100 ms meanwhile
    // never fails. Then the window goes on: "=" against the long texts is
    // decided at the typed text's end, and a plain filter and sort work.
    // The same read past its time bound (here none at all) stops as such.
    void visorDetenido_data() {
        QTest::addColumn<int>("parada");
        QTest::newRow("Cancelar") << int(PorCancelar);
        QTest::newRow("Esc") << int(PorEsc);
        QTest::newRow("cerrar la ventana") << kCerrarVisor;
    }
    void visorDetenido() {
        QFETCH(int, parada);
        CarpetaPrueba c;
        PreparoMalos();
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n, t FROM malos")));
        // The texts of 8 MB are shown: each cell paints their start.
        v.show();
        auto claves = [&v] {
            QList<int> r;
            for (int i = 0; i < v.Data1->RecordCount(); ++i) r << v.Data1->Valor(i, 0).toInt();
            return r;
        };
        const QList<int> antes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QCOMPARE(claves(), antes);
        Pintadas pintadas(v.lblTrabajo, [&v] { return v.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        Escritor otra(Modulo());
        AlCumplirse detiene([&] { return v.Trabajando() && pintadas.cuenta >= 2; },
                            [&] {
                                pedida = reloj.elapsed();
                                if (parada == PorCancelar)
                                    v.cmdCancelar->click();
                                else if (parada == PorEsc)
                                    QTest::keyClick(v.focusWidget() ? v.focusWidget() : &v, Qt::Key_Escape);
                                else
                                    QVERIFY(!v.close());
                            });
        reloj.start();
        v.OrdenoPorEncabezado(1);
        const qint64 fin = reloj.elapsed();
        otra.Paro();
        QVERIFY(!v.Trabajando());
        QVERIFY(!v.picTrabajo->isVisible());
        QVERIFY2(pintadas.cuenta >= 1, qPrintable(QString::number(pintadas.cuenta)));
        QVERIFY(detiene.hecho);
        QCOMPARE(m.mensajes, QStringList());
        qInfo("visor, %s: terminó a los %lld ms, %lld ms después de pedir que se detuviera; la otra estación escribió %d filas, su "
              "mayor espera %lld ms",
              QTest::currentDataTag(), fin, fin - pedida, otra.escritas(), otra.mayorEspera());
        QCOMPARE(otra.fallas(), QStringList());
        QVERIFY(otra.escritas() > 0);
        // The rows as they were, in their key's order, with no sort shown.
        QCOMPARE(claves(), antes);
        QVERIFY(!v.grdDataGrid->horizontalHeader()->isSortIndicatorShown());
        QVERIFY(v.picButtons->isEnabled() && v.grdDataGrid->isEnabled());
        // Closed while it read: the window closes once the read has stopped.
        if (parada == kCerrarVisor) {
            QTRY_VERIFY_WITH_TIMEOUT(!v.isVisible(), kEsperaCondicion);
            return;
        }

        m.Limpiar();
        auto elijo = [&v](int campo, const QString& operador, const QString& valor, bool descendente) {
            ModalGuionado modal([&](QDialog& d) {
                auto* f = dynamic_cast<frmOrdenFiltro*>(&d);
                f->Campo->setCurrentIndex(campo);
                f->Operador->setCurrentText(operador);
                f->Valor->setText(valor);
                f->Descendente->setChecked(descendente);
                return int(QDialog::Accepted);
            });
            if (operador.isEmpty())
                v.cmdSort_Click();
            else
                v.cmdFilter_Click();
        };
        // 40 replacement characters, which each bad byte reads as: equal to
        // every text for 40 characters, then shorter.
        elijo(1, QStringLiteral("="), QString(40, QChar(0xFFFD)), false);
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(claves(), QList<int>());
        // A plain filter and sort, over the keys alone.
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n FROM malos")));
        elijo(0, QStringLiteral(">"), QStringLiteral("9"), false);
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(claves(), (QList<int>{10, 11, 12}));
        elijo(0, QString(), QString(), true);
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(claves(), (QList<int>{12, 11, 10}));
        std::optional<ModeloConsulta::Lectura> lectura = v.Data1->ConOrden(0, false);
        QVERIFY(lectura);
        ControlSentencia control;
        control.FijarMilisegundosBloqueo(0);
        QVERIFY_THROWS_EXCEPTION(ErrorDatos, lectura->Leer(control));
        QCOMPARE(control.Motivo(), Detencion::Tiempo);
        CerrarConexiones();
    }

    // A page past the first, read as the clerk moves down the rows, is read
    // apart as a sort is: a page whose rows never end (a column computed
    // without end past row 256) is stopped by "Cancelar", by Esc or by its
    // bound while the window paints, and another station that writes
    // every 100 ms meanwhile never fails. Its rows show empty and are not
    // asked again until the rows are read again; a page that ends shows.
    void visorPaginaDetenida_data() {
        QTest::addColumn<int>("parada");
        QTest::newRow("Cancelar") << int(PorCancelar);
        QTest::newRow("Esc") << int(PorEsc);
        QTest::newRow("límite de tiempo") << int(PorLimite);
    }
    void visorPaginaDetenida() {
        QFETCH(int, parada);
        CarpetaPrueba c;
        PreparoArchivo();
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            Ejecutar(db, QStringLiteral("CREATE TABLE pasos (n INTEGER PRIMARY KEY)"));
            Ejecutar(db, QStringLiteral("INSERT INTO pasos ") + kSinFin.left(kSinFin.size() - 1) + QStringLiteral(" WHERE x < 300) SELECT x FROM r"));
        }
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n, CASE WHEN n > 256 THEN (") + kSinFin +
                                               QStringLiteral(" SELECT count(*) FROM r) END AS lenta FROM pasos")));
        v.show();
        QCOMPARE(v.Data1->RecordCount(), 300);
        QCOMPARE(v.Data1->index(0, 0).data().toString(), QStringLiteral("1"));
        Pintadas pintadas(v.lblTrabajo, [&v] { return v.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        Escritor otra(Modulo());
        const auto detiene = Detengo(parada, &v, v.cmdCancelar, [&v] { return v.Trabajando(); }, pintadas, reloj, pedida);
        reloj.start();
        // The last row: empty until its page is read.
        QCOMPARE(v.Data1->index(299, 0).data().toString(), QString());
        // The page never ends: only its stop ends it, whatever the machine's pace.
        QTRY_VERIFY_WITH_TIMEOUT(detiene->hecho && !v.Trabajando(), kEsperaCondicion);
        const qint64 fin = reloj.elapsed();
        SinLimite();
        otra.Paro();
        QVERIFY(!v.picTrabajo->isVisible());
        QVERIFY(v.picButtons->isEnabled() && v.grdDataGrid->isEnabled());
        QCOMPARE(m.mensajes, parada == PorLimite ? QStringList{kPaginaDetenidaPorTiempo} : QStringList());
        qInfo("página del visor, %s: terminó a los %lld ms, %lld ms después de %s; la otra estación escribió %d filas, su mayor espera "
              "%lld ms",
              QTest::currentDataTag(), fin, fin - pedida, parada == PorLimite ? "pasar su límite" : "pedir que se detuviera",
              otra.escritas(), otra.mayorEspera());
        QCOMPARE(otra.fallas(), QStringList());
        QVERIFY(otra.escritas() > 0);
        // The page stopped shows empty and is not read again (a read
        // asked again would end only at the bound, and say so).
        m.Limpiar();
        QCOMPARE(v.Data1->index(299, 0).data().toString(), QString());
        QCoreApplication::processEvents();
        QVERIFY(!v.Trabajando());
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(v.Data1->index(0, 0).data().toString(), QStringLiteral("1"));
        // A page that ends is read apart and shows.
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n FROM pasos")));
        QTRY_COMPARE_WITH_TIMEOUT(v.Data1->index(299, 0).data().toString(), QStringLiteral("300"), kEsperaCondicion);
        QCOMPARE(m.mensajes, QStringList());
        CerrarConexiones();
    }

    // The same statements over names of some 16 kB end on their own well
    // within their bound: "Listo.", and their rows and index stay.
    void terminanSolas_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("cuenta");  // what counts the statement's work afterwards
        QTest::addColumn<int>("esperado");
        // Names ending in b, a and c: three of the six ordered pairs are in order.
        QTest::newRow("comparación sin caso")
            << "INSERT INTO mia SELECT 10000 + (x.t < y.t COLLATE NOCASE) FROM cortos x, cortos y WHERE x.n <> y.n"
            << "SELECT count(*) * 10 + sum(x = 10001) FROM mia WHERE x >= 10000" << 63;
        QTest::newRow("máximo sin caso") << "INSERT INTO mia SELECT max(t COLLATE NOCASE) FROM cortos"
                                         << "SELECT count(*) FROM mia WHERE x = (SELECT t FROM cortos WHERE n = 3)" << 1;
        QTest::newRow("orden sin caso") << "INSERT INTO mia SELECT t FROM cortos ORDER BY t COLLATE NOCASE LIMIT 1"
                                        << "SELECT count(*) FROM mia WHERE x = (SELECT t FROM cortos WHERE n = 2)" << 1;
        QTest::newRow("índice sin caso") << "CREATE INDEX cortos_t ON cortos (t COLLATE NOCASE)"
                                         << "SELECT count(*) FROM sqlite_master WHERE name = 'cortos_t'" << 1;
        QTest::newRow("LIKE") << QString::fromUtf8("INSERT INTO mia SELECT 10000 + n FROM cortos WHERE t LIKE '%MƏMMƏDOV A %c'")
                              << "SELECT sum(x) FROM mia WHERE x >= 10000" << 10003;
    }
    void terminanSolas() {
        QFETCH(QString, sentencia);
        QFETCH(QString, cuenta);
        QFETCH(int, esperado);
        CarpetaPrueba c;
        PreparoArchivo();
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        f.QUERY->setText(sentencia);
        f.Command7->click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo.")});
        QCOMPARE(Valor(Conexion(BD::Modulo), cuenta).toInt(), esperado);
        CerrarConexiones();
    }

    // The viewer opens a saved query by reading its count and first rows
    // apart: one that never ends is stopped by "Cancelar", by Esc, by
    // closing the window or by its bound while the window paints, nothing
    // is shown, and another station that writes every 100 ms meanwhile
    // never fails. Then the same viewer opens a source that ends.
    void visorAbreSinFin_data() {
        QTest::addColumn<int>("parada");
        QTest::newRow("Cancelar") << int(PorCancelar);
        QTest::newRow("Esc") << int(PorEsc);
        QTest::newRow("cerrar la ventana") << kCerrarVisor;
        QTest::newRow("límite de tiempo") << int(PorLimite);
    }
    void visorAbreSinFin() {
        QFETCH(int, parada);
        CarpetaPrueba c;
        PreparoArchivo();
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        v.show();
        Pintadas pintadas(v.lblTrabajo, [&v] { return v.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        Escritor otra(Modulo());
        const auto detiene = Detengo(parada, &v, v.cmdCancelar, [&v] { return v.Trabajando(); }, pintadas, reloj, pedida);
        reloj.start();
        QVERIFY(!v.FijarRecordset(Modulo(), QStringLiteral("SELECT * FROM Lenta")));
        const qint64 fin = reloj.elapsed();
        SinLimite();
        otra.Paro();
        QVERIFY(!v.Trabajando());
        QVERIFY(pintadas.cuenta >= 1);
        QVERIFY(detiene->hecho);
        QCOMPARE(m.mensajes, parada == PorLimite ? QStringList{kAperturaDetenidaPorTiempo} : QStringList());
        qInfo("apertura del visor, %s: terminó a los %lld ms, %lld ms después de pedir que se detuviera; la otra estación escribió %d "
              "filas, su mayor espera %lld ms",
              QTest::currentDataTag(), fin, pedida < 0 ? -1 : fin - pedida, otra.escritas(), otra.mayorEspera());
        QCOMPARE(otra.fallas(), QStringList());
        QVERIFY(otra.escritas() > 0);
        QCOMPARE(v.Data1->RecordCount(), 0);
        if (parada == kCerrarVisor) {
            QTRY_VERIFY_WITH_TIMEOUT(!v.isVisible(), kEsperaCondicion);
            return;
        }
        QVERIFY(v.picButtons->isEnabled() && !v.picTrabajo->isVisible());
        m.Limpiar();
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT x FROM mia")));
        QCOMPARE(v.Data1->RecordCount(), 2000);
        QCOMPARE(v.Data1->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(m.mensajes, QStringList());
        CerrarConexiones();
    }

    // The recount after the clerk's own new or deleted row is read apart as
    // a sort is: over a source whose count never ends once the row is
    // written (a new row of a kind the condition counts without end, or the
    // row whose absence makes it so deleted), it is stopped by "Cancelar",
    // by Esc or by its bound while the window paints, and another station
    // that writes every 100 ms meanwhile never fails. The row is written,
    // the rows shown stay as they were and nothing stays pending; a recount
    // that ends shows the new row.
    void recuentoDetenido_data() {
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<int>("parada");
        QTest::newRow("fila nueva, Cancelar") << true << int(PorCancelar);
        QTest::newRow("fila nueva, Esc") << true << int(PorEsc);
        QTest::newRow("fila nueva, límite de tiempo") << true << int(PorLimite);
        QTest::newRow("fila eliminada, Esc") << false << int(PorEsc);
        QTest::newRow("fila eliminada, límite de tiempo") << false << int(PorLimite);
    }
    void recuentoDetenido() {
        QFETCH(bool, nueva);
        QFETCH(int, parada);
        CarpetaPrueba c;
        PreparoArchivo();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("CREATE TABLE lentas (n INTEGER PRIMARY KEY, t TEXT)"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO lentas (n, t) VALUES (1, 'UNO'), (2, 'MARCA'), (3, 'TRES')"));
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        v.show();
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n, t FROM lentas WHERE CASE WHEN t = 'LENTA' OR NOT EXISTS "
                                                          "(SELECT 1 FROM lentas WHERE t = 'MARCA') THEN (") +
                                               kSinFin + QStringLiteral(" SELECT count(*) FROM r) > 0 ELSE 1 END")));
        ModeloConsulta* datos = v.Data1;
        QCOMPARE(datos->RecordCount(), 3);
        QVERIFY(datos->EsFilaNueva(3));
        Pintadas pintadas(v.lblTrabajo, [&v] { return v.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        Escritor otra(Modulo());
        const auto detiene = Detengo(parada, &v, v.cmdCancelar, [&v] { return v.Trabajando(); }, pintadas, reloj, pedida);
        reloj.start();
        if (nueva) {
            // The clerk types a new row and leaves it.
            v.grdDataGrid->setCurrentIndex(datos->index(3, 1));
            QVERIFY(datos->setData(datos->index(3, 1), QStringLiteral("LENTA"), Qt::EditRole));
            v.grdDataGrid->setCurrentIndex(datos->index(0, 1));
        } else {
            m.Responder({vbYes});
            v.grdDataGrid->setCurrentIndex(datos->index(1, 1));
            QTest::keyClick(v.grdDataGrid, Qt::Key_Delete);
            QCOMPARE(m.preguntasNo, QStringList{QStringLiteral("¿Desea eliminar la fila actual?")});
        }
        const qint64 fin = reloj.elapsed();
        SinLimite();
        otra.Paro();
        QVERIFY(!v.Trabajando());
        QVERIFY(!v.picTrabajo->isVisible());
        QVERIFY(v.picButtons->isEnabled() && v.grdDataGrid->isEnabled());
        QVERIFY(pintadas.cuenta >= 1);
        QVERIFY(detiene->hecho);
        QCOMPARE(m.mensajes, parada == PorLimite ? QStringList{kLecturaDetenidaPorTiempo} : QStringList());
        qInfo("recuento del visor, %s: terminó a los %lld ms, %lld ms después de %s; la otra estación escribió %d filas, su mayor "
              "espera %lld ms",
              QTest::currentDataTag(), fin, fin - pedida, parada == PorLimite ? "pasar su límite" : "pedir que se detuviera",
              otra.escritas(), otra.mayorEspera());
        QCOMPARE(otra.fallas(), QStringList());
        QVERIFY(otra.escritas() > 0);
        // Written; the rows as they were shown, nothing pending.
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT group_concat(t, ',') FROM (SELECT t FROM lentas ORDER BY n)")).toString(),
                 nueva ? QStringLiteral("UNO,MARCA,TRES,LENTA") : QStringLiteral("UNO,TRES"));
        QCOMPARE(datos->RecordCount(), 3);
        QCOMPARE(datos->FilaPendiente(), -1);
        QCOMPARE(datos->index(1, 1).data().toString(), QStringLiteral("MARCA"));
        // The source ends again: a new row is counted apart and shows.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE lentas SET t = 'LISTA' WHERE t = 'LENTA'"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO lentas (t) SELECT 'MARCA' WHERE NOT EXISTS (SELECT 1 FROM lentas WHERE t = 'MARCA')"));
        CerrarConexiones();
        m.Limpiar();
        v.grdDataGrid->setCurrentIndex(datos->index(3, 1));
        QVERIFY(datos->setData(datos->index(3, 1), QStringLiteral("CUATRO"), Qt::EditRole));
        v.grdDataGrid->setCurrentIndex(datos->index(0, 1));
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(datos->RecordCount(), nueva ? 5 : 4);
        QCOMPARE(datos->Valor(datos->RecordCount() - 1, 1).toString(), QStringLiteral("CUATRO"));
        QCOMPARE(v.UltimaDetencion(), Detencion::Ninguna);
        CerrarConexiones();
    }

    // A write refused because another station changed the row reads the
    // row again by its key apart: when that read ends, the row shows as
    // stored now under what the clerk typed, every changed cell marked and
    // named in the refusal; when it never ends (its computed column goes on
    // without end for what the other station wrote) "Cancelar", Esc or the
    // bound stops it while the window paints, the row stays pending as it
    // was shown, and its next confirm is refused again and read again.
    // Another station that writes every 100 ms meanwhile never fails.
    void rechazoReleidoAparte_data() {
        QTest::addColumn<QString>("otra");
        QTest::addColumn<int>("parada");  // -1: the read ends
        QTest::newRow("cambiada") << "UPDATE cambios SET t = 'OTRO', u = 'SUYO' WHERE n = 1" << -1;
        QTest::newRow("lenta, Cancelar") << "UPDATE cambios SET t = 'LENTA', u = 'SUYO' WHERE n = 1" << int(PorCancelar);
        QTest::newRow("lenta, Esc") << "UPDATE cambios SET t = 'LENTA', u = 'SUYO' WHERE n = 1" << int(PorEsc);
        QTest::newRow("lenta, límite de tiempo") << "UPDATE cambios SET t = 'LENTA', u = 'SUYO' WHERE n = 1" << int(PorLimite);
    }
    void rechazoReleidoAparte() {
        QFETCH(QString, otra);
        QFETCH(int, parada);
        CarpetaPrueba c;
        PreparoArchivo();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("CREATE TABLE cambios (n INTEGER PRIMARY KEY, t TEXT, u TEXT, v TEXT)"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO cambios (n, t, u, v) VALUES (1, 'UNO', 'U1', 'V1'), (2, 'DOS', 'U2', 'V2')"));
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        v.show();
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n, t, u, v, CASE WHEN t = 'LENTA' THEN (") + kSinFin +
                                               QStringLiteral(" SELECT count(*) FROM r) END AS lenta FROM cambios")));
        ModeloConsulta* datos = v.Data1;
        QCOMPARE(datos->RecordCount(), 2);
        // The table's own compare-and-set, as the rules of a table write it.
        datos->FijarGuardado([datos](const QVector<QVariant>& leida, const QMap<int, QVariant>& cambios) {
            const MetadatosConsulta& meta = datos->Metadatos();
            QVariantMap comoLeida, nuevos;
            for (int i = 0; i < meta.columnas.size(); ++i)
                if (meta.columnas[i].escribible && i != meta.clave) comoLeida.insert(meta.columnas[i].origen, leida.value(i));
            for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) nuevos.insert(meta.columnas[it.key()].origen, it.value());
            QSqlDatabase db = AbroBase(Modulo());
            LaEscrituraDatos().Cambio(db, meta, leida.value(meta.clave), comoLeida, nuevos);
            return true;
        });
        const QString rechazo = TextoRegistroModificado(QStringLiteral("El registro 1 de cambios"), false,
                                                        {QStringLiteral("el campo \"t\""), QStringLiteral("el campo \"u\"")});
        Pintadas pintadas(v.lblTrabajo, [&v] { return v.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        Escritor escritor(Modulo());
        const auto detiene =
            Detengo(parada < 0 ? int(SinParada) : parada, &v, v.cmdCancelar, [&v] { return v.Trabajando(); }, pintadas, reloj, pedida);
        // The clerk types over the first row's "v"; another station changes its "t" and "u"; the clerk leaves the row.
        v.grdDataGrid->setCurrentIndex(datos->index(0, 3));
        QVERIFY(datos->setData(datos->index(0, 3), QStringLiteral("MIO"), Qt::EditRole));
        OtraEstacion(Modulo(), {otra});
        reloj.start();
        v.grdDataGrid->setCurrentIndex(datos->index(1, 3));
        const qint64 fin = reloj.elapsed();
        SinLimite();
        QVERIFY(!v.Trabajando());
        QVERIFY(!v.picTrabajo->isVisible());
        QVERIFY(v.picButtons->isEnabled() && v.grdDataGrid->isEnabled());
        auto fila = [datos] {
            QStringList r;
            for (int col = 1; col <= 3; ++col) r << datos->index(0, col).data().toString();
            return r;
        };
        auto marcas = [datos] {
            QList<int> r;
            for (int col = 0; col < datos->columnCount(); ++col)
                if (datos->Marcada(0, col)) r << col;
            return r;
        };
        // The row stays pending and current, with what the clerk typed.
        QCOMPARE(datos->FilaPendiente(), 0);
        QCOMPARE(v.grdDataGrid->currentIndex().row(), 0);
        if (parada < 0) {
            QCOMPARE(m.mensajes, QStringList{rechazo});
            QCOMPARE(fila(), (QStringList{QStringLiteral("OTRO"), QStringLiteral("SUYO"), QStringLiteral("MIO")}));
            QCOMPARE(marcas(), (QList<int>{1, 2}));
        } else {
            QVERIFY(pintadas.cuenta >= 1);
            QVERIFY(detiene->hecho);
            QCOMPARE(m.mensajes, parada == PorLimite ? (QStringList{kLecturaDetenidaPorTiempo, rechazo}) : QStringList{rechazo});
            // Not read again: the row as it was shown, unmarked.
            QCOMPARE(fila(), (QStringList{QStringLiteral("UNO"), QStringLiteral("U1"), QStringLiteral("MIO")}));
            QCOMPARE(marcas(), QList<int>());
            qInfo("relectura del visor, %s: terminó a los %lld ms, %lld ms después de %s", QTest::currentDataTag(), fin,
                  fin - pedida, parada == PorLimite ? "pasar su límite" : "pedir que se detuviera");
            // The other station puts "t" back: the next confirm is refused
            // for "u" alone, and the row is read again.
            OtraEstacion(Modulo(), {QStringLiteral("UPDATE cambios SET t = 'UNO' WHERE n = 1")});
            m.Limpiar();
            m.Responder({vbYes});
            v.grdDataGrid->setCurrentIndex(datos->index(1, 3));
            QCOMPARE(m.preguntasNo, QStringList{GrillaDatos::kConfirmoRetenida});
            QCOMPARE(m.mensajes, QStringList{TextoRegistroModificado(QStringLiteral("El registro 1 de cambios"), false,
                                                                     {QStringLiteral("el campo \"u\"")})});
            QCOMPARE(datos->FilaPendiente(), 0);
            QCOMPARE(fila(), (QStringList{QStringLiteral("UNO"), QStringLiteral("SUYO"), QStringLiteral("MIO")}));
            QCOMPARE(marcas(), QList<int>{2});
        }
        escritor.Paro();
        QCOMPARE(escritor.fallas(), QStringList());
        QVERIFY(escritor.escritas() > 0);
        // Confirmed again over the row as stored now: written, and only the typed cell.
        m.Limpiar();
        m.Responder({vbYes});
        v.grdDataGrid->setCurrentIndex(datos->index(1, 3));
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(datos->FilaPendiente(), -1);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT t || '/' || u || '/' || v FROM cambios WHERE n = 1")).toString(),
                 parada < 0 ? QStringLiteral("OTRO/SUYO/MIO") : QStringLiteral("UNO/SUYO/MIO"));
        CerrarConexiones();
    }

    // Measured by hand (HALVENDA_FILAS_VISOR rows; the plant's figure is
    // 7 000 000): the tool opens a table of that many rows in the viewer
    // while another station writes every 100 ms. To the log: the longest
    // stretch the window's thread did not turn its loop (a timer of 10 ms)
    // from the click to the viewer's first paint, and the station's
    // longest wait. Every row is counted, the first and last shown.
    void visorTablaGrande() {
        bool ok = false;
        const int filas = qEnvironmentVariableIntValue("HALVENDA_FILAS_VISOR", &ok);
        if (!ok || filas <= 0) QSKIP("HALVENDA_FILAS_VISOR does not give the table's rows");
        CarpetaPrueba c;
        PreparoArchivo();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("CREATE TABLE enorme (n INTEGER PRIMARY KEY, a TEXT, b REAL)"));
        Ejecutar(Conexion(BD::Modulo),
                 QStringLiteral("INSERT INTO enorme (n, a, b) ") + kSinFin.left(kSinFin.size() - 1) +
                     QStringLiteral(" WHERE x < ?) SELECT x, 'CLIENTE NÚMERO ' || x, x / 4.0 FROM r"),
                 {filas});
        CerrarConexiones();
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        f.TreeView_NodeClick(f.Nodo(Clave(f, QStringLiteral("enorme"))));
        QElapsedTimer pulso;
        qint64 mayorPausa = 0;
        QTimer latido;
        connect(&latido, &QTimer::timeout, this, [&] { mayorPausa = std::max(mayorPausa, pulso.restart()); });
        Escritor otra(Modulo());
        QElapsedTimer reloj;
        reloj.start();
        pulso.start();
        latido.start(10);
        f.Command2->click();
        const qint64 clic = reloj.elapsed();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Visores().size(), 1);
        frmDataGrid* v = Visores()[0];
        Pintadas pintadas(v->grdDataGrid->viewport(), [] { return true; });
        v->grdDataGrid->viewport()->update();
        QTRY_VERIFY_WITH_TIMEOUT(pintadas.cuenta >= 1, kEsperaCondicion);
        const qint64 pintado = reloj.elapsed();
        latido.stop();
        otra.Paro();
        QCOMPARE(v->Data1->RecordCount(), filas);
        QCOMPARE(v->Data1->index(0, 0).data().toString(), QStringLiteral("1"));
        qInfo("visor de %d filas: el clic volvió a los %lld ms, primera pintura a los %lld ms; la mayor pausa del hilo de la ventana "
              "%lld ms; la otra estación escribió %d filas, su mayor espera %lld ms",
              filas, clic, pintado, mayorPausa, otra.escritas(), otra.mayorEspera());
        QCOMPARE(otra.fallas(), QStringList());
        CerrarConexiones();
    }

    // The tool opens a saved query in the viewer, which is shown at once and
    // reads its rows apart: Esc in it stops the read and closes nothing of
    // the tool; a query that ends shows its rows.
    void herramientaAbreConsulta() {
        CarpetaPrueba c;
        PreparoArchivo();
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            Ejecutar(db, QStringLiteral("CREATE VIEW Pocas AS SELECT x FROM mia WHERE x <= 300"));
        }
        CerrarConexiones();
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        f.TreeView_NodeClick(f.Nodo(Clave(f, QStringLiteral("Pocas"))));
        f.Command2->click();
        QCOMPARE(m.mensajes, QStringList());
        const QList<frmDataGrid*> visores = Visores();
        QCOMPARE(visores.size(), 1);
        QCOMPARE(visores[0]->Data1->RecordCount(), 300);
        QTRY_COMPARE_WITH_TIMEOUT(visores[0]->Data1->index(299, 0).data().toString(), QStringLiteral("300"), kEsperaCondicion);
        CerrarConexiones();
    }

    // The export reads its rows apart, in short reads each under the bound:
    // a whole table of FilasExportacion() rows is written while the window
    // paints and another station that writes every 100 ms never fails; an
    // export stopped by "Cancelar" or Esc says so and leaves no file (nor
    // any part of one), and a file of an earlier export stays as it was.
    void exportacion_data() {
        QTest::addColumn<int>("parada");
        QTest::addColumn<bool>("ordenada");
        QTest::newRow("entera") << int(SinParada) << false;
        QTest::newRow("entera, ordenada") << int(SinParada) << true;
        QTest::newRow("Cancelar") << int(PorCancelar) << false;
        QTest::newRow("Esc, ordenada") << int(PorEsc) << true;
    }
    void exportacion() {
        QFETCH(int, parada);
        QFETCH(bool, ordenada);
        CarpetaPrueba c;
        PreparoLecturas();
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        v.show();
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n, a, b FROM muchas")));
        const int filas = FilasExportacion();
        QCOMPARE(v.Data1->RecordCount(), filas);
        // Sorted by the key, the rows are read by their place in the sort,
        // each short read sorting again.
        if (ordenada) {
            v.OrdenoPorEncabezado(0);
            QCOMPARE(m.mensajes, QStringList());
        }
        const QString ruta = RutaExportacion(Hoy());
        // An earlier export of the day.
        {
            QFile antes(ruta);
            QVERIFY(antes.open(QIODevice::WriteOnly));
            antes.write("anterior\r\n");
        }
        Pintadas pintadas(v.lblTrabajo, [&v] { return v.Trabajando(); });
        QElapsedTimer reloj;
        qint64 pedida = -1;
        Escritor otra(Modulo());
        const auto detiene = Detengo(parada, &v, v.cmdCancelar, [&v] { return v.Trabajando(); }, pintadas, reloj, pedida);
        reloj.start();
        const QString escrita = v.Command1_Click();
        const qint64 fin = reloj.elapsed();
        otra.Paro();
        qInfo("exportación, %s: %d filas, terminó a los %lld ms; la otra estación escribió %d filas, su mayor espera %lld ms",
              QTest::currentDataTag(), filas, fin, otra.escritas(), otra.mayorEspera());
        QCOMPARE(otra.fallas(), QStringList());
        QVERIFY(otra.escritas() > 0);
        QVERIFY(pintadas.cuenta >= 1);
        QVERIFY(!v.Trabajando() && v.picButtons->isEnabled());
        // Nothing but the export's own file in the folder: no part of one left.
        QCOMPARE(QDir(c.Ruta()).entryList({QStringLiteral("Exportado_*")}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(ruta).fileName()});
        const QString listo = QStringLiteral("Listo, se ha exportado el conjunto de datos al archivo ") + ruta + QStringLiteral(". Por favor verifique.");
        if (parada != SinParada && detiene->hecho && m.mensajes != QStringList{listo}) {
            QCOMPARE(m.mensajes, QStringList{QStringLiteral("Se detuvo la exportación. No se escribió el archivo ") + ruta + QLatin1Char('.')});
            QCOMPARE(escrita, QString());
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("anterior\r\n"));
            return;
        }
        // Whole (or ended before the clerk's stop reached it).
        if (parada != SinParada) qInfo("%s: la exportación terminó antes que la parada", QTest::currentDataTag());
        QCOMPARE(m.mensajes, QStringList{listo});
        QCOMPARE(escrita, ruta);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readLine(), QByteArray("n,a,b\r\n"));
        int lineas = 0;
        QByteArray primera, ultima;
        while (!f.atEnd()) {
            ultima = f.readLine();
            if (lineas++ == 0) primera = ultima;
        }
        QCOMPARE(lineas, filas);
        QCOMPARE(primera, QByteArray("1,CLIENTE NÚMERO 1,0.25\r\n"));
        QCOMPARE(ultima, QStringLiteral("%1,CLIENTE NÚMERO %1,%2\r\n").arg(filas).arg(filas / 4.0, 0, 'f', filas % 4 ? 2 : 0).toUtf8());
        CerrarConexiones();
    }

    // Sixty rows of 8 MB each show in the grid: each cell paints the start
    // of its text, its tooltip a longer start, and the whole value is where
    // the clerk opens the cell to edit it. The window keeps painting, and
    // Esc closes it. The values are stored before the window opens: the
    // opening reads them, it does not build them.
    void sesentaFilasGrandes() {
        CarpetaPrueba c;
        PreparoLecturas();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("CREATE TABLE sesenta AS SELECT n, printf('%.*c', ?, 'A') || n AS t FROM muchas WHERE n <= 60"),
                 {kBytesGrande});
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        v.resize(900, 1500);
        v.show();
        QElapsedTimer apertura;
        apertura.start();
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n, t FROM sesenta")));
        const qint64 abierta = apertura.elapsed();
        QCOMPARE(v.Data1->RecordCount(), 60);
        // Every row in sight at once: all sixty are painted.
        v.grdDataGrid->verticalHeader()->setMinimumSectionSize(1);
        v.grdDataGrid->verticalHeader()->setDefaultSectionSize(std::max(1, v.grdDataGrid->viewport()->height() / 62));
        Pintadas pintadas(v.grdDataGrid->viewport(), [] { return true; });
        v.grdDataGrid->viewport()->update();
        QTRY_VERIFY_WITH_TIMEOUT(pintadas.cuenta >= 1, kEsperaCondicion);
        QCOMPARE(v.grdDataGrid->rowAt(v.grdDataGrid->viewport()->height() - 1), -1);
        v.grdDataGrid->viewport()->update();
        QTRY_VERIFY_WITH_TIMEOUT(pintadas.cuenta >= 2, kEsperaCondicion);
        const QModelIndex celda = v.Data1->index(59, 1);
        QCOMPARE(celda.data(Qt::EditRole).toString().size(), kBytesGrande + 2);
        QCOMPARE(InicioTextoCelda(celda.data().toString()), QString(kCaracteresCelda - 1, QLatin1Char('A')) + QChar(0x2026));
        QCOMPARE(InicioTextoCelda(celda.data(Qt::ToolTipRole).toString(), kCaracteresAyudaCelda).size(), kCaracteresAyudaCelda);
        QCOMPARE(InicioTextoCelda(QStringLiteral("corto")), QStringLiteral("corto"));
        QCOMPARE(m.mensajes, QStringList());
        // A sort by the long texts reads them again apart: Esc, pressed once
        // the window painted meanwhile, stops it and the rows stay as shown.
        Pintadas trabajo(v.lblTrabajo, [&v] { return v.Trabajando(); });
        qint64 pedida = -1;
        QElapsedTimer reloj;
        AlCumplirse detiene([&] { return v.Trabajando() && trabajo.cuenta >= 2; },
                            [&] {
                                pedida = reloj.elapsed();
                                QTest::keyClick(v.focusWidget() ? v.focusWidget() : &v, Qt::Key_Escape);
                            });
        reloj.start();
        v.OrdenoPorEncabezado(1);
        QVERIFY(!v.Trabajando());
        QVERIFY(!v.picTrabajo->isVisible());
        QCOMPARE(v.Data1->RecordCount(), 60);
        // Stopped by Esc, or so quick a machine that the sort ended first.
        QCOMPARE(m.mensajes, QStringList());
        if (v.UltimaDetencion() != Detencion::Ninguna) QCOMPARE(v.Data1->Valor(59, 0).toInt(), 60);
        qInfo("apertura: %lld ms; orden: terminó a los %lld ms, Esc a los %lld ms", abierta, reloj.elapsed(), pedida);
        CerrarConexiones();
    }

    // The box where the clerk opens a cell of 8 MB shows the value's start,
    // read-only, and paints at once; leaving it writes nothing, and the
    // stored value stays whole (the line box cut it at 32767 characters and
    // the cut was written). A value the box holds whole opens whole and a
    // change of it is written whole.
    void celdaLargaAbierta() {
        CarpetaPrueba c;
        PreparoArchivo();
        const QString mediano(20000, QLatin1Char('B'));
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            Ejecutar(db, QStringLiteral("CREATE TABLE largas (n INTEGER PRIMARY KEY, t TEXT)"));
            Ejecutar(db, QStringLiteral("INSERT INTO largas (n, t) SELECT 1, t || '1' FROM grande"));
            Ejecutar(db, QStringLiteral("INSERT INTO largas (n, t) VALUES (2, ?)"), {mediano});
        }
        CerrarConexiones();
        MensajesGuionados m;
        frmDataGrid v;
        v.show();
        QVERIFY(v.FijarRecordset(Modulo(), QStringLiteral("SELECT n, t FROM largas")));
        ModeloConsulta* datos = v.Data1;
        QCOMPARE(datos->RecordCount(), 2);
        auto abro = [&v, datos](int fila) -> QLineEdit* {
            const QModelIndex i = datos->index(fila, 1);
            v.grdDataGrid->setCurrentIndex(i);
            v.grdDataGrid->edit(i);
            return v.grdDataGrid->findChild<QLineEdit*>();
        };
        QLineEdit* caja = abro(0);
        QVERIFY(caja);
        Pintadas pintadas(caja, [] { return true; });
        QVERIFY(caja->isReadOnly());
        QCOMPARE(caja->text(), InicioTextoCelda(QString(kBytesGrande, QLatin1Char('A')), kCaracteresAyudaCelda));
        QTRY_VERIFY_WITH_TIMEOUT(pintadas.cuenta >= 1, kEsperaCondicion);
        QTest::keyClicks(caja, QStringLiteral("X"));
        // The clerk leaves the cell and the row: nothing pending, nothing written.
        v.grdDataGrid->setCurrentIndex(datos->index(1, 1));
        QCOMPARE(datos->FilaPendiente(), -1);
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT length(t) || substr(t, -2) FROM largas WHERE n = 1")).toString(),
                 QString::number(kBytesGrande + 1) + QStringLiteral("A1"));
        QCOMPARE(datos->index(0, 1).data(Qt::EditRole).toString().size(), kBytesGrande + 1);
        QTRY_VERIFY_WITH_TIMEOUT(!v.grdDataGrid->findChild<QLineEdit*>(), kEsperaCondicion);
        // A value the box holds: whole, and written whole.
        caja = abro(1);
        QVERIFY(caja);
        QVERIFY(!caja->isReadOnly());
        QCOMPARE(caja->text(), mediano);
        QTest::keyClick(caja, Qt::Key_End);
        QTest::keyClicks(caja, QStringLiteral("Z"));
        v.grdDataGrid->setCurrentIndex(datos->index(0, 1));
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(datos->FilaPendiente(), -1);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT t FROM largas WHERE n = 2")).toString(), mediano + QLatin1Char('Z'));
        CerrarConexiones();
    }

    // A master window whose list holds names of 8 MB: each row paints, and
    // sizes the list by, the start of its name, its tooltip a longer start,
    // and the entry picked is the whole name. The window keeps painting.
    void listaMaestraGrande() {
        CarpetaPrueba c;
        PreparoLecturas();
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) SELECT Nombre || Código FROM nombres"));
            Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('SILO NORTE')"));
        }
        CerrarConexiones();
        MensajesGuionados m;
        frmGenerico w;
        w.Tabla = QStringLiteral("Lugares");
        w.show();
        w.Refrescar();
        QAbstractItemModel* lista = w.DBList1->model();
        QCOMPARE(lista->rowCount(), 5);
        Pintadas pintadas(w.DBList1->viewport(), [] { return true; });
        w.DBList1->viewport()->update();
        QTRY_VERIFY_WITH_TIMEOUT(pintadas.cuenta >= 1, kEsperaCondicion);
        int grandes = 0;
        for (int f = 0; f < lista->rowCount(); ++f) {
            const QModelIndex i = lista->index(f, 0);
            const QString entero = i.data(Qt::EditRole).toString();
            QCOMPARE(i.data().toString(), InicioTextoCelda(entero));
            if (entero.size() <= kCaracteresCelda) continue;
            ++grandes;
            QCOMPARE(entero.size(), kBytesGrande + 1);
            w.DBList1->setCurrentIndex(i);
            QCOMPARE(w.DBList1->Text(), entero);
            // Its tooltip, asked where the list cuts it.
            QHelpEvent ayuda(QEvent::ToolTip, w.DBList1->visualRect(i).center(), w.DBList1->viewport()->mapToGlobal(w.DBList1->visualRect(i).center()));
            QCoreApplication::sendEvent(w.DBList1->viewport(), &ayuda);
            QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), kEsperaCondicion);
            QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 0), InicioTextoCelda(entero, kCaracteresAyudaCelda));
            QToolTip::hideText();
        }
        QCOMPARE(grandes, 4);
        // Picked, the name's box shows its start read-only, as its tooltip
        // does, and holds the whole name unchanged.
        emit w.DBList1->Click();
        CajaEnlazada* caja = nullptr;
        for (QLineEdit* l : w.findChildren<QLineEdit*>())
            if (auto* e = dynamic_cast<CajaEnlazada*>(l); e && e->ValorEditado().toString().size() > kCaracteresCelda) caja = e;
        QVERIFY(caja);
        QCOMPARE(caja->ValorEditado().toString(), w.DBList1->Text());
        QVERIFY(!caja->DataChanged());
        QVERIFY(caja->isReadOnly());
        QCOMPARE(caja->text(), InicioTextoCelda(w.DBList1->Text(), kCaracteresAyudaCelda));
        QCOMPARE(caja->toolTip().section(QLatin1Char('\n'), 0, 0), InicioTextoCelda(caja->text(), kCaracteresAyudaCelda));
        // Rows are as wide as the widest start, not as a name of megabytes.
        const int anchoInicio = QFontMetrics(w.DBList1->font()).horizontalAdvance(QString(kCaracteresCelda, QLatin1Char('A')));
        QVERIFY(w.DBList1->sizeHintForIndex(lista->index(0, 0)).width() <= anchoInicio + 200);
        const int antes = pintadas.cuenta;
        w.DBList1->viewport()->update();
        QTRY_VERIFY_WITH_TIMEOUT(pintadas.cuenta > antes, kEsperaCondicion);
        QCOMPARE(m.mensajes, QStringList());
        CerrarConexiones();
    }

    // A record whose note is 8 MB: its box shows the note's start at once,
    // read-only, and a save of the record's other field writes that field
    // alone, the note staying whole; a record with short values is edited
    // in the same boxes as before.
    void cajaRegistroGrande() {
        CarpetaPrueba c;
        PreparoArchivo();
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre, Observación) SELECT 'SILO', t || 'z' FROM grande"));
        }
        CerrarConexiones();
        MensajesGuionados m;
        frmGenerico w;
        w.Tabla = QStringLiteral("Lugares");
        w.show();
        w.Refrescar();
        w.Activar();
        auto* nombre = dynamic_cast<CajaEnlazada*>(w.txtFields.value(1));
        auto* nota = dynamic_cast<CajaEnlazada*>(w.txtFields.value(2));
        QVERIFY(nombre && nota);
        QCOMPARE(nombre->text(), QStringLiteral("SILO"));
        QVERIFY(nota->isReadOnly());
        QCOMPARE(nota->text(), InicioTextoCelda(QString(kBytesGrande, QLatin1Char('A')), kCaracteresAyudaCelda));
        Pintadas pintadas(nota, [] { return true; });
        nota->update();
        QTRY_VERIFY_WITH_TIMEOUT(pintadas.cuenta >= 1, kEsperaCondicion);
        QTest::mouseClick(w.CmdModificar, Qt::LeftButton);
        QVERIFY(w.Edicion.Editando());
        QTest::keyClicks(nota, QStringLiteral("x"));
        QVERIFY(!nota->DataChanged());
        nombre->setText(QStringLiteral("silo sur"));
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
        QCOMPARE(m.mensajes, QStringList());
        QVERIFY(!w.Edicion.Editando());
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Nombre || '/' || length(Observación) || substr(Observación, -2) FROM Lugares "
                                                             "WHERE Nombre LIKE 'SILO%'"))
                     .toString(),
                 QStringLiteral("SILO SUR/%1Az").arg(kBytesGrande + 1));
        // A short note: editable, and written as typed.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE Lugares SET Observación = 'CORTA'"));
        CerrarConexiones();
        w.Refrescar();
        QCOMPARE(nota->text(), QStringLiteral("CORTA"));
        QVERIFY(!nota->isReadOnly());
        QTest::mouseClick(w.CmdModificar, Qt::LeftButton);
        nota->setText(QStringLiteral("larga"));
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Observación FROM Lugares WHERE Nombre = 'SILO SUR'")).toString(),
                 QStringLiteral("LARGA"));
        CerrarConexiones();
    }

    // Both record boxes, the line and the multi-line one, alike: a value
    // longer than 32767 characters shows its start read-only and is given
    // back whole while the box shows that start; a value the box holds
    // shows whole and editable again (a box the window made read-only stays so).
    void cajasLargas_data() {
        QTest::addColumn<bool>("multilinea");
        QTest::newRow("línea") << false;
        QTest::newRow("multilínea") << true;
    }
    void cajasLargas() {
        QFETCH(bool, multilinea);
        std::unique_ptr<QWidget> widget;
        Enlazado* caja = nullptr;
        std::function<QString()> texto;
        std::function<bool()> soloLectura;
        std::function<void(bool)> fijoSoloLectura;
        if (multilinea) {
            auto* c = new CajaEnlazadaMultilinea;
            widget.reset(c);
            caja = c;
            texto = [c] { return c->toPlainText(); };
            soloLectura = [c] { return c->isReadOnly(); };
            fijoSoloLectura = [c](bool b) { c->setReadOnly(b); };
        } else {
            auto* c = new CajaEnlazada;
            widget.reset(c);
            caja = c;
            texto = [c] { return c->text(); };
            soloLectura = [c] { return c->isReadOnly(); };
            fijoSoloLectura = [c](bool b) { c->setReadOnly(b); };
        }
        const QString largo = QString(kCaracteresCaja, QLatin1Char('a')) + QStringLiteral("fin");
        const QString justo(kCaracteresCaja, QLatin1Char('b'));
        caja->MostrarValor(largo);
        QVERIFY(soloLectura());
        QCOMPARE(texto(), InicioTextoCelda(largo, kCaracteresAyudaCelda));
        QVERIFY(!caja->DataChanged());
        QCOMPARE(caja->ValorEditado().toString(), largo);
        caja->MostrarValor(justo);
        QVERIFY(!soloLectura());
        QCOMPARE(texto(), justo);
        QVERIFY(!caja->DataChanged());
        QCOMPARE(caja->ValorEditado().toString(), justo);
        fijoSoloLectura(true);
        caja->MostrarValor(largo);
        caja->MostrarValor(justo);
        QVERIFY(soloLectura());
    }

    // A search of 255 letters over names of 8 MB, in the pick dialog, in a
    // master window's filter and in the price adjuster: stopped by
    // "Cancelar", by Esc or by its bound while the window paints; the
    // window stays open and goes on, and another station that writes every
    // 100 ms to the same file never fails.
    void busquedaLarga_data() {
        QTest::addColumn<int>("parada");
        QTest::addColumn<int>("ventana");
        for (const auto& [nombre, ventana] : {std::pair{"buscador", 0}, std::pair{"maestro", 1}, std::pair{"ajustador", 2}}) {
            QTest::addRow("%s, Cancelar", nombre) << int(PorCancelar) << ventana;
            QTest::addRow("%s, Esc", nombre) << int(PorEsc) << ventana;
            QTest::addRow("%s, límite de tiempo", nombre) << int(PorLimite) << ventana;
        }
    }
    void busquedaLarga() {
        QFETCH(int, parada);
        QFETCH(int, ventana);
        CarpetaPrueba c;
        PreparoLecturas();
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) SELECT Nombre FROM nombres"));
            Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('SILO NORTE')"));
        }
        if (ventana == 2) {
            const QString grande = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Nombre FROM nombres WHERE Código = 1")).toString();
            AgregarProducto({.nombre = grande});
            AgregarProducto({.nombre = grande + QLatin1Char('Z')});
            Ejecutar(Conexion(BD::Principal), QStringLiteral("CREATE TABLE escrituras (Nombre TEXT)"));
        }
        CerrarConexiones();
        const bool maestro = ventana == 1;
        MensajesGuionados m;
        QElapsedTimer reloj;
        qint64 pedida = -1;
        std::unique_ptr<Escritor> otra;
        std::unique_ptr<Pintadas> pintadas;
        std::unique_ptr<AlCumplirse> detiene;
        std::function<bool()> trabajando;
        if (ventana == 2) {
            frmCambiadorPrecios w;
            w.show();
            w.Activar();
            trabajando = [&w] { return w.Buscando(); };
            pintadas = std::make_unique<Pintadas>(w.lblBuscando, trabajando);
            otra = std::make_unique<Escritor>(Sesion.RutaBDPrincipal, "escrituras");
            detiene = Detengo(parada, &w, w.cmdCancelarBusqueda, trabajando, *pintadas, reloj, pedida);
            w.BuscarPalabra->setText(BusquedaLarga());
            reloj.start();
            w.Busco();
            QVERIFY(!w.Buscando());
            QVERIFY(w.isVisible());
            QCOMPARE(w.Grid1->Rows(), 1);
            QVERIFY(w.BuscarPalabra->isEnabled() && w.SSTab1->isEnabled() && !w.picBuscando->isVisible());
        } else if (!maestro) {
            frmBuscador b;
            b.LaBase = Modulo();
            b.Qwery = QStringLiteral("Select Código, Nombre From [Lugares] Where Código>0");
            b.Orden = QStringLiteral(" Order by Nombre;");
            b.CampoIdentificador = QStringLiteral("Nombre");
            b.show();
            trabajando = [&b] { return b.Buscando(); };
            pintadas = std::make_unique<Pintadas>(b.Tapa->Label3, trabajando);
            otra = std::make_unique<Escritor>(Modulo());
            detiene = Detengo(parada, &b, b.cmdCancelar, trabajando, *pintadas, reloj, pedida);
            b.BuscarPalabra->setText(BusquedaLarga());
            reloj.start();
            b.LlenoLista();
            QVERIFY(!b.Buscando());
            QVERIFY(b.isVisible());
            QCOMPARE(b.FilasListadas(), 0);
            QVERIFY(b.BuscarPalabra->isEnabled() && b.Salir->isEnabled() && !b.cmdCancelar->isVisible());
        } else {
            frmGenerico w;
            w.Tabla = QStringLiteral("Lugares");
            w.show();
            trabajando = [&w] { return w.Buscando(); };
            pintadas = std::make_unique<Pintadas>(w.lblBuscando, trabajando);
            // First the short name alone.
            w.BuscarPalabra->setText(QStringLiteral("norte"));
            w.Refrescar();
            QCOMPARE(w.DBList1->model()->rowCount(), 1);
            otra = std::make_unique<Escritor>(Modulo());
            detiene = Detengo(parada, &w, w.cmdCancelarBusqueda, trabajando, *pintadas, reloj, pedida);
            w.BuscarPalabra->setText(BusquedaLarga());
            reloj.start();
            w.Refrescar();
            QVERIFY(!w.Buscando());
            QVERIFY(w.isVisible());
            // The list as it was.
            QCOMPARE(w.DBList1->model()->rowCount(), 1);
            QVERIFY(w.BuscarPalabra->isEnabled() && w.cmdRefresh->isEnabled() && !w.picBuscando->isVisible());
        }
        const qint64 fin = reloj.elapsed();
        SinLimite();
        otra->Paro();
        QVERIFY(pintadas->cuenta >= 1);
        QVERIFY(detiene->hecho);
        QCOMPARE(m.mensajes, parada == PorLimite ? QStringList{kBusquedaDetenidaPorTiempo} : QStringList());
        qInfo("búsqueda, %s: terminó a los %lld ms, %lld ms después de pedir que se detuviera; la otra estación escribió %d filas, su "
              "mayor espera %lld ms",
              QTest::currentDataTag(), fin, pedida < 0 ? -1 : fin - pedida, otra->escritas(), otra->mayorEspera());
        QCOMPARE(otra->fallas(), QStringList());
        QVERIFY(otra->escritas() > 0);
        CerrarConexiones();
    }

    // The search box of the tool's grid viewer: a typed text full of "%"
    // and "_" is searched as a literal ("contiene" finds only the rows that
    // hold it as typed, "=" only the row equal to it).
    void buscarConComodines() {
        CarpetaPrueba c;
        PreparoArchivo();
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        f.TreeView_NodeClick(f.Nodo(Clave(f, QStringLiteral("textos"))));
        f.Command2->click();
        QCOMPARE(Visores().size(), 1);
        frmDataGrid* v = Visores()[0];
        QCOMPARE(v->Data1->RecordCount(), 3);
        const QString descuento = QStringLiteral("DESCUENTO 50%_X");
        struct Caso {
            QString operador;
            QString valor;
            QStringList filas;
        };
        const QVector<Caso> casos{
            {QStringLiteral("contiene"), QStringLiteral("50%_"), {descuento}},
            {QStringLiteral("contiene"), QStringLiteral("%_%_%_%_%_%_%_%_%_%_%_%_%9"), {}},
            {QStringLiteral("contiene"), QStringLiteral("%"), {descuento}},
            {QStringLiteral("contiene"), QStringLiteral("_"), {descuento}},
            {QStringLiteral("contiene"), QStringLiteral("%%__\\%"), {}},
            {QStringLiteral("contiene"), QStringLiteral("C_A_"), {}},
            {QStringLiteral("contiene"), QStringLiteral("c.a. 2024"), {kCliente}},
            {QStringLiteral("="), descuento, {descuento}},
            {QStringLiteral("="), QStringLiteral("DESCUENTO 50%_%"), {}},
            {QStringLiteral("="), QStringLiteral("%"), {}},
        };
        for (const Caso& k : casos) {
            ModalGuionado modal([&](QDialog& d) {
                auto* filtro = dynamic_cast<frmOrdenFiltro*>(&d);
                filtro->Campo->setCurrentIndex(1);
                filtro->Operador->setCurrentText(k.operador);
                filtro->Valor->setText(k.valor);
                return int(QDialog::Accepted);
            });
            v->cmdFilter_Click();
            QStringList filas;
            for (int i = 0; i < v->Data1->RecordCount(); ++i) filas << v->Data1->index(i, 1).data().toString();
            QVERIFY2(filas == k.filas, qPrintable(k.operador + QLatin1Char(' ') + k.valor + QStringLiteral(": ") + filas.join(u'|')));
            v->Data1->QuitarFiltrosYOrden();
        }
        QCOMPARE(m.mensajes, QStringList());
    }

    // Closing the window while a statement runs stops it; the window closes
    // once it has ended.
    void cerrarDetiene() {
        CarpetaPrueba c;
        PreparoArchivo();
        const QByteArray antes = Huella(Modulo());
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        AlCumplirse cierra([&f] { return f.Fase() == FaseSentencia::Trabajando; }, [&f] { QVERIFY(!f.close()); });
        f.QUERY->setText(QStringLiteral("INSERT INTO mia ") + kSinFin + QStringLiteral(" SELECT x FROM r WHERE x % 1000 = 0"));
        f.Command7->click();
        QCOMPARE(m.mensajes, QStringList{kSentenciaCancelada});
        QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), kEsperaCondicion);
        QCOMPARE(Huella(Modulo()), antes);
    }

    // VACUUM and REINDEX are warned with what they hold and for how long;
    // answered No nothing runs; while another program holds the file they
    // wait, and "Cancelar" stops them with the file as it was; run, they end
    // with "Listo.".
    void compactarYReindexar_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("que");
        QTest::newRow("VACUUM") << "VACUUM" << "compactar (VACUUM)";
        QTest::newRow("REINDEX") << "  reindex mia" << "reconstruir los índices (REINDEX)";
    }
    void compactarYReindexar() {
        QFETCH(QString, sentencia);
        QFETCH(QString, que);
        CarpetaPrueba c;
        PreparoArchivo();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("CREATE INDEX mia_x ON mia (x)"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM mia WHERE x > 100"));
        CerrarConexiones();
        const QByteArray antes = Huella(Modulo());
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        f.QUERY->setText(sentencia);
        f.Command7->click();
        QCOMPARE(m.preguntas.size(), 1);
        const QString pregunta = m.preguntas[0];
        QVERIFY2(pregunta.startsWith(QStringLiteral("Va a ") + que + QStringLiteral(" la base de datos \"") + Modulo() + '"'),
                 qPrintable(pregunta));
        QVERIFY(pregunta.contains(QRegularExpression(QStringLiteral("\\(\\d+ MB\\)\\. Según su tamaño puede tardar unos "
                                                                   "(1 segundo|\\d+ segundos|1 minuto|\\d+ minutos),"))));
        QVERIFY(pregunta.contains(QStringLiteral("las demás estaciones no podrán guardar datos en ella")));
        QVERIFY(pregunta.endsWith(QStringLiteral("¿Desea continuar?")));
        QVERIFY(m.mensajes.isEmpty());
        QCOMPARE(Huella(Modulo()), antes);

        // Another program holds the file: the statement waits, and is cancelled.
        {
            OtroProceso otra(Modulo());
            QCOMPARE(otra.Ejecuto(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Lugares (Nombre) VALUES ('X');")), QString());
            // The clerk stops it while it waits, the window having painted meanwhile.
            Pintadas pintadas(f.lblTrabajo, [&f] { return f.Trabajando(); });
            AlCumplirse cancela([&] { return f.Fase() == FaseSentencia::Esperando && pintadas.cuenta >= 2; },
                                [&f] { f.cmdCancelar->click(); });
            m.Limpiar();
            m.Responder({vbYes});
            f.Command7->click();
            QCOMPARE(m.mensajes, QStringList{kSentenciaCancelada});
            QVERIFY(cancela.hecho);
            QCOMPARE(otra.Ejecuto(QStringLiteral("ROLLBACK;")), QString());
        }
        QCOMPARE(Huella(Modulo()), antes);

        m.Limpiar();
        m.Responder({vbYes});
        f.Command7->click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo.")});
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM mia")).toInt(), 100);
    }

    // The five-year module file (HALVENDA_DATOS names the folder of the
    // generated files; skipped without): VACUUM and REINDEX from the window
    // paint while they run, "Cancelar" leaves the file as it was, and run to
    // their end they say "Listo.". Their times go to the log.
    void cincoAnos_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::newRow("VACUUM") << "VACUUM";
        QTest::newRow("REINDEX") << "REINDEX";
    }
    void cincoAnos() {
        QFETCH(QString, sentencia);
        const QString datos = qEnvironmentVariable("HALVENDA_DATOS");
        if (datos.isEmpty()) QSKIP("HALVENDA_DATOS does not name the folder of the five-year files");
        CarpetaPrueba c;
        CerrarConexiones();
        QVERIFY(QFile::remove(Modulo()));
        QVERIFY(QFile::copy(datos + QStringLiteral("/dbMorlavia.dba"), Modulo()));
        const QByteArray antes = Huella(Modulo());
        MensajesGuionados m;
        frmAdministradorBaseDeDatos f;
        Abro(f);
        f.QUERY->setText(sentencia);
        {
            Pintadas pintadas(f.lblTrabajo, [&f] { return f.Trabajando(); });
            AlCumplirse cancela([&] { return f.Fase() == FaseSentencia::Trabajando && pintadas.cuenta >= 2; },
                                [&f] { f.cmdCancelar->click(); });
            m.Responder({vbYes});
            f.Command7->click();
            QCOMPARE(m.mensajes, QStringList{kSentenciaCancelada});
            QVERIFY(cancela.hecho);
            qInfo("%s cancelado: %d pintadas, la mayor pausa entre dos %lld ms", qPrintable(sentencia), pintadas.cuenta,
                  pintadas.mayorPausa);
        }
        QCOMPARE(Huella(Modulo()), antes);
        m.Limpiar();
        Pintadas pintadas(f.lblTrabajo, [&f] { return f.Trabajando(); });
        QElapsedTimer reloj;
        reloj.start();
        m.Responder({vbYes});
        f.Command7->click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo.")});
        qInfo("%s de %lld MB: %lld ms, %d pintadas, la mayor pausa entre dos %lld ms; la advertencia: %s", qPrintable(sentencia),
              QFileInfo(Modulo()).size() / (1024 * 1024), reloj.elapsed(), pintadas.cuenta, pintadas.mayorPausa,
              qPrintable(m.preguntas.value(0)));
    }

    // Without the window: a statement stopped before it starts, the growth
    // bound on a statement that would end, and the bounded read.
    void limitesSinVentana() {
        CarpetaPrueba c;
        PreparoArchivo();
        const QByteArray antes = Huella(Modulo());
        {
            ControlSentencia control;
            control.Cancelar();
            try {
                EjecutoSentencia(Modulo(), QStringLiteral("DELETE FROM mia"), false, &control);
                QFAIL("the statement ran");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripcion(), kSentenciaCancelada);
            }
            QCOMPARE(control.Motivo(), Detencion::Cancelada);
        }
        QCOMPARE(Huella(Modulo()), antes);
        {
            // 200 MB in 1 MB values: it would end, but past the growth bound.
            // Writing 128 MB can outlast the time bound on a busy machine,
            // which would stop it first: the time bound is lifted here.
            ControlSentencia control;
            control.FijarMilisegundosBloqueo(600000);
            try {
                EjecutoSentencia(Modulo(),
                                 QStringLiteral("INSERT INTO mia ") + kSinFin.left(kSinFin.size() - 1) +
                                     QStringLiteral(" WHERE x < 200) SELECT zeroblob(1000000) FROM r"),
                                 false, &control);
                QFAIL("the statement ran");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripcion(), TextoDetencion(Detencion::Crecimiento));
            }
            QCOMPARE(control.Motivo(), Detencion::Crecimiento);
        }
        QCOMPARE(Huella(Modulo()), antes);
        // A statement that ran to its end past its time bound (here none at
        // all) is undone, and says so.
        for (const QString& sql : {QStringLiteral("INSERT INTO mia VALUES (-5)"), QStringLiteral("CREATE INDEX mia_x ON mia (x COLLATE NOCASE)"),
                                   QStringLiteral("DELETE FROM mia")}) {
            ControlSentencia control;
            control.FijarMilisegundosBloqueo(0);
            try {
                EjecutoSentencia(Modulo(), sql, false, &control);
                QFAIL(qPrintable(sql));
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripcion(), TextoDetencion(Detencion::Tiempo));
            }
            QCOMPARE(control.Motivo(), Detencion::Tiempo);
            QCOMPARE(Huella(Modulo()), antes);
        }
        // A value larger than the tool makes: refused, not held in memory.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Modulo(), QStringLiteral("INSERT INTO mia VALUES (zeroblob(100000000))")));
        QCOMPARE(Huella(Modulo()), antes);
        // The read: a finite table whole, a query without end up to the bound.
        SesionHerramienta s(Modulo());
        const FilasLeidas mia = s.Leo(QStringLiteral("mia"), 5000);
        QCOMPARE(mia.filas.size(), 2000);
        QVERIFY(!mia.hayMas);
        const FilasLeidas sinFin = s.Leo(QStringLiteral("Sinfin"), 10);
        QCOMPARE(sinFin.filas.size(), 10);
        QVERIFY(sinFin.hayMas);
        QCOMPARE(sinFin.filas.back().value(0).toInt(), 10);
        // The connection goes on with statements after a stopped one.
        ControlSentencia control;
        control.Cancelar();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Leo(QStringLiteral("Lenta"), 10, &control));
        s.Ejecuto(QStringLiteral("INSERT INTO mia VALUES (-1)"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM mia")).toInt(), 2001);
    }

    void claseDeSentencia_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("clase");
        QTest::newRow("vacuum") << "VACUUM" << int(ClaseSentencia::Compactar);
        QTest::newRow("vacuum con blancos y comentario") << " /* x */ vacuum main;" << int(ClaseSentencia::Compactar);
        QTest::newRow("reindex") << "REINDEX Lugares" << int(ClaseSentencia::Reindexar);
        QTest::newRow("reindex con comentario") << "-- a\nreindex" << int(ClaseSentencia::Reindexar);
        QTest::newRow("otra") << "DELETE FROM mia" << int(ClaseSentencia::Otra);
        QTest::newRow("palabra dentro") << "UPDATE mia SET x = 'VACUUM'" << int(ClaseSentencia::Otra);
        QTest::newRow("prefijo") << "VACUUMS" << int(ClaseSentencia::Otra);
    }
    void claseDeSentencia() {
        QFETCH(QString, sql);
        QFETCH(int, clase);
        QCOMPARE(int(ClaseDe(sql)), clase);
    }

    // While another program holds the sound file with BEGIN EXCLUSIVE, a
    // damaged-file failure met then does not call the file damaged: it says
    // the file could not be checked, and the windows keep their events
    // flowing while the check waits. Released, the check finds it sound;
    // with flipped bytes, damaged.
    void ocupadoNoEsDanado() {
        CarpetaPrueba c;
        {
            OtroProceso otra(Modulo());
            QCOMPARE(otra.Ejecuto(QStringLiteral("BEGIN EXCLUSIVE;")), QString());
            // An event posted before each check runs only if events flow
            // while the check waits.
            int vueltas = 0;
            QTimer::singleShot(0, [&vueltas] { ++vueltas; });
            QCOMPARE(VerificoArchivo(Modulo()), EstadoArchivo::SinVerificar);
            QCOMPARE(vueltas, 1);
            QTimer::singleShot(0, [&vueltas] { ++vueltas; });
            const QString m = MensajeFallaArchivo(SQLITE_CORRUPT, Modulo());
            QCOMPARE(vueltas, 2);
            QCOMPARE(m, kArchivoSinVerificar.arg('"' + Modulo() + '"'));
            QVERIFY(!m.contains(QStringLiteral("dañada")));
            QVERIFY(!m.contains(QStringLiteral("respaldo")));
            QCOMPARE(otra.Ejecuto(QStringLiteral("ROLLBACK;")), QString());
        }
        QCOMPARE(VerificoArchivo(Modulo()), EstadoArchivo::Sano);
        QCOMPARE(MensajeFallaArchivo(SQLITE_CORRUPT, Modulo()), kArchivoSanoConFalla.arg('"' + Modulo() + '"'));
        CerrarConexiones();
        {
            QFile f(Modulo());
            QVERIFY(f.open(QIODevice::ReadWrite));
            for (qint64 p = 2 * 4096; p + 4096 <= f.size(); p += 3 * 4096) {
                f.seek(p);
                f.write(QByteArray(4096, '\xff'));
            }
        }
        QCOMPARE(VerificoArchivo(Modulo()), EstadoArchivo::Danado);
        QCOMPARE(MensajeFallaArchivo(SQLITE_CORRUPT, Modulo()), MensajeFallaMotor(SQLITE_CORRUPT, Modulo()));
        // Not a database at all is damage too.
        {
            QFile f(Modulo());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(8192, 'x'));
        }
        QCOMPARE(VerificoArchivo(Modulo()), EstadoArchivo::Danado);
    }

    // The viewer's read apart opens its connection under the stop: while
    // another program holds the file, the first read of the opening waits
    // for the lock, and "Cancelar" ends that wait at once (the read stops
    // as stopped, not as a lock that lasted its 5 s).
    void lecturaAparteEsperandoSeDetiene() {
        CarpetaPrueba c;
        PreparoArchivo();
        CerrarConexiones();
        ModeloConsulta modelo;
        modelo.AbrirOrigen(Modulo(), QStringLiteral("SELECT x FROM mia"));
        std::optional<ModeloConsulta::Lectura> lectura = modelo.ConOrden(0, true);
        QVERIFY(lectura);
        CerrarConexiones();
        OtroProceso otra(Modulo());
        QCOMPARE(otra.Ejecuto(QStringLiteral("BEGIN EXCLUSIVE;")), QString());
        CanceloEsperando(*lectura);
        QCOMPARE(otra.Ejecuto(QStringLiteral("ROLLBACK;")), QString());
    }

    // The source's columns are read apart with its rows, at the opening and
    // at "Renovar": preparing the source reads the file's schema, which
    // waits while another program holds the file; the window's thread reads
    // nothing, and "Cancelar" ends that wait at once.
    void columnasAparteEsperandoSeDetienen_data() {
        QTest::addColumn<bool>("apertura");
        QTest::newRow("apertura") << true;
        QTest::newRow("Renovar") << false;
    }
    void columnasAparteEsperandoSeDetienen() {
        QFETCH(bool, apertura);
        CarpetaPrueba c;
        PreparoArchivo();
        CerrarConexiones();
        ModeloConsulta modelo;
        if (!apertura) modelo.AbrirOrigen(Modulo(), QStringLiteral("SELECT x FROM mia"));
        CerrarConexiones();
        OtroProceso otra(Modulo());
        QCOMPARE(otra.Ejecuto(QStringLiteral("BEGIN EXCLUSIVE;")), QString());
        std::optional<ModeloConsulta::Lectura> lectura;
        lectura = apertura ? modelo.Abriendo(Modulo(), QStringLiteral("SELECT x FROM mia")) : modelo.DeNuevo();
        CanceloEsperando(*lectura);
        QCOMPARE(otra.Ejecuto(QStringLiteral("ROLLBACK;")), QString());
        // Free again: the columns and rows are read and taken.
        lectura = apertura ? modelo.Abriendo(Modulo(), QStringLiteral("SELECT x FROM mia")) : modelo.DeNuevo();
        ControlSentencia libre;
        lectura->Leer(libre);
        modelo.Aplicar(std::move(*lectura));
        QCOMPARE(modelo.Campos(), QStringList{QStringLiteral("x")});
        QCOMPARE(modelo.RecordCount(), 2000);
        CerrarConexiones();
    }
};

QTEST_MAIN(PruebaSentenciasAcotadas)
#include "test_sentenciasacotadas.moc"
