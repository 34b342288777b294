#pragma once
// Access to the four database files: one cached connection per file, opened
// read-write without ever creating a file, with the case-blind collation and
// LIKE of the program registered, bound values, and RAII transactions.
#include <QSqlDatabase>
#include <cstdint>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <stdexcept>

// A failure of the database engine or of a file, with a description for the user.
class ErrorBD : public std::runtime_error {
public:
    explicit ErrorBD(const QString& descripcion, int numero = 0);
    const QString& Descripcion() const { return descripcion_; }
    int Numero() const { return numero_; }

private:
    QString descripcion_;
    int numero_;
};

// The failures of the engine or of a file that a user can meet (locked,
// read-only, full disk, damaged file, not a database, missing or unreadable
// file, input/output error), each with one message that names the file and
// says what to do; empty for any other code. Codes are SQLite's result codes
// (extended ones too); a missing file has its own code.
inline constexpr int kArchivoFaltante = 1000;
QString MensajeFallaMotor(int codigo, const QString& ruta);
// The same message for a failure the engine met on the file at ruta, but a
// file the engine reports damaged is called damaged only when SQLite's own
// integrity check of the file, on a read-only connection of its own,
// confirms it; a file that passes the check gets kArchivoSanoConFalla (a
// connection that read a schema changed under it, not a damaged file), and
// one the check could not finish gets kArchivoSinVerificar.
QString MensajeFallaArchivo(int codigo, const QString& ruta);
inline const QString kArchivoSanoConFalla = QStringLiteral(
    "No se pudo completar la operación en la base de datos %1, aunque la verificación del archivo no encontró daños. "
    "Por favor cierre el programa y vuelva a abrirlo; si el problema continúa, consulte con el Administrador del Sistema.");
// The message when the check could not run to its end (another program
// holds the file, or the check was stopped): the file is not called damaged.
inline const QString kArchivoSinVerificar = QStringLiteral(
    "No se pudo completar la operación en la base de datos %1, y no se pudo verificar si el archivo está dañado porque "
    "está siendo usado por otro programa. Por favor intente de nuevo en unos momentos.");
// What SQLite's integrity check of the file at ruta says: sound, damaged
// (the check ran to its end and reported damage, or the file is not a
// database SQLite can read), or not checked (the check could not run to its
// end: busy, locked, interrupted, the file could not be opened). The check
// runs on a read-only connection of its own, on a thread of its own; called
// from the window's thread it keeps the windows painting meanwhile.
enum class EstadoArchivo { Sano, Danado, SinVerificar };
EstadoArchivo VerificoArchivo(const QString& ruta);
// Whether the check ran to its end and found the file damaged.
bool ArchivoDanado(const QString& ruta);
// True when the error is one of those failures (the file cannot be used),
// not a fault of a statement or of the data.
bool EsFallaDeArchivo(const ErrorBD& e);

// The engine's own English text of a failure in the program's Spanish: the
// file failures as above, the usual statement faults (missing table or
// field, repeated key, empty required field, syntax, lock) with the names
// the engine gave. A text that is not one of the engine's comes back as it
// is, unless `soloMotor` says it came from the engine, which then gives a
// Spanish sentence with the code instead of the English.
QString DescripcionMotor(const QString& texto, int codigo = 0, bool soloMotor = false);

// The four files by role; their paths are those the session fixed (FijoRutas).
enum class BD { Principal, Modulo, Auditoria, Temporal };
void FijoRutasBases(const QString& principal, const QString& modulo, const QString& auditoria, const QString& temporal);
QString RutaDe(BD bd);

// The cached connection of a file. A missing or unreadable file throws ErrorBD
// with a clear message and nothing is created.
QSqlDatabase Conexion(const QString& ruta);
QSqlDatabase Conexion(BD bd);

