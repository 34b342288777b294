// Two-file writes with the main file or the module file in WAL, held open
// by another process: the write is stopped by a counting file layer at its
// write call N, for every N where the files can differ (and killed with
// kill -9 in a child at the first and last split); then a second attempt,
// the start-up check, and the files must hold every operation once and whole
// (no order invoiced twice, no stock entry or record lost). The start-up
// check completing the first and the last split is swept the same way. A
// write that refuses a mode writes nothing in it. Also the journal modes the
// program keeps and refuses, and the start-up check on splits made by hand.
#include "admin/AdministradorBD.h"
#include "admin/TasaDolar.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/PasosEsquema.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "invoicing/Facturacion.h"
#include "platform/numeros/Numeros.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "support/Apoyo.h"
#include "support/Partes.h"
#include "support/Semillas.h"
#include "weighing/OperacionesPesaje.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QSqlRecord>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QDateTime kAhora(QDate(2024, 3, 12), QTime(14, 25, 30));

QSqlDatabase Pri() { return Conexion(BD::Principal); }
QSqlDatabase Mod() { return Conexion(BD::Modulo); }
qint64 Num(QSqlDatabase db, const QString& sql, const QVariantList& v = {}) { return Valor(db, sql, v, 0).toLongLong(); }

// ---- A file layer over SQLite's own that counts the calls that change a
// file (write, truncate, sync, delete) and stops the program at call N: in a
// child process it kills it (kill -9); in the test's own process it lets no
// change reach the disk from call N on, so the files stay as a crash there
// leaves them, until every connection is closed.
namespace capa {

sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods metodos;
long contador = 0;
long limite = 0;  // 0: never
bool activa = false;
bool matar = false;
bool detenida = false;

// Whether the change may reach the disk.
bool Cuento() {
    if (!activa) return true;
    if (detenida) return false;
    if (++contador != limite) return true;
    if (matar) kill(getpid(), SIGKILL);
    detenida = true;
    return false;
}

struct Archivo {
    sqlite3_file cabeza;
    sqlite3_file* real;
};
sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->real; }

int Close(sqlite3_file* f) { return R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return Cuento() ? R(f)->pMethods->xWrite(R(f), b, n, o) : SQLITE_IOERR_WRITE;
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Cuento() ? R(f)->pMethods->xTruncate(R(f), n) : SQLITE_IOERR_TRUNCATE; }
// A killed process loses nothing that reached the system, synced or not: the
// syncs are counted, not made (they would take most of the test's time).
int Sync(sqlite3_file*, int) { return Cuento() ? SQLITE_OK : SQLITE_IOERR_FSYNC; }
int FileSize(sqlite3_file* f, sqlite3_int64* n) { return R(f)->pMethods->xFileSize(R(f), n); }
int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
int CheckReserved(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); }
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) { return R(f)->pMethods->xShmMap(R(f), i, n, w, p); }
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); }

int Open(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int flags, int* salida) {
    auto* a = reinterpret_cast<Archivo*>(f);
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    const int rc = base->xOpen(base, nombre, a->real, flags, salida);
    a->cabeza.pMethods = a->real->pMethods ? &metodos : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* nombre, int) { return Cuento() ? base->xDelete(base, nombre, 0) : SQLITE_IOERR_DELETE; }

// Makes the layer the default of the process, passing everything through
// until a run starts.
void Instalo() {
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.zName = "cuenta-escrituras";
    vfs.szOsFile = int(sizeof(Archivo)) + base->szOsFile;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    metodos = {3,           Close,      Read,    Write,   Truncate,   Sync,     FileSize, Lock,    Unlock, CheckReserved,
               FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};
    sqlite3_vfs_register(&vfs, 1);
}

void Empiezo(long n, bool conMuerte) {
    limite = n;
    matar = conMuerte;
    contador = 0;
    detenida = false;
    activa = true;
}
void Termino() {
    activa = false;
    detenida = false;
}

}  // namespace capa

// Which file another program keeps in WAL.
enum class EnWal { Principal, Modulo };
QString RutaEnWal(EnWal w) { return w == EnWal::Principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo; }

