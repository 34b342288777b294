#pragma once
// Reading a long list without a record per row.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

class QSqlQuery;

// Streams the rows of a statement (values bound) to `porFila`, which reads
// them by column position (q.value(i)); no record is built per row, so long
// lists stay cheap. Throws ErrorBD as the other statements of BaseDatos.h.
void RecorroFilas(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                  const std::function<void(const QSqlQuery&)>& porFila);
