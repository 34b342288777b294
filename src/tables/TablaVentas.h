#pragma once
// The statements on the invoices' table (`Ventas`, main file) that several
// rules share. Each runs on the caller's connection (the main file's own or
// the joint one: the table is named in `main`), inside the caller's
// transaction when it has one. A document is the one or two rows that share
// its ModeloFactura.
#include "tables/Numeracion.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVector>
#include <optional>

namespace TablaVentas {

// What the writes re-read of one row.
struct Estado {
    qint64 modelo = 0;  // ModeloFactura (0 when NULL)
    bool anulada = false;
    bool local = false;  // a delivery note of the local series
    bool plantillaAuxiliar = false;
};
// Nothing when there is no such row.
std::optional<Estado> LeoEstado(QSqlDatabase db, qint64 código);

// The rows of a document, in code order.
QVector<qint64> FilasDocumento(QSqlDatabase db, qint64 modelo);
// The first row of document `modelo` other than the row `modelo` itself
// (the second row of a split invoice); 0 when it has none.
qint64 OtraFilaDocumento(QSqlDatabase db, qint64 modelo);
// Makes row `código` a row of document `modelo`.
void AsignoModelo(QSqlDatabase db, qint64 código, qint64 modelo);

// The print flags: the rows of one document flagged, every flag cleared
// (on the table, or through [Consulta Ventas Edición] as the templates'
// view does), and cleared marking the flagged rows printed.
void MarcoIndicador(QSqlDatabase db, qint64 modelo);
void LimpioIndicador(QSqlDatabase db);
void LimpioIndicadorVista(QSqlDatabase db);
void LimpioIndicadorMarcoImpresas(QSqlDatabase db);

// An invoice paid off on `día`.
void MarcoCancelada(QSqlDatabase db, qint64 código, const QDate& día);

// The numbered series of the invoices (general) or delivery notes (local):
// the document number, or with `control` the control number.
Numeracion::Serie Serie(bool local, bool control);

}  // namespace TablaVentas
