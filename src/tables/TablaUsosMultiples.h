#pragma once
// The staging table (`UsosMúltiples`, one in the module file and one in the
// main file): the rows a report template reads, each tagged with the
// template's file name (kColumnaEtiqueta) and its run's key
// (kColumnaCorrida). A staging, inside its own transaction on the file's
// own connection, deletes the rows its run replaces and inserts its rows.
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace TablaUsosMultiples {

// The column of the template's tag, and that of the run's key (a column
// that no template prints and no staging fills otherwise).
inline const QString kColumnaEtiqueta = QStringLiteral("EncabezadoTexto11");
inline const QString kColumnaCorrida = QStringLiteral("CampoTexto09");

// The rows of tag `etiqueta` that a run of key `corrida` replaces: those
// without a key, those of its own key, those whose key sorts below
// `anterioresA` (keys begin with their moment) and, when `instancia` is not
// empty, those whose key holds it at characters 16 to 27 (the program
// instance that staged them).
struct Remplazo {
    QString etiqueta;
    QString corrida;
    QString anterioresA;
    QString instancia;
};
// Those rows as a condition on the table's own columns
// ("EncabezadoTexto11 = ? AND ..."), with its values in order.
struct CondiciónRemplazo {
    QString condición;
    QVariantList valores;
};
CondiciónRemplazo CondiciónRemplazadas(const Remplazo& r);
// Deletes those rows.
void BorroRemplazadas(QSqlDatabase db, const Remplazo& r);

// One staged row: the columns it sets (names of the table's own columns,
// program constants) with their values, written in the order they were set.
class Fila {
public:
    void Fijo(const QString& columna, const QVariant& valor) { columnas_.push_back({columna, valor}); }
    const QVector<QPair<QString, QVariant>>& Columnas() const { return columnas_; }

private:
    QVector<QPair<QString, QVariant>> columnas_;
};
void Inserto(QSqlDatabase db, const Fila& fila);

}  // namespace TablaUsosMultiples
