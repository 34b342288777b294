#pragma once
// What the database tool does to the file it administers, without widgets:
// the list of its tables, saved queries and modules, the text of a saved
// query, the creation of a new one, and the typed statement, run on the
// tool's own connection, locked to that one file.
#include <QString>
#include <QVariantList>
#include <QVector>
#include <cstdint>
#include <memory>

#include "platform/sqlite/SentenciaVigilada.h"

struct sqlite3;

// A node of the tool's tree under its group: its key and its text.
struct ObjetoBase {
    QString clave;
    QString nombre;
};

struct ObjetosBase {
    // "B" followed by the table's position among all tables of the file,
    // ordered by name, counted from 0; the engine's own tables ("MS..."
    // and "sqlite_...") are left out but keep their positions.
    QVector<ObjetoBase> tablas;
    // "C" followed by the saved query's position, ordered by name, from 0.
    QVector<ObjetoBase> consultas;
    // "D" followed by 1, 2...: the code modules a file imported from the
    // original engine lists in MSysModules2; empty when there is none.
    QVector<ObjetoBase> modulos;
};

// The tables, saved queries and modules of the file. Throws ErrorBD.
ObjetosBase LeoObjetos(const QString& ruta);

// The SQL text of a saved query of the file, found by its name. Throws
// ErrorBD when there is no saved query of that name.
QString TextoConsulta(const QString& ruta, const QString& nombre);

// The text of a saved query that the tool gives a new one.
inline const QString kTextoConsultaNueva = QStringLiteral("SELECT * from TABLA;");
// Creates a saved query with the text kTextoConsultaNueva. As with the
// original engine, the text is checked as SQL but the table it names need
// not exist: opening the query fails until its text is edited. Throws
// ErrorBD (an existing name, among others).
void CreoConsultaNueva(const QString& ruta, const QString& nombre);

// The statement a view was created with, without "CREATE VIEW name AS":
// the query's own text. The whole text when it cannot be read so.
QString CuerpoVista(const QString& sqlCreacion);

// The tool's statements run under the stop and the time bound of
// SentenciaVigilada.h (ControlSentencia, kMilisegundosBloqueo); a
// statement of the tool may also grow the file by at most
// kMegasCrecimiento. VACUUM and REINDEX, which hold the file as long as its
// size asks, are warned and have no time bound.
inline constexpr qint64 kMegasCrecimiento = 128;

// The texts of a statement stopped before its end. Nothing was changed.
inline const QString kSentenciaCancelada = QStringLiteral("Se canceló la instrucción. No se modificó la base de datos.");
QString TextoDetencion(Detencion motivo);

// The statements the tool warns about before running them.
enum class ClaseSentencia { Otra, Compactar, Reindexar };
ClaseSentencia ClaseDe(const QString& sql);
// The seconds a VACUUM or REINDEX of a file of that many bytes may take,
// as a plant's station met them: a 235 MB module file took 27 s and 17 s.
// (The benchmark rows of bench/BancoHerramienta.cpp time them on the
// machine that runs them: some 43 MB a second on the development machine.)
// The warning errs long: the clerk is told how long the others may wait.
int SegundosEstimados(ClaseSentencia clase, qint64 bytes);
inline constexpr double kMBporSegundoCompactar = 8.7;
inline constexpr double kMBporSegundoReindexar = 13.8;

struct FilasLeidas {
    QVector<QVector<QVariant>> filas;
    bool hayMas = false;  // the bound (rows, bytes or time) stopped the read before the end
};

// The statement that reads a table or saved query `origen` of the file whole,
// the name quoted as an identifier; what Leo runs and what the tool's grid
// shows as its source.
QString SentenciaLectura(const QString& origen);

// Runs one typed action statement on a connection of the tool's own to the
// file at ruta, opened for this statement and closed after it. The
// connection is closed by default: in SQLite's defensive mode, without
// trusting functions named by the schema, without the FTS3 tokenizer and
// extensions, and with an authorizer that lets through only what an
// administrator of the file does with the tool: read anything; write
// ordinary tables; create and drop tables, views and indexes of the user's
// own; a plain VACUUM; the PRAGMAs that only read. Everything else is
// refused with SentenciaNoPermitida naming it: another file (ATTACH, DETACH,
// VACUUM INTO), every PRAGMA that sets, temporary objects, virtual tables,
// transactions, ANALYZE, writing the engine's own tables. Refused as well:
// more than one statement, and a statement that returns rows (only action
// statements are run). Unless `editorUsuarios` (the user also holds the
// users-editor right), the statement may not write a rights table
// `Usuarios`, change the schema of a table the program relies on, nor
// create or drop a trigger (kSentenciaProtegida). The text of a view it
// creates must pass the check of a saved query's (CompruebaConsulta), since
// the program's own connections run it later. A refusal leaves the file
// and the connection as they were. Throws ErrorBD.
void EjecutoSentencia(const QString& ruta, const QString& sql, bool editorUsuarios = false,
                      ControlSentencia* control = nullptr);

// The tool's connection to one file kept open for several statements, each
// run and checked as EjecutoSentencia runs it. The tool itself opens one per
// statement; the statement fuzzer reuses one so that each input is cheap.
class SesionHerramienta {
public:
    explicit SesionHerramienta(const QString& ruta);  // throws ErrorBD
    ~SesionHerramienta();
    SesionHerramienta(const SesionHerramienta&) = delete;
    SesionHerramienta& operator=(const SesionHerramienta&) = delete;

    // Each statement can be stopped through `control` and is stopped by the
    // bounds above; a stopped statement is rolled back whole and throws
    // ErrorBD with TextoDetención (the control tells why). Every statement
    // but a VACUUM runs in a transaction of its own that is committed only
    // when, at its end, nobody asked it to stop and it kept within its time
    // bound: a stop that came while it was ending undoes it all the same.
    void Ejecuto(const QString& sql, bool editorUsuarios = false, ControlSentencia* control = nullptr);  // throws ErrorBD
    // The same with values bound to its "?" marks, in order; returns the
    // rows the statement changed.
    int Ejecuto(const QString& sql, const QVariantList& valores, bool editorUsuarios, ControlSentencia* control = nullptr);
    // The first rows of a table or saved query of the file (at most máximo
    // rows and kMegasFilasLeídas of values), under the same stop and
    // time bound. A read the time bound stops after its first row keeps the
    // rows read, with hayMás, when `parciales`; else it fails as one that
    // read none. Throws ErrorBD.
    FilasLeidas Leo(const QString& origen, int maximo, ControlSentencia* control = nullptr, bool parciales = true);
    sqlite3* Manejador();

private:
    struct Conexion;
    std::unique_ptr<Conexion> c_;
};

// The refusal of a statement that needs the users-editor right.
inline const QString kSentenciaProtegida = QStringLiteral(
    "La instrucción modifica la tabla de usuarios, la estructura de una tabla del sistema o un desencadenador. Solo "
    "puede ejecutarla un usuario con acceso a la Gestión de Usuarios.");
// The refusal of what the tool never does, naming it.
QString SentenciaNoPermitida(const QString& que);

// Whether the user holds the users-editor right (`mnuSegUsu`) in the module
// file's rights table, read now; a disabled user or one without a row does
// not. Throws ErrorBD.
bool PuedeEditarUsuarios(std::int32_t usuario);
