#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/sqlite/RecorridoFilas.h"

#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "platform/sqlite/FuncionesSQL.h"
#include "platform/numeros/TextoUtf8.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

ErrorBD::ErrorBD(const QString& descripcion, int numero)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion), numero_(numero) {}

namespace {

// Per engine failure (by its primary code; two codes that mean the same share a
// text), the Spanish text; %1 is the quoted path of the file.
struct TextoFallaMotor {
    int codigo;
    int otroCodigo;
    const char16_t* texto;
};

const TextoFallaMotor kTextosFalla[] = {
    {kArchivoFaltante, kArchivoFaltante,
     u"No se encuentra el archivo de base de datos %1. Por favor verifique que esté en la carpeta del programa o restáurelo desde su copia de respaldo."},
    {SQLITE_BUSY, SQLITE_LOCKED,
     u"La base de datos %1 está siendo usada por otro programa. Por favor intente de nuevo en unos momentos."},
    {SQLITE_READONLY, SQLITE_PERM,
     u"No se puede escribir en la base de datos %1: el archivo o su carpeta es de solo lectura. Por favor pida al Administrador del Sistema permiso de escritura sobre ellos."},
    {SQLITE_FULL, SQLITE_FULL,
     u"No se pudo escribir en la base de datos %1: el disco está lleno. Por favor libere espacio en el disco y repita la operación."},
    {SQLITE_CORRUPT, SQLITE_CORRUPT,
     u"La base de datos %1 está dañada. Por favor restáurela desde su copia de respaldo o consulte con el Administrador del Sistema."},
    {SQLITE_NOTADB, SQLITE_NOTADB,
     u"El archivo %1 no es una base de datos. Por favor verifique que sea el archivo correcto o restáurelo desde su copia de respaldo."},
    {SQLITE_CANTOPEN, SQLITE_CANTOPEN,
     u"No se pudo abrir la base de datos %1. Por favor verifique que el archivo y su carpeta existan y que tenga permiso para leerlos."},
    {SQLITE_IOERR, SQLITE_IOERR,
     u"Falló la lectura o escritura de la base de datos %1. Por favor verifique el disco o la red donde está el archivo y repita la operación."},
};

}  // namespace

QString MensajeFallaMotor(int codigo, const QString& ruta) {
    const QString f = QLatin1Char('"') + ruta + QLatin1Char('"');
    const int clave = codigo == kArchivoFaltante ? codigo : codigo & 0xFF;
    for (const TextoFallaMotor& t : kTextosFalla)
        if (clave == t.codigo || clave == t.otroCodigo) return QString::fromUtf16(t.texto).arg(f);
    return {};
}

namespace {

// One engine text and its Spanish: a pattern whose first group, when there is
// one, is a name the Spanish text quotes.
struct TextoDelMotor {
    const char* patron;
    const char* espanol;
};

const TextoDelMotor kTextosMotor[] = {
    {"no such table: ([^ ]+)", "No existe la tabla o consulta \"%1\"."},
    {"no such view: ([^ ]+)", "No existe la consulta \"%1\"."},
    {"no such index: ([^ ]+)", "No existe el índice \"%1\"."},
    {"no such trigger: ([^ ]+)", "No existe el desencadenador \"%1\"."},
    {"no such column: ([^ ]+)", "No existe el campo \"%1\"."},
    {"no such function: ([^ ]+)", "No existe la función \"%1\"."},
    {"ambiguous column name: ([^ ]+)", "El nombre de campo \"%1\" es ambiguo: indique su tabla."},
    {"UNIQUE constraint failed: ([^ ]+)", "Ya existe un registro con el mismo valor en \"%1\"."},
    {"PRIMARY KEY must be unique", "Ya existe un registro con la misma clave."},
    {"NOT NULL constraint failed: ([^ ]+)", "El campo \"%1\" no puede quedar vacío."},
    {"CHECK constraint failed: ([^ ]+)", "El valor no cumple la regla \"%1\"."},
    {"FOREIGN KEY constraint failed", "El registro está relacionado con otro registro que no existe o que lo usa."},
    {"datatype mismatch", "El valor no es del tipo del campo."},
    {"near \"([^\"]*)\": syntax error", "Error de sintaxis cerca de \"%1\"."},
    {"unrecognized token: \"([^\"]*)\"", "Error de sintaxis: no se reconoce \"%1\"."},
    {"incomplete input", "La instrucción está incompleta."},
    {"(?:table|view|index|trigger) ([^ ]+) already exists", "Ya existe un objeto llamado %1 en la base de datos."},
    {"there is already (?:a|an) (?:table|view|index|trigger) named ([^ ]+)", "Ya existe un objeto llamado \"%1\" en la base de datos."},
    {"qualified table names are not allowed", "Dentro de un desencadenador las tablas se nombran sin el nombre de su base de datos."},
    {"cannot modify ([^ ]+) because it is a view", "No se puede modificar \"%1\": es una consulta."},
    {"table ([^ ]+) has \\d+ columns but \\d+ values were supplied", "La cantidad de valores no coincide con los campos de \"%1\"."},
    {"\\d+ values for \\d+ columns", "La cantidad de valores no coincide con la cantidad de campos."},
    {"wrong number of arguments to function ([^ (]+)", "La función \"%1\" recibió un número de argumentos incorrecto."},
    {"cannot start a transaction within a transaction", "Ya hay una transacción abierta."},
    {"cannot (?:commit|rollback) - no transaction is active", "No hay ninguna transacción abierta."},
    {"cannot VACUUM from within a transaction", "No se puede compactar la base de datos con una transacción abierta."},
    {"too many attached databases", "La instrucción no está permitida: abriría otro archivo."},
    {"not authorized", "La instrucción no está permitida en esta herramienta."},
    {"database (?:table )?is locked", "La base de datos está siendo usada por otro programa. Por favor intente de nuevo en unos momentos."},
    {"database or disk is full", "No se pudo escribir en la base de datos: el disco está lleno. Por favor libere espacio en el disco y repita la operación."},
    {"attempt to write a readonly database", "No se puede escribir en la base de datos: el archivo o su carpeta es de solo lectura."},
    {"disk I/O error", "Falló la lectura o escritura de la base de datos. Por favor verifique el disco o la red donde está el archivo."},
    // Without the file's path no integrity check can confirm the damage: the
    // text does not send the clerk to restore a copy.
    {"database disk image is malformed", "El motor de base de datos no pudo leer el archivo como esperaba. Por favor consulte "
                                         "con el Administrador del Sistema antes de restaurar una copia de respaldo."},
    {"file is not a database", "El archivo no es una base de datos."},
    {"unable to open database file", "No se pudo abrir la base de datos."},
    {"interrupted", "La operación fue interrumpida."},
    {"string or blob too big", "El texto o dato es demasiado grande."},
    {"LIKE or GLOB pattern too complex", "El patrón de LIKE o GLOB es demasiado largo."},
    {"ESCAPE expression must be a single character", "El carácter de ESCAPE debe ser uno solo."},
    {"integer overflow", "El número es demasiado grande."},
    {"parser stack overflow|Expression tree is too large", "La instrucción es demasiado compleja."},
    {"too many (?:columns|terms|SQL variables)", "La instrucción es demasiado grande."},
};

}  // namespace

