#pragma once
// Long lists and long stagings: rows read without a record per row, and one
// statement prepared once for many rows.
#include <QSqlDatabase>
#include <QString>
#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>

class QSqlQuery;

// The row `RecorroFilas` hands over, read by column position (value(i), isNull(i)).
using FilaSQL = QSqlQuery;

// Streams the rows of a statement (values bound) to `porFila`, which reads
// them by column position (q.value(i)); no record is built per row, so long
// lists stay cheap. Throws ErrorBD as the other statements of BaseDatos.h.
void RecorroFilas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                  const std::function<void(const FilaSQL&)>& porFila);

// A statement prepared once and run for many lists of values (the rows of a
// staging). Throws ErrorBD as Ejecutar does.
class SentenciaRepetida {
public:
    SentenciaRepetida(QSqlDatabase db, const QString& sql);
    ~SentenciaRepetida();
    void Correr(const QVariantList& valores);

private:
    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> q_;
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