// A connection of the calling thread's own to the file at ruta, opened as
// the cached ones are (never creating the file, with the program's
// collation and LIKE) but reading by copies rather than a mapping, for a
// read on a thread of its own; closed and forgotten when it goes. Throws
// ErrorBD. Opened without `preparar`, the
// file is not read yet: the caller sets the stop of what it runs on the
// handle first (the first read may wait for a lock another station holds)
// and then calls Preparar, which may throw.
class ConexionAparte {
public:
    explicit ConexionAparte(const QString& ruta, bool preparar = true);
    void Preparar();
    ~ConexionAparte();
    ConexionAparte(const ConexionAparte&) = delete;
    ConexionAparte& operator=(const ConexionAparte&) = delete;
    QSqlDatabase& Base() { return db_; }

private:
    QString ruta_;
    QString nombre_;
    QSqlDatabase db_;
};

// One connection over the main file with the module file attached, for
// changes that span both files atomically. Qualify names with these schemas.
inline const QString kEsquemaPrincipal = QStringLiteral("main");
inline const QString kEsquemaModulo = QStringLiteral("modulo");
QSqlDatabase ConexionConjunta();

// The journal mode a file of a connection really has ("delete", "wal"...,
// in lower case). Another program may keep the main file in WAL; the
// program leaves it so.
QString ModoDiario(QSqlDatabase db, const QString& esquema = QStringLiteral("main"));
// On the joint connection: whether neither file is in WAL, so that one
// transaction commits both files or neither.
bool EscrituraConjuntaAtomica(QSqlDatabase db);
// On the joint connection, before a write that changes both files: refuses
// (ErrorBD naming the file) the one arrangement whose crash would keep the
// module file's writes and lose the main file's, the module file in WAL beside a main
// file that is not. With the main file in WAL its writes are committed first.
void CompruebaEscrituraConjunta(QSqlDatabase db);

// Closes every cached connection (after the files were replaced, at the end
// of a test, at the end of the run).
void CerrarConexiones();

// Opens a connection that may create the file (only the creation command uses it).
QSqlDatabase ConexionNueva(const QString& ruta, const QString& nombre);
// Registers the program's collation and LIKE on an open connection. The
// collation (under the name NOCASE) sorts in Spanish order and ignores case
// alone; LIKE, the typed searches' match, ignores case and accents ("alv"
// finds "ÁLVAREZ", "pena" finds "PEÑA"). With `mapeo` the files are read
// through a mapping of them (a connection that stays open and reads often);
// without it, by copies (a connection opened for one read).
void PreparoConexion(QSqlDatabase& db, bool mapeo = true);

// The stop of the program's own SQL functions on this thread. LIKE matches
// in time proportional to the text's length times the pattern's at worst;
// while one of these lives on the thread that runs the statement, it asks
// `parar` between units of work (some thousand characters compared) and,
// told to stop, ends its statement as interrupted (SQLITE_INTERRUPT, which
// rolls the statement back). So a stop or a time bound reaches a statement
// also inside one long call. The innermost one of the thread counts.
class ParadaFunciones {
public:
    explicit ParadaFunciones(std::function<bool()> parar);
    ~ParadaFunciones();
    ParadaFunciones(const ParadaFunciones&) = delete;
    ParadaFunciones& operator=(const ParadaFunciones&) = delete;
    // Whether the innermost stop of this thread says to stop; false without one.
    static bool Pedida();
    // Whether the calling thread works under a stop.
    static bool Hay();

private:
    std::function<bool()> parar_;
    ParadaFunciones* anterior_;
};

// Statements: values are always bound, by position ("?"). Each call fetches
// what it reads completely and finishes its statement before returning.
int Ejecutar(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});
// Runs an INSERT and returns the new row's key.
qint64 Insertar(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});
QVector<QSqlRecord> Filas(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});
std::optional<QSqlRecord> Fila(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});
// First column of the first row, or porDefecto when there is no row or it is NULL.
QVariant Valor(QSqlDatabase db, const QString& sql, const QVariantList& valores = {},
               const QVariant& porDefecto = QVariant());
// Checks a statement without running it (refused text throws).
void Preparar(QSqlDatabase db, const QString& sql);

// The column names of a table or view, in their order.
QStringList Columnas(QSqlDatabase db, const QString& tabla, const QString& esquema = QStringLiteral("main"));
bool ExisteTabla(QSqlDatabase db, const QString& nombre, const QString& esquema = QStringLiteral("main"));