QString DescripcionMotor(const QString& texto, int codigo, bool soloMotor) {
    // One set per thread: the tool runs its statements on threads of their own.
    thread_local const auto patrones = [] {
        std::vector<std::pair<QRegularExpression, QString>> r;
        for (const TextoDelMotor& t : kTextosMotor)
            r.emplace_back(QRegularExpression(QString::fromUtf8(t.patron)), QString::fromUtf8(t.espanol));
        return r;
    }();
    for (const auto& [patron, espanol] : patrones) {
        const QRegularExpressionMatch m = patron.match(texto);
        if (!m.hasMatch()) continue;
        return patron.captureCount() > 0 ? espanol.arg(m.captured(1)) : espanol;
    }
    if (!soloMotor) return texto;
    return QStringLiteral("El motor de base de datos no pudo realizar la operación (código %1).").arg(codigo);
}

namespace {

// The integrity check itself, on the calling thread.
EstadoArchivo CompruebaIntegridad(const QByteArray& ruta) {
    sqlite3* h = nullptr;
    EstadoArchivo r = EstadoArchivo::SinVerificar;
    if (sqlite3_open_v2(ruta.constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(h, 5000);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // The check ran to its end: its first row is "ok" or the first fault.
            const char* primera = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            r = primera && qstrcmp(primera, "ok") == 0 ? EstadoArchivo::Sano : EstadoArchivo::Danado;
        } else {
            // The check could not read the file as SQLite writes it: that is
            // damage. Busy, locked, interrupted, out of memory or a failed
            // read say nothing of the file.
            switch (sqlite3_errcode(h) & 0xFF) {
            case SQLITE_CORRUPT:
            case SQLITE_NOTADB: r = EstadoArchivo::Danado; break;
            default: r = EstadoArchivo::SinVerificar; break;
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    return r;
}

}  // namespace

EstadoArchivo VerificoArchivo(const QString& ruta) {
    const QByteArray r = ruta.toUtf8();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return CompruebaIntegridad(r);
    // On the window's thread: the check on a thread of its own, the windows
    // painting meanwhile (no key or click is taken: the caller is inside a
    // statement that failed).
    EstadoArchivo estado = EstadoArchivo::SinVerificar;
    QEventLoop bucle;
    std::thread hilo([&] {
        estado = CompruebaIntegridad(r);
        QMetaObject::invokeMethod(&bucle, [&bucle] { bucle.quit(); }, Qt::QueuedConnection);
    });
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
    hilo.join();
    return estado;
}

bool ArchivoDanado(const QString& ruta) { return VerificoArchivo(ruta) == EstadoArchivo::Danado; }

QString MensajeFallaArchivo(int codigo, const QString& ruta) {
    if (codigo != kArchivoFaltante && (codigo & 0xFF) == SQLITE_CORRUPT && !ruta.isEmpty()) {
        switch (VerificoArchivo(ruta)) {
        case EstadoArchivo::Sano: return kArchivoSanoConFalla.arg(QLatin1Char('"') + ruta + QLatin1Char('"'));
        case EstadoArchivo::SinVerificar: return kArchivoSinVerificar.arg(QLatin1Char('"') + ruta + QLatin1Char('"'));
        case EstadoArchivo::Danado: break;
        }
    }
    return MensajeFallaMotor(codigo, ruta);
}

bool EsFallaDeArchivo(const ErrorBD& e) { return !MensajeFallaMotor(e.Numero(), QString()).isEmpty(); }

namespace {
// The four paths, as the session last fixed them.
QString rutas[4];
}  // namespace

void FijoRutasBases(const QString& principal, const QString& modulo, const QString& auditoria, const QString& temporal) {
    rutas[0] = principal;
    rutas[1] = modulo;
    rutas[2] = auditoria;
    rutas[3] = temporal;
}

QString RutaDe(BD bd) {
    switch (bd) {
    case BD::Principal: return rutas[0];
    case BD::Modulo: return rutas[1];
    case BD::Auditoria: return rutas[2];
    case BD::Temporal: return rutas[3];
    }
    return {};
}

namespace {

const QString kPrefijo = QStringLiteral("halvenda:");
const QString kConjunta = QStringLiteral("halvenda-conjunta:");

// The statements of the lists the clerk reads again (a refresh, the next
// day's list), kept prepared on the program's cached connections: preparing
// one that joins many tables costs as much as reading a day of its rows.
// Each is taken out while it runs (so a statement is never run twice at
// once, nor from two threads), and comes back reset with its values
// cleared; the oldest beyond kGuardadasPorConexion is finalized, and all of
// a connection before it closes (CerrarConexiones).
class SentenciasGuardadas {
public:
    static SentenciasGuardadas& De() {
        static SentenciasGuardadas g;
        return g;
    }
    // A process that ends without closing its connections (an exit from
    // deep inside) finalizes what it kept, so that the connections close.
    ~SentenciasGuardadas() {
        for (const std::deque<Entrada>& lista : std::as_const(porConexion_))
            for (const Entrada& e : lista) sqlite3_finalize(e.st);
    }
    sqlite3_stmt* Tomo(sqlite3* h, const QString& sql) {
        const std::lock_guard<std::mutex> l(m_);
        auto it = porConexion_.find(h);
        if (it == porConexion_.end()) return nullptr;
        for (auto e = it->begin(); e != it->end(); ++e)
            if (e->sql == sql) {
                sqlite3_stmt* st = e->st;
                it->erase(e);
                return st;
            }
        return nullptr;
    }
    void Devuelvo(sqlite3* h, const QString& sql, sqlite3_stmt* st) {
        if (!st) return;  // a text with no statement in it
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_stmt* sobra = nullptr;
        {
            const std::lock_guard<std::mutex> l(m_);
            auto& lista = porConexion_[h];
            for (const Entrada& e : lista)
                if (e.sql == sql) {  // another run of the same text came back first
                    sobra = st;
                    break;
                }
            if (!sobra) {
                lista.push_front({sql, st});
                if (lista.size() > kGuardadasPorConexion) {
                    sobra = lista.back().st;
                    lista.pop_back();
                }
            }
        }
        sqlite3_finalize(sobra);
    }
    void Suelto(sqlite3* h) {
        std::deque<Entrada> lista;
        {
            const std::lock_guard<std::mutex> l(m_);
            auto it = porConexion_.find(h);
            if (it == porConexion_.end()) return;
            lista = std::move(*it);
            porConexion_.erase(it);
        }
        for (const Entrada& e : lista) sqlite3_finalize(e.st);
    }

private:
    static constexpr std::size_t kGuardadasPorConexion = 24;
    struct Entrada {
        QString sql;
        sqlite3_stmt* st;
    };
    std::mutex m_;
    QHash<sqlite3*, std::deque<Entrada>> porConexion_;
};

// Whether a connection's name is one of the program's cached connections
// (one per file, or the joint one).
bool EsNombreDelPrograma(const QString& nombre) { return nombre.startsWith(kPrefijo) || nombre.startsWith(kConjunta); }

// Closes a connection, its kept statements finalized first (the engine
// refuses to close a connection that still holds one).
void CierroConexion(QSqlDatabase& db) {
    if (!db.isOpen()) return;
    if (sqlite3* h = ManejadorSQLite(db)) SentenciasGuardadas::De().Suelto(h);
    db.close();
}

// The file or files a connection works on, for the messages: the path of a
// cached connection, both paths of the joint one, else the engine's own.
QString ArchivosDe(const QSqlDatabase& db) {
    const QString nombre = db.connectionName();
    if (nombre.startsWith(kPrefijo)) return nombre.mid(kPrefijo.size());
    if (nombre.startsWith(kConjunta)) return nombre.mid(kConjunta.size()).replace(QLatin1Char('|'), QStringLiteral("\" o \""));
    QSqlDatabase copia = db;
    if (sqlite3* h = ManejadorSQLite(copia))
        if (const char* f = sqlite3_db_filename(h, "main"); f && *f) return QString::fromUtf8(f);
    return db.databaseName();
}

QString DescripcionError(const QSqlError& e, const QSqlDatabase& db) {
    const int codigo = e.nativeErrorCode().toInt();
    const QString archivo = ArchivosDe(db);
    QString m;
    if (db.connectionName().startsWith(kConjunta) && (codigo & 0xFF) == SQLITE_CORRUPT) {
        // Damaged only when the check of one of the two files says so; not
        // checked when either check could not run to its end.
        const QStringList rutas = db.connectionName().mid(kConjunta.size()).split(QLatin1Char('|'));
        bool danado = false, sinVerificar = false;
        for (const QString& r : rutas) {
            const EstadoArchivo estado = VerificoArchivo(r);
            danado = danado || estado == EstadoArchivo::Danado;
            sinVerificar = sinVerificar || estado == EstadoArchivo::SinVerificar;
        }
        const QString f = QLatin1Char('"') + archivo + QLatin1Char('"');
        m = danado ? MensajeFallaMotor(codigo, archivo) : sinVerificar ? kArchivoSinVerificar.arg(f) : kArchivoSanoConFalla.arg(f);
    } else {
        m = MensajeFallaArchivo(codigo, archivo);
    }
    if (!m.isEmpty()) return m;
    QString d = e.databaseText();
    if (d.isEmpty()) d = e.text();
    return d;
}

[[noreturn]] void Lanzar(const QSqlError& e, const QSqlDatabase& db) {
    throw ErrorBD(DescripcionError(e, db), e.nativeErrorCode().toInt());
}

QString Uri(const QString& ruta) {
    return QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(ruta, "/")) + QStringLiteral("?mode=rw");
}

void ComprobarArchivo(const QString& ruta) {
    QFileInfo fi(ruta);
    if (!fi.exists() || !fi.isFile()) throw ErrorBD(MensajeFallaMotor(kArchivoFaltante, ruta), kArchivoFaltante);
    if (!fi.isReadable()) throw ErrorBD(MensajeFallaMotor(SQLITE_CANTOPEN, ruta), SQLITE_CANTOPEN);
}

// Opens the file without reading it (the engine reads it at the first
// statement); throws ErrorBD and forgets the connection when it fails.
QSqlDatabase AbroSinLeer(const QString& nombre, const QString& ruta) {
    ComprobarArchivo(ruta);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(Uri(ruta));
    const bool abierta = db.open();
    // The program's wait for a lock, in place of the driver's bounded one.
    if (abierta) PongoEsperaPrograma(ManejadorSQLite(db));
    if (!abierta) {
        const QSqlError e = db.lastError();
        QString d = MensajeFallaArchivo(e.nativeErrorCode().toInt(), ruta);
        if (d.isEmpty()) d = QStringLiteral("No se pudo abrir la base de datos \"%1\": %2").arg(ruta, e.text());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
        throw ErrorBD(d, e.nativeErrorCode().toInt());
    }
    return db;
}

// The program's collation and functions, the journal mode, and the first
// read, where a file that is not a database shows.
void PreparoYLeo(QSqlDatabase& db, const QString& ruta, bool mapeo = true) {
    try {
        PreparoConexion(db, mapeo);
        Valor(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const ErrorBD& e) {
        if (EsFallaDeArchivo(e)) throw;
        throw ErrorBD(QStringLiteral("No se pudo abrir la base de datos \"%1\": %2").arg(ruta, e.Descripcion()), e.Numero());
    }
}

QSqlDatabase AbrirUri(const QString& nombre, const QString& ruta, bool mapeo = true) {
    QSqlDatabase db = AbroSinLeer(nombre, ruta);
    try {
        PreparoYLeo(db, ruta, mapeo);
    } catch (const ErrorBD&) {
        CierroConexion(db);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
        throw;
    }
    return db;
}

}  // namespace

void PreparoConexion(QSqlDatabase& db, bool mapeo) {
    sqlite3* h = ManejadorSQLite(db);
    if (!h) throw ErrorBD(QStringLiteral("El controlador de base de datos no es SQLite."));
    // The handle goes to the order, which interrupts its statement when the thread's stop asks.
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, h, CompararSinCaso, nullptr);
    // LIKE has no side effect: a view or index may use it on a connection that trusts no schema function.
    sqlite3_create_function_v2(h, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, FuncionesSQL::Like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, FuncionesSQL::Like, nullptr, nullptr, nullptr);
    // The program's replace(), SQLite's own that a stop reaches inside a long text.
    sqlite3_create_function_v2(h, "replace", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, FuncionesSQL::Reemplazo, nullptr, nullptr,
                               nullptr);
    // The files are read through a mapping of them (up to SQLite's bound),
    // files attached later included: a year's rows joined by key read their
    // pages where they lie, without a copy and a call to the system each, so
    // a report's read, and the time it keeps other stations from writing, is
    // shorter. The first touch of each mapped page costs more than its copy,
    // which only a connection that reads again recovers: one opened for a
    // single read (a count of millions of rows) reads by copies.
    if (mapeo) sqlite3_exec(h, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
    // A file another program keeps in WAL stays so (its mode is stored in the
    // file and that program chose it); any other file is written with a
    // rollback journal that is deleted at the commit, so that a transaction
    // over two files commits both or neither.
    if (ModoDiario(db) != QLatin1String("wal")) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        q.finish();
    }
}

namespace {
thread_local ParadaFunciones* tParada = nullptr;
}  // namespace

ParadaFunciones::ParadaFunciones(std::function<bool()> parar) : parar_(std::move(parar)), anterior_(tParada) { tParada = this; }

ParadaFunciones::~ParadaFunciones() { tParada = anterior_; }

bool ParadaFunciones::Pedida() { return tParada && tParada->parar_ && tParada->parar_(); }

bool ParadaFunciones::Hay() { return tParada && tParada->parar_; }

QString ModoDiario(QSqlDatabase db, const QString& esquema) {
    return Valor(db, QStringLiteral("PRAGMA \"%1\".journal_mode").arg(esquema), {}, QString()).toString().toLower();
}

bool EscrituraConjuntaAtomica(QSqlDatabase db) {
    return ModoDiario(db, kEsquemaPrincipal) != QLatin1String("wal") && ModoDiario(db, kEsquemaModulo) != QLatin1String("wal");
}

void CompruebaEscrituraConjunta(QSqlDatabase db) {
    // In WAL SQLite commits each file on its own, a WAL file at the first
    // step of the commit and a file with a rollback journal at the last: with
    // the main file in WAL its writes are always committed first, and the
    // two-file writes are made so that what a crash leaves is found again
    // (a document already written, a stock entry without its record). The
    // other way round, the module file in WAL beside a main file that is not,
    // is refused: the module file's writes would be the one kept.
    if (ModoDiario(db, kEsquemaModulo) == QLatin1String("wal") && ModoDiario(db, kEsquemaPrincipal) != QLatin1String("wal"))
        throw ErrorBD(QStringLiteral("La base de datos \"%1\" está en modo WAL: otro programa la mantiene abierta en ese modo, "
                                     "y así no puede guardarse junto con \"%2\" sin riesgo de que un cierre inesperado deje la "
                                     "operación a medias. Por favor cierre ese programa y repita la operación.")
                          .arg(RutaDe(BD::Modulo), RutaDe(BD::Principal)));
}

QSqlDatabase Conexion(const QString& ruta) {
    const QString nombre = kPrefijo + ruta;
    if (QSqlDatabase::contains(nombre)) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (db.isOpen()) return db;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
    return AbrirUri(nombre, ruta);
}

QSqlDatabase Conexion(BD bd) { return Conexion(RutaDe(bd)); }

ConexionAparte::ConexionAparte(const QString& ruta, bool preparar) : ruta_(ruta) {
    static std::atomic<int> contador = 0;
    nombre_ = QStringLiteral("halvenda-aparte:%1:").arg(++contador) + ruta;
    // Opened for one read (and closed after it): read by copies.
    db_ = preparar ? AbrirUri(nombre_, ruta, false) : AbroSinLeer(nombre_, ruta);
}

void ConexionAparte::Preparar() { PreparoYLeo(db_, ruta_, false); }

ConexionAparte::~ConexionAparte() {
    if (db_.isOpen()) db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre_);
}

QSqlDatabase ConexionConjunta() {
    const QString principal = RutaDe(BD::Principal);
    const QString modulo = RutaDe(BD::Modulo);
    const QString nombre = kConjunta + principal + QLatin1Char('|') + modulo;
    if (QSqlDatabase::contains(nombre)) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (db.isOpen()) return db;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
    ComprobarArchivo(modulo);
    QSqlDatabase db = AbrirUri(nombre, principal);
    try {
        Ejecutar(db, QStringLiteral("ATTACH DATABASE ? AS ") + kEsquemaModulo, {Uri(modulo)});
        if (ModoDiario(db, kEsquemaModulo) != QLatin1String("wal"))
            Ejecutar(db, QStringLiteral("PRAGMA ") + kEsquemaModulo + QStringLiteral(".journal_mode=DELETE"));
    } catch (const ErrorBD& e) {
        CierroConexion(db);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
        throw;
    }
    return db;
}

void CerrarConexiones() {
    for (const QString& nombre : QSqlDatabase::connectionNames()) {
        if (!EsNombreDelPrograma(nombre)) continue;
        {
            QSqlDatabase db = QSqlDatabase::database(nombre, false);
            CierroConexion(db);
        }
        QSqlDatabase::removeDatabase(nombre);
    }
}

namespace {
std::atomic<int> g_conexionesAparte{0};
}  // namespace

ConexionEnOtroHilo::ConexionEnOtroHilo() { ++g_conexionesAparte; }
ConexionEnOtroHilo::~ConexionEnOtroHilo() { --g_conexionesAparte; }

void SueltoCachesConexiones() {
    if (g_conexionesAparte.load() > 0) return;
    for (const QString& nombre : QSqlDatabase::connectionNames()) {
        if (!EsNombreDelPrograma(nombre)) continue;
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        sqlite3* h = db.isOpen() ? ManejadorSQLite(db) : nullptr;
        if (!h || !sqlite3_get_autocommit(h)) continue;
        bool enCurso = false;
        for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st && !enCurso; st = sqlite3_next_stmt(h, st))
            enCurso = sqlite3_stmt_busy(st);
        if (!enCurso) sqlite3_db_release_memory(h);
    }
}

