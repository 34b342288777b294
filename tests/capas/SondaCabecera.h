#pragma once
// Read by the layer check as a header outside the table layer (never
// compiled): it hands out a query row, which must be reported.
#include <QSqlRecord>

QSqlRecord SondaFila(qint64 codigo);