// Escapes "%", "_" and "\" of a typed text for LIKE ... ESCAPE '\'.
QString EscapoLike(const QString& texto);
// A LIKE value that finds the typed text anywhere: "%" + escaped + "%".
QString PatronContiene(const QString& texto);

// A transaction that rolls back unless committed. BEGIN IMMEDIATE, so counters
// read inside it are not taken by another writer meanwhile; inside an open
// transaction of the same connection it becomes a savepoint.
class Transaccion {
public:
    explicit Transaccion(QSqlDatabase db);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void Confirmar();
    QSqlDatabase& Base() { return db_; }

private:
    QSqlDatabase db_;
    QString savepoint_;
    bool abierta_ = false;
};

// A read transaction (BEGIN DEFERRED) in which each file of `esquemas`
// (schema names of the connection: "main", "modulo") is read first, its
// read lock taken: what its statements read is one state of those files,
// and in the rollback journal another station's commit waits for it. A long
// read is made of several of these, each short, so a save elsewhere waits
// for one chunk at most. Versiones() is each file's data_version as the
// chunk found it: two chunks of one connection with equal Versiones() read
// the same state (no other connection committed to those files between
// them). Inside a transaction already open it begins nothing and its
// versions are read all the same. Termino() ends it; gone, it ends all
// the same (nothing was written in it).
class TramoLectura {
public:
    explicit TramoLectura(QSqlDatabase db, const QStringList& esquemas = {QStringLiteral("main")});
    ~TramoLectura();
    TramoLectura(const TramoLectura&) = delete;
    TramoLectura& operator=(const TramoLectura&) = delete;
    const QVector<qint64>& Versiones() const { return versiones_; }
    void Termino();

private:
    QSqlDatabase db_;
    QVector<qint64> versiones_;
    bool abierta_ = false;
};

// While it lives, the connection's deletes in the schema `esquema` (a
// quoted name) do not overwrite the removed rows with zeros: for the rows of
// a staging, copies of what the files hold. The setting goes back as it was,
// also when the delete fails.
class SinBorradoSeguro {
public:
    SinBorradoSeguro(QSqlDatabase db, const QString& esquema);
    ~SinBorradoSeguro();
    SinBorradoSeguro(const SinBorradoSeguro&) = delete;
    SinBorradoSeguro& operator=(const SinBorradoSeguro&) = delete;

private:
    QSqlDatabase db_;
    QString pragma_;
    int antes_;
};

// Where the blanks and SQL comments ("--" to the line's end, "/* */") that
// start at i end in a statement's text; with puntoYComa, ";" counts as blank.
int FinBlancosSQL(const QString& t, int i, bool puntoYComa = false);

// Saved queries (views) of a database file given by path, each written on a
// connection of its own, never on the program's cached one. The text of a
// query is checked first on a read-only connection of its own, guarded like
// the database tool's: it must be one statement that only reads rows; a
// PRAGMA, a statement that writes, or more than one statement is refused
// (ConsultaNoPermitida). Failures reach the caller as ErrorBD in Spanish.
// Replaces a saved query atomically: when the new text is refused the old one stays.
void ReemplazoConsulta(const QString& ruta, const QString& nombre, const QString& sql1,
                       const QString& sql2 = QString(), const QString& sql3 = QString());
void EliminoConsulta(const QString& ruta, const QString& nombre);
void CreoConsulta(const QString& ruta, const QString& nombre, const QString& sql1,
                  const QString& sql2 = QString(), const QString& sql3 = QString());
// Has the engine check the text of a saved query, without running it, on a
// read-only connection of its own guarded as above. Throws ErrorBD.
void CompruebaConsulta(const QString& ruta, const QString& texto);
// The refusal of a saved query's text, naming what was refused.
QString ConsultaNoPermitida(const QString& que);

// Field type codes of AgregoCampo.
constexpr std::int16_t dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5,
                       dbSingle = 6, dbDouble = 7, dbDate = 8, dbText = 10, dbMemo = 12;
// Adds a field to a table. A Yes/No field is INTEGER NOT NULL DEFAULT 0.
void AgregoCampo(const QString& ruta, const QString& tabla, const QString& campo, std::int16_t tipo);