QSqlDatabase ConexionNueva(const QString& ruta, const QString& nombre) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(ruta);
    if (!db.open()) throw ErrorBD(db.lastError().text());
    PreparoConexion(db);
    return db;
}

namespace {

QSqlQuery Sentencia(QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) Lanzar(q.lastError(), db);
    for (const QVariant& v : valores) q.addBindValue(v);
    const bool hecha = q.exec();
    TerminoEsperaBloqueo();
    if (!hecha) Lanzar(q.lastError(), db);
    return q;
}

}  // namespace

int Ejecutar(QSqlDatabase db, const QString& sql, const QVariantList& valores) {
    QSqlQuery q = Sentencia(db, sql, valores);
    int n = q.numRowsAffected();
    q.finish();
    return n;
}

qint64 Insertar(QSqlDatabase db, const QString& sql, const QVariantList& valores) {
    QSqlQuery q = Sentencia(db, sql, valores);
    qint64 id = q.lastInsertId().toLongLong();
    q.finish();
    return id;
}

QVector<QSqlRecord> Filas(QSqlDatabase db, const QString& sql, const QVariantList& valores) {
    QSqlQuery q = Sentencia(db, sql, valores);
    QVector<QSqlRecord> filas;
    while (q.next()) filas.push_back(q.record());
    if (q.lastError().isValid()) Lanzar(q.lastError(), db);
    q.finish();
    return filas;
}

