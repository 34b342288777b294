#pragma once
// What the staging routines of the reports share: a staged row built in
// memory, the replacement of a tag's rows in UsosMúltiples, lookup tables
// read once per run, the texts the rows hold, and the same texts and a
// progress count as SQL functions for stagings written by one statement.
#include <QDate>
#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class Transaccion;
struct sqlite3_context;
struct sqlite3_value;

// One staged row: the columns it sets, in the order they were set. Column
// names come only from the program's constants.
class FilaUsos {
public:
    void Fijo(const QString& columna, const QVariant& valor);
    QVariant Valor(const QString& columna) const;
    bool Tiene(const QString& columna) const;
    const QVector<QPair<QString, QVariant>>& Columnas() const { return columnas_; }

private:
    QVector<QPair<QString, QVariant>> columnas_;
};

// Told how far a staging has come: rows written so far and of how many. It
// is called with 0 first, at every batch of rows, and with the total last;
// a staging whose rows SQLite builds in one statement says (0, 0) while the
// statement runs (AvanceSQLite), before it knows the total. While a long
// statement works between two batches the last position is told again.
using AvanceStaging = std::function<void(int hechos, int total)>;

// Deletes the rows tagged `etiqueta` in `tabla` ("UsosMúltiples", or
// "modulo.UsosMúltiples" on the joint connection) that the run `corrida`
// replaces (FilasRemplazadas, core/PreparoDocumentos.h) and writes `filas`,
// each with the tag and the run's key (a new key when `corrida` is empty).
// The caller holds the transaction. `avance`, when given, is told of the
// rows written (see AvanceStaging).
void EscriboFilasUsos(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QVector<FilaUsos>& filas,
                      const AvanceStaging& avance = {}, const QString& corrida = {});

// Registers on a connection the SQL functions the stagings' statements use,
// so a staging can build its rows in one INSERT ... SELECT with the same
// texts as the functions below give:
//   texto_de_valor(x)             TextoDeValor(x)
//   numero_documento(x [, local]) NúmeroDocumento(x, local <> 0)
void FuncionesStaging(QSqlDatabase db);

// What the report's SQL functions share over a stored text, so that their
// cost over a long text is a few passes of its bytes and a stop of the
// thread (ParadaFunciones) reaches them: the text read byte by byte as a
// whole number, as CifrasGuardadas reads it (blanks around it, one sign,
// digits), its zeros in front dropped but the last.
struct CifrasTexto {
    bool negativo = false;
    const char* cifras = nullptr;
    qint64 largo = 0;
};
enum class LecturaCifras {
    Numero,      // a whole number: `cifras` holds its digits
    NoEsNumero,  // a text that is no whole number: it is written as it is
    Incierto,    // a character outside ASCII around it: read through CifrasGuardadas
    Parada       // the thread's stop was asked: the statement is ended as interrupted
};
LecturaCifras LeoCifrasTexto(sqlite3_context* ctx, sqlite3_value* v, CifrasTexto* c);
// Sets the function's result to `prefijo` and the digits, eight at least.
void ResultadoOchoCifras(sqlite3_context* ctx, const char* prefijo, const CifrasTexto& c);
// Sets the function's result to the text of `v` as it is stored (what a
// text that is no whole number is written as), once the stop was asked.
void ResultadoTextoGuardado(sqlite3_context* ctx, sqlite3_value* v);
// Before a function works over a long value: when the thread's stop is
// asked, ends the statement as interrupted and returns true.
bool ParadaEnFuncion(sqlite3_context* ctx, qint64 bytes);

// While it lives, SQLite tells `avance` (0, 0) while it works on a statement
// of the connection (the rows are being built and their count is not known
// yet): at its first steps and then every kMilisegundosLatido
// (platform/serie/Reloj.h), so a long INSERT ... SELECT keeps the dialog's
// bar moving.
class AvanceSQLite {
public:
    AvanceSQLite(QSqlDatabase db, const AvanceStaging& avance);
    ~AvanceSQLite();
    AvanceSQLite(const AvanceSQLite&) = delete;
    AvanceSQLite& operator=(const AvanceSQLite&) = delete;

    struct Estado;

private:
    QSqlDatabase db_;
    std::unique_ptr<Estado> estado_;
};

