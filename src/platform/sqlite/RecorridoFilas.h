#pragma once
// Long lists and long stagings: rows read without a record per row, and one
// statement prepared once for many rows.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QHash>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The row `RecorroFilas` hands over, read by column position. Each value is
// made when it is asked for, straight from the engine, with the value and
// type Qt's SQLite driver gives: whole numbers as qlonglong, reals as
// double, texts as QString, blobs as QByteArray, NULL as a null QString.
// It lives while the callback runs.
class FilaSQL {
public:
    FilaSQL(const FilaSQL&) = delete;
    FilaSQL& operator=(const FilaSQL&) = delete;
    // The value of column i; an invalid QVariant for a column the row lacks.
    QVariant value(int i) const;
    // Whether column i is NULL (or the row lacks it), as QSqlQuery::isNull says.
    bool isNull(int i) const;
    // Column i as value(i).toLongLong(), toDouble() and toString() give it,
    // read without a QVariant when the stored type is the one asked for
    // (a long list reads tens of thousands of values).
    qint64 Entero(int i) const;
    double Real(int i) const;
    QString Texto(int i) const;
    // The storage class of column i as SQLite gives it (SQLITE_INTEGER,
    // SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL; NULL for a column
    // the row lacks).
    int Clase(int i) const;
    // The row's columns by name (as the driver names them) with their values.
    QSqlRecord record() const;

private:
    friend void RecorroFilas(QSqlDatabase, const QString&, const QVariantList&, const std::function<void(const FilaSQL&)>&,
                             const std::function<void(sqlite3_stmt*)>&);
    FilaSQL(sqlite3_stmt* st, int columnas) : st_(st), columnas_(columnas) {}
    sqlite3_stmt* st_;
    int columnas_;
};

// Streams the rows of a statement (values bound) to `porFila`, which reads
// them by column position (q.value(i)); no record is built per row, so long
// lists stay cheap. The statement runs on the connection's own SQLite handle
// (its functions, collation, busy wait and stops included) and is finalized
// on every path. Throws ErrorBD as the other statements of BaseDatos.h, with
// the same texts and numbers.
void RecorroFilas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                  const std::function<void(const FilaSQL&)>& porFila);
// The same, handing the prepared statement to `preparada` before its first
// step (to read what the statement's columns are without preparing it twice).
void RecorroFilas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                  const std::function<void(const FilaSQL&)>& porFila, const std::function<void(sqlite3_stmt*)>& preparada);

// A statement prepared once and run for many lists of values (the rows of a
// staging), on the connection's own handle. Throws ErrorBD as Ejecutar does.
class SentenciaRepetida {
public:
    SentenciaRepetida(QSqlDatabase db, const QString& sql);
    ~SentenciaRepetida();
    SentenciaRepetida(const SentenciaRepetida&) = delete;
    SentenciaRepetida& operator=(const SentenciaRepetida&) = delete;
    // Runs it to its end; returns the rows it changed.
    int Correr(const QVariantList& valores);
    // The first column of its first row (Null without rows).
    QVariant Primero(const QVariantList& valores);

private:
    // The statement reset, `valores` bound in order.
    void Ligo(const QVariantList& valores);

    QSqlDatabase db_;
    sqlite3* h_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// Texts of values that repeat down a long list (codes, weights, names by
// code): each made once and shared by the rows that show it.
template <class Clave>
class TextosRepetidos {
public:
    template <class Hacer>
    QString De(const Clave& clave, Hacer hacer) {
        auto it = textos_.constFind(clave);
        if (it == textos_.constEnd()) it = textos_.insert(clave, hacer());
        return *it;
    }

private:
    QHash<Clave, QString> textos_;
};