namespace {

// A failure as Qt's SQLite driver reports it (its texts through the
// program's translations), thrown as Lanzar throws the driver's own.
[[noreturn]] void LanzarComoDriver(QSqlDatabase& db, const char* que, const QString& motor, QSqlError::ErrorType tipo,
                                   const QString& codigo) {
    Lanzar(QSqlError(QCoreApplication::translate("QSQLiteResult", que), motor, tipo, codigo), db);
}

QString TextoMotor(sqlite3* h) { return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(h))); }

[[noreturn]] void LanzarMotor(QSqlDatabase& db, sqlite3* h, const char* que, QSqlError::ErrorType tipo, int codigo) {
    LanzarComoDriver(db, que, TextoMotor(h), tipo, QString::number(codigo));
}

// A connection whose engine handle cannot be had (closed, or not SQLite):
// the driver's own failure for it, else the program's.
[[noreturn]] void SinManejador(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.prepare(sql)) Lanzar(q.lastError(), db);
    throw ErrorBD(QStringLiteral("El controlador de base de datos no es SQLite."));
}

// Prepares one statement on the handle from its UTF-8 text, refusing what
// the driver refuses (a failed preparation, more than one statement).
sqlite3_stmt* PreparoEnManejador(QSqlDatabase& db, sqlite3* h, const QString& sql, unsigned banderas) {
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    const int rc = sqlite3_prepare_v3(h, texto.constData(), int(texto.size()) + 1, banderas, &st, &resto);
    if (rc != SQLITE_OK) {
        const QString motor = TextoMotor(h);
        sqlite3_finalize(st);
        LanzarComoDriver(db, "Unable to execute statement", motor, QSqlError::StatementError, QString::number(rc));
    }
    if (resto && !QString::fromUtf8(resto).trimmed().isEmpty()) {
        const QString motor = TextoMotor(h);
        sqlite3_finalize(st);
        LanzarComoDriver(db, "Unable to execute multiple statements at a time", motor, QSqlError::StatementError,
                         QString::number(SQLITE_MISUSE));
    }
    return st;
}