// Deletes the rows of a report's label in a staging table (`tabla`, e.g.
// "modulo.UsosMúltiples") that the run `corrida` replaces (its own earlier
// runs', FilasRemplazadas); with `hastaFila`, only those whose rowid is not
// above it. The rows are copies of records kept
// elsewhere, so SQLite does not overwrite them with zeros as it does for
// deleted records (half the time of a year's rows). Without `hastaFila`,
// when they are all the table holds they go in one statement (VacioStaging).
// `latido` is called (0, 0) every kMilisegundosLatido while they go
// (AvanceSQLite).
void BorroStaging(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida, const AvanceStaging& latido,
                  std::optional<qlonglong> hastaFila = std::nullopt);

// When every row `tabla` holds is one the run `corrida` replaces for the tag
// `etiqueta` (FilasRemplazadas: all carry that tag and no other run is in
// course), deletes them in one statement and returns true; otherwise
// deletes nothing and returns false. With no condition SQLite frees the
// table's pages whole, without copying them to its journal first as it
// must the pages of rows it deletes one by one (a year's rows filled its
// page cache several times, each time syncing the journal). The caller
// holds the write transaction, so no run that takes its lease after the
// leases are looked at can have rows in the table yet. `latido` as in
// BorroStaging.
bool VacioStaging(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida, const AvanceStaging& latido);

// The write transaction of a report's staging on the joint connection
// (ConexionConjunta). A staging that writes the module file alone
// (`soloModulo`) takes that file's write lock alone, first (waiting for
// another station's, as BEGIN IMMEDIATE does), and reads the main file under
// its shared lock, which keeps what it reads one state of the file all the
// same: its commit is then the module file's own, as safe, without the
// super-journal SQLite writes and syncs, with the folder, for a commit over
// two files (three syncs of six). Otherwise, or inside a transaction
// already open, it is a Transaccion. Gone unconfirmed, it rolls back.
class TransaccionStaging {
public:
    TransaccionStaging(QSqlDatabase db, bool soloModulo);
    ~TransaccionStaging();
    TransaccionStaging(const TransaccionStaging&) = delete;
    TransaccionStaging& operator=(const TransaccionStaging&) = delete;
    void Confirmar();

private:
    void Deshago();

    QSqlDatabase db_;
    std::unique_ptr<Transaccion> comun_;
    bool abierta_ = false;
};

// The most rows a staging writes into UsosMúltiples in one write transaction
// of the module file: a staging reads what it needs first and then writes
// its rows in short transactions, committing between them, so another
// station's save waits for one of them at most.
inline constexpr int kFilasPorTramo = 8000;

// Writes into modulo.UsosMúltiples the rows of run `corrida` built in the
// temporary table `origen`, in its rowid order: `columnas` of UsosMúltiples
// from the expressions `expresiones` over `origen` (with `valores` bound).
// When the rows the run replaces are all the table holds they go first, at
// once (VacioStaging); then the new rows are copied, each step in a write
// transaction of the module file alone of at most kFilasPorTramo rows; in a
// table other reports share, the rows the run replaces (FilasRemplazadas)
// go after, in steps of as many. The rows of a run are read by its key alone,
// so a run partly written is seen by no other run, and a run whose process
// ends midway leaves rows that the next staging of its tag removes.
// `latido` as in BorroStaging; `avance`, when given, is told (hechos, total)
// of the rows copied. `uniones` (LEFT JOINs) joins each row of `origen`,
// named `f` there, with other tables the expressions read. Returns the rows
// copied.
int EscriboPorTramos(QSqlDatabase db, const QString& origen, const QStringList& columnas, const QStringList& expresiones,
                     const QVariantList& valores, const QString& etiqueta, const QString& corrida, const AvanceStaging& latido,
                     const AvanceStaging& avance = {}, const QString& uniones = {});

// A heartbeat for a long statement (see AvanceSQLite): each call tells
// `avance` again where the staging stands, (hechos(), total).
AvanceStaging RepitoPosicion(const AvanceStaging& avance, std::function<int()> hechos, int total);

// A source value as a text column receives it: the empty text and Null stay
// empty (Null), a number in its plain form, anything else as its text.
QVariant TextoDeValor(const QVariant& valor);
// Whether a code is given: not empty and above 0.
bool HayCodigo(const QVariant& codigo);
// The time of day of the staging, as the staged rows hold it ("HH:mm:ss").
QString HoraDeStaging();
// The series condition of a selection: " AND <campo> = 0" for the general
// series (2), " AND <campo> <> 0" for the local one (3), nothing otherwise.
QString CondicionSerie(int ambito, const QString& campo = QStringLiteral("Local"));
// A number field formatted "00000000": a whole number (also one held as
// text, or as a whole real) from its own digits, at least eight and every
// one of a longer number, with its sign; a fraction, an infinity or any
// other text as it is stored, never cast.
QString OchoDigitos(const QVariant& valor);