// Puts the file in WAL (it stays so: the mode is kept in the file).
void PongoWal(const QString& ruta, bool wal = true) {
    CerrarConexiones();
    sqlite3* h = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// A process that keeps a file open in WAL, as another program does.
class OtroPrograma {
public:
    explicit OtroPrograma(const QString& ruta) {
        CerrarConexiones();
        int listo[2], fin[2];
        if (pipe(listo) != 0 || pipe(fin) != 0) qFatal("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(listo[0]);
            close(fin[1]);
            sqlite3* h = nullptr;
            char ok = 0;
            if (sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                sqlite3_stmt* s = nullptr;
                sqlite3_prepare_v2(h, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
                if (sqlite3_step(s) == SQLITE_ROW && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal") == 0)
                    ok = 1;
                sqlite3_finalize(s);
                sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            }
            (void)!write(listo[1], &ok, 1);
            char c;
            (void)!read(fin[0], &c, 1);
            _exit(0);
        }
        close(listo[1]);
        close(fin[0]);
        fin_ = fin[1];
        char ok = 0;
        if (read(listo[0], &ok, 1) != 1 || !ok) qFatal("the other program could not open the main file in WAL");
        close(listo[0]);
    }
    ~OtroPrograma() {
        close(fin_);
        int estado = 0;
        waitpid(pid_, &estado, 0);
    }

private:
    pid_t pid_ = 0;
    int fin_ = -1;
};

// Runs the write in this process, stopped at write call `límite` (0: never);
// every connection is closed before the files are looked at again. Returns
// the calls counted. A write that fails without being stopped leaves its
// message in *falla, or fails the test when there is none.
long EnProceso(long limite, const std::function<void()>& escritura, QString* falla = nullptr) {
    CerrarConexiones();
    capa::Empiezo(limite, false);
    try {
        escritura();
    } catch (const ErrorBD& e) {
        if (!capa::detenida) {
            if (!falla) qFatal("the write failed: %s", qPrintable(e.Descripcion()));
            *falla = e.Descripcion();
        }
    }
    const long r = capa::contador;
    CerrarConexiones();
    capa::Termino();
    return r;
}

// Runs the write in a child killed (kill -9) at write call `límite`.
void EnHijo(long limite, const std::function<void()>& escritura) {
    CerrarConexiones();
    const pid_t pid = fork();
    if (pid == 0) {
        capa::Empiezo(limite, true);
        try {
            escritura();
        } catch (const ErrorBD&) {
        }
        _exit(0);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    if (!WIFSIGNALED(estado) || WTERMSIG(estado) != SIGKILL) qFatal("the child was not killed at write call %ld", limite);
}

// The main and module files as they are when it is made (as the next
// connection reads them: what a stopped run left is rolled back first), put
// back before each run; both ways through SQLite's backup, since the other
// program keeps a file open.
class Copia {
public:
    explicit Copia(const char* sufijo) : sufijo_(QString::fromLatin1(sufijo)) {
        CerrarConexiones();
        for (const QString& r : Rutas()) {
            QFile::remove(r + sufijo_);
            Copio(r, r + sufijo_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        }
    }
    void Restauro() {
        CerrarConexiones();
        for (const QString& r : Rutas()) Copio(r + sufijo_, r, SQLITE_OPEN_READWRITE);
    }

private:
    static QStringList Rutas() { return {Sesion.RutaBDPrincipal, Sesion.RutaBDModulo}; }
    static void Copio(const QString& de, const QString& a, int modoDestino) {
        sqlite3 *destino = nullptr, *fuente = nullptr;
        sqlite3_open_v2(a.toUtf8().constData(), &destino, modoDestino, nullptr);
        sqlite3_open_v2(de.toUtf8().constData(), &fuente, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(destino, 5000);
        sqlite3_busy_timeout(fuente, 5000);
        sqlite3_backup* b = sqlite3_backup_init(destino, "main", fuente, "main");
        int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
        sqlite3_backup_finish(b);
        // A file in WAL starts every run with its WAL file empty, so that a
        // run's write calls are the same however many runs came before.
        if (rc == SQLITE_DONE && sqlite3_wal_checkpoint_v2(destino, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
            rc = SQLITE_ERROR;
        sqlite3_close(fuente);
        sqlite3_close(destino);
        if (rc != SQLITE_DONE) qFatal("could not copy %s to %s", qPrintable(de), qPrintable(a));
    }
    QString sufijo_;
};

// One scenario: the write, a second attempt that must not do it twice
// (after the crash, before any check), and the check of the final state.
struct Escenario {
    std::function<void()> escritura;
    std::function<bool()> rechaza;    // whether the write refuses the files' modes (writing nothing)
    std::function<bool()> partida;    // the files hold half of the write
    std::function<void()> reintento;  // may refuse (ErrorBD) when the write is already there
    std::function<void()> compruebo;  // the state after the start-up check and the second attempt
};

// After a run stopped at call n: the second attempt, the start-up check and
// the final state. Returns whether the run left a split.
bool Despues(const Escenario& e, long n) {
    const bool partida = e.partida();
    try {
        e.reintento();
    } catch (const ErrorBD&) {
    }
    // A second attempt may complete the write itself (an annulment repeated).
    const bool sigue = e.partida();
    const RevisionPartidas rev = RevisoEscriturasPartidas();
    if (!rev.pendientes.isEmpty()) qFatal("named at N=%ld: %s", n, qPrintable(rev.pendientes.join(u'|')));
    if (!rev.ajenas.isEmpty()) qFatal("taken for another writer's at N=%ld: %s", n, qPrintable(rev.ajenas.join(u'|')));
    if (sigue && rev.reparadas.isEmpty()) qFatal("split left as it was at N=%ld", n);
    if (!sigue && !rev.reparadas.isEmpty()) qFatal("repaired what was whole at N=%ld: %s", n, qPrintable(rev.reparadas.join(u'|')));
    e.compruebo();
    CerrarConexiones();
    return partida;
}

// What the main and module files hold, as the next connection reads them
// (it completes or rolls back what a stopped run left): a hash of every row
// of every table. Between two write calls that commit nothing the files
// read the same.
QByteArray Contenido() {
    CerrarConexiones();
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& ruta : {Sesion.RutaBDPrincipal, Sesion.RutaBDModulo}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("could not open %s", qPrintable(ruta));
        sqlite3_busy_timeout(db, 5000);
        QStringList tablas;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) tablas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QString& t : tablas) {
            h.addData(t.toUtf8());
            const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(QString(t).replace(u'"', QStringLiteral("\"\""))).toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) qFatal("could not read %s", qPrintable(t));
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(s); ++i) {
                    const char tipo = char(sqlite3_column_type(s, i));
                    h.addData(QByteArrayView(&tipo, 1));
                    h.addData(QByteArrayView(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
                }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
    }
    return h.result();
}

// Runs the write stopped at write call N in this process, each run from the
// files `copia` keeps; then killed by kill -9 in a child at the first and the
// last N that split the files. Returns the runs that left a split, in order.
//
// The files can only change where a commit reaches them, so the runs start
// at a few calls spread over the write, and wherever two stops leave the
// files holding different rows, the call halfway between them is run too,
// down to neighbouring calls: every point where what the files hold changes
// (the start and the end of every split) is found call by call, and a
// stretch is left out only when both its ends read alike. With
// HALVENDA_BARRIDO_COMPLETO set (the long target), every call is run.
QVector<long> Barro(const Escenario& e, Copia& copia, const char* que) {
    copia.Restauro();
    const long total = EnProceso(0, e.escritura);
    if (total <= 0) qFatal("%s made no write call", que);
    const bool completo = qEnvironmentVariableIsSet("HALVENDA_BARRIDO_COMPLETO");
    QVector<long> partidas;
    QMap<long, QByteArray> contenidos;
    // One run stopped at n; false when the test failed.
    auto Pruebo = [&](long n) {
        if (contenidos.contains(n)) return true;
        copia.Restauro();
        EnProceso(n, e.escritura);
        contenidos.insert(n, Contenido());
        if (Despues(e, n)) partidas << n;
        if (QTest::currentTestFailed()) {
            qWarning("%s: at write call %ld of %ld", que, n, total);
            return false;
        }
        return true;
    };
    const long paso = completo ? 1 : std::max(1L, total / 4);
    QVector<long> muestras;
    for (long n = 1; n < total; n += paso) muestras << n;
    muestras << total;
    for (long n : muestras)
        if (!Pruebo(n)) return partidas;
    std::function<bool(long, long)> Divido = [&](long a, long b) {
        if (b - a <= 1 || contenidos.value(a) == contenidos.value(b)) return true;
        const long m = a + (b - a) / 2;
        return Pruebo(m) && Divido(a, m) && Divido(m, b);
    };
    for (int i = 0; i + 1 < muestras.size(); ++i)
        if (!Divido(muestras[i], muestras[i + 1])) return partidas;
    std::sort(partidas.begin(), partidas.end());
    if (partidas.isEmpty()) return partidas;
    for (long n : {partidas.front(), partidas.back()}) {
        copia.Restauro();
        EnHijo(n, e.escritura);
        if (!Despues(e, n)) qFatal("%s: kill -9 at write call %ld left no split", que, n);
        if (QTest::currentTestFailed()) {
            qWarning("%s: killed at write call %ld of %ld", que, n, total);
            return partidas;
        }
    }
    return partidas;
}

// `wal`'s file in WAL, kept open by another program, and the other file in
// the rollback journal; the files keep what they hold.
void Disposicion(std::optional<OtroPrograma>& otro, EnWal wal) {
    otro.reset();
    PongoWal(RutaEnWal(wal == EnWal::Principal ? EnWal::Modulo : EnWal::Principal), false);
    PongoWal(RutaEnWal(wal));
    otro.emplace(RutaEnWal(wal));
}

// The scenario with `wal`'s file kept in WAL by another program: the write
// swept, then the start-up check completing its first and its last split,
// swept the same way, with the same file in WAL and with the other one (a
// split left while another program kept one file in WAL, found at a start
// while it keeps the other). A write that refuses the mode is run once: it
// must name the file and leave both files as they were. Returns how many
// runs of the write left a split.
int Recorro(const Escenario& e, EnWal wal = EnWal::Principal) {
    capa::Instalo();
    std::optional<OtroPrograma> otro;
    PongoWal(RutaEnWal(wal));
    Copia copia(".copia");
    otro.emplace(RutaEnWal(wal));
    if (e.rechaza && e.rechaza()) {
        copia.Restauro();
        const QByteArray antes = Contenido();
        QString falla;
        EnProceso(0, e.escritura, &falla);
        if (!falla.contains(QStringLiteral("modo WAL")) || !falla.contains(RutaEnWal(wal)))
            qFatal("the write did not refuse the mode: %s", qPrintable(falla));
        if (Contenido() != antes) qFatal("the refused write changed the files");
        return 0;
    }
    const QVector<long> partidas = Barro(e, copia, "the write");
    if (QTest::currentTestFailed() || partidas.isEmpty()) return partidas.size();
    const Escenario revision{.escritura = [] { RevisoEscriturasPartidas(); }, .rechaza = {}, .partida = e.partida,
                             .reintento = e.reintento, .compruebo = e.compruebo};
    const EnWal otra = wal == EnWal::Principal ? EnWal::Modulo : EnWal::Principal;
    for (long n : {partidas.front(), partidas.back()}) {
        for (EnWal alArrancar : {wal, otra}) {
            copia.Restauro();
            EnProceso(n, e.escritura);
            if (alArrancar != wal) Disposicion(otro, alArrancar);
            Copia partida(".partida");
            Barro(revision, partida, alArrancar == EnWal::Principal ? "the start-up check, the main file in WAL"
                                                                     : "the start-up check, the module file in WAL");
            if (alArrancar != wal) Disposicion(otro, wal);
            if (QTest::currentTestFailed()) {
                qWarning("completing the split of write call %ld", n);
                return partidas.size();
            }
        }
    }
    return partidas.size();
}

// A weighed order with a ticket for each bulk line.
int PedidoPesado(const QVector<LineaPedido>& lineas, bool local) {
    const int o = AgregarPedido({.local = local, .lineas = lineas, .pesado = true});
    const auto codigos = LineasDePedido(o);
    double peso = 10000;
    for (int i = 0; i < lineas.size(); ++i) {
        AgregarTicket({.pedido = o, .pedidoDetalle = codigos[i], .pesoInicial = peso, .pesoFinal = peso + lineas[i].kilos,
                       .local = local});
        peso += lineas[i].kilos;
    }
    return o;
}

PedidoAFacturar AFacturar(int pedido) {
    return {pedido, Valor(Mod(), QStringLiteral("SELECT Local FROM PedidoCliente WHERE Código = ?"), {pedido}).toBool()};
}

// Adds the row once with the main file and once with the module file in WAL
// (the column "móduloWal", the last one).
template <typename... V>
void FilaEnModos(const char* nombre, V... valores) {
    for (bool modulo : {false, true})
        (QTest::addRow("%s, %s en WAL", nombre, modulo ? "módulo" : "principal") << ... << valores) << modulo;
}

// The notes of two-file writes left in the module file.
qint64 Notas() {
    return ExisteTabla(Mod(), kTablaEscriturasEnCurso) ? Num(Mod(), QStringLiteral("SELECT count(*) FROM EscriturasEnCurso")) : 0;
}

// Production stock entries and records that do not point at each other.
qint64 ProduccionSuelta() {
    QSqlDatabase db = ConexionConjunta();
    return Num(db, QStringLiteral("SELECT count(*) FROM main.Entrada e WHERE NOT EXISTS (SELECT 1 FROM modulo.Producción p "
                                  "WHERE p.Código = e.CódigoSincronización AND p.Entrada = e.Código)")) +
           Num(db, QStringLiteral("SELECT count(*) FROM modulo.Producción p WHERE NOT EXISTS (SELECT 1 FROM main.Entrada e "
                                  "WHERE e.Código = p.Entrada AND e.CódigoSincronización = p.Código)"));
}

// The production of two rows the sweeps write.
DatosProduccion DosFilasProduccion() {
    const int prod = AgregarProducto({.tamanoLote = 40});
    return {.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
            .filas = {{prod, 10, 400'000, {}}, {prod, 5, 200'000, {}}}};
}

// Each production record with its stock entry, field by field.
void ComparoProduccion() {
    for (const QSqlRecord& p : Filas(Mod(), QStringLiteral("SELECT Código, Entrada, Cantidad, CantidadDecimal, "
                                                           "Operador, Lugar, Máquina, Producto, MomentoInicial FROM Producción"))) {
        const auto en = Fila(Pri(), QStringLiteral("SELECT CódigoSincronización, Cantidad, CantidadDecimal, RegistroAux01, "
                                                   "RegistroAux02, RegistroAux03, Producto, FechaProducción FROM Entrada "
                                                   "WHERE Código = ?"),
                             {p.value(1)});
        QVERIFY(en);
        QCOMPARE(en->value(0).toLongLong(), p.value(0).toLongLong());
        for (int i = 1; i <= 7; ++i) QCOMPARE(en->value(i).toString(), p.value(i + 1).toString());
    }
}


}  // namespace

class PruebaEscriturasPartidas : public QObject {
    Q_OBJECT
private slots:
    void init() {
        if (!EnEstaParte()) QSKIP("Caso de otra parte.");
    }

    // Invoice (two rows: both VAT groups) and delivery note: never a second
    // document, and after the check the order carries every mark.
    void facturaYNotaEntrega_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("moduloWal");
        FilaEnModos("factura", false);
        FilaEnModos("nota de entrega", true);
    }
    void facturaYNotaEntrega() {
        QFETCH(bool, local);
        QFETCH(bool, moduloWal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int a = AgregarProducto({.marca01 = true});
        const int b = AgregarProducto({.marca01 = false});
        const int o = PedidoPesado({Granel(a, 1000), Granel(b, 2000)}, local);
        const PedidoAFacturar fila = AFacturar(o);
        const DatosFacturacion datos{.control = 501, .formaPago = 1};
        const QVector<int> lineas = LineasDePedido(o);
        auto documentos = [&] {
            return Num(Pri(), QStringLiteral("SELECT count(*) FROM Ventas WHERE CódigoSincronización = ? AND Anulada = 0 "
                                             "AND ModeloFactura = Código"),
                       {o});
        };
        const Escenario e{
            .escritura = [&] { CreoDocumento(fila, datos); },
            .rechaza = [&] { return moduloWal; },
            .partida = [&] {
                const bool marcado = Num(Mod(), QStringLiteral("SELECT Facturado FROM PedidoCliente WHERE Código = ?"), {o}) != 0;
                return marcado != (documentos() > 0);
            },
            .reintento = [&] { CreoDocumento(fila, datos); },
            .compruebo = [&] {
                QCOMPARE(documentos(), 1);
                QCOMPARE(Num(Pri(), QStringLiteral("SELECT count(*) FROM Ventas")), 2);
                const auto p = *Fila(Mod(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {o});
                QCOMPARE(p.value(QStringLiteral("Facturado")).toInt(), 1);
                const qint64 primera = p.value(QStringLiteral("Venta")).toLongLong();
                const qint64 segunda = p.value(QStringLiteral("VentaSecundaria")).toLongLong();
                QCOMPARE(Num(Pri(), QStringLiteral("SELECT ModeloFactura FROM Ventas WHERE Código = ?"), {primera}), primera);
                QCOMPARE(Num(Pri(), QStringLiteral("SELECT ModeloFactura FROM Ventas WHERE Código = ?"), {segunda}), primera);
                for (int l : lineas) {
                    const qint64 venta = Num(Mod(), QStringLiteral("SELECT CódigoVenta FROM PedidoClienteDetalle WHERE Código = ?"), {l});
                    QCOMPARE(Num(Pri(), QStringLiteral("SELECT count(*) FROM VentasDetalles WHERE Venta = ? AND CódigoSincronización = ?"),
                                 {venta, l}),
                             1);
                }
                // The counter moved once.
                const char* contador = local ? "NúmeroLocalFactura" : "NúmeroGeneralFactura";
                QCOMPARE(Num(Pri(), QStringLiteral("SELECT %1 FROM Configuración").arg(QString::fromUtf8(contador))),
                         Num(Pri(), QStringLiteral("SELECT max(Factura) FROM Ventas")));
            }};
        QCOMPARE(Recorro(e, moduloWal ? EnWal::Modulo : EnWal::Principal) > 0, !moduloWal);
    }

    // Production of two rows: each stock entry with its record, or none. A
    // clerk who does not find it among the records enters it again: a split
    // is not booked a second time.
    void produccion_data() {
        QTest::addColumn<bool>("moduloWal");
        FilaEnModos("producción");
    }
    void produccion() {
        QFETCH(bool, moduloWal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const DatosProduccion d = DosFilasProduccion();
        auto entradas = [] { return Num(Pri(), QStringLiteral("SELECT count(*) FROM Entrada")); };
        auto registros = [] { return Num(Mod(), QStringLiteral("SELECT count(*) FROM Producción")); };
        const Escenario e{
            .escritura = [&] { EscriboProduccion(d); },
            .rechaza = [&] { return moduloWal; },
            .partida = [] { return ProduccionSuelta() > 0; },
            .reintento = [&] {
                if (registros() == 0) EscriboProduccion(d);
            },
            .compruebo = [&] {
                const qint64 n = entradas();
                QVERIFY(n == 0 || n == 2);
                QCOMPARE(registros(), n);
                ComparoProduccion();
            }};
        QCOMPARE(Recorro(e, moduloWal ? EnWal::Modulo : EnWal::Principal) > 0, !moduloWal);
    }

    // Deletion of a production record with its stock entry: both or neither.
    void eliminacionProduccion_data() {
        QTest::addColumn<bool>("moduloWal");
        FilaEnModos("eliminación");
    }
    void eliminacionProduccion() {
        QFETCH(bool, moduloWal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        EscriboProduccion(DosFilasProduccion());
        const qint64 codigo = Num(Mod(), QStringLiteral("SELECT min(Código) FROM Producción"));
        auto registros = [] { return Num(Mod(), QStringLiteral("SELECT count(*) FROM Producción")); };
        const Escenario e{
            .escritura = [&] { EliminoProduccion(codigo); },
            .rechaza = [&] { return moduloWal; },
            .partida = [] { return ProduccionSuelta() > 0; },
            .reintento = [] {},
            .compruebo = [&] {
                QVERIFY(registros() == 1 || registros() == 2);
                QCOMPARE(Num(Pri(), QStringLiteral("SELECT count(*) FROM Entrada")), registros());
                QCOMPARE(ProduccionSuelta(), 0);
                QCOMPARE(Notas(), 0);
                ComparoProduccion();
            }};
        QCOMPARE(Recorro(e, moduloWal ? EnWal::Modulo : EnWal::Principal) > 0, !moduloWal);
    }

    // Exit weighing of a bulk reception and of a sacks reception: the
    // reception weighed out once, each ticket with its stock entry.
    void salidaRecepcion_data() {
        QTest::addColumn<bool>("sacos");
        QTest::addColumn<bool>("moduloWal");
        FilaEnModos("granel", false);
        FilaEnModos("sacos", true);
    }
    void salidaRecepcion() {
        QFETCH(bool, sacos);
        QFETCH(bool, moduloWal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int proveedor = AgregarProveedor();
        const int chofer = AgregarChofer(), vehiculo = AgregarVehiculo();
        const int prod = AgregarProducto({.categoria = 1});
        const int rec = AgregarRecepcion({.tipo = sacos ? 3 : 1, .proveedor = proveedor, .producto = prod, .chofer = chofer,
                                          .vehiculo = vehiculo, .pesoInicial = 20000});
        Ejecutar(Mod(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-12 08:00:00' WHERE Código = ?"), {rec});
        QVector<FilaCarga> filas;
        if (sacos) {
            double peso = 20000;
            for (double k : {3000.0, 2000.5}) {
                const int p = AgregarProducto({.tamanoLote = 40});
                const qint64 itemRecepcion = Insertar(Mod(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, "
                                                                   "CantidadDecimal) VALUES (?, ?, ?, ?)"),
                                             {rec, p, int(k / 40), k});
                filas << FilaCarga{itemRecepcion, peso, peso - k, p};
                peso -= k;
            }
        }
        const QDateTime salida(QDate(2024, 3, 12), QTime(10, 5));
        auto escritura = [&] {
            if (sacos)
                ConfirmoCarga({.funcion = 2, .estado = {.pedido = rec, .cliente = proveedor, .chofer = chofer, .vehiculo = vehiculo,
                                                       .horaFinal = QDateTime(QDate(2024, 3, 12), QTime(8, 0))},
                               .noImprimir = true, .pesoMedido = 15000, .filas = filas, .momento = salida});
            else
                CompletoRecepcion(rec, 5000, salida);
        };
        auto tickets = [&] { return Num(Mod(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Recepción = ?"), {rec}); };
        auto entradas = [] { return Num(Pri(), QStringLiteral("SELECT count(*) FROM Entrada")); };
        const qint64 esperados = sacos ? 2 : 1;
        const Escenario e{
            .escritura = escritura,
            .partida = [&] { return tickets() != entradas(); },
            .reintento = escritura,
            .compruebo = [&] {
                QCOMPARE(tickets(), esperados);
                QCOMPARE(entradas(), esperados);
                const auto r = *Fila(Mod(), QStringLiteral("SELECT FechaFinal, PesoFinal FROM Recepciones WHERE Código = ?"), {rec});
                QCOMPARE(r.value(0).toString(), QStringLiteral("2024-03-12 10:05:00"));
                for (const QSqlRecord& t : Filas(Mod(), QStringLiteral("SELECT Código, Número, PesoInicial, PesoFinal, Producto "
                                                                       "FROM TicketRomana WHERE Recepción = ?"),
                                                 {rec})) {
                    const auto en = Fila(Pri(), QStringLiteral("SELECT Observación, CantidadDecimal, Producto FROM Entrada "
                                                               "WHERE RegistroAux01 = ?"),
                                         {t.value(0)});
                    QVERIFY(en);
                    QCOMPARE(en->value(0).toString(), QStringLiteral("%1").arg(t.value(1).toLongLong(), 8, 10, QLatin1Char('0')));
                    QCOMPARE(en->value(2).toLongLong(), t.value(4).toLongLong());
                }
                // Whole kilograms, halves to even: 15000 of the bulk truck; 3000 and 2000 (2000,5) of the sacks.
                QCOMPARE(Num(Pri(), QStringLiteral("SELECT sum(CantidadDecimal) FROM Entrada")), sacos ? 5000 : 15000);
                QCOMPARE(Notas(), 0);
            }};
        QVERIFY(Recorro(e, moduloWal ? EnWal::Modulo : EnWal::Principal) > 0);
    }

    // Annulment of a weighed-out reception: its stock entry zeroed and the
    // reception and ticket annulled, all of it or none.
    void anulacionRecepcion_data() {
        QTest::addColumn<bool>("moduloWal");
        FilaEnModos("anulación");
    }
    void anulacionRecepcion() {
        QFETCH(bool, moduloWal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int rec = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = AgregarProducto({.categoria = 1}),
                                          .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(), .pesoInicial = 20000});
        Ejecutar(Mod(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-12 08:00:00' WHERE Código = ?"), {rec});
        CompletoRecepcion(rec, 5000, QDateTime(QDate(2024, 3, 12), QTime(10, 5)));
        auto anulada = [&] { return Num(Mod(), QStringLiteral("SELECT Anulado FROM Recepciones WHERE Código = ?"), {rec}) != 0; };
        auto cero = [] { return Num(Pri(), QStringLiteral("SELECT count(*) FROM Entrada WHERE CantidadDecimal = 0")) == 1; };
        const Escenario e{
            .escritura = [&] { AnuloRecepcionGuardada(rec); },
            .rechaza = [&] { return moduloWal; },
            .partida = [&] { return anulada() != cero(); },
            .reintento = [&] { AnuloRecepcionGuardada(rec); },
            .compruebo = [&] {
                QVERIFY(anulada());
                QVERIFY(cero());
                QCOMPARE(Num(Mod(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Recepción = ? AND Anulado = 0"), {rec}), 0);
            }};
        QCOMPARE(Recorro(e, moduloWal ? EnWal::Modulo : EnWal::Principal) > 0, !moduloWal);
    }

    // The dollar rate and its history row: the row is never lost; a rate
    // left behind its history row is stored by the start-up check.
    void cambioTasa_data() {
        QTest::addColumn<bool>("moduloWal");
        FilaEnModos("tasa");
    }
    void cambioTasa() {
        QFETCH(bool, moduloWal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        CambioTasa(30, 1, LeoTasaGuardada());
        reloj.Avanzar(60);
        auto guardada = [] { return Valor(Pri(), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble(); };
        auto historial = [] { return Filas(Mod(), QStringLiteral("SELECT Tasa, Usuario FROM HistoricoTasasUSD ORDER BY Código")); };
        const Escenario e{
            .escritura = [] { CambioTasa(36.13, 7, LeoTasaGuardada()); },
            .partida = [&] { return guardada() != historial().last().value(0).toDouble(); },
            .reintento = [] {},
            .compruebo = [&] {
                const auto h = historial();
                QVERIFY(h.size() == 1 || h.size() == 2);
                QCOMPARE(guardada(), h.size() == 1 ? 30.0 : 36.13);
                QCOMPARE(h.last().value(0).toDouble(), guardada());
                if (h.size() == 2) QCOMPARE(h.last().value(1).toInt(), 7);
                QCOMPARE(Notas(), 0);
            }};
        QVERIFY(Recorro(e, moduloWal ? EnWal::Modulo : EnWal::Principal) > 0);
    }

    // Without an earlier history row the check cannot tell which rate holds:
    // both are named, nothing is changed.
    void tasaSinAnteriorNombrada() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        Ejecutar(Mod(), QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (7, 36.13, '2024-03-12 10:30:00')"));
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].endsWith(QStringLiteral("Tasa del dólar: el historial tiene el cambio a 36,13 del 12/03/2024 a las "
                                                       "10:30 y la tasa guardada es 30,00; revise cuál vale.")),
                 qPrintable(m.mensajes[0]));
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble(), 30.0);
    }

    // The mode each file has is kept: a main file in WAL stays in WAL when
    // the program opens it; a module file in WAL beside a main file that is
    // not refuses the two-file writes, naming the file.
    void modosDiario_data() {
        QTest::addColumn<bool>("principalWal");
        QTest::addColumn<bool>("moduloWal");
        QTest::addColumn<bool>("atomica");
        QTest::addColumn<bool>("rechaza");
        QTest::newRow("ninguno") << false << false << true << false;
        QTest::newRow("principal") << true << false << false << false;
        QTest::newRow("ambos") << true << true << false << false;
        QTest::newRow("solo módulo") << false << true << false << true;
    }
    void modosDiario() {
        QFETCH(bool, principalWal);
        QFETCH(bool, moduloWal);
        QFETCH(bool, atomica);
        QFETCH(bool, rechaza);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)}, false);
        CerrarConexiones();
        for (auto [ruta, wal] : {std::pair{Sesion.RutaBDPrincipal, principalWal}, std::pair{Sesion.RutaBDModulo, moduloWal}}) {
            if (!wal) continue;
            sqlite3* h = nullptr;
            sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        }
        QCOMPARE(ModoDiario(Pri()), principalWal ? QStringLiteral("wal") : QStringLiteral("delete"));
        QCOMPARE(ModoDiario(Mod()), moduloWal ? QStringLiteral("wal") : QStringLiteral("delete"));
        QSqlDatabase db = ConexionConjunta();
        QCOMPARE(EscrituraConjuntaAtomica(db), atomica);
        QCOMPARE(ModoDiario(db, kEsquemaPrincipal), principalWal ? QStringLiteral("wal") : QStringLiteral("delete"));
        QCOMPARE(ModoDiario(db, kEsquemaModulo), moduloWal ? QStringLiteral("wal") : QStringLiteral("delete"));
        try {
            CreoDocumento(AFacturar(o), {.control = 9, .formaPago = 1});
            QVERIFY(!rechaza);
        } catch (const ErrorBD& e) {
            QVERIFY(rechaza);
            QVERIFY(e.Descripcion().contains(Sesion.RutaBDModulo));
            QVERIFY(e.Descripcion().contains(QStringLiteral("modo WAL")));
            QCOMPARE(Num(Pri(), QStringLiteral("SELECT count(*) FROM Ventas")), 0);
        }
    }

    // An order whose flag says free but whose document is in the main file
    // is refused, naming the document; the start-up check then marks it.
    // The document's date in any shape a list by day reads: found the same.
    void documentoVivoSinMarca_data() {
        QTest::addColumn<QVariant>("fecha");  // invalid: as the invoicing wrote it
        QTest::newRow("del programa") << QVariant();
        QTest::newRow("día primero") << QVariant(QStringLiteral("12/03/2024"));
        QTest::newRow("días contados con hora") << QVariant(45363.5);
    }
    void documentoVivoSinMarca() {
        QFETCH(QVariant, fecha);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)}, false);
        const PedidoAFacturar fila = AFacturar(o);
        const QString numero = NumeroDocumento(Num(Mod(), QStringLiteral("SELECT Número FROM PedidoCliente WHERE Código = ?"), {o}));
        const ResultadoFacturacion r = CreoDocumento(fila, {.control = 9, .formaPago = 1});
        if (fecha.isValid()) Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = ? WHERE ModeloFactura = ?"), {fecha, r.primera});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET Facturado = 0, Venta = 0 WHERE Código = ?"), {o});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoClienteDetalle SET CódigoVenta = 0 WHERE Pedido = ?"), {o});
        try {
            CreoDocumento(fila, {.control = 10, .formaPago = 1});
            QFAIL("invoiced twice");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), QStringLiteral("El pedido %1 ya tiene la factura %2. No se creó otro documento.")
                                          .arg(numero, NumeroDocumento(r.factura)));
        }
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
        QCOMPARE(m.mensajes[0], QStringLiteral("Se completaron operaciones que un cierre inesperado del programa dejó a medias:") +
                                    QChar(13) +
                                    QStringLiteral("Pedido %1: tenía guardada la factura %2 sin estar marcado como facturado; quedó marcado.")
                                        .arg(numero, NumeroDocumento(r.factura)));
        QCOMPARE(Num(Mod(), QStringLiteral("SELECT Venta FROM PedidoCliente WHERE Código = ?"), {o}), r.primera);
        QCOMPARE(Num(Mod(), QStringLiteral("SELECT CódigoVenta FROM PedidoClienteDetalle WHERE Pedido = ?"), {o}), r.primera);
        // A second start finds nothing.
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
    }

    // What the check names without repairing: an order with two live
    // documents, an annulled order with one, a production record whose entry
    // is gone; records older than the checked days are not looked at.
    void nombradasSinReparar() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int o1 = AgregarPedido({.numero = 31, .pesado = true});
        const int o2 = AgregarPedido({.numero = 32, .pesado = true, .anulado = true});
        const int o3 = AgregarPedido({.numero = 33, .pesado = true});
        AgregarFactura({.factura = 71, .pedido = o1, .numeroPedido = QStringLiteral("00000031")});
        AgregarFactura({.factura = 72, .pedido = o1, .numeroPedido = QStringLiteral("00000031")});
        AgregarFactura({.factura = 73, .pedido = o2, .numeroPedido = QStringLiteral("00000032")});
        AgregarFactura({.fecha = QDate(2023, 1, 5), .factura = 74, .pedido = o3, .numeroPedido = QStringLiteral("00000033")});
        // Another order's number on the row: not this order's document.
        AgregarFactura({.factura = 75, .pedido = o3, .numeroPedido = QStringLiteral("00000099")});
        const qint64 p = Insertar(Mod(), QStringLiteral("INSERT INTO Producción (Fecha, Entrada, Orden) VALUES ('2024-03-11', 4321, '-')"));
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
        QCOMPARE(m.mensajes[0], QStringLiteral("Estas operaciones quedaron a medias y deben revisarse; el programa no pudo "
                                               "completarlas con certeza:") +
                                    QChar(13) + QStringLiteral("Pedido 00000031: no está marcado como facturado y tiene la factura "
                                                               "00000071 y la factura 00000072.") +
                                    QChar(13) + QStringLiteral("Pedido 00000032: está anulado y tiene la factura 00000073 sin estar "
                                                               "marcado como facturado.") +
                                    QChar(13) + QStringLiteral("Producción: el registro %1 del 11/03/2024 no tiene su entrada de "
                                                               "inventario 4321.").arg(p));
        for (int o : {o1, o2, o3}) QCOMPARE(Num(Mod(), QStringLiteral("SELECT Facturado FROM PedidoCliente WHERE Código = ?"), {o}), 0);
    }

    // What a clerk types through the database tool into the module file
    // looks like a split, but no write of the program began it: a history
    // row of the rate, and tickets of a weighed-out reception (9.999.999 kg
    // net, a weight that is text, Null or negative). The program's notes
    // cannot be typed, not even with the users-editor right. After a
    // restart the main file is byte for byte what it was, and each row is
    // named.
    void loTecleadoEnLaHerramientaNoSeCompleta() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        CambioTasa(30, 1, LeoTasaGuardada());
        const int prod = AgregarProducto({.categoria = 1});
        const int rec = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = prod, .chofer = AgregarChofer(),
                                          .vehiculo = AgregarVehiculo(), .pesoInicial = 20000});
        Ejecutar(Mod(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-12 08:00:00' WHERE Código = ?"), {rec});
        CompletoRecepcion(rec, 5000, QDateTime(QDate(2024, 3, 12), QTime(10, 5)));
        auto principal = [] {
            CerrarConexiones();
            QFile f(Sesion.RutaBDPrincipal);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antes = principal();
        QVERIFY(!antes.isEmpty());

        const QString modulo = Sesion.RutaBDModulo;
        EjecutoSentencia(modulo, QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (1, 999.99, '2024-03-12 14:25:30')"));
        struct Tecleado {
            int numero;
            const char *inicial, *final;
            const char* dice;
        };
        const Tecleado tickets[] = {
            {901, "9999999.5", "0.5", "y este programa no dejó esa salida a medias; no se escribió la entrada."},
            {902, "'abc'", "5000", "y no se pudo escribir: El peso de la pesada (no numérico) no es válido"},
            {903, "NULL", "5000", "y no se pudo escribir: El peso de la pesada (no numérico) no es válido"},
            {904, "20000", "-5000", "y no se pudo escribir: El peso de la pesada (-5000) no es válido"},
        };
        for (const Tecleado& t : tickets)
            EjecutoSentencia(modulo, QStringLiteral("INSERT INTO TicketRomana (Número, Recepción, Producto, Fecha, PesoInicial, PesoFinal) "
                                                    "VALUES (%1, %2, %3, '2024-03-12', %4, %5)")
                                         .arg(t.numero)
                                         .arg(rec)
                                         .arg(prod)
                                         .arg(QLatin1String(t.inicial), QLatin1String(t.final)));
        const QString nota = QStringLiteral("INSERT INTO EscriturasEnCurso (Clase, Registro, Valor) VALUES (2, (SELECT max(Código) "
                                            "FROM TicketRomana), 9999999)");
        for (const QString& forja :
             {nota, QStringLiteral("insert into \"escriturasencurso\" (Clase, Registro, Valor) values (1, 2, 99999)"),
              QStringLiteral("DROP TABLE EscriturasEnCurso"), QStringLiteral("ALTER TABLE EscriturasEnCurso ADD COLUMN x"),
              QStringLiteral("CREATE TRIGGER forja AFTER INSERT ON Lugares BEGIN INSERT INTO escriturasEnCurso (Clase, Registro, Valor) "
                             "VALUES (2, NEW.Código, 9999999); END"),
              QStringLiteral("CREATE TABLE Otra (x)")})
            for (bool editor : {false, true}) {
                if (forja.startsWith(QLatin1String("CREATE TABLE"))) continue;
                QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(modulo, forja, editor));
            }
        QCOMPARE(Num(Mod(), QStringLiteral("SELECT count(*) FROM EscriturasEnCurso")), 0);

        // The start of the next station.
        CerrarConexiones();
        PongoAlDiaEsquema();
        ReparoEscriturasPartidas();
        QCOMPARE(principal(), antes);
        QCOMPARE(m.mensajes.size(), 1);
        const QString aviso = m.mensajes[0];
        QVERIFY2(aviso.startsWith(QStringLiteral("Estos registros parecen operaciones a medias, pero este programa no las empezó")),
                 qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("Tasa del dólar: el historial tiene el cambio a 999,99 del 12/03/2024 a las 14:25 y la "
                                               "tasa guardada es 30,00; revise cuál vale.")),
                 qPrintable(aviso));
        const qint64 recepcion = Num(Mod(), QStringLiteral("SELECT Número FROM Recepciones WHERE Código = ?"), {rec});
        for (const Tecleado& t : tickets) {
            const QString dicho = QStringLiteral("Recepción %1: el ticket de romana %2 no tiene su entrada de inventario ")
                                      .arg(recepcion)
                                      .arg(t.numero, 8, 10, QLatin1Char('0')) +
                                  QString::fromUtf8(t.dice);
            QVERIFY2(aviso.contains(dicho), qPrintable(dicho));
        }
        // Nothing written, nothing said of a repair, at the next start too.
        m.Limpiar();
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes, QStringList{aviso});
        QCOMPARE(principal(), antes);
    }

    // The notes of the program's own two-file writes: a split is completed
    // only when what the first half wrote still gives what the note holds
    // and the value is one the field takes; otherwise it is named and the
    // main file is left as it is. Either way the note goes.
    void notasQueYaNoSeCumplen_data() {
        QTest::addColumn<bool>("tasa");
        QTest::addColumn<QString>("inicial");   // the ticket's weights, or the history row's rate
        QTest::addColumn<QString>("final");     // the ticket's exit weight, or the stored rate
        QTest::addColumn<qint64>("valor");      // the note's kilograms or cents
        QTest::addColumn<qint64>("anterior");   // the note's earlier rate, in cents
        QTest::addColumn<QString>("dice");      // the repair or the naming
        QTest::addColumn<bool>("reparada");
        QTest::addColumn<QString>("salida");    // the exit the ticket's note names (the reception's is 09:00)
        QTest::newRow("salida íntegra") << false << "20000" << "5000" << qint64(15000) << qint64(0)
                                        << "el ticket de romana 00000077 no tenía su entrada de inventario; se escribió." << true << QString();
        QTest::newRow("salida de una recepción cambiada")
            << false << "20000" << "5000" << qint64(15000) << qint64(0)
            << "y su recepción ya no tiene la salida que se anotó; no se escribió." << false << "2024-03-12 08:30:00";
        QTest::newRow("salida con otros pesos") << false << "20000" << "4000" << qint64(15000) << qint64(0)
                                                << "y sus pesos ya no dan los 15.000 kg de la salida; no se escribió." << false << QString();
        QTest::newRow("salida con peso negativo") << false << "20000" << "-5000" << qint64(15000) << qint64(0)
                                                  << "y no se pudo escribir: El peso de la pesada (-5000) no es válido" << false << QString();
        QTest::newRow("salida con peso de texto") << false << "'20000 kg'" << "5000" << qint64(15000) << qint64(0)
                                                  << "y no se pudo escribir: El peso de la pesada (no numérico) no es válido" << false << QString();
        QTest::newRow("salida fuera de la romana") << false << "99999999" << "5000" << qint64(99994999) << qint64(0)
                                                   << "y no se pudo escribir: El peso de la pesada (99999999) no es válido" << false << QString();
        QTest::newRow("tasa íntegra") << true << "36.13" << "30" << qint64(3613) << qint64(3000)
                                      << "Tasa del dólar: el cambio a 36,13 del 12/03/2024 a las 14:25 estaba en el historial sin estar "
                                         "guardado como tasa; quedó guardado." << true << QString();
        QTest::newRow("tasa cambiada en el historial") << true << "999.99" << "30" << qint64(3613) << qint64(3000)
                                                       << "y el historial ya no tiene la tasa que se anotó; no se guardó." << false << QString();
        QTest::newRow("tasa que la ventana no toma") << true << "1e13" << "30" << qint64(1'000'000'000'000'000) << qint64(3000)
                                                     << "y el historial ya no tiene la tasa que se anotó; no se guardó." << false << QString();
        QTest::newRow("tasa cambiada después") << true << "36.13" << "40" << qint64(3613) << qint64(3000)
                                               << "y la tasa guardada se cambió después (es 40,00); no se guardó." << false << QString();
    }
    void notasQueYaNoSeCumplen() {
        QFETCH(bool, tasa);
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(qint64, valor);
        QFETCH(qint64, anterior);
        QFETCH(QString, dice);
        QFETCH(bool, reparada);
        QFETCH(QString, salida);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        qint64 registro = 0;
        if (tasa) {
            Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = %1").arg(final));
            Ejecutar(Mod(), QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (1, 30, '2024-03-01 08:00:00')"));
            registro = Insertar(Mod(), QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) "
                                                      "VALUES (7, %1, '2024-03-12 14:25:30')").arg(inicial));
        } else {
            const int prod = AgregarProducto({.categoria = 1});
            const int rec = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = prod, .pesoInicial = 20000});
            Ejecutar(Mod(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-12 08:00:00', FechaFinal = '2024-03-12 09:00:00' "
                                           "WHERE Código = ?"),
                     {rec});
            registro = Insertar(Mod(), QStringLiteral("INSERT INTO TicketRomana (Número, Recepción, Producto, Fecha, PesoInicial, PesoFinal) "
                                                      "VALUES (77, ?, ?, '2024-03-12', %1, %2)").arg(inicial, final),
                                {rec, prod});
        }
        AnotoEscrituraEnCurso(ConexionConjunta(), tasa ? EscrituraEnCurso::Tasa : EscrituraEnCurso::EntradaTicket, registro, valor,
                              tasa ? QVariant(anterior) : QVariant(salida.isEmpty() ? QStringLiteral("2024-03-12 09:00:00") : salida));
        const QVariant tasaAntes = Valor(Pri(), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración"));
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(dice), qPrintable(m.mensajes[0]));
        QCOMPARE(m.mensajes[0].startsWith(QStringLiteral("Se completaron operaciones")), reparada);
        QCOMPARE(Num(Mod(), QStringLiteral("SELECT count(*) FROM EscriturasEnCurso")), 0);
        if (tasa) {
            QCOMPARE(Valor(Pri(), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble(),
                     reparada ? 36.13 : tasaAntes.toDouble());
        } else {
            QCOMPARE(Num(Pri(), QStringLiteral("SELECT count(*) FROM Entrada")), reparada ? 1 : 0);
            if (reparada) QCOMPARE(Num(Pri(), QStringLiteral("SELECT CantidadDecimal FROM Entrada")), valor);
        }
    }

    // A production split whose completion by the start-up check was itself
    // cut short with the module file in WAL (committed first): the record
    // it wrote is there and the entry does not point at it yet. The next
    // check points the entry at that record and writes no second one.
    void produccionCompletadaAMedias() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        EscriboProduccion(DosFilasProduccion());
        const qint64 primero = Num(Mod(), QStringLiteral("SELECT min(Código) FROM Producción"));
        Ejecutar(Mod(), QStringLiteral("UPDATE Producción SET Código = 90 WHERE Código = ?"), {primero});
        QCOMPARE(ProduccionSuelta(), 2);
        const RevisionPartidas r = RevisoEscriturasPartidas();
        QCOMPARE(r.reparadas.size(), 1);
        QVERIFY2(r.reparadas[0].endsWith(QStringLiteral("se escribió el registro 90.")), qPrintable(r.reparadas[0]));
        QVERIFY(r.pendientes.isEmpty() && r.ajenas.isEmpty());
        QCOMPARE(Num(Mod(), QStringLiteral("SELECT count(*) FROM Producción")), 2);
        QCOMPARE(ProduccionSuelta(), 0);
        ComparoProduccion();
    }

    // A rate change's note left behind (its history row written, the rate
    // not yet stored), then a later change: the later one stands after the
    // next start. Made at a second station, the later change drops the note;
    // written by another writer that leaves the note, and also with the main
    // file then restored from a copy older than both changes (whose rate is
    // the one the note found), the note is named and not completed.
    void notaDeTasaSuperada_data() {
        QTest::addColumn<bool>("estacion");  // the later change made by the program at a second station
        QTest::addColumn<bool>("restauro");  // then the main file restored from the older copy
        QTest::addColumn<double>("queda");   // the stored rate after the next start
        QTest::addColumn<bool>("wal");       // the main file in WAL at the later change
        QTest::newRow("cambio en otra estación") << true << false << 4.18 << false;
        QTest::newRow("cambio en otra estación, principal en WAL") << true << false << 4.18 << true;
        QTest::newRow("cambio de otro programa") << false << false << 4.18 << false;
        QTest::newRow("principal restaurado de una copia anterior") << false << true << 5.0 << false;
    }
    void notaDeTasaSuperada() {
        QFETCH(bool, estacion);
        QFETCH(bool, restauro);
        QFETCH(double, queda);
        QFETCH(bool, wal);
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        CambioTasa(5, 1, LeoTasaGuardada());
        CerrarConexiones();
        const QString copia = Sesion.RutaBDPrincipal + QStringLiteral(".anterior");
        QVERIFY(QFile::copy(Sesion.RutaBDPrincipal, copia));
        const qint64 nota = Insertar(Mod(), QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) "
                                                           "VALUES (7, 7.77, '2024-03-12 14:25:30')"));
        AnotoEscrituraEnCurso(ConexionConjunta(), EscrituraEnCurso::Tasa, nota, 777, qint64(500));
        reloj.Avanzar(600);
        if (wal) PongoWal(Sesion.RutaBDPrincipal);
        QCOMPARE(EscrituraConjuntaAtomica(ConexionConjunta()), !wal);
        if (estacion) {
            CambioTasa(4.18, 9, LeoTasaGuardada());
        } else {
            Ejecutar(Mod(), QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (9, 4.18, '2024-03-12 14:35:30')"));
            Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 4.18"));
        }
        if (restauro) {
            CerrarConexiones();
            QVERIFY(QFile::remove(Sesion.RutaBDPrincipal));
            QVERIFY(QFile::copy(copia, Sesion.RutaBDPrincipal));
        }
        ReparoEscriturasPartidas();
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble(), queda);
        QCOMPARE(Notas(), 0);
        if (estacion) {
            QCOMPARE(m.mensajes, QStringList());
        } else {
            QCOMPARE(m.mensajes.size(), 1);
            QCOMPARE(m.mensajes[0], QStringLiteral("Estas operaciones quedaron a medias y deben revisarse; el programa no pudo "
                                                   "completarlas con certeza:") +
                                        QChar(13) +
                                        QStringLiteral("Tasa del dólar: el cambio a 7,77 del 12/03/2024 a las 14:25 quedó a medias y "
                                                       "después hubo otro cambio de tasa en el historial; no se guardó."));
        }
        // Nothing more at the next start.
        m.Limpiar();
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes, QStringList());
    }

    // A ticket whose weights another program stored beyond the scale's
    // range makes no stock entry: its reception is named, nothing written.
    // A ticket number another program stored as a fraction: the repair
    // writes the entry naming the ticket as stored, and the check that
    // follows reads it the same way, so the next start finds nothing.
    void ticketNoEnteroUnaLectura() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int prod = AgregarProducto({.categoria = 1});
        const int rec = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = prod, .pesoInicial = 20000});
        Ejecutar(Mod(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-12 08:00:00', FechaFinal = '2024-03-12 09:00:00' "
                                       "WHERE Código = ?"),
                 {rec});
        const qint64 ticket = Insertar(Mod(), QStringLiteral("INSERT INTO TicketRomana (Número, Recepción, Producto, Fecha, PesoInicial, "
                                                             "PesoFinal) VALUES (4.5, ?, ?, '2024-03-12', 20000, 5000)"),
                                       {rec, prod});
        AnotoEscrituraEnCurso(ConexionConjunta(), EscrituraEnCurso::EntradaTicket, ticket, 15000, QStringLiteral("2024-03-12 09:00:00"));
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("el ticket de romana 4.5 no tenía su entrada de inventario; se escribió.")),
                 qPrintable(m.mensajes[0]));
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT \"Observación\" FROM Entrada WHERE RegistroAux01 = ?"), {ticket}).toString(),
                 QStringLiteral("4.5"));
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
        // The reception annulled: its entry, found by the same reading, is zeroed.
        Ejecutar(Pri(), QStringLiteral("UPDATE Entrada SET CampoTextoAux03 = 'Anulado' WHERE RegistroAux01 = ?"), {ticket});
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 2);
        QVERIFY2(m.mensajes[1].contains(QStringLiteral("se completó la anulación")), qPrintable(m.mensajes[1]));
        QCOMPARE(Num(Pri(), QStringLiteral("SELECT count(*) FROM Entrada")), 1);
    }

    void ticketFueraDeRangoNombrado() {
        CarpetaPrueba c;
        RelojFijo reloj(kAhora);
        MensajesGuionados m;
        const int prod = AgregarProducto({.categoria = 1});
        const int rec = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = prod, .pesoInicial = 20000});
        Ejecutar(Mod(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-12 08:00:00', FechaFinal = '2024-03-12 09:00:00' "
                                       "WHERE Código = ?"),
                 {rec});
        Ejecutar(Mod(), QStringLiteral("INSERT INTO TicketRomana (Número, Recepción, Producto, Fecha, PesoInicial, PesoFinal) "
                                       "VALUES (5, ?, ?, '2024-03-12', 20000, 1e20)"),
                 {rec, prod});
        ReparoEscriturasPartidas();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("el ticket de romana 00000005 no tiene su entrada de inventario y no se pudo "
                                                       "escribir: El peso de la pesada")),
                 qPrintable(m.mensajes[0]));
        QCOMPARE(Num(Pri(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
    }
};

QTEST_GUILESS_MAIN(PruebaEscriturasPartidas)
#include "test_escrituras_partidas.moc"