// Binds a value to mark i (from 1) exactly as Qt's SQLite driver binds it:
// a null value (a null text, bytes or date, an invalid moment or time) as
// NULL; bytes as a blob; Int and Bool, UInt and LongLong as integers; Double
// as a real; a moment as its ISO text with milliseconds, a time as
// hh:mm:ss.zzz; anything else as its text. Texts and bytes are not copied:
// the values outlive every step of the statement that reads them.
int LigoComoDriver(sqlite3_stmt* st, int i, const QVariant& v) {
    bool nulo = v.isNull();
    if (!nulo) {
        switch (v.typeId()) {
        case QMetaType::QString: nulo = static_cast<const QString*>(v.constData())->isNull(); break;
        case QMetaType::QByteArray: nulo = static_cast<const QByteArray*>(v.constData())->isNull(); break;
        case QMetaType::QDateTime: nulo = !static_cast<const QDateTime*>(v.constData())->isValid(); break;
        case QMetaType::QDate: nulo = static_cast<const QDate*>(v.constData())->isNull(); break;
        case QMetaType::QTime: nulo = !static_cast<const QTime*>(v.constData())->isValid(); break;
        default: break;
        }
    }
    if (nulo) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QString: {
        const auto* t = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(st, i, t->unicode(), int(t->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default: {
        QString t;
        if (v.typeId() == QMetaType::QDateTime) t = v.toDateTime().toString(Qt::ISODateWithMs);
        else if (v.typeId() == QMetaType::QTime) t = v.toTime().toString(u"hh:mm:ss.zzz");
        else t = v.toString();
        return sqlite3_bind_text16(st, i, t.unicode(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

// Binds every value of a prepared statement (null: an empty one, which the
// driver refuses at its first read), refusing a count that is not the
// statement's as the driver does.
void LigoValores(QSqlDatabase& db, sqlite3* h, sqlite3_stmt* st, const QVariantList& valores) {
    if (sqlite3_bind_parameter_count(st) != valores.size())
        LanzarComoDriver(db, "Parameter count mismatch", QString(), QSqlError::StatementError, QString());
    if (!st) LanzarComoDriver(db, "Unable to fetch row", QCoreApplication::translate("QSQLiteResult", "No query"),
                              QSqlError::ConnectionError, QString());
    for (int i = 0; i < valores.size(); ++i)
        if (const int rc = LigoComoDriver(st, i + 1, valores[i]); rc != SQLITE_OK)
            LanzarMotor(db, h, "Unable to bind parameters", QSqlError::StatementError, rc);
}

// One step: true on a row, false at the end; a failure is thrown as the
// driver reports it (with the code the reset gives for a plain error or a
// constraint, as it does) and leaves the statement reset.
bool Paso(QSqlDatabase& db, sqlite3* h, sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    TerminoEsperaBloqueo();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    QString motor;
    if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT) {
        rc = sqlite3_reset(st);
        motor = TextoMotor(h);
    } else {
        motor = TextoMotor(h);
        sqlite3_reset(st);
    }
    LanzarComoDriver(db, "Unable to fetch row", motor, QSqlError::ConnectionError, QString::number(rc));
}

}  // namespace

SentenciaRepetida::SentenciaRepetida(QSqlDatabase db, const QString& sql) : db_(db), h_(ManejadorSQLite(db_)) {
    if (!h_) SinManejador(db_, sql);
    st_ = PreparoEnManejador(db_, h_, sql, SQLITE_PREPARE_PERSISTENT);
}

SentenciaRepetida::~SentenciaRepetida() { sqlite3_finalize(st_); }

void SentenciaRepetida::Ligo(const QVariantList& valores) {
    if (st_)
        if (const int rc = sqlite3_reset(st_); rc != SQLITE_OK)
            LanzarMotor(db_, h_, "Unable to reset statement", QSqlError::StatementError, rc);
    LigoValores(db_, h_, st_, valores);
}

int SentenciaRepetida::Correr(const QVariantList& valores) {
    Ligo(valores);
    while (Paso(db_, h_, st_)) {
    }
    sqlite3_reset(st_);
    return sqlite3_changes(h_);
}

QVariant SentenciaRepetida::Primero(const QVariantList& valores) {
    Ligo(valores);
    QVariant v;
    if (Paso(db_, h_, st_)) v = ValorColumna(st_, 0);
    sqlite3_reset(st_);
    return v;
}

QVariant FilaSQL::value(int i) const { return i >= 0 && i < columnas_ ? ValorColumna(st_, i) : QVariant(); }

bool FilaSQL::isNull(int i) const { return i < 0 || i >= columnas_ || sqlite3_column_type(st_, i) == SQLITE_NULL; }

int FilaSQL::Clase(int i) const { return i < 0 || i >= columnas_ ? SQLITE_NULL : sqlite3_column_type(st_, i); }

qint64 FilaSQL::Entero(int i) const {
    if (i >= 0 && i < columnas_ && sqlite3_column_type(st_, i) == SQLITE_INTEGER) return sqlite3_column_int64(st_, i);
    return value(i).toLongLong();
}

double FilaSQL::Real(int i) const {
    if (i >= 0 && i < columnas_) {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_FLOAT: return sqlite3_column_double(st_, i);
        case SQLITE_INTEGER: return double(sqlite3_column_int64(st_, i));
        default: break;
        }
    }
    return value(i).toDouble();
}

QString FilaSQL::Texto(int i) const {
    if (i >= 0 && i < columnas_) {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_TEXT: return TextoColumna(st_, i);
        case SQLITE_NULL: return QString();
        default: break;
        }
    }
    return value(i).toString();
}

QSqlRecord FilaSQL::record() const {
    QSqlRecord r;
    for (int i = 0; i < columnas_; ++i) {
        auto nombre = [](const void* t) { return QString::fromUtf16(static_cast<const char16_t*>(t)).remove(QLatin1Char('"')); };
        const QVariant v = value(i);
        QSqlField campo(nombre(sqlite3_column_name16(st_, i)), v.metaType(), nombre(sqlite3_column_table_name16(st_, i)));
        campo.setValue(v);
        r.append(campo);
    }
    return r;
}

void RecorroFilas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                  const std::function<void(const FilaSQL&)>& porFila) {
    RecorroFilas(db, sql, valores, porFila, {});
}

void RecorroFilas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                  const std::function<void(const FilaSQL&)>& porFila, const std::function<void(sqlite3_stmt*)>& preparada) {
    sqlite3* h = ManejadorSQLite(db);
    if (!h) SinManejador(db, sql);
    const bool guardar = EsNombreDelPrograma(db.connectionName());
    sqlite3_stmt* guardada = guardar ? SentenciasGuardadas::De().Tomo(h, sql) : nullptr;
    struct Final {
        sqlite3* h;
        const QString& sql;
        bool guardar;
        sqlite3_stmt* st;
        ~Final() {
            if (guardar) SentenciasGuardadas::De().Devuelvo(h, sql, st);
            else sqlite3_finalize(st);
        }
    } final{h, sql, guardar, guardada ? guardada : PreparoEnManejador(db, h, sql, guardar ? SQLITE_PREPARE_PERSISTENT : 0)};
    if (preparada) preparada(final.st);
    LigoValores(db, h, final.st, valores);
    const FilaSQL fila(final.st, sqlite3_column_count(final.st));
    while (Paso(db, h, final.st)) porFila(fila);
}

std::optional<QSqlRecord> Fila(QSqlDatabase db, const QString& sql, const QVariantList& valores) {
    QSqlQuery q = Sentencia(db, sql, valores);
    std::optional<QSqlRecord> r;
    if (q.next()) r = q.record();
    else if (q.lastError().isValid()) Lanzar(q.lastError(), db);
    q.finish();
    return r;
}

QVariant Valor(QSqlDatabase db, const QString& sql, const QVariantList& valores, const QVariant& porDefecto) {
    auto r = Fila(db, sql, valores);
    if (!r || r->isNull(0)) return porDefecto;
    return r->value(0);
}

void Preparar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.prepare(sql)) Lanzar(q.lastError(), db);
    q.finish();
}

