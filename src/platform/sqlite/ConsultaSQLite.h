#pragma once
#include "platform/sqlite/IdentificadorSQL.h"
#include <QSqlQuery>
// What the data controls need of an SQL query over an SQLite file: how a
// file path becomes an open connection, the result's columns with the table
// column each one comes from, and which table (with which key) a row of the
// result is written back to.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

// A failure of a data control, with the number and text shown to the user.
class ErrorDatos : public std::runtime_error {
public:
    ErrorDatos(int numero, const QString& descripcion);
    int Numero() const { return numero_; }
    const QString& Descripcion() const { return descripcion_; }

private:
    int numero_;
    QString descripcion_;
};

// Numbers of the failures the data controls raise themselves.
constexpr int kErrSinRegistro = 3021;       // no current record
constexpr int kErrSinEdicion = 3020;        // Update without AddNew or Edit
constexpr int kErrNoActualizable = 3027;    // the result cannot be written
constexpr int kErrConversion = 3421;        // a value does not fit its field
constexpr int kErrMotor = 3000;             // the database engine refused
constexpr int kErrCambiadoAfuera = 3197;    // the row changed elsewhere since it was read
constexpr int kErrRepetido = 3022;          // the new row repeats a value its rules keep unique:
                                            // the description is the whole message
constexpr int kErrEliminadoAfuera = 3167;   // the row was deleted elsewhere since it was read

// How the data controls and the report engine open a file by path. The
// database layer sets it when the program's paths are fixed, so they share
// the program's cached connections (with its collation and LIKE).
using AbridorBase = std::function<QSqlDatabase(const QString& ruta)>;
void FijarAbridorBase(AbridorBase abridor);
bool HayAbridorBase();
struct sqlite3;
struct sqlite3_stmt;
// SQLite's own handle of an open connection; nullptr when it is not SQLite.
sqlite3* ManejadorSQLite(QSqlDatabase& db);

// Gives back the pages SQLite keeps in memory for the program's cached
// connections (the system's file cache still holds the files, and SQLite
// reads the pages again when it needs them): a connection in a transaction
// or with a statement under way keeps its pages, and none gives them back
// while a connection is in use on another thread (ConexionEnOtroHilo).
void SueltoCachesConexiones();
// While one lives, a cached connection is in use on another thread: the
// caches are not touched from this one.
class ConexionEnOtroHilo {
public:
    ConexionEnOtroHilo();
    ~ConexionEnOtroHilo();
    ConexionEnOtroHilo(const ConexionEnOtroHilo&) = delete;
    ConexionEnOtroHilo& operator=(const ConexionEnOtroHilo&) = delete;
};
// Binds a value to mark i (from 1) of a statement as Qt's SQLite driver
// binds it: whole numbers and yes/no as integers, reals as reals, bytes as a
// blob, anything else as its text. Returns SQLite's result code.
int LigoValor(sqlite3_stmt* st, int i, const QVariant& v);
// A column of the current row as Qt's SQLite driver gives it: whole numbers
// as qlonglong, reals as double, texts as QString, blobs as QByteArray, NULL
// as a null QString.
QVariant ValorColumna(sqlite3_stmt* st, int i);
// A column of the current row whose stored type is a text, as ValorColumna
// gives it.
QString TextoColumna(sqlite3_stmt* st, int i);

// The bound of the rows a data control or the database tool reads into
// memory at once: at most this many rows, and about this many bytes of
// their values; a result with more is cut there and says so.
inline constexpr int kFilasMaximasLeidas = 50000;
inline constexpr qint64 kMegasFilasLeidas = 64;
// What a row read costs against that bound: each value's slot and its bytes.
qint64 BytesFila(const QVector<QVariant>& valores);

// Throws the engine's error of a statement as ErrorDatos (kErrMotor).
[[noreturn]] void FallaMotor(const QSqlQuery& q);
// Prepares, binds and runs a forward-only statement; throws ErrorDatos.
QSqlQuery Correr(QSqlDatabase& db, const QString& sql, const QVariantList& valores);
// Opens a file through the opener; throws ErrorDatos when it fails.
QSqlDatabase AbroBase(const QString& ruta);

// One column of a result.
struct ColumnaConsulta {
    QString nombre;       // as the result names it
    QString tabla;        // table it comes from; empty for a computed value
    QString origen;       // the column's name in that table
    QString tipo;         // declared type ("INTEGER", "REAL", "TEXT"...)
    bool siNo = false;    // a Yes/No field (INTEGER NOT NULL DEFAULT 0)
    bool escribible = false;
};

struct MetadatosConsulta {
    QVector<ColumnaConsulta> columnas;
    QString esquema = QStringLiteral("main");
    QString tablaBase;    // the table rows are written to; empty: read only
    QString campoClave;   // its key column
    int clave = -1;       // the key's column in the result
    bool Actualizable() const { return clave >= 0 && !tablaBase.isEmpty(); }
    int Columna(const QString& nombre) const;  // -1 when absent (letter case ignored)
};

// Reads the columns of a query without running it. The table written to is
// `tablaForzada` when given, else the one table every direct column comes
// from; it must have a one-column key that the result includes.
MetadatosConsulta LeoMetadatos(QSqlDatabase db, const QString& sql, const QString& tablaForzada = QString());
// The same from a statement already prepared on `db`'s handle (left as it is).
MetadatosConsulta MetadatosDeSentencia(QSqlDatabase db, sqlite3_stmt* st, const QString& tablaForzada = QString());

// A value as its column stores it: a text typed for a number field must be
// a number (empty is Null); other values pass unchanged. Throws ErrorDatos.
QVariant ValorParaColumna(const ColumnaConsulta& columna, const QVariant& valor);

// The SQL text without the trailing ";" and blanks, so it can be nested.
QString SinPuntoYComa(const QString& sql);