QStringList Columnas(QSqlDatabase db, const QString& tabla, const QString& esquema) {
    QStringList nombres;
    for (const QSqlRecord& r : Filas(db, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tabla, esquema}))
        nombres << r.value(0).toString();
    return nombres;
}

bool ExisteTabla(QSqlDatabase db, const QString& nombre, const QString& esquema) {
    return Valor(db, QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table','view')").arg(esquema),
                 {nombre}, 0).toInt() > 0;
}

QString EscapoLike(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QString PatronContiene(const QString& texto) { return QLatin1Char('%') + EscapoLike(texto) + QLatin1Char('%'); }

TramoLectura::TramoLectura(QSqlDatabase db, const QStringList& esquemas) : db_(db) {
    sqlite3* h = ManejadorSQLite(db_);
    if (!h || sqlite3_get_autocommit(h)) {
        Ejecutar(db_, QStringLiteral("BEGIN DEFERRED"));
        abierta_ = true;
    }
    try {
        // Each file's version read in the open transaction takes its read
        // lock, held to the chunk's end: the files are read in one state.
        // (The table-valued pragma_data_version reads the main file's
        // whatever schema names it: the PRAGMA statement is the one that
        // reads the named file.)
        for (const QString& e : esquemas)
            versiones_ << Valor(db_, QStringLiteral("PRAGMA %1.data_version").arg(IdentificadorSQL(e))).toLongLong();
    } catch (...) {
        Termino();
        throw;
    }
}

TramoLectura::~TramoLectura() {
    try {
        Termino();
    } catch (const ErrorBD&) {
        // Nothing was written in it: the read ends all the same.
    }
}

void TramoLectura::Termino() {
    if (!abierta_) return;
    abierta_ = false;
    try {
        Ejecutar(db_, QStringLiteral("COMMIT"));
    } catch (const ErrorBD&) {
        Ejecutar(db_, QStringLiteral("ROLLBACK"));
    }
}

SinBorradoSeguro::SinBorradoSeguro(QSqlDatabase db, const QString& esquema)
    : db_(db), pragma_(QStringLiteral("PRAGMA %1.secure_delete").arg(esquema)), antes_(Valor(db, pragma_).toInt()) {
    Ejecutar(db_, pragma_ + QStringLiteral(" = 0"));
}

SinBorradoSeguro::~SinBorradoSeguro() {
    try {
        Ejecutar(db_, pragma_ + QStringLiteral(" = ") + QString::number(antes_));
    } catch (const ErrorBD&) {
    }
}

Transaccion::Transaccion(QSqlDatabase db) : db_(db) {
    sqlite3* h = ManejadorSQLite(db_);
    if (h && !sqlite3_get_autocommit(h)) {
        static int contador = 0;
        savepoint_ = QStringLiteral("sp%1").arg(++contador);
        Ejecutar(db_, QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        Ejecutar(db_, QStringLiteral("BEGIN IMMEDIATE"));
    }
    abierta_ = true;
}

void Transaccion::Confirmar() {
    if (!abierta_) return;
    Ejecutar(db_, savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint_);
    abierta_ = false;
}

Transaccion::~Transaccion() {
    if (!abierta_) return;
    try {
        if (savepoint_.isEmpty()) {
            Ejecutar(db_, QStringLiteral("ROLLBACK"));
        } else {
            Ejecutar(db_, QStringLiteral("ROLLBACK TO ") + savepoint_);
            Ejecutar(db_, QStringLiteral("RELEASE ") + savepoint_);
        }
    } catch (...) {
        // A rollback that fails leaves SQLite to roll back the journal itself.
    }
}
